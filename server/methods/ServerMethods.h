#pragma once
// TServerMethods: the general server methods of the application server (SQL
// reads and batches, single values, new identifiers, the server's date,
// postal codes and the file store).

class QSqlDatabase;
class QString;

namespace vemo::server {

class Registry;

void registerServerMethods(Registry& registry);

// A new identifier for the key sCampo of company part iEmpresa (0: keys
// numbered across companies), as fRetornaIDServer gives it: taken under the
// counter row's lock inside the caller's transaction, never given back.
int fNovoID(QSqlDatabase& db, int iEmpresa, const QString& sCampo);
// iQtde consecutive new identifiers of the same counter in one step (for a
// batch of rows); the first of them. The numbers a counter skips are not in
// the block.
int fNovosIDs(QSqlDatabase& db, int iEmpresa, const QString& sCampo, int iQtde);

} // namespace vemo::server
