#pragma once
// The server methods of the client's sites, environments, positions and
// contracts (TDMClientes, server/clientes/Lotacoes.h and Contratos.h).

#include "platform/remote/ServerProxy.h"

namespace vemo {

class TDMClientesLotacoesClient : public remote::ServerProxy {
public:
    explicit TDMClientesLotacoesClient(remote::RemoteConnection* connection)
        : ServerProxy(connection, QStringLiteral("TDMClientes"))
    {
    }

    QString fExisteLotacao(const QString& sCampo, const QString& sValor, qint16 iTipo, qint32 iCliente,
                           qint16 iLocalAmb, qint32 iEstabelecimento)
    {
        return call<QString>("fExisteLotacao", sCampo, sValor, iTipo, iCliente, iLocalAmb, iEstabelecimento);
    }
    QString fExisteCargo(const QString& sCampo, const QString& sValor, qint32 iCliente)
    {
        return call<QString>("fExisteCargo", sCampo, sValor, iCliente);
    }
    qint32 fContatoEmUso(qint32 iContato) { return call<qint32>("fContatoEmUso", iContato); }
    qint32 fEvS1060Aberto(qint32 iCliente, qint32 iLocal, qint16 iStatus)
    {
        return call<qint32>("fEvS1060Aberto", iCliente, iLocal, iStatus);
    }
    // 1 when the PCMSO in force of the map must still be uploaded.
    qint32 fUploadPCMSOPendente(qint32 iCliente, qint32 iMapRisco)
    {
        return call<qint32>("fUploadPCMSOPendente", iCliente, iMapRisco);
    }
    remote::WirePacket fLocais(qint32 iCliente) { return call<remote::WirePacket>("fLocais", iCliente); }
    remote::WirePacket fCadastroLotacao(qint32 iLotacao) { return call<remote::WirePacket>("fCadastroLotacao", iLotacao); }
    // Writes the last charges of a contract's command (server/clientes/Contratos.h).
    qint32 fGravaUltCobranca(const QString& sComando) { return call<qint32>("fGravaUltCobranca", sComando); }
    remote::WirePacket fEstabelecimentos(qint32 iCliente, qint16 iLocalAmb)
    {
        return call<remote::WirePacket>("fEstabelecimentos", iCliente, iLocalAmb);
    }
};

} // namespace vemo
