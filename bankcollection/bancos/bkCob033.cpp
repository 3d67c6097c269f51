#include "bkCob033.h"

#include "bkCNAB240.h"

#include "platform/data/Errors.h"

#include <QHash>

#include <memory>

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("033");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

QString codigoDe(TbkFamiliaSantander banco)
{
    return banco == TbkFamiliaSantander::Banco033 ? kCodigo : QStringLiteral("353");
}

// Bank 033's transmission code: agency, "0", agreement, "0" and the
// account's first seven characters with its digit (kept to 7). The agency
// and agreement come from the title, the account from the file's first.
QString transmissao(const TbkTitulo& t, const TbkTitulo& primeiro)
{
    const TbkContaBancaria& conta = primeiro.Cedente.ContaBancaria;
    return n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QLatin1Char('0') + n(t.NumeroConvenio, 7)
        + QLatin1Char('0') + n(conta.NumeroConta.left(7) + conta.DigitoConta, 7);
}

// Bank 353's account block: agency (3) and digit, account (7) and digit,
// beneficiary code (8, blanks on the right).
QString blocoConta353(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    return n(conta.CodigoAgencia, 3) + n(conta.DigitoAgencia, 1) + n(conta.NumeroConta, 7)
        + AjustarCampo(conta.DigitoConta, 1) + AjustarCampo(t.Cedente.CodigoCedente, 8);
}

QString especie400(TEspecieDocumento especie, TbkFamiliaSantander banco)
{
    switch (especie) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edNotaPromissoria: return QStringLiteral("02");
    case edApoliceSeguro: return QStringLiteral("03");
    case edRecibo: return QStringLiteral("05");
    case edDuplicataServico: return QStringLiteral("06");
    case edLetraCambio:
        if (banco == TbkFamiliaSantander::Banco033)
            return QStringLiteral("07");
        [[fallthrough]];
    default: return QStringLiteral("00"); // a kind without a code
    }
}

QString comando400(const TbkTitulo& t, TbkFamiliaSantander banco)
{
    if (banco == TbkFamiliaSantander::Banco353 && t.TipoOcorrencia == toRemessaAlterarNumeroControle)
        return QStringLiteral("07");
    return fComandoRemessa(t);
}

QString header400(const TbkCobranca& c, const TbkTitulo& t, TbkFamiliaSantander banco)
{
    const bool b033 = banco == TbkFamiliaSantander::Banco033;
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA"));
    r.L(27, b033 ? transmissao(t, t) : blocoConta353(t)).A(47, 30, t.Cedente.Nome);
    r.N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo());
    r.A(80, 15, b033 ? QStringLiteral("Banco Santander") : QStringLiteral("SANTANDER"));
    r.D6(95, b033 ? c.DataArquivo.date() : t.DataProcessamento).Zeros(101, 16).Brancos(117, 275);
    r.N(392, 3, c.NumeroArquivo % 1000).L(395, "000001");
    return r.Fim();
}

