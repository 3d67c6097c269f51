#include "bkCob237.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

#include <QHash>

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("237");

// The bank's message record holds four instruction lines of 80 characters.
constexpr int kLinhasMensagem = 4;

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

const TbkTabelaOcorrencias& ocorrencias()
{
    static const TbkTabelaOcorrencias tabela = {
        {2, {"02-Entrada Confirmada", toRetornoRegistroConfirmado}},
        {3, {"03-Entrada Rejeitada", toRetornoRegistroRecusado}},
        {6, {"06-Liquidação  normal", toRetornoLiquidado}},
        {9, {"09-Baixado Automaticamente via Arquivo", toRetornoBaixado}},
        {10, {"10-Baixado conforme instruções da Agência", toRetornoBaixado}},
        {11, {"11-Em Ser - Arquivo de Títulos pendentes", toRetornoTituloEmSer}},
        {12, {"12-Abatimento Concedido", toRetornoAbatimentoConcedido}},
        {13, {"13-Abatimento Cancelado", toRetornoAbatimentoCancelado}},
        {14, {"14-Vencimento Alterado", toRetornoVencimentoAlterado}},
        {15, {"15-Liquidação em Cartório", toRetornoLiquidadoEmCartorio}},
        {17, {"17-Liquidação após baixa ou Título não registrado", toRetornoLiquidadoSemRegistro}},
        {18, {"18-Acerto de Depositária", toRetornoAcertoDepositaria}},
        {19, {"19-Confirmação Recebimento Instrução de Protesto", toRetornoRecebimentoInstrucaoProtestar}},
        {20, {"20-Confirmação Recebimento Instrução Sustação de Protesto", toRetornoRecebimentoInstrucaoSustarProtesto}},
        {21, {"21-Acerto do Controle do Participante", toRetornoDadosAlterados}},
        {23, {"23-Entrada do Título em Cartório", toRetornoEncaminhadoACartorio}},
        {24, {"24-Entrada rejeitada por CEP Irregular", toRetornoRegistroRecusado}},
        {27, {"27-Baixa Rejeitada", toRetornoComandoRecusado}},
        {28, {"28-Débito de tarifas/custas", toRetornoDebitoTarifas}},
        {30, {"30-Alteração de Outros Dados Rejeitados", toRetornoComandoRecusado}},
        {32, {"32-Instrução Rejeitada", toRetornoComandoRecusado}},
        {33, {"33-Confirmação Pedido Alteração Outros Dados", toRetornoRecebimentoInstrucaoAlterarDados}},
        {34, {"34-Retirado de Cartório e Manutenção Carteira", toRetornoRetiradoDeCartorio}},
        {35, {"35-Desagendamento do débito automático", toRetornoOutrasOcorrencias}},
        {68, {"68-Acerto dos dados do rateio de Crédito", toRetornoOutrasOcorrencias}},
        {69, {"69-Cancelamento dos dados do rateio", toRetornoOutrasOcorrencias}},
        {99, {QString(), toRetornoRegistroRecusado}},
    };
    return tabela;
}

QString especie(TEspecieDocumento e)
{
    if (e == edDuplicataMercantil)
        return QStringLiteral("01");
    if (e == edDuplicataServico)
        return QStringLiteral("12");
    return QStringLiteral("00");
}

// Bank-issued slips (reissues too) carry no nosso número of ours.
bool clienteEmite(const TbkTitulo& t)
{
    return t.EmissaoBoleto == ebClienteEmite;
}

// The nosso número (11 digits) and its check digit, at inicio.
void nossoNumeroComDigito(TbkRegistro& r, int inicio, const TbkTitulo& t)
{
    r.N(inicio, 11, t.NossoNumero).L(inicio + 11, TbkBanco237::CalcularDigitoNossoNumero(t));
}

