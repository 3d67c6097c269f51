// Settings: file values, command-line overrides and refused arguments; the
// address the server listens on by them.

#include "server/core/Listener.h"
#include "server/core/Secrets.h"
#include "server/core/ServerSettings.h"

#include "platform/data/Errors.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::server;

namespace {

// Exercises the reading of the server's settings, the address the listener takes from them, and
// the sealing of secrets with a key file. A settings case goes through parse, which hands its
// arguments to parseCommandLine; accepted values are then compared field by field, and a refusal
// is expected as a thrown Exception. Cases that need a settings file write it with writeIni into a
// temporary directory, which is also what relative paths in it are compared with. The listener and
// secrets cases fill the settings structures directly, without parsing. The tests share no state.
CommandLine parse(const QStringList& args, const QString& ini = QStringLiteral("/nonexistent/VemoServer.ini"))
{
    // The program name takes position 0, as in argv, so args holds just what a user would type
    // after it.
    return parseCommandLine(QStringList{QStringLiteral("VemoServer")} + args, ini);
}

// A settings file with this content in dir; its path.
QString writeIni(const QTemporaryDir& dir, const char* content)
{
    // The caller must keep dir alive while it uses the path: QTemporaryDir deletes its contents
    // when destroyed.
    const QString ini = dir.filePath(QStringLiteral("VemoServer.ini"));
    QFile f(ini);
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so does
    // not compile in a function that returns one.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return ini;
}

// A settings file that does not exist is accepted when it is only the default path; named through
// --config it is an error, as the refusals below expect.
TEST(ServerSettingsTest, DefaultsWithoutASettingsFile)
{
    const CommandLine cl = parse({});
    const ServerSettings& s = cl.settings;
    EXPECT_EQ(cl.command, Command::Serve);
    EXPECT_EQ(s.port, 2113);
    EXPECT_EQ(s.authUser, QStringLiteral("vemoq5"));
    EXPECT_EQ(s.authPassword, QStringLiteral("k8lanterns+5."));
    EXPECT_EQ(s.role, ServerRole::Both);
    // The default data directory lies beside the settings file: /nonexistent/VemoServer.ini gives
    // /nonexistent/data.
    EXPECT_EQ(s.dataDir, QStringLiteral("/nonexistent/data"));
    EXPECT_FALSE(s.database.isExternal());
    EXPECT_EQ(s.database.name, QStringLiteral("vemo"));
    EXPECT_FALSE(s.tlsEnabled());
    EXPECT_EQ(s.limits.maxConnections, 200);
    EXPECT_EQ(s.limits.maxConnectionsPerAddress, 64);
    EXPECT_EQ(s.limits.connectionsWithoutUserPerAddress, 16);
    EXPECT_EQ(s.limits.loginTimeout, 30);
    EXPECT_EQ(s.limits.statementTimeout, 300);
    EXPECT_EQ(s.limits.maxUploadBytes, 100 * 1024 * 1024);
    EXPECT_EQ(s.log.maxBytes, 10 * 1024 * 1024);
}

TEST(ServerSettingsTest, LimitsAndLogFromTheFileAndTheCommandLine)
{
    QTemporaryDir dir;
    // Sizes in the file count units of 1024 * 1024 bytes: MaxUploadSize=20 becomes 20971520 and
    // MaxSize=2 becomes 2097152. StatementTimeout stands under [Database] and MaxUploadSize under
    // [Files], yet both end in the limits structure.
    const QString ini = writeIni(dir, "[Limits]\nMaxConnections=50\nMaxConnectionsPerAddress=5\nConnectionsWithoutUserPerAddress=3\nHelloTimeout=7\n"
                                      "LoginTimeout=45\nIdleTimeout=0\nReadTimeout=30\nWriteTimeout=40\n[Database]\nStatementTimeout=0\n"
                                      "[Files]\nMaxUploadSize=20\n[Log]\nMaxSize=2\nKeep=3\n");
    const ServerSettings s = parse({QStringLiteral("--config"), ini, QStringLiteral("--max-connections"), QStringLiteral("60"),
                                    QStringLiteral("--log-keep"), QStringLiteral("0")})
                                 .settings;
    EXPECT_EQ(s.limits.maxConnections, 60);
    EXPECT_EQ(s.limits.maxConnectionsPerAddress, 5);
    EXPECT_EQ(s.limits.connectionsWithoutUserPerAddress, 3);
    EXPECT_EQ(s.limits.helloTimeout, 7);
    EXPECT_EQ(s.limits.loginTimeout, 45);
    // Zero is a valid time limit, while -1 is refused further down, so a range check must start at
    // 0 here.
    EXPECT_EQ(s.limits.idleTimeout, 0);
    EXPECT_EQ(s.limits.readTimeout, 30);
    EXPECT_EQ(s.limits.writeTimeout, 40);
    EXPECT_EQ(s.limits.statementTimeout, 0);
    EXPECT_EQ(s.limits.maxUploadBytes, 20 * 1024 * 1024);
    EXPECT_EQ(s.log.maxBytes, 2 * 1024 * 1024);
    // The file says Keep=3 and the option says 0: a zero that was given must not be taken for an
    // option left out.
    EXPECT_EQ(s.log.keep, 0);
}

TEST(ServerSettingsTest, FileValuesAreReadAndTheCommandLineOverridesThem)
{
    QTemporaryDir dir;
    // The relative paths here are resolved against the settings file's directory, not the working
    // directory: dados becomes dados inside the temporary directory, and tls/cert.pem likewise.
    const QString ini = writeIni(dir, "[Server]\nPort=3000\nDataDir=dados\nRole=gateway\nAddress=10.1.1.1\n"
                                      "[Database]\nHost=db.local\nPort=6543\nName=vemo_prod\nUser=app\nPassword=segredo\n"
                                      "[TLS]\nCertificate=tls/cert.pem\nKey=tls/key.pem\n"
                                      "[Transport]\nDSAuthenticationUser=outro\nDSAuthenticationPassword=outra\n");

    const ServerSettings fromFile = parse({}, ini).settings;
    EXPECT_EQ(fromFile.port, 3000);
    EXPECT_EQ(fromFile.dataDir, dir.filePath(QStringLiteral("dados")));
    EXPECT_EQ(fromFile.role, ServerRole::Gateway);
    EXPECT_EQ(fromFile.listenAddress, QStringLiteral("10.1.1.1"));
    EXPECT_EQ(fromFile.database.host, QStringLiteral("db.local"));
    EXPECT_EQ(fromFile.database.port, 6543);
    EXPECT_EQ(fromFile.database.name, QStringLiteral("vemo_prod"));
    EXPECT_EQ(fromFile.database.user, QStringLiteral("app"));
    EXPECT_EQ(fromFile.database.password, QStringLiteral("segredo"));
    EXPECT_EQ(fromFile.tlsCertificate, dir.filePath(QStringLiteral("tls/cert.pem")));
    // Neither the certificate nor the key exists on disk; parsing accepts the paths, and TLS
    // counts as enabled from the settings alone.
    EXPECT_TRUE(fromFile.tlsEnabled());
    EXPECT_EQ(fromFile.authUser, QStringLiteral("outro"));
    EXPECT_EQ(fromFile.authPassword, QStringLiteral("outra"));

    const ServerSettings over = parse({QStringLiteral("--config"), ini, QStringLiteral("--port"), QStringLiteral("0"),
                                       QStringLiteral("--data"), QStringLiteral("/srv/vemo"), QStringLiteral("--role"),
                                       QStringLiteral("application"), QStringLiteral("--db-name"), QStringLiteral("outro_banco"),
                                       QStringLiteral("--auth-password"), QStringLiteral("nova"), QStringLiteral("--port-file"),
                                       QStringLiteral("/tmp/p")})
                                    .settings;
    EXPECT_EQ(over.port, 0);
    EXPECT_EQ(over.dataDir, QStringLiteral("/srv/vemo"));
    EXPECT_EQ(over.role, ServerRole::Application);
    EXPECT_EQ(over.database.name, QStringLiteral("outro_banco"));
    // Overriding works by field, not by section: the database name came from the command line, but
    // the host beside it keeps the file's value, as does the authentication user beside its new
    // password.
    EXPECT_EQ(over.database.host, QStringLiteral("db.local"));
    EXPECT_EQ(over.authUser, QStringLiteral("outro"));
    EXPECT_EQ(over.authPassword, QStringLiteral("nova"));
    EXPECT_EQ(over.portFile, QStringLiteral("/tmp/p"));
}

TEST(ServerSettingsTest, SubcommandsAndTheExistingClusterSocket)
{
    const CommandLine init = parse({QStringLiteral("cluster-init"), QStringLiteral("--data"), QStringLiteral("/tmp/x"),
                                    QStringLiteral("--db-name"), QStringLiteral("vemo_template")});
    EXPECT_EQ(init.command, Command::ClusterInit);
    EXPECT_EQ(init.settings.database.name, QStringLiteral("vemo_template"));

    const CommandLine stop = parse({QStringLiteral("cluster-stop"), QStringLiteral("--remove")});
    EXPECT_EQ(stop.command, Command::ClusterStop);
    EXPECT_TRUE(stop.removeCluster);

    const CommandLine socket = parse({QStringLiteral("migrate"), QStringLiteral("--db-socket"), QStringLiteral("/tmp/sock"),
                                      QStringLiteral("--db-user"), QStringLiteral("vemo")});
    EXPECT_EQ(socket.command, Command::Migrate);
    // A socket directory alone makes the database external, with no host given; giving both is
    // refused below.
    EXPECT_TRUE(socket.settings.database.isExternal());
    EXPECT_EQ(socket.settings.database.socketDir, QStringLiteral("/tmp/sock"));
}

// One command line to refuse. name becomes part of the gtest case name, so it must be unique and
// hold just letters, digits and underscores.
struct BadArgs {
    const char* name;
    QStringList args;
};

class ServerSettingsRefusalTest : public ::testing::TestWithParam<BadArgs> {};

TEST_P(ServerSettingsRefusalTest, IsReported)
{
    // Only the exception type is compared, so each argument list must hold a single error; a
    // second one could satisfy the test by itself.
    EXPECT_THROW(parse(GetParam().args), Exception);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ServerSettingsRefusalTest,
    ::testing::Values(
        BadArgs{"unknown_command", {"start"}},
        BadArgs{"unknown_option", {"--porta", "1"}},
        BadArgs{"port_out_of_range", {"--port", "70000"}},
        BadArgs{"port_not_a_number", {"--port", "abc"}},
        BadArgs{"unknown_role", {"--role", "proxy"}},
        BadArgs{"host_and_socket", {"--db-host", "db", "--db-socket", "/tmp/s"}},
        BadArgs{"certificate_without_key", {"--tls-cert", "/tmp/c.pem"}},
        BadArgs{"remove_outside_cluster_stop", {"--remove"}},
        BadArgs{"cluster_init_on_external_database", {"cluster-init", "--db-host", "db"}},
        BadArgs{"missing_settings_file", {"--config", "/nonexistent/other.ini"}},
        BadArgs{"no_connection_at_all", {"--max-connections", "0"}},
        BadArgs{"upload_limit_above_the_frame", {"--max-upload-size", "300"}},
        BadArgs{"negative_time_limit", {"--idle-timeout", "-1"}},
        BadArgs{"time_limit_not_a_number", {"--read-timeout", "2m"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerListenAddress, WithoutTlsOnlyLoopbackUnlessAnAddressIsGiven)
{
    ServerServices services;
    // Port 0 lets the system choose a free port, so the test does not collide with a server
    // already running.
    services.settings.port = 0;
    {
        Listener listener(services);
        listener.start();
        EXPECT_EQ(listener.serverAddress(), QHostAddress(QHostAddress::LocalHost));
        EXPECT_EQ(listener.description(), QStringLiteral("(loopback only: plain TCP, no TLS certificate configured)"));
    }
    // An address the settings name is listened on as given (plain sessions
    // from other machines are still refused).
    services.settings.listenAddress = QStringLiteral("0.0.0.0");
    Listener listener(services);
    listener.start();
    EXPECT_EQ(listener.serverAddress(), QHostAddress(QHostAddress::AnyIPv4));
    EXPECT_EQ(listener.description(), QStringLiteral("(plain TCP from this machine only: no TLS certificate configured)"));
}

} // namespace

// --- Secrets kept in the database -------------------------------------------

TEST(SecretsTest, SealedTextOpensWithItsKeyOnlyAndTheKeyFileIsPrivate)
{
    QTemporaryDir dir;
    ServerSettings s;
    s.dataDir = dir.path();
    const QString senha = QStringLiteral("Cert#2026 ação");

    // Nothing creates the key file beforehand: the first sealing has to make it, and the later
    // calls must find the same key, or opening would fail.
    const QString selado = SelaSegredo(s, senha);
    EXPECT_TRUE(EhSegredoSelado(selado));
    EXPECT_FALSE(selado.contains(senha));
    EXPECT_NE(SelaSegredo(s, senha), selado) << "each sealing takes a new nonce";
    EXPECT_LE(selado.size(), 200) << "fits the columns that keep it (a 30-character password)";
    EXPECT_EQ(AbreSegredo(s, selado), senha);
    // An empty text stays empty instead of being sealed, so a password that was never set does not
    // turn into a stored value.
    EXPECT_EQ(SelaSegredo(s, QString()), QString());
    EXPECT_EQ(AbreSegredo(s, QStringLiteral("antiga")), QStringLiteral("antiga")) << "a value from before sealing";

    const QString arquivo = ArquivoChaveSegredos(s);
    EXPECT_EQ(arquivo, QDir(dir.path()).filePath(QStringLiteral("secrets.key")));
    // The mask keeps the read bits of group and others; an empty result means both are off.
    EXPECT_EQ(QFile::permissions(arquivo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Altered, or sealed by another server's key: refused, never garbage.
    QString alterado = selado;
    // Taking A, or B where the character already is A, guarantees a change. A fixed letter would
    // sometimes leave the text as it was, and the test would then fail at random, since each
    // sealing gives another text.
    alterado[alterado.size() - 3] = alterado[alterado.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_THROW(AbreSegredo(s, alterado), Exception);
    QTemporaryDir outro;
    ServerSettings s2;
    s2.secretsKeyFile = QDir(outro.path()).filePath(QStringLiteral("outra.key"));
    EXPECT_THROW(AbreSegredo(s2, selado), Exception);

    // A key file others may read is refused.
    ServerSettings s3;
    s3.secretsKeyFile = QDir(outro.path()).filePath(QStringLiteral("aberta.key"));
    QFile f(s3.secretsKeyFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(32, 'k').toBase64() + '\n');
    f.close();
    // ReadOther is the bit under test. The owner keeps his own read and write bits, so the refusal
    // cannot come from a file that will not open.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_THROW(SelaSegredo(s3, senha), Exception);
}
