#pragma once
// Service orders with their items and observations (server data module
// TDMComercial), under module 309.
//
// Providers:
//   DspOS (ID_Empresa, ID_Cliente)          a client's service orders, with
//       the responsible's name (Nome_Responsavel)
//   DspOS_Obs (ID_Empresa, ID_OS)           the request and the measures taken
//   DspOS_Itens (ID_Empresa, ID_OS)         its items with the product's
//       description (DscProduto)
//   DspOS_ItensObs (ID_Empresa, ID_OS, ID_Item) an item's observation
// Method TDMComercial.fPesq_Pedidos option 11 (ServicosSemOS below): the
// client's order items that still need a service order.
//
// Rules of a service order row (written only here, as the server):
// - a new row is numbered from the company's counter "ID_OS" and cannot be
//   concluded (it has no items yet);
// - a concluded order (Status 2) refuses every change and its delete;
// - the place is the client itself (0) or one of its sites (Tipo_Lotacao 1);
// - concluding (Status to 2) runs the conclusion checks on the stored items
//   and writes Concluido 100.
// Rules of an item: its order exists and is not concluded; the server numbers
// ID_Item per order; an item taken from an order item (Orig_Registro 0) must
// name an approved, active order item of the order's client with the same
// product. Items and observations answer to the edit right of module 309.

#include "server/core/FiltroPesquisa.h"

#include <QByteArray>

namespace vemo::server {

class Registry;
class Session;

void registerOS(Registry& registry);

// The picker's rows for filter ID_Empresa, ID_Cliente: Dsc_Produto,
// ID_Produto, ID_Pedido, Qtde, ID_Item, ordered by Dsc_Produto.
QByteArray fServicosSemOS(Session& s, const Params& filtro);

} // namespace vemo::server
