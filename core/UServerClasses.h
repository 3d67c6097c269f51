#pragma once
// Proxies of the application server's classes: TServerMethodsClient for the
// server methods of TServerMethods and one client class per server data
// module (TDMClientesClient for TDMClientes, ...). Each method sends its
// parameters in the server method's order and kinds (qint16 / qint32 / qint64
// integers, text, date-time, data packet as remote::WirePacket, stream as
// QByteArray) and returns the method's result; see remote::ServerProxy.
//
// Callers create a proxy on TDM1::SQLConn for one call (or a short group of
// calls) and let it go at once.

#include "platform/remote/ServerProxy.h"

namespace vemo {

using remote::RemoteConnection;
using remote::ServerProxy;
using remote::WirePacket;

class TServerMethodsClient : public ServerProxy {
public:
    explicit TServerMethodsClient(RemoteConnection* connection);

    QString EchoString(const QString& Value) { return call<QString>("EchoString", Value); }
    QDateTime fDtaDB() { return call<QDateTime>("fDtaDB"); }
    qint32 fRetornaID(const QString& sID_Empresa, const QString& sCampo)
    {
        return call<qint32>("fRetornaID", sID_Empresa, sCampo);
    }
    WirePacket fRetornaDataSet(const QString& sSQL) { return call<WirePacket>("fRetornaDataSet", sSQL); }
    // The statement's :name parameters bound to the values.
    WirePacket fRetornaDataSetParams(const QString& sSQL, const Params& Valores)
    {
        return call<WirePacket>("fRetornaDataSetParams", sSQL, Valores);
    }
    WirePacket fRetornaCEP(const QString& sSQL) { return call<WirePacket>("fRetornaCEP", sSQL); }
    QString fRetornaCampo(const QString& sSQL, const QString& sCampo)
    {
        return call<QString>("fRetornaCampo", sSQL, sCampo);
    }
    bool fSetSQLDataSet(const QString& sSQL, qint16 iMoludo) { return call<bool>("fSetSQLDataSet", sSQL, iMoludo); }
    bool fExecSQL(const QString& sSQL) { return call<bool>("fExecSQL", sSQL); }
    QString fExisteCadastro(const QString& sClasse, const QString& sProvedor, const QString& sCampo,
                            const QString& sValor, const QString& sRetorno)
    {
        return call<QString>("fExisteCadastro", sClasse, sProvedor, sCampo, sValor, sRetorno);
    }
    QString fRetornaUltCod(const QString& sSQL, const QString& sCampo)
    {
        return call<QString>("fRetornaUltCod", sSQL, sCampo);
    }
    qint64 fUpLoadFileServer(const QString& sCaminho, const QString& sArquivo, const QByteArray& Stream)
    {
        return call<qint64>("fUpLoadFileServer", sCaminho, sArquivo, Stream);
    }
    bool fDelFileServer(const QString& sCaminho, const QString& sArquivo)
    {
        return call<bool>("fDelFileServer", sCaminho, sArquivo);
    }
    // FileSize: the size the server announces; the result: the file's bytes.
    QByteArray fDownLoadFileServer(const QString& sCaminho, const QString& sArquivo, qint64& FileSize)
    {
        return callOut<QByteArray>("fDownLoadFileServer", std::tie(FileSize), sCaminho, sArquivo);
    }
};

// --- Data modules whose one method points a provider at a condition ------------------

class TDMEmpresasClient : public ServerProxy {
public:
    explicit TDMEmpresasClient(RemoteConnection* connection);
    bool SetSQLEmpresas(const QString& sSQL) { return call<bool>("SetSQLEmpresas", sSQL); }
};

class TDMCfg_AnamneseClient : public ServerProxy {
public:
    explicit TDMCfg_AnamneseClient(RemoteConnection* connection);
    bool SetSQLCfg_Anamnese(qint16 iSQLDataSet, const QString& sSQL)
    {
        return call<bool>("SetSQLCfg_Anamnese", iSQLDataSet, sSQL);
    }
};

class TDMCNAEClient : public ServerProxy {
public:
    explicit TDMCNAEClient(RemoteConnection* connection);
    bool SetSQLCNAE(qint16 iSQLDataSet, const QString& sSQL) { return call<bool>("SetSQLCNAE", iSQLDataSet, sSQL); }
    // The CID-10 chapters linked to the activity's class, their intervals joined.
    WirePacket fNTEP_CNAE(const QString& sCod_CNAE) { return call<WirePacket>("fNTEP_CNAE", sCod_CNAE); }
    // The CIPA sizing of the activity's class: the thirteen bands and the one above.
    WirePacket fCIPA_CNAE(const QString& sCod_CNAE) { return call<WirePacket>("fCIPA_CNAE", sCod_CNAE); }
};

class TDMCID10Client : public ServerProxy {
public:
    explicit TDMCID10Client(RemoteConnection* connection);
    bool SetSQLCID10(const QString& sSQL) { return call<bool>("SetSQLCID10", sSQL); }
};

class TDMCBOClient : public ServerProxy {
public:
    explicit TDMCBOClient(RemoteConnection* connection);
    bool SetSQLCBO(const QString& sSQL) { return call<bool>("SetSQLCBO", sSQL); }
    // The family row of an occupation's code (masked or not).
    WirePacket fFamilia_CBO(const QString& sCod_CBO) { return call<WirePacket>("fFamilia_CBO", sCod_CBO); }
};

class TDMProdutosClient : public ServerProxy {
public:
    explicit TDMProdutosClient(RemoteConnection* connection);
    bool SetSQLProdutos(qint16 iID_Empresa, qint16 iID_TabPreco, qint16 iSQLDataSet, const QString& sSQL)
    {
        return call<bool>("SetSQLProdutos", iID_Empresa, iID_TabPreco, iSQLDataSet, sSQL);
    }
    // Adds to the price table every active product of list iAba (0 exams, 1
    // products and services, 2 vaccines) it lacks in the company, at its
    // price in table 1; the number of products added.
    qint32 fIncTodosTab_Precos(qint32 iID_Empresa, qint16 iID_TabPreco, qint16 iAba)
    {
        return call<qint32>("fIncTodosTab_Precos", iID_Empresa, iID_TabPreco, iAba);
    }
};

class TDMEPIClient : public ServerProxy {
public:
    explicit TDMEPIClient(RemoteConnection* connection);
    bool SetSQLEPI(qint16 iSQLDataSet, const QString& sSQL) { return call<bool>("SetSQLEPI", iSQLDataSet, sSQL); }
};

class TDMCadastrosClient : public ServerProxy {
public:
    explicit TDMCadastrosClient(RemoteConnection* connection);
    bool SetSQLCadastros(qint16 iSQLDataSet, const QString& sSQL)
    {
        return call<bool>("SetSQLCadastros", iSQLDataSet, sSQL);
    }
};

class TDMEquipamentosClient : public ServerProxy {
public:
    explicit TDMEquipamentosClient(RemoteConnection* connection);
    bool SetSQLEquipamentos(const QString& sSQL) { return call<bool>("SetSQLEquipamentos", sSQL); }
};

class TDMRiscosClient : public ServerProxy {
public:
    explicit TDMRiscosClient(RemoteConnection* connection);
    bool SetSQLRiscos(qint16 iSQLDataSet, const QString& sSQL) { return call<bool>("SetSQLRiscos", iSQLDataSet, sSQL); }
};

class TDMFuncoesClient : public ServerProxy {
public:
    explicit TDMFuncoesClient(RemoteConnection* connection);
    bool SetSQLFuncoes(const QString& sSQL) { return call<bool>("SetSQLFuncoes", sSQL); }
};

class TDMSetoresClient : public ServerProxy {
public:
    explicit TDMSetoresClient(RemoteConnection* connection);
    bool SetSQLSetores(const QString& sSQL) { return call<bool>("SetSQLSetores", sSQL); }
};

class TDMParceirosClient : public ServerProxy {
public:
    explicit TDMParceirosClient(RemoteConnection* connection);
    bool SetSQLParceiros(const QString& sSQL) { return call<bool>("SetSQLParceiros", sSQL); }
    // The last charge of a partner's contract, for a save in which no row
    // changed (server/pessoas/Parceiros.h).
    qint32 fGravaUltCobranca(const QString& sComando) { return call<qint32>("fGravaUltCobranca", sComando); }
};

class TDMFornecedoresClient : public ServerProxy {
public:
    explicit TDMFornecedoresClient(RemoteConnection* connection);
    bool SetSQLFornecedores(qint16 iSQLDataSet, const QString& sSQL)
    {
        return call<bool>("SetSQLFornecedores", iSQLDataSet, sSQL);
    }
    // How many places (risk maps, occupations, attendances, absences) name
    // the technical professional.
    qint32 fUsoProfissional(qint32 iID_Profissional) { return call<qint32>("fUsoProfissional", iID_Profissional); }
};

class TDMContatosClient : public ServerProxy {
public:
    explicit TDMContatosClient(RemoteConnection* connection);
    bool SetSQLContatos(const QString& sSQL) { return call<bool>("SetSQLContatos", sSQL); }
};

class TDMProfissionaisClient : public ServerProxy {
public:
    explicit TDMProfissionaisClient(RemoteConnection* connection);
    bool SetSQLProfissionais(const QString& sSQL) { return call<bool>("SetSQLProfissionais", sSQL); }
};

class TDMBancosClient : public ServerProxy {
public:
    explicit TDMBancosClient(RemoteConnection* connection);
    bool SetSQLBancos(qint16 iSQLDataSet, const QString& sSQL) { return call<bool>("SetSQLBancos", iSQLDataSet, sSQL); }
};

class TDMCond_PgtoClient : public ServerProxy {
public:
    explicit TDMCond_PgtoClient(RemoteConnection* connection);
    bool SetSQLCond_Pgto(const QString& sSQL) { return call<bool>("SetSQLCond_Pgto", sSQL); }
};

class TDMPla_ContasClient : public ServerProxy {
public:
    explicit TDMPla_ContasClient(RemoteConnection* connection);
    bool SetSQLPla_Contas(qint16 iSQLDataSet, const QString& sSQL)
    {
        return call<bool>("SetSQLPla_Contas", iSQLDataSet, sSQL);
    }
};

class TDMProspectsClient : public ServerProxy {
public:
    explicit TDMProspectsClient(RemoteConnection* connection);
    bool SetSQLProspects(qint16 iSQLDataSet, const QString& sSQL)
    {
        return call<bool>("SetSQLProspects", iSQLDataSet, sSQL);
    }
    // 1 when a quote or order names the contact.
    qint32 fContatoEmUso(qint32 iID_Contato) { return call<qint32>("fContatoEmUso", iID_Contato); }
};

class TDMCli_ParceirosClient : public ServerProxy {
public:
    explicit TDMCli_ParceirosClient(RemoteConnection* connection);
    bool SetSQLCli_Parceiros(qint16 iSQLDataSet, const QString& sSQL)
    {
        return call<bool>("SetSQLCli_Parceiros", iSQLDataSet, sSQL);
    }
};

// --- Data modules with methods of their own ------------------------------------------

class TDMClientesClient : public ServerProxy {
public:
    explicit TDMClientesClient(RemoteConnection* connection);

