#pragma once
// The attendances (TDMAtendimentos; docs/server-methods.md, "Attendances"):
//
//   DspAtendimentos (ID_Cliente, ID_Funcionario)  the employee's attendances
//                           at the client, newest first; the opening command
//                           "I" and the delete command "E"
//                           (ComandosAtendimento.h)
//   DspAtend_Ad, DspAtend_ExFisico, DspAtend_ExFisAnam, DspAtend_ExFisObs,
//   DspAtend_Riscos, DspAtend_Exames, DspAtend_DoencasDiag,
//   DspAtend_Medicamentos (ID_Atendimento)  the attendance's details
//   DspProntuarios (ID_Cliente, ID_Funcionario)  the employee's medical record
//   DspPront_Anamnese, DspPront_AnamObs (ID_Prontuario)  its answers and notes
//   DspPront_Evolucao (ID_Prontuario, ID_Atendimento)  an attendance's
//                           evolution note
//   DspGuia_Enc (ID_Cliente, ID_Funcionario)  the employee's referral slips
//   DspGuia_EncAtend (ID_Cliente, ID_Funcionario, ID_Atendimento)  an
//                           attendance's slips
//   DspGuiaEnc_Exames (ID_GuiaEnc)  a slip's exams, under the edit right of
//                           module 321 whatever the change
//   fCID_NTEPAtendimento(iID_Atendimento, sCod_CID10)
//                           -> the NTEP interval (CAT1, CAT2) of the CNAE of
//                           the attendance's risk map that holds the code's
//                           category, with that CNAE's Cod_CNAE: one row, or
//                           none when the attendance has no map, the map no
//                           CNAE or no interval holds it; the view right of
//                           module 320; an unknown attendance is refused
//   pDescartaGuiaNova(iID_GuiaEnc) -> whether it removed the slip: a new
//                           slip whose editor was cancelled goes with its
//                           exams, when it is open and the logged user
//                           stored it; the include right of module 321
//   fDiasAtrasoCliente(iID_Cliente) -> the days overdue of the client's
//                           oldest open receivable instalment (negative when
//                           not yet due), as text; empty without one. The
//                           view right of the attendances (320) or of the
//                           booking (324): the reception and the booking
//                           block a defaulting client without reading the
//                           finance tables themselves
//
// The attendances and their details answer to module 320 (menu group 4): the
// memo row, the physical examination and the medical record to its edit
// right whatever the change; the risks, exams, diagnoses and medicines also
// to the change's own right on their resource (3, 4, 9, 12); the status and
// the certificate's dates to resource 11. The slips answer to module 321: a
// new slip's number must be one the counter "ID_GuiaEnc" handed out, and a
// concluded slip (Status 1 as stored) refuses every change and delete of
// itself and of its exams.
// The exams' list takes the exam command (ComandosAtendimento.h) and keeps
// its charged, reported and medical exams.

#include <QString>

namespace vemo::server {

class Registry;
struct ProviderDef;

void registerAtendimentos(Registry& registry);

// A list of attendance rows under the rules of DspAtendimentos: the row's
// rule (pRegraAtendimento), the opening command after the apply, the
// registration date and time read-only, no client statement. The statement
// may join other tables: their columns are never written.
ProviderDef fProvedorAtendimentos(const QString& nome, const QString& statement);
// A list of exam rows under the rules of DspAtend_Exames: the edit right of
// module 320 and each change's right on resource 4, the exam rule
// (pRegraExame), the released attendance's lock and the product's procedure
// code after the apply.
ProviderDef fProvedorExames(const QString& nome, const QString& statement);

} // namespace vemo::server
