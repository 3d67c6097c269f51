#pragma once
// The exam results' search (TDMAtendimentos; docs/server-methods.md,
// "Attendances"):
//
//   DspAtend_ExamesResut (ID_Atendimento, ID_Exame)  one exam of an attendance
//                           with its attendance's columns (ID_Empresa,
//                           ID_Cliente, ID_Funcionario, ID_Local, Atendimento,
//                           Tipo_Exame, Dta_IniAtend, Cod_Senha, StatusAtend,
//                           ID_Prestadora; read only); the exam's columns are
//                           written under the rules of DspAtend_Exames
//
// Registered after DspAtend_Exames, whose rules it takes.

namespace vemo::server {

class Registry;

void registerResultadoExames(Registry& registry);

} // namespace vemo::server
