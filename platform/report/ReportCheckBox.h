#pragma once
// A printed check box: a frame, crossed by its diagonals when Checked.

#include "ReportControl.h"

namespace vemo {

class ReportCheckBox : public ReportControl {
    Q_OBJECT
public:
    explicit ReportCheckBox(Band* band);

    bool Checked() const { return m_checked; }
    void SetChecked(bool on) { m_checked = on; }

    void Print(PrintContext& ctx, const QRectF& box) override;

private:
    bool m_checked = false;
};

} // namespace vemo
