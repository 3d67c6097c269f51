#include "bkCob001.h"

#include "bkCNAB240.h"

#include "platform/data/Errors.h"

#include <QHash>

#include <memory>

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("001");

// An agreement of exactly seven characters numbers its titles with a
// ten-digit sequence; any other, with a five-digit one.
bool convenio7(const TbkTitulo& t)
{
    return t.NumeroConvenio.trimmed().size() == 7;
}

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// The sequence of a title the beneficiary numbers: ten digits under a
// seven-digit agreement, five under any other (the slip's field holds no
// more). Past it the agreement's numbers have run out.
void confereFaixa(const TbkTitulo& t)
{
    if (convenio7(t))
        fNossoNumeroNaFaixa(t, Q_INT64_C(9999999999), QStringLiteral("001 - Banco do Brasil"),
                            QStringLiteral("Peça ao banco um novo convênio e cadastre-o na conta de cobrança."));
    else
        fNossoNumeroNaFaixa(t, 99999, QStringLiteral("001 - Banco do Brasil"),
                            QStringLiteral("Um convênio de até 6 dígitos numera seus títulos com 5 dígitos; peça ao"
                                           " banco um convênio de 7 dígitos (números de 10 dígitos) e cadastre-o na"
                                           " conta de cobrança."));
}

QString codigoEspecie(TEspecieDocumento especie)
{
    static const QHash<int, const char*> codigos = {
        {edApoliceSeguro, "15"},     {edCheque, "10"},          {edDividaAtivaEstado, "26"},
        {edDividaAtivaMunicipio, "27"}, {edDividaAtivaUniao, "25"}, {edDuplicataMercantil, "01"},
        {edDuplicataServico, "12"},  {edLetraCambio, "08"},     {edNotaDebito, "13"},
        {edNotaPromissoria, "02"},   {edNotaSeguro, "03"},      {edOutros, "99"},
        {edRecibo, "05"},            {edWarrant, "09"},
    };
    return QString::fromLatin1(codigos.value(int(especie), "00"));
}

// The nosso-número field of a detail at inicio: 12 characters (six-digit
// agreement) or 17 (seven-digit). Reissues are numbered by the bank, as its
// own issue.
void nossoNumeroDetalhe(TbkRegistro& r, int inicio, const TbkTitulo& t, bool sete)
{
    const bool clienteEmite = t.EmissaoBoleto == ebClienteEmite;
    if (clienteEmite)
        confereFaixa(t);
    if (sete) {
        if (!clienteEmite)
            r.Zeros(inicio, 17);
        else
            r.A0(inicio, 7, t.NumeroConvenio).N(inicio + 7, 10, t.NossoNumero);
        return;
    }
    const QString carteira = AjustarCampo(t.Carteira, 2);
    if (!clienteEmite || carteira == QLatin1String("11") || carteira == QLatin1String("31")
        || carteira == QLatin1String("51"))
        r.Zeros(inicio, 12);
    else
        r.N(inicio, 6, t.NumeroConvenio).N(inicio + 6, 5, t.NossoNumero)
            .L(inicio + 11, TbkBanco001::CalcularDigitoNossoNumero(t));
}

QString registroHeader(const TbkCobranca& c, const TbkTitulo& t, bool sete)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r;
    r.L(1, "0").L(2, "1").L(3, "REMESSA").L(10, "01").A(12, 8, QStringLiteral("COBRANCA")).Brancos(20, 7);
    r.N(27, 4, conta.CodigoAgencia).R(31, 1, conta.DigitoAgencia);
    r.N(32, 8, t.Cedente.CodigoCedente).A(40, 1, t.Cedente.DigitoCodigoCedente);
    if (sete)
        r.L(41, "000000");
    else
        r.R(41, 6, t.NumeroConvenio);
    r.A(47, 30, t.Cedente.Nome).N(77, 3, conta.Banco.Codigo()).A(80, 15, QStringLiteral("BANCO DO BRASIL"));
    r.D6(95, c.DataArquivo.date()).N(101, 7, c.NumeroArquivo);
    if (sete)
        r.Brancos(108, 22).N(130, 7, t.NumeroConvenio).Brancos(137, 258);
    else
        r.Brancos(108, 287);
    r.L(395, "000001");
    return r.Fim();
}

