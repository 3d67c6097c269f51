#pragma once
// The company's rules for printing and releasing an attendance's
// occupational health certificate (ASO), without a screen or a server.
//
// The settings ASO_ExSemRes (exams without result) and ASO_ExAlt (exams with
// an altered result) each say 0 "Não Libera e nem Imprime", 1 "Imprime
// Somente" or 2 "Libera e Imprime". A print is refused below 1, a release
// below 2. The release is also refused while the employee has an open
// referral slip, unless ASO_ExSemRes is 2.

#include <QString>

#include <functional>

namespace vemo::clinic {

// What the attendance's exams hold.
struct ExamesASO {
    bool semResultado = false; // some exam with Resultado 0
    bool alterado = false;     // some exam with Resultado 3
};

// The refusal of the print (bLiberar false) or of the release (true), or an
// empty text when allowed. The checks run in a fixed order and the first
// refusal wins: without result, then (release only) the open referral slip,
// then altered. fGuiaAberta returns the id of the employee's open referral
// slip, empty for none; it is called only when that check is reached.
QString fRecusaASO(bool bLiberar, int iASO_ExSemRes, int iASO_ExAlt, const ExamesASO& Exames,
                   const std::function<QString()>& fGuiaAberta);

// The statement of the employee's open referral slip: column ID_GuiaEnc,
// parameters :ID_Cliente and :ID_Funcionario.
QString fSQLGuiaAberta();

} // namespace vemo::clinic
