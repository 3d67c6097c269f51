#pragma once
// The decisions of a partner's client record (module 155) without a screen:
// whether opening the record links the company to the partner whose record
// is open, which chosen items a list of its PCMSO structure still lacks, and
// which buttons of that structure are enabled.

#include <QList>

namespace vemo::clients {

// Opening re-links the company (ID_Parceiro the open partner, attendance
// not blocked, no coordinating physician) when it has no link row or its
// link names another partner.
bool fReligaParceiro(bool bTemVinculo, int iParceiroVinculo, int iParceiroAberto);

// The items chosen that the list of their scope (a position's environment,
// an agent's or exam's environment and position) does not hold yet, each
// once, in the order chosen; ids below 1 are no items.
QList<int> fNovosNoEscopo(const QList<int>& Listados, const QList<int>& Escolhidos);

// The buttons of the structure's three grids.
struct BotoesEstrutura {
    bool incluirAmbiente = true;
    bool excluirAmbiente = false;
    bool incluirCargo = false;
    bool excluirCargo = false;
    bool incluirLista = false; // risks or exams, by the sub-page shown
    bool excluirLista = false;
};
// nAmbientes, nCargos, nLista: the rows of the environments, of the current
// environment's positions and of the list of the sub-page shown (-1: the
// list is not open); bExames: the sub-page "Exames Solicitados" is shown.
BotoesEstrutura fBotoesEstrutura(int nAmbientes, int nCargos, int nLista, bool bExames);

} // namespace vemo::clients
