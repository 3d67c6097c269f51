/*
 * Helpers that record, list and search forms call on their client datasets, grids and input
 * widgets: opening a record by its key, deleting selected rows, moving dates between fields and
 * pickers, locking edits and running a search panel. They work on the objects the caller passes
 * in, which stay the caller's, and some also use the shared DM1->CdsTmp. The search functions have
 * an order: pPreparaPesquisa fills the combos, pMontaPesquisa has the server build the statement
 * and notes on the dataset what it was built from, and pExecutaPesquisa compares that note with
 * the panel before it binds the text and opens.
 */
#include "UFuncoesForm.h"

#include "UCamposModulos.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UManutencao.h"
#include "UModulos.h"
#include "UPesquisaServidor.h"
#include "UUtilitarios.h"

#include "platform/data/Format.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

#include <exception>

namespace vemo {

namespace {

// The radio buttons of a group, in the order they were added.
QList<QRadioButton*> botoesRadio(const QWidget* grupo)
{
    // Radio buttons inside a nested container are not counted, so they cannot shift the indexes
    // fItemIndex and SetItemIndex work with. A null group gives an empty list.
    return grupo ? grupo->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly) : QList<QRadioButton*>();
}

} // namespace

const QString kSelecione = QStringLiteral("Selecione »");

QStringList fItensTipoPesquisa()
{
    return {QStringLiteral("Pelas Iniciais"), QStringLiteral("Em qualquer parte do texto"), QStringLiteral("Exata")};
}

// --- Datasets ---------------------------------------------------------------------------

void pAbreCadastro(ClientDataSet* Cds, qint16 iModulo, const QVariant& vID, const QString& sCampo, bool bAbreForm)
{
    Cds->Close();
    pCamposModulo(Cds);
    // The first parameter's name tells which key the statement was last set for. With sCampo
    // "ID_Cliente" the condition becomes "ID_Cliente = :ID_Cliente"; a later call for the same
    // field, in whatever case, skips both server calls and only changes the value.
    if (Cds->params().isEmpty() || Cds->params()[0].name.compare(sCampo, Qt::CaseInsensitive) != 0) {
        pSetDMModulo(iModulo, sCampo + QStringLiteral(" = :") + sCampo, QString());
        Cds->FetchParams();
    }
    Cds->Close();
    if (!Cds->params().isEmpty())
        Cds->params()[0].value = vID;
    Cds->Open();
    // A key that finds no row leaves the dataset open and empty, and no form is opened.
    if (bAbreForm && !Cds->IsEmpty())
        pManutencaoModulo(iModulo, 1);
}

// Puts a temporary dataset back to a blank state. The filter has to go too, since pPreencheCombo
// leaves its own switched on, and the field definitions go so that the next load can bring other
// columns.
void pFechaCDSTmp(ClientDataSet* Cds)
{
    if (Cds->Active())
        Cds->EmptyDataSet();
    Cds->SetFilter(QString());
    Cds->SetFiltered(false);
    Cds->FieldDefs().clear();
    Cds->Close();
}

