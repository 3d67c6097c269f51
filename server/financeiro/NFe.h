#pragma once
// The service invoices on the server (class TDMComercial):
//
// - DspNF: one invoice (NF) by ID_NF. Its applies only cancel: the one row
//   changed must go from normal to cancelled with a reason and a date, and
//   the owner data must be the command "C" naming that invoice; the server
//   judges the month rule and the dates on its own date, records who
//   cancelled, and cancels the order too when the command asks for it and
//   the invoice may take the sale with it. Invoices are written only by the
//   server's role.
// - fNFe_UpdateEnvio: marks the invoices of an RPS batch file as sent.
// - fNFe_Retorno: records the NF-e numbers of the municipality's return,
//   only for a company seated in the municipality it names.
// - fNFe_Pendentes: records the NF-e numbers a tool left pending, by ID_NF.

namespace vemo::server {

class Registry;

void registerNFe(Registry& registry);

} // namespace vemo::server