QString registroDetalhe(const TbkTitulo& t, bool sete, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const int d = sete ? 1 : 0; // the seven-digit variant's fields sit one position later up to 95
    TbkRegistro r(t);
    r.L(1, sete ? "7" : "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao));
    r.N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC)).N(18, 4, conta.CodigoAgencia);
    if (sete)
        r.A(22, 1, conta.DigitoAgencia).N(23, 8, t.Cedente.CodigoCedente).A(31, 1, t.Cedente.DigitoCodigoCedente);
    else
        r.R(22, 1, conta.DigitoAgencia).N(23, 8, t.Cedente.CodigoCedente).R(31, 1, t.Cedente.DigitoCodigoCedente);
    r.N(32, sete ? 7 : 6, t.NumeroConvenio).Brancos(38 + d, 25);
    nossoNumeroDetalhe(r, 63 + d, t, sete);
    const int p = sete ? 81 : 75;
    r.L(p, "00").L(p + 2, "00").Brancos(p + 4, 3).Brancos(p + 7, 1);
    if (sete)
        r.L(89, "AI ");
    else
        r.Brancos(83, 3);
    r.N(86 + 6 * d, 3, t.CarteiraVariacao).L(89 + 6 * d, "0");
    if (!sete)
        r.L(90, "000000");
    r.L(96, "000000").Brancos(102, 5).A(107, 2, t.Carteira).L(109, TbkBanco001::Comando(t));
    if (sete)
        r.A(111, 10, t.SeuNumero);
    else
        r.R(111, 10, t.SeuNumero);
    r.D6(121, t.DataVencimento).V(127, 13, t.ValorDocumento).N(140, 3, conta.Banco.Codigo()).L(143, "0000");
    r.L(147, sete ? "0" : " ").L(148, codigoEspecie(t.EspecieDocumento));
    r.L(150, t.AceiteDocumento == adSim ? "A" : "N").D6(151, t.DataDocumento);
    r.L(157, t.DiasParaProtesto < 1 ? "00" : "06");
    r.N(159, 2, t.InstrucaoCodificada02.trimmed().isEmpty() ? QStringLiteral("00") : t.InstrucaoCodificada02);
    r.V(161, 13, t.ValorMoraJuros).D6(174, t.ValorDesconto > Currency() ? fDataLimiteDesconto(t) : QDate());
    r.V(180, 13, t.ValorDesconto).V(193, 13, t.ValorIOF).V(206, 13, t.ValorAbatimento);
    r.L(219, fTipoInscricao2(t.Sacado.TipoInscricao)).N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC));
    r.A(235, 37, t.Sacado.Nome).Brancos(272, 3);
    const TbkEndereco& e = t.Sacado.Endereco;
    const QString endereco = e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento;
    r.A(275, 40, endereco).A(315, 12, e.Bairro);
    r.N(327, 8, SomenteDigitos(e.CEP)).A(335, 15, e.Cidade).R(350, 2, e.Estado).Brancos(352, 40);
    r.N(392, 2, t.DiasParaProtesto).L(394, " ").L(395, fSequencia6(sequencia));
    return r.Fim();
}

TTipoOcorrencia tipoRetorno(int codigo)
{
    switch (codigo) {
    case 2:
        return toRetornoRegistroConfirmado;
    case 3:
        return toRetornoRegistroRecusado;
    case 5: case 6: case 7: case 8: case 15: case 46:
        return toRetornoLiquidado;
    case 9: case 10: case 20:
        return toRetornoBaixado;
    default:
        return toRetornoOutrasOcorrencias;
    }
}

