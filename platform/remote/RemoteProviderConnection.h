#pragma once
// A provider connection over a server connection: the client datasets linked
// to it reach the providers of one server data module (DMClientes reaches the
// providers DspClientes, DspCli_Lotacoes, ... of the server class TDMClientes).
//
// Operations travel as provider requests "<Provider>.<Operation>":
//   GetData      [Text commandText, Params params]             -> [DataPacket]
//   FetchParams  [Text commandText]                            -> [Params]
//   ApplyUpdates [Delta, Int32 maxErrors, Text ownerData | Null] -> [Bytes: apply result]
//   ApplyUpdatesTogether [Text ownerData | Null, (Text provider, Delta)...]
//                -> [Bytes: apply result per delta], all written in one
//                   transaction or none (the request names the first provider)

#include "RemoteConnection.h"

#include "platform/data/ProviderConnection.h"

#include <QObject>
#include <QPointer>

namespace vemo::remote {

class RemoteProviderConnection : public QObject, public ProviderConnection {
    Q_OBJECT
public:
    explicit RemoteProviderConnection(RemoteConnection* connection = nullptr, const QString& serverClassName = {},
                                      QObject* parent = nullptr);

    QString ServerClassName() const { return m_serverClassName; }
    void SetServerClassName(const QString& name) { m_serverClassName = name; }
    RemoteConnection* SQLConnection() const { return m_connection; }
    void SetSQLConnection(RemoteConnection* connection) { m_connection = connection; }

    DataPacket GetData(const QString& providerName, const QString& commandText, const Params& params) override;
    Params FetchParams(const QString& providerName, const QString& commandText) override;
    ApplyResult ApplyUpdates(const QString& providerName, const Delta& delta, int maxErrors,
                             const QVariant& ownerData) override;
    QList<ApplyResult> ApplyUpdatesTogether(const QList<ApplyPart>& parts, const QVariant& ownerData) override;

private:
    Value call(const QString& providerName, const QString& operation, const QList<Value>& params);

    QPointer<RemoteConnection> m_connection;
    QString m_serverClassName;
};

} // namespace vemo::remote
