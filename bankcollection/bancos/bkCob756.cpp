#include "bkCob756.h"

#include "bkCNAB240.h"
#include "bkCob748.h"

#include "platform/data/Errors.h"

#include <QHash>

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("756");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

QString codigoCedente(const TbkTitulo& t)
{
    return t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente;
}

bool bancoEmite(const TbkTitulo& t)
{
    return t.EmissaoBoleto == ebBancoEmite;
}

QString comando400(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default:
        throw Exception(fMsgOcorrenciaInvalida(t));
    }
}

QString especie400(TEspecieDocumento especie)
{
    static const QHash<int, const char*> codigos = {
        {edDuplicataMercantil, "01"}, {edNotaPromissoria, "02"},   {edNotaSeguro, "03"},
        {edRecibo, "05"},             {edDuplicataRural, "06"},    {edLetraCambio, "08"},
        {edWarrant, "09"},            {edCheque, "10"},            {edDuplicataServico, "12"},
        {edNotaDebito, "13"},         {edTriplicataMercantil, "14"}, {edTriplicataServico, "15"},
        {edFatura, "18"},             {edApoliceSeguro, "20"},     {edMensalidadeEscolar, "21"},
        {edParcelaConsorcio, "22"},
    };
    return QString::fromLatin1(codigos.value(int(especie), "99"));
}

// The first instruction: the protest days the bank knows, else "22" (grant
// the discount) or "99" (none).
QString instrucao1(const TbkTitulo& t)
{
    switch (t.DiasParaProtesto) {
    case 3: case 4: case 5: case 10: case 15: case 20:
        return n(QString::number(t.DiasParaProtesto), 2);
    default:
        return t.ValorDesconto > Currency() ? QStringLiteral("22") : QStringLiteral("99");
    }
}

// A rate as the bank reads it: the digits of the amount as a decimal number
// ("2,5" -> "25"), left-aligned and zero-filled.
QString taxa(Currency valor)
{
    return SomenteDigitos(valor.toString());
}

QString header400(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r;
    r.L(1, QString::fromUtf8("01REMESSA01COBRANÇA")).Brancos(20, 7).R(27, 4, conta.CodigoAgencia);
    r.R(31, 1, conta.DigitoAgencia).N(32, 8, t.Cedente.CodigoCedente).A0(40, 1, t.Cedente.DigitoCodigoCedente);
    r.Brancos(41, 6).A(47, 30, t.Cedente.Nome).A(77, 18, QStringLiteral("756BANCOOBCED"));
    r.D6(95, t.DataProcessamento).N(101, 7, c.NumeroArquivo).Brancos(108, 287).L(395, "000001");
    return r.Fim();
}

QString detalhe400(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.A0(18, 4, conta.CodigoAgencia).A0(22, 1, conta.DigitoAgencia).N(23, 8, conta.NumeroConta);
    r.A0(31, 1, conta.DigitoConta).A0(32, 6, t.NumeroConvenio).N(38, 25, t.SeuNumero);
    r.N(63, 12, t.NossoNumero.trimmed() + t.DigitoNossoNumero()).L(75, "01").L(77, "00").Brancos(79, 7).Zeros(86, 4);
    // Wallet 03 names the beneficiary here; every other wallet writes zeros,
    // so the record keeps its width.
    if (n(t.Carteira.trimmed(), 2) == QLatin1String("03"))
        r.A0(90, 5, t.Cedente.CodigoCedente).A0(95, 1, t.Cedente.DigitoCodigoCedente).Zeros(96, 6);
    else
        r.Zeros(90, 12);
    r.Brancos(102, 4).L(106, bancoEmite(t) ? "1" : "2").A0(107, 2, t.Carteira.trimmed()).A0(109, 2, comando400(t));
    r.N(111, 10, SomenteDigitos(t.NumeroDocumento)).D6(121, t.DataVencimento).V(127, 13, t.ValorDocumento);
    r.L(140, kCodigo).A0(143, 4, conta.CodigoAgencia).A0(147, 1, conta.DigitoAgencia);
    r.L(148, especie400(t.EspecieDocumento)).L(150, t.AceiteDocumento == adSim ? "1" : "0");
    r.D6(151, t.DataDocumento).L(157, instrucao1(t)).L(159, t.ValorMoraJuros > Currency() ? "01" : "99");
    r.L(161, "0").A0(162, 5, taxa(t.ValorMoraJuros)).L(167, "0").A0(168, 5, taxa(t.ValorMulta));
    const bool desconto = t.ValorDesconto > Currency();
    r.L(173, bancoEmite(t) ? "1" : "2").D6(174, desconto ? fDataLimiteDesconto(t) : QDate());
    r.V(180, 13, t.ValorDesconto);
    r.L(193, "1").V(194, 12, t.ValorIOF).V(206, 13, t.ValorAbatimento);
    r.L(219, fTipoInscricao2(t.Sacado.TipoInscricao)).N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC));
    r.A(235, 40, t.Sacado.Nome).A(275, 37, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.A(312, 15, e.Bairro).A(327, 8, SomenteDigitos(e.CEP)).A(335, 15, e.Cidade).A(350, 2, e.Estado);
    QString instrucoes = t.Instrucoes.join(QLatin1Char(' '));
    instrucoes.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    r.A(352, 40, instrucoes).N(392, 2, t.DiasParaProtesto).Brancos(394, 1).N(395, 6, sequencia);
    return r.Fim();
}

