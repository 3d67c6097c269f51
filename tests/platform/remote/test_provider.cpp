// Provider connections: a client dataset reaches the providers of a server
// data module through provider requests on the server connection.

#include "RemoteTestSupport.h"

#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteProviderConnection.h"

using namespace vemo;
using namespace vemo::remote;
using vemo::test::FakeServer;

namespace {

DataPacket clientes()
{
    DataPacket p;
    p.fields = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 60}};
    p.rows.push_back({1, QStringLiteral("Metalúrgica Alfa")});
    p.rows.push_back({2, QStringLiteral("Padaria Beta")});
    return p;
}

class Provider : public ::testing::Test {
protected:
    FakeServer server;
    RemoteConnection conn;
    RemoteProviderConnection provider{&conn, QStringLiteral("TDMClientes")};

    void SetUp() override
    {
        test::pointAt(conn, server);
        conn.Open();
    }
};

TEST_F(Provider, DataSetOpensThroughGetData)
{
    server.setHandler([](const Request&) { return FakeServer::ok({Value::packet(clientes())}); });
    ClientDataSet cds;
    cds.SetRemoteServer(&provider);
    cds.SetProviderName(QStringLiteral("DspClientes"));
    cds.SetCommandText(QStringLiteral("SELECT * FROM Clientes WHERE ID_Cliente = :id"));
    cds.params().add(QStringLiteral("id"), FieldType::Integer, 2);
    cds.Open();

    EXPECT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(cds.FieldByName("nome")->AsString(), QStringLiteral("Metalúrgica Alfa"));
    const Request r = server.lastCall();
    EXPECT_EQ(r.kind, RequestKind::Provider);
    EXPECT_EQ(r.className, QStringLiteral("TDMClientes"));
    EXPECT_EQ(r.method, QStringLiteral("DspClientes.GetData"));
    ASSERT_EQ(r.params.size(), 2);
    EXPECT_EQ(r.params[0], Value::text(cds.CommandText()));
    EXPECT_EQ(r.params[1].toParams(), cds.params());
}

TEST_F(Provider, FetchParamsSendsTheCommandText)
{
    Params serverParams;
    serverParams.add(QStringLiteral("ID_Cliente"), FieldType::Integer);
    server.setHandler([&](const Request&) { return FakeServer::ok({Value::params(serverParams)}); });

    EXPECT_EQ(provider.FetchParams(QStringLiteral("DspCli_Lotacoes"), QStringLiteral("SELECT 1")), serverParams);
    const Request r = server.lastCall();
    EXPECT_EQ(r.method, QStringLiteral("DspCli_Lotacoes.FetchParams"));
    EXPECT_EQ(r.params, QList<Value>{Value::text("SELECT 1")});
}

TEST_F(Provider, ApplyUpdatesSendsDeltaMaxErrorsAndOwnerData)
{
    ApplyResult answer;
    answer.committed = false;
    answer.errors << ReconcileError{0, QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"), 23505};
    server.setHandler([&](const Request&) { return FakeServer::ok({Value::bytes(encodeApplyResult(answer))}); });

    Delta delta;
    delta.fields = clientes().fields;
    delta.rows << DeltaRow{RowState::Inserted, {}, {3, QStringLiteral("Gama")}};

    const std::pair<QVariant, Value> ownerCases[] = {
        {QVariant(QString()), Value::text(QString())}, // an empty module-panel hint still travels
        {QVariant(QStringLiteral("C;12;")), Value::text("C;12;")},
        {QVariant(), Value::null()}, // no owner data
    };
    for (const auto& [owner, sent] : ownerCases) {
        const ApplyResult result = provider.ApplyUpdates(QStringLiteral("DspClientes"), delta, 0, owner);
        EXPECT_FALSE(result.committed);
        ASSERT_EQ(result.errorCount(), 1);
        EXPECT_EQ(result.errors[0].message, answer.errors[0].message);
        const Request r = server.lastCall();
        EXPECT_EQ(r.method, QStringLiteral("DspClientes.ApplyUpdates"));
        ASSERT_EQ(r.params.size(), 3);
        EXPECT_EQ(r.params[0].toDelta(), delta);
        EXPECT_EQ(r.params[1], Value::int32(0));
        EXPECT_EQ(r.params[2], sent);
    }
}

// The values the server stored in place of the ones sent (a number it
// drew) come back with their rows; an answer without them reads as before.
TEST_F(Provider, ApplyUpdatesReadsBackTheValuesTheServerStored)
{
    Delta delta;
    delta.fields = clientes().fields;
    delta.rows << DeltaRow{RowState::Inserted, {}, {3, QStringLiteral("Gama")}}
               << DeltaRow{RowState::Inserted, {}, {4, QStringLiteral("Delta")}};
    ApplyResult comGravados;
    comGravados.storedRows = {1};
    comGravados.stored.fields = delta.fields;
    comGravados.stored.rows << DeltaRow{RowState::Inserted, {}, {9, QStringLiteral("Delta")}};
    for (const ApplyResult& answer : {comGravados, ApplyResult{}}) {
        server.setHandler([&](const Request&) { return FakeServer::ok({Value::bytes(encodeApplyResult(answer))}); });
        const ApplyResult result = provider.ApplyUpdates(QStringLiteral("DspClientes"), delta, 0, QVariant());
        EXPECT_TRUE(result.committed);
        EXPECT_EQ(result.storedRows, answer.storedRows);
        EXPECT_EQ(result.stored, answer.stored);
    }
}

TEST_F(Provider, WithoutConnectionAsksForOne)
{
    RemoteProviderConnection orphan(nullptr, QStringLiteral("TDMClientes"));
    EXPECT_EQ(test::raised<DatabaseError>([&] { orphan.GetData("DspClientes", {}, {}); }),
              QStringLiteral("Sem conexão com o servidor de aplicação para esta operação."));
}

} // namespace
