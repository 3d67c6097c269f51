#include "bkCob748.h"

#include "bkCNAB240.h"

#include "platform/data/Errors.h"

#include <QHash>

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("748");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// Agency (4), branch (2) and beneficiary code (5), as the bank numbers them.
QString agencia4(const TbkTitulo& t)
{
    return n(t.Cedente.ContaBancaria.CodigoAgencia.left(4), 4);
}

QString posto2(const TbkTitulo& t)
{
    return n(t.Cedente.ContaBancaria.CodigoAgencia.mid(4, 2), 2);
}

QString cedente5(const TbkTitulo& t)
{
    return n(t.Cedente.CodigoCedente, 5);
}

// The last sequence the beneficiary's generation bytes hold.
constexpr qint64 kUltimoNossoNumero = 799999;

// Year, the generation byte and the five-digit sequence. The beneficiary
// numbers its titles with the bytes 2 to 9 (1 is the bank's own), each a
// range of five digits: 1 to 99999 go under byte 2, 100000 to 199999 under
// byte 3 (100000 is "300000"), up to 799999 under byte 9; past it the
// account has no number left.
QString nossoNumero8(const TbkTitulo& t)
{
    const qint64 numero = fNossoNumeroNaFaixa(
        t, kUltimoNossoNumero, QStringLiteral("748 - SICREDI"),
        QStringLiteral("O byte de geração do nosso número (2 a 9) já passou por todas as faixas de cinco dígitos;"
                       " combine com a cooperativa uma nova conta de cobrança."));
    return TbkBanco748::AnoNossoNumero(t) + QChar(u'2' + int(numero / 100000))
           + n(QString::number(numero % 100000), 5);
}

// "yyyymmdd"; no date: zeros.
QString aaaammdd(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

// "yymmdd"; no date: zeros.
QString aammdd(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyMMdd")) : QStringLiteral("000000");
}

// The CNAB400 detail knows wallets 01 and 03 only; any other title is
// refused, so it is never left out of the file in silence.
QString carteira400(const TbkTitulo& t)
{
    const QString carteira = n(t.Carteira.trimmed(), 2);
    if (carteira == QLatin1String("01") || carteira == QLatin1String("03"))
        return carteira;
    throw Exception(QStringLiteral("A carteira \"%1\" do título %2 não é uma carteira do arquivo remessa CNAB400 do "
                                   "banco 748 - SICREDI. Use a carteira 01 ou 03 na conta de cobrança e gere a "
                                   "remessa de novo.")
                        .arg(t.Carteira.trimmed(), fIdentificacaoTitulo(t)));
}

QString comando400(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaDebitarEmConta: return QStringLiteral("03");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default:
        throw Exception(fMsgOcorrenciaInvalida(t));
    }
}

QString especie400(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil: return QStringLiteral("A");
    case edDuplicataRural: return QStringLiteral("B");
    case edNotaPromissoria: return QStringLiteral("C");
    case edNotaPromissoriaRural: return QStringLiteral("D");
    case edNotaSeguro: return QStringLiteral("E");
    case edRecibo: return QStringLiteral("G");
    case edLetraCambio: return QStringLiteral("H");
    case edNotaDebito: return QStringLiteral("I");
    case edDuplicataServico: return QStringLiteral("J");
    default: return QStringLiteral("K");
    }
}

QString header400(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).A(27, 5, t.Cedente.CodigoCedente);
    r.N(32, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC)).Brancos(46, 31);
    r.N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo()).A(80, 15, QStringLiteral("SICREDI"));
    r.L(95, aaaammdd(t.DataProcessamento)).Brancos(103, 8).N(111, 7, c.NumeroArquivo).Brancos(118, 273);
    r.L(391, "2.00").L(395, "000001");
    return r.Fim();
}

