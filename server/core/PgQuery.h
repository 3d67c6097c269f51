#pragma once
// Statements on a session's PostgreSQL connection, through libpq on the
// connection that Qt's PostgreSQL driver opened (QSqlDriver::handle), and
// their results as data packets.
//
// Values are always bound ($1, $2, ... with the types left for the server
// to infer from where they are used); results are read in text form and
// typed by their PostgreSQL column type:
//
//   int2 SmallInt, int4 Integer, int8 and oid LargeInt, bool Boolean,
//   float4/float8 Float, numeric and money Currency (exact, rounded half away
//   from zero to four decimals), date Date, time Time, timestamp DateTime,
//   timestamptz DateTime at this server's local wall clock,
//   varchar(n)/char(n) String of size n, text and unbounded varchar Memo,
//   bytea Blob, anything else String of size 0 (PostgreSQL's text form).

#include "ServerSettings.h"

#include "platform/data/DataPacket.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <QHash>

#include <functional>
#include <list>

struct pg_result;
struct pg_conn;

namespace vemo::server {

namespace sql {
struct Analysis;
struct NormalisedStatement;
} // namespace sql

class Session;

class PgResult {
public:
    PgResult() = default;
    explicit PgResult(pg_result* r) : m_r(r) {}
    ~PgResult();
    PgResult(PgResult&& o) noexcept : m_r(o.m_r) { o.m_r = nullptr; }
    PgResult& operator=(PgResult&& o) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    pg_result* get() const { return m_r; }
    // True when the statement returns rows (a query), even none.
    bool hasRows() const;
    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString& name) const; // without regard to case; -1 when absent
    FieldDef fieldDef(int column) const;         // type and size from the column type
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;     // PostgreSQL's text form
    QVariant value(int row, int column) const;   // typed as fieldDef says; NULL invalid
    // Number of rows an INSERT, UPDATE or DELETE touched.
    qint64 affectedRows() const;

private:
    pg_result* m_r = nullptr;
};

// The libpq connection under a QSqlDatabase of the PostgreSQL driver.
pg_conn* pgConnection(QSqlDatabase& db);

// Whether a connection that runs nothing can still be used: it is open and
// the server sent nothing while it was idle (a server that ends a session
// says so, then closes it).
bool pgConnectionIdle(pg_conn* conn);

// Runs one statement with its $n values bound (QVariants of the kinds a
// data packet holds; a QByteArray travels as bytes). A failed statement
// raises DatabaseError with the message worded by DbErrors (column names
// spelled as in spellings). A statement or a text value holding the NUL
// character (which PostgreSQL's text cannot hold) raises DatabaseError
// before anything runs.
PgResult pgExec(QSqlDatabase& db, const QString& sql, const QList<QVariant>& values = {},
                const QStringList& spellings = {});

// Runs a "COPY ... FROM STDIN ..." statement with data as its input (the
// bytes in the statement's format, e.g. a CSV file). Raises as pgExec does;
// returns the number of rows copied.
qint64 pgCopyIn(QSqlDatabase& db, const QString& copyFromStdin, const QByteArray& data);

// The client's statements a database connection has prepared, by their
// normalised text (sql::NormalisedStatement): a statement is prepared the
// second time the connection runs it outside a transaction, and then runs
// with its literals bound; the least recently run beyond the capacity is
// deallocated. Belongs to one connection and goes with it (a new connection
// prepares anew). A statement PostgreSQL refuses to prepare (a string whose
// type only its text told) runs as sent on that connection from then on.
class PreparedStatements {
public:
    explicit PreparedStatements(int capacity) : m_capacity(capacity > 0 ? capacity : 1) {}

    // The name n is prepared under on conn; empty: run it as sent (its first
    // run there, conn inside a transaction, or PostgreSQL refused it).
    QByteArray nameFor(pg_conn* conn, const sql::NormalisedStatement& n);
    // Forgets n's statement after a run refused it (a changed table's plan
    // that must not change its columns, a statement the connection lost);
    // the next run prepares it again.
    void forget(pg_conn* conn, const sql::NormalisedStatement& n);

    int capacity() const { return m_capacity; }
    // Normalised statements known (prepared, seen once, refused).
    int size() const { return int(m_index.size()); }
    bool isPrepared(const sql::NormalisedStatement& n) const;

private:
    struct Entry {
        QByteArray key;
        QByteArray name; // empty: not prepared
        bool refused = false;
    };
    void deallocate(pg_conn* conn, const QByteArray& name);

    std::list<Entry> m_entries; // the most recently run first
    QHash<QByteArray, std::list<Entry>::iterator> m_index;
    int m_capacity;
    quint64 m_names = 0;
};

// Runs the statements of a client's text (as its analysis found them,
// checkClientSql, StatementRights.h) in order, as the role, and returns the
// last one's result. A text of one statement runs on its own (it is its own
// transaction), prepared on the session's connection when it may be
// (Session::preparedStatements); several run inside the session's call
// transaction.
PgResult pgExecBatch(Session& session, const sql::Analysis& analysis, DbRole role);

// May change a field definition (flags, size) before it is written; result
// holds the column's origin (PQftable, PQftablecol).
using PgFieldAdjust = std::function<void(const pg_result* result, int column, FieldDef&)>;

// The rows of a result in the wire form of a data packet, written straight
// from the result's text. A result without rows gives a packet with no
// fields.
QByteArray pgPacket(const PgResult& result, const PgFieldAdjust& adjust = {});

// Runs one statement (never a text of several: without values it goes as a
// simple query) and returns its rows as pgPacket does, for a call whose
// answer ends with this packet: the rows are read one by one as PostgreSQL
// sends them, and once they outgrow a part the session sends them ahead of
// the answer (Session::sendPacketPart); what is returned is then the rest of
// the packet. A failed statement raises as pgExec does.
QByteArray pgAnswerPacket(Session& session, QSqlDatabase& db, const QString& sql, const QList<QVariant>& values = {},
                          const PgFieldAdjust& adjust = {});
// pgExecBatch, its last statement's rows as pgAnswerPacket returns them.
QByteArray pgBatchAnswerPacket(Session& session, const sql::Analysis& analysis, DbRole role);

// A count of the places that name a value, for the usage checks of a
// person or a row: each place is a list of (table, column) pairs, and counts
// 1 when one of its columns holds the value. One statement with the value
// bound.
int pgCountPlacesUsing(QSqlDatabase& db, const QList<QList<QPair<QString, QString>>>& places, const QVariant& value);

// A result's cell as text the way the client shows a value: dates
// dd/mm/yyyy, numbers with the decimal comma.
QString pgDisplayText(const PgResult& result, int row, int column);

} // namespace vemo::server
