#include "bkCob151.h"

#include "bkCNAB240.h"

#include "platform/data/Errors.h"

#include <QHash>

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("151");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// The account without its modality (from its third character).
QString conta6(const TbkContaBancaria& conta)
{
    return n(conta.NumeroConta.mid(2), 6);
}

// Agency (5) and digit, "0000", the modality "03", the account (6) and its
// digit, as the headers and segment P carry them.
void contaCNAB240(TbkRegistro& r, int inicio, const TbkContaBancaria& conta)
{
    r.N(inicio, 5, conta.CodigoAgencia).N(inicio + 5, 1, conta.DigitoAgencia).L(inicio + 6, "0000");
    r.L(inicio + 10, "03").L(inicio + 12, conta6(conta)).N(inicio + 18, 1, conta.DigitoConta);
}

// The shared commands, "10" cancel the protest and "31" change the payer;
// no discount and no waived interest.
QString movimento(const TbkTitulo& t)
{
    if (t.TipoOcorrencia == toRemessaCancelarInstrucaoProtesto)
        return QStringLiteral("10");
    if (t.TipoOcorrencia == toRemessaAlterarNomeEnderecoSacado)
        return QStringLiteral("31");
    return fComandoRemessa(t);
}

QString emissao(const TbkTitulo& t)
{
    if (t.EmissaoBoleto == ebBancoEmite)
        return QStringLiteral("10");
    if (t.EmissaoBoleto == ebClienteEmite)
        return QStringLiteral("20");
    throw Exception(fMsgEmissaoInvalida(t));
}

QString especie(TEspecieDocumento e)
{
    static const QHash<int, const char*> codigos = {
        {edDuplicataMercantil, "02"}, {edDuplicataServico, "04"},   {edDuplicataRural, "06"},
        {edLetraCambio, "07"},        {edNotaPromissoria, "12"},    {edNotaPromissoriaRural, "13"},
        {edNotaSeguro, "16"},         {edRecibo, "17"},             {edFatura, "18"},
        {edNotaDebito, "19"},         {edApoliceSeguro, "20"},      {edTriplicataMercantil, "22"},
        {edTriplicataServico, "23"},
    };
    return QString::fromLatin1(codigos.value(int(e), "99"));
}

QString headerArquivo240(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0000").L(8, "0").Brancos(9, 9).L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false));
    r.N(19, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC)).Brancos(33, 20);
    contaCNAB240(r, 53, t.Cedente.ContaBancaria);
    r.Brancos(72, 1).A(73, 30, t.Cedente.Nome).A(103, 30, QStringLiteral("NOSSA CAIXA-NOSSO BANCO"));
    r.Brancos(133, 10).L(143, "1").D8(144, c.DataArquivo.date()).H6(152, c.DataArquivo.time());
    r.N(158, 6, c.NumeroArquivo).L(164, "020").Zeros(167, 5).Brancos(172, 69);
    return r.Fim();
}

QString headerLote240(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0001").L(8, "1").L(9, "R").L(10, "01").L(12, "00").L(14, "020").Brancos(17, 1);
    r.L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false)).N(19, 15, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.Brancos(34, 20);
    contaCNAB240(r, 54, t.Cedente.ContaBancaria);
    r.Brancos(73, 1).A(74, 30, t.Cedente.Nome).Zeros(104, 6).Brancos(110, 74).N(184, 8, c.NumeroArquivo);
    r.D8(192, c.DataArquivo.date()).Zeros(200, 8).Brancos(208, 33);
    return r.Fim();
}

