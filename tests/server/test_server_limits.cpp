// What one client may take of VemoServer, tried as a hostile client would:
// frame sizes before the session opens, connection limits, time limits,
// statements left behind by their client, unread results, memory, the log,
// the file store and bound text; and the embedded cluster kept running.
// Against real server processes unless a test says otherwise.

#include "RawClient.h"
#include "support/TestServer.h"

#include "server/core/ConnectionLimits.h"
#include "server/core/DbErrors.h"
#include "server/core/EmbeddedCluster.h"
#include "server/core/FileStore.h"
#include "server/core/Log.h"

#include "platform/data/Errors.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <deque>
#include <optional>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vemo;
using namespace vemo::testing;
using remote::RequestKind;
using remote::Value;

namespace {

// --- Helpers -------------------------------------------------------------------------

// A session of the suite's user on a server; nullptr (with a test failure)
// when it cannot be opened.
std::unique_ptr<RawClient> openSession(TestServer& server, const QString& from = {})
{
    server.logIn();
    auto c = std::make_unique<RawClient>();
    const bool connected = from.isEmpty() ? c->connectPlain(server.host(), server.port())
                                          : c->connectFrom(from, server.host(), server.port());
    EXPECT_TRUE(connected) << "cannot connect";
    if (!connected)
        return nullptr;
    const auto a = c->call(helloRequest(server.user(), server.password(), server.sessionToken()));
    EXPECT_TRUE(a && a->ok) << (a ? a->message.toStdString() : "no answer");
    return a && a->ok ? std::move(c) : nullptr;
}

remote::Request method(const QString& name, const QList<Value>& params = {})
{
    return callRequest(RequestKind::Method, QStringLiteral("TServerMethods"), name, params);
}

// The answer's message of a call that must fail ("(no answer)" when none came).
QString errorOf(RawClient& c, const remote::Request& request)
{
    const auto a = c.call(request);
    if (!a)
        return QStringLiteral("(no answer)");
    EXPECT_FALSE(a->ok) << request.method.toStdString() << " succeeded";
    return a->message;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Memory of a process, in bytes: VmRSS (resident now) or VmHWM (the most it
// ever was).
qint64 memoryBytes(qint64 pid, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression re(QStringLiteral("%1:\\s+(\\d+) kB").arg(QLatin1String(field)));
    const auto m = re.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
}

qint64 residentBytes(qint64 pid)
{
    return memoryBytes(pid, "VmRSS");
}

// Active statements of the server's database whose text holds marker.
int runningStatements(TestServer& server, const QString& marker)
{
    QSqlQuery q(server.database());
    q.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                             " AND state = 'active' AND pid <> pg_backend_pid() AND position(? in query) > 0"));
    q.addBindValue(marker);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

constexpr qint64 kMB = 1024 * 1024;

// A statement that runs for minutes, of what a client may send (ten thousand
// million rows counted, none kept).
const QString kLongStatement =
    QStringLiteral("SELECT count(*) AS n FROM generate_series(1, 100000) a, generate_series(1, 100000) b");

// --- Frames before a user logs in -------------------------------------------------

// The transport credentials are in every copy of the program: until a user
// logs in they buy small frames only, before the Hello and after it.
TEST(ServerLimitsTest, FramesAreCappedSmallUntilAUserLogsInAndLargeOnesAfter)
{
    TestServer& server = TestServer::shared();
    for (const bool hello : {false, true}) {
        for (quint32 declared : {remote::kMaxFrameSizeBeforeLogin + 1, 200u * 1024u * 1024u}) {
            SCOPED_TRACE(declared);
            SCOPED_TRACE(hello ? "after a Hello with no user" : "before the Hello");
            RawClient c;
            ASSERT_TRUE(c.connectPlain(server.host(), server.port()));
            if (hello) {
                const auto opened = c.call(helloRequest(server.user(), server.password()));
                ASSERT_TRUE(opened && opened->ok);
            }
            c.send(lengthOnly(declared) + QByteArray(1024, 'x'));
            EXPECT_TRUE(c.closedByServer());
        }
    }

    // A Hello with long connection properties still fits.
    ASSERT_NO_THROW(server.logIn());
    RawClient c;
    ASSERT_TRUE(c.connectPlain(server.host(), server.port()));
    remote::Request hello = helloRequest(server.user(), server.password(), server.sessionToken());
    hello.params[3] = Value::text(QString(6000, u'C'));
    const auto opened = c.call(hello);
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->ok) << opened->message.toStdString();

    // Once a user is logged in (the login session's token in the Hello), the
    // session sends what it needs.
    const QString big(2 * kMB, u'y');
    const auto echo = c.call(method(QStringLiteral("EchoString"), {Value::text(big)}));
    ASSERT_TRUE(echo.has_value());
    ASSERT_TRUE(echo->ok) << echo->message.toStdString();
    EXPECT_EQ(echo->results.value(0).toText().size(), big.size());
}

// --- Connection limits ----------------------------------------------------------------

TEST(ServerLimitsTest, ConnectionsBeyondTheLimitsAreRefusedWithAMessageAndPlacesComeBack)
{
    TestServer server;
    ASSERT_NO_THROW(server.start({QStringLiteral("--max-connections"), QStringLiteral("4"),
                                  QStringLiteral("--max-connections-per-address"), QStringLiteral("2")}));
    auto refusal = [&](const QString& from) {
        RawClient c;
        if (!c.connectFrom(from, server.host(), server.port()))
            return QStringLiteral("(no connection)");
        const auto a = c.call(helloRequest(server.user(), server.password()));
        if (!a || a->ok)
            return QStringLiteral("(admitted)");
        EXPECT_TRUE(c.closedByServer());
        return a->message;
    };

    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 2; ++i)
        held.push_back(openSession(server, QStringLiteral("127.0.0.1")));
    EXPECT_EQ(refusal(QStringLiteral("127.0.0.1")),
              QStringLiteral("INIConexão recusada: este computador já tem o número máximo de conexões com o servidor (2).FIM"));
    for (int i = 0; i < 2; ++i)
        held.push_back(openSession(server, QStringLiteral("127.0.0.2")));
    EXPECT_EQ(refusal(QStringLiteral("127.0.0.3")),
              QStringLiteral("INIConexão recusada: o servidor já atende o número máximo de conexões (4). "
                             "Tente novamente em alguns instantes.FIM"));
    for (const auto& c : held)
        ASSERT_TRUE(c);

    // A session that ends gives its place back.
    held.front()->socket.abort();
    EXPECT_TRUE(waitFor([&] { return refusal(QStringLiteral("127.0.0.1")) == QLatin1String("(admitted)"); }, 5000));
    EXPECT_TRUE(server.output().contains(QStringLiteral("beyond the limits")));
}

