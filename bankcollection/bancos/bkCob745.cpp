#include "bkCob745.h"

#include "bkCNAB.h"
#include "bkCobFamilia291.h"

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("745");

// The bank's occurrence codes, each read by its text.
const TbkTabelaOcorrencias& ocorrencias()
{
    static const TbkTabelaOcorrencias tabela = {
        {2, {"02-ENTRADA CONFIRMADA", toRetornoRegistroConfirmado}},
        {3, {"03-TRANSAÇÃO REJEITADA", toRetornoRegistroRecusado}},
        {6, {"06-LIQUIDAÇÃO/PAGAMENTO", toRetornoLiquidado}},
        {10, {"10-BAIXA", toRetornoBaixado}},
        {11, {"11-Em Ser (a vencer)", toRetornoTituloEmSer}},
        {12, {"12-ABATIMENTO CONCEDIDO", toRetornoAbatimentoConcedido}},
        {14, {"14-VENCIMENTO ALTERADO", toRetornoVencimentoAlterado}},
        {15, {"15-PAGO EM CARTÓRIO", toRetornoLiquidadoEmCartorio}},
        {23, {"23-TÍTULO ENVIADO A CARTÓRIO", toRetornoEncaminhadoACartorio}},
        {34, {"34-TÍTULO RETIRADO DE CARTÓRIO", toRetornoRetiradoDeCartorio}},
        {51, {"51-CUSTO DE DISTRIBUIÇÃO", toRetornoCustasCartorioDistribuidor}},
        {52, {"52-CUSTO DE PROTESTO", toRetornoDespesasProtesto}},
        {53, {"53-CUSTO DE SUSTAÇÃO", toRetornoDespesasSustacaoProtesto}},
    };
    return tabela;
}

const QHash<int, const char*>& rejeicoes()
{
    static const QHash<int, const char*> tabela = {
        {16, "16-Id.registro de dados diferente de 1 (pos 1)"},
        {22, "22-Número bancário inválido (pos 63)"},
        {24, "24-Código de carteira inválido (pos 108)"},
        {25, "25-Id.ocorrência inválido (pos.109)"},
        {26, "26-Seu número inválido (pos 111)"},
        {27, "27-Data de vencimento inválida (pos 121)"},
        {28, "28-Valor do título inválido (pos 127)"},
        {29, "29-Banco cobrador inválido (pos 140)"},
        {31, "31-Espécie de título inválida (pos 148)"},
        {32, "32-Código de aceite diferente de N (pos 150)"},
        {33, "33-Data de emissão inválida (pos 151)"},
        {34, "34-Código de instrução inválido (pos 157)"},
        {41, "41-Id.inscrição sacado inválida (pos 219)"},
        {43, "43-Falta nome do sacado (pos 235)"},
        {44, "44-Falta endereço do sacado (pos 275)"},
        {46, "46-Cep inválido (pos 330)"},
        {47, "47-Falta Cidade do sacado (pos 335)"},
        {48, "48-Falta sigla da UF do sacado (pos 350)"},
        {49, "49-Sigla UF incompatível com o CEP"},
        {50, "50-Número de seq. de dados inválida (pos 395)"},
        {52, "52-Id.de trailler diferente de 9"},
        {53, "53-Erro de sequência do trailler (pos 395)"},
        {57, "57-Carteira incompatível (pos 108)"},
        {58, "58-Dias de instrução inválidos (pos 159)"},
        {62, "62-Valor do desconto maior que o valor do título"},
        {63, "63-Data do desconto inválida na inclusão"},
        {68, "68-Alteração inválida (título caucionado)"},
        {69, "69-Data desconto inválida na alteração"},
        {71, "71-Alteração para título não cadastrado"},
        {74, "74-Alteração para título já baixado"},
        {75, "75-Alteração para título já pago"},
        {76, "76-Instrução para protesto de título já em cartório"},
        {78, "78-Alteração de vencimento inválida"},
        {79, "79-Alteração para desc.por antecipação inválida"},
        {80, "80-Data de instrução de desconto inválida"},
        {81, "81-Inclusão de título já cadastrado"},
        {84, "84-Conta informada inválida"},
        {89, "89-Tipo de moeda inválida (pos 394)"},
        {90, "90-Prorrogação não permitida"},
        {91, "91-Data para pagto. sem juros inválida (pos 386)"},
        {93, "93-Alteração para título já protestado"},
        {94, "94-Abatimento maior que o valor líquido (pos 206)"},
        {95, "95-Vencimento não informado na alteração"},
        {96, "96-Alteração com vencimento menor que o atual"},
        {97, "97-Falta data de desconto em alteração desta data. Mantendo o vencimento original"},
    };
    return tabela;
}

