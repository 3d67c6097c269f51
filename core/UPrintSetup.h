#pragma once
// The printer chooser, which sets the application's current printer
// (platform/report/Printers.h): the printer that reports, the preview's print
// and the packages' print modes use from then on.
//
// The opener creates the form, shows it through ShowModal, reads
// CmbImpressoras->currentIndex() (an index into PrinterNames()) when the
// result is mrOk, and releases the form. Confirm makes the chosen printer the
// application's current printer; Cancel gives mrCancel. With no printer
// installed Confirm is disabled.

#include "platform/report/Printers.h"
#include "platform/ui/FormBase.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vemo {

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
