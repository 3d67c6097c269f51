/*
 * Builds the printer dialog in code and refills its list each time FormShow runs, so the choices
 * match what PrinterNames() returns at that moment. Both buttons go to one handler, which tells
 * them apart by the sender. The current printer changes only on the confirm path, just before the
 * form ends with its result.
 */
#include "UPrintSetup.h"

#include "UUtilitarios.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

TFrmPrintSetup::TFrmPrintSetup(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmPrintSetup"));
    SetCaption(QStringLiteral("Seleção de Impressora"));

    LbImpressoras = new QLabel(QStringLiteral("Selecione a Impressora"), this);
    LbImpressoras->setObjectName(QStringLiteral("LbImpressoras"));
    CmbImpressoras = new QComboBox(this);
    CmbImpressoras->setObjectName(QStringLiteral("CmbImpressoras"));
    CmbImpressoras->setMinimumWidth(320);
    LbImpressoras->setBuddy(CmbImpressoras);
    pIgnoraDigitacao(CmbImpressoras);

    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Buttons in a Qt dialog are auto-default; with that off, Enter still goes to Confirm while
    // Cancel has the focus.
    BtnCancelar->setAutoDefault(false);
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(BtnOk); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { BtnOkClick(BtnCancelar); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbImpressoras);
    layout->addWidget(CmbImpressoras);
    layout->addLayout(buttons);
}

void TFrmPrintSetup::FormShow()
{
    CursorEspera cursor;
    CmbImpressoras->clear();
    CmbImpressoras->addItems(PrinterNames());
    // Must follow addItems, as the index points into that list. With -1 nothing is selected, the
    // text is empty and Confirm stays disabled.
    CmbImpressoras->setCurrentIndex(PrinterIndex());
    BtnOk->setEnabled(!CmbImpressoras->currentText().isEmpty());
}

void TFrmPrintSetup::BtnOkClick(QObject* Sender)
{
    if (Sender == BtnOk) {
        // Rows follow PrinterNames(), so the row is the printer index.
        SetPrinterIndex(CmbImpressoras->currentIndex());
        done(mrOk);
    } else {
        done(mrCancel);
    }
}

} // namespace vemo

#include "moc_UPrintSetup.cpp"
