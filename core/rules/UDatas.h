#pragma once
// Date rules that need no screen, shared by the program and the server.

#include <QDate>

namespace vemo {

// Whether a last charge falls after the current month. The month counts, not
// the day: the charge's day is the client's closing day, which may still lie
// ahead in the current month (closing day 31 picked on the 15th is accepted;
// any day of the next month is refused). An invalid date is not later.
bool fUltCobrancaFutura(const QDate& dData, const QDate& dHoje);

// Whether the day is a working day: not a Saturday or Sunday and not one of
// the national holidays of fixed date. The instalment plans lay their due
// dates by it, and a settlement's days late count from the first working
// day on or after the due date.
bool fDiaUtil(const QDate& d);

// The due date moved off a non-working day: 0 keeps it, 1 moves forward and
// 2 back to the nearest working day.
QDate fAjustaDiaUtil(const QDate& d, int iDiaNaoUtil);

} // namespace vemo
