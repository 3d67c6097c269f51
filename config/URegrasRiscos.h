#pragma once
// Rules of the risk catalogue and the vaccines that need no screen: the
// eSocial code a new agent starts with, the defaults of an agent's exam, and
// the dose scheme of a vaccine (a risk group's colour text: core/UCoresRisco.h).

#include "core/UCoresRisco.h"

#include <QString>

#include <optional>

namespace vemo {

class ClientDataSet;

// The eSocial code a new agent of an eSocial-table group starts with, from
// the group's code: "0101000" gives "0101999" (and so on for the groups of
// the table), "0901000" (absence of risk) gives "0901001"; any other code
// gives "".
QString fCodFatRisAgente(const QString& sCodGrupo);

// The defaults of an exam added to an agent: requested at every exam, three
// age ranges (18, 45), yearly repetitions, mandatory, active.
void pPadroesExameAgente(ClientDataSet* Cds);

// --- Vaccines ----------------------------------------------------------------------------------

// Application kinds (Aplicacao_Dose).
constexpr int kDoseUnica = 0;
constexpr int kDoseUnicaSemVencimento = 1;
constexpr int kDoseMultipla = 2;

// An interval of a dose in days: days as they are, a month 30 days, a year
// 365 days (unit 0 days, 1 months, 2 years).
int fDiasIntervalo(int iValor, int iUnidade);

// Whether the interval of dose iDose (2 to 5) is typed for the scheme: the
// 2nd for several doses, the 3rd with at least 3 doses, the 4th with at
// least 4, the 5th with 5.
bool fDoseEditavel(int iAplicacao, int iNroDoses, int iDose);

// The dose intervals of a vaccine: value and unit of the 2nd to 5th dose.
struct DosesVacina {
    int aplicacao = kDoseUnica;
    int nroDoses = 1;
    int intervalo[4] = {0, 0, 0, 0}; // 2nd, 3rd, 4th, 5th
    int unidade[4] = {0, 0, 0, 0};
};
// The refusal of a dose scheme (empty: accepted): the 2nd dose must be
// filled, and each later dose must come after the one before it, compared
// in days; only the typed intervals are checked.
QString fRecusaDoses(const DosesVacina& d);

} // namespace vemo
