#pragma once
// Settings of the connections to the servers.
//
// They are read from an INI file, "VemoQ5.ini" in the program folder (the
// environment variable VEMO_SETTINGS_FILE names another file). Every key is
// optional:
//
//   [Transport]
//   User=vemoq5                   the transport credentials the session opens with
//   Password=k8lanterns+5.
//   TrustedCertificates=ServerCA.pem
//                                 PEM file with the certificates that a server
//                                 reached over TLS must chain to; a relative
//                                 path is taken from the program folder. When
//                                 the file does not exist the system's
//                                 certificate authorities are trusted instead.
//   ConnectTimeout=15             seconds to establish a session
//   ReadTimeout=600               seconds without any byte of an answer before
//                                 the connection counts as lost
//
//   [Gateway]
//   FallbackHost=...              the gateway host tried when the configured
//                                 one does not answer (read by core)
//
// The environment variables VEMO_DS_USER and VEMO_DS_PASSWORD override the
// credentials of the file.

#include <QString>

namespace vemo::remote {

class RemoteConnection;

// The settings file in use.
QString SettingsFilePath();
// The folder relative paths of the settings are taken from.
QString ProgramFolder();

struct TransportCredentials {
    QString user = QStringLiteral("vemoq5");
    QString password = QStringLiteral("k8lanterns+5.");

    // Defaults, then the settings file, then the environment.
    static TransportCredentials load(const QString& settingsFile = SettingsFilePath());
};

struct TransportSettings {
    QString trustedCertificates; // absolute path
    int connectTimeoutMs = 15000;
    int readTimeoutMs = 600000;

    static TransportSettings load(const QString& settingsFile = SettingsFilePath());
};

// Gives a connection the credentials and transport settings.
void ApplySettings(RemoteConnection& connection, const TransportCredentials& credentials,
                   const TransportSettings& settings);

} // namespace vemo::remote
