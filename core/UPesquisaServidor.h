#pragma once
// The searches the server builds (TServerMethods.fSetPesquisa): the main
// window and the search dialog name the module's field, the kind and, to
// narrow the search, one of the module's named filters; the server makes the
// statement and the typed text is its parameter Pesq_Valor; the main window's
// rows come in pages of kLinhasPagina, the parameter Pesq_Linhas telling how
// many.

#include <QString>

namespace vemo {

class ClientDataSet;
namespace remote {
class RemoteConnection;
}

// A filter of the module's search that the server knows by name, with the
// number it compares with (a company, a kind). No name: the module's own
// condition (the one of its list in the main window). "Ativos": that
// condition and only rows whose Status is 0.
struct FiltroPesquisa {
    QString nome;
    qint64 valor = 0;
    // Said when a search under the filter finds nothing (why, and what to
    // do); empty: nothing is said.
    QString semResultado = {};
};

// The rows of a page of the searches the server builds.
constexpr int kLinhasPagina = 200;

// Points the module's provider at the server's search of the field by the
// kind under the filter (TServerMethods.fSetPesquisa). The server refuses a
// field, kind or filter the module does not offer.
bool fSetPesquisaModulo(qint16 iModulo, const QString& sCampo, int iTipoPesquisa,
                        const FiltroPesquisa& Filtro = {});
// The same over another connection to the application server (a package's).
bool fSetPesquisaConexao(remote::RemoteConnection* Conexao, qint16 iModulo, const QString& sCampo, int iTipoPesquisa,
                         const FiltroPesquisa& Filtro);
// A code typed in an edit looked up among the module's search under the
// filter (the field's exact value; the server keeps an accredited user to
// his own companies): whether a row was found. A text that is no number
// finds nothing and asks nothing.
bool fAbreCodigoPesquisa(ClientDataSet* Cds, qint16 iModulo, const QString& sCampo, const FiltroPesquisa& Filtro,
                         const QString& sCodigo);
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
