#pragma once
// The unsaved-changes guard's question alone (fVerificaAlteracoes asks it for
// a dataset), for work a form holds outside a dataset: true for Yes.

#include <QHash>
#include <QList>
#include <QVariantList>

namespace vemo {

class ClientDataSet;

bool fConfirmaSairSemGravar();

// The values of the current row's data fields (the row being edited or
// inserted as it stands).
QVariantList fValoresLinha(const ClientDataSet& Cds);

// Whether leaving loses something: rows in the change log, a row being
// edited whose values differ from the stored ones, or a row being inserted
// whose values differ from vNovoMostrado (the new row as its form showed it,
// its defaults given; when not given, any value set since the row began
// counts). An untouched row, in edit or just begun, loses nothing.
bool fAlteracoesPendentes(const ClientDataSet& Cds, const QVariantList& vNovoMostrado = {});

// The new rows of a form as it showed them, remembered once it is shown
// (pLembra, only the first time): closing asks about a new row only when
// something changed since (fAlterado).
class NovosMostrados {
public:
    void pLembra(const QList<ClientDataSet*>& Conjuntos);
    bool fAlterado(const ClientDataSet* Cds) const;

private:
    bool m_lembrado = false;
    QHash<const ClientDataSet*, QVariantList> m_valores;
};

} // namespace vemo
