#pragma once
// TFrmCadCli_Contratos: one commercial contract between a provider company
// and a client (a row of the client record's CdsCli_Contratos, which the
// opener has put on the row to edit or appended a row to): where the service
// is rendered, its term, how the occupational medical services are priced and
// charged with the discount table, the observation, the additional service
// items, the scanned copies of the signed contract, the salesperson and the
// readjustment, the billing parameters with the last charge, and the
// cancellation.
//
// A contract without a number is new (the form's Tag 0): its first Confirmar
// asks whether it goes into force, takes the number from the "ID_Contrato"
// counter and saves it (Tag 1). Every save writes the contract, its discount
// table, its observation and the last charges changed here in one server
// transaction (the last charges travel as the apply's owner data, see
// server/clientes/Contratos.h). The items and the documents are saved by
// their own actions and need a saved contract first ("Deseja salvar
// (Gravar) as informações e prosseguir?"); on an existing contract their rows
// need the client module's edit right and the contracts' edit right.
//
// The three exam buttons save first and then open the contract's
// complementary, pre-paid and accredited-clinic exams.

#include "UContratosRegras.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"

#include "platform/ui/FormBase.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QGroupBox;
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
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;
class TListaDoctos_Anexo;

namespace clients {
// A dataset of a contract's rows on the clients' server class (provider
// sProvedor), and its opening with its parameters' values in their order.
ClientDataSet* fDetalheContrato(QObject* Dono, const char* sNome, const char* sProvedor);
void pAbreDetalhe(ClientDataSet* Cds, const QVariantList& Valores);
// A new prepaid package in place of the current one: the current row, if
// any, is deleted and a row appended with the new-package values and the
// logged user, so that the apply replaces the package and the server
// registers the new one anew. The caller sets the keys; Cancel and
// CancelUpdates give the old package back.
void pNovoPacote(ClientDataSet* Pacote);
} // namespace clients

