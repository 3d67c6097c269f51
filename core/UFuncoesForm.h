#pragma once
// Small routines that the forms use around their client datasets, grids and
// edit controls: opening a module's dataset on one record, emptying and
// reopening datasets, filling a combo box, grid columns, selecting and
// deleting several rows, date pickers bound to date fields, read-only looks,
// the reader of ";"-terminated parameter texts, and the search panel that
// many forms embed (field to search, match kind, search text).
//
// Searches compare as users expect, ignoring case and accents: the server
// builds the statement from the module's field, the kind and a filter it
// knows by name (fSetPesquisaModulo), and the text typed is always the value
// of the statement's parameter, never part of the SQL text.

#include "UPesquisaServidor.h"

#include "platform/data/ClientDataSet.h"

#include <QString>
#include <QVariant>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace vemo {

class FormBase;

class DBEdit;
class DBGrid;
class DBMemo;
class MaskEdit;

// Match kinds of the search panels ("Tipo da Pesquisa").
enum TipoPesquisa : int {
    tpIniciais = 0,      // "Pelas Iniciais": begins with
    tpQualquerParte = 1, // "Em qualquer parte do texto": contains
    tpExata = 2,         // "Exata"
};

// The items of a match-kind box, in the order of TipoPesquisa.
QStringList fItensTipoPesquisa();

// --- Datasets ---------------------------------------------------------------------------

// Points the dataset at one record of module iModulo and, with bAbreForm,
// opens the module's record form on it. When the dataset has no parameters,
// or its first one is not named sCampo, the module's provider is first pointed
// at "sCampo = :sCampo" (no join text) and the parameters fetched. Then the
// dataset is reopened with its first parameter at vID (an id, or a code such
// as a bank's); with bAbreForm and at
// least one row, pManutencaoModulo(iModulo, 1).
void pAbreCadastro(ClientDataSet* Cds, qint16 iModulo, const QVariant& vID, const QString& sCampo, bool bAbreForm);
// When open: empties it; then clears its filter text, switches filtering
// off, clears its field definitions and closes it.
void pFechaCDSTmp(ClientDataSet* Cds);
// Before an apply: a saved row whose key (one of sCampos: a detail row's
// own key, such as an instalment's days) was changed is logged as that row
// deleted and a new one inserted with its values, the deletes ahead of the
// inserts. The server changes no row's key; this way the change is saved,
// in the same apply, even when two rows swap their keys.
void pRegravaChavesAlteradas(ClientDataSet* Cds, const QStringList& sCampos);
// Closes and opens the dataset with the hourglass cursor.
void pReabreDataSet(ClientDataSet* Cds);
// Opens a closed module dataset empty: its first parameter at "-1" (a key no
// record has; the parameters are fetched first when it has none). An open
// dataset is left as it is.
void pAbreVazio(ClientDataSet* Cds);
// Clears the combo's items, filters TDM1::CdsTmp by sFiltro (filtering on;
// pFechaCDSTmp switches it off) and adds the Descricao of each of its rows,
// from the first.
void pPreencheCombo(const QString& sFiltro, QComboBox* Combo);
// The grid's columns: every visible field, in field order, titled by its
// display label.
void pColunasGrid(ClientDataSet* Cds, DBGrid* Grid);

// --- Multi-select grids -------------------------------------------------------------------

// Selects every row of the grid's dataset (display updates suspended meanwhile).
void pSelecionaTodos(DBGrid* Grid);
// Asks, then deletes the selected rows (or the current one): with at most
// one row selected "Deseja realmente excluir ( Deletar ) este registro ?",
// else "Deseja realmente excluir ( Deletar ) os N registros selecionados ?";
// No ends the action silently. With at most one row selected only the
// current row goes; else every selected row, in selection order (the current
// row too only when it is among them), and the selection is cleared. With bAplica each
// deletion is applied at once, alone (no error allowed): a refused one
// (reported by the apply, or raised by the dataset's reconcile handler)
// cancels all the dataset's pending updates, so its row comes back, and the
// other rows still go; the first refusal is raised once every row was tried.
void pExcluiSelecionados(ClientDataSet* Cds, DBGrid* Grid, bool bAplica);
// The question of deleting iSelecionados selected rows (at most one: the
// current row).
QString fPerguntaExclusao(int iSelecionados);
// The rows pExcluiSelecionados deletes, in its order: the selected rows, or
// the current row alone (an empty list when the dataset has none).
QList<Bookmark> fLinhasExcluidas(const ClientDataSet* Cds, const DBGrid* Grid);
// The rows a list takes from a grid that selects several: every selected
// row, in the view's order, or the current row alone when none is selected
// (an empty list when the dataset has none).
QList<Bookmark> fLinhasEscolhidas(const ClientDataSet* Cds, const DBGrid* Grid);