QString detalhe400(const TbkTitulo& t, int sequencia)
{
    const QString carteira = carteira400(t);
    const bool c03 = carteira == QLatin1String("03");
    const bool bancoEmite = t.EmissaoBoleto == ebBancoEmite;
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, c03 ? "C A" : "AAA").Brancos(5, 12).L(17, "AAA").Brancos(20, 28);
    if (c03) {
        r.L(48, TbkBanco748::AnoNossoNumero(t)).N(50, 7, t.NossoNumero).Brancos(57, 1).L(58, "B").Brancos(59, 13);
        r.L(72, "N").Brancos(73, 2).L(75, "0000").Brancos(79, 4);
    } else {
        r.L(48, nossoNumero8(t) + TbkBanco748::CalcularDigitoNossoNumero(t)).Brancos(57, 6);
        r.L(63, aaaammdd(t.DataDocumento)).Brancos(71, 1).L(72, bancoEmite ? "S" : "N").Brancos(73, 1);
        r.L(74, bancoEmite ? "A" : "B").Brancos(75, 8);
    }
    r.V(83, 10, t.ValorDesconto).V(93, 4, t.ValorMulta).Brancos(97, 12).L(109, comando400(t));
    r.N(111, 10, t.SeuNumero);
    if (c03)
        r.L(121, aammdd(t.DataVencimento));
    else
        r.D6(121, t.DataVencimento);
    r.V(127, 13, t.ValorDocumento).Brancos(140, 9).L(149, especie400(t.EspecieDocumento));
    if (c03)
        r.Brancos(150, 1);
    else
        r.L(150, t.AceiteDocumento == adSim ? "A" : "N");
    r.D6(151, t.DataDocumento);
    if (c03)
        r.Brancos(157, 4);
    else
        r.L(157, t.DiasParaProtesto > 0 ? "06" : "00").N(159, 2, t.DiasParaProtesto);
    r.V(161, 13, t.ValorMoraJuros);
    if (c03)
        r.D6(174, t.DataDesconto);
    else
        r.Brancos(174, 6);
    r.V(180, 13, t.ValorDesconto).Zeros(193, 13);
    if (c03)
        r.Zeros(206, 13);
    else
        r.V(206, 13, t.ValorAbatimento);
    r.L(219, fTipoInscricao1(t.Sacado.TipoInscricao, false)).L(220, c03 ? " " : "0");
    r.N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC)).A(235, 40, t.Sacado.Nome);
    r.A(275, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.Zeros(315, 5).Zeros(320, 6).Brancos(326, 1).A0(327, 8, SomenteDigitos(e.CEP));
    if (c03)
        r.A(335, 25, e.Cidade).R(360, 2, e.Estado).Zeros(362, 5).Brancos(367, 28);
    else
        r.Zeros(335, 5).Brancos(340, 55);
    r.N(395, 6, sequencia);
    return r.Fim();
}

QString trailer400(const TbkTitulo& primeiro, int sequencia)
{
    TbkRegistro r;
    r.L(1, "91748").A(6, 5, primeiro.Cedente.CodigoCedente).Brancos(11, 384).N(395, 6, sequencia);
    return r.Fim();
}

// Who issues and sends the slip, positions 61-62 of segment P.
QString emissao240(const TbkTitulo& t)
{
    switch (t.EmissaoBoleto) {
    case ebBancoEmite: return QStringLiteral("11");
    case ebClienteEmite: return QStringLiteral("22");
    case ebBancoReemite: return QStringLiteral("41");
    case ebBancoNaoReemite: return QStringLiteral("52");
    }
    throw Exception(QStringLiteral("Identificação inválida de emissão de boleto em remessa - Nosso número: %1 / "
                                   "Seu número: %2")
                        .arg(t.NossoNumero, t.SeuNumero));
}