// Turns each modified row whose key fields changed into a deletion of the old row plus an
// insertion of the new one. With a key changed from 5 to 7, the row is reverted to 5 and deleted,
// then a row with 7 is appended. Rows that were inserted, or modified only outside sCampos, stay
// as they are.
void pRegravaChavesAlteradas(ClientDataSet* Cds, const QStringList& sCampos)
{
    if (!Cds->Active())
        return;
    // An edit still in progress is settled first, so that its row is seen with its final values.
    Cds->CheckBrowseMode();
    QList<Bookmark> linhas;
    QList<QVariantList> valores;
    {
        const Bookmark volta = Cds->GetBookmark();
        Cds->DisableControls();
        const auto reabilita = qScopeGuard([Cds] { Cds->EnableControls(); });
        for (Cds->First(); !Cds->Eof(); Cds->Next()) {
            if (Cds->UpdateStatus() != RowState::Modified)
                continue;
            bool mudou = false;
            for (const QString& campo : sCampos) {
                const Field* f = Cds->FieldByName(campo);
                mudou = mudou || f->Value() != f->OldValue();
            }
            if (!mudou)
                continue;
            QVariantList linha;
            // Only stored fields are kept, in field order. The refill below walks the same fields
            // with the same test, which is what puts each value back in its own column.
            for (const auto& f : Cds->Fields()) {
                if (f->Kind() == FieldKind::Data)
                    linha << f->Value();
            }
            linhas << Cds->GetBookmark();
            valores << linha;
        }
        // Rows are changed only after the walk has ended, because deleting or appending inside it
        // would move the cursor the loop depends on. The revert comes before the delete so that
        // the deletion refers to the original key.
        for (const Bookmark b : linhas) {
            Cds->GotoBookmark(b);
            Cds->RevertRecord();
            Cds->Delete();
        }
        for (const QVariantList& linha : valores) {
            Cds->Append();
            qsizetype i = 0;
            for (const auto& f : Cds->Fields()) {
                if (f->Kind() == FieldKind::Data)
                    f->SetValue(linha.value(i++));
            }
            Cds->Post();
        }
        // The old position is restored only when nothing was replaced; otherwise the cursor stays
        // on the last appended row.
        if (linhas.isEmpty() && Cds->BookmarkValid(volta))
            Cds->GotoBookmark(volta);
    }
}

void pReabreDataSet(ClientDataSet* Cds)
{
    CursorEspera espera;
    Cds->Close();
    Cds->Open();
}

// Opens the dataset with -1 as its first parameter, which gives no rows as long as no record has
// that key. Further parameters keep their values, and a dataset already open is left with its
// rows.
void pAbreVazio(ClientDataSet* Cds)
{
    if (Cds->Active())
        return;
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    if (!Cds->params().isEmpty())
        Cds->params()[0].value = QStringLiteral("-1");
    Cds->Open();
}

// Lists the Descricao column of the rows in DM1->CdsTmp that pass the filter, so the caller must
// have loaded that dataset beforehand. The filter stays on and the cursor ends past the last row.
void pPreencheCombo(const QString& sFiltro, QComboBox* Combo)
{
    Combo->clear();
    ClientDataSet* tmp = DM1->CdsTmp;
    tmp->SetFilter(sFiltro);
    tmp->SetFiltered(true);
    tmp->First();
    while (!tmp->Eof()) {
        Combo->addItem(tmp->FieldByName(QStringLiteral("Descricao"))->AsString());
        tmp->Next();
    }
}

void pColunasGrid(ClientDataSet* Cds, DBGrid* Grid)
{
    QStringList colunas;
    for (const auto& f : Cds->Fields()) {
        if (f->Visible())
            colunas << f->FieldName();
    }
    Grid->SetColumns(colunas);
}

// --- Multi-select grids -------------------------------------------------------------------

void pSelecionaTodos(DBGrid* Grid)
{
    ClientDataSet* ds = Grid->dataSet();
    Grid->ClearSelection();
    if (!ds || !ds->Active())
        return;
    ds->DisableControls();
    const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
    ds->First();
    Grid->SelectAll();
}

// A single selected row is ignored in favour of the current one, matching what pExcluiSelecionados
// deletes. With row A selected and row B current this returns B, while fLinhasEscolhidas returns
// A.
QList<Bookmark> fLinhasExcluidas(const ClientDataSet* Cds, const DBGrid* Grid)
{
    const QList<Bookmark> selecionados = Grid->SelectedBookmarks();
    if (selecionados.size() > 1)
        return selecionados;
    if (!Cds->Active() || Cds->IsEmpty())
        return {};
    return {Cds->GetBookmark()};
}

QList<Bookmark> fLinhasEscolhidas(const ClientDataSet* Cds, const DBGrid* Grid)
{
    if (!Cds->Active() || Cds->IsEmpty())
        return {};
    const QList<Bookmark> selecionados = Grid->SelectedBookmarks();
    return selecionados.isEmpty() ? QList<Bookmark>{Cds->GetBookmark()} : selecionados;
}

