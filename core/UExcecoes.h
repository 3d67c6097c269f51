#pragma once
// The application-wide exception handler and the reconnection.
//
// Every exception that reaches the message loop (the silent abort excepted)
// goes to TDM1::ApplicationEventsException, which reads the exception's
// message only: the ordered table of rules below turns the English and driver
// texts of database, conversion and connection errors into the Portuguese
// messages the user reads, starts the reconnection when the connection to
// the application server was lost, and ends the program for errors it cannot
// recover from. The first rule whose phrase occurs in the message decides
// (both compared in upper case, folding only the letters a to z). The data
// layer's own messages are Portuguese and name the field: a rule that finds
// its error worded so shows that message as it is. A message no rule knows
// is shown after "Ocorreu o seguinte erro:" in upper case, accented letters
// too.
//
// The rule of the markers INI ... FIM (a server error that wraps its user
// message) applies only when both markers occur, in upper case, INI first:
// a message that merely holds the letters "ini" goes on to the other rules.
//
// A call the server answers with remote::kSessionEnded (it ended the user's
// login session: a log-out on another connection, a new password, a block)
// falls under rule 1, the lost connection, but no reconnection could bring
// the session back: its message is shown and the program ends.
//
// A save whose outcome no one can tell (remote::kSaveNotConfirmed: its answer
// was lost on the way back, or the server lost the database as it committed)
// is not a lost connection to the user: its message is shown as it is, and a
// connection that went with the answer is opened again without closing any
// form, so that the form keeps what it holds for the user to check.
//
// TDM1::pReconectar closes every dataset and both connections, asks whether
// to try again, reopens SQLConn with what it already holds until it connects
// or the user gives up, then either resumes the reminders and closes every
// form but the main window, or ends the program.

#include "platform/data/MensagemServidor.h"

#include <QString>

#include <functional>

namespace vemo {

enum class AcaoErro : quint8 {
    Mensagem,               // information box, then back to the message loop
    Reconectar,             // TDM1::pReconectar
    MensagemMantemForms,    // information box; a lost connection opened again, every form kept
    SuspendeEReconecta,     // reminders suspended (CdsLembretes.Tag 1), then pReconectar
    MensagemFechaPrincipal, // information box, then the main window closes (the program ends)
    MensagemEncerra,        // information box, then the process ends at once
    Ignora,                 // dropped without a word
};

struct TratamentoErro {
    int regra = 0;          // the rule that decided, 1 to 32
    AcaoErro acao = AcaoErro::Mensagem;
    QString mensagem;       // the box's text (Mensagem... actions)
};

// The rule that an exception's message falls under, and what it does.
TratamentoErro fTrataErro(const QString& sMensagem);

// fMensagemDoServidor and fTextoDoErro (the user message a server wrapped
// between the markers INI and FIM) are platform/data/MensagemServidor.h's,
// which the packages share.

// Upper case of the letters a to z only (accented letters stay as they are).
QString fMaiusculasAscii(const QString& sTexto);

// What the handler and the reconnection ask of the main window and of the
// program. The defaults stand until the main window fills in its own:
// no reminders to suspend, close every open dialog, and end the program
// through pTerminaAplicacao; Encerra stops the process at once.
struct AcoesAplicacao {
    std::function<void(int)> SetTagLembretes; // the Tag of the main window's CdsLembretes
    std::function<void()> pFechaForms;        // TFrmPrincipal.pFechaForms
    std::function<void()> FechaPrincipal;     // closes the main window (the program ends)
    std::function<void()> Termina;            // ends the program after the current event
    std::function<void()> Encerra;            // ends the process without running the loop again
};
AcoesAplicacao& acoesAplicacao();

} // namespace vemo
