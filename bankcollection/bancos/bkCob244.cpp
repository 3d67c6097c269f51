/*
 * Builds the slip texts and the barcode's free field for a Banco Cidade title, and turns down both
 * file operations. The check digit is the shared step: the slip text uses it, and so does the free
 * field for wallets other than 80. The slip layout is a free function outside the anonymous
 * namespace because bank 347 uses it too, so this bank supplies just its digit and its table of
 * document kinds.
 */
#include "bkCob244.h"

#include "bkCNAB.h"

namespace vemo::cobranca {

namespace {

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

} // namespace

void pFormatarBoletoCodigo11(const TbkTitulo& t, const QString& digito, const QHash<int, const char*>& especies,
                             QString& agenciaCodigoCedente, QString& nossoNumero, QString& carteira,
                             QString& especieDocumento)
{
    agenciaCodigoCedente = n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QLatin1Char('.')
        + n(t.Cedente.CodigoCedente, 11) + QLatin1Char('.') + t.Cedente.DigitoCodigoCedente;
    nossoNumero = n(t.NossoNumero, 10) + QLatin1Char('.') + digito;
    carteira = AjustarCampo(t.Carteira, 2);
    // A kind missing from the table gives nullptr, which QString::fromLatin1 turns into a null
    // string, so the slip text stays empty.
    especieDocumento = QString::fromLatin1(especies.value(int(t.EspecieDocumento), nullptr));
}

QString TbkBanco244::GetNomeBanco()
{
    return QStringLiteral("Banco Cidade");
}

QString TbkBanco244::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.NossoNumero, 6), 7, false);
}

// Wallet 80 carries the beneficiary's own number in place of the nosso número.
QString TbkBanco244::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const QString inicio = n(t.Cedente.ContaBancaria.CodigoAgencia, 3) + n(t.Cedente.CodigoCedente, 6)
        + n(t.Cedente.DigitoCodigoCedente, 1);
    const QString carteira = n(t.Carteira, 2);
    // Both branches end at 25 positions: 3 + 6 + 1 in inicio and 2 of wallet, then 13 of SeuNumero
    // here, or 9 of nosso número, 1 check digit and "000" below. A width changed in one place must
    // be balanced in another.
    if (carteira == QLatin1String("80"))
        return inicio + carteira + n(t.SeuNumero, 13);
    return inicio + carteira + n(t.NossoNumero, 9) + CalcularDigitoNossoNumero(t) + QStringLiteral("000");
}

void TbkBanco244::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    static const QHash<int, const char*> especies = {
        {edDuplicataMercantil, "01"}, {edDuplicataMercantialIndicacao, "01"}, {edDuplicataRural, "01"},
        {edDuplicataServico, "01"},   {edDuplicataServicoIndicacao, "01"},    {edNotaPromissoria, "02"},
        {edNotaPromissoriaRural, "02"}, {edNotaSeguro, "03"},                 {edRecibo, "05"},
    };
    pFormatarBoletoCodigo11(t, CalcularDigitoNossoNumero(t), especies, agenciaCodigoCedente, nossoNumero, carteira,
                            especieDocumento);
}

bool TbkBanco244::GerarRemessa(TbkCobranca&, QStringList&)
{
    pRecusaRemessa(QStringLiteral("244"), GetNomeBanco());
}

bool TbkBanco244::LerRetorno(TbkCobranca&, const QStringList&)
{
    pRecusaRetorno(QStringLiteral("244"), GetNomeBanco());
}

void TbkBanco244::Registra()
{
    pRegistraBanco<TbkBanco244>("244");
}

} // namespace vemo::cobranca