QString fPerguntaExclusao(int iSelecionados)
{
    return iSelecionados <= 1
               ? QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")
               : QStringLiteral("Deseja realmente excluir ( Deletar ) os %1 registros selecionados ?").arg(iSelecionados);
}

void pExcluiSelecionados(ClientDataSet* Cds, DBGrid* Grid, bool bAplica)
{
    if (!Grid->hasFocus())
        Grid->setFocus();
    const QList<Bookmark> selecionados = Grid->SelectedBookmarks();
    const int quantos = int(selecionados.size());
    // A refusal leaves through Abort, so the caller's remaining steps do not run either.
    if (!Confirma(fPerguntaExclusao(quantos)))
        Abort();

    // Deletes the current row and, with bAplica, sends that deletion at once. If the server
    // reports errors or the call throws, the pending change is cancelled so the row does not stay
    // deleted only on the client.
    auto exclui = [Cds, bAplica] {
        Cds->Delete();
        if (!bAplica)
            return;
        try {
            if (Cds->ApplyUpdates(0) > 0)
                Cds->CancelUpdates();
        } catch (...) {
            Cds->CancelUpdates();
            throw;
        }
    };
    // Several rows selected: the question names them, and they are what goes,
    // even when the current row was left out of them (a Ctrl+click that
    // unselects a row makes it the current one).
    if (quantos <= 1) {
        exclui();
        return;
    }
    CursorEspera espera;
    Cds->DisableControls();
    // Runs on every way out, including the rethrow at the end, so the grid never stays frozen.
    const auto restaura = qScopeGuard([Cds, Grid] {
        Grid->ClearSelection();
        Cds->EnableControls();
    });
    std::exception_ptr recusa;
    for (Bookmark b : selecionados) {
        if (!Cds->BookmarkValid(b))
            continue;
        Cds->GotoBookmark(b);
        try {
            exclui();
        } catch (...) {
            // One refused row does not stop the others. If the second of three throws, the third
            // is still tried, and the first error kept is raised after the loop.
            if (!recusa)
                recusa = std::current_exception();
        }
    }
    if (recusa)
        std::rethrow_exception(recusa);
}

// --- Dates --------------------------------------------------------------------------------

void pDataCampoPicker(Field* Campo, QDateEdit* Picker, QLabel* LbData, QLabel* LbPadrao)
{
    if (Campo->IsNull()) {
        // The server's date is kept in the label's hint, so the server is asked only while that
        // hint is empty. A hint that does not read as a date falls back to the local date.
        if (Hint(LbPadrao).isEmpty())
            SetHint(LbPadrao, dateToStr(fDtaDBServer().date()));
        // The picker shows its prompt while it holds its lowest date.
        const QDate padrao = strToDate(Hint(LbPadrao)).value_or(QDate::currentDate());
        Picker->setSpecialValueText(kSelecione);
        Picker->setMinimumDate(padrao);
        Picker->setDate(padrao);
        return;
    }
    Picker->setSpecialValueText(QString());
    // The minimum left by an earlier null value must go before the date is set, or the picker
    // would raise an older date to that minimum.
    Picker->clearMinimumDate();
    Picker->setDate(Campo->AsDate());
    SetHint(LbData, dateToStr(Picker->date()));
}

void pValidaDataCampo(Field* Campo, const QString& sData)
{
    // This is what an empty date mask leaves once its outer blanks are trimmed; it means no date,
    // so the field becomes NULL.
    if (sData.trimmed() == QLatin1String("/  /")) {
        Campo->Clear();
        return;
    }
    try {
        // The text converted as the field's type reads it (not SetText: a
        // field's own text handler calls this function).
        Campo->SetAsString(sData);
    } catch (const AbortException&) {
        // A silent abort must pass through untouched and so is caught ahead of the general
        // handler, which shows a message and lets the caller go on.
        throw;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Operação abortada. Data inválida. Verifique !"));
    }
}

// --- Read-only looks -------------------------------------------------------------------------