// The 20 characters of segment P's nosso número: blanks when the bank
// numbers the title (a reissue by the bank too); else the agreement and the
// sequence by the agreement's length, left-aligned. An agreement of another
// length has no place in the field and stops the file.
void nossoNumero240(TbkRegistro& r, const TbkTitulo& t)
{
    if (t.EmissaoBoleto != ebClienteEmite) {
        r.Brancos(38, 20);
        return;
    }
    confereFaixa(t);
    const QString convenio = t.NumeroConvenio.trimmed();
    switch (convenio.size()) {
    case 4:
        r.N(38, 4, convenio).N(42, 7, t.NossoNumero).N(49, 1, TbkBanco001::CalcularDigitoNossoNumero(t))
            .Brancos(50, 8);
        return;
    case 6:
        r.N(38, 6, convenio).N(44, 5, t.NossoNumero).N(49, 1, TbkBanco001::CalcularDigitoNossoNumero(t))
            .Brancos(50, 8);
        return;
    case 7:
        r.N(38, 7, convenio).N(45, 10, t.NossoNumero).Brancos(55, 3);
        return;
    default:
        throw Exception(QStringLiteral("O convênio \"%1\" do título %2 não tem 4, 6 ou 7 dígitos, e o banco 001 - "
                                       "Banco do Brasil só numera títulos desses convênios no layout CNAB240. O "
                                       "arquivo não foi gerado; corrija o convênio da conta de cobrança e gere a "
                                       "remessa de novo.")
                            .arg(convenio, fIdentificacaoTitulo(t)));
    }
}

// The agreement block of both headers: agreement (9), "0014", wallet (2),
// variation (3) and two blanks.
void convenio240(TbkRegistro& r, int inicio, const TbkTitulo& t)
{
    r.N(inicio, 9, t.NumeroConvenio).L(inicio + 9, "0014").A(inicio + 13, 2, t.Carteira);
    r.A(inicio + 15, 3, t.CarteiraVariacao).Brancos(inicio + 18, 2);
}

QString headerArquivo240(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0000").L(8, "0").Brancos(9, 9).L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false));
    r.N(19, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    convenio240(r, 33, t);
    r.N(53, 5, conta.CodigoAgencia).N(58, 1, conta.DigitoAgencia).N(59, 12, conta.NumeroConta);
    r.N(71, 1, conta.DigitoConta).Brancos(72, 1).A(73, 30, t.Cedente.Nome);
    r.A(103, 30, QStringLiteral("BANCO DO BRASIL S.A.")).Brancos(133, 10).L(143, "1");
    r.D8(144, c.DataArquivo.date()).H6(152, c.DataArquivo.time()).N(158, 6, c.NumeroArquivo);
    r.L(164, "084").L(167, "00000").Brancos(172, 20).Brancos(192, 20).Brancos(212, 29);
    return r.Fim();
}

QString headerLote240(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0001").L(8, "1").L(9, "R").L(10, "01").Brancos(12, 2).L(14, "084").Brancos(17, 1);
    r.L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false)).N(19, 15, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    convenio240(r, 34, t);
    r.N(54, 5, conta.CodigoAgencia).R(59, 1, conta.DigitoAgencia).N(60, 12, conta.NumeroConta);
    r.N(72, 1, conta.DigitoConta).Brancos(73, 1).A(74, 30, t.Cedente.Nome).Brancos(104, 40).Brancos(144, 40);
    r.N(184, 8, c.NumeroArquivo).D8(192, c.DataArquivo.date()).Zeros(200, 8).Brancos(208, 33);
    return r.Fim();
}

