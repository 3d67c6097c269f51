#include "Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace vemo {

namespace {

struct Impressoras {
    PrinterSource source;
    QString current; // chosen by the user; empty: the default printer
};

Impressoras& impressoras()
{
    static Impressoras state;
    return state;
}

QString defaultPrinterName()
{
    const auto& source = impressoras().source.defaultName;
    return source ? source() : QPrinterInfo::defaultPrinterName();
}

} // namespace

QStringList PrinterNames()
{
    const auto& source = impressoras().source.names;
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

void SelectPrinter(QPrinter& printer, const QString& name)
{
    const QString chosen = name.isEmpty() ? CurrentPrinterName() : name;
    if (const auto& select = impressoras().source.select) {
        select(printer, chosen);
        return;
    }
    if (!chosen.isEmpty())
        printer.setPrinterName(chosen);
}

namespace {

// What keeps a print from starting, as one sentence.
QString printerTrouble(const QString& printerName)
{
    if (PrinterNames().isEmpty())
        return QStringLiteral("Nenhuma impressora está instalada neste computador.");
    const QString which = printerName.isEmpty() ? QStringLiteral("A impressora escolhida")
                                                : QStringLiteral("A impressora \"%1\"").arg(printerName);
    return which + QStringLiteral(" não está disponível.");
}

} // namespace

QString PrinterUnavailableMessage(const QString& printerName)
{
    if (PrinterNames().isEmpty())
        return printerTrouble(printerName)
               + QStringLiteral(" Instale uma impressora no sistema e tente imprimir de novo, ou visualize o documento e "
                                "salve-o em PDF.");
    return printerTrouble(printerName)
           + QStringLiteral(" Verifique se ela está ligada e instalada, ou escolha outra impressora, e tente imprimir "
                            "de novo.");
}

QString PrinterUnavailableQuestion(const QString& printerName)
{
    return printerTrouble(printerName) + QStringLiteral(" Deseja salvar o documento em PDF?");
}

void SetPrinterSource(PrinterSource source)
{
    impressoras().source = std::move(source);
}

void SetPrinterSource(std::function<QStringList()> names, std::function<QString()> defaultName)
{
    SetPrinterSource(PrinterSource{std::move(names), std::move(defaultName), {}});
}

} // namespace vemo
