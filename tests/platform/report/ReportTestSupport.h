#pragma once
// Helpers of the report suites: small datasets, and reading the prepared
// pages (texts in printing order, items of a control).

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "support/PrintTexts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace reporttest {

inline vemo::FieldDef Def(const QString& name, vemo::FieldType type = vemo::FieldType::String, int size = 40)
{
    vemo::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = type == vemo::FieldType::String ? size : 0;
    return d;
}

// An open dataset with string fields of the given names and rows.
inline std::unique_ptr<vemo::ClientDataSet> Strings(const QStringList& names, const QList<QStringList>& rows,
                                                    const QString& objectName = {})
{
    vemo::DataPacket packet;
    for (const QString& n : names)
        packet.fields << Def(n);
    for (const QStringList& r : rows) {
        vemo::Row row;
        for (const QString& v : r)
            row << v;
        packet.rows.push_back(row);
    }
    auto ds = std::make_unique<vemo::ClientDataSet>();
    ds->setObjectName(objectName);
    ds->SetData(packet);
    return ds;
}

// The texts of every page, in printing order.
inline QStringList AllTexts(const QList<vemo::ReportPage>& pages)
{
    QStringList texts;
    for (const vemo::ReportPage& p : pages)
        texts << p.Texts();
    return texts;
}

// The texts of one page.
inline QStringList PageTexts(const QList<vemo::ReportPage>& pages, int index)
{
    return index < pages.size() ? pages[index].Texts() : QStringList{};
}

struct Placed {
    int page = 0; // 1-based
    const vemo::PageItem* item = nullptr;
};

// Every item printed by the named control, page by page.
inline QList<Placed> ItemsOf(const QList<vemo::ReportPage>& pages, const QString& name)
{
    QList<Placed> found;
    for (const vemo::ReportPage& p : pages)
        for (const vemo::PageItem* item : p.ItemsOf(name))
            found << Placed{p.number, item};
    return found;
}

} // namespace reporttest
