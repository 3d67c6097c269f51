#pragma once
// The table of contents of a printed document checked against its pages:
// every line of the contents (the PDF's second page, titled "SUMÁRIO") ends
// with the page where its heading prints, the first page after the contents
// whose text holds the heading; the headings expected are among them.

#include "PdfTexts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

inline void ConfereSumarioPdf(const QString& arquivo, const QStringList& esperados)
{
    const QStringList paginas = PaginasPdf(arquivo);
    ASSERT_GE(paginas.size(), 3) << arquivo.toStdString();
    const QStringList sumario = LinhasPaginaPdf(arquivo, 2);
    const qsizetype inicio = sumario.indexOf(QStringLiteral("SUMÁRIO"));
    ASSERT_GE(inicio, 0) << sumario.join(u'|').toStdString();
    static const QRegularExpression linha(QStringLiteral("^(\\d+(?:\\.\\d+)*\\.? .*) (\\d+)$"));
    QStringList titulos;
    for (qsizetype i = inicio + 1; i < sumario.size(); ++i) {
        const QRegularExpressionMatch m = linha.match(sumario[i]);
        if (!m.hasMatch())
            continue;
        const QString titulo = m.captured(1);
        titulos << titulo;
        int onde = 0;
        for (int p = 2; p < paginas.size() && onde == 0; ++p)
            if (paginas[p].contains(titulo))
                onde = p + 1;
        EXPECT_EQ(m.captured(2).toInt(), onde) << titulo.toStdString() << "; contents: " << sumario.join(u'|').toStdString();
    }
    for (const QString& e : esperados)
        EXPECT_TRUE(titulos.contains(e)) << e.toStdString() << " not in the contents: " << titulos.join(u'|').toStdString();
}