    bool SetSQLClientes(qint16 iSQLDataSet, const QString& sSQL, const QString& sJoin)
    {
        return call<bool>("SetSQLClientes", iSQLDataSet, sSQL, sJoin);
    }
    // A number left with one holder makes that holder principal again.
    qint32 fNormalizaDocumento(const QString& sNroDocto) { return call<qint32>("fNormalizaDocumento", sNroDocto); }
    // The risk map whose PCMSO lists the contract's exam (0: none).
    qint32 fExameNoPCMSO(qint32 iID_Contrato, qint32 iID_Exame)
    {
        return call<qint32>("fExameNoPCMSO", iID_Contrato, iID_Exame);
    }
    bool fInCli_MRCargos(qint32 iID_MapRisco, qint32 iID_Setor, qint32 iID_Cargo, qint32 iID_Usu_Cad,
                         qint16 iID_Levantamento, qint16 iID_Adendo, const QString& sCod_CBO)
    {
        return call<bool>("fInCli_MRCargos", iID_MapRisco, iID_Setor, iID_Cargo, iID_Usu_Cad, iID_Levantamento,
                          iID_Adendo, sCod_CBO);
    }
    bool fInCli_MRRiscos(qint32 iID_Contrato, qint32 iID_MapRisco, qint32 iID_Setor, qint32 iID_Funcao,
                         qint32 iID_Usu_Cad, qint16 iID_Risco, qint16 iID_Agente, qint16 iID_Levantamento,
                         qint16 iID_Adendo)
    {
        return call<bool>("fInCli_MRRiscos", iID_Contrato, iID_MapRisco, iID_Setor, iID_Funcao, iID_Usu_Cad, iID_Risco,
                          iID_Agente, iID_Levantamento, iID_Adendo);
    }
    bool fImport_MRSetores(qint32 iID_MapRiscoO, qint32 iID_MapRiscoD, qint32 iID_Setor, qint32 iID_Usu_Cad,
                           qint16 iID_Levantamento, qint16 iID_Adendo, qint16 iID_GHE, bool bAmbiente, bool bRecPCMSO,
                           bool bMedControle)
    {
        return call<bool>("fImport_MRSetores", iID_MapRiscoO, iID_MapRiscoD, iID_Setor, iID_Usu_Cad, iID_Levantamento,
                          iID_Adendo, iID_GHE, bAmbiente, bRecPCMSO, bMedControle);
    }
    bool fImport_MRFuncoes(qint32 iID_Contrato, qint32 iID_MapRiscoO, qint32 iID_MapRiscoD, qint32 iID_SetorO,
                           qint32 iID_SetorD, qint32 iID_Funcao, qint32 iID_Usu_Cad, qint16 iID_Levantamento,
                           qint16 iID_Adendo, qint16 iID_GHE, qint16 iGFIP, bool bAmbiente, bool bFun_MedControle,
                           bool bRis_Conclusoes, bool bRis_MedControle, const QString& sCod_CBO)
    {
        return call<bool>("fImport_MRFuncoes", iID_Contrato, iID_MapRiscoO, iID_MapRiscoD, iID_SetorO, iID_SetorD,
                          iID_Funcao, iID_Usu_Cad, iID_Levantamento, iID_Adendo, iID_GHE, iGFIP, bAmbiente,
                          bFun_MedControle, bRis_Conclusoes, bRis_MedControle, sCod_CBO);
    }
    bool fImport_MRSelecao(qint32 iID_MapRiscoO, qint32 iID_MapRiscoD, qint16 iID_Levantamento, qint32 iID_Usu_Cad,
                           bool bSet_GHE, bool bSet_Ambiente, bool bSet_RecPCMSO, bool bSet_MedControle, bool bFun_GHE,
                           bool bFun_CBO, bool bFun_Ambiente, bool bFun_MedControle, bool bFun_GFIP,
                           bool bRis_Conclusoes, bool bRis_MedControle, const WirePacket& dSelecao)
    {
        return call<bool>("fImport_MRSelecao", iID_MapRiscoO, iID_MapRiscoD, iID_Levantamento, iID_Usu_Cad, bSet_GHE,
                          bSet_Ambiente, bSet_RecPCMSO, bSet_MedControle, bFun_GHE, bFun_CBO, bFun_Ambiente,
                          bFun_MedControle, bFun_GFIP, bRis_Conclusoes, bRis_MedControle, dSelecao);
    }
    bool fImport_MRFuncoesSelecao(qint32 iID_MapRiscoD, qint32 iID_SetorD, qint16 iID_Levantamento, qint32 iID_Usu_Cad,
                                  bool bFun_GHE, bool bFun_CBO, bool bAmbiente, bool bFun_MedControle, bool bFun_GFIP,
                                  bool bRis_Conclusoes, bool bRis_MedControle, const WirePacket& dSelecao)
    {
        return call<bool>("fImport_MRFuncoesSelecao", iID_MapRiscoD, iID_SetorD, iID_Levantamento, iID_Usu_Cad, bFun_GHE,
                          bFun_CBO, bAmbiente, bFun_MedControle, bFun_GFIP, bRis_Conclusoes, bRis_MedControle, dSelecao);
    }
    bool fMRCopiarExposicao(qint32 iID_MapRisco, qint32 iID_Levantamento, qint32 iID_Lotacao, qint32 iID_Cargo,
                            qint32 iID_Usu_Cad, qint16 iOpc, const WirePacket& dLotacoes)
    {
        return call<bool>("fMRCopiarExposicao", iID_MapRisco, iID_Levantamento, iID_Lotacao, iID_Cargo, iID_Usu_Cad,
                          iOpc, dLotacoes);
    }
    qint32 fCopiarMR(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Local, qint32 iID_MapRiscoO, qint32 iID_Usu_Cad,
                     qint16 iOpc)
    {
        return call<qint32>("fCopiarMR", iID_Empresa, iID_Cliente, iID_Local, iID_MapRiscoO, iID_Usu_Cad, iOpc);
    }
    WirePacket fPesq_MRFuncao(qint32 iID_ClienteO, qint32 iID_MapRisco, qint32 iID_Setor, qint16 iOpc,
                              const QString& sTextoPesquisa)
    {
        return call<WirePacket>("fPesq_MRFuncao", iID_ClienteO, iID_MapRisco, iID_Setor, iOpc, sTextoPesquisa);
    }
    bool fFunc_LotaDivergente(qint32 iID_Cliente, qint32 iID_MapRiscoAtual, qint32 iID_MapRiscoNovo, qint16 iOpc)
    {
        return call<bool>("fFunc_LotaDivergente", iID_Cliente, iID_MapRiscoAtual, iID_MapRiscoNovo, iOpc);
    }
    bool fVigenciaPCMSONov(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_MapRiscoNovo, qint32 iID_Local,
                           qint32 ieSocial, qint32 itpLevFatRiscos, qint32 iID_Usu_Cad, qint16 iOpc)
    {
        return call<bool>("fVigenciaPCMSONov", iID_Empresa, iID_Cliente, iID_MapRiscoNovo, iID_Local, ieSocial,
                          itpLevFatRiscos, iID_Usu_Cad, iOpc);
    }
    bool fVigenciaPCMSORen(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_MapRiscoAtual, qint32 iID_MapRiscoNovo,
                           qint32 iID_Local, qint32 iID_RespAmbPPP, qint32 iID_MedCoord, qint32 ieSocial,
                           qint32 itpLevFatRiscos, qint32 iID_Usu_Cad, const QDateTime& dDta_Inicio,
                           const QDateTime& dDta_Final, qint16 iOpc, const WirePacket& dLotaNova)
    {
        return call<bool>("fVigenciaPCMSORen", iID_Empresa, iID_Cliente, iID_MapRiscoAtual, iID_MapRiscoNovo, iID_Local,
                          iID_RespAmbPPP, iID_MedCoord, ieSocial, itpLevFatRiscos, iID_Usu_Cad, dDta_Inicio, dDta_Final,
                          iOpc, dLotaNova);
    }
    bool fVigenciaPCMSOAdendo(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_MapRiscoAtual, qint32 iID_Local,
                              qint32 iID_Adendo, qint32 iID_RespAmbPPP, qint32 iID_MedCoord, qint32 ieSocial,
                              qint32 itpLevFatRiscos, qint32 iID_Usu_Cad, const QDateTime& dDta_Inicio,
                              const QDateTime& dDta_Final, const WirePacket& dLotaNova)
    {
        return call<bool>("fVigenciaPCMSOAdendo", iID_Empresa, iID_Cliente, iID_MapRiscoAtual, iID_Local, iID_Adendo,
                          iID_RespAmbPPP, iID_MedCoord, ieSocial, itpLevFatRiscos, iID_Usu_Cad, dDta_Inicio, dDta_Final,
                          dLotaNova);
    }
    WirePacket fConvocao(qint32 iID_Cliente, qint32 iID_MapRisco, const QString& sDta_Ate, const QString& sSQL_ExPCMSO,
                         const QString& sSQL_ExAtend, qint16 iOpc)
    {
        return call<WirePacket>("fConvocao", iID_Cliente, iID_MapRisco, sDta_Ate, sSQL_ExPCMSO, sSQL_ExAtend, iOpc);
    }
    WirePacket fRel_Anual(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_MapRisco, qint32 iID_Local,
                          const QString& sDta_Inicio, const QString& sDta_Final, qint16 iOpc)
    {
        return call<WirePacket>("fRel_Anual", iID_Empresa, iID_Cliente, iID_MapRisco, iID_Local, sDta_Inicio,
                                sDta_Final, iOpc);
    }
    bool fUpload_LotacoesPlanilha(qint32 iID_Cliente, qint32 iID_Usu_Cad, qint16 iOpc, const WirePacket& dLotacoes)
    {
        return call<bool>("fUpload_LotacoesPlanilha", iID_Cliente, iID_Usu_Cad, iOpc, dLotacoes);
    }
    bool fUpload_CargosPlanilha(qint32 iID_Cliente, qint32 iID_Usu_Cad, qint16 iOpc, const WirePacket& dCargos)
    {
        return call<bool>("fUpload_CargosPlanilha", iID_Cliente, iID_Usu_Cad, iOpc, dCargos);
    }
    bool fUpload_EstrOrganizacionalPlanilha(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Local,
                                            qint32 iID_MapRisco, qint32 iID_Usu_Cad, qint16 iOpc,
                                            const WirePacket& dEstrutura)
    {
        return call<bool>("fUpload_EstrOrganizacionalPlanilha", iID_Empresa, iID_Cliente, iID_Local, iID_MapRisco,
                          iID_Usu_Cad, iOpc, dEstrutura);
    }
    bool fUpload_FuncionariosPlanilha(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Local, qint32 iID_MapRisco,
                                      qint32 iID_Usu_Cad, qint16 iOpc, const WirePacket& dFuncionarios)
    {
        return call<bool>("fUpload_FuncionariosPlanilha", iID_Empresa, iID_Cliente, iID_Local, iID_MapRisco,
                          iID_Usu_Cad, iOpc, dFuncionarios);
    }
    QString fIncRiscosGHE(qint32 iID_MapRisco, qint32 iID_AdendoSeq, qint32 iID_Usu_Cad)
    {
        return call<QString>("fIncRiscosGHE", iID_MapRisco, iID_AdendoSeq, iID_Usu_Cad);
    }
    WirePacket fLembretes(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Usu_Cad)
    {
        return call<WirePacket>("fLembretes", iID_Empresa, iID_Cliente, iID_Usu_Cad);
    }
};

class TDMUsuariosClient : public ServerProxy {
public:
    explicit TDMUsuariosClient(RemoteConnection* connection);
    bool SetSQLUsuarios(qint16 iSQLDataSet, const QString& sSQL)
    {
        return call<bool>("SetSQLUsuarios", iSQLDataSet, sSQL);
    }
    WirePacket fPesq_UsuarioCPF(const QString& sSQL) { return call<WirePacket>("fPesq_UsuarioCPF", sSQL); }
    // The row of the user whose login and password match (none when they do
    // not); the password is checked by the server against its stored hash.
    // sSessao: the token of the login session when the server logged the user
    // in (the account may log in), else empty.
    WirePacket fLogin_Usuario(const QString& sUsuario, const QString& sSenha, QString& sSessao)
    {
        return callOut<WirePacket>("fLogin_Usuario", std::tie(sSessao), sUsuario, sSenha);
    }
    bool fLogout_Usuario() { return call<bool>("fLogout_Usuario"); }
    // The provider companies the login offers (ID_Empresa, Nome).
    WirePacket fEmpresas_Login() { return call<WirePacket>("fEmpresas_Login"); }
    WirePacket fConfir_Usuario(const QString& sUsuario, const QString& sSenha)
    {
        return call<WirePacket>("fConfir_Usuario", sUsuario, sSenha);
    }
    // For a supervisor: what an update of the system left to tell him (the
    // products it moved and the agents it ticked, once; the logins more than
    // one user holds); empty: nothing, or not a supervisor.
    QString fAvisos_Atualizacao() { return call<QString>("fAvisos_Atualizacao"); }
    // A user's own password change: true when the login and the current
    // password match and the new password was stored.
    bool fAltera_Senha(const QString& sUsuario, const QString& sSenhaAtual, const QString& sNovaSenha)
    {
        return call<bool>("fAltera_Senha", sUsuario, sSenhaAtual, sNovaSenha);
    }
    // The access rights of a user (iPerfil 0) or a profile (1): one row per
    // menu group, module and resource; writing them and the memberships.
    WirePacket fDireitos_Acesso(qint16 iPerfil, qint32 iID) { return call<WirePacket>("fDireitos_Acesso", iPerfil, iID); }
    qint32 fGrava_Direitos(qint16 iPerfil, qint32 iID, const QString& sLinhas)
    {
        return call<qint32>("fGrava_Direitos", iPerfil, iID, sLinhas);
    }
    WirePacket fMembros(qint16 iPerfil, qint32 iID) { return call<WirePacket>("fMembros", iPerfil, iID); }
    bool fGrava_Membros(qint16 iPerfil, qint32 iID, const QString& sInclui, const QString& sExclui)
    {
        return call<bool>("fGrava_Membros", iPerfil, iID, sInclui, sExclui);
    }
    bool fStatus_Perfil(qint32 iID_Perfil, qint16 iStatus) { return call<bool>("fStatus_Perfil", iID_Perfil, iStatus); }
    // A supervisor gives another user's password (a new login, a reset);
    // the user must change it at the next login.
    bool fDefine_Senha(int iID_Usuario, const QString& sSenha) { return call<bool>("fDefine_Senha", iID_Usuario, sSenha); }
    // Moves the reminder of one of the logged user's open appointments to
    // the date ("dd/mm/yyyy") and time ("hh:mm"); false when none changed.
    bool fAdia_Lembrete(qint32 iID_Compromisso, const QString& sDta_Lembrete, const QString& sHora_Lembrete)
    {
        return call<bool>("fAdia_Lembrete", iID_Compromisso, sDta_Lembrete, sHora_Lembrete);
    }
    // Switches off the reminders of the logged user's appointments listed
    // ("12;15;20"), in one transaction; how many changed.
    qint32 fDescarta_Lembretes(const QString& sIDs) { return call<qint32>("fDescarta_Lembretes", sIDs); }
};

class TDMFuncionariosClient : public ServerProxy {
public:
    explicit TDMFuncionariosClient(RemoteConnection* connection);
    bool SetSQLFuncionarios(qint16 iSQLDataSet, const QString& sSQL, const QString& sJoin)
    {
        return call<bool>("SetSQLFuncionarios", iSQLDataSet, sSQL, sJoin);
    }
    WirePacket fPesq_Funcionario(qint32 iID_Cliente, qint32 iID_Funcionario)
    {
        return call<WirePacket>("fPesq_Funcionario", iID_Cliente, iID_Funcionario);
    }
    WirePacket fDet_Funcionario(qint32 iID_Cliente, qint32 iID_Funcionario)
    {
        return call<WirePacket>("fDet_Funcionario", iID_Cliente, iID_Funcionario);
    }
    WirePacket fStatus_Funcionario(qint32 iID_Cliente, qint32 iID_Funcionario)
    {
        return call<WirePacket>("fStatus_Funcionario", iID_Cliente, iID_Funcionario);
    }
    WirePacket fLotacoes_Funcionario(qint32 iID_Cliente, qint32 iID_Funcionario, qint32 iID_Admissao)
    {
        return call<WirePacket>("fLotacoes_Funcionario", iID_Cliente, iID_Funcionario, iID_Admissao);
    }
    // Dismisses the client's employees of the batch (ID_Funcionario,
    // Dta_Desligamento: empty takes the common date, dd/mm/yyyy) in one
    // transaction; a refusal names the employee and dismisses nobody.
    bool fFunc_Desligamento(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Usu_Cad,
                            const QString& sDta_Desligamento, qint16 iOpc, const WirePacket& dFuncionarios)
    {
        return call<bool>("fFunc_Desligamento", iID_Empresa, iID_Cliente, iID_Usu_Cad, sDta_Desligamento, iOpc,
                          dFuncionarios);
    }
    // The client's employees that can be dismissed (server/funcionarios/Desligamento.h).
    WirePacket fCandidatos_Desligamento(qint32 iID_Cliente)
    {
        return call<WirePacket>("fCandidatos_Desligamento", iID_Cliente);
    }
    // The eSocial panel's rows for the typed filters (server/funcionarios/PainelESocial.h).
    WirePacket fPesq_eSocialPainel(qint32 iID_Cliente, qint32 iCodEvento, qint16 iProcesso, qint16 iStatus,
                                   qint32 iID_RespEvento, qint32 iID_RespLote, qint16 iTipoData,
                                   const QDateTime& dDta_Inicial, const QDateTime& dDta_Final, qint16 iTpAmb,
                                   qint16 iAppGeracao)
    {
        return call<WirePacket>("fPesq_eSocialPainel", iID_Cliente, iCodEvento, iProcesso, iStatus, iID_RespEvento,
                                iID_RespLote, iTipoData, dDta_Inicial, dDta_Final, iTpAmb, iAppGeracao);
    }
    // One document of the event's batch (1 Evento_XML, 2 Protocolo_XML, 3
    // Retorno_XML); empty when the batch holds none.
    QByteArray fXML_eSocialPainel(qint32 iID_EveSocial, qint16 iDocumento)
    {
        return call<QByteArray>("fXML_eSocialPainel", iID_EveSocial, iDocumento);
    }
    // "Todos" (0), then the logged user's client companies.
    WirePacket fEmpregadores_eSocialPainel() { return call<WirePacket>("fEmpregadores_eSocialPainel"); }
};

class TDMComercialClient : public ServerProxy {
public:
    explicit TDMComercialClient(RemoteConnection* connection);

