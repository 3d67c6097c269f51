#pragma once
// The lists of people linked to a person, shared by the clients', suppliers',
// partners' and prospects' server classes.

#include "server/core/Registry.h"

#include <QString>

namespace vemo::server {

// A list of the people linked to a person (a client's, supplier's or
// partner's contacts, a supplier's professionals), by :<owner key>: the
// linked person's name and phones are the person's own (Pessoas), read at
// each GetData and never written through the list, whose row keeps only
// what belongs to the link (nickname, document).
ProviderDef provedorPessoasVinculadas(const QString& sNome, const QString& sTabela, const QString& sChaveDono,
                                      const QString& sChavePessoa, const QString& sSufixo, int iModulo);
// The contacts' list (DspPess_Contatos, Pess_Contatos by :ID_Pessoa).
ProviderDef provedorContatos(int iModulo);

} // namespace vemo::server