QString registroHeader(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA"));
    r.N(27, 20, t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente).A(47, 30, t.Cedente.Nome);
    r.N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo()).A(80, 15, TbkBanco237::GetNomeBanco());
    r.D6(95, c.DataArquivo.date()).Brancos(101, 8).L(109, "MX").N(111, 7, c.NumeroArquivo).Brancos(118, 277);
    r.L(395, "000001");
    return r.Fim();
}

QString registroDetalhe(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(t);
    r.L(1, "1").Zeros(2, 19).L(21, "0").N(22, 3, t.Carteira).N(25, 5, conta.CodigoAgencia);
    r.N(30, 7, conta.NumeroConta).A(37, 1, conta.DigitoConta).A(38, 25, t.SeuNumero).L(63, "000");
    if (t.ValorMulta > Currency())
        r.L(66, "2").V(67, 4, t.ValorMulta);
    else
        r.L(66, "00000");
    if (clienteEmite(t)) {
        nossoNumeroComDigito(r, 71, t);
        r.Zeros(83, 10).L(93, "2S");
    } else
        r.Zeros(71, 22).L(93, "1S");
    r.Brancos(95, 11).L(106, "0").Brancos(107, 2).L(109, "01").A(111, 10, t.NumeroDocumento);
    r.D6(121, t.DataVencimento).V(127, 13, t.ValorDocumento).Zeros(140, 8).L(148, especie(t.EspecieDocumento));
    r.L(150, "N").D6(151, t.DataDocumento);
    if (t.DiasParaProtesto < 5)
        r.L(157, "0000");
    else
        r.L(157, "06").N(159, 2, t.DiasParaProtesto);
    r.V(161, 13, t.ValorMoraJuros).D6(174, fDataLimiteDesconto(t)).V(180, 13, t.ValorDesconto).Zeros(193, 13);
    r.V(206, 13, t.ValorAbatimento).L(219, fTipoInscricao2(t.Sacado.TipoInscricao));
    r.N(221, 14, t.Sacado.NumeroCPFCGC).A(235, 40, t.Sacado.Nome);
    const TbkEndereco& e = t.Sacado.Endereco;
    r.A(275, 40, QStringList{e.Rua, e.Numero, e.Bairro, e.Cidade, e.Estado.Texto()}.join(QLatin1Char(' ')));
    r.Brancos(315, 12).A0(327, 8, e.CEP).Brancos(335, 60).L(395, fSequencia6(sequencia));
    return r.Fim();
}

bool temInstrucoes(const TbkTitulo& t)
{
    return !t.Instrucoes.join(QString()).trimmed().isEmpty();
}

// The message record: the first four instruction lines (the record has no
// room for a fifth).
QString registroMensagem(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(t);
    r.L(1, "2");
    const int linhas = qMin(int(t.Instrucoes.size()), kLinhasMensagem);
    for (int i = 0; i < linhas; ++i)
        r.A(2 + 80 * i, 80, t.Instrucoes[i]);
    r.Brancos(2 + 80 * linhas, 365 - 80 * linhas);
    r.N(367, 3, t.Carteira).N(370, 5, conta.CodigoAgencia).N(375, 7, conta.NumeroConta).A(382, 1, conta.DigitoConta);
    if (clienteEmite(t))
        nossoNumeroComDigito(r, 383, t);
    else
        r.Zeros(383, 12);
    r.L(395, fSequencia6(sequencia));
    return r.Fim();
}

} // namespace

QString TbkBanco237::GetNomeBanco()
{
    return QStringLiteral("BRADESCO");
}

QString TbkBanco237::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    const int resto = DigitoModulo11(n(t.Carteira, 2) + n(t.NossoNumero, 11), 7, true).toInt();
    if (resto == 0)
        return QStringLiteral("0");
    if (resto == 1)
        return QStringLiteral("P");
    return QString::number(11 - resto);
}

