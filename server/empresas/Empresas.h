#pragma once
// The server side of the provider companies (TDMEmpresas): the company row
// and its rows (collection address and tax data, notes, settings,
// certificate, service-invoice settings), the owner-data command of a new
// company, the number of its last service invoice; and of the anamnesis
// catalogue and questionnaires (TDMCfg_Anamnese).
//
// Secrets of these rows (the certificate's password Pess_Certs.Senha, the
// municipal web service's password Emp_NFE.Senha_NFe) are sealed with the
// server's key when written and never sent back (server/core/ProviderSecrets.h).

#include "server/core/ProviderSecrets.h"

#include <QString>

namespace vemo::server {

class Registry;
class Session;

// The counters a new provider company starts with in Nro_Seq (its company
// part): 'Cod_NF', the last service invoice issued.
const QStringList& contadoresEmpresa();

// The owner-data command "I<id>;" of a company's first save: the id, or 0
// when the text is no such command.
int fEmpresaNovaOwnerData(const QString& ownerData);

void registerEmpresas(Registry& registry);
void registerAnamnese(Registry& registry);

} // namespace vemo::server
