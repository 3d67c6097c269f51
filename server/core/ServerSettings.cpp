/*
 * Builds the server's settings and the command to run from three layers: the values ServerSettings
 * starts with, then the settings file, then the command line, each overwriting the one before.
 * parseCommandLine drives it: it parses the arguments, checks that each command has its own
 * options and no other command's, lets readSettingsFile fill the settings, lays the options over
 * them and last checks the merged result. Both sources go through the same parse helpers and the
 * same table of number settings, so a value obeys one range wherever it comes from. Input that is
 * refused leaves as an Exception whose text names the key or option concerned.
 */
#include "ServerSettings.h"

#include "platform/data/Errors.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vemo::server {

namespace {

// Marked noreturn so that parseRole and parseBool may end in a call to it without returning a
// value. The exception goes up through parseCommandLine, so a caller never gets half-filled
// settings.
[[noreturn]] void fail(const QString& message)
{
    throw Exception(message);
}

// Ignores case and surrounding blanks, so " Both " gives ServerRole::Both. The words must stay the
// same as those of roleName, because readSettingsFile passes the current role through both. An
// empty text is an error, not the default role.
ServerRole parseRole(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("application"))
        return ServerRole::Application;
    if (t == QLatin1String("gateway"))
        return ServerRole::Gateway;
    if (t == QLatin1String("both"))
        return ServerRole::Both;
    fail(QStringLiteral("unknown role '%1' (application, gateway or both)").arg(text));
}

// The range check is what makes the later narrowing to quint16 lossless: 65536 is refused here
// instead of wrapping to 0. Zero passes, as --port uses it to ask for an ephemeral port. An empty
// text fails, since toInt reports it as no number.
int parsePort(const QString& text, const QString& what)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        fail(QStringLiteral("%1: '%2' is not a port number").arg(what, text));
    return port;
}

// The whole-number settings of the limits and the log: key, option, range
// and unit (the value is given in units of `scale` bytes or seconds).
struct NumberSetting {
    // Looked up in the settings file as group/key, and also the name given in the error message
    // for a value from there.
    const char* key;
    // Without the leading dashes; parseCommandLine adds them only for its error messages.
    const char* option;
    const char* description;
    // Both bounds are inclusive and apply to the number as written, before it is multiplied by
    // scale.
    qint64 min;
    qint64 max;
    qint64 scale;
    // A plain function pointer, so the lambdas of the table must not capture anything. It receives
    // the value already scaled.
    void (*set)(ServerSettings&, qint64);
};

// Being qint64, it keeps the products in 64 bits: the largest log size, 10000 megabytes, is
// 10485760000 bytes and would not fit an int.
constexpr qint64 kMegabyte = 1024 * 1024;

