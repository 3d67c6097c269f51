#pragma once
// The search window of tool packages: the user picks a searchable field of
// a client dataset (a field whose Tag is 1), a match kind and a text; the
// window points the provider at the condition on the application server,
// opens the dataset and lets the user choose one row, or several.

#include "platform/ui/FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {
class ClientDataSet;
class DataSource;
class DBGrid;
} // namespace vemo

namespace vemo::packs {

// Match kinds of CmbTipoPesquisa, numbered as the program's.
enum TipoPesquisa { tpIniciais = 0, tpQualquerParte = 1, tpExata = 2 };

// The search statement for field sCampo of module iModulo: the base
// condition, then the program's search comparison (fComparaPesquisa: case
// and accents ignored, the text a bound value) of the column (qualified for
// modules 7, 15, 145, 155 and 161) with the parameter named after the field,
// LIKE or, for an exact search, "=", and " ORDER BY " and the field. Module
// 15's description also compares the occupation's name with the parameter
// Nom_CBO.
QString fSQLPesquisaFrm(qint16 iModulo, const QString& sCondicao, const QString& sCampo, int iTipoPesquisa);

// The value searched for: the text with "%" after it (initials), around it
// (anywhere) or as it is (exact); a text that trims to "*" searches "%".
QString fValorPesquisa(const QString& sTexto, int iTipoPesquisa);

class TFrmPesquisa : public FormBase {
    Q_OBJECT
public:
    explicit TFrmPesquisa(QWidget* parent = nullptr);

    QComboBox* CmbDisplayLabel;
    QComboBox* CmbCampos; // hidden: the field names, item for item
    QComboBox* CmbTipoPesquisa;
    QLineEdit* EdTextoPesquisa;
    QLabel* LbPesquisa; // its hint holds the base condition
    QPushButton* BtnPesquisa; // hidden; Enter in the search text
    QPushButton* BtnIncluir;
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    DataSource* DsPesquisa;
    DBGrid* DBGridPesquisa; // Tag 1 in multiple-selection mode
    QLabel* LbQtdeRegistros;

    // Points the provider at the search of the selected field.
    void pSetPesquisaFrm();
    void pHabBtnsManPesquisa();

private:
    ClientDataSet* dataSet() const;
    void pesquisa();
    void campoMudou();
    void incluir();
    void confirma();
};

// Opens the search window over the dataset and returns its modal result
// (1 confirmed, 2 cancelled). The dataset stays on the chosen row; in
// multiple-selection mode (bSelecaoUnica 0) the chosen rows are also copied
// into DM1->CdsTmp. Include allowed 0 makes the window search-only.
int fPesquisar(qint16 iModulo, ClientDataSet* CdsPesquisa, const QString& sCondicao, const QString& sCampoPadrao,
               const QString& sCaption, qint16 iIncluir, qint16 iReadOnly, qint16 iSelecaoUnica);

} // namespace vemo::packs
