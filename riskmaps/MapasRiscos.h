#pragma once
// Subsystem 5: risk mapping and programme preparation. Its forms reach the
// client record through registraForms(), which the program calls once at
// start: the risk-map record of a client site (TFrmCadCli_MapRiscos), opened
// by the record's risk-map list by class name.

namespace vemo::riskmaps {

// Registers the forms of the subsystem; calling it again does nothing.
void registraForms();

} // namespace vemo::riskmaps
