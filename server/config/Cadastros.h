#pragma once
// The server side of subsystem 2's catalogues: the providers of the generic
// code tables (TDMCadastros, TDMProdutos, TDMEPI, TDMPla_Contas) and of the
// units of measure, measuring techniques and equipment (TDMCadastros,
// TDMEquipamentos).

namespace vemo::server {

class Registry;

void registerCadastros(Registry& registry);

} // namespace vemo::server
