#pragma once
// The searches the server builds (TServerMethods.fSetPesquisa): the main
// window names the module's field and the kind, the server makes the
// statement and the typed text is its parameter Pesq_Valor; the rows come in
// pages of kLinhasPagina, the parameter Pesq_Linhas telling how many.

#include <QString>

namespace vemo {

class ClientDataSet;

// The rows of a page of the searches the server builds.
constexpr int kLinhasPagina = 200;

// Points the module's provider at the server's own search of the field by
// the kind (TServerMethods.fSetPesquisa); false when the server has no search
// of the module (the caller builds its condition).
bool fSetPesquisaModulo(qint16 iModulo, const QString& sCampo, int iTipoPesquisa);
// Whether the dataset's statement is a search the server built: it takes the
// typed text as Pesq_Valor and the number of rows as Pesq_Linhas.
bool fPesquisaServidor(const ClientDataSet* Cds);
// Reads the first iLinhas rows of such a search (one more is asked for, to
// know whether more exist, and left out) and returns whether more exist. A
// dataset whose statement takes no Pesq_Linhas is opened with every row
// (false).
bool fAbrePaginas(ClientDataSet* Cds, int iLinhas);
// Whether the rows of the open dataset are a page with more rows after it.
bool fHaMaisLinhas(const ClientDataSet* Cds);
// Reads kLinhasPagina rows more of the search and stays on the current row;
// false (nothing read) when no more rows exist.
bool fProximaPagina(ClientDataSet* Cds);

} // namespace vemo
