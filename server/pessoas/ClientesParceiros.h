#pragma once
// A partner's client (module 155): a client company whose contract a provider
// partner holds (docs/server-methods.md, "Partners' clients").
//
//   TDMCli_Parceiros.DspPar_Clientes     the company's Pessoas row, with its
//                                        link's partner (ID_Parceiro, read only)
//   DspPess_Juridica, DspPess_Obs (ID_Pessoa), DspCli_Ad (ID_Cliente),
//   DspCli_Parceiros (ID_Pessoa: the link) the record's satellites, saved with
//                                        the company row in one transaction
//                                        under module 155's rights; the link
//                                        names a provider partner
//   DspCli_ParLotacoes (ID_Cliente), DspCli_ParCargos (+ ID_Lotacao),
//   DspCli_ParRiscos, DspCli_ParExames (+ ID_Cargo)
//                                        the PCMSO structure: read with the
//                                        consult right of resource 1 of module
//                                        155; written with module 155's edit
//                                        right and the row's operation on
//                                        resource 1. An environment or position
//                                        deleted takes what lies under it.

#include "server/core/Registry.h"

namespace vemo::server {

void registerClientesParceiros(Registry& registry);

} // namespace vemo::server
