/*
 * Issues random login tokens, finds users again by the token's SHA-256 digest in Usu_Sessoes, and
 * deletes those rows when a login ends. Opening puts the user on the Session, while resuming only
 * returns a SessionUser, which the caller has to put in place. Resuming and the check after a
 * block both splice in the same SQL condition, so the two agree on who may log in. Ending a login
 * deletes the rows first and then has Session::endLogins deal with the connections.
 */
#include "Sessoes.h"

#include "server/core/Log.h"
#include "server/core/PgQuery.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace vemo::server {

namespace {

// Must stay a multiple of 4: the token is filled as 32 / 4 = 8 words of 32 bits, and a remainder
// would keep uninitialized bytes.
constexpr int kTokenBytes = 32;

QByteArray digest(const QString& token)
{
    return QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256);
}

int horas(const Session& s)
{
    return s.settings().sessionResumeHours;
}

} // namespace

QString fContaAtiva()
{
    // The fragment relies on the aliases P and Cfg, so a query that embeds it must join both
    // tables under those names.
    return QStringLiteral("(P.Status = 0 AND NOT (Cfg.Senha_Expira = 0"
                          " AND (Cfg.Dta_Expiracao IS NULL OR LOCALTIMESTAMP > Cfg.Dta_Expiracao)))");
}

QString fPodeEntrar()
{
    return QStringLiteral("(P.Usuario NOT IN (3, 5, 6) AND ") + fContaAtiva() + u')';
}

QString fAbreSessao(Session& s, int idUsuario, int tipo, const QString& login, bool bTrocaDevida)
{
    QByteArray bytes(kTokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), kTokenBytes / 4);
    // The 32 bytes become 43 URL-safe characters, since the padding is left off. Lookups hash this
    // text, not the raw bytes.
    const QString token = QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    QSqlDatabase& db = s.database(DbRole::Server);
    // Clears the expired rows of every user, not just this one's.
    pgExec(db, QStringLiteral("DELETE FROM Usu_Sessoes WHERE Dta_Uso < LOCALTIMESTAMP - make_interval(hours => $1)"),
           {horas(s)});
    pgExec(db, QStringLiteral("INSERT INTO Usu_Sessoes (Token_Hash, ID_Usuario) VALUES ($1, $2)"),
           {digest(token), idUsuario});
    s.setUser(SessionUser{idUsuario, tipo, login, digest(token), bTrocaDevida});
    return token;
}

SessionUser fRetomaSessao(QSqlDatabase& db, const Session& s, const QString& token)
{
    const QByteArray hash = digest(token);
    // Columns by index: 0 id, 1 kind, 2 login, 3 may log in, 4 change due. A null Deve_AltSenha
    // counts as 1, no change due.
    const PgResult r = pgExec(db, QStringLiteral(
        "SELECT Cfg.ID_Usuario, P.Usuario, Cfg.Usuario, ") + fPodeEntrar() + QStringLiteral(
        ", COALESCE(Cfg.Deve_AltSenha, 1) = 0 FROM Usu_Sessoes S"
        " INNER JOIN Usu_Cfg Cfg ON Cfg.ID_Usuario = S.ID_Usuario"
        " INNER JOIN Pessoas P ON P.ID_Pessoa = Cfg.ID_Usuario AND P.Usuario > 0"
        " WHERE S.Token_Hash = $1 AND S.Dta_Uso >= LOCALTIMESTAMP - make_interval(hours => $2)"),
        {hash, horas(s)});
    if (r.rowCount() == 0) {
        RefusalLog::shared().note(s.peerAddress(),
                                  QStringLiteral("session %1: unknown or expired login session presented").arg(s.id()));
        return {};
    }
    if (!r.value(0, 3).toBool()) {
        // The user may no longer log in: the session is over for good.
        pgExec(db, QStringLiteral("DELETE FROM Usu_Sessoes WHERE Token_Hash = $1"), {hash});
        qWarning().noquote() << QStringLiteral("session %1: user %2 may no longer log in; login session ended")
                                    .arg(s.id())
                                    .arg(r.value(0, 0).toInt());
        return {};
    }
    // Restarts the period: with 8 resume hours, a token taken up at 09:00 and again at 15:00 lasts
    // until 23:00.
    pgExec(db, QStringLiteral("UPDATE Usu_Sessoes SET Dta_Uso = LOCALTIMESTAMP WHERE Token_Hash = $1"), {hash});
    return SessionUser{r.value(0, 0).toInt(), r.value(0, 1).toInt(), r.text(0, 2), hash, r.value(0, 4).toBool()};
}

void pEncerraSessao(Session& s)
{
    // Copied before the session is cleared, because the digest and the id are still needed below.
    const SessionUser user = s.user();
    s.setUser(SessionUser{});
    if (!user.token.isEmpty()) {
        pgExec(s.database(DbRole::Server), QStringLiteral("DELETE FROM Usu_Sessoes WHERE Token_Hash = $1"),
               {user.token});
        s.endLogins(0, user.token);
    }
    if (user.id != 0)
        qInfo().noquote() << QStringLiteral("session %1: user %2 (%3) logged out").arg(s.id()).arg(user.id).arg(user.login);
}

void pEncerraSessoesDoUsuario(Session& s, int idUsuario)
{
    pgExec(s.database(DbRole::Server), QStringLiteral("DELETE FROM Usu_Sessoes WHERE ID_Usuario = $1"), {idUsuario});
    s.endLogins(idUsuario, {});
    qInfo().noquote() << QStringLiteral("session %1: every login session of user %2 ended").arg(s.id()).arg(idUsuario);
}

void pEncerraSessoesSeBloqueado(Session& s, int idUsuario)
{
    const PgResult r = pgExec(s.database(DbRole::Server),
                              QStringLiteral("SELECT ") + fPodeEntrar()
                                  + QStringLiteral(" FROM Usu_Cfg Cfg INNER JOIN Pessoas P ON P.ID_Pessoa = Cfg.ID_Usuario"
                                                   " WHERE Cfg.ID_Usuario = $1"),
                              {idUsuario});
    // A user without a settings or person row counts as blocked too.
    if (r.rowCount() == 0 || !r.value(0, 0).toBool())
        pEncerraSessoesDoUsuario(s, idUsuario);
}

} // namespace vemo::server
