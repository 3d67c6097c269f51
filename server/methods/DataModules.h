#pragma once
// The server data modules of the application server (TDMClientes,
// TDMCadastros, ...): their SetSQL methods, which point one provider of the
// module at a condition for the calling session, and their other methods.
//
// A client names the provider of a SetSQL call by a dataset number, the
// module id of the client's dataset (24 for DspClientes of TDMClientes);
// modules with a single searchable provider take the condition alone. The
// providers carry their own numbers (ProviderDef::modules), so a provider
// added by a subsystem is reachable as soon as it is registered.

#include <QString>


namespace vemo::server {

class Registry;
class Session;
struct ProviderDef;

void registerDataModules(Registry& registry);

// The provider a server data module's SetSQL method points for a dataset
// number: the class's provider whose modules hold the number; empty when
// none does. A number below 0 (methods that take none): the class's provider
// that serves a module, else its only provider.
QString sqlDataSetProvider(const Registry& registry, const QString& className, int dataSet);

// The provider's "SELECT ... FROM ..." as this session reads it: for the
// products' data module, whose SetSQL method names the logged company and the
// price table, with the company and price table the session last named put in
// as numbers (none named yet: company 0, price table 1); as registered for
// any other.
QString fSelectFromSessao(Session& s, const QString& className, const ProviderDef& def);

} // namespace vemo::server
