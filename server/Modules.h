#pragma once
// Registers every server class of VemoServer, and finishes an update of the
// database at the server's start.

#include <QSqlDatabase>

namespace vemo::server {

class FileStore;
class Registry;

void registerAll(Registry& registry);

// What the migrations leave to the start that follows them, on the owner's
// connection, holding the migrations' lock: the logins' unique index once no
// two users share a login (pIndiceLoginUnico), and, for a server that keeps
// the application's files (files; null for one that does not), the result
// pages' files whose exam an update moved (pRenomeiaPaginasRealocadas).
void pConcluiAtualizacao(QSqlDatabase& db, FileStore* files);

} // namespace vemo::server
