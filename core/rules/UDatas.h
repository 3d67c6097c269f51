#pragma once
// Date rules that need no screen, shared by the program and the server.

#include <QDate>

namespace vemo {

// Whether a last charge falls after the current month. The month counts, not
// the day: the charge's day is the client's closing day, which may still lie
// ahead in the current month (closing day 31 picked on the 15th is accepted;
// any day of the next month is refused). An invalid date is not later.
bool fUltCobrancaFutura(const QDate& dData, const QDate& dHoje);

} // namespace vemo