// The slip's issue in CNAB240: the bank or the beneficiary; the layout has
// no code for a reissue.
QString emissao240(const TbkTitulo& t)
{
    if (t.EmissaoBoleto == ebBancoEmite)
        return QStringLiteral("11");
    if (t.EmissaoBoleto == ebClienteEmite)
        return QStringLiteral("22");
    throw Exception(QStringLiteral("Identificação inválida de emissão de boleto em remessa - Nosso número: %1 / "
                                   "Seu número: %2")
                        .arg(t.NossoNumero, t.SeuNumero));
}

QString headerArquivo240(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0000").L(8, "0").Brancos(9, 9).L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false));
    r.N(19, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC)).Brancos(33, 20).N(53, 5, conta.CodigoAgencia);
    r.N(58, 1, conta.DigitoAgencia).N(59, 12, conta.NumeroConta).N(71, 1, conta.DigitoConta).L(72, "0");
    r.A(73, 30, t.Cedente.Nome).A(103, 30, QStringLiteral("SICOOB")).Brancos(133, 10).L(143, "1");
    r.D8(144, c.DataArquivo.date()).H6(152, c.DataArquivo.time()).N(158, 6, c.NumeroArquivo);
    r.L(164, "081").Zeros(167, 5).Brancos(172, 69);
    return r.Fim();
}

QString headerLote240(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0001").L(8, "1").L(9, "R").L(10, "01").Brancos(12, 2).L(14, "040").Brancos(17, 1);
    r.L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false)).N(19, 15, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.Brancos(34, 20).N(54, 5, conta.CodigoAgencia).N(59, 1, conta.DigitoAgencia).N(60, 12, conta.NumeroConta);
    r.N(72, 1, conta.DigitoConta).Brancos(73, 1).A(74, 30, t.Cedente.Nome).Brancos(104, 80);
    r.N(184, 8, c.NumeroArquivo).D8(192, c.DataArquivo.date()).Zeros(200, 8).Brancos(208, 33);
    return r.Fim();
}

// The first positions every segment of a title shares.
TbkRegistro segmento(const TbkTitulo& t, int sequencia, const char* tipo)
{
    TbkRegistro r(t, 240);
    r.L(1, kCodigo).L(4, "0001").L(8, "3").N(9, 5, sequencia).L(14, tipo).Brancos(15, 1).L(16, fCodigoMovimento240(t));
    return r;
}

QDate diaSeguinte(const QDate& d)
{
    return d.isValid() ? d.addDays(1) : QDate();
}

QString segmentoP240(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r = segmento(t, sequencia, "P");
    r.N(18, 5, conta.CodigoAgencia).N(23, 1, conta.DigitoAgencia).N(24, 12, conta.NumeroConta);
    r.N(36, 1, conta.DigitoConta).Brancos(37, 1).N(38, 10, t.NossoNumero.trimmed() + t.DigitoNossoNumero());
    r.L(48, "01").L(50, "01").L(52, "6").Brancos(53, 5).N(58, 1, n(t.Carteira.trimmed(), 1)).L(59, "0");
    r.Brancos(60, 1).L(61, emissao240(t)).N(63, 15, t.SeuNumero).D8(78, t.DataVencimento);
    r.V(86, 15, t.ValorDocumento).Zeros(101, 5).Brancos(106, 1).L(107, fCodigoEspecie240(t.EspecieDocumento, true));
    r.L(109, t.AceiteDocumento == adSim ? "A" : "N").D8(110, t.DataDocumento);
    if (t.ValorMoraJuros > Currency()) {
        r.L(118, "2").D8(119, diaSeguinte(t.DataVencimento));
        // The bank's own codes for the interest of 0,33, 0,16 and 0,03.
        switch (t.ValorMoraJuros.raw()) {
        case 3300: r.N(127, 15, 1000); break;
        case 1600: r.N(127, 15, 500); break;
        case 300: r.N(127, 15, 100); break;
        default: r.V(127, 15, t.ValorMoraJuros);
        }
    } else {
        r.L(118, "0").Zeros(119, 8).Zeros(127, 15);
    }
    if (t.ValorDesconto > Currency())
        r.L(142, "1").D8(143, t.DataDesconto).V(151, 15, t.ValorDesconto);
    else
        r.L(142, "0").Zeros(143, 8).Zeros(151, 15);
    r.V(166, 15, t.ValorIOF).V(181, 15, t.ValorAbatimento).A(196, 25, t.SeuNumero);
    if (t.DiasParaProtesto < 1)
        r.L(221, "3").L(222, "00");
    else
        r.L(221, "1").N(222, 2, t.DiasParaProtesto);
    r.L(224, "0").Brancos(225, 3).L(228, "09").Zeros(230, 10).Brancos(240, 1);
    return r.Fim();
}

