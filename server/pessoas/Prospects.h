#pragma once
// The prospect record (module 40): the prospect's Pessoas row is served by
// DspProspects (server/pessoas/Pessoas.h); its other rows are providers of
// the same class, so that the record saves them in one transaction:
//
//   TDMProspects.DspPess_Juridica, DspPess_Obs, DspPess_CNAE,
//                DspPess_Contatos                               by ID_Pessoa
//   TDMProspects.DspCli_Ad                                      by ID_Cliente
//
// All of them answer to module 40's rights.
//
// TDMProspects.fContatoEmUso(ID_Contato) -> 1 when a quote or order names the
//   contact (one statement, the id bound), else 0. The consult right of
//   module 40.

#include "server/core/Registry.h"

namespace vemo::server {

void registerProspects(Registry& registry);

} // namespace vemo::server
