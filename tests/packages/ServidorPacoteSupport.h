#pragma once
// The tool packages' suites on the real server: statements on the suite's
// database, and a fixture whose package data module connects through a
// connection file of its own (the program folder a temporary one).

#include "PackageConnectionSupport.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "platform/remote/RemoteConnection.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace packagetest {

inline void execSql(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// A file of the server's file store, written where the store keeps it.
inline void arquivoServidor(const QString& pasta, const QString& nome, const QByteArray& bytes)
{
    const QString dir = vemo::testing::TestServer::shared().dataDir() + QStringLiteral("/files/") + pasta;
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile f(dir + u'/' + nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ServidorPacote : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_appPath = vemo::packs::gsAppPath;
        vemo::packs::gsAppPath = m_conexao.path() + "/";
        const auto& server = vemo::testing::TestServer::shared();
        writeConnectionFile(vemo::packs::gsAppPath,
                            {{"HostPack", server.host()}, {"PortPack", QString::number(server.port())}});
    }
    void TearDown() override
    {
        delete vemo::packs::DM1;
        vemo::packs::DM1 = nullptr;
        vemo::packs::gsAppPath = m_appPath;
    }

private:
    QTemporaryDir m_conexao;
    QString m_appPath;
};

// A user given only one module in the rights editor (its row's boxes all
// ticked, as its one "Habilitar" writes them), with the suite's user's
// password; while the object lives the packages' connections present his
// session (the program's login is one per server, kept by the connections),
// then the session they presented before.
class SessaoSoDoModulo {
public:
    SessaoSoDoModulo(int id, const QString& login, int menu, int modulo)
    {
        const auto& server = vemo::testing::TestServer::shared();
        const QString usuario = QString::number(id);
        execSql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, 'Usuário %2', 2, 0)"
                               " ON CONFLICT DO NOTHING")
                    .arg(usuario, login));
        execSql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Deve_AltSenha) VALUES (%1, '%2', 1)"
                               " ON CONFLICT DO NOTHING")
                    .arg(usuario, login));
        execSql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1) ON CONFLICT DO NOTHING").arg(usuario));
        execSql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (%1, 1, 0, 0)"
                               " ON CONFLICT DO NOTHING")
                    .arg(usuario));
        execSql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) SELECT %1, S.Senha_Hash FROM Usu_Senhas S"
                               " JOIN Usu_Cfg C ON C.ID_Usuario = S.ID_Usuario WHERE C.Usuario = '%2' ON CONFLICT DO NOTHING")
                    .arg(usuario, vemo::testing::TestServer::testLogin()));
        execSql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, %2, 0) ON CONFLICT DO NOTHING")
                    .arg(id)
                    .arg(menu));
        execSql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                               " Excluir) VALUES (%1, %2, %3, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING")
                    .arg(id)
                    .arg(menu)
                    .arg(modulo));
        m_login.SetHostName(server.host());
        m_login.SetPort(server.port());
        m_login.SetDSAuthenticationUser(server.user());
        m_login.SetDSAuthenticationPassword(server.password());
        m_antes = m_login.SessionToken();
        m_login.SetSessionToken(QString());
        m_login.Open();
        const QString sessao = m_login
                                   .Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                                         {vemo::remote::Value::text(login),
                                          vemo::remote::Value::text(vemo::testing::TestServer::testPassword())})
                                   .value(0)
                                   .toText();
        m_ok = !sessao.isEmpty();
        m_login.SetSessionToken(sessao);
    }
    ~SessaoSoDoModulo() { m_login.SetSessionToken(m_antes); }
    SessaoSoDoModulo(const SessaoSoDoModulo&) = delete;
    SessaoSoDoModulo& operator=(const SessaoSoDoModulo&) = delete;

    // Whether the user logged in.
    bool ok() const { return m_ok; }

private:
    vemo::remote::RemoteConnection m_login;
    QString m_antes;
    bool m_ok = false;
};

} // namespace packagetest
