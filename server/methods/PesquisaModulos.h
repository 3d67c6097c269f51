#pragma once
// The main window's search of a module as a request: the module, one of the
// fields it offers, the kind of comparison and the typed value. The server
// builds the statement from its own list of each module's searchable fields
// (the column each compares) and the condition every search of the module
// keeps; the client names no SQL, and the typed value is always bound.
//
//   TServerMethods.fSetPesquisa(iModulo, sCampo, iTipoPesquisa) -> true:
//       the module's provider now answers, for this session,
//         <its SELECT ... FROM ...> WHERE <key> IN (
//           SELECT <key> FROM ... WHERE <module's condition>
//             AND vemo_unaccent(lower(CAST(<column> AS text))) <compared to :Pesq_Valor>
//           <order> LIMIT :Pesq_Linhas) <order>
//       <order>: the compared text (numbers by value), then the key; the
//       keys of a page come first so that an index in that order
//       (IX_Pessoas_Nome_Ordem) finds them without reading the rows.
//       kinds: 0 the text begins with the value, 1 holds it anywhere,
//       2 equals it; all without regard to case and accents, the value read
//       as text (its % and _ are letters, not patterns). Pesq_Linhas NULL
//       reads every row.
//     false: the module has no search of this kind here (its callers keep
//       their own condition).
//     Refused: a field the module does not offer, any other kind.

#include <QString>
#include <QStringList>

namespace vemo::server {

class Registry;

// The statement of a search; raises the refusal texts above. Empty when the
// module has no search here.
QString fSQLPesquisaModulo(const QString& sSelectFrom, int iModulo, const QString& sCampo, int iTipoPesquisa);

void registerPesquisaModulos(Registry& registry);

} // namespace vemo::server
