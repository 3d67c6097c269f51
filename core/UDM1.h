#pragma once
// The shared data module: the connections to the application server
// (SQLConn) and to the release gateway (SQLConnQRTN), the provider
// connections of the application server's data modules, one dataset per
// module with the rights check of its inserts, edits and deletes, the logged
// user, company and settings, the caches of the rights check, the scratch
// dataset, and the methods that point a data module's provider at a
// condition.
//
// One instance lives from start-up to the end of the program; DM1 points at
// it. While it lives, it is the application-wide exception handler
// (UExcecoes.h).

#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/EventGuard.h"

#include <QObject>

#include <exception>

class QWidget;

namespace vemo {

using remote::RemoteProviderConnection;

// --- Start-up connection (UDM1_Conexao.cpp) ---
struct ArquivoRelease;
struct ResultadoInstalacao;
class TServerMethodsClientQRTN;
// --- end of the start-up connection ---

class TDM1 : public QObject {
    Q_OBJECT
public:
    explicit TDM1(QObject* parent = nullptr);
    ~TDM1() override;

    // The gateway host tried when the configured one does not answer
    // ([Gateway] FallbackHost of the settings file).
    static QString FallbackGatewayHost();
    // The installation's contract key ([Gateway] ContractKey of the settings
    // file, trimmed): the gateway serves a contract only to the holder of its
    // key. Empty when none is set.
    static QString ChaveContrato();
    // Writes it there (the set-up form, with a new contract).
    static void GravaChaveContrato(const QString& sChave);

    // --- Connections ----------------------------------------------------------------
    remote::RemoteConnection* SQLConn;     // the application server; Tag: update needed (0/1)
    remote::RemoteConnection* SQLConnQRTN; // the release gateway; Tag: the installation kind

    // Provider connections on SQLConn, by server data module.
    RemoteProviderConnection* GlobalMethods; // TServerMethods
    RemoteProviderConnection* DMEmpresas;
    RemoteProviderConnection* DMCNAE;
    RemoteProviderConnection* DMVemo_CFG;
    RemoteProviderConnection* DMCfg_Anamnese;
    RemoteProviderConnection* DMCID10;
    RemoteProviderConnection* DMCBO;
    RemoteProviderConnection* DMProdutos;
    RemoteProviderConnection* DMEPI;
    RemoteProviderConnection* DMCadastros;
    RemoteProviderConnection* DMEquipamentos;
    RemoteProviderConnection* DMRiscos;
    RemoteProviderConnection* DMFuncoes;
    RemoteProviderConnection* DMSetores;
    RemoteProviderConnection* DMParceiros;
    RemoteProviderConnection* DMFornecedores;
    RemoteProviderConnection* DMContatos;
    RemoteProviderConnection* DMProfissionais;
    RemoteProviderConnection* DMBancos;
    RemoteProviderConnection* DMCond_Pgto;
    RemoteProviderConnection* DMPla_Contas;
    RemoteProviderConnection* DMClientes;
    RemoteProviderConnection* DMProspects;
    RemoteProviderConnection* DMUsuarios;
    RemoteProviderConnection* DMFuncionarios;
    RemoteProviderConnection* DMAtendimentos;
    RemoteProviderConnection* DMEx_Avaliacao;
    RemoteProviderConnection* DMAfastamento;
    RemoteProviderConnection* DMAgendamento;
    RemoteProviderConnection* DMCaixaRecepcao;
    RemoteProviderConnection* DMComercial;
    RemoteProviderConnection* DMFinanceiro;
    RemoteProviderConnection* DMCli_Parceiros;

    // --- Datasets -------------------------------------------------------------------
    ClientDataSet* CdsTmp; // scratch dataset for one-off reads
    // The logged provider company (filled at login). Its Tag holds the price
    // table used by pSetDMProdutos.
    ClientDataSet* CdsEmpConn;
    // Settings of one client company (pSetCli_Cfg); its Tag holds the client
    // it holds. CommandText is its base query, without condition.
    ClientDataSet* CdsCli_Cfg;
    // The logged user (filled by the login, without any password column).
    ClientDataSet* CdsUsuConn;
    // The installation's general settings (the Vemo_Cfg row of ID_Empresa 1);
    // CommandText is its query, loaded at the main window's first show. The
    // SMTP password is not among them: mail goes out through the server.
    ClientDataSet* CdsCfgConn;
    // The caches of the rights check (UPermissao.h); each Tag holds the user
    // whose rights it holds.
    ClientDataSet* CdsUsu_Menus;
    ClientDataSet* CdsUsu_Modulos;
    ClientDataSet* CdsUsu_Recursos;

