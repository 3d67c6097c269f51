#pragma once
// The commercial desk's reads on the commercial server class.
//
//   TDMComercial.fDet_Cliente(iID_Cliente) -> the party's detail: ID_TabPreco,
//        Dsc_TabPreco (of its client data, Cli_AD), Nome_Contato (its
//        commercial contact), Cod_CNAE, Grau_Risco, Dsc_CNAE (its main
//        activity), Pct_RAT (its own rate, else the activity's), Qtde_Func;
//        one row for a party kept, none else. The access right of the desk
//        (menu 3, module 305).
//   TDMComercial.fPesq_Pedidos(filter, iOpc 0) -> the desk's quote and order
//        search. The filter is a set of named values, never SQL text:
//        ID_Empresa (required), Dta_Inicio and Dta_Final (both or neither, on
//        Dta_Cad), ID_Pedido, Tipo (0 quotes, Status 0; 1 orders, Status
//        above 0; none: both). Columns ID_Pedido, ID_Cliente, Vlr_Total,
//        Probabilidade, Dta_Aprovacao, Nome_Cliente, Nro_Docto, Fone1,
//        Nome_Contato, Nome_Vendedor, Dta_Cad, Status, Cliente, Situacao. The
//        consult right of the desk's quotes (menu 3, module 307).
//   TDMComercial.fPesq_Pedidos(filter, iOpc 11) -> a client's order items
//        without a service order (filter ID_Empresa, ID_Cliente; OS.h).
//   TDMComercial.fPesq_Pedidos(filter, iOpc 1) -> the approved orders to
//        invoice (Tipo_Pedido 1 or 2, Situacao 0, Status 1): filter ID_Empresa
//        (required), Tipo_Fatura (0 receipts, 1 invoices), Dta_Inicio and
//        Dta_Final (approval date), ID_PedidoIni and ID_PedidoFin. Columns
//        ID_Pedido, ID_Cliente, Vlr_Total, Dta_Aprovacao, Dsc_CondPgto,
//        Nome_Cliente, Nro_Docto, Fone1, Nome_Vendedor, Dta_Cad, Status,
//        Tipo_Fatura, ID_CondPgto. The access right of the order invoicing
//        (menu 5, module 340). Option 2 (instalments) is not on this server
//        yet.
//   TDMComercial.fPesq_ProdutosCNAE(iID_Cliente, sCod_CNAE, sGrau_Risco) ->
//        the active products the activity suggests (CNAE_Produtos: rows whose
//        code starts the activity's and whose degree, when given, is its
//        degree): DscProduto, ID_Produto, Aplicacao (1 recommended, 2
//        obligatory when any row makes it so); obligatory first, then by
//        name. The access right of the desk (menu 3, module 305).

#include "server/core/Registry.h"

namespace vemo::server {

void registerModComercial(Registry& registry);

} // namespace vemo::server
