#pragma once
// The users' login sessions (docs/server.md, "Sessions").
//
// A login that the server accepts opens a login session: a token of 32
// random bytes goes to the client once, and only its SHA-256 digest is kept
// (Usu_Sessoes, which only the server's role reaches). A new connection that
// presents the token in its Hello (the program's reconnection, a package's
// own connection) belongs to the same user without the password being typed
// again, while the session lasts: until the log-out, or Sessions/ResumeHours
// after the login or the last time it was taken up, and only while the user
// may still log in (kind, status and expiry, fPodeEntrar). A log-out, a
// password reset and a block also end the connections that are logged in.

#include "server/core/ServerContext.h"

#include <QString>

namespace vemo::server {

// The SQL condition, on Usu_Cfg Cfg joined with Pessoas P, that an account
// may log in to the program: its kind is not 3, 5 or 6 (client company,
// accredited partner with login, accountant), it is active (Status 0) and it
// has not expired (Senha_Expira 0: at Dta_Expiracao, and without a date it
// has expired). The login window refuses the same accounts with its messages.
QString fPodeEntrar();
// The part of it that is the account's state, whatever its kind: active
// (Status 0) and not expired.
QString fContaAtiva();

// Opens the login session of the user on the session and returns its token;
// bTrocaDevida: the user must change his password before anything else.
QString fAbreSessao(Session& s, int idUsuario, int tipo, const QString& login, bool bTrocaDevida = false);

// The user of a token presented by a new connection, read and written on db
// (the server's role); no user (id 0) when the token is unknown or expired or
// the user may no longer log in (the session is then taken out).
SessionUser fRetomaSessao(QSqlDatabase& db, const Session& s, const QString& token);

// Ends the session's login (the log-out, or a new login on the same
// connection): its token is taken out, no user is logged in, and every other
// connection that took the login session up ends at its next request.
void pEncerraSessao(Session& s);

// Ends every login session of the user (a password reset): the tokens are
// taken out and every connection logged in as the user ends at its next
// request, once the call commits.
void pEncerraSessoesDoUsuario(Session& s, int idUsuario);
// The same when the user may no longer log in (fPodeEntrar: blocked,
// deactivated, expired, or of a kind that does not log in to the program),
// as the call has written it.
void pEncerraSessoesSeBloqueado(Session& s, int idUsuario);

} // namespace vemo::server
