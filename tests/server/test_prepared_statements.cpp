// The client's statements prepared once per connection: what the
// normalisation makes of a statement, and on a real database the same answer
// (columns, types, values, NULLs, affected rows, errors) whether a statement
// runs prepared or as sent; the statements that stay as sent, a table changed
// under a prepared statement, a statement the connection lost, the bound.

#include "InProcessServer.h"

#include "server/core/PgQuery.h"
#include "server/core/ServerSession.h"
#include "server/core/SqlAnalysis.h"
#include "server/core/StatementRights.h"

#include "platform/data/Errors.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::server;
using namespace vemo::testing;

namespace {

// --- The normalisation ---------------------------------------------------------------------

struct Normalisation {
    const char* sql;
    const char* text;  // the normalised text; nullptr: runs only as sent
    const char* types; // the parameters' type oids, comma-separated
    QList<QByteArray> values;
};

QString typesOf(const sql::NormalisedStatement& n)
{
    QStringList out;
    for (const unsigned t : n.types)
        out << QString::number(t);
    return out.join(u',');
}

TEST(Normalisation, LiteralsBecomeTypedParametersWhereAParameterMeansTheSame)
{
    const Normalisation cases[] = {
        {"SELECT Nome FROM Pessoas WHERE ID_Pessoa = 104242", "SELECT Nome FROM Pessoas WHERE ID_Pessoa = $1", "23",
         {"104242"}},
        // Each literal keeps its type: int4, int8, numeric, boolean, and no
        // type for a string (typed by its place, as the string is).
        {"SELECT 1 AS Um, -5, 3000000000, -2147483648, 2.5, 1e3, true, 'O''Brien'",
         "SELECT $1 AS Um, $2, $3, $4, $5, $6, $7, $8", "23,23,20,23,1700,1700,16,0",
         {"1", "-5", "3000000000", "-2147483648", "2.5", "1e3", "true", "O'Brien"}},
        {"SELECT id FROM t WHERE id IN (1, 2) ORDER BY 1 LIMIT 10 OFFSET 20",
         "SELECT id FROM t WHERE id IN ($1, $2) ORDER BY 1 LIMIT $4 OFFSET $3", "23,23,23,23", {"1", "2", "20", "10"}},
        {"SELECT 'x'::date, CAST(v AS numeric(15,4)), E'a\\nb' || $$c$$ FROM t",
         "SELECT $1::date, CAST(v AS numeric(15,4)), $2 || $3 FROM t", "0,0,0", {"x", "a\nb", "c"}},
        // The same expression in the select list and GROUP BY: one parameter.
        {"SELECT substr(n, 1, 2) FROM t GROUP BY substr(n, 1, 2)", "SELECT substr(n, $1, $2) FROM t GROUP BY substr(n, $1, $2)",
         "23,23", {"1", "2"}},
        {"UPDATE t SET n = 'a' WHERE id = 7", "UPDATE t SET n = $1 WHERE id = $2", "0,23", {"a", "7"}},
        {"SELECT count(*) FROM t", "SELECT count(*) FROM t", "", {}},
        // Left as sent: a position a parameter would turn into a constant,
        // literals a parameter cannot stand for, a text with parameters of
        // its own, two statements. (DATE $1, INTERVAL $1 and EXTRACT($1 FROM
        // d) are read by this parser, made to read normalised texts;
        // PostgreSQL refuses to prepare them, below.)
        {"SELECT DISTINCT ON (1) a, b FROM t", nullptr, "", {}},
        {"SELECT a FROM t WHERE b = NULL", nullptr, "", {}},
        {"SELECT a FROM t WHERE b = B'101'", nullptr, "", {}},
        {"SELECT a FROM t WHERE b = $1 AND c = 2", nullptr, "", {}},
        {"SELECT 1; SELECT 2", nullptr, "", {}},
    };
    for (const Normalisation& c : cases) {
        SCOPED_TRACE(c.sql);
        const sql::Analysis a = sql::analyse(QString::fromUtf8(c.sql));
        ASSERT_TRUE(a.refusal.isEmpty()) << a.refusal.toStdString();
        if (!c.text) {
            EXPECT_EQ(a.normalised, nullptr) << a.normalised->text.toStdString();
            continue;
        }
        ASSERT_NE(a.normalised, nullptr);
        EXPECT_EQ(a.normalised->text, QByteArray(c.text));
        EXPECT_EQ(typesOf(*a.normalised), QLatin1String(c.types));
        EXPECT_EQ(QList<QByteArray>(a.normalised->values.begin(), a.normalised->values.end()), c.values);
    }
    // Different literals of one kind share the prepared statement; another
    // type of literal does not.
    EXPECT_EQ(sql::analyse(QStringLiteral("SELECT a FROM t WHERE id = 1")).normalised->key,
              sql::analyse(QStringLiteral("SELECT a FROM t WHERE id = 2")).normalised->key);
}

// --- On a real database ----------------------------------------------------------------------

class PreparedStatementsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_THROW(server = new InProcessServer);
        server->exec(QStringLiteral(
            "CREATE TABLE prep_t (id int PRIMARY KEY, nome varchar(40), valor numeric(15,4), dia date, hora time,"
            " ativo boolean, pequeno smallint, grande bigint, texto text)"));
        server->exec(QStringLiteral(
            "INSERT INTO prep_t VALUES (1, 'Nome Um', 10.5, '2026-01-02', '08:30', true, 1, 5000000000, 'um'),"
            " (2, 'Nome Dois', -3.25, '2026-06-30', NULL, false, -1, NULL, NULL),"
            " (3, 'O''Brien', NULL, NULL, '23:59:59', NULL, 32000, 7, 'três')"));
        unprepared = server->services;
        unprepared.settings.database.preparedStatements = 0;
    }

    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        prepared = std::make_unique<ServerSession>(1, server->services);
        asSent = std::make_unique<ServerSession>(2, unprepared);
    }

    // The answer as the client gets it: the packet's bytes, or the error.
    static QByteArray answer(ServerSession& s, const QString& sql)
    {
        try {
            return pgBatchAnswerPacket(s, *checkClientSql(s, sql, StatementAccess::Read), DbRole::Reader);
        } catch (const Exception& e) {
            return "error: " + e.message().toUtf8();
        }
    }

    // Rows touched, or the error.
    static QString write(ServerSession& s, const QString& sql)
    {
        try {
            return QString::number(
                pgExecBatch(s, *checkClientSql(s, sql, StatementAccess::Write), DbRole::Client).affectedRows());
        } catch (const Exception& e) {
            return QStringLiteral("error: ") + e.message();
        }
    }

    static bool isPrepared(ServerSession& s, const QString& sql, DbRole role = DbRole::Reader)
    {
        const auto a = sql::analyseCached(sql);
        return a->normalised && s.preparedStatements(role) && s.preparedStatements(role)->isPrepared(*a->normalised);
    }

    // Prepared statements the session's connection holds, as PostgreSQL counts them.
    static int preparedOnServer(ServerSession& s, DbRole role = DbRole::Reader)
    {
        return pgExec(s.connection(role), QStringLiteral("SELECT count(*) FROM pg_prepared_statements")).value(0, 0).toInt();
    }

    static inline InProcessServer* server = nullptr;
    static inline ServerServices unprepared;
    std::unique_ptr<ServerSession> prepared;
    std::unique_ptr<ServerSession> asSent;
};