// One row adds both a settings file key and a command line option; the parsing code needs no
// change. The defaults named in the descriptions are only help text: the values themselves come
// from ServerSettings, so both must be changed together. The casts to int lose nothing, because
// the rows that use them have scale 1 and a maximum of at most 10000000; a row with a greater
// range needs a wider field.
const NumberSetting kNumberSettings[] = {
    {"Limits/MaxConnections", "max-connections", "Connections in all (default 200).", 1, 100000, 1,
     [](ServerSettings& s, qint64 v) { s.limits.maxConnections = int(v); }},
    {"Limits/MaxConnectionsPerAddress", "max-connections-per-address", "Connections from one address (default 64).", 1,
     100000, 1, [](ServerSettings& s, qint64 v) { s.limits.maxConnectionsPerAddress = int(v); }},
    {"Limits/ConnectionsWithoutUserPerAddress", "connections-without-user-per-address",
     "Connections with no user logged in that one address keeps while others need places (default 16).", 1, 100000, 1,
     [](ServerSettings& s, qint64 v) { s.limits.connectionsWithoutUserPerAddress = int(v); }},
    {"Limits/HelloTimeout", "hello-timeout", "Seconds from connecting to the session's opening (default 10).", 1, 3600,
     1, [](ServerSettings& s, qint64 v) { s.limits.helloTimeout = int(v); }},
    {"Limits/LoginTimeout", "login-timeout",
     "Seconds from connecting, or from a log-out, to a user's login on the session (default 30).", 1, 3600, 1,
     [](ServerSettings& s, qint64 v) { s.limits.loginTimeout = int(v); }},
    {"Limits/IdleTimeout", "idle-timeout", "Seconds a session may go without a request (default 28800; 0: no limit).",
     0, 10000000, 1, [](ServerSettings& s, qint64 v) { s.limits.idleTimeout = int(v); }},
    {"Limits/ReadTimeout", "read-timeout", "Seconds to receive one request once it began (default 120).", 1, 86400, 1,
     [](ServerSettings& s, qint64 v) { s.limits.readTimeout = int(v); }},
    {"Limits/WriteTimeout", "write-timeout", "Seconds a client may take none of its answer (default 120).", 1, 86400,
     1, [](ServerSettings& s, qint64 v) { s.limits.writeTimeout = int(v); }},
    {"Database/StatementTimeout", "statement-timeout", "Seconds one SQL statement may run (default 300; 0: no limit).",
     0, 2000000, 1, [](ServerSettings& s, qint64 v) { s.limits.statementTimeout = int(v); }},
    {"Database/PreparedStatements", "prepared-statements",
     "Client statements each database connection prepares once and keeps (default 256; 0: none).", 0, 100000, 1,
     [](ServerSettings& s, qint64 v) { s.database.preparedStatements = int(v); }},
    {"Files/MaxUploadSize", "max-upload-size", "Megabytes of one file sent to the file store (default 100).", 1, 256,
     kMegabyte, [](ServerSettings& s, qint64 v) { s.limits.maxUploadBytes = v; }},
    {"Log/MaxSize", "log-max-size", "Megabytes of the log file before it is rotated (default 10).", 1, 10000,
     kMegabyte, [](ServerSettings& s, qint64 v) { s.log.maxBytes = v; }},
    {"Log/Keep", "log-keep", "Rotated log files kept (default 5).", 0, 1000, 1,
     [](ServerSettings& s, qint64 v) { s.log.keep = int(v); }},
};

// Shared by the settings file and the options; `what` is the key or the option with its dashes,
// for the message. Nothing is stored when the text is refused.
void setNumber(ServerSettings& s, const NumberSetting& n, const QString& text, const QString& what)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // The check comes before the scaling, so the message speaks in the user's unit and the product
    // cannot overflow. For Files/MaxUploadSize, "100" lies within 1 to 256 and is stored as 100 *
    // 1048576 = 104857600 bytes; "257" and "1.5" are refused.
    if (!ok || v < n.min || v > n.max)
        fail(QStringLiteral("%1: '%2' is not a whole number from %3 to %4").arg(what, text).arg(n.min).arg(n.max));
    n.set(s, v * n.scale);
}

bool parseBool(const QString& text, const QString& what)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes"))
        return true;
    // An empty text counts as false, so a key left without a value in the settings file does not
    // switch anything on. Other words, such as "on", are errors.
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no") || t.isEmpty())
        return false;
    fail(QStringLiteral("%1: '%2' is neither true nor false").arg(what, text));
}

// For counts with no upper bound of their own: the limit is what an int holds, as toInt reports an
// overflow as a failure. Zero is accepted, an empty text is not.
int parseCount(const QString& text, const QString& what)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0)
        fail(QStringLiteral("%1: '%2' is not a number of zero or more").arg(what, text));
    return n;
}

QString absolute(const QDir& base, const QString& path)
{
    // Empty means "not given" and has to stay empty. Resolved against the base it would become the
    // base folder itself, and the later isEmpty checks, such as host against socket folder or
    // certificate against key, would take it for a given path.
    if (path.isEmpty())
        return path;
    // An absolute path ignores the base and is only tidied. With base /etc/vemo, "../data" becomes
    // /etc/data.
    return QDir::cleanPath(base.absoluteFilePath(path));
}

