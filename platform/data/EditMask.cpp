#include "EditMask.h"

#include <algorithm>

namespace vemo {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isEditableMaskChar(QChar c)
{
    return QStringView(u"LlAaCc09#").contains(c);
}

bool isRequiredMaskChar(char16_t kind)
{
    return kind == u'L' || kind == u'A' || kind == u'C' || kind == u'0';
}

} // namespace

EditMask::EditMask(const QString& maskString)
    : m_maskString(maskString)
{
    // The mask runs to the first ';' that is not escaped.
    qsizetype end = 0;
    while (end < maskString.size() && maskString[end] != u';')
        end += maskString[end] == u'\\' ? 2 : 1;
    end = std::min(end, maskString.size());

    if (end < maskString.size()) {
        const QString rest = maskString.mid(end + 1);
        const qsizetype semicolon = rest.indexOf(u';');
        const QString flag = semicolon < 0 ? rest : rest.left(semicolon);
        m_saveLiterals = !flag.startsWith(u'0');
        if (semicolon >= 0 && semicolon + 1 < rest.size())
            m_blank = rest[semicolon + 1];
    }

    Case caseRule = Case::None;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = maskString[i];
        if (c == u'!') {
            m_leadingBlanks = true;
        } else if (c == u'>') {
            caseRule = Case::Upper;
        } else if (c == u'<') {
            if (i + 1 < end && maskString[i + 1] == u'>') {
                caseRule = Case::None;
                ++i;
            } else {
                caseRule = Case::Lower;
            }
        } else if (c == u'\\') {
            if (i + 1 < end)
                m_positions.append({0, maskString[++i], caseRule});
        } else if (isEditableMaskChar(c)) {
            m_positions.append({c.unicode(), QChar(), caseRule});
        } else if (c == u'_') {
            m_positions.append({0, QChar(u' '), caseRule});
        } else {
            m_positions.append({0, c, caseRule});
        }
    }
}

const EditMask::Position* EditMask::at(int pos) const
{
    return pos >= 0 && pos < m_positions.size() ? &m_positions[pos] : nullptr;
}

bool EditMask::isLiteral(int pos) const
{
    const Position* p = at(pos);
    return p && p->kind == 0;
}

QChar EditMask::literalAt(int pos) const
{
    const Position* p = at(pos);
    return p ? p->literal : QChar();
}

bool EditMask::isRequired(int pos) const
{
    const Position* p = at(pos);
    return p && isRequiredMaskChar(p->kind);
}

bool EditMask::accepts(int pos, QChar c) const
{
    const Position* p = at(pos);
    if (!p)
        return false;
    if (p->kind == 0)
        return c == p->literal;
    if (c == u' ')
        return !isRequiredMaskChar(p->kind);
    switch (p->kind) {
    case u'L':
    case u'l':
        return c.isLetter();
    case u'A':
    case u'a':
        return c.isLetter() || isAsciiDigit(c);
    case u'C':
    case u'c':
        return true;
    case u'0':
    case u'9':
        return isAsciiDigit(c);
    case u'#':
        return isAsciiDigit(c) || c == u'+' || c == u'-';
    }
    return false;
}

QChar EditMask::transform(int pos, QChar c) const
{
    const Position* p = at(pos);
    if (!p || p->kind == 0)
        return c;
    switch (p->caseRule) {
    case Case::Upper:
        return c.toUpper();
    case Case::Lower:
        return c.toLower();
    case Case::None:
        break;
    }
    return c;
}

QString EditMask::formatText(const QString& value) const
{
    if (isEmpty())
        return value;
    QString out;
    out.reserve(m_positions.size());
    qsizetype next = 0; // next character of the value (literals not saved)
    for (int pos = 0; pos < m_positions.size(); ++pos) {
        const Position& p = m_positions[pos];
        QChar c;
        if (m_saveLiterals) {
            c = pos < value.size() ? value[pos] : QChar(u' ');
        } else if (p.kind != 0) {
            c = next < value.size() ? value[next] : QChar(u' ');
            ++next;
        }
        if (p.kind == 0)
            out += p.literal;
        else if (c == u' ')
            out += m_blank;
        else
            out += transform(pos, c);
    }
    return out;
}

QChar EditMask::shownAt(const QString& shownText, int pos) const
{
    if (pos >= shownText.size() || shownText[pos] == m_blank)
        return u' ';
    return shownText[pos];
}

QString EditMask::valueFromText(const QString& shownText) const
{
    if (isEmpty())
        return shownText;
    QString out;
    out.reserve(m_positions.size());
    for (int pos = 0; pos < m_positions.size(); ++pos) {
        const Position& p = m_positions[pos];
        if (p.kind != 0)
            out += shownAt(shownText, pos);
        else if (m_saveLiterals)
            out += p.literal;
    }
    if (m_saveLiterals)
        return out;
    qsizetype from = 0;
    qsizetype to = out.size();
    if (m_leadingBlanks) {
        while (from < to && out[from] == u' ')
            ++from;
    } else {
        while (to > from && out[to - 1] == u' ')
            --to;
    }
    if (out.trimmed().isEmpty())
        return {};
    return out.mid(from, to - from);
}

int EditMask::firstInvalidPosition(const QString& shownText) const
{
    for (int pos = 0; pos < m_positions.size(); ++pos) {
        if (isLiteral(pos))
            continue;
        if (!accepts(pos, shownAt(shownText, pos)))
            return pos;
    }
    return -1;
}

int EditMask::firstUnfilledPosition(const QString& shownText) const
{
    for (int pos = 0; pos < m_positions.size(); ++pos) {
        if (!isLiteral(pos) && shownAt(shownText, pos) == u' ')
            return pos;
    }
    return -1;
}

bool EditMask::isComplete(const QString& shownText) const
{
    return firstInvalidPosition(shownText) < 0;
}

QString EditMask::toQtInputMask() const
{
    if (isEmpty())
        return {};
    // Characters with a meaning in Qt's masks; as literals they are escaped.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    QString out;
    Case written = Case::None;
    for (const Position& p : m_positions) {
        if (p.kind == 0) {
            if (qtSpecial.contains(p.literal))
                out += u'\\';
            out += p.literal;
            continue;
        }
        if (p.caseRule != written) {
            out += p.caseRule == Case::Upper ? u'>' : p.caseRule == Case::Lower ? u'<' : u'!';
            written = p.caseRule;
        }
        switch (p.kind) {
        case u'L': out += u'A'; break;
        case u'l': out += u'a'; break;
        case u'A': out += u'N'; break;
        case u'a': out += u'n'; break;
        case u'C': out += u'X'; break;
        case u'c': out += u'x'; break;
        case u'0': out += u'9'; break;
        case u'9': out += u'0'; break;
        case u'#': out += u'#'; break;
        }
    }
    return out + u';' + m_blank;
}

QString EditMask::formatMaskText(const QString& maskString, const QString& value)
{
    return EditMask(maskString).formatText(value);
}

} // namespace vemo
