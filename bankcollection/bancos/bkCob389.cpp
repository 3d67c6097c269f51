#include "bkCob389.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

#include <QHash>


namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("389");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// The title's command; one the bank has no code for stops the file (a
// detail saying "01" would register the title instead).
QString comando(const TbkTitulo& t)
{
    static const QHash<int, const char*> comandos = {
        {toRemessaRegistrar, "01"},          {toRemessaBaixar, "02"},
        {toRemessaConcederAbatimento, "04"}, {toRemessaCancelarAbatimento, "05"},
        {toRemessaAlterarVencimento, "06"},  {toRemessaProtestar, "09"},
    };
    const char* c = comandos.value(t.TipoOcorrencia, nullptr);
    if (!c)
        throw Exception(fMsgOcorrenciaInvalida(t));
    return QString::fromLatin1(c);
}

QString registroHeader(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).N(27, 4, conta.CodigoAgencia);
    r.N(31, 15, SomenteDigitos(t.Cedente.NumeroCPFCGC)).Brancos(46, 1).A(47, 30, t.Cedente.Nome);
    r.N(77, 3, conta.Banco.Codigo()).A(80, 15, QStringLiteral("BANCANTIL")).D6(95, c.DataArquivo.date());
    r.Brancos(101, 281).L(382, "01600").Brancos(387, 3).A(390, 5, QString::number(c.NumeroArquivo));
    r.L(395, "000001");
    return r.Fim();
}

QString registroDetalhe(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const TbkEndereco& e = t.Sacado.Endereco;
    const QString cedente = SomenteDigitos(t.Cedente.NumeroCPFCGC);
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, cedente).N(18, 4, conta.CodigoAgencia);
    r.N(22, 7, conta.NumeroConta).N(29, 9, t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente);
    r.A(38, 25, t.SeuNumero).N(63, 4, SomenteDigitos(conta.NumeroConta).right(4)).N(67, 10, t.NossoNumero);
    r.N(77, 1, TbkBanco389::CalcularDigitoNossoNumero(t)).Brancos(78, 5).N(83, 15, cedente).Zeros(98, 10);
    r.L(108, "1").L(109, comando(t)).A(111, 10, t.SeuNumero).D6(121, t.DataVencimento);
    r.V(127, 13, t.ValorDocumento).N(140, 3, conta.Banco.Codigo()).Zeros(143, 5).L(148, "03N");
    r.D6(151, t.DataDocumento).L(157, "0000").Zeros(161, 13).Zeros(174, 6).Zeros(180, 39);
    r.L(219, fTipoInscricao2(t.Sacado.TipoInscricao)).N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC));
    r.A(235, 40, t.Sacado.Nome).A(275, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.A(315, 12, e.Bairro).A0(327, 8, e.CEP).A(335, 15, e.Cidade).R(350, 2, e.Estado).Brancos(352, 42);
    r.L(394, "1").L(395, fSequencia6(sequencia));
    return r.Fim();
}

} // namespace

QString TbkBanco389::GetNomeBanco()
{
    return QStringLiteral("Banco Mercantil Brasil");
}

QString TbkBanco389::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + n(t.NossoNumero, 10), 9, false);
}

QString TbkBanco389::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    return n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + n(t.NossoNumero, 10) + CalcularDigitoNossoNumero(t)
        + n(t.Cedente.CodigoCedente, 9) + QLatin1Char('2');
}

void TbkBanco389::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QStringLiteral(" / ")
        + n(t.Cedente.CodigoCedente, 9);
    nossoNumero = n(t.NossoNumero, 10) + CalcularDigitoNossoNumero(t);
    carteira = AjustarCampo(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco389::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    remessa << registroHeader(cobranca, cobranca.Titulos[0]);
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kCodigo)
            throw Exception(fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()));
        pConfereVencimento(t);
        remessa << registroDetalhe(t, i + 2);
    }
    remessa << QStringLiteral("9") + QString(393, QLatin1Char(' ')) + fSequencia6(cobranca.Titulos.Count() + 2);
    return true;
}

bool TbkBanco389::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereRetorno400(cobranca, retorno,
                       QStringLiteral("A leitura de arquivo retorno no layout CNAB240 não está disponível para o "
                                      "banco %1 - %2")
                           .arg(kCodigo, GetNomeBanco()));
    pConfereHeaderRetorno400(cobranca, retorno, kCodigo, GetNomeBanco(), 1, false);
    const QString& header = retorno.first();
    cobranca.DataArquivo = QDateTime(fLerDataDDMMAA(fPosicoes(header, 95, 100)), QTime());
    cobranca.NumeroArquivo = fLerInteiroOuZero(fPosicoes(header, 390, 394));
    pLerDetalhesRetorno400(cobranca, retorno, kCodigo, fPosicoes(header, 47, 76).trimmed(),
                           [](TbkTitulo& t, const QString& l) {
                               const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
                               t.Cedente.ContaBancaria.CodigoAgencia = p(18, 21);
                               t.Cedente.ContaBancaria.NumeroConta = p(24, 30);
                               t.Cedente.CodigoCedente = p(29, 37);
                               t.SeuNumero = p(38, 62);
                               t.NossoNumero = p(67, 76);
                               pLerOcorrenciaEValoresRetorno400(t, l);
                               t.ValorDespesaCobranca = fLerValor(p(176, 188));
                           });
    return true;
}

void TbkBanco389::Registra()
{
    pRegistraBanco<TbkBanco389>("389");
}

} // namespace vemo::cobranca