QString detalhe400(const TbkTitulo& t, const TbkTitulo& primeiro, int sequencia, TbkFamiliaSantander banco)
{
    const bool b033 = banco == TbkFamiliaSantander::Banco033;
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    if (b033) {
        r.L(18, transmissao(t, primeiro)).N(38, 25, t.SeuNumero);
    } else {
        r.L(18, blocoConta353(t)).A(38, 25, t.SeuNumero);
    }
    // The number in 7 digits (a shorter one keeps its value: zeros on its
    // left), then bank 033's check digit or bank 353's "0".
    r.N(63, 7, t.NossoNumero).L(70, b033 ? fDigitoNossoNumeroSantander(t) : QStringLiteral("0"));
    r.L(71, "000000").Brancos(77, 1);
    if (b033 && t.ValorMulta > Currency())
        r.L(78, "4").V(79, 4, t.ValorMulta); // the fine in cents: R$ 2,00 is "40200"
    else
        r.L(78, "00000");
    r.L(83, "00").Zeros(85, 13).Brancos(98, 4).L(102, "000000");
    if (b033)
        r.L(108, t.EmissaoBoleto == ebBancoEmite ? "1" : "5");
    else
        r.A(108, 1, t.Carteira.trimmed());
    r.L(109, comando400(t, banco));
    if (b033)
        r.N(111, 10, t.NumeroDocumento);
    else
        r.A(111, 10, t.NumeroDocumento);
    r.D6(121, t.DataVencimento).V(127, 13, t.ValorDocumento).N(140, 3, t.Cedente.ContaBancaria.Banco.Codigo());
    r.L(143, "00000").L(148, especie400(t.EspecieDocumento, banco)).L(150, t.AceiteDocumento == adSim ? "A" : "N");
    r.D6(151, t.DataDocumento);
    if (b033)
        r.L(157, "04").L(159, t.DiasParaProtesto < 1 ? "00" : "06");
    else
        r.L(157, "0000");
    r.V(161, 13, t.ValorMoraJuros);
    if (b033)
        r.D6(174, t.ValorDesconto != Currency() ? fDataLimiteDesconto(t) : QDate());
    else
        r.D6(174, t.DataDesconto);
    r.V(180, 13, t.ValorDesconto).V(193, 13, t.ValorIOF).V(206, 13, t.ValorAbatimento);
    r.L(219, fTipoInscricao2(t.Sacado.TipoInscricao)).N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC));
    r.A(235, 40, t.Sacado.Nome).A(275, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.A(315, 12, e.Bairro).A0(327, 8, SomenteDigitos(e.CEP)).A(335, 15, e.Cidade).R(350, 2, e.Estado);
    r.Brancos(352, 30);
    if (b033) {
        // The account's complement: its last character and digit.
        const TbkContaBancaria& conta = primeiro.Cedente.ContaBancaria;
        r.Brancos(382, 1).L(383, "I").L(384, n(conta.NumeroConta.mid(7, 2) + conta.DigitoConta, 2)).Brancos(386, 6);
        if (t.DiasParaProtesto >= 1)
            r.N(392, 2, t.DiasParaProtesto);
        else
            r.L(392, "00");
    } else {
        r.Brancos(382, 10).L(392, "00");
    }
    r.Brancos(394, 1).N(395, 6, sequencia);
    return r.Fim();
}

// Trailer: "9", a count, the sum of the titles in cents, zeros and the
// record number. Bank 033 counts the lines, bank 353 the titles.
QString trailer400(const TbkCobranca& c, TbkFamiliaSantander banco)
{
    Currency soma;
    for (int i = 0; i < c.Titulos.Count(); ++i)
        soma = soma + c.Titulos[i].ValorDocumento;
    const int linhas = c.Titulos.Count() + 2;
    TbkRegistro r;
    r.L(1, "9").N(2, 6, banco == TbkFamiliaSantander::Banco033 ? linhas : c.Titulos.Count()).V(8, 13, soma);
    r.Zeros(21, 374).N(395, 6, linhas);
    return r.Fim();
}

QString texto(const QHash<int, const char*>& tabela, int codigo)
{
    const char* t = tabela.value(codigo, nullptr);
    return t ? QString::fromUtf8(t) : QString();
}

// A reason of a table: its text; a code the table lists without a text here,
// or any other, gives the code and "-Outros motivos".
QString motivoDe(const QHash<int, const char*>& tabela, int codigo)
{
    const QString t = texto(tabela, codigo);
    return t.isEmpty() ? QStringLiteral("%1-Outros motivos").arg(codigo, 2, 10, QLatin1Char('0')) : t;
}

// The CNAB240 headers and segments P of bank 033 (file "040", batch "030").
QString headerArquivo240(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0000").L(8, "0").Brancos(9, 8).L(17, fTipoInscricao1(t.Cedente.TipoInscricao, false));
    r.N(18, 15, SomenteDigitos(t.Cedente.NumeroCPFCGC)).N(33, 4, conta.CodigoAgencia).N(37, 1, conta.DigitoAgencia);
    r.N(38, 9, t.Cedente.CodigoCedente).N(47, 1, t.Cedente.DigitoCodigoCedente).Brancos(48, 25);
    r.A(73, 30, t.Cedente.Nome).A(103, 30, QStringLiteral("Banco Santander")).Brancos(133, 10).L(143, "1");
    r.D8(144, c.DataArquivo.date()).Brancos(152, 6).N(158, 6, c.NumeroArquivo).L(164, "040").Brancos(167, 74);
    return r.Fim();
}

