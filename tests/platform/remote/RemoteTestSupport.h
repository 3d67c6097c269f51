#pragma once
// Shared by the transport and core suites: printers for Qt texts and a
// connection opened on a fake server.

#include "platform/remote/FakeServer.h"
#include "platform/remote/RemoteConnection.h"
#include "support/PrintTexts.h"

#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace vemo::test {

// Waits (without an event loop) until pred holds or two seconds pass.
inline bool waitUntil(const std::function<bool()>& pred)
{
    QDeadlineTimer deadline(2000);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Points a connection at the fake server with short timeouts.
inline void pointAt(remote::RemoteConnection& c, const FakeServer& server,
                    const QString& host = QStringLiteral("127.0.0.1"))
{
    c.SetHostName(host);
    c.SetPort(server.port());
    c.SetDSAuthenticationUser(QStringLiteral("user"));
    c.SetDSAuthenticationPassword(QStringLiteral("secret"));
    c.SetConnectTimeout(3000);
    c.SetReadTimeout(3000);
}

// The message of the exception fn raises ("" when it raises none).
template <typename E = Exception, typename F>
QString raised(F&& fn)
{
    try {
        fn();
    } catch (const E& e) {
        return e.message();
    }
    return {};
}

} // namespace vemo::test
