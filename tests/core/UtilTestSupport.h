#pragma once
// Helpers of the utility and window suites: modal shows answered by a
// function, URLs that would open a program recorded instead, a settings file
// of the test's own, and a small HTTP server on loopback.

#include "core/UAplicacao.h"
#include "platform/ui/Dialogs.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <utility>

namespace vemo::test {

// Answers every modal show through fn while it lives.
class ModalScope {
public:
    explicit ModalScope(ModalResponder fn) : m_previous(SetModalResponder(std::move(fn))) {}
    ~ModalScope() { SetModalResponder(m_previous); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    ModalResponder m_previous;
};

// Records the URLs of the given schemes that the program asks the desktop to
// open, instead of starting a program.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(QStringList schemes = {QStringLiteral("file"), QStringLiteral("http"),
                                                QStringLiteral("https")})
        : m_schemes(std::move(schemes))
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }

private:
    QStringList m_schemes;
};

// A desktop without a browser: opening a URL of these schemes fails.
class SemNavegador : public QObject {
public:
    explicit SemNavegador(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https")})
        : m_schemes(std::move(schemes))
    {
        // A handler whose method does not exist: the desktop answers that the
        // URL could not be opened.
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "semNavegador");
    }
    ~SemNavegador() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

private:
    QStringList m_schemes;
};

// A settings file of the test's own (VEMO_SETTINGS_FILE) while it lives.
class SettingsScope {
public:
    SettingsScope() : m_previous(qgetenv("VEMO_SETTINGS_FILE"))
    {
        m_path = m_dir.filePath(QStringLiteral("VemoQ5.ini"));
        qputenv("VEMO_SETTINGS_FILE", m_path.toLocal8Bit());
    }
    ~SettingsScope()
    {
        if (m_previous.isEmpty())
            qunsetenv("VEMO_SETTINGS_FILE");
        else
            qputenv("VEMO_SETTINGS_FILE", m_previous);
    }
    void set(const QString& key, const QVariant& value)
    {
        QSettings settings(m_path, QSettings::IniFormat);
        settings.setValue(key, value);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_previous;
};

// A program folder of the test's own while it lives: what the program saves
// under its folder (BOLETOS, CNAB) goes into a temporary folder, so tests
// running side by side never share nor delete each other's files.
class PastaProgramaScope {
public:
    PastaProgramaScope() { pDefinePastaPrograma(m_dir.path()); }
    ~PastaProgramaScope() { pDefinePastaPrograma(QString()); }
    PastaProgramaScope(const PastaProgramaScope&) = delete;
    PastaProgramaScope& operator=(const PastaProgramaScope&) = delete;
    // The folder, with a trailing separator (as fPastaPrograma gives it).
    QString path() const { return fPastaPrograma(); }

private:
    QTemporaryDir m_dir;
};

// A tiny HTTP/1.1 server on 127.0.0.1 that runs in the test's thread (the
// client's wait loop serves it). Each GET is answered by the handler: a status
// and a body; with silent() the request is read and never answered.
class MiniHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
    };
    using Handler = std::function<Reply(const QString& path)>;

    explicit MiniHttpServer(Handler handler = {}) : m_handler(std::move(handler))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void setSilent(bool silent) { m_silent = silent; }
    // "http://127.0.0.1:<port>"
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // The paths of the requests received, in order.
    const QStringList& paths() const { return m_paths; }

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        buffer.clear();
        m_paths << path;
        if (m_silent)
            return;
        const Reply reply = m_handler ? m_handler(path) : Reply{404, {}};
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Error")
                      + "\r\nContent-Type: application/xml; charset=utf-8\r\nContent-Length: "
                      + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    Handler m_handler;
    bool m_silent = false;
    QStringList m_paths;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

} // namespace vemo::test
