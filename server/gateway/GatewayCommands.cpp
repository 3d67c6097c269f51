#include "GatewayCommands.h"
#include "ContasPortal.h"

#include "GatewayMethods.h"

#include "server/core/FileStore.h"
#include "server/core/PgQuery.h"
#include "server/core/Transaction.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Errors.h"
#include "platform/remote/ReleaseFiles.h"
#include "platform/remote/ReleaseSignature.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QHash>

#include <algorithm>

namespace vemo::server {

namespace {

using namespace vemo::release;

[[noreturn]] void fail(const QString& message)
{
    throw Exception(message);
}

// One file of the release being published.
struct ReleaseFile {
    int kind = 0;
    QString path;        // the file on disk
    QString compressed;  // Campo1: base name + ".orvik"
    QDateTime date;      // its modification time, to the second
    qint64 size = 0;     // its length in bytes
    QByteArray bytes;    // read only when the release may be new
    QString digest;      // SHA-256 of the file, hex
    int app = 0;         // programs: the installation kind; else 0 (every kind)
    QString contract;    // a client's package: the contract it is published for
    QString signature;   // the publisher's, of the file's statement (base64)
};

QString dateText(const QDateTime& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The publisher's secret key, read before anything is written.
QByteArray signingKey(const QString& file, const char* command)
{
    if (file.isEmpty())
        fail(QStringLiteral("%1 needs the publisher's signing key (--signing-key FILE or Gateway/SigningKey; "
                            "release-key creates one)")
                 .arg(QLatin1String(command)));
    return LeChaveSecreta(file);
}

void sign(ReleaseFile& f, const QByteArray& key)
{
    f.signature = Assina(key, DeclaracaoArquivo(f.kind, f.compressed, f.date, f.size, f.digest, f.contract));
}

// The installation kinds a release's list is signed for: 1 to 4, and 0 for
// any other (AppDaLista).
constexpr int kListas[] = {0, tiLocal, tiCliente, tiCredenciado, tiOutro};

// The list of a release's files that the feed of an installation kind carries:
// every file but the programs of other kinds.
QList<ArquivoDaLista> listFor(const QList<ArquivoDaLista>& files, const QList<int>& apps, int app)
{
    QList<ArquivoDaLista> list;
    for (int i = 0; i < files.size(); ++i) {
        if (files[i].tipo != tpPrograma || apps[i] == app)
            list << files[i];
    }
    return list;
}

// The compressed form the store keeps (qCompress writes the inflated size, 4
// bytes, before the zlib stream).
QByteArray zlibStream(const QByteArray& bytes)
{
    return qCompress(bytes).mid(4);
}

// A file of the program folder as the release names it, without its bytes.
ReleaseFile describeFile(int kind, const QFileInfo& info, int app)
{
    ReleaseFile f;
    f.kind = kind;
    f.path = info.absoluteFilePath();
    const QString base = NomeArquivo(kind, QString()) == ExtensaoBiblioteca()
        ? info.fileName().chopped(ExtensaoBiblioteca().size())
        : info.fileName();
    if (!NomeSeguro(base) || NomeArquivo(kind, base) != info.fileName())
        fail(QStringLiteral("the file %1 cannot be published under its name").arg(f.path));
    f.compressed = base + ExtensaoCompactada();
    // Clients compare their copy's time with this one, to the second.
    const QDateTime modified = info.lastModified().toLocalTime();
    f.date = QDateTime(modified.date(), QTime(modified.time().hour(), modified.time().minute(), modified.time().second()));
    f.size = info.size();
    f.app = kind == tpPrograma ? app : 0;
    return f;
}

void readFile(ReleaseFile& f)
{
    QFile file(f.path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(f.path, file.errorString()));
    f.bytes = file.readAll();
    f.size = f.bytes.size();
    f.digest = QString::fromLatin1(QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex());
}

// The programs, libraries and packages of an installation's program folder.
QList<ReleaseFile> collect(const ReleasePublication& p)
{
    const QDir folder(p.folder);
    if (!folder.exists())
        fail(QStringLiteral("the folder %1 does not exist").arg(p.folder));
    QList<ReleaseFile> files;
    const std::pair<int, const char*> programs[] = {{tpAtualizador, "UpdateQ5"}, {tpPrograma, "VemoQ5"}};
    for (const auto& [kind, name] : programs) {
        const QFileInfo info(folder.filePath(NomeArquivo(kind, QLatin1String(name))));
        if (info.isFile())
            files << describeFile(kind, info, p.kind);
    }
    for (const int kind : {int(tpBiblioteca), int(tpPacote)}) {
        const QDir sub(folder.filePath(PastaLocal(kind)));
        const QStringList names = sub.entryList({QStringLiteral("*") + ExtensaoBiblioteca()}, QDir::Files, QDir::Name);
        for (const QString& name : names)
            files << describeFile(kind, QFileInfo(sub.filePath(name)), p.kind);
    }
    if (files.isEmpty())
        fail(QStringLiteral("no program, library or package to publish in %1").arg(p.folder));
    return files;
}

using FileKey = std::tuple<int, int, QString, QString>; // kind, app, Campo1, digest

QList<FileKey> keys(const QList<ReleaseFile>& files)
{
    QList<FileKey> k;
    for (const ReleaseFile& f : files)
        k << FileKey{f.kind, f.app, f.compressed, f.digest};
    std::sort(k.begin(), k.end());
    return k;
}

// What a file looks like without its bytes: kind, app, Campo1, time (to
// the second, as clients compare it), size.
using FileStamp = std::tuple<int, int, QString, QString, qint64>;

QList<FileStamp> stamps(const QList<ReleaseFile>& files)
{
    QList<FileStamp> k;
    for (const ReleaseFile& f : files)
        k << FileStamp{f.kind, f.app, f.compressed, dateText(f.date), f.size};
    std::sort(k.begin(), k.end());
    return k;
}

struct LatestRelease {
    QString name;        // empty when there is none
    qint64 number = 0;
    QList<FileKey> files;
    QList<FileStamp> stamps;
    bool signedWith = true; // every row and every list carries a signature of the given key
};

// The latest release's name, number and files, and whether the key signed
// them all.
LatestRelease latestRelease(QSqlDatabase& db, const QByteArray& publicKey)
{
    const PgResult r = pgExec(db, QStringLiteral(
        "WITH rel AS (SELECT ID_Release, Dsc_Release, Nro_Release FROM gateway.Releases"
        "             ORDER BY Dta_Publicacao DESC, ID_Release DESC LIMIT 1)"
        " SELECT rel.Dsc_Release, A.Tipo_Registro, COALESCE(A.App, 0), A.Campo1, A.Hash_SHA256,"
        "        to_char(A.Dta_Arquivo, 'YYYY-MM-DD HH24:MI:SS'), A.Assinatura, A.Tamanho, A.Atualizacao,"
        "        rel.Nro_Release, rel.ID_Release"
        " FROM rel LEFT JOIN gateway.Release_Arquivos A ON A.ID_Release = rel.ID_Release"));
    LatestRelease latest;
    QList<ArquivoDaLista> listed;
    QList<int> apps;
    int id = 0;
    for (int i = 0; i < r.rowCount(); ++i) {
        latest.name = r.text(i, 0);
        latest.number = r.isNull(i, 9) ? 0 : r.value(i, 9).toLongLong();
        id = r.value(i, 10).toInt();
        if (r.isNull(i, 1))
            continue;
        const int kind = r.value(i, 1).toInt();
        const qint64 size = r.value(i, 7).toLongLong();
        latest.files << FileKey{kind, r.value(i, 2).toInt(), r.text(i, 3), r.text(i, 4)};
        latest.stamps << FileStamp{kind, r.value(i, 2).toInt(), r.text(i, 3), r.text(i, 5), size};
        // The wall clock as stored (no local time zone may move it).
        const QDateTime date = makeDateTime(QDate::fromString(r.text(i, 5).left(10), Qt::ISODate),
                                            QTime::fromString(r.text(i, 5).mid(11), Qt::ISODate));
        if (!ConfereAssinatura(publicKey, r.text(i, 6), DeclaracaoArquivo(kind, r.text(i, 3), date, size, r.text(i, 4))))
            latest.signedWith = false;
        listed << ArquivoDaLista{kind, r.value(i, 8).toInt(), r.text(i, 3), date, size, r.text(i, 4)};
        apps << r.value(i, 2).toInt();
    }
    if (!latest.name.isEmpty()) {
        const PgResult lists = pgExec(db, QStringLiteral(
            "SELECT App, Assinatura FROM gateway.Release_Listas WHERE ID_Release = $1"), {id});
        QHash<int, QString> signatures;
        for (int i = 0; i < lists.rowCount(); ++i)
            signatures.insert(lists.value(i, 0).toInt(), lists.text(i, 1));
        for (const int app : kListas) {
            if (latest.number <= 0
                || !ConfereAssinatura(publicKey, signatures.value(app),
                                      DeclaracaoRelease(latest.name, latest.number, app, listFor(listed, apps, app))))
                latest.signedWith = false;
        }
    }
    std::sort(latest.files.begin(), latest.files.end());
    std::sort(latest.stamps.begin(), latest.stamps.end());
    return latest;
}

// The gateway's provider of a contract (its stored CNPJ); 0 when unknown.
int clientOf(QSqlDatabase& db, const QString& contract)
{
    const PgResult found = pgExec(db, QStringLiteral(
        "SELECT ID_Pessoa FROM gateway.PESSOAS WHERE Cliente = 1 AND Nro_Docto = $1 ORDER BY ID_Pessoa LIMIT 1"),
        {contract});
    return found.rowCount() > 0 ? found.value(0, 0).toInt() : 0;
}

// The contract as it is stored: the CNPJ without the literals of its mask,
// letters in upper case ("12.abc.345/01de-35" -> "12ABC34501DE35"); empty
// when that is not 12 letters or digits followed by 2 digits.
QString contractCnpj(const QString& text)
{
    QString cnpj = text.toUpper();
    cnpj.removeIf([](QChar c) { return c == u'.' || c == u'/' || c == u'-' || c.isSpace(); });
    if (cnpj.size() != 14)
        return {};
    for (qsizetype i = 0; i < cnpj.size(); ++i) {
        const QChar c = cnpj.at(i);
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && (i >= 12 || c < u'A' || c > u'Z'))
            return {};
    }
    return cnpj;
}

} // namespace

int nextId(QSqlDatabase& db, const QString& key)
{
    const PgResult r = pgExec(db, QStringLiteral(
        "INSERT INTO gateway.Nro_Seq (Campo, ID_Campo) VALUES ($1, 1)"
        " ON CONFLICT (Campo) DO UPDATE SET ID_Campo = gateway.Nro_Seq.ID_Campo + 1 RETURNING ID_Campo"), {key});
    return r.value(0, 0).toInt();
}

QString gatewayStorePath(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("gateway/files"));
}

