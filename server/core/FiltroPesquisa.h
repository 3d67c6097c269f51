#pragma once
// The values of a structured search request (the Params a search method
// receives in place of SQL text): the server builds the statement and binds
// these values.

#include "server/core/DbErrors.h"

#include "platform/data/DataPacket.h"

#include <QDate>
#include <QVariant>

namespace vemo::server {

// A value of the filter; NULL when it is missing or empty.
inline QVariant fValorFiltro(const Params& filtro, const char* nome)
{
    const Param* p = filtro.FindParam(QString::fromLatin1(nome));
    if (!p || p->isNull() || (p->value.typeId() == QMetaType::QString && p->value.toString().trimmed().isEmpty()))
        return {};
    return p->value;
}

// A date of the filter, sent as a date or as dd/mm/yyyy text whatever the
// workstation's settings; invalid when missing; raises on any other text.
inline QDate fDataFiltro(const Params& filtro, const char* nome)
{
    const QVariant v = fValorFiltro(filtro, nome);
    if (!v.isValid())
        return {};
    const QDate d = v.typeId() == QMetaType::QString ? QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"))
                                                     : v.toDate();
    if (!d.isValid())
        raiseUserMessage(QStringLiteral("Data inválida no filtro: %1. Informe a data no formato dd/mm/aaaa.")
                             .arg(v.toString()));
    return d;
}

} // namespace vemo::server
