// TServerMethods as the client meets them: a VemoServer process on the
// suite's own database, called in raw protocol over loopback TCP.

#include "RawClient.h"
#include "support/TestServer.h"

#include "server/core/DbErrors.h"
#include "server/core/TableWords.h"
#include "server/methods/ServerMethods.h"

#include "platform/data/Errors.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/ui/UiTestSupport.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace vemo;
using namespace vemo::testing;
using remote::RequestKind;
using remote::Value;

namespace vemo::remote {
inline void PrintTo(const Value& v, std::ostream* os)
{
    *os << "kind " << int(v.kind()) << " (" << v.variant().toString().toStdString() << ")";
}
} // namespace vemo::remote

namespace {

struct Reply {
    bool ok = false;
    QString message;
    QList<Value> results;
};

// One client session on the suite's server.
class Client {
public:
    Client()
    {
        TestServer& server = TestServer::shared();
        if (!m_raw.connectPlain(server.host(), server.port()))
            throw std::runtime_error("cannot connect to the test server");
        const auto a = m_raw.call(helloRequest(server.user(), server.password(), server.sessionToken()));
        if (!a || !a->ok)
            throw std::runtime_error("the test server refused the session");
    }

    Reply call(const QString& method, const QList<Value>& params = {})
    {
        const auto a = m_raw.call(callRequest(RequestKind::Method, QStringLiteral("TServerMethods"), method, params));
        if (!a)
            return Reply{false, QStringLiteral("(no answer)"), {}};
        return Reply{a->ok, a->message, a->results};
    }

    // The results of a call that must succeed (a failure is reported and
    // gives no results).
    QList<Value> results(const QString& method, const QList<Value>& params = {})
    {
        const Reply r = call(method, params);
        EXPECT_TRUE(r.ok) << method.toStdString() << ": " << r.message.toStdString();
        return r.results;
    }

    // The message of a call that must fail.
    QString error(const QString& method, const QList<Value>& params = {})
    {
        const Reply r = call(method, params);
        EXPECT_FALSE(r.ok) << method.toStdString() << " succeeded";
        return r.message;
    }

    void exec(const QString& sql) { results(QStringLiteral("fExecSQL"), {Value::text(sql)}); }

    DataPacket dataSet(const QString& sql)
    {
        const QList<Value> r = results(QStringLiteral("fRetornaDataSet"), {Value::text(sql)});
        return r.isEmpty() ? DataPacket() : r[0].toPacket();
    }

    // How many packet parts came ahead of the last answer.
    int lastPartCount() const { return m_raw.lastPartCount(); }

    QString campo(const QString& sql, const QString& column)
    {
        const QList<Value> r = results(QStringLiteral("fRetornaCampo"), {Value::text(sql), Value::text(column)});
        return r.isEmpty() ? QString() : r[0].toText();
    }

private:
    RawClient m_raw;
};

// Rows counted straight from the suite's database.
int countRows(const QString& sql)
{
    QSqlQuery q(TestServer::shared().database());
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

class ServerMethodsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NO_THROW(TestServer::shared().logIn()); }

    void SetUp() override { ASSERT_NO_THROW(client = std::make_unique<Client>()); }

    std::unique_ptr<Client> client;
};

// --- Plain methods -------------------------------------------------------------

TEST_F(ServerMethodsTest, EchoStringAnswersTheValue)
{
    const QList<Value> r = client->results(QStringLiteral("EchoString"), {Value::text(QStringLiteral("Olá, ação"))});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], Value::text(QStringLiteral("Olá, ação")));
}

TEST_F(ServerMethodsTest, DtaDbIsTheServersWallClockNow)
{
    const QDateTime before = nowWallClock().addSecs(-2);
    const QList<Value> r = client->results(QStringLiteral("fDtaDB"));
    const QDateTime after = nowWallClock().addSecs(2);
    ASSERT_EQ(r.size(), 1);
    ASSERT_EQ(r[0].kind(), remote::ValueKind::DateTime);
    const QDateTime server = r[0].toDateTime();
    EXPECT_GE(server, before) << server.toString(Qt::ISODateWithMs).toStdString();
    EXPECT_LE(server, after) << server.toString(Qt::ISODateWithMs).toStdString();
}

// --- Identifiers -------------------------------------------------------------------

