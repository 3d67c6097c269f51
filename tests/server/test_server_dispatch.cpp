// The dispatcher and the registry, in process: a session of our own on a
// database of the suite's own, server classes registered by the test.

#include "server/core/Dispatcher.h"
#include "InProcessServer.h"

#include "platform/data/Errors.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vemo;
using namespace vemo::server;
using namespace vemo::testing;
using remote::Request;
using remote::RequestKind;
using remote::Value;

namespace {

void insertRow(Session& s, const QString& valor)
{
    QSqlQuery q(s.database());
    q.prepare(QStringLiteral("INSERT INTO t_dispatch (valor) VALUES (?)"));
    q.addBindValue(valor);
    if (!q.exec())
        RaiseDatabaseError(QStringLiteral("insert failed"));
}

class DispatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_THROW(server = new InProcessServer);
        server->exec(QStringLiteral("CREATE TABLE t_dispatch (valor text)"));
        Registry* registry = &server->registry;
        registry->addMethod(QStringLiteral("TTeste"), QStringLiteral("Grava"), [](Session& s, const QList<Value>& p) {
            insertRow(s, p.value(0).toText());
            return QList<Value>{Value::text(QStringLiteral("gravado"))};
        });
        registry->addMethod(QStringLiteral("TTeste"), QStringLiteral("GravaEFalha"), [](Session& s, const QList<Value>& p) -> QList<Value> {
            insertRow(s, p.value(0).toText());
            RaiseDatabaseError(QStringLiteral("Falhou de propósito"));
        });
        registry->addMethod(QStringLiteral("TTeste"), QStringLiteral("GravaELancaStd"), [](Session& s, const QList<Value>& p) -> QList<Value> {
            insertRow(s, p.value(0).toText());
            throw std::runtime_error("fora do padrão");
        });
        registry->addMethod(QStringLiteral("TTeste"), QStringLiteral("SqlInvalido"), [](Session& s, const QList<Value>&) -> QList<Value> {
            QSqlQuery q(s.database());
            if (!q.exec(QStringLiteral("SELECT * FROM tabela_que_nao_existe")))
                RaiseDatabaseError(QStringLiteral("tabela inexistente"));
            return {};
        });
        registry->addMethod(QStringLiteral("TTeste"), QStringLiteral("Data"), [](Session& s, const QList<Value>&) {
            QSqlQuery q(s.database());
            q.exec(QStringLiteral("SELECT '13/12/2026'::date::text"));
            q.next();
            return QList<Value>{Value::text(q.value(0).toString())};
        });
        ProviderDef dsp;
        dsp.name = QStringLiteral("DspTeste");
        dsp.statement = QStringLiteral("SELECT valor FROM t_dispatch");
        registry->addProvider(QStringLiteral("TTeste"), dsp);
    }

    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        server->exec(QStringLiteral("DELETE FROM t_dispatch"));
        session = std::make_unique<ServerSession>(7, server->services);
        const DispatchResult hello = dispatch(*session, helloRequest(QStringLiteral("vemoq5"), QStringLiteral("k8lanterns+5.")));
        ASSERT_TRUE(hello.answer.ok) << hello.answer.message.toStdString();
    }

    void TearDown() override { session.reset(); }

    static Request helloRequest(const QString& user, const QString& password)
    {
        Request r;
        r.kind = RequestKind::Hello;
        r.className = user;
        r.method = password;
        for (const char* t : {"IP", "10.0.0.5", "Computador", "RECEPCAO", "UsuarioLogado", "MARIA", "App", "VemoQ5"})
            r.params << Value::text(QString::fromLatin1(t));
        return r;
    }

    DispatchResult call(RequestKind kind, const QString& cls, const QString& method, const QList<Value>& params = {})
    {
        Request r;
        r.kind = kind;
        r.id = 42;
        r.className = cls;
        r.method = method;
        r.params = params;
        return dispatch(*session, r);
    }

    static QStringList rows() { return server->column(QStringLiteral("SELECT valor FROM t_dispatch ORDER BY valor")); }

    static inline InProcessServer* server = nullptr;
    std::unique_ptr<ServerSession> session;
};

