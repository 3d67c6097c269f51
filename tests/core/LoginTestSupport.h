#pragma once
// Users for tests against a real VemoServer: rows written straight into the
// suite's database (the password stored as the server stores it, an Argon2id
// hash), and the installer's command that creates the first supervisor.

#include "support/RecusaDireito.h"
#include "platform/data/Errors.h"
#include "platform/remote/RemoteConnection.h"
#include "server/usuarios/Senhas.h"
#include "support/TestServer.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vemo::test {

inline void execSql(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    for (const QVariant& v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// The first column of the first row, as text; "(none)" when there is none
// or the statement fails.
inline QString valorSql(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("(none)");
    return q.value(0).toString();
}

struct UsuarioTeste {
    int id = 0;
    QString login;
    QString senha;
    int tipo = 2;           // Pessoas.Usuario
    int status = 0;         // Pessoas.Status
    QString obsBloqueio;
    int senhaExpira = 1;    // 0: the account expires at expiracao
    QString expiracao;      // 'yyyy-mm-dd hh:mm'
    int vinculo = 0;        // Usu_Empresas.Status for company 1; -1: no link
    int lembContratos = 1;  // Usu_Cfg.Lemb_Contratos
    int deveAltSenha = 1;   // Usu_Cfg.Deve_AltSenha (0: must change the password)
};

// The person, login settings (password hashed), user attributes and the link
// to company 1.
inline void criaUsuario(QSqlDatabase db, const UsuarioTeste& u)
{
    execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (?, ?, ?, ?)"),
            {u.id, QStringLiteral("Usuário %1").arg(u.login), u.tipo, u.status});
    execSql(db, QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (?, ?)"),
            {u.id, server::fHashSenha(u.senha)});
    execSql(db,
            QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Senha_Expira, Dta_Expiracao,"
                           " Obs_Bloqueio, Lemb_Contratos, Deve_AltSenha) VALUES (?, ?, ?, CAST(? AS timestamp), ?, ?, ?)"),
            {u.id, u.login, u.senhaExpira,
             u.expiracao.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(u.expiracao),
             u.obsBloqueio.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(u.obsBloqueio),
             u.lembContratos, u.deveAltSenha});
    execSql(db, QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (?)"), {u.id});
    if (u.vinculo >= 0)
        execSql(db, QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Status) VALUES (?, 1, ?)"),
                {u.id, u.vinculo});
}

// Every right, as the suite's user has them while he has no rows of his own
// (a user without rights rows has none): a member of the suite's profile.
inline void todosOsDireitos(QSqlDatabase db, int id)
{
    execSql(db, QStringLiteral("INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) VALUES (?, ?) ON CONFLICT DO NOTHING"),
            {testing::TestServer::testProfileId(), id});
}

struct Saida {
    int codigo = -1;
    QString texto;
};

// `VemoServer create-supervisor` on a database of the test cluster, the
// password given on the standard input.
inline Saida criaSupervisor(const QString& database, const QString& login, const QString& nome, const QString& senha)
{
    QTemporaryDir data;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VEMO_SERVER_BINARY),
            {QStringLiteral("create-supervisor"), QStringLiteral("--data"), data.path(), QStringLiteral("--db-socket"),
             testing::TestCluster::socketDir(), QStringLiteral("--db-user"), testing::TestCluster::owner(),
             QStringLiteral("--db-name"), database, QStringLiteral("--login"), login, QStringLiteral("--name"), nome});
    p.write((senha + u'\n').toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// A connection to the server that presents no login session.
inline std::unique_ptr<remote::RemoteConnection> conecta(const testing::TestServer& server)
{
    auto c = std::make_unique<remote::RemoteConnection>();
    c->SetHostName(server.host());
    c->SetPort(server.port());
    c->SetDSAuthenticationUser(server.user());
    c->SetDSAuthenticationPassword(server.password());
    c->SetSessionToken(QString());
    c->Open();
    return c;
}

// Out token, then the user's row.
inline QList<remote::Value> login(remote::RemoteConnection& c, const QString& usuario, const QString& senha)
{
    return c.Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                  {remote::Value::text(usuario), remote::Value::text(senha)});
}

// A connection on which the user logged in; it keeps the login session's
// token, as the program's login does.
inline std::unique_ptr<remote::RemoteConnection> logado(const testing::TestServer& server, const QString& usuario,
                                                        const QString& senha)
{
    auto c = conecta(server);
    const QList<remote::Value> r = login(*c, usuario, senha);
    EXPECT_FALSE(r.value(0).toText().isEmpty()) << usuario.toStdString() << " was not logged in";
    c->SetSessionToken(r.value(0).toText());
    return c;
}

// The message of the error the call raises; "(no error)" when it raises none.
inline QString erro(const std::function<void()>& chamada)
{
    try {
        chamada();
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// The same, a refusal that names the right missing read as the plain
// refusal: for the checks of who is refused, not of which box.
inline QString erroSemNome(const std::function<void()>& chamada)
{
    return fSemNomeDireito(erro(chamada));
}

} // namespace vemo::test