// Settings file keys, group/key.
void readSettingsFile(const QString& file, ServerSettings& s)
{
    // Relative paths in the file count from the file's own folder, not from the current one, so
    // the result does not depend on where the server is started. Paths given as options count from
    // the current folder instead.
    const QDir base = QFileInfo(file).absoluteDir();
    // Set before the test for the file, so that a data folder beside the expected settings file is
    // chosen even when there is no such file.
    s.dataDir = absolute(base, QStringLiteral("data"));
    // A missing file is no error here: the default one is optional. parseCommandLine has already
    // refused a missing file that was named with --config.
    if (!QFileInfo::exists(file))
        return;
    QSettings ini(file, QSettings::IniFormat);
    // Without this check a file that cannot be opened or parsed would look like one with no keys,
    // and the server would start on its defaults.
    if (ini.status() != QSettings::NoError)
        fail(QStringLiteral("cannot read the settings file %1").arg(file));
    // The fallback is the setting's present value, so an absent key leaves it as it was. A key
    // that is present but empty gives an empty text, not the fallback.
    auto text = [&](const char* key, const QString& fallback) {
        return ini.value(QLatin1String(key), fallback).toString();
    };
    s.listenAddress = text("Server/Address", s.listenAddress);
    // The default makes the round trip through text, 2113 to "2113" and back, so that one
    // expression serves both a present and an absent key.
    s.port = quint16(parsePort(text("Server/Port", QString::number(s.port)), QStringLiteral("Server/Port")));
    s.dataDir = absolute(base, text("Server/DataDir", s.dataDir));
    s.role = parseRole(text("Server/Role", roleName(s.role)));
    s.database.host = text("Database/Host", s.database.host);
    // The folder stays empty when no socket is configured; parseCommandLine relies on that to tell
    // a socket from a host.
    s.database.socketDir = absolute(base, text("Database/Socket", s.database.socketDir));
    s.database.port = parsePort(text("Database/Port", QString::number(s.database.port)), QStringLiteral("Database/Port"));
    s.database.name = text("Database/Name", s.database.name);
    s.database.user = text("Database/User", s.database.user);
    s.database.password = text("Database/Password", s.database.password);
    s.database.serverUser = text("Database/ServerUser", s.database.serverUser);
    s.database.serverPassword = text("Database/ServerPassword", s.database.serverPassword);
    s.database.clientUser = text("Database/ClientUser", s.database.clientUser);
    s.database.clientPassword = text("Database/ClientPassword", s.database.clientPassword);
    s.database.readerUser = text("Database/ReaderUser", s.database.readerUser);
    s.database.readerPassword = text("Database/ReaderPassword", s.database.readerPassword);
    s.database.gatewayUser = text("Database/GatewayUser", s.database.gatewayUser);
    s.database.gatewayPassword = text("Database/GatewayPassword", s.database.gatewayPassword);
    // The fallback is the literal "false", not the current value, so only an explicit key in the
    // file can turn this on here.
    s.database.allowSuperuser = parseBool(text("Database/AllowSuperuser", QStringLiteral("false")),
                                          QStringLiteral("Database/AllowSuperuser"));
    s.pgBinDir = absolute(base, text("Database/PgBinDir", s.pgBinDir));
    s.tlsCertificate = absolute(base, text("TLS/Certificate", s.tlsCertificate));
    s.tlsKey = absolute(base, text("TLS/Key", s.tlsKey));
    s.authUser = text("Transport/DSAuthenticationUser", s.authUser);
    s.authPassword = text("Transport/DSAuthenticationPassword", s.authPassword);
    // Unlike Server/Port, this is parsed only when the key is there; otherwise gatewayPort keeps
    // its initial value, which leaves the default (the port + 1, by the help text) to be worked
    // out elsewhere. A key present without a value is refused by parsePort.
    if (ini.contains(QStringLiteral("Gateway/Port")))
        s.gatewayPort = parsePort(text("Gateway/Port", QString()), QStringLiteral("Gateway/Port"));
    s.gatewayAuthUser = text("Gateway/DSAuthenticationUser", s.gatewayAuthUser);
    s.gatewayAuthPassword = text("Gateway/DSAuthenticationPassword", s.gatewayAuthPassword);
    s.loginBackoffMs = parseCount(text("Login/BackoffMs", QString::number(s.loginBackoffMs)), QStringLiteral("Login/BackoffMs"));
    s.loginBackoffMaxMs = parseCount(text("Login/BackoffMaxMs", QString::number(s.loginBackoffMaxMs)),
                                     QStringLiteral("Login/BackoffMaxMs"));
    s.sessionResumeHours = parseCount(text("Sessions/ResumeHours", QString::number(s.sessionResumeHours)),
                                      QStringLiteral("Sessions/ResumeHours"));
    s.releaseSigningKey = absolute(base, text("Gateway/SigningKey", s.releaseSigningKey));
    s.secretsKeyFile = absolute(base, text("Secrets/KeyFile", s.secretsKeyFile));
    s.mailCaFile = absolute(base, text("Mail/CaFile", s.mailCaFile));
    // The current value cannot serve as the fallback here as it does above: it is already scaled.
    // An upload limit of 104857600 bytes would be read back as that many megabytes and refused, so
    // an absent key is skipped instead.
    for (const NumberSetting& n : kNumberSettings) {
        if (ini.contains(QLatin1String(n.key)))
            setNumber(s, n, text(n.key, QString()), QLatin1String(n.key));
    }
}

} // namespace

