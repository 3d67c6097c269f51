// The proxies only the packages carry: the server class and method each call
// names, its parameters in order, and one command per method reused by later
// calls on the same proxy.

#include "PackageTestSupport.h"

#include "packages/support/UServerClasses_Packs.h"

#include "platform/remote/RemoteConnection.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;
using remote::Value;

// Runs package proxies over a real connection to an in-process fake server that answers each
// request with one true value. What a proxy sent is read back from the server's last recorded
// call, and the commands it keeps are read from the proxy itself. A proxy built on a null
// connection must throw.
TEST(PackageProxies, CallsNameTheirServerClassAndReuseTheirCommands)
{
    test::FakeServer server([](const remote::Request&) {
        return std::optional<remote::Answer>(test::FakeServer::ok({Value::boolean(true)}));
    });
    remote::RemoteConnection connection;
    test::pointAt(connection, server);
    connection.Open();

    TDMAtendimentosClient atendimentos(&connection);
    EXPECT_TRUE(atendimentos.SetSQLAtendimentos("WHERE A.ID_Atendimento = 1"));
    EXPECT_TRUE(atendimentos.SetSQLAtendimentos("WHERE A.ID_Atendimento = 2"));
    // Two calls with different SQL leave one command, so a command is keyed by its method and not
    // by its arguments.
    EXPECT_EQ(atendimentos.commandCount(), 1);
    EXPECT_EQ(atendimentos.commandAt(0).text(), "TDMAtendimentos.SetSQLAtendimentos");

    const QDateTime demissao(QDate(2024, 5, 31), QTime(0, 0));
    EXPECT_TRUE(atendimentos.fDemFuncAtend(1, 2, 3, 4, 5, 6, 7, 8, 9, demissao, 3));
    const remote::Request call = server.lastCall();
    EXPECT_EQ(call.className + "." + call.method, "TDMAtendimentos.fDemFuncAtend");
    // Nine integers, the date and the closing code make eleven. Index 8 therefore holds 9, and
    // index 10 must travel as Int16, not as a wider integer.
    ASSERT_EQ(call.params.size(), 11);
    EXPECT_EQ(call.params[8].toInt(), 9);
    EXPECT_EQ(call.params[9].toDateTime(), demissao);
    EXPECT_EQ(call.params[10].kind(), remote::ValueKind::Int16);

    TDMAgendamentoClient agendamento(&connection);
    agendamento.SetSQLAgendamento("WHERE 1 = 1");
    EXPECT_EQ(server.lastCall().className + "." + server.lastCall().method, "TDMAgendamento.SetSQLAgendamento");
}

TEST(PackageProxies, ProxyWithoutConnectionRefuses)
{
    try {
        TDMAgendamentoClient proxy(nullptr);
        FAIL() << "created";
    } catch (const Exception& e) {
        // The text is compared whole, including its two blanks.
        EXPECT_EQ(e.message(), "Connection cannot be nil.  Make sure the connection has been opened.");
    }
}