QString TbkBanco237::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    return n(conta.CodigoAgencia, 4) + n(t.Carteira, 2) + n(t.NossoNumero, 11) + n(conta.NumeroConta, 7)
        + QLatin1Char('0');
}

void TbkBanco237::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    agenciaCodigoCedente = n(conta.CodigoAgencia, 4) + QLatin1Char('-') + conta.DigitoAgencia + QLatin1Char('/')
        + n(conta.NumeroConta, 7) + QLatin1Char('-') + conta.DigitoConta;
    nossoNumero = n(t.Carteira, 3) + QLatin1Char('/') + n(t.NossoNumero, 11) + QLatin1Char('-')
        + CalcularDigitoNossoNumero(t);
    carteira = n(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco237::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaSomente400(cobranca, remessa, GetNomeBanco(), &GerarRemessaCNAB400);
}

bool TbkBanco237::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        return false;
    remessa.reserve(2 * cobranca.Titulos.Count() + 2);
    remessa << registroHeader(cobranca, cobranca.Titulos[0]);
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kCodigo)
            throw Exception(fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()));
        // The detail always says "01" (register): any other command would
        // register the title instead of doing what was asked.
        if (t.TipoOcorrencia != toRemessaRegistrar)
            throw Exception(fMsgOcorrenciaInvalida(t));
        pConfereVencimento(t);
        remessa << registroDetalhe(t, int(remessa.size()) + 1);
        if (temInstrucoes(t))
            remessa << registroMensagem(t, int(remessa.size()) + 1);
    }
    remessa << QStringLiteral("9") + QString(393, QLatin1Char(' ')) + fSequencia6(int(remessa.size()) + 1);
    return true;
}

QString TbkBanco237::VerificaOcorrenciaOriginal(const QString& sOcorrenciaOriginal)
{
    return fTextoOcorrenciaRetorno(ocorrencias(), sOcorrenciaOriginal);
}

QString TbkBanco237::MotivoRejeicao(const QString& sMotivo)
{
    static const QHash<int, const char*> textos = fMotivosRejeicaoCobranca400();
    return fMotivoRejeicao(textos, sMotivo);
}

bool TbkBanco237::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereRetorno400(cobranca, retorno, fMsgRetornoCNAB240Indisponivel(GetNomeBanco()));
    return LerRetornoCNAB400(cobranca, retorno);
}

bool TbkBanco237::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    cobranca.Titulos.Clear();
    if (retorno.isEmpty())
        throw Exception(fMsgRetornoVazio());
    const QString& header = retorno.first();
    pConfereHeaderCobranca400(cobranca, header, kCodigo, GetNomeBanco());
    const QString nomeCedente = fPosicoes(header, 47, 76).trimmed();
    cobranca.DataArquivo = QDateTime(fLerDataDDMMAA(fPosicoes(header, 95, 100)), QTime());
    cobranca.NumeroArquivo = fLerInteiro(fPosicoes(header, 109, 113));

    pLerDetalhesRetorno400(cobranca, retorno, kCodigo, nomeCedente, [](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        t.Carteira = p(22, 24);
        t.Cedente.ContaBancaria.CodigoAgencia = p(25, 29);
        t.Cedente.ContaBancaria.NumeroConta = p(30, 36);
        t.Cedente.ContaBancaria.DigitoConta = p(37, 37);
        t.SeuNumero = p(38, 62);
        t.NossoNumero = p(71, 81);
        t.OcorrenciaOriginal = p(109, 110);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.TipoOcorrencia = fTipoOcorrenciaRetorno(ocorrencias(), t.OcorrenciaOriginal);
        pLerDatasEValoresRetorno400(t, l);
        t.ValorOutrasDespesas = fLerValor(p(189, 201));
        if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado)
            t.MotivoRejeicaoComando = MotivoRejeicao(p(319, 320));
    });
    return true;
}

void TbkBanco237::Registra()
{
    pRegistraBanco<TbkBanco237>("237");
}

} // namespace vemo::cobranca
