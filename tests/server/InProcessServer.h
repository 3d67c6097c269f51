#pragma once
// For tests that drive server code in process (no VemoServer process): a
// fresh database of the test cluster, a direct connection to it for setting
// up and asserting, a registry the test fills, and the services that
// ServerSessions on that database share.

#include "server/core/Registry.h"
#include "server/core/ServerSession.h"
#include "support/TestServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace vemo::testing {

class InProcessServer {
public:
    // A copy of the template (migrated) unless another template is named.
    explicit InProcessServer(const QString& templateName = QStringLiteral("vemo_template"))
        : m_name(TestCluster::createDatabase(templateName))
    {
        m_direct = TestCluster::connect(m_name, m_name);
        services.settings.database.socketDir = TestCluster::socketDir();
        services.settings.database.name = m_name;
        // The cluster's superuser in every role: the tests drive server code
        // on tables of their own, without a logged user.
        server::DatabaseSettings& db = services.settings.database;
        db.user = db.serverUser = db.clientUser = db.readerUser = db.gatewayUser = TestCluster::user();
        registry.setUserLoginRequired(false);
        services.registry = &registry;
    }

    ~InProcessServer()
    {
        m_direct.close();
        m_direct = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        TestCluster::dropDatabase(m_name);
    }

    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    const QString& databaseName() const { return m_name; }
    QSqlDatabase& direct() { return m_direct; }

    // Runs statements on the direct connection; raises std::runtime_error
    // with the server's message.
    void exec(const QString& sql)
    {
        QSqlQuery q(m_direct);
        if (!q.exec(sql))
            throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    }

    // The first column of a query's rows, as text.
    QStringList column(const QString& sql)
    {
        QSqlQuery q(m_direct);
        if (!q.exec(sql))
            throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    server::Registry registry;
    server::ServerServices services;

private:
    QString m_name;
    QSqlDatabase m_direct;
};

} // namespace vemo::testing
