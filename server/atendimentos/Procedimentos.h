#pragma once
// The result of one exam (procedure) of an attendance, beyond its row in
// DspAtend_Exames (TDMAtendimentos; docs/server-methods.md, "Attendances"):
//
//   DspAtend_ExamesAd (ID_Atendimento, ID_Exame)   the exam's note (Obs)
//   DspAtend_ExamesDig (ID_Atendimento, ID_Exame)  its digitised result pages
//                           (Digitalizacao 1 to 10, Extensao "pdf" or "jpg",
//                           Descricao), by page
//
// Both change as the attendance's exams do: under the edit right of module
// 320 and the edit right of resource 4 ("Procedimentos") whatever the change,
// and not once the attendance was released.

namespace vemo::server {

class Registry;

void registerProcedimentos(Registry& registry);

} // namespace vemo::server
