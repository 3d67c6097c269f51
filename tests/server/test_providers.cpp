// Providers and the SetSQL methods of the server data modules, in process:
// the real dispatcher, engine and data modules on a database of the suite's
// own, with providers that the test registers over tables it creates.

#include "RawClient.h"
#include "server/core/Dispatcher.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/SqlText.h"
#include "server/core/ProviderSecrets.h"
#include "server/methods/DataModules.h"
#include "server/methods/PesquisaModulos.h"
#include "server/methods/ServerMethods.h"
#include "support/TestServer.h"

#include "platform/data/Errors.h"
#include "platform/ui/UiTestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::server;
using namespace vemo::testing;
using remote::Request;
using remote::RequestKind;
using remote::Value;

namespace vemo::remote {
inline void PrintTo(const Value& v, std::ostream* os)
{
    *os << "kind " << int(v.kind()) << " (" << v.variant().toString().toStdString() << ")";
}
} // namespace vemo::remote

namespace {

// --- Statement text -----------------------------------------------------------------

TEST(SqlText, SplitsBatchesOnSemicolonsOutsideQuotesAndComments)
{
    const struct {
        const char* name;
        const char* sql;
        QStringList statements;
    } cases[] = {
        {"two statements", "SELECT 1; SELECT 2", {"SELECT 1", "SELECT 2"}},
        {"trailing semicolon and blanks", " SELECT 1 ;\n ;  ", {"SELECT 1"}},
        {"semicolon in a literal", "SELECT 'a;b'; SELECT 2", {"SELECT 'a;b'", "SELECT 2"}},
        {"doubled quote in a literal", "SELECT 'it''s; here'", {"SELECT 'it''s; here'"}},
        {"escaped quote in an E literal", "SELECT E'a\\';b'; SELECT 2", {"SELECT E'a\\';b'", "SELECT 2"}},
        {"semicolon in an identifier", "SELECT 1 AS \"a;b\"", {"SELECT 1 AS \"a;b\""}},
        {"semicolon in a line comment", "SELECT 1 -- x; y\n; SELECT 2", {"SELECT 1 -- x; y", "SELECT 2"}},
        {"comment only statement dropped", "SELECT 1; -- nothing; more\n", {"SELECT 1"}},
        {"nested block comment", "SELECT /* a /* b; */ c; */ 1; SELECT 2", {"SELECT /* a /* b; */ c; */ 1", "SELECT 2"}},
        {"dollar-quoted body", "DO $$ BEGIN PERFORM 1; END $$; SELECT 2", {"DO $$ BEGIN PERFORM 1; END $$", "SELECT 2"}},
        {"tagged dollar quote", "SELECT $f$a;$$;b$f$; SELECT 2", {"SELECT $f$a;$$;b$f$", "SELECT 2"}},
        {"positional parameter is no dollar quote", "SELECT $1; SELECT 2", {"SELECT $1", "SELECT 2"}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sql::splitStatements(QString::fromUtf8(c.sql)), c.statements);
    }
}

TEST(SqlText, NamedParametersBecomeNumberedInOrderOfFirstUse)
{
    const struct {
        const char* name;
        const char* sql;
        const char* text;
        QStringList names;
    } cases[] = {
        {"one parameter", "SELECT * FROM t WHERE id = :ID_Item", "SELECT * FROM t WHERE id = $1", {"ID_Item"}},
        {"repeated name in another case", "WHERE a = :Cod OR b = :cod OR c = :Outro",
         "WHERE a = $1 OR b = $1 OR c = $2", {"Cod", "Outro"}},
        {"casts are not parameters", "SELECT x::int, :p::text", "SELECT x::int, $1::text", {"p"}},
        {"inside quotes and comments", "SELECT ':a', \":b\" -- :c\n, /* :d */ :e", "SELECT ':a', \":b\" -- :c\n, /* :d */ $1",
         {"e"}},
        {"colon before a digit", "SELECT arr[1:2]", "SELECT arr[1:2]", {}},
        {"accented name", "WHERE descricao = :Descrição", "WHERE descricao = $1", {"Descrição"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const sql::ParsedStatement p = sql::parseParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.text, QString::fromUtf8(c.text));
        EXPECT_EQ(p.names, c.names);
    }
}

// --- Providers through the dispatcher --------------------------------------------------------

// The test's providers:
//   TDMCadastros.DspUni_Medida (dataset 9 of SetSQLCadastros) over prov_itens,
//     joined with prov_grupos for a display-only column, Observacao read-only;
//   TDMClientes.DspClientes (dataset 24, with a join) over prov_itens;
//   TDMProdutos.DspProdutos (dataset 4) whose statement takes the company and
//     price table of SetSQLProdutos;
//   TTesteProvedor.DspComposto over prov_composto, keyed by keyFields (the
//     table has no primary key), with hooks that read the owner data;
//   TTesteProvedor.DspSomenteLeitura without an update table or command text;
//   TTesteProvedor.DspCertificados (module 903) over prov_certs, whose Senha
//     is a secret column, as a certificate's password;
//   TTesteProvedor.DspTipos over prov_tipos, columns of types a packet
//     carries less precisely than PostgreSQL stores them, or as text;
//   TTesteProvedor.DspArredonda over prov_arredonda, columns that store a
//     value rounded (money to two decimals, moments and times to seconds).
class ProviderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_THROW(dbName = TestCluster::createDatabase());
        direct = TestCluster::connect(dbName, QStringLiteral("providers-direct"));
        exec(QStringLiteral(
            "CREATE TABLE prov_grupos (id_grupo int PRIMARY KEY, descricao varchar(30));"
            "CREATE TABLE prov_itens (ID_Item int PRIMARY KEY, Descricao varchar(30) NOT NULL,"
            " UF varchar(2) DEFAULT 'SP', Valor numeric(15,2), ID_Grupo int REFERENCES prov_grupos,"
            " Observacao text, Dta_Cad date, Hora_Cad time(0),"
            " Chave text GENERATED ALWAYS AS (lower(Descricao)) STORED);"
            "CREATE TABLE prov_composto (a int NOT NULL, b int NOT NULL, nome varchar(20));"
            "CREATE TABLE prov_log (texto text);"
            "CREATE TABLE prov_certs (ID_Cert int PRIMARY KEY, Descricao varchar(40), Senha text);"
            "CREATE TABLE prov_tipos (ID int PRIMARY KEY, Momento timestamp, Hora time, Taxa numeric(15,6), Peso real,"
            " Dados jsonb, Ponto point, Nota text);"
            "CREATE TABLE prov_arredonda (ID int PRIMARY KEY, Valor numeric(13,2), Momento timestamp(0), Hora time(0))"));

        registry = new Registry;
        registerServerMethods(*registry);
        registerDataModules(*registry);
        registerPesquisaModulos(*registry);

        ProviderDef itens;
        itens.name = QStringLiteral("DspUni_Medida");
        itens.modules = {9};
        itens.selectFrom = QStringLiteral("SELECT I.*, G.descricao AS Dsc_Grupo FROM prov_itens I"
                                          " LEFT JOIN prov_grupos G ON G.id_grupo = I.ID_Grupo");
        itens.statement = itens.selectFrom + QStringLiteral(" WHERE I.ID_Item = :ID_Item");
        itens.updateTable = QStringLiteral("prov_itens");
        itens.readOnlyFields = QStringList{QStringLiteral("Observacao")};
        registry->addProvider(QStringLiteral("TDMCadastros"), itens);

        ProviderDef clientes;
        clientes.name = QStringLiteral("DspClientes");
        clientes.modules = {24};
        clientes.selectFrom = QStringLiteral("SELECT I.ID_Item, I.Descricao FROM prov_itens I");
        clientes.statement = clientes.selectFrom + QStringLiteral(" WHERE I.ID_Item = :ID_Item");
        clientes.updateTable = QStringLiteral("prov_itens");
        registry->addProvider(QStringLiteral("TDMClientes"), clientes);

        ProviderDef produtos;
        produtos.name = QStringLiteral("DspProdutos");
        produtos.modules = {4, 5, 17};
        produtos.selectFrom = QStringLiteral("SELECT I.ID_Item, :ID_Empresa AS Empresa, :id_tabpreco AS Tabela,"
                                             " ':ID_Empresa' AS Texto FROM prov_itens I");
        produtos.statement = produtos.selectFrom;
        registry->addProvider(QStringLiteral("TDMProdutos"), produtos);

        ProviderDef composto;
        composto.name = QStringLiteral("DspComposto");
        composto.statement = QStringLiteral("SELECT a, b, nome FROM prov_composto ORDER BY a, b");
        composto.updateTable = QStringLiteral("prov_composto");
        composto.keyFields = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        composto.beforeUpdateRow = [](Session&, const QVariant& owner, const Delta& delta, DeltaRow& row) {
            const int nome = delta.fieldIndex(QStringLiteral("nome"));
            if (row.state == RowState::Inserted && row.newValues.value(nome).toString() == QLatin1String("recusado"))
                RaiseDatabaseError(QStringLiteral("INIRecusado pelo servidorFIM"));
            if (owner.toString() == QLatin1String("M;") && row.state != RowState::Deleted)
                row.newValues[nome] = row.newValues.value(nome).toString().toUpper();
        };
        composto.afterApply = [](Session& s, const QVariant& owner, const Delta& delta) {
            QSqlQuery q(s.database());
            q.prepare(QStringLiteral("INSERT INTO prov_log VALUES (?)"));
            q.addBindValue(QStringLiteral("%1|%2").arg(owner.isNull() ? QStringLiteral("null") : owner.toString())
                               .arg(delta.rows.size()));
            if (!q.exec())
                RaiseDatabaseError(q.lastError().text());
        };
        registry->addProvider(QStringLiteral("TTesteProvedor"), composto);

        ProviderDef leitura;
        leitura.name = QStringLiteral("DspSomenteLeitura");
        leitura.statement = QStringLiteral("SELECT ID_Item FROM prov_itens ORDER BY ID_Item");
        leitura.allowCommandText = false;
        registry->addProvider(QStringLiteral("TTesteProvedor"), leitura);

        ProviderDef certificados = tableProvider(QStringLiteral("DspCertificados"), QStringLiteral("prov_certs"),
                                                 QStringLiteral("ID_Cert"), {903});
        registry->addProvider(QStringLiteral("TTesteProvedor"),
                              comSegredo(certificados, "Senha", "ID_Cert, Descricao",
                                         "FROM prov_certs WHERE ID_Cert = :ID_Cert"));
        registry->addProvider(QStringLiteral("TTesteProvedor"),
                              tableProvider(QStringLiteral("DspTipos"), QStringLiteral("prov_tipos"), QStringLiteral("ID")));
        registry->addProvider(QStringLiteral("TTesteProvedor"), tableProvider(QStringLiteral("DspArredonda"),
                                                                              QStringLiteral("prov_arredonda"),
                                                                              QStringLiteral("ID")));

        services = new ServerServices;
        services->settings.database.socketDir = TestCluster::socketDir();
        services->settings.database.name = dbName;
        DatabaseSettings& db = services->settings.database;
        db.user = db.serverUser = db.clientUser = db.readerUser = db.gatewayUser = TestCluster::user();
        registry->setUserLoginRequired(false);
        services->registry = registry;
    }

