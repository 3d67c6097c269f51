#pragma once
// TFrmCadParceiros: the partner record (module 19), a company record
// (TFrmCadPessoaJuridica) whose role is "Parceiro". A partner plays one or
// more of three roles, the boxes of "Tipo de Parceiro" (its settings row
// Parc_Cfg, 0 yes):
//
// - "Credenciado": a clinic that attends the provider's clients, with its
//   booking rules and exam costs and sales (page "Credenciamento", resource 1
//   of module 19); it may be ticked only with the gateway of the connection
//   file, where the partner is published;
// - "Prestador": a company holding its own clients' contracts, billed like a
//   client (its Cli_Ad, financial e-mails and contract row), with a price
//   list, a logo and its clients (pages "Prestador - ...", resource 2);
// - "Contabilidade": an accounting office with its eSocial certificate (page
//   "eSocial"), which excludes the other two.
//
// Every row of the record is saved together, in one server transaction
// (server/pessoas/Parceiros.h). Before it, when the accredited or accounting
// role changed since the form was shown, the partner is published to the
// gateway for this installation's contract (fPublicaParceiro): a refusal
// there disables "&Confirmar" and nothing reaches the application server.
// A new partner is pre-filled from the gateway's copy of the same company.

#include "UCadPessoaJuridica.h"
#include "UCliListas.h"
#include "UParceirosRegras.h"

#include "core/UCertificadoLogo.h"

class QDateEdit;
class QGroupBox;
class QPushButton;

namespace vemo {

class DBCheckBox;
class DBGrid;
class DBRadioGroup;

class TFrmCadParceiros : public TFrmCadPessoaJuridica {
    Q_OBJECT
public:
    explicit TFrmCadParceiros(QWidget* parent = nullptr);

    QTabWidget* PgcParceiro;
    QWidget* TbsGeral;
    QWidget* TbsCredenciamento;
    QWidget* TbsPrestParametros;
    QWidget* TbsPrestFinanceiro;
    QWidget* TbsPrestClientes;
    QWidget* TbsESocial;
    DBCheckBox* DBCkbCredenciada;
    DBCheckBox* DBCkbPrestadora;
    DBCheckBox* DBCkbContabilidade;
    DBEdit* DBEdcodCNES;
    // "Credenciamento"
    QList<DBEdit*> DBEdAtendimento; // the payment day, the hours (hhmm), limits, deadlines and fit-ins
    DBRadioGroup* RgAtend_Recepcao;
    DBLookupComboBox* LcbRespAgendamento;
    DBLookupComboBox* LcbContatoCred;
    DBMemo* DBMemoObs_Credenciada;
    DBGrid* DBGridCredenciada;
    QPushButton* BtnInCredenciada;
    QPushButton* BtnExCredenciada;
    // "Prestador - Parâmetros"
    DBLookupComboBox* LcbRespTecnico;
    DBLookupComboBox* LcbTabPreco;
    DBMemo* DBMemoObs_Prestadora;
    LogoPessoa Logo;
    DBGrid* DBGridPrestadora;
    QPushButton* BtnInPrestadora;
    QPushButton* BtnExPrestadora;
    // "Prestador - Financeiro"
    DBEdit* DBEdDia_Vencimento;
    DBEdit* DBEdDia_Fechamento;
    QLabel* LbAlterarFechamento;
    DBEdit* DBEdEmail_Financeiro;
    DBMemo* DBMemoEmail_Copia; // "Cc.."
    DBLookupComboBox* LcbEmpServMed;
    DBLookupComboBox* LcbCtaServMed;
    DBIndexComboBox* CmbCobr_ExSemRes;
    QDateEdit* DtpUltCobranca;
    QLabel* LbAlterarCobranca;
    // "Prestador - Clientes": the partner's clients searched in module 155
    // within the partner (its search bar and grid).
    clients::ListaCliente Clientes;
    DBGrid* DBGridClientes;
    QPushButton* BtnInCliente;
    QPushButton* BtnEdCliente;
    QPushButton* BtnExCliente;
    // "eSocial"
    CertificadoPessoa Certificado;

    ClientDataSet* CdsParc_Cfg;
    ClientDataSet* CdsParc_Obs;
    ClientDataSet* CdsFor_Produtos;
    ClientDataSet* CdsParc_Produtos;
    ClientDataSet* CdsCli_Ad;
    ClientDataSet* CdsCli_Obs;
    ClientDataSet* CdsCli_Contratos;
    ClientDataSet* CdsPess_Certs;
    DataSource* DsParc_Cfg;
    DataSource* DsParc_Obs;
    DataSource* DsCli_Ad;
    DataSource* DsCli_Obs;
    DataSource* DsCli_Contratos;

    // The kinds as ticked now and the show-time values the publication
    // compares with.
    clients::TiposParceiro Marcados() const;
    const clients::ValoresMostrados& Mostrados() const { return m_mostrados; }

    // A kind's box changed (Origem: the box the user clicked; null: loading).
    void pRegrasTipos(DBCheckBox* Origem);
    // A page entered: its lists.
    void pEntraPagina();
    // The price lists: the product search's exams added (kind 0, id above
    // 1), the selected rows removed; saved with the partner.
    void pIncluiExames(bool bCredenciada);
    void pExcluiExames(bool bCredenciada);
    // "Prestador - Clientes": the partner's client companies (module 155).
    void pClientes(bool bIncluir);
    void pAlteraFechamento();
    void pAlteraUltCobranca();
    void pHabBotoes() override;

protected:
    void pColunasLista(ClientDataSet* Cds) override;
    void pAbreDetalhes() override;
    void pValidaRegistro() override;
    void pAntesConfirmar() override;
    void pAntesAplicar() override;
    void pRegistroSalvo() override;
    QString fComandoGravacao() const override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    void pCriaGeral();
    void pCriaCredenciamento();
    void pCriaPrestParametros();
    void pCriaPrestFinanceiro();
    void pCriaPrestClientes();
    void pCriaESocial();
    void pPreencheDoGateway();
    // The billing and certificate checks before any save.
    void pValidaPaginas();
    // The partner published at the gateway when its accredited or accounting
    // value left the show-time one.
    void pPublica();
    void pMostraFinanceiro();
    void pMostraUltCobranca();
    // The partner's contract row, created with its defaults on the first change.
    ClientDataSet* Contrato();
    void pNovoContrato(ClientDataSet& c);

    clients::ValoresMostrados m_mostrados;
    bool m_financeiroMostrado = false;
    bool m_cobrancaVazia = true;
    QDate m_hoje;
    ClientDataSet* CdsContatosLista;
    ClientDataSet* CdsRespTecnico;
    ClientDataSet* CdsTabPrecos;
    ClientDataSet* CdsEmpresas;
    ClientDataSet* CdsContas;
};

} // namespace vemo
