#pragma once
// VemoServer's gateway commands (docs/release.md):
//
//   publish-release --from FOLDER --signing-key KEY [--release NAME] [--kind N]
//       Publishes the programs, libraries and packages of an installation's
//       program folder (FOLDER: VemoQ5, UpdateQ5, Packages/*.so, and the
//       libraries in FOLDER/../lib) as the gateway's latest release: each file
//       is compressed (zlib) into the gateway's store under the folder of its
//       kind, then the release (with its number, which only grows) and its
//       feed rows (date, size, SHA-256 digest of the file, the publisher's
//       signature) are written in one transaction, with the publisher's
//       signature of the release's list of files for each installation kind.
//       A folder whose files are those of the latest release already (same
//       names and digests, signed with this key) publishes nothing.
//
//   publish-client-package --contract CNPJ --file PACKAGE.so --signing-key KEY
//       Publishes (or replaces) one package of a single provider: the feed of
//       its contract names it as a kind-6 row, stored under
//       UpdateQ5\Packages\<client id>.
//
//   release-key --signing-key KEY [--public FILE]
//       Creates the publisher's key pair in KEY (mode 0600) when the file does
//       not exist, and writes its public key to FILE (default KEY.pub): the
//       file installations hold beside their programs (release-key.pub).
//
// The signing key is a file of the publisher's (ReleaseSignature.h), never
// stored in the gateway's database or read by the serving gateway.
//
//   gateway-client --contract CNPJ --client-name NAME --app-server HOST:PORT [...]
//                  [--contract-key-file FILE]
//       Records a provider with its contract and the application servers its
//       installations connect to, in the order given (replacing the list).
//       The contract's key (what its installations present to act for the
//       contract, e.g. to create portal accounts) is the one in FILE; without
//       FILE a contract that has no key gets a new one, shown once in the
//       command's output. Only the key's SHA-256 is kept.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace vemo::server {

class FileStore;

// The gateway's file store under a data folder.
QString gatewayStorePath(const QString& dataDir);

struct ReleasePublication {
    QString folder;     // the installation's program folder
    QString name;       // Dsc_Release; empty: the date and time of publication
    int kind = 1;       // installation kind of the program files
    QString signingKey; // the publisher's secret key file
};

// Returns what was done, for the log. Raises vemo::Exception.
QString publishRelease(QSqlDatabase& db, FileStore& store, const ReleasePublication& publication);

struct ClientPackagePublication {
    QString contract;   // the provider's CNPJ
    QString file;       // the package (NAME.so)
    QString signingKey;
};

QString publishClientPackage(QSqlDatabase& db, FileStore& store, const ClientPackagePublication& publication);

// release-key: creates the key when missing, writes the public key file.
QString prepareReleaseKey(const QString& signingKey, const QString& publicKeyFile);

struct GatewayClient {
    QString contract;      // CNPJ, 14 characters (letters in the first 12 allowed)
    QString name;
    QStringList appServers; // "host:port"
    QString keyFile;        // the contract key's file; empty: a new key when none is kept
};

QString recordGatewayClient(QSqlDatabase& db, const GatewayClient& client);

// The gateway's next number of the counter key (gateway.Nro_Seq), taken in
// the caller's transaction.
int nextId(QSqlDatabase& db, const QString& key);

} // namespace vemo::server
