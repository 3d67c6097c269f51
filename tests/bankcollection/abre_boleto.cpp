// The slip's opener until the finance screens exist: a small window with the
// worked title (bank 001, due 27/11/2007, R$ 1,00) and the slip screen's
// actions: preview, PDF file and print. The printers are one PDF printer
// that writes into the chosen folder.
//
//   abre_boleto [--pasta DIR] [--roteiro] [--banco NNN]
//
// With --banco the title is one of that bank, laid out by the bank's own
// class (the banks' library); without it, by the suites' stand-in bank 001.
//
// With --roteiro it goes through the actions as a user would, on its own:
// the preview, its save button (PDF) and its print button, and saves the
// screen at each step in DIR (run it on a display of 1366x768, Xvfb).

#include "BancosTeste.h"

#include "bankcollection/bancos/bkRegistraBancos.h"

#include "bankcollection/boleto/bkBoleto.h"
#include "platform/data/Errors.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <cstdio>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace vemo;
using namespace vemo::cobranca;

namespace {

void captura(const QString& pasta, const char* nome)
{
    QApplication::processEvents();
    QApplication::processEvents();
    if (QScreen* tela = QGuiApplication::primaryScreen())
        tela->grabWindow(0).save(QDir(pasta).filePath(QString::fromLatin1(nome)));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int i = int(args.indexOf(QStringLiteral("--pasta")));
    const QString pasta = i >= 0 && i + 1 < args.size() ? args[i + 1] : QDir::homePath();
    const bool roteiro = args.contains(QStringLiteral("--roteiro"));
    QDir().mkpath(pasta);

    const int b = int(args.indexOf(QStringLiteral("--banco")));
    const QString banco = b >= 0 && b + 1 < args.size() ? args[b + 1] : QString();
    if (banco.isEmpty())
        test::pRegistraBancosTeste();
    else
        registraBancos();
    if (!banco.isEmpty() && !fClasseBanco(QStringLiteral("TbkBanco") + banco)) {
        std::fprintf(stderr, "abre_boleto: --banco: um dos bancos registrados (%s)\n",
                     qPrintable(fClassesBancoRegistradas().join(QStringLiteral(", "))));
        return 2;
    }
    TbkTitulo titulo;
    test::pTituloExemplo(titulo);
    if (test::kBancosRestantes.contains(banco))
        test::pTituloDosBancosRestantes(titulo, banco);
    else if (!banco.isEmpty())
        test::pTituloDoBanco(titulo, banco);
    titulo.ValorDesconto = Currency::fromInt(10);
    titulo.ValorMulta = Currency::fromInt(2);
    titulo.ValorMoraJuros = Currency::fromRaw(330);
    titulo.UniValorMoraJuros = 1;
    titulo.Tag = 0;

    PrinterSource impressoras;
    impressoras.names = [] { return QStringList{QStringLiteral("Impressora PDF")}; };
    impressoras.defaultName = [] { return QStringLiteral("Impressora PDF"); };
    impressoras.select = [pasta](QPrinter& p, const QString&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QDir(pasta).filePath(QStringLiteral("boleto-impresso.pdf")));
    };
    SetPrinterSource(impressoras);

    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Vemo® q5 - Boleto de teste"));
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(new QLabel(QStringLiteral("Banco: %1\nTítulo: %2 - vencimento %3 - R$ 1,00\nLinha digitável: %4")
                                     .arg(titulo.Cedente.ContaBancaria.Banco.Nome(), titulo.Sacado.Nome, titulo.DataVencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                          titulo.CodigoBarra().LinhaDigitavel())));
    auto* visualizar = new QPushButton(QStringLiteral("Visualizar"));
    auto* pdf = new QPushButton(QStringLiteral("Gerar PDF"));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
    for (QPushButton* b : {visualizar, pdf, imprimir})
        layout->addWidget(b);
    const auto guarda = [&janela](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const Exception& e) {
            QMessageBox::warning(&janela, QStringLiteral("Atenção !"), e.message());
        }
    };
    QObject::connect(visualizar, &QPushButton::clicked, [&] { guarda([&] { Visualizar(titulo); }); });
    QObject::connect(pdf, &QPushButton::clicked, [&] {
        guarda([&] { GerarPDF(titulo, QDir(pasta).filePath(QStringLiteral("boleto.pdf"))); });
    });
    QObject::connect(imprimir, &QPushButton::clicked, [&] { guarda([&] { Imprimir(titulo); }); });
    janela.resize(520, 200);
    janela.show();

    if (roteiro) {
        QTimer::singleShot(300, [&] {
            captura(pasta, "1-abridor.png");
            SetModalResponder([&](QDialog* d) {
                if (auto* preview = qobject_cast<ReportPreview*>(d)) {
                    captura(pasta, "2-visualizar.png");
                    preview->findChild<QPushButton*>(QStringLiteral("BtnSalvar"))->click();
                    preview->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
                    captura(pasta, "4-depois-de-imprimir.png");
                    return int(mrCancel);
                }
                if (auto* arquivo = qobject_cast<QFileDialog*>(d)) {
                    arquivo->selectFile(QDir(pasta).filePath(QStringLiteral("boleto-salvo.pdf")));
                    captura(pasta, "3-salvar.png");
                    return int(mrOk);
                }
                return int(mrCancel);
            });
            visualizar->click();
            SetModalResponder(nullptr);
            pdf->click();
            app.quit();
        });
    }
    return app.exec();
}
