#pragma once
// The providers of the people module datasets (one Pessoas row per person or
// company, whatever its roles) and the user search by CPF of the person
// pre-check.
//
//   TDMClientes.DspClientes          Pessoas P with the client's service terms
//                                    (Cli_AD CAd: Atendimento, Bloqueado) and
//                                    the state of its contract (Status_CC)
//   TDMFornecedores.DspFornecedores, TDMParceiros.DspParceiros,
//   TDMProspects.DspProspects, TDMContatos.DspContatos,
//   TDMProfissionais.DspProfissionais   Pessoas P
//   TDMUsuarios.fPesq_UsuarioCPF(sCPF) -> the persons that hold the CPF as
//                                    their principal document (NroDocto_Obrig
//                                    0), with their login (Usuario_Login)
//   TDMClientes.DspPess_Juridica, DspPess_Obs (by ID_Pessoa),
//   DspCli_Ad, DspCli_Obs, DspCli_PPPCfg (by ID_Cliente)
//                                    the satellites of the client record,
//                                    applied under the clients module's rights
//   TDMClientes.DspPess_Certs       the client's certificate (by ID_Pessoa), its
//                                    password sealed (certificadoPessoa)
//   TDMClientes.fNormalizaDocumento(sNroDocto) -> rows changed: a number held
//                                    by one row alone makes that row its
//                                    principal holder (NroDocto_Obrig 0)
//
// Each provider's statement selects by ID_Pessoa; the SetSQL methods of the
// modules add their condition to "SELECT ... FROM Pessoas P ...". Applies
// write Pessoas only.

#include "server/core/Registry.h"

namespace vemo::server {

// A person's digital certificate (Pess_Certs, by :ID_Pessoa) on the provider
// p: its password sealed at rest and read back as the marker.
ProviderDef certificadoPessoa(ProviderDef p);

void registerPessoas(Registry& registry);

// A satellite of a person record (a row keyed by the person, or by the
// person in its role): the row of its key, applied with the person's row
// under the rights of module iModulo; no SetSQL, no client statement.
ProviderDef fSatelitePessoa(const char* nome, const char* tabela, const char* chave, int iModulo);

} // namespace vemo::server
