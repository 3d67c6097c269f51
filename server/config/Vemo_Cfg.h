#pragma once
// The server data module of the general settings (TDMVemo_Cfg): the
// installation's settings row, the risk-degree table, the fixed holidays,
// the areas of activity with their document topics and fonts, and the print
// layouts with their items.
//
// The SMTP password (Vemo_Cfg.Senha_SMTP) is kept sealed with the server's
// key. The settings provider never sends it: the column reads
// fMarcaSenhaSMTP() when a password is stored and empty when none is. A
// change of the column seals the new text (blank: no password); a row sent
// back with the marker unchanged keeps the stored password.
//
// Methods:
//   TDMVemo_Cfg.fEnviaEmailTeste(sPara)  sends a test message to sPara with
//       the stored SMTP settings (the password opened here); returns the
//       user's text of a failure, empty when sent. Needs the edit right of
//       the settings (module 203).
//   TDMVemo_Cfg.fAdendosAndamento()      the programme addenda in progress
//       (ID_MapRisco, Nome_Cliente, Nome_Local, Nro_Docto).
//
// The risk-degree table and the print layouts change only by the
// maintenance user; risk degrees are never added or removed.

#include "platform/mail/SmtpClient.h"

#include <QString>

namespace vemo::server {

class Registry;
class Session;

// The installation's SMTP settings (Vemo_Cfg), the password opened with the
// server's key and the server's trusted certificates. Every message the
// server sends for the users goes out with them.
mail::SmtpSettings fSmtpInstalacao(Session& s);

// What the settings provider sends in place of a stored SMTP password.
QString fMarcaSenhaSMTP();

void registerVemoCfg(Registry& registry);

} // namespace vemo::server