    bool SetSQLPedidos(const QString& sSQL) { return call<bool>("SetSQLPedidos", sSQL); }
    WirePacket fPesq_Pedidos(const QString& sSQL, qint16 iOpc) { return call<WirePacket>("fPesq_Pedidos", sSQL, iOpc); }
    // The same with the filter as named values (option 0: ID_Empresa,
    // Dta_Inicio, Dta_Final, ID_Pedido, Tipo).
    WirePacket fPesq_Pedidos(const Params& Filtro, qint16 iOpc) { return call<WirePacket>("fPesq_Pedidos", Filtro, iOpc); }
    WirePacket fPesq_LoteFatura(const QString& sSQL, qint16 iOpc)
    {
        return call<WirePacket>("fPesq_LoteFatura", sSQL, iOpc);
    }
    WirePacket fPesq_CliCobrancas(const QString& sSQL, qint32 iID_Empresa, const QString& sDta_Inicio,
                                  const QString& sDta_Final, qint16 iOpc)
    {
        return call<WirePacket>("fPesq_CliCobrancas", sSQL, iID_Empresa, sDta_Inicio, sDta_Final, iOpc);
    }
    // The readjustment of contracts or price tables as named values
    // (server/comercial/Reajuste.h): the number of rows changed.
    qint32 fReajuste(const Params& Pedido) { return call<qint32>("fReajuste", Pedido); }
    // The same with the filter as named values (server/comercial/Faturamento.h,
    // docs/faturamento.md): ID_Empresa, ID_LoteFatura (options 0 to 2); for
    // option 3 also Dta_EmissaoInicial/Final, Dta_FaturaInicial/Final,
    // Cod_NFInicial/Final, Cod_NFeInicial/Final, ID_Cliente, Canceladas (1).
    WirePacket fPesq_LoteFatura(const Params& Filtro, qint16 iOpc)
    {
        return call<WirePacket>("fPesq_LoteFatura", Filtro, iOpc);
    }
    // Filter: Recibo (0 or 1), ID_Cliente, Dia_Fechamento/Dia_FechamentoFinal,
    // Dia_Vencimento/Dia_VencimentoFinal; dates dd/mm/yyyy for option 5 only.
    WirePacket fPesq_CliCobrancas(const Params& Filtro, qint32 iID_Empresa, const QString& sDta_Inicio,
                                  const QString& sDta_Final, qint16 iOpc)
    {
        return call<WirePacket>("fPesq_CliCobrancas", Filtro, iID_Empresa, sDta_Inicio, sDta_Final, iOpc);
    }
    WirePacket fDet_Cliente(qint32 iID_Cliente) { return call<WirePacket>("fDet_Cliente", iID_Cliente); }
    WirePacket fPesq_ProdutosCNAE(qint32 iID_Cliente, const QString& sCod_CNAE, const QString& sGrau_Risco)
    {
        return call<WirePacket>("fPesq_ProdutosCNAE", iID_Cliente, sCod_CNAE, sGrau_Risco);
    }
    // The financial statement of a client (iID_Local 0) or one of its sites
    // for a billing period (dates dd/mm/yyyy): the lines, with the sites and
    // the summary (server/comercial/DemoFinanceiro.h).
    WirePacket fDemoFinanceiro(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Local, qint16 iTipo_Empresa,
                               const QString& sDta_Inicio, const QString& sDta_Cobranca, qint16 iPeriodo,
                               WirePacket& dLocais, WirePacket& dResumo)
    {
        return callOut<WirePacket>("fDemoFinanceiro", std::tie(dLocais, dResumo), iID_Empresa, iID_Cliente, iID_Local,
                                   iTipo_Empresa, sDta_Inicio, sDta_Cobranca, iPeriodo);
    }
    // Mails a statement's PDF to the client's addresses (sPara, ";" list):
    // the user's text of a failure, empty when sent.
    QString fEnviaEmailDemonstrativo(qint32 iID_Empresa, qint32 iID_Cliente, const QString& sPara,
                                     const QString& sNomeAnexo, const QByteArray& Anexo)
    {
        return call<QString>("fEnviaEmailDemonstrativo", iID_Empresa, iID_Cliente, sPara, sNomeAnexo, Anexo);
    }
    bool fEnv_OSEmail(qint32 iID_Empresa, qint32 iID_OS, qint32 iID_Local, qint16 iOpc)
    {
        return call<bool>("fEnv_OSEmail", iID_Empresa, iID_OS, iID_Local, iOpc);
    }
    qint32 fFaturarPedidos(qint32 iID_Empresa, qint32 iID_Usu_Cad, const WirePacket& dPedAprov, qint16 iOpc)
    {
        return call<qint32>("fFaturarPedidos", iID_Empresa, iID_Usu_Cad, dPedAprov, iOpc);
    }
    qint32 fFaturarNFParciais(qint32 iID_Empresa, qint32 iID_Usu_Cad, const WirePacket& dNFParciais, qint16 iOpc)
    {
        return call<qint32>("fFaturarNFParciais", iID_Empresa, iID_Usu_Cad, dNFParciais, iOpc);
    }
    qint32 fFaturarContratos(qint32 iID_Empresa, qint32 iID_Usu_Cad, const WirePacket& dCliCobrancas,
                             qint16 iDiasVencimento, qint16 iOpc)
    {
        return call<qint32>("fFaturarContratos", iID_Empresa, iID_Usu_Cad, dCliCobrancas, iDiasVencimento, iOpc);
    }
    WirePacket fAbri_CaixaRecepcao(qint32 ID_UnidAtend)
    {
        return call<WirePacket>("fAbri_CaixaRecepcao", ID_UnidAtend);
    }
    qint32 fPgto_Caixa(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Atendimento, qint32 iID_Local,
                       qint32 iID_Usu_Cad, const QString& sVlr_Pgto, const QString& sTexto, qint16 iTipo_Fatura,
                       qint16 iTipo_Pgto, qint16 iOpc)
    {
        return call<qint32>("fPgto_Caixa", iID_Empresa, iID_Cliente, iID_Atendimento, iID_Local, iID_Usu_Cad, sVlr_Pgto,
                            sTexto, iTipo_Fatura, iTipo_Pgto, iOpc);
    }
    bool fNFe_UpdateEnvio(qint32 iID_Empresa, qint32 iCod_LoteRPS, const QString& sSET, const WirePacket& dCds)
    {
        return call<bool>("fNFe_UpdateEnvio", iID_Empresa, iCod_LoteRPS, sSET, dCds);
    }
    bool fNFe_Retorno(qint32 iID_Empresa, qint32 iCod_Municipio, const WirePacket& dCds)
    {
        return call<bool>("fNFe_Retorno", iID_Empresa, iCod_Municipio, dCds);
    }
    // The same, with what the user must still do (an invoice the municipality
    // cancelled whose billing has a settled title), one line each; empty from
    // a server that does not say.
    bool fNFe_Retorno(qint32 iID_Empresa, qint32 iCod_Municipio, const WirePacket& dCds, QString& sAvisos)
    {
        const QList<remote::Value> r = callResults("fNFe_Retorno", iID_Empresa, iCod_Municipio, dCds);
        sAvisos = r.size() > 1 && !r[1].isNull() ? r[1].toText() : QString();
        return !r.isEmpty() && r[0].toBool();
    }
    // Rows of ID_NF, Cod_NFe, Cod_Verificador and Dta_Emissao.
    bool fNFe_Pendentes(const WirePacket& dCds) { return call<bool>("fNFe_Pendentes", dCds); }
};

// The general settings (TDMVemo_Cfg).
class TDMVemo_CfgClient : public ServerProxy {
public:
    explicit TDMVemo_CfgClient(RemoteConnection* connection);
    // Sends a test message to sPara with the stored SMTP settings; the
    // user's text of a failure, empty when sent.
    QString fEnviaEmailTeste(const QString& sPara) { return call<QString>("fEnviaEmailTeste", sPara); }
    // The programme addenda in progress: ID_MapRisco, Nome_Cliente, Nome_Local, Nro_Docto.
    WirePacket fAdendosAndamento() { return call<WirePacket>("fAdendosAndamento"); }
};

class TDMFinanceiroClient : public ServerProxy {
public:
    explicit TDMFinanceiroClient(RemoteConnection* connection);