TEST_F(DispatchTest, HelloRecordsTheConnectionPropertiesAndAWrongPairClosesTheSession)
{
    EXPECT_TRUE(session->isOpen());
    EXPECT_EQ(session->properties().ip, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(session->properties().computador, QStringLiteral("RECEPCAO"));
    EXPECT_EQ(session->properties().usuarioLogado, QStringLiteral("MARIA"));
    EXPECT_EQ(session->properties().app, QStringLiteral("VemoQ5"));

    ServerSession other(8, server->services);
    const DispatchResult refused = dispatch(other, helloRequest(QStringLiteral("vemoq5"), QStringLiteral("errada")));
    EXPECT_FALSE(refused.answer.ok);
    EXPECT_TRUE(refused.closeSession);
    EXPECT_FALSE(other.isOpen());
}

TEST_F(DispatchTest, MethodAnswersItsResultsAndCommits)
{
    const DispatchResult r = call(RequestKind::Method, QStringLiteral("TTeste"), QStringLiteral("Grava"), {Value::text(QStringLiteral("a"))});
    ASSERT_TRUE(r.answer.ok) << r.answer.message.toStdString();
    EXPECT_EQ(r.answer.id, 42u);
    EXPECT_EQ(r.answer.results, QList<Value>{Value::text(QStringLiteral("gravado"))});
    EXPECT_FALSE(r.closeSession);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("a")});
}

TEST_F(DispatchTest, ClassAndMethodNamesIgnoreCase)
{
    const DispatchResult r = call(RequestKind::Method, QStringLiteral("tteste"), QStringLiteral("GRAVA"), {Value::text(QStringLiteral("b"))});
    EXPECT_TRUE(r.answer.ok) << r.answer.message.toStdString();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("b")});
}

struct FailureCase {
    const char* name;
    const char* method;
    const char* message;
};

class DispatchFailureTest : public DispatchTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DispatchFailureTest, AnswersTheMessageRollsBackAndKeepsTheSession)
{
    const DispatchResult r = call(RequestKind::Method, QStringLiteral("TTeste"), QString::fromUtf8(GetParam().method),
                                  {Value::text(QStringLiteral("x"))});
    EXPECT_FALSE(r.answer.ok);
    EXPECT_EQ(r.answer.message.toStdString(), GetParam().message);
    EXPECT_TRUE(r.answer.results.isEmpty());
    EXPECT_FALSE(r.closeSession);
    EXPECT_EQ(rows(), QStringList());

