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

// The lines of one page (1-based) as pdftotext lays them out, blanks folded,
// empty lines left out: a right-aligned number stays on its line.
inline QStringList LinhasPaginaPdf(const QString& arquivo, int pagina)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                          QString::number(pagina), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList linhas;
    for (const QString& s : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (!s.trimmed().isEmpty())
            linhas << s.simplified();
    return linhas;
}
