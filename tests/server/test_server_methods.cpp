// TServerMethods as the client meets them: a VemoServer process on the
// suite's own database, called in raw protocol over loopback TCP.

#include "RawClient.h"
#include "support/TestServer.h"

#include "server/core/DbErrors.h"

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

    // Tables of the suite's own, made on the direct connection (the client's
    // statements change no schema) and open to the client's statements.
    static void tables(const QString& ddl, const QStringList& names)
    {
        TestServer::shared().exec(ddl);
        TestServer::shared().grantTables(names);
    }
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
    tables(QStringLiteral(
        "CREATE TABLE tipos_colunas (c_int2 int2, c_int4 int4, c_int8 int8, c_bool bool, c_float8 float8,"
        " c_numeric numeric(15,4), c_date date, c_time time, c_timestamp timestamp, c_varchar varchar(10),"
        " c_char char(3), c_text text, c_bytea bytea)"), {QStringLiteral("tipos_colunas")});
    client->exec(QStringLiteral(
        "INSERT INTO tipos_colunas VALUES (-32768, 2147483647, 9007199254740993, true, 0.1, 12345678901.2345,"
        " '13/12/2026', '14:05:09.123456', '13/12/2026 14:05:09.5', 'ação', 'ab', 'um texto longo', '\\x00ff10');"
        "INSERT INTO tipos_colunas DEFAULT VALUES"));
    const DataPacket p = client->dataSet(QStringLiteral("SELECT * FROM tipos_colunas ORDER BY c_int2 NULLS LAST"));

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

TEST_F(ServerMethodsTest, RetornaDataSetRunsABatchInOneTransaction)
{
    tables(QStringLiteral("CREATE TABLE lote_ok (id int, nome varchar(40));"
                          "INSERT INTO lote_ok VALUES (1, 'um'), (2, 'dois; com ponto e vírgula')"),
           {QStringLiteral("lote_ok")});
    const DataPacket last = client->dataSet(QStringLiteral(
        "SET LOCAL DateStyle = 'ISO, MDY';"
        "-- a comment between statements;\n"
        "SELECT nome, current_setting('DateStyle') AS estilo FROM lote_ok ORDER BY id"));
    ASSERT_EQ(last.rows.size(), size_t(2));
    EXPECT_EQ(last.rows[1][0], QStringLiteral("dois; com ponto e vírgula"));
    EXPECT_EQ(last.rows[1][1], QStringLiteral("ISO, MDY")); // the SET held for the batch's transaction only
    EXPECT_EQ(client->campo(QStringLiteral("SELECT current_setting('DateStyle') AS estilo"), QStringLiteral("estilo")),
              QStringLiteral("ISO, DMY"));

    const DataPacket noRows = client->dataSet(QStringLiteral("SELECT 1; SET LOCAL DateStyle = 'ISO, MDY'"));
    EXPECT_TRUE(noRows.fields.isEmpty());
    EXPECT_TRUE(noRows.rows.empty());

    const QString message = client->error(QStringLiteral("fRetornaDataSet"), {Value::text(QStringLiteral(
        "SELECT * FROM lote_ok; SELECT * FROM lote_inexistente"))});
    EXPECT_TRUE(message.contains(QStringLiteral("lote_inexistente"))) << message.toStdString();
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
        " CASE WHEN g % 5 = 0 THEN NULL ELSE int8send(g) END AS bytes, (g % 3)::smallint AS status"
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
        QByteArray bytes(8, '\0');
        qToBigEndian(qint64(g), bytes.data());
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
    tables(QStringLiteral("CREATE TABLE exec_lote (id int PRIMARY KEY)"), {QStringLiteral("exec_lote")});
    const QList<Value> r = client->results(QStringLiteral("fExecSQL"), {Value::text(QStringLiteral(
        "INSERT INTO exec_lote VALUES (1); INSERT INTO exec_lote VALUES (2)"))});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], Value::boolean(true));
    EXPECT_EQ(countRows(QStringLiteral("SELECT count(*) FROM exec_lote")), 2);

    client->error(QStringLiteral("fExecSQL"), {Value::text(QStringLiteral(
        "DELETE FROM exec_lote WHERE id = 1; INSERT INTO exec_lote VALUES (2)"))});
    EXPECT_EQ(countRows(QStringLiteral("SELECT count(*) FROM exec_lote")), 2);
}

// --- Single values ------------------------------------------------------------------------

