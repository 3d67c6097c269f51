#pragma once
// A commercial document's preview as the user saves it: the print button
// clicked, the preview pictured (VEMO_CAPTURAS) and saved as PDF with its
// "Salvar", the PDF's text read back.

#include "config/PercursoTestSupport.h"
#include "platform/report/ReportPreview.h"
#include "support/PdfTexts.h"

#include <QFile>
#include <QFileDialog>
#include <QPushButton>

namespace vemo::test {

// Clicks the button; the preview it shows is pictured as sNome in sPasta and
// saved as sPdf: the PDF's pages' text (empty when no preview was shown).
// Nothing else is shown on the way.
inline QString fPreviaSalva(QPushButton* Botao, const QString& sPdf, const char* sPasta, const char* sNome,
                            vemo::testing::MessageLog& log)
{
    QString texto;
    QFile::remove(sPdf);
    ModalScope janela([&](QDialog* d) {
        // "Salvar" of the preview: the file chosen in its dialog.
        if (auto* arquivo = qobject_cast<QFileDialog*>(d)) {
            arquivo->selectFile(sPdf);
            return int(mrOk);
        }
        auto* v = qobject_cast<ReportPreview*>(d);
        if (!v)
            return int(mrCancel);
        captura(v, sPasta, sNome);
        auto* salvar = v->findChild<QPushButton*>(QStringLiteral("BtnSalvar"));
        EXPECT_TRUE(salvar->isVisibleTo(v)) << "every document previewed can be saved as PDF";
        salvar->click();
        texto = PaginasPdf(sPdf).join(u' ');
        return int(mrCancel);
    });
    log.clear();
    Botao->click();
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    return texto;
}

} // namespace vemo::test
