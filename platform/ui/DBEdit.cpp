/*
 * Carries values between a field and a line edit. refresh shows the field and clears m_pending;
 * onTextEdited puts the dataset in edit, sets m_pending and stores at once if the text converts.
 * Other texts wait for commit or for the update-record hook.
 */
#include "DBEdit.h"

#include "FieldLink.h"
#include "MaskEdit.h"
#include "platform/data/ClientDataSet.h"

#include <QKeyEvent>

namespace vemo {

namespace {

constexpr int kDefaultMaxLength = 32767;

// Whether a text can be assigned to the field without a conversion error.
bool converts(const Field& field, const QString& text)
{
    // A field with its own OnSetText handler interprets the text itself, so no conversion is tried
    // for it.
    if (field.OnSetText || text.isEmpty())
        return true;
    bool ok = true;
    coerceValue(text, field.DataType(), &ok);
    return ok;
}

// Whether every editable position of a masked text is unfilled.
bool allBlank(const vemo::EditMask& mask, const QString& shown)
{
    for (int pos = 0; pos < mask.length(); ++pos) {
        // Literals such as the slashes of a date say nothing about filling, and positions past the
        // end of the text count as unfilled.
        if (mask.isLiteral(pos) || pos >= shown.size())
            continue;
        if (shown[pos] != mask.blank() && shown[pos] != u' ')
            return false;
    }
    return true;
}

} // namespace

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DataAwareControl(this)
{
    connect(link(), &FieldLink::dataChanged, this, &DBEdit::refresh);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
    // A post started elsewhere first takes the text still waiting here; a
    // conversion error stops that post.
    link()->setUpdateRecordHook([this] {
        if (!m_pending)
            return;
        if (Field* f = field()) {
            // Assigned directly, not through link()->write, so a conversion error reaches the
            // post; m_pending then stays set.
            assignText(*f, valueText());
            m_pending = false;
        }
    });
}

void DBEdit::setFallbackEditMask(const QString& mask)
{
    m_fallbackMask = mask;
    refresh();
}

void DBEdit::assignText(Field& field, const QString& value)
{
    field.SetText(value);
}

void DBEdit::refresh()
{
    Field* f = field();
    const QString maskString = !f ? QString() : f->EditMask().isEmpty() ? m_fallbackMask : f->EditMask();
    if (maskString != m_mask.mask()) {
        m_mask = vemo::EditMask(maskString);
        setInputMask(m_mask.toQtInputMask());
    }
    if (m_mask.isEmpty())
        setMaxLength(f && f->DataType() == FieldType::String && f->Size() > 0 ? f->Size() : kDefaultMaxLength);

    QString shown;
    if (f) {
        if (!m_mask.isEmpty())
            shown = m_mask.formatText(f->Text());
        else
            shown = hasFocus() ? f->Text() : f->DisplayText();
    }
    m_pending = false;
    // setText moves the cursor to the end, so it is skipped when nothing differs. With a mask the
    // comparison needs displayText, because text() leaves out the blanks.
    if (shown != (m_mask.isEmpty() ? text() : displayText()))
        setText(shown);
}

QString DBEdit::valueText() const
{
    if (m_mask.isEmpty())
        return text();
    const QString shown = displayText();
    const Field* f = field();
    // An unfilled mask ("  /  /    ") means no value for dates and numbers.
    if (f && !isTextType(f->DataType()) && allBlank(m_mask, shown))
        return QString();
    return m_mask.valueFromText(shown);
}

void DBEdit::onTextEdited()
{
    if (!link()->canModify() || !link()->edit()) {
        refresh();
        return;
    }
    // Set before the conversion test, so a text that does not convert yet is remembered.
    m_pending = true;
    const Field* f = field();
    if (f && converts(*f, valueText()))
        store();
}

bool DBEdit::store()
{
    const QString value = valueText();
    if (link()->write([&](Field& f) { assignText(f, value); }))
        m_pending = false;
    return !m_pending;
}

bool DBEdit::commit()
{
    return !m_pending || store();
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Switches an unmasked field from display text to edit text, but never overwrites a text still
    // waiting.
    if (!m_pending)
        refresh();
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A text that cannot be stored stays for the user to correct.
    if (commit())
        refresh();
}

void DBEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    pCursorNaPrimeiraVaga(this, m_mask);
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    // Stored before the base handler emits returnPressed, so its slots find the new value in the
    // field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commit();
    QLineEdit::keyPressEvent(event);
}

} // namespace vemo

#include "moc_DBEdit.cpp"
