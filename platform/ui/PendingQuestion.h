#pragma once
// The unsaved-changes guard's question alone (fVerificaAlteracoes asks it for
// a dataset), for work a form holds outside a dataset: true for Yes.

namespace vemo {
bool fConfirmaSairSemGravar();
} // namespace vemo
