#include "TestServer.h"

#include "platform/remote/RemoteConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace vemo::testing {

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString clusterValue(const char* key)
{
    const QString file = QStringLiteral(VEMO_TEST_CLUSTER_DIR "/cluster.ini");
    if (!QFile::exists(file))
        fail(QStringLiteral("the test cluster is not set up (%1 is missing); run the suite through ctest, "
                            "whose fixture vemo_cluster starts it")
                 .arg(file));
    return QSettings(file, QSettings::IniFormat).value(QLatin1String(key)).toString();
}

// Runs one statement on the cluster's maintenance database.
void adminExec(const QString& sql)
{
    const QString name = QStringLiteral("vemo-test-admin-%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    QString error;
    {
        QSqlDatabase db = TestCluster::connect(QStringLiteral("postgres"), name);
        QSqlQuery q(db);
        if (!q.exec(sql))
            error = q.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        fail(QStringLiteral("%1: %2").arg(sql, error));
}

} // namespace

QString TestCluster::socketDir()
{
    return clusterValue("Cluster/SocketDir");
}

QString TestCluster::user()
{
    return clusterValue("Cluster/User");
}

QString TestCluster::createDatabase(const QString& templateName)
{
    static int counter = 0;
    const QString name = QStringLiteral("vemo_t%1_%2_%3")
                             .arg(::getpid())
                             .arg(++counter)
                             .arg(QRandomGenerator::global()->generate() & 0xffffff, 0, 16);
    QString sql = QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, owner());
    if (!templateName.isEmpty())
        sql += QStringLiteral(" TEMPLATE %1").arg(templateName);
    adminExec(sql);
    return name;
}

void TestCluster::dropDatabase(const QString& name)
{
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

QSqlDatabase TestCluster::connect(const QString& database, const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(socketDir());
    db.setPort(clusterValue("Cluster/Port").toInt());
    db.setUserName(user());
    db.setDatabaseName(database);
    if (!db.open())
        fail(QStringLiteral("cannot connect to %1: %2").arg(database, db.lastError().text()));
    QSqlQuery(db).exec(QStringLiteral("SET DateStyle = 'ISO, DMY'"));
    return db;
}

TestServer::TestServer() = default;

TestServer::~TestServer()
{
    stop();
    if (m_embedded && m_dataDir.isValid()) {
        QProcess remove;
        remove.start(QStringLiteral(VEMO_SERVER_BINARY),
                     {QStringLiteral("cluster-stop"), QStringLiteral("--remove"), QStringLiteral("--config"),
                      m_dataDir.filePath(QStringLiteral("VemoServer.ini")), QStringLiteral("--data"), m_dataDir.path()});
        if (!remove.waitForFinished(120000) || remove.exitCode() != 0)
            qWarning("cannot remove the embedded cluster of %s", qPrintable(m_dataDir.path()));
    }
    if (!m_connectionName.isEmpty()) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    if (!m_database.isEmpty()) {
        try {
            TestCluster::dropDatabase(m_database);
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
        }
    }
}

TestServer& TestServer::shared()
{
    static TestServer* instance = nullptr;
    if (!instance) {
        instance = new TestServer;
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }
    if (!instance->isRunning())
        instance->start();
    return *instance;
}

void TestServer::start(const QStringList& extraArgs)
{
    // A port asked for again (a restart on the port the clients know) may be
    // held for a moment by another program's outgoing connection, which took
    // it as its ephemeral port once it was free: wait for it a while.
    const bool fixedPort = extraArgs.contains(QStringLiteral("--port"));
    QDeadlineTimer portDeadline(fixedPort ? 20000 : 0);
    for (;;) {
        const qint64 logSize = QFileInfo(m_dataDir.filePath(QStringLiteral("server.err"))).size();
        try {
            startOnce(extraArgs);
            return;
        } catch (const std::runtime_error&) {
            QFile f(m_dataDir.filePath(QStringLiteral("server.err")));
            QByteArray log;
            if (f.open(QIODevice::ReadOnly) && f.seek(logSize))
                log = f.readAll();
            if (!fixedPort || portDeadline.hasExpired() || !log.contains("cannot listen on"))
                throw;
        }
        QThread::msleep(250);
    }
}

void TestServer::startOnce(const QStringList& extraArgs)
{
    if (isRunning())
        fail(QStringLiteral("the test server is running already"));
    if (!m_dataDir.isValid())
        fail(QStringLiteral("cannot create a temporary folder"));
    if (m_database.isEmpty() && !m_embedded)
        m_database = TestCluster::createDatabase();

    // A settings file of its own keeps a VemoServer.ini beside the program out.
    const QString config = m_dataDir.filePath(QStringLiteral("VemoServer.ini"));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(m_settings.toUtf8()) < 0)
            fail(QStringLiteral("cannot write %1").arg(config));
    }
    const QString errFile = m_dataDir.filePath(QStringLiteral("server.err"));

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral(VEMO_SERVER_BINARY));
    QStringList args{QStringLiteral("--config"), config,
                     QStringLiteral("--data"), m_dataDir.path(),
                     QStringLiteral("--listen"), host(),
                     QStringLiteral("--port"), QStringLiteral("0")};
    if (!m_embedded)
        args << QStringLiteral("--db-socket") << TestCluster::socketDir() << QStringLiteral("--db-name") << m_database
             << QStringLiteral("--db-user") << TestCluster::owner();
    m_process->setArguments(args + extraArgs);
    m_serverDataDir = m_dataDir.path();
    if (const qsizetype d = extraArgs.lastIndexOf(QStringLiteral("--data")); d >= 0 && d + 1 < extraArgs.size())
        m_serverDataDir = extraArgs[d + 1];
    // Its log goes to a file: a pipe nobody reads would block the server.
    m_process->setStandardErrorFile(errFile, QIODevice::Append);
    // The server ends with the test program, even when that one crashes.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start();
    if (!m_process->waitForStarted())
        fail(QStringLiteral("cannot start %1: %2").arg(m_process->program(), m_process->errorString()));

    // An embedded cluster is created first (initdb).
    QDeadlineTimer deadline(m_embedded ? 120000 : 30000);
    QByteArray out;
    while (!deadline.hasExpired()) {
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            if (m_process->state() != QProcess::Running)
                break;
            continue;
        }
        while (m_process->canReadLine()) {
            const QByteArray line = m_process->readLine().trimmed();
            if (line.startsWith("listening on ")) {
                m_port = quint16(line.mid(13).toUInt());
                return;
            }
        }
    }
    m_process->kill();
    m_process->waitForFinished();
    fail(QStringLiteral("VemoServer did not come up:\n%1").arg(output()));
}

void TestServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(15000)) {
            m_process->kill();
            m_process->waitForFinished();
        }
    }
    m_process.reset();
    m_port = 0;
}

qint64 TestServer::processId() const
{
    return isRunning() ? m_process->processId() : 0;
}

bool TestServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString TestServer::output() const
{
    QFile f(m_dataDir.filePath(QStringLiteral("server.err")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TestServer::logIn()
{
    if (!isRunning())
        fail(QStringLiteral("the test server is not running"));
    if (!m_token.isEmpty() && sessionToken() == m_token)
        return;
    // The password's Argon2id hash as the server stores it (libsodium's text
    // form of testPassword()).
    static const QString hash = QStringLiteral(
        "$argon2id$v=19$m=19456,t=2,p=1$OFYiFTbe9M5Bx0au9oId5g$aDSxmijuQ++fH7KWY0WqVxJbCbC3sTE2AerwzC0TiiU");
    const QString id = QString::number(testUserId());
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT 1 FROM Usu_Cfg WHERE ID_Usuario = ?"));
    q.addBindValue(testUserId());
    if (!q.exec())
        fail(q.lastError().text());
    if (!q.next()) {
        const QStringList statements = {
            QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, 'Usuário de Teste', 2, 0)"),
            QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (%1, '%2')"),
            QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%3')"),
            QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)"),
            QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Status) VALUES (%1, 1, 0)"
                           " ON CONFLICT DO NOTHING"),
            // A user without rights rows has none: the suite's user takes
            // every right from a profile of his own while he has no rows,
            // and exactly the rows a test gives him while he has some.
            QStringLiteral("INSERT INTO Vemo_Perfis (ID_Perfil, Descricao, Status) VALUES (%4, 'Testes: todos os direitos', 0)"
                           " ON CONFLICT DO NOTHING"),
            QStringLiteral("INSERT INTO Vemo_PerfMenus (ID_Perfil, ID_Menu, CA, Atalho) SELECT %4, ID_Menu, 0, 1"
                           " FROM Vemo_Menus ON CONFLICT DO NOTHING"),
            QStringLiteral("INSERT INTO Vemo_PerfModulos (ID_Perfil, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir, Atalho) SELECT %4, ID_Menu, ID_Modulo, 0, 0, 0, 0, 0, 1 FROM Vemo_Modulos"
                           " ON CONFLICT DO NOTHING"),
            QStringLiteral("INSERT INTO Vemo_PerfRecursos (ID_Perfil, ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar,"
                           " Alterar, Incluir, Excluir, Atalho) SELECT %4, ID_Menu, ID_Modulo, ID_Recurso, 0, 0, 0, 0, 0,"
                           " 1 FROM Vemo_Recursos ON CONFLICT DO NOTHING"),
            QStringLiteral("CREATE OR REPLACE FUNCTION vemo_teste_todos_direitos() RETURNS trigger LANGUAGE plpgsql"
                           " SECURITY DEFINER AS $f$ BEGIN"
                           " IF EXISTS (SELECT 1 FROM Usu_PerfMenus WHERE ID_Usuario = %1)"
                           " OR EXISTS (SELECT 1 FROM Usu_PerfModulos WHERE ID_Usuario = %1)"
                           " OR EXISTS (SELECT 1 FROM Usu_PerfRecursos WHERE ID_Usuario = %1) THEN"
                           " DELETE FROM Vemo_PerfUsuarios WHERE ID_Perfil = %4 AND ID_Usuario = %1;"
                           " ELSE INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) VALUES (%4, %1)"
                           " ON CONFLICT DO NOTHING; END IF; RETURN NULL; END $f$"),
            QStringLiteral("CREATE TRIGGER TR_Teste_Direitos AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE"
                           " ON Usu_PerfMenus FOR EACH STATEMENT EXECUTE FUNCTION vemo_teste_todos_direitos()"),
            QStringLiteral("CREATE TRIGGER TR_Teste_Direitos AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE"
                           " ON Usu_PerfModulos FOR EACH STATEMENT EXECUTE FUNCTION vemo_teste_todos_direitos()"),
            QStringLiteral("CREATE TRIGGER TR_Teste_Direitos AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE"
                           " ON Usu_PerfRecursos FOR EACH STATEMENT EXECUTE FUNCTION vemo_teste_todos_direitos()"),
            QStringLiteral("INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) SELECT %4, %1 WHERE NOT EXISTS"
                           " (SELECT 1 FROM Usu_PerfMenus WHERE ID_Usuario = %1) AND NOT EXISTS"
                           " (SELECT 1 FROM Usu_PerfModulos WHERE ID_Usuario = %1) AND NOT EXISTS"
                           " (SELECT 1 FROM Usu_PerfRecursos WHERE ID_Usuario = %1) ON CONFLICT DO NOTHING"),
        };
        for (const QString& sql : statements) {
            QSqlQuery insert(database());
            QString text = sql;
            text.replace(QLatin1String("%1"), id)
                .replace(QLatin1String("%2"), testLogin())
                .replace(QLatin1String("%3"), hash)
                .replace(QLatin1String("%4"), QString::number(testProfileId()));
            if (!insert.exec(text))
                fail(QStringLiteral("%1: %2").arg(sql, insert.lastError().text()));
        }
    }
    remote::RemoteConnection c;
    c.SetHostName(host());
    c.SetPort(port());
    c.SetDSAuthenticationUser(user());
    c.SetDSAuthenticationPassword(password());
    c.SetSessionToken(QString());
    try {
        c.Open();
        const QList<remote::Value> r = c.Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                                              {remote::Value::text(testLogin()), remote::Value::text(testPassword())});
        const QString token = r.isEmpty() ? QString() : r.first().toText();
        if (token.isEmpty())
            fail(QStringLiteral("the server did not log the test user in"));
        c.Close();
        c.SetSessionToken(token);
        m_token = token;
    } catch (const Exception& e) {
        fail(QStringLiteral("logging the test user in: %1").arg(e.message()));
    }
}

