#pragma once
// The fixed explanatory texts of the PPRA base document, page by page
// (pages 6 to 28): headings, justified paragraphs and ruled tables that
// restate the regulatory norms NR-5, NR-6, NR-9, NR-15 and NR-23.

#include <QList>
#include <QString>

namespace vemo::packs {

struct ItemTexto {
    enum Tipo { Titulo, Subtitulo, Paragrafo, Tabela, Ficha };
    Tipo tipo;
    // A table: rows separated by "\n", cells by "|"; the first row is the
    // heading. A model sheet: the same, with the rows after the heading
    // printed empty as many times as the number after "#" in the last line.
    QString texto;
};

// Pages 6 to 28 in order (23 pages).
const QList<QList<ItemTexto>>& fTextosPPRABase();

// The client's declaration on the signature page.
extern const QString kDeclaracaoClientePPRA;

} // namespace vemo::packs
