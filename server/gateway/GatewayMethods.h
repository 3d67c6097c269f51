#pragma once
// TServerMethods of the release gateway: the release feed of an
// installation (fConexaoApp), the release files (fDownLoadFileServer), and
// SQL reads, statements and identifiers over the gateway's own tables
// (fRetornaDataSet, fExecSQL, fRetornaID). Every method runs with the
// session's search_path set to the schema gateway.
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
