#pragma once
// A VemoServer for a test suite, on a database of the suite's own.
//
// The test run's cluster (the CTest fixture vemo_cluster: `VemoServer
// cluster-init`) holds the migrated template database vemo_template. A
// TestServer copies it into a fresh database, starts a VemoServer process on
// a loopback ephemeral port pointing at that database, and at the end stops
// the process and drops the database. Suites that use it require the fixture
// (vemo_add_test(... FIXTURES vemo_cluster)).

#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vemo::testing {

// The test run's PostgreSQL cluster, reached through its Unix socket.
class TestCluster {
public:
    static QString socketDir();
    // The cluster's superuser (the tests' own connections), and the owner
    // role of the databases, which VemoServer connects as.
    static QString user();
    static QString owner() { return QStringLiteral("vemo_owner"); }
    // Creates a database with a name no one else uses (a copy of the template
    // when given) and returns the name.
    static QString createDatabase(const QString& templateName = QStringLiteral("vemo_template"));
    static void dropDatabase(const QString& name);
    // A connection to one of its databases, usable in the calling thread.
    static QSqlDatabase connect(const QString& database, const QString& connectionName);
};

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // One server per test program, started on first use (and again after a
    // test stopped it) and stopped when the application object goes away.
    static TestServer& shared();

    // Before the first start: the server runs an embedded cluster of its own
    // in its data folder rather than a database of the test run's cluster
    // (that cluster is removed with the object). database() is then unusable.
    void setEmbeddedCluster(bool embedded) { m_embedded = embedded; }

    // Creates the database on the first start, then starts VemoServer with
    // these extra arguments (e.g. --tls-cert/--tls-key). Raises
    // std::runtime_error with the server's output when it does not come up.
    void start(const QStringList& extraArgs = {});
    // The settings file's text for the next start. By default it turns the
    // slow-down of wrong passwords off ([Login] BackoffMs=0), so that suites
    // may try wrong passwords one after the other.
    void setSettings(const QString& iniText) { m_settings = iniText; }

    // The suite's user: a normal user (kind 2) enabled for company 1, made
    // on first use. While he has no rights rows of his own he belongs to the
    // profile testProfileId(), which grants every right, so every rights
    // check allows him; while a test gives him rows (Usu_PerfMenus,
    // Usu_PerfModulos, Usu_PerfRecursos) he is out of it and has exactly
    // those (triggers of the suite's database keep the membership).
    static QString testLogin() { return QStringLiteral("teste.vemo"); }
    static QString testPassword() { return QStringLiteral("teste123"); }
    static int testUserId() { return 900000; }
    static int testProfileId() { return 32001; }
    // Logs the suite's user in: every connection the program opens to this
    // server from then on belongs to that user (the login session's token is
    // kept for this server, RemoteConnection::SessionToken). Raises
    // std::runtime_error when the server refuses. Does nothing while the
    // token it left is still the one kept for this server (a log-out or
    // another login replaces it).
    void logIn();
    // Enables the suite's user in another provider company too (a row of
    // Usu_Empresas, as the users' register leaves it): the server refuses the
    // data of a company the logged user may not log in to.
    void enableCompany(int company);
    // The token logIn left for this server (empty before it).
    QString sessionToken() const;
    // Stops the process (the database stays until the object goes away).
    void stop();
    bool isRunning() const;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QString user() const { return QStringLiteral("vemoq5"); }
    QString password() const { return QStringLiteral("k8lanterns+5."); }
    QString databaseName() const { return m_database; }
    QString dataDir() const { return m_dataDir.path(); }
    // The server process's id; 0 when it does not run.
    qint64 processId() const;
    // The server's output so far (its log lines).
    QString output() const;

    // A direct connection to the suite's database, for assertions; opened on
    // first use in the calling thread.
    QSqlDatabase database();
    // Runs statements on that connection (tables of the suite's own); raises
    // std::runtime_error with the server's message.
    void exec(const QString& sql);
    // Gives the server's roles the rights a table of the client's has
    // (Grants.h, Write): the suite's own tables, made with exec().
    void grantTables(const QStringList& tables);

private:
    void startOnce(const QStringList& extraArgs);

    QTemporaryDir m_dataDir;
    QString m_database;
    QString m_connectionName;
    std::unique_ptr<QProcess> m_process;
    QString m_output;
    QString m_settings = QStringLiteral("[Login]\nBackoffMs=0\n");
    QString m_token; // the last login session logIn opened
    quint16 m_port = 0;
    bool m_embedded = false;
    QString m_serverDataDir; // the data folder the process was given
};

} // namespace vemo::testing
