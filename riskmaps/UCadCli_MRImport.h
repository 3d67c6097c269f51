#pragma once
// TFrmCadCli_MRImport: imports sectors (environments) and functions
// (positions), with their exposures, from another map of the client into
// the map being elaborated. The user picks the source map, ticks sectors
// and their functions and the options; the server imports the whole
// selection in one call (fImport_MRSelecao) and the window closes with OK.

#include "platform/ui/FormBase.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemo {

// The options both import assistants offer: the risks' group ("Riscos") and
// the functions' ("Funções"), every box ticked and "Cadastro Geral" chosen.
struct OpcoesImportacaoTela {
    QGroupBox* GrbRiscos = nullptr;
    QGroupBox* GrbFuncoes = nullptr;
    QCheckBox* CkbRis_MedControle = nullptr;
    QRadioButton* RbtnRis_ConcMapRisco = nullptr;
    QRadioButton* RbtnRis_ConcCadGeral = nullptr;
    QCheckBox* CkbFun_GHE = nullptr;
    QCheckBox* CkbFun_CBO = nullptr;
    QCheckBox* CkbFun_Ambiente = nullptr;
    QCheckBox* CkbFun_MedControle = nullptr;
    QCheckBox* CkbFun_GFIP = nullptr;
};
OpcoesImportacaoTela fOpcoesImportacao(QWidget* Pai);
// The read-only code and name of the client whose maps lend their rows.
void pCriaClienteImportacao(QWidget* Pai, int iID_Cliente, QLineEdit*& EdCod, QLineEdit*& EdNome);
// A ticked option box.
QCheckBox* fOpcaoImportacao(QWidget* Pai, const char* sNome, const QString& sTexto);

class ClientDataSet;
class DBGrid;
class DBLookupComboBox;

class TFrmCadCli_MRImport : public FormBase {
    Q_OBJECT
public:
    // The map being elaborated, its client, its survey and the survey
    // place's name (the caption's).
    TFrmCadCli_MRImport(int iID_MapRisco, int iID_Cliente, int iLevantamento, const QString& sLocal,
                        QWidget* parent = nullptr);

    QLineEdit* EdCod_Cliente;
    QLineEdit* EdNome_Cliente;
    DBLookupComboBox* DBLkpCmbLocalLev;
    DBGrid* DBGridSetores;
    QCheckBox* CkbSetores;
    QTabWidget* PgcImport;
    DBGrid* DBGridFuncoes;
    QCheckBox* CkbFuncoes;
    QCheckBox* CkbRis_MedControle;
    QRadioButton* RbtnRis_ConcMapRisco;
    QRadioButton* RbtnRis_ConcCadGeral;
    QCheckBox* CkbSet_GHE;
    QCheckBox* CkbSet_Ambiente;
    QCheckBox* CkbSet_MedControle;
    QCheckBox* CkbSet_RecPCMSO;
    QCheckBox* CkbFun_GHE;
    QCheckBox* CkbFun_CBO;
    QCheckBox* CkbFun_Ambiente;
    QCheckBox* CkbFun_MedControle;
    QCheckBox* CkbFun_GFIP;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    ClientDataSet* CdsLocais;
    ClientDataSet* CdsSetores;
    ClientDataSet* CdsFuncoes;

    // The source map chosen in its list.
    void pEscolheMapa();
    // A click in the tick column of a list.
    void pAlternaSetor();
    void pAlternaFuncao();
    void pTodosSetores(bool bMarca);
    void pTodosFuncoes(bool bMarca);
    void BtnConfirmarClick();

private:
    void pSetorAtual();
    void pMarcaFuncoes(int iSetor, int iStatus);

    int m_mapa = 0;
    int m_levantamento = 0;
    QVariant m_origem;
    bool m_marcando = false;
};

} // namespace vemo
