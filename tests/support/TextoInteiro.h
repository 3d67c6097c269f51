#pragma once
// A text printed whole: the lines a control printed, joined, are the whole
// text, and none of them lies over another text or picture of its page.

#include "platform/report/ReportPage.h"

#include <QStringList>

#include <gtest/gtest.h>

// The text a control prints, its lines joined, is the whole text expected,
// and every line of it is clear of the page's other texts and pictures.
inline void confereTextoInteiro(const QList<vemo::ReportPage>& paginas, const QString& controle, const QString& esperado)
{
    QStringList textos;
    for (const vemo::ReportPage& p : paginas)
        for (const vemo::PageItem* l : p.ItemsOf(controle)) {
            textos << l->text;
            EXPECT_LE(l->rect.bottom(), p.size.height()) << "page " << p.number;
            for (const vemo::PageItem& outro : p.items) {
                if (outro.name == controle || (outro.kind != vemo::PageItemKind::Text && outro.kind != vemo::PageItemKind::Image)
                    || (outro.kind == vemo::PageItemKind::Text && outro.text.trimmed().isEmpty()))
                    continue;
                const QRectF comum = l->rect.intersected(outro.rect);
                EXPECT_FALSE(comum.width() > 0.5 && comum.height() > 0.5)
                    << "page " << p.number << ": \"" << l->text.toStdString() << "\" over " << outro.name.toStdString()
                    << " \"" << outro.text.toStdString() << "\"";
            }
        }
    EXPECT_EQ(textos.join(u' ').simplified(), esperado.simplified()) << controle.toStdString();
}

