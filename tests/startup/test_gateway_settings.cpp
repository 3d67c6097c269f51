// VemoServer's gateway settings and commands on its command line and in its
// settings file.

#include "server/core/ServerSettings.h"

#include "platform/data/Errors.h"
#include "support/PrintTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace vemo;
using namespace vemo::server;

namespace {

// Runs parseCommandLine on argument lists and, where a test writes one, on an ini file, and checks
// the gateway's port, credentials, commands and key paths. Each test gets a fresh temporary
// folder; the ini path is set in SetUp but the file exists only once settingsFile has been called,
// so a parse before that shows the defaults. Accepted input is checked through parse, refused
// input through error, which turns the exception into its message.
class GatewaySettings : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini;

    void SetUp() override { ini = dir.filePath(QStringLiteral("VemoServer.ini")); }

    // Returns void because ASSERT_TRUE needs it. The file closes as f goes out of scope, so the
    // text is on disk before a later parse reads it.
    void settingsFile(const QByteArray& text)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // The program's name goes first, in the place argv[0] has, so the arguments under test start
    // at index 1.
    CommandLine parse(const QStringList& args) { return parseCommandLine(QStringList{QStringLiteral("VemoServer")} + args, ini); }

    // Gives an empty string when the parse succeeds, so a test that expects a refusal fails on the
    // comparison. Exceptions of other types are let through and fail the test.
    QString error(const QStringList& args)
    {
        try {
            parse(args);
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(GatewaySettings, TheGatewayTakesTheNextPortUnlessGivenOne)
{
    // With no port of its own the gateway takes the application port plus one: 3000 gives 3001.
    // Zero is the exception and stays 0 instead of becoming 1.
    EXPECT_EQ(parse({}).settings.gatewayListenPort(), 2114);
    EXPECT_EQ(parse({QStringLiteral("--port"), QStringLiteral("3000")}).settings.gatewayListenPort(), 3001);
    EXPECT_EQ(parse({QStringLiteral("--port"), QStringLiteral("0")}).settings.gatewayListenPort(), 0);
    EXPECT_EQ(parse({QStringLiteral("--gateway-port"), QStringLiteral("4000")}).settings.gatewayListenPort(), 4000);

    // Written only after the checks above, which need a folder without a settings file. Each parse
    // reads the file anew.
    settingsFile("[Gateway]\nPort=5000\nDSAuthenticationUser=portal\nDSAuthenticationPassword=outra\n");
    const ServerSettings s = parse({}).settings;
    EXPECT_EQ(s.gatewayListenPort(), 5000);
    EXPECT_EQ(s.gatewayAuthUser, QStringLiteral("portal"));
    EXPECT_EQ(s.gatewayAuthPassword, QStringLiteral("outra"));
    EXPECT_EQ(s.authUser, QStringLiteral("vemoq5")); // the application server keeps its own
}

TEST_F(GatewaySettings, TheGatewaysDefaultCredentials)
{
    const ServerSettings s = parse({}).settings;
    EXPECT_EQ(s.gatewayAuthUser, QStringLiteral("vemoq5"));
    EXPECT_EQ(s.gatewayAuthPassword, QStringLiteral("k8lanterns+5."));
}

TEST_F(GatewaySettings, PublishAndClientCommands)
{
    const CommandLine publish = parse({QStringLiteral("publish-release"), QStringLiteral("--from"), dir.path(),
                                       QStringLiteral("--release"), QStringLiteral("R7"), QStringLiteral("--kind"),
                                       QStringLiteral("2")});
    EXPECT_EQ(publish.command, Command::PublishRelease);
    EXPECT_EQ(publish.releaseFolder, dir.path());
    EXPECT_EQ(publish.releaseName, QStringLiteral("R7"));
    EXPECT_EQ(publish.releaseKind, 2);

    // A repeated --app-server adds to the list, in the order given, instead of replacing the
    // earlier value.
    const CommandLine client = parse({QStringLiteral("gateway-client"), QStringLiteral("--contract"),
                                      QStringLiteral("11222333000181"), QStringLiteral("--client-name"),
                                      QStringLiteral("Clínica"), QStringLiteral("--app-server"), QStringLiteral("a:1"),
                                      QStringLiteral("--app-server"), QStringLiteral("b:2")});
    EXPECT_EQ(client.command, Command::GatewayClient);
    EXPECT_EQ(client.clientAppServers, (QStringList{QStringLiteral("a:1"), QStringLiteral("b:2")}));

    EXPECT_EQ(error({QStringLiteral("publish-release")}),
              QStringLiteral("publish-release needs --from (the program folder to publish)"));
    // An option without its command is an error and is not silently ignored.
    EXPECT_EQ(error({QStringLiteral("--from"), dir.path()}),
              QStringLiteral("--from, --release and --kind belong to publish-release"));
    EXPECT_EQ(error({QStringLiteral("gateway-client"), QStringLiteral("--contract"), QStringLiteral("1")}),
              QStringLiteral("gateway-client needs --contract, --client-name and --app-server"));
    EXPECT_EQ(error({QStringLiteral("publish-release"), QStringLiteral("--from"), dir.path(), QStringLiteral("--kind"),
                     QStringLiteral("x")}),
              QStringLiteral("--kind: 'x' is not an installation kind"));
}

TEST_F(GatewaySettings, ThePublishersKeyAndTheClientPackages)
{
    // The key file of the settings file is taken from the file's folder.
    settingsFile("[Gateway]\nSigningKey=chaves/publicador.key\n");
    // The relative path is resolved against the folder of the ini file; --file below is resolved
    // against the current directory instead.
    EXPECT_EQ(parse({QStringLiteral("release-key")}).settings.releaseSigningKey, dir.filePath(QStringLiteral("chaves/publicador.key")));

    const CommandLine pacote = parse({QStringLiteral("publish-client-package"), QStringLiteral("--contract"),
                                      QStringLiteral("11222333000181"), QStringLiteral("--file"), QStringLiteral("rpt_cli.so"),
                                      QStringLiteral("--signing-key"), QStringLiteral("/k/outra.key")});
    EXPECT_EQ(pacote.command, Command::PublishClientPackage);
    EXPECT_EQ(pacote.clientContract, QStringLiteral("11222333000181"));
    EXPECT_EQ(pacote.packageFile, QDir::current().absoluteFilePath(QStringLiteral("rpt_cli.so")));
    EXPECT_EQ(pacote.settings.releaseSigningKey, QStringLiteral("/k/outra.key"));

    // One message serves both mistakes: the command without --file, as here, and --file without
    // the command.
    EXPECT_EQ(error({QStringLiteral("publish-client-package"), QStringLiteral("--contract"), QStringLiteral("1")}),
              QStringLiteral("publish-client-package needs --contract and --file (and --file belongs to it)"));
    EXPECT_EQ(error({QStringLiteral("--signing-key"), QStringLiteral("k")}),
              QStringLiteral("--signing-key belongs to publish-release, publish-client-package and release-key"));
    EXPECT_EQ(error({QStringLiteral("publish-release"), QStringLiteral("--from"), dir.path(), QStringLiteral("--public"),
                     QStringLiteral("p")}),
              QStringLiteral("--public belongs to release-key"));
}

} // namespace
