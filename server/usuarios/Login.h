#pragma once
// The server side of the login and of the user confirmation (TDMUsuarios),
// and the providers of TDMUsuarios that the shared data module's datasets
// reach (DspUsuarios, DspVemo_Perfis).
//
//   fLogin_Usuario(sUsuario, sSenha)   -> data packet: the user's row for the
//       logged-user dataset, or no row when the login is unknown or the
//       password does not match. Only persons that are users (Pessoas.Usuario
//       > 0) with a seller row (Usu_Ad) are found.
//   fConfir_Usuario(sUsuario, sSenha)  -> data packet: the same columns but
//       ID_Credenciado, for any person with login settings.
//   fAltera_Senha(sUsuario, sSenhaAtual, sNovaSenha) -> Boolean: a user
//       changes their own password. The login and the current password are
//       checked as fLogin_Usuario checks them (false, and nothing changed,
//       when they do not match); the new password must follow the password
//       rule (pConfereRegraSenha, Senhas.h; an error otherwise). It is stored
//       as its hash and Deve_AltSenha becomes 1 (no change due).
//
// The login is compared as the user typed it, ignoring case, accents and
// trailing blanks; it is always a bound value. The password is checked
// against the stored Argon2id hash (Senhas.h) and is never compared as text
// nor returned: the rows carry no password column.

#include <QString>

namespace vemo::server {

class Registry;

void registerUsuarios(Registry& registry);

} // namespace vemo::server
