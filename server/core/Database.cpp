#include "Database.h"

#include "platform/data/Errors.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace vemo::server {

QString uniqueConnectionName(const QString& prefix)
{
    static QAtomicInt counter;
    return QStringLiteral("%1-%2").arg(prefix).arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString errorText(const QSqlError& error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

namespace {

const QString kDatabaseFull = QStringLiteral(
    "INIO banco de dados não aceita mais conexões no momento (limite de conexões atingido). "
    "Tente novamente em alguns instantes.FIM");

// PostgreSQL's refusals of a connection beyond its limits (SQLSTATE 53300),
// which the driver gives as text only.
bool tooManyConnections(const QString& reason)
{
    for (const char* phrase : {"too many clients", "too many connections", "remaining connection slots are reserved"}) {
        if (reason.contains(QLatin1String(phrase), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool isDatabaseFull(const QString& message)
{
    return message.startsWith(kDatabaseFull);
}

QSqlDatabase openDatabase(const DatabaseSettings& settings, const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    // libpq takes a folder as the host name of a Unix socket.
    db.setHostName(settings.socketDir.isEmpty() ? settings.host : settings.socketDir);
    db.setPort(settings.port);
    db.setDatabaseName(settings.name);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    if (!db.open()) {
        const QString reason = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        if (tooManyConnections(reason))
            RaiseDatabaseError(kDatabaseFull + u' ' + reason);
        RaiseDatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados %1: %2")
                               .arg(settings.name, reason));
    }
    try {
        // Names resolve in the schema public and never through pg_temp, which
        // PostgreSQL searches first unless it is named (last). SET, not
        // set_config: the runtime roles may not run that (Grants.cpp).
        execSql(db, QStringLiteral("SET DateStyle = 'ISO, DMY'"));
        execSql(db, QStringLiteral("SET search_path = public, pg_temp"));
        // No JIT compilation: the system's large reads (every company's
        // convocation, 600,000 rows) cost the planner's JIT threshold several
        // times over, and compiling their expressions made that statement 0.7
        // to 2.9 s slower on the database, of 8 to 13 s (docs/benchmarks.md).
        execSql(db, QStringLiteral("SET jit = off"));
    } catch (...) {
        closeDatabase(db);
        throw;
    }
    return db;
}

void closeDatabase(QSqlDatabase& db)
{
    const QString name = db.connectionName();
    if (name.isEmpty())
        return;
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

QSqlQuery execSql(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        RaiseDatabaseError(errorText(q.lastError()));
    return q;
}

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace vemo::server
