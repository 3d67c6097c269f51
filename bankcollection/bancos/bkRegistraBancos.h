#pragma once
// The banks' library: one class per bank code, all registered at start.

namespace vemo::cobranca {

// Registers every bank class of the library in the bank registry
// (bkBancos.h). Called once at start, before any title asks for its bank.
void registraBancos();

} // namespace vemo::cobranca
