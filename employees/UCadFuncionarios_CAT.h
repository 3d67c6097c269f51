#pragma once
// The "CAT" tab of the employee record: the employee's work-accident notices
// at the current client (TDM1.CdsCAT), opened in TFrmCAT for "&Incluir" and
// "&Editar" and deleted here; the list is read again after every save.

class QWidget;

namespace vemo {

class TFrmCadFuncionarios;

// Builds the tab's list and buttons on Aba (the form's TabShtCAT).
void pAbaCAT(TFrmCadFuncionarios* Form, QWidget* Aba);

} // namespace vemo
