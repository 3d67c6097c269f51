#include "bkCob356.h"

#include "bkCNAB.h"
#include "bkCobFamilia291.h"

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("356");

// The bank's occurrence codes: the text and what each means to the title.
const TbkTabelaOcorrencias& ocorrencias()
{
    static const TbkTabelaOcorrencias tabela = {
        {2, {"02-Entrega Confirmada", toRetornoRegistroConfirmado}},
        {3, {"03-Registro Recusado", toRetornoRegistroRecusado}},
        {4, {"04-Baixado e Creditado em C. Corrente", toRetornoBaixadoFrancoPagamento}},
        {5, {"05-Liquidação Título sem Registro", toRetornoLiquidadoSemRegistro}},
        {6, {"06-Liquidação Normal", toRetornoLiquidado}},
        {7, {"07-Liquidação por Conta", toRetornoLiquidadoPorConta}},
        {8, {"08-Baixado Protesto", toRetornoBaixaPorProtesto}},
        {9, {"09-Baixado", toRetornoBaixado}},
        {10, {"10-Baixado conforme instruções", toRetornoBaixaSolicitada}},
        {12, {"12-Abatimento Concedido", toRetornoAbatimentoConcedido}},
        {13, {"13-Abatimento Cancelado", toRetornoAbatimentoCancelado}},
        {14, {"14-Vencimento Alterado", toRetornoVencimentoAlterado}},
        {17, {"17-Liquidação em Cartório", toRetornoLiquidadoEmCartorio}},
        {18, {"18-Confirmação Recebimento Instrução Baixar Título", toRetornoRecebimentoInstrucaoBaixar}},
        {19, {"19-Confirmação Recebimento Instrução de Protesto", toRetornoRecebimentoInstrucaoProtestar}},
        {20, {"20-Confirmação Recebimento Instrução Sustação de Protesto", toRetornoRecebimentoInstrucaoSustarProtesto}},
        {22, {"22-Número Cedente Alterado", toRetornoDadosAlterados}},
        {23, {"22-Campo Especial Alterado", toRetornoDadosAlterados}},
        {24, {"24-Confirmação Recebimento Instrução de Não Protesto", toRetornoRecebimentoInstrucaoSustarProtesto}},
        {25, {"25-Enviado à Cartório", toRetornoEncaminhadoACartorio}},
        {26, {"26-Protesto Sustado", toRetornoProtestoSustado}},
        {27, {"27-Protesto Não Sustado", toRetornoProtestado}},
        {28, {"28-Protesto Devolvido pelo Cartório", toRetornoRetiradoDeCartorio}},
        {29, {"29-Débito Custas Cartoriais", toRetornoCustasCartorioDistribuidor}},
        {30, {"30-Multa Alterada", toRetornoOutrasOcorrencias}},
        {32, {"32-Multa Cancelada", toRetornoDescontoConcedido}},
        {34, {"34-Protesto Automático Cancelado", toRetornoProtestoSustado}},
        {98, {"98-Amortização", toRetornoOutrasOcorrencias}},
    };
    return tabela;
}

void lerMais(TbkTitulo& t, const QString& l)
{
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.NossoNumero = p(65, 71);
    t.DescricaoOcorrenciaOriginal = TbkBanco356::VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
    t.TipoOcorrencia = fTipoOcorrenciaRetorno(ocorrencias(), t.OcorrenciaOriginal);
    t.NumeroDocumento = p(117, 126);
    t.DataVencimento = fLerDataDDMMAA(p(147, 152));
    t.ValorOutrasDespesas = fLerValor(p(189, 201));
    if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado)
        t.MotivoRejeicaoComando = p(342, 391);
}

} // namespace

bool TbkBanco356::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaReal(cobranca, remessa, kCodigo);
}

bool TbkBanco356::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoReal(cobranca, retorno, kCodigo, &lerMais);
}

QString TbkBanco356::VerificaOcorrenciaOriginal(const QString& codigo)
{
    return fTextoOcorrenciaRetorno(ocorrencias(), codigo);
}

void TbkBanco356::Registra()
{
    pRegistraBanco<TbkBanco356>("356");
}

} // namespace vemo::cobranca