    static void TearDownTestSuite()
    {
        direct = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("providers-direct"));
        TestCluster::dropDatabase(dbName);
        delete services;
        delete registry;
    }

    void SetUp() override
    {
        exec(QStringLiteral("DELETE FROM prov_itens; DELETE FROM prov_grupos; DELETE FROM prov_composto; DELETE FROM prov_log;"
                            "DELETE FROM prov_certs; DELETE FROM prov_tipos; DELETE FROM prov_arredonda;"
                            "INSERT INTO prov_grupos VALUES (1, 'Grupo Um'), (2, 'Grupo Dois');"
                            "INSERT INTO prov_itens (ID_Item, Descricao, UF, Valor, ID_Grupo, Observacao) VALUES"
                            " (1, 'Primeiro', 'SP', 10.5, 1, 'obs 1'), (2, 'Segundo', 'RJ', NULL, 2, NULL),"
                            " (3, 'Terceiro', 'SP', 3, NULL, NULL)"));
        session = openSession(11);
    }

    void TearDown() override { session.reset(); }

    static std::unique_ptr<ServerSession> openSession(int id)
    {
        auto s = std::make_unique<ServerSession>(id, *services);
        const DispatchResult hello = dispatch(*s, helloRequest(QStringLiteral("vemoq5"), QStringLiteral("k8lanterns+5.")));
        EXPECT_TRUE(hello.answer.ok) << hello.answer.message.toStdString();
        return s;
    }

    static void exec(const QString& sql)
    {
        for (const QString& statement : sql::splitStatements(sql)) {
            QSqlQuery q(direct);
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
        }
    }

    // The values of a query of the suite's database, one text per row
    // (columns joined by '|', NULL as "null").
    static QStringList query(const QString& sql)
    {
        QStringList out;
        QSqlQuery q(direct);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            out << cols.join(u'|');
        }
        return out;
    }

    static remote::Answer call(ServerSession& s, RequestKind kind, const QString& cls, const QString& method,
                               const QList<Value>& params = {})
    {
        Request r;
        r.kind = kind;
        r.id = 5;
        r.className = cls;
        r.method = method;
        r.params = params;
        return dispatch(s, r).answer;
    }

    static DataPacket getData(ServerSession& s, const QString& cls, const QString& dsp, const QString& commandText = {},
                              const Params& params = {})
    {
        const remote::Answer a = call(s, RequestKind::Provider, cls, dsp + QStringLiteral(".GetData"),
                                      {Value::text(commandText), Value::params(params)});
        EXPECT_TRUE(a.ok) << a.message.toStdString();
        return a.ok && !a.results.isEmpty() ? a.results[0].toPacket() : DataPacket();
    }

    static QStringList fetchParams(ServerSession& s, const QString& cls, const QString& dsp, const QString& commandText = {})
    {
        const remote::Answer a = call(s, RequestKind::Provider, cls, dsp + QStringLiteral(".FetchParams"),
                                      {Value::text(commandText)});
        EXPECT_TRUE(a.ok) << a.message.toStdString();
        QStringList names;
        if (a.ok && !a.results.isEmpty()) {
            const Params params = a.results[0].toParams();
            for (const Param& p : params.items()) {
                EXPECT_EQ(p.type, FieldType::Unknown);
                names << p.name;
            }
        }
        return names;
    }

    static ApplyResult apply(ServerSession& s, const QString& cls, const QString& dsp, const Delta& delta, int maxErrors,
                             const Value& owner = Value::null())
    {
        const remote::Answer a = call(s, RequestKind::Provider, cls, dsp + QStringLiteral(".ApplyUpdates"),
                                      {Value::delta(delta), Value::int32(maxErrors), owner});
        EXPECT_TRUE(a.ok) << a.message.toStdString();
        return a.ok && !a.results.isEmpty() ? remote::decodeApplyResult(a.results[0].toBytes()) : ApplyResult{false, {}};
    }

    QString setSql(ServerSession& s, const QString& cls, const QString& method, const QList<Value>& params)
    {
        const remote::Answer a = call(s, RequestKind::Method, cls, method, params);
        if (a.ok) {
            EXPECT_EQ(a.results, QList<Value>{Value::boolean(true)});
        }
        return a.ok ? QString() : a.message;
    }

    // The items as GetData gives them, to build deltas from.
    DataPacket itens(const QString& commandText = QStringLiteral("SELECT I.*, G.descricao AS Dsc_Grupo FROM prov_itens I"
                                                                 " LEFT JOIN prov_grupos G ON G.id_grupo = I.ID_Grupo"
                                                                 " ORDER BY I.ID_Item"))
    {
        return getData(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), commandText);
    }

    static Row withValues(const QList<FieldDef>& fields, Row row, const QVariantMap& values)
    {
        row.resize(fields.size());
        for (auto it = values.begin(); it != values.end(); ++it) {
            const int i = [&] {
                for (int f = 0; f < fields.size(); ++f)
                    if (fields[f].name.compare(it.key(), Qt::CaseInsensitive) == 0)
                        return f;
                return -1;
            }();
            EXPECT_GE(i, 0) << it.key().toStdString();
            if (i >= 0)
                row[i] = it.value();
        }
        return row;
    }

    static DeltaRow inserted(const QList<FieldDef>& fields, const QVariantMap& values)
    {
        return DeltaRow{RowState::Inserted, {}, withValues(fields, Row(), values)};
    }
    static DeltaRow modified(const QList<FieldDef>& fields, const Row& old, const QVariantMap& changes)
    {
        return DeltaRow{RowState::Modified, old, withValues(fields, old, changes)};
    }
    static DeltaRow deleted(const Row& old) { return DeltaRow{RowState::Deleted, old, {}}; }

    static inline QString dbName;
    static inline QSqlDatabase direct;
    static inline Registry* registry = nullptr;
    static inline ServerServices* services = nullptr;
    std::unique_ptr<ServerSession> session;
};

