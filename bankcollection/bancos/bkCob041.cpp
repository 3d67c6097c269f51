#include "bkCob041.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("041");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// The command of a detail by TipoOcorrencia; one the layout cannot say
// stops the file rather than going out as a new registration.
QString comando(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    default: throw Exception(fMsgOcorrenciaInvalida(t));
    }
}

QString header(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r;
    r.L(1, "01REMESSA").Brancos(10, 17).N(27, 12, t.Cedente.CodigoCedente).Brancos(39, 8);
    r.A(47, 30, t.Cedente.Nome).N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo());
    r.A(80, 8, TbkBanco041::GetNomeBanco()).Brancos(88, 7).D6(95, c.DataArquivo.date()).Brancos(101, 294);
    r.L(395, "000001");
    return r.Fim();
}

QString detalhe(const TbkTitulo& t, int sequencia)
{
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").Brancos(2, 16).N(18, 12, t.Cedente.CodigoCedente).Brancos(30, 8).A(38, 25, t.SeuNumero);
    r.N(63, 10, n(t.NossoNumero, 8) + TbkBanco041::CalcularDigitoNossoNumero(t));
    r.A(73, 32, t.Instrucoes.join(QStringLiteral("  "))).Brancos(105, 3).A(108, 1, t.Carteira);
    r.L(109, comando(t)).A(111, 10, t.SeuNumero).D6(121, t.DataVencimento).V(127, 13, t.ValorDocumento);
    r.N(140, 3, t.Cedente.ContaBancaria.Banco.Codigo()).Brancos(143, 5).L(148, "08");
    r.L(150, t.AceiteDocumento == adSim ? "A" : "N");
    // Two instruction codes of two digits; none are zeros.
    r.D6(151, t.DataDocumento).N(157, 4, t.InstrucaoCodificada01);
    const bool juros = t.ValorMoraJuros != Currency();
    r.L(161, juros ? "0" : " ").V(162, 12, t.ValorMoraJuros).L(174, "000000").V(180, 13, t.ValorDesconto);
    r.V(193, 13, t.ValorIOF).V(206, 13, t.ValorAbatimento).L(219, fTipoInscricao2(t.Sacado.TipoInscricao));
    r.N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC)).A(235, 35, t.Sacado.Nome).Brancos(270, 5);
    r.A(275, 40, e.Rua).Brancos(315, 12).A0(327, 8, SomenteDigitos(e.CEP)).A(335, 15, e.Cidade);
    r.A(350, 2, e.Estado).Brancos(352, 18).L(370, "05").Brancos(372, 23).N(395, 6, sequencia);
    return r.Fim();
}