void pHabMaskEdit(MaskEdit* Edit, bool bHabilita)
{
    SetReadOnlyLook(Edit, !bHabilita);
}

void pHabDBMemo(DBMemo* Memo, bool bHabilita)
{
    SetReadOnlyLook(Memo, !bHabilita);
}

void pHabDBEdit(DBEdit* Edit, bool bHabilita)
{
    SetReadOnlyLook(Edit, !bHabilita);
}

void pHabEdit(QLineEdit* Edit, bool bHabilita)
{
    SetReadOnlyLook(Edit, !bHabilita);
}

// A filled field can be edited only when iValor is above 0; an empty one also without it. With
// iValor 0 and a value present the edit is locked and the label shows; with iValor 5 the edit is
// open and the label hidden. bHabilita false locks it in each case.
void pHabDBEditLabel(DBEdit* Edit, QLabel* Label, qint16 iValor, bool bHabilita)
{
    // The field's value, not the text: an empty masked CPF shows its literals.
    const Field* f = Edit->field();
    const bool vazio = f ? f->AsString().trimmed().isEmpty() : Edit->text().isEmpty();
    pHabDBEdit(Edit, bHabilita && (iValor > 0 || vazio));
    Label->setVisible(iValor == 0);
}

int fItemIndex(const QWidget* Grupo)
{
    const QList<QRadioButton*> botoes = botoesRadio(Grupo);
    for (int i = 0; i < botoes.size(); ++i) {
        if (botoes[i]->isChecked())
            return i;
    }
    return -1;
}

void SetItemIndex(QWidget* Grupo, int iIndice)
{
    const QList<QRadioButton*> botoes = botoesRadio(Grupo);
    // An index out of range, -1 included, keeps the present choice; it does not clear the group.
    if (iIndice >= 0 && iIndice < botoes.size())
        botoes[iIndice]->setChecked(true);
}

// --- Parameter texts --------------------------------------------------------------------------

void pLerSQL_Where(int& iPosicao, QString& sValor, const QString& sTexto)
{
    // Reads one value ended by a semicolon, with iPosicao counted from 1. For "12;ABC;" position 1
    // gives "12" and moves to 4, then "ABC" and moves to 8. The next call finds no semicolon, so
    // it returns an empty value and leaves the position alone. A last value without its semicolon
    // is not read.
    sValor.clear();
    const qsizetype inicio = qMax(iPosicao, 1) - 1;
    const qsizetype fim = sTexto.indexOf(QLatin1Char(';'), inicio);
    if (fim < 0)
        return;
    sValor = sTexto.mid(inicio, fim - inicio);
    iPosicao = int(fim) + 2;
}

// --- Search panels ------------------------------------------------------------------------------

namespace {

// What the dataset's search was built from: module, field, kind, filter.
const char* const kPesquisaMontada = "vemoPesquisaMontada";

} // namespace

void pExecutaPesquisa(ClientDataSet* Cds, QComboBox* /*CmbCampos*/, QComboBox* CmbTipoPesquisa, QLineEdit* EdTexto)
{
    CursorEspera espera;
    if (EdTexto->text().isEmpty()) {
        EdTexto->setFocus();
        MsgBoxAbort(QStringLiteral("Digite o que deseja pesquisar."));
    }
    // The kind is part of the statement the server built: a kind changed
    // since then rebuilds it.
    const QVariantList montada = Cds->property(kPesquisaMontada).toList();
    // Without a noted statement the list is empty and the rebuild is skipped. The five entries are
    // module, field, kind, filter name and filter value.
    if (montada.size() == 5 && montada[2].toInt() != CmbTipoPesquisa->currentIndex()) {
        Cds->Close();
        fSetPesquisaModulo(qint16(montada[0].toInt()), montada[1].toString(), CmbTipoPesquisa->currentIndex(),
                           FiltroPesquisa{montada[3].toString(), montada[4].toLongLong()});
        // Noted only after the server accepted the new kind; if that call throws, the old kind
        // remains and the next search rebuilds again.
        Cds->setProperty(kPesquisaMontada, QVariantList{montada[0], montada[1], CmbTipoPesquisa->currentIndex(),
                                                        montada[3], montada[4]});
        Cds->FetchParams();
    }
    Cds->Close();
    // Bound after any FetchParams, since the text has to go into the parameters of the current
    // statement.
    if (Param* valor = Cds->params().FindParam(QStringLiteral("Pesq_Valor")))
        valor->value = EdTexto->text();
    fAbrePaginas(Cds, kLinhasPagina);
}

