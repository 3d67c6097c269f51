#pragma once
// Subsystem 11: commercial. Its forms reach the dispatcher and the main
// window through registraForms(), which the program calls once at start: the
// price tables (module 42) and the commercial desk (module 41).

namespace vemo::commercial {

// Registers the forms of the subsystem; calling it again does nothing.
void registraForms();

} // namespace vemo::commercial
