#pragma once
// A server words the message for the user between the markers INI and FIM
// (upper case, INI first), whatever follows them. The main program's handler
// and the packages read it alike.

#include <QString>

namespace vemo {

// The text between the markers; false when the message does not hold both.
bool fEntreMarcadores(const QString& sMensagem, QString& sTexto);
// The user message a server wrapped between the markers, as the program's
// handler shows it; empty when the message does not hold both (a server that
// refuses a connection words its reason so).
QString fMensagemDoServidor(const QString& sMensagem);
// The text of an error as the user reads it: a server's message without its
// markers, any other message as it is.
QString fTextoDoErro(const QString& sMensagem);

} // namespace vemo