// Returns a copy in which user and password are those of the role, while host, socket folder, port
// and database name stay the same. The credentials of the other roles remain in the copy, so as()
// can be called on the result again for another role.
DatabaseSettings DatabaseSettings::as(DbRole role) const
{
    DatabaseSettings s = *this;
    switch (role) {
    case DbRole::Client:
        s.user = clientUser;
        s.password = clientPassword;
        break;
    case DbRole::Reader:
        s.user = readerUser;
        s.password = readerPassword;
        break;
    case DbRole::Server:
        s.user = serverUser;
        s.password = serverPassword;
        break;
    }
    return s;
}

// Puts the gateway's login in the place of every role's, so that as() on the result gives the
// gateway's user whichever role is asked for. Code that opens connections by role can then be used
// unchanged with the gateway's single database user.
DatabaseSettings DatabaseSettings::asGateway() const
{
    DatabaseSettings s = *this;
    s.user = s.serverUser = s.clientUser = s.readerUser = gatewayUser;
    s.password = s.serverPassword = s.clientPassword = s.readerPassword = gatewayPassword;
    return s;
}

// The inverse of parseRole, which must accept each word returned here. A value outside the
// enumeration gives an empty text, which parseRole would refuse.
QString roleName(ServerRole role)
{
    switch (role) {
    case ServerRole::Application: return QStringLiteral("application");
    case ServerRole::Gateway: return QStringLiteral("gateway");
    case ServerRole::Both: return QStringLiteral("both");
    }
    return {};
}

