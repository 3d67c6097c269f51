#pragma once
// The routines through which the client talks to the user and stops an
// action: the information box, the same box followed by the silent abort,
// the yes/no question, the unsaved-changes guard and the two required-field
// guards.
//
// MsgBox, MsgBoxAbort and Confirma are application message boxes titled
// "Atenção !" and show the caller's text unchanged. The required-field guards
// use the plain message dialog (titled with the application title, one OK
// button). Everything goes through ShowMessage (Dialogs.h).

#include <QString>
#include <QStringList>

namespace vemo {

class ClientDataSet;

// Information box, one OK button.
void MsgBox(const QString& text);
// The same box, then the silent abort.
[[noreturn]] void MsgBoxAbort(const QString& text);
// Yes/No question with No as the default button; true only for Yes.
bool Confirma(const QString& text);

// Unsaved-changes guard of close-query handlers. With work pending in the
// dataset (active, and editing or holding unapplied changes) asks whether to
// leave anyway: Yes gives true; No aborts when abortFlag is set, else gives
// false. With nothing pending: true when abortFlag is clear, false when set.
bool fVerificaAlteracoes(ClientDataSet* dataSet, bool abortFlag);

// Shows the caller's problem lines under the heading "Preencha os campos
// obrigatórios ou inválidos:" and an empty line (both inserted into the
// caller's list), then aborts. An empty list returns at once.
void pMsgCamposObrigatorios(QStringList& lines);

// The required fields left empty ("- " + display label, in field order): an
// empty text, an empty date "  /  /    ", a zero time "00:00:00" or a zero
// amount "0,00".
QStringList fCamposObrigatoriosVazios(const ClientDataSet* dataSet);

// Lists the required fields left empty ("- " + display label, in field order)
// under "Preencha os campos obrigatórios:" and aborts when there is any;
// else returns true.
bool pValidaCamposObrigatorios(ClientDataSet* dataSet);

} // namespace vemo
