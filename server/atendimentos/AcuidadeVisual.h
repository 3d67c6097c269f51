#pragma once
// The visual acuity exam of an attendance's exam row (TDMEX_Avaliacao):
//
//   DspAtend_AcVisual (ID_Atendimento, ID_Exame)    the exam's row: glasses,
//                           lenses, correction, far and near acuity of each
//                           eye, the colour test
//   DspAtend_ACVisualAD (ID_Atendimento, ID_Exame)  its memos: the
//                           observation of each eye and the opinion
//
// Both change under the edit right of module 320 and the access right of
// resource 7 ("Avaliação Acuidade Visual") whatever the change, and not once
// the attendance was released.

namespace vemo::server {

class Registry;

void registerAcuidadeVisual(Registry& registry);

} // namespace vemo::server