void pMontaPesquisa(ClientDataSet* Cds, qint16 iModulo, QComboBox* CmbCampos, QComboBox* CmbDisplayLabel,
                    QComboBox* CmbTipoPesquisa, const FiltroPesquisa& Filtro)
{
    CursorEspera espera;
    // CmbCampos holds field names at the same positions as the labels in CmbDisplayLabel, so the
    // index of the chosen label finds its field.
    const QString campo = CmbCampos->itemText(CmbDisplayLabel->currentIndex());
    Cds->Close();
    // The old note is dropped before the server call, so a failure cannot leave the dataset
    // described by a statement that was being replaced.
    Cds->setProperty(kPesquisaMontada, QVariant());
    fSetPesquisaModulo(iModulo, campo, CmbTipoPesquisa->currentIndex(), Filtro);
    Cds->setProperty(kPesquisaMontada,
                     QVariantList{iModulo, campo, CmbTipoPesquisa->currentIndex(), Filtro.nome, Filtro.valor});
    Cds->FetchParams();
}

void pPreparaPesquisa(ClientDataSet* Cds, qint16 iModulo, DBGrid* Grid, QComboBox* CmbCampos,
                      QComboBox* CmbDisplayLabel, QComboBox* CmbTipoPesquisa, const FiltroPesquisa& Filtro,
                      const QString& sCampoPadrao)
{
    CmbCampos->clear();
    CmbDisplayLabel->clear();
    QStringList colunas;
    for (const auto& f : Cds->Fields()) {
        // Tag 1 marks a searchable field. Both combos are filled in the same step, which keeps
        // their positions aligned for pMontaPesquisa.
        if (f->Tag() == 1) {
            CmbDisplayLabel->addItem(f->DisplayLabel());
            CmbCampos->addItem(f->FieldName());
        }
        if (f->Visible())
            colunas << f->FieldName();
    }
    Grid->SetColumns(colunas);
    if (CmbDisplayLabel->count() == 0)
        return;
    // A default label that no searchable field carries leaves no field chosen
    // and no statement built.
    CmbDisplayLabel->setCurrentIndex(CmbDisplayLabel->findText(sCampoPadrao, Qt::MatchExactly));
    if (CmbDisplayLabel->currentIndex() < 0)
        return;
    pMontaPesquisa(Cds, iModulo, CmbCampos, CmbDisplayLabel, CmbTipoPesquisa, Filtro);
}

// Creates the employee search form and hands it to the caller, who owns it and decides when to
// show it. A positive iCliente fills in the client beforehand: the number goes into the label's
// tag, the code and name into the edits. Controls are looked up by object name, and one that is
// not found is skipped.
std::unique_ptr<FormBase> fCriaPesquisaFuncionario(int iCliente, const QString& sCodigo, const QString& sNome)
{
    std::unique_ptr<FormBase> dlg = fCriaTela(QStringLiteral("TFrmPesquisaFuncionario"), QStringLiteral("Pesquisa Geral de Funcionários"));
    if (iCliente > 0) {
        if (auto* lb = dlg->findChild<QLabel*>(QStringLiteral("LbID_Cliente")))
            SetTag(lb, iCliente);
        if (auto* e = dlg->findChild<QLineEdit*>(QStringLiteral("EdID_Cliente")))
            e->setText(sCodigo);
        if (auto* e = dlg->findChild<QLineEdit*>(QStringLiteral("EdNome_Empresa")))
            e->setText(sNome);
    }
    return dlg;
}

} // namespace vemo