TEST_F(ServerMethodsTest, RetornaIdCountsPerKeyAndPerCompany)
{
    auto next = [this](const char* empresa, const char* campo) {
        const QList<Value> r = client->results(QStringLiteral("fRetornaID"),
                                               {Value::text(QString::fromLatin1(empresa)), Value::text(QString::fromLatin1(campo))});
        EXPECT_EQ(r.value(0).kind(), remote::ValueKind::Int32);
        return r.isEmpty() ? -1 : int(r[0].toInt());
    };
    TestServer::shared().enableCompany(5);
    EXPECT_EQ(next("0", "ID_Contagem"), 1);
    EXPECT_EQ(next("0", "ID_Contagem"), 2);
    EXPECT_EQ(next("5", "ID_Contagem"), 1);
    EXPECT_EQ(next("0", "ID_OutraContagem"), 1);
    EXPECT_EQ(next("0", "ID_Contagem"), 3);
    EXPECT_EQ(next("5", "ID_Contagem"), 2);
    EXPECT_EQ(countRows(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_Contagem'")), 3);

    EXPECT_EQ(client->error(QStringLiteral("fRetornaID"), {Value::text(QStringLiteral("abc")), Value::text(QStringLiteral("ID_X"))}),
              QStringLiteral("Empresa inválida para o identificador: abc"));
}

// A block of identifiers for a batch: consecutive, after the counter, and
// clear of the numbers a counter skips (price tables 1 to 3: the base table
// 1 ships with the installation, a user's first table is 4).
TEST_F(ServerMethodsTest, NovosIdsTakesOneConsecutiveBlockClearOfTheReservedNumbers)
{
    struct Caso {
        const char* campo;
        int inicio; // the counter before; -1: no counter row yet
        int qtde;
        int primeiro, depois;
    };
    const Caso casos[] = {
        {"ID_TabPreco", -1, 1, 4, 4},     {"ID_TabPreco", -1, 3, 4, 6},     {"ID_TabPreco", 1, 1, 4, 4},
        {"ID_TabPreco", 1, 2, 4, 5},      {"ID_TabPreco", 0, 1, 4, 4},      {"ID_TabPreco", 3, 1, 4, 4},
        {"ID_TabPreco", 10, 5, 11, 15},
        {"ID_BlocoTeste", -1, 20000, 1, 20000}, {"ID_BlocoTeste", 7, 3, 8, 10}, {"ID_BlocoTeste", 7, 0, 8, 8},
    };
    QSqlDatabase db = TestServer::shared().database();
    const QString contador = QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = '%1'");
    // The price tables' counter of the suite is put back as it was.
    const int tabPreco = countRows(contador.arg(QStringLiteral("ID_TabPreco")));
    for (const Caso& c : casos) {
        const QString campo = QString::fromLatin1(c.campo);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = '%1'").arg(campo)));
        if (c.inicio >= 0) {
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, '%1', %2)")
                                   .arg(campo)
                                   .arg(c.inicio)));
        }
        EXPECT_EQ(server::fNovosIDs(db, 0, campo, c.qtde), c.primeiro) << c.campo << " from " << c.inicio << " x" << c.qtde;
        EXPECT_EQ(countRows(contador.arg(campo)), c.depois) << c.campo << " from " << c.inicio << " x" << c.qtde;
    }
    QSqlQuery(db).exec(tabPreco < 0
                           ? QStringLiteral("DELETE FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_TabPreco'")
                           : QStringLiteral("UPDATE Nro_Seq SET ID_Campo = %1 WHERE ID_Empresa = 0 AND Campo ="
                                            " 'ID_TabPreco'").arg(tabPreco));
}

TEST_F(ServerMethodsTest, RetornaIdNeverHandsOutAValueTwiceToConcurrentSessions)
{
    constexpr int kSessions = 8;
    constexpr int kCalls = 200;
    std::vector<std::vector<int>> taken(kSessions);
    std::vector<QString> failures(kSessions);
    std::vector<std::thread> threads;
    for (int t = 0; t < kSessions; ++t) {
        threads.emplace_back([t, &taken, &failures] {
            try {
                Client c;
                for (int i = 0; i < kCalls; ++i) {
                    const Reply r = c.call(QStringLiteral("fRetornaID"),
                                           {Value::text(QStringLiteral("0")), Value::text(QStringLiteral("ID_Concorrente"))});
                    if (!r.ok || r.results.isEmpty()) {
                        failures[size_t(t)] = r.message;
                        return;
                    }
                    taken[size_t(t)].push_back(int(r.results[0].toInt()));
                }
            } catch (const std::exception& e) {
                failures[size_t(t)] = QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread& th : threads)
        th.join();

    QSet<int> all;
    for (int t = 0; t < kSessions; ++t) {
        EXPECT_TRUE(failures[size_t(t)].isEmpty()) << failures[size_t(t)].toStdString();
        for (int v : taken[size_t(t)])
            all.insert(v);
    }
    EXPECT_EQ(all.size(), kSessions * kCalls);
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 1);
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), kSessions * kCalls);
}

// --- Data sets -------------------------------------------------------------------------

struct TypeCase {
    const char* column;
    FieldType type;
    int size;
    QVariant value; // of the first row; the second row is all NULL
};

