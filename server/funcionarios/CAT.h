#pragma once
// The work-accident notices (CAT) of the employees, on TDMAbsenteismo.
//
//   DspCAT                  the notices of one employee of a client
//                           (ID_Cliente, ID_Funcionario), module 322, with the
//                           codes and descriptions of their accident type,
//                           generating situation and injury nature, the text
//                           of their kind (tpCatCalc) and the operation,
//                           situation, status and receipt of the linked S-2210
//                           event row; those columns and nrCat are read-only
//   DpsCAT_Ad, DspCAT_Atestado  the place and the attendance of one notice
//                           (ID_CAT)
//   DspCAT_ParteAtiginda    its injured body parts with code and description
//   DspCAT_AgenteCausador   its causing agents with code and description
// The rows of one notice change under the rights of module 322. The event
// command of event 2210 in the owner data of a DspCAT apply creates the
// notice's S-2210 row in the same transaction (ComandoEvento.h); a notice is
// deleted with its S-2210 rows only while none left the state available
// (pExcluiEventosRegistro).

namespace vemo::server {

class Registry;

void registerCAT(Registry& registry);

} // namespace vemo::server
