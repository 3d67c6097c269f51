#pragma once
// The print buttons of the attendance record's clinical tabs: "Imprimir"
// and "Imprimir Sem Resultado" of "Prontuário Clínico", "Exame Físico" and
// "Liberação ASO", "Imprimir" of "Anotações" and of "Receituário". Each
// print saves the attendance first and then runs its package through the
// launcher (prepare, page total, preview). The ASO of an attendance that was
// open when the form showed it prints only as the company's rules allow
// (TFrmAtendimentos::pVerificaLiberacaoASO). The medical record's and the
// ASO's packages are the ones configured for the attendance's form numbers
// (Pack_Cfg slots 31 and 37), read at the first print and kept in the hint
// of BtnImpr_Prontuario or BtnImpr_ASO for the form's life (read again while
// none was found).

#include "UAtendImpressoesRegras.h"

namespace vemo {

class TFrmAtendimentos;

// Adds the buttons at the foot of their tabs and connects them.
void pMontaImpressoesAtendimento(TFrmAtendimentos& Form);
// One print, as its button runs it.
void pImprimeAtendimento(TFrmAtendimentos& Form, const clinic::ImpressaoAtendimento& Impressao);

} // namespace vemo
