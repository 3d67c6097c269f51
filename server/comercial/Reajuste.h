#pragma once
// The readjustment of a provider company's contracts and price tables.
//
//   TDMComercial.fReajuste(request) -> the number of rows changed. The request
//        is a set of named values, never SQL text: ID_Empresa (required; the
//        user's company), Tabelas (price tables, else contracts), Decrescimo
//        (a decrease, else an increase), RegraTres (a decrease that divides by
//        (100 + p) / 100). Price tables: ID_TabPreco (0 every table of the
//        company). Contracts: PorCliente with ID_Cliente (every contract of the
//        client, whatever its state; refused without a client), else the
//        active contracts readjusted by end date (Status 0, Reajuste 0) with
//        Dta_FinContrato, as a date, from Dta_Inicio (optional) up to
//        Dta_Final (optional); the lists ExMedFor, TabDesc, ExCompl,
//        ExComplFor and ValoresBase (the contract's values and its items
//        charged apart), and MoveData (the end date moves by 12 months).
//
// The percentage p is the company's Emp_Cfg.Pct_Reajuste (above 0); a contract
// with its own Pct_Reajuste above 0 takes that one instead. The contracts are
// chosen once, before anything changes, so that an end date moved by the
// readjustment does not take the contract's lists out of it. Everything runs
// in the call's one transaction: a failure changes nothing. The access right
// of the readjustment screen (menu 7, module 366).

#include "server/core/Registry.h"

namespace vemo::server {

void registerReajuste(Registry& registry);

} // namespace vemo::server