// The transport credentials are in every copy of the program: connections
// that never log a user in, renewed as they are closed, cannot keep every
// place. A newcomer takes the place of the one without a user the longest,
// first of an address beyond its share of them, and a logged user's
// connection is never the one closed.
TEST(ServerLimitsTest, ConnectionsWithoutAUserGiveTheirPlacesToNewcomersAndUsersStillLogIn)
{
    TestServer server;
    ASSERT_NO_THROW(server.start({QStringLiteral("--max-connections"), QStringLiteral("6"),
                                  QStringLiteral("--max-connections-per-address"), QStringLiteral("6"),
                                  QStringLiteral("--connections-without-user-per-address"), QStringLiteral("2")}));
    ASSERT_NO_THROW(server.logIn()); // makes the suite's user; its connection ends
    ASSERT_TRUE(waitFor([&] { return server.output().contains(QStringLiteral(" closed: ")); }, 5000));
    QThread::msleep(300); // and its place comes back

    const auto alive = [](RawClient& c) {
        const auto a = c.call(method(QStringLiteral("fDtaDB")));
        return a && a->ok;
    };
    // A connection that says Hello and never logs in; none when refused.
    QString refusal;
    const auto intruder = [&](const QString& from) -> std::unique_ptr<RawClient> {
        auto c = std::make_unique<RawClient>();
        if (!c->connectFrom(from, server.host(), server.port()))
            return nullptr;
        const auto a = c->call(helloRequest(server.user(), server.password()));
        refusal = a ? a->message : QStringLiteral("(no answer)");
        return a && a->ok ? std::move(c) : nullptr;
    };
    struct Held {
        QString from;
        std::unique_ptr<RawClient> client;
    };
    std::vector<Held> intruders; // the one without a user the longest first
    const auto intrude = [&](const char* from) {
        intruders.push_back({QString::fromLatin1(from), intruder(QString::fromLatin1(from))});
        return intruders.back().client != nullptr;
    };
    // Intruder i was closed, the others were not; returns its address.
    const auto closed = [&](size_t i) {
        EXPECT_FALSE(alive(*intruders[i].client)) << intruders[i].from.toStdString();
        EXPECT_TRUE(intruders[i].client->closedByServer());
        const QString from = intruders[i].from;
        intruders.erase(intruders.begin() + qsizetype(i));
        for (Held& h : intruders)
            EXPECT_TRUE(alive(*h.client)) << h.from.toStdString() << " was closed too";
        return from;
    };
    for (const char* from : {"127.0.0.3", "127.0.0.3", "127.0.0.2", "127.0.0.2", "127.0.0.2", "127.0.0.2"})
        ASSERT_TRUE(intrude(from)) << refusal.toStdString();

    // Every place is taken. 127.0.0.2 holds two connections without a user
    // beyond its share: newcomers take their places first, then the oldest's.
    ASSERT_TRUE(intrude("127.0.0.4")) << refusal.toStdString();
    EXPECT_EQ(closed(2), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(intrude("127.0.0.5")) << refusal.toStdString();
    EXPECT_EQ(closed(2), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(intrude("127.0.0.6")) << refusal.toStdString();
    EXPECT_EQ(closed(0), QStringLiteral("127.0.0.3"));

    // A user connects and logs in all the same.
    const auto userLogsIn = [&] {
        auto c = std::make_unique<RawClient>();
        EXPECT_TRUE(c->connectPlain(server.host(), server.port()));
        const auto hello = c->call(helloRequest(server.user(), server.password()));
        EXPECT_TRUE(hello && hello->ok) << (hello ? hello->message.toStdString() : "no answer");
        const auto login = c->call(callRequest(RequestKind::Method, QStringLiteral("TDMUsuarios"),
                                               QStringLiteral("fLogin_Usuario"),
                                               {Value::text(TestServer::testLogin()), Value::text(TestServer::testPassword())}));
        EXPECT_TRUE(login && login->ok) << (login ? login->message.toStdString() : "no answer");
        return c;
    };
    std::vector<std::unique_ptr<RawClient>> users;
    users.push_back(userLogsIn());
    QString freed = closed(0);

    // The intruders renew each connection as it is closed, from its address,
    // longer than it takes the users' to become the oldest: each newcomer
    // takes the place of the oldest intruder, never a user's.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        if (round == 5) {
            users.push_back(userLogsIn());
            freed = closed(0);
        }
        ASSERT_TRUE(intrude(freed.toLatin1().constData())) << refusal.toStdString();
        freed = closed(0);
        for (const auto& u : users)
            EXPECT_TRUE(alive(*u)) << "a logged user's connection was closed";
    }

    // Once users hold every place, a newcomer is refused.
    while (users.size() < 6) {
        users.push_back(openSession(server));
        ASSERT_TRUE(users.back());
        closed(0);
    }
    EXPECT_FALSE(intruder(QStringLiteral("127.0.0.7")));
    EXPECT_EQ(refusal, QStringLiteral("INIConexão recusada: o servidor já atende o número máximo de conexões (6). "
                                      "Tente novamente em alguns instantes.FIM"));
    for (const auto& u : users)
        EXPECT_TRUE(alive(*u));
    EXPECT_TRUE(server.output().contains(QStringLiteral("a new connection took its place")));
}

// The count behind it, where timing cannot reach: a login served while its
// connection's place went to a newcomer keeps the connection (above the
// limit until one ends), a log-out puts it back in line as the newest, and
// only so many connections may be closing for newcomers at once.
TEST(ConnectionLimiterTest, PlacesGoToNewcomersInOrderAndAUserKeepsHis)
{
    server::LimitSettings limits;
    limits.maxConnections = 2;
    const QHostAddress from(QStringLiteral("10.0.0.1"));
    server::ConnectionLimiter limiter(limits);
    using Verdict = server::ConnectionLimiter::Verdict;
    auto first = limiter.admit(from);
    auto second = limiter.admit(from);
    auto third = limiter.admit(from);
    ASSERT_EQ(third.verdict, Verdict::Admitted);
    EXPECT_TRUE(first.place->replaced());
    EXPECT_FALSE(second.place->replaced());

    first.place->setUser(true);
    EXPECT_FALSE(first.place->replaced());
    EXPECT_EQ(limiter.connections(), 3);
    auto fourth = limiter.admit(from);
    EXPECT_TRUE(second.place->replaced());
    limiter.release(second);
    first.place->setUser(false);
    auto fifth = limiter.admit(from);
    auto sixth = limiter.admit(from);
    auto seventh = limiter.admit(from);
    EXPECT_TRUE(third.place->replaced() && fourth.place->replaced() && first.place->replaced());
    EXPECT_FALSE(fifth.place->replaced());
    for (auto* a : {&first, &third, &fourth})
        limiter.release(*a);
    EXPECT_EQ(limiter.connections(), 3);

    // While as many connections as may close for newcomers still close, a
    // newcomer is refused; one that ends lets the next in.
    std::vector<server::ConnectionLimiter::Admission> flood;
    for (int i = 0; i < server::ConnectionLimiter::kMaxReplaced; ++i) {
        flood.push_back(limiter.admit(QHostAddress(QStringLiteral("10.0.1.%1").arg(i))));
        ASSERT_EQ(flood.back().verdict, Verdict::Admitted);
    }
    const auto refused = limiter.admit(QHostAddress(QStringLiteral("10.0.2.1")));
    EXPECT_EQ(refused.verdict, Verdict::Refused);
    limiter.release(refused);
    limiter.release(flood.front());
    EXPECT_EQ(limiter.admit(QHostAddress(QStringLiteral("10.0.2.1"))).verdict, Verdict::Admitted);
}

// --- Time limits ---------------------------------------------------------------------

