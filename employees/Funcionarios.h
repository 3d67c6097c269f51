#pragma once
// The employees subsystem: its forms registered in the class registry.

namespace vemo::employees {

void registraForms();

} // namespace vemo::employees