    // --- Module datasets ------------------------------------------------------------
    // One per module, on its server data module's provider. Tag: the module id.
    // Inserts, edits and deletes pass the rights check of the dataset's menu
    // group (fixed refusals for some); the applies of the datasets that carry
    // owner data send the hint of the main window's module panel; a reconcile
    // error becomes a database error with the server's message.
    ClientDataSet* CdsEmpresas;
    ClientDataSet* CdsCNAE;
    ClientDataSet* CdsCfg_Anamnese;
    ClientDataSet* CdsCID10;
    ClientDataSet* CdsCBO_Ocupacoes;
    ClientDataSet* CdsPerg_Grupos;
    ClientDataSet* CdsPerg_Anamnese;
    ClientDataSet* CdsProdutos;
    ClientDataSet* CdsMat_Biologicos;
    ClientDataSet* CdsVac_Fabricantes;
    ClientDataSet* CdsVac_Campanhas;
    ClientDataSet* CdsEPI;
    ClientDataSet* CdsEPI_Fabricantes;
    ClientDataSet* CdsEPI_Tipos;
    ClientDataSet* CdsEPC;
    ClientDataSet* CdsUni_Medida;
    ClientDataSet* CdsTec_Utilizadas;
    ClientDataSet* CdsEquipamentos;
    ClientDataSet* CdsRiscos;
    ClientDataSet* CdsAgentes;
    ClientDataSet* CdsMed_Controle;
    ClientDataSet* CdsEnq_Legais;
    ClientDataSet* CdsFon_Geradoras;
    ClientDataSet* CdsMei_Propagacao;
    ClientDataSet* CdsVia_Penetracao;
    ClientDataSet* CdsPos_DanSaude;
    ClientDataSet* CdsCon_Laudos;
    ClientDataSet* CdsFuncoes;
    ClientDataSet* CdsRec_Medicas;
    ClientDataSet* CdsSetores;
    ClientDataSet* CdsParceiros;
    ClientDataSet* CdsFornecedores;
    ClientDataSet* CdsContatos;
    ClientDataSet* CdsProfissionais;
    ClientDataSet* CdsCta_Bancarias;
    ClientDataSet* CdsBancos;
    ClientDataSet* CdsCond_Pgto;
    ClientDataSet* CdsCto_Custos;
    ClientDataSet* CdsClientes;
    ClientDataSet* CdsProspects;
    ClientDataSet* CdsRegioes;
    ClientDataSet* CdsCtg_Produtos;
    ClientDataSet* CdsUsuarios;
    ClientDataSet* CdsMidias;
    ClientDataSet* CdsMunicipios;
    ClientDataSet* CdsTab_CodServico;
    ClientDataSet* CdsGHE;
    ClientDataSet* CdsCoberturas;
    ClientDataSet* CdsEstruturas;
    ClientDataSet* CdsJanelas;
    ClientDataSet* CdsPisos;
    ClientDataSet* CdsVentilacoes;
    ClientDataSet* CdsIluminacoes;
    ClientDataSet* CdsFuncionarios;
    ClientDataSet* CdsCli_Funcionarios;
    ClientDataSet* CdsMot_CancContr;
    ClientDataSet* CdsAtendimentos;
    ClientDataSet* CdsMedicamentos;
    ClientDataSet* CdsPar_Audio;
    ClientDataSet* CdsPar_AcVisual;
    ClientDataSet* CdsMotAfast;
    ClientDataSet* CdsAfastamento;
    ClientDataSet* CdsGuia_Enc;
    ClientDataSet* CdsHist_Titulo;
    ClientDataSet* CdsMot_CancTit;
    ClientDataSet* CdsPar_Clientes;
    ClientDataSet* CdsCAT;
    ClientDataSet* CdsCli_Lotacoes;
    ClientDataSet* CdsCli_Cargos;
    ClientDataSet* CdsVemo_Perfis;
    ClientDataSet* CdsTab_Precos;
    ClientDataSet* CdsCompromissos;
    ClientDataSet* CdsTipos_Compromisso;
    ClientDataSet* CdseSocial_Eventos;
    ClientDataSet* CdsParteAtiginda;
    ClientDataSet* CdsAgenteCausador;
    ClientDataSet* CdsAtivPericInsal;

    // Closes the datasets and SQLConn, then SQLConnQRTN. The logged user,
    // company, settings and client settings stay loaded.
    void CloseServer();

    // --- Start-up connection (UDM1_Conexao.cpp) ---
    // The start-up connection, run once while the splash shows: reads
    // Client.Connection, asks the release gateway for the release feed,
    // fetches the updater and the packages that changed, and either hands over
    // to the updater (the program then ends) or connects SQLConn to the first
    // application server of the feed that answers and records it in the file.
    void OpenServer();
    // Runs the start-up connection again: an accredited partner's
    // installation stops after the gateway connection until its contract
    // (MinhaConta1.Hint) is known, and continues from here.
    void pOpenServer_Creden() { OpenServer(); }
    // Fills CdsTabela with the gateway's provider record of a contract (no
    // row when the gateway does not know it), given the contract's key (a
    // wrong key: the gateway's refusal); the gateway connection is closed
    // afterwards. The gateway runs no SQL a client sends.
    void pRetornaEmpresaServerqRTN(ClientDataSet* CdsTabela, const QString& sContrato, const QString& sChave);
    // Connects the gateway connection to sHost (its port as set), else to the
    // fallback host; neither: the database error "Servidor não conectado.".
    // The gateway credentials ([Gateway] User/Password of the settings file)
    // are applied first.
    static void pConectaGateway(remote::RemoteConnection* gateway, const QString& sHost);
    // --- end of the start-up connection ---

