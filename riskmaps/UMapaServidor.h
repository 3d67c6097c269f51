#pragma once
// The server methods of a risk map's life cycle that the map form calls
// besides the validity (core/UServerClasses.h): the reopens and the
// employees whose data uses the map (server/clientes/CicloMapas.h); the link
// of an environment to its S-1060 event (server/clientes/MapasRiscosTrabalho.h).

#include "platform/remote/ServerProxy.h"

namespace vemo {

class TDMClientesMapasClient : public remote::ServerProxy {
public:
    explicit TDMClientesMapasClient(remote::RemoteConnection* connection)
        : ServerProxy(connection, QStringLiteral("TDMClientes"))
    {
    }

    // iOpc 0: the map ("Reabrir Mapeamento"), 1: its PCMSO ("Reabrir PCMSO").
    bool fReabreMapa(qint32 iID_MapRisco, qint16 iOpc) { return call<bool>("fReabreMapa", iID_MapRisco, iOpc); }
    // Nome, CPF and Tipo of the employees whose occupations or attendances
    // use the map.
    remote::WirePacket fFuncionariosMapa(qint32 iID_Cliente, qint32 iID_MapRisco)
    {
        return call<remote::WirePacket>("fFuncionariosMapa", iID_Cliente, iID_MapRisco);
    }
    // Links the environment of the map to its stored S-1060 event: the
    // environment's event id, its state and its Status (1 after an event of
    // operation 3, else 0) are taken from the event as stored.
    bool fVinculaS1060(qint32 iID_MapRisco, qint32 iID_Lotacao, qint32 iID_EveSocial)
    {
        return call<bool>("fVinculaS1060", iID_MapRisco, iID_Lotacao, iID_EveSocial);
    }
};

} // namespace vemo