QString headerArquivo240(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0000").L(8, "0").Brancos(9, 9).L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false));
    r.N(19, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC)).N(33, 20, t.Cedente.CodigoCedente);
    r.N(53, 6, conta.CodigoAgencia).N(59, 12, conta.NumeroConta).N(71, 1, conta.DigitoConta).Brancos(72, 1);
    r.A(73, 30, t.Cedente.Nome).A(103, 30, QStringLiteral("BANSICREDI")).Brancos(133, 10).L(143, "1");
    r.D8(144, c.DataArquivo.date()).H6(152, c.DataArquivo.time()).N(158, 6, c.NumeroArquivo);
    r.L(164, "030").Zeros(167, 5).Brancos(172, 51).L(223, "CSP").L(226, "0  ").Brancos(229, 12);
    return r.Fim();
}

QString headerLote240(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0001").L(8, "1").L(9, "R").L(10, "01").L(12, "00").L(14, "020").Brancos(17, 1);
    r.L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false)).N(19, 15, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.N(34, 20, t.Cedente.CodigoCedente).N(54, 6, conta.CodigoAgencia).N(60, 12, conta.NumeroConta);
    r.N(72, 1, conta.DigitoConta).Brancos(73, 1).A(74, 30, t.Cedente.Nome).Brancos(104, 80);
    r.N(184, 8, c.NumeroArquivo).D8(192, c.DataArquivo.date()).Zeros(200, 8).Brancos(208, 33);
    return r.Fim();
}

QString segmentoP240(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(t, 240);
    r.L(1, kCodigo).L(4, "0001").L(8, "3").N(9, 5, sequencia).L(14, "P").Brancos(15, 1);
    // The agency alone (the branch is not part of it) and the nosso número
    // whole as the slip carries it: year, generation byte, sequence, digit.
    r.L(16, fCodigoMovimento240(t)).N(18, 5, agencia4(t)).N(23, 1, conta.DigitoAgencia);
    r.N(24, 12, conta.NumeroConta).N(36, 1, conta.DigitoConta).Brancos(37, 1);
    r.A(38, 20, nossoNumero8(t) + TbkBanco748::CalcularDigitoNossoNumero(t));
    r.L(58, "111").L(61, emissao240(t)).N(63, 15, t.SeuNumero).D8(78, t.DataVencimento);
    r.V(86, 15, t.ValorDocumento).Zeros(101, 5).Brancos(106, 1).L(107, fCodigoEspecie240(t.EspecieDocumento, false));
    r.L(109, t.AceiteDocumento == adSim ? "A" : "N").D8(110, t.DataDocumento);
    const bool juros = t.ValorMoraJuros > Currency();
    r.L(118, juros ? "1" : "0").D8(119, juros ? t.DataMoraJuros : QDate());
    r.V(127, 15, juros ? t.ValorMoraJuros : Currency());
    const bool desconto = t.ValorDesconto > Currency();
    r.L(142, desconto ? "1" : "0").D8(143, desconto ? t.DataDesconto : QDate());
    r.V(151, 15, desconto ? t.ValorDesconto : Currency());
    r.V(166, 15, t.ValorIOF).V(181, 15, t.ValorAbatimento).A(196, 25, t.SeuNumero);
    pProtesto240(r, t);
    pBaixa240(r, t);
    r.L(228, "09").Brancos(230, 11);
    return r.Fim();
}

// A "yymmdd" or "yyyymmdd" field turned into the "ddmmyy[yy]" the readers take.
QString diaMesAno(const QString& anoMesDia, int digitosAno)
{
    return anoMesDia.mid(digitosAno + 2, 2) + anoMesDia.mid(digitosAno, 2) + anoMesDia.left(digitosAno);
}

TTipoOcorrencia tipoRetorno400(int codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: return toRetornoLiquidado;
    default: return toRetornoOutrasOcorrencias;
    }
}