struct Leitura {
    const char* sql;
    bool prepares; // false: PostgreSQL or the normalisation leaves it as sent
};

TEST_F(PreparedStatementsTest, AStatementAnswersTheSamePreparedOrAsSent)
{
    const Leitura cases[] = {
        {"SELECT nome FROM prep_t WHERE id = 2", true},
        {"SELECT * FROM prep_t WHERE id = 1", true},
        {"SELECT * FROM prep_t WHERE id = 99", true},
        // A literal's type is the column's type: integer, text, numeric, ...
        {"SELECT 1 AS Um, 'abc' AS Texto, -5 AS Neg, 2.5 AS Dec, 3000000000 AS Grande, true AS Sim", true},
        {"SELECT 'abc'", true},
        {"SELECT id, nome FROM prep_t ORDER BY 2 DESC LIMIT 2 OFFSET 1", true},
        {"SELECT id FROM prep_t WHERE id IN (1, 3, 5) ORDER BY id", true},
        {"SELECT '2026-01-02'::date AS d, CAST('12:30' AS time) AS h, id::varchar(5) FROM prep_t WHERE id = 1", true},
        {"SELECT id FROM prep_t WHERE dia BETWEEN '2026-01-01' AND '2026-03-31'", true},
        {"SELECT nome || ' - ' || id AS rotulo FROM prep_t WHERE nome LIKE 'Nome%' ORDER BY id", true},
        {"SELECT id FROM prep_t WHERE valor > -10.5 AND pequeno <> -1 ORDER BY id", true},
        {"SELECT id FROM prep_t WHERE pequeno = 100000", true},
        {"SELECT id FROM prep_t WHERE grande = 5000000000", true},
        {"SELECT count(*) FROM prep_t WHERE ativo = true", true},
        {"SELECT round(valor, 2), valor * 1.5, valor / 3 FROM prep_t ORDER BY id", true},
        {"SELECT CASE WHEN ativo THEN 'sim' ELSE 'não' END AS situacao FROM prep_t ORDER BY id", true},
        {"SELECT upper(nome), substr(nome, 1, 3) FROM prep_t GROUP BY upper(nome), substr(nome, 1, 3) ORDER BY 1", true},
        {"SELECT id FROM prep_t WHERE nome <> 'O''Brien' AND texto = E'um' UNION SELECT 99 ORDER BY 1", true},
        {"SELECT to_char(dia, 'DD/MM/YYYY'), lpad(id::text, 5, '0') FROM prep_t ORDER BY id", true},
        // Left as sent.
        {"SELECT concat('a', id) FROM prep_t ORDER BY id", false}, // a string PostgreSQL cannot type as a parameter
        {"SELECT DISTINCT ON (1) ativo, id FROM prep_t ORDER BY 1, 2", false},
        {"SELECT dia + INTERVAL '1 day' FROM prep_t WHERE id = 1", false},
        {"SELECT DATE '2026-01-02' AS d", false},
        {"SELECT INTERVAL '1 day' AS i", false},
        {"SELECT EXTRACT(YEAR FROM dia) FROM prep_t ORDER BY id", false},
        {"SELECT COALESCE(texto, NULL, 'vazio') FROM prep_t ORDER BY id", false},
        {"SELECT 1 AS a; SELECT nome FROM prep_t WHERE id = 1", false},
        // Errors worded alike.
        {"SELECT id FROM prep_t WHERE id = 'abc'", true},
        {"SELECT id / 0 FROM prep_t WHERE id = 1", true},
        {"SELECT nao_existe FROM prep_t WHERE id = 1", false},
    };
    for (const Leitura& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        SCOPED_TRACE(c.sql);
        const QByteArray expected = answer(*asSent, sql);
        // The first run goes as sent, the second prepares, the third runs the
        // prepared statement.
        for (int run = 1; run <= 3; ++run)
            EXPECT_EQ(answer(*prepared, sql), expected) << "run " << run;
        EXPECT_EQ(isPrepared(*prepared, sql), c.prepares);
    }
    // A literal of another value runs the same prepared statement.
    EXPECT_EQ(answer(*prepared, QStringLiteral("SELECT nome FROM prep_t WHERE id = 3")),
              answer(*asSent, QStringLiteral("SELECT nome FROM prep_t WHERE id = 3")));
    EXPECT_EQ(preparedOnServer(*asSent), 0);
}

