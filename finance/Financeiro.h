#pragma once
// Subsystem 13: finance and billing. Its forms reach the dispatcher and the
// main window through registraForms(), which the program calls once at
// start: the finance catalogues (banks with their wallets and occurrence
// codes, accounts, payment conditions, the chart of accounts, the histories
// of titles), the titles' modules and the bank slips; it also registers the
// bank classes of the bank collection library.

namespace vemo::finance {

// Registers the forms of the subsystem; calling it again does nothing.
void registraForms();

} // namespace vemo::finance
