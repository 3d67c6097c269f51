#pragma once
// TServerMethods of the release gateway. The gateway offers its named methods
// only, each answering for the contract (installation) the caller names:
//
//   fConexaoApp(iApp, sContract, sChave)    the release feed of the contract
//   fDownLoadFileServer(sCaminho, sArquivo) a file that the session's feed named
//   fDadosEmpresa(sContrato, sChave)        the provider record of a contract
//                                           (the set-up form)
//   fContaPortal(sContrato, sChave, ...)    finds or creates a portal account
//                                           for the contract whose key the
//                                           caller holds (ContasPortal.h)
//   fPublicaParceiro, fParceiroGateway,     the contract's partners and its
//   fAcessoWebService, fGravaAcessoWebService  clients' web-service access
//                                           (ParceirosGateway.h)
//
// A caller proves the contract it acts for with the contract's key (the
// installation's [Gateway] ContractKey); the gateway keeps only its digest.
// No method runs SQL a client sends. Releases and providers are recorded by
// VemoServer's commands (GatewayCommands.h); the only rows a caller writes
// are portal accounts, for its own contract. Every method runs with the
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

// Points the session's connection at the gateway's tables. Set at the start
// of every call (a rolled-back call would undo a SET made inside it).
Session& naGateway(Session& s);

// The client id of an active provider with this contract, and the digest of
// its contract key (empty: none) when chaveHash is given. Raises "Contrato X
// não cadastrado no servidor de atualizações." when there is none.
int fClienteDoContrato(Session& s, const QString& contrato, QString* chaveHash = nullptr);

// Raises the refusal of a contract key ("A chave do contrato X não confere
// ...") unless chave is the key whose digest the gateway keeps (chaveHash;
// empty: the contract has none, and no key is taken).
void pConfereChaveContrato(const QString& contrato, const QString& chaveHash, const QString& chave);

// The client id of an active provider with this contract, when the caller
// holds its key; raises fClienteDoContrato's or pConfereChaveContrato's
// refusal otherwise.
int fClienteDaChave(Session& s, const QString& contrato, const QString& chave);

} // namespace vemo::server
