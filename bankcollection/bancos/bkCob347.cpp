/*
 * Gives bank 347 its slip texts, nosso número check digit and barcode free field, and turns away
 * both remittance and return files with a message.
 */
#include "bkCob347.h"

#include "bkCNAB.h"
#include "bkCob244.h"

namespace vemo::cobranca {

namespace {

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

} // namespace

QString TbkBanco347::GetNomeBanco()
{
    return QStringLiteral("SUDAMERIS");
}

// Modulo 11 over eight digits, carteira (2) followed by nosso número (6).
QString TbkBanco347::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.Carteira, 2) + n(t.NossoNumero, 6), 9, false);
}

// Agency, beneficiary code, nosso número and closing zeros fill the 25 positions: 3 + 8 + 9 + 5.
QString TbkBanco347::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    return n(t.Cedente.ContaBancaria.CodigoAgencia, 3) + n(t.Cedente.CodigoCedente, 8) + n(t.NossoNumero, 9)
        + QStringLiteral("00000");
}

void TbkBanco347::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    // Built once, on the first call. The two "Indicacao" kinds share the code of their plain
    // counterparts.
    static const QHash<int, const char*> especies = {
        {edDuplicataMercantil, "01"}, {edDuplicataMercantialIndicacao, "01"}, {edDuplicataServico, "08"},
        {edDuplicataServicoIndicacao, "08"}, {edNotaSeguro, "03"}, {edRecibo, "05"},
    };
    pFormatarBoletoCodigo11(t, CalcularDigitoNossoNumero(t), especies, agenciaCodigoCedente, nossoNumero, carteira,
                            especieDocumento);
}

// There is no return statement, so this relies on pRecusaRemessa never coming back. LerRetorno
// depends on pRecusaRetorno in the same way.
bool TbkBanco347::GerarRemessa(TbkCobranca&, QStringList&)
{
    pRecusaRemessa(QStringLiteral("347"), GetNomeBanco());
}

// The file the bank does not send is a return, so the message says so.
bool TbkBanco347::LerRetorno(TbkCobranca&, const QStringList&)
{
    pRecusaRetorno(QStringLiteral("347"), GetNomeBanco());
}

void TbkBanco347::Registra()
{
    pRegistraBanco<TbkBanco347>("347");
}

} // namespace vemo::cobranca
