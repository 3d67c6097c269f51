#pragma once
// The server data modules of the application server (TDMClientes,
// TDMCadastros, ...): their SetSQL methods, which point one provider of the
// module at a condition for the calling session, and their other methods.
//
// A client names the provider of a SetSQL call by a dataset number, the
// module id of the client's dataset (24 for DspClientes of TDMClientes);
// modules with a single searchable provider take the condition alone.

#include <QString>

#include <optional>

namespace vemo::server {

class Registry;

void registerDataModules(Registry& registry);

// The provider a server data module's SetSQL method points for a dataset
// number; empty when the module has none for it. Modules whose SetSQL
// method takes no dataset number answer for any number.
QString sqlDataSetProvider(const QString& className, int dataSet);

// The server data module and dataset number through which the client points
// the provider of a module id.
struct ModuleDataSet {
    QString className;
    int dataSet = 0;
};
std::optional<ModuleDataSet> moduleDataSet(int moduleId);

} // namespace vemo::server
