// UpdateQ5: installs the release of the installation and starts the main
// program again. One copy per user; the whole work runs before the event loop
// (TDM1::pAtualizaSistema), with the window showing its progress.

#include "UDM1.h"
#include "UPrincipal.h"

#include "core/UAplicacao.h"

#include "platform/data/Memory.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>

using namespace vemo;

int main(int argc, char** argv)
{
    tuneMemoryAllocator();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("UpdateQ5"));
    InstallTranslations();

    if (!fIniciaInstanciaUnica(QStringLiteral("UpdateQ5"))) {
        MessageRequest aberto;
        aberto.text = QStringLiteral("O Vemo® q5 - Update já está aberto.");
        aberto.plainDialog = true;
        ShowMessage(aberto);
        return 0;
    }
    SetApplicationTitle(QStringLiteral("Vemo® q5 - Update"));

    updater::TFrmPrincipal principal;
    principal.show();
    principal.repaint();

    updater::TDM1 dm(fPastaPrograma(), &principal);
    dm.pAtualizaSistema();
    return 0;
}
