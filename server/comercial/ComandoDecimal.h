#pragma once
// The decimals of the commercial providers: a decimal column's value in a
// delta row, and the decimals of the owner-data commands of the commercial
// forms, written with a comma whatever the workstation's locale (a point is
// refused, so that a thousands separator is never read as a decimal one).

#include "platform/data/Currency.h"

#include <QString>
#include <QVariant>

namespace vemo::server {

// A decimal column's value (the rows carry numeric columns as Currency).
inline double decimal(const QVariant& v)
{
    return v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble()
                                                                                       : v.toDouble();
}

inline double decimalComando(const QString& texto, bool* ok)
{
    if (texto.contains(u'.')) {
        *ok = false;
        return 0;
    }
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    return t.toDouble(ok);
}

} // namespace vemo::server
