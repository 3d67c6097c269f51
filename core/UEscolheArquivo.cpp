#include "UEscolheArquivo.h"

#include "platform/ui/Dialogs.h"

#include <QFileDialog>

namespace vemo {

QString fEscolheArquivo(QWidget* Pai, const QString& sTitulo, const QString& sFiltro)
{
    QFileDialog dialogo(Pai, sTitulo, QString(), sFiltro);
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (ShowModal(&dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().first();
}

} // namespace vemo
