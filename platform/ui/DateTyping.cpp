#include "DateTyping.h"

#include "Messages.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QValidator>

namespace vemo {

namespace {

// A place of the text that holds a digit, or the blank of an erased one.
bool digitPlace(const QString& text, int i)
{
    return i >= 0 && i < text.size() && (text.at(i).isDigit() || text.at(i) == u' ');
}

QLineEdit* lineOf(QDateEdit* edit)
{
    return edit->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// Shows the text typed as it is, the cursor at the place given: the edit's
// own reading of its text would put a date half typed (35/12/2026, a digit
// erased) back to the date it holds, so it is not told. A whole date typed is
// given to the edit by its caller.
void showTyped(QLineEdit* line, const QString& text, int cursor)
{
    const QSignalBlocker quiet(line);
    if (line->text() != text) {
        const QValidator* validator = line->validator();
        line->setValidator(nullptr);
        line->setText(text);
        line->setValidator(validator);
    }
    line->setCursorPosition(cursor);
}

// The date an edit held when its typing began.
constexpr char kTypingFrom[] = "vemoDateTypingFrom";

bool withinRange(const QDateEdit* edit, const QDate& date)
{
    return date.isValid() && date >= edit->minimumDate() && date <= edit->maximumDate();
}

} // namespace

bool EndDateTyping(QDateEdit* edit)
{
    QLineEdit* line = lineOf(edit);
    if (!line || edit->isReadOnly())
        return false;
    const QDate before = edit->property(kTypingFrom).toDate();
    edit->setProperty(kTypingFrom, QVariant());
    const QString text = line->text();
    const QString shown = edit->date().toString(edit->displayFormat());
    if (text == shown || (!edit->specialValueText().isEmpty() && text == edit->specialValueText()))
        return false;
    const TypedDate typed = ReadTypedDate(text, edit->displayFormat());
    if (withinRange(edit, typed.date)) {
        edit->setDate(typed.date);
        return false;
    }
    // Nothing of the typing stays: the date of before it, as it shows.
    if (before.isValid())
        edit->setDate(before);
    line->setText(edit->date().toString(edit->displayFormat()));
    MsgBox(DateNotExistMessage(text));
    return true;
}

namespace {

bool ownTyping(const QDateEdit* edit)
{
    return edit->property(kOwnDateTyping).toBool();
}

class Typing : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type != QEvent::KeyPress && type != QEvent::FocusOut)
            return false;
        auto* edit = qobject_cast<QDateEdit*>(o);
        if (!edit && qobject_cast<QLineEdit*>(o))
            edit = qobject_cast<QDateEdit*>(o->parent());
        if (!edit || ownTyping(edit) || edit->isReadOnly())
            return false;
        if (type == QEvent::FocusOut) {
            // The calendar taking the focus ends no typing.
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
                EndDateTyping(edit);
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return EndDateTyping(edit);
        return TypeIntoDateEdit(edit, key);
    }
};

} // namespace

DateTypingStep TypeDateDigit(const QString& text, int cursor, QChar digit)
{
    int i = qMax(0, cursor);
    while (i < text.size() && !digitPlace(text, i))
        ++i;
    if (i >= text.size())
        return {text, int(text.size())};
    QString typed = text;
    typed[i] = digit;
    int next = i + 1;
    while (next < typed.size() && !digitPlace(typed, next))
        ++next;
    return {typed, next};
}

DateTypingStep EraseDateDigit(const QString& text, int cursor)
{
    int i = qMin(cursor, int(text.size())) - 1;
    while (i >= 0 && !digitPlace(text, i))
        --i;
    if (i < 0)
        return {text, 0};
    QString erased = text;
    erased[i] = u' ';
    return {erased, i};
}

TypedDate ReadTypedDate(const QString& text, const QString& format)
{
    TypedDate typed;
    typed.empty = true;
    for (const QChar c : text)
        typed.empty = typed.empty && !c.isDigit();
    if (!typed.empty && !text.contains(u' '))
        typed.date = QDate::fromString(text, format);
    return typed;
}

QString DateNotExistMessage(const QString& typed)
{
    return QStringLiteral("A data %1 não existe. Digite uma data válida (dia/mês/ano).").arg(typed.trimmed());
}

bool TypeIntoDateEdit(QDateEdit* edit, QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QLineEdit* line = lineOf(edit);
    if (!line)
        return false;
    const QString text = key->text();
    const bool digit = text.size() == 1 && text.at(0).isDigit();
    const bool erase = key->key() == Qt::Key_Backspace;
    // A separator typed is skipped: the cursor passed it with the digit before.
    const bool separator = text.size() == 1 && !digit && text.at(0) != u' ' && line->text().contains(text.at(0));
    bool places = false;
    for (int i = 0; i < line->text().size() && !places; ++i)
        places = digitPlace(line->text(), i);
    if ((!digit && !erase && !separator) || !places)
        return false;
    if (separator) {
        key->accept();
        return true;
    }
    if (!edit->property(kTypingFrom).isValid())
        edit->setProperty(kTypingFrom, edit->date());
    const int cursor = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const DateTypingStep step = digit ? TypeDateDigit(line->text(), cursor, key->text().at(0))
                                      : EraseDateDigit(line->text(), line->hasSelectedText()
                                                                         ? cursor + int(line->selectedText().size())
                                                                         : cursor);
    // A whole date is the edit's date at once; the edit shows it as typed.
    const TypedDate typed = ReadTypedDate(step.text, edit->displayFormat());
    if (withinRange(edit, typed.date) && typed.date != edit->date())
        edit->setDate(typed.date);
    showTyped(line, step.text, step.cursor);
    key->accept();
    return true;
}

void InstallDateTyping()
{
    static QPointer<Typing> installed;
    if (installed || !qApp)
        return;
    installed = new Typing(qApp);
    qApp->installEventFilter(installed);
}

} // namespace vemo
