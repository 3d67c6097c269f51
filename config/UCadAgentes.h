#pragma once
// TFrmCadAgentes: a risk agent (module 108) of the group being edited in
// TFrmCadRiscos, with its lists: possible health damages, proposed control
// measures, exams asked of exposed workers (edited in TFrmCadAge_Exames) and
// the conclusions for the programme documents. The lists work on the saved
// agent: a list button on a new agent saves it first.

#include "core/UCadastro.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;

class TFrmCadAgentes : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadAgentes(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBEdit* DBEdcodFatRis;
    QLabel* LbObrigatorio; // "*" beside the code while it is required
    QLineEdit* EdCodGrupo;
    QLineEdit* EdNomeGrupo;
    DBLookupComboBox* CmbUniMedida;
    QLabel* LbCadastroUnidade;
    DBEdit* DBEdLimite_Tolerancia;
    DBIndexComboBox* CmbTipo_Limite;
    DBEdit* DBEdNivel_Acao;
    DBCheckBox* DBCkbPontos_Avaliacao;
    DBCheckBox* DBCkbPPRA;
    DBCheckBox* DBCkbLTCAT;
    DBCheckBox* DBCkbPCMSO;
    DBCheckBox* DBCkbASO;
    DBCheckBox* DBCkbPPP;
    DBCheckBox* DBCkbS2240;
    DBCheckBox* DBCkbtabeSocial;
    DBCheckBox* DBCkbStatus;
    QTabWidget* PgcAgente; // 0 legal frameworks (hidden), 1 damages, 2 measures, 3 exams, 4 conclusions

    // A list page: its dataset, grid and buttons.
    struct Lista {
        ClientDataSet* Cds = nullptr;
        DBGrid* Grid = nullptr;
        QPushButton* BtnIncluir = nullptr;
        QPushButton* BtnEditar = nullptr;
        QPushButton* BtnExcluir = nullptr;
    };
    Lista Danos;
    Lista Medidas;
    Lista Exames;
    ClientDataSet* CdsAge_EnqLegais;
    ClientDataSet* CdsAge_Ad;
    ClientDataSet* CdsUniMedida;
    DBMemo* DBMemoConc_PPRA;
    DBMemo* DBMemoConc_LTCAT;
    DBMemo* DBMemoConc_PCMAT;
    DBMemo* DBMemoRec_PCMSO;
    DBCheckBox* DBCkbTipo_RecPCMSO;

    void BtnIncluirClick(Lista& L);
    void BtnEditarExameClick();
    void BtnExcluirClick(Lista& L);
    void LbCadastroUnidadeClick();
    // Opens the page's list for the agent (page 1 to 4).
    void pMudaPagina(int iPagina);

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pAntesConfirmar() override;
    void pRegistroGravado() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    int IdAgente() const; // -1 while not saved
    void pAbreLista(ClientDataSet* Cds);
    void pHabBotoes();
    void pCodigoObrigatorio();
    void pCarregaUnidade(bool bTodas);
    // An empty conclusions row being added is not kept.
    void pDescartaConclusaoVazia();
    Lista pCriaLista(const char* sNome, const QString& sTitulo, const char* sProvedor, bool bEditar);
};

} // namespace vemo
