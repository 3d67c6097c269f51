#pragma once
// Passwords of the system's users: stored only as an Argon2id hash
// (libsodium's "$argon2id$..." text, salt and parameters included) and
// checked against that hash on the server. The password itself is never
// stored, logged or sent back.
//
// Parameters: 2 passes over 19 MiB, one lane (the commonly recommended
// minimum for interactive logins); at most one hashing per core (at least
// two) runs at once and the others wait in line, so that a burst of logins on
// a busy server does not exhaust its memory.

#include <QByteArray>
#include <QString>

namespace vemo::server {

// The hash of a password (UTF-8 bytes), in libsodium's text form. Raises
// vemo::Exception when the library cannot work (out of memory).
QString fHashSenha(const QString& sSenha);

// Whether the password matches the stored hash. An empty or malformed hash
// matches nothing.
bool fConfereSenha(const QString& sSenha, const QString& sHash);

// The rule of every password the system stores: 1 to kMaxSenha (64)
// characters (platform/data/Usuarios.h) with no blank at either end (the
// login trims what is typed). Raises vemo::Exception with the reason, in Portuguese, otherwise.
void pConfereRegraSenha(const QString& sSenha);

// Spends the time of one check against a hash no password matches, so that
// an unknown login answers as slowly as a wrong password.
void pConfereSenhaFicticia(const QString& sSenha);

} // namespace vemo::server
