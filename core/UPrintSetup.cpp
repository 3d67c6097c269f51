#include "UPrintSetup.h"

#include "UUtilitarios.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

namespace {

struct Impressoras {
    std::function<QStringList()> names;
    std::function<QString()> defaultName;
    QString current; // chosen by the user; empty: the default printer
};

Impressoras& impressoras()
{
    static Impressoras state;
    return state;
}

QString defaultPrinterName()
{
    const auto& source = impressoras().defaultName;
    return source ? source() : QPrinterInfo::defaultPrinterName();
}

} // namespace

QStringList PrinterNames()
{
    const auto& source = impressoras().names;
    return source ? source() : QPrinterInfo::availablePrinterNames();
}

int PrinterIndex()
{
    const QStringList names = PrinterNames();
    const QString& current = impressoras().current;
    if (!current.isEmpty() && names.contains(current))
        return int(names.indexOf(current));
    return int(names.indexOf(defaultPrinterName()));
}

void SetPrinterIndex(int index)
{
    const QStringList names = PrinterNames();
    impressoras().current = index >= 0 && index < names.size() ? names.at(index) : QString();
}

QString CurrentPrinterName()
{
    const int index = PrinterIndex();
    return index >= 0 ? PrinterNames().at(index) : QString();
}

void SetPrinterSource(std::function<QStringList()> names, std::function<QString()> defaultName)
{
    impressoras().names = std::move(names);
    impressoras().defaultName = std::move(defaultName);
}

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
    CmbImpressoras->setCurrentIndex(PrinterIndex());
    BtnOk->setEnabled(!CmbImpressoras->currentText().isEmpty());
}

void TFrmPrintSetup::BtnOkClick(QObject* Sender)
{
    if (Sender == BtnOk) {
        SetPrinterIndex(CmbImpressoras->currentIndex());
        done(mrOk);
    } else {
        done(mrCancel);
    }
}

} // namespace vemo
