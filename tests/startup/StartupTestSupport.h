#pragma once
// A VemoServer in the role "both" for the start-up suites: the application
// server on its port, the release gateway on a second one, and VemoServer's
// gateway commands (gateway-client, publish-release) run on the same database
// and data folder.

#include "support/PrintTexts.h"
#include "support/TestServer.h"

#include "platform/data/DataPacket.h"
#include "platform/remote/RemoteConnection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>


namespace vemo::test {

class GatewayServer {
public:
    GatewayServer()
    {
        const QString portFile = m_dir.filePath(QStringLiteral("gateway.port"));
        server.start({QStringLiteral("--role"), QStringLiteral("both"), QStringLiteral("--gateway-port"),
                      QStringLiteral("0"), QStringLiteral("--gateway-port-file"), portFile});
        server.logIn();
        QFile f(portFile);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("the gateway did not write its port");
        m_gatewayPort = quint16(f.readAll().trimmed().toUInt());
        // The publisher's key pair, made as ./vemo run makes it.
        command({QStringLiteral("release-key"), QStringLiteral("--signing-key"), chaveSecreta(), QStringLiteral("--public"),
                 chavePublica()});
    }

    // One server for the suites of a test program.
    static GatewayServer& shared()
    {
        static GatewayServer* instance = nullptr;
        if (!instance) {
            instance = new GatewayServer;
            qAddPostRoutine([] {
                delete instance;
                instance = nullptr;
            });
        }
        return *instance;
    }

    vemo::testing::TestServer server;

    quint16 port() const { return server.port(); }
    quint16 gatewayPort() const { return m_gatewayPort; }

    // Runs a VemoServer command on the server's database and data folder;
    // returns its log. Raises with the log when it fails.
    QString command(const QStringList& args) const
    {
        QProcess p;
        p.setProgram(QStringLiteral(VEMO_SERVER_BINARY));
        p.setArguments(args
                       + QStringList{QStringLiteral("--config"), server.dataDir() + QStringLiteral("/VemoServer.ini"),
                                     QStringLiteral("--data"), server.dataDir(), QStringLiteral("--db-socket"),
                                     vemo::testing::TestCluster::socketDir(), QStringLiteral("--db-name"),
                                     server.databaseName(), QStringLiteral("--db-user"),
                                     vemo::testing::TestCluster::owner()});
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            throw std::runtime_error(QString::fromUtf8(p.readAll()).toStdString());
        return QString::fromUtf8(p.readAll());
    }

    // Records a provider with its application servers ("host:port") and its
    // contract key, chave(contrato).
    void cliente(const QString& contrato, const QString& nome, const QStringList& servidores) const
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("contrato.key"));
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(chave(contrato).toUtf8()) < 0)
            throw std::runtime_error("cannot write the contract key file");
        f.close();
        QStringList args{QStringLiteral("gateway-client"), QStringLiteral("--contract"), contrato,
                         QStringLiteral("--client-name"), nome, QStringLiteral("--contract-key-file"), arquivo};
        for (const QString& s : servidores)
            args << QStringLiteral("--app-server") << s;
        command(args);
    }

    // The contract key cliente() records for a contract (its mask's
    // punctuation and the case of its letters do not count).
    static QString chave(const QString& contrato)
    {
        QString c = contrato.toUpper();
        c.removeIf([](QChar ch) { return ch == u'.' || ch == u'/' || ch == u'-'; });
        return QStringLiteral("chave-do-contrato-") + c;
    }

    QString publica(const QString& pasta, const QString& release) const
    {
        return command({QStringLiteral("publish-release"), QStringLiteral("--from"), pasta, QStringLiteral("--release"),
                        release, QStringLiteral("--signing-key"), chaveSecreta()});
    }

    // Publishes a package of one provider.
    QString publicaPacoteCliente(const QString& contrato, const QString& arquivo) const
    {
        return command({QStringLiteral("publish-client-package"), QStringLiteral("--contract"), contrato,
                        QStringLiteral("--file"), arquivo, QStringLiteral("--signing-key"), chaveSecreta()});
    }

    // The publisher's key files (the secret one kept apart from the server's
    // data folder).
    QString chaveSecreta() const { return m_dir.filePath(QStringLiteral("publicador/release-signing.key")); }
    QString chavePublica() const { return m_dir.filePath(QStringLiteral("release-key.pub")); }

    // Puts the publisher's public key beside the programs of an installation
    // (a folder with a trailing separator), as installations ship it.
    void instalaChave(const QString& pasta) const
    {
        QDir().mkpath(pasta);
        QFile::remove(pasta + QStringLiteral("release-key.pub"));
        if (!QFile::copy(chavePublica(), pasta + QStringLiteral("release-key.pub")))
            throw std::runtime_error("cannot copy the public key");
    }

    // Opens a session on the gateway with its transport login.
    void conectaGateway(remote::RemoteConnection& c) const
    {
        c.SetHostName(QStringLiteral("127.0.0.1"));
        c.SetPort(gatewayPort());
        c.SetDSAuthenticationUser(QStringLiteral("vemoq5"));
        c.SetDSAuthenticationPassword(QStringLiteral("k8lanterns+5."));
        c.Open();
    }

    // The folder of the gateway's store.
    QString loja() const { return server.dataDir() + QStringLiteral("/gateway/files"); }

private:
    QTemporaryDir m_dir;
    quint16 m_gatewayPort = 0;
};

inline QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

inline QByteArray lerArquivo(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void gravaArquivo(const QString& path, const QByteArray& bytes, const QDateTime& modificado = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    f.close();
    if (modificado.isValid()) {
        QFile t(path);
        t.open(QIODevice::Append);
        t.setFileTime(modificado, QFileDevice::FileModificationTime);
    }
}

// The contract key of an installation: [Gateway] ContractKey of the settings
// file (VemoQ5.ini) in its program folder (with a trailing separator).
inline void chaveNaInstalacao(const QString& pasta, const QString& chave)
{
    QSettings settings(pasta + QStringLiteral("VemoQ5.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Gateway/ContractKey"), chave);
}

// A provider's connection file in a program folder (with a trailing
// separator), pointing at the gateway.
inline void arquivoConexao(const QString& pasta, quint16 gatewayPort, const QString& contrato)
{
    DataPacket p;
    for (const char* name : {"Host", "Port", "Contract", "AppUpdate", "ReleaseQ5", "HostPack", "PortPack"})
        p.fields << FieldDef{QLatin1String(name), FieldType::String, 60};
    p.rows.push_back(Row{QStringLiteral("127.0.0.1"), QString::number(gatewayPort), contrato, QVariant(), QVariant(),
                         QVariant(), QVariant()});
    gravaArquivo(pasta + QStringLiteral("Client.Connection"), xmlpacket::write(p));
}

} // namespace vemo::test
