#pragma once
// TFrmCadCli_MRPPRA: the window in which a programme of a risk map is
// elaborated (the PPRA, the LTCAT, the PCMSO, an addendum of the PPRA or of
// the PCMSO): the map's work environments, the positions of the current
// environment and the risks (or, for a PCMSO, the requested exams) of the
// current position; the photo of the site's facade and the programme's free
// texts. The map form opens it for the three programmes, the addenda form
// for the addenda; the opener sets the mode (the form's Tag) and the
// context (pAbreSobre), shows it modally and releases it.
//
// The marks the record editors read are Tags of named controls:
// LbID_MapRisco (editable: 2 while the programme is not finished, else 0),
// LbRiscosExames (mode 5: the exams of the addendum may change),
// LbID_Levantamento (the current survey: 0, or the addendum). The status of
// the map (or of the addendum) rides on the Tag of the map row's Status
// field. The decisions are plain functions in UMRPPRARegras.h.

#include "platform/ui/FormBase.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;
class DBMemo;

// What the opener hands the editor.
struct ContextoElaboracao {
    ClientDataSet* CdsMapa = nullptr;   // the client record's map row (current)
    ClientDataSet* CdsAdendo = nullptr; // modes 4 and 5: the addendum row
    QString sLocal;                     // the site's name
    QString sNroDocto;                  // the site's registration number, as shown
    int iLocalAmb = 0;                  // the site's localAmb
    int iContrato = 0;                  // the map's commercial contract
    int iTabPreco = 0;                  // the client's price table
};

