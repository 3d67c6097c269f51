#pragma once
// The satellites of the contact record (module 116) and of the technical
// professional record (module 117), each applied with the person's row under
// its module's rights:
//
//   TDMContatos.DpsPess_Fisica, DspPess_Obs           by ID_Pessoa
//   TDMProfissionais.DpsPess_Fisica, DspPess_Obs      by ID_Pessoa
//   TDMProfissionais.DspProf_Cfg                      by ID_Profissional
//
// The person rows themselves are served by DspContatos and DspProfissionais
// (server/pessoas/Pessoas.h).

namespace vemo::server {

class Registry;

void registerContatosProfissionais(Registry& registry);

} // namespace vemo::server