TEST(ServerLimitsTest, SilentSlowAndIdleClientsAreClosedAndABusySessionIsNot)
{
    TestServer server;
    ASSERT_NO_THROW(server.start({QStringLiteral("--hello-timeout"), QStringLiteral("2"), QStringLiteral("--read-timeout"),
                                  QStringLiteral("2"), QStringLiteral("--idle-timeout"), QStringLiteral("3")}));
    ASSERT_NO_THROW(server.logIn()); // before the clocks of the clients below start
    // Each client's clock starts when its own limit starts counting: the connection for the silent one,
    // the first bytes of its request for the slow one, its last answer for the idle one.
    QElapsedTimer silentSince, slowSince, idleSince, clock;
    RawClient silent;
    silentSince.start();
    ASSERT_TRUE(silent.connectPlain(server.host(), server.port()));
    auto idle = openSession(server);
    idleSince.start();
    auto slow = openSession(server);
    auto busy = openSession(server);
    ASSERT_TRUE(slow && idle && busy);
    // Half a request, and nothing more.
    slow->send(lengthOnly(100) + QByteArray(10, 'x'));
    slowSince.start();

    clock.start();
    struct Watched {
        const char* name;
        RawClient* client;
        QElapsedTimer* since;
        qint64 closedAt = -1;
    } watched[] = {{"silent", &silent, &silentSince}, {"slow", slow.get(), &slowSince}, {"idle", idle.get(), &idleSince}};
    while (clock.elapsed() < 6500) {
        const auto a = busy->call(method(QStringLiteral("EchoString"), {Value::text(QStringLiteral("ainda aqui"))}));
        ASSERT_TRUE(a && a->ok) << "the busy session was closed after " << clock.elapsed() << " ms";
        for (Watched& w : watched) {
            w.client->socket.waitForReadyRead(100);
            if (w.closedAt < 0 && w.client->socket.state() == QAbstractSocket::UnconnectedState)
                w.closedAt = w.since->elapsed();
        }
    }
    const struct {
        qint64 from, to;
    } expected[] = {{1500, 4000}, {1500, 4000}, {2500, 5000}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(watched[i].name);
        EXPECT_GE(watched[i].closedAt, expected[i].from);
        EXPECT_LE(watched[i].closedAt, expected[i].to);
    }
    const QString log = server.output();
    EXPECT_TRUE(log.contains(QStringLiteral("no session opened within 2 s")));
    EXPECT_TRUE(log.contains(QStringLiteral("a request did not arrive whole within 2 s")));
    EXPECT_TRUE(log.contains(QStringLiteral("idle for 3 s")));
}

// A session no user logs in on is closed after the login timeout, even while
// it calls what may be called before the login, and again after a log-out;
// one logged in (by its token or its login) is not.
TEST(ServerLimitsTest, ASessionWithoutAUserIsClosedAfterTheLoginTimeout)
{
    TestServer server;
    ASSERT_NO_THROW(server.start({QStringLiteral("--login-timeout"), QStringLiteral("2")}));
    ASSERT_NO_THROW(server.logIn());
    const auto usuarios = [](const char* m, const QList<Value>& params = {}) {
        return callRequest(RequestKind::Method, QStringLiteral("TDMUsuarios"), QString::fromLatin1(m), params);
    };
    QElapsedTimer semUsuarioDesde;
    semUsuarioDesde.start();
    RawClient semUsuario;
    ASSERT_TRUE(semUsuario.connectPlain(server.host(), server.port()));
    ASSERT_TRUE(semUsuario.call(helloRequest(server.user(), server.password())));
    auto retomada = openSession(server);
    RawClient entrou;
    ASSERT_TRUE(entrou.connectPlain(server.host(), server.port()));
    ASSERT_TRUE(entrou.call(helloRequest(server.user(), server.password())));
    const auto login = entrou.call(usuarios("fLogin_Usuario", {Value::text(TestServer::testLogin()),
                                                                Value::text(TestServer::testPassword())}));
    ASSERT_TRUE(login && login->ok && !login->results.value(0).toText().isEmpty());
    ASSERT_TRUE(retomada);

    // Calls until the connection is found closed; when, since `since`.
    const auto fechadaEm = [&](RawClient& c, const QElapsedTimer& since) {
        while (since.elapsed() < 8000) {
            if (!c.call(method(QStringLiteral("fDtaDB"))))
                return since.elapsed();
            EXPECT_TRUE(retomada->call(method(QStringLiteral("fDtaDB"))).has_value());
            QThread::msleep(200);
        }
        return qint64(-1);
    };
    const qint64 fechada = fechadaEm(semUsuario, semUsuarioDesde);
    EXPECT_GE(fechada, 1500);
    EXPECT_LE(fechada, 4000);
    for (RawClient* c : {retomada.get(), &entrou}) {
        const auto a = c->call(method(QStringLiteral("fDtaDB")));
        EXPECT_TRUE(a && a->ok) << "a session with a user was closed";
    }
    // A log-out starts the time again.
    QElapsedTimer saiuDesde;
    ASSERT_TRUE(entrou.call(usuarios("fLogout_Usuario")));
    saiuDesde.start();
    const qint64 saiu = fechadaEm(entrou, saiuDesde);
    EXPECT_GE(saiu, 1500);
    EXPECT_LE(saiu, 4000);
    EXPECT_TRUE(server.output().contains(QStringLiteral("no user logged in within 2 s")));
}

TEST(ServerLimitsTest, AStatementLongerThanTheStatementTimeoutIsStopped)
{
    TestServer server;
    ASSERT_NO_THROW(server.start({QStringLiteral("--statement-timeout"), QStringLiteral("1")}));
    auto c = openSession(server);
    ASSERT_TRUE(c);
    QElapsedTimer clock;
    clock.start();
    const QString message = errorOf(*c, method(QStringLiteral("fRetornaDataSet"), {Value::text(kLongStatement)}));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(message.startsWith(QStringLiteral("INIA operação excedeu o tempo limite de execução no servidor.FIM")))
        << message.toStdString();
    // The session goes on.
    const auto a = c->call(method(QStringLiteral("EchoString"), {Value::text(QStringLiteral("ok"))}));
    EXPECT_TRUE(a && a->ok);
}

// --- A client that leaves or does not read -----------------------------------------------

TEST(ServerLimitsTest, AStatementStopsSoonAfterItsClientLeaves)
{
    TestServer& server = TestServer::shared();
    auto c = openSession(server);
    ASSERT_TRUE(c);
    const QString marker = QStringLiteral("sono_abandonado");
    c->send(remote::frame(remote::encodeRequest(
        method(QStringLiteral("fRetornaDataSet"), {Value::text(QString(kLongStatement).replace(QStringLiteral("AS n"), QStringLiteral("AS ") + marker))}))));
    ASSERT_TRUE(waitFor([&] { return runningStatements(server, marker) == 1; }, 10000)) << "the statement never ran";
    c->socket.abort();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(waitFor([&] { return runningStatements(server, marker) == 0; }, 5000))
        << "the statement went on after its client left";
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(waitFor([&] { return server.output().contains(QStringLiteral("cancelling the statement it runs")); }, 3000));
}

