#pragma once
// The decisions of the price-table form (UTab_Precos) that need no screen:
// the three product lists of a table and when its controls act.

#include <QString>

namespace vemo {

// One product list of a price table (a tab of the form).
struct ListaPrecos {
    const char* pagina;      // the tab's caption
    const char* provedor;    // its provider on the products' server class
    qint16 iModulo;          // the module the product search runs under
    const char* filtro;      // the search's filter on the server (active products of the list's kind)
    const char* legenda;     // the search's caption part
    bool bExames;            // the search shows the AMB, TUSS and procedure codes
};

// "Exames", "Produtos e Serviços", "Vacinas", in the tabs' order (the index
// is the list number the server's fIncTodosTab_Precos takes).
const ListaPrecos& fListaPrecos(int iLista);
int fQtdeListasPrecos();

// Tables 1 (the base table) to 3 are the installation's: their description,
// observation, validity and status stay, and they lose no product.
bool fTabelaFixa(int iID_TabPreco);
// Products are added to a stored table only.
bool fAdicionaPrecos(bool bGravada);
// A list's products can be removed from a stored table that is not fixed,
// when the list is open and has rows.
bool fRemovePrecos(bool bGravada, int iID_TabPreco, bool bListaComLinhas);

} // namespace vemo
