#pragma once
// One row of a provider's delta read by column name, for the providers'
// rules (beforeUpdateRow).

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QStringList>
#include <QVariant>

namespace vemo::server {

class LinhaDelta {
public:
    LinhaDelta(const Delta& delta, const DeltaRow& row) : m_delta(delta), m_row(row) {}

    int indice(const char* campo) const { return m_delta.fieldIndex(QString::fromLatin1(campo)); }
    bool tem(const char* campo) const { return indice(campo) >= 0; }
    bool alterado(const char* campo) const { return m_row.changed(indice(campo)); }
    // The value the change writes (an inserted row's, a modified row's new one).
    QVariant novo(const char* campo) const { return m_row.newValues.value(indice(campo)); }
    // The key as the server holds it: the old value of a changed or deleted
    // row, the new one of an inserted row.
    QVariant chave(const char* campo) const
    {
        const int i = indice(campo);
        return m_row.state == RowState::Inserted ? m_row.newValues.value(i) : m_row.oldValues.value(i);
    }
    // The row after the change: an inserted row's value, or a modified row's
    // new value where it changed and its old one elsewhere.
    QVariant valor(const char* campo) const
    {
        const int i = indice(campo);
        if (i < 0)
            return {};
        if (m_row.state == RowState::Inserted || (m_row.state == RowState::Modified && m_row.changed(i)))
            return m_row.newValues.value(i);
        return m_row.oldValues.value(i);
    }
    int inteiro(const char* campo, int padrao = 0) const
    {
        const QVariant v = valor(campo);
        return !v.isValid() || v.isNull() ? padrao : v.toInt();
    }
    // The names of the fields the change writes.
    QStringList alterados() const
    {
        QStringList l;
        for (int i = 0; i < m_delta.fields.size(); ++i) {
            if (m_row.changed(i))
                l.append(m_delta.fields[i].name);
        }
        return l;
    }
    RowState estado() const { return m_row.state; }

private:
    const Delta& m_delta;
    const DeltaRow& m_row;
};

// The operation whose right a row of a delta needs: insert, delete or edit.
inline int fOperacaoLinha(RowState estado)
{
    return estado == RowState::Inserted ? opIncluir : estado == RowState::Deleted ? opExcluir : opAlterar;
}

// Whether the apply writes the row whose column sChave holds iID (its old
// or its new value): an inserted or changed row, or with bSoInseridos an
// inserted one only. What an owner-data command names must be such a row.
inline bool fGravadoNoDelta(const Delta& delta, const QString& sChave, int iID, bool bSoInseridos = false)
{
    const int i = delta.fieldIndex(sChave);
    if (i < 0)
        return false;
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Inserted && (bSoInseridos || row.state != RowState::Modified))
            continue;
        for (const Row* valores : {&row.newValues, &row.oldValues}) {
            const QVariant v = i < valores->size() ? valores->at(i) : QVariant();
            if (!v.isNull() && v.isValid() && v.toInt() == iID)
                return true;
        }
    }
    return false;
}

} // namespace vemo::server
