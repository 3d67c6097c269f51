#pragma once
// A job stability period (Func_Estabilidade) in the employee's history. A
// dismissal inside an open period needs the authorisation of a second user;
// a period whose authorisation was ever recorded (the user who gave it, or
// the authorisation itself), or in which a dismissal exam was made, shows
// why that dismissal was allowed and is never deleted. Deleting any other
// period lifts its block as the authorisation would, so it needs the same
// release by another user. The admission form checks the first rule before
// it asks for the release; the application server checks both.

#include <QString>
#include <QVariant>

namespace vemo {

// Whether the period's authorisation to dismiss inside it was ever recorded:
// ID_Usu_Aut filled, or AutDemissional 0 (authorised).
bool fAutorizacaoEstabilidadeRegistrada(const QVariant& vID_Usu_Aut, int iAutDemissional);

// The refusal of the deletion of a period that stays in the history.
QString fMsgEstabilidadeMantida();

} // namespace vemo