    // The next call of the session runs in a clean transaction.
    const DispatchResult next = call(RequestKind::Method, QStringLiteral("TTeste"), QStringLiteral("Grava"), {Value::text(QStringLiteral("y"))});
    EXPECT_TRUE(next.answer.ok) << next.answer.message.toStdString();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("y")});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DispatchFailureTest,
    ::testing::Values(
        FailureCase{"database_error", "GravaEFalha", "Falhou de propósito"},
        FailureCase{"std_exception", "GravaELancaStd", "fora do padrão"},
        FailureCase{"failed_statement", "SqlInvalido", "tabela inexistente"},
        FailureCase{"unknown_method", "NaoExiste", "Método TTeste.NaoExiste não encontrado"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, SessionConnectionReadsDayMonthYearDates)
{
    const DispatchResult r = call(RequestKind::Method, QStringLiteral("TTeste"), QStringLiteral("Data"));
    ASSERT_TRUE(r.answer.ok) << r.answer.message.toStdString();
    EXPECT_EQ(r.answer.results.value(0).toText(), QStringLiteral("2026-12-13"));
}

struct ProviderCase {
    const char* name;
    const char* className;
    const char* method;
    const char* message;
};

class ProviderLookupTest : public DispatchTest, public ::testing::WithParamInterface<ProviderCase> {};

TEST_P(ProviderLookupTest, UnknownNamesAreAnsweredBeforeTheEngineRuns)
{
    const DispatchResult r = call(RequestKind::Provider, QString::fromUtf8(GetParam().className), QString::fromUtf8(GetParam().method));
    EXPECT_FALSE(r.answer.ok);
    EXPECT_EQ(r.answer.message.toStdString(), GetParam().message);
    EXPECT_FALSE(r.closeSession);
}

INSTANTIATE_TEST_SUITE_P(
    Providers, ProviderLookupTest,
    ::testing::Values(
        ProviderCase{"unknown_class", "TOutro", "DspTeste.GetData", "Classe TOutro não encontrada"},
        ProviderCase{"unknown_provider", "TTeste", "DspOutro.GetData", "Provedor não exportado pelo servidor: DspOutro"},
        ProviderCase{"no_operation", "TTeste", "DspTeste", "Mensagem inválida: operação de provider 'DspTeste'"},
        ProviderCase{"empty_operation", "TTeste", "DspTeste.", "Mensagem inválida: operação de provider 'DspTeste.'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, ByeAndRequestsBeforeHelloCloseTheSession)
{
    const DispatchResult bye = call(RequestKind::Bye, {}, {});
    EXPECT_TRUE(bye.answer.ok);
    EXPECT_TRUE(bye.closeSession);

    ServerSession fresh(9, server->services);
    Request r;
    r.kind = RequestKind::Method;
    r.className = QStringLiteral("TTeste");
    r.method = QStringLiteral("Grava");
    r.params = {Value::text(QStringLiteral("z"))};
    const DispatchResult early = dispatch(fresh, r);
    EXPECT_FALSE(early.answer.ok);
    EXPECT_EQ(early.answer.message.toStdString(), "Sessão não iniciada");
    EXPECT_TRUE(early.closeSession);
    EXPECT_EQ(rows(), QStringList());
}

TEST(RegistryTest, ClassAddedTwiceMergesAndLaterDefinitionsReplaceByName)
{
    Registry reg;
    auto provider = [](const char* name, const char* statement) {
        ProviderDef p;
        p.name = QString::fromLatin1(name);
        p.statement = QString::fromLatin1(statement);
        return p;
    };
    auto answer = [](const char* text) {
        return [text](Session&, const QList<Value>&) { return QList<Value>{Value::text(QString::fromLatin1(text))}; };
    };
    DataModuleDef a;
    a.className = QStringLiteral("TDMClientes");
    a.methods.insert(QStringLiteral("Um"), answer("um"));
    a.providers << provider("DspClientes", "SELECT 1");
    reg.addClass(a);

    DataModuleDef b;
    b.className = QStringLiteral("tdmclientes");
    b.methods.insert(QStringLiteral("Dois"), answer("dois"));
    b.methods.insert(QStringLiteral("UM"), answer("um de novo"));
    b.providers << provider("DSPCLIENTES", "SELECT 2");
    b.providers << provider("DspContatos", "SELECT 3");
    reg.addClass(b);

    EXPECT_EQ(reg.classNames(), QStringList{QStringLiteral("TDMClientes")});
    const DataModuleDef* def = reg.findClass(QStringLiteral("TDMCLIENTES"));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->methods.size(), 2);
    EXPECT_EQ(def->providers.size(), 2);

    ServerServices none;
    ServerSession s(1, none);
    const MethodHandler* um = reg.findMethod(QStringLiteral("tdmClientes"), QStringLiteral("um"));
    ASSERT_NE(um, nullptr);
    EXPECT_EQ((*um)(s, {}).value(0).toText(), QStringLiteral("um de novo"));
    ASSERT_NE(reg.findProvider(QStringLiteral("TDMClientes"), QStringLiteral("dspclientes")), nullptr);
    EXPECT_EQ(reg.findProvider(QStringLiteral("TDMClientes"), QStringLiteral("dspclientes"))->statement, QStringLiteral("SELECT 2"));
    EXPECT_EQ(reg.findMethod(QStringLiteral("TDMClientes"), QStringLiteral("Tres")), nullptr);
    EXPECT_EQ(reg.findMethod(QStringLiteral("TOutro"), QStringLiteral("Um")), nullptr);
    EXPECT_EQ(reg.findProvider(QStringLiteral("TOutro"), QStringLiteral("DspClientes")), nullptr);
}

} // namespace
