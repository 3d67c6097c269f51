#pragma once
// The price tables (module 42) on the products' server class.
//
//   TDMProdutos.DspTab_Precos          Tab_Precos, the module's dataset; tables
//                                      1 to 3 keep their description,
//                                      observation, validity and status, and
//                                      no table is deleted (deactivated instead)
//   TDMProdutos.DspTab_PrecosProdEx,   a table's prices in a company
//   DspTab_PrecosProdServ,             (:ID_Empresa, :ID_TabPreco), one kind of
//   DspTab_PrecosProdVac               product each (exams, products and
//                                      services, vaccines), with Dsc_Produto;
//                                      applied under module 42's rights; a row
//                                      added must be of its list's kind, and
//                                      tables 1 to 3 lose no product
//   TDMProdutos.fIncTodosTab_Precos(iID_Empresa, iID_TabPreco, iAba) -> rows
//                                      added: every active product of the
//                                      list's kind (iAba 0 exams, 1 products
//                                      and services, 2 vaccines) the table
//                                      lacks in the company, at its price in
//                                      table 1 of the same company (none there:
//                                      no price); the edit right of module 42
//
// The numbers of new tables come from the counter "ID_TabPreco" of company 0,
// which never hands out 2 and 3 (fNovoID).

#include "server/core/Registry.h"

namespace vemo::server {

void registerTabPrecos(Registry& registry);

} // namespace vemo::server
