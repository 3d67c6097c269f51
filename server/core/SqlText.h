#pragma once
// Reading SQL text without a parser: what is code and what is a quoted
// literal, a quoted identifier, a dollar-quoted body or a comment. On top of
// that: splitting the migrations' files into statements, and turning the
// :name parameters of a provider statement into $n placeholders. A client's
// text is read by PostgreSQL's own parser instead (SqlAnalysis.h).

#include <QList>
#include <QString>
#include <QStringList>

namespace vemo::server::sql {

struct Piece {
    enum Kind { Code, Literal, Identifier, DollarBody, Comment };
    Kind kind = Code;
    qsizetype begin = 0;
    qsizetype end = 0;       // one past the last character
    bool terminated = true;  // false for a quote or comment still open at the end
};

// Cuts the text into pieces. Literals: '...' ('' inside), E'...' (with
// backslash escapes); identifiers: "..." ("" inside); dollar-quoted bodies:
// $tag$...$tag$; comments: -- to the end of the line, /* ... */ (nested).
QList<Piece> scan(const QString& sql);

// The statements of a batch, split on ';' outside quotes and comments, each
// trimmed; statements holding nothing but blanks and comments are dropped.
QStringList splitStatements(const QString& sql);

// A statement with its :name parameters replaced by $1, $2, ... in order of
// first appearance; a name used twice gets the same number (names compare
// without regard to case). "::" casts and anything inside quotes or comments
// are left alone.
struct ParsedStatement {
    QString text;
    QStringList names; // names[n - 1] is the name of $n, as first written
};
ParsedStatement parseParameters(const QString& sql);

} // namespace vemo::server::sql
