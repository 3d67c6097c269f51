#pragma once
// The print buttons of the attendance record's clinical tabs: "Imprimir"
// and "Imprimir Sem Resultado" of "Prontuário Clínico" and "Exame Físico",
// "Imprimir" of "Anotações" and of "Receituário". Each print saves the
// attendance first and then runs its package through the launcher
// (prepare, page total, preview). The medical record's package is the one
// configured for the attendance's form number (Pack_Cfg slot 31), read at
// the first print and kept in the hint of BtnImpr_Prontuario for the
// form's life (read again while none was found).

#include "UAtendImpressoesRegras.h"

namespace vemo {

class TFrmAtendimentos;

// Adds the buttons at the foot of their tabs and connects them.
void pMontaImpressoesAtendimento(TFrmAtendimentos& Form);
// One print, as its button runs it.
void pImprimeAtendimento(TFrmAtendimentos& Form, const clinic::ImpressaoAtendimento& Impressao);

} // namespace vemo
