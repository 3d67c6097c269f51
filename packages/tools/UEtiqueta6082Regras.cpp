/*
 * Drops repeated and out-of-range positions, then deals employee indexes in order, opening a sheet
 * only while employees remain; zero employees give no sheets.
 */
#include "packages/tools/UEtiqueta6082Regras.h"

#include <algorithm>

namespace vemo::packs {

QList<QVector<int>> fFolhasEtiquetas6082(const QList<int>& PosicoesEscolhidas, int iFuncionarios)
{
    QList<int> escolhidas;
    for (const int p : PosicoesEscolhidas)
        if (p >= 1 && p <= kEtiquetasFolha6082 && !escolhidas.contains(p))
            escolhidas << p;
    std::sort(escolhidas.begin(), escolhidas.end());
    const bool todas = escolhidas.isEmpty() || escolhidas.size() == kEtiquetasFolha6082;
    QList<QVector<int>> folhas;
    int proximo = 0;
    bool primeira = true;
    while (proximo < iFuncionarios) {
        QVector<int> folha(kEtiquetasFolha6082, -1);
        for (int p = 1; p <= kEtiquetasFolha6082 && proximo < iFuncionarios; ++p) {
            // Positions 3 and 5 with 4 employees: sheet one gets 0 at 3 and 1 at 5, sheet two gets
            // 2 at 1 and 3 at 2.
            if (primeira && !todas && !escolhidas.contains(p))
                continue;
            folha[p - 1] = proximo++;
        }
        folhas << folha;
        primeira = false;
    }
    return folhas;
}

} // namespace vemo::packs
