// Every statement a logged user sends obeys his rights: how the parser reads
// a client's text (statements, tables and how each is used, functions, what
// is refused), the table -> module map against the schema and the providers,
// and the checks on a real server for users with different rights.

#include "core/LoginTestSupport.h"
#include "InProcessServer.h"
#include "support/PrintTexts.h"

#include "server/core/Grants.h"
#include "server/Modules.h"
#include "server/core/Registry.h"
#include "server/core/SqlAnalysis.h"
#include "server/core/SqlText.h"
#include "server/core/StatementRights.h"

#include "platform/data/DireitoFaltante.h"
#include "platform/remote/RemoteConnection.h"

#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::testing;
using remote::RemoteConnection;
using remote::Value;

namespace {

// --- The parser's reading ------------------------------------------------------------------------

// "name:RIUD" for each table (schema-qualified when written so).
QStringList tablesOf(const server::sql::Analysis& a)
{
    // Builds one string for each table entry, with the letters in the fixed order R, I, U, D
    // whatever the order in the statement. uses is a set of bits, so a table that is deleted from
    // and also read in a sub-query gives the single string pess_obs:RD.
    QStringList out;
    for (const server::sql::TableReference& t : a.tables) {
        QString uses;
        if (t.uses & server::sql::UseRead)
            uses += u'R';
        if (t.uses & server::sql::UseInsert)
            uses += u'I';
        if (t.uses & server::sql::UseUpdate)
            uses += u'U';
        if (t.uses & server::sql::UseDelete)
            uses += u'D';
        // The prefix appears only when the statement wrote a schema, so public.Pessoas and plain
        // Pessoas give different strings.
        out << (t.schema.isEmpty() ? t.name : t.schema + u'.' + t.name) + u':' + uses;
    }
    // The expected lists are written sorted; sorting here keeps the comparison free of the order
    // in which the analysis meets the tables.
    out.sort();
    return out;
}

// One SQL text and what the analysis must read from it. The table list is compared whole, so one
// table too many fails as surely as one too few. Names are in lower case because PostgreSQL folds
// unquoted identifiers.
struct Leitura {
    const char* name;
    const char* sql;
    QStringList tables; // sorted; ignored when refused
    const char* refusal; // empty: accepted
};

// Several rows fix the scope of WITH names. In the CROSS JOIN row the inner WITH afastamento ends
// at its parenthesis, so the outer afastamento is the real table and must be reported. Without
// RECURSIVE a WITH query sees just the ones before it, so a body that selects from its own name,
// or from a later one, reads a table. With RECURSIVE the same names are all WITH queries, and the
// list is empty.
TEST(SqlAnalysis, TablesAndTheirUsesThroughJoinsSubqueriesWithQueriesAndUnions)
{
    // The target of an UPDATE or DELETE counts as read only when the statement names it again as a
    // source. Pessoas.ID_Pessoa in the WHERE of its own UPDATE still gives pessoas:U, while the
    // second mention of Pess_Obs, as O inside EXISTS, adds the R that makes pess_obs:RD. An upsert
    // counts as insert and update, hence regioes:IU.
    const Leitura casos[] = {
        {"join", "SELECT P.Nome FROM Pessoas P JOIN Afastamento A ON A.ID_Funcionario = P.ID_Pessoa",
         {"afastamento:R", "pessoas:R"}, ""},
        {"sub-query in WHERE", "SELECT Nome FROM Pessoas WHERE ID_Pessoa IN (SELECT ID_Funcionario FROM Afastamento)",
         {"afastamento:R", "pessoas:R"}, ""},
        {"sub-query in the select list", "SELECT (SELECT count(*) FROM CAT) AS n", {"cat:R"}, ""},
        {"union", "SELECT Nome FROM Pessoas UNION SELECT CAST(ID_Afastamento AS text) FROM Afastamento",
         {"afastamento:R", "pessoas:R"}, ""},
        {"WITH query is no table", "WITH a AS (SELECT * FROM Afastamento) SELECT * FROM a", {"afastamento:R"}, ""},
        {"WITH query named like a table, in scope", "WITH afastamento AS (SELECT 1 AS n) SELECT n FROM afastamento", {},
         ""},
        {"WITH query named like a table, out of its scope",
         "SELECT * FROM (WITH afastamento AS (SELECT 1 AS n) SELECT n FROM afastamento) t CROSS JOIN afastamento",
         {"afastamento:R"}, ""},
        {"a WITH query's body does not see itself", "WITH pessoas AS (SELECT * FROM pessoas) SELECT * FROM pessoas",
         {"pessoas:R"}, ""},
        {"nor the queries after it", "WITH a AS (SELECT * FROM b), b AS (SELECT 1) SELECT * FROM a", {"b:R"}, ""},
        {"RECURSIVE sees them all", "WITH RECURSIVE a AS (SELECT * FROM b), b AS (SELECT 1) SELECT * FROM a", {}, ""},
        {"WITH of an UPDATE", "WITH v AS (SELECT 1 AS x) UPDATE Regioes SET Descricao = 'x' FROM v", {"regioes:U"}, ""},
        {"insert from a select", "INSERT INTO Cli_Obs (ID_Cliente) SELECT ID_Pessoa FROM Pessoas",
         {"cli_obs:I", "pessoas:R"}, ""},
        {"update reading another table",
         "UPDATE Pessoas SET Nome = 'x' FROM Afastamento A WHERE A.ID_Funcionario = Pessoas.ID_Pessoa",
         {"afastamento:R", "pessoas:U"}, ""},
        {"delete using another table, a table read twice",
         "DELETE FROM Pess_Obs USING Pessoas P WHERE P.ID_Pessoa = Pess_Obs.ID_Pessoa AND EXISTS "
         "(SELECT 1 FROM Pess_Obs O WHERE O.ID_Pessoa = 0)",
         {"pess_obs:RD", "pessoas:R"}, ""},
        {"upsert", "INSERT INTO Regioes (ID_Regiao, Descricao) VALUES (1, 'x') ON CONFLICT (ID_Regiao) DO UPDATE"
                   " SET Descricao = EXCLUDED.Descricao",
         {"regioes:IU"}, ""},
        {"schemas as written", "SELECT * FROM public.Pessoas, pg_catalog.pg_authid", {"pg_catalog.pg_authid:R", "public.pessoas:R"},
         ""},
        {"functions of the list", "SELECT lower(Nome), count(*), EXTRACT(YEAR FROM CURRENT_DATE), TRIM(' x '),"
                                  " SUBSTRING('abc' FROM 2), vemo_unaccent('ã'), public.unaccent('é'), pg_catalog.upper('a')"
                                  " FROM Pessoas GROUP BY 1",
         {"pessoas:R"}, ""},
        {"a set-returning function of the list", "SELECT g FROM generate_series(1, 3) g", {}, ""},
        // Refused.
        {"a write inside WITH", "WITH d AS (DELETE FROM Pessoas RETURNING *) SELECT * FROM d", {},
         "Comando não permitido: DELETE dentro de WITH"},
        {"a write inside WITH of a write", "WITH d AS (UPDATE Pessoas SET Nome = 'x' RETURNING ID_Pessoa)"
                                           " INSERT INTO Pess_Obs (ID_Pessoa) SELECT ID_Pessoa FROM d",
         {}, "Comando não permitido: UPDATE dentro de WITH"},
        {"pg_read_file", "SELECT pg_read_file('/etc/passwd')", {}, "Função não permitida: pg_read_file"},
        {"set_config", "SELECT set_config('application_name', 'x', false)", {}, "Função não permitida: set_config"},
        {"lo_import in FROM", "SELECT * FROM lo_import('/etc/passwd')", {}, "Função não permitida: lo_import"},
        {"pg_sleep deep in a sub-query", "SELECT 1 WHERE EXISTS (SELECT 1 FROM Pessoas WHERE Nome = (SELECT "
                                         "CAST(pg_sleep(5) AS text)))",
         {}, "Função não permitida: pg_sleep"},
        {"a function of the list under another schema", "SELECT public.lower('A')", {}, "Função não permitida: public.lower"},
        {"pg_catalog's own", "SELECT pg_catalog.pg_ls_dir('.')", {}, "Função não permitida: pg_catalog.pg_ls_dir"},
        {"SELECT INTO", "SELECT * INTO copia FROM Pessoas", {}, "Comando não permitido: SELECT INTO"},
        {"locking", "SELECT * FROM Pessoas FOR UPDATE", {}, "Comando não permitido: SELECT ... FOR UPDATE / FOR SHARE"},
        {"COPY", "COPY Pessoas TO STDOUT", {}, "Comando não permitido: COPY"},
        {"DO", "DO $$ BEGIN PERFORM 1; END $$", {}, "Comando não permitido: DO"},
        {"SET", "SET statement_timeout = 0", {}, "Comando não permitido: SET"},
        {"RESET", "RESET ALL", {}, "Comando não permitido: RESET"},
        {"EXPLAIN", "EXPLAIN ANALYZE SELECT 1", {}, "Comando não permitido: EXPLAIN"},
        {"CALL", "CALL qualquer()", {}, "Comando não permitido: CALL"},
        {"LOCK", "LOCK TABLE Pessoas", {}, "Comando não permitido: LOCK"},
        {"PREPARE", "PREPARE p AS SELECT 1", {}, "Comando não permitido: PREPARE"},
        {"EXECUTE", "EXECUTE p", {}, "Comando não permitido: EXECUTE"},
        {"transaction", "COMMIT", {}, "Comando não permitido: COMMIT"},
        {"TRUNCATE", "TRUNCATE Pessoas", {}, "Comando não permitido: TRUNCATE"},
        {"NOTIFY", "NOTIFY canal", {}, "Comando não permitido: NOTIFY"},
        {"MERGE", "MERGE INTO Regioes r USING Midias m ON r.ID_Regiao = m.ID_Midia WHEN MATCHED THEN DELETE", {},
         "Comando não permitido: MERGE"},
        {"CREATE", "CREATE OR REPLACE FUNCTION f() RETURNS int AS 'SELECT 1' LANGUAGE sql", {},
         "Comando não permitido: CREATE FUNCTION"},
        {"DROP", "DROP TABLE Pessoas", {}, "Comando não permitido: DROP TABLE"},
        {"GRANT", "GRANT ALL ON Pessoas TO PUBLIC", {}, "Comando não permitido: GRANT"},
        {"a refused statement after an accepted one", "SELECT 1; VACUUM", {}, "Comando não permitido: VACUUM"},
        {"syntax", "SELEC 1", {}, "Erro de sintaxe no comando SQL: syntax error at or near \"SELEC\" (posição 1)."},
        {"a quote left open", "SELECT 'x", {}, "Erro de sintaxe no comando SQL: unterminated quoted string"},
    };
    for (const Leitura& c : casos) {
        // Names the row in a failure message; without it a failure in this loop would show the
        // same source line for every row.
        SCOPED_TRACE(c.name);
        const server::sql::Analysis a = server::sql::analyse(QString::fromUtf8(c.sql));
        // The first character tells the two kinds of row apart: it is zero for an empty string,
        // which means accepted. A refused row is checked by the beginning of its message alone and
        // its tables are skipped; an accepted row must have an empty refusal and also the right
        // tables.
        if (*c.refusal) {
            EXPECT_TRUE(a.refusal.startsWith(QString::fromUtf8(c.refusal))) << a.refusal.toStdString();
            continue;
        }
        EXPECT_EQ(a.refusal, QString());
        EXPECT_EQ(tablesOf(a), c.tables);
    }
}

// Only what the check knows runs: the kinds of node of plain SQL, the
// functions of the list however they are written, the operators of the list
// and casts to plain types. Field notation calls a function on anything but a
// composite value, and the row of a function in FROM that returns one value
// is that value.
TEST(SqlAnalysis, OnlyKnownNodesFunctionsOperatorsAndTypesPass)
{
    // The field-notation rows turn on what stands left of the dot. g.g and n.v name columns their
    // FROM item gives, so they pass; x.current_setting over unnest names no column of x and would
    // call the function on its value. Where two FROM items share the alias x and only the inner
    // one has a column pg_sleep, the text is refused: the column of one does not vouch for the
    // other.
    const struct {
        const char* name;
        // The written schema counts as well as the name: 1::pg_catalog.int4 and
        // OPERATOR(pg_catalog.>=) pass, but public.text and public.= are refused, since another
        // schema can define the same name with another meaning. For an array the element type
        // decides: text[] passes, and oid[] is refused with oid as the name reported.
        const char* sql;
        const char* refusal; // empty: accepted
    } casos[] = {
        // Accepted.
        {"operators of the list",
         "SELECT 1 FROM Pessoas WHERE Nome ~* 'a' AND Nome !~ 'b' AND Nome NOT ILIKE 'c%' AND Nome SIMILAR TO 'd%'"
         " AND ID_Pessoa % 2 = 0 AND -ID_Pessoa <> 1 AND Nome || 'x' != 'y' AND ID_Pessoa BETWEEN 1 AND 9"
         " AND ID_Pessoa NOT IN (1, 2) AND ID_Pessoa = ANY (ARRAY[1]) AND ID_Pessoa < ALL (SELECT 3)"
         " AND Nome IS DISTINCT FROM NULL AND ID_Pessoa OPERATOR(pg_catalog.>=) 2 ^ 0 ORDER BY Nome USING <",
         ""},
        {"casts to plain types",
         "SELECT CAST(1 AS smallint), 1::integer, 1::bigint, 1.5::numeric(10, 2), 1::real, 1::double precision,"
         " 'a'::text, 'a'::varchar(3), 'a'::char(2), DATE '2024-01-01', TIME '08:00', TIMESTAMP '2024-01-01 08:00',"
         " now()::timestamp with time zone, INTERVAL '1 day', 't'::boolean, 'x'::bytea, ARRAY['a']::text[],"
         " 1::pg_catalog.int4",
         ""},
        {"expressions",
         "SELECT CASE WHEN Nome IS NULL THEN 0 ELSE 1 END, COALESCE(Nome, ''), GREATEST(1, 2), NULLIF(Nome, ''),"
         " Ativo IS TRUE, EXISTS (SELECT 1), ROW(1, 2), CURRENT_DATE, Nome COLLATE \"C\","
         " (string_to_array(Nome, ' '))[1], row_number() OVER (PARTITION BY Ativo ORDER BY Nome), $1"
         " FROM Pessoas GROUP BY GROUPING SETS ((Nome), ())",
         ""},
        {"writes",
         "INSERT INTO Regioes (ID_Regiao, Descricao) VALUES (1, DEFAULT) ON CONFLICT (ID_Regiao) DO UPDATE"
         " SET (Descricao, ID_Regiao) = (SELECT 'x', 2)",
         ""},
        {"field notation of a function of the list", "SELECT ('ABC'::text).lower", ""},
        {"the columns of functions in FROM",
         "SELECT g, g.g, n.v, n.ordinality, generate_series.generate_series FROM generate_series(1, 2) g,"
         " unnest(ARRAY['a']) WITH ORDINALITY AS n(v), generate_series(3, 4)",
         ""},
        // Functions through field notation.
        {"a setting", "SELECT ('search_path'::text).current_setting", "Função não permitida: (...).current_setting"},
        {"a sleep", "SELECT (1::float8).pg_sleep", "Função não permitida: (...).pg_sleep"},
        {"a lock", "SELECT (24283046342379847::bigint).pg_try_advisory_lock",
         "Função não permitida: (...).pg_try_advisory_lock"},
        {"a catalogue name", "SELECT ('x'::text).to_regclass", "Função não permitida: (...).to_regclass"},
        {"query text", "SELECT ('SELECT to_tsvector(Nome) FROM Pessoas'::text).ts_stat",
         "Função não permitida: (...).ts_stat"},
        {"a field of a row the list does not name",
         "SELECT (x).word FROM (SELECT ('SELECT to_tsvector(Nome) FROM Pessoas'::text).ts_stat AS x) s",
         "Função não permitida: (...).word"},
        {"the row of a function in FROM", "SELECT x.current_setting FROM unnest(ARRAY['search_path']) x",
         "Função não permitida: x.current_setting"},
        {"a name one function in FROM has as a column and another not",
         "SELECT x.pg_sleep FROM generate_series(1, 1) x"
         " WHERE EXISTS (SELECT 1 FROM generate_series(1, 1) AS x(pg_sleep))",
         "Função não permitida: x.pg_sleep"},
        // Kinds of node.
        {"XML", "SELECT xmlparse(document '<a/>')", "Construção SQL não permitida: XmlExpr"},
        {"XMLTABLE", "SELECT * FROM XMLTABLE('/a' PASSING '<a/>' COLUMNS x int)",
         "Construção SQL não permitida: RangeTableFunc"},
        {"TABLESAMPLE", "SELECT * FROM Pessoas TABLESAMPLE SYSTEM (10)", "Construção SQL não permitida: RangeTableSample"},
        {"CURRENT OF", "DELETE FROM Regioes WHERE CURRENT OF c", "Construção SQL não permitida: CurrentOfExpr"},
        {"a column definition list", "SELECT * FROM unnest(ARRAY[1]) AS t(a int)",
         "Construção SQL não permitida: ColumnDef"},
        // Operators.
        {"text search", "SELECT 1 FROM Pessoas WHERE to_char(1, '9') @@ 'a'", "Operador não permitido: @@"},
        {"an operator of another schema", "SELECT 1 OPERATOR(public.=) 1", "Operador não permitido: public.="},
        {"an array operator under ANY", "SELECT 1 WHERE ARRAY[1] && ANY (SELECT ARRAY[2])", "Operador não permitido: &&"},
        {"an ordering operator", "SELECT Nome FROM Pessoas ORDER BY Nome USING ~<~", "Operador não permitido: ~<~"},
        // Types.
        {"a catalogue name type", "SELECT 'pg_authid'::regclass", "Tipo não permitido: regclass"},
        {"a type's literal", "SELECT regproc 'now'", "Tipo não permitido: regproc"},
        {"xml", "SELECT CAST('<a/>' AS xml)", "Tipo não permitido: xml"},
        {"an array of a refused type", "SELECT '{}'::oid[]", "Tipo não permitido: oid"},
        {"a plain type of another schema", "SELECT 'a'::public.text", "Tipo não permitido: public.text"},
        {"the one-byte char", "SELECT 'a'::\"char\"", "Tipo não permitido: char"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const server::sql::Analysis a = server::sql::analyse(QString::fromUtf8(c.sql));
        // The whole message is compared here, not its beginning as in the test above, so the
        // reported name is checked too: (...).pg_sleep for a call on an expression, x.pg_sleep for
        // one on the row of a FROM item.
        if (*c.refusal)
            EXPECT_EQ(a.refusal, QString::fromUtf8(c.refusal));
        else
            EXPECT_EQ(a.refusal, QString());
    }
}

// The parser splits a text where PostgreSQL would: a ';' inside a comment,
// a quote or a dollar-quoted body hides no second statement, and one outside
// them always ends one.
TEST(SqlAnalysis, StatementsAreSplitWherePostgreSqlSplitsThem)
{
    using K = server::sql::StatementKind;
    // statements and kinds run in parallel: entry i of kinds classifies entry i of statements. A
    // text of blanks or of a comment alone gives two empty lists and is not a refusal.
    const struct {
        const char* name;
        const char* sql;
        // A statement's text loses its closing semicolon and the blanks around it but keeps a
        // comment before it, so the second statement of the row named two begins with its line
        // comment.
        QStringList statements;
        QList<K> kinds;
    } casos[] = {
        {"block comment", "SELECT 1 /* ; DELETE FROM Pessoas */", {"SELECT 1 /* ; DELETE FROM Pessoas */"}, {K::Select}},
        {"line comment", "SELECT 1 -- ; DELETE FROM Pessoas", {"SELECT 1 -- ; DELETE FROM Pessoas"}, {K::Select}},
        {"dollar quotes", "SELECT $q$ ; DELETE FROM Pessoas $q$", {"SELECT $q$ ; DELETE FROM Pessoas $q$"}, {K::Select}},
        {"quotes", "SELECT 'a;b', \"c;d\" FROM x", {"SELECT 'a;b', \"c;d\" FROM x"}, {K::Select}},
        {"two", "SELECT 'ação'; -- x\nDELETE FROM Pessoas;", {"SELECT 'ação'", "-- x\nDELETE FROM Pessoas"},
         {K::Select, K::Delete}},
        {"a dollar body then a second", "SELECT $a$ é $a$;UPDATE Pessoas SET Nome = 'é'",
         {"SELECT $a$ é $a$", "UPDATE Pessoas SET Nome = 'é'"}, {K::Select, K::Update}},
        {"nothing but a comment", "-- nada", {}, {}},
        {"nothing", "  ", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const server::sql::Analysis a = server::sql::analyse(QString::fromUtf8(c.sql));
        EXPECT_EQ(a.refusal, QString());
        // The accented rows check the offsets of the split. In 'ação' two letters take two bytes
        // each in UTF-8 but one unit each in a QString, so a byte offset applied to the QString
        // unconverted would start the second statement two characters late.
        EXPECT_EQ(a.statements, c.statements);
        EXPECT_EQ(a.kinds, c.kinds);
    }
    // A NUL would end the text the parser reads: refused, not cut.
    EXPECT_EQ(server::sql::analyse(QStringLiteral("SELECT 1") + QChar(u'\0') + QStringLiteral("; DELETE FROM Pessoas")).refusal,
              QStringLiteral("O comando SQL contém o caractere nulo (NUL), que o banco de dados não aceita"));
    // The cache gives the same reading.
    const QString texto = QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 7");
    // The function returns a pointer, as the dereference below shows, so this compares addresses:
    // the second call must hand back the analysis already made, not an equal copy.
    EXPECT_EQ(server::sql::analyseCached(texto), server::sql::analyseCached(texto));
    EXPECT_EQ(tablesOf(*server::sql::analyseCached(texto)), QStringList{QStringLiteral("pessoas:R")});
}

// --- The map ---------------------------------------------------------------------------------------

const server::Registry& registro()
{
    // Filled once, at the first call, and then shared by the tests that ask for it. It is const so
    // that no test can change what another one sees.
    static const server::Registry r = [] {
        server::Registry registry;
        server::registerAll(registry);
        return registry;
    }();
    return r;
}

// Every table of the schema has its line (but those only the server's own
// statements reach), every line names a table of the schema and opens it to
// someone, and every table a registered provider reads has its line.
TEST(TableRights, EveryTableOfTheSchemaAndOfTheProvidersHasItsLine)
{
    // The schema is read from a real database, so the map is compared with the tables that exist
    // and not with a second list kept by hand.
    InProcessServer db;
    const server::TableRights* map = registro().tableRights();
    ASSERT_NE(map, nullptr);
    // The relkind letters select ordinary and partitioned tables, views and materialized views;
    // indexes, sequences and composite types have no rights line to look for. The catalogue holds
    // unquoted names in lower case, which is why the comparisons below fold or ignore case.
    const QStringList tables = db.column(QStringLiteral(
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public'"
        " AND c.relkind IN ('r', 'p', 'v', 'm') AND c.relname <> 'vemo_migrations' ORDER BY 1"));
    for (const QString& t : tables) {
        bool serverOnly = false;
        for (const server::TableGrant& g : server::tableGrants())
            serverOnly = serverOnly || (g.table.compare(t, Qt::CaseInsensitive) == 0 && g.access == server::Access::ServerOnly);
        // Together with the next check this is an exclusive choice. A table that is not
        // server-only and has no line fails here; one that is server-only and has a line as well
        // fails there. So a new migration that adds a table must come with one or the other.
        EXPECT_TRUE(serverOnly || map->find(t)) << t.toStdString() << " has no line";
        EXPECT_FALSE(serverOnly && map->find(t)) << t.toStdString() << " is the server's own";
    }
    // Tables the program names before their migrations come.
    const QStringList porVir = {QStringLiteral("nf"), QStringLiteral("cta_bancarias")};
    // Now the other direction: a line whose name is mistyped, or whose table has been dropped, is
    // caught here, because it matches neither the schema nor the short list above.
    for (const server::TableRightsLine& l : map->lines()) {
        EXPECT_TRUE(tables.contains(l.table.toLower()) || porVir.contains(l.table.toLower()))
            << l.table.toStdString() << " is no table of the schema";
        // A catalogue line is open to everyone and needs no read modules. For the other lines an
        // empty list would mean that no module's right ever opens the table.
        EXPECT_TRUE(l.catalogue || !l.readModules.isEmpty()) << l.table.toStdString() << " opens to no one";
    }
    for (const QString& className : registro().classNames()) {
        for (const server::ProviderDef& p : registro().findClass(className)->providers) {
            // A provider may keep its SQL in either field, so both are analysed and a blank one is
            // skipped.
            for (const QString& sql : {p.statement, p.selectFrom}) {
                if (sql.trimmed().isEmpty())
                    continue;
                // Provider statements carry parameters in a notation of their own, so
                // parseParameters first turns the text into one the SQL parser can take.
                const server::sql::Analysis a = server::sql::analyse(server::sql::parseParameters(sql).text);
                // Only a syntax error fails here. A provider's SQL may be refused as a client's
                // text for another reason, and that does not matter to this test, which wants the
                // tables it reads.
                EXPECT_FALSE(a.refusal.startsWith(QStringLiteral("Erro de sintaxe"))) << p.name.toStdString();
                for (const server::sql::TableReference& t : a.tables)
                    EXPECT_TRUE(map->find(t.name)) << p.name.toStdString() << " reads " << t.name.toStdString();
            }
        }
    }
}

// A module the list names is one the rights editor shows: a user given every
// right of the installation reaches every table the list opens to him, and a
// module no installation has would open its table to supervisors alone.
TEST(TableRights, EveryModuleOfTheListIsAModuleOfTheInstallation)
{
    InProcessServer db;
    const QStringList modulos = db.column(QStringLiteral("SELECT DISTINCT ID_Modulo::text FROM Vemo_Modulos"));
    for (const server::TableModules& l : server::tableModules()) {
        // The numbers are compared as text, since the query casts ID_Modulo and column returns
        // strings. The check runs one way only: a module of the installation that the list does
        // not mention is no error.
        for (int m : l.modules)
            EXPECT_TRUE(modulos.contains(QString::number(m))) << l.table.toStdString() << " names module " << m;
    }
}

// The lines a provider gives: its tables answer to its modules; a table
// several modules' providers write needs a right in each; a catalogue reads
// for everyone; the rule tables of docs/server.md.
TEST(TableRights, LinesComeFromTheProvidersAndTheList)
{
    const server::TableRights& map = *registro().tableRights();
    const server::TableRightsLine* afastamento = map.find(QStringLiteral("afastamento"));
    ASSERT_TRUE(afastamento);
    EXPECT_EQ(afastamento->readModules, QList<int>{323});
    // ASSERT, because the next line indexes writers[0]; with an empty list a mere EXPECT would go
    // on and read past its end.
    ASSERT_EQ(afastamento->writers.size(), 1);
    EXPECT_EQ(afastamento->writers[0].modules, QList<int>{323});
    EXPECT_FALSE(afastamento->catalogue);

    // PESSOAS here, afastamento above and Produtos below each find their line, so the lookup must
    // ignore case.
    const server::TableRightsLine* pessoas = map.find(QStringLiteral("PESSOAS"));
    ASSERT_TRUE(pessoas);
    EXPECT_TRUE(pessoas->catalogue);
    // Gathers the modules of all the writer entries into one list. The loop then asks for six of
    // them and allows others, so a further provider that writes Pessoas does not break the test.
    QList<int> escritores;
    for (const auto& w : pessoas->writers)
        escritores << w.modules;
    for (const int m : {24, 116, 117, 160, 200, 201})
        EXPECT_TRUE(escritores.contains(m)) << m;

    // The rules flag marks tables that no client's statement may write, whatever his rights. The
    // suite on the real server sends writes to several of them as a supervisor and expects the
    // text that mensagemRegra builds.
    for (const char* t : {"Vemo_Cfg", "Nro_Seq", "Vemo_Impressao", "Vemo_Formatacao", "Usu_PerfModulos", "Vemo_Perfis",
                          "Usu_Ad", "Pess_Certs", "Emp_NFE", "eSocial_Eventos", "eSocial_EventosAd", "Tipos_Compromisso",
                          "Mot_CancTit", "CBO_Familia", "Enq_Legais", "Riscos", "Agentes", "Feriados"}) {
        const server::TableRightsLine* l = map.find(QString::fromLatin1(t));
        ASSERT_TRUE(l) << t;
        EXPECT_TRUE(l->rules) << t;
    }
    EXPECT_TRUE(map.find(QStringLiteral("CID10"))->catalogue);
    // A provider's read modules read the tables it reads and write none.
    const server::TableRightsLine* produtos = map.find(QStringLiteral("Produtos"));
    ASSERT_TRUE(produtos);
    EXPECT_TRUE(produtos->readModules.contains(307));
    const server::TableRightsLine* precos = map.find(QStringLiteral("Tab_PrecosProd"));
    ASSERT_TRUE(precos);
    EXPECT_TRUE(precos->readModules.contains(308));
    // Each of the three modules is checked against both tables. Reading a product or its price
    // must not make a module one of the writers, because the right to write is asked of the
    // modules found there.
    for (const server::TableRightsLine* l : {produtos, precos}) {
        for (const auto& w : l->writers) {
            for (const int m : {307, 308, 309})
                EXPECT_FALSE(w.modules.contains(m)) << l->table.toStdString() << " " << m;
        }
    }
    // No line means no access for anyone: even the supervisor's SELECT on this table is answered
    // below with "Tabela não permitida".
    EXPECT_FALSE(map.find(QStringLiteral("Usu_Senhas")));
}

// --- On a real server ---------------------------------------------------------------------------------

const QString kSenha = QStringLiteral("s3nh@");
const QString kSemPermissao = QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM");
// The absences' view, for a user without their menu group.
const QString kSemAusencias = QStringLiteral("INI")
    + fMsgSemDireito(QStringLiteral("Atendimento"), QStringLiteral("Atendimento"), QStringLiteral("Habilitar"))
    + QStringLiteral("FIM");

// The refusal naming the right missing, as the rights editor shows it.
QString semDireito(const QString& menu, const QString& linha, const QString& caixa)
{
    // INI and FIM enclose the part of an error meant for the user; text after FIM, as in the
    // syntax error checked further down, is for the log. The wording comes from fMsgSemDireito, so
    // the expectations need only the menu, the row and the box.
    return QStringLiteral("INI") + fMsgSemDireito(menu, linha, caixa) + QStringLiteral("FIM");
}

// A case's answer: "ok"; "@menu|row|box", the refusal naming that right;
// "@box", a refusal naming that box of some row (a table several modules
// write); else a refusal's own text.
void confereResposta(const QString& obtida, const char* resposta)
{
    const QString r = QString::fromUtf8(resposta);
    if (r == QLatin1String("ok")) {
        EXPECT_EQ(obtida, r);
    } else if (r.startsWith(u'@') && r.contains(u'|')) {
        // The form with bars has to be tried before the short one, since both start with '@'. For
        // "@Cadastros|Exames|Consultar", mid(1) drops the '@' and the split gives the three
        // arguments of semDireito. A case must therefore hold exactly two bars.
        const QStringList partes = r.mid(1).split(u'|');
        EXPECT_EQ(obtida, semDireito(partes[0], partes[1], partes[2]));
    } else if (r.startsWith(u'@')) {
        // The short form compares the message only up to the box. For "@Alterar" it must begin by
        // naming the right "Alterar", and the row after it is left open, because a table written
        // by several modules can be refused for whichever of them the user lacks.
        EXPECT_TRUE(obtida.startsWith(QStringLiteral("INIVocê não tem permissão para executar esta operação: falta-lhe o"
                                                     " direito \"%1\" de \"").arg(r.mid(1))))
            << obtida.toStdString();
        EXPECT_TRUE(obtida.endsWith(QStringLiteral("FIM"))) << obtida.toStdString();
    } else {
        EXPECT_EQ(obtida, QStringLiteral("INI") + r + QStringLiteral("FIM"));
    }
}

// The table is named here as the rights list spells it, Vemo_Cfg, not in the folded form that the
// refusal of a table without a line uses, as in usu_senhas. Pass the name with its capitals.
QString mensagemRegra(const char* tabela)
{
    return QStringLiteral("INIA tabela %1 só é gravada pela tela do sistema que a mantém, que aplica as suas regras; um "
                          "comando SQL não a altera.FIM")
        .arg(QLatin1String(tabela));
}

// The tests of this suite share one server and one database, started once. Rows that a test leaves
// behind are there for the next, so tests that add users take numbers of their own (84, 85, 87,
// 88, 89), and a change to the client's name is put back at the end. A new test must follow suit,
// or its result will depend on the order of running.
class DireitosDosComandos : public ::testing::Test {
protected:
    static constexpr int kContatos = 81;   // every right on the contacts (module 116), nothing else
    static constexpr int kAusencias = 82;  // may view the absences (module 323), change nothing
    static constexpr int kSupervisor = 83;
    static constexpr int kCliente = 9101;  // a client company
    static constexpr int kContato = 9102;  // a contact

    static void SetUpTestSuite()
    {
        server = new TestServer;
        // The order counts: the server has to be running before the login, and the rows below are
        // written through its database once both have passed.
        ASSERT_NO_THROW(server->start());
        ASSERT_NO_THROW(server->logIn());
        QSqlDatabase db = server->database();
        test::criaUsuario(db, {kContatos, QStringLiteral("contatos"), kSenha});
        test::criaUsuario(db, {kAusencias, QStringLiteral("ausencias"), kSenha});
        // The extra 1 is what sets this user apart from the two above. He gets no rows in the
        // rights tables below, and still his reads of the absences pass.
        test::criaUsuario(db, {kSupervisor, QStringLiteral("supervisor"), kSenha, 1});
        // This row opens the menu group as a whole. Without it a refusal names the group and the
        // box Habilitar; with the group open it names the module's own row and a box such as
        // Consultar. The expected answers below depend on which groups are opened here.
        test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (81, 1, 0), (82, 4, 0)"));
        // In these columns 0 grants and 1 withholds. User 81 has zeros throughout for module 116,
        // so he holds every right on it. User 82 has Consultar 0 but Alterar, Incluir and Excluir
        // 1: he may view the absences and change nothing. Read the other way round, each row here
        // would say its opposite.
        test::execSql(db, QStringLiteral(
            "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
            " VALUES (81, 1, 116, 0, 0, 0, 0, 0), (82, 4, 323, 0, 0, 1, 1, 1)"));
        // 9101 is a client and not a contact, 9102 the reverse. The contacts search further down
        // relies on this to find one row, and the name 'Cliente Original' is what shows later that
        // a refused rename left the row alone.
        test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Contato) VALUES"
                                         " (9101, 'Cliente Original', 1, 0), (9102, 'Contato Um', 0, 1)"));
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // Reads the stored value directly from the database and not as one of the test users, so a
    // test can see what a call left behind even in a table its user may not read.
    static QString valor(const QString& sql) { return test::valorSql(server->database(), sql); }

    static std::unique_ptr<RemoteConnection> logado(const QString& login)
    {
        return test::logado(*server, login, kSenha);
    }

    // The refusal's text, or "ok" when the call passed.
    static QString envia(RemoteConnection& c, const QString& metodo, const QString& sql)
    {
        QList<Value> args{Value::text(sql)};
        // fRetornaCampo takes a second argument, the column to return. The statements sent to it
        // through this helper must therefore name their result x, as in SELECT count(*) AS x.
        if (metodo == QLatin1String("fRetornaCampo"))
            args << Value::text(QStringLiteral("x"));
        // The result of the call is dropped: the helper tells only whether it passed. A refusal
        // arrives as an exception whose text is UTF-8, and fromUtf8 keeps the accents that the
        // expectations compare.
        try {
            c.Call(QStringLiteral("TServerMethods"), metodo, args);
            return QStringLiteral("ok");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }

    static inline TestServer* server = nullptr;
};

// One call and its expected answer. user is the key into the test's map of connections, and answer
// uses the notation of confereResposta. An empty answer has a meaning of its own in the first
// test: the refusal of a rule table, whose name is taken from a separate list there.
struct Caso {
    const char* user;   // contatos, ausencias, supervisor, livre (the suite's user: no rights rows, every right)
    const char* method; // fRetornaDataSet, fRetornaCampo, fRetornaUltCod, fExecSQL
    const char* sql;
    const char* answer; // "ok", or the refusal (between the message markers)
};

// The contacts user holds every right of module 116 and is still refused when he updates or
// inserts into Pessoas. Providers of several modules write that table, and a statement on it needs
// the right in each of them, so one module is not enough. Reading is another matter: Pessoas is a
// catalogue, open to everyone.
TEST_F(DireitosDosComandos, EachUsersStatementsPassOrAreRefusedByHisRights)
{
    // The rows run in order on connections that stay open, against the shared database, so a write
    // that passes is there for the later rows and for the checks after the loop. Several writes
    // carry WHERE 1 = 0: the right is judged from the text, and a statement that passes touches no
    // row.
    const Caso casos[] = {
        // Reads: a catalogue for everyone, a module's table by its view right.
        {"contatos", "fRetornaDataSet", "SELECT Nome FROM Pessoas WHERE Contato = 1", "ok"},
        {"contatos", "fRetornaDataSet", "SELECT DESCR FROM CID10 LIMIT 1", "ok"},
        {"contatos", "fRetornaDataSet", "SELECT * FROM Afastamento", "@Atendimento|Atendimento|Habilitar"},
        {"ausencias", "fRetornaDataSet", "SELECT * FROM Afastamento", "ok"},
        {"supervisor", "fRetornaDataSet", "SELECT * FROM Afastamento", "ok"},
        {"livre", "fRetornaDataSet", "SELECT * FROM Afastamento", "ok"},
        {"contatos", "fRetornaCampo", "SELECT count(*) AS x FROM Afast_InfoAtestado",
         "@Atendimento|Atendimento|Habilitar"},
        {"contatos", "fRetornaUltCod", "SELECT max(ID_CAT) AS x FROM CAT", "@Atendimento|Atendimento|Habilitar"},
        // Tables that only their checked providers write are read by the
        // right of the modules that keep them (the users' register, the
        // companies' counters), not by being logged.
        {"contatos", "fRetornaDataSet", "SELECT * FROM Usu_PgtoMed", "@Configurações do Vemo® q5|Configurações do Vemo® q5|Habilitar"},
        {"ausencias", "fRetornaDataSet", "SELECT * FROM Usu_PgtoTSeg",
         "@Configurações do Vemo® q5|Configurações do Vemo® q5|Habilitar"},
        {"ausencias", "fRetornaCampo", "SELECT count(*) AS x FROM Usu_MedHorario",
         "@Atendimento|Agendamento de Consulta|Habilitar"},
        {"contatos", "fRetornaDataSet", "SELECT * FROM Usu_VdrComProd", "@Configurações do Vemo® q5|Configurações do Vemo® q5|Habilitar"},
        {"contatos", "fRetornaDataSet", "SELECT P.Nome FROM Pessoas P JOIN Usu_VdrMetas M ON M.ID_Usuario = P.ID_Pessoa",
         "@Configurações do Vemo® q5|Configurações do Vemo® q5|Habilitar"},
        {"ausencias", "fRetornaUltCod", "SELECT max(ID_Campo) AS x FROM Nro_Seq", "@Configurações do Vemo® q5|Configurações do Vemo® q5|Habilitar"},
        {"supervisor", "fRetornaDataSet", "SELECT * FROM Usu_PgtoMed UNION ALL SELECT * FROM Usu_PgtoMed", "ok"},
        {"livre", "fRetornaDataSet", "SELECT Campo, ID_Campo FROM Nro_Seq", "ok"},
        // Joins, sub-queries, WITH queries, UNION.
        {"contatos", "fRetornaDataSet",
         "SELECT P.Nome FROM Pessoas P JOIN Afastamento A ON A.ID_Funcionario = P.ID_Pessoa",
         "@Atendimento|Atendimento|Habilitar"},
        {"contatos", "fRetornaDataSet",
         "SELECT Nome FROM Pessoas WHERE EXISTS (SELECT 1 FROM CAT WHERE CAT.ID_Funcionario = Pessoas.ID_Pessoa)",
         "@Atendimento|Atendimento|Habilitar"},
        {"contatos", "fRetornaDataSet", "WITH x AS (SELECT * FROM Afastamento) SELECT count(*) FROM x",
         "@Atendimento|Atendimento|Habilitar"},
        {"contatos", "fRetornaDataSet", "WITH afastamento AS (SELECT 1 AS n) SELECT n FROM afastamento", "ok"},
        {"contatos", "fRetornaDataSet",
         "SELECT * FROM (WITH afastamento AS (SELECT 1 AS n) SELECT n FROM afastamento) t CROSS JOIN afastamento",
         "@Atendimento|Atendimento|Habilitar"},
        {"contatos", "fRetornaDataSet", "SELECT Nome FROM Pessoas UNION SELECT CAST(ID_Afastamento AS text) FROM Afastamento",
         "@Atendimento|Atendimento|Habilitar"},
        {"ausencias", "fRetornaDataSet",
         "SELECT P.Nome FROM Pessoas P JOIN Afastamento A ON A.ID_Funcionario = P.ID_Pessoa UNION SELECT Descricao FROM MotAfast",
         "ok"},
        // A write where only reads are taken, inside WITH or not.
        {"supervisor", "fRetornaDataSet", "WITH d AS (DELETE FROM Pess_Obs RETURNING ID_Pessoa) SELECT * FROM d",
         "Comando não permitido: DELETE dentro de WITH"},
        {"livre", "fRetornaDataSet", "UPDATE Regioes SET Descricao = Descricao", "Comando não permitido em uma consulta: UPDATE"},
        {"livre", "fRetornaCampo", "DELETE FROM Regioes WHERE 1 = 0 RETURNING 1 AS x",
         "Comando não permitido em uma consulta: DELETE"},
        // Functions.
        {"supervisor", "fRetornaDataSet", "SELECT pg_read_file('/etc/passwd')", "Função não permitida: pg_read_file"},
        {"supervisor", "fRetornaDataSet", "SELECT pg_sleep(5)", "Função não permitida: pg_sleep"},
        {"supervisor", "fExecSQL", "SELECT set_config('statement_timeout', '0', false)", "Função não permitida: set_config"},
        {"supervisor", "fRetornaDataSet", "SELECT lo_import('/etc/passwd')", "Função não permitida: lo_import"},
        {"supervisor", "fRetornaDataSet", "SELECT pg_terminate_backend(1)", "Função não permitida: pg_terminate_backend"},
        {"contatos", "fRetornaDataSet", "SELECT upper(Nome), vemo_chave_texto(Nome) FROM Pessoas WHERE ID_Pessoa = 9102", "ok"},
        // Comments and dollar quotes hide no second statement; a second
        // statement is checked like the first.
        {"contatos", "fRetornaDataSet", "SELECT 1 AS x -- ; UPDATE Pessoas SET Nome = 'x'", "ok"},
        {"contatos", "fRetornaDataSet", "SELECT $q$; UPDATE Pessoas SET Nome = 'x'$q$ AS x", "ok"},
        {"contatos", "fRetornaDataSet", "SELECT 1 AS x /* comentário */; UPDATE Pessoas SET Nome = 'x'",
         "Comando não permitido em uma consulta: UPDATE"},
        {"contatos", "fRetornaDataSet", "SELECT Nome FROM Pessoas; SELECT * FROM Afastamento",
         "@Atendimento|Atendimento|Habilitar"},
        // Other statements.
        {"supervisor", "fExecSQL", "COPY Pessoas TO STDOUT", "Comando não permitido: COPY"},
        {"supervisor", "fExecSQL", "DO $$ BEGIN DELETE FROM Pess_Obs; END $$", "Comando não permitido: DO"},
        {"supervisor", "fExecSQL", "SET statement_timeout = 0", "Comando não permitido: SET"},
        {"supervisor", "fExecSQL", "SELECT * INTO copia FROM Pessoas", "Comando não permitido: SELECT INTO"},
        // Tables without a line, whoever asks.
        {"supervisor", "fRetornaDataSet", "SELECT * FROM pg_authid", "Tabela não permitida: pg_authid"},
        {"supervisor", "fRetornaDataSet", "SELECT * FROM information_schema.tables", "Tabela não permitida: information_schema.tables"},
        {"supervisor", "fRetornaDataSet", "SELECT * FROM Usu_Senhas", "Tabela não permitida: usu_senhas"},
        {"livre", "fRetornaDataSet", "SELECT * FROM pg_catalog.pg_class", "Tabela não permitida: pg_catalog.pg_class"},
        // Writes: the right of each module whose providers write the table.
        {"contatos", "fExecSQL", "UPDATE Pessoas SET Nome = 'Renomeado' WHERE ID_Pessoa = 9101",
         "@Alterar"},
        {"contatos", "fExecSQL", "INSERT INTO Pessoas (ID_Pessoa, Nome) VALUES (9199, 'Novo')",
         "@Incluir"},
        {"ausencias", "fExecSQL", "UPDATE Afastamento SET nrProc = 'x' WHERE 1 = 0",
         "@Alterar"},
        {"ausencias", "fExecSQL", "DELETE FROM Afast_Ad WHERE 1 = 0", "@Excluir"},
        {"livre", "fExecSQL", "UPDATE Afastamento SET nrProc = nrProc WHERE 1 = 0", "ok"},
        {"supervisor", "fExecSQL", "UPDATE Pessoas SET Fantasia = 'Supervisionado' WHERE ID_Pessoa = 9101", "ok"},
        // Rule tables: never through a client's statement, a supervisor's neither.
        {"supervisor", "fExecSQL", "UPDATE Vemo_Cfg SET Servidor_SMTP = 'smtp.invasor.example'", ""},
        {"livre", "fExecSQL", "UPDATE Nro_Seq SET ID_Campo = 0 WHERE Campo = 'Cod_NF'", ""},
        {"supervisor", "fExecSQL", "UPDATE eSocial_Eventos SET Status = 1", ""},
        {"supervisor", "fExecSQL", "DELETE FROM Vemo_Impressao", ""},
        {"supervisor", "fExecSQL", "UPDATE Tipos_Compromisso SET Descricao = 'x' WHERE ID_TipoCompromisso = 1", ""},
        {"supervisor", "fExecSQL", "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo) VALUES (81, 4, 323)", ""},
        {"supervisor", "fExecSQL", "UPDATE Emp_NFE SET Senha_NFe = 'x'", ""},
    };
    // The tables of the rows whose answer is empty, in the order in which those rows stand above:
    // seven rows, seven names. regra moves on by one at each such row. A row added, removed or
    // moved must be matched here, or the messages are compared with the wrong table and the index
    // may run past the end.
    const QStringList regras = {QStringLiteral("Vemo_Cfg"),       QStringLiteral("Nro_Seq"),
                                QStringLiteral("eSocial_Eventos"), QStringLiteral("Vemo_Impressao"),
                                QStringLiteral("Tipos_Compromisso"), QStringLiteral("Usu_PerfModulos"),
                                QStringLiteral("Emp_NFE")};
    // One session for each user, opened before the loop and reused by his rows; the unique_ptr
    // ends it when the test returns.
    std::map<std::string, std::unique_ptr<RemoteConnection>> conexoes;
    for (const char* u : {"contatos", "ausencias", "supervisor"})
        conexoes[u] = logado(QString::fromLatin1(u));
    conexoes["livre"] = test::logado(*server, TestServer::testLogin(), TestServer::testPassword());
    int regra = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.user) + " " + c.method + ": " + c.sql);
        // operator[] adds a null pointer for a name not in the map, and it would be dereferenced
        // here, so a user that appears in a new row must first be logged in above.
        const QString obtida = envia(*conexoes[c.user], QString::fromLatin1(c.method), QString::fromUtf8(c.sql));
        if (QString::fromUtf8(c.answer).isEmpty())
            EXPECT_EQ(obtida, mensagemRegra(qPrintable(regras[regra++])));
        else
            confereResposta(obtida, c.answer);
    }
    // A syntax error is worded as the database's own are: the parser's
    // message after the markers, for the log.
    EXPECT_EQ(envia(*conexoes["supervisor"], QStringLiteral("fRetornaDataSet"), QStringLiteral("SELEC 1")),
              QStringLiteral("INIErro de sintaxe no comando SQL, perto de \"SELEC\".FIM syntax error at or near \"SELEC\""));
    // What was refused did not happen; what passed did.
    EXPECT_EQ(valor(QStringLiteral("SELECT Nome || '/' || COALESCE(Fantasia, '') FROM Pessoas WHERE ID_Pessoa = 9101")),
              QStringLiteral("Cliente Original/Supervisionado"));
    // The refused INSERT must have left no row behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Pessoas WHERE ID_Pessoa = 9199")), QStringLiteral("0"));
    // COALESCE makes null and empty alike; either way the address sent in the refused UPDATE is
    // not there.
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(Servidor_SMTP, '') FROM Vemo_Cfg WHERE ID_Empresa = 1")), QString());
}

