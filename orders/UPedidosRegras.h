#pragma once
// The rules of quotes and orders that need no screen: an item's discount
// against its list price, the seller's discount limit, a package's discount
// and the owner-data commands of the approval and of a package's components.

#include <QString>

namespace vemo::orders {

// An item's discount (or surcharge) against its list price.
struct DescontoItem {
    double Vlr_DescontoCalc = 0; // amount, for the whole quantity
    double Pct_DescontoCalc = 0; // percent
    int Lucratividade = 0;       // 0 at list price (or none), 1 below it (red), 2 above it (green)
};

// Below list: (list - unit) x qty, over qty x list; above list: (unit -
// list) x qty, over qty x unit; a list price not above 0 gives none.
DescontoItem pCalcDescontoPed(double Vlr_Venda, double Vlr_Unitario, int Qtde);

// A seller's limits (Usu_Ad) or a seller's limits for one product
// (Usu_VdrComProd); a percentage of 0 is no limit.
struct LimitesDesconto {
    double Pct_MaxDesconto = 0;
    double Pct_AbatComissao = 0;
};

// What the confirmation of an item decides about its discount.
struct DecisaoDesconto {
    bool recusado = false;  // "O percentual de desconto é maior que o permitido."
    QString aviso;           // the commission cut's information, when any
};

// The limit is the product's when the seller's Com_Vendedor is 2 and the
// product's limit is above 0, else the seller's when above 0, else none; only
// an item sold below list (Lucratividade 1) with a percentage above 0 is
// tested. Within the limit, the same row's commission cut above 0 gives the
// information "Devido o desconto, sua comissão terá um abatimento de x,xx%.".
DecisaoDesconto fDecideDesconto(const DescontoItem& desconto, int Com_Vendedor, const LimitesDesconto& vendedor,
                                const LimitesDesconto& produto);

// A package's discount as shown under its components: the package total T
// and the list total L; "0,00%" and "0" when T >= L, else the percentage
// with two decimals and "%" and the amount in currency.
struct DescontoPacote {
    QString percentual;
    QString valor;
};
DescontoPacote pDescontoPacote(double T, double L);

// "A" + party + ";" + client flag (1 client, 0 prospect) + ";".
QString fComandoAprovacao(int iID_Cliente, int iCliente);
// "A" + company;order;item;old subtotal;new subtotal; with decimal commas.
QString fComandoPacote(int iID_Empresa, int iID_Pedido, int iID_Item, double dAntes, double dDepois);
// A decimal as the commands carry it: comma, two places, no thousands.
QString fDecimalComando(double d);

} // namespace vemo::orders
