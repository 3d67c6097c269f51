#pragma once
// Edit masks of text fields and masked edits: "99.999.999/9999-99;0; ",
// "(99)9999-9999;0;_", "!99/99/9999;1; ".
//
// A mask string has up to three sections split by ';':
//   1. the mask;
//   2. '0' when the stored value leaves the literal characters out; '1' or
//      absent when it keeps them;
//   3. the character shown in positions not yet filled (absent: '_').
//
// Mask characters, each one position unless noted:
//   L letter, required        l letter, optional
//   A letter or digit, req.   a letter or digit, optional
//   C any character, req.     c any character, optional
//   0 digit, required         9 digit, optional
//   # digit, '+' or '-', optional
//   : /  literal separators   _ a literal blank (space)
//   \x   x as a literal
//   >    upper-case what follows, until '<' or '<>'
//   <    lower-case what follows;  <> no case change
//   !    leading blanks: an unfilled stored value loses its blanks on the
//        left instead of the right
// Case marks, '!' and '\' take no position; any other character is a literal.

#include <QChar>
#include <QList>
#include <QString>

namespace vemo {

class EditMask {
public:
    explicit EditMask(const QString& maskString = {});

    // True when the mask has no positions (no mask: texts pass unchanged).
    bool isEmpty() const { return m_positions.isEmpty(); }
    // The mask string as given, with its sections.
    QString mask() const { return m_maskString; }
    bool saveLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    int length() const { return int(m_positions.size()); }

    // Per position (0-based; out of range: not literal, not required,
    // accepts nothing, no case change).
    bool isLiteral(int pos) const;
    QChar literalAt(int pos) const; // the literal, or a null QChar
    bool isRequired(int pos) const;
    // Whether the position may hold c: a literal position only its literal; an
    // optional position also a blank ' '.
    bool accepts(int pos, QChar c) const;
    // c with the position's case rule applied.
    QChar transform(int pos, QChar c) const;

    // The text a masked edit shows for a stored value. Without saved
    // literals the value's characters fill the editable positions in order
    // (a ' ' leaves its position unfilled); with saved literals the value
    // lies over the mask position by position and literal positions show
    // the literal. Unfilled positions show the blank character.
    QString formatText(const QString& value) const;
    // The value to store for what a masked edit shows: blank characters
    // become spaces; without saved literals the literals are dropped and the
    // trailing blanks trimmed (leading ones with '!'), and an all-blank text
    // gives ""; with saved literals the whole text, literals and spaces kept.
    QString valueFromText(const QString& shownText) const;

    // Whether every required position of the shown text holds an accepted
    // character and no optional position holds a refused one.
    bool isComplete(const QString& shownText) const;
    // The first position that breaks isComplete, -1 when there is none.
    int firstInvalidPosition(const QString& shownText) const;
    // The first editable position of the shown text not filled yet (showing
    // the blank character or a space), -1 when every one is filled.
    int firstUnfilledPosition(const QString& shownText) const;

    // The same mask in QLineEdit::setInputMask form (always with the blank
    // character after ';'); empty for an empty mask.
    QString toQtInputMask() const;

    static QString formatMaskText(const QString& maskString, const QString& value);

private:
    enum class Case : quint8 { None, Upper, Lower };
    struct Position {
        char16_t kind = 0; // the mask character of an editable position; 0 for a literal
        QChar literal;
        Case caseRule = Case::None;
    };

    const Position* at(int pos) const;
    // The character of the shown text at an editable position, with the
    // blank character (and a missing character) read as ' '.
    QChar shownAt(const QString& shownText, int pos) const;

    QString m_maskString;
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
    bool m_leadingBlanks = false;
    QList<Position> m_positions;
};

} // namespace vemo