TEST_F(ProviderTest, GetDataBindsParametersByNameOrPositionAndFlagsTheFields)
{
    Params byName;
    byName.add(QStringLiteral("id_item"), FieldType::Integer, 1);
    DataPacket p = getData(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), {}, byName);
    ASSERT_EQ(p.rows.size(), size_t(1));
    EXPECT_EQ(p.rows[0][p.fieldIndex(QStringLiteral("Descricao"))], QStringLiteral("Primeiro"));
    EXPECT_EQ(p.rows[0][p.fieldIndex(QStringLiteral("Dsc_Grupo"))], QStringLiteral("Grupo Um"));

    const struct {
        const char* field;
        quint8 flags;
    } flags[] = {
        {"ID_Item", pfInKey | pfInUpdate | pfInWhere},
        {"Descricao", pfInUpdate | pfInWhere},
        {"Valor", pfInUpdate | pfInWhere},
        {"Observacao", 0}, // read-only by the provider
        {"Dsc_Grupo", 0},  // joined: shown, never written
        {"Chave", 0},      // computed by the database
    };
    // The first GetData reads the update table from the catalogue; the
    // session keeps it, and the next ones (after another provider's table)
    // flag the fields the same way.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            EXPECT_EQ(int(getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspComposto"))
                              .fields.value(0).providerFlags),
                      pfInKey | pfInUpdate | pfInWhere);
            p = getData(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), {}, byName);
        }
        for (const auto& f : flags) {
            SCOPED_TRACE(f.field);
            const int i = p.fieldIndex(QString::fromLatin1(f.field));
            ASSERT_GE(i, 0);
            EXPECT_EQ(int(p.fields[i].providerFlags), int(f.flags));
        }
    }
    EXPECT_EQ(p.fields[p.fieldIndex(QStringLiteral("Descricao"))].size, 30);

    // A parameter the statement does not name binds by position ("-1", as the
    // forms open a dataset empty, reads as the integer key).
    Params byPosition;
    byPosition.add(QString(), FieldType::String, QStringLiteral("-1"));
    p = getData(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), {}, byPosition);
    EXPECT_EQ(p.rows.size(), size_t(0));
    EXPECT_GT(p.fields.size(), 0);
    byPosition[0].value = QStringLiteral("2");
    EXPECT_EQ(getData(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), {}, byPosition).rows.size(),
              size_t(1));

    // The client's command text, its parameters, and one left unset (NULL).
    Params uf;
    uf.add(QStringLiteral("UF"), FieldType::String, QStringLiteral("SP"));
    const QString text = QStringLiteral("SELECT ID_Item FROM prov_itens WHERE UF = :UF OR ID_Grupo = :Grupo ORDER BY ID_Item");
    p = getData(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), text, uf);
    ASSERT_EQ(p.rows.size(), size_t(2));
    EXPECT_EQ(p.rows[0][0], 1);
    EXPECT_EQ(p.rows[1][0], 3);
}

