#pragma once
// The printer chooser, and the application's current printer that it sets.
//
// The opener creates the form, shows it through ShowModal, reads
// CmbImpressoras->currentIndex() (an index into PrinterNames()) when the
// result is mrOk, and releases the form. Confirm makes the chosen printer the
// application's current printer; Cancel gives mrCancel. With no printer
// installed Confirm is disabled.

#include "platform/ui/FormBase.h"

#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace vemo {

// --- The application's printers -------------------------------------------------------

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
// Replaces the source of the installed printers' names and of the default
// one (for machines without a print system, tests); an empty function
// brings the system's back.
void SetPrinterSource(std::function<QStringList()> names, std::function<QString()> defaultName);

// --- The chooser -----------------------------------------------------------------------

class TFrmPrintSetup : public FormBase {
    Q_OBJECT
public:
    explicit TFrmPrintSetup(QWidget* parent = nullptr);

    QLabel* LbImpressoras;
    QComboBox* CmbImpressoras;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    // The one click handler of both buttons.
    void BtnOkClick(QObject* Sender);

protected:
    void FormShow() override;
};

} // namespace vemo