QString headerLote240(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const QString instrucoes = t.Instrucoes.join(QLatin1Char(' '));
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0001").L(8, "1").L(9, "R").L(10, "01").L(12, "00").L(14, "030").Brancos(17, 1);
    r.L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false)).N(19, 15, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.Brancos(34, 20).N(54, 4, conta.CodigoAgencia).N(58, 1, conta.DigitoAgencia);
    r.N(59, 9, t.Cedente.CodigoCedente).N(68, 1, t.Cedente.DigitoCodigoCedente).Brancos(69, 5);
    r.A(74, 30, t.Cedente.Nome).A(104, 40, instrucoes.left(40)).A(144, 40, instrucoes.mid(40, 40));
    r.N(184, 8, c.NumeroArquivo).D8(192, c.DataArquivo.date()).Brancos(200, 41);
    return r.Fim();
}

QString segmentoP240(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(t, 240);
    r.L(1, kCodigo).L(4, "0001").L(8, "3").N(9, 5, sequencia).L(14, "P").Brancos(15, 1);
    r.L(16, fCodigoMovimento240(t)).N(18, 4, conta.CodigoAgencia).N(22, 1, conta.DigitoAgencia);
    r.N(23, 9, t.Cedente.CodigoCedente).N(32, 1, t.Cedente.DigitoCodigoCedente);
    r.N(33, 9, conta.NumeroConta).N(42, 1, conta.DigitoConta).Brancos(43, 2).N(45, 13, t.NossoNumero);
    r.L(58, t.EmissaoBoleto == ebBancoEmite ? "1" : "5").L(59, "1").L(60, "1").Brancos(61, 2);
    r.A(63, 15, t.NumeroDocumento).D8(78, t.DataVencimento).V(86, 15, t.ValorDocumento).L(101, "00000");
    r.Brancos(106, 1).L(107, fCodigoEspecie240(t.EspecieDocumento, true));
    r.L(109, t.AceiteDocumento == adSim ? "A" : "N").D8(110, t.DataDocumento);
    const bool juros = t.ValorMoraJuros > Currency();
    r.L(118, juros ? "1" : "3").D8(119, juros ? t.DataMoraJuros : QDate());
    r.V(127, 15, juros ? t.ValorMoraJuros : Currency());
    const bool desconto = t.ValorDesconto > Currency();
    r.L(142, desconto ? "1" : "0").D8(143, desconto ? t.DataDesconto : QDate());
    r.V(151, 15, desconto ? t.ValorDesconto : Currency());
    r.V(166, 15, t.ValorIOF).V(181, 15, t.ValorAbatimento).A(196, 25, t.SeuNumero);
    const bool protesto = t.DataProtesto.isValid() && t.DataVencimento.isValid() && t.DataProtesto > t.DataVencimento;
    if (protesto)
        r.L(221, "1").N(222, 2, t.DataVencimento.daysTo(t.DataProtesto));
    else
        r.L(221, "0").L(222, "00");
    const bool baixa = t.DataBaixa.isValid() && t.DataVencimento.isValid() && t.DataBaixa > t.DataVencimento;
    if (baixa)
        r.L(224, "1").N(225, 3, t.DataVencimento.daysTo(t.DataBaixa));
    else
        r.L(224, "2").L(225, "000");
    r.L(228, "00").Brancos(230, 11);
    return r.Fim();
}

