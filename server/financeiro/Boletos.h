#pragma once
// The rows of the bank slips (TDMFinanceiro.fPesq_Titulos, option 9): one
// row per receivable instalment with its title, payer, beneficiary, account,
// wallet, the bank's collection parameters, the account's collection
// settings, the slip observation, the service invoices of its batch
// (Cod_NFes) and the batch items (Itens_Boleto). The request names the
// company (ID_Empresa) and either an invoicing batch (ID_LoteFatura) or one
// instalment (ID_Titulo and Parcela).

#include "platform/data/DataPacket.h"
#include "platform/remote/Protocol.h"

#include <QList>

namespace vemo::server {

class Session;

// For a user who may view receivables or who has the slip screens' access
// right (menu 5, module 342) (confereDireitoBoletos); the company must be one
// the user reaches.
// The instalments the request selects whose slip the company issues (the
// wallet does not have the bank print it) and that have no bank reference
// number yet take theirs first, once, from their collecting account's
// sequence (fProximoNossoNumero, Financeiro.h): the slips and the remittance carry the same
// number.
QList<remote::Value> fPesquisaBoletos(Session& s, const Params& filtro);

// Refuses a user who neither may view receivables (module 363) nor has the
// slip screens' access right (menu 5, module 342): who may preview a slip
// may also print and mail it.
void confereDireitoBoletos(Session& s);

} // namespace vemo::server