void TestServer::enableCompany(int company)
{
    exec(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (%1, %2, 0, 0)"
                        " ON CONFLICT (ID_Usuario, ID_Empresa) DO UPDATE SET Status = 0")
             .arg(testUserId())
             .arg(company));
}

void TestServer::exec(const QString& sql)
{
    QSqlQuery q(database());
    if (!q.exec(sql))
        fail(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
}

void TestServer::grantTables(const QStringList& tables)
{
    for (const QString& t : tables)
        exec(QStringLiteral("GRANT SELECT ON %1 TO vemo_reader; GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO vemo_client,"
                            " vemo_server")
                 .arg(t));
}

QString TestServer::sessionToken() const
{
    remote::RemoteConnection c;
    c.SetHostName(host());
    c.SetPort(port());
    return c.SessionToken();
}

QSqlDatabase TestServer::database()
{
    if (m_embedded && m_connectionName.isEmpty()) {
        // The server's own cluster, as the cluster's user, on its database.
        const QSettings cluster(m_serverDataDir + QStringLiteral("/cluster.ini"), QSettings::IniFormat);
        const QString socket = cluster.value(QStringLiteral("Cluster/SocketDir")).toString();
        if (socket.isEmpty())
            fail(QStringLiteral("the test server has no cluster yet"));
        m_connectionName = QStringLiteral("vemo-test-embedded-%1").arg(QRandomGenerator::global()->generate());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(socket);
        db.setDatabaseName(QStringLiteral("vemo"));
        db.setUserName(cluster.value(QStringLiteral("Cluster/User")).toString());
        if (!db.open())
            fail(QStringLiteral("cannot reach the server's cluster: %1").arg(db.lastError().text()));
        return db;
    }
    if (m_embedded)
        return QSqlDatabase::database(m_connectionName);
    if (m_database.isEmpty())
        fail(QStringLiteral("the test server has no database yet"));
    if (m_connectionName.isEmpty()) {
        m_connectionName = QStringLiteral("vemo-test-%1").arg(m_database);
        return TestCluster::connect(m_database, m_connectionName);
    }
    return QSqlDatabase::database(m_connectionName);
}

} // namespace vemo::testing