TEST_F(ServerMethodsTest, RetornaDataSetTypesFieldsFromTheColumnTypes)
{
    // A row of every type, then a row of NULLs of the same types.
    const DataPacket p = client->dataSet(QStringLiteral(
        "SELECT * FROM (SELECT CAST(-32768 AS int2) AS c_int2, CAST(2147483647 AS int4) AS c_int4,"
        " CAST(9007199254740993 AS int8) AS c_int8, true AS c_bool, CAST(0.1 AS float8) AS c_float8,"
        " CAST(12345678901.2345 AS numeric(15,4)) AS c_numeric, CAST('13/12/2026' AS date) AS c_date,"
        " CAST('14:05:09.123456' AS time) AS c_time, CAST('13/12/2026 14:05:09.5' AS timestamp) AS c_timestamp,"
        " CAST('ação' AS varchar(10)) AS c_varchar, CAST('ab' AS char(3)) AS c_char, CAST('um texto longo' AS text) AS c_text,"
        " CAST('\\x00ff10' AS bytea) AS c_bytea"
        " UNION ALL SELECT CAST(NULL AS int2), CAST(NULL AS int4), CAST(NULL AS int8), CAST(NULL AS bool),"
        " CAST(NULL AS float8), CAST(NULL AS numeric(15,4)), CAST(NULL AS date), CAST(NULL AS time),"
        " CAST(NULL AS timestamp), CAST(NULL AS varchar(10)), CAST(NULL AS char(3)), CAST(NULL AS text),"
        " CAST(NULL AS bytea)) AS tipos_colunas ORDER BY c_int2 NULLS LAST"));

    const TypeCase cases[] = {
        {"c_int2", FieldType::SmallInt, 0, -32768},
        {"c_int4", FieldType::Integer, 0, 2147483647},
        {"c_int8", FieldType::LargeInt, 0, qint64(9007199254740993LL)},
        {"c_bool", FieldType::Boolean, 0, true},
        {"c_float8", FieldType::Float, 0, 0.1},
        {"c_numeric", FieldType::Currency, 0, QVariant::fromValue(Currency::fromRaw(123456789012345LL))},
        {"c_date", FieldType::Date, 0, QDate(2026, 12, 13)},
        {"c_time", FieldType::Time, 0, QTime(14, 5, 9, 123)},
        {"c_timestamp", FieldType::DateTime, 0, makeDateTime(QDate(2026, 12, 13), QTime(14, 5, 9, 500))},
        {"c_varchar", FieldType::String, 10, QStringLiteral("ação")},
        {"c_char", FieldType::String, 3, QStringLiteral("ab ")},
        {"c_text", FieldType::Memo, 0, QStringLiteral("um texto longo")},
        {"c_bytea", FieldType::Blob, 0, QByteArray("\x00\xff\x10", 3)},
    };
    ASSERT_EQ(p.fields.size(), qsizetype(std::size(cases)));
    ASSERT_EQ(p.rows.size(), size_t(2));
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.column);
        const int i = p.fieldIndex(QString::fromLatin1(c.column));
        ASSERT_GE(i, 0);
        EXPECT_EQ(p.fields[i].type, c.type) << fieldTypeName(p.fields[i].type).toStdString();
        EXPECT_EQ(p.fields[i].size, c.size);
        EXPECT_EQ(p.rows[0][i], c.value) << p.rows[0][i].toString().toStdString();
        EXPECT_FALSE(p.rows[1][i].isValid()) << "NULL expected, got " << p.rows[1][i].toString().toStdString();
    }
}

TEST_F(ServerMethodsTest, RetornaDataSetReadsNumbersExactlyAndZonedTimesAtLocalWallClock)
{
    const DataPacket p = client->dataSet(QStringLiteral(
        "SELECT 1.23455::numeric AS meio_acima, -1.23455::numeric AS meio_negativo, 1.234::numeric AS tres_casas,"
        " 99999999999999.99995::numeric AS limite, 12.34::money AS dinheiro, 5::numeric / 3 AS divisao,"
        " '2026-07-01 12:00:00+00'::timestamptz AS com_fuso, '13/12/2026'::date AS data_dmy"));
    ASSERT_EQ(p.rows.size(), size_t(1));
    const Row& r = p.rows[0];
    auto money = [](qint64 raw) { return QVariant::fromValue(Currency::fromRaw(raw)); };
    EXPECT_EQ(r[p.fieldIndex(QStringLiteral("meio_acima"))], money(12346));
    EXPECT_EQ(r[p.fieldIndex(QStringLiteral("meio_negativo"))], money(-12346));
    EXPECT_EQ(r[p.fieldIndex(QStringLiteral("tres_casas"))], money(12340));
    EXPECT_EQ(r[p.fieldIndex(QStringLiteral("limite"))], money(1000000000000000000LL));
    EXPECT_EQ(r[p.fieldIndex(QStringLiteral("dinheiro"))], money(123400));
    EXPECT_EQ(r[p.fieldIndex(QStringLiteral("divisao"))], money(16667));
    const QDateTime local = QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC).toLocalTime();
    EXPECT_EQ(r[p.fieldIndex(QStringLiteral("com_fuso"))], makeDateTime(local.date(), local.time()));
    EXPECT_EQ(r[p.fieldIndex(QStringLiteral("data_dmy"))], QDate(2026, 12, 13));
}

// A batch of reads: its statements run in order, and the last one's rows are
// the answer; an error in any of them is the answer.
TEST_F(ServerMethodsTest, RetornaDataSetRunsABatchAndAnswersItsLastStatement)
{
    TestServer::shared().exec(QStringLiteral("INSERT INTO Regioes (ID_Regiao, Descricao) VALUES"
                                             " (9301, 'um'), (9302, 'dois; com ponto e vírgula')"));
    const DataPacket last = client->dataSet(QStringLiteral(
        "SELECT count(*) AS n FROM Regioes;"
        "-- a comment between statements;\n"
        "SELECT Descricao, 'a;b' AS literal FROM Regioes WHERE ID_Regiao IN (9301, 9302) ORDER BY ID_Regiao"));
    ASSERT_EQ(last.rows.size(), size_t(2));
    EXPECT_EQ(last.rows[1][0], QStringLiteral("dois; com ponto e vírgula"));
    EXPECT_EQ(last.rows[1][1], QStringLiteral("a;b"));

    const QString message = client->error(QStringLiteral("fRetornaDataSet"), {Value::text(QStringLiteral(
        "SELECT * FROM Regioes; SELECT 1 / (count(*) - count(*)) FROM Regioes"))});
    EXPECT_TRUE(message.contains(QStringLiteral("division by zero"))) << message.toStdString();
}