QString segmentoP240(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(t, 240);
    r.L(1, kCodigo).L(4, "0001").L(8, "3").N(9, 5, sequencia).L(14, "P").Brancos(15, 1);
    r.L(16, fCodigoMovimento240(t)).N(18, 5, conta.CodigoAgencia).N(23, 1, conta.DigitoAgencia);
    r.N(24, 12, conta.NumeroConta).N(36, 1, conta.DigitoConta).Brancos(37, 1);
    nossoNumero240(r, t);
    r.L(58, "1").L(59, AjustarCampo(t.Carteira, 2) == QLatin1String("17") ? "1" : "2").L(60, "1");
    r.L(61, t.EmissaoBoleto == ebClienteEmite ? "22" : "11");
    r.N(63, 15, t.SeuNumero).D8(78, t.DataVencimento).V(86, 15, t.ValorDocumento).L(101, "00000").Brancos(106, 1);
    r.L(107, fCodigoEspecie240(t.EspecieDocumento, false)).L(109, t.AceiteDocumento == adSim ? "A" : "N");
    r.D8(110, t.DataDocumento);
    const bool juros = t.ValorMoraJuros > Currency();
    r.L(118, juros ? "1" : "0").D8(119, juros ? t.DataVencimento : QDate()).V(127, 15, juros ? t.ValorMoraJuros : Currency());
    const bool desconto = t.ValorDesconto > Currency();
    r.L(142, desconto ? "1" : "0").D8(143, desconto ? t.DataDesconto : QDate());
    r.V(151, 15, desconto ? t.ValorDesconto : Currency());
    r.V(166, 15, t.ValorIOF).V(181, 15, t.ValorAbatimento).A(196, 25, t.SeuNumero);
    pProtesto240(r, t);
    r.L(224, "0").L(225, "000").L(228, "09").L(230, "0000000000").Brancos(240, 1);
    return r.Fim();
}

const TbkRetorno240& retorno240()
{
    static const TbkRetorno240 banco = [] {
        TbkRetorno240 b;
        b.Codigo = kCodigo;
        b.Nome = TbkBanco001::GetNomeBanco();
        b.CodigoCedente = [](TbkTitulo& t, const QString& h) {
            t.Cedente.CodigoCedente = fLerNumeroSemZeros(fPosicoes(h, 33, 41));
        };
        b.SegmentoT = [](TbkTitulo& t, const QString& l) {
            const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
            t.Comando = t.OcorrenciaOriginal;
            // The agreement's length shows in the field: seven digits start
            // at 38, six at 39, four at 41 (zeros before).
            if (p(38, 38) != QLatin1String("0"))
                t.NossoNumero = fLerNumeroSemZeros(p(45, 54));
            else if (p(39, 39) != QLatin1String("0"))
                t.NossoNumero = p(44, 48);
            else
                t.NossoNumero = p(42, 48);
            t.SeuNumero = p(106, 130).trimmed();
            t.NumeroDocumento = t.SeuNumero;
            t.Sacado.NumeroCPFCGC = p(134, 148);
            t.MotivoRejeicaoComando = p(214, 223);
            t.Carteira = p(224, 225);
            t.CarteiraVariacao = p(226, 228);
        };
        b.SegmentoU = [](TbkTitulo& t, const QString& l) {
            const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
            // The amount paid (78-92) and the amount credited (93-107).
            t.ValorPago = fLerValor(fPosicoes(l, 78, 92));
            t.ValorLancamento = fLerValor(p(93, 107));
            t.ValorCreditado = t.ValorLancamento;
            // Only a settlement has a credit date; without one it is the
            // occurrence's day.
            if (t.TipoOcorrencia == toRetornoLiquidado) {
                const QDate credito = fLerDataDDMMAAAA(p(146, 153));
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

QString TbkBanco001::GetNomeBanco()
{
    return QStringLiteral("Banco do Brasil");
}

QString TbkBanco001::Calcula_NossoNum(const QString& numero)
{
    static const int pesos[11] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int soma = 0;
    for (int i = 0; i < 11 && i < numero.size(); ++i) {
        const QChar c = numero.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(c));
        soma += (c.unicode() - '0') * pesos[i];
    }
    const int resto = soma % 11;
    return resto == 10 ? QStringLiteral("X") : QString::number(resto);
}

QString TbkBanco001::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    confereFaixa(t);
    if (convenio7(t))
        return Calcula_NossoNum(n(t.NumeroConvenio, 7) + n(t.NossoNumero, 10));
    return Calcula_NossoNum(n(t.NumeroConvenio, 6) + n(t.NossoNumero, 5));
}

QString TbkBanco001::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    confereFaixa(t);
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    if (convenio7(t))
        return QStringLiteral("000000") + n(t.NumeroConvenio, 7) + n(t.NossoNumero, 10) + AjustarCampo(t.Carteira, 2);
    return n(t.NumeroConvenio, 6) + n(t.NossoNumero, 5) + n(conta.CodigoAgencia, 4) + n(conta.NumeroConta, 8)
        + AjustarCampo(t.Carteira, 2);
}

void TbkBanco001::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    agenciaCodigoCedente = n(conta.CodigoAgencia, 4) + QLatin1Char('-') + conta.DigitoAgencia + QLatin1Char('/')
        + n(conta.NumeroConta, 5) + QLatin1Char('-') + conta.DigitoConta;
    if (convenio7(t))
        nossoNumero = n(t.NumeroConvenio, 7) + n(t.NossoNumero, 10);
    else
        nossoNumero = n(t.NumeroConvenio, 6) + n(t.NossoNumero, 5) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    carteira = n(t.Carteira, 2);
    especieDocumento = QStringLiteral("DS");
}