QString publishRelease(QSqlDatabase& db, FileStore& store, const ReleasePublication& publication)
{
    if (PastaApp(publication.kind).isEmpty())
        fail(QStringLiteral("unknown installation kind %1 (1 to 4)").arg(publication.kind));
    const QString description = publication.name.isEmpty()
        ? QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
        : publication.name;
    const QString releaseName = NomeRelease(description);
    if (!NomeSeguro(releaseName) || description.size() > 60)
        fail(QStringLiteral("'%1' cannot name a release").arg(description));
    const QByteArray key = signingKey(publication.signingKey, "publish-release");

    QList<ReleaseFile> files = collect(publication);
    const LatestRelease latest = latestRelease(db, ChavePublicaDe(key));
    // The same names, times and sizes as the latest release: what clients
    // compare is unchanged, and no file needs reading.
    const bool current = !latest.name.isEmpty() && latest.signedWith;
    if (current && latest.stamps == stamps(files))
        return QStringLiteral("release %1 holds these %2 files already (the same times and sizes); nothing published")
            .arg(latest.name)
            .arg(files.size());
    for (ReleaseFile& f : files)
        readFile(f);
    if (current && latest.files == keys(files))
        return QStringLiteral("release %1 holds these %2 files already; nothing published").arg(latest.name).arg(files.size());
    for (ReleaseFile& f : files)
        sign(f, key);

    // The files go to the store first: the feed never names a file that is
    // not there. A file replaced under a row of an older release no longer
    // matches that row's digest, and clients refuse it.
    const QString releaseFolder = PastaRelease(releaseName);
    for (const ReleaseFile& f : files)
        store.upload(PastaRemota(f.kind, publication.kind, releaseFolder, QString()), f.compressed, zlibStream(f.bytes));

    Transaction transaction(db);
    // The release's number: the time of publication (UTC, yyyyMMddhhmmss),
    // or one more than the latest release's when that is not lower, so that
    // it grows even across publications in the same second.
    const qint64 now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLongLong();
    const PgResult latestNumber = pgExec(db, QStringLiteral(
        "SELECT COALESCE(MAX(Nro_Release), 0) + 1 FROM gateway.Releases"));
    const qint64 number = std::max(now, latestNumber.value(0, 0).toLongLong());
    const PgResult release = pgExec(db, QStringLiteral(
        "INSERT INTO gateway.Releases (Dsc_Release, Nro_Release) VALUES ($1, $2) RETURNING ID_Release"),
        {description, number});
    const int id = release.value(0, 0).toInt();
    QList<ArquivoDaLista> listed;
    QList<int> apps;
    for (const ReleaseFile& f : files) {
        pgExec(db, QStringLiteral(
            "INSERT INTO gateway.Release_Arquivos (ID_Release, Tipo_Registro, App, Campo1, Dta_Arquivo, Tamanho,"
            " Hash_SHA256, Assinatura) VALUES ($1, $2, $3, $4, CAST($5 AS timestamp), $6, $7, $8)"),
            {id, f.kind, f.app == 0 ? QVariant() : QVariant(f.app), f.compressed, dateText(f.date),
             qint64(f.bytes.size()), f.digest, f.signature});
        listed << ArquivoDaLista{f.kind, 0, f.compressed, f.date, f.size, f.digest};
        apps << f.app;
    }
    // The list of files, signed for each installation kind.
    for (const int app : kListas) {
        pgExec(db, QStringLiteral("INSERT INTO gateway.Release_Listas (ID_Release, App, Assinatura) VALUES ($1, $2, $3)"),
               {id, app, Assina(key, DeclaracaoRelease(description, number, app, listFor(listed, apps, app)))});
    }
    transaction.commit();
    return QStringLiteral("published release %1 with %2 files from %3")
        .arg(description)
        .arg(files.size())
        .arg(QDir(publication.folder).absolutePath());
}

