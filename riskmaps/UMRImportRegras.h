#pragma once
// The import assistant's rules (TFrmCadCli_MRImport): the queries of its
// lists and the selection it sends to the server.

#include <QList>
#include <QPair>
#include <QString>

namespace vemo {
class ClientDataSet;
}

namespace vemo::riskmaps {

// The other maps of the client (:ID_Cliente, but :ID_MapRisco), by name.
QString fSqlMapasImportacao();
// The sectors (environments) of a source map (:ID_MapRisco), unticked.
QString fSqlSetoresImportacao();
// The functions (positions) of every sector of the map, unticked.
QString fSqlFuncoesImportacao();

// A row of the lists: its sector, its function (0 for a sector) and its
// tick (Status 0 ticked).
struct LinhaImportacao {
    int iSetor = 0;
    int iFuncao = 0;
    int iStatus = 1;
};

// What goes to the server, in the sectors' order: each ticked sector, then
// its ticked functions; a function of a sector left unticked stays out.
QList<QPair<int, int>> fSelecaoImportacao(const QList<LinhaImportacao>& setores,
                                          const QList<LinhaImportacao>& funcoes);

// The ticks of a master-detail pair of lists as the assistants keep them
// (the import's sectors and functions, the sector assistant's functions and
// risks): ds's rows, whatever its filter, with the master's id in sPai and
// the row's own in sFilho (none: 0), in the list's order; the current row
// stays.
QList<LinhaImportacao> fLinhasMarcadas(ClientDataSet* ds, const char* sPai, const char* sFilho);
// Ticks (iStatus 0) or clears (1) the rows of ds whose sPai is iPai (every
// row when iPai is below 0), whatever its filter; the list then stands on
// its first row.
void pMarcaLinhas(ClientDataSet* ds, const char* sPai, int iPai, int iStatus);

} // namespace vemo::riskmaps
