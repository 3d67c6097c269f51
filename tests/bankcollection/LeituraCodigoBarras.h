#pragma once
// The barcode of a slip as an independent reader sees it: the PDF page
// rendered by poppler (pdftoppm, 300 dpi) and read by zbar (interleaved 2 of
// 5); ./vemo installs both.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

namespace vemo::test {

// What zbar reads in a picture file: "I2/5:<digits>" lines.
inline QString leCodigoBarrasImagem(const QString& png)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty()) {
        ADD_FAILURE() << "zbarimg (zbar-tools) is needed; ./vemo installs it";
        return {};
    }
    QProcess zbar;
    zbar.start(zbarimg, {QStringLiteral("-q"), QStringLiteral("-Sdisable"), QStringLiteral("-Si25.enable"), png});
    EXPECT_TRUE(zbar.waitForFinished(60000));
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

// What zbar reads in the first page of a PDF file rendered at 300 dpi.
inline QString leCodigoBarras(const QString& pdf)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        ADD_FAILURE() << "pdftoppm (poppler-utils) is needed; ./vemo installs it";
        return {};
    }
    const QString base = pdf + QStringLiteral("-pagina");
    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), pdf, base});
    EXPECT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    return leCodigoBarrasImagem(base + QStringLiteral(".png"));
}

} // namespace vemo::test
