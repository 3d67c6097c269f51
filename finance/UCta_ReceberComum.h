#pragma once
// What the receivable title forms share: the rights module of titles, the
// logged user and company, the amounts and dates of a row, and the scratch
// datasets the forms own.

#include "core/UControlesCadastro.h"
#include "core/ULinkCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Currency.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QDate>

#include <optional>
#include <utility>

namespace vemo::finance {

constexpr qint16 kMenuFinanceiro = 7;
constexpr qint16 kModuloReceber = 363;
constexpr qint16 kModuloPagar = 362;

// The rights module of the payable or receivable screens.
constexpr qint16 fModuloTitulos(bool bPagar)
{
    return bPagar ? kModuloPagar : kModuloReceber;
}

// Who may be a payable's supplier: anyone registered as user, company,
// prospect, client, supplier, partner, client partner or professional.
inline QString fCondicaoFornecedor()
{
    return QStringLiteral("(Usuario = 1 OR Empresa = 1 OR Prospect = 1 OR Cliente = 1 OR Fornecedor = 1 OR Parceiro = 1"
                          " OR Cli_Parceiro = 1 OR Profissional = 1)");
}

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

// The client (or partner; with bFornecedor the supplier) of a code typed in
// EdCod: its name shown in EdNome and the code kept in the Hint of LbCod; a
// code of nobody empties both, keeps the focus in the edit and refuses with
// "Código não encontrado. Favor digitar novamente!". The code is bound,
// never pasted.
inline qint64 fLeClienteCodigo(QLineEdit* EdCod, QLabel* LbCod, QLineEdit* EdNome, bool bFornecedor = false)
{
    const QString codigo = EdCod->text().trimmed();
    ClientDataSet p;
    pRetornaDataSetServer(&p, QStringLiteral("SELECT ID_Pessoa, Nome FROM Pessoas WHERE ")
                                  + (bFornecedor ? fCondicaoFornecedor() : QStringLiteral("(Cliente = 1 OR Parceiro = 1)"))
                                  + QStringLiteral(" AND ID_Pessoa = :ID"),
                          {{QStringLiteral("ID"), codigo.toLongLong()}});
    if (p.IsEmpty()) {
        EdNome->clear();
        SetHint(LbCod, QString());
        EdCod->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    EdNome->setText(p.FieldByName(QStringLiteral("Nome"))->AsString());
    SetHint(LbCod, codigo);
    return fInteiroCampo(&p, "ID_Pessoa");
}

// "Pesquisar" of a title's person: a receivable's client or partner
// (module 24), a payable's supplier, any registered person (module 18),
// searched read-only; the ID_Pessoa and Nome chosen, nullopt when none.
inline std::optional<std::pair<int, QString>> fEscolhePessoaTitulo(bool bPagar)
{
    ClientDataSet* pessoas = bPagar ? DM1->CdsFornecedores : DM1->CdsClientes;
    const auto fecha = qScopeGuard([pessoas] { pessoas->Close(); });
    const int escolha =
        bPagar ? fPesquisar(18, pessoas, FiltroPesquisa{QStringLiteral("Favorecidos")}, QStringLiteral("Nome"),
                            QStringLiteral("Fornecedores e Parceiros"), 0, 1, 1)
               : fPesquisar(24, pessoas, FiltroPesquisa{QStringLiteral("ClientesOuParceiros")}, QStringLiteral("Nome"),
                            QStringLiteral("Clientes e Parceiros"), fManutencaoCadGeral(), 1, 1);
    if (escolha != mrOk)
        return std::nullopt;
    return std::make_pair(fInteiroCampo(pessoas, "ID_Pessoa"), fValorCampo(pessoas, "Nome").toString());
}

// A link of the receivables forms ("Pesquisar", "Cadastro") that opens a
// search dialog.
inline QLabel* fLinkTitulo(QWidget* Pai, const char* sNome, const QString& sTexto)
{
    return fLinkCadastro(Pai, sNome, sTexto);
}

// A catalogue's "Cadastro" beside its lookup list (fCadastroDaLista).
inline void pCadastroDaLista(qint16 iModulo, ClientDataSet* Pesquisa, const FiltroPesquisa& Filtro,
                             const QString& sTitulo, const char* sCampoID, DBLookupComboBox* Lista,
                             ClientDataSet* CdsLista, const QString& sSQLItem)
{
    fCadastroDaLista(iModulo, Pesquisa, Filtro, sTitulo, sCampoID, Lista, CdsLista, sSQLItem);
}

// The observation typed in a memo into the title's observation row (Obs of
// CdsObs, keyed by ID_Titulo): a new row for a text, the row dropped for an
// empty text; nothing is applied.
inline void pObsDoMemo(ClientDataSet* CdsObs, const QString& sTexto, int iID_Titulo)
{
    const QString texto = sTexto.trimmed();
    if (CdsObs->IsEmpty() && !texto.isEmpty() && !CdsObs->IsEditing())
        CdsObs->Append();
    if (CdsObs->IsEditing()) {
        if (texto.isEmpty() && CdsObs->State() == DataSetState::Insert) {
            CdsObs->Cancel();
        } else {
            CdsObs->FieldByName(QStringLiteral("ID_Titulo"))->SetAsInteger(iID_Titulo);
            CdsObs->FieldByName(QStringLiteral("Obs"))->SetAsString(texto);
            CdsObs->Post();
        }
    }
    // An emptied observation goes.
    if (!CdsObs->IsEmpty() && texto.isEmpty())
        CdsObs->Delete();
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
// The rows of a title taken off a module's list (locally: the list is not
// applied), wherever they stand.
inline void pRemoveLinhasTitulo(ClientDataSet* Lista, int iID_Titulo)
{
    if (!Lista || !Lista->Active())
        return;
    const int coluna = Lista->FieldByName(QStringLiteral("ID_Titulo"))->Index();
    for (int i = Lista->RecordCount() - 1; i >= 0; --i) {
        if (Lista->valueAt(i, coluna).toInt() == iID_Titulo) {
            Lista->SetRecNo(i + 1);
            Lista->Delete();
        }
    }
}

inline void pFormatoValores(ClientDataSet* Cds)
{
    for (int i = 0; i < Cds->FieldCount(); ++i) {
        Field* f = Cds->FieldByIndex(i);
        if (f->FieldName().startsWith(QStringLiteral("Vlr_"), Qt::CaseInsensitive))
            f->SetDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

} // namespace vemo::finance
