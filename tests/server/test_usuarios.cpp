// The installer's command that creates the first supervisor, and the
// passwords it stores: Argon2id hashes, never the password.

#include "InProcessServer.h"
#include "core/LoginTestSupport.h"

#include "server/usuarios/Senhas.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::testing;

namespace {

// Checks how passwords are stored and how the installer's command creates the first supervisor.
// The hash test calls the hashing functions directly. The command tests run the command against
// the fixture's server, then read the tables back with SQL to see which rows it wrote. The last
// test starts the server program itself and looks only at its exit code and output. Exit code 0
// means created, 1 a refused request and 2 missing arguments.
TEST(Senhas, HashIsArgon2idSaltedAndChecksOnlyThePassword)
{
    const QString a = server::fHashSenha(QStringLiteral("Ab1234"));
    const QString b = server::fHashSenha(QStringLiteral("Ab1234"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$"))) << a.toStdString();
    EXPECT_FALSE(a.contains(QStringLiteral("Ab1234")));
    EXPECT_NE(a, b); // salted
    EXPECT_TRUE(server::fConfereSenha(QStringLiteral("Ab1234"), a));
    EXPECT_TRUE(server::fConfereSenha(QStringLiteral("Ab1234"), b));
    EXPECT_FALSE(server::fConfereSenha(QStringLiteral("ab1234"), a));
    EXPECT_FALSE(server::fConfereSenha(QStringLiteral("Ab1234 "), a));
    EXPECT_FALSE(server::fConfereSenha(QStringLiteral("Ab1234"), QString()));
    EXPECT_FALSE(server::fConfereSenha(QStringLiteral("Ab1234"), QStringLiteral("Ab1234")));
}

// Google Test builds a new fixture object for each test, so each one has its own InProcessServer.
// The refusal test counts on this, as it expects Usu_Cfg to be empty.
class CriaSupervisor : public ::testing::Test {
protected:
    InProcessServer server;

    QStringList linha(const QString& sql) { return server.column(sql); }
};

TEST_F(CriaSupervisor, CreatesTheFirstSupervisorWithAHashedPasswordToBeChanged)
{
    // The exit code is asserted first because the queries below read rows that exist only if the
    // command succeeded.
    const test::Saida s = test::criaSupervisor(server.databaseName(), QStringLiteral("admin"),
                                               QStringLiteral("Administrador"), QStringLiteral("Ab1234"));
    ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
    EXPECT_FALSE(s.texto.contains(QStringLiteral("Ab1234")));

    // The first id after the provider company (1) and the id kept for the
    // maintenance user (2).
    EXPECT_EQ(linha(QStringLiteral("SELECT ID_Pessoa || ' ' || Nome || ' ' || Usuario || ' ' || Status FROM Pessoas"
                                   " WHERE Usuario > 0")),
              QStringList{QStringLiteral("3 Administrador 1 0")});
    // There is no WHERE, so the one-element list also proves that Usu_Cfg holds a single account.
    // In SQL a NULL joined with || makes the whole text NULL, so a column left unset would fail
    // the comparison too.
    const QStringList cfg = linha(QStringLiteral(
        "SELECT Usuario || ' ' || Senha_Expira || ' ' || Alt_Senha || ' ' || Deve_AltSenha FROM Usu_Cfg"));
    EXPECT_EQ(cfg, QStringList{QStringLiteral("admin 1 0 0")});
    // value(0) gives an empty string when there is no row, and fConfereSenha rejects an empty
    // hash, so a missing row fails the check below instead of reading out of range.
    const QString hash = linha(QStringLiteral("SELECT Senha_Hash FROM Usu_Senhas WHERE ID_Usuario = 3")).value(0);
    EXPECT_TRUE(server::fConfereSenha(QStringLiteral("Ab1234"), hash));
    EXPECT_EQ(linha(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_name = 'usu_cfg'"
                                   " AND column_name = 'senha'")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(linha(QStringLiteral("SELECT ID_Empresa || ' ' || Status FROM Usu_Empresas WHERE ID_Usuario = 3")),
              QStringList{QStringLiteral("1 0")});
    EXPECT_EQ(linha(QStringLiteral("SELECT count(*) FROM Usu_Ad WHERE ID_Usuario = 3")), QStringList{"1"});
    // Rights rows for every menu group, module and resource, which the
    // program's rights cache and its search dialog look modules up in.
    EXPECT_EQ(linha(QStringLiteral("SELECT count(*) FROM Usu_PerfModulos WHERE ID_Usuario = 3")),
              linha(QStringLiteral("SELECT count(*) FROM Vemo_Modulos")));
    EXPECT_EQ(linha(QStringLiteral("SELECT count(*) FROM Usu_PerfMenus WHERE ID_Usuario = 3 AND CA = 0")),
              linha(QStringLiteral("SELECT count(*) FROM Vemo_Menus")));

    // One supervisor per installation through the command.
    const test::Saida segunda = test::criaSupervisor(server.databaseName(), QStringLiteral("outro"),
                                                     QStringLiteral("Outro"), QStringLiteral("Cd5678"));
    EXPECT_EQ(segunda.codigo, 1);
    EXPECT_TRUE(segunda.texto.contains(QStringLiteral("esta instalação já tem um supervisor")))
        << segunda.texto.toStdString();
}

TEST_F(CriaSupervisor, RefusesPasswordsTheLoginCouldNotTake)
{
    // Both ends of the length rule are covered: 0 characters and 65, one over the limit of 64. The
    // third password has 5 characters, a valid length, so only its leading space can cause the
    // refusal.
    const struct {
        const char* senha;
        const char* motivo;
    } casos[] = {
        {"", "a senha deve ter de 1 a 64 caracteres"},
        {"12345678901234567890123456789012345678901234567890123456789012345", "a senha deve ter de 1 a 64 caracteres"},
        {" Ab12", "a senha não pode começar nem terminar com espaços"},
    };
    for (const auto& c : casos) {
        const test::Saida s = test::criaSupervisor(server.databaseName(), QStringLiteral("admin"),
                                                   QStringLiteral("Administrador"), QString::fromUtf8(c.senha));
        EXPECT_EQ(s.codigo, 1) << c.senha;
        EXPECT_TRUE(s.texto.contains(QString::fromUtf8(c.motivo))) << s.texto.toStdString();
    }
    // Checked after all the refusals: none of them may leave an account behind.
    EXPECT_EQ(linha(QStringLiteral("SELECT count(*) FROM Usu_Cfg")), QStringList{"0"});
}

TEST(CriaSupervisorLinha, NeedsLoginAndName)
{
    QProcess p;
    // Standard error is merged into the output so that readAll below finds the message on
    // whichever channel it was written.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VEMO_SERVER_BINARY), {QStringLiteral("create-supervisor"), QStringLiteral("--login"),
                                                 QStringLiteral("admin")});
    // Closing standard input gives the program end of file if it reads a password there, rather
    // than leaving it to wait until the timeout.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAll()).contains(QStringLiteral("--login and --name")));
}

} // namespace
