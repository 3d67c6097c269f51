#include "UServerClasses.h"

namespace vemo {

// Each proxy names its server class.
TServerMethodsClient::TServerMethodsClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TServerMethods")) { }
TDMEmpresasClient::TDMEmpresasClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMEmpresas")) { }
TDMCfg_AnamneseClient::TDMCfg_AnamneseClient(RemoteConnection* c)
    : ServerProxy(c, QStringLiteral("TDMCfg_Anamnese")) { }
TDMCNAEClient::TDMCNAEClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMCNAE")) { }
TDMCID10Client::TDMCID10Client(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMCID10")) { }
TDMCBOClient::TDMCBOClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMCBO")) { }
TDMProdutosClient::TDMProdutosClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMProdutos")) { }
TDMEPIClient::TDMEPIClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMEPI")) { }
TDMCadastrosClient::TDMCadastrosClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMCadastros")) { }
TDMEquipamentosClient::TDMEquipamentosClient(RemoteConnection* c)
    : ServerProxy(c, QStringLiteral("TDMEquipamentos")) { }
TDMRiscosClient::TDMRiscosClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMRiscos")) { }
TDMFuncoesClient::TDMFuncoesClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMFuncoes")) { }
TDMSetoresClient::TDMSetoresClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMSetores")) { }
TDMParceirosClient::TDMParceirosClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMParceiros")) { }
TDMFornecedoresClient::TDMFornecedoresClient(RemoteConnection* c)
    : ServerProxy(c, QStringLiteral("TDMFornecedores")) { }
TDMContatosClient::TDMContatosClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMContatos")) { }
TDMProfissionaisClient::TDMProfissionaisClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMProfissionais"))
{
}
TDMBancosClient::TDMBancosClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMBancos")) { }
TDMCond_PgtoClient::TDMCond_PgtoClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMCond_Pgto")) { }
TDMPla_ContasClient::TDMPla_ContasClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMPla_Contas")) { }
TDMProspectsClient::TDMProspectsClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMProspects")) { }
TDMCli_ParceirosClient::TDMCli_ParceirosClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMCli_Parceiros"))
{
}
TDMClientesClient::TDMClientesClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMClientes")) { }
TDMUsuariosClient::TDMUsuariosClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMUsuarios")) { }
TDMFuncionariosClient::TDMFuncionariosClient(RemoteConnection* c)
    : ServerProxy(c, QStringLiteral("TDMFuncionarios")) { }
TDMComercialClient::TDMComercialClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMComercial")) { }
TDMFinanceiroClient::TDMFinanceiroClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMFinanceiro")) { }
TDMVemo_CfgClient::TDMVemo_CfgClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMVemo_Cfg")) { }

} // namespace vemo
