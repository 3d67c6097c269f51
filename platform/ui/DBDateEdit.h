#pragma once
// A data-aware date edit with a calendar popup, bound to a Date or DateTime
// field.
//
// It is a data-aware edit typed through the date mask "!99/99/9999;1; " (or the
// field's own mask), so a NULL date shows the empty mask and an unfilled mask
// stores NULL. A date that does not exist ("31/02/2026") is reported when the
// edit is left, with the dataset's own message ("'31/02/2026' is not a valid
// date"), through the event guard. The calendar button beside the text opens a
// month calendar; the day clicked is stored at once. A DateTime field keeps
// its time of day when only the date is typed or chosen.

#include "DBEdit.h"

#include <QDate>

class QCalendarWidget;
class QFrame;

namespace vemo {

class DBDateEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    // The field's date; invalid when NULL.
    QDate Date() const;
    // Puts the dataset in edit and stores the date (invalid: NULL).
    void SetDate(const QDate& date);

    // Opens the calendar on the field's date (today when NULL).
    void ShowCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }

protected:
    void assignText(Field& field, const QString& value) override;

private:
    void storeDate(Field& field, const QDate& date);

    QFrame* m_popup;
    QCalendarWidget* m_calendar;
};

} // namespace vemo
