#pragma once
// The providers of the server data modules: they serve a client dataset's
// data (GetData), its statement's parameters (FetchParams) and write its
// change log back to the update table (ApplyUpdates).
//
// A provider's statement is, in this order of preference: the client's
// command text (when the provider accepts one), the statement that a SetSQL
// method set for the calling session, the provider's own statement.
// Statement parameters are written :name; they bind by name (without regard
// to case) or, for a name the client did not send, by position; a parameter
// left unset is NULL.

#include "platform/remote/Protocol.h"

#include <QList>
#include <QSet>
#include <QString>

namespace vemo::server {

class Session;
struct ProviderDef;

// operation: "<Provider>.<Op>", Op one of
//   GetData       [Text commandText, Params params]         -> [DataPacket]
//   FetchParams   [Text commandText]                         -> [Params]
//   ApplyUpdates  [Delta delta, Int32 maxErrors, Text owner]  -> [Bytes apply result]
//   ApplyUpdatesTogether [Text owner, (Text provider, Delta delta)...]
//                 -> [Bytes apply result per delta]: the providers of the
//                    class each apply with no error allowed, all in one
//                    unit of work; the first failure rolls every one back
// An unknown provider raises fMsgProvedorNaoExportado (DbErrors.h).
QList<remote::Value> serveProvider(Session& s, const QString& className, const QString& operation,
                                   const QList<remote::Value>& params);

// The key of a provider's statement in Session::providerStatements().
QString providerStatementKey(const QString& className, const QString& provider);

// Sets, for the calling session only, the statement of a provider of a
// server class (what the SetSQL methods do). The statement must be one
// statement: no ';' outside quotes, no comments. Raises "Provider not
// exported: <provider>" when the class has no such provider.
void setProviderStatement(Session& s, const QString& className, const QString& provider, const QString& statement);

// Whether the session's logged user may perform the operation (OperacaoPermissao)
// on the module of the menu group, as the program's rights check judges it at
// module level over the user's rows merged with those of the user's active
// profiles; a supervisor may do everything, no logged user nothing.
bool fPermissaoServidor(Session& s, int iMenu, int iModulo, int iOperacao);

// Raises the program's refusal text unless the logged user may do each of
// the operations (opIncluir, opAlterar, opExcluir, ...) on one of the
// modules, as the program's rights check judges it at module level (the
// module's menu group from Vemo_Modulos); a supervisor may do everything.
// The providers' applies check their modules with it; server methods that
// act for a module do too.
void checkModuleRights(Session& s, const QList<int>& modules, const QSet<int>& operations);
// Whether the logged user may do the operation on one of the modules, judged
// as checkModuleRights judges it.
bool fPermissaoModulos(Session& s, const QList<int>& modules, int operation);

} // namespace vemo::server
