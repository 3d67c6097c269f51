#pragma once
// The text of a PDF file (poppler's pdftotext), one entry a page, blanks
// folded.

#include <QProcess>
#include <QString>
#include <QStringList>

inline QStringList PaginasPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    for (QString& t : paginas)
        t = t.simplified();
    return paginas;
}
