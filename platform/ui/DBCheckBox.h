#pragma once
// A data-aware check box.
//
// A ticked box stores ValueChecked and a cleared one ValueUnchecked. By the
// system's convention a yes/no column stores "0" for yes, so the defaults are
// "0" ticked and "1" cleared; SetReversed(true) gives the other kind ("1"
// ticked, "0" cleared). The values are texts converted to the field's type,
// so integer, small-integer, boolean and string fields all work. A NULL or
// any other value shows the box partially checked; a click on it ticks it.

#include "DataAwareControl.h"

#include <QCheckBox>

namespace vemo {

class DBCheckBox : public QCheckBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);

    QString ValueChecked() const { return m_valueChecked; }
    void SetValueChecked(const QString& value);
    QString ValueUnchecked() const { return m_valueUnchecked; }
    void SetValueUnchecked(const QString& value);
    // "1" ticked and "0" cleared when set; the system's "0"/"1" when clear.
    void SetReversed(bool reversed);

protected:
    void nextCheckState() override;

private:
    void refresh();
    bool holds(const Field& field, const QString& value) const;

    QString m_valueChecked = QStringLiteral("0");
    QString m_valueUnchecked = QStringLiteral("1");
};

} // namespace vemo
