#pragma once
// The spreadsheet upload's writes (server data module TDMClientes): the rows
// the tool validated, one call per phase, in one transaction each. Every
// value is bound; the registering user is the logged one; a call answers
// true when its rows were stored and raises a user message naming the row
// when one cannot be.
//
//   fUpload_LotacoesPlanilha(iID_Cliente, iID_Usu_Cad, iOpc, dLotacoes)
//       environments (Cli_Lotacoes kind 2) of their establishment, found by
//       code: a new code is inserted, a kept one gets the name, kind and S1060
//       (rights of module 15)
//   fUpload_CargosPlanilha(iID_Cliente, iID_Usu_Cad, iOpc, dCargos)
//       positions (Cli_Cargos) by code, inserted or renamed (module 16)
//   fUpload_EstrOrganizacionalPlanilha(iID_Empresa, iID_Cliente, iID_Local,
//       iID_MapRisco, iID_Usu_Cad, iOpc, dEstrutura)
//       the pairs environment / position in the risk map (Cli_MRLotacoes,
//       Cli_MRCargos): the map named, or the place's map in force when 0;
//       the map must be the client's (module 301)
//   fUpload_FuncionariosPlanilha(iID_Empresa, iID_Cliente, iID_Local,
//       iID_MapRisco, iID_Usu_Cad, iOpc, dFuncionarios)
//       employees: the person (found by CPF, else new), its physical-person
//       data, the link with the client, the admission and the occupation at
//       the place; an employee the client already keeps is left as it is
//       (module 160)
// iID_Usu_Cad is not trusted: the logged user registers. iOpc must be 0.

namespace vemo::server {

class Registry;

void registerUploadPlanilha(Registry& registry);

} // namespace vemo::server
