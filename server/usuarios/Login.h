#pragma once
// The server side of the login and of the user confirmation (TDMUsuarios),
// and the providers of TDMUsuarios that the shared data module's datasets
// reach (DspVemo_Perfis; the users register's providers are in CadUsuarios.h).
//
//   fLogin_Usuario(sUsuario, sSenha)   -> out sSessao, then a data packet:
//       the user's row for the logged-user dataset, or no row when the login
//       is unknown or the password does not match. Only persons that are
//       users (Pessoas.Usuario > 0) with a seller row (Usu_Ad) are found.
//       When the password matches and the account may log in (Sessoes.h,
//       fPodeEntrar) the user is logged in on the session and sSessao is the
//       token of the login session (else empty); any user logged in before
//       on the session is logged out first.
//   fConfir_Usuario(sUsuario, sSenha)  -> data packet: the same columns but
//       ID_Credenciado, for a user as fLogin_Usuario finds him (a former
//       user matches no one). The session
//       remembers whom it confirmed last, for its logged user (a confirmation
//       that fails forgets it, and so does one of a blocked, deactivated or
//       expired account, fContaAtiva, whatever his kind): an action that
//       records another user's release takes it once (fLiberacaoConfirmada).
//   fLogout_Usuario                    -> true: no one is logged in any more
//       and the login session ends.
//   fEmpresas_Login                    -> data packet: the provider companies
//       the login window offers (ID_Empresa, Nome).
//   fAviso_ProdutosRealocados          -> string: for a supervisor, the
//       products of the installation that gave their ids to the system's own
//       products and where they went (fMsgProdutosRealocados), once: the rows
//       are marked told. Empty for any other user, and when nothing moved.
//   fAltera_Senha(sUsuario, sSenhaAtual, sNovaSenha) -> Boolean: a user
//       changes their own password. The login and the current password are
//       checked as fLogin_Usuario checks them (false, and nothing changed,
//       when they do not match); the new password must follow the password
//       rule (pConfereRegraSenha, Senhas.h; an error otherwise). A user
//       marked "Não pode Alterar a Senha" is refused unless a change is due
//       (fPodeAlterarPropriaSenha, platform/data/Usuarios.h). It is stored
//       as its hash and Deve_AltSenha becomes 1 (no change due).
//
// fLogin_Usuario, fLogout_Usuario and fEmpresas_Login may be called before a
// user is logged in. Wrong passwords slow the next tries from the address
// down, and those of the login from other addresses briefly (LoginThrottle):
// a try too early is refused with a message that says how long to wait, and
// changes nothing.
//
// The login is compared as the user typed it, ignoring case, accents and
// trailing blanks (vemo_chave_texto); it is always a bound value, of at most
// 64 characters (a longer one is refused before anything is checked). The
// password is checked against the stored Argon2id hash (Senhas.h, kept in
// Usu_Senhas, which only the server's role reaches) and is never compared as
// text nor returned: the rows carry no password column.

#include <QList>
#include <QString>

namespace vemo::server {

class Registry;

class Session;

void registerUsuarios(Registry& registry);

// Whether iUsuario is the user the session's fConfir_Usuario confirmed last
// for the logged user, and not the logged user himself: a release another
// user gave on this workstation. The remembered release is used up by the
// question, whatever the answer.
bool fLiberacaoConfirmada(Session& s, int iUsuario);
// The user who gave that release (not the logged user), taken once as
// above; 0 when there is none.
int fUsuarioLiberacao(Session& s);

// A product the update moved (Produtos_Realocados): its id before and now,
// its name, and the system's product that took its id (empty: the product is
// the system's own and moved into the system's id).
struct ProdutoRealocado {
    int anterior = 0;
    int atual = 0;
    QString descricao;
    QString sistema;
};

// The supervisor's notice of the products moved, by their former id; empty
// when none moved.
QString fMsgProdutosRealocados(QList<ProdutoRealocado> produtos);

} // namespace vemo::server