QString segmentoR240(const TbkTitulo& t, int sequencia)
{
    TbkRegistro r = segmento(t, sequencia, "R");
    r.L(18, "0").Zeros(19, 23).L(42, "0").Zeros(43, 23).L(66, "2").D8(67, diaSeguinte(t.DataVencimento));
    r.V(75, 15, t.ValorMulta).Brancos(90, 110).Zeros(200, 16).Brancos(216, 1).Zeros(217, 12).Brancos(229, 2);
    r.L(231, "0").Brancos(232, 9);
    return r.Fim();
}

QString segmentoS240(const TbkTitulo& t, int sequencia)
{
    TbkRegistro r = segmento(t, sequencia, "S");
    r.L(18, "3").Brancos(19, 222);
    return r.Fim();
}

QString trailerLote240(int registros, int titulos, qint64 centavos)
{
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0001").L(8, "5").Brancos(9, 9).N(18, 6, registros).N(24, 6, titulos);
    r.N(30, 17, centavos).Zeros(47, 69).Brancos(116, 125);
    return r.Fim();
}

TTipoOcorrencia tipoRetorno400(int codigo)
{
    switch (codigo) {
    case 2: case 4: return toRetornoRegistroConfirmado;
    case 5: return toRetornoLiquidadoSemRegistro;
    case 6: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 10: return toRetornoBaixaSolicitada;
    case 11: return toRetornoTituloEmSer;
    case 14: return toRetornoVencimentoAlterado;
    case 15: return toRetornoLiquidadoEmCartorio;
    case 23: return toRetornoProtestado;
    case 27: return toRetornoDadosAlterados;
    default: return toRetornoOutrasOcorrencias;
    }
}

// A "ddmmyy" date of a CNAB400 return, read only when its year is not "00".
QDate data400(const QString& campo)
{
    return campo.mid(4, 2) == QLatin1String("00") ? QDate() : fLerDataDDMMAA(campo);
}

const TbkRetorno240& retorno240()
{
    static const TbkRetorno240 banco = [] {
        TbkRetorno240 b;
        b.Codigo = kCodigo;
        b.Nome = TbkBanco756::GetNomeBanco();
        b.FimNumeroArquivo = 191;
        b.CodigoCedente = [](TbkTitulo& t, const QString& h) { t.Cedente.CodigoCedente = fPosicoes(h, 33, 48); };
        b.SegmentoT = [](TbkTitulo& t, const QString& l) {
            const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
            t.DescricaoOcorrenciaOriginal = TbkBanco756::VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
            t.NossoNumero = p(38, 46);
            t.Carteira = p(58, 58);
            t.SeuNumero = p(106, 130);
            t.NumeroDocumento = t.SeuNumero;
            t.Sacado.NumeroCPFCGC = p(135, 148);
            t.MotivoRejeicaoComando = p(214, 223);
        };
        b.SegmentoU = [](TbkTitulo& t, const QString& l) {
            // The amount paid (78-92) and the amount credited (93-107).
            t.ValorPago = fLerValor(fPosicoes(l, 78, 92));
            t.ValorLancamento = fLerValor(fPosicoes(l, 93, 107));
            t.ValorCreditado = t.ValorLancamento;
            // Only a settlement has a credit date: the occurrence's when the
            // field is zeros.
            if (t.TipoOcorrencia == toRetornoLiquidado) {
                const QDate credito = fLerDataDDMMAAAA(fPosicoes(l, 146, 153));
                t.DataCredito = credito.isValid() ? credito : t.DataOcorrencia;
            } else {
                t.DataCredito = QDate();
            }
        };
        return b;
    }();
    return banco;
}

} // namespace

QString TbkBanco756::GetNomeBanco()
{
    return QStringLiteral("SICOOB");
}

QString TbkBanco756::GetNossoNumero(const TbkTitulo& t)
{
    return n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + n(codigoCedente(t), 10) + n(t.NossoNumero, 7);
}

