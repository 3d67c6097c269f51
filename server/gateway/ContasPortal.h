#pragma once
// Portal accounts at the release gateway, and the contract keys that let an
// installation act for its own contract there.
//
// A provider's installation proves its contract with the contract key given
// when the provider was recorded (gateway-client); the gateway keeps only the
// key's SHA-256 (Cli_Ad.Chave_Hash).
//
//   fContaPortal(sContrato, sChave, sCPF, sIniciais, sNome, sFantasia, sFone, sEmail)
//       -> out sSenha, result sUsuario
//
// The portal account of the person with that CPF: when one exists, its login
// (nothing is written and its password stays as it is; sSenha is empty);
// otherwise a portal person (PESSOAS, Usu_VemoNET = 1, ID_Usu_Cad = the
// contract's client id) and its account are created in one transaction, the
// login being the initials followed by the new person's id, and the password
// a random one-time password that only comes back in sSenha: the gateway
// keeps its Argon2id hash, and the account must change it at its first use.

#include "platform/remote/Protocol.h"

#include <QList>
#include <QVariant>
#include <QString>

namespace vemo::server {

class Session;

QList<remote::Value> fContaPortal(Session& s, const QList<remote::Value>& args);

// A text as the gateway stores it: NULL when empty or "0".
QVariant textoOuNulo(const QString& texto);

// The digest kept of a contract key (SHA-256, hex).
QString fHashChaveContrato(const QString& sChave);

// A new random contract key (32 bytes, base64url).
QString fNovaChaveContrato();

// A contract key must be long enough not to be guessed: 20 characters at
// least, none of them blank. Raises vemo::Exception otherwise.
void pConfereRegraChaveContrato(const QString& sChave);

// The login of a new portal account: the initials followed by the id, the
// initials cut so that the login fits its 20 characters.
QString fLoginPortal(const QString& sIniciais, int iID);

} // namespace vemo::server