    bool SetSQLFinanceiro(const QString& sSQL) { return call<bool>("SetSQLFinanceiro", sSQL); }
    // The titles' search as named values, the server building the statement
    // (option 0 instalments, 2 cheques): ID_Empresa, Tipo_Titulo (1),
    // Lista (0 open, 1 settled), Canceladas, Status_Cheque (0 all, 1, 2);
    // Dta_Calendario with Campo_Data and Atrasados (up to the day), or
    // ID_Pessoa, Dta_Inicio and Dta_Final on Campo_Data, Nro_Inicio and
    // Nro_Final (decimal comma) on Campo_Numero, Nominal; Ordem. Dates as
    // dd/mm/yyyy text or dates.
    WirePacket fPesq_Titulos(const Params& Filtro, qint16 iOpc) { return call<WirePacket>("fPesq_Titulos", Filtro, iOpc); }
    bool fExTitulo(qint32 iID_Empresa, qint32 iID_Titulo) { return call<bool>("fExTitulo", iID_Empresa, iID_Titulo); }
    qint32 fProx_Cheque(qint32 iID_CtaBancaria) { return call<qint32>("fProx_Cheque", iID_CtaBancaria); }
    QString fProx_NossoNumero(qint32 iID_CtaBancaria) { return call<QString>("fProx_NossoNumero", iID_CtaBancaria); }
    bool fCNAB_ProcRetorno(qint32 iID_Empresa, qint32 iID_CtaBancaria, qint32 iID_Usu_Cad, const WirePacket& dTitulos)
    {
        return call<bool>("fCNAB_ProcRetorno", iID_Empresa, iID_CtaBancaria, iID_Usu_Cad, dTitulos);
    }
    // The same, with the liquidations that settled nothing ("title/instalment")
    // and, where the server gives them, their rows in dTitulos (1 the first;
    // empty from a server that does not).
    bool fCNAB_ProcRetorno(qint32 iID_Empresa, qint32 iID_CtaBancaria, qint32 iID_Usu_Cad, const WirePacket& dTitulos,
                           QStringList& sSemBaixa, QList<int>* iLinhasSemBaixa = nullptr)
    {
        const QList<remote::Value> r = callResults("fCNAB_ProcRetorno", iID_Empresa, iID_CtaBancaria, iID_Usu_Cad, dTitulos);
        sSemBaixa = r.size() > 1 && !r[1].isNull() ? r[1].toText().split(u';', Qt::SkipEmptyParts) : QStringList();
        if (iLinhasSemBaixa) {
            iLinhasSemBaixa->clear();
            if (r.size() > 2 && !r[2].isNull()) {
                for (const QString& n : r[2].toText().split(u';', Qt::SkipEmptyParts))
                    iLinhasSemBaixa->append(n.toInt());
            }
        }
        return !r.isEmpty() && r[0].toBool();
    }
    // The remittance's counters and marking, taken on the server: the
    // account's next file number; bank reference numbers for the listed
    // instalments the company issues that have none (ID_Titulo, Parcela,
    // Nosso_Numero of those numbered); the day counter of the file with the
    // listed instalments marked remitted, all or none.
    qint32 fCNAB_NroRemessa(qint32 iID_Empresa, qint32 iID_CtaBancaria)
    {
        return call<qint32>("fCNAB_NroRemessa", iID_Empresa, iID_CtaBancaria);
    }
    WirePacket fCNAB_NossoNumeros(qint32 iID_Empresa, qint32 iID_CtaBancaria, const WirePacket& dTitulos)
    {
        return call<WirePacket>("fCNAB_NossoNumeros", iID_Empresa, iID_CtaBancaria, dTitulos);
    }
    qint32 fCNAB_MarcaRemessa(qint32 iID_Empresa, qint32 iID_CtaBancaria, const WirePacket& dTitulos)
    {
        return call<qint32>("fCNAB_MarcaRemessa", iID_Empresa, iID_CtaBancaria, dTitulos);
    }
    // The same, taking with the marking the file number the file was written
    // with (the account's next): a number another file took meanwhile is
    // refused and nothing is marked.
    qint32 fCNAB_MarcaRemessa(qint32 iID_Empresa, qint32 iID_CtaBancaria, const WirePacket& dTitulos, qint32 iNro_Remessa)
    {
        return call<qint32>("fCNAB_MarcaRemessa", iID_Empresa, iID_CtaBancaria, dTitulos, iNro_Remessa);
    }
    // Mails a bank slip (its PDF's bytes) with the installation's SMTP
    // settings, from their account, to the payer of that tax number (sPara:
    // the payer's registered addresses, and may be the account as a copy);
    // the user's text of a failure, empty when sent.
    QString fEnviaEmailBoleto(const QString& sDoctoSacado, const QString& sPara, const QString& sAssunto,
                              const QString& sCorpo, const QString& sNomeAnexo, const QByteArray& Anexo)
    {
        return call<QString>("fEnviaEmailBoleto", sDoctoSacado, sPara, sAssunto, sCorpo, sNomeAnexo, Anexo);
    }
};

} // namespace vemo
