#include "UDM1.h"

#include "UServerClasses.h"

#include "platform/remote/RemoteSettings.h"

#include <QSettings>

namespace vemo {

TDM1* DM1 = nullptr;

namespace {

// Creates the data module's proxy on the connection, calls its SetSQL method
// once and lets the proxy go (also when the call fails).
template <typename Proxy, typename... P, typename... A>
void setSQL(remote::RemoteConnection* connection, bool (Proxy::*method)(P...), const A&... args)
{
    Proxy proxy(connection);
    (proxy.*method)(args...);
}

} // namespace

TDM1::TDM1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM1"));
    const auto credentials = remote::TransportCredentials::load();
    const auto transport = remote::TransportSettings::load();

    SQLConn = new remote::RemoteConnection(this);
    SQLConn->setObjectName(QStringLiteral("SQLConn"));
    SQLConn->SetPort(2113);
    remote::ApplySettings(*SQLConn, credentials, transport);

    SQLConnQRTN = new remote::RemoteConnection(this);
    SQLConnQRTN->setObjectName(QStringLiteral("SQLConnQRTN"));
    SQLConnQRTN->SetHostName(QStringLiteral("127.0.0.1"));
    remote::ApplySettings(*SQLConnQRTN, credentials, transport);

    GlobalMethods = provider("GlobalMethods", "TServerMethods");
    DMEmpresas = provider("DMEmpresas", "TDMEmpresas");
    DMCNAE = provider("DMCNAE", "TDMCNAE");
    DMVemo_CFG = provider("DMVemo_CFG", "TDMVemo_Cfg");
    DMCfg_Anamnese = provider("DMCfg_Anamnese", "TDMCfg_Anamnese");
    DMCID10 = provider("DMCID10", "TDMCID10");
    DMCBO = provider("DMCBO", "TDMCBO");
    DMProdutos = provider("DMProdutos", "TDMProdutos");
    DMEPI = provider("DMEPI", "TDMEPI");
    DMCadastros = provider("DMCadastros", "TDMCadastros");
    DMEquipamentos = provider("DMEquipamentos", "TDMEquipamentos");
    DMRiscos = provider("DMRiscos", "TDMRiscos");
    DMFuncoes = provider("DMFuncoes", "TDMFuncoes");
    DMSetores = provider("DMSetores", "TDMSetores");
    DMParceiros = provider("DMParceiros", "TDMParceiros");
    DMFornecedores = provider("DMFornecedores", "TDMFornecedores");
    DMContatos = provider("DMContatos", "TDMContatos");
    DMProfissionais = provider("DMProfissionais", "TDMProfissionais");
    DMBancos = provider("DMBancos", "TDMBancos");
    DMCond_Pgto = provider("DMCond_Pgto", "TDMCond_Pgto");
    DMPla_Contas = provider("DMPla_Contas", "TDMPla_Contas");
    DMClientes = provider("DMClientes", "TDMClientes");
    DMProspects = provider("DMProspects", "TDMProspects");
    DMUsuarios = provider("DMUsuarios", "TDMUsuarios");
    DMFuncionarios = provider("DMFuncionarios", "TDMFuncionarios");
    DMAtendimentos = provider("DMAtendimentos", "TDMAtendimentos");
    DMEx_Avaliacao = provider("DMEx_Avaliacao", "TDMEX_Avaliacao");
    DMAfastamento = provider("DMAfastamento", "TDMAbsenteismo");
    DMAgendamento = provider("DMAgendamento", "TDMAgendamento");
    DMCaixaRecepcao = provider("DMCaixaRecepcao", "TDMCaixaRecepcao");
    DMComercial = provider("DMComercial", "TDMComercial");
    DMFinanceiro = provider("DMFinanceiro", "TDMFinanceiro");
    DMCli_Parceiros = provider("DMCli_Parceiros", "TDMCli_Parceiros");

    CdsTmp = dataSet("CdsTmp");
    CdsEmpConn = dataSet("CdsEmpConn");
    CdsEmpConn->SetTag(1);
    CdsCli_Cfg = dataSet("CdsCli_Cfg");
    CdsCli_Cfg->SetCommandText(QStringLiteral(
        "SELECT CA.ID_Cliente, CA.ID_TabPreco, CA.Atendimento, CA.ID_Contrato, CA.ID_MapRisco, CA.Bloqueado,"
        " CA.Tipo_Prontuario, CA.ID_AnamProntuario, CA.ID_FrmProntuario, CA.Tipo_ExFisico, CA.ID_AnamExFisico,"
        " CA.ID_FrmExFisico, CA.Tipo_Audio, CA.ID_AnamAudio, CA.ID_FrmAudio, CA.Tipo_ASO, CA.ID_FrmASO,"
        " CA.Tipo_GuiaEnc, CA.ID_FrmGuiaEnc, CA.Ass_MedCoord, CA.Ass_MedExam, CA.Ass_ProfTec, CA.Atend_Max_Dia,"
        " CA.SESMT_UnidAtend, CC.ID_Empresa, CC.Dta_FinContrato, CC.Status, CA.eSocial, CA.gerEvS2230"
        " FROM Cli_AD CA LEFT JOIN Cli_Contratos CC ON CC.ID_Contrato = CA.ID_Contrato"));

