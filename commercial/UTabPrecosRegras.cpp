/*
 * Keeps the three product lists as constant data and answers when prices can be added or removed
 * from plain values, without touching a dataset or a widget.
 */
#include "UTabPrecosRegras.h"

#include <iterator>

namespace vemo {

namespace {

const ListaPrecos kListas[] = {
    {"Exames", "DspTab_PrecosProdEx", 4, "ExamesAtivos", "Exames", true},
    {"Produtos e Serviços", "DspTab_PrecosProdServ", 17, "ServicosAtivos", "Produtos e Serviços", false},
    {"Vacinas", "DspTab_PrecosProdVac", 5, "VacinasAtivas", "Vacinas", false},
};

} // namespace

const ListaPrecos& fListaPrecos(int iLista)
{
    // There is no range check: iLista must be 0 to fQtdeListasPrecos() - 1, now 0 to 2.
    return kListas[iLista];
}

int fQtdeListasPrecos()
{
    return int(std::size(kListas));
}

bool fTabelaFixa(int iID_TabPreco)
{
    return iID_TabPreco >= 1 && iID_TabPreco <= 3;
}

bool fAdicionaPrecos(bool bGravada)
{
    return bGravada;
}

bool fRemovePrecos(bool bGravada, int iID_TabPreco, bool bListaComLinhas)
{
    return bGravada && iID_TabPreco > 3 && bListaComLinhas;
}

} // namespace vemo
