#pragma once
// A client's trainings and their S-2245 events (TDMClientes; docs/server-methods.md,
// "A client's trainings and their S-2245 events"):
//
//   DspCli_TreiCap (ID_Cliente)          the client's trainings
//   DspCli_TreiCapFunc (ID_CliTreiCap)   the employees who took part, with
//                                        their names and their current S-2245
//                                        event's operation, situation and status
//   DspCli_TreiCapProf (ID_CliTreiCap)   the professionals who gave it
//
// All answer to the clients module's rights (24); the form saves a training
// and its two lists in one transaction. A training saved released (Status
// 2, from 0 or 1) gets, in that transaction, one S-2245 row per employee
// (pGeraEventosS2245); a released training changes only by being reopened
// (Status 1), and its lists not at all. An employee taken off a reopened
// training has his S-2245 rows still available for sending cancelled
// (Situacao 2); one taken by the transmission component, sent or processed
// refuses the removal (an exclusion event withdraws it).

#include "server/core/Registry.h"

namespace vemo::server {

class Session;

// The S-2245 rows of a training just released, one per employee: a new
// event (indRetif 1) when the employee has none, or his last one was
// cancelled or refused without a receipt; a rectification (indRetif 2, the
// receipt) when his last event has a receipt; nothing new while his last
// event is still open without a receipt (it is the one to send). Refused,
// with nothing written, while an employee's event was sent and awaits its
// return (Status 4 without a receipt). The employee row keeps a copy of its
// current event (ID_EvS2245 and its operation, situation and status).
void pGeraEventosS2245(Session& s, int iTreinamento);

void registerTreinamentos(Registry& registry);

} // namespace vemo::server
