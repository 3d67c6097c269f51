#include "ExamesPCMSO.h"

namespace vemo::server {

namespace {

// The row (alias a) turned over (Opc_Adendo 1) by the addendum that last
// took it up, when that addendum meets the condition on XA.
QString fVirado(const QString& a, const char* sEmVigencia)
{
    return QStringLiteral("(%1.Opc_Adendo = 1 AND EXISTS (SELECT 1 FROM Cli_MRAdendos XA WHERE XA.ID_MapRisco ="
                          " %1.ID_MapRisco AND XA.ID_Adendo = %1.ID_AdendoSeq AND %2))")
        .arg(a, QLatin1String(sEmVigencia));
}

} // namespace

QString fViradoPorAdendoVigente(const QString& a)
{
    return fVirado(a, "XA.Status = 1");
}

QString fExameEmVigencia(const QString& a)
{
    // An addendum's PCMSO is in force once the addendum is concluded (or
    // kept for consultation) with its PCMSO finished.
    const QString virado = fVirado(a, "XA.Status <> 0 AND XA.Status_PCMSO = 2");
    return QStringLiteral("((%1.Status = 0 AND NOT %2) OR (%1.Status = 1 AND %2))").arg(a, virado);
}

QString fExameAtivoNoLevantamento(const QString& a)
{
    return QStringLiteral("(%1.Status = 2 OR (%1.Status = 0 AND %1.Opc_Adendo <> 1) OR (%1.Status = 1 AND"
                          " %1.Opc_Adendo = 1))")
        .arg(a);
}

} // namespace vemo::server
