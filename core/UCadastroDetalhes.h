#pragma once
// A row saved with its detail datasets by the record-form kit's apply
// (UCadastro.h, pAplicaJuntos).

#include <QList>

namespace vemo {

class ClientDataSet;

// A row and its detail datasets posted and applied in one transaction
// (pAplicaJuntos), the row first: all of it is stored, or none. Details that
// are not open are left out.
void pAplicaComDetalhes(ClientDataSet* Principal, const QList<ClientDataSet*>& Detalhes);

} // namespace vemo
