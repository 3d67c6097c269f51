#pragma once
// Subsystem 2: configuration, users and catalogues. Its forms reach the
// dispatcher and the main window through registraForms(), which the program
// calls once at start.

namespace vemo::config {

// Registers the forms of the subsystem (and the field lists of their module
// datasets); calling it again does nothing.
void registraForms();

} // namespace vemo::config
