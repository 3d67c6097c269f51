#pragma once
// TFrmPesquisa and fPesquisar: the one search and pick dialog of the program.
//
// A caller hands it a module id, that module's client dataset and, to narrow
// the search, one of the module's filters the server knows by name; the user
// chooses a searchable field (a field whose Tag is 1), a match kind and a
// text; the server points the module's provider at that search (the text a
// bound value) and the dataset is reopened. The user can include, edit
// and delete through the module dispatcher without leaving the dialog, and
// confirms one row (it stays the dataset's current row) or, in multi-select
// mode, several rows, which are also copied into TDM1::CdsTmp.

#include "UPesquisaServidor.h"

#include "platform/ui/FormBase.h"

#include <QColor>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;

// Text colours of module rows.
inline QColor clRed() { return QColor(0xFF, 0x00, 0x00); }
inline QColor clBlue() { return QColor(0x00, 0x00, 0xFF); }
inline QColor clMaroon() { return QColor(0x80, 0x00, 0x00); }
inline QColor clPurple() { return QColor(0x80, 0x00, 0x80); }
inline QColor clGray() { return QColor(0x80, 0x80, 0x80); }
inline QColor clMedGray() { return QColor(0xA0, 0xA0, 0xA4); }

// The colour of a client row (module 24): Bloqueado 0 red, else Atendimento
// 1 blue, else Status_CC 1 maroon; invalid for the default. A NULL reads 0.
QVariant fCorCliente(const ClientDataSet& Cds, int iLinha);
// Whether the dataset has a field Status whose text in the row is "1".
bool fStatusInativo(const ClientDataSet& Cds, int iLinha);
// The colour of a row of the dialog's grid: clients as fCorCliente;
// employees (160, 161) Status "1" grey, else dismissed (Dta_Demissao set)
// red, else Afastado "0" maroon, else Obito "0" purple, else Cobrar "1"
// blue; any other module medium grey for Status "1".
QVariant fCorLinhaPesquisa(qint16 iModulo, const ClientDataSet& Cds, int iLinha);

class TFrmPesquisa : public FormBase {
    Q_OBJECT
public:
    explicit TFrmPesquisa(QWidget* parent = nullptr);

    QLabel* LbPesquisarPor;
    QComboBox* CmbDisplayLabel;
    QComboBox* CmbCampos; // hidden: the field names of CmbDisplayLabel's labels
    QLabel* LbTipo_Pesquisa;
    QComboBox* CmbTipoPesquisa;
    QLabel* LbPesquisa;
    QLineEdit* EdTextoPesquisa;
    // Hidden; Enter in the search text. Its Tag keeps the rights check: -1 not
    // decided yet, 0 allowed, 1 refused.
    QPushButton* BtnPesquisa;
    QLabel* LbQtdeRegistros;
    QPushButton* BtnIncluir;
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    DataSource* DsPesquisa;
    DBGrid* DBGridPesquisa; // Tag 1 in multi-select mode

    // The caller's filter of the searches.
    FiltroPesquisa Filtro;

    // Points the module's provider at the search of the chosen field by the
    // chosen kind.
    void pSetPesquisaFrm();
    // Edit and Delete follow Include and the rows; the row count.
    void pHabBtnsManPesquisa();

    void BtnPesquisaClick();
    // Include, Edit and Delete share it; the button pressed decides.
    void BtnIncluirClick(QPushButton* Sender);
    void BtnOkClick();
    void CmbDisplayLabelChange();

private:
    ClientDataSet* dataSet() const;
    bool temLinhas() const;
    int m_tipoMontado = -1; // the kind of the search the provider holds
};

// Moves the grid's column whose title is sRotulo to the first position (a
// search field chosen).
void pColunaPrimeiro(DBGrid* Grid, const QString& sRotulo);

// Opens the dialog over CdsPesquisa for module iModulo and returns its modal
// result (1 confirmed, 2 cancelled). Filtro narrows every search (no name:
// the module's own condition), sCampoPadrao is the label selected at start,
// sCaption follows "Vemo® q5 - Pesquisa - ". iManutencao 0 makes the dialog
// read-only (" (Somente Consulta)*", Include disabled); iSemEdicao 0 lets the
// grid's cells be edited; iSelecaoUnica 0 turns multi-select on. sTexto, when
// given, is searched in the default field before the dialog shows.
int fPesquisar(qint16 iModulo, ClientDataSet* CdsPesquisa, const FiltroPesquisa& Filtro, const QString& sCampoPadrao,
               const QString& sCaption, qint16 iManutencao, qint16 iSemEdicao, qint16 iSelecaoUnica,
               const QString& sTexto = QString());

// The iManutencao of a search over a general register opened outside the
// main menu: 0 (consult only) when the setting "CA_CadGeral" forbids
// changing the registers there (stored 0), else 1.
qint16 fManutencaoCadGeral();

} // namespace vemo
