#pragma once
// An in-memory provider for dataset tests: one table with a key, the way a
// server provider serves and resolves it (a duplicate key fails the row with
// the database's wording; maxErrors decides between rollback and going on).

#include "platform/data/ProviderConnection.h"

#include <QStringList>

namespace vemo::test {

class MemoryProvider : public ProviderConnection {
public:
    DataPacket table;
    QString keyField;
    Params statementParams;

    // What the last calls received.
    QString lastProvider;
    QString lastCommandText;
    Params lastParams;
    QVariant lastOwnerData;
    Delta lastDelta;
    int applyCalls = 0;

    DataPacket GetData(const QString& provider, const QString& commandText, const Params& params) override
    {
        lastProvider = provider;
        lastCommandText = commandText;
        lastParams = params;
        // A first parameter of -1 opens the statement empty, as the forms
        // expect from "WHERE key = :key".
        if (!params.isEmpty() && params[0].value.toString() == QLatin1String("-1")) {
            DataPacket empty;
            empty.fields = table.fields;
            return empty;
        }
        return table;
    }

    Params FetchParams(const QString& provider, const QString& commandText) override
    {
        lastProvider = provider;
        lastCommandText = commandText;
        return statementParams;
    }

    ApplyResult ApplyUpdates(const QString& provider, const Delta& delta, int maxErrors,
                             const QVariant& ownerData) override
    {
        ++applyCalls;
        lastProvider = provider;
        lastDelta = delta;
        lastOwnerData = ownerData;
        const DataPacket before = table;
        ApplyResult result;
        const int key = table.fieldIndex(keyField);
        for (int i = 0; i < delta.rows.size(); ++i) {
            const DeltaRow& d = delta.rows[i];
            QString error;
            if (d.state == RowState::Inserted) {
                if (findRow(d.newValues.value(key)) >= 0)
                    error = QStringLiteral("Violation of PRIMARY or UNIQUE KEY constraint \"pk\": duplicate key");
                else
                    table.rows.push_back(d.newValues);
            } else {
                const int r = findRow(d.oldValues.value(key));
                if (r < 0)
                    error = QStringLiteral("Record not found or changed by another user");
                else if (d.state == RowState::Deleted)
                    table.rows.erase(table.rows.begin() + r);
                else
                    table.rows[size_t(r)] = d.newValues;
            }
            if (!error.isEmpty()) {
                result.errors << ReconcileError{i, error, 1};
                if (maxErrors >= 0 && result.errorCount() > maxErrors) {
                    table = before;
                    result.committed = false;
                    break;
                }
            }
        }
        return result;
    }

private:
    int findRow(const QVariant& key) const
    {
        const int k = table.fieldIndex(keyField);
        for (size_t r = 0; r < table.rows.size(); ++r)
            if (table.rows[r].value(k) == key)
                return int(r);
        return -1;
    }
};

} // namespace vemo::test