// The rejection reasons in letters, in the bank's order; each text begins
// with its code but A8's, as the bank writes it. The bank's other listed
// codes give the code and " - Outros motivos".
const QList<std::pair<QString, QString>>& motivosLetras()
{
    static const QList<std::pair<QString, QString>> motivos = [] {
        const QHash<QString, const char*> textos = {
            {QStringLiteral("A"), "A-Aceito"},
            {QStringLiteral("D"), "D-Desprezado"},
            {QStringLiteral("A8"), "Recebimento da liquidação fora da rede SICREDI - via compensação eletrônica"},
            {QStringLiteral("C6"), "C6-Título já liquidado"},
            {QStringLiteral("H6"), "H6- Recebimento de liquidação fora da rede SICREDI - VLB Superior - Via compensação"},
            {QStringLiteral("K7"), "K7-Sacado falecido"},
            {QStringLiteral("X0"), "X0-Pago com cheque"},
            {QStringLiteral("X6"), "X6-Pago com cheque - bloqueado 24 horas"},
            {QStringLiteral("X7"), "X7- Pago com cheque - bloqueado 48 horas"},
            {QStringLiteral("X8"), "X8- Pago com cheque - bloqueado 72 horas"},
            {QStringLiteral("X9"), "X9- Pago com cheque - bloqueado 96 horas"},
            {QStringLiteral("XA"), "XA- Pago com cheque - bloqueado 120 horas"},
            {QStringLiteral("XB"), "XB- Pago com cheque - bloqueado 144 horas"},
        };
        QStringList codigos{QStringLiteral("A"), QStringLiteral("D")};
        const auto faixa = [&codigos](char letra, int de, int ate) {
            for (int i = de; i <= ate; ++i)
                codigos << QLatin1Char(letra) + QString::number(i);
        };
        faixa('A', 1, 8);
        faixa('B', 4, 9);
        faixa('C', 1, 9);
        faixa('D', 1, 9);
        faixa('E', 2, 9);
        faixa('F', 1, 4);
        faixa('F', 6, 9);
        faixa('G', 1, 9);
        faixa('H', 1, 9);
        faixa('I', 1, 9);
        faixa('J', 1, 9);
        faixa('K', 1, 9);
        faixa('L', 1, 5);
        faixa('M', 1, 2);
        faixa('X', 1, 5);
        faixa('X', 0, 0);
        faixa('X', 6, 9);
        codigos << QStringLiteral("XA") << QStringLiteral("XB");
        QList<std::pair<QString, QString>> lista;
        for (const QString& c : std::as_const(codigos)) {
            const char* texto = textos.value(c, nullptr);
            lista.append({c, texto ? QString::fromUtf8(texto) : c + QStringLiteral(" - Outros motivos")});
        }
        return lista;
    }();
    return motivos;
}

} // namespace

QString TbkBanco748::GetNomeBanco()
{
    return QStringLiteral("SICREDI");
}

QString TbkBanco748::AnoNossoNumero(const TbkTitulo& t)
{
    const QDate data = t.DataDocumento.isValid() ? t.DataDocumento : QDate::currentDate();
    return n(QString::number(data.year() % 100), 2);
}

QString TbkBanco748::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    const QString agencia = n(t.Cedente.ContaBancaria.CodigoAgencia, 6);
    return DigitoModulo11(agencia + cedente5(t) + nossoNumero8(t), 9, false);
}

QString TbkBanco748::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const QString campo = n(t.Carteira.trimmed(), 2).mid(1, 1) + QLatin1Char('1') + nossoNumero8(t)
        + CalcularDigitoNossoNumero(t) + agencia4(t) + posto2(t) + cedente5(t) + QStringLiteral("10");
    return campo + DigitoModulo11(campo, 9, false);
}

void TbkBanco748::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = agencia4(t) + QLatin1Char('.') + posto2(t) + QLatin1Char('.') + cedente5(t);
    nossoNumero = AnoNossoNumero(t) + QLatin1Char('/') + nossoNumero8(t).mid(2) + QLatin1Char('-')
        + CalcularDigitoNossoNumero(t);
    carteira = AjustarCampo(t.Carteira, 2);
    especieDocumento.clear();
}

bool TbkBanco748::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessa240Ou400(cobranca, remessa, &GerarRemessaCNAB240, &GerarRemessaCNAB400);
}

