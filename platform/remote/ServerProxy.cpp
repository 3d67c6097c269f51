/*
 * Runs a proxy's calls by looking up or creating the method's command, then passing its names to
 * the connection, which is borrowed and must outlive the proxy.
 */
#include "ServerProxy.h"

namespace vemo::remote {

ServerProxy::ServerProxy(RemoteConnection* connection, const QString& serverClassName)
    : m_connection(connection), m_serverClassName(serverClassName)
{
    if (!connection)
        throw InvalidOperation(kConnectionNotOpen);
}

ServerProxy::~ServerProxy() = default;

ServerCommand& ServerProxy::command(const QString& method)
{
    for (const auto& c : m_commands)
        if (c->method() == method)
            return *c;
    // Each command has its own allocation, so references handed out earlier survive the vector's
    // growth.
    m_commands.push_back(std::make_unique<ServerCommand>(m_serverClassName, method));
    return *m_commands.back();
}

QList<Value> ServerProxy::execute(const char* method, const QList<Value>& params)
{
    const ServerCommand& c = command(QString::fromLatin1(method));
    return m_connection->Call(c.className(), c.method(), params);
}

void ServerProxy::checkResult(const QList<Value>& results, int index, const char* method) const
{
    // With two out parameters the result is at index 2, so the answer needs at least three values.
    if (index >= results.size())
        RaiseDatabaseError(QStringLiteral("O servidor não devolveu o resultado de %1.%2")
                               .arg(m_serverClassName, QString::fromLatin1(method)));
}

} // namespace vemo::remote