TEST_F(ProviderTest, FetchParamsListsTheStatementsParametersInOrder)
{
    EXPECT_EQ(fetchParams(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida")),
              QStringList{QStringLiteral("ID_Item")});
    EXPECT_EQ(fetchParams(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"),
                          QStringLiteral("SELECT * FROM prov_itens WHERE UF = :UF AND Valor > :Minimo::numeric"
                                         " AND Descricao <> ':x' OR UF = :uf")),
              (QStringList{QStringLiteral("UF"), QStringLiteral("Minimo")}));
}

TEST_F(ProviderTest, CommandTextIsRefusedByAProviderThatDoesNotTakeIt)
{
    const remote::Answer a = call(*session, RequestKind::Provider, QStringLiteral("TTesteProvedor"),
                                  QStringLiteral("DspSomenteLeitura.GetData"),
                                  {Value::text(QStringLiteral("SELECT 1")), Value::null()});
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.message, QStringLiteral("O provedor DspSomenteLeitura não aceita texto de comando"));
    EXPECT_EQ(getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspSomenteLeitura")).rows.size(), size_t(3));
}

// A command text is one statement that only reads: a text of several is
// refused before any of it runs, with or without parameters, whatever the
// second one is.
TEST_F(ProviderTest, ACommandTextOfSeveralStatementsIsRefusedBeforeAnyRuns)
{
    auto setting = [&] {
        return pgExec(session->connection(DbRole::Reader), QStringLiteral("SELECT current_setting('application_name')"))
            .text(0, 0);
    };
    const QString before = setting();
    Params uf;
    uf.add(QStringLiteral("UF"), FieldType::String, QStringLiteral("SP"));
    const struct {
        const char* second;
        const char* message;
    } seconds[] = {
        {"SELECT 2", "INIComando SQL recusado para o provedor DspUni_Medida: mais de um comandoFIM"},
        {"SELECT set_config('application_name', 'invadido', false)", "INIFunção não permitida: set_configFIM"},
        {"UPDATE prov_itens SET Descricao = 'invadido'", "INIComando não permitido em uma consulta: UPDATEFIM"},
    };
    for (const Params& params : {Params(), uf}) {
        for (const auto& second : seconds) {
            SCOPED_TRACE(second.second);
            const QString text = params.count() ? QStringLiteral("SELECT ID_Item FROM prov_itens WHERE UF = :UF; ")
                                                : QStringLiteral("SELECT ID_Item FROM prov_itens; ");
            const remote::Answer a = call(*session, RequestKind::Provider, QStringLiteral("TDMCadastros"),
                                          QStringLiteral("DspUni_Medida.GetData"),
                                          {Value::text(text + QString::fromLatin1(second.second)), Value::params(params)});
            EXPECT_FALSE(a.ok);
            EXPECT_EQ(a.message, QString::fromUtf8(second.message));
        }
    }
    EXPECT_EQ(setting(), before);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM prov_itens WHERE Descricao = 'invadido'")), QStringList{"0"});
}

TEST_F(ProviderTest, ApplyInsertsUpdatesAndDeletesByTheTablesKey)
{
    const DataPacket p = itens();
    ASSERT_EQ(p.rows.size(), size_t(3));
    Delta d;
    d.fields = p.fields;
    d.rows << inserted(p.fields, {{"ID_Item", 4}, {"Descricao", "Quarto"}, {"Valor", QVariant::fromValue(Currency::fromRaw(12345))}})
           << modified(p.fields, p.rows[0], {{"Descricao", "Primeiro alterado"}, {"ID_Grupo", 2}})
           << deleted(p.rows[2]);
    const ApplyResult r = apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0);
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.errorCount(), 0) << (r.errors.isEmpty() ? "" : r.errors[0].message.toStdString());
    // UF of the new row was NULL, so the column's default applies.
    EXPECT_EQ(query(QStringLiteral("SELECT ID_Item, Descricao, UF, Valor::text, ID_Grupo FROM prov_itens ORDER BY ID_Item")),
              (QStringList{QStringLiteral("1|Primeiro alterado|SP|10.50|2"), QStringLiteral("2|Segundo|RJ|null|2"),
                           QStringLiteral("4|Quarto|SP|1.23|null")}));
}

TEST_F(ProviderTest, ApplyFillsTheCreationDateAndTimeOfNewRows)
{
    const DataPacket p = itens();
    Delta d;
    d.fields = p.fields;
    d.rows << inserted(p.fields, {{"ID_Item", 5}, {"Descricao", "Com data"}})
           << inserted(p.fields, {{"ID_Item", 6}, {"Descricao", "Data dada"}, {"Dta_Cad", QDate(2020, 1, 2)},
                                  {"Hora_Cad", QTime(8, 9, 10)}});
    const ApplyResult r = apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0);
    EXPECT_EQ(r.errorCount(), 0);
    EXPECT_EQ(query(QStringLiteral("SELECT Dta_Cad = CURRENT_DATE, abs(extract(epoch FROM LOCALTIME(0) - Hora_Cad)) < 5,"
                                   " extract(microseconds FROM Hora_Cad)::int % 1000000 FROM prov_itens WHERE ID_Item = 5")),
              QStringList{QStringLiteral("true|true|0")});
    EXPECT_EQ(query(QStringLiteral("SELECT Dta_Cad::text, Hora_Cad::text FROM prov_itens WHERE ID_Item = 6")),
              QStringList{QStringLiteral("2020-01-02|08:09:10")});
}

TEST_F(ProviderTest, ApplyNeverWritesDisplayOnlyOrReadOnlyColumns)
{
    const DataPacket p = itens();
    Delta d;
    d.fields = p.fields;
    d.rows << modified(p.fields, p.rows[0], {{"Dsc_Grupo", "Outro nome"}, {"Observacao", "mudou"}, {"Valor", 1}});
    const ApplyResult r = apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0);
    EXPECT_EQ(r.errorCount(), 0);
    EXPECT_EQ(query(QStringLiteral("SELECT Valor::text, Observacao FROM prov_itens WHERE ID_Item = 1")),
              QStringList{QStringLiteral("1.00|obs 1")});
    EXPECT_EQ(query(QStringLiteral("SELECT descricao FROM prov_grupos WHERE id_grupo = 1")),
              QStringList{QStringLiteral("Grupo Um")});

    // A joined column named like a column of the update table is not written
    // either.
    const DataPacket joined = itens(QStringLiteral("SELECT I.ID_Item, G.descricao FROM prov_itens I"
                                                   " JOIN prov_grupos G ON G.id_grupo = I.ID_Grupo WHERE I.ID_Item = 2"));
    ASSERT_EQ(joined.rows.size(), size_t(1));
    EXPECT_EQ(int(joined.fields[1].providerFlags), 0);
    d.fields = joined.fields;
    d.rows = {modified(joined.fields, joined.rows[0], {{"descricao", "Não grava"}})};
    EXPECT_EQ(apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0).errorCount(), 0);
    EXPECT_EQ(query(QStringLiteral("SELECT Descricao FROM prov_itens WHERE ID_Item = 2")), QStringList{QStringLiteral("Segundo")});
}

// The provider's own list of read-only fields decides, whatever the client
// says: a delta from a modified or outdated client that marks such a column
// as writable (the flags GetData cleared, set again) writes nothing to it,
// also when the session already keeps the table from its GetData. Nor is a
// column the database computes written (it would refuse the whole row).
TEST_F(ProviderTest, ApplyRefusesAReadOnlyColumnTheDeltaMarksWritable)
{
    const DataPacket p = itens();
    Delta d;
    d.fields = p.fields;
    for (const char* campo : {"Observacao", "Chave"}) {
        const int i = p.fieldIndex(QString::fromLatin1(campo));
        ASSERT_GE(i, 0) << campo;
        ASSERT_EQ(int(d.fields[i].providerFlags), 0) << campo;
        d.fields[i].providerFlags = pfInUpdate | pfInWhere;
    }
    d.rows << modified(p.fields, p.rows[0],
                       {{"Observacao", "escrita pelo cliente"}, {"Chave", "escrita"}, {"Valor", 7}})
           << inserted(p.fields,
                       {{"ID_Item", 9}, {"Descricao", "Nono"}, {"Observacao", "nova escrita"}, {"Chave", "escrita"}});
    const ApplyResult r = apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0);
    EXPECT_EQ(r.errorCount(), 0) << (r.errors.isEmpty() ? "" : r.errors[0].message.toStdString());
    EXPECT_EQ(query(QStringLiteral("SELECT ID_Item, Valor::text, Observacao, Chave FROM prov_itens"
                                   " WHERE ID_Item IN (1, 9) ORDER BY ID_Item")),
              (QStringList{QStringLiteral("1|7.00|obs 1|primeiro"), QStringLiteral("9|null|null|nono")}));
}

TEST_F(ProviderTest, MaxErrorsDecidesBetweenRollingBackAndGoingOn)
{
    const DataPacket p = itens();
    Delta d;
    d.fields = p.fields;
    // A client with persistent fields sends its own spelling of the names.
    d.fields[p.fieldIndex(QStringLiteral("Descricao"))].name = QStringLiteral("Descricao");
    d.rows << inserted(p.fields, {{"ID_Item", 7}, {"Descricao", "Bom"}})
           << inserted(p.fields, {{"ID_Item", 1}, {"Descricao", "Chave repetida"}})
           << modified(p.fields, p.rows[1], {{"Descricao", "Bom também"}})
           << inserted(p.fields, {{"ID_Item", 8}}); // Descricao is required

    const struct {
        const char* name;
        int maxErrors;
        bool committed;
        int errors;
        QStringList rows;
    } cases[] = {
        {"first error rolls back", 0, false, 1, {"1|Primeiro", "2|Segundo", "3|Terceiro"}},
        {"more errors than allowed roll back", 1, false, 2, {"1|Primeiro", "2|Segundo", "3|Terceiro"}},
        {"every row that can be written", -1, true, 2, {"1|Primeiro", "2|Bom também", "3|Terceiro", "7|Bom"}},
        {"errors within the allowance", 2, true, 2, {"1|Primeiro", "2|Bom também", "3|Terceiro", "7|Bom"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM prov_itens WHERE ID_Item > 3; UPDATE prov_itens SET Descricao = 'Segundo' WHERE ID_Item = 2"));
        const ApplyResult r = apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, c.maxErrors);
        EXPECT_EQ(r.committed, c.committed);
        ASSERT_EQ(r.errorCount(), c.errors);
        EXPECT_EQ(r.errors[0].row, 1);
        EXPECT_TRUE(r.errors[0].message.startsWith(
            QStringLiteral("Violação de chave primária ou única \"prov_itens_pkey\" na tabela \"prov_itens\".")))
            << r.errors[0].message.toStdString();
        if (c.errors > 1) {
            EXPECT_EQ(r.errors[1].row, 3);
            EXPECT_EQ(r.errors[1].message,
                      QStringLiteral("Valor obrigatório não informado: coluna Descricao, tabela prov_itens"));
        }
        EXPECT_EQ(query(QStringLiteral("SELECT ID_Item, Descricao FROM prov_itens ORDER BY ID_Item")), c.rows);
    }
}

TEST_F(ProviderTest, ARowChangedByAnotherUserIsNotFound)
{
    const DataPacket p = itens();
    exec(QStringLiteral("DELETE FROM prov_itens WHERE ID_Item = 3"));
    Delta d;
    d.fields = p.fields;
    d.rows << modified(p.fields, p.rows[2], {{"Descricao", "Alterado"}});
    const ApplyResult r = apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0);
    EXPECT_FALSE(r.committed);
    ASSERT_EQ(r.errorCount(), 1);
    const QString alterado = QStringLiteral("INIO registro foi alterado ou excluído por outro usuário. Feche e abra o"
                                            " cadastro novamente.FIM");
    EXPECT_EQ(r.errors[0].message, alterado);

    d.rows = {deleted(p.rows[2])};
    EXPECT_EQ(apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, -1).errors.value(0).message,
              alterado);
}

// Two sessions read the same rows before either saves.
TEST_F(ProviderTest, AColumnTwoUsersChangeAtOnceIsRefusedToTheSecondWhileOtherColumnsMerge)
{
    const std::unique_ptr<ServerSession> outra = openSession(12);
    const DataPacket aqui = itens();
    const DataPacket la = getData(*outra, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"),
                                  QStringLiteral("SELECT I.*, G.descricao AS Dsc_Grupo FROM prov_itens I"
                                                 " LEFT JOIN prov_grupos G ON G.id_grupo = I.ID_Grupo ORDER BY I.ID_Item"));
    const QString alterado = QStringLiteral("INIO registro foi alterado ou excluído por outro usuário. Feche e abra o"
                                            " cadastro novamente.FIM");
    const auto grava = [](ServerSession& s, const DataPacket& p, const DeltaRow& row) {
        Delta d;
        d.fields = p.fields;
        d.rows << row;
        return apply(s, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0);
    };

    // The description: the first save stays, the second is refused.
    const DeltaRow primeira = modified(aqui.fields, aqui.rows[0], {{"Descricao", "Da estação A"}});
    EXPECT_TRUE(grava(*session, aqui, primeira).committed);
    ApplyResult r = grava(*outra, la, modified(la.fields, la.rows[0], {{"Descricao", "Da estação B"}}));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.errors.value(0).message, alterado);
    // Another column of the same row, read before A saved: both stay.
    EXPECT_TRUE(grava(*outra, la, modified(la.fields, la.rows[0], {{"Valor", QVariant::fromValue(Currency::fromRaw(990000))}}))
                    .committed);
    EXPECT_EQ(query(QStringLiteral("SELECT Descricao, CAST(Valor AS text) FROM prov_itens WHERE ID_Item = 1")),
              QStringList{QStringLiteral("Da estação A|99.00")});
    // A's second save of his own row, from what he sent.
    EXPECT_TRUE(grava(*session, aqui, modified(aqui.fields, primeira.newValues, {{"Descricao", "De novo A"}})).committed);
    EXPECT_EQ(query(QStringLiteral("SELECT Descricao, CAST(Valor AS text) FROM prov_itens WHERE ID_Item = 1")),
              QStringList{QStringLiteral("De novo A|99.00")});

    // A column both found empty, and a deleted row.
    EXPECT_TRUE(grava(*session, aqui, modified(aqui.fields, aqui.rows[1], {{"Valor", QVariant::fromValue(Currency::fromRaw(50000))}}))
                    .committed);
    r = grava(*outra, la, modified(la.fields, la.rows[1], {{"Valor", QVariant::fromValue(Currency::fromRaw(60000))}}));
    EXPECT_EQ(r.errors.value(0).message, alterado);
    exec(QStringLiteral("DELETE FROM prov_itens WHERE ID_Item = 3"));
    EXPECT_EQ(grava(*outra, la, modified(la.fields, la.rows[2], {{"UF", "MG"}})).errors.value(0).message, alterado);
    EXPECT_EQ(query(QStringLiteral("SELECT ID_Item, CAST(Valor AS text) FROM prov_itens ORDER BY ID_Item")),
              (QStringList{QStringLiteral("1|99.00"), QStringLiteral("2|5.00")}));
}

