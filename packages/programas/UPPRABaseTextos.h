#pragma once
// The fixed explanatory texts of the PPRA base document, page by page
// (pages 6 to 28): headings, justified paragraphs and ruled tables that
// restate the regulatory norms NR-5, NR-6, NR-9, NR-15 and NR-23.

#include "UPPRAComum.h"

#include <QList>
#include <QString>

namespace vemo::packs {

// Pages 6 to 28 in order (23 pages).
const QList<QList<ItemTexto>>& fTextosPPRABase();

// The client's declaration on the signature page.
extern const QString kDeclaracaoClientePPRA;

} // namespace vemo::packs
