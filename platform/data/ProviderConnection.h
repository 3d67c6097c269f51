#pragma once
// What a client dataset needs of the provider it is linked to: the data of a
// provider's statement, the statement's parameters, and the resolution of a
// delta. The remote layer implements it over the server connection; tests
// implement it in memory.

#include "DataPacket.h"

namespace vemo {

// One delta of a combined apply.
struct ApplyPart {
    QString providerName;
    Delta delta;
};

class ProviderConnection {
public:
    virtual ~ProviderConnection() = default;

    // Runs the provider's statement (or commandText, when not empty and the
    // provider accepts one) with the given parameters.
    virtual DataPacket GetData(const QString& providerName, const QString& commandText,
                               const Params& params) = 0;
    // The parameters of the provider's statement, with their names and kinds.
    virtual Params FetchParams(const QString& providerName, const QString& commandText) = 0;
    // Resolves a delta. maxErrors: 0 stops and rolls back at the first error;
    // n > 0 rolls back when more than n errors occur; -1 applies every row it
    // can. ownerData travels to the provider's before-update hook.
    virtual ApplyResult ApplyUpdates(const QString& providerName, const Delta& delta, int maxErrors,
                                     const QVariant& ownerData) = 0;
    // Resolves the deltas of several providers of this connection as one
    // unit of work: every delta is written, with no error allowed, or none
    // is. One result per part, in order. A connection that cannot do it
    // raises a database error.
    virtual QList<ApplyResult> ApplyUpdatesTogether(const QList<ApplyPart>& parts, const QVariant& ownerData);
};

} // namespace vemo