QString TbkBanco001::Comando(const TbkTitulo& t)
{
    if (!t.Comando.trimmed().isEmpty())
        return n(t.Comando, 2);
    static const QHash<int, const char*> codigos = {
        {toRemessaRegistrar, "01"},
        {toRemessaBaixar, "02"},
        {toRemessaDebitarEmConta, "03"},
        {toRemessaConcederAbatimento, "04"},
        {toRemessaCancelarAbatimento, "05"},
        {toRemessaConcederDesconto, "31"},
        {toRemessaAlterarVencimento, "06"},
        {toRemessaProtestar, "09"},
        {toRemessaCancelarInstrucaoProtesto, "10"},
        {toRemessaDispensarJuros, "11"},
        {toRemessaAlterarNomeEnderecoSacado, "12"},
        {toRemessaAlterarNumeroControle, "07"},
    };
    const char* codigo = codigos.value(int(t.TipoOcorrencia), nullptr);
    // "00" is no command: the bank would take the title as it pleased.
    if (!codigo)
        throw Exception(fMsgOcorrenciaInvalida(t));
    return QString::fromLatin1(codigo);
}

bool TbkBanco001::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    switch (cobranca.LayoutArquivo) {
    case laCNAB400:
        return GerarRemessaCNAB400(cobranca, remessa);
    case laCNAB240:
        return GerarRemessaCNAB240(cobranca, remessa);
    default:
        return false;
    }
}

bool TbkBanco001::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        return false;
    const bool sete = convenio7(cobranca.Titulos[0]);
    remessa.reserve(cobranca.Titulos.Count() + 2);
    remessa << registroHeader(cobranca, cobranca.Titulos[0], sete);
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kCodigo)
            throw Exception(fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()));
        pConfereVencimento(t);
        remessa << registroDetalhe(t, sete, i + 2);
    }
    remessa << QStringLiteral("9") + QString(393, QLatin1Char(' ')) + fSequencia6(cobranca.Titulos.Count() + 2);
    return true;
}