class TFrmCadCli_MRPPRA : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRPPRA(QWidget* parent = nullptr);
    ~TFrmCadCli_MRPPRA() override;

    void pAbreSobre(const ContextoElaboracao& Contexto);

    int Modo() const;
    int Editavel() const;
    int Levantamento() const;
    // Whether the part of the map (0 PPRA, 1 PCMSO, 2 LTCAT) may change now.
    bool fCA_MapRisco(int iOpc) const;
    // Whether the current environment's S-1060 state forbids its delete.
    bool fExisteEveSocial() const;
    // Fills a record editor's survey combo: the row's survey (iID_Adendo)
    // and, when it differs, this window's; the second selected when the row
    // was taken up by another survey (iID_AdendoPai is not used).
    void pMRcmbLevantamento(int iID_Adendo, int iID_AdendoSeq, int iID_AdendoPai, QComboBox* cmbLevantamento) const;

    // --- Header and marks ---
    QLabel* LbID_MapRisco;
    QLabel* LbRiscosExames;
    QLabel* LbID_Levantamento;
    QLineEdit* EdLocal;
    QLineEdit* EdNro_Docto;
    QLineEdit* EdLevantamento;
    QTabWidget* PgcPrincipal;

    // --- Structure ---
    QWidget* TbsEstrutura;
    DBGrid* DBGridAmbientes;
    DBGrid* DBGridCargos;
    DBGrid* DBGridInferior;
    QPushButton* BtnEdAmbiente;
    QPushButton* BtnInAmbiente;
    QPushButton* BtnExAmbiente;
    QPushButton* BtnEdCargo;
    QPushButton* BtnInCargo;
    QPushButton* BtnExCargo;
    QPushButton* BtnEdInferior;
    QPushButton* BtnInInferior;
    QPushButton* BtnExInferior;
    QGroupBox* GrbInferior;     // "Fatores de Riscos" / "Fatores de Riscos GHE" / "Exames Solicitados"
    QTabWidget* PgcInferior;    // risks, exams
    QWidget* TbsRiscos;
    QWidget* TbsExames;
    QFrame* ShpGHE;
    QLabel* LbCopiarExposicoes;
    QLabel* LbAssistenteSetor;
    QLabel* LbImportarLotacoes;
    QLabel* LbImportarCargos;
    QLabel* LbCopiarLotacao;
    QLabel* LbCopiarCargo;

    // --- Facade photo ---
    QWidget* TbsFachada;
    QLabel* ImgFachada;
    QLabel* LbExcluirFoto;

    // --- The map's safety goals and health actions: one list, two views ---
    DBGrid* DBGridAcoesSeguranca;
    QPushButton* BtnEdAcoesSeguranca;
    QPushButton* BtnInAcoesSeguranca;
    QPushButton* BtnExAcoesSeguranca;
    DBGrid* DBGridAcoesSaude;
    QPushButton* BtnEdAcoesSaude;
    QPushButton* BtnInAcoesSaude;
    QPushButton* BtnExAcoesSaude;

    // --- Other pages ---
    QWidget* TbsAcoesSeguranca;
    QWidget* TbsParecerPPRA;
    QWidget* TbsConcLTCAT;
    QWidget* TbsAcoesSaude;
    QWidget* TbsConcPCMSO;
    DBMemo* DBMemoConc_PPRA;
    DBMemo* DBMemoConc_LTCAT;
    DBMemo* DBMemoConc_PCMSO;

    ClientDataSet* CdsCli_MRAd;
    ClientDataSet* CdsCli_MRLotacoes;
    ClientDataSet* CdsCli_MRCargos;
    ClientDataSet* CdsCli_MRRiscos;
    ClientDataSet* CdsCli_MRExames;
    ClientDataSet* CdsCli_MRMedControle;
    DataSource* DsCli_MRAd;

    // The structure actions (the buttons call them).
    void pIncluirAmbiente();
    void pExcluirAmbiente();
    void pIncluirCargo();
    void pExcluirCargo();
    // The environment's and the position's own dialogs on the current row
    // (after an include too).
    void pEditaAmbiente();
    void pEditaCargo();
    void pIncluirRiscos();
    // The risk's own dialog on the current risk.
    void pEditaRisco();
    void pExcluirRisco();
    // The exams of the current position.
    void pIncluirExames();
    void pEditarExame();
    void pExcluirExame();
    // The row guard of the exams (refuses with the consult-only message).
    void pGuardaExame();
    // The map's actions on the safety (bSaude false) or the health view.
    void pIncluirAcoes(bool bSaude);
    void pEditarAcao(bool bSaude);
    void pExcluirAcoes(bool bSaude);
    // The facade photo: a click on the image chooses the file; its delete.
    void ImgFachadaClick();
    void pCarregaFachada(const QString& sArquivo);
    void pExcluirFachada();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    ContextoElaboracao m_ctx;
    bool m_suspenso = false;       // an action runs: no dependent reloads
    bool m_fachadaVista = false;   // the facade page was entered this showing
    QString m_comando;             // the owner data of the next apply

    void pMontaEstrutura(QWidget* Pagina);
    void pMontaFachada(QWidget* Pagina);
    QWidget* fPaginaMemo(QWidget*& Pagina, DBMemo*& Memo, const char* sNome, const char* sCampo);
    ClientDataSet* fConjunto(const char* sNome);

    qint64 fMapa() const;
    qint64 fCliente() const;
    bool fGrupo() const; // the map is surveyed by homogeneous exposure groups
    bool fRiscosDoGrupo() const;
    QString fPastaFotos() const;

    void pAbreAmbientes();
    void pAbreCargos();
    void pAbreRiscos();
    void pAbreExames();
    void pDepoisAmbiente();
    void pDepoisCargo();
    void pEntraInferior();
    void pHabBotoes();
    void pGuardaAssistente();
    void pEntraPagina(int iPagina);
    void pAplicaAdicional();
    // Applies the list's change with the command; a refused one is undone.
    void pAplica(ClientDataSet* Cds, const QString& sComando);
    // The row of the key made current: found in the list, or added with the
    // values, applied and the list read again (pReabre).
    void pLinhaEscolhida(ClientDataSet* Cds, const QString& sChave, const QVariant& vChave,
                         const QList<QPair<QString, QVariant>>& Valores, void (TFrmCadCli_MRPPRA::*pReabre)());
    void pGuarda(int iAcao, const ClientDataSet* Linha);
    void pMostraFachada();
    QWidget* fPaginaAcoes(QWidget*& Pagina, const char* sNome, bool bSaude);
    // The actions' list opened (first visit) and filtered for the view.
    void pEntraAcoes(bool bSaude);
    void pHabBotoesAcoes();
    void pGuardaAcoes(bool bSaude);
    // The marks the environment searches read on the shared environments'
    // dataset (bMarca false: the site's marks cleared).
    void pMarcasAmbientes(bool bMarca);
};

} // namespace vemo