QString segmentoP240(const TbkTitulo& t, int sequencia)
{
    TbkRegistro r(t, 240);
    r.L(1, kCodigo).L(4, "0001").L(8, "3").N(9, 5, sequencia).L(14, "P").Brancos(15, 1).L(16, movimento(t));
    contaCNAB240(r, 18, t.Cedente.ContaBancaria);
    r.L(37, "00").Brancos(39, 3).Zeros(42, 6).N(48, 9, t.NossoNumero).L(57, t.DigitoNossoNumero());
    r.L(58, "06").L(60, "2").L(61, emissao(t)).Brancos(63, 3).N(66, 13, t.SeuNumero);
    r.D8(79, t.DataVencimento).V(87, 15, t.ValorDocumento).Zeros(102, 5).Brancos(107, 1);
    r.L(108, especie(t.EspecieDocumento)).L(110, t.AceiteDocumento == adSim ? "A" : "N").D8(111, t.DataDocumento);
    const bool juros = t.ValorMoraJuros > Currency();
    r.L(119, juros ? "1" : "3").Brancos(120, 8).V(128, 15, juros ? t.ValorMoraJuros : Currency());
    const bool desconto = t.ValorDesconto > Currency();
    r.L(143, "1").Zeros(144, 8).V(152, 15, desconto ? t.ValorDesconto : Currency());
    r.Brancos(167, 30).A(197, 25, t.SeuNumero).L(222, "00").Brancos(224, 4).L(228, "00").Brancos(230, 3);
    // The layout's fields make 239 characters: the record ends in a blank.
    r.Zeros(233, 3).Brancos(236, 5);
    return r.Fim();
}

// An amount of the return's 16-character fields: a leading zero more than
// the 15 digits an amount has.
Currency valor16(const QString& texto)
{
    const QString t = texto.trimmed();
    return fLerValor(t.size() == 16 && t.startsWith(QLatin1Char('0')) ? t.mid(1) : t);
}

const TbkRetorno240& retorno240()
{
    static const TbkRetorno240 banco = [] {
        TbkRetorno240 b;
        b.Codigo = kCodigo;
        b.Nome = TbkBanco151::GetNomeBanco();
        b.CamposT = false;
        b.CamposU = false;
        b.CodigoCedente = [](TbkTitulo& t, const QString& h) {
            t.Cedente.ContaBancaria.NumeroConta = fPosicoes(h, 65, 70);
        };
        b.SegmentoT = [](TbkTitulo& t, const QString& l) {
            const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
            // The bank also settles with code 07.
            if (fLerInteiro(t.OcorrenciaOriginal) == 7)
                t.TipoOcorrencia = toRetornoLiquidado;
            t.NossoNumero = p(47, 56);
            t.SeuNumero = p(59, 69);
            t.DataVencimento = fLerDataDDMMAAAA(p(72, 79));
            t.ValorDocumento = fLerValor(p(80, 94));
            t.Sacado.TipoInscricao = fTipoInscricaoDe1(p(131, 131));
            t.Sacado.NumeroCPFCGC = p(132, 146);
            t.Sacado.Nome = p(147, 186).trimmed();
        };
        b.SegmentoU = [](TbkTitulo& t, const QString& l) {
            const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
            t.ValorMoraJuros = fLerValor(p(18, 32));
            t.ValorDesconto = valor16(p(33, 48));
            t.ValorAbatimento = valor16(p(49, 64));
            t.ValorIOF = fLerValor(p(65, 79));
            // The amount paid and the amount credited, between IOF and the
            // other expenses (the standard's 78-92 and 93-107, two places on
            // after this bank's wider discount and rebate).
            t.ValorPago = fLerValor(p(80, 94));
            t.ValorCreditado = fLerValor(p(95, 109));
            t.ValorLancamento = t.ValorCreditado;
            t.ValorOutrasDespesas = valor16(p(110, 125));
            t.ValorOutrosCreditos = fLerValor(p(126, 140).trimmed());
            t.DataCredito = fLerDataDDMMAAAA(p(149, 156)); // zeros: not yet paid, no date
        };
        return b;
    }();
    return banco;
}

} // namespace

QString TbkBanco151::GetNomeBanco()
{
    return QStringLiteral("Nossa Caixa");
}