// The statement's :name parameters take the values sent, by name: a text
// that looks like SQL is only a value, a date compares as a date, a name
// written twice is one parameter; a text of two statements or a write is
// refused as fRetornaDataSet's are.
TEST_F(ServerMethodsTest, RetornaDataSetParamsBindsTheValuesByName)
{
    TestServer::shared().exec(QStringLiteral("INSERT INTO Regioes (ID_Regiao, Descricao) VALUES"
                                             " (9311, 'x''); DELETE FROM Regioes; --'), (9312, 'outra')"));
    Params p;
    p.add(QStringLiteral("Descricao"), FieldType::Unknown, QStringLiteral("x'); DELETE FROM Regioes; --"));
    p.add(QStringLiteral("Dia"), FieldType::Unknown, QDate(2026, 2, 28));
    const auto call = [&](const QString& sql) {
        return client->results(QStringLiteral("fRetornaDataSetParams"), {Value::text(sql), Value::params(p)});
    };
    const QList<Value> r = call(QStringLiteral(
        "SELECT ID_Regiao, CAST(:Dia AS date) + 1 AS Seguinte FROM Regioes"
        " WHERE Descricao = :descricao OR (Descricao = 'outra' AND :Descricao IS NULL) ORDER BY ID_Regiao"));
    ASSERT_EQ(r.size(), 1);
    const DataPacket rows = r[0].toPacket();
    ASSERT_EQ(rows.rows.size(), size_t(1));
    EXPECT_EQ(rows.rows[0][0].toInt(), 9311);
    EXPECT_EQ(rows.rows[0][1].toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(countRows(QStringLiteral("SELECT count(*) FROM Regioes WHERE ID_Regiao IN (9311, 9312)")), 2);

    const QString batch = client->error(QStringLiteral("fRetornaDataSetParams"),
                                        {Value::text(QStringLiteral("SELECT 1; SELECT 2")), Value::params(p)});
    EXPECT_TRUE(batch.contains(QStringLiteral("mais de um comando"))) << batch.toStdString();
    const QString write = client->error(
        QStringLiteral("fRetornaDataSetParams"),
        {Value::text(QStringLiteral("DELETE FROM Regioes WHERE Descricao = :Descricao")), Value::params(p)});
    EXPECT_FALSE(write.isEmpty());
    EXPECT_EQ(countRows(QStringLiteral("SELECT count(*) FROM Regioes WHERE ID_Regiao IN (9311, 9312)")), 2);
}

// A result far larger than a packet part, a value of each kind and NULLs: the
// server sends the rows in parts while it still reads them, and the caller
// gets one packet, the same through the client's connection.
TEST_F(ServerMethodsTest, RetornaDataSetSendsALargeResultInPartsAsOnePacket)
{
    constexpr int kRows = 5000;
    const QString sql = QStringLiteral(
        "SELECT g AS id, 'Observação ' || g AS nome, CASE WHEN g % 7 = 0 THEN NULL ELSE g * 1.25 END::numeric(12,2) AS valor,"
        " DATE '2020-01-01' + g AS dia, TIME '08:00' + g * INTERVAL '1 second' AS hora,"
        " TIMESTAMP '2020-01-01 00:00' + g * INTERVAL '1 minute' AS momento, g % 2 = 0 AS par, g / 4.0::float8 AS taxa,"
        " CASE WHEN g % 5 = 0 THEN NULL ELSE decode(lpad(CAST(g AS text), 8, '0'), 'escape') END AS bytes,"
        " (g % 3)::smallint AS status"
        " FROM generate_series(1, %1) g ORDER BY g").arg(kRows);
    const QList<Value> r = client->results(QStringLiteral("fRetornaDataSet"), {Value::text(sql)});
    EXPECT_GT(client->lastPartCount(), 1);
    ASSERT_EQ(r.size(), 1);
    const DataPacket p = r[0].toPacket();

    const FieldType types[] = {FieldType::Integer, FieldType::Memo,     FieldType::Currency, FieldType::Date,
                               FieldType::Time,    FieldType::DateTime, FieldType::Boolean,  FieldType::Float,
                               FieldType::Blob,    FieldType::SmallInt};
    ASSERT_EQ(p.fields.size(), qsizetype(std::size(types)));
    for (qsizetype i = 0; i < p.fields.size(); ++i)
        EXPECT_EQ(p.fields[i].type, types[i]) << p.fields[i].name.toStdString();
    ASSERT_EQ(p.rows.size(), size_t(kRows));
    for (int g = 1; g <= kRows; ++g) {
        const QByteArray bytes = QByteArray::number(g).rightJustified(8, '0');
        const Row expected{g,
                           QStringLiteral("Observação %1").arg(g),
                           g % 7 == 0 ? QVariant() : QVariant::fromValue(Currency::fromRaw(qint64(g) * 12500)),
                           QDate(2020, 1, 1).addDays(g),
                           QTime(8, 0).addSecs(g),
                           makeDateTime(QDate(2020, 1, 1)).addSecs(qint64(g) * 60),
                           g % 2 == 0,
                           g / 4.0,
                           g % 5 == 0 ? QVariant() : QVariant(bytes),
                           g % 3};
        ASSERT_EQ(p.rows[size_t(g - 1)], expected) << "row " << g;
    }
    // The bytes read again give the same packet.
    EXPECT_TRUE(wire::decodePacket(r[0].toPacketBytes()) == p);

    // The client's connection reads the parts the same way.
    remote::RemoteConnection conn;
    const TestServer& server = TestServer::shared();
    conn.SetHostName(server.host());
    conn.SetPort(server.port());
    conn.SetDSAuthenticationUser(server.user());
    conn.SetDSAuthenticationPassword(server.password());
    conn.Open();
    EXPECT_TRUE(conn.Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"), {Value::text(sql)})
                    .last()
                    .toPacket()
                == p);
}

// A statement that fails after parts of its rows went out: the answer is the
// error, worded as for any failure, and the session goes on.
TEST_F(ServerMethodsTest, AFailureAfterPacketPartsIsAnErrorAnswer)
{
    const QString late = client->error(QStringLiteral("fRetornaDataSet"), {Value::text(QStringLiteral(
        "SELECT g, repeat('x', 100) AS texto, 1 / (4000 - g) AS q FROM generate_series(1, 5000) g"))});
    EXPECT_GT(client->lastPartCount(), 0);
    const QString early = client->error(QStringLiteral("fRetornaDataSet"), {Value::text(QStringLiteral(
        "SELECT g, repeat('x', 100) AS texto, 1 / (4000 - g) AS q FROM generate_series(4000, 4000) g"))});
    EXPECT_EQ(client->lastPartCount(), 0);
    EXPECT_EQ(late, early);

    const DataPacket after = client->dataSet(QStringLiteral("SELECT 1 AS um"));
    ASSERT_EQ(after.rows.size(), size_t(1));
    EXPECT_EQ(after.rows[0][0], QVariant(1));
}

TEST_F(ServerMethodsTest, ExecSqlRunsABatchAndAnErrorUndoesAllOfIt)
{
    const QString count = QStringLiteral("SELECT count(*) FROM Midias WHERE ID_Midia IN (9401, 9402)");
    const QList<Value> r = client->results(QStringLiteral("fExecSQL"), {Value::text(QStringLiteral(
        "INSERT INTO Midias (ID_Midia, Descricao) VALUES (9401, 'a'); INSERT INTO Midias (ID_Midia, Descricao)"
        " VALUES (9402, 'b')"))});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], Value::boolean(true));
    EXPECT_EQ(countRows(count), 2);

    client->error(QStringLiteral("fExecSQL"), {Value::text(QStringLiteral(
        "DELETE FROM Midias WHERE ID_Midia = 9401; INSERT INTO Midias (ID_Midia, Descricao) VALUES (9402, 'c')"))});
    EXPECT_EQ(countRows(count), 2);
}