QString recordGatewayClient(QSqlDatabase& db, const GatewayClient& client)
{
    const QString contract = contractCnpj(client.contract);
    if (contract.isEmpty())
        fail(QStringLiteral("the contract must be a CNPJ: 12 letters or digits and 2 check digits"));
    if (client.name.trimmed().isEmpty())
        fail(QStringLiteral("the provider's name is missing"));
    if (client.appServers.isEmpty())
        fail(QStringLiteral("give at least one application server (--app-server HOST:PORT)"));
    QList<std::pair<QString, int>> servers;
    for (const QString& s : client.appServers) {
        const qsizetype colon = s.lastIndexOf(u':');
        bool ok = false;
        const int port = colon > 0 ? s.mid(colon + 1).toInt(&ok) : 0;
        if (!ok || port <= 0 || port > 65535)
            fail(QStringLiteral("'%1' is not HOST:PORT").arg(s));
        servers << std::pair{s.left(colon).trimmed(), port};
    }

    Transaction transaction(db);
    int id = clientOf(db, contract);
    if (id != 0) {
        pgExec(db, QStringLiteral("UPDATE gateway.PESSOAS SET Nome = $2, Status = 1 WHERE ID_Pessoa = $1"),
               {id, client.name.trimmed()});
    } else {
        id = nextId(db, QStringLiteral("ID_Pessoa"));
        pgExec(db, QStringLiteral("INSERT INTO gateway.PESSOAS (ID_Pessoa, Cliente, Nome, Nro_Docto) VALUES ($1, 1, $2, $3)"),
               {id, client.name.trimmed(), contract});
    }
    pgExec(db, QStringLiteral("INSERT INTO gateway.Cli_Ad (ID_Cliente) VALUES ($1) ON CONFLICT (ID_Cliente) DO NOTHING"),
           {id});
    const PgResult contracts = pgExec(db, QStringLiteral("SELECT 1 FROM gateway.Cli_Contratos WHERE ID_Cliente = $1"), {id});
    if (contracts.rowCount() == 0) {
        pgExec(db, QStringLiteral("INSERT INTO gateway.Cli_Contratos (ID_Contrato, ID_Cliente, Dta_Inicio) VALUES ($1, $2, CURRENT_DATE)"),
               {nextId(db, QStringLiteral("ID_Contrato")), id});
    }
    // The contract's key: the file's, or a new one when the contract has none.
    QString key;
    if (!client.keyFile.isEmpty()) {
        QFile file(client.keyFile);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read the contract key file %1").arg(client.keyFile));
        key = QString::fromUtf8(file.readAll()).trimmed();
        pConfereRegraChaveContrato(key);
    } else if (pgExec(db, QStringLiteral("SELECT 1 FROM gateway.Cli_Ad WHERE ID_Cliente = $1 AND Chave_Hash IS NOT NULL"),
                      {id}).rowCount() == 0) {
        key = fNovaChaveContrato();
    }
    if (!key.isEmpty()) {
        pgExec(db, QStringLiteral("UPDATE gateway.Cli_Ad SET Chave_Hash = $2 WHERE ID_Cliente = $1"),
               {id, fHashChaveContrato(key)});
    }
    pgExec(db, QStringLiteral("DELETE FROM gateway.Cli_Servidores WHERE ID_Cliente = $1"), {id});
    for (int i = 0; i < servers.size(); ++i) {
        pgExec(db, QStringLiteral("INSERT INTO gateway.Cli_Servidores (ID_Cliente, Ordem, Host, Port) VALUES ($1, $2, $3, $4)"),
               {id, i + 1, servers[i].first, servers[i].second});
    }
    transaction.commit();
    QString done = QStringLiteral("gateway client %1 (contract %2) with %3 application servers")
                       .arg(id)
                       .arg(contract)
                       .arg(servers.size());
    if (client.keyFile.isEmpty() && !key.isEmpty())
        done += QStringLiteral("\ncontract key (shown once; [Gateway] ContractKey of the installation's VemoQ5.ini): ") + key;
    return done;
}

