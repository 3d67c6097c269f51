// The shared functions against a real VemoServer on the suite's own database:
// SQL reads, identifiers, the file store, and a session over TLS.

#include "platform/remote/RemoteTestSupport.h"

#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vemo;

namespace {

// Runs the shared functions against a live server that the suite starts once, with a TLS
// certificate, and stops at the end. Each test gets its own TDM1, and SetUp logs in, points its
// SQLConn at the server and opens it. The functions under test take no connection argument, so
// that session has to be open before they are called. The log counts the messages shown to the
// user, which is how the file test tells a silent success from a reported failure.
QString certificateFile(const char* name)
{
    return QDir(QStringLiteral(VEMO_REMOTE_TEST_DATA)).filePath(QString::fromLatin1(name));
}

class WithServer : public ::testing::Test {
protected:
    static inline vemo::testing::TestServer* server = nullptr;

    static void SetUpTestSuite()
    {
        server = new vemo::testing::TestServer;
        server->start({QStringLiteral("--tls-cert"), certificateFile("server.pem"), QStringLiteral("--tls-key"),
                       certificateFile("server.key")});
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    TDM1 dm;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        // The shared data module of the test before logged out as it ended.
        server->logIn();
        // Host, port and application name must be in place before Open, which uses them to
        // connect.
        dm.SQLConn->SetHostName(server->host());
        dm.SQLConn->SetPort(server->port());
        dm.SQLConn->SetApp(QStringLiteral("Local"));
        dm.SQLConn->Open();
    }
};

TEST_F(WithServer, RetornaDataSetServerLoadsTheRows)
{
    ClientDataSet cds;
    cds.SetCommandText(QStringLiteral("SELECT 1 AS ID_Pessoa, 'Ana' AS Nome UNION ALL SELECT 2, 'Bruno' ORDER BY 1"));
    // With an empty SQL text the dataset's own CommandText is run.
    pRetornaDataSetServer(&cds, QString());
    ASSERT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Ana"));

    pRetornaDataSetServer(&cds, QStringLiteral("SELECT 'Carla' AS Nome"));
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Carla"));
    // The SQL given as an argument served that one call; the dataset still holds its own command.
    EXPECT_TRUE(cds.CommandText().startsWith(QStringLiteral("SELECT 1 AS ID_Pessoa")));
}

// A result large enough to arrive in parts reaches the dataset whole, NULLs
// and the last row included.
TEST_F(WithServer, RetornaDataSetServerTakesALargeResultWhole)
{
    ClientDataSet cds;
    // Dobro is NULL for multiples of 7. The last row, 20000 = 7 x 2857 + 1, is not one, so it
    // holds 40000; row 14 is one and must come back null.
    pRetornaDataSetServer(&cds, QStringLiteral("SELECT g AS ID, 'Pessoa ' || g AS Nome,"
                                               " CASE WHEN g % 7 = 0 THEN NULL ELSE g * 2 END AS Dobro"
                                               " FROM generate_series(1, 20000) g ORDER BY g"));
    ASSERT_EQ(cds.RecordCount(), 20000);
    cds.Last();
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Pessoa 20000"));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Dobro"))->AsInteger(), 40000);
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 14));
    EXPECT_TRUE(cds.FieldByName(QStringLiteral("Dobro"))->IsNull());
}

TEST_F(WithServer, RetornaIDServerHandsOutConsecutiveIdentifiers)
{
    // The first number depends on what the database has handed out before, so only the step of one
    // is checked.
    const int first = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_TesteCliente"));
    EXPECT_EQ(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_TesteCliente")), first + 1);
}

TEST_F(WithServer, ServerErrorKeepsTheSession)
{
    EXPECT_THROW(fExecSQLServer(QStringLiteral("UPDATE Tabela_Que_Nao_Existe SET A = 1")), DatabaseError);
    // The failed statement raises but leaves the connection open, and the read after it shows that
    // the session still works.
    EXPECT_TRUE(dm.SQLConn->Connected());
    EXPECT_EQ(fRetornaCampo(QStringLiteral("SELECT 'ok' AS R"), QStringLiteral("R")), QStringLiteral("ok"));
}

TEST_F(WithServer, FileRoundTrip)
{
    QTemporaryDir local;
    const QString source = local.filePath(QStringLiteral("origem.pdf"));
    // Three times 32768 plus 17 is 98321 bytes, so a copy that drops a short tail would differ.
    QByteArray bytes(3 * 32768 + 17, Qt::Uninitialized);
    // The pattern repeats every 253 bytes, out of step with powers of two: offset 0 holds 0 and
    // offset 32768 holds 131, so swapped or repeated blocks show up.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 253);
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out what is still buffered; the upload reads the file by its path.
    f.close();

    const QString caminho = QStringLiteral("Documentos\\ID_CLI5\\Doctos_Anexo");
    ASSERT_TRUE(fExcUpLoadFileServer(source, caminho, QStringLiteral("Contrato_5.pdf")));
    const QString destino = local.path() + QStringLiteral("/baixados/");
    ASSERT_TRUE(QDir().mkpath(destino));
    ASSERT_TRUE(fExcDownLoadFileServer(caminho, destino, QStringLiteral("Contrato_5.pdf"), 1));
    QFile copy(destino + QStringLiteral("Contrato_5.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    // Neither transfer may have shown a message.
    EXPECT_EQ(log.count(), 0);

    EXPECT_TRUE(fExcDelFileServer(caminho, QStringLiteral("Contrato_5.pdf")));
    EXPECT_FALSE(fExcDownLoadFileServer(caminho, destino, QStringLiteral("Outro.pdf"), 1));
    // The one message comes from the download of a file that is not there.
    EXPECT_EQ(log.count(), 1);
}

TEST_F(WithServer, SessionOverTls)
{
    // The session from SetUp is closed first, so that the TLS settings apply to the connection
    // opened next.
    dm.SQLConn->Close();
    dm.SQLConn->SetHostName(QStringLiteral("localhost"));
    dm.SQLConn->SetTls(remote::TlsMode::Always);
    // The client checks the server's certificate against this authority.
    dm.SQLConn->SetTrustedCertificates(certificateFile("ca.pem"));
    dm.SQLConn->Open();
    EXPECT_TRUE(dm.SQLConn->Encrypted());
    // Reading the server's date shows that calls work over the encrypted session, beyond the
    // handshake.
    EXPECT_TRUE(fDtaDBServer().isValid());
}

} // namespace