const TbkCodigosRemessa& codigos()
{
    static const TbkCodigosRemessa c{
        {{toRemessaRegistrar, "01"}, {toRemessaConcederAbatimento, "04"}, {toRemessaProtestar, "09"}},
        {{edDuplicataMercantil, "01"}, {edOutros, "07"}}};
    return c;
}

QString registroHeader(const TbkCobranca&, const TbkTitulo& t)
{
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 8, QStringLiteral("COBRANCA")).Brancos(20, 7).A(27, 20, t.Cedente.CodigoCedente);
    r.A(47, 30, t.Cedente.Nome).N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo());
    r.A(80, 15, QStringLiteral("CITIBANK")).D6(95, t.DataProcessamento).A(101, 5, QStringLiteral("01600"));
    r.A(106, 3, QStringLiteral("BPI")).Brancos(109, 286).L(395, "000001");
    return r.Fim();
}

// The discount goes before the command as well as in its place further on.
void inicioDetalhe(TbkRegistro& r, const TbkTitulo& t)
{
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.A(18, 20, t.Cedente.CodigoCedente).A(38, 25, t.SeuNumero).L(63, "00");
    pNossoNumeroEsquerda(r, 65, 12, t, true);
    r.L(77, "000000").D6(83, t.DataDesconto).V(89, 13, t.ValorDesconto).L(102, "000000");
}

void lerDetalhe(TbkTitulo& t, const QString& l)
{
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.NossoNumero = p(65, 76);
    t.Cedente.ContaBancaria.CodigoAgencia = p(169, 173);
    t.ValorDespesaCobranca = fLerValor(p(176, 188));
    t.MotivoRejeicaoComando = p(302, 321);
}

} // namespace

QString TbkBanco745::GetNomeBanco()
{
    return QStringLiteral("CITIBANK");
}

bool TbkBanco745::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaFamilia(cobranca, remessa, &GerarRemessaCNAB400);
}

bool TbkBanco745::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaCNAB400Familia(cobranca, remessa,
                                       {kCodigo, GetNomeBanco(), &codigos(), &registroHeader, &inicioDetalhe,
                                        QString(40, QLatin1Char(' ')) + QStringLiteral("009"), {}});
}

bool TbkBanco745::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoFamilia(cobranca, retorno, &LerRetornoCNAB400, kCodigo, GetNomeBanco());
}

bool TbkBanco745::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoCNAB400Familia(cobranca, retorno, {kCodigo, GetNomeBanco(), &ocorrencias(), 0, 0, false, &lerDetalhe});
}

QString TbkBanco745::VeriOcorrencia(const QString& codigo)
{
    return fTextoOcorrenciaRetorno(ocorrencias(), codigo);
}

QString TbkBanco745::VerificaMotivoRejeicaoComando(const QString& codigos)
{
    QString resultado;
    for (int i = 0; i + 2 <= codigos.size(); i += 2) {
        const QString par = codigos.mid(i, 2);
        if (par.trimmed().isEmpty())
            continue;
        const QString texto = fTextoCodigoRetorno(rejeicoes(), par);
        if (!texto.isEmpty())
            resultado += texto + QLatin1Char(' ');
    }
    return resultado;
}

bool TbkBanco745::NossoNumeroConfere(qint64 lido, qint64 armazenado)
{
    return fNossoNumeroEsquerdaConfere(lido, armazenado, 12);
}

void TbkBanco745::Registra()
{
    pRegistraBanco<TbkBanco745>("745");
}

} // namespace vemo::cobranca