TEST_F(PreparedStatementsTest, AWriteTouchesAndFailsTheSamePreparedOrAsSent)
{
    const char* cases[] = {
        "UPDATE prep_t SET valor = valor + 1 WHERE id = 2",
        "UPDATE prep_t SET texto = 'novo' WHERE id > 100",
        "UPDATE prep_t SET nome = 'um nome longo demais para as quarenta letras da coluna' WHERE id = 1",
        "INSERT INTO prep_t (id, nome) VALUES (1, 'repetido')",
        "DELETE FROM prep_t WHERE id = -7",
    };
    for (const char* c : cases) {
        const QString sql = QString::fromUtf8(c);
        SCOPED_TRACE(c);
        const QString expected = write(*asSent, sql);
        for (int run = 1; run <= 3; ++run)
            EXPECT_EQ(write(*prepared, sql), expected) << "run " << run;
    }
    EXPECT_TRUE(isPrepared(*prepared, QString::fromUtf8(cases[0]), DbRole::Client));
    EXPECT_EQ(server->column(QStringLiteral("SELECT valor FROM prep_t WHERE id = 2")), QStringList{"0.75"});
    server->exec(QStringLiteral("UPDATE prep_t SET valor = -3.25 WHERE id = 2"));
}

TEST_F(PreparedStatementsTest, ATableChangedUnderAPreparedStatementAnswersItsNewColumns)
{
    const QString all = QStringLiteral("SELECT * FROM prep_t WHERE id = 1");
    for (int run = 1; run <= 3; ++run)
        answer(*prepared, all);
    ASSERT_TRUE(isPrepared(*prepared, all));
    // The migration of a later version adds a column, and one drops it.
    server->exec(QStringLiteral("ALTER TABLE prep_t ADD COLUMN extra int DEFAULT 7"));
    const QByteArray withExtra = answer(*prepared, all);
    EXPECT_EQ(withExtra, answer(*asSent, all));
    EXPECT_TRUE(withExtra.contains("extra")) << withExtra.toStdString();
    for (int run = 1; run <= 2; ++run)
        EXPECT_EQ(answer(*prepared, all), withExtra);
    EXPECT_TRUE(isPrepared(*prepared, all));
    server->exec(QStringLiteral("ALTER TABLE prep_t DROP COLUMN extra"));
    EXPECT_EQ(answer(*prepared, all), answer(*asSent, all));
    // The single value a method reads goes the same way.
    const QString campo = QStringLiteral("SELECT * FROM prep_t WHERE id = 3");
    for (int run = 1; run <= 3; ++run)
        pgExecBatch(*prepared, *checkClientSql(*prepared, campo, StatementAccess::Read), DbRole::Reader);
    server->exec(QStringLiteral("ALTER TABLE prep_t ADD COLUMN extra2 text DEFAULT 'x'"));
    const PgResult r = pgExecBatch(*prepared, *checkClientSql(*prepared, campo, StatementAccess::Read), DbRole::Reader);
    EXPECT_EQ(r.columnIndex(QStringLiteral("extra2")), r.columnCount() - 1);
    server->exec(QStringLiteral("ALTER TABLE prep_t DROP COLUMN extra2"));
}

