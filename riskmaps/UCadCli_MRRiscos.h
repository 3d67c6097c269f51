#pragma once
// TFrmCadCli_MRRiscos: one risk of a position (or of a homogeneous exposure
// group) evaluated in the elaboration editor: the survey data of its agent
// (evaluation kind, intensity, unit, instrument, technique, tolerance limit,
// daily exposure, frequency, intensity class, degree), its classification
// (unhealthy, hazardous, special retirement), the documents it is shown in
// and whether it is part of the S-2240 event; and, on its pages, what hangs
// under it: evaluation points, generating sources, propagation paths,
// contact routes, possible health damages, safety measures and health
// actions (one list in two views, MR_Nivel 4), PPE with its check list,
// collective protection and three texts (the PPRA's technical opinion, the
// LTCAT's conclusion, the medical orientations).
//
// The editor binds DsLinha to its risk list on the row, hands itself and its
// context (pAbreSobre) and shows it modally (1 saved, 2 cancelled).
// "Confirmar" (and the question before a sub-action) saves the risk row and
// its extra row in one transaction; the lists apply as they change. What
// may change is decided by the plain functions of UMRRiscosRegras.h.

#include "UEstruturaMapa.h"
#include "UMRRiscosRegras.h"

#include <QMap>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;

// The radio group "Eficaz" of a risk row's collective protection (eficEpc:
// "Sim" 0, "Não" 1), bound to the risk row; the occupation's risk factor has
// it too.
DBRadioGroup* fRadioEficEpc(QWidget* Pai, DataSource* DsRisco);

class TFrmCadCli_MRRiscos : public TFrmEstruturaMapa {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRRiscos(QWidget* parent = nullptr);

    // --- Header ---
    DBEdit* DBEdID_Risco;
    DBEdit* DBEdDsc_Risco;
    DBEdit* DBEdID_Agente;
    DBEdit* DBEdDsc_Agente;
    QFrame* ShpCorRisco;
    DBEdit* DBEdLimite_ToleranciaAge;
    DBEdit* DBEdNivel_AcaoAge;
    QComboBox* CmbStatus;
    QComboBox* CmbLevantamento;
    DBCheckBox* DBCkbOpc_Adendo; // "Desativar"

    // --- "Dados do Levantamento" ---
    QGroupBox* GrbLevantamento;
    DBEdit* DBEdNivel_Obtido1;
    DBEdit* DBEdExposicao_Diaria;
    DBEdit* DBEdLimite;
    DBLookupComboBox* DBLkpCmbUni_Medida;
    DBLookupComboBox* DBLkpCmbEquipamentos;
    DBLookupComboBox* DBLkpCmbTec_Utilizadas;
    QLabel* LbCadUniMedida;
    QLabel* LbCadEquipamentos;
    QLabel* LbCadTec_Utilizadas;
    // The "*" marks of a quantitative evaluation.
    QLabel* LbObrigNivel;
    QLabel* LbObrigUnidade;
    QLabel* LbObrigTecnica;
    // The combos of the risk record by column (tpAval, Exp_Frequencia, ...).
    QMap<QString, QComboBox*> Combos;
    QComboBox* Combo(const char* sCampo) const { return Combos.value(QString::fromLatin1(sCampo)); }
    ClientDataSet* CdsUni_Medida;
    ClientDataSet* CdsEquipamentos;
    ClientDataSet* CdsTec_Utilizadas;

    // --- "Exibe no" and "Faz Parte" ---
    DBCheckBox* DBCkbPPRA;
    DBCheckBox* DBCkbLTCAT;
    DBCheckBox* DBCkbPPP;
    DBCheckBox* DBCkbPCMSO;
    DBCheckBox* DBCkbASO;
    DBCheckBox* DBCkbS2240;

    // --- Pages (Pgc, the base's page control, chosen from LstPaginas) ---
    QListWidget* LstPaginas;
    QWidget* TbsPontos;
    QWidget* TbsFontes;
    QWidget* TbsPropagacao;
    QWidget* TbsContato;
    QWidget* TbsDanos;
    QWidget* TbsMedSeguranca;
    QWidget* TbsEPI;
    QWidget* TbsEPC;
    QWidget* TbsParecerPPRA;
    QWidget* TbsConcLTCAT;
    QWidget* TbsAcoesSaude;
    QWidget* TbsOrientacoes;

