/*
 * Adds a calendar popup and date-aware storing to DBEdit. A clicked day goes through SetDate to
 * storeDate; typed text arrives in assignText, which uses storeDate when a DateTime field has a
 * time to keep and DBEdit's own path otherwise.
 */
#include "DBDateEdit.h"

#include "FieldLink.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Format.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QStyle>
#include <QVBoxLayout>

namespace vemo {

DBDateEdit::DBDateEdit(QWidget* parent)
    : DBEdit(parent), m_popup(new QFrame(this, Qt::Popup)), m_calendar(new QCalendarWidget(m_popup))
{
    setFallbackEditMask(QStringLiteral("!99/99/9999;1; "));

    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        m_popup->hide();
        SetDate(date);
    });

    QAction* button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(button, &QAction::triggered, this, &DBDateEdit::ShowCalendar);
}

QDate DBDateEdit::Date() const
{
    const Field* f = field();
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

void DBDateEdit::SetDate(const QDate& date)
{
    link()->write([&](Field& f) { storeDate(f, date); });
    // Runs whether or not the write succeeded, so the edit shows what the field holds and a
    // half-typed text is dropped.
    refresh();
}

void DBDateEdit::ShowCalendar()
{
    const QDate date = Date();
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

void DBDateEdit::storeDate(Field& field, const QDate& date)
{
    // Choosing 05/03/2026 for a DateTime field holding 14:30 stores that day at 14:30; a NULL
    // DateTime field has no time to keep and gets the date alone.
    if (!date.isValid())
        field.Clear();
    else if (field.DataType() == FieldType::DateTime && !field.IsNull())
        field.SetValue(makeDateTime(date, field.AsTime()));
    else
        field.SetValue(date);
}

void DBDateEdit::assignText(Field& field, const QString& value)
{
    // A DateTime field keeps its time when a date alone is typed.
    if (field.DataType() == FieldType::DateTime && !field.IsNull() && !field.OnSetText) {
        // A text that is no date falls through to DBEdit, where SetText deals with it. Fields with
        // an OnSetText handler skip this branch so that the handler gets the typed text.
        if (const auto date = strToDate(value)) {
            storeDate(field, *date);
            return;
        }
    }
    DBEdit::assignText(field, value);
}

} // namespace vemo

#include "moc_DBDateEdit.cpp"