TEST_F(ServerMethodsTest, RetornaCampoGivesTheFirstRowsValueAsTheClientWritesIt)
{
    tables(QStringLiteral(
        "CREATE TABLE campos (id int, nome varchar(30), valor numeric(15,2), data date, quando timestamp, ativo bool)"),
        {QStringLiteral("campos")});
    client->exec(QStringLiteral(
        "INSERT INTO campos VALUES (1, 'Primeiro', 1234.5, '13/12/2026', '13/12/2026 08:30:00', true),"
        " (2, NULL, NULL, NULL, NULL, NULL)"));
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
        EXPECT_EQ(client->campo(QString::fromUtf8(c.sql), QString::fromUtf8(c.column)), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(client->error(QStringLiteral("fRetornaCampo"),
                            {Value::text(QStringLiteral("SELECT nome FROM campos")), Value::text(QStringLiteral("outro"))}),
              QStringLiteral("Campo 'outro' não encontrado no resultado da consulta"));
}

TEST_F(ServerMethodsTest, RetornaUltCodGivesTheCodeTheQueryPutsFirst)
{
    tables(QStringLiteral("CREATE TABLE codigos (Cod_PlaConta varchar(7), Nivel int)"), {QStringLiteral("codigos")});
    client->exec(QStringLiteral("INSERT INTO codigos VALUES ('01', 1), ('02', 1), ('0101', 2), ('03', 1)"));
    auto ultCod = [this](const QString& sql) {
        const QList<Value> r = client->results(QStringLiteral("fRetornaUltCod"),
                                               {Value::text(sql), Value::text(QStringLiteral("Cod_PlaConta"))});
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
                                                {Value::text(QStringLiteral("Funcionarios\\ID_Func12\\Prontuario_Anexo")),
                                                 Value::text(name), Value::bytes(bytes)});
        ASSERT_EQ(up.size(), 1);
        EXPECT_EQ(up[0], Value::int64(size));
        const QList<Value> down = client->results(QStringLiteral("fDownLoadFileServer"),
                                                  {Value::text(QStringLiteral("Funcionarios\\ID_Func12\\Prontuario_Anexo")),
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
    tables(QStringLiteral(
        "CREATE TABLE erro_pai (id int PRIMARY KEY);"
        "CREATE TABLE erro_filho (id int PRIMARY KEY, pai int REFERENCES erro_pai (id), nome varchar(20) NOT NULL);"
        "INSERT INTO erro_pai VALUES (1); INSERT INTO erro_filho VALUES (1, 1, 'filho')"),
        {QStringLiteral("erro_pai"), QStringLiteral("erro_filho")});
    const struct {
        const char* name;
        const char* sql;
        const char* expected; // the message starts with it
    } cases[] = {
        {"unique violation", "INSERT INTO erro_pai VALUES (1)",
         "Violação de chave primária ou única \"erro_pai_pkey\" na tabela \"erro_pai\". Chave (id)=(1) já existe."},
        {"foreign key on insert", "INSERT INTO erro_filho VALUES (2, 99, 'x')",
         "Violação de chave estrangeira \"erro_filho_pai_fkey\" na tabela \"erro_filho\": o registro está vinculado a"
         " outro."},
        {"foreign key on delete", "DELETE FROM erro_pai WHERE id = 1",
         "Violação de chave estrangeira \"erro_filho_pai_fkey\" na tabela \"erro_filho\""},
        {"not null", "INSERT INTO erro_filho (id, pai) VALUES (3, 1)",
         "Valor obrigatório não informado: coluna nome, tabela erro_filho"},
        {"unknown column", "SELECT sobrenome FROM erro_filho", "Coluna desconhecida no banco de dados: sobrenome"},
        {"unknown qualified column", "SELECT f.sobrenome FROM erro_filho f",
         "Coluna desconhecida no banco de dados: f.sobrenome"},
        // The others: what the user reads between the markers, PostgreSQL's
        // own message after them for the log.
        {"division by zero", "SELECT 1 / 0", "INIDivisão por zero no cálculo. Confira os valores informados.FIM division"},
        {"text too long", "INSERT INTO erro_filho VALUES (4, 1, repeat('x', 30))",
         "INIO texto informado tem mais caracteres do que o campo aceita (até 20). Corrija-o e tente novamente.FIM"},
        {"a name where a number goes", "SELECT CAST('SÃO PAULO' AS integer)",
         "INIValor inválido para um campo de número inteiro: \"SÃO PAULO\". Corrija-o e tente novamente.FIM"},
        {"an impossible date", "SELECT CAST('1980-02-31' AS date)",
         "INIData ou hora inválida: \"1980-02-31\". Corrija-a e tente novamente.FIM"},
        {"a syntax error", "SELECT * FROM erro_filho WHERE", "INIErro de sintaxe no comando SQL"},
        {"an unknown table", "SELECT * FROM erro_tio",
         "INIA tabela \"erro_tio\" não existe no banco de dados."},
        {"a right the role lacks", "SELECT pg_read_file('/etc/hostname')",
         "INIPermissão negada no banco de dados para a função pg_read_file.FIM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = client->error(QStringLiteral("fExecSQL"), {Value::text(QString::fromUtf8(c.sql))});
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.expected))) << message.toStdString();
    }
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
    const QString pid = client->campo(QStringLiteral("SELECT pg_backend_pid() AS pid"), QStringLiteral("pid"));
    ASSERT_FALSE(pid.isEmpty());
    QSqlQuery q(TestServer::shared().database());
    // Waits until the backend has gone.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid)));
    const QString again = client->campo(QStringLiteral("SELECT pg_backend_pid() AS pid"), QStringLiteral("pid"));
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