// What the server stored in place of what the client sent comes back, so
// that the client's next save of the row compares with what is stored.
TEST_F(ProviderTest, WhatTheServerStoresInPlaceOfWhatWasSentComesBackForTheNextSave)
{
    const DataPacket p = itens();
    Delta d;
    d.fields = p.fields;
    d.rows << inserted(p.fields, {{"ID_Item", 7}, {"Descricao", "Novo"}});
    ApplyResult r = apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0);
    ASSERT_TRUE(r.committed);
    ASSERT_EQ(r.storedRows, QList<int>{0});
    const Row guardado = r.stored.rows.value(0).newValues;
    const auto valor = [&](const char* campo) { return guardado.value(r.stored.fields.indexOf(
                                                    *std::find_if(r.stored.fields.begin(), r.stored.fields.end(),
                                                                  [&](const FieldDef& f) {
                                                                      return f.name.compare(QLatin1String(campo),
                                                                                            Qt::CaseInsensitive) == 0;
                                                                  }))); };
    EXPECT_EQ(valor("UF"), QVariant(QStringLiteral("SP"))); // the column's default
    EXPECT_EQ(valor("Dta_Cad").toDate(), QDate::currentDate());
    EXPECT_TRUE(valor("Hora_Cad").toTime().isValid());
    // The client's row as it holds it after the apply: the UF changed from
    // the stored one is no conflict.
    d.rows = {modified(p.fields, guardado, {{"UF", "RJ"}})};
    EXPECT_TRUE(apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0).committed);
    EXPECT_EQ(query(QStringLiteral("SELECT UF FROM prov_itens WHERE ID_Item = 7")), QStringList{QStringLiteral("RJ")});
    // A row stored as sent comes back with nothing.
    d.rows = {modified(p.fields, withValues(p.fields, guardado, {{"UF", "RJ"}}), {{"UF", "SP"}})};
    r = apply(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), d, 0);
    EXPECT_TRUE(r.committed);
    EXPECT_TRUE(r.storedRows.isEmpty());

    // A value a rule changed (upper case with "M;"): the next change of it
    // starts from the stored one.
    const DataPacket vazio = getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspComposto"));
    d.fields = vazio.fields;
    d.rows = {inserted(d.fields, {{"a", 5}, {"b", 5}, {"nome", "abc"}})};
    r = apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspComposto"), d, 0, Value::text("M;"));
    ASSERT_EQ(r.storedRows, QList<int>{0});
    EXPECT_EQ(r.stored.rows[0].newValues.value(2), QVariant(QStringLiteral("ABC")));
    d.rows = {modified(d.fields, r.stored.rows[0].newValues, {{"nome", "def"}})};
    r = apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspComposto"), d, 0, Value::text("M;"));
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(query(QStringLiteral("SELECT nome FROM prov_composto WHERE a = 5")), QStringList{QStringLiteral("DEF")});

    // A secret column never comes back, nor is it compared: its stored value
    // never reached the client.
    const DataPacket certs = getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspCertificados"),
                                     {}, [] { Params ps; ps.add(QStringLiteral("ID_Cert"), FieldType::Integer, 1); return ps; }());
    d.fields = certs.fields;
    d.rows = {inserted(d.fields, {{"ID_Cert", 1}, {"Descricao", "A1"}, {"Senha", "segredo"}})};
    r = apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspCertificados"), d, 0);
    ASSERT_TRUE(r.committed);
    for (const FieldDef& f : r.stored.fields)
        EXPECT_NE(f.name.toLower(), QStringLiteral("senha"));
    const DataPacket cert = getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspCertificados"),
                                    {}, [] { Params ps; ps.add(QStringLiteral("ID_Cert"), FieldType::Integer, 1); return ps; }());
    ASSERT_EQ(cert.rows.size(), 1u);
    d.rows = {modified(d.fields, cert.rows[0], {{"Senha", "outro segredo"}})};
    EXPECT_TRUE(apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspCertificados"), d, 0).committed);
}