bool TbkBanco748::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaCNAB400(cobranca, remessa, kCodigo, GetNomeBanco(), header400, detalhe400, trailer400);
}

bool TbkBanco748::GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa)
{
    static const TbkRemessa240 banco =
        fRemessa240(kCodigo, GetNomeBanco(), headerArquivo240, headerLote240, segmentoP240, "   ");
    return pGerarRemessaCNAB240(cobranca, remessa, banco);
}

bool TbkBanco748::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereRetorno400(cobranca, retorno,
                       QStringLiteral("A leitura de arquivo retorno no layout CNAB240 do banco 748 - SICREDI não está "
                                      "disponível. Peça ao banco o arquivo retorno no layout CNAB400 e leia-o de "
                                      "novo."));
    return LerRetornoCNAB400(cobranca, retorno);
}

bool TbkBanco748::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereHeaderRetorno400(cobranca, retorno, kCodigo, GetNomeBanco(), 1);
    const QString& header = retorno.first();
    const QString codigoCedente = fPosicoes(header, 27, 31).trimmed();
    const QString cpfCgc = fPosicoes(header, 32, 45).trimmed();
    const QDate data = fLerDataDDMMAA(diaMesAno(fPosicoes(header, 97, 102), 2));
    cobranca.DataArquivo = data.isValid() ? QDateTime(data, QTime()) : QDateTime();
    cobranca.NumeroArquivo = fLerInteiroOuZero(fPosicoes(header, 111, 117));
    pLerDetalhesRetorno400(cobranca, retorno, [&](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        TbkContaBancaria& conta = t.Cedente.ContaBancaria;
        t.Cedente.CodigoCedente = codigoCedente;
        t.Cedente.NumeroCPFCGC = cpfCgc;
        conta.Banco.SetCodigo(kCodigo);
        conta.CodigoAgencia = p(127, 130);
        conta.NumeroConta = codigoCedente;
        t.SeuNumero = p(117, 126);
        t.NumeroDocumento = t.SeuNumero;
        t.NossoNumero = p(50, 55);
        t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
        t.DataVencimento = fLerDataDDMMAA(p(147, 152));
        t.ValorDocumento = fLerValor(p(153, 165));
        t.ValorDespesaCobranca = fLerValor(p(176, 188));
        t.ValorAbatimento = fLerValor(p(228, 240));
        t.ValorDesconto = fLerValor(p(241, 253));
        t.ValorLancamento = fLerValor(p(254, 266));
        t.ValorPago = t.ValorLancamento;
        t.ValorMoraJuros = fLerValor(p(267, 279));
        t.ValorOutrosCreditos = fLerValor(p(280, 292));
        t.OcorrenciaOriginal = p(109, 110);
        t.TipoOcorrencia = tipoRetorno400(fLerInteiro(t.OcorrenciaOriginal));
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.MotivoRejeicaoComando = VerificaMotivoRejeicaoComando(p(319, 320));
        t.DataCredito = fLerDataDDMMAAAA(diaMesAno(p(329, 336), 4));
    });
    return true;
}

QString TbkBanco748::VerificaOcorrenciaOriginal(const QString& codigo)
{
    static const QHash<int, const char*> textos = {
        {2, "02-Confirmação de Entrada de Título"},
        {3, "03-Entrada Rejeitada"},
        {6, "06-Liquidação Normal"},
        {7, "07-Liquidação por Conta"},
        {9, "09-Baixado automaticamente via arquivo"},
        {10, "10-Baixado conforme cooperativa de crédito"},
        {12, "12-Abatimento Concedido"},
        {13, "13-Abatimento Cancelado"},
        {14, "14-Alteração de Vencimento do Titulo"},
        {15, "15-Liquidação em Cartório"},
        {19, "19-Confirmação de recebimento de instruções para protesto"},
        {20, "20-Confirmação de recebimento de instrução de sustação de protesto"},
        {23, "23-Entrada de título em cartório"},
        {24, "24-Entrada rejeitada por CEP irregular"},
        {27, "27-Baixa Rejeitada"},
        {28, "28-Tarifa"},
        {29, "29-Rejeição do sacado"},
        {30, "30-Alteração Rejeitada"},
        {32, "32-Instrução Rejeitada"},
        {33, "33-Confirmação de pedido de alteração de outros dados"},
        {34, "34-Retirado de cartório e munutenção em carteira"},
        {35, "35-Aceite do Sacado"},
    };
    if (codigo == QLatin1String("  "))
        return QString();
    return QString::fromUtf8(textos.value(fLerInteiro(codigo), ""));
}

