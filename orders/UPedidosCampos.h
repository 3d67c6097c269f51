#pragma once
// Reading and writing the fields of the quote, its items and its components,
// shared by the quote form and the item dialog.

#include "core/UControlesCadastro.h"
#include "platform/data/ClientDataSet.h"

#include <functional>

class QObject;
class QWidget;

namespace vemo {
class DataSource;
class DBLookupComboBox;
}

namespace vemo::orders {

// An integer field's value; padrao when the dataset lacks the field or it is
// null.
inline int inteiro(const ClientDataSet* ds, const char* campo, int padrao = 0)
{
    const Field* f = ds && ds->Active() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : padrao;
}

// A decimal field's value (decimal columns travel as Currency); 0 when null.
inline double valor(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds && ds->Active() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// A field the dataset has takes the value; one it lacks is left alone.
inline void atribui(ClientDataSet* ds, const char* campo, const QVariant& v)
{
    if (Field* f = ds->FindField(QString::fromLatin1(campo)))
        f->SetValue(v);
}

// A dataset of items of a quote (provider DspPed_Itens) or of a package's
// components (DspPed_ItensPacote) on the commercial server data module, with
// the item columns and the computed discount (Vlr_DescontoCalc,
// Pct_DescontoCalc and, for items, Lucratividade). A component shows a
// discount only (a surcharge reads 0); an item its discount or surcharge.
ClientDataSet* fConjuntoItens(QObject* Dono, const char* sNome, const char* sProvedor, bool bComponentes);

// The control named nome of the form's opener (its parent), which keeps
// the current party; null without one.
QWidget* doAbridor(const QWidget* form, const char* nome);

// A lookup list of a form, bound to campo of ds and showing campoNome: its
// list dataset holds one row (the current value, pSemeia) until the list is
// dropped down, which loads it whole through pCarrega.
DBLookupComboBox* lista(QWidget* pai, const char* nome, DataSource* ds, const char* campo, const char* campoNome,
                        std::function<void(ClientDataSet*)> pCarrega);
// The list's one row: the current value and its name.
void semeia(DBLookupComboBox* c, const QVariant& id, const QString& nome);

} // namespace vemo::orders
