#pragma once
// The chart of accounts' codes, shared by the program (the chart's form
// proposes a new entry's code) and VemoServer (which draws it when the
// entry is saved).

#include <QString>

namespace vemo {

// The code as shown: GG, GG.SS, GG.SS.NNN.
QString fCodigoPlanoExibido(const QString& sCodigo);

// The code proposed for a new entry of the level under the parent (empty
// for a group), after the highest code of that level there (empty: none
// yet): the parent's code and the next number in 2 (groups, subgroups) or 3
// (accounts) digits. sErro tells why there is none: the level's numbers are
// used up (99 groups or subgroups, 999 accounts).
struct ProximoCodigo {
    QString sCodigo;
    QString sErro;
};
ProximoCodigo fProximoCodigoPlano(int iNivel, const QString& sPai, const QString& sUltimo);

} // namespace vemo
