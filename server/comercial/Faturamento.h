#pragma once
// Invoicing on the commercial server class (TDMComercial): the contracts due
// for billing, the invoicing of contracts and of approved orders in batches,
// and the listings of a batch. What each reads and writes: docs/faturamento.md.
//
// The searches take their filter as named values (Params), never as SQL
// text; a text filter is refused with a message asking for the program's
// update.

namespace vemo::server {

class Registry;

void registerFaturamento(Registry& registry);

} // namespace vemo::server
