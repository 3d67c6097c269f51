/*
 * Turns dataset operations into provider requests on a shared RemoteConnection and unpacks the
 * answers. GetData, FetchParams and ApplyUpdates go through call(), which keeps one value of the
 * answer, while ApplyUpdatesTogether sends its own request because it needs the whole list. The
 * connection is not owned and must be open before an operation runs, since nothing here opens it.
 */
#include "RemoteProviderConnection.h"

namespace vemo::remote {

RemoteProviderConnection::RemoteProviderConnection(RemoteConnection* connection, const QString& serverClassName,
                                                   QObject* parent)
    : QObject(parent), m_connection(connection), m_serverClassName(serverClassName)
{
}

// The result of an operation: the last value of the answer.
Value RemoteProviderConnection::call(const QString& providerName, const QString& operation, const QList<Value>& params)
{
    // The pointer is a QPointer, so it turns null when the connection object is destroyed; it is
    // therefore tested at each operation and not just at construction.
    if (!m_connection)
        RaiseDatabaseError(QStringLiteral("Sem conexão com o servidor de aplicação para esta operação."));
    const QList<Value> results = m_connection->CallProvider(m_serverClassName, providerName, operation, params);
    // Must come before last(), which is undefined on an empty list.
    if (results.isEmpty())
        RaiseDatabaseError(QStringLiteral("O servidor não devolveu o resultado de %1.%2.%3")
                               .arg(m_serverClassName, providerName, operation));
    return results.last();
}

DataPacket RemoteProviderConnection::GetData(const QString& providerName, const QString& commandText,
                                             const Params& params)
{
    return call(providerName, QStringLiteral("GetData"), {Value::text(commandText), Value::params(params)}).toPacket();
}

Params RemoteProviderConnection::FetchParams(const QString& providerName, const QString& commandText)
{
    return call(providerName, QStringLiteral("FetchParams"), {Value::text(commandText)}).toParams();
}

ApplyResult RemoteProviderConnection::ApplyUpdates(const QString& providerName, const Delta& delta, int maxErrors,
                                                   const QVariant& ownerData)
{
    // An invalid or null variant travels as Null and any other as its string form, so the number 7
    // arrives as the text "7".
    const Value owner = ownerData.isValid() && !ownerData.isNull() ? Value::text(ownerData.toString()) : Value::null();
    return decodeApplyResult(
        call(providerName, QStringLiteral("ApplyUpdates"), {Value::delta(delta), Value::int32(maxErrors), owner})
            .toBytes());
}

QList<ApplyResult> RemoteProviderConnection::ApplyUpdatesTogether(const QList<ApplyPart>& parts,
                                                                  const QVariant& ownerData)
{
    if (!m_connection)
        RaiseDatabaseError(QStringLiteral("Sem conexão com o servidor de aplicação para esta operação."));
    // With no parts nothing is sent, and parts.first() below can rely on at least one element.
    if (parts.isEmpty())
        return {};
    QList<Value> params;
    // The owner data stays first even when Null, so the pairs start at index 1: two parts give
    // five values.
    params << (ownerData.isValid() && !ownerData.isNull() ? Value::text(ownerData.toString()) : Value::null());
    for (const ApplyPart& part : parts)
        params << Value::text(part.providerName) << Value::delta(part.delta);
    const QList<Value> results = m_connection->CallProvider(m_serverClassName, parts.first().providerName,
                                                            QStringLiteral("ApplyUpdatesTogether"), params);
    QList<ApplyResult> out;
    for (const Value& v : results)
        out << decodeApplyResult(v.toBytes());
    return out;
}

} // namespace vemo::remote

#include "moc_RemoteProviderConnection.cpp"
