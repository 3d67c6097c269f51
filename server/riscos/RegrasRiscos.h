#pragma once
// Rules of the risk groups, risk agents, their exams and the products
// (exams and vaccines) that the server holds whatever a client sends: who
// may deactivate a group or an agent, which codes of the eSocial table stay
// as shipped, who may change an exam's "mandatory in the dismissal exam".
// Plain functions over what a change touches; the providers apply them.

#include "platform/data/DataPacket.h"

#include <QString>
#include <QStringList>

namespace vemo::server {

// What a changed row of a catalogue brings: its state, the columns it
// changes, the logged user (id and kind) and the values the rules read.
struct AlteracaoCatalogo {
    RowState estado = RowState::Unmodified;
    QStringList alterados; // the columns the change writes (every column of an insert)
    int usuario = 0;       // ID_Usuario of the session
    int tipoUsuario = 0;   // 1 supervisor
    // The row's eSocial mark before the change (groups: eSocial, agents:
    // tabeSocial; 0 the eSocial table's row) and after it.
    int eSocialAntes = 1;
    int eSocialDepois = 1;
    int statusDepois = 0;  // Status after the change
};

// The refusal of a change of a risk group (empty: allowed). Groups are base
// data: none is created or removed, a name never changes; only the
// maintenance user deactivates or reactivates one; a group of the eSocial
// table keeps its code.
QString fRecusaRisco(const AlteracaoCatalogo& a);

// The refusal of a change of a risk agent (empty: allowed). Only the
// maintenance user and supervisors set "Desativado" (a new agent starts
// active); an agent of the eSocial table keeps its code and its mark, and no
// client makes an agent the eSocial table's.
QString fRecusaAgente(const AlteracaoCatalogo& a);

// The refusal of a change of a product's Obrig_Dem (0: mandatory in the
// dismissal exam; new products 1): only supervisors choose it.
QString fRecusaObrigDem(RowState estado, bool bAlterado, int iObrigDem, int iTipoUsuario);

// The refusal of a change of an agent's exam (empty: allowed): an exam that
// is mandatory in the dismissal exam (its product's Obrig_Dem 0) stays
// requested for it (Demissional 0).
QString fRecusaExameAgente(int iObrigDemProduto, int iDemissional);

} // namespace vemo::server
