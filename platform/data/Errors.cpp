#include "Errors.h"

namespace vemo {

void Abort()
{
    throw AbortException();
}

void RaiseDatabaseError(const QString& message)
{
    throw DatabaseError(message);
}

} // namespace vemo