    DM1 = this;
}

TDM1::~TDM1()
{
    CloseServer();
    if (DM1 == this)
        DM1 = nullptr;
}

QString TDM1::FallbackGatewayHost()
{
    QSettings settings(remote::SettingsFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Gateway/FallbackHost"), QStringLiteral("gateway.vemoq5.com.br")).toString();
}

RemoteProviderConnection* TDM1::provider(const char* name, const char* serverClass)
{
    auto* p = new RemoteProviderConnection(SQLConn, QString::fromLatin1(serverClass), this);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

ClientDataSet* TDM1::dataSet(const char* name)
{
    auto* ds = new ClientDataSet(this);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}

void TDM1::CloseServer()
{
    // Every dataset of the module reads from the application server.
    for (ClientDataSet* ds : findChildren<ClientDataSet*>())
        ds->Close();
    SQLConn->Close();
    SQLConnQRTN->Close();
}

void TDM1::pSetDMBancos(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMBancosClient::SetSQLBancos, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCadastros(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMCadastrosClient::SetSQLCadastros, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCfg_Anamnese(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMCfg_AnamneseClient::SetSQLCfg_Anamnese, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCli_Parceiros(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMCli_ParceirosClient::SetSQLCli_Parceiros, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCNAE(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMCNAEClient::SetSQLCNAE, iSQLDataSet, sWhere);
}

void TDM1::pSetDMEPI(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMEPIClient::SetSQLEPI, iSQLDataSet, sWhere);
}

void TDM1::pSetDMFornecedores(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMFornecedoresClient::SetSQLFornecedores, iSQLDataSet, sWhere);
}

void TDM1::pSetDMPla_Contas(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMPla_ContasClient::SetSQLPla_Contas, iSQLDataSet, sWhere);
}

void TDM1::pSetDMProspects(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMProspectsClient::SetSQLProspects, iSQLDataSet, sWhere);
}

void TDM1::pSetDMRiscos(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMRiscosClient::SetSQLRiscos, iSQLDataSet, sWhere);
}

void TDM1::pSetDMUsuarios(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMUsuariosClient::SetSQLUsuarios, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCBO(const QString& sWhere)
{
    setSQL(SQLConn, &TDMCBOClient::SetSQLCBO, sWhere);
}

void TDM1::pSetDMCID10(const QString& sWhere)
{
    setSQL(SQLConn, &TDMCID10Client::SetSQLCID10, sWhere);
}

void TDM1::pSetDMCond_Pgto(const QString& sWhere)
{
    setSQL(SQLConn, &TDMCond_PgtoClient::SetSQLCond_Pgto, sWhere);
}

void TDM1::pSetDMContatos(const QString& sWhere)
{
    setSQL(SQLConn, &TDMContatosClient::SetSQLContatos, sWhere);
}

void TDM1::pSetDMEmpresas(const QString& sWhere)
{
    setSQL(SQLConn, &TDMEmpresasClient::SetSQLEmpresas, sWhere);
}

void TDM1::pSetDMEquipamentos(const QString& sWhere)
{
    setSQL(SQLConn, &TDMEquipamentosClient::SetSQLEquipamentos, sWhere);
}

void TDM1::pSetDMFuncoes(const QString& sWhere)
{
    setSQL(SQLConn, &TDMFuncoesClient::SetSQLFuncoes, sWhere);
}

void TDM1::pSetDMParceiros(const QString& sWhere)
{
    setSQL(SQLConn, &TDMParceirosClient::SetSQLParceiros, sWhere);
}

void TDM1::pSetDMProfissionais(const QString& sWhere)
{
    setSQL(SQLConn, &TDMProfissionaisClient::SetSQLProfissionais, sWhere);
}

void TDM1::pSetDMSetores(const QString& sWhere)
{
    setSQL(SQLConn, &TDMSetoresClient::SetSQLSetores, sWhere);
}

void TDM1::pSetDMClientes(qint16 iSQLDataSet, const QString& sWhere, const QString& sJoin)
{
    setSQL(SQLConn, &TDMClientesClient::SetSQLClientes, iSQLDataSet, sWhere, sJoin);
}

void TDM1::pSetDMFuncionarios(qint16 iSQLDataSet, const QString& sWhere, const QString& sJoin)
{
    setSQL(SQLConn, &TDMFuncionariosClient::SetSQLFuncionarios, iSQLDataSet, sWhere, sJoin);
}

void TDM1::pSetDMProdutos(qint16 iSQLDataSet, const QString& sSQL)
{
    const auto iID_Empresa = qint16(CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
    const auto iID_TabPreco = qint16(CdsEmpConn->Tag());
    setSQL(SQLConn, &TDMProdutosClient::SetSQLProdutos, iID_Empresa, iID_TabPreco, iSQLDataSet, sSQL);
}

} // namespace vemo
