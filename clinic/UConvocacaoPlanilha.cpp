#include "UConvocacaoPlanilha.h"

#include "core/UPlanilhaExcel.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace vemo {

bool fGravaPlanilhaConvocacao(const QString& sTitulo, ClientDataSet& Cds, const QString& sArquivo)
{
    return fGravaPlanilhaExcel(sTitulo, Cds, sArquivo);
}

bool fExportaExcelListagemConvocacao(const QString& sTitulo, ClientDataSet& Cds, QWidget* Pai)
{
    QFileDialog dialogo(Pai, QStringLiteral("Salvar em Excel"), QString(), QStringLiteral("Arquivos Excel (*.xlsx)"));
    dialogo.setObjectName(QStringLiteral("DlgSalvarExcel"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("xlsx"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    if (ShowModal(&dialogo) != mrOk || dialogo.selectedFiles().isEmpty())
        return false;
    return fGravaPlanilhaConvocacao(sTitulo, Cds, dialogo.selectedFiles().first());
}

} // namespace vemo
