/*
 * Loads numbered SQL files and runs those the database has not recorded, one transaction each.
 * applyMigrations takes the advisory lock before it looks at vemo_migrations, so a server that had
 * to wait sees what the one before it applied. Each statement goes through runStatement, which
 * sends a COPY from a named file as input data and hands the rest to execSql; meanwhile
 * MigrationNotices passes the database's notices to the log. Lock, notices and statements must
 * share one connection, since the first two belong to it.
 */
#include "Migrations.h"

#include "Database.h"
#include "PgQuery.h"
#include "SqlText.h"
#include "Transaction.h"

#include "platform/data/Errors.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <algorithm>
#include <optional>

namespace vemo::server {

namespace {

// While it lives, what the database says of a migration's work (RAISE
// NOTICE: a row an installation already had and that the migration left as
// it was) goes to the server's log under the migration's name. At the end
// the connection's receiver comes back: libpq's own, which hands notices to
// the connection's notice processor and keeps no argument of its own.
class MigrationNotices {
public:
    explicit MigrationNotices(QSqlDatabase& db) : m_conn(pgConnection(db))
    {
        m_previous = PQsetNoticeReceiver(m_conn, &MigrationNotices::receive, this);
    }
    ~MigrationNotices() { PQsetNoticeReceiver(m_conn, m_previous, nullptr); }
    // libpq holds this object's address while it lives, and a copy's destructor would reset the
    // receiver too early.
    MigrationNotices(const MigrationNotices&) = delete;
    MigrationNotices& operator=(const MigrationNotices&) = delete;

    void setMigration(const QString& name) { m_name = name; }

private:
    static void receive(void* arg, const PGresult* res)
    {
        const auto* self = static_cast<const MigrationNotices*>(arg);
        const QString text = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
        if (!text.isEmpty())
            qInfo().noquote() << QStringLiteral("migration %1: %2").arg(self->m_name, text);
    }

    PGconn* m_conn;
    PQnoticeReceiver m_previous = nullptr;
    QString m_name;
};

// Locks at session level, so the lock outlasts the commits and rollbacks of the migrations run
// under it. PostgreSQL counts repeated locks of one session: nested use on the same connection
// does not block, and each lock needs its own unlock.
class AdvisoryLock {
public:
    explicit AdvisoryLock(QSqlDatabase& db) : m_db(db)
    {
        execSql(m_db, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kMigrationLock));
    }
    ~AdvisoryLock()
    {
        // A plain exec reports failure by its return value, so a failed unlock throws nothing out
        // of the destructor.
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kMigrationLock));
    }

private:
    QSqlDatabase& m_db;
};

// A "COPY <target> FROM '<file>' <options>" statement: the statement that
// reads the file from its input, and the file's name.
struct CopyFromFile {
    QString statement;
    QString file;
};

std::optional<CopyFromFile> copyFromFile(const QString& statement)
{
    // COPY T (a) FROM 'x.csv' WITH (FORMAT csv) is split into "T (a)", "x.csv" and " WITH (FORMAT
    // csv)"; the last keeps its leading space, so the new statement adds none after STDIN. A COPY
    // without a quoted name does not match and runs as an ordinary statement.
    static const QRegularExpression pattern(QStringLiteral("^\\s*COPY\\s+(.+?)\\s+FROM\\s+'([^']*)'(.*)$"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    const auto m = pattern.match(statement);
    if (!m.hasMatch())
        return std::nullopt;
    return CopyFromFile{QStringLiteral("COPY %1 FROM STDIN%2").arg(m.captured(1), m.captured(3)), m.captured(2)};
}

void runStatement(QSqlDatabase& db, const Migration& m, const QString& statement)
{
    const std::optional<CopyFromFile> copy = copyFromFile(statement);
    if (!copy) {
        execSql(db, statement);
        return;
    }
    const QString name = copy->file;
    QFile file(QDir(m.dataFolder).filePath(name));
    // The order matters: open comes last, so a name with a separator or a leading dot, such as
    // ../x.csv, is refused before any file is opened.
    if (m.dataFolder.isEmpty() || name.isEmpty() || name.contains(u'/') || name.contains(u'\\')
        || name.startsWith(u'.') || !file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("data file %1 is not in the data folder").arg(name));
    pgCopyIn(db, copy->statement, file.readAll());
}

} // namespace

QList<Migration> loadMigrations(const QString& folder)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)_[A-Za-z0-9_]+\\.sql$"));
    QList<Migration> out;
    QSet<int> versions;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const auto m = pattern.match(file);
        if (!m.hasMatch())
            throw Exception(QStringLiteral("migration %1: the name must be NNNN_name.sql").arg(file));
        Migration mig;
        mig.version = m.captured(1).toInt();
        mig.name = file;
        if (versions.contains(mig.version))
            throw Exception(QStringLiteral("migration %1: version %2 is used twice").arg(file).arg(mig.version));
        versions.insert(mig.version);
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("migration %1: cannot read it").arg(file));
        mig.sql = QString::fromUtf8(f.readAll());
        // For :/migrations this becomes :/data.
        mig.dataFolder = QDir::cleanPath(dir.filePath(QStringLiteral("../data")));
        out << mig;
    }
    // The listing is sorted by name, which puts 10_b.sql before 9_a.sql; the run needs numeric
    // order.
    std::sort(out.begin(), out.end(), [](const Migration& a, const Migration& b) { return a.version < b.version; });
    return out;
}

void withMigrationLock(QSqlDatabase& db, const std::function<void()>& work)
{
    AdvisoryLock lock(db);
    work();
}

QStringList applyMigrations(QSqlDatabase& db, const QList<Migration>& migrations)
{
    AdvisoryLock lock(db);
    QSqlQuery exists = execSql(db, QStringLiteral("SELECT to_regclass('vemo_migrations') IS NULL"));
    if (exists.next() && exists.value(0).toBool())
        execSql(db, QStringLiteral("CREATE TABLE vemo_migrations ("
                                   " version integer PRIMARY KEY,"
                                   " name text NOT NULL,"
                                   " applied_at timestamp NOT NULL DEFAULT LOCALTIMESTAMP)"));
    QSet<int> applied;
    {
        QSqlQuery q = execSql(db, QStringLiteral("SELECT version FROM vemo_migrations"));
        while (q.next())
            applied.insert(q.value(0).toInt());
    }

    QStringList done;
    MigrationNotices notices(db);
    for (const Migration& m : migrations) {
        // Only the number is compared, so a file edited or renamed after it was applied is not run
        // again.
        if (applied.contains(m.version))
            continue;
        notices.setMigration(m.name);
        try {
            Transaction t(db);
            for (const QString& statement : sql::splitStatements(m.sql))
                runStatement(db, m, statement);
            // Written in the same transaction as the statements, so a migration and its record are
            // kept or rolled back together.
            QSqlQuery record(db);
            record.prepare(QStringLiteral("INSERT INTO vemo_migrations (version, name) VALUES (?, ?)"));
            record.addBindValue(m.version);
            record.addBindValue(m.name);
            if (!record.exec())
                RaiseDatabaseError(errorText(record.lastError()));
            t.commit();
        } catch (const Exception& e) {
            // The transaction object is already destroyed here; migrations committed earlier in
            // the run stay applied and recorded.
            throw Exception(QStringLiteral("migration %1 failed: %2").arg(m.name, e.message()));
        }
        done << m.name;
    }
    return done;
}

} // namespace vemo::server