// --- Dates --------------------------------------------------------------------------------

// A date picker over a date field. A null field: the default-date label's
// hint gets the server's date (only when it is empty) and the picker holds
// that date showing the prompt "Selecione »" (the date is its lowest while
// the prompt shows). Else the picker shows the field's date and the
// shown-date label's hint keeps it as text.
void pDataCampoPicker(Field* Campo, QDateEdit* Picker, QLabel* LbData, QLabel* LbPadrao);
// Assigns a typed date to the field: the empty mask "/  /" clears it; a text
// that is not a date shows "Operação abortada. Data inválida. Verifique !"
// and leaves the field as it was (the caller goes on). A field's OnSetText
// may call it.
void pValidaDataCampo(Field* Campo, const QString& sData);

// --- Read-only looks -------------------------------------------------------------------------

// Editable: a tab stop, the window colour, writable; else the read-only look.
void pHabMaskEdit(MaskEdit* Edit, bool bHabilita);
void pHabDBMemo(DBMemo* Memo, bool bHabilita);
void pHabDBEdit(DBEdit* Edit, bool bHabilita);
void pHabEdit(QLineEdit* Edit, bool bHabilita);
// The edit is editable when bHabilita holds and either iValor is above 0 or
// the edit is empty; the label shows exactly when iValor is 0.
void pHabDBEditLabel(DBEdit* Edit, QLabel* Label, qint16 iValor, bool bHabilita);

// The item index of a radio group (a group box of radio buttons): the
// position of its checked button among its radio buttons, -1 when none.
int fItemIndex(const QWidget* Grupo);
void SetItemIndex(QWidget* Grupo, int iIndice);

// --- Parameter texts --------------------------------------------------------------------------

// Reads the next value of a text of values each closed by ";": from the
// 1-based position to the next ";", which the position then moves past. When
// no ";" remains the value is empty and the position stays.
void pLerSQL_Where(int& iPosicao, QString& sValor, const QString& sTexto);

// --- Search panels ------------------------------------------------------------------------------

// Runs the search: with the hourglass cursor; an empty text focuses the edit
// and aborts with "Digite o que deseja pesquisar."; a kind other than the
// one the search was built with (pMontaPesquisa) rebuilds it; then the
// dataset is reopened with the text as typed and reads its first page
// (fAbrePaginas). CmbCampos is not used.
void pExecutaPesquisa(ClientDataSet* Cds, QComboBox* CmbCampos, QComboBox* CmbTipoPesquisa, QLineEdit* EdTexto);
// Rebuilds the dataset's search for the field chosen in CmbDisplayLabel (its
// name at the same position of CmbCampos) and the kind, under the filter
// (fSetPesquisaModulo), closes the dataset and fetches its parameters.
void pMontaPesquisa(ClientDataSet* Cds, qint16 iModulo, QComboBox* CmbCampos, QComboBox* CmbDisplayLabel,
                    QComboBox* CmbTipoPesquisa, const FiltroPesquisa& Filtro);
// Prepares a search panel over the dataset: the searchable fields (Tag 1)
// fill CmbDisplayLabel (display labels) and CmbCampos (names), the visible
// fields become the grid's columns; when any field is searchable the default
// label is selected and the search built (pMontaPesquisa).
void pPreparaPesquisa(ClientDataSet* Cds, qint16 iModulo, DBGrid* Grid, QComboBox* CmbCampos,
                      QComboBox* CmbDisplayLabel, QComboBox* CmbTipoPesquisa, const FiltroPesquisa& Filtro,
                      const QString& sCampoPadrao);

// The employee search dialog, made by its class name (refused when this
// version has none); with iCliente above 0 the company the opener shows (its
// id, code and name) is handed to it. The opener shows it, reads the chosen
// row of DM1->CdsCli_Funcionarios and releases it.
std::unique_ptr<FormBase> fCriaPesquisaFuncionario(int iCliente, const QString& sCodigo, const QString& sNome);

} // namespace vemo
