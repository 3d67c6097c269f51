#include "DbErrors.h"

#include "PgQuery.h"

#include "platform/data/Errors.h"

#include <QRegularExpression>
#include <QSqlError>

#include <libpq-fe.h>

namespace vemo::server {

namespace {

QString field(const PGresult* r, int code)
{
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// The texts between double quotes, in order.
QStringList quotedNames(const QString& message)
{
    QStringList names;
    qsizetype i = message.indexOf(u'"');
    while (i >= 0) {
        const qsizetype j = message.indexOf(u'"', i + 1);
        if (j < 0)
            break;
        names.append(message.mid(i + 1, j - i - 1));
        i = message.indexOf(u'"', j + 1);
    }
    return names;
}

// Fills what the structured fields left empty from the primary message
// (PostgreSQL's English wording; a translated server still quotes the names).
void completeFromMessage(DbErrorInfo& info)
{
    const QStringList q = quotedNames(info.message);
    auto at = [&q](int i) { return i < q.size() ? q[i] : QString(); };
    if (info.sqlState == QLatin1String("23505")) {
        if (info.constraint.isEmpty())
            info.constraint = at(0);
    } else if (info.sqlState == QLatin1String("23503")) {
        if (info.table.isEmpty())
            info.table = q.size() >= 3 ? at(2) : at(0);
        if (info.constraint.isEmpty())
            info.constraint = at(1);
    } else if (info.sqlState == QLatin1String("23502")) {
        if (info.column.isEmpty())
            info.column = at(0);
        if (info.table.isEmpty())
            info.table = at(1);
    } else if (info.sqlState == QLatin1String("42703")) {
        if (info.column.isEmpty()) {
            info.column = at(0);
            if (info.column.isEmpty()) {
                // column t.x does not exist
                static const QRegularExpression re(QStringLiteral("column (\\S+) does not exist"));
                const auto m = re.match(info.message);
                info.column = m.hasMatch() ? m.captured(1) : info.message;
            }
        }
    }
}

bool isConnectionState(const QString& state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
        || state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

QString spelled(const QString& name, const QStringList& spellings)
{
    for (const QString& s : spellings) {
        if (s.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    return name;
}

std::function<bool()>& diskProbe()
{
    static std::function<bool()> probe;
    return probe;
}

// A lost connection while the database's disk is full: the disk is the why.
void judgeLoss(DbErrorInfo& info)
{
    if (info.connectionLost && databaseDiskFull())
        info.diskFull = true;
}

} // namespace

void setDatabaseDiskProbe(std::function<bool()> probe)
{
    diskProbe() = std::move(probe);
}

bool databaseDiskFull()
{
    const std::function<bool()>& probe = diskProbe();
    return probe && probe();
}

QString diskFullMessage(const QString& detail)
{
    return QStringLiteral("INIEspaço em disco insuficiente no servidor.FIM %1").arg(detail);
}

DbErrorInfo errorInfo(const pg_result* result, const pg_conn* conn)
{
    DbErrorInfo info;
    info.sqlState = field(result, PG_DIAG_SQLSTATE);
    info.message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    info.detail = field(result, PG_DIAG_MESSAGE_DETAIL);
    info.table = field(result, PG_DIAG_TABLE_NAME);
    info.column = field(result, PG_DIAG_COLUMN_NAME);
    info.constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
    if (info.message.isEmpty()) {
        const char* text = result ? PQresultErrorMessage(result) : nullptr;
        if ((!text || !*text) && conn)
            text = PQerrorMessage(conn);
        info.message = QString::fromUtf8(text ? text : "").trimmed();
    }
    // FATAL and PANIC end the server's session.
    const QString severity = field(result, PG_DIAG_SEVERITY_NONLOCALIZED);
    info.connectionLost = (conn && PQstatus(conn) == CONNECTION_BAD) || isConnectionState(info.sqlState)
        || severity == QLatin1String("FATAL") || severity == QLatin1String("PANIC");
    completeFromMessage(info);
    judgeLoss(info);
    return info;
}

DbErrorInfo errorInfo(const QSqlError& error)
{
    // The driver's text: "ERROR:  <message>\nDETAIL:  <detail>\n...(<sqlstate>)".
    DbErrorInfo info;
    info.sqlState = error.nativeErrorCode();
    QString text = error.databaseText();
    if (!info.sqlState.isEmpty() && text.endsWith(u'(' + info.sqlState + u')'))
        text.chop(info.sqlState.size() + 2);
    static const QRegularExpression label(QStringLiteral("^([A-ZÀ-Ü]+):\\s+"));
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        const auto m = label.match(line);
        const QString tag = m.hasMatch() ? m.captured(1) : QString();
        if (m.hasMatch())
            line = line.mid(m.capturedLength());
        if (i == 0) {
            info.message = line;
            // FATAL and PANIC end the server's session.
            if (tag == QLatin1String("FATAL") || tag == QLatin1String("PANIC"))
                info.connectionLost = true;
        }
        else if (tag == QLatin1String("DETAIL") || tag == QLatin1String("DETALHE"))
            info.detail = line;
    }
    if (info.message.isEmpty())
        info.message = error.driverText();
    info.connectionLost = info.connectionLost || isConnectionState(info.sqlState)
        || error.type() == QSqlError::ConnectionError;
    completeFromMessage(info);
    judgeLoss(info);
    return info;
}

DbErrorInfo errorInfo(const QSqlError& error, QSqlDatabase& db)
{
    DbErrorInfo info = errorInfo(error);
    try {
        if (PQstatus(pgConnection(db)) == CONNECTION_BAD)
            info.connectionLost = true;
    } catch (const Exception&) {
        info.connectionLost = true; // no connection at all
    }
    judgeLoss(info);
    return info;
}

QString wordDatabaseError(const DbErrorInfo& info, const QStringList& spellings)
{
    const QString& state = info.sqlState;
    // A full disk ends the database's session when it strikes its journal:
    // the caller is told why rather than that the connection broke. The
    // client shows what is between INI and FIM; the rest stays for the log.
    if (state == QLatin1String("53100") || info.message.contains(QLatin1String("No space left on device"))
        || info.message.contains(QLatin1String("Disk quota exceeded")) || info.diskFull)
        return diskFullMessage(info.message);
    if (state == QLatin1String("57014") && info.message.contains(QLatin1String("statement timeout")))
        return QStringLiteral("INIA operação excedeu o tempo limite de execução no servidor.FIM %1").arg(info.message);
    if (info.connectionLost)
        return QStringLiteral("Read error: conexão com o banco de dados perdida (%1)").arg(info.message);
    if (state == QLatin1String("23505")) {
        QString text = QStringLiteral("Violation of PRIMARY or UNIQUE KEY constraint \"%1\"").arg(info.constraint);
        if (!info.table.isEmpty())
            text += QStringLiteral(" on table \"%1\"").arg(info.table);
        text += u'.';
        if (!info.detail.isEmpty())
            text += u' ' + info.detail;
        return text;
    }
    if (state == QLatin1String("23503")) {
        QString text = QStringLiteral("The statement conflicted with the FOREIGN KEY constraint \"%1\"").arg(info.constraint);
        if (!info.table.isEmpty())
            text += QStringLiteral(" on table \"%1\"").arg(info.table);
        return text + u'.';
    }
    if (state == QLatin1String("23502")) {
        QString text = QStringLiteral("field value required: column %1,").arg(spelled(info.column, spellings));
        if (!info.table.isEmpty())
            text += QStringLiteral(" table %1").arg(info.table);
        return text;
    }
    if (state == QLatin1String("42703"))
        return QStringLiteral("SQL Server Error: Column unknown %1").arg(spelled(info.column, spellings));
    return info.message;
}

void raiseDatabaseError(const DbErrorInfo& info, const QStringList& spellings)
{
    throw DatabaseError(wordDatabaseError(info, spellings));
}

void raiseDatabaseError(const QSqlError& error)
{
    raiseDatabaseError(errorInfo(error));
}

void raiseDatabaseError(QSqlDatabase& db, const QSqlError& error)
{
    raiseDatabaseError(errorInfo(error, db));
}

void raiseUserMessage(const QString& text)
{
    throw DatabaseError(QStringLiteral("INI") + text + QStringLiteral("FIM"));
}

} // namespace vemo::server
