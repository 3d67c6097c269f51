#pragma once
// TFrmCadCli_MRAdendos, "Vemo® q5 - Mapeamento de Riscos - Adendos
// (Revisões)": one addendum of a map in force, on the map window's current
// row of its addenda list (edited in place) and its additional row
// (Cli_MRAdendosAd). The PPRA part is started, elaborated (the editor in mode
// 4) and finished; then the PCMSO part is started, elaborated (mode 5) and
// put in force, with the reallocation of the employees whose occupation the
// addendum deactivates. Each part has its documents: generated from the
// addendum packages, or their signed copies uploaded and opened.

#include "UMRAdendosRegras.h"

#include "platform/ui/FormBase.h"

#include <QDate>
#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class TFrmCadCli_MapRiscos;

class TFrmCadCli_MRAdendos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRAdendos(TFrmCadCli_MapRiscos* Mapa, QWidget* parent = nullptr);
    ~TFrmCadCli_MRAdendos() override;

    ClientDataSet* CdsCli_MRAdendos; // the map window's
    ClientDataSet* CdsCli_MRAdendosAd;
    DataSource* DsCli_MRAdendosAd;
    QLineEdit* EdLocal;
    QLineEdit* EdNro_Docto;
    QLineEdit* EdAdendo;
    QTabWidget* PgcAdendos;
    QWidget* TbsPPRA;
    QWidget* TbsPCMSO;
    QWidget* TbsComplementos;
    QWidget* TbseSocial; // the S-1060 events of the site; kept hidden
    DBEdit* DBEdDescricao;
    DBDataPicker* DtpDta_LevPPRA;
    DBDataPicker* DtpDta_ElabPPRA;
    DBDataPicker* DtpDta_ElabPCMSO;
    DBEdit* DBEdQtde_FuncLevM;
    DBEdit* DBEdQtde_FuncLevF;
    DBEdit* DBEdQtde_FuncLevT;
    DBEdit* DBEdQtde_FuncLev;
    DBLookupComboBox* DBLkpCmbAcompPPRA;
    DBLookupComboBox* DBLkpCmbProfPPRA;
    DBLookupComboBox* DBLkpCmbProfPCMSO;
    DBMemo* DBMemoObs_PPRA;
    DBMemo* DBMemoObs_PCMSO;
    QPushButton* BtnElaborarPPRA;
    QPushButton* BtnFinalizarPPRA;
    QPushButton* BtnElaborarPCMSO;
    QPushButton* BtnVigenciaPCMSO;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdStatus;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    // A document's controls.
    struct ControlesDocAdendo {
        riskmaps::DocumentoAdendo Doc;
        QPushButton* Botao = nullptr;
        QCheckBox* NaoGerar = nullptr;
        QPushButton* UpLoad = nullptr;
    };
    QList<ControlesDocAdendo> Documentos;
    QGroupBox* GpbDocumentos[2] = {};

    void BtnElaborarPPRAClick();
    void BtnFinalizarPPRAClick();
    void BtnElaborarPCMSOClick();
    void BtnVigenciaPCMSOClick();
    void BtnDocumentoClick(const ControlesDocAdendo& c);
    void BtnUpLoadClick(const ControlesDocAdendo& c);
    void CkbNaoGerarClick(const ControlesDocAdendo& c);
    void BtnOkClick();
    // Saves the addendum row, then its additional row.
    void pGrava();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget* fPaginaPPRA();
    QWidget* fPaginaPCMSO();
    QWidget* fPaginaComplementos();
    QGroupBox* fGrupoDocumentos(QWidget* Pai, int iParte);
    void pMostraEstado();
    void pHabDocumentos(int iParte, bool bFlag);
    int fEstado(const char* sCampo) const;
    int fAdendo() const;
    int fMapa() const;
    void pAplicaEstado(const QList<QPair<QString, QVariant>>& Campos);
    QList<riskmaps::SlotDocumento> fSlots(int iParte);
    void pRevisaoObrigatoria();
    void pAbreAdicional();
    // A lookup holding only the row's current person.
    void pCarregaPessoa(DBLookupComboBox* Lista);

    TFrmCadCli_MapRiscos* m_mapa;
    QDate m_hoje;
    bool m_pcmsoVisitada = false;
    bool m_flag[2] = {};
};

} // namespace vemo
