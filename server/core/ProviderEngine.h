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

#include "UserRights.h"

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

// Where a provider's statement for a session comes from.
enum class StatementOrigin {
    // Holds the client's text (fSetSQLDataSet, the SetSQL methods' joins and
    // conditions): one statement, checked as a read of the logged user
    // (checkClientSql, StatementRights.h) when it is set.
    Client,
    // Built by the server from its own lists, the values bound (fSetPesquisa).
    Server,
};

// Sets, for the calling session only, the statement of a provider of a
// server class (what the SetSQL methods and fSetPesquisa do). Raises
// "Provider not exported: <provider>" when the class has no such provider,
// and a client's statement's refusal.
void setProviderStatement(Session& s, const QString& className, const QString& provider, const QString& statement,
                          StatementOrigin origin);

// A client's statement that reads, with :name parameters (bound by name,
// else by position, as a provider's are): checked as the logged user's read
// (checkClientSql, StatementRights.h), one statement only, run as the role
// that only reads; its rows as a data packet.
QByteArray clientReadPacket(Session& s, const QString& statement, const Params& params);

} // namespace vemo::server
