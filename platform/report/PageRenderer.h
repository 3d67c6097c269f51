#pragma once
// Drawing prepared pages: on a painter (the preview), into an image, on a
// printer and into a PDF file. Every device draws the same laid-out items,
// scaled from report pixels to its resolution.

#include "ReportPage.h"

#include <QImage>
#include <QList>
#include <QString>

class QPainter;
class QPrinter;

namespace vemo {

// Draws the page on the painter, scale device pixels per report pixel, on top
// of the painter's current transform.
void RenderPage(QPainter& painter, const ReportPage& page, double scale);

// The page as an image at the given resolution, on white.
QImage RenderPageImage(const ReportPage& page, double dpi = 96);

// Writes the pages as one PDF file, at the given resolution, replacing the
// file only when the whole document was written. No pages give one blank page.
void WritePdf(const QList<ReportPage>& pages, const QString& path, const QString& title, int dpi = 300);

// Prints the pages on the printer as one job named by the title.
void PrintPages(const QList<ReportPage>& pages, QPrinter& printer, const QString& title);

} // namespace vemo