    // --- Provider SQL of the server data modules --------------------------------------
    // Each sets the SQL of provider dataset iSQLDataSet of its server data
    // module for this session; the caller then opens the bound dataset.
    void pSetDMBancos(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMCadastros(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMCfg_Anamnese(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMCli_Parceiros(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMCNAE(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMEPI(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMFornecedores(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMPla_Contas(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMProspects(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMRiscos(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMUsuarios(qint16 iSQLDataSet, const QString& sWhere);
    void pSetDMCBO(const QString& sWhere);
    void pSetDMCID10(const QString& sWhere);
    void pSetDMCond_Pgto(const QString& sWhere);
    void pSetDMContatos(const QString& sWhere);
    void pSetDMEmpresas(const QString& sWhere);
    void pSetDMEquipamentos(const QString& sWhere);
    void pSetDMFuncoes(const QString& sWhere);
    void pSetDMParceiros(const QString& sWhere);
    void pSetDMProfissionais(const QString& sWhere);
    void pSetDMSetores(const QString& sWhere);
    void pSetDMClientes(qint16 iSQLDataSet, const QString& sWhere, const QString& sJoin);
    void pSetDMFuncionarios(qint16 iSQLDataSet, const QString& sWhere, const QString& sJoin);
    // Also sends the logged company (ID_Empresa of CdsEmpConn) and the price
    // table (the Tag of CdsEmpConn).
    void pSetDMProdutos(qint16 iSQLDataSet, const QString& sSQL);
    // The SetSQL method of the server data module behind a provider
    // connection, with the arguments its form takes (the module table,
    // UModulos.h); a module without one does nothing.
    void pSetSQL(RemoteProviderConnection* TDM1::*conexao, qint16 iSQLDataSet, const QString& sWhere,
                 const QString& sJoin = QString());

    // The open form (a top-level window) of that object name, or null.
    QWidget* fFormAberto(const QString& sNome) const;

    // The application-wide exception handler (UExcecoes.h), installed while
    // the data module lives, and the reconnection it starts.
    void ApplicationEventsException(const std::exception_ptr& error);
    void pReconectar();

private:
    // --- Start-up connection (UDM1_Conexao.cpp) ---
    // Fetches release files of contract sContrato's feed into the program
    // folder (the splash shows each name) and puts them in place
    // (fInstalaArquivosRelease); errors are shown in boxes titled "Error".
    ResultadoInstalacao pAtualizaArquivos(const QList<ArquivoRelease>& arquivos, TServerMethodsClientQRTN& proxy,
                                          const QString& sContrato);
    // --- end of the start-up connection ---

    RemoteProviderConnection* provider(const char* name, const char* serverClass);
    ClientDataSet* dataSet(const char* name);
    // The module datasets of the module table (UModulos.h).
    void pCriaModulos();

    ApplicationExceptionHandler m_handlerAnterior;
};

// The program's data module (null before it is created).
extern TDM1* DM1;

// The maintenance user: the one user id that alone may maintain the base and
// legal catalogues. No account comes with the program: it is whoever the
// provider's database holds under this id (the schema keeps the id out of
// the person counters).
constexpr int kID_UsuarioManutencao = 2;

// The ID_Usuario of the logged user (CdsUsuConn); 0 when no one is logged.
int fIDUsuarioLogado();

// The text the base and legal catalogues refuse every change with.
QString fMsgCadastroBase();

// Calculated fields of the module datasets (computed while the dataset
// computes its internal calculated fields).
QString fTipoExameCalcAtendimento(const QVariant& Tipo_Exame); // CdsAtendimentos.Tipo_ExameCalc
QString fTipoExameCalcGuia(const QVariant& Tipo_Exame);        // CdsGuia_Enc.Tipo_ExameCalc
QString fStatusCalcGuia(const QVariant& Status);               // CdsGuia_Enc.StatusCalc
QString ftpCatCalc(const QVariant& tpCat);                     // CdsCAT.tpCatCalc
QString fDscSexo(const QVariant& RESTRSEXO);                   // CdsCID10.DscSexo
QString fVersaoCalc(const QVariant& Versao);                   // CdsCNAE, CdsCBO_Ocupacoes.VersaoCalc

} // namespace vemo
