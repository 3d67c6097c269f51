#pragma once
// VemoServer's gateway commands (docs/release.md):
//
//   publish-release --from FOLDER [--release NAME] [--kind N]
//       Publishes the programs, libraries and packages of an installation's
//       program folder (FOLDER: VemoQ5, UpdateQ5, Packages/*.so, and the
//       libraries in FOLDER/../lib) as the gateway's latest release: each file
//       is compressed (zlib) into the gateway's store under the folder of its
//       kind, then the release and its feed rows (date, SHA-256 digest of the
//       file) are written in one transaction. A folder whose files are those
//       of the latest release already (same names and digests) publishes
//       nothing.
//
//   gateway-client --contract CNPJ --client-name NAME --app-server HOST:PORT [...]
//       Records a provider with its contract and the application servers its
//       installations connect to, in the order given (replacing the list).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace vemo::server {

class FileStore;

// The gateway's file store under a data folder.
QString gatewayStorePath(const QString& dataDir);

struct ReleasePublication {
    QString folder;   // the installation's program folder
    QString name;     // Dsc_Release; empty: the date and time of publication
    int kind = 1;     // installation kind of the program files
};

// Returns what was done, for the log. Raises vemo::Exception.
QString publishRelease(QSqlDatabase& db, FileStore& store, const ReleasePublication& publication);

struct GatewayClient {
    QString contract;      // CNPJ, 14 characters (letters in the first 12 allowed)
    QString name;
    QStringList appServers; // "host:port"
};

QString recordGatewayClient(QSqlDatabase& db, const GatewayClient& client);

} // namespace vemo::server