bool TbkBanco001::GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa)
{
    if (cobranca.LayoutArquivo != laCNAB240)
        throw Exception(QStringLiteral("CNAB240 é o único layout disponível para o banco 001 - Banco do Brasil"));
    static const TbkRemessa240 banco = [] {
        TbkRemessa240 b =
            fRemessa240(kCodigo, GetNomeBanco(), headerArquivo240, headerLote240, segmentoP240, "000");
        b.MsgTituloDeOutroBanco = [](const TbkTitulo&) { return fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()); };
        return b;
    }();
    return pGerarRemessaCNAB240(cobranca, remessa, banco);
}

bool TbkBanco001::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetorno240Ou400(cobranca, retorno, &LerRetornoCNAB240, &LerRetornoCNAB400);
}

bool TbkBanco001::LerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoCNAB240(cobranca, retorno, retorno240());
}

bool TbkBanco001::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereHeaderRetorno400(cobranca, retorno, kCodigo, GetNomeBanco(), 1);
    const QString& header = retorno.first();
    const QString banco = kCodigo;
    const QString nomeCedente = fPosicoes(header, 47, 76).trimmed();
    if (fPosicoes(header, 95, 100) != QLatin1String("000000"))
        cobranca.DataArquivo = QDateTime(fLerDataDDMMAA(fPosicoes(header, 95, 100)), QTime());
    cobranca.NumeroArquivo = fLerInteiro(fPosicoes(header, 101, 107));

    // The header says the variant: an agreement at 41-46 means six digits
    // and details of type 1; zeros there, seven digits and type 7.
    const bool sete = fPosicoes(header, 41, 46) == QLatin1String("000000");
    for (int i : fLinhasDetalhe(retorno, sete ? QLatin1Char('7') : QLatin1Char('1'))) {
        const QString& l = retorno[i];
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        // Filled, then adopted by the list: a record that fails to convert
        // leaves no half-read title behind.
        auto novo = std::make_unique<TbkTitulo>();
        TbkTitulo& t = *novo;
        TbkContaBancaria& conta = t.Cedente.ContaBancaria;
        conta.Banco.SetCodigo(banco);
        t.Cedente.Nome = nomeCedente;
        conta.CodigoAgencia = p(18, 21);
        conta.DigitoAgencia = p(22, 22);
        conta.NumeroConta = p(23, 30);
        conta.DigitoConta = p(31, 31);
        t.NossoNumero = sete ? p(71, 80) : p(69, 73);
        t.OcorrenciaOriginal = sete ? p(87, 88) : p(81, 82);
        t.Carteira = p(107, 108);
        t.Comando = p(109, 110);
        t.TipoOcorrencia = tipoRetorno(fLerInteiro(t.Comando));
        t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
        t.SeuNumero = p(117, 126);
        t.NumeroDocumento = t.SeuNumero;
        t.DataVencimento = fLerDataDDMMAA(p(147, 152));
        t.ValorDocumento = fLerValor(p(153, 165));
        t.DataCredito = fLerDataDDMMAA(p(176, 181));
        // The collection's tariff; the bank's other expenses follow it.
        t.ValorDespesaCobranca = fLerValor(p(182, 188));
        t.ValorOutrasDespesas = fLerValor(p(189, 201));
        t.ValorIOF = fLerValor(p(215, 227));
        t.ValorAbatimento = fLerValor(p(228, 240));
        t.ValorDesconto = fLerValor(p(241, 253));
        // What the payer paid ("valor recebido") and what the bank credited
        // ("valor do lançamento").
        t.ValorPago = fLerValor(p(254, 266));
        t.ValorMoraJuros = fLerValor(p(267, 279));
        t.ValorOutrosCreditos = fLerValor(p(280, 292));
        t.ValorLancamento = fLerValor(p(306, 318));
        t.ValorCreditado = t.ValorLancamento;
        t.Sacado.Nome = p(347, 376);
        cobranca.Titulos.Insert(cobranca.Titulos.Count(), novo.release());
    }
    return true;
}

void TbkBanco001::Registra()
{
    pRegistraBanco<TbkBanco001>("001");
}

} // namespace vemo::cobranca
