#pragma once
// Subsystem 3: clients, contracts and partners. Its forms reach the
// dispatcher and the main window through registraForms(), which the program
// calls once at start.

namespace vemo::clients {

// Registers the forms of the subsystem; calling it again does nothing.
void registraForms();

} // namespace vemo::clients