QString TbkBanco748::VerificaMotivoRejeicaoComando(const QString& codigo)
{
    static const QHash<int, const char*> numericos = {
        {1, "01-Código do banco inválido"},
        {2, "02-Código do registro detalhe inválido"},
        {3, "03-Código da ocorrência inválido"},
        {4, "04-Código de ocorrência não permitida para a carteira"},
        {5, "05-Código de ocorrência não numérico"},
        {7, "07-Cooperativa/agência/conta/dígito inválidos"},
        {8, "08-Nosso número inválido"},
        {9, "09-Nosso número duplicado"},
        {10, "10-Carteira inválida"},
        {14, "14-Título protestado"},
        {15, "15-Cooperativa/carteira/agência/conta/nosso número inválidos"},
        {16, "16-Data de vencimento inválida"},
        {17, "17-Data de vencimento anterior à data de emissão"},
        {18, "18-Vencimento fora do prazo de operação"},
        {20, "20-Valor do título inválido"},
        {21, "21-Espécie do título inválida"},
        {22, "22-Espécie não permitida para a carteira"},
        {24, "24-Data de emissão inválida"},
        {29, "29-Valor do desconto maior/igual ao valor do título"},
        {30, "30-Registro de título já liquidado"},
        {31, "31-Concessão de desconto - existe desconto anterior"},
        {33, "33-Valor do abatimento inválido"},
        {34, "34-Valor do abatimento maior/igual ao valor do título"},
        {35, "35-Percentual de desconto inválido"},
        {36, "36-Concessão de abatimento - existe abatimento anterior"},
        {38, "38-Pedido para protesto não permitido para o título"},
        {39, "39-Comando de alteração indevido para a carteira"},
        {40, "40-Título com ordem de protesto emitida"},
        {41, "41-Pedido cancelamento/sustação sem instrução de protesto"},
        {44, "44-Cooperativa de crédito/agência cedente não prevista"},
        {45, "45-Nome do sacado inválido"},
        {46, "46-Tipo/Número de inscrição do sacado inválidos"},
        {47, "47-Endereço do sacado não informado"},
        {48, "48-CEP irregular"},
        {49, "49-Número de inscrição do sacador/avalista inválido"},
        {50, "50-Sacador/avalista não informado"},
        {60, "60-Movimento para título não cadastrado"},
        {63, "63-Entrada para título já cadastrado"},
    };
    if (codigo == QLatin1String("  "))
        return QString();
    const QString c = codigo.trimmed();
    bool numero = false;
    const int valor = c.toInt(&numero);
    if (numero && valor > 0)
        return QString::fromUtf8(numericos.value(valor, ""));
    for (const auto& [letras, texto] : motivosLetras()) {
        if (letras == c)
            return texto;
    }
    return QString();
}

bool TbkBanco748::NossoNumeroConfere(qint64 lido, qint64 armazenado)
{
    // The return gives the generation byte and the sequence (50-55): a number
    // of the first range under any byte, a later one under its own.
    if (lido == armazenado)
        return true;
    if (armazenado > 0 && armazenado < 100000)
        return lido % 100000 == armazenado;
    return armazenado >= 100000 && armazenado <= kUltimoNossoNumero && lido == armazenado + 200000;
}

void TbkBanco748::Registra()
{
    pRegistraBanco<TbkBanco748>("748");
}

} // namespace vemo::cobranca
