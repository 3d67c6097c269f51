#pragma once
// The decisions of the products, packages, categories and questions forms
// (UCadProdutos, UCadPacotes, UCadCtg_Produtos, UCadFAQs) that need no
// screen.

#include "core/rules/UPedidos.h"

#include <QString>

namespace vemo {

// The pricing pages of a product: Tipo_Valor 0 sells it from the price
// tables, any other value by the client company's risk degree. The page of
// the chosen way is shown to a user with the view right of the price tables
// (module 42); the other page never.
struct PaginasPreco {
    bool bGrauRisco;   // the way chosen is the risk degree's
    bool bTabela;      // "Valores de Venda - Tabela de Preço" visible
    bool bGrauRiscoVisivel; // "Valores de Venda - Grau de Risco" visible
};
PaginasPreco fPaginasPreco(int iTipo_Valor, bool bConsultaTabelas);

// The applicability of a product by risk degree: 0 "Não Aplicável",
// 1 "Recomendação", 2 "Obrigatório"; the caption of a degree's row.
QString fDscAplicacao(int iAplicacao);

// An item's discount in a package (orders' rule pCalcDescontoPed, below
// list only): an item at or above its own sale value gives none.
DescontoItem fDescontoItemPacote(double dVlr_Venda, double dVlr_Unitario, int iQtde);

// The owner data of an apply of a package's items: "A" + company + ";" +
// package + ";" + the total with a decimal comma (whatever the
// workstation's locale) + ";".
QString fComandoItensPacote(int iID_Empresa, int iID_Pacote, double dTotal);

// An item accepted in a package: quantity above 0 and unit price above 0.
bool fItemPacoteValido(int iQtde, double dVlr_Unitario);
QString fMsgItemPacoteInvalido(); // "Obrigatório o preenchimento da quantidade e valor unitário do item."
// A product without a sale value stops an inclusion in a package.
QString fMsgSemValorVenda(const QString& sDescricao);

} // namespace vemo
