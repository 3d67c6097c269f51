#pragma once
// A client's work sites and environments, job positions, protective
// equipment and risk maps (server data module TDMClientes; the contracts are
// in Contratos.h).
//
//   DspCli_Lotacoes (module 15)   Cli_Lotacoes CL with the site's region,
//                                 contract and risk map (Cli_LotaSub) and the
//                                 name of an environment's establishment
//   DspCli_LotaSub, DspCli_LotaObs (by ID_Lotacao)   a site's detail and memo
//   DspCli_Cargos (module 16)     Cli_Cargos
//   DspCli_InfoEP (ID_Cliente, tpEP)   the client's protective equipment
//   DspCli_MapRiscos (ID_Pessoa, ID_Local)   the risk maps of an establishment,
//                                 with the texts of their kind and states;
//                                 applied under the rights of module 301
//                                 (menu group 2). Its owner data: empty for a
//                                 plain save, "E" + ID_Cliente + ";" +
//                                 ID_MapRisco + ";" with the delete of that
//                                 map (required for a delete; refused for
//                                 another client's map or a map in force);
//                                 any other command is refused
//   DspPess_CNAE, DspPess_Contatos (ID_Pessoa)   secondary activities, contacts
//
// Methods (every value bound; names compared as the unique indexes compare:
// vemo_chave_texto, no case, accents or trailing blanks):
//   fExisteLotacao(sCampo, sValor, iTipo, iCliente, iLocalAmb, iEstabelecimento (-1 none))
//       -> ID_Lotacao (Descricao, codGHE) or Descricao (codAmb) of the site
//          (iTipo 1: same client and localAmb) or environment (iTipo 2: same
//          client and establishment) that holds the value; empty when none
//   fExisteCargo(sCampo, sValor, iCliente) -> ID_Cargo (Descricao) or
//          Descricao (Cod_Cargo) of the client's position holding the value
//   fContatoEmUso(iContato) -> 1 when the contact follows a PPRA or LTCAT of a
//          risk map or addendum, represents an occupation or is an order's
//          contact; else 0
//   fEvS1060Aberto(iCliente, iLocal, iStatus) -> the id of an S-1060 event of
//          the establishment (iStatus 1: not yet sent; 2: XML generated or to
//          resend; other: any), 0 when none
//   fLocais(iCliente) -> the client's establishments: the head office (0) and
//          its work sites, with their contract, risk map and Local_Fatura
//          (1: the site is billed by itself)
//   fEstabelecimentos(iCliente, iLocalAmb) -> what an environment may belong
//          to: for kind 1 the head office and the own sites, else the sites
//          of that kind

namespace vemo::server {

class Registry;

void registerClientesLotacoes(Registry& registry);

} // namespace vemo::server
