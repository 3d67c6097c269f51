#include "UCliParceirosRegras.h"

namespace vemo::clients {

bool fReligaParceiro(bool bTemVinculo, int iParceiroVinculo, int iParceiroAberto)
{
    return !bTemVinculo || iParceiroVinculo != iParceiroAberto;
}

QList<int> fNovosNoEscopo(const QList<int>& Listados, const QList<int>& Escolhidos)
{
    QList<int> novos;
    for (int id : Escolhidos) {
        if (id > 0 && !Listados.contains(id) && !novos.contains(id))
            novos << id;
    }
    return novos;
}

BotoesEstrutura fBotoesEstrutura(int nAmbientes, int nCargos, int nLista, bool bExames)
{
    BotoesEstrutura b;
    b.excluirAmbiente = nAmbientes > 0;
    b.incluirCargo = nAmbientes > 0;
    b.excluirCargo = b.incluirCargo && nCargos > 0;
    b.incluirLista = b.incluirCargo && nCargos > 0 && (!bExames || nLista >= 0);
    b.excluirLista = b.incluirLista && nLista > 0;
    return b;
}

} // namespace vemo::clients
