#pragma once
// Invoicing on the commercial server class (TDMComercial): the contracts due
// for billing, the invoicing of contracts and of approved orders in batches,
// and the listings of a batch. What each reads and writes: docs/faturamento.md.
//
// The searches take their filter as named values (Params), never as SQL
// text; a text filter is refused with a message asking for the program's
// update.

#include <QString>

namespace vemo::server {

class Registry;

// The statement of the contracts due (fPesq_CliCobrancas): $1 company, $2
// option, $3/$4 the period of option 5, $5 months, $6 Recibo, $7 client,
// $8/$9 closing days, $10/$11 due days.
const QString& sqlContratosAFaturar();

void registerFaturamento(Registry& registry);

} // namespace vemo::server
