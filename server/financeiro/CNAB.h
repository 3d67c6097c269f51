#pragma once
// CNAB remittances and returns on the server (TDMFinanceiro):
//
// - the remittance list (fPesq_Titulos, option 8): the open receivable
//   instalments of one collecting account that wait for a remittance, with
//   the payer and the wallet joined in; every value bound;
// - fCNAB_NroRemessa: the account's next file number, taken at once (the
//   program of this release takes it with the marking instead);
// - fCNAB_NossoNumeros: bank reference numbers from the account's sequence for
//   the instalments the company issues that have none;
// - fCNAB_MarcaRemessa: the day counter taken and the instalments marked
//   remitted in one transaction, under the account's settings row lock: two
//   workstations never share a counter nor remit an instalment twice; given
//   the file's number, it takes that number too (a file not written uses
//   none);
// - fCNAB_ProcRetorno: the titles of a return file: every reading logged in
//   Tit_ParcOcorrencias, the instalment's last occurrence kept, and the
//   liquidations settled once (the same file read again settles nothing).
//
// Remittances answer to module 360 ("Remessa CNAB"), returns to module 361
// ("Retorno CNAB"), both of menu group 7.

#include "platform/data/DataPacket.h"
#include "platform/remote/Protocol.h"

#include <QList>

namespace vemo::server {

class Registry;
class Session;

// Option 8 of fPesq_Titulos: the filter values ID_CtaOrigem (required),
// Filtro (0 due date, 1 document, 2 invoicing batch, 3 invoice), Dta_Inicio
// and Dta_Final, Nro_Inicio and Nro_Final, Ordem.
QList<remote::Value> fPesqTitulosRemessa(Session& s, const Params& filtro, qint64 iEmpresa);

// The methods above; called by registerFinanceiro.
void registerCNAB(Registry& registry);

} // namespace vemo::server
