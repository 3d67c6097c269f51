#pragma once
// TServerMethods of the release gateway. The gateway offers its named methods
// only, each answering for the contract (installation) the caller names:
//
//   fConexaoApp(iApp, sContract)            the release feed of the contract
//   fDownLoadFileServer(sCaminho, sArquivo) a file that the session's feed named
//   fDadosEmpresa(sContrato)                the provider record of a contract
//                                           (the set-up form)
//
// No method runs SQL a client sends, and none writes: releases and providers
// are recorded by VemoServer's commands (GatewayCommands.h). Every method
// runs with the session's search_path set to the schema gateway.
//
// The gateway is a registry of its own: a server in the role "both" serves it
// on a second port (docs/release.md), since both roles name their class
// TServerMethods.

#include <QString>

namespace vemo::server {

class Registry;
class Session;

void registerGateway(Registry& registry);

// The schema of the gateway's tables.
QString gatewaySchema();

} // namespace vemo::server