const TbkRetorno240& retorno240()
{
    static const TbkRetorno240 banco = [] {
        TbkRetorno240 b;
        b.Codigo = kCodigo;
        b.Nome = TbkBanco033::GetNomeBanco();
        b.CamposT = false;
        // The beneficiary at bank 033's places of the file header.
        b.CodigoCedente = [](TbkTitulo& t, const QString& h) {
            const auto p = [&h](int de, int ate) { return fPosicoes(h, de, ate); };
            t.Cedente.TipoInscricao = fTipoInscricaoDe1(p(17, 17));
            t.Cedente.NumeroCPFCGC = p(18, 32);
            TbkContaBancaria& conta = t.Cedente.ContaBancaria;
            conta.CodigoAgencia = p(33, 36);
            conta.DigitoAgencia = p(37, 37);
            conta.NumeroConta = p(38, 46);
            conta.DigitoConta = p(47, 47);
        };
        b.Arquivo = [](TbkCobranca& c, const QString& h, const QString&) {
            const QDate data = fLerDataDDMMAAAA(fPosicoes(h, 144, 151));
            c.DataArquivo = data.isValid() ? QDateTime(data, QTime()) : QDateTime();
            c.NumeroArquivo = fLerInteiroOuZero(fPosicoes(h, 158, 163));
        };
        b.SegmentoT = [](TbkTitulo& t, const QString& l) {
            const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
            t.DescricaoOcorrenciaOriginal = TbkBanco033::VerificaOcorrenciaOriginal(t.OcorrenciaOriginal, laCNAB240);
            t.NossoNumero = p(41, 53);
            t.NumeroDocumento = p(55, 69).trimmed();
            t.DataVencimento = fLerDataDDMMAAAA(p(70, 77));
            t.ValorDocumento = fLerValor(p(78, 92));
            t.SeuNumero = p(101, 125).trimmed();
            t.Sacado.TipoInscricao = fTipoInscricaoDe1(p(128, 128));
            t.Sacado.NumeroCPFCGC = p(129, 143);
            t.Sacado.Nome = p(144, 183).trimmed();
            t.ValorDespesaCobranca = fLerValor(p(194, 208));
            t.MotivoRejeicaoComando =
                TbkBanco033::VerificaMotivoRejeicaoComando(t.OcorrenciaOriginal, p(209, 210).trimmed(), laCNAB240);
        };
        b.SegmentoU = [](TbkTitulo& t, const QString& l) {
            // The amount paid (78-92) and the amount credited (93-107).
            t.ValorPago = fLerValor(fPosicoes(l, 78, 92));
            t.ValorLancamento = fLerValor(fPosicoes(l, 93, 107));
            t.ValorCreditado = t.ValorLancamento;
            if (t.TipoOcorrencia == toRetornoLiquidado) {
                t.DataCredito = fLerDataDDMMAAAA(fPosicoes(l, 146, 153));
                t.DataBaixa = t.DataCredito;
            }
        };
        return b;
    }();
    return banco;
}

} // namespace

QString fDigitoNossoNumeroSantander(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.NossoNumero, 7), 9, false);
}

TTipoOcorrencia fTipoOcorrenciaSantander400(int codigo, int ateCodigo)
{
    if (codigo > ateCodigo)
        return toRetornoOutrasOcorrencias;
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: case 7: case 8: return toRetornoLiquidado;
    case 9: case 10: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 15: case 25: return toRetornoProtestado;
    case 16: return toRetornoLiquidadoSemRegistro;
    case 17: return toRetornoLiquidadoEmCartorio;
    case 21: return toRetornoEncaminhadoACartorio;
    case 22: return toRetornoRetiradoDeCartorio;
    case 24: return toRetornoCustasCartorioDistribuidor;
    case 26: return toRetornoProtestoSustado;
    default: return toRetornoOutrasOcorrencias;
    }
}

bool pGerarRemessaSantander400(TbkCobranca& cobranca, QStringList& remessa, TbkFamiliaSantander banco)
{
    return pGerarRemessaCNAB400(
        cobranca, remessa, codigoDe(banco), TbkBanco033::GetNomeBanco(),
        [&](const TbkCobranca&, const TbkTitulo& primeiro) { return header400(cobranca, primeiro, banco); },
        [&](const TbkTitulo& t, int sequencia) { return detalhe400(t, cobranca.Titulos[0], sequencia, banco); },
        [&](const TbkTitulo&, int) { return trailer400(cobranca, banco); });
}