TEST(ServerLimitsTest, AnUnreadLargeResultDoesNotPileUpInTheServersMemory)
{
    TestServer& server = TestServer::shared();
    const qint64 pid = server.processId();
    ASSERT_GT(pid, 0);
    {
        // Warm up: the session's thread and connection, and the allocator's arenas.
        auto warm = openSession(server);
        ASSERT_TRUE(warm);
        ASSERT_TRUE(warm->call(method(QStringLiteral("fRetornaDataSet"),
                                      {Value::text(QStringLiteral("SELECT repeat('x', 2000) FROM generate_series(1, 2000)"))})));
    }
    const qint64 before = residentBytes(pid);
    ASSERT_GT(before, 0);

    // About 400 MB of rows, of which the client reads nothing.
    const QString marker = QStringLiteral("resultado_nao_lido");
    auto c = openSession(server);
    ASSERT_TRUE(c);
    c->send(remote::frame(remote::encodeRequest(method(
        QStringLiteral("fRetornaDataSet"),
        {Value::text(QStringLiteral("SELECT repeat('x', 2000) AS %1 FROM generate_series(1, 200000)").arg(marker))}))));
    ASSERT_TRUE(waitFor([&] { return runningStatements(server, marker) == 1; }, 10000));
    qint64 peak = 0;
    for (int i = 0; i < 30; ++i) {
        peak = qMax(peak, residentBytes(pid));
        QThread::msleep(100);
    }
    EXPECT_LT(peak - before, 64 * kMB) << "the server held " << (peak - before) / kMB << " MB of the unread result";

    // The client leaves: the statement ends and the server goes on.
    c->socket.abort();
    EXPECT_TRUE(waitFor([&] { return runningStatements(server, marker) == 0; }, 10000));
    auto next = openSession(server);
    ASSERT_TRUE(next);
    const auto a = next->call(method(QStringLiteral("EchoString"), {Value::text(QStringLiteral("ok"))}));
    EXPECT_TRUE(a && a->ok);
}

// A client that takes none of its answer, sent in parts while the rows are
// read or whole (a download), is dropped after the write timeout.
TEST(ServerLimitsTest, AClientThatTakesNoneOfItsAnswerIsDropped)
{
    TestServer server;
    ASSERT_NO_THROW(server.start({QStringLiteral("--write-timeout"), QStringLiteral("2")}));
    // A file far larger than the sockets' buffers, put straight into the file
    // store (sending it would time the machine's load, not the limit).
    const QString store = server.dataDir() + QStringLiteral("/files/Funcionarios/ID_Func1");
    ASSERT_TRUE(QDir().mkpath(store));
    QFile grande(store + QStringLiteral("/arquivo.bin"));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    ASSERT_TRUE(grande.resize(16 * kMB));
    grande.close();

    const remote::Request requests[] = {
        method(QStringLiteral("fRetornaDataSet"),
               {Value::text(QStringLiteral("SELECT repeat('x', 2000) FROM generate_series(1, 200000)"))}),
        method(QStringLiteral("fDownLoadFileServer"),
               {Value::text(QStringLiteral("Funcionarios\\ID_Func1")), Value::text(QStringLiteral("arquivo.bin"))}),
    };
    const QString dropped = QStringLiteral("closed: the client took none of its answer for 2 s");
    int drops = 0;
    for (const remote::Request& request : requests) {
        SCOPED_TRACE(request.method.toStdString());
        auto c = openSession(server);
        ASSERT_TRUE(c);
        c->socket.setReadBufferSize(64 * 1024); // the test's own socket takes little too
        c->send(remote::frame(remote::encodeRequest(request)));
        QElapsedTimer clock;
        clock.start();
        // The socket, its buffer full, no longer notices the server closing
        // it: the server's log tells.
        // Generous: a loaded machine takes its time to produce the answer;
        // what matters is that the client is dropped, and not before 2 s.
        EXPECT_TRUE(waitFor([&] { return server.output().count(dropped) > drops; }, 60000));
        EXPECT_GE(clock.elapsed(), 2000);
        ++drops;
    }
}

TEST(ServerLimitsTest, MemoryOfLargeRequestsIsGivenBackAfterwards)
{
    TestServer& server = TestServer::shared();
    const qint64 pid = server.processId();
    auto c = openSession(server);
    ASSERT_TRUE(c);

    // Large buffers (uploads); a result read whole into many small blocks
    // whose answer is small (one value): each alone leaves its memory to be
    // given back.
    const QByteArray file(20 * kMB, 'z');
    const std::function<void()> cases[] = {
        [&] {
            for (int i = 0; i < 3; ++i) {
                const auto a = c->call(method(QStringLiteral("fUpLoadFileServer"),
                                              {Value::text(QStringLiteral("Funcionarios\\ID_Func2")),
                                               Value::text(QStringLiteral("grande%1.bin").arg(i)), Value::bytes(file)}));
                ASSERT_TRUE(a && a->ok) << (a ? a->message.toStdString() : "no answer");
            }
        },
        [&] {
            const auto whole = c->call(method(
                QStringLiteral("fRetornaCampo"),
                {Value::text(QStringLiteral("SELECT repeat('x', 500) AS t FROM generate_series(1, 100000)")),
                 Value::text(QStringLiteral("t"))}));
            ASSERT_TRUE(whole && whole->ok);
        },
    };
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "uploads" : "a large result read whole");
        QThread::msleep(2500); // what came earlier is given back first
        const qint64 before = residentBytes(pid);
        cases[k]();
        const qint64 loaded = residentBytes(pid);
        EXPECT_TRUE(waitFor([&] { return residentBytes(pid) - before < 10 * kMB; }, 20000))
            << "before " << before / kMB << " MB, loaded " << loaded / kMB << " MB, now " << residentBytes(pid) / kMB
            << " MB (anonymous " << memoryBytes(pid, "RssAnon") / kMB << " MB, files "
            << memoryBytes(pid, "RssFile") / kMB << " MB, shared " << memoryBytes(pid, "RssShmem") / kMB << " MB)";
    }
}

// --- Database connections, password checks, statements that hold the server ------------------

