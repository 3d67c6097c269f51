#include "ExamesPCMSO.h"

#include "core/rules/UPeriodicidadeExames.h"

namespace vemo::server {

QString fViradoPorAdendoVigente(const QString& a)
{
    return fSQLViradoPorAdendo(a, QStringLiteral("XA.Status = 1"));
}

QString fExameEmVigencia(const QString& a)
{
    return fSQLExameEmVigencia(a);
}

QString fExameAtivoNoLevantamento(const QString& a)
{
    return QStringLiteral("(%1.Status = 2 OR (%1.Status = 0 AND %1.Opc_Adendo <> 1) OR (%1.Status = 1 AND"
                          " %1.Opc_Adendo = 1))")
        .arg(a);
}

} // namespace vemo::server
