// VemoServer as a client meets it: a real server process on its own
// database, spoken to in raw protocol over loopback TCP and TLS.

#include "RawClient.h"
#include "support/TestServer.h"

#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace vemo;
using namespace vemo::testing;
using remote::RequestKind;

namespace {

// A self-signed certificate for localhost and 127.0.0.1, made by openssl;
// empty paths when openssl is not installed.
struct Certificate {
    QString cert;
    QString key;
};

Certificate makeCertificate(const QTemporaryDir& dir)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        return {};
    Certificate c{dir.filePath(QStringLiteral("cert.pem")), dir.filePath(QStringLiteral("key.pem"))};
    QProcess p;
    p.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                      QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                      QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                      QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                      QStringLiteral("-keyout"), c.key, QStringLiteral("-out"), c.cert});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return c;
}

// The server logs after it acts; give it a moment.
bool waitForOutput(const TestServer& server, const QString& text)
{
    for (int i = 0; i < 50; ++i) {
        if (server.output().contains(text))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// An address of this machine that is not loopback, when it has one.
QString remoteAddress()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    return {};
}

class ServerCoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        certDir = new QTemporaryDir;
        certificate = makeCertificate(*certDir);
        // Every interface, so that a connection from a non-loopback address
        // can be tried.
        serverArgs = QStringList{QStringLiteral("--listen"), QStringLiteral("0.0.0.0")};
        if (!certificate.cert.isEmpty())
            serverArgs << QStringLiteral("--tls-cert") << certificate.cert << QStringLiteral("--tls-key") << certificate.key;
        server = new TestServer;
        ASSERT_NO_THROW(server->start(serverArgs));
        ASSERT_NO_THROW(server->logIn());
    }

    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
        delete certDir;
    }

    // A plain loopback connection whose session is open.
    static std::unique_ptr<RawClient> openSession()
    {
        auto c = std::make_unique<RawClient>();
        EXPECT_TRUE(c->connectPlain(server->host(), server->port()));
        const auto a = c->call(helloRequest(server->user(), server->password(), server->sessionToken()));
        EXPECT_TRUE(a && a->ok) << (a ? a->message.toStdString() : "no answer");
        return c;
    }

    static bool tlsHello(QSslSocket& s, const QString& host, const QString& verifyName)
    {
        QSslConfiguration conf = s.sslConfiguration();
        conf.setCaCertificates(QSslCertificate::fromPath(certificate.cert));
        s.setSslConfiguration(conf);
        s.setPeerVerifyName(verifyName);
        s.connectToHostEncrypted(host, server->port());
        if (!s.waitForEncrypted(10000))
            return false;
        s.write(remote::frame(remote::encodeRequest(helloRequest(server->user(), server->password()))));
        QByteArray buffer, message;
        while (!remote::takeFrame(buffer, message)) {
            if (!s.waitForReadyRead(10000))
                return false;
            buffer += s.readAll();
        }
        return remote::decodeAnswer(message).ok;
    }

    static inline TestServer* server = nullptr;
    static inline QTemporaryDir* certDir = nullptr;
    static inline Certificate certificate;
    static inline QStringList serverArgs;
};

struct HelloCase {
    const char* name;
    const char* user;
    const char* password;
};

class HelloCredentialsTest : public ServerCoreTest, public ::testing::WithParamInterface<HelloCase> {};

TEST_P(HelloCredentialsTest, WrongPairIsRefusedAndTheConnectionClosed)
{
    RawClient c;
    ASSERT_TRUE(c.connectPlain(server->host(), server->port()));
    const auto a = c.call(helloRequest(QString::fromUtf8(GetParam().user), QString::fromUtf8(GetParam().password)));
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->ok);
    EXPECT_EQ(a->message.toStdString(), "Acesso negado: usuário ou senha de autenticação inválidos");
    EXPECT_TRUE(c.closedByServer());
}

