#pragma once
// The audiological evaluation of an audiometry exam of an attendance
// (TDMEX_Avaliacao), every provider by the two parameters ID_Atendimento and
// ID_Exame:
//
//   DspAtend_Audio      the thresholds, marks, meatoscopy, classification and
//                       audiometer (one row); its first store carries the
//                       command "I" that writes the anamnesis answers
//                       (ComandosAtendimento.h, ComandoAudiometria)
//   DspAtend_AudioAd    the ears' observations and the opinion (one row)
//   DpsAtend_AudioAnam  the anamnesis answers, in the questionnaire's order,
//                       with the group's and the question's texts (read only)
//   DspAtend_AudioObs   the answers' observations, by group and question
//
// They change as the attendance's details do: under the edit right of
// module 320 and the edit right of its resource 6 ("Avaliação Audiológica"),
// and not once the attendance was released.

namespace vemo::server {

class Registry;

void registerAudiometria(Registry& registry);

} // namespace vemo::server
