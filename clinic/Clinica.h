#pragma once
// The clinic's forms (attendances): registered in the class registry by
// registraForms(), which the program calls once at start.

namespace vemo::clinic {

void registraForms();

} // namespace vemo::clinic
