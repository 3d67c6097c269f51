#pragma once
// System data: the page number, "n de m" (the page and the report's page
// total), the date, the time or the report title, after a fixed Text
// ("Página " before "n de m" prints "Página 2 de 5").
//
// The total is known only when the pass ends: the text handed to OnPrint
// holds kPageTotalMark in its place, and the engine puts the total there
// afterwards. A handler that builds its own text from PageNumber and a total
// of an earlier pass (the report's Tag) needs no mark.

#include "TextControl.h"

namespace vemo {

enum class SysDataKind : quint8 { PageNumber, PageNumberOfTotal, Date, Time, DateTime, ReportTitle };

class ReportSysData : public TextControl {
    Q_OBJECT
public:
    explicit ReportSysData(Band* band);

    SysDataKind Data() const { return m_data; }
    void SetData(SysDataKind data) { m_data = data; }
    // Printed before the value.
    QString Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    // The page number of the current print.
    int PageNumber() const { return m_pageNumber; }

protected:
    QString ControlText(const PrintContext& ctx) const override;

private:
    SysDataKind m_data = SysDataKind::PageNumber;
    QString m_text;
    mutable int m_pageNumber = 0;
};

} // namespace vemo
