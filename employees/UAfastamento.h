#pragma once
// TFrmAfastamento: one absence (leave) of an employee of the client current
// in the main window, on the current row of TDM1.CdsAfastamento (module
// 323): start, motive (code and catalogue list), same-motive flag,
// traffic-accident kind, observation, cession or union-mandate data, the
// medical certificates (TFrmAfastInfoAtestado) and the end; for a stored
// absence its S-2230 event rows through the event editor.
//
// TFrmAfastRetif: the rectification of the motive of an open absence
// between "01" and "03", a new absence row (tpRegistro 2) pointing back at
// the one it replaces, with the origin and process of the rectification.
//
// The opener writes the client and the employee into EdID_Empresa,
// EdNome_Empresa, EdID_Funcionario and EdNome_Funcionario, leaves the absence
// row current (appended for a new one) and shows the form modally. A save
// that stored a new absence or recorded its end sets the Tag of the employee
// record's TabShtLotacaoAtual to 1 (the record reloads its lists). A save
// applies the absence, its additional row and its certificates together, in
// one server transaction: a refused one keeps nothing and leaves the input
// for another Confirmar. With the absence reported to eSocial (its eSocial
// 0) the first store and the end carry the eSocial event command as the
// owner data of their apply.

#include "UAfastamentoRegras.h"

#include "platform/ui/FormBase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;

class CodigoLista;

class TFrmAfastamento : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAfastamento(QWidget* parent = nullptr);

    ClientDataSet* Afastamento() const;
    bool Retificacao() const { return m_retificacao; }
    bool SomenteLeitura() const;

    DataSource* DsAfastamento;
    ClientDataSet* CdsAfast_Ad;
    DataSource* DsAfast_Ad;
    ClientDataSet* CdsAfast_InfoAtestado;
    DataSource* DsAfast_InfoAtestado;
    ClientDataSet* CdsMotAfast; // the active motives, loaded on demand
    ClientDataSet* CdsDetalhes; // the stored row's motive and creator
    // The employee's link row with the client (ID_Cliente, ID_Local,
    // ID_Funcionario, ID_Admissao, ID_Ocupacao): TDM1.CdsCli_Funcionarios
    // unless the opener gives its own.
    ClientDataSet* CdsVinculo;

    QLabel* LbCliente;      // Tag: the client id
    QLabel* LbFuncionario;  // Tag: the employee id
    QLineEdit* EdID_Empresa;
    QLineEdit* EdNome_Empresa;
    QLineEdit* EdID_Funcionario;
    QLineEdit* EdNome_Funcionario;
    QLabel* LbID;
    QLineEdit* EdDta_Cad;
    QLineEdit* EdUsu_Cad;
    QTabWidget* PgcAfastamento;
    QScrollArea* ScbAfastamento; // the absence's page: the mouse wheel moves it
    QWidget* TabShtAfastamento;
    QWidget* TabShteSocial;
    DBDataPicker* DtpdtIniAfast;
    QLabel* LbcodMotAfast;
    DBEdit* DBEdcodMotAfast;
    DBLookupComboBox* DBLkpCmbMotAfast;
    QLabel* LbCadastro;         // the "Cadastro" link
    QLineEdit* EdDsc_MotAfast;  // the rectification's fixed motive
    DBRadioGroup* RdginfoMesmoMtv;
    DBRadioGroup* RdgtpAcidTransito;
    DBMemo* DBMemoObservacao;
    QGroupBox* GbCessao;
    QLabel* LbcnpjCess;
    QLabel* LbcnpjCessObrig;
    DBEdit* DBEdcnpjCess;
    DBRadioGroup* RdginfOnus;       // "Ônus da Cessão/Requisição"
    QGroupBox* GbOnusRemuneracao;   // "Ônus da Remuneração"
    QList<QRadioButton*> RbOnusRemuneracao;
    DBGrid* GridAtestados;
    QPushButton* BtnEdAtestado;
    QPushButton* BtnInAtestado;
    QPushButton* BtnExAtestado;
    QLabel* LbdtTermAfast; // Tag 1: the end is stored
    DBDataPicker* DtpdtTermAfast;
    // The rectification's own controls.
    QGroupBox* GbAnterior; // "Motivo de Afastamento Anterior"
    QDateEdit* DtpdtIniAfastAnt;
    QLineEdit* EdDsc_MotAfastAnt;
    QComboBox* CmborigRetif;
    QComboBox* CmbtpProc;
    QLabel* LbnrProc;
    QLabel* LbnrProcObrig;
    DBEdit* DBEdnrProc;
    // The S-2230 event rows.
    DBGrid* GrideSocial;
    QPushButton* BtnIneSocial;
    QPushButton* BtnEdeSocial;
    QPushButton* BtnExeSocial;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    CodigoLista* ParMotivo() const { return m_motivo; }

    void BtnOkClick();
    void pCamposMotivo();
    void pOnusRemuneracaoClick(int iOnus);
    void pAtestado(bool bIncluir);
    void BtnExAtestadoClick();
    void pAbreEventos();
    void pEvento(bool bIncluir);
    void BtnExeSocialClick();
    void pRegraOrigem(QComboBox* Origem);

protected:
    TFrmAfastamento(bool bRetificacao, QWidget* parent);

    void FormShow() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void pMonta();
    void pCarregaMotivos();
    void pHabAtestados();
    void pHabEventos();
    void pEditaAfastamento();
    void pPermissaoDetalhe();
    void pAplica(const QList<ClientDataSet*>& Conjuntos, const QString& sComando);
    // The new absence's id in its additional row and certificates.
    void pCarimbaDetalhes(int iID);
    void pMarcaLista();
    void pValida();
    int fInteiro(const char* sCampo) const;
    QString fTexto(const char* sCampo) const;
    QString fComando(int iTipo) const;

    bool m_retificacao;
    CodigoLista* m_motivo = nullptr;
    QDate m_hoje;
};

class TFrmAfastRetif : public TFrmAfastamento {
    Q_OBJECT
public:
    explicit TFrmAfastRetif(QWidget* parent = nullptr);
};

} // namespace vemo