TEST_F(PreparedStatementsTest, AStatementTheConnectionLostIsPreparedAgain)
{
    const QString sql = QStringLiteral("SELECT nome FROM prep_t WHERE id = 1");
    const QByteArray expected = answer(*asSent, sql);
    answer(*prepared, sql);
    answer(*prepared, sql);
    ASSERT_TRUE(isPrepared(*prepared, sql));
    pgExec(prepared->connection(DbRole::Reader), QStringLiteral("DEALLOCATE ALL"));
    // That run goes as sent, and the statement is prepared anew.
    for (int run = 1; run <= 3; ++run)
        EXPECT_EQ(answer(*prepared, sql), expected) << "run " << run;
    EXPECT_TRUE(isPrepared(*prepared, sql));
    EXPECT_EQ(preparedOnServer(*prepared), 1);
}

TEST_F(PreparedStatementsTest, InsideATransactionStatementsRunAsSent)
{
    const QString sql = QStringLiteral("SELECT nome FROM prep_t WHERE id = 2");
    prepared->beginCall();
    prepared->database(DbRole::Reader);
    for (int run = 1; run <= 3; ++run)
        EXPECT_EQ(answer(*prepared, sql), answer(*asSent, sql));
    EXPECT_FALSE(isPrepared(*prepared, sql));
    prepared->endCall();
}

TEST_F(PreparedStatementsTest, AConnectionKeepsAtMostItsBoundOfStatements)
{
    ServerServices few = server->services;
    few.settings.database.preparedStatements = 3;
    ServerSession s(3, few);
    const QStringList statements = {
        QStringLiteral("SELECT nome FROM prep_t WHERE id = 1"), QStringLiteral("SELECT valor FROM prep_t WHERE id = 1"),
        QStringLiteral("SELECT dia FROM prep_t WHERE id = 1"), QStringLiteral("SELECT hora FROM prep_t WHERE id = 1"),
        QStringLiteral("SELECT ativo FROM prep_t WHERE id = 1")};
    for (const QString& sql : statements) {
        answer(s, sql);
        answer(s, sql);
    }
    EXPECT_EQ(s.preparedStatements(DbRole::Reader)->size(), 3);
    EXPECT_EQ(preparedOnServer(s), 3);
    EXPECT_FALSE(isPrepared(s, statements[0]));
    EXPECT_TRUE(isPrepared(s, statements[4]));
    // The least recently run goes first.
    answer(s, statements[2]);
    answer(s, QStringLiteral("SELECT pequeno FROM prep_t WHERE id = 1"));
    EXPECT_TRUE(isPrepared(s, statements[2]));
    EXPECT_FALSE(isPrepared(s, statements[3]));
    EXPECT_LE(preparedOnServer(s), 3);
}

} // namespace
