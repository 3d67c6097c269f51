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
// right (menu 5, module 342); the company must be one the user reaches.
QList<remote::Value> fPesquisaBoletos(Session& s, const Params& filtro);

} // namespace vemo::server
