#pragma once
// The search window of tool packages: the user picks a searchable field of
// a client dataset (a field whose Tag is 1), a match kind and a text; the
// application server builds the search of the field by the kind under the
// caller's filter (the text a bound value), the window opens the dataset and
// lets the user choose one row, or several.

#include "core/UPesquisaServidor.h"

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

class TFrmPesquisa : public FormBase {
    Q_OBJECT
public:
    explicit TFrmPesquisa(QWidget* parent = nullptr);

    QComboBox* CmbDisplayLabel;
    QComboBox* CmbCampos; // hidden: the field names, item for item
    QComboBox* CmbTipoPesquisa;
    QLineEdit* EdTextoPesquisa;
    QLabel* LbPesquisa;
    QPushButton* BtnPesquisa; // hidden; Enter in the search text
    QPushButton* BtnIncluir;
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    DataSource* DsPesquisa;
    DBGrid* DBGridPesquisa; // Tag 1 in multiple-selection mode
    QLabel* LbQtdeRegistros;

    // The caller's filter of the searches.
    FiltroPesquisa Filtro;

    // Points the provider at the search of the selected field by the
    // selected kind.
    void pSetPesquisaFrm();
    void pHabBtnsManPesquisa();

private:
    void montaPesquisa(int iTipoPesquisa);
    int m_tipoMontado = -1; // the kind of the search the provider holds
    ClientDataSet* dataSet() const;
    void pesquisa();
    void campoMudou();
    void incluir();
    void confirma();
};

// Opens the search window over the dataset and returns its modal result
// (1 confirmed, 2 cancelled). Only the client companies (module 24) are
// searched on the server from a package. A text that trims to "*" lists
// every row. The dataset stays on the chosen row; in multiple-selection mode
// (bSelecaoUnica 0) the chosen rows are also copied into DM1->CdsTmp.
// Include allowed 0 makes the window search-only.
int fPesquisar(qint16 iModulo, ClientDataSet* CdsPesquisa, const FiltroPesquisa& Filtro, const QString& sCampoPadrao,
               const QString& sCaption, qint16 iIncluir, qint16 iReadOnly, qint16 iSelecaoUnica);

} // namespace vemo::packs