QString TbkBanco151::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const QString numero = n(conta.CodigoAgencia, 4) + n(conta.NumeroConta.right(9), 9) + n(conta.DigitoConta, 1)
        + n(t.NossoNumero, 9);
    static const QString pesos = QStringLiteral("31973197319731319731973");
    int soma = 0;
    for (int i = 0; i < numero.size() && i < pesos.size(); ++i)
        soma += qMax(0, numero.at(i).digitValue()) * pesos.at(i).digitValue();
    return QString::number((10 - soma % 10) % 10);
}

QString TbkBanco151::Digito1ASBACE(const QString& valor)
{
    // For the key's 23 digits the weights 2121... from the left are the
    // modulo 10 weights from the right.
    return DigitoModulo10(valor);
}

QString TbkBanco151::Digito2ASBACE(QString& valor)
{
    return fDigito2ASBACE(valor);
}

QString TbkBanco151::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const QString modalidade = n(conta.NumeroConta.right(9).left(2), 2);
    const QString chave = QLatin1Char('9') + n(t.NossoNumero, 8) + n(conta.CodigoAgencia, 4) + modalidade.at(1)
        + conta6(conta) + fCodigoBanco3(conta.Banco.Codigo());
    return chave + fDigitosASBACE(chave);
}

void TbkBanco151::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QLatin1Char(' ') + t.Cedente.CodigoCedente;
    nossoNumero = t.NossoNumero + QLatin1Char(' ') + t.DigitoNossoNumero();
    carteira = AjustarCampo(t.Carteira, 6);
    static const QHash<int, const char*> especies = {
        {edAluguel, "AL"},           {edApoliceSeguro, "AP"},        {edContribuicaoConfederativa, "CC"},
        {edDuplicataMercantil, "DM"}, {edDuplicataRural, "DR"},      {edDuplicataServico, "DS"},
        {edFatura, "FT"},            {edLetraCambio, "LC"},          {edNotaDebito, "ND"},
        {edNotaPromissoria, "NP"},   {edNotaPromissoriaRural, "NPR"}, {edNotaSeguro, "NS"},
        {edRecibo, "RC"},            {edTriplicataMercantil, "TM"},  {edTriplicataServico, "TS"},
    };
    especieDocumento = QString::fromLatin1(especies.value(int(t.EspecieDocumento), ""));
}

bool TbkBanco151::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    switch (cobranca.LayoutArquivo) {
    case laCNAB240:
        return GerarRemessaCNAB240(cobranca, remessa);
    case laCNAB400:
        return GerarRemessaCNAB400(cobranca, remessa);
    default:
        return false;
    }
}

bool TbkBanco151::GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa)
{
    static const TbkRemessa240 banco = [] {
        TbkRemessa240 b =
            fRemessa240(kCodigo, GetNomeBanco(), headerArquivo240, headerLote240, segmentoP240, "");
        b.MsgTituloDeOutroBanco = [](const TbkTitulo& t) { return fMsgTituloNaoPertence(t, kCodigo, GetNomeBanco()); };
        b.TrailerLote = [](int registros, int, qint64) { return fTrailerLote240Contagem(kCodigo, registros); };
        b.TrailerArquivo = [](int linhas) { return fTrailerArquivo240(kCodigo, linhas, true); };
        return b;
    }();
    return pGerarRemessaCNAB240(cobranca, remessa, banco);
}

bool TbkBanco151::GerarRemessaCNAB400(TbkCobranca&, QStringList& remessa)
{
    remessa.clear();
    throw Exception(QStringLiteral("Processamento de arquivo remessa CNAB400 não está disponível para o banco 151 - "
                                   "Nossa Caixa"));
}

bool TbkBanco151::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetorno240Ou400(cobranca, retorno, &LerRetornoCNAB240, &LerRetornoCNAB400);
}

bool TbkBanco151::LerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoCNAB240(cobranca, retorno, retorno240());
}

bool TbkBanco151::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList&)
{
    cobranca.Titulos.Clear();
    throw Exception(QStringLiteral("Processamento de arquivo retorno CNAB400 não está disponível para o banco 151 - "
                                   "Nossa Caixa"));
}

void TbkBanco151::Registra()
{
    pRegistraBanco<TbkBanco151>("151");
}

} // namespace vemo::cobranca
