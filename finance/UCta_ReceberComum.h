#pragma once
// What the receivable title forms share: the rights module of titles, the
// logged user and company, the amounts and dates of a row, and the scratch
// datasets the forms own.

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Currency.h"
#include "platform/ui/Widgets.h"

#include <QLabel>

#include <QDate>

namespace vemo::finance {

constexpr qint16 kMenuFinanceiro = 7;
constexpr qint16 kModuloReceber = 363;

inline int fIdUsuarioLogado()
{
    return fInteiroCampo(DM1->CdsUsuConn, "ID_Usuario");
}

inline int fEmpresaLogada()
{
    return fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa");
}

// An amount of the row; 0 when empty.
inline Currency fMoedaCampo(const ClientDataSet* Cds, const char* sCampo)
{
    const Field* f = Cds ? Cds->FindField(QString::fromLatin1(sCampo)) : nullptr;
    return !f || f->IsNull() ? Currency() : f->AsCurrency();
}

// A date of the row; invalid when empty.
inline QDate fDataCampo(const ClientDataSet* Cds, const char* sCampo)
{
    const Field* f = Cds ? Cds->FindField(QString::fromLatin1(sCampo)) : nullptr;
    return !f || f->IsNull() ? QDate() : f->AsDate();
}

// A dataset the form owns, named.
inline ClientDataSet* fConjuntoForm(QObject* Dono, const char* sNome)
{
    auto* c = new ClientDataSet(Dono);
    c->setObjectName(QString::fromLatin1(sNome));
    return c;
}

// The heading of a receivables window: its label, larger and bold.
inline QLabel* fTituloJanela(QWidget* Pai, const QString& sTexto)
{
    QLabel* l = MakeLabel(Pai, "LbCta_Receber", sTexto);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The amounts of a title or instalment row shown with two decimals.
inline void pFormatoValores(ClientDataSet* Cds)
{
    for (int i = 0; i < Cds->FieldCount(); ++i) {
        Field* f = Cds->FieldByIndex(i);
        if (f->FieldName().startsWith(QStringLiteral("Vlr_"), Qt::CaseInsensitive))
            f->SetDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

} // namespace vemo::finance