// Values a packet holds less precisely than PostgreSQL (microseconds, six
// decimals, a real) or as text (json, a point) match what is stored.
TEST_F(ProviderTest, AValueAsThePacketCarriesItMatchesTheStoredOne)
{
    exec(QStringLiteral("INSERT INTO prov_tipos VALUES (1, '2026-05-04 03:02:01.123456', '10:11:12.987654', 1.2345678,"
                        " 0.1, '{\"b\": 1, \"a\": [1, 2]}', '(1.5,2)', 'texto')"));
    Params id;
    id.add(QStringLiteral("ID"), FieldType::Integer, 1);
    const DataPacket p = getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspTipos"), {}, id);
    ASSERT_EQ(p.rows.size(), 1u);
    Delta d;
    d.fields = p.fields;
    d.rows = {modified(p.fields, p.rows[0],
                       {{"Momento", makeDateTime(QDate(2026, 5, 5), QTime(1, 2, 3))}, {"Hora", QTime(9, 8, 7)},
                        {"Taxa", QVariant::fromValue(Currency::fromRaw(20000))}, {"Peso", 0.25},
                        {"Dados", "{\"c\": 3}"}, {"Ponto", "(3,4)"}, {"Nota", "outro"}})};
    const ApplyResult r = apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspTipos"), d, 0);
    EXPECT_TRUE(r.committed) << r.errors.value(0).message.toStdString();
    EXPECT_EQ(query(QStringLiteral("SELECT Momento::text, Hora::text, Taxa::text, Peso::text, Dados::text, Ponto::text,"
                                   " Nota FROM prov_tipos")),
              QStringList{QStringLiteral("2026-05-05 01:02:03|09:08:07|2.000000|0.25|{\"c\": 3}|(3,4)|outro")});
    // Each of them read before that save and changed to a third value is
    // refused; the value already stored, sent again, overwrites nothing.
    const QList<std::pair<const char*, QVariant>> terceiros = {
        {"Momento", makeDateTime(QDate(2026, 5, 6), QTime(1, 2, 3))}, {"Hora", QTime(9, 8, 6)},
        {"Taxa", QVariant::fromValue(Currency::fromRaw(30000))}, {"Peso", 0.5},
        {"Dados", "{\"d\": 4}"}, {"Ponto", "(5,6)"}};
    for (const auto& [campo, terceiro] : terceiros) {
        SCOPED_TRACE(campo);
        const int i = p.fieldIndex(QString::fromLatin1(campo));
        DeltaRow row{RowState::Modified, p.rows[0], p.rows[0]};
        row.newValues[i] = d.rows[0].newValues[i];
        EXPECT_TRUE(apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspTipos"), Delta{p.fields, {row}}, 0)
                        .committed);
        row.newValues[i] = terceiro;
        const Delta outro{p.fields, {row}};
        EXPECT_FALSE(apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspTipos"), outro, 0).committed);
    }
}

// A column that stores the value rounded (money beyond its two decimals, a
// moment or a time with milliseconds): the update's answer gives back what
// was stored, and the next change of it in the same dataset, which holds
// that answer, is no other user's change.
TEST_F(ProviderTest, ARoundedValueSavedTwiceInOneDatasetIsNoOtherUsersChange)
{
    exec(QStringLiteral("INSERT INTO prov_arredonda VALUES (1, 10, '2026-05-04 08:00:00', '08:00:00')"));
    Params id;
    id.add(QStringLiteral("ID"), FieldType::Integer, 1);
    const DataPacket p = getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspArredonda"), {}, id);
    ASSERT_EQ(p.rows.size(), 1u);
    // The dataset's row: what it sent, then what the server stored in its place.
    Row linha = p.rows[0];
    const auto salva = [&](const QVariantMap& mudancas) {
        const Delta d{p.fields, {modified(p.fields, linha, mudancas)}};
        const ApplyResult r = apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspArredonda"), d, 0);
        if (!r.committed)
            return r;
        linha = d.rows[0].newValues;
        for (qsizetype k = 0; k < r.storedRows.size(); ++k) {
            for (qsizetype j = 0; j < r.stored.fields.size(); ++j)
                linha[p.fieldIndex(r.stored.fields[j].name)] = r.stored.rows[k].newValues.value(j);
        }
        return r;
    };
    const QString arredondado = QStringLiteral("SELECT Valor::text || '|' || Momento::text || '|' || Hora::text"
                                               " FROM prov_arredonda");
    ApplyResult r = salva({{"Valor", QVariant::fromValue(Currency::fromRaw(100050))},
                           {"Momento", makeDateTime(QDate(2026, 5, 5), QTime(9, 30, 15, 678))},
                           {"Hora", QTime(9, 30, 15, 678)}});
    ASSERT_TRUE(r.committed) << r.errors.value(0).message.toStdString();
    EXPECT_EQ(query(arredondado), QStringList{QStringLiteral("10.01|2026-05-05 09:30:16|09:30:16")});
    EXPECT_EQ(r.storedRows, QList<int>{0}) << "the stored values come back";

    r = salva({{"Valor", QVariant::fromValue(Currency::fromRaw(120000))},
               {"Momento", makeDateTime(QDate(2026, 5, 6), QTime(10, 0))},
               {"Hora", QTime(10, 0)}});
    EXPECT_TRUE(r.committed) << r.errors.value(0).message.toStdString();
    EXPECT_EQ(query(arredondado), QStringList{QStringLiteral("12.00|2026-05-06 10:00:00|10:00:00")});
    EXPECT_TRUE(r.storedRows.isEmpty()) << "stored as sent: nothing comes back";
}

TEST_F(ProviderTest, KeyFieldsAndHooksWithTheOwnerData)
{
    const DataPacket empty = getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspComposto"));
    ASSERT_EQ(empty.fields.size(), 3);
    EXPECT_EQ(int(empty.fields[0].providerFlags), pfInKey | pfInUpdate | pfInWhere);
    EXPECT_EQ(int(empty.fields[2].providerFlags), pfInUpdate | pfInWhere);

    Delta d;
    d.fields = empty.fields;
    d.rows << inserted(d.fields, {{"a", 1}, {"b", 1}, {"nome", "um"}}) << inserted(d.fields, {{"a", 1}, {"b", 2}, {"nome", "dois"}})
           << inserted(d.fields, {{"a", 2}, {"b", 1}, {"nome", "recusado"}});
    ApplyResult r = apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspComposto"), d, -1, Value::text("M;"));
    ASSERT_EQ(r.errorCount(), 1);
    EXPECT_EQ(r.errors[0].row, 2);
    EXPECT_EQ(r.errors[0].message, QStringLiteral("INIRecusado pelo servidorFIM"));
    EXPECT_EQ(query(QStringLiteral("SELECT a, b, nome FROM prov_composto ORDER BY a, b")),
              (QStringList{QStringLiteral("1|1|UM"), QStringLiteral("1|2|DOIS")}));

    // Rows found by both key fields; the owner data reaches the hooks as sent.
    const DataPacket rows = getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspComposto"));
    d.rows = {modified(d.fields, rows.rows[1], {{"nome", "segundo"}}), deleted(rows.rows[0])};
    r = apply(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspComposto"), d, 0);
    EXPECT_EQ(r.errorCount(), 0);
    EXPECT_EQ(query(QStringLiteral("SELECT a, b, nome FROM prov_composto")), QStringList{QStringLiteral("1|2|segundo")});
    EXPECT_EQ(query(QStringLiteral("SELECT texto FROM prov_log ORDER BY texto")),
              (QStringList{QStringLiteral("M;|3"), QStringLiteral("null|2")}));
}

// --- SetSQL methods -------------------------------------------------------------------------

TEST_F(ProviderTest, SetSqlPointsTheProviderForTheCallingSessionOnly)
{
    const QString error = setSql(*session, QStringLiteral("TDMCadastros"), QStringLiteral("SetSQLCadastros"),
                                 {Value::int16(9), Value::text(QStringLiteral("I.UF = :UF ORDER BY I.ID_Item DESC"))});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(fetchParams(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida")),
              QStringList{QStringLiteral("UF")});
    Params uf;
    uf.add(QStringLiteral("UF"), FieldType::String, QStringLiteral("SP"));
    const DataPacket mine = getData(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida"), {}, uf);
    ASSERT_EQ(mine.rows.size(), size_t(2));
    EXPECT_EQ(mine.rows[0][mine.fieldIndex(QStringLiteral("ID_Item"))], 3);
    EXPECT_EQ(mine.rows[0][mine.fieldIndex(QStringLiteral("Dsc_Grupo"))], QVariant());

    const std::unique_ptr<ServerSession> other = openSession(12);
    EXPECT_EQ(fetchParams(*other, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida")),
              QStringList{QStringLiteral("ID_Item")});

    // The join text goes between the provider's SELECT and the condition.
    const QString joined = setSql(*other, QStringLiteral("TDMClientes"), QStringLiteral("SetSQLClientes"),
                                  {Value::int16(24), Value::text(QStringLiteral("G.descricao LIKE :Grupo ORDER BY I.ID_Item")),
                                   Value::text(QStringLiteral("INNER JOIN prov_grupos G ON G.id_grupo = I.ID_Grupo"))});
    ASSERT_TRUE(joined.isEmpty()) << joined.toStdString();
    Params grupo;
    grupo.add(QStringLiteral("Grupo"), FieldType::String, QStringLiteral("%Dois"));
    const DataPacket clientes = getData(*other, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), {}, grupo);
    ASSERT_EQ(clientes.rows.size(), size_t(1));
    EXPECT_EQ(clientes.rows[0][0], 2);
    // Older clients send no join text.
    EXPECT_TRUE(setSql(*other, QStringLiteral("TDMClientes"), QStringLiteral("SetSQLClientes"),
                       {Value::int16(24), Value::text(QStringLiteral("I.ID_Item = :ID_Item"))}).isEmpty());
    EXPECT_EQ(fetchParams(*other, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes")),
              QStringList{QStringLiteral("ID_Item")});
}

TEST_F(ProviderTest, SetSqlProdutosPutsTheCompanyAndPriceTableInTheStatement)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "without the price table" : "with the price table");
        QList<Value> params{Value::int16(7)};
        if (!older)
            params << Value::int16(3);
        params << Value::int16(4) << Value::text(QStringLiteral("I.ID_Item = :ID_Item"));
        ASSERT_EQ(setSql(*session, QStringLiteral("TDMProdutos"), QStringLiteral("SetSQLProdutos"), params), QString());
        EXPECT_EQ(fetchParams(*session, QStringLiteral("TDMProdutos"), QStringLiteral("DspProdutos")),
                  QStringList{QStringLiteral("ID_Item")});
        Params id;
        id.add(QStringLiteral("ID_Item"), FieldType::Integer, 2);
        const DataPacket p = getData(*session, QStringLiteral("TDMProdutos"), QStringLiteral("DspProdutos"), {}, id);
        ASSERT_EQ(p.rows.size(), size_t(1));
        EXPECT_EQ(p.rows[0], (Row{2, 7, older ? 1 : 3, QStringLiteral(":ID_Empresa")}));
    }
}

TEST_F(ProviderTest, SetSqlRefusesWhatIsNotOneConditionAndNamesMissingProviders)
{
    const struct {
        const char* name;
        const char* method;
        QList<Value> params;
        const char* message;
    } cases[] = {
        {"second statement", "SetSQLCadastros", {Value::int16(9), Value::text(QStringLiteral("1 = 1; SELECT 2"))},
         "INIComando SQL recusado para o provedor DspUni_Medida: mais de um comandoFIM"},
        {"second statement that writes", "SetSQLCadastros",
         {Value::int16(9), Value::text(QStringLiteral("1 = 1; DELETE FROM prov_itens"))},
         "INIComando não permitido em uma consulta: DELETEFIM"},
        {"quote opened in the condition", "SetSQLCadastros", {Value::int16(9), Value::text(QStringLiteral("I.UF = 'S"))},
         "INIErro de sintaxe no comando SQL, perto de \"'S\".FIM unterminated quoted string at or near \"'S\""},
        {"dataset the module does not have", "SetSQLCadastros", {Value::int16(99), Value::text(QStringLiteral("1 = 1"))},
         "Provedor não exportado pelo servidor: conjunto de dados 99 de TDMCadastros"},
        {"provider not on this server", "SetSQLCadastros", {Value::int16(10), Value::text(QStringLiteral("1 = 1"))},
         "Provedor não exportado pelo servidor: conjunto de dados 10 de TDMCadastros"},
        {"condition-only module without its provider", "SetSQLCID10", {Value::text(QStringLiteral("1 = 1"))},
         "Provedor não exportado pelo servidor: TDMCID10"},
        {"method still to come", "fImport_MRFuncoes", {},
         "Método TDMClientes.fImport_MRFuncoes ainda não disponível neste servidor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cls = QString::fromLatin1(c.method).startsWith(QLatin1String("SetSQLCID10")) ? QStringLiteral("TDMCID10")
                            : qstrcmp(c.method, "fImport_MRFuncoes") == 0                                  ? QStringLiteral("TDMClientes")
                                                                                                   : QStringLiteral("TDMCadastros");
        EXPECT_EQ(setSql(*session, cls, QString::fromLatin1(c.method), c.params), QString::fromUtf8(c.message));
    }
    // Nothing was set: the provider keeps its own statement.
    EXPECT_EQ(fetchParams(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida")),
              QStringList{QStringLiteral("ID_Item")});
    // A semicolon inside quotes is part of the condition; a comment at its
    // end hides nothing (the whole statement is what is checked).
    EXPECT_EQ(setSql(*session, QStringLiteral("TDMCadastros"), QStringLiteral("SetSQLCadastros"),
                     {Value::int16(9), Value::text(QStringLiteral("I.Descricao <> 'a;b'"))}),
              QString());
    EXPECT_EQ(getData(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida")).rows.size(), size_t(3));
    EXPECT_EQ(setSql(*session, QStringLiteral("TDMCadastros"), QStringLiteral("SetSQLCadastros"),
                     {Value::int16(9), Value::text(QStringLiteral("I.ID_Item = 1 -- ; DELETE FROM prov_itens"))}),
              QString());
    EXPECT_EQ(getData(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida")).rows.size(), size_t(1));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM prov_itens")), QStringList{"3"});
}

TEST_F(ProviderTest, SetSqlDataSetSetsTheStatementOfAModulesProvider)
{
    auto setDataSet = [this](const QString& sql, int module) {
        const remote::Answer a = call(*session, RequestKind::Method, QStringLiteral("TServerMethods"),
                                      QStringLiteral("fSetSQLDataSet"), {Value::text(sql), Value::int16(qint16(module))});
        EXPECT_TRUE(a.ok) << a.message.toStdString();
        return a.results.value(0);
    };
    EXPECT_EQ(setDataSet(QStringLiteral("SELECT ID_Item FROM prov_itens WHERE UF = :UF"), 9), Value::boolean(true));
    EXPECT_EQ(fetchParams(*session, QStringLiteral("TDMCadastros"), QStringLiteral("DspUni_Medida")),
              QStringList{QStringLiteral("UF")});
    EXPECT_EQ(setDataSet(QStringLiteral("SELECT 1"), 13), Value::boolean(false)); // DspMed_Controle: not here
    EXPECT_EQ(setDataSet(QStringLiteral("SELECT 1"), 23), Value::boolean(false)); // no module dataset
}

// A module whose provider keeps a secret: the search refuses it as the
// searched field, and the rows it finds carry it only as the marker.
TEST_F(ProviderTest, AModuleSearchNeverComparesOrSendsAProvidersSecretColumn)
{
    exec(QStringLiteral("INSERT INTO prov_certs VALUES (1, 'Certificado A1', 'selado-abc'), (2, 'Certificado A3', '')"));
    const auto pesquisa = [this](const char* campo, int tipo) {
        return call(*session, RequestKind::Method, QStringLiteral("TServerMethods"), QStringLiteral("fSetPesquisa"),
                    {Value::int16(903), Value::text(QString::fromLatin1(campo)), Value::int16(qint16(tipo)),
                     Value::text(QString()), Value::int32(0)});
    };
    for (const char* campo : {"Senha", "SENHA", "senha"}) {
        SCOPED_TRACE(campo);
        const remote::Answer a = pesquisa(campo, 0);
        EXPECT_FALSE(a.ok);
        EXPECT_TRUE(a.message.contains(QStringLiteral("não pode ser pesquisado"))) << a.message.toStdString();
    }
    const remote::Answer a = pesquisa("Descricao", 1);
    ASSERT_TRUE(a.ok) << a.message.toStdString();
    Params valor;
    valor.add(QStringLiteral("Pesq_Valor"), FieldType::String, QStringLiteral("certificado"));
    const DataPacket p = getData(*session, QStringLiteral("TTesteProvedor"), QStringLiteral("DspCertificados"), {}, valor);
    QStringList senhas;
    for (const Row& r : p.rows)
        senhas << r.value(p.fieldIndex(QStringLiteral("Senha"))).toString();
    EXPECT_EQ(senhas, (QStringList{kMarcaSegredo, QString()}));
}

} // namespace
