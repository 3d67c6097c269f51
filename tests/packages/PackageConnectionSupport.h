#pragma once
// The connection file of the packages' own data module, for the suites that
// run packages against their server.

#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace packagetest {

// Writes a package connection file (Client.Connection) into the folder with
// the given fields (name, value).
inline void writeConnectionFile(const QString& folder, const QList<QPair<QString, QString>>& fields)
{
    vemo::ClientDataSet file;
    for (const auto& f : fields)
        file.AddField(f.first, vemo::FieldType::String, 60);
    file.CreateDataSet();
    QVariantList row;
    for (const auto& f : fields)
        row << f.second;
    file.AppendRecord(row);
    file.SaveToFile(folder + QStringLiteral("Client.Connection"));
}

} // namespace packagetest