// The bank's occurrence codes: what each means for the title and its text.
const TbkTabelaOcorrencias& ocorrencias()
{
    static const TbkTabelaOcorrencias tabela = {
        {2, {"02-Entrada Confirmada", toRetornoRegistroConfirmado}},
        {3, {"03-Entrada Rejeitada", toRetornoRegistroRecusado}},
        {6, {"06-Liquidação  normal", toRetornoLiquidado}},
        {7, {"07-Liquidação parcial", toRetornoLiquidadoParcialmente}},
        {9, {"09-Baixado Automaticamente via Arquivo", toRetornoBaixadoPorDevolucao}},
        {10, {"10-Baixado conforme instruções da Agência", toRetornoBaixado}},
        {11, {"11-Em Ser - Arquivo de Títulos pendentes", toRetornoTituloEmSer}},
        {12, {"12-Abatimento Concedido", toRetornoAbatimentoConcedido}},
        {13, {"13-Abatimento Cancelado", toRetornoAbatimentoCancelado}},
        {14, {"14-Vencimento Alterado", toRetornoVencimentoAlterado}},
        {15, {"15-Liquidação em Cartório", toRetornoLiquidado}},
        {16, {QString(), toRetornoDadosAlterados}},
        {17, {"17-Liquidação após baixa ou Título não registrado", toRetornoOutrasOcorrencias}},
        {18, {"18-Alteração de instruções", toRetornoDadosAlterados}},
        {19, {"19-Confirmação Recebimento Instrução de Protesto", toRetornoRecebimentoInstrucaoProtestar}},
        {20, {"20-Confirmação Recebimento Instrução Sustação de Protesto", toRetornoRecebimentoInstrucaoSustarProtesto}},
        {21, {"21-Acerto do Controle do Participante", toRetornoCustasEdital}},
        {22, {QString(), toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}},
        {23, {"22-Entrada do Título em Cartório", toRetornoEncaminhadoACartorio}},
        {24, {"23-Entrada rejeitada por CEP Irregular", toRetornoOutrasOcorrencias}},
        {25, {QString(), toRetornoBaixadoPorDevolucao}},
        {27, {"27-Baixa Rejeitada", toRetornoOutrasOcorrencias}},
        {28, {"28-Débito de tarifas/custas", toRetornoOutrasOcorrencias}},
        {30, {"30-Cobrança a creditar", toRetornoLiquidado}},
        {31, {"31-Pago em cartório", toRetornoLiquidado}},
        {32, {"32-Instrução Rejeitada", toRetornoOutrasOcorrencias}},
        {33, {"33-Confirmação Pedido Alteração Outros Dados", toRetornoOutrasOcorrencias}},
        {34, {"34-Retirado de Cartório e Manutenção Carteira", toRetornoRetiradoDeCartorio}},
        {35, {"35-Desagendamento do débito automático", toRetornoOutrasOcorrencias}},
        {40, {QString(), toRetornoBaixaPorProtesto}},
        {42, {QString(), toRetornoDadosAlterados}},
        {45, {QString(), toRetornoEncaminhadoACartorio}},
        {68, {"68-Acerto dos dados do rateio de Crédito", toRetornoOutrasOcorrencias}},
        {69, {"69-Cancelamento dos dados do rateio", toRetornoOutrasOcorrencias}},
        {99, {QString(), toRetornoRegistroRecusado}},
    };
    return tabela;
}

QString motivoRejeicao(const QString& codigo)
{
    static const QHash<int, const char*> motivos = [] {
        QHash<int, const char*> m = fMotivosRejeicaoCobranca400();
        m.insert(49, "49 - CEP sem praça de cobrança");
        return m;
    }();
    return fMotivoRejeicao(motivos, codigo);
}

} // namespace

QString TbkBanco041::GetNomeBanco()
{
    return QStringLiteral("BANRISUL");
}

QString TbkBanco041::DigitosNC(const QString& numero)
{
    int d1 = DigitoModulo10(numero).toInt();
    int resto = DigitoModulo11(numero + QString::number(d1), 7, true).toInt();
    // A remainder of 1 has no digit: D1 goes up by one (9 to 0, keeping it
    // one digit) and the remainder is taken again.
    while (resto == 1) {
        d1 = (d1 + 1) % 10;
        resto = DigitoModulo11(numero + QString::number(d1), 7, true).toInt();
    }
    return QString::number(d1) + QString::number(resto == 0 ? 0 : 11 - resto);
}

QString TbkBanco041::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return DigitosNC(n(t.NossoNumero, 8));
}

QString TbkBanco041::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const QString base = QStringLiteral("21") + n(conta.CodigoAgencia, 3) + n(conta.NumeroConta, 7)
        + n(t.NossoNumero, 8) + kCodigo;
    return base + DigitosNC(base);
}

void TbkBanco041::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    const QString agencia = t.Cedente.ContaBancaria.CodigoAgencia;
    agenciaCodigoCedente = n(agencia, 4) + QLatin1Char('/') + n(t.Cedente.CodigoCedente, 7) + QLatin1Char('-')
        + t.Cedente.DigitoCodigoCedente;
    nossoNumero = n(t.Carteira, 3) + QLatin1Char('/') + n(agencia, 3) + QLatin1Char('/') + n(t.NossoNumero, 8)
        + QLatin1Char('.') + t.DigitoNossoNumero();
    carteira = n(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco041::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaSomente400(cobranca, remessa, GetNomeBanco(), &GerarRemessaCNAB400);
}

