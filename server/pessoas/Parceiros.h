#pragma once
// The partner record (module 19): the partner's Pessoas row is served by
// TDMParceiros.DspParceiros (server/pessoas/Pessoas.h); its other rows are
// providers of the same class, so that the record saves them all in one
// transaction (ApplyUpdatesTogether):
//
//   TDMParceiros.DspPess_Juridica, DspPess_Obs, DspPess_Contatos,
//                DspPess_CtaBancarias, DspPess_Certs         by ID_Pessoa
//   TDMParceiros.DspParc_Cfg, DspParc_Obs                     by ID_Parceiro
//   TDMParceiros.DspCli_Ad, DspCli_Obs, DsplCli_Contratos     by ID_Pessoa
//                (the partner as ID_Cliente: a provider partner is billed
//                like a client)
//   TDMParceiros.DspFor_Produtos    by ID_Empresa, ID_Fornecedor
//                the accredited clinic's exam costs and sales (resource 1
//                of module 19, "Aba Credenciamento")
//   TDMParceiros.DpsParc_Produtos   by ID_Empresa, ID_Parceiro
//                the provider partner's exam sales (resource 2, "Aba
//                Prestadora - Parâmetros")
//
// The price lists check their resource's consult right on reading and the
// row's operation on writing, whatever the client did; their rows are exams
// (Tipo_Produto 0). The certificate's password is sealed as for companies and
// read back as the marker. The last charge (Cli_Controle) is written with the
// save: the owner data of the apply carries the contracts' command
// (server/clientes/Contratos.h), written in the same transaction once the
// partner's contract row it names is there.
//
//   TDMParceiros.fGravaUltCobranca(sComando) -> 1: the command alone, for a
//       save in which no row changed; the edit right of module 19, and the
//       contract must be a partner's.

namespace vemo::server {

class Registry;

void registerParceiros(Registry& registry);

} // namespace vemo::server
