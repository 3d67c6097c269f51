// VemoQ5: the main program. One copy per user; the splash shows while the
// shared data module checks the release with the release gateway and connects
// to the provider's application server (TDM1::OpenServer), which may instead
// hand over to the updater and end the program.

#include "RegistraForms.h"

#include "core/UAbertura.h"
#include "core/UAplicacao.h"
#include "core/UAppMessage.h"
#include "core/UDM1.h"
#include "core/UEtapasInicio.h"
#include "core/UPrincipal.h"

#include "platform/data/Memory.h"
#include "platform/ui/DateTyping.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/LinkLook.h"

#include <QApplication>
#include <QScreen>

using namespace vemo;

int main(int argc, char** argv)
{
    pEtapaInicio(QStringLiteral("programa"));
    tuneMemoryAllocator();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VemoQ5"));
    InstallTranslations();
    InstallLinkLook();
    InstallDateTyping();

    if (!fIniciaInstanciaUnica(QStringLiteral("VemoQ5"))) {
        MessageRequest aberto;
        aberto.text = QStringLiteral("O Vemo® q5 já está aberto.");
        aberto.plainDialog = true;
        ShowMessage(aberto);
        return 0;
    }
    SetApplicationTitle(QStringLiteral("Vemo® q5"));
    pInstalaAppMessage();
    pRegistraFormsPrograma();

    FrmAbertura = new TFrmAbertura;
    FrmAbertura->show();
    FrmAbertura->repaint();

    auto* dm = new TDM1(&app);
    Guard([dm] { dm->OpenServer(); });

    delete FrmAbertura;
    FrmAbertura = nullptr;
    if (fAplicacaoTerminada())
        return 0;
    // The main window's first show logs the user in; a cancelled login ends
    // the program.
    auto* principal = new TFrmPrincipal;
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        principal->setGeometry(tela->availableGeometry());
    principal->showMaximized();
    const int codigo = app.exec();
    delete principal;
    return codigo;
}