// A seller (quotes) who also keeps clients' contracts reads what his forms
// and their prints pick and show: the catalogue's products with their
// prices, the client's sites with their address, the payment conditions'
// instalments, the accounts a contract bills to. He writes none of them;
// a user without those modules reads none of them.
TEST_F(DireitosDosComandos, QuotesAndContractsReadWhatTheyPickAndWriteNoneOfIt)
{
    QSqlDatabase db = server->database();
    test::criaUsuario(db, {89, QStringLiteral("vendas"), kSenha});
    test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (89, 1, 0), (89, 3, 0)"));
    // With 0 as granted, this user has everything but Excluir on module 307, and Consultar and
    // Alterar on module 24. He thus holds Alterar in both of his modules, and the updates below
    // are refused all the same, because the right is asked of the modules that write those tables,
    // not of the ones that read them.
    test::execSql(db, QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (89, 3, 307, 0, 0, 0, 0, 1), (89, 1, 24, 0, 0, 0, 1, 1)"));
    // The contacts user has the Cadastros group open, so his refusals name a module's row and its
    // Consultar box, not the group and Habilitar as for the absences. The five writes carry WHERE
    // 1 = 0 and would change nothing even if one passed.
    const Caso casos[] = {
        {"vendas", "fRetornaDataSet", "SELECT Vlr_Venda FROM Tab_PrecosProd", "ok"},
        {"vendas", "fRetornaDataSet", "SELECT L.ID_Lotacao, S.Cod_Municipio FROM Cli_Lotacoes L"
                                      " JOIN Cli_LotaSub S ON S.ID_Lotacao = L.ID_Lotacao", "ok"},
        {"vendas", "fRetornaDataSet", "SELECT Qtde_Dias, Percentual FROM Cond_PgtoParc", "ok"},
        {"vendas", "fRetornaDataSet", "SELECT ID_CtaBancaria FROM Cta_Bancarias", "ok"},
        {"contatos", "fRetornaDataSet", "SELECT Vlr_Venda FROM Tab_PrecosProd",
         "@Cadastros|Exames|Consultar"},
        {"contatos", "fRetornaDataSet", "SELECT * FROM Cli_LotaSub", "@Cadastros|Lotações|Consultar"},
        {"contatos", "fRetornaDataSet", "SELECT * FROM Cond_PgtoParc", "@Cadastros|Condições de Pagamento|Consultar"},
        {"contatos", "fRetornaDataSet", "SELECT * FROM Cta_Bancarias", "@Cadastros|Contas Bancárias|Consultar"},
        {"vendas", "fExecSQL", "UPDATE Tab_PrecosProd SET Vlr_Venda = 0 WHERE 1 = 0",
         "@Alterar"},
        {"vendas", "fExecSQL", "UPDATE Produtos SET Descricao = Descricao WHERE 1 = 0",
         "@Alterar"},
        {"vendas", "fExecSQL", "UPDATE Cli_LotaSub SET Cod_Municipio = NULL WHERE 1 = 0",
         "@Alterar"},
        {"vendas", "fExecSQL", "DELETE FROM Cond_PgtoParc WHERE 1 = 0",
         "@Excluir"},
        {"vendas", "fExecSQL", "UPDATE Cta_Bancarias SET Cta_Numero = '1' WHERE 1 = 0",
         "@Alterar"},
    };
    std::map<std::string, std::unique_ptr<RemoteConnection>> conexoes;
    for (const char* u : {"contatos", "vendas"})
        conexoes[u] = logado(QString::fromLatin1(u));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.user) + " " + c.method + ": " + c.sql);
        confereResposta(envia(*conexoes[c.user], QString::fromLatin1(c.method), QString::fromUtf8(c.sql)), c.answer);
    }
    // The catalogue's provider serves the quote's search; not the contacts' user.
    Params produto;
    produto.add(QStringLiteral("ID_Produto"), FieldType::Integer, 1);
    // The first argument is the place for a command text; left empty, the provider runs its own
    // statement with the parameters in the second. This covers the provider's path, which checks
    // rights apart from the statements sent above.
    EXPECT_NO_THROW(conexoes["vendas"]->CallProvider(QStringLiteral("TDMProdutos"), QStringLiteral("DspProdutos"),
                                                     QStringLiteral("GetData"), {Value(), Value::params(produto)}));
    try {
        conexoes["contatos"]->CallProvider(QStringLiteral("TDMProdutos"), QStringLiteral("DspProdutos"),
                                           QStringLiteral("GetData"), {Value(), Value::params(produto)});
        // ADD_FAILURE records the failure and goes on without throwing, so the handler below does
        // not take it for the refusal.
        ADD_FAILURE() << "the catalogue's provider served a contacts-only user";
    } catch (const std::exception& e) {
        // A module of the provider in the group the user reaches.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  semDireito(QStringLiteral("Cadastros"), QStringLiteral("Exames"), QStringLiteral("Consultar")));
    }
}