// Many more sessions open at once than the database accepts connections,
// each reading and writing (two connections): they
// wait in line for their connections, and no call fails with a database
// error. A call that waited too long is refused with the server's message for
// the user, and the client goes on. The Hellos take the login session up on
// the one connection every session shares.
TEST(ServerLimitsTest, ThreeHundredSessionsOfAHundredCallsEndWithoutADatabaseError)
{
    TestServer server;
    ASSERT_NO_THROW(server.start());
    server.stop();
    // The database accepts 100 connections of the server's roles (the test's
    // own, a superuser's, is not counted).
    QSqlQuery alter(server.database());
    ASSERT_TRUE(alter.exec(QStringLiteral("ALTER DATABASE \"%1\" CONNECTION LIMIT 100").arg(server.databaseName())));
    ASSERT_NO_THROW(server.start({QStringLiteral("--max-connections"), QStringLiteral("400"),
                                  QStringLiteral("--max-connections-per-address"), QStringLiteral("400")}));
    // 10 stay free; of the other 90, the shared one, 8 for logins and 40
    // sessions of two.
    EXPECT_TRUE(server.output().contains(QStringLiteral(
        "at most 89 at once: 40 sessions of two, 8 for logins and 1 shared (the database accepts 100)")))
        << server.output().toStdString();
    ASSERT_NO_THROW(server.logIn());
    const QString token = server.sessionToken();

    constexpr int kSessions = 300, kCalls = 100;
    const auto busy = [](const QString& message) {
        return message.startsWith(QStringLiteral("INIO servidor já usa todas as conexões com o banco de dados"));
    };
    std::atomic<int> served = 0, refused = 0, opened = 0;
    QMutex mutex;
    QStringList failures;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kSessions; ++i) {
        threads.emplace_back(QThread::create([&] {
            const auto fail = [&](const QString& what) {
                QMutexLocker lock(&mutex);
                failures << what;
            };
            std::unique_ptr<RawClient> c;
            QString failure;
            for (int attempt = 0; !c; ++attempt) {
                c = std::make_unique<RawClient>();
                c->answerTimeoutMs = 120000; // a session may wait its turn for a database connection
                if (!c->connectPlain(server.host(), server.port(), 60000)) {
                    failure = QStringLiteral("(no connection)");
                    break;
                }
                const auto hello = c->call(helloRequest(server.user(), server.password(), token));
                if (hello && hello->ok)
                    break;
                if (!hello || !busy(hello->message) || attempt == 10) {
                    failure = hello ? hello->message : QStringLiteral("(no answer to the Hello)");
                    break;
                }
                c.reset();
            }
            // Every session is open before any calls.
            ++opened;
            for (QElapsedTimer waited; opened < kSessions;) {
                if (!waited.isValid())
                    waited.start();
                if (waited.elapsed() > 120000)
                    return fail(QStringLiteral("(the other sessions did not open)"));
                QThread::msleep(10);
            }
            if (!failure.isEmpty())
                return fail(failure);
            const remote::Request calls[] = {
                method(QStringLiteral("fRetornaDataSet"), {Value::text(QStringLiteral("SELECT 1 AS um"))}),
                method(QStringLiteral("fExecSQL"),
                       {Value::text(QStringLiteral("UPDATE Cli_Obs SET Alerta_Atend = Alerta_Atend WHERE ID_Cliente = -1"))}),
            };
            for (int k = 0; k < kCalls; ++k) {
                const auto a = c->call(calls[k % 2]);
                if (a && a->ok)
                    ++served;
                else if (a && busy(a->message))
                    ++refused;
                else
                    return fail(a ? a->message : QStringLiteral("(no answer)"));
            }
        }));
        threads.back()->start();
    }
    for (auto& t : threads)
        ASSERT_TRUE(t->wait(300000));
    failures.removeDuplicates();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(served + refused, kSessions * kCalls) << served << " served, " << refused << " refused";
    EXPECT_GT(served, kSessions * kCalls / 2) << refused << " calls refused: most are served";
}

// Password checks sent at once wait in line rather than each taking its
// 19 MiB at the same time.
TEST(ServerLimitsTest, PasswordChecksAtOnceWaitInLineInsteadOfTakingMemory)
{
    TestServer server;
    ASSERT_NO_THROW(server.start());
    ASSERT_NO_THROW(server.logIn()); // one check warms the server up
    const qint64 pid = server.processId();
    const qint64 before = memoryBytes(pid, "VmHWM");
    ASSERT_GT(before, 0);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 60; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        clients.back()->answerTimeoutMs = 60000; // the checks take turns: the last answers come late
        ASSERT_TRUE(clients.back()->connectPlain(server.host(), server.port()));
        ASSERT_TRUE(clients.back()->call(helloRequest(server.user(), server.password())));
    }
    for (auto& c : clients)
        c->send(remote::frame(remote::encodeRequest(
            callRequest(RequestKind::Method, QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                        {Value::text(TestServer::testLogin()), Value::text(QStringLiteral("errada"))}))));
    for (auto& c : clients) {
        const auto a = c->readAnswer();
        ASSERT_TRUE(a && a->ok) << (a ? a->message.toStdString() : "no answer");
    }
    const qint64 peak = memoryBytes(pid, "VmHWM");
    EXPECT_LT(peak - before, 400 * kMB) << "the checks took " << (peak - before) / kMB << " MB at once";
}

// A COPY to the client would leave the server waiting on rows no one reads:
// it is refused, the server goes on and still stops when told.
TEST(ServerLimitsTest, ACopyToTheClientIsRefusedAndTheServerStillStops)
{
    TestServer server;
    ASSERT_NO_THROW(server.start());
    auto c = openSession(server);
    ASSERT_TRUE(c);
    for (const char* m : {"fRetornaDataSet", "fExecSQL"}) {
        SCOPED_TRACE(m);
        QElapsedTimer clock;
        clock.start();
        const QString message = errorOf(*c, method(QString::fromLatin1(m), {Value::text(QStringLiteral("COPY (SELECT 1) TO STDOUT"))}));
        EXPECT_NE(message, QStringLiteral("(no answer)"));
        EXPECT_LT(clock.elapsed(), 5000);
    }
    const auto a = c->call(method(QStringLiteral("EchoString"), {Value::text(QStringLiteral("ok"))}));
    EXPECT_TRUE(a && a->ok);
    QElapsedTimer clock;
    clock.start();
    server.stop(); // SIGTERM, then a kill after 15 s
    EXPECT_LT(clock.elapsed(), 10000) << "the server did not stop on SIGTERM";
}

// --- The log ---------------------------------------------------------------------------

TEST(ServerLimitsTest, ClientTextIsEscapedAndCappedInTheLog)
{
    TestServer& server = TestServer::shared();
    ASSERT_NO_THROW(server.logIn()); // the long method name needs a logged session's frames
    RawClient c;
    ASSERT_TRUE(c.connectPlain(server.host(), server.port()));
    remote::Request hello = helloRequest(server.user(), server.password(), server.sessionToken());
    hello.params[3] = Value::text(QStringLiteral("PC\n2099-01-01 00:00:00.000 I forjado pelo computador"));
    hello.params[5] = Value::text(QStringLiteral("ADMIN\r\x1b[31m"));
    ASSERT_TRUE(c.call(hello));
    errorOf(c, method(QStringLiteral("fX\n2099-01-01 00:00:00.000 I forjado pelo metodo")));
    errorOf(c, method(QString(50000, u'M')));

    ASSERT_TRUE(waitFor([&] { return server.output().contains(QStringLiteral("more characters")); }, 3000));
    const QString log = server.output();
    EXPECT_TRUE(log.contains(QStringLiteral("Computador=PC\\n2099-01-01 00:00:00.000 I forjado pelo computador")));
    EXPECT_TRUE(log.contains(QStringLiteral("UsuarioLogado=ADMIN\\r\\x1b[31m")));
    EXPECT_TRUE(log.contains(QStringLiteral("fX\\n2099-01-01")));
    for (const QString& line : log.split(u'\n')) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("2099"))) << line.toStdString();
        EXPECT_LT(line.size(), 3000) << line.left(100).toStdString();
        EXPECT_FALSE(line.contains(QChar(0x1b)));
    }
}

TEST(ServerLimitsTest, TheLogFileIsRotatedBySize)
{
    TestServer server;
    ASSERT_NO_THROW(server.start({QStringLiteral("--log-max-size"), QStringLiteral("1"), QStringLiteral("--log-keep"),
                                  QStringLiteral("2")}));
    auto c = openSession(server);
    ASSERT_TRUE(c);
    // Each refused call logs a line of about 1.3 KB.
    const QString name(5000, u'N');
    for (int i = 0; i < 2600; ++i)
        ASSERT_TRUE(c->call(method(name)));
    const QDir data(server.dataDir());
    EXPECT_TRUE(waitFor([&] { return data.exists(QStringLiteral("VemoServer.log.2")); }, 3000));
    EXPECT_FALSE(data.exists(QStringLiteral("VemoServer.log.3")));
    for (const char* file : {"VemoServer.log", "VemoServer.log.1", "VemoServer.log.2"}) {
        SCOPED_TRACE(file);
        const QFileInfo info(data.filePath(QString::fromLatin1(file)));
        EXPECT_TRUE(info.exists());
        EXPECT_LE(info.size(), kMB + 20 * 1024);
    }
}

