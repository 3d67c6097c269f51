#pragma once
// The shared data module: the connections to the application server
// (SQLConn) and to the release gateway (SQLConnQRTN), the provider
// connections of the application server's data modules, the scratch dataset,
// and the methods that point a data module's provider at a condition.
//
// One instance lives from start-up to the end of the program; DM1 points at
// it.

#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <QObject>

namespace vemo {

using remote::RemoteProviderConnection;

class TDM1 : public QObject {
    Q_OBJECT
public:
    explicit TDM1(QObject* parent = nullptr);
    ~TDM1() override;

    // The gateway host tried when the configured one does not answer
    // ([Gateway] FallbackHost of the settings file).
    static QString FallbackGatewayHost();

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

    // Closes the datasets and SQLConn, then SQLConnQRTN.
    void CloseServer();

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

private:
    RemoteProviderConnection* provider(const char* name, const char* serverClass);
    ClientDataSet* dataSet(const char* name);
};

// The program's data module (null before it is created).
extern TDM1* DM1;

} // namespace vemo
