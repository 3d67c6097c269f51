#pragma once
// What a client's SQL text does, read with PostgreSQL's own parser
// (libpg_query, the grammar of PostgreSQL 15): its statements, the kind of
// each, every table it reads or writes (joins, sub-queries, CTE bodies,
// UNION branches) and every function it calls; or why it is refused.
//
// Accepted: plain SELECT, INSERT, UPDATE and DELETE made only of the kinds of
// node the check knows, calling only the functions of a short list
// (aggregates, text, number and date functions, the system's own vemo_*
// functions and unaccent) in any notation, using only the operators of a list
// and casting only to plain types. Refused, with a Portuguese message naming
// what was refused: any other statement (COPY, DO, SET, CALL, EXPLAIN, MERGE,
// CREATE, GRANT, transaction control, ...), SELECT INTO, a locking clause (FOR
// UPDATE, FOR SHARE), a WITH query that writes (inside a read and inside a
// write alike: a statement writes only its own target), a kind of node, a
// function, an operator or a type outside its list (a function reached
// through field notation, (value).name, included), a text PostgreSQL cannot
// parse.
//
// The tables: a name without a schema that names a WITH query visible at that
// point is that query, not a table (the body of a WITH query sees the queries
// before it, all of them under RECURSIVE; the statement sees all). The target
// of INSERT, UPDATE and DELETE is written (INSERT ... ON CONFLICT DO UPDATE
// also updates it); every other table named is read.
//
// ":name" parameters are not SQL: a statement that has them is converted
// first (sql::parseParameters), then analysed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vemo::server::sql {

enum class StatementKind { Select, Insert, Update, Delete };

// How a statement uses a table (bits).
enum TableUse : unsigned {
    UseRead = 1,
    UseInsert = 2,
    UseUpdate = 4,
    UseDelete = 8,
};

struct TableReference {
    QString schema; // as the parser reads it (unquoted names in lower case); empty when not written
    QString name;
    unsigned uses = 0; // TableUse bits, over every statement of the text
};

// A statement with its literals as $n parameters (libpg_query's
// normalisation), so that a connection prepares it once and runs it again
// with other literals bound (PgQuery.h, PreparedStatements). Each parameter
// keeps the type its literal has in PostgreSQL, so that the prepared
// statement answers as the literal one does: an integer int4 (int8, numeric
// when larger), a decimal numeric, TRUE/FALSE boolean, a quoted string no
// type (PostgreSQL types it by where it stands, as it types the string).
// Not made for what a parameter cannot stand for: a literal of a type name
// (varchar(10)), ORDER BY / GROUP BY / DISTINCT ON positions, NULL, bit
// strings, a text that already has $n parameters, or a normalised text that
// the parser does not read as the same statement. (The parser, made to read
// normalised texts, reads DATE $1, INTERVAL $1 or EXTRACT($1 FROM d), which
// PostgreSQL refuses to prepare: such a statement runs as sent.)
struct NormalisedStatement {
    QByteArray text;                // UTF-8, $1..$n in place of the literals
    std::vector<unsigned> types;    // per parameter: the type's oid, 0: typed by its place
    std::vector<QByteArray> values; // per parameter: the literal's value in PostgreSQL's text form
    QByteArray key;                 // the types and the text: what a connection prepares once
};

struct Analysis {
    // Why the text is refused (Portuguese, names what was refused); empty
    // when it is accepted. A refused text's other members may be partial.
    QString refusal;
    // PostgreSQL's parser's own message when the text does not parse (the
    // refusal then says it with the position).
    QString syntaxError;
    QList<StatementKind> kinds; // one per statement, in order
    QStringList statements;     // the text of each statement, without its ';'
    QList<TableReference> tables;
    QStringList functions;      // as called, lower case ("lower", "pg_catalog.btrim")
    // An accepted text of one statement, normalised; null when it runs only
    // as sent (NormalisedStatement).
    std::shared_ptr<const NormalisedStatement> normalised;

    bool onlyReads() const;
};

// The analysis of a text (nothing cached).
Analysis analyse(const QString& text);

// The same, kept per server by text: a text seen before is not parsed again.
// The cache holds a few thousand texts (the least recently used go first) and
// is shared by every session.
std::shared_ptr<const Analysis> analyseCached(const QString& text);

// Whether a function may be called by a client's statement (name in lower
// case, with the schema it was written with, if any).
bool functionAllowed(const QString& schema, const QString& name);

} // namespace vemo::server::sql
