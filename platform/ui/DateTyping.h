#pragma once
// Dates typed at the keyboard into date edits, as their mask shows them.
//
// A date edit shows a whole date laid out by its display format
// ("dd/MM/yyyy", "MM/yyyy"). A digit typed goes over the digit at the cursor
// (a separator is skipped) and the cursor moves on to the next digit, so a
// date is typed digit by digit over an empty or a filled edit; Backspace
// erases the digit before the cursor to a blank. Each whole date typed is the
// edit's date at once. A text left incomplete or naming a day that does not
// exist (31/02/2026) is refused when the typing ends (Enter, leaving the
// edit): the user is told, and the edit holds and shows the date it had
// before the typing again.
//
// Once installed, every date edit of the application types so; an edit that
// handles these keys itself (the record forms' date picker) sets the property
// kOwnDateTyping and uses TypeIntoDateEdit.

#include <QChar>
#include <QDate>
#include <QString>

class QDateEdit;
class QKeyEvent;

namespace vemo {

// The text and the cursor after a key.
struct DateTypingStep {
    QString text;
    int cursor = 0;
};
// A digit typed at the cursor: over the digit there (a separator skipped),
// the cursor on the next digit; past the last digit nothing changes.
DateTypingStep TypeDateDigit(const QString& text, int cursor, QChar digit);
// Backspace: the digit before the cursor (separators skipped) becomes a
// blank and the cursor goes back onto it.
DateTypingStep EraseDateDigit(const QString& text, int cursor);

// What a typed text holds: no digit at all (empty), else the date of the
// format; invalid while a digit is missing or the date does not exist.
struct TypedDate {
    bool empty = false;
    QDate date;
};
TypedDate ReadTypedDate(const QString& text, const QString& format);

// The refusal of a typed date that does not exist, with the text typed.
QString DateNotExistMessage(const QString& typed);

// Applies a digit or Backspace to the edit as typed over its text (a
// separator typed is skipped); a whole date within the edit's range becomes
// its date. False (nothing done) for any other key, and for an edit whose
// text has no digit (a prompt).
bool TypeIntoDateEdit(QDateEdit* edit, QKeyEvent* key);

// Ends the typing of the edit (Enter, leaving it): a whole date in range is
// its date; an incomplete or impossible one is refused with
// DateNotExistMessage and the edit gets the date it had before the typing
// back. True when refused.
bool EndDateTyping(QDateEdit* edit);

// The property of an edit that types its dates itself.
inline constexpr char kOwnDateTyping[] = "vemoOwnDateTyping";

// Installs the typing on the application; more calls change nothing.
void InstallDateTyping();

} // namespace vemo
