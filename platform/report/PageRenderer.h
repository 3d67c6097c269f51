#pragma once
// Drawing prepared pages: on a painter (the preview), into an image, on a
// printer, into a PDF file and into a saved-report file. Every device draws
// the same laid-out items, scaled from report pixels to its resolution.

#include "ReportPage.h"

#include <QImage>
#include <QList>
#include <QPicture>
#include <QSizeF>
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

// The saved-report file: the prepared pages as recorded drawings (QPicture, in
// report pixels), each with its number and paper size in millimetres, behind
// a short header. SaveReportPages replaces the file only when the whole
// document was written; file errors raise. LoadReportPages reads such a file
// back and raises when it is not one.
struct SavedPage {
    int number = 0;
    QSizeF sizeMm; // orientation applied
    QPicture picture;
};
void SaveReportPages(const QList<ReportPage>& pages, const QString& path);
QList<SavedPage> LoadReportPages(const QString& path);
// A saved page replayed into an image at the given resolution, on white.
QImage RenderSavedPage(const SavedPage& page, double dpi = 96);

} // namespace vemo