bool TbkBanco041::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    QStringList linhas{header(cobranca, cobranca.Titulos[0])};
    Currency total;
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kCodigo)
            throw Exception(fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()));
        linhas << detalhe(t, i + 2);
        total = total + t.ValorDocumento;
    }
    TbkRegistro trailer;
    trailer.L(1, "9").Brancos(2, 26).V(28, 13, total).Brancos(41, 354).N(395, 6, cobranca.Titulos.Count() + 2);
    linhas << trailer.Fim();
    remessa = linhas;
    return true;
}

bool TbkBanco041::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereRetorno400(cobranca, retorno, fMsgRetornoCNAB240Indisponivel(GetNomeBanco()));
    return LerRetornoCNAB400(cobranca, retorno);
}

bool TbkBanco041::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    const QString& h = retorno.first();
    pConfereHeaderCobranca400(cobranca, h, kCodigo, GetNomeBanco());
    const QString nome = fLerHeaderRetorno400(cobranca, h, 101, 105);
    pLerDetalhesRetorno400(cobranca, retorno, [&](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        TbkContaBancaria& conta = t.Cedente.ContaBancaria;
        conta.Banco.SetCodigo(kCodigo);
        t.Cedente.Nome = nome;
        t.Cedente.TipoInscricao = fTipoInscricaoDe(p(2, 3));
        t.Cedente.NumeroCPFCGC = p(4, 17);
        conta.CodigoAgencia = p(18, 20);
        conta.NumeroConta = p(21, 26);
        t.Cedente.CodigoCedente = p(18, 29);
        t.NumeroDocumento = p(38, 62);
        t.SeuNumero = t.NumeroDocumento;
        t.NossoNumero = p(63, 73);
        t.Carteira = p(108, 108);
        t.OcorrenciaOriginal = p(109, 110);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.TipoOcorrencia = fTipoOcorrenciaRetorno(ocorrencias(), t.OcorrenciaOriginal);
        t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
        t.DataVencimento = fLerDataDDMMAA(p(147, 152));
        t.ValorDocumento = fLerValor(p(153, 165));
        t.ValorDespesaCobranca = fLerValor(p(176, 188));
        t.ValorOutrasDespesas = fLerValor(p(189, 201));
        t.ValorAbatimento = fLerValor(p(228, 240));
        t.ValorDesconto = fLerValor(p(241, 253));
        t.ValorIOF = fLerValor(p(215, 227));
        t.ValorLancamento = fLerValor(p(254, 266));
        t.ValorPago = t.ValorLancamento;
        t.ValorMoraJuros = fLerValor(p(267, 279));
        t.ValorOutrosCreditos = fLerValor(p(280, 292));
        t.DataCredito = fLerDataDDMMAA(p(296, 301));
        if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado)
            t.MotivoRejeicaoComando = motivoRejeicao(p(383, 384));
    });
    return true;
}

QString TbkBanco041::VerificaOcorrenciaOriginal(const QString& sOcorrenciaOriginal)
{
    return fTextoOcorrenciaRetorno(ocorrencias(), sOcorrenciaOriginal);
}

bool TbkBanco041::NossoNumeroConfere(qint64 lido, qint64 armazenado)
{
    if (lido == armazenado)
        return true;
    if (armazenado <= 0 || armazenado > 99999999)
        return false;
    TbkTitulo t;
    t.NossoNumero = QString::number(armazenado);
    const qint64 comDigitos = armazenado * 100 + CalcularDigitoNossoNumero(t).toLongLong();
    return lido == comDigitos || lido / 10 == comDigitos;
}

void TbkBanco041::Registra()
{
    pRegistraBanco<TbkBanco041>("041");
}

} // namespace vemo::cobranca
