#pragma once
// The common controls of the record forms, beside the data-aware controls
// of the platform (DBEdit, DBMemo, DBCheckBox, DBIndexComboBox for fixed
// lists stored as an index, DBRadioGroup, DBLookupComboBox, DBGrid):
//
// - DBDataPicker: a date picker bound to a date field that shows
//   "Selecione »" while the field is empty;
// - pListaEscolha: a lookup list that can only be chosen from and loads its
//   whole list when first dropped down;
// - pLigaCodigo: a code edit holding the id of a related catalogue row, with
//   the related name beside it and a "Pesquisar" link to the search dialog;
// - pCtrlASelecionaTodos: Ctrl+A selects every row of a grid (memos select
//   their whole text on Ctrl+A by themselves).
//
// The read-only look is pHabDBEdit and its twins (UFuncoesForm.h), the
// multi-row delete of detail lists pExcluiSelecionados (UFuncoesForm.h).

#include "UPesquisaServidor.h"

#include "platform/ui/Widgets.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>


namespace vemo {

class ClientDataSet;
class DataAwareControl;
class DataSource;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class Field;
class FieldLink;

// The text of a date picker whose date is empty.
QString fTextoSelecione(); // "Selecione »"
// The refusal of a date that does not exist, with the date typed.
QString fMsgDataInexistente(const QString& sData);

// The integer of a row's field; iPadrao when there is no dataset, it is
// closed, has no row (and none being inserted) or the field is null.
int fInteiroCampo(const ClientDataSet* Cds, const char* sCampo, int iPadrao = 0);
// The value of a row's field; a null QVariant in the same cases.
QVariant fValorCampo(const ClientDataSet* Cds, const char* sCampo);

// A date picker over a date field. An empty date shows "Selecione »", also
// while the picker has the focus: a date it shows is a date it has stored.
// A date is typed digit by digit over what the picker shows, as its mask lays
// it out (platform/ui/DateTyping.h): over an empty picker (which starts from the
// server's date) or a filled one, the separators skipped; Backspace erases
// the digit before the cursor. Each whole date typed is stored
// at once; the date shown is stored also when typing ends (Enter, leaving the
// picker) on the very date the picker started from. The arrows, Page Up and
// Down step the section at the cursor (from the server's date when empty).
// The calendar of an empty picker opens on the server's month, any day can
// be picked and is stored, and closing it without a pick leaves the field
// empty. A date the user picks or types puts the row in edit and is stored at
// once; the Delete key shows "Selecione »" again, puts the row in edit and
// clears the field. A text left with every digit erased empties the field.
// A date that does not exist or is incomplete (31/02/1980, 1 /03/1990), left
// or confirmed with Enter, is refused with fMsgDataInexistente and the field
// keeps the date it had when the picker was entered.
class DBDataPicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DBDataPicker(QWidget* parent = nullptr);

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    QString dataField() const;
    void setDataField(const QString& name);
    Field* field() const;
    // Whether it shows "Selecione »".
    bool Vazio() const { return m_vazio; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The arrows and the wheel step a section of the date the picker holds.
    void stepBy(int steps) override;

private:
    void refresh();
    void mostraVazio(bool vazio);
    void alterada(const QDate& data);
    // An empty, editable picker about to be edited shows the server's date
    // (nothing stored yet); true when it was empty.
    bool saiDoVazio();
    // Stores the date shown when the field is still empty and the picker
    // was edited.
    void guardaMostrada();
    // The text typed, checked when the edit ends (Enter, leaving the
    // picker): a whole date is stored, a text without digits empties the
    // field, and a date that does not exist or lacks a digit is refused: the
    // field gets its date of the entry back and the refusal is shown. False
    // when nothing was refused.
    bool recusaDataInexistente();

    FieldLink* m_link;
    QVariant m_entrada; // the field's value when the picker was entered
    QDate m_padrao; // the server's date, read once
    bool m_vazio = true;
    bool m_carregando = false;
};

// A lookup list that can only be chosen from: typing is ignored, the Delete
// key clears the field, and dropping it down loads the whole list through
// pCarrega while the list dataset is closed or holds at most one row (before
// that it holds only the current value).
void pListaEscolha(DBLookupComboBox* Lista, std::function<void()> pCarrega);

// A code lookup of a record form.
struct CodigoPesquisa {
    DBEdit* Edit = nullptr;       // bound to the id field of the form's row
    QWidget* Nome = nullptr;      // shows the related name (a label or a read-only edit)
    QLabel* Pesquisar = nullptr;  // the "Pesquisar" link; null: none
    QString sSQL;                 // the name's query, the id follows ("SELECT Descricao FROM T WHERE ID_T = ")
    QString sCampoNome;           // the column of the query holding the name
    // The search dialog: the related module, its dataset's id and name
    // fields, the filter of its searches, the default search field and the
    // title.
    qint16 iModulo = 0;
    QString sCampoID;
    QString sCampoDescricao;
    FiltroPesquisa Filtro;
    QString sCampoPadrao;
    QString sTitulo;
    // After a choice in the search dialog, with the chosen row (before the
    // related dataset is closed): what else the row brings (a state, ...).
    std::function<void(ClientDataSet&)> pEscolhido;
    // The whole related row by its id (the id follows, as in sSQL): a code
    // typed and found brings what a choice brings, pEscolhido running on
    // this row. Empty: a typed code brings its name only.
    QString sSQLLinha;
};

// Wires a code lookup: leaving the edit looks the id up (pSaiCodigo), Enter
// moves to the next control, and the link opens the search dialog on the
// related module (pPesquisaCodigo).
void pLigaCodigo(const CodigoPesquisa& Codigo);
// Leaving the code edit: the id the field holds is looked up
// (fPesquisaCodigoDBEdit: an id that does not exist is refused with "Código
// não encontrado. Favor digitar novamente!"); with sSQLLinha its row brings
// what a choice brings (pEscolhido). A text that is no id (a name
// typed where the code goes) never reaches a statement: the search dialog
// opens on it as "Pesquisar" does; when nothing is chosen there the edit
// shows the stored code again and the focus stays with "Digite o código
// (somente números) ou escolha-o em "Pesquisar".". Nothing happens while the
// edit's search dialog is open (the edit losing the focus to it).
void pSaiCodigo(const CodigoPesquisa& Codigo);
// The search dialog on the related module, searching sTexto first when given;
// on OK the row goes to edit, takes the chosen id and shows the chosen name
// (pEscolhido runs), and the related module's dataset is closed again.
// Returns whether a row was chosen.
bool pPesquisaCodigo(const CodigoPesquisa& Codigo, const QString& sTexto);
// Shows the name of the id the row holds (on show; no message when none).
void pMostraCodigo(const CodigoPesquisa& Codigo);

// A value chosen elsewhere (in the search dialog) written into the field of a
// data-aware control: the row goes into edit (its rights checked), the field
// takes the value and the control shows it. Returns whether it was written.
bool fEscreveCampo(DataAwareControl* Controle, const QVariant& Valor);

// Enter in an edit whose exit check must run while the focus stays in it:
// the focus goes to the next control and back, so leaving runs the check
// as leaving by Tab does (a change already checked is not checked again).
void pEnterSaiEVolta(QLineEdit* Edit);
// Consumes Enter in each edit and runs pEnterSaiEVolta instead.
void pLigaEnterSaiEVolta(std::initializer_list<QLineEdit*> Edits);
// Enter in the edit moves to the next control, as Tab does (leaving runs the
// edit's own exit check, which may keep the focus there).
void pLigaEnterProximo(QLineEdit* Edit);

// Ctrl+A selects every row of the grid (pSelecionaTodos).
void pCtrlASelecionaTodos(DBGrid* Grid);

// A lookup combo over its list: the key and the shown column.
DBLookupComboBox* fLigaLista(DBLookupComboBox* Combo, ClientDataSet* Lista, const char* sChave, const char* sNome);

// A control with its label above it on a grid of labelled controls (the
// label's row 2 * iLinha, the control's 2 * iLinha + 1); data-aware
// controls are bound to the field of Ds when one is given.
template <class W>
W* fCampoGrade(QWidget* Pai, QGridLayout* Grade, const char* sRotulo, const QString& sTexto, const char* sNome,
               DataSource* Ds, const char* sCampo, int iLinha, int iColuna, int iColunas = 1)
{
    Grade->addWidget(MakeLabel(Pai, sRotulo, sTexto), 2 * iLinha, iColuna, 1, iColunas);
    W* c = MakeNamed<W>(Pai, sNome);
    Grade->addWidget(c, 2 * iLinha + 1, iColuna, 1, iColunas);
    if constexpr (requires { c->setDataSource(Ds); }) {
        if (Ds) {
            c->setDataSource(Ds);
            c->setDataField(QString::fromLatin1(sCampo));
        }
    }
    return c;
}
// A read-only data-aware edit on such a grid: the read-only look, no focus;
// iLargura > 0 caps its width.
DBEdit* fCampoLeitura(QWidget* Pai, QGridLayout* Grade, const char* sRotulo, const QString& sTexto, const char* sNome,
                      DataSource* Ds, const char* sCampo, int iLinha, int iColuna, int iColunas, int iLargura);

} // namespace vemo