// A text of several statements runs only when each passes: the first is not
// run when the second is refused.
TEST_F(DireitosDosComandos, ABatchRunsOnlyWhenEveryStatementPasses)
{
    // The text 'antes' is the witness: the first UPDATE of each text below would turn it into
    // 'depois', so finding it unchanged shows that the whole text was held back and not just its
    // second statement.
    test::execSql(server->database(), QStringLiteral("INSERT INTO Pess_Obs (ID_Pessoa, Obs) VALUES (9102, 'antes')"));
    auto livre = test::logado(*server, TestServer::testLogin(), TestServer::testPassword());
    EXPECT_EQ(envia(*livre, QStringLiteral("fExecSQL"),
                    QStringLiteral("UPDATE Pess_Obs SET Obs = 'depois' WHERE ID_Pessoa = 9102;"
                                   " UPDATE Nro_Seq SET ID_Campo = 0")),
              mensagemRegra("Nro_Seq"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Obs FROM Pess_Obs WHERE ID_Pessoa = 9102")), QStringLiteral("antes"));
    auto supervisor = logado(QStringLiteral("supervisor"));
    EXPECT_EQ(envia(*supervisor, QStringLiteral("fExecSQL"),
                    QStringLiteral("UPDATE Pess_Obs SET Obs = 'depois' WHERE ID_Pessoa = 9102;"
                                   " UPDATE Vemo_Cfg SET Porta_SMTP = 1")),
              mensagemRegra("Vemo_Cfg"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Obs FROM Pess_Obs WHERE ID_Pessoa = 9102")), QStringLiteral("antes"));
    // The same first statement, now beside one that the supervisor may run. Its passing shows that
    // the refusals above came from the second statement.
    EXPECT_EQ(envia(*supervisor, QStringLiteral("fExecSQL"),
                    QStringLiteral("UPDATE Pess_Obs SET Obs = 'depois' WHERE ID_Pessoa = 9102;"
                                   " UPDATE Pessoas SET Fantasia = 'Lote' WHERE ID_Pessoa = 9102")),
              QStringLiteral("ok"));
    // The join puts both results into one value, so a single comparison proves that the two
    // updates ran.
    EXPECT_EQ(valor(QStringLiteral("SELECT Obs || '/' || Fantasia FROM Pess_Obs JOIN Pessoas USING (ID_Pessoa)"
                                   " WHERE ID_Pessoa = 9102")),
              QStringLiteral("depois/Lote"));
}

// As a user with only the contacts module would: he opens the contacts list;
// his hand-built calls that rename a client, read the absences (by a
// statement, or by the absences' provider with its own statement) or write
// the settings are refused with a message. A supervisor's rename and read
// pass; the settings' table refuses him too.
TEST_F(DireitosDosComandos, AContactsOnlyUserOpensContactsAndNothingElse)
{
    auto contatos = logado(QStringLiteral("contatos"));
    // The search is set up first, for module 116 and by the field Nome; the GetData call below
    // then brings the value to look for. ASSERT, since the list means nothing if this call fails.
    ASSERT_TRUE(contatos->Call(QStringLiteral("TServerMethods"), QStringLiteral("fSetPesquisa"),
                               {Value::int32(116), Value::text(QStringLiteral("Nome")), Value::int32(1)})
                    .value(0)
                    .toBool());
    Params pesquisa;
    pesquisa.add(QStringLiteral("Pesq_Valor"), FieldType::String, QStringLiteral("contato"));
    pesquisa.add(QStringLiteral("Pesq_Linhas"), FieldType::Integer, 50);
    const DataPacket lista = contatos->CallProvider(QStringLiteral("TDMContatos"), QStringLiteral("DspContatos"),
                                                    QStringLiteral("GetData"), {Value(), Value::params(pesquisa)})
                                 .value(0)
                                 .toPacket();
    // The value sent is 'contato' and the stored name is 'Contato Um', so the search must ignore
    // case. The client 9101 is not a contact and must stay out. ASSERT guards the index rows[0] on
    // the next line.
    ASSERT_EQ(lista.rows.size(), size_t(1));
    EXPECT_EQ(lista.rows[0][lista.fieldIndex(QStringLiteral("Nome"))], QVariant(QStringLiteral("Contato Um")));

    // The three texts are kept in variables because the supervisor sends the same ones further
    // down; the user is then the sole difference between the two sets of answers.
    const QString renomeia = QStringLiteral("UPDATE Pessoas SET Nome = 'Renomeado' WHERE ID_Pessoa = 9101");
    const QString ausencias = QStringLiteral("SELECT * FROM Afastamento");
    const QString smtp = QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = 'smtp.invasor.example' WHERE ID_Empresa = 1");
    confereResposta(envia(*contatos, QStringLiteral("fExecSQL"), renomeia), "@Alterar");
    EXPECT_EQ(envia(*contatos, QStringLiteral("fRetornaDataSet"), ausencias), kSemAusencias);
    EXPECT_EQ(envia(*contatos, QStringLiteral("fExecSQL"), smtp), mensagemRegra("Vemo_Cfg"));
    Params funcionario;
    // Both parameters are given, with numbers of persons that exist, so that the right is what
    // refuses the call and not a value left out.
    funcionario.add(QStringLiteral("ID_Cliente"), FieldType::Integer, 9101);
    funcionario.add(QStringLiteral("ID_Funcionario"), FieldType::Integer, 9102);
    try {
        contatos->CallProvider(QStringLiteral("TDMAbsenteismo"), QStringLiteral("DspAfastamento"), QStringLiteral("GetData"),
                               {Value(), Value::params(funcionario)});
        ADD_FAILURE() << "the absences' provider served a contacts-only user";
    } catch (const std::exception& e) {
        // The message is the same as for the plain SELECT on the absences: whichever way he asks,
        // the refusal names the same right.
        EXPECT_EQ(QString::fromUtf8(e.what()), kSemAusencias);
    }
    // Nor through the contacts' provider's command text, nor a SetSQL method.
    try {
        // The first argument now holds a statement to run in place of the provider's own. He may
        // use this provider, as the list above shows, but the text is judged by the tables it
        // names, so the absences are refused here too.
        contatos->CallProvider(QStringLiteral("TDMContatos"), QStringLiteral("DspContatos"), QStringLiteral("GetData"),
                               {Value::text(ausencias), Value()});
        ADD_FAILURE() << "the command text was run";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kSemAusencias);
    }
    try {
        // What is sent is a condition, not a whole statement, and the table stands inside its
        // sub-query. The refusal is expected from this call itself, with no GetData after it.
        contatos->Call(QStringLiteral("TDMContatos"), QStringLiteral("SetSQLContatos"),
                       {Value::text(QStringLiteral("ID_Pessoa IN (SELECT ID_Funcionario FROM Afastamento)"))});
        ADD_FAILURE() << "the condition was taken";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kSemAusencias);
    }
    // This check has to stand before the supervisor's part, which renames the same row and
    // succeeds.
    EXPECT_EQ(valor(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 9101")), QStringLiteral("Cliente Original"));

    auto supervisor = logado(QStringLiteral("supervisor"));
    EXPECT_EQ(envia(*supervisor, QStringLiteral("fExecSQL"), renomeia), QStringLiteral("ok"));
    EXPECT_EQ(envia(*supervisor, QStringLiteral("fRetornaDataSet"), ausencias), QStringLiteral("ok"));
    EXPECT_EQ(envia(*supervisor, QStringLiteral("fExecSQL"), smtp), mensagemRegra("Vemo_Cfg"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 9101")), QStringLiteral("Renomeado"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(Servidor_SMTP, '') FROM Vemo_Cfg WHERE ID_Empresa = 1")), QString());
    // Puts the name back: the first test of the suite compares it, and the database is shared, so
    // the tests must not depend on the order in which they run.
    test::execSql(server->database(), QStringLiteral("UPDATE Pessoas SET Nome = 'Cliente Original' WHERE ID_Pessoa = 9101"));
}

// The program's own statements pass for a supervisor and for a user holding
// the rights of the forms that send them.
TEST_F(DireitosDosComandos, TheProgramsOwnStatementsPassForWhoHoldsTheRights)
{
    test::criaUsuario(server->database(), {84, QStringLiteral("funcionarios"), kSenha});
    test::execSql(server->database(), QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (84, 1, 0), (84, 4, 0)"));
    // Zeros throughout: every right on modules 160, 323 and 322 and none elsewhere, with the
    // groups 1 and 4 opened above.
    test::execSql(server->database(), QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (84, 1, 160, 0, 0, 0, 0, 0), (84, 4, 323, 0, 0, 0, 0, 0), (84, 4, 322, 0, 0, 0, 0, 0)"));
    // Several of these read tables outside the user's three modules, and Vemo_Cfg, Emp_NFE and
    // eSocial_Eventos are rule tables. The rule bars a client's writes; these reads must still
    // pass, or the program would fail at login. The number 84 inside the texts is the user created
    // above, so the supervisor, sending the same texts, reads another user's rows.
    const QStringList programa = {
        // The login: the rights check's rows, the provider company, the
        // settings, the companies the user may log in to.
        fSQLPermMenus(84), fSQLPermModulos(84), fSQLPermRecursos(84),
        QStringLiteral("SELECT E.ID_Pessoa AS ID_Empresa, E.Nome, M.Nome AS Municipio, Cfg.ID_RespTecnico, ENFe.App_NFe"
                       " FROM Pessoas E INNER JOIN Emp_Cfg Cfg ON Cfg.ID_Empresa = E.ID_Pessoa"
                       " LEFT JOIN Emp_NFE ENFe ON ENFe.ID_Empresa = E.ID_Pessoa"
                       " LEFT JOIN Municipios M ON M.Cod_Municipio = E.Cod_Municipio WHERE E.ID_Pessoa = 1"),
        QStringLiteral("SELECT Servidor_SMTP, Autent_SMTP, Porta_SMTP FROM Vemo_Cfg WHERE ID_Empresa = 1"),
        QStringLiteral("SELECT UE.Status FROM Usu_Empresas UE WHERE UE.ID_Usuario = 84 AND UE.ID_Empresa = 1"),
        QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = 84"),
        // The employee's record and its absences' tab (employees/UAbaAfastamento).
        QStringLiteral("SELECT Cod_Pais, Descricao AS Dsc_Pais FROM Paises ORDER BY Descricao"),
        QStringLiteral("SELECT AF.ID_Afastamento, AF.ID_RegOrigem, AF.dtIniAfast, AF.tpRegistro, AF.ID_MotAfast,"
                       " AF.Status, MA.codMotAfast, MA.Descricao AS Dsc_MotAfast, EE.nrRecibo AS nrReciboS2230"
                       " FROM Afastamento AF INNER JOIN MotAfast MA ON MA.ID_MotAfast = AF.ID_MotAfast"
                       " LEFT JOIN eSocial_Eventos EE ON EE.ID_EveSocial = AF.ID_EvS2230"
                       " WHERE AF.ID_Cliente = 9101 AND AF.ID_Funcionario = 9102 AND AF.Status <> 2"
                       " ORDER BY AF.ID_Afastamento DESC LIMIT 1"),
        // The accident notice's lists.
        QStringLiteral("SELECT Cod_CID10, DESCR FROM CID10 WHERE Cod_CID10 = 'S62'"),
        QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome AS Nome_MedExam FROM Pessoas P INNER JOIN Prof_Cfg PC"
                       " ON PC.ID_Profissional = P.ID_Pessoa WHERE P.Usuario IN (1, 2, 4) AND PC.Medico = 0"
                       " ORDER BY P.Nome"),
    };
    auto funcionarios = logado(QStringLiteral("funcionarios"));
    auto supervisor = logado(QStringLiteral("supervisor"));
    for (const QString& sql : programa) {
        SCOPED_TRACE(sql.toStdString());
        // Only the passing counts, not the rows: a statement that finds nothing answers "ok" as
        // well.
        EXPECT_EQ(envia(*funcionarios, QStringLiteral("fRetornaDataSet"), sql), QStringLiteral("ok"));
        EXPECT_EQ(envia(*supervisor, QStringLiteral("fRetornaDataSet"), sql), QStringLiteral("ok"));
    }
}

// The client's and the employee's alerts, as the attendances' windows read
// them when an attendance opens: a user holding only the consulting room, or
// only the attendances' view, reads them and writes neither table; a user
// of neither (the contacts only) is refused the read.
TEST_F(DireitosDosComandos, TheAttendancesWindowsReadTheAlertsAndWriteThemNot)
{
    QSqlDatabase db = server->database();
    test::criaUsuario(db, {87, QStringLiteral("consultorio"), kSenha});
    test::criaUsuario(db, {88, QStringLiteral("atendimentos"), kSenha});
    test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (87, 4, 0), (88, 4, 0)"));
    // With 0 as granted, user 87 holds every box of module 326, while user 88 may only view in
    // module 320. Both must be refused the writes below, so full rights in a module that merely
    // reads the alerts do not help.
    test::execSql(db, QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (87, 4, 326, 0, 0, 0, 0, 0), (88, 4, 320, 0, 0, 1, 1, 1)"));
    // Only the client gets an alert, none the employee, so the UNION ALL below gives one row and
    // the value that fRetornaCampo returns does not depend on the order of rows.
    test::execSql(db, QStringLiteral("INSERT INTO Cli_Obs (ID_Cliente, Alerta_Atend) VALUES (9101, 'Trazer o crachá')"));
    // The text reads two tables, and the user needs the right to read both: a refusal for either
    // half would refuse the whole.
    const QString alertas = QStringLiteral("SELECT  Alerta_Atend AS Alerta, '1' AS Tipo FROM Cli_Obs WHERE ID_Cliente = 9101"
                                           " UNION ALL  SELECT  Alerta_Atend AS Alerta, '2' AS Tipo FROM Cli_FuncObs"
                                           " WHERE ID_Cliente = 9101 AND ID_Funcionario = 9102");
    for (const char* login : {"consultorio", "atendimentos"}) {
        SCOPED_TRACE(login);
        auto u = logado(QString::fromLatin1(login));
        EXPECT_EQ(envia(*u, QStringLiteral("fRetornaDataSet"), alertas), QStringLiteral("ok"));
        // What the window shows: the client's alert.
        EXPECT_EQ(u->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaCampo"),
                          {Value::text(alertas), Value::text(QStringLiteral("Alerta"))})
                      .value(0)
                      .toText(),
                  QStringLiteral("Trazer o crachá"));
        // One statement changes the row that exists and the other adds one where there is none, so
        // both tables and two kinds of write are tried.
        for (const char* sql : {"UPDATE Cli_Obs SET Alerta_Atend = 'mudado' WHERE ID_Cliente = 9101",
                                "INSERT INTO Cli_FuncObs (ID_Cliente, ID_Funcionario, Alerta_Atend) VALUES (9101, 9102, 'novo')"}) {
            const QString r = envia(*u, QStringLiteral("fExecSQL"), QString::fromLatin1(sql));
            // A phrase is looked for and not the full text, because the right named depends on the
            // user and on the table.
            EXPECT_TRUE(r.contains(QStringLiteral("não tem permissão"))) << sql << ": " << r.toStdString();
        }
    }
    auto contatos = logado(QStringLiteral("contatos"));
    const QString r = envia(*contatos, QStringLiteral("fRetornaDataSet"), alertas);
    EXPECT_TRUE(r.contains(QStringLiteral("não tem permissão"))) << r.toStdString();
    // Read from the database after all the attempts: the alert is as it was inserted, and the next
    // check finds no employee's row added.
    EXPECT_EQ(valor(QStringLiteral("SELECT Alerta_Atend FROM Cli_Obs WHERE ID_Cliente = 9101")), QStringLiteral("Trazer o crachá"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_FuncObs WHERE ID_Cliente = 9101")), QStringLiteral("0"));
    // Takes the alert away again, as the database and the client are shared with the other tests.
    test::execSql(db, QStringLiteral("DELETE FROM Cli_Obs WHERE ID_Cliente = 9101"));
}

// A change of a user's rights is seen by his other sessions at their next
// statement, not a session later.
TEST_F(DireitosDosComandos, AChangeOfRightsIsSeenAtTheNextStatement)
{
    test::criaUsuario(server->database(), {85, QStringLiteral("promovido"), kSenha});
    test::execSql(server->database(), QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (85, 4, 0)"));
    // Consultar is 1, so the view right is withheld, while the row above opens the group.
    test::execSql(server->database(), QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (85, 4, 323, 0, 1, 1, 1, 1)"));
    // This one session lasts through the whole test. A new login after each change could read the
    // rights afresh and would prove nothing about a session already open.
    auto promovido = logado(QStringLiteral("promovido"));
    const QString ausencias = QStringLiteral("SELECT count(*) FROM Afastamento");
    // His group is open: the module's view box is what he lacks.
    const QString semConsulta =
        semDireito(QStringLiteral("Atendimento"), QStringLiteral("Gestão de Absenteísmo"), QStringLiteral("Consultar"));
    // Besides checking the refusal, this call makes the server look at his rights before they
    // change, so a copy kept from it and not renewed would show in the next answer.
    EXPECT_EQ(envia(*promovido, QStringLiteral("fRetornaDataSet"), ausencias), semConsulta);
    // The access rights editor, as a supervisor, grants the view right.
    auto supervisor = logado(QStringLiteral("supervisor"));
    // The grant to user 85 goes through the server's own method, so the server knows of the change
    // and the next statement must pass with no waiting. The direct UPDATE further down gives it no
    // such notice.
    supervisor->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fGrava_Direitos"),
                     {Value::int32(0), Value::int32(85), Value::text(QStringLiteral("4;323;0;0;0;1;1;1"))});
    EXPECT_EQ(envia(*promovido, QStringLiteral("fRetornaDataSet"), ausencias), QStringLiteral("ok"));
    // A change made behind the server's back (another server on the same
    // database) is seen within the time limit.
    test::execSql(server->database(), QStringLiteral("UPDATE Usu_PerfModulos SET Consultar = 1 WHERE ID_Usuario = 85"));
    // Waits for the full age limit and 300 ms more, so that rights read just before the UPDATE
    // have surely expired: a limit of 2 seconds, for example, would mean 2300 ms. The test's
    // running time grows with that constant.
    QThread::msleep(server::kRightsMaxAgeSeconds * 1000 + 300);
    // Consultar is back at 1, withheld, so the answer must be the very refusal the session got at
    // the start.
    EXPECT_EQ(envia(*promovido, QStringLiteral("fRetornaDataSet"), ausencias), semConsulta);
}

} // namespace