bool pLerRetornoSantander400(TbkCobranca& cobranca, const QStringList& retorno, TbkFamiliaSantander banco)
{
    const bool b033 = banco == TbkFamiliaSantander::Banco033;
    const QString codigo = codigoDe(banco);
    pConfereHeaderRetorno400(cobranca, retorno, codigo, TbkBanco033::GetNomeBanco(), 1);
    const QString& header = retorno.first();
    const QString nome = fLerHeaderRetorno400(cobranca, header, 392, 394);
    pLerDetalhesRetorno400(cobranca, retorno, codigo, nome, [b033](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        t.SeuNumero = p(38, 62);
        t.Carteira = p(108, 108);
        t.OcorrenciaOriginal = p(109, 110);
        const int ocorrencia = fLerInteiro(t.OcorrenciaOriginal);
        if (b033) {
            pLerDatasEValoresRetorno400(t, l);
            t.DataProcessamento = t.DataOcorrencia;
            t.NossoNumero = p(63, 69);
            t.Cedente.ContaBancaria.CodigoAgencia = p(18, 21);
            t.Cedente.ContaBancaria.NumeroConta = p(22, 29);
            t.Sacado.Nome = p(302, 337).trimmed();
            t.DescricaoOcorrenciaOriginal = TbkBanco033::VerificaOcorrenciaOriginal(t.OcorrenciaOriginal, laCNAB400);
            t.TipoOcorrencia = fTipoOcorrenciaSantander400(ocorrencia);
            t.MotivoRejeicaoComando =
                TbkBanco033::VerificaMotivoRejeicaoComando(t.OcorrenciaOriginal, p(135, 136), laCNAB400);
        } else {
            t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
            t.DataCredito = t.DataOcorrencia;
            t.NumeroDocumento = p(117, 126);
            t.ValorDocumento = fLerValor(p(153, 165));
            t.ValorDespesaCobranca = fLerValor(p(176, 188));
            t.ValorIOF = fLerValor(p(215, 227));
            t.ValorAbatimento = fLerValor(p(228, 240));
            t.ValorDesconto = fLerValor(p(241, 253));
            t.ValorPago = fLerValor(p(254, 266));
            t.ValorLancamento = t.ValorPago;
            t.ValorMoraJuros = fLerValor(p(267, 279));
            t.ValorOutrosCreditos = fLerValor(p(280, 292));
            t.NossoNumero = p(63, 70);
            t.Cedente.ContaBancaria.CodigoAgencia = p(169, 172);
            t.Cedente.ContaBancaria.DigitoConta = p(173, 173);
            // The occurrence as its text says: the family's table, up to the
            // codes bank 353's texts know.
            t.DescricaoOcorrenciaOriginal = fTextoOcorrencia353(t.OcorrenciaOriginal);
            t.TipoOcorrencia = fTipoOcorrenciaSantander400(ocorrencia, 17);
        }
    });
    return true;
}

QString fTextoOcorrencia353(const QString& ocorrencia)
{
    if (ocorrencia.trimmed().isEmpty() || fLerInteiro(ocorrencia) > 17)
        return QString();
    return TbkBanco033::VerificaOcorrenciaOriginal(ocorrencia, laCNAB400).replace(QStringLiteral(" = "), QStringLiteral("-"));
}

QString TbkBanco033::GetNomeBanco()
{
    return QStringLiteral("Banco Santander");
}

QString TbkBanco033::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return fDigitoNossoNumeroSantander(t);
}

QString TbkBanco033::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    return QLatin1Char('9') + n(t.Cedente.CodigoCedente, 7) + n(t.NossoNumero + t.DigitoNossoNumero(), 13)
        + QLatin1Char('0') + n(t.Carteira, 3);
}

void TbkBanco033::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente =
        n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QLatin1Char('/') + n(t.Cedente.CodigoCedente, 7);
    nossoNumero = n(t.NossoNumero, 7) + QLatin1Char('-') + t.DigitoNossoNumero();
    carteira = AjustarCampo(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco033::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    cobranca.LayoutArquivo = laCNAB400;
    return GerarRemessaCNAB400(cobranca, remessa);
}

bool TbkBanco033::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaSantander400(cobranca, remessa, TbkFamiliaSantander::Banco033);
}

bool TbkBanco033::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoSantander400(cobranca, retorno, TbkFamiliaSantander::Banco033);
}

bool TbkBanco033::GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa)
{
    static const TbkRemessa240 banco = [] {
        TbkRemessa240 b =
            fRemessa240(kCodigo, GetNomeBanco(), headerArquivo240, headerLote240, segmentoP240, "000000000000");
        b.MsgTituloDeOutroBanco = [](const TbkTitulo& t) { return fMsgTituloNaoPertence(t, kCodigo, GetNomeBanco()); };
        b.TrailerLote = [](int registros, int, qint64) { return fTrailerLote240Contagem(kCodigo, registros); };
        return b;
    }();
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    if (cobranca.LayoutArquivo != laCNAB240)
        throw Exception(QStringLiteral("CNAB240 é o único layout disponível para o banco 033 - Banco Santander"));
    return pGerarRemessaCNAB240(cobranca, remessa, banco);
}

bool TbkBanco033::LerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoCNAB240(cobranca, retorno, retorno240());
}

