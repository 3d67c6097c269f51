#pragma once
// The packages' program folder of a test that runs packages against the
// suite's server.

#include "PackageConnectionSupport.h"

#include "packages/support/VOSystem.h"
#include "support/TestServer.h"

#include <QTemporaryDir>

namespace packagetest {

// While it lives, the packages' program folder is a folder of its own whose
// connection file points at the suite's server; the folder before comes back
// afterwards.
class PastaPacotesServidor {
public:
    PastaPacotesServidor()
      : m_appPath(vemo::packs::gsAppPath)
    {
        vemo::packs::gsAppPath = m_pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        writeConnectionFile(vemo::packs::gsAppPath, {{QStringLiteral("HostPack"), server.host()},
                                                     {QStringLiteral("PortPack"), QString::number(server.port())}});
    }
    ~PastaPacotesServidor() { vemo::packs::gsAppPath = m_appPath; }
    PastaPacotesServidor(const PastaPacotesServidor&) = delete;
    PastaPacotesServidor& operator=(const PastaPacotesServidor&) = delete;

private:
    QTemporaryDir m_pasta;
    QString m_appPath;
};

} // namespace packagetest
