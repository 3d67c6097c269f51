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
//   fAvisos_Atualizacao                -> string: for a supervisor, what an
//       update of the system left to tell (fMsgAvisosAtualizacao): the
//       products of the installation that gave their ids to the system's own
//       products and where they went, and the shipped agents of Tabela 24 it
//       ticked for the PPP and the LTCAT, once (the rows are marked told);
//       the logins more than one user holds, at every login while they last.
//       Empty for any other user, and when there is nothing to tell.
//   fAltera_Senha(sUsuario, sSenhaAtual, sNovaSenha) -> Boolean: a user
//       changes their own password. The login and the current password are
//       checked as fLogin_Usuario checks them (false, and nothing changed,
//       when they do not match); the new password must follow the password
//       rule (pConfereRegraSenha, Senhas.h; an error otherwise). A user
//       marked "Não pode Alterar a Senha" is refused unless a change is due
//       (fPodeAlterarPropriaSenha, platform/data/Usuarios.h). While a change
//       is due, the new password must differ from the one-time one
//       (fMsgSenhaIgualProvisoria). It is stored as its hash and
//       Deve_AltSenha becomes 1 (no change due).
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
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
// its name, the system's product that took its id (empty: the product is the
// system's own and moved into the system's id), and what that id holds now:
// its name, and whether it is a product of the installation that moved in as
// the system's.
struct ProdutoRealocado {
    int anterior = 0;
    int atual = 0;
    QString descricao;
    QString sistema;
    QString ocupante;
    bool ocupanteDaInstalacao = false;
};

// The supervisor's notice of the products moved, by their former id, each
// with what its former id holds now; when the installation's product left
// the per-capita product's id and companies that invoice by service code
// (empresasSemCodigoPerCapita) have no service code for the product that
// took it, where to fill it. Empty when none moved.
QString fMsgProdutosRealocados(QList<ProdutoRealocado> produtos, const QStringList& empresasSemCodigoPerCapita = {});

// A shipped agent of Tabela 24 the update ticked for the PPP and the LTCAT
// (Agentes_Marcados): its name and its code in the table.
struct AgenteMarcado {
    QString descricao;
    QString codigo;
};

// The supervisor's notice of the agents ticked, by code; bTodos: an earlier
// form of the update ticked every shipped agent and kept no list. Empty when
// there is neither.
QString fMsgAgentesMarcados(QList<AgenteMarcado> agentes, bool bTodos);

// A login (compared as the login compares it) that more than one user
// holds: as one of them wrote it, and the users (id, name) by id.
struct LoginRepetido {
    QString login;
    QList<QPair<int, QString>> usuarios;
};

// Every login more than one user holds, by login.
QList<LoginRepetido> fLoginsRepetidos(QSqlDatabase& db);

// The supervisor's notice of the logins more than one user holds; empty when
// there is none.
QString fMsgLoginsRepetidos(const QList<LoginRepetido>& logins);

// What an update left to tell a supervisor at his login.
struct AvisosAtualizacao {
    QList<ProdutoRealocado> produtos;
    QStringList empresasSemCodigoPerCapita;
    QList<AgenteMarcado> agentes;
    bool todosAgentes = false;
    QList<LoginRepetido> logins;
};

// The notices, each a paragraph of its own, in that order; empty when there
// is nothing to tell.
QString fMsgAvisosAtualizacao(const AvisosAtualizacao& avisos);

// Makes the unique index of the logins (as migration 23500 makes it) when it is
// missing and no two users share a login; while some do, the log names them
// and nothing changes. Whether it made the index.
bool pIndiceLoginUnico(QSqlDatabase& db);

} // namespace vemo::server
