#pragma once
// Which employee goes on which label of the 14-label sheets (two columns of
// seven, positions 1 to 14 row by row): with positions chosen (1 to 13 of
// them) the first sheet fills only those, in ascending order, and the later
// sheets every position; with none or all 14 chosen every sheet fills every
// position.

#include <QList>
#include <QVector>

namespace vemo::packs {

constexpr int kEtiquetasFolha6082 = 14;

// One sheet per entry: for each position (index 0 = position 1) the index of
// the employee printed there, or -1 for a blank label.
QList<QVector<int>> fFolhasEtiquetas6082(const QList<int>& PosicoesEscolhidas, int iFuncionarios);

} // namespace vemo::packs
