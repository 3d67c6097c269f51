#pragma once
// The absences of the employees (module 323, server data module
// TDMAbsenteismo):
//
//   DspAfastamento         an employee's absences (ID_Cliente, ID_Funcionario)
//                          with the motive's code and description, the start
//                          and motive of the absence a rectification replaces,
//                          and the operation, situation, status and receipt of
//                          the linked S-2230 row (all read-only). Storing a
//                          rectification (tpRegistro 2) deactivates (Status 2)
//                          the open absence it replaces in the same apply; the
//                          link row of each employee written (Cli_Funcionarios)
//                          then shows the latest open absence: Afastado 0 with
//                          its ID_Afastamento and dtIniAfast, or Afastado 1 and
//                          both empty when none is open; an eSocial event
//                          command in the owner data runs after the rows
//                          (ComandoEvento.h). Deleting an absence a
//                          rectification replaced is refused; deleting a
//                          rectification opens the absence it replaced again;
//                          an absence goes with its S-2230 rows only while
//                          none left the state available
//                          (pExcluiEventosRegistro).
//   DspAfast_Ad            the absence's additional data (ID_Afastamento)
//   DspAfast_InfoAtestado  its medical certificates (ID_Afastamento)
//   fCID_NTEP(iID_Cliente, iID_Admissao, iID_Ocupacao, sCodCID)
//                          -> one row: DESCR of the CID-10 code (NULL when the
//                          code does not exist) and the first NTEP interval
//                          (CAT1, CAT2) of the employer's CNAE class holding the
//                          code's category, with that CNAE (Cod_CNAE); NULL
//                          when none. The employer's CNAE is the one of the risk
//                          map of the employee's occupation when it names one,
//                          else the client company's.

namespace vemo::server {

class Registry;

void registerAfastamentos(Registry& registry);

} // namespace vemo::server
