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