QString TbkBanco756::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    static const char pesos[] = "319731973197319731973";
    const QString numero = GetNossoNumero(t);
    int soma = 0;
    for (int i = 0; i < numero.size() && i < 21; ++i) {
        const QChar c = numero.at(i);
        const int digito = c.isDigit() ? c.digitValue() : 0;
        soma += digito * (pesos[i] - '0');
    }
    const int resto = soma % 11;
    return resto <= 1 ? QStringLiteral("0") : QString::number(11 - resto);
}

QString TbkBanco756::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    return n(t.Carteira.trimmed(), 1) + n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QStringLiteral("01")
        + n(codigoCedente(t), 7) + n(t.NossoNumero, 7) + CalcularDigitoNossoNumero(t) + QStringLiteral("001");
}

void TbkBanco756::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QLatin1Char('/') + n(codigoCedente(t), 10);
    nossoNumero = n(t.NossoNumero, 7) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    carteira = AjustarCampo(t.Carteira, 2);
    especieDocumento.clear();
}

bool TbkBanco756::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessa240Ou400(cobranca, remessa, &GerarRemessaCNAB240, &GerarRemessaCNAB400);
}

bool TbkBanco756::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaCNAB400(cobranca, remessa, kCodigo, GetNomeBanco(), header400, detalhe400);
}

bool TbkBanco756::GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa)
{
    static const TbkRemessa240 banco = [] {
        TbkRemessa240 b;
        b.Codigo = kCodigo;
        b.Nome = GetNomeBanco();
        b.HeaderArquivo = headerArquivo240;
        b.HeaderLote = headerLote240;
        b.Segmentos = [](const TbkTitulo& t, int sequencia) {
            return QStringList{segmentoP240(t, sequencia),
                               fSegmentoQ240(kCodigo, t, sequencia + 1, bancoEmite(t) ? "001" : "000", true),
                               segmentoR240(t, sequencia + 2), segmentoS240(t, sequencia + 3)};
        };
        b.TrailerLote = trailerLote240;
        b.TrailerArquivo = [](int linhas) { return fTrailerArquivo240(kCodigo, linhas, true); };
        return b;
    }();
    return pGerarRemessaCNAB240(cobranca, remessa, banco);
}

bool TbkBanco756::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetorno240Ou400(cobranca, retorno, &LerRetornoCNAB240, &LerRetornoCNAB400);
}

bool TbkBanco756::LerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoCNAB240(cobranca, retorno, retorno240());
}

bool TbkBanco756::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereHeaderRetorno400(cobranca, retorno, kCodigo, GetNomeBanco(), 1);
    const QString& header = retorno.first();
    const QString codigo = fPosicoes(header, 32, 39).trimmed();
    const QString digito = fPosicoes(header, 40, 40).trimmed();
    const QString nome = fLerHeaderRetorno400(cobranca, header, 101, 107);
    pLerDetalhesRetorno400(cobranca, retorno, [&](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        TbkContaBancaria& conta = t.Cedente.ContaBancaria;
        t.Cedente.CodigoCedente = codigo;
        t.Cedente.DigitoCodigoCedente = digito;
        t.Cedente.Nome = nome;
        t.Cedente.NumeroCPFCGC = p(4, 17);
        conta.Banco.SetCodigo(kCodigo);
        conta.CodigoAgencia = p(18, 21);
        conta.DigitoAgencia = p(22, 22);
        conta.NumeroConta = p(23, 30);
        conta.DigitoConta = p(31, 31);
        t.SeuNumero = p(38, 62);
        t.NumeroDocumento = t.SeuNumero;
        t.NossoNumero = p(63, 73);
        t.Carteira = p(107, 108);
        t.OcorrenciaOriginal = p(109, 110);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.TipoOcorrencia = tipoRetorno400(fLerInteiro(t.OcorrenciaOriginal));
        t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
        t.DataVencimento = data400(p(147, 152));
        t.ValorDocumento = fLerValor(p(153, 165));
        t.DataCredito = data400(p(176, 181));
        t.ValorDespesaCobranca = fLerValor(p(182, 188));
        t.ValorAbatimento = fLerValor(p(228, 240));
        t.ValorDesconto = fLerValor(p(241, 253));
        t.ValorLancamento = fLerValor(p(254, 266));
        t.ValorPago = t.ValorLancamento;
        t.ValorMoraJuros = fLerValor(p(267, 279));
        t.ValorOutrosCreditos = fLerValor(p(280, 292));
    });
    return true;
}

QString TbkBanco756::VerificaOcorrenciaOriginal(const QString& codigo)
{
    return TbkBanco748::VerificaOcorrenciaOriginal(codigo);
}

void TbkBanco756::Registra()
{
    pRegistraBanco<TbkBanco756>("756");
}

} // namespace vemo::cobranca