INSTANTIATE_TEST_SUITE_P(Credentials, HelloCredentialsTest,
                         ::testing::Values(HelloCase{"wrong_password", "vemoq5", "k8lanterns+6."},
                                           HelloCase{"wrong_user", "vemo", "k8lanterns+5."},
                                           HelloCase{"user_case_differs", "VEMOQ5", "k8lanterns+5."},
                                           HelloCase{"empty_pair", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerCoreTest, RightCredentialsOpenTheSessionAndByeClosesIt)
{
    auto c = openSession();
    const auto bye = c->call(callRequest(RequestKind::Bye, {}, {}));
    ASSERT_TRUE(bye.has_value());
    EXPECT_TRUE(bye->ok);
    EXPECT_TRUE(c->closedByServer());
    EXPECT_TRUE(server->output().contains(QStringLiteral("UsuarioLogado=ADMIN App=VemoQ5")));
    EXPECT_FALSE(server->output().contains(server->password())) << "the log shows the transport password";
}

TEST_F(ServerCoreTest, RequestBeforeHelloIsRefused)
{
    RawClient c;
    ASSERT_TRUE(c.connectPlain(server->host(), server->port()));
    const auto a = c.call(callRequest(RequestKind::Method, QStringLiteral("TServerMethods"), QStringLiteral("fRetornaID")));
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->ok);
    EXPECT_EQ(a->message.toStdString(), "Sessão não iniciada");
    EXPECT_TRUE(c.closedByServer());
}

struct UnknownCase {
    const char* name;
    RequestKind kind;
    const char* className;
    const char* method;
    const char* message;
};

class UnknownNameTest : public ServerCoreTest, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownNameTest, IsAnsweredWithAnErrorNamingItAndTheSessionGoesOn)
{
    auto c = openSession();
    const UnknownCase& k = GetParam();
    for (int round = 0; round < 2; ++round) {
        const auto a = c->call(callRequest(k.kind, QString::fromUtf8(k.className), QString::fromUtf8(k.method)));
        ASSERT_TRUE(a.has_value()) << "round " << round;
        EXPECT_FALSE(a->ok);
        EXPECT_EQ(a->message.toStdString(), k.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, UnknownNameTest,
    ::testing::Values(
        UnknownCase{"unknown_class", RequestKind::Method, "TNaoExiste", "fQualquer", "Classe TNaoExiste não encontrada"},
        UnknownCase{"unknown_method", RequestKind::Method, "TServerMethods", "fNaoExiste",
                    "Método TServerMethods.fNaoExiste não encontrado"},
        UnknownCase{"provider_of_unknown_class", RequestKind::Provider, "TDMNaoExiste", "DspX.GetData",
                    "Classe TDMNaoExiste não encontrada"},
        UnknownCase{"unknown_provider", RequestKind::Provider, "TServerMethods", "DspNaoExiste.GetData",
                    "Provedor não exportado pelo servidor: DspNaoExiste"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFrameCase {
    const char* name;
    QByteArray bytes;
};

class BadFrameTest : public ServerCoreTest, public ::testing::WithParamInterface<BadFrameCase> {};

TEST_P(BadFrameTest, ClosesThatSessionOnlyAndOthersAreStillServed)
{
    auto good = openSession();
    auto bad = openSession();
    bad->send(GetParam().bytes);
    EXPECT_TRUE(bad->closedByServer());

    const auto a = good->call(callRequest(RequestKind::Method, QStringLiteral("TNaoExiste"), QStringLiteral("f")));
    ASSERT_TRUE(a.has_value()) << "the other session was dropped too";
    EXPECT_EQ(a->message.toStdString(), "Classe TNaoExiste não encontrada");
    // And the server still takes new sessions.
    auto late = openSession();
    EXPECT_EQ(late->socket.state(), QAbstractSocket::ConnectedState);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, BadFrameTest,
    ::testing::Values(
        BadFrameCase{"garbage_cbor", remote::frame(QByteArray("\xff\xfe\x00garbage", 10))},
        BadFrameCase{"cbor_of_another_shape", remote::frame(QByteArray::fromHex("8101"))}, // [1]
        BadFrameCase{"unknown_request_kind",
                     remote::frame(QByteArray::fromHex("85") + QByteArray::fromHex("09") + QByteArray::fromHex("01") +
                                   QByteArray::fromHex("6141") + QByteArray::fromHex("6142") + QByteArray::fromHex("80"))},
        // A Hello whose one parameter is a byte string declaring 2^56 bytes.
        BadFrameCase{"byte_string_longer_than_the_frame",
                     remote::frame(QByteArray::fromHex("850001616161628182085b0100000000000000"))},
        BadFrameCase{"oversized_length", lengthOnly(remote::kMaxFrameSize + 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// Each session has its own thread and database connection (every call runs
// in a transaction): many sessions at once are each answered in order.
TEST_F(ServerCoreTest, FiftySessionsOfAThousandCallsEachAreServedInParallel)
{
    constexpr int kSessions = 50;
    constexpr int kCalls = 1000;
    std::atomic<int> good{0};
    std::vector<std::string> failures(kSessions);
    std::vector<std::thread> threads;
    const quint16 port = server->port();
    const QString user = server->user(), password = server->password(), token = server->sessionToken();
    for (int i = 0; i < kSessions; ++i) {
        threads.emplace_back([&, i] {
            RawClient c;
            if (!c.connectPlain(QStringLiteral("127.0.0.1"), port)) {
                failures[i] = "no connection";
                return;
            }
            const auto hello = c.call(helloRequest(user, password, token));
            if (!hello || !hello->ok) {
                failures[i] = "hello refused";
                return;
            }
            for (int n = 0; n < kCalls; ++n) {
                const QString text = QStringLiteral("%1-%2").arg(i).arg(n);
                const auto a = c.call(callRequest(RequestKind::Method, QStringLiteral("TServerMethods"), QStringLiteral("EchoString"),
                                                  {remote::Value::text(text)}));
                if (!a || !a->ok || a->results.value(0).toText() != text) {
                    failures[i] = QStringLiteral("call %1: %2").arg(n).arg(a ? a->message : QStringLiteral("no answer")).toStdString();
                    return;
                }
            }
            ++good;
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kSessions; ++i)
        EXPECT_EQ(failures[i], "") << "session " << i;
    EXPECT_EQ(good.load(), kSessions);
}

TEST_F(ServerCoreTest, MigrationsAreRecordedAndNotRunAgainOnTheNextStart)
{
    QSqlDatabase db = server->database();
    auto rows = [&db] {
        QStringList out;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT version, name, applied_at FROM vemo_migrations ORDER BY version")));
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return out;
    };
    const QStringList before = rows();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(before.first().startsWith(QStringLiteral("1 0001_base.sql "))) << before.first().toStdString();

    server->stop();
    ASSERT_NO_THROW(server->start(serverArgs));
    ASSERT_NO_THROW(server->logIn()); // the restarted server listens on another port
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(server->output().contains(QStringLiteral("schema up to date")));
}

TEST_F(ServerCoreTest, TlsClientThatTrustsTheCertificateOpensASession)
{
    if (certificate.cert.isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    QSslSocket s;
    EXPECT_TRUE(tlsHello(s, server->host(), QStringLiteral("127.0.0.1"))) << s.errorString().toStdString();
}

TEST_F(ServerCoreTest, RemotePeerGetsTlsButNotPlainTcp)
{
    const QString address = remoteAddress();
    if (address.isEmpty())
        GTEST_SKIP() << "this machine has no non-loopback address";
    RawClient plain;
    ASSERT_TRUE(plain.connectPlain(address, server->port()));
    EXPECT_FALSE(plain.call(helloRequest(server->user(), server->password())).has_value());
    EXPECT_TRUE(plain.closedByServer());

    if (certificate.cert.isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    QSslSocket s;
    EXPECT_TRUE(tlsHello(s, address, QStringLiteral("localhost"))) << s.errorString().toStdString();
}

TEST(ServerWithoutCertificate, RefusesTlsHandshakes)
{
    TestServer server;
    ASSERT_NO_THROW(server.start());
    QSslSocket s;
    s.setPeerVerifyMode(QSslSocket::VerifyNone);
    s.connectToHostEncrypted(server.host(), server.port());
    EXPECT_FALSE(s.waitForEncrypted(10000));
    EXPECT_TRUE(waitForOutput(server, QStringLiteral("TLS refused")));
}

} // namespace
