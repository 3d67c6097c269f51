#pragma once
// Reading and writing the fields of the quote, its items and its components,
// shared by the quote form and the item dialog.

#include "core/UControlesCadastro.h"
#include "platform/data/ClientDataSet.h"

namespace vemo::orders {

inline int inteiro(const ClientDataSet* ds, const char* campo, int padrao = 0)
{
    return fInteiroCampo(ds, campo, padrao);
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

} // namespace vemo::orders
