#pragma once
// The commercial side of the products on the products' server class
// (TDMProdutos) and the desk's questions on the commercial one.
//
//   TDMProdutos.DspCtg_Produtos      Ctg_Produtos, module 121's dataset
//                                    (duplicate check on Descricao)
//   TDMProdutos.DspSubCtg_Produtos   the subcategories of :ID_CtgProduto,
//                                    under module 121's rights
//   TDMProdutos.DspProd_VlrGR        a product's values by headcount band
//                                    (:ID_Empresa, :ID_Produto), module 17
//   TDMProdutos.DspProd_GrauRisco    where a product applies by risk degree
//                                    (:ID_Produto): the four rows of degrees 1
//                                    to 4, module 17
//   TDMProdutos.DspProd_ItensPac     a package's items in a company
//                                    (:ID_Empresa, :ID_Produto the package):
//                                    changed under the edit right of modules 17
//                                    and 42; only products that are no package
//                                    go in a package; after every apply the
//                                    subtotals are Qtde x Vlr_Unitario and the
//                                    package's value in the company
//                                    (Prod_Emp.Vlr_Venda) is their sum. The
//                                    owner data "A<company>;<package>;<total>;"
//                                    must name the package applied.
//   TDMComercial.DspFAQs             the questions (duplicate check on
//                                    Pergunta), under module 41's rights
//
// regraCodigoServico: a service's code (Cod_Produto) is unique among the
// services; a new or changed code of a service or package that another
// service has is refused with "Código já está cadastrado para o laudo" and
// that service's description (the code bound).

#include "server/core/Registry.h"

namespace vemo::server {

void regraCodigoServico(Session& s, const Delta& delta, const DeltaRow& row);
void registerProdutosComerciais(Registry& registry);

} // namespace vemo::server