QString TbkBanco033::VerificaOcorrenciaOriginal(const QString& ocorrencia, TLayoutArquivo layout)
{
    if (ocorrencia.trimmed().isEmpty())
        return QString();
    static const QHash<int, const char*> cnab400 = {
        {1, "01 = TÍTULO NÃO EXISTE"},
        {2, "02 = ENTRADA TÍT. CONFIRMADA"},
        {3, "03 = ENTRADA TÍT. REJEITADA"},
        {6, "06 = LIQUIDAÇÃO"},
        {7, "07 = LIQUIDAÇÃO POR CONTA"},
        {8, "08 = LIQUIDAÇÃO POR SALDO"},
        {9, "09 = BAIXA AUTOMÁTICA"},
        {10, "10 = TÍT. BAIX. CONF. INSTRUÇÃO"},
        {11, "11 = EM SER"},
        {12, "12 = ABATIMENTO CONCEDIDO"},
        {13, "13 = ABATIMENTO CANCELADO"},
        {14, "14 = PRORROGAÇÃO DE VENCIMENTO"},
        {15, "15 = CONFIRMAÇÃO DE PROTESTO"},
        {16, "16 = TÍT. JÁ BAIXADO/LIQUIDADO"},
        {17, "17 = LIQUIDADO EM CARTÓRIO"},
        {21, "21 = TÍT. ENVIADO A CARTÓRIO"},
        {22, "22 = TÍT. RETIRADO DE CARTÓRIO"},
        {24, "24 = CUSTAS DE CARTÓRIO"},
        {25, "25 = PROTESTAR TÍTULO"},
        {26, "26 = SUSTAR PROTESTO"},
    };
    static const QHash<int, const char*> cnab240 = {
        {2, "02-Entrada confirmada"},
        {3, "03-Entrada rejeitada"},
        {4, "04-Transferencia de carteira/entrada"},
        {5, "05-Transferencia de carteira/baixa"},
        {6, "06-Liquidação"},
        {9, "09-Baixa"},
        {11, "11-Titulos em carteira /em ser/"},
        {12, "12-Confirmação recebimento instrução de abatimento"},
        {13, "13-Confirmação recebimento instrução de cancelamento abatimento"},
        {14, "14-Confirmação recebimento instrução alteração de vencimento"},
        {15, "15-Franco de pagamento"},
        {17, "17-Liquidação após baixa ou liquidação título não registrado"},
        {19, "19-Confirmação de recebimento de instruções para protesto"},
        {20, "20-Confirmação recebimento instrução de sustção/cancelamento de protesto"},
        {23, "23-Remessa a cartorio"},
        {24, "24-Retirada de cartorio e manutenção em carteira"},
        {25, "25-Protestado e baixado /baixa por ter sido protestado/"},
        {26, "26-Instrução rejeitada"},
        {27, "27-Confirmação do pedido de alteração de outros dados"},
        {28, "28-Manutenção de tarifas/custas"},
        {29, "29-Ocorrencias do sacado"},
        {30, "30-Alteração de dados rejeitada"},
    };
    const int codigo = fLerInteiro(ocorrencia);
    if (layout == laCNAB400)
        return texto(cnab400, codigo);
    if (layout == laCNAB240)
        return texto(cnab240, codigo);
    return QString();
}

