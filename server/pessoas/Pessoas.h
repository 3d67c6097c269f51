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
//   TDMCli_Parceiros.DspPar_Clientes  Pessoas P with its partner link's
//                                    ID_Parceiro (Cli_Parceiros CP, read only)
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

#include "server/comum/PessoasVinculadas.h"
#include "server/core/Registry.h"

namespace vemo::server {

// A person's digital certificate (Pess_Certs, by :ID_Pessoa) on the provider
// p: its password sealed at rest and read back as the marker.
ProviderDef certificadoPessoa(ProviderDef p);


// A legal person's contacts and bank accounts (DspPess_Contatos,
// DspPess_CtaBancarias, by :ID_Pessoa) on the server class of a module whose
// form edits them (suppliers, partners).
void registraContatosEContas(Registry& registry, const QString& sClasse, qint16 iModulo);

void registerPessoas(Registry& registry);

// The roles a person may hold: a role flag column of Pessoas (1 for yes;
// Usuario holds the user kind, 0 for none) and the module of that role's
// record.
struct PapelPessoa {
    const char* coluna;
    int modulo;
};
const QList<PapelPessoa>& fPapeisPessoa();

// Makes every provider that writes a person answer to the person's roles,
// whatever module it serves (docs/server-methods.md, "A person's roles"). A
// Pessoas row needs, for each role it holds before or after the change, the
// right of that role's module to what the change does to the role: kept,
// edit; taken (or a new row's), insert; given up (or the row deleted),
// delete. A row of the person's shared tables (Pess_Fisica, Pess_Juridica,
// Pess_Obs, Pess_Certs) is an edit of the person: it needs the edit right of
// the module of every role the person holds as stored, but the provider's
// own modules, whose right the apply checks with the row's operation. The
// check runs before the provider's own row rule. Call it after every other
// registration.
void registerPapeisPessoa(Registry& registry);

} // namespace vemo::server
