#pragma once
// TFrmCadFunc_Lotacoes: one occupation of an admission: the site, the work
// environment and the position (from the site's risk map when it has one,
// chosen only while the occupation is new), the CBO occupation, the dates,
// the rotation regime, the GFIP exposure code, the head-position flag, the
// PPE check list, the activity description and environmental observations,
// the hazardous or unhealthy activities (eSocial table 28), the technical
// responsible persons, the risk factors and the S-2240 events.
//
// The admission form binds DsFunc_Lotacoes to its occupation list on the row
// to edit (appended for a new one) and gives the admission row (CdsAdmissao)
// and the employee record's current-occupation tab (AbaOcupacao).
//
// A save applies the occupation, its descriptive row, its activities and
// its responsible persons together, in one server transaction (with the
// admission when a first save makes it the main occupation). The first save
// carries "I" (the server copies the map's risk factors of the environment
// and position from the start date), the save that finalises the occupation
// "F" (the server ends its open risk factors on the final date); the risk
// list is read again after either.

#include "platform/ui/FormBase.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class MaskEdit;
namespace clients {
class ControleCBO;
}

class TFrmCadFunc_Lotacoes : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadFunc_Lotacoes(QWidget* parent = nullptr);

    // What the admission form gives.
    DataSource* DsFunc_Lotacoes;
    ClientDataSet* CdsAdmissao = nullptr;
    QWidget* AbaOcupacao = nullptr;

    ClientDataSet* CdsFunc_LotacoesAd;
    DataSource* DsFunc_LotacoesAd;
    ClientDataSet* CdsFunc_LotaAtivPI;
    ClientDataSet* CdsFunc_LotaResp;
    ClientDataSet* CdsFunc_LotaRiscos;
    ClientDataSet* CdsLocais;
    ClientDataSet* CdsAmbientes;
    ClientDataSet* CdsCargos;
    ClientDataSet* CdsMedicos;
    ClientDataSet* CdsRepresentantes;

    DBEdit* DBEdID_Ocupacao;
    DBLookupComboBox* DBLkpCmbLocal;
    DBLookupComboBox* DBLkpCmbAmbiente;
    DBLookupComboBox* DBLkpCmbCargo;
    DBEdit* DBEdNome_Estab; // the stored occupation's names, read only
    DBEdit* DBEdDsc_Amb;
    DBEdit* DBEdDsc_Cargo;
    MaskEdit* MaskEdCod_CBO;
    QLabel* LbNom_Ocup;
    QLabel* LbPesqCBO;
    DBDataPicker* DtpDta_Inicio;
    DBDataPicker* DtpDta_Final;
    QLineEdit* EdPeriodo;
    QLabel* LbFinalizar; // "Finalizar Ocupação"
    QComboBox* CmbTipo_Reveza;
    DBEdit* DBEdRegRevezaX;
    DBEdit* DBEdRegRevezaY;
    QComboBox* CmbGFIP;
    DBCheckBox* CkbCargo_Chefia;
    QPushButton* BtnCheckList;
    QPushButton* BtnLotacaoPrincipal;
    DBRadioGroup* RdgS2240;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QTabWidget* PgcOcupacao;
    QWidget* TabShtRiscos;
    DBGrid* GridRiscos;
    QPushButton* BtnEdRisco;
    QPushButton* BtnInRisco;
    QPushButton* BtnExRisco;
    QWidget* TabShtAtividade;
    DBMemo* DBMemoAtiv_Lev;
    QLabel* LbCopiar;
    QLabel* LbLimpar;
    QWidget* TabShtObservacoes;
    DBMemo* DBMemometErg;
    DBMemo* DBMemoobsRegAmb;
    QWidget* TabShtAtivPI;
    DBGrid* GridAtivPI;
    QPushButton* BtnInAtivPI;
    QPushButton* BtnExAtivPI;
    QWidget* TabShtResponsaveis;
    DBLookupComboBox* DBLkpCmbMedCoord;
    DBLookupComboBox* DBLkpCmbReprLegal;
    DBGrid* GridResponsaveis;
    QPushButton* BtnInResponsavel;
    QPushButton* BtnExResponsavel;
    QWidget* TabShtS2240;
    DBGrid* GridS2240;
    QPushButton* BtnEdS2240;
    QPushButton* BtnInS2240;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* Ocupacao() const;
    void BtnOkClick();
    void pSalvaAntes();
    void LbFinalizarClick();
    void BtnLotacaoPrincipalClick();
    void BtnCheckListClick();
    void CmbGFIPChange(int iItem);
    void LbCopiarClick();
    void BtnInAtivPIClick();
    void BtnExAtivPIClick();
    void BtnInResponsavelClick();
    void BtnExResponsavelClick();
    void BtnInRiscoClick();
    void BtnEdRiscoClick();
    void BtnExRiscoClick();
    void pEvento(bool bIncluir);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pMonta();
    void pMontaPaginas();
    void pCarregaLocais();
    void pCarregaAmbientes();
    void pCarregaCargos();
    void pLocalEscolhido();
    void pAmbienteEscolhido();
    void pCargoEscolhido();
    void pEsvaziaAmbientes();
    void pEsvaziaCargos();
    void pPeriodo();
    void pLinkFinalizar();
    void pAbreAd();
    void pAbreRiscos();
    void pAbreAtividades();
    void pAbreResponsaveis();
    void pHabListas();
    void pS2240();
    void pAbreEventos();
    void pEntraPagina();
    void pSalva();
    void pPrincipal();
    void pEditaOcupacao();
    int fIDOcupacao() const;
    int fMapa() const;
    int fMapaListas() const;
    QList<ClientDataSet*> fSubListas() const;

    clients::ControleCBO* m_cbo = nullptr;
    QDate m_hoje;
    int m_statusMostrado = 0;
    bool m_linkUsado = false;
    bool m_s2240Aberto = false;
    bool m_responsaveisVistos = false;
    QVariant m_local, m_ambiente, m_cargo; // the keys chosen last
    int m_mapaLocal = 0; // the risk map of the site chosen last (its row in CdsLocais), 0 without one
    QString m_comando; // the pending occupation command ("I..." or "F..."), cleared after every save
};

} // namespace vemo
