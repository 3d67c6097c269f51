#pragma once
// Proxy of the release gateway's server methods. The gateway's class is also
// named TServerMethods; it is reached over TDM1::SQLConnQRTN. The gateway
// answers only fConexaoApp, fDownLoadFileServer, fDadosEmpresa and
// fContaPortal; the other methods of the class refuse there ("Método ... não
// encontrado").

#include "platform/remote/ServerProxy.h"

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
};

} // namespace vemo
