#pragma once
// The proxies through which package code calls the application server: the
// main program's proxy classes (core/UServerClasses.h), which package code
// reaches under the same names in this namespace, and the proxies of the
// server data modules that only the packages name.
//
// A proxy is created on the package data module's connection (TDM1::SQLConn)
// for one call and let go right after it.

#include "core/UServerClasses.h"

namespace vemo::packs {

using vemo::TDMBancosClient;
using vemo::TDMCadastrosClient;
using vemo::TDMCBOClient;
using vemo::TDMCfg_AnamneseClient;
using vemo::TDMCID10Client;
using vemo::TDMCli_ParceirosClient;
using vemo::TDMClientesClient;
using vemo::TDMCNAEClient;
using vemo::TDMComercialClient;
using vemo::TDMCond_PgtoClient;
using vemo::TDMContatosClient;
using vemo::TDMEmpresasClient;
using vemo::TDMEPIClient;
using vemo::TDMEquipamentosClient;
using vemo::TDMFinanceiroClient;
using vemo::TDMFornecedoresClient;
using vemo::TDMFuncionariosClient;
using vemo::TDMFuncoesClient;
using vemo::TDMParceirosClient;
using vemo::TDMPla_ContasClient;
using vemo::TDMProdutosClient;
using vemo::TDMProfissionaisClient;
using vemo::TDMProspectsClient;
using vemo::TDMRiscosClient;
using vemo::TDMSetoresClient;
using vemo::TDMUsuariosClient;
using vemo::TServerMethodsClient;
using vemo::TDMVemo_CfgClient;

// Server data modules without methods of their own.
class TDMEx_AvaliacaoClient : public ServerProxy {
public:
    explicit TDMEx_AvaliacaoClient(RemoteConnection* connection);
};

class TDMAbsenteismoClient : public ServerProxy {
public:
    explicit TDMAbsenteismoClient(RemoteConnection* connection);
};

class TDMAtendimentosClient : public ServerProxy {
public:
    explicit TDMAtendimentosClient(RemoteConnection* connection);

    bool SetSQLAtendimentos(const QString& sSQL) { return call<bool>("SetSQLAtendimentos", sSQL); }
    WirePacket fRetornaAtend_FCliAnam(qint32 iID_Atendimento)
    {
        return call<WirePacket>("fRetornaAtend_FCliAnam", iID_Atendimento);
    }
    WirePacket fRetornaAtend_ExFisAnam(qint32 iID_Atendimento)
    {
        return call<WirePacket>("fRetornaAtend_ExFisAnam", iID_Atendimento);
    }
    bool fDemFuncAtend(qint32 iID_Cliente, qint32 iID_Funcionario, qint32 iID_Admissao, qint32 iID_Ocupacao,
                       qint32 iID_Atendimento, qint32 iID_MapRisco, qint32 iID_Local, qint32 iID_Lotacao,
                       qint32 iID_Cargo, const QDateTime& dDta_Demissao, qint16 iTipo_Exame)
    {
        return call<bool>("fDemFuncAtend", iID_Cliente, iID_Funcionario, iID_Admissao, iID_Ocupacao, iID_Atendimento,
                          iID_MapRisco, iID_Local, iID_Lotacao, iID_Cargo, dDta_Demissao, iTipo_Exame);
    }
    bool fExDemFuncAtend(qint32 iID_Cliente, qint32 iID_Funcionario, qint32 iID_Admissao, qint32 iID_Ocupacao,
                         qint32 iID_Atendimento, qint16 iTipo_Exame)
    {
        return call<bool>("fExDemFuncAtend", iID_Cliente, iID_Funcionario, iID_Admissao, iID_Ocupacao,
                          iID_Atendimento, iTipo_Exame);
    }
};

class TDMAgendamentoClient : public ServerProxy {
public:
    explicit TDMAgendamentoClient(RemoteConnection* connection);

    bool SetSQLAgendamento(const QString& sSQL) { return call<bool>("SetSQLAgendamento", sSQL); }
};

} // namespace vemo::packs