// Thousands of refusals before a login, from one address, take a few lines
// of the log that say how many came; the session still logs in afterwards.
TEST(ServerLimitsTest, RefusalsBeforeALoginAreSummarisedPerAddress)
{
    TestServer server;
    ASSERT_NO_THROW(server.start({QStringLiteral("--login-timeout"), QStringLiteral("120")}));
    ASSERT_NO_THROW(server.logIn()); // the suite's user, who logs in at the end
    const qsizetype antes = server.output().size();
    RawClient c;
    ASSERT_TRUE(c.connectPlain(server.host(), server.port()));
    ASSERT_TRUE(c.call(helloRequest(server.user(), server.password())));
    constexpr int kChamadas = 3000, kIntrusos = 20;
    for (int i = 0; i < kChamadas; ++i)
        ASSERT_TRUE(c.call(method(QStringLiteral("EchoString"), {Value::text(QStringLiteral("x"))})));
    // Wrong transport credentials, each on a connection of its own: the
    // refused hello and the connection's end.
    for (int i = 0; i < kIntrusos; ++i) {
        RawClient intruso;
        ASSERT_TRUE(intruso.connectPlain(server.host(), server.port()));
        EXPECT_TRUE(intruso.call(helloRequest(server.user(), QStringLiteral("errada"))));
        EXPECT_TRUE(intruso.closedByServer());
    }
    const QRegularExpression resumo(QStringLiteral("(\\d+) more refusal\\(s\\) from 127\\.0\\.0\\.1 in the last \\d+ s"));
    const auto contados = [&] {
        int n = 0;
        for (auto m = resumo.globalMatch(server.output()); m.hasNext();)
            n += m.next().captured(1).toInt();
        return n;
    };
    // The first refusal is written as it was; the others are counted.
    EXPECT_TRUE(waitFor([&] { return contados() >= kChamadas - 1 + 2 * kIntrusos; }, 25000))
        << contados() << "\n" << server.output().right(2000).toStdString();
    const QString log = server.output().mid(antes);
    EXPECT_TRUE(log.contains(QStringLiteral("TServerMethods.EchoString: Acesso negado: nenhum usuário conectado nesta sessão")));
    EXPECT_LT(log.count(u'\n'), 10) << log.toStdString();

    const auto login = c.call(callRequest(RequestKind::Method, QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                                          {Value::text(TestServer::testLogin()), Value::text(TestServer::testPassword())}));
    ASSERT_TRUE(login && login->ok) << (login ? login->message.toStdString() : "no answer");
    EXPECT_FALSE(login->results.value(0).toText().isEmpty());
    const auto a = c.call(method(QStringLiteral("fDtaDB")));
    EXPECT_TRUE(a && a->ok);
}

TEST(RefusalLogTest, CountsPerAddressWithinTheIntervalAndForgetsQuietOnes)
{
    qint64 now = 0;
    QStringList lines;
    server::RefusalLog log([&] { return now; }, [&](const QString& line) { lines << line; });
    const qint64 interval = server::RefusalLog::kIntervalMs;
    for (int i = 0; i < 500; ++i) {
        log.note(QStringLiteral("10.0.0.1"), QStringLiteral("A%1").arg(i));
        log.note(QStringLiteral("10.0.0.2"), QStringLiteral("B%1").arg(i));
        now += 10;
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("A0"), QStringLiteral("B0")}));
    now = interval;
    log.flush();
    QStringList contagens = lines.mid(2); // the addresses in no particular order
    contagens.sort();
    EXPECT_EQ(contagens, (QStringList{QStringLiteral("499 more refusal(s) from 10.0.0.1 in the last 10 s; the last: A499"),
                                      QStringLiteral("499 more refusal(s) from 10.0.0.2 in the last 10 s; the last: B499")}))
        << lines.join(u'\n').toStdString();
    // Quiet for an interval: forgotten, and the next refusal is written at once.
    lines.clear();
    log.note(QStringLiteral("10.0.0.1"), QStringLiteral("A500"));
    now += interval;
    log.flush();
    EXPECT_EQ(lines, QStringList{QStringLiteral("1 more refusal(s) from 10.0.0.1 in the last 10 s; the last: A500")});
    now += interval;
    log.flush();
    EXPECT_EQ(log.remembered(), 0);
    log.note(QStringLiteral("10.0.0.1"), QStringLiteral("A501"));
    EXPECT_EQ(lines.last(), QStringLiteral("A501"));
}

TEST(RefusalLogTest, ManyAddressesTakeABoundedTableAndAreCountedTogether)
{
    qint64 now = 0;
    QStringList lines;
    server::RefusalLog log([&] { return now; }, [&](const QString& line) { lines << line; });
    const qsizetype most = server::RefusalLog::kMaxAddresses;
    for (int i = 0; i < 3 * most; ++i)
        log.note(QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256), QStringLiteral("R%1").arg(i));
    EXPECT_EQ(log.remembered(), most);
    EXPECT_EQ(lines.size(), most);
    now = server::RefusalLog::kIntervalMs;
    log.flush();
    EXPECT_EQ(lines.last(),
              QStringLiteral("%1 more refusal(s) from other addresses in the last 10 s; the last: R%2").arg(2 * most).arg(3 * most - 1));
    // Once the first are quiet, new addresses find room again.
    now += server::RefusalLog::kIntervalMs;
    log.note(QStringLiteral("10.9.9.9"), QStringLiteral("novo"));
    EXPECT_EQ(lines.last(), QStringLiteral("novo"));
    EXPECT_EQ(log.remembered(), 1);
}

struct EscapeCase {
    const char* name;
    QString text;
    QString logged;
};

class LogTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LogTextTest, IsOneLineOfVisibleText)
{
    EXPECT_EQ(server::logText(GetParam().text, 20), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LogTextTest,
    ::testing::Values(
        EscapeCase{"plain_accented", QStringLiteral("São Paulo"), QStringLiteral("São Paulo")},
        EscapeCase{"line_breaks", QStringLiteral("a\nb\r\nc"), QStringLiteral("a\\nb\\r\\nc")},
        EscapeCase{"tab_and_backslash", QStringLiteral("a\t\\n"), QStringLiteral("a\\t\\\\n")},
        EscapeCase{"terminal_escape_and_nul", QString::fromUtf8("\x1b[2J\0x", 6), QStringLiteral("\\x1b[2J\\x00x")},
        EscapeCase{"unicode_separators_and_bidi", QStringLiteral("a\u2028b\u202Ec\u0085"),
                   QStringLiteral("a\\u2028b\\u202ec\\x85")},
        EscapeCase{"cut_at_the_limit", QString(25, u'x'), QString(20, u'x') + QStringLiteral("... (5 more characters)")}),
    [](const auto& info) { return std::string(info.param.name); });

// --- File store and bound text -------------------------------------------------------------

TEST(ServerLimitsTest, TheFileStoreRefusesLinkedFilesAndFolders)
{
    TestServer& server = TestServer::shared();
    QTemporaryDir outside;
    QFile secret(outside.filePath(QStringLiteral("segredo.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("segredo");
    secret.close();
    const QString store = server.dataDir() + QStringLiteral("/files");
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("/Documentos")));
    ASSERT_TRUE(QFile::link(secret.fileName(), store + QStringLiteral("/Documentos/atalho.txt")));
    ASSERT_TRUE(QFile::link(outside.path(), store + QStringLiteral("/Atalho")));

    auto c = openSession(server);
    ASSERT_TRUE(c);
    const struct {
        const char* folder;
        const char* file;
    } links[] = {{"Documentos", "atalho.txt"}, {"Atalho", "segredo.txt"}};
    for (const auto& l : links) {
        SCOPED_TRACE(l.folder);
        const QList<Value> where{Value::text(QString::fromLatin1(l.folder)), Value::text(QString::fromLatin1(l.file))};
        for (const char* name : {"fDownLoadFileServer", "fUpLoadFileServer", "fDelFileServer"}) {
            QList<Value> params = where;
            if (qstrcmp(name, "fUpLoadFileServer") == 0)
                params << Value::bytes("substituido");
            const QString message = errorOf(*c, method(QString::fromLatin1(name), params));
            EXPECT_TRUE(message.startsWith(QStringLiteral("Caminho inválido no repositório de arquivos: ")))
                << name << ": " << message.toStdString();
        }
    }
    ASSERT_TRUE(secret.open(QIODevice::ReadOnly));
    EXPECT_EQ(secret.readAll(), QByteArray("segredo"));
    EXPECT_TRUE(QFileInfo(store + QStringLiteral("/Documentos/atalho.txt")).isSymLink());
}

TEST(ServerLimitsTest, TextWithNulIsRefusedRatherThanCut)
{
    TestServer& server = TestServer::shared();
    auto c = openSession(server);
    ASSERT_TRUE(c);
    const QString nul(QChar(u'\0'));
    const struct {
        const char* name;
        remote::Request request;
        const char* message;
    } cases[] = {
        {"statement", method(QStringLiteral("fExecSQL"), {Value::text(QStringLiteral("SELECT 1") + nul + QStringLiteral("; DELETE FROM Nro_Seq"))}),
         "O comando SQL contém o caractere nulo (NUL), que o banco de dados não aceita"},
        {"bound value", method(QStringLiteral("fRetornaID"), {Value::text(QStringLiteral("1")), Value::text(QStringLiteral("Campo") + nul + QStringLiteral("Cortado"))}),
         "O valor do parâmetro 2 contém o caractere nulo (NUL), que o banco de dados não aceita"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(errorOf(*c, k.request).toStdString(), k.message);
    }
    QSqlQuery q(server.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM Nro_Seq WHERE Campo LIKE 'Campo%'")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0) << "a cut value was written";
}

// A small file system filled up: uploads say so, and work again once there
// is room. Needs the right to mount (root).
TEST(FileStoreLimitsTest, FullDiskAndUploadLimitAreReportedAndRoomComesBack)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path());
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    const auto unmount = qScopeGuard([&] { ::umount(path.constData()); });
    server::FileStore store(dir.path());
    store.setMaxUploadBytes(2 * kMB);

    auto uploadError = [&](const char* name, qint64 size) {
        try {
            store.upload(QStringLiteral("Pasta"), QString::fromLatin1(name), QByteArray(size, 'd'));
            return QString();
        } catch (const DatabaseError& e) {
            return e.message();
        }
    };
    EXPECT_EQ(uploadError("limite.bin", 2 * kMB + 1),
              QStringLiteral("O arquivo Pasta\\limite.bin excede o tamanho máximo de envio ao servidor (2 MB)"));
    EXPECT_EQ(uploadError("a.bin", 2 * kMB - 100), QString());
    EXPECT_EQ(uploadError("b.bin", 2 * kMB - 100), QStringLiteral("Espaço em disco insuficiente no servidor"));
    ASSERT_TRUE(store.remove(QStringLiteral("Pasta"), QStringLiteral("a.bin")));
    EXPECT_EQ(uploadError("b.bin", 2 * kMB - 100), QString());
    EXPECT_EQ(store.download(QStringLiteral("Pasta"), QStringLiteral("b.bin")).size(), 2 * kMB - 100);
}

TEST(DbErrorsLimitsTest, FullDiskAndStatementTimeoutAreWordedForTheUser)
{
    const struct {
        const char* name;
        server::DbErrorInfo info;
        const char* worded;
    } cases[] = {
        {"disk full", {QStringLiteral("53100"), QStringLiteral("could not extend file \"base/1/2\": No space left on device")},
         "INIEspaço em disco insuficiente no servidor.FIM could not extend file \"base/1/2\": No space left on device"},
        {"journal on a full disk ends the session",
         {QStringLiteral("58030"), QStringLiteral("could not write to file \"pg_wal/x\": No space left on device"), {}, {}, {}, {}, true},
         "INIEspaço em disco insuficiente no servidor.FIM could not write to file \"pg_wal/x\": No space left on device"},
        {"statement timeout", {QStringLiteral("57014"), QStringLiteral("canceling statement due to statement timeout")},
         "INIA operação excedeu o tempo limite de execução no servidor.FIM canceling statement due to statement timeout"},
        {"cancelled otherwise", {QStringLiteral("57014"), QStringLiteral("canceling statement due to user request")},
         "INIA operação foi cancelada no servidor.FIM canceling statement due to user request"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(server::wordDatabaseError(k.info).toStdString(), k.worded);
    }
}

// --- The embedded cluster --------------------------------------------------------------------

QString clusterValue(const QString& dataDir, const char* key)
{
    return QSettings(dataDir + QStringLiteral("/cluster.ini"), QSettings::IniFormat).value(QLatin1String(key)).toString();
}

TEST(EmbeddedClusterSupervisionTest, AKilledPostgresIsStartedAgainAndTheSessionGoesOn)
{
    TestServer server;
    server.setEmbeddedCluster(true);
    ASSERT_NO_THROW(server.start());
    auto c = openSession(server);
    ASSERT_TRUE(c);
    const auto before = c->call(method(QStringLiteral("fDtaDB")));
    ASSERT_TRUE(before && before->ok) << (before ? before->message.toStdString() : "no answer");

    QFile pidFile(clusterValue(server.dataDir(), "Cluster/Root") + QStringLiteral("/data/postmaster.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly)) << pidFile.fileName().toStdString();
    const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toLongLong());
    pidFile.close();
    ASSERT_GT(postmaster, 0);
    ASSERT_EQ(::kill(postmaster, SIGKILL), 0);

    EXPECT_TRUE(waitFor([&] { return server.output().contains(QStringLiteral("database cluster restarted")); }, 90000))
        << server.output().toStdString();
    EXPECT_TRUE(server.output().contains(QStringLiteral("the database cluster is not running; starting it again")));
    EXPECT_TRUE(waitFor(
        [&] {
            const auto a = c->call(method(QStringLiteral("fDtaDB")));
            return a && a->ok;
        },
        15000))
        << "the session did not reach the database again";
}

// The embedded cluster on a small file system that fills up: the caller is
// told, and the database serves again once there is room. Needs the right to
// mount (root).
TEST(EmbeddedClusterSupervisionTest, AFullDiskIsReportedAndTheDatabaseComesBackOnceThereIsRoom)
{
    QTemporaryDir disk;
    const QByteArray path = QFile::encodeName(disk.path());
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=160m,mode=0755") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    const auto unmount = qScopeGuard([&] {
        server::ServerSettings settings;
        settings.dataDir = disk.path();
        try {
            server::EmbeddedCluster(settings).remove();
        } catch (const Exception& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        ::umount2(path.constData(), MNT_DETACH);
    });
    TestServer server;
    server.setEmbeddedCluster(true);
    ASSERT_NO_THROW(server.start({QStringLiteral("--data"), disk.path()}));
    auto c = openSession(server);
    ASSERT_TRUE(c);
    auto exec = [&](const char* sql) {
        const auto a = c->call(method(QStringLiteral("fExecSQL"), {Value::text(QString::fromLatin1(sql))}));
        return !a ? QStringLiteral("(no answer)") : a->ok ? QString() : a->message;
    };
    ASSERT_EQ(exec("INSERT INTO Cli_Obs (ID_Cliente, Alerta_Atend) VALUES (-1, 'antes')"), QString());

    // Everything but a few megabytes taken.
    QFile filler(disk.filePath(QStringLiteral("enchimento")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(kMB, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    ASSERT_TRUE(filler.resize(qMax<qint64>(0, filler.size() - 8 * kMB)));

    const QString full = exec("INSERT INTO Cli_Obs (ID_Cliente, Alerta_Atend) SELECT g, repeat('x', 1000) FROM generate_series(1, 100000) g");
    EXPECT_TRUE(full.startsWith(QStringLiteral("INIEspaço em disco insuficiente no servidor.FIM"))) << full.toStdString();

    // Room again, and the database back: whether the statement above also
    // found no room for a new journal segment (PostgreSQL then starts again)
    // depends on where the journal stood.
    ASSERT_TRUE(filler.resize(0));
    ASSERT_TRUE(waitFor([&] { return exec("SELECT 1").isEmpty(); }, 120000)) << exec("SELECT 1").toStdString();

    // With no room for its journal either, PostgreSQL ends every session: a
    // statement under way on another is told it was the disk, not that the
    // connection was lost.
    {
        QSqlDatabase su = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("superusuario-disco"));
        const auto fecha = qScopeGuard([&] {
            su.close();
            su = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("superusuario-disco"));
        });
        su.setHostName(clusterValue(disk.path(), "Cluster/SocketDir"));
        su.setUserName(clusterValue(disk.path(), "Cluster/User"));
        su.setDatabaseName(QStringLiteral("vemo"));
        // PostgreSQL may still find out about the first lack of room after
        // the statement above (a checkpoint that cannot write) and recover
        // once more: a checkpoint of our own, repeated until it goes
        // through, leaves nothing of it pending.
        ASSERT_TRUE(waitFor(
            [&] {
                if (!su.isOpen() && !su.open())
                    return false;
                if (QSqlQuery(su).exec(QStringLiteral("CHECKPOINT")))
                    return true;
                su.close();
                return false;
            },
            120000))
            << su.lastError().text().toStdString();
        ASSERT_TRUE(waitFor([&] { return exec("SELECT 1").isEmpty(); }, 120000)) << exec("SELECT 1").toStdString();
        auto emCurso = openSession(server);
        ASSERT_TRUE(emCurso);
        emCurso->send(remote::frame(remote::encodeRequest(
            method(QStringLiteral("fRetornaDataSet"),
                   {Value::text(QString(kLongStatement).replace(QStringLiteral("AS n"), QStringLiteral("AS em_curso")))}))));
        ASSERT_TRUE(waitFor(
            [&] {
                QSqlQuery q(su);
                return q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%AS em_curso%'"
                                             " AND pid <> pg_backend_pid()"))
                    && q.next() && q.value(0).toInt() == 1;
            },
            10000));
        ASSERT_TRUE(filler.open(QIODevice::Append));
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        // New segments of the journal, until one cannot be written.
        for (int i = 0; i < 40; ++i) {
            QSqlQuery q(su);
            if (!q.exec(QStringLiteral("SELECT txid_current()")) || !q.exec(QStringLiteral("SELECT pg_switch_wal()")))
                break;
        }
        const auto ended = emCurso->readAnswer();
        ASSERT_TRUE(ended.has_value());
        EXPECT_TRUE(ended->message.startsWith(QStringLiteral("INIEspaço em disco insuficiente no servidor.FIM")))
            << ended->message.toStdString();
    }

    ASSERT_TRUE(filler.remove());
    EXPECT_TRUE(waitFor([&] { return exec("UPDATE Cli_Obs SET Alerta_Atend = 'depois' WHERE ID_Cliente = -1").isEmpty(); }, 120000))
        << exec("SELECT 1").toStdString() << "\n" << server.output().toStdString();
}

// The socket folder of a cluster whose own path is too long: made under /tmp
// with a random name, private, and a folder planted at its path is not used.
TEST(EmbeddedClusterSupervisionTest, ALongPathGetsAPrivateSocketFolderThatCannotBePlanted)
{
    QTemporaryDir base;
    // The postgres user (when run as root) must reach the data folder.
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    server::ServerSettings settings;
    settings.dataDir = base.filePath(QString(70, u'd'));
    ASSERT_TRUE(QDir().mkpath(settings.dataDir));
    const uid_t owner = ::geteuid() == 0 ? ::getpwnam("postgres")->pw_uid : ::geteuid();
    auto isPrivate = [owner](const QString& path) {
        struct stat st = {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == owner
            && (st.st_mode & 0777) == 0700;
    };
    const auto cleanup = qScopeGuard([&] {
        try {
            server::EmbeddedCluster(settings).remove();
        } catch (const Exception& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    });

    QString first;
    {
        server::EmbeddedCluster cluster(settings);
        ASSERT_NO_THROW(cluster.init());
        first = cluster.socketDir();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^/tmp/vemo-pg-[A-Za-z0-9]{6}$")).match(first).hasMatch())
            << first.toStdString();
        EXPECT_TRUE(isPrivate(first));
        EXPECT_EQ(clusterValue(settings.dataDir, "Cluster/SocketDir"), first);
    }
    // Someone else's folder where the socket folder was.
    ASSERT_TRUE(QDir(first).removeRecursively());
    ASSERT_EQ(::mkdir(QFile::encodeName(first).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(first).constData(), 0777), 0);
    const auto unplant = qScopeGuard([&] { QDir(first).removeRecursively(); });
    {
        server::EmbeddedCluster cluster(settings);
        ASSERT_NO_THROW(cluster.start());
        EXPECT_NE(cluster.socketDir(), first);
        EXPECT_TRUE(isPrivate(cluster.socketDir()));
        EXPECT_EQ(clusterValue(settings.dataDir, "Cluster/SocketDir"), cluster.socketDir());
        EXPECT_TRUE(QFileInfo::exists(cluster.socketDir() + QStringLiteral("/.s.PGSQL.5432")));
        EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral("/.s.PGSQL.5432")));
        ASSERT_NO_THROW(cluster.prepareDatabase(settings.database));
    }
}

} // namespace