    // A list of the risk's on its page: its dataset, grid and buttons.
    struct ListaRisco {
        ClientDataSet* Cds = nullptr;
        DataSource* Ds = nullptr;
        DBGrid* Grid = nullptr;
        QPushButton* BtnEd = nullptr; // none on the catalogue lists but the PPE's
        QPushButton* BtnIn = nullptr;
        QPushButton* BtnEx = nullptr;
    };
    ListaRisco Pontos;
    // The catalogue lists by table (Cli_MRFonGeradoras, ..., Cli_MREPI,
    // Cli_MREPC).
    QMap<QString, ListaRisco> Catalogos;
    ListaRisco& Catalogo(const char* sTabela) { return Catalogos[QString::fromLatin1(sTabela)]; }
    DBRadioGroup* RgpeficEpc;
    // The measures: one list (the base's CdsCli_MRMedControle), two views.
    DBGrid* DBGridMedSeguranca;
    QPushButton* BtnEdMedSeguranca;
    QPushButton* BtnInMedSeguranca;
    QPushButton* BtnExMedSeguranca;
    DBGrid* DBGridAcoesSaude;
    QPushButton* BtnEdAcoesSaude;
    QPushButton* BtnInAcoesSaude;
    QPushButton* BtnExAcoesSaude;
    // The texts.
    DBMemo* DBMemoConc_PPRA;
    QLabel* LbPesqConc_PPRA;
    DBMemo* DBMemoConc_LTCAT;
    QLabel* LbPesqConc_LTCAT;
    DBMemo* DBMemoRec_PCMSO;

    // The controls' actions.
    void ComboChange(const char* sCampo, int iItem);
    void CmbLevantamentoChange(int iItem);
    void LbCadClick(int iLookup); // 0 unit, 1 instrument, 2 technique
    void pIncluirPonto();
    void pEditarPonto();
    void pExcluirPonto();
    void pIncluirCatalogo(const char* sTabela);
    void pEditarEPI();
    void pExcluirCatalogo(const char* sTabela);
    void pIncluirMedidas(bool bSaude);
    void pEditarMedida(bool bSaude);
    void pExcluirMedidas(bool bSaude);
    void LbPesqConclusaoClick(bool bLTCAT);

protected:
    QString fArquivoFoto(int n) const override;
    riskmaps::DestinoMedida fDestinoMedida() const override;
    QString fTextoMestre() const override;
    QString fIDMestre() const override;
    QString fDscMestre() const override;
    bool fMedidaEditavel() const override;
    void pSalva() override;

    void FormShow() override;
    void FormClose() override;

private:
    void pMontaCabecalho(QWidget* Pai);
    void pMontaLevantamento(QWidget* Pai);
    void pMontaPaginas();
    QWidget* fPaginaLista(const char* sNome, const QString& sTitulo, ListaRisco& l, bool bEditar, QWidget* Topo = nullptr);
    QWidget* fPaginaMedidas(bool bSaude, DBGrid*& Grid, QPushButton*& Ed, QPushButton*& In, QPushButton*& Ex);
    QWidget* fPaginaTexto(const char* sNome, const QString& sTitulo, DBMemo*& Memo, const char* sCampo, QLabel** Pesquisar);
    void pEntraPagina();
    void pAbreLista(ListaRisco& l);
    void pHabListas();
    void pAplicaHabilitacao();
    void pObrigatorios();
    void pCarregaLookup(int iLookup, bool bLista);
    void pExigeMedidaEditavel(bool bSaude) const;
    bool fMedidaEditavelVista(bool bSaude) const;
    // The refusal of a list change of a risk that may not change.
    void pGuardaLista(ClientDataSet& Cds) const;
    QList<QPair<QString, QVariant>> fChavesRisco() const;

    riskmaps::HabilitacaoRisco m_hab;
    bool m_cmbLevantamento = false;
    QStringList m_rotulosObrigatorios; // the required fields' labels before the dialog set them
    QStringList m_formatosExposicao;   // the daily exposure's display and edit formats before it
};

} // namespace vemo
