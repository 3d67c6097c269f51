#pragma once
// The searches of the program as requests: the module, one of the fields it
// offers, the kind of comparison, the typed value and, when the caller
// narrows the search, the name of one of the module's filters. The server
// builds the statement from its own lists: the fields each module offers
// (the columns its provider returns; the people modules name theirs), the
// condition every search of the module keeps and the module's named
// filters. The client names no SQL, and the typed value is always bound.
//
//   TServerMethods.fSetPesquisa(iModulo, sCampo, iTipoPesquisa [, sFiltro,
//                               iValorFiltro]) -> true:
//       the module's provider now answers, for this session, the rows whose
//       field compares with :Pesq_Valor, in the order of the field (then the
//       key), at most :Pesq_Linhas of them (NULL: every row).
//       kinds: 0 the text begins with the value, 1 holds it anywhere,
//       2 equals it; all without regard to case and accents, the value read
//       as text (its % and _ are letters, not patterns).
//       sFiltro empty: the module's own condition (the one of its list in
//       the main window); else one of the module's named filters in its
//       place; "Ativos" keeps the module's condition and only rows whose
//       Status is 0. iValorFiltro is the number a filter compares with (a
//       company, a kind).
//     false: never (kept for the callers that test it).
//     Refused: a field the module does not offer, any other kind, a filter
//       the module does not have. A module no provider serves raises
//       fMsgProvedorNaoExportado.
//
// People modules (their keys are read first, in the order of the name, from
// the name-ordered index of Pessoas):
//   <its SELECT ... FROM ...> WHERE <key> IN (
//     SELECT <key> FROM ... WHERE <condition>
//       AND vemo_unaccent(lower(CAST(<column> AS text))) <compared>
//     <order> LIMIT :Pesq_Linhas) <order>
// The name's compared text is the column Nome_Pesquisa, which the database
// keeps as that same expression of Nome (the indexes compare it as stored).
// Every other module, over its provider's statement:
//   SELECT * FROM (<its SELECT ... FROM ...> WHERE <condition>) AS Pesq
//     WHERE vemo_unaccent(lower(CAST(Pesq.<field> AS text))) <compared>
//     ORDER BY Pesq.<field>, Pesq.<key> LIMIT :Pesq_Linhas

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace vemo::server {

class Registry;

// The statement of a people module's search with the condition sCondicao
// (empty: none); raises the refusal texts above. Empty when the module is not
// a people module.
QString fSQLPesquisaModulo(const QString& sSelectFrom, int iModulo, const QString& sCampo, int iTipoPesquisa,
                           const QString& sCondicao);
// The same with the module's own condition.
QString fSQLPesquisaModulo(const QString& sSelectFrom, int iModulo, const QString& sCampo, int iTipoPesquisa);

// The condition that keeps a statement to the companies the user's
// Usu_Empresas rows give him while active (Status 0); sColunaEmpresa: the
// company's id in the statement. The accredited users' searches and the
// eSocial panel of a client company's users use it.
QString fCondicaoEmpresasUsuario(int iUsuario, const QString& sColunaEmpresa);
// Whether the user is tied to client companies (Usu_Empresas rows of kind
// 1), as the users of a client company's own installation are. Decided by
// the user's rows, never by what the workstation says of its installation.
bool fUsuarioEmpresasCliente(QSqlDatabase& db, int iUsuario);

// The comparison of a column's text, made comparable as the searches make
// it, with the value: " LIKE ..." or " = ..." by the kind (0 begins with,
// 1 anywhere, 2 equals); sValor an expression of the bound value. Another
// kind is refused.
QString fComparacaoPesquisa(const QString& sColuna, int iTipoPesquisa, const QString& sValor);

void registerPesquisaModulos(Registry& registry);

} // namespace vemo::server
