#pragma once
// A risk map's own rows beside its header (server data module TDMClientes,
// the header's DspCli_MapRiscos, so that a save applies them together):
//
//   DspCli_MRAd (ID_MapRisco)       the map's additional data, one row per
//                                   map; under the rights of module 301
//   DspCli_RespPPRA (ID_MapRisco)   the PPRA's professionals with their
//                                   names (Nome_Profissional, read only)
//   DspCli_RespPCMSO (ID_MapRisco)  the PCMSO's physicians, the same way
//
// Each change of a responsible list (insert, edit or delete) needs the edit
// right of module 301 (menu group 2), as the map form asks for it, and is
// refused with "Não é possível efetuar esta operação. Somente consulta."
// while the list's programme is finished as the database holds the map
// (Status_PPRA or Status_PCMSO 2), read with the map's row locked; a change
// that moves a row to another map is judged on both maps.

namespace vemo::server {

class Registry;

void registerMapasRiscos(Registry& registry);

} // namespace vemo::server
