// The connection to a server: session opening, calls, the server's errors and
// the wording of transport failures that the application's exception handler
// reads.

#include "RemoteTestSupport.h"

#include "platform/remote/SaveOutcome.h"

#include <QCborStreamWriter>
#include <QDir>

using namespace vemo;
using namespace vemo::remote;
using vemo::test::FakeServer;

namespace {

QList<Value> echo(const Request& r)
{
    return r.params;
}

class Connection : public ::testing::Test {
protected:
    FakeServer server{[](const Request& r) { return FakeServer::ok(echo(r)); }};
    RemoteConnection conn;

    void SetUp() override { test::pointAt(conn, server); }
};

TEST_F(Connection, OpenSendsCredentialsAndConnectionProperties)
{
    conn.SetIP(QStringLiteral("10.1.2.3"));
    conn.SetComputador(QStringLiteral("RECEPCAO"));
    conn.SetUsuarioLogado(QStringLiteral("maria"));
    conn.SetApp(QStringLiteral("Local"));
    conn.Open();

    EXPECT_TRUE(conn.Connected());
    EXPECT_FALSE(conn.Encrypted()); // loopback: plain TCP
    const QList<Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const Request& hello = requests[0];
    EXPECT_EQ(hello.kind, RequestKind::Hello);
    EXPECT_EQ(hello.className, QStringLiteral("user"));
    EXPECT_EQ(hello.method, QStringLiteral("secret"));
    const QStringList expected = {"IP", "10.1.2.3", "Computador", "RECEPCAO", "UsuarioLogado", "maria", "App", "Local"};
    QStringList sent;
    for (const Value& v : hello.params)
        sent << v.toText();
    EXPECT_EQ(sent, expected);
}

TEST_F(Connection, OpenTwiceKeepsTheSession)
{
    conn.Open();
    conn.Open();
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(Connection, CallSendsClassMethodAndTypedParameters)
{
    conn.Open();
    const QDateTime when = makeDateTime(QDate(2026, 3, 1), QTime(8, 30));
    const QList<Value> params
        = {Value::int16(-7),   Value::int32(70000),   Value::int64(5000000000LL), Value::boolean(true),
           Value::text("ção"), Value::dateTime(when), Value::bytes("\x00\x01"),   Value::null()};
    const QList<Value> results = conn.Call("TDMClientes", "fCopiarMR", params);

    const Request call = server.lastCall();
    EXPECT_EQ(call.kind, RequestKind::Method);
    EXPECT_EQ(call.className, QStringLiteral("TDMClientes"));
    EXPECT_EQ(call.method, QStringLiteral("fCopiarMR"));
    EXPECT_EQ(call.params, params);
    EXPECT_EQ(results, params); // the fake echoes them back
}

TEST_F(Connection, ServerErrorRaisesItsMessageAndKeepsTheSession)
{
    server.setHandler([](const Request& r) -> std::optional<Answer> {
        if (r.method == QLatin1String("fExecSQL"))
            return FakeServer::error("INI Registro em uso por outro usuário FIM");
        return FakeServer::ok({Value::text("ok")});
    });
    conn.Open();
    EXPECT_EQ(test::raised<DatabaseError>([&] { conn.Call("TServerMethods", "fExecSQL", {Value::text("x")}); }),
              QStringLiteral("INI Registro em uso por outro usuário FIM"));
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(conn.Call("TServerMethods", "EchoString", {})[0].toText(), QStringLiteral("ok"));
}

TEST_F(Connection, RefusedSessionRaisesTheServersMessage)
{
    server.setHelloError(QStringLiteral("Usuário ou senha de transporte inválidos."));
    EXPECT_EQ(test::raised<DatabaseError>([&] { conn.Open(); }),
              QStringLiteral("Usuário ou senha de transporte inválidos."));
    EXPECT_FALSE(conn.Connected());
}

// Each way a session breaks during a call reads "Erro de leitura" (the handler
// offers to reconnect) and leaves the connection closed; it opens again.
struct LostCase {
    const char* name;
    std::function<void(FakeServer&, RemoteConnection&)> breakIt;
};

class LostConnection : public ::testing::TestWithParam<LostCase> { };

TEST_P(LostConnection, RaisesReadErrorAndCloses)
{
    FakeServer server;
    RemoteConnection conn;
    test::pointAt(conn, server);
    conn.Open();
    GetParam().breakIt(server, conn);

    const QString message = test::raised<DatabaseError>([&] { conn.Call("TServerMethods", "fDtaDB", {}); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Erro de leitura"))) << message.toStdString();
    EXPECT_FALSE(conn.Connected());
    EXPECT_EQ(test::raised<InvalidOperation>([&] { conn.Call("TServerMethods", "fDtaDB", {}); }), kConnectionNotOpen);

    server.setHandler({});
    conn.SetReadTimeout(3000);
    conn.Open();
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(server.connectionCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Transport, LostConnection,
    ::testing::Values(LostCase{"ClosedWhileAnswering",
                               [](FakeServer& s, RemoteConnection&) {
                                   s.setHandler([](const Request&) { return std::optional<Answer>(); });
                               }},
                      LostCase{"ClosedWhileIdle", [](FakeServer& s, RemoteConnection&) { s.dropConnections(); }},
                      LostCase{"NoAnswerWithinTheReadTimeout",
                               [](FakeServer& s, RemoteConnection& c) {
                                   c.SetReadTimeout(100);
                                   s.setHandler([](const Request&) {
                                       QThread::msleep(250);
                                       return std::optional<Answer>(FakeServer::ok());
                                   });
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// An apply sent whole whose answer never came may have been committed: it
// says so instead of "Erro de leitura", and the connection opens again. A
// read lost the same way is a lost connection as ever.
TEST(ConnectionFailure, AnApplyWhoseAnswerWasLostIsWordedAsAnUnconfirmedSave)
{
    for (const char* operacao : {"ApplyUpdates", "ApplyUpdatesTogether", "GetData"}) {
        SCOPED_TRACE(operacao);
        FakeServer server;
        RemoteConnection conn;
        test::pointAt(conn, server);
        conn.Open();
        server.setHandler([](const Request&) { return std::optional<Answer>(); });
        const QString message = test::raised<DatabaseError>(
            [&] { conn.CallProvider("TDMClientes", "DspClientes", QString::fromLatin1(operacao), {Value::null()}); });
        const bool gravacao = QByteArray(operacao).startsWith("Apply");
        EXPECT_EQ(message.contains(kSaveNotConfirmed), gravacao) << message.toStdString();
        EXPECT_EQ(message.startsWith(QStringLiteral("Erro de leitura")), !gravacao) << message.toStdString();
        EXPECT_FALSE(conn.Connected());
        server.setHandler({});
        conn.Open();
        EXPECT_TRUE(conn.Connected());
    }
}

TEST(ConnectionFailure, RefusedConnectIsWordedForTheHandler)
{
    RemoteConnection conn;
    conn.SetHostName(QStringLiteral("127.0.0.1"));
    conn.SetPort(test::UnusedPort());
    conn.SetConnectTimeout(3000);

    const QString message = test::raised<DatabaseError>([&] { conn.Open(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Falha na conexão: não foi possível acessar o servidor")))
        << message.toStdString();
    EXPECT_EQ(message.section(u'"', 1, 1), QStringLiteral("127.0.0.1")); // between the first two double quotes
    EXPECT_FALSE(conn.Connected());
}

TEST(ConnectionFailure, CloseEndsTheSessionWithBye)
{
    FakeServer server;
    RemoteConnection conn;
    test::pointAt(conn, server);
    conn.Open();
    conn.Close();
    EXPECT_FALSE(conn.Connected());
    EXPECT_TRUE(test::waitUntil([&] { return server.allClosed(); }));
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().last().kind, RequestKind::Bye);
    EXPECT_EQ(test::raised<InvalidOperation>([&] { conn.Call("TServerMethods", "fDtaDB", {}); }), kConnectionNotOpen);
}

TEST(ConnectionHost, LoopbackHostsRunWithoutTls)
{
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true}, {"::1", true},           {"localhost", true},  {"LocalHost", true},
        {"10.0.0.5", false}, {"servidor.lan", false}, {"127.0.0.2", false}, {"", false},
    };
    for (const auto& [host, loopback] : cases)
        EXPECT_EQ(RemoteConnection::IsLoopbackHost(QString::fromLatin1(host)), loopback) << host;
}

// --- TLS ----------------------------------------------------------------------------

QString dataFile(const char* name)
{
    return QDir(QStringLiteral(VEMO_TEST_DATA_DIR)).filePath(QString::fromLatin1(name));
}

class Tls : public ::testing::Test {
protected:
    FakeServer server{{}, dataFile("server.pem"), dataFile("server.key")};
    RemoteConnection conn;

    void SetUp() override
    {
        test::pointAt(conn, server, QStringLiteral("localhost"));
        conn.SetTls(TlsMode::Always);
    }
};

TEST_F(Tls, CertificateThatChainsToTheTrustedFileConnects)
{
    conn.SetTrustedCertificates(dataFile("ca.pem"));
    conn.Open();
    EXPECT_TRUE(conn.Encrypted());
    server.setHandler([](const Request&) { return FakeServer::ok({Value::boolean(true)}); });
    EXPECT_TRUE(conn.Call("TServerMethods", "fExecSQL", {Value::text("SELECT 1")})[0].toBool());
}

TEST_F(Tls, CertificateThatDoesNotVerifyRefusesTheConnection)
{
    conn.SetTrustedCertificates(dataFile("other-ca.pem"));
    const QString message = test::raised<DatabaseError>([&] { conn.Open(); });
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Conexão recusada: o certificado do servidor \"localhost\" não pôde ser verificado")))
        << message.toStdString();
    EXPECT_FALSE(conn.Connected());
    EXPECT_TRUE(server.calls().isEmpty());
}

} // namespace

// --- Packet parts ahead of an answer ---------------------------------------------------

namespace {

DataPacket partsPacket()
{
    DataPacket p;
    p.fields = {FieldDef{QStringLiteral("ID"), FieldType::Integer}, FieldDef{QStringLiteral("Nome"), FieldType::String, 40},
                FieldDef{QStringLiteral("Valor"), FieldType::Currency}, FieldDef{QStringLiteral("Dia"), FieldType::Date}};
    for (int i = 1; i <= 300; ++i)
        p.rows.push_back({i, i % 4 == 0 ? QVariant() : QVariant(QStringLiteral("Conceição %1").arg(i)),
                          QVariant::fromValue(Currency::fromRaw(i * 125)), i % 6 == 0 ? QVariant() : QVariant(QDate(2026, 1, 1).addDays(i))});
    return p;
}

// The packet as the server streams it: the row list ended by a break.
QByteArray streamed(const DataPacket& p)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    w.startArray(2);
    wire::writeFieldDefs(w, p.fields);
    w.startArray();
    for (const Row& row : p.rows)
        wire::writeRow(w, p.fields, row);
    w.endArray();
    w.endArray();
    return out;
}

// Two parts, then the answer with an out value and the packet's last bytes.
QByteArray partsThenAnswer(const QByteArray& packet, const Answer& answer)
{
    const qsizetype a = packet.size() / 3, b = 2 * packet.size() / 3;
    Answer last = answer;
    if (last.ok)
        last.results << Value::packet(packet.mid(b));
    return framePacketPart(packet.left(a)) + framePacketPart(packet.mid(a, b - a)) + frame(encodeAnswer(last));
}

// Feeds the bytes in chunks of the given size; the answer once complete.
Answer readInChunks(const QByteArray& bytes, qsizetype chunk, int* parts = nullptr)
{
    AnswerReader reader;
    QByteArray buffer;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        EXPECT_FALSE(reader.take(buffer)) << "complete before its last byte";
        buffer += bytes.mid(at, chunk);
    }
    EXPECT_TRUE(reader.take(buffer));
    EXPECT_TRUE(buffer.isEmpty());
    if (parts)
        *parts = reader.partCount();
    return reader.answer();
}

} // namespace

TEST(PacketParts, JoinIntoTheAnswersPacketHoweverTheBytesArrive)
{
    const DataPacket p = partsPacket();
    const QByteArray packet = streamed(p);
    Answer ok;
    ok.id = 9;
    ok.results = {Value::int32(7)};
    const QByteArray bytes = partsThenAnswer(packet, ok);
    for (qsizetype chunk : {qsizetype(1), qsizetype(7), qsizetype(1000), bytes.size()}) {
        SCOPED_TRACE(chunk);
        int parts = 0;
        const Answer a = readInChunks(bytes, chunk, &parts);
        EXPECT_EQ(parts, 2);
        ASSERT_TRUE(a.ok);
        ASSERT_EQ(a.results.size(), 2);
        EXPECT_EQ(a.results[0], Value::int32(7));
        EXPECT_EQ(a.results[1].toPacketBytes(), packet);
        EXPECT_TRUE(a.results[1].toPacket() == p);
    }
    // From the only copy of the value the rows move out; the bytes stay.
    Value only = readInChunks(bytes, bytes.size()).results.last();
    EXPECT_TRUE(std::move(only).toPacket() == p);
    EXPECT_TRUE(only.toPacket() == p); // NOLINT(bugprone-use-after-move): read again from the bytes
}

TEST(PacketParts, AnErrorAnswerDropsThemAndPartsWithoutAPacketAreRefused)
{
    const QByteArray packet = streamed(partsPacket());
    Answer failed;
    failed.id = 3;
    failed.ok = false;
    failed.message = QStringLiteral("division by zero");
    const Answer a = readInChunks(partsThenAnswer(packet, failed), 4096);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.message, QStringLiteral("division by zero"));
    EXPECT_TRUE(a.results.isEmpty());

    Answer noPacket;
    noPacket.id = 4;
    noPacket.results = {Value::text(QStringLiteral("x"))};
    AnswerReader reader;
    QByteArray buffer = framePacketPart(packet.left(100)) + frame(encodeAnswer(noPacket));
    ASSERT_TRUE(reader.take(buffer));
    EXPECT_THROW(reader.answer(), DatabaseError);

    // Requests never come in parts.
    QByteArray request = framePacketPart(QByteArray("abc")), message;
    EXPECT_THROW(takeFrame(request, message), DatabaseError);
}