// --- Single values ------------------------------------------------------------------------

TEST_F(ServerMethodsTest, RetornaCampoGivesTheFirstRowsValueAsTheClientWritesIt)
{
    // The rows of a table "campos" (id, nome, valor, data, quando, ativo).
    const QString campos = QStringLiteral(
        "WITH campos (id, nome, valor, data, quando, ativo) AS (VALUES (1, CAST('Primeiro' AS varchar(30)),"
        " CAST(1234.5 AS numeric(15,2)), DATE '2026-12-13', TIMESTAMP '2026-12-13 08:30:00', true),"
        " (2, NULL, NULL, NULL, NULL, NULL)) ");
    const struct {
        const char* name;
        const char* sql;
        const char* column;
        const char* expected;
    } cases[] = {
        {"text", "SELECT nome FROM campos WHERE id = 1", "nome", "Primeiro"},
        {"column name in another case", "SELECT nome FROM campos WHERE id = 1", "NOME", "Primeiro"},
        {"number with decimal comma", "SELECT valor FROM campos WHERE id = 1", "Valor", "1234,5"},
        {"date dd/mm/yyyy", "SELECT data FROM campos WHERE id = 1", "data", "13/12/2026"},
        {"date and time", "SELECT quando FROM campos WHERE id = 1", "quando", "13/12/2026 08:30:00"},
        {"integer", "SELECT id FROM campos WHERE id = 1", "id", "1"},
        {"boolean", "SELECT ativo FROM campos WHERE id = 1", "ativo", "True"},
        {"first of several rows", "SELECT id FROM campos ORDER BY id DESC", "id", "2"},
        {"NULL", "SELECT nome FROM campos WHERE id = 2", "nome", ""},
        {"no row", "SELECT nome FROM campos WHERE id = 3", "nome", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(client->campo(campos + QString::fromUtf8(c.sql), QString::fromUtf8(c.column)), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(client->error(QStringLiteral("fRetornaCampo"),
                            {Value::text(campos + QStringLiteral("SELECT nome FROM campos")), Value::text(QStringLiteral("outro"))}),
              QStringLiteral("Campo 'outro' não encontrado no resultado da consulta"));
}

TEST_F(ServerMethodsTest, RetornaUltCodGivesTheCodeTheQueryPutsFirst)
{
    const QString codigos = QStringLiteral(
        "WITH codigos (Cod_PlaConta, Nivel) AS (VALUES ('01', 1), ('02', 1), ('0101', 2), ('03', 1)) ");
    auto ultCod = [&](const QString& sql) {
        const QList<Value> r = client->results(QStringLiteral("fRetornaUltCod"),
                                               {Value::text(codigos + sql), Value::text(QStringLiteral("Cod_PlaConta"))});
        return r.isEmpty() ? QStringLiteral("(none)") : r[0].toText();
    };
    EXPECT_EQ(ultCod(QStringLiteral("SELECT Cod_PlaConta FROM codigos WHERE Nivel = 1 ORDER BY Cod_PlaConta DESC LIMIT 1")),
              QStringLiteral("03"));
    EXPECT_EQ(ultCod(QStringLiteral("SELECT MAX(Cod_PlaConta) AS Cod_PlaConta FROM codigos WHERE Nivel = 2")),
              QStringLiteral("0101"));
    EXPECT_EQ(ultCod(QStringLiteral("SELECT Cod_PlaConta FROM codigos WHERE Nivel = 3 ORDER BY Cod_PlaConta DESC LIMIT 1")),
              QString());
}

TEST_F(ServerMethodsTest, RetornaCepFindsTheAddressOfEightDigitsOnly)
{
    TestServer::shared().exec(QStringLiteral(
        "INSERT INTO CEP (Cep, Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, Nome_Municipio, UF)"
        " VALUES ('01310100', 'AV', 'Paulista', 'Bela Vista', 3550308, 'São Paulo', 'SP')"));
    auto cep = [this](const char* code) {
        const QList<Value> r = client->results(QStringLiteral("fRetornaCEP"), {Value::text(QString::fromUtf8(code))});
        return r.isEmpty() ? DataPacket() : r[0].toPacket();
    };
    const DataPacket hit = cep("01310100");
    const QStringList columns{"Tipo_Logradouro", "Logradouro", "Bairro", "Cod_Municipio", "Nome_Municipio", "UF"};
    ASSERT_EQ(hit.fields.size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        EXPECT_EQ(hit.fields[i].name.compare(columns[i], Qt::CaseInsensitive), 0) << hit.fields[i].name.toStdString();
    ASSERT_EQ(hit.rows.size(), size_t(1));
    EXPECT_EQ(hit.rows[0], (Row{QStringLiteral("AV"), QStringLiteral("Paulista"), QStringLiteral("Bela Vista"), 3550308,
                                QStringLiteral("São Paulo"), QStringLiteral("SP")}));

    const struct {
        const char* name;
        const char* code;
        size_t rows;
    } cases[] = {
        {"masked code", "01310-100", 1},
        {"unknown code", "99999999", 0},
        {"seven digits", "0131010", 0},
        {"quote in the code", "01310100' OR '1'='1", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DataPacket p = cep(c.code);
        EXPECT_EQ(p.fields.size(), columns.size());
        EXPECT_EQ(p.rows.size(), c.rows);
    }
}

// --- File store ---------------------------------------------------------------------------

QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

TEST_F(ServerMethodsTest, FileStoreRoundTripsAroundTheTransferBlockSize)
{
    for (int size : {0, 32767, 32768, 32769}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = randomBytes(size);
        const QString name = QStringLiteral("arquivo_%1.bin").arg(size);
        const QList<Value> up = client->results(QStringLiteral("fUpLoadFileServer"),
                                                {Value::text(QStringLiteral("Documentos\\ID_CLI12\\Doctos_Anexo")),
                                                 Value::text(name), Value::bytes(bytes)});
        ASSERT_EQ(up.size(), 1);
        EXPECT_EQ(up[0], Value::int64(size));
        const QList<Value> down = client->results(QStringLiteral("fDownLoadFileServer"),
                                                  {Value::text(QStringLiteral("Documentos\\ID_CLI12\\Doctos_Anexo")),
                                                   Value::text(name)});
        ASSERT_EQ(down.size(), 2);
        EXPECT_EQ(down[0], Value::int64(size));
        EXPECT_EQ(down[1].toBytes(), bytes);
    }
}

TEST_F(ServerMethodsTest, FileStoreMatchesNamesWithoutCaseAndUploadReplaces)
{
    auto upload = [this](const char* folder, const char* name, const QByteArray& bytes) {
        client->results(QStringLiteral("fUpLoadFileServer"),
                        {Value::text(QString::fromUtf8(folder)), Value::text(QString::fromUtf8(name)), Value::bytes(bytes)});
    };
    auto download = [this](const char* folder, const char* name) {
        const QList<Value> r = client->results(QStringLiteral("fDownLoadFileServer"),
                                               {Value::text(QString::fromUtf8(folder)), Value::text(QString::fromUtf8(name))});
        return r.size() == 2 ? r[1].toBytes() : QByteArray("(failed)");
    };
    auto remove = [this](const char* folder, const char* name) {
        const QList<Value> r = client->results(QStringLiteral("fDelFileServer"),
                                               {Value::text(QString::fromUtf8(folder)), Value::text(QString::fromUtf8(name))});
        return r.value(0);
    };

    upload("Documentos\\IMG", "LogoTipo1.jpg", "primeira");
    EXPECT_EQ(download("documentos/img", "LOGOTIPO1.JPG"), QByteArray("primeira"));
    upload("DOCUMENTOS\\img\\", "logotipo1.jpg", "segunda");
    EXPECT_EQ(download("Documentos\\IMG", "LogoTipo1.jpg"), QByteArray("segunda"));

    EXPECT_EQ(remove("documentos\\IMG", "logotipo1.JPG"), Value::boolean(true));
    EXPECT_EQ(remove("Documentos\\IMG", "LogoTipo1.jpg"), Value::boolean(false));
    EXPECT_EQ(client->error(QStringLiteral("fDownLoadFileServer"),
                            {Value::text(QStringLiteral("Documentos\\IMG")), Value::text(QStringLiteral("LogoTipo1.jpg"))}),
              QStringLiteral("Arquivo não encontrado: Documentos\\IMG\\LogoTipo1.jpg"));
}

TEST_F(ServerMethodsTest, FileStoreRefusesPathsThatLeaveIt)
{
    const struct {
        const char* name;
        const char* folder;
        const char* file;
    } cases[] = {
        {"parent levels", "..\\..\\etc", "passwd"},
        {"parent level inside", "Documentos\\..\\..", "passwd"},
        {"absolute path", "/etc", "passwd"},
        {"leading backslash", "\\Documentos", "a.txt"},
        {"drive letter", "C:\\x", "a.txt"},
        {"slash in the name", "Documentos", "IMG/a.txt"},
        {"backslash in the name", "Documentos", "..\\a.txt"},
        {"dot-dot name", "Documentos", ".."},
        {"empty name", "Documentos", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Value> where{Value::text(QString::fromUtf8(c.folder)), Value::text(QString::fromUtf8(c.file))};
        for (const char* method : {"fUpLoadFileServer", "fDownLoadFileServer", "fDelFileServer"}) {
            QList<Value> params = where;
            if (qstrcmp(method, "fUpLoadFileServer") == 0)
                params << Value::bytes("x");
            const QString message = client->error(QString::fromLatin1(method), params);
            EXPECT_TRUE(message.startsWith(QStringLiteral("Caminho inválido no repositório de arquivos: ")))
                << method << ": " << message.toStdString();
        }
    }
}

// --- Error wording -----------------------------------------------------------------------

TEST_F(ServerMethodsTest, DatabaseErrorsAreWordedForTheClientsHandler)
{
    // A maker of protective equipment and an equipment of his (EPI's foreign
    // key to its maker has no cascade).
    TestServer::shared().exec(QStringLiteral(
        "INSERT INTO EPI_Fabricantes (ID_EPIFabricante, Nome) VALUES (91, 'Fabricante Erro');"
        "INSERT INTO EPI (ID_EPI, ID_EPIFabricante) VALUES (91, 91)"));
    const struct {
        const char* name;
        const char* sql;
        const char* expected; // the message starts with it
    } cases[] = {
        {"unique violation", "INSERT INTO EPI_Fabricantes (ID_EPIFabricante, Nome) VALUES (91, 'Outro Fabricante')",
         "Violação de chave primária ou única \"pk_epi_fabricantes\" na tabela \"epi_fabricantes\". "
         "Chave (id_epifabricante)=(91) já existe."},
        {"foreign key on insert", "INSERT INTO EPI (ID_EPI, ID_EPIFabricante) VALUES (92, 99)",
         "Violação de chave estrangeira \"fk_epi_epi_fabricantes\" na tabela \"epi\": o registro está vinculado a"
         " outro."},
        // A delete that a row still uses says, in words, what uses it.
        {"foreign key on delete", "DELETE FROM EPI_Fabricantes WHERE ID_EPIFabricante = 91",
         "INIExclusão não permitida: este fabricante de EPI é usado em EPIs e, enquanto for, não pode ser excluído.FIM"
         " update or delete on table"},
        {"not null", "INSERT INTO EPI_Fabricantes (Nome) VALUES ('Sem Chave')",
         "Valor obrigatório não informado: coluna id_epifabricante, tabela epi_fabricantes"},
        {"unknown column", "SELECT sobrenome FROM EPI", "Coluna desconhecida no banco de dados: sobrenome"},
        {"unknown qualified column", "SELECT f.sobrenome FROM EPI f", "Coluna desconhecida no banco de dados: f.sobrenome"},
        // The others: what the user reads between the markers, PostgreSQL's
        // own message after them for the log.
        {"division by zero", "SELECT 1 / 0", "INIDivisão por zero no cálculo. Confira os valores informados.FIM division"},
        {"text too long", "INSERT INTO EPI_Fabricantes (ID_EPIFabricante, Nome) VALUES (93, repeat('x', 60))",
         "INIO texto informado tem mais caracteres do que o campo aceita (até 50). Corrija-o e tente novamente.FIM"},
        {"a name where a number goes", "SELECT CAST('SÃO PAULO' AS integer)",
         "INIValor inválido para um campo de número inteiro: \"SÃO PAULO\". Corrija-o e tente novamente.FIM"},
        {"an impossible date", "SELECT CAST('1980-02-31' AS date)",
         "INIData ou hora inválida: \"1980-02-31\". Corrija-a e tente novamente.FIM"},
        // Refused by the server's reading before the database sees them.
        {"a syntax error", "SELECT * FROM EPI WHERE", "INIErro de sintaxe no comando SQL"},
        {"an unknown table", "SELECT * FROM erro_tio", "INITabela não permitida: erro_tio"},
        {"a function outside the list", "SELECT pg_read_file('/etc/hostname')", "INIFunção não permitida: pg_read_file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = client->error(QStringLiteral("fExecSQL"), {Value::text(QString::fromUtf8(c.sql))});
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.expected))) << message.toStdString();
    }
}

// Every foreign key of the schema that refuses a delete has its words: the
// row deleted and the rows that use it; a delete a use blocks never names a
// table.
TEST_F(ServerMethodsTest, EveryDeleteAUseBlocksIsSaidInWords)
{
    QSqlQuery q(TestServer::shared().database());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT DISTINCT c.conrelid::regclass::text, c.confrelid::regclass::text FROM pg_constraint c"
        " JOIN pg_namespace n ON n.oid = c.connamespace WHERE c.contype = 'f' AND n.nspname = 'public'"
        " AND c.confdeltype IN ('a', 'r')")));
    const QList<QString> registros = server::fTabelasComPalavrasRegistro();
    const QList<QString> usos = server::fTabelasComPalavrasUso();
    int chaves = 0;
    while (q.next()) {
        const QString usa = q.value(0).toString().toLower();
        const QString usada = q.value(1).toString().toLower();
        SCOPED_TRACE((usa + QStringLiteral(" -> ") + usada).toStdString());
        EXPECT_TRUE(registros.contains(usada));
        EXPECT_TRUE(usos.contains(usa));
        const QString texto = server::wordDatabaseError(server::DbErrorInfo{
            QStringLiteral("23503"),
            QStringLiteral("update or delete on table \"%1\" violates foreign key constraint \"fk\" on table \"%2\"")
                .arg(usada, usa),
            QStringLiteral("Key (id)=(1) is still referenced from table \"%1\".").arg(usa), usa});
        const QString paraOUsuario = texto.section(QStringLiteral("FIM"), 0, 0);
        EXPECT_TRUE(paraOUsuario.startsWith(QStringLiteral("INIExclusão não permitida: "))) << texto.toStdString();
        EXPECT_FALSE(paraOUsuario.contains(u'"')) << texto.toStdString();
        ++chaves;
    }
    EXPECT_GT(chaves, 100);
    // Agreement: a row of either gender.
    EXPECT_EQ(server::wordDatabaseError(server::DbErrorInfo{
                  QStringLiteral("23503"),
                  QStringLiteral("update or delete on table \"cond_pgto\" violates foreign key constraint \"x\" on table"
                                 " \"cond_pgtoparc\""),
                  QStringLiteral("Key (id_condpgto)=(3) is still referenced from table \"cond_pgtoparc\"."),
                  QStringLiteral("cond_pgtoparc")})
                  .section(QStringLiteral("FIM"), 0, 0),
              QStringLiteral("INIExclusão não permitida: esta condição de pagamento é usada em parcelas de condições de"
                             " pagamento e, enquanto for, não pode ser excluída."));
}

// The same wording from an error of Qt's driver (what a Transaction's commit
// reports), read from the driver's text.
TEST_F(ServerMethodsTest, DriverErrorsAreWordedTheSameWay)
{
    TestServer::shared().exec(QStringLiteral("CREATE TABLE erro_driver (id int PRIMARY KEY, nome text NOT NULL);"
                                             "INSERT INTO erro_driver VALUES (1, 'a')"));
    QSqlQuery q(TestServer::shared().database());
    ASSERT_FALSE(q.exec(QStringLiteral("INSERT INTO erro_driver VALUES (1, 'b')")));
    EXPECT_TRUE(server::wordDatabaseError(server::errorInfo(q.lastError()))
                    .startsWith(QStringLiteral("Violação de chave primária ou única \"erro_driver_pkey\".")))
        << server::wordDatabaseError(server::errorInfo(q.lastError())).toStdString();
    ASSERT_FALSE(q.exec(QStringLiteral("INSERT INTO erro_driver (id) VALUES (2)")));
    EXPECT_EQ(server::wordDatabaseError(server::errorInfo(q.lastError()), {QStringLiteral("Nome")}),
              QStringLiteral("Valor obrigatório não informado: coluna Nome, tabela erro_driver"));
}

// The database ended the session's connection between two calls (a
// restart, a terminated backend): the next call runs on a new connection.
TEST_F(ServerMethodsTest, ASessionWhoseDatabaseConnectionEndedConnectsAgain)
{
    // The backend that ran the session's last statement, found by its text.
    auto backend = [&](const QString& marker) {
        EXPECT_EQ(client->campo(QStringLiteral("SELECT '%1' AS marca").arg(marker), QStringLiteral("marca")), marker);
        QSqlQuery q(TestServer::shared().database());
        if (!q.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE pid <> pg_backend_pid()"
                                   " AND query LIKE '%%1%'").arg(marker))
            || !q.next())
            return QString();
        return q.value(0).toString();
    };
    const QString pid = backend(QStringLiteral("conexao-antes"));
    ASSERT_FALSE(pid.isEmpty());
    QSqlQuery q(TestServer::shared().database());
    // Waits until the backend has gone.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid)));
    const QString again = backend(QStringLiteral("conexao-depois"));
    EXPECT_FALSE(again.isEmpty());
    EXPECT_NE(again, pid);
}

TEST_F(ServerMethodsTest, ALostConnectionReadsAsAReadError)
{
    const QString name = QStringLiteral("erro-conexao-perdida");
    {
        QSqlDatabase lost = TestCluster::connect(TestServer::shared().databaseName(), name);
        QSqlQuery pid(lost);
        ASSERT_TRUE(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
        QSqlQuery kill(TestServer::shared().database());
        ASSERT_TRUE(kill.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toInt())));
        QSqlQuery q(lost);
        ASSERT_FALSE(q.exec(QStringLiteral("SELECT 1")));
        const QString message = server::wordDatabaseError(server::errorInfo(q.lastError(), lost));
        EXPECT_TRUE(message.startsWith(QStringLiteral("Erro de leitura: "))) << message.toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace
