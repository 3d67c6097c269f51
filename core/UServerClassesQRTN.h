#pragma once
// Proxy of the release gateway's server methods. The gateway's class is also
// named TServerMethods; it is reached over TDM1::SQLConnQRTN. The gateway
// answers only fConexaoApp, fDownLoadFileServer, fDadosEmpresa,
// fContaPortal and the partners' and web-service access methods; the other
// methods of the class refuse there ("Método ... não encontrado").

#include "platform/remote/ServerProxy.h"

#include <QStringList>

namespace vemo {

class TServerMethodsClientQRTN : public remote::ServerProxy {
public:
    explicit TServerMethodsClientQRTN(remote::RemoteConnection* connection);

    QString EchoString(const QString& Value) { return call<QString>("EchoString", Value); }
    QDateTime fDtaDB() { return call<QDateTime>("fDtaDB"); }
    qint32 fRetornaID(const QString& sCampo) { return call<qint32>("fRetornaID", sCampo); }
    remote::WirePacket fRetornaDataSet(const QString& sSQL)
    {
        return call<remote::WirePacket>("fRetornaDataSet", sSQL);
    }
    remote::WirePacket fRetornaCEP(const QString& sSQL) { return call<remote::WirePacket>("fRetornaCEP", sSQL); }
    QString fRetornaCampo(const QString& sSQL, const QString& sCampo)
    {
        return call<QString>("fRetornaCampo", sSQL, sCampo);
    }
    bool fExecSQL(const QString& sSQL) { return call<bool>("fExecSQL", sSQL); }
    // The release feed of an installation kind and contract, for the holder
    // of the contract's key.
    remote::WirePacket fConexaoApp(qint16 iApp, const QString& sContract, const QString& sChave)
    {
        return call<remote::WirePacket>("fConexaoApp", iApp, sContract, sChave);
    }
    // A file the session's feed named.
    QByteArray fDownLoadFileServer(const QString& sCaminho, const QString& sArquivo, qint64& FileSize)
    {
        return callOut<QByteArray>("fDownLoadFileServer", std::tie(FileSize), sCaminho, sArquivo);
    }
    // The provider record of a contract (the set-up form), for the holder of
    // the contract's key.
    remote::WirePacket fDadosEmpresa(const QString& sContrato, const QString& sChave)
    {
        return call<remote::WirePacket>("fDadosEmpresa", sContrato, sChave);
    }
    // The portal account of a CPF, found or created for the contract whose
    // key is given: its login; sSenha, the one-time password of an account
    // created now (empty when the account existed).
    QString fContaPortal(const QString& sContrato, const QString& sChave, const QString& sCPF,
                         const QString& sIniciais, const QString& sNome, const QString& sFantasia,
                         const QString& sFone, const QString& sEmail, QString& sSenha)
    {
        return callOut<QString>("fContaPortal", std::tie(sSenha), sContrato, sChave, sCPF, sIniciais, sNome,
                                sFantasia, sFone, sEmail);
    }
    // Publishes a partner of the contract (its accredited and accounting
    // roles, ticked or not, and its data): 1 when something was written.
    qint32 fPublicaParceiro(const QString& sContrato, const QString& sChave, qint32 bCredenciado,
                            qint32 bContabilidade, const QStringList& Dados)
    {
        return call<qint32>("fPublicaParceiro", sContrato, sChave, bCredenciado, bContabilidade, Dados.value(0),
                            Dados.value(1), Dados.value(2).toInt(), Dados.value(3), Dados.value(4), Dados.value(5),
                            Dados.value(6), Dados.value(7), Dados.value(8), Dados.value(9), Dados.value(10),
                            Dados.value(11), Dados.value(12), Dados.value(13), Dados.value(14), Dados.value(15),
                            Dados.value(16), Dados.value(17));
    }
    // The company the gateway keeps under a document (no row: none).
    remote::WirePacket fParceiroGateway(const QString& sContrato, const QString& sChave, const QString& sNroDocto)
    {
        return call<remote::WirePacket>("fParceiroGateway", sContrato, sChave, sNroDocto);
    }
    // A client's web-service access: the provider's gateway id, 0 when the
    // client has none.
    qint32 fAcessoWebService(const QString& sContrato, const QString& sChave, const QString& sDoctoPrestador,
                             qint32 iCliente, QString& sUsuario, QString& sSenha, qint32& iStatus)
    {
        return callOut<qint32>("fAcessoWebService", std::tie(sUsuario, sSenha, iStatus), sContrato, sChave,
                               sDoctoPrestador, iCliente);
    }
    // Creates (status 0 only) or changes the status of a client's access: 1
    // when written.
    qint32 fGravaAcessoWebService(const QString& sContrato, const QString& sChave, const QString& sDoctoPrestador,
                                  qint32 iCliente, const QString& sUsuario, const QString& sSenha, qint32 iStatus)
    {
        return call<qint32>("fGravaAcessoWebService", sContrato, sChave, sDoctoPrestador, iCliente, sUsuario, sSenha,
                            iStatus);
    }
};

} // namespace vemo
