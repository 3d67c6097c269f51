#pragma once
// The application's printers: the installed printers' names and the
// application's current printer, the one every print of the program goes to
// (reports, the preview's print button, the packages' print modes) unless a
// report names a printer of its own. The printer chooser sets it.

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

namespace vemo {

// The names of the installed printers, in the platform's order.
QStringList PrinterNames();
// The index in PrinterNames() of the application's current printer: the one
// chosen last while it is still installed, else the system's default printer;
// -1 when there is none.
int PrinterIndex();
// Makes PrinterNames()[index] the current printer (-1: the default printer).
void SetPrinterIndex(int index);
// The current printer's name; empty when there is none.
QString CurrentPrinterName();

// Points the printer at the named printer, or at the application's current
// printer when the name is empty (the system's default when there is none).
void SelectPrinter(QPrinter& printer, const QString& name = QString());
// What the user is told when a print cannot start on printerName (empty:
// not known): no printer installed, or that one unavailable, and what to do.
QString PrinterUnavailableMessage(const QString& printerName);
// The same trouble told in a preview, whose document can be kept as a PDF
// instead: asks whether to save it.
QString PrinterUnavailableQuestion(const QString& printerName);

// Replaces the source of the installed printers' names, of the default one
// and of the way a printer is pointed at one of them (for machines without a
// print system, tests: a source may send each printer's output to a PDF
// file); empty functions bring the system's back.
struct PrinterSource {
    std::function<QStringList()> names;
    std::function<QString()> defaultName;
    std::function<void(QPrinter&, const QString&)> select;
};
void SetPrinterSource(PrinterSource source);
void SetPrinterSource(std::function<QStringList()> names, std::function<QString()> defaultName);

} // namespace vemo
