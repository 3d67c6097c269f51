/*
 * Gathers the transport settings in layers and copies them into a connection. Each load() starts
 * from the struct's defaults and lets the INI file replace them; for credentials the environment
 * has the last word. ApplySettings only stores the values, so it belongs before the connection is
 * opened.
 */
#include "RemoteSettings.h"

#include "RemoteConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace vemo::remote {

QString ProgramFolder()
{
    // Qt needs the application object to exist for this, so load settings after creating it.
    return QCoreApplication::applicationDirPath();
}

QString SettingsFilePath()
{
    const QString fromEnvironment = qEnvironmentVariable("VEMO_SETTINGS_FILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(ProgramFolder()).filePath(QStringLiteral("VemoQ5.ini"));
}

TransportCredentials TransportCredentials::load(const QString& settingsFile)
{
    TransportCredentials c;
    QSettings file(settingsFile, QSettings::IniFormat);
    // The current value is passed as the fallback, so a missing key keeps the default.
    c.user = file.value(QStringLiteral("Transport/User"), c.user).toString();
    c.password = file.value(QStringLiteral("Transport/Password"), c.password).toString();
    // Tests for presence, not content: a variable set to an empty string still replaces the user,
    // unlike VEMO_SETTINGS_FILE, which is ignored when empty.
    if (qEnvironmentVariableIsSet("VEMO_DS_USER"))
        c.user = qEnvironmentVariable("VEMO_DS_USER");
    if (qEnvironmentVariableIsSet("VEMO_DS_PASSWORD"))
        c.password = qEnvironmentVariable("VEMO_DS_PASSWORD");
    return c;
}

TransportSettings TransportSettings::load(const QString& settingsFile)
{
    TransportSettings s;
    QSettings file(settingsFile, QSettings::IniFormat);
    const QString trusted
        = file.value(QStringLiteral("Transport/TrustedCertificates"), QStringLiteral("ServerCA.pem")).toString();
    // An absolute path passes through unchanged.
    s.trustedCertificates = QDir(ProgramFolder()).absoluteFilePath(trusted);
    bool ok = false;
    // A missing or non-numeric key leaves ok false, and zero or negative seconds are ignored too,
    // so the default stays; 20 becomes 20000 ms.
    const int connectSeconds = file.value(QStringLiteral("Transport/ConnectTimeout")).toInt(&ok);
    if (ok && connectSeconds > 0)
        s.connectTimeoutMs = connectSeconds * 1000;
    const int readSeconds = file.value(QStringLiteral("Transport/ReadTimeout")).toInt(&ok);
    if (ok && readSeconds > 0)
        s.readTimeoutMs = readSeconds * 1000;
    return s;
}

void ApplySettings(RemoteConnection& connection, const TransportCredentials& credentials,
                   const TransportSettings& settings)
{
    connection.SetDSAuthenticationUser(credentials.user);
    connection.SetDSAuthenticationPassword(credentials.password);
    connection.SetTrustedCertificates(settings.trustedCertificates);
    connection.SetConnectTimeout(settings.connectTimeoutMs);
    connection.SetReadTimeout(settings.readTimeoutMs);
}

} // namespace vemo::remote
