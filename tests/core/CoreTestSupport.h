#pragma once
// The shared data module on a fake application server: each test routes
// "<Class>.<method>" (or "<Class>.<Provider>.<Operation>") to an answer and
// reads what the server received. Message boxes are answered by a log.

#include "platform/remote/RemoteTestSupport.h"

#include "core/UDM1.h"
#include "platform/ui/testing/MessageLog.h"

#include <QHash>

namespace vemo::test {

using remote::Answer;
using remote::Request;
using remote::Value;

using Route = std::function<std::optional<Answer>(const Request&)>;

inline QString routeKey(const Request& r)
{
    return r.className + u'.' + r.method;
}

inline DataPacket packet(const QList<FieldDef>& fields, const std::vector<Row>& rows)
{
    DataPacket p;
    p.fields = fields;
    p.rows = rows;
    return p;
}

class ServerFixture : public ::testing::Test {
protected:
    FakeServer server;
    TDM1 dm;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        pointAt(*dm.SQLConn, server);
        dm.SQLConn->Open();
        server.clear();
        installRoutes();
    }

    void route(const QString& key, Route r)
    {
        m_routes[key] = std::move(r);
        installRoutes();
    }
    // Answers key with these results (out parameters, then the result).
    void answer(const QString& key, const QList<Value>& results)
    {
        route(key, [results](const Request&) { return std::optional<Answer>(FakeServer::ok(results)); });
    }
    void fail(const QString& key, const QString& message)
    {
        route(key, [message](const Request&) { return std::optional<Answer>(FakeServer::error(message)); });
    }

private:
    void installRoutes()
    {
        server.setHandler([routes = m_routes](const Request& r) -> std::optional<Answer> {
            const auto it = routes.find(routeKey(r));
            if (it == routes.end())
                return FakeServer::error(QStringLiteral("no route for ") + routeKey(r));
            return (*it)(r);
        });
    }

    QHash<QString, Route> m_routes;
};

} // namespace vemo::test
