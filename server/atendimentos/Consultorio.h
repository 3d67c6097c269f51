#pragma once
// The consulting room's queue (TDMAtendimentos; docs/server-methods.md,
// "The consulting room's queue"):
//
//   DspAtendimentosDia (Filtro, ID_UnidAtend, Dta_Cad)  the attendances
//                           registered at the unit on the day, by arrival
//   DspAtendimentosMed (Filtro, ID_UnidAtend, ID_Medico, Dta_Cad)  the same
//                           for one examining doctor
//   DspAtend_ExamesDia (ID_UnidAtend, ID_Exame, Dta_Cad)  the exams of one
//                           product registered at the unit on the day
//   DspAtend_ExamesMed (ID_UnidAtend, ID_Exame, ID_Profissional, Dta_Cad)
//                           the same for one professional
//   DspAtendimentosHist (ID_Cliente, ID_Funcionario, Dta_Cad)  the
//                           employee's attendances at the client registered
//                           before the day, newest first
//   DspAtend_ExamesHist (ID_Cliente, ID_Funcionario, Dta_Cad)  his
//                           audiometries (product 8) registered before the
//                           day, newest first
//
// Filtro 1 (the consulting room) and 0 (the reception desk) select the same
// rows; any other value none. The attendance lists carry the
// attendance row with the patient and his place (Nome_Cliente, Cod_Cliente,
// Nome_Funcionario, Sexo, Dta_Nascimento, Foto 0 when he has a photo, CPF,
// Nome_Estab/Cod_Estab of the site, Dsc_Amb/codAmb, Dsc_Cargo/Cod_Cargo,
// Nome_Medico of ID_Medico) and RExMedico, the result of the attendance's
// medical exam (the exam row the opening wrote, ID_Exame = Tipo_Exame for
// kinds 2 to 7; NULL when it has none). They write the attendance row as
// DspAtendimentos does. The exam lists carry the exam row with its
// attendance's columns (StatusAtend its status, Dta_IniAtend, Cod_Senha),
// the same patient and place columns and Nome_Medico of the exam's
// professional; they write the exam row as DspAtend_Exames does. Reading
// needs the view right of module 320.

namespace vemo::server {

class Registry;

void registerConsultorio(Registry& registry);

} // namespace vemo::server
