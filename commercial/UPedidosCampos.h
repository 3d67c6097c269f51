#pragma once
// Reading and writing the fields of the quote, its items and its components,
// shared by the quote form and the item dialog.

#include "core/UControlesCadastro.h"
#include "platform/data/ClientDataSet.h"

#include <functional>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace vemo {
class DataSource;
class DBGrid;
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

// The data grid of the quote and the service order: a caption on the odd
// row over its field on the even row under it (line 0 is grid rows 1 and 2).
struct GradeCampos {
    QWidget* pai;
    QGridLayout* g;
    QLabel* rotulo(const char* nome, const QString& texto, int linha, int coluna, int colunas = 1) const;
    void poe(QWidget* w, int linha, int coluna, int colunas = 1) const;
    // A read-only line edit, shown as not editable.
    QLineEdit* somenteLeitura(const char* nome) const;
    // A caption and the read-only edit under it.
    QLineEdit* campoLeitura(const char* nomeRotulo, const QString& texto, const char* nome, int linha, int coluna,
                            int colunas = 1) const;
};

// The grid's columns from (field, title) pairs, in order.
void pColunasGrade(DBGrid* Grade, const QList<std::pair<const char*, QString>>& Colunas);
// Closes the datasets, their pending changes dropped.
void pFechaDescartando(std::initializer_list<ClientDataSet*> Conjuntos);

// The lists of the quote and the service order, for the client (ID_Cliente)
// of ds's row: the place of service (CmbLocal on ID_Local: the client
// itself as 0, named by nomeCliente's text, then its sites) and the contact
// (CmbContato on ID_Contato: the client's contacts by name).
DBLookupComboBox* listaLocais(QWidget* pai, DataSource* ds, const QLineEdit* nomeCliente);
DBLookupComboBox* listaContatos(QWidget* pai, DataSource* ds);

} // namespace vemo::orders
