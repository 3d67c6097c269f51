#pragma once
// TFrmCadCli_MRImportFun: imports functions (positions), with their
// exposures, from the client's maps into the environment selected in the
// elaboration editor. The user searches functions by name across the
// client's maps (fPesq_MRFuncao), collects the wanted ones in the selection
// (a function once, whatever its map or sector) and confirms; the server
// imports the whole selection in one call (fImport_MRFuncoesSelecao) and the
// window closes with OK.

#include "platform/ui/FormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DBGrid;

class TFrmCadCli_MRImportFun : public FormBase {
    Q_OBJECT
public:
    // The map being elaborated, its client, its survey and the editor's
    // current environment (id and description).
    TFrmCadCli_MRImportFun(int iID_MapRisco, int iID_Cliente, int iLevantamento, int iID_Setor,
                           const QString& sSetor, QWidget* parent = nullptr);

    QLineEdit* EdCod_Cliente;
    QLineEdit* EdNome_Cliente;
    QLineEdit* EdTextoPesquisa;
    QComboBox* CmbTipoPesquisa;
    DBGrid* DBGridFuncoes;
    QLabel* LbSel_Registro;
    QLabel* LbSel_Todos;
    QLabel* LbRem_Registro;
    QLabel* LbRem_Todos;
    QTabWidget* PgcImportFun;
    DBGrid* DBGridFun_Selecionadas;
    QCheckBox* CkbRis_MedControle;
    QRadioButton* RbtnRis_ConcMapRisco;
    QRadioButton* RbtnRis_ConcCadGeral;
    QCheckBox* CkbFun_GHE;
    QCheckBox* CkbFun_CBO;
    QCheckBox* CkbFun_Ambiente;
    QCheckBox* CkbFun_MedControle;
    QCheckBox* CkbFun_GFIP;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    ClientDataSet* CdsFuncoes;
    ClientDataSet* CdsFun_Selecionadas;

    // Enter in the search text.
    void pPesquisa();
    // "Adicionar »" (bTodos false) and "Todos »".
    void pAdiciona(bool bTodos);
    // "« Remover" (bTodos false) and "« Todos".
    void pRemove(bool bTodos);
    void BtnConfirmarClick();

protected:
    void done(int r) override;

private:
    void pAdicionaAtual();
    void pHabLinks();

    int m_mapa = 0;
    int m_cliente = 0;
    int m_levantamento = 0;
    int m_setor = 0;
};

} // namespace vemo