QString TbkBanco033::VerificaMotivoRejeicaoComando(const QString& ocorrencia, const QString& motivo,
                                                   TLayoutArquivo layout)
{
    if (motivo.trimmed().isEmpty() || motivo.trimmed() == QLatin1String("00"))
        return QString();
    const int codigo = fLerInteiro(motivo);
    if (layout == laCNAB400) {
        // Codes 1-65, 67, 80-84 and 99; the ones below have their texts.
        static const QHash<int, const char*> tabela = {
            {1, "01-Identificação inválida"},
            {2, "02-Tipo de inscrição do cedente inválido"},
            {3, "03-Número de inscrição do cedente inválido"},
            {4, "04-Código de transmissão inválido"},
            {5, "05-Código do banco inválido"},
            {6, "06-Nosso número inválido"},
            {7, "07-Código da carteira inválido"},
            {8, "08-Código da ocorrência inválido"},
            {9, "09-Data de vencimento inválida"},
            {10, "10-Valor do título inválido"},
            {22, "22Quantidade de valor variável inválida"},
            {33, "33-Nosso número já existente"},
            {63, "63-DV do nosso número inválido"},
            {67, "66-Título/carne rejeitado"},
            {80, "80-Nosso número inválido"},
        };
        static const QList<int> outros = [] {
            QList<int> c;
            for (int i = 1; i <= 65; ++i)
                c << i;
            c << 67 << 80 << 81 << 82 << 83 << 84 << 99;
            return c;
        }();
        return outros.contains(codigo) ? motivoDe(tabela, codigo) : QString();
    }
    if (layout != laCNAB240)
        return QString();
    const int oc = fLerInteiroOuZero(ocorrencia);
    if (oc == 2 || oc == 3 || oc == 26 || oc == 30) {
        // Codes 1-86, 88 and 99; the ones below have their texts.
        static const QHash<int, const char*> tabela = {
            {1, "01-Código do banco inválido"},
            {2, "02-Código do registro detalhe inválido"},
            {3, "03-Código do segmento inválido"},
            {4, "04-Código do movimento não permitido para carteira"},
            {5, "05-Código de movimento inválido"},
            {6, "06-Tipo/número de inscrição do cedente inválidos"},
            {7, "07-Agência/conta/DV inválido"},
            {8, "08-Nosso número inválido"},
            {9, "09-Nosso número duplicado"},
            {10, "10-Carteira inválida"},
            {16, "16-Data de vencimento inválida"},
            {20, "20-Valor do título inválido"},
            {21, "21-Espécie do título inválida"},
            {48, "48-CEP inválido"},
            {63, "63-Entrada para título já cadastrada"},
            {83, "83-Limite excedido"},
        };
        const bool listado = (codigo >= 1 && codigo <= 86) || codigo == 88 || codigo == 99;
        return listado ? motivoDe(tabela, codigo) : QString();
    }
    if (oc == 28) {
        static const QHash<int, const char*> tarifas = {
            {1, "01-Tarifa de extrato de posição"},
            {2, "02-Tarifa de manutençaõ de título vencido"},
            {3, "03-Tarifa de sustação"},
            {4, "04-Tarifa de Protesto"},
            {5, "05-Tarifa de outras insturções"},
            {6, "06-Tarifa de outras ocorrencias"},
            {7, "07-Tarifa de envio de duplicata ao sacado"},
            {8, "08-Custas de protesto"},
            {9, "09-Custas de sustação de protestos"},
            {10, "10-Custas de cartório distribuidor"},
            {11, "11-Custas de edital"},
            {12, "12-Tarifa sobre devolução de título vencido"},
            {13, "13-Tarifa sobre registro cobrada na baixa/liquidação"},
            {14, "14-Tarifa sobre reapresentação automática"},
            {15, "15-Tarifa sobre rateio de crédito"},
            {16, "16-Tarifa sobre informações via fax"},
            {17, "17-Tarifa sobre prorrogação de vencimento"},
            {18, "18-Tarifa sobre alteração de abatimento/desconto"},
            {19, "19-Tarifa sobre arquivo mensal (em ser)"},
            {20, "20-Tarifa de emissão de bloquto pré-emitido pelo banco"},
        };
        return texto(tarifas, codigo);
    }
    if (oc == 6 || oc == 9 || oc == 17) {
        static const QHash<int, const char*> liquidacao = {
            {1, "01-Por saldo"},
            {2, "02-Por Conta"},
            {3, "03-No próprio banco"},
            {4, "04-Compensação eletônica"},
            {5, "05-Compensação convencional"},
            {6, "06-Por meio eletônico"},
            {7, "07-Após feriado local"},
            {8, "08-Em cartório"},
            {9, "09-Comandada banco"},
            {10, "10-Comandada cliente arquivo"},
            {11, "11-Comandada cliente on-line"},
            {12, "12-Decurso prazo - Cliente"},
            {13, "13-Decurso prazo - Banco"},
            {14, "14-Protestado"},
            {15, "15-Título excluído"},
        };
        return texto(liquidacao, codigo);
    }
    return QString();
}

bool TbkBanco033::NossoNumeroConfere(qint64 lido, qint64 armazenado)
{
    if (lido == armazenado)
        return true;
    if (armazenado <= 0 || armazenado > 999999999999LL)
        return false;
    TbkTitulo t;
    t.NossoNumero = QString::number(armazenado);
    return lido == armazenado * 10 + fDigitoNossoNumeroSantander(t).toLongLong();
}

void TbkBanco033::Registra()
{
    pRegistraBanco<TbkBanco033>("033");
}

} // namespace vemo::cobranca