QString publishClientPackage(QSqlDatabase& db, FileStore& store, const ClientPackagePublication& publication)
{
    const QString contract = contractCnpj(publication.contract);
    const QFileInfo info(publication.file);
    if (!info.isFile() || !info.fileName().endsWith(ExtensaoBiblioteca()))
        fail(QStringLiteral("%1 is not a package file (NAME%2)").arg(publication.file, ExtensaoBiblioteca()));
    const QByteArray key = signingKey(publication.signingKey, "publish-client-package");
    const int id = contract.isEmpty() ? 0 : clientOf(db, contract);
    if (id == 0)
        fail(QStringLiteral("no provider with the contract %1 at the gateway (record it with gateway-client)")
                 .arg(publication.contract));
    ReleaseFile f = describeFile(tpPacoteCliente, info, 0);
    readFile(f);
    // The signature names the contract: another installation refuses it.
    f.contract = contract;
    sign(f, key);
    store.upload(PastaRemota(tpPacoteCliente, 0, QString(), QString::number(id)), f.compressed, zlibStream(f.bytes));
    pgExec(db, QStringLiteral(
        "INSERT INTO gateway.Cli_Pacotes (ID_Cliente, Campo1, Dta_Arquivo, Tamanho, Hash_SHA256, Assinatura)"
        " VALUES ($1, $2, CAST($3 AS timestamp), $4, $5, $6) ON CONFLICT (ID_Cliente, Campo1) DO UPDATE"
        " SET Dta_Arquivo = EXCLUDED.Dta_Arquivo, Tamanho = EXCLUDED.Tamanho, Hash_SHA256 = EXCLUDED.Hash_SHA256,"
        " Assinatura = EXCLUDED.Assinatura"),
        {id, f.compressed, dateText(f.date), f.size, f.digest, f.signature});
    return QStringLiteral("published %1 for the provider %2 (contract %3)").arg(f.compressed).arg(id).arg(contract);
}

QString prepareReleaseKey(const QString& signingKeyFile, const QString& publicKeyFile)
{
    if (signingKeyFile.isEmpty())
        fail(QStringLiteral("release-key needs --signing-key FILE (or Gateway/SigningKey)"));
    const bool created = !QFileInfo::exists(signingKeyFile);
    const QByteArray key = created ? CriaChaveSecreta(signingKeyFile) : LeChaveSecreta(signingKeyFile);
    const QString publicFile = publicKeyFile.isEmpty() ? signingKeyFile + QStringLiteral(".pub") : publicKeyFile;
    GravaChavePublica(publicFile, ChavePublicaDe(key));
    return QStringLiteral("%1 the publisher's signing key %2; its public key is in %3")
        .arg(created ? QStringLiteral("created") : QStringLiteral("using"), signingKeyFile, publicFile);
}

} // namespace vemo::server
