#pragma once
// Quotes and orders with their items (server data module TDMComercial).
//
// Providers (rows of Pedidos, Ped_Itens and their observations; the quote and
// the order tables are written only here, as the server, after the checks
// below):
//   DspOrcamentos (ID_Empresa, ID_Cliente, Status)   a party's quotes (Status =)
//       under module 307
//   DspPedidos (ID_Empresa, ID_Cliente, Status)      a party's orders (Status >)
//       under module 308
//   DspPedido (ID_Empresa, ID_Pedido)                one quote or order, under
//       the module of its status
//   DspPed_Itens (ID_Empresa, ID_Pedido)             its items (Tipo_Item 1, 2)
//       with the product's description
//   DspPed_ItensPacote (ID_Empresa, ID_Pedido, ID_ItemPacote) a package's
//       components (Tipo_Item 0)
//   DspPed_ItensObs (ID_Empresa, ID_Pedido, ID_Item) an item's observation
//   DpsPed_Obs, DspNF_Obs (ID_Empresa, ID_Pedido)    the commercial and the
//       invoice observation
//
// Rules of a quote or order row:
// - a cancelled order (Situacao 1) and an invoiced one (Status above 2 with
//   Tipo_Fatura above 0) refuse every change; an order in invoicing or
//   invoiced as a receipt may only be cancelled; only a quote is deleted;
// - another seller's row is changed only by a supervisor (Tipo_Usuario 1) or
//   by the company's commercial manager (Emp_Cfg.ID_GerenteCml);
// - a new row is a quote (Status 0, Situacao 0) whose number the company's
//   counter "ID_Pedido" handed out;
// - approval (Status 0 -> 1) needs resource 1 of module 307 (access), the
//   order checks, items with a total above 0 and, for a prospect, its
//   document number; an order's every save runs the order checks (site,
//   payment condition, approval date not after today), except a contract
//   charge the contract billing generated;
// - cancellation (Situacao 0 -> 1) needs resource 1 of module 308 (access)
//   and a reason of Mot_CancPed; the server writes its date and user; an order
//   already billed takes its billing along (pCancelaFaturamentoPedido);
// - Vlr_TotalCalc, Vlr_Total, the invoice columns and Orig_Registro are the
//   server's: what a client sends for them is ignored.
// The owner data "A" + ID_Cliente + ";" + client flag + ";" with the apply that
// approves a quote of a prospect (flag 0) makes the party a client in the same
// transaction.
//
// Rules of an item (and of a package's component): its quote or order exists,
// is neither cancelled nor in invoicing (Status 2 or above), and its seller
// rule and the edit right of its module (307 quote, 308 order) hold. The server
// numbers ID_Item per order, computes Vlr_SubTotal (Qtde x Vlr_Unitario; a
// package's is the sum of its components', which is also its unit price) and,
// after every apply of items, writes the order's Vlr_TotalCalc as the sum of
// its items' subtotals. Deleting a package deletes its components. The owner
// data of a components' apply, "A" + company;order;item;old subtotal;new
// subtotal; (decimals with a comma), must name a package of that order.

#include <QSqlDatabase>
#include <QVariant>

namespace vemo::server {

class Registry;
class Session;

void registerPedidos(Registry& registry);

// The rights module of a quote (Status 0: 307) or of an order (308).
int moduloDoPedido(int iStatus);

// What an order billed on its own (invoiced as a receipt, or per instalment)
// leaves to collect goes with its cancellation, in the caller's transaction:
// its title's open instalments are cancelled (the title closed) and the
// invoices of its instalments invoiced so far with them. Refused, naming it,
// while an instalment of its title is settled, or when an instalment's invoice
// was issued as an NF-e in an earlier month. Nothing when it has no billing.
void pCancelaFaturamentoPedido(Session& s, QSqlDatabase& db, const QVariant& empresa, const QVariant& pedido);

} // namespace vemo::server
