#include "SqlText.h"

#include <QHash>

namespace vemo::server::sql {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Length of a dollar-quote tag ("$$" or "$name$") starting at i, 0 when there
// is none. A '$' right after an identifier character belongs to the name.
qsizetype dollarTag(const QString& s, qsizetype i)
{
    if (i > 0 && isIdentChar(s[i - 1]))
        return 0;
    qsizetype j = i + 1;
    if (j < s.size() && isIdentStart(s[j])) {
        ++j;
        while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
            ++j;
    }
    if (j < s.size() && s[j] == u'$')
        return j - i + 1;
    return 0;
}

// End of a quoted run that started at i with the quote character q; doubled
// quotes stay inside, and so do backslash escapes when allowed.
qsizetype quotedEnd(const QString& s, qsizetype i, QChar q, bool backslashes, bool& terminated)
{
    qsizetype j = i + 1;
    while (j < s.size()) {
        const QChar c = s[j];
        if (backslashes && c == u'\\') {
            j += 2;
            continue;
        }
        if (c == q) {
            if (j + 1 < s.size() && s[j + 1] == q) {
                j += 2;
                continue;
            }
            terminated = true;
            return j + 1;
        }
        ++j;
    }
    terminated = false;
    return s.size();
}

qsizetype blockCommentEnd(const QString& s, qsizetype i, bool& terminated)
{
    int depth = 0;
    qsizetype j = i;
    while (j < s.size()) {
        if (s[j] == u'/' && j + 1 < s.size() && s[j + 1] == u'*') {
            ++depth;
            j += 2;
        } else if (s[j] == u'*' && j + 1 < s.size() && s[j + 1] == u'/') {
            --depth;
            j += 2;
            if (depth == 0) {
                terminated = true;
                return j;
            }
        } else {
            ++j;
        }
    }
    terminated = false;
    return s.size();
}

bool isBlank(const QString& sql, const QList<Piece>& pieces)
{
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Comment)
            continue;
        for (qsizetype i = p.begin; i < p.end; ++i) {
            if (!sql[i].isSpace())
                return false;
        }
    }
    return true;
}

} // namespace

QList<Piece> scan(const QString& s)
{
    QList<Piece> pieces;
    qsizetype codeStart = 0;
    auto flushCode = [&](qsizetype upTo) {
        if (upTo > codeStart)
            pieces.append(Piece{Piece::Code, codeStart, upTo, true});
    };
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        Piece p;
        if (c == u'\'') {
            // E'...' takes backslash escapes; the E must not end a longer name.
            const bool escaped = i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e')
                && (i < 2 || !isIdentChar(s[i - 2]));
            p.kind = Piece::Literal;
            p.begin = i;
            p.end = quotedEnd(s, i, c, escaped, p.terminated);
        } else if (c == u'"') {
            p.kind = Piece::Identifier;
            p.begin = i;
            p.end = quotedEnd(s, i, c, false, p.terminated);
        } else if (c == u'-' && i + 1 < s.size() && s[i + 1] == u'-') {
            p.kind = Piece::Comment;
            p.begin = i;
            const qsizetype nl = s.indexOf(u'\n', i);
            p.end = nl < 0 ? s.size() : nl;
        } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            p.kind = Piece::Comment;
            p.begin = i;
            p.end = blockCommentEnd(s, i, p.terminated);
        } else if (c == u'$') {
            const qsizetype tagLen = dollarTag(s, i);
            if (tagLen == 0) {
                ++i;
                continue;
            }
            const QString tag = s.mid(i, tagLen);
            p.kind = Piece::DollarBody;
            p.begin = i;
            const qsizetype close = s.indexOf(tag, i + tagLen);
            p.terminated = close >= 0;
            p.end = close < 0 ? s.size() : close + tagLen;
        } else {
            ++i;
            continue;
        }
        flushCode(p.begin);
        pieces.append(p);
        i = p.end;
        codeStart = i;
    }
    flushCode(s.size());
    return pieces;
}

QStringList splitStatements(const QString& sql)
{
    QStringList statements;
    QList<Piece> current;
    qsizetype start = 0;
    auto finish = [&](qsizetype end) {
        if (!isBlank(sql, current))
            statements.append(sql.mid(start, end - start).trimmed());
        current.clear();
        start = end + 1;
    };
    for (const Piece& p : scan(sql)) {
        if (p.kind != Piece::Code) {
            current.append(p);
            continue;
        }
        qsizetype from = p.begin;
        for (qsizetype i = p.begin; i < p.end; ++i) {
            if (sql[i] == u';') {
                current.append(Piece{Piece::Code, from, i, true});
                finish(i);
                from = i + 1;
            }
        }
        if (from < p.end)
            current.append(Piece{Piece::Code, from, p.end, true});
    }
    finish(sql.size());
    return statements;
}

ParsedStatement parseParameters(const QString& sql)
{
    ParsedStatement out;
    QHash<QString, int> numbers; // lower-case name -> $n
    out.text.reserve(sql.size());
    for (const Piece& p : scan(sql)) {
        if (p.kind != Piece::Code) {
            out.text += QStringView(sql).mid(p.begin, p.end - p.begin);
            continue;
        }
        qsizetype i = p.begin;
        while (i < p.end) {
            const QChar c = sql[i];
            if (c != u':') {
                out.text += c;
                ++i;
                continue;
            }
            if (i + 1 < p.end && sql[i + 1] == u':') { // a cast
                out.text += QStringLiteral("::");
                i += 2;
                continue;
            }
            if (i + 1 >= p.end || !isIdentStart(sql[i + 1])) {
                out.text += c;
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < p.end && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const QString key = name.toLower();
            int n = numbers.value(key);
            if (n == 0) {
                out.names.append(name);
                n = int(out.names.size());
                numbers.insert(key, n);
            }
            out.text += u'$' + QString::number(n);
            i = j;
        }
    }
    return out;
}

} // namespace vemo::server::sql
