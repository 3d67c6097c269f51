#pragma once
// The server side of subsystem 2's catalogues: the providers of the generic
// code tables (TDMCadastros, TDMProdutos, TDMEPI, TDMPla_Contas) and of the
// units of measure, measuring techniques and equipment (TDMCadastros,
// TDMEquipamentos).

#include <QString>

namespace vemo::server {

class Registry;

// The refusal of an operation on rows the user may not change.
QString fMsgOperacaoNaoPermitida();

void registerCadastros(Registry& registry);

} // namespace vemo::server