class TFrmCadCli_Contratos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_Contratos(QWidget* parent = nullptr);
    ~TFrmCadCli_Contratos() override;

    // What the opener gives before showing the form: the contract's data
    // source (the client record's CdsCli_Contratos), the client's settings row
    // (Dia_Fechamento, Tipo_Empresa) and the client's id and name.
    DataSource* DsCli_Contrato;
    ClientDataSet* CdsCli_Ad = nullptr;
    int iID_Cliente = 0;
    QString sNome_Cliente;

    QTabWidget* PgcContrato;
    // "Contrato"
    DBEdit* DBEdID_Contrato;
    DBLookupComboBox* LcbID_Empresa;
    DBLookupComboBox* LcbID_Local;
    DBDataPicker* DtpDta_IniContrato;
    DBDataPicker* DtpDta_FinContrato;
    DBIndexComboBox* CmbCobr_Periodo;
    DBCheckBox* DBCkbCobr_FuncDem;
    DBCheckBox* DBCkbStatus; // "Cancelado"
    DBDataPicker* DtpDta_Cancelamento;
    DBEdit* DBEdID_MotCancContr;
    QLineEdit* EdDsc_MotCancContr;
    QLabel* LbPesqMotCancContr;
    DBMemo* DBMemoObs;
    // "Serviços Médicos"
    DBCheckBox* DBCkbServMed;
    DBIndexComboBox* CmbCobr_ServMed;
    QLabel* LbVlr_ServMed;
    DBEdit* DBEdVlr_ServMed;
    DBEdit* DBEdVlr_Consulta;
    DBIndexComboBox* CmbPgto;
    DBIndexComboBox* CmbCobr_ExSemRes;
    DBCheckBox* DBCkbServMed_Periodo;
    DBEdit* DBEdQtde_MinFunc;
    DBEdit* DBEdCobr_CarenciaFunc;
    QList<DBEdit*> DBEdVlr_ExMed;      // Adm, Per, Ret, Mud, Dem
    QList<DBCheckBox*> DBCkbCobr_ExMed; // "Cobrado a Parte"
    QList<DBCheckBox*> DBCkbCob_ExCompl; // "Exames Cobertos"
    DBIndexComboBox* CmbTipo_TabDesc;
    DBCheckBox* DBCkbAdExced_TabDesc;
    DBGrid* DBGridTabDesc;
    QPushButton* BtnInTabDesc;
    QPushButton* BtnExTabDesc;
    QPushButton* BtnExCompl;
    QPushButton* BtnExMedPrePago;
    QPushButton* BtnExMedCred;
    // "Serviços Adicionais"
    QWidget* TbsItens;
    DBGrid* DBGridItens;
    QPushButton* BtnInItens;
    QPushButton* BtnEdItens;
    QPushButton* BtnExItens;
    // "Contrato Digitalizado"
    QWidget* TbsDigitalizado;
    TListaDoctos_Anexo* Doctos;
    // "Complementos"
    QWidget* TbsComplementos;
    DBLookupComboBox* LcbID_Vendedor;
    DBEdit* DBEdPct_Reajuste;
    DBCheckBox* DBCkbReajuste;
    // "Parâmetros de Faturamento"
    QWidget* TbsFaturamento;
    struct Grupo {
        DBLookupComboBox* Empresa = nullptr;
        DBLookupComboBox* Conta = nullptr;
        QDateEdit* UltCobranca = nullptr;
        QLabel* Alterar = nullptr;
        ClientDataSet* Empresas = nullptr;
        ClientDataSet* Contas = nullptr;
        const char* sufixo = "";  // "ServMed" or "ServMT"
        QVariant empresaLembrada; // the company when the list dropped down
        // The picker: "Selecione »" (vazio), the month, or (new contract)
        // the first day of the current month before "Alterar".
        enum Mostra { Vazio, Mes, Inicial } mostra = Inicial;
    };
    Grupo ServMed, ServMT;

    PainelCadastro Painel;

    ClientDataSet* CdsCli_ContrObs;
    ClientDataSet* CdsCli_ContrTabDesc;
    ClientDataSet* CdsCli_ContrItens;
    ClientDataSet* CdsEmpresas;
    ClientDataSet* CdsLocais;
    ClientDataSet* CdsVendedores;

    ClientDataSet* Contrato() const;
    // The form's mode: 0 new, 1 existing (the form's Tag).
    bool Existente() const;

    void BtnOkClick(QPushButton* Sender);
    // The medical-services rules; bPorCombo: after a combo's change.
    void pRegrasServMed(bool bPorCombo = false);
    // The place rule of the billing lookups.
    void pRegraLocal();
    // "Deseja salvar (Gravar) as informações e prosseguir?" while the
    // contract is being changed; Yes saves (a new contract goes into force).
    void pSalvaAntes();
    // The checks of every save.
    void pValida();
    // A billing refusal: the tab and the list shown; a company or account
    // missing is said where it is registered, and registered here by who may;
    // an account list empty for want of the company's CNPJ says so instead.
    void pRecusaFaturamento(const clients::Recusa& r);
    // Saves an existing contract (a new one goes into force first).
    void pGrava();
    // The items: Incluir (product search), Editar (the item form), Excluir.
    void pIncluiItens();
    void pEditaItem();
    void pExcluiItens();
    // "Alterar" of a group's last charge.
    void pAlteraUltCobranca(Grupo& g);
    // A billing company chosen (the list closed up).
    void pEscolheEmpresa(Grupo& g);
    // The owner-data command of the next save (the last charges changed).
    QString fComandoGravacao() const;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    void pMontaContrato(QWidget* pagina);
    void pMontaServMed(QWidget* pagina);
    void pMontaItens();
    void pMontaComplementos();
    void pMontaFaturamento();
    void pMontaGrupo(Grupo& g, QGroupBox* caixa, const char* sufixo);
    void pDireitoDetalhe(ClientDataSet& d);
    void pAbreDetalhes();
    void pAbreItens();
    void pMostraFaturamento();
    void pMostraUltCobranca(Grupo& g, bool bLe);
    void pSetMostra(Grupo& g, Grupo::Mostra m, const QDate& data);
    void pCarregaContas(Grupo& g);
    // The document (CNPJ) of the group's billing company, as its list has it.
    QString fDocumentoEmpresa(Grupo& g);
    void pAplicaContrato();
    int fLocalFatura() const;
    int fID_Contrato() const;
    void pPoeEmVigencia();
    // "Exames Complementares", "Exames Médicos Pré-Pagos" and "Exames Médicos
    // por Credenciada": their forms on the saved contract.
    void pExamesComplementares();
    void pExamesPrePagos();
    void pExamesCredenciadas();

    CodigoPesquisa m_motivo; // the cancellation reason: its code, name and "Pesquisar"
    QDate m_hoje;
    bool m_faturamentoMostrado = false;
    bool m_itensMostrados = false;
    bool m_doctosMostrados = false;
};

} // namespace vemo
