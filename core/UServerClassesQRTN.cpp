/*
 * Binds the proxy to the server class TServerMethods over the given connection.
 */
#include "UServerClassesQRTN.h"

namespace vemo {

TServerMethodsClientQRTN::TServerMethodsClientQRTN(remote::RemoteConnection* connection)
    : ServerProxy(connection, QStringLiteral("TServerMethods"))
{
}

} // namespace vemo