// The arguments include the program's name first, as QCommandLineParser::parse expects. The steps
// depend on their order: the command must be known before its options are checked, the settings
// file must be read before the options overwrite it, and the checks on combined settings come
// after both. Throws an Exception on the first thing that does not fit.
CommandLine parseCommandLine(const QStringList& arguments, const QString& defaultConfigFile)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Vemo application server and release gateway."));
    p.addPositionalArgument(QStringLiteral("command"),
                            QStringLiteral("serve (default), cluster-init, cluster-stop, migrate, create-supervisor, "
                                           "publish-release, publish-client-package, release-key or gateway-client"),
                            QStringLiteral("[command]"));
    // An ordinary option instead of the parser's built-in help, so that asking for help becomes a
    // command returned to the caller.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    // The parser takes an option's description before its value name, the reverse of the order
    // used here. The value name is also what makes an option expect a value; help and remove are
    // built directly because they are plain switches.
    auto opt = [](const char* name, const char* value, const char* description) {
        return QCommandLineOption(QLatin1String(name), QLatin1String(description), QLatin1String(value));
    };
    const QCommandLineOption config = opt("config", "file", "Settings file (default: VemoServer.ini beside the program).");
    const QCommandLineOption listen = opt("listen", "address", "Address to listen on (default: every interface with TLS, else 127.0.0.1).");
    const QCommandLineOption port = opt("port", "port", "TCP port (default 2113; 0: an ephemeral port).");
    const QCommandLineOption portFile = opt("port-file", "file", "Write the port to this file once listening.");
    const QCommandLineOption data = opt("data", "folder", "Data folder (log, file store, embedded cluster).");
    const QCommandLineOption dbHost = opt("db-host", "host", "External PostgreSQL host.");
    const QCommandLineOption dbSocket = opt("db-socket", "folder", "Unix socket folder of an existing PostgreSQL cluster.");
    const QCommandLineOption dbPort = opt("db-port", "port", "PostgreSQL port (default 5432).");
    const QCommandLineOption dbName = opt("db-name", "name", "Database name (default vemo).");
    const QCommandLineOption dbUser = opt("db-user", "user", "Database user.");
    const QCommandLineOption dbPassword = opt("db-password", "password", "Database password.");
    const QCommandLineOption pgBin = opt("pg-bin", "folder", "PostgreSQL programs folder (default: newest /usr/lib/postgresql/*/bin).");
    const QCommandLineOption tlsCert = opt("tls-cert", "file", "TLS certificate (PEM).");
    const QCommandLineOption tlsKey = opt("tls-key", "file", "TLS private key (PEM).");
    const QCommandLineOption authUser = opt("auth-user", "user", "Transport user clients must send.");
    const QCommandLineOption authPassword = opt("auth-password", "password", "Transport password clients must send.");
    const QCommandLineOption role = opt("role", "role", "application, gateway or both (default both).");
    const QCommandLineOption remove(QStringLiteral("remove"), QStringLiteral("cluster-stop: delete the cluster's files too."));
    const QCommandLineOption login = opt("login", "login", "create-supervisor: the supervisor's login.");
    const QCommandLineOption name = opt("name", "name", "create-supervisor: the supervisor's name.");
    const QCommandLineOption gatewayPort = opt("gateway-port", "port", "Role both: the gateway's port (default: the port + 1).");
    const QCommandLineOption gatewayPortFile = opt("gateway-port-file", "file", "Write the gateway's port to this file once listening.");
    const QCommandLineOption from = opt("from", "folder", "publish-release: the program folder to publish.");
    const QCommandLineOption release = opt("release", "name", "publish-release: the release's name (default: date and time).");
    const QCommandLineOption kind = opt("kind", "kind", "publish-release: installation kind of the programs (default 1).");
    const QCommandLineOption contract = opt("contract", "cnpj", "gateway-client, publish-client-package: the provider's contract (CNPJ).");
    const QCommandLineOption clientName = opt("client-name", "name", "gateway-client: the provider's name.");
    const QCommandLineOption appServer = opt("app-server", "host:port", "gateway-client: an application server (repeatable, in order).");
    const QCommandLineOption contractKeyFile = opt("contract-key-file", "file", "gateway-client: the file holding the contract's key (default: a new key when the contract has none).");
    p.addOptions({help, config, listen, port, portFile, data, dbHost, dbSocket, dbPort, dbName, dbUser,
                  dbPassword, pgBin, tlsCert, tlsKey, authUser, authPassword, role, remove, login, name});
    const QCommandLineOption signingKey = opt("signing-key", "file", "publish-release, publish-client-package, release-key: the publisher's secret key file.");
    const QCommandLineOption packageFile = opt("file", "file", "publish-client-package: the package to publish.");
    const QCommandLineOption publicKey = opt("public", "file", "release-key: where its public key is written (default: the key file + .pub).");
    p.addOptions({gatewayPort, gatewayPortFile, from, release, kind, contract, clientName, appServer});
    p.addOption(contractKeyFile);
    p.addOptions({signingKey, packageFile, publicKey});
    // Built in the order of kNumberSettings; the loop near the end pairs the two by index, so
    // neither may be sorted or filtered alone.
    QList<QCommandLineOption> numberOptions;
    for (const NumberSetting& n : kNumberSettings)
        numberOptions << opt(n.option, "n", n.description);
    p.addOptions(numberOptions);

    // parse(), unlike process(), does not print and exit on an error, so an unknown option reaches
    // the caller as an exception like other bad input. This comes before the help switch is looked
    // at: --help beside an unknown option is still an error.
    if (!p.parse(arguments))
        fail(p.errorText());

    CommandLine cl;
    // Taken once all options are added, since the text lists those known at that moment.
    cl.helpText = p.helpText();
    // Leaves before the command and the settings file are looked at, so help works even with an
    // unknown command or a broken file. The settings in the result then hold only their initial
    // values.
    if (p.isSet(help)) {
        cl.command = Command::Help;
        return cl;
    }

    const QStringList positional = p.positionalArguments();
    if (positional.size() > 1)
        fail(QStringLiteral("unexpected argument '%1'").arg(positional.at(1)));
    // No positional argument at all means serve. The text is kept for the messages, also for the
    // one at the very end.
    const QString command = positional.value(0, QStringLiteral("serve"));
    if (command == QLatin1String("serve"))
        cl.command = Command::Serve;
    else if (command == QLatin1String("cluster-init"))
        cl.command = Command::ClusterInit;
    else if (command == QLatin1String("cluster-stop"))
        cl.command = Command::ClusterStop;
    else if (command == QLatin1String("migrate"))
        cl.command = Command::Migrate;
    else if (command == QLatin1String("create-supervisor"))
        cl.command = Command::CreateSupervisor;
    else if (command == QLatin1String("publish-release"))
        cl.command = Command::PublishRelease;
    else if (command == QLatin1String("publish-client-package"))
        cl.command = Command::PublishClientPackage;
    else if (command == QLatin1String("release-key"))
        cl.command = Command::ReleaseKey;
    else if (command == QLatin1String("gateway-client"))
        cl.command = Command::GatewayClient;
    else
        fail(QStringLiteral("unknown command '%1'").arg(command));
    // From here on, an option that belongs to another command is refused instead of ignored, so
    // that a mistyped command line does not run with part of it dropped. These checks need no
    // settings, so they come before the file is read.
    if (p.isSet(remove) && cl.command != Command::ClusterStop)
        fail(QStringLiteral("--remove belongs to cluster-stop"));
    cl.removeCluster = p.isSet(remove);
    if ((p.isSet(login) || p.isSet(name)) && cl.command != Command::CreateSupervisor)
        fail(QStringLiteral("--login and --name belong to create-supervisor"));
    if (cl.command == Command::CreateSupervisor && (!p.isSet(login) || !p.isSet(name)))
        fail(QStringLiteral("create-supervisor needs --login and --name (the password is read from the standard input)"));
    cl.supervisorLogin = p.value(login);
    cl.supervisorName = p.value(name);
    if ((p.isSet(from) || p.isSet(release) || p.isSet(kind)) && cl.command != Command::PublishRelease)
        fail(QStringLiteral("--from, --release and --kind belong to publish-release"));
    if (cl.command == Command::PublishRelease && !p.isSet(from))
        fail(QStringLiteral("publish-release needs --from (the program folder to publish)"));
    if ((p.isSet(clientName) || p.isSet(appServer) || p.isSet(contractKeyFile)) && cl.command != Command::GatewayClient)
        fail(QStringLiteral("--client-name, --app-server and --contract-key-file belong to gateway-client"));
    if (cl.command == Command::GatewayClient && (!p.isSet(contract) || !p.isSet(clientName) || !p.isSet(appServer)))
        fail(QStringLiteral("gateway-client needs --contract, --client-name and --app-server"));
    const bool publishesClientPackage = cl.command == Command::PublishClientPackage;
    if (p.isSet(contract) && cl.command != Command::GatewayClient && !publishesClientPackage)
        fail(QStringLiteral("--contract belongs to gateway-client and publish-client-package"));
    // Two rules in one test. The first part fails when exactly one of the option and the command
    // is present: "serve --file x" gives true != false. The second fails when the command is right
    // but --contract is missing.
    if (p.isSet(packageFile) != publishesClientPackage || (publishesClientPackage && !p.isSet(contract)))
        fail(QStringLiteral("publish-client-package needs --contract and --file (and --file belongs to it)"));
    if (p.isSet(publicKey) && cl.command != Command::ReleaseKey)
        fail(QStringLiteral("--public belongs to release-key"));
    // These three commands accept --signing-key. Its absence is no error here, because the key's
    // path may also come from Gateway/SigningKey in the settings file.
    const bool signs = cl.command == Command::PublishRelease || publishesClientPackage || cl.command == Command::ReleaseKey;
    if (p.isSet(signingKey) && !signs)
        fail(QStringLiteral("--signing-key belongs to publish-release, publish-client-package and release-key"));
    cl.releaseFolder = p.isSet(from) ? absolute(QDir::current(), p.value(from)) : QString();
    cl.releaseName = p.value(release);
    // Without the option releaseKind keeps the value CommandLine starts with. With it, the text
    // must be a whole number that fits an int.
    if (p.isSet(kind)) {
        bool ok = false;
        cl.releaseKind = p.value(kind).toInt(&ok);
        if (!ok)
            fail(QStringLiteral("--kind: '%1' is not an installation kind").arg(p.value(kind)));
    }
    cl.clientContract = p.value(contract);
    cl.clientName = p.value(clientName);
    // values() returns each occurrence of the repeated option in the order given, where value()
    // would return only the last one.
    cl.clientAppServers = p.values(appServer);
    cl.clientKeyFile = p.isSet(contractKeyFile) ? absolute(QDir::current(), p.value(contractKeyFile)) : QString();
    cl.packageFile = p.isSet(packageFile) ? absolute(QDir::current(), p.value(packageFile)) : QString();
    cl.publicKeyFile = p.isSet(publicKey) ? absolute(QDir::current(), p.value(publicKey)) : QString();

    ServerSettings& s = cl.settings;
    // Only a file the user named must exist. Without this check a mistyped path would pass as "no
    // settings file" and the defaults would apply unnoticed.
    if (p.isSet(config) && !QFileInfo::exists(p.value(config)))
        fail(QStringLiteral("the settings file %1 does not exist").arg(p.value(config)));
    // Every key of the file is parsed even if an option replaces it below, so a bad Server/Port in
    // the file is an error also when --port is given.
    readSettingsFile(p.isSet(config) ? p.value(config) : defaultConfigFile, s);

    const QDir cwd = QDir::current();
    // The isSet test here and below keeps an option that was not given from overwriting the file's
    // value with an empty text. An option given with an empty value does count as set and clears
    // it.
    if (p.isSet(listen))
        s.listenAddress = p.value(listen);
    if (p.isSet(port))
        s.port = quint16(parsePort(p.value(port), QStringLiteral("--port")));
    if (p.isSet(portFile))
        s.portFile = absolute(cwd, p.value(portFile));
    if (p.isSet(data))
        s.dataDir = absolute(cwd, p.value(data));
    if (p.isSet(dbHost))
        s.database.host = p.value(dbHost);
    if (p.isSet(dbSocket))
        s.database.socketDir = absolute(cwd, p.value(dbSocket));
    if (p.isSet(dbPort))
        s.database.port = parsePort(p.value(dbPort), QStringLiteral("--db-port"));
    if (p.isSet(dbName))
        s.database.name = p.value(dbName);
    if (p.isSet(dbUser))
        s.database.user = p.value(dbUser);
    if (p.isSet(dbPassword))
        s.database.password = p.value(dbPassword);
    if (p.isSet(pgBin))
        s.pgBinDir = absolute(cwd, p.value(pgBin));
    if (p.isSet(tlsCert))
        s.tlsCertificate = absolute(cwd, p.value(tlsCert));
    if (p.isSet(tlsKey))
        s.tlsKey = absolute(cwd, p.value(tlsKey));
    if (p.isSet(authUser))
        s.authUser = p.value(authUser);
    if (p.isSet(authPassword))
        s.authPassword = p.value(authPassword);
    if (p.isSet(role))
        s.role = parseRole(p.value(role));
    if (p.isSet(gatewayPort))
        s.gatewayPort = parsePort(p.value(gatewayPort), QStringLiteral("--gateway-port"));
    if (p.isSet(gatewayPortFile))
        s.gatewayPortFile = absolute(cwd, p.value(gatewayPortFile));
    if (p.isSet(signingKey))
        s.releaseSigningKey = absolute(cwd, p.value(signingKey));
    // The same index serves both lists, as numberOptions was filled from kNumberSettings. The
    // values pass through setNumber like those of the file, so ranges and units agree; only the
    // name in the message differs.
    for (qsizetype i = 0; i < numberOptions.size(); ++i) {
        if (p.isSet(numberOptions[i]))
            setNumber(s, kNumberSettings[i], p.value(numberOptions[i]), QStringLiteral("--") + QLatin1String(kNumberSettings[i].option));
    }

    // Checked on the merged settings, because the two may come from different sources:
    // Database/Host in the file with --db-socket on the command line is refused. Giving an empty
    // --db-host as well resolves it.
    if (!s.database.host.isEmpty() && !s.database.socketDir.isEmpty())
        fail(QStringLiteral("give either a database host or a socket folder, not both"));
    if (s.database.name.isEmpty())
        fail(QStringLiteral("the database name is empty"));
    // Comparing the two isEmpty results fails when exactly one of them is missing. Both empty
    // passes and means no TLS; a certificate from the file may be completed by a key from the
    // command line.
    if (s.tlsCertificate.isEmpty() != s.tlsKey.isEmpty())
        fail(QStringLiteral("TLS needs both a certificate and a key"));
    // Has to wait for the merged settings too, since an external database configured in the file
    // also rules these commands out.
    if ((cl.command == Command::ClusterInit || cl.command == Command::ClusterStop) && s.database.isExternal())
        fail(QStringLiteral("%1 manages the embedded cluster; it takes no database host or socket").arg(command));
    return cl;
}

} // namespace vemo::server
