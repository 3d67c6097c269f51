#pragma once
// Lengths of the report engine.
//
// Positions and sizes of pages, bands and controls are report pixels: 1/96
// inch, the grid of the forms the documents were drawn on, so the heights and
// widths the documents give (a band 260 high, a memo 583 wide) are used as
// they stand. Documents that give millimetres convert with FromMm (1 mm =
// 3.78 report pixels); pen widths given in points convert with FromPt.

namespace vemo {

constexpr double kReportDpi = 96.0;

constexpr double FromMm(double millimetres)
{
    return millimetres * kReportDpi / 25.4;
}

constexpr double ToMm(double pixels)
{
    return pixels * 25.4 / kReportDpi;
}

constexpr double FromPt(double points)
{
    return points * kReportDpi / 72.0;
}

} // namespace vemo
