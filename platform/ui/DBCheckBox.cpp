/*
 * Shows a field as a tick and writes one of two configured texts back on a click. refresh maps the
 * field to a check state through holds, on dataChanged and after the setters; nextCheckState goes
 * the other way through the link.
 */
#include "DBCheckBox.h"

#include "FieldLink.h"
#include "platform/data/ClientDataSet.h"

namespace vemo {

DBCheckBox::DBCheckBox(QWidget* parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), DataAwareControl(this)
{
    connect(link(), &FieldLink::dataChanged, this, &DBCheckBox::refresh);
    refresh();
}

void DBCheckBox::SetValueChecked(const QString& value)
{
    m_valueChecked = value;
    refresh();
}

void DBCheckBox::SetValueUnchecked(const QString& value)
{
    m_valueUnchecked = value;
    refresh();
}

void DBCheckBox::SetReversed(bool reversed)
{
    // Replaces both texts, including values given earlier through the single setters.
    m_valueChecked = reversed ? QStringLiteral("1") : QStringLiteral("0");
    m_valueUnchecked = reversed ? QStringLiteral("0") : QStringLiteral("1");
    refresh();
}

// Whether the field holds the value given as text, compared in the field's
// own type ("1" matches the integer 1 and the boolean true).
bool DBCheckBox::holds(const Field& field, const QString& value) const
{
    const QVariant current = field.Value();
    if (!current.isValid() || current.isNull())
        return false;
    bool ok = true;
    // A text that does not convert to the field's type clears ok and so matches nothing.
    const QVariant wanted = coerceValue(value, field.DataType(), &ok);
    return ok && wanted.isValid() && wanted == coerceValue(current, field.DataType());
}

void DBCheckBox::refresh()
{
    const Field* f = field();
    Qt::CheckState state = Qt::PartiallyChecked;
    if (!f)
        state = Qt::Unchecked;
    else if (holds(*f, m_valueChecked))
        state = Qt::Checked;
    else if (holds(*f, m_valueUnchecked))
        state = Qt::Unchecked;
    // The third state is on only while the field holds neither value.
    setTristate(state == Qt::PartiallyChecked);
    setCheckState(state);
}

void DBCheckBox::nextCheckState()
{
    // Partially checked or cleared becomes ticked; ticked becomes cleared.
    const bool tick = checkState() != Qt::Checked;
    const QString value = tick ? m_valueChecked : m_valueUnchecked;
    // The base class is not called, so the box changes only through refresh after a successful
    // write; a refused write leaves the old tick.
    if (link()->write([&](Field& f) { f.SetText(value); }))
        refresh();
}

} // namespace vemo

#include "moc_DBCheckBox.cpp"
