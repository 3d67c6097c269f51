#pragma once
// The batch dismissal of a client's employees (TDMFuncionarios):
//
//   fFunc_Desligamento(iID_Empresa, iID_Cliente, iID_Usu_Cad,
//                      sDta_Desligamento, iOpc, dFuncionarios) -> true
//
// dFuncionarios: one row per employee, ID_Funcionario and Dta_Desligamento
// (empty: the common date sDta_Desligamento, dd/mm/yyyy). One transaction:
// each employee's open admission at the client is dismissed as the
// admission's "D" command dismisses it (ComandosAdmissao.h,
// pDesligaAdmissoes), with its checks; no employee may be on leave (he may
// have gone on leave since the list was loaded), be within a stability
// period whose dismissal another user has not authorised (an open period
// with AutDemissional 1), nor have an open attendance at the client. A
// refusal names the employee and dismisses nobody. Needs the edit right of
// the employees' module (160).
//
//   fCandidatos_Desligamento(iID_Cliente) -> the client's employees that can
//       be dismissed (an open current admission, not on leave, no open
//       attendance at the client) by name, with the current occupation's
//       site, environment and position: Nome_Estab, Dsc_Amb, codAmb,
//       Dsc_Cargo, Cod_Cargo; EmEstabilidade 1 for those within a stability
//       period whose dismissal is not authorised, whom the form leaves out
//       and names (the view right of module 160)

namespace vemo::server {

class Registry;

void registerDesligamento(Registry& registry);

} // namespace vemo::server
