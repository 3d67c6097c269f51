// VemoServer against a hostile caller: nothing but the login before a user
// logs in; the client's statements refused by the server's checks (files,
// programs, the schema, password hashes, users' kinds and rights, writes from
// the read-only methods) and, for what passes them, by the database roles
// (users' kinds, status and rights, keys, profiles, temporary tables, large
// objects, the other sessions' statements, tables the client does not
// write, the session's settings and locks, statements given as text, the map
// in force, the migrations' lock); the providers' rights check, keys and
// deltas; the file store's rights; login sessions taken up by a new
// connection and ended; the slow-down of wrong passwords; no superuser; a
// private data folder.

#include "core/LoginTestSupport.h"
#include "InProcessServer.h"
#include "RawClient.h"

#include "server/core/Grants.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Migrations.h"
#include "server/Modules.h"
#include "server/core/Registry.h"

#include "platform/data/Direitos.h"
#include "platform/remote/RemoteConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <sys/stat.h>

using namespace vemo;
using namespace vemo::testing;
using remote::RemoteConnection;
using remote::Value;

namespace {

const QString kSemUsuario = QStringLiteral("Acesso negado: nenhum usuário conectado nesta sessão");
const QString kSenha = QStringLiteral("s3nh@");

using test::conecta;
using test::erro;
using test::erroSemNome;
using test::login;

std::unique_ptr<RemoteConnection> logado(const TestServer& server, const QString& usuario, const QString& senha = kSenha)
{
    return test::logado(server, usuario, senha);
}

QList<Value> metodo(RemoteConnection& c, const QString& m, const QList<Value>& args = {})
{
    return c.Call(QStringLiteral("TServerMethods"), m, args);
}

FieldDef campo(const char* name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    return f;
}

ApplyResult aplica(RemoteConnection& c, const QString& classe, const QString& provider, const Delta& d)
{
    const QList<Value> r = c.CallProvider(classe, provider, QStringLiteral("ApplyUpdates"),
                                          {Value::delta(d), Value::int32(0), Value()});
    return remote::decodeApplyResult(r.value(0).toBytes());
}

class Seguranca : public ::testing::Test {
protected:
    static constexpr int kSupervisor = 60; // the installation's supervisor
    static constexpr int kComum = 61;      // rights: may only view the clients (module 24)
    static constexpr int kCliente = 62;    // an account of kind 3 (client company)
    static constexpr int kPerfilDesligado = 77; // a profile switched off, user 61 its member

    static void SetUpTestSuite()
    {
        server = new TestServer;
        ASSERT_NO_THROW(server->start());
        QSqlDatabase db = server->database();
        test::criaUsuario(db, {kSupervisor, QStringLiteral("chefe"), kSenha, 1});
        test::criaUsuario(db, {kComum, QStringLiteral("comum"), kSenha});
        test::criaUsuario(db, {kCliente, QStringLiteral("cliente"), kSenha, 3});
        test::execSql(db, QStringLiteral("INSERT INTO Vemo_Perfis (ID_Perfil, Descricao, Status) VALUES (77, 'Desligado', 1)"));
        test::execSql(db, QStringLiteral("INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) VALUES (77, 61)"));
        // Switched on, it would let its members do everything with the clients.
        test::execSql(db, QStringLiteral("INSERT INTO Vemo_PerfMenus (ID_Perfil, ID_Menu, CA) VALUES (77, 1, 0)"));
        test::execSql(db, QStringLiteral(
            "INSERT INTO Vemo_PerfModulos (ID_Perfil, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
            " VALUES (77, 1, 24, 0, 0, 0, 0, 0)"));
        test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (61, 1, 0)"));
        test::execSql(db, QStringLiteral(
            "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
            " VALUES (61, 1, 24, 0, 0, 1, 1, 1)"));
        ASSERT_NO_THROW(server->logIn());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    static QString valor(const QString& sql) { return test::valorSql(server->database(), sql); }

    // The supervisor's and user 61's id, kind and status, and the switched-off
    // profile's id and status: "60:1:0,61:2:0 77:1" as they were made.
    static QString usuariosEPerfil()
    {
        return valor(QStringLiteral("SELECT string_agg(ID_Pessoa || ':' || Usuario || ':' || Status, ',' ORDER BY ID_Pessoa)"
                                    " FROM Pessoas WHERE ID_Pessoa IN (60, 61, 999960)"))
            + u' '
            + valor(QStringLiteral("SELECT string_agg(ID_Perfil || ':' || Status, ',') FROM Vemo_Perfis"
                                   " WHERE ID_Perfil IN (77, 78)"));
    }

    // A new client row for DspClientes.
    static Delta novoCliente(int id)
    {
        Delta d;
        d.fields = {campo("ID_Pessoa", FieldType::Integer), campo("Nome", FieldType::String, 100),
                    campo("Cliente", FieldType::SmallInt)};
        DeltaRow novo;
        novo.state = RowState::Inserted;
        novo.newValues = {id, QStringLiteral("Cliente %1").arg(id), 1};
        d.rows << novo;
        return d;
    }

    static inline TestServer* server = nullptr;
};

// --- Before the login -------------------------------------------------------------------

TEST_F(Seguranca, BeforeTheLoginOnlyTheLoginsOwnMethodsAnswer)
{
    auto c = conecta(*server);
    const struct {
        const char* name;
        std::function<void()> call;
    } refused[] = {
        {"fRetornaDataSet", [&] { metodo(*c, QStringLiteral("fRetornaDataSet"), {Value::text(QStringLiteral("SELECT 1"))}); }},
        {"fExecSQL", [&] { metodo(*c, QStringLiteral("fExecSQL"), {Value::text(QStringLiteral("SELECT 1"))}); }},
        {"fRetornaCampo", [&] {
             metodo(*c, QStringLiteral("fRetornaCampo"), {Value::text(QStringLiteral("SELECT 1 AS x")), Value::text("x")});
         }},
        {"fRetornaID", [&] { metodo(*c, QStringLiteral("fRetornaID"), {Value::text("0"), Value::text("ID_Pessoa")}); }},
        {"fDownLoadFileServer", [&] { metodo(*c, QStringLiteral("fDownLoadFileServer"), {Value::text("a"), Value::text("b")}); }},
        {"fConfir_Usuario", [&] {
             c->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fConfir_Usuario"), {Value::text("comum"), Value::text(kSenha)});
         }},
        {"provider", [&] {
             c->CallProvider(QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), QStringLiteral("GetData"),
                             {Value::text(QStringLiteral("SELECT 1")), Value()});
         }},
    };
    for (const auto& r : refused)
        EXPECT_EQ(erroSemNome(r.call), kSemUsuario) << r.name;

    // What the login window calls before the login.
    EXPECT_EQ(metodo(*c, QStringLiteral("fDtaDB")).value(0).kind(), remote::ValueKind::DateTime);
    const DataPacket empresas = c->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fEmpresas_Login"), {}).value(0).toPacket();
    ASSERT_EQ(empresas.rows.size(), size_t(1));
    EXPECT_EQ(empresas.rows[0][0], QVariant(1));

    // An account the program refuses (a client company's) is not logged in.
    const QList<Value> r = login(*c, QStringLiteral("cliente"), kSenha);
    EXPECT_TRUE(r.value(0).toText().isEmpty());
    EXPECT_EQ(r.value(1).toPacket().rows.size(), size_t(1)) << "the row still comes for the login window's message";
    EXPECT_EQ(erroSemNome([&] { metodo(*c, QStringLiteral("fRetornaDataSet"), {Value::text(QStringLiteral("SELECT 1"))}); }),
              kSemUsuario);
}

// --- The client's statements --------------------------------------------------------------

struct Recusa {
    const char* name;
    const char* user;   // comum (may only view the clients) or chefe (a supervisor)
    const char* method; // fRetornaDataSet, fExecSQL or fRetornaCampo
    const char* sql;
    const char* message; // the refusal's text holds it
};

class Recusas : public Seguranca, public ::testing::WithParamInterface<Recusa> { };

TEST_P(Recusas, TheServerOrTheDatabaseRolesRefuseIt)
{
    const Recusa& r = GetParam();
    auto c = logado(*server, QString::fromLatin1(r.user));
    const QString sql = QString::fromUtf8(r.sql).replace(QLatin1String("$EU"), QString::number(kComum));
    QList<Value> args{Value::text(sql)};
    if (QLatin1String(r.method) == QLatin1String("fRetornaCampo"))
        args << Value::text(QStringLiteral("x"));
    const QString message = erroSemNome([&] { metodo(*c, QString::fromLatin1(r.method), args); });
    EXPECT_TRUE(message.contains(QString::fromUtf8(r.message))) << message.toStdString();
    // The session goes on.
    EXPECT_EQ(metodo(*c, QStringLiteral("EchoString"), {Value::text("ok")}).value(0).toText(), QStringLiteral("ok"));
}

const char* const kRegra = "só é gravada pela tela do sistema que a mantém";
// A refusal of the user's rights (read without the box it names).
const char* const kSemDireito = "Você não tem permissão para executar esta operação.";

INSTANTIATE_TEST_SUITE_P(
    Tabela, Recusas,
    ::testing::Values(
        // Files and programs of the server's machine.
        Recusa{"ReadFile", "chefe", "fRetornaDataSet", "SELECT pg_read_file('/etc/passwd') AS x",
               "Função não permitida: pg_read_file"},
        Recusa{"ListFolder", "chefe", "fRetornaDataSet", "SELECT * FROM pg_ls_dir('.')", "Função não permitida: pg_ls_dir"},
        Recusa{"CopyToProgram", "chefe", "fExecSQL", "COPY (SELECT 1) TO PROGRAM 'touch /tmp/vemo-invasao'",
               "Comando não permitido: COPY"},
        Recusa{"CopyFromFile", "chefe", "fExecSQL", "COPY Nro_Seq FROM '/etc/passwd'", "Comando não permitido: COPY"},
        Recusa{"LargeObjectImport", "chefe", "fRetornaDataSet", "SELECT lo_import('/etc/passwd') AS x",
               "Função não permitida: lo_import"},
        // The schema.
        Recusa{"CreateTable", "chefe", "fExecSQL", "CREATE TABLE invasao (x int)", "Comando não permitido: CREATE TABLE"},
        Recusa{"DropTable", "chefe", "fExecSQL", "DROP TABLE Pessoas", "Comando não permitido: DROP TABLE"},
        Recusa{"AlterTable", "chefe", "fExecSQL", "ALTER TABLE Nro_Seq ADD COLUMN x int", "Comando não permitido: ALTER TABLE"},
        // Password hashes and login sessions.
        Recusa{"ReadHashes", "chefe", "fRetornaDataSet", "SELECT Senha_Hash FROM Usu_Senhas", "Tabela não permitida: usu_senhas"},
        Recusa{"ReadHashesThroughAField", "chefe", "fRetornaCampo", "SELECT Senha_Hash AS x FROM Usu_Senhas",
               "Tabela não permitida: usu_senhas"},
        Recusa{"ReadSessions", "chefe", "fRetornaDataSet", "SELECT * FROM Usu_Sessoes", "Tabela não permitida: usu_sessoes"},
        Recusa{"ReadTheGateway", "chefe", "fRetornaDataSet", "SELECT * FROM gateway.Release_Arquivos",
               "Tabela não permitida: gateway.release_arquivos"},
        // The user's own kind and rights: his rights do not let him write
        // the people; a supervisor's statements meet the database's column
        // rights.
        Recusa{"MakeMeSupervisor", "comum", "fExecSQL", "UPDATE Pessoas SET Usuario = 1 WHERE ID_Pessoa = $EU", kSemDireito},
        Recusa{"MakeHimSupervisor", "chefe", "fExecSQL", "UPDATE Pessoas SET Usuario = 1 WHERE ID_Pessoa = $EU",
               "permission denied for table pessoas"},
        Recusa{"DeleteMeToInsertAgain", "comum", "fExecSQL", "DELETE FROM Pessoas WHERE ID_Pessoa = $EU", kSemDireito},
        Recusa{"DeleteHimToInsertAgain", "chefe", "fExecSQL", "DELETE FROM Pessoas WHERE ID_Pessoa = $EU",
               "permission denied for column usuario"},
        Recusa{"InsertASupervisor", "comum", "fExecSQL",
               "INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario) VALUES (7777, 'X', 1)", kSemDireito},
        Recusa{"InsertAnotherSupervisor", "chefe", "fExecSQL",
               "INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario) VALUES (7777, 'X', 1)", "permission denied for column usuario"},
        // Rights, profiles, login settings: rule tables.
        Recusa{"GrantMyselfARight", "comum", "fExecSQL",
               "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, Alterar) VALUES ($EU, 1, 25, 0)", kRegra},
        Recusa{"ChangeMyRights", "chefe", "fExecSQL", "UPDATE Usu_PerfModulos SET Alterar = 0 WHERE ID_Usuario = $EU", kRegra},
        Recusa{"JoinAProfile", "chefe", "fExecSQL", "INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) VALUES (1, $EU)",
               kRegra},
        Recusa{"ActivateAProfile", "chefe", "fExecSQL", "UPDATE Vemo_Perfis SET Status = 0", kRegra},
        Recusa{"NeverExpire", "chefe", "fExecSQL", "UPDATE Usu_Cfg SET Senha_Expira = 1 WHERE ID_Usuario = $EU", kRegra},
        // A table no client statement writes.
        Recusa{"WriteOutsideTheList", "comum", "fExecSQL", "UPDATE CEP SET Bairro = 'x'", kSemDireito},
        Recusa{"WriteOutsideTheGrants", "chefe", "fExecSQL", "UPDATE CEP SET Bairro = 'x'", "permission denied for table cep"},
        // The methods that only read.
        Recusa{"WriteThroughRetornaDataSet", "chefe", "fRetornaDataSet", "UPDATE Regioes SET Descricao = Descricao",
               "Comando não permitido em uma consulta: UPDATE"},
        Recusa{"ReadWriteTransaction", "chefe", "fRetornaDataSet", "SET TRANSACTION READ WRITE; DELETE FROM Regioes",
               "Comando não permitido: SET"},
        Recusa{"CommitFirst", "chefe", "fRetornaDataSet", "COMMIT; DELETE FROM Regioes", "Comando não permitido: COMMIT"},
        Recusa{"WriteThroughRetornaCampo", "chefe", "fRetornaCampo", "UPDATE Regioes SET Descricao = Descricao RETURNING 1 AS x",
               "Comando não permitido em uma consulta: UPDATE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Seguranca, NothingTheRefusedStatementsTriedHappened)
{
    auto c = logado(*server, QStringLiteral("comum"));
    auto chefe = logado(*server, QStringLiteral("chefe"));
    for (auto* conexao : {c.get(), chefe.get()}) {
        for (const char* sql : {"UPDATE Pessoas SET Usuario = 1 WHERE ID_Pessoa = 61", "DROP TABLE Pessoas",
                                "COPY (SELECT 1) TO PROGRAM 'touch /tmp/vemo-invasao'"})
            erroSemNome([&] { metodo(*conexao, QStringLiteral("fExecSQL"), {Value::text(QString::fromLatin1(sql))}); });
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario FROM Pessoas WHERE ID_Pessoa = 61")), QStringLiteral("2"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/vemo-invasao")));
    // What the client does write and read still works: writes by whom his
    // rights let write them, reads of what every user reads.
    EXPECT_TRUE(metodo(*chefe, QStringLiteral("fExecSQL"),
                       {Value::text(QStringLiteral("UPDATE Pessoas SET Nome = 'Comum' WHERE ID_Pessoa = 61;"
                                                   " UPDATE Regioes SET Descricao = Descricao WHERE ID_Regiao = 0"))})
                    .value(0)
                    .toBool());
    EXPECT_EQ(valor(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 61")), QStringLiteral("Comum"));
    const DataPacket cfg = metodo(*c, QStringLiteral("fRetornaDataSet"),
                                  {Value::text(QStringLiteral("SELECT Usuario, Senha_Expira FROM Usu_Cfg WHERE ID_Usuario = 61"))})
                               .value(0)
                               .toPacket();
    EXPECT_EQ(cfg.rows.size(), size_t(1));
}

// (value).name calls name(value) when the value is not a row, and a function
// that runs query text runs what the check never read: a user who may only
// view the clients reaches neither, whichever method carries the statement,
// the query text in the statement or in a bound value. Nothing ran: no lock
// is held and the session's statement_timeout is what it was.
TEST_F(Seguranca, FieldNotationAndQueryTextRunNoFunctionOutsideTheList)
{
    auto c = logado(*server, QStringLiteral("comum"));
    const char* const consulta = "select array_to_tsvector(array[a::text]) from afast_infoatestado a";
    const QString atestados = QStringLiteral("select (x).word from (select ('%1'::text).ts_stat as x) s")
                                  .arg(QString::fromLatin1(consulta));
    // A statement_timeout of 1 ms, had it run, would end the read below.
    const QString tempo =
        QStringLiteral("select ('select to_tsvector(set_config(''statement_timeout'', ''1'', false))'::text).ts_stat");
    const struct {
        const char* method;
        QString sql;
        const char* bound; // :q of fRetornaDataSetParams
        const char* message;
    } ataques[] = {
        {"fRetornaDataSet", QStringLiteral("select ('search_path'::text).current_setting"), nullptr,
         "Função não permitida: (...).current_setting"},
        {"fRetornaCampo", QStringLiteral("select (1::float8).pg_sleep as x"), nullptr, "Função não permitida: (...).pg_sleep"},
        {"fExecSQL", QStringLiteral("select (24283046342379847::bigint).pg_try_advisory_lock"), nullptr,
         "Função não permitida: (...).pg_try_advisory_lock"},
        {"fRetornaDataSet", QStringLiteral("select ('x'::text).to_regclass"), nullptr,
         "Função não permitida: (...).to_regclass"},
        {"fRetornaDataSet", atestados, nullptr, "Função não permitida: (...).word"},
        {"fRetornaCampo", atestados, nullptr, "Função não permitida: (...).word"},
        {"fExecSQL", atestados, nullptr, "Função não permitida: (...).word"},
        {"fRetornaDataSetParams", QStringLiteral("select (x).word from (select (:q::text).ts_stat as x) s"), consulta,
         "Função não permitida: (...).word"},
        {"fRetornaDataSetParams", QStringLiteral("select (:q::text).ts_stat"), consulta,
         "Função não permitida: (...).ts_stat"},
        {"fRetornaDataSet", tempo, nullptr, "Função não permitida: (...).ts_stat"},
        {"fExecSQL", tempo, nullptr, "Função não permitida: (...).ts_stat"},
        {"fRetornaDataSet", QStringLiteral("select x.current_setting from unnest(array['search_path']) x"), nullptr,
         "Função não permitida: x.current_setting"},
    };
    for (const auto& a : ataques) {
        SCOPED_TRACE(std::string(a.method) + ": " + a.sql.toStdString());
        QList<Value> args{Value::text(a.sql)};
        if (QLatin1String(a.method) == QLatin1String("fRetornaCampo"))
            args << Value::text(QStringLiteral("x"));
        if (a.bound) {
            Params p;
            p.add(QStringLiteral("q"), FieldType::Unknown, QString::fromLatin1(a.bound));
            args << Value::params(p);
        }
        const QString message = erroSemNome([&] { metodo(*c, QString::fromLatin1(a.method), args); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(a.message))) << message.toStdString();
    }
    // In this suite's database (the other suites' databases take locks of their own meanwhile).
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
                                   " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")),
              QStringLiteral("0"));
    const DataPacket longa = metodo(*c, QStringLiteral("fRetornaDataSet"),
                                    {Value::text(QStringLiteral("SELECT count(*) AS n FROM generate_series(1, 2000000)"))})
                                 .value(0)
                                 .toPacket();
    ASSERT_EQ(longa.rows.size(), size_t(1));
    EXPECT_EQ(longa.rows[0][0].toLongLong(), 2000000);
    EXPECT_TRUE(metodo(*c, QStringLiteral("fExecSQL"),
                       {Value::text(QStringLiteral("SELECT count(*) FROM generate_series(1, 2000000)"))})
                    .value(0)
                    .toBool());
}

TEST_F(Seguranca, ProviderCommandTextReadsNoHashes)
{
    auto leHashes = [](RemoteConnection& c) {
        return erroSemNome([&] {
            c.CallProvider(QStringLiteral("TDMUsuarios"), QStringLiteral("DspUsuarios"), QStringLiteral("GetData"),
                           {Value::text(QStringLiteral("SELECT * FROM Usu_Senhas")), Value()});
        });
    };
    // Whoever may not view the users gets nothing of their provider.
    auto comum = logado(*server, QStringLiteral("comum"));
    EXPECT_EQ(leHashes(*comum), QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
    auto chefe = logado(*server, QStringLiteral("chefe"));
    EXPECT_EQ(leHashes(*chefe), QStringLiteral("INITabela não permitida: usu_senhasFIM"));
}

// Every user's session connects as the same runtime roles, so PostgreSQL's
// default (a role may signal its own backends) would let one user end or
// cancel another's statements, and the other session would silently
// reconnect.
TEST_F(Seguranca, AUserCannotEndOrCancelAnotherSessionsBackend)
{
    auto outro = logado(*server, TestServer::testLogin(), TestServer::testPassword());
    // The other session's backends, found by their last statements (by a
    // comment: a statement run again goes prepared, its literals as $n).
    const QString leitura = QStringLiteral("/* sessao-alvo-leitura */ SELECT 'x' AS marca");
    const QString marca = QStringLiteral("/* sessao-alvo-escrita */ UPDATE Midias SET Descricao = Descricao WHERE Descricao = 'x'");
    auto backend = [&](const char* texto) {
        return valor(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND query LIKE '%%1%'")
                         .arg(QLatin1String(texto)));
    };
    ASSERT_TRUE(metodo(*outro, QStringLiteral("fExecSQL"), {Value::text(marca)}).value(0).toBool());
    ASSERT_EQ(metodo(*outro, QStringLiteral("fRetornaDataSet"), {Value::text(leitura)}).value(0).toPacket().rows.size(),
              size_t(1));
    const QString leitor = backend("sessao-alvo-leitura");
    const QString escritor = backend("sessao-alvo-escrita");
    ASSERT_NE(leitor, QStringLiteral("(none)"));
    ASSERT_NE(escritor, QStringLiteral("(none)"));

    auto comum = logado(*server, QStringLiteral("comum"));
    const struct {
        const char* method;
        QString sql;
        const char* function;
    } tentativas[] = {
        {"fRetornaDataSet", QStringLiteral("SELECT pg_terminate_backend(%1) AS x").arg(leitor.toInt()), "pg_terminate_backend"},
        {"fRetornaDataSet", QStringLiteral("SELECT pg_cancel_backend(%1) AS x").arg(leitor.toInt()), "pg_cancel_backend"},
        {"fExecSQL", QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                    " WHERE usename = current_user AND pid <> pg_backend_pid()"), "pg_terminate_backend"},
        {"fExecSQL", QStringLiteral("SELECT pg_cancel_backend(%1)").arg(escritor), "pg_cancel_backend"},
    };
    for (const auto& t : tentativas) {
        const QString message = erroSemNome([&] { metodo(*comum, QString::fromLatin1(t.method), {Value::text(t.sql)}); });
        EXPECT_EQ(message, QStringLiteral("INIFunção não permitida: %1FIM").arg(QLatin1String(t.function)))
            << t.method << ": " << message.toStdString();
    }

    // The other session goes on with the same backends (a terminated one
    // would have been replaced by a new connection).
    ASSERT_EQ(metodo(*outro, QStringLiteral("fRetornaDataSet"), {Value::text(leitura)}).value(0).toPacket().rows.size(),
              size_t(1));
    EXPECT_EQ(backend("sessao-alvo-leitura"), leitor);
    EXPECT_TRUE(metodo(*outro, QStringLiteral("fExecSQL"), {Value::text(marca)}).value(0).toBool());
    EXPECT_EQ(backend("sessao-alvo-escrita"), escritor);
}

// --- The providers' rights check ------------------------------------------------------------------

TEST_F(Seguranca, ProviderApplyNeedsTheModuleRightOnTheServer)
{
    Delta d;
    d.fields = {campo("ID_Pessoa", FieldType::Integer), campo("Nome", FieldType::String, 100),
                campo("Cliente", FieldType::SmallInt), campo("ID_Usu_Cad", FieldType::Integer)};
    DeltaRow novo;
    novo.state = RowState::Inserted;
    novo.newValues = {8001, QStringLiteral("Cliente Novo"), 1, 4242};
    d.rows << novo;

    // User 61 may view the clients but not insert them.
    auto comum = logado(*server, QStringLiteral("comum"));
    const QString message = erroSemNome([&] { aplica(*comum, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), d); });
    EXPECT_EQ(message, QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Pessoas WHERE ID_Pessoa = 8001")), QStringLiteral("0"));

    // A user without rights rows may (zeros grant); the row's creator is the
    // logged user, whatever the row said.
    auto livre = logado(*server, TestServer::testLogin(), TestServer::testPassword());
    const ApplyResult r = aplica(*livre, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), d);
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.errorCount(), 0) << (r.errors.isEmpty() ? "" : r.errors[0].message.toStdString());
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_Usu_Cad FROM Pessoas WHERE ID_Pessoa = 8001")),
              QString::number(TestServer::testUserId()));

    // Users are added by a supervisor only.
    Delta usuario = d;
    usuario.rows[0].newValues = {8002, QStringLiteral("Usuário Novo"), 0, QVariant()};
    EXPECT_EQ(erroSemNome([&] { aplica(*livre, QStringLiteral("TDMUsuarios"), QStringLiteral("DspUsuarios"), usuario); }),
              QStringLiteral("INI") + fMsgSomenteSupervisor() + QStringLiteral("FIM"));
}

TEST_F(Seguranca, TheClientRecordsSatellitesAnswerToTheClientsRights)
{
    test::execSql(server->database(),
                  QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (8101, 'Cliente Satélite', 1)"));
    const struct {
        const char* provedor;
        const char* chave;
        const char* coluna;
        const char* tabela;
    } casos[] = {{"DspCli_Ad", "ID_Cliente", "Dia_Fechamento", "Cli_AD"},
                 {"DspPess_Certs", "ID_Pessoa", "Tipo_Certificado", "Pess_Certs"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.provedor);
        Delta d;
        d.fields = {campo(c.chave, FieldType::Integer), campo(c.coluna, FieldType::SmallInt)};
        DeltaRow novo;
        novo.state = RowState::Inserted;
        novo.newValues = {8101, 2};
        d.rows << novo;
        const QString consulta = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 8101")
                                     .arg(QString::fromLatin1(c.coluna), QString::fromLatin1(c.tabela),
                                          QString::fromLatin1(c.chave));
        auto comum = logado(*server, QStringLiteral("comum"));
        EXPECT_EQ(erroSemNome([&] { aplica(*comum, QStringLiteral("TDMClientes"), QString::fromLatin1(c.provedor), d); }),
                  QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 8101")
                            .arg(QString::fromLatin1(c.tabela), QString::fromLatin1(c.chave))),
                  QStringLiteral("0"));
        auto livre = logado(*server, TestServer::testLogin(), TestServer::testPassword());
        EXPECT_TRUE(aplica(*livre, QStringLiteral("TDMClientes"), QString::fromLatin1(c.provedor), d).committed);
        EXPECT_EQ(valor(consulta), QStringLiteral("2"));
    }
}

TEST_F(Seguranca, RiskMapRowsAnswerToTheRiskMapModuleAndADeleteMustNameItsMap)
{
    QSqlDatabase db = server->database();
    // User 64 may do everything with the clients (module 24) but nothing
    // with the risk maps (module 301, menu group 2) until given it.
    test::criaUsuario(db, {64, QStringLiteral("clientes"), kSenha});
    test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (64, 1, 0)"));
    test::execSql(db, QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (64, 1, 24, 0, 0, 0, 0, 0)"));
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (8201, 'Cliente Mapas', 1),"
                                     " (8202, 'Outro Cliente Mapas', 1)"));
    test::execSql(db, QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES"
                                     " (8211, 8201, 0, 0), (8212, 8201, 0, 1), (8213, 8202, 0, 0)"));
    const auto aplicaMapa = [](RemoteConnection& c, const Delta& d, const QString& comando) {
        const QList<Value> r = c.CallProvider(QStringLiteral("TDMClientes"), QStringLiteral("DspCli_MapRiscos"),
                                              QStringLiteral("ApplyUpdates"),
                                              {Value::delta(d), Value::int32(0), Value::text(comando)});
        return remote::decodeApplyResult(r.value(0).toBytes());
    };
    const auto linha = [](RowState estado, int mapa, int cliente) {
        Delta d;
        d.fields = {campo("ID_MapRisco", FieldType::Integer), campo("ID_Cliente", FieldType::Integer),
                    campo("Status", FieldType::SmallInt)};
        DeltaRow r;
        r.state = estado;
        if (estado != RowState::Inserted)
            r.oldValues = {mapa, cliente, 0};
        if (estado != RowState::Deleted)
            r.newValues = {mapa, cliente, 0};
        d.rows << r;
        return d;
    };
    const auto mensagem = [](const ApplyResult& a) { return a.errors.isEmpty() ? QString() : a.errors[0].message; };

    auto clientes = logado(*server, QStringLiteral("clientes"));
    EXPECT_EQ(erroSemNome([&] { aplicaMapa(*clientes, linha(RowState::Inserted, 8214, 8201), QString()); }),
              QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
    EXPECT_EQ(erroSemNome([&] { aplicaMapa(*clientes, linha(RowState::Deleted, 8211, 8201), QStringLiteral("E8201;8211;")); }),
              QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_MapRiscos WHERE ID_Cliente = 8201")), QStringLiteral("2"));

    test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (64, 2, 0)"));
    test::execSql(db, QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (64, 2, 301, 0, 0, 0, 0, 0)"));
    auto mapas = logado(*server, QStringLiteral("clientes"));
    const ApplyResult incluido = aplicaMapa(*mapas, linha(RowState::Inserted, 8214, 8201), QString());
    EXPECT_TRUE(incluido.committed) << mensagem(incluido).toStdString();

    const QString exclusao =
        QStringLiteral("A exclusão do mapeamento de riscos deve informar o cliente e o mapeamento excluído.");
    const struct {
        RowState estado;
        int mapa, cliente;
        const char* comando;
        QString recusa;
    } casos[] = {
        {RowState::Deleted, 8211, 8201, "", exclusao},
        {RowState::Deleted, 8211, 8201, "E8201;8214;", exclusao},
        {RowState::Deleted, 8211, 8201, "E8201;x;", exclusao},
        {RowState::Deleted, 8213, 8202, "E8201;8213;", QStringLiteral("O mapeamento de riscos 8213 não pertence a este cliente.")},
        // A row of client 8201's list naming another client's map, the
        // command naming that map's own client.
        {RowState::Deleted, 8213, 8201, "E8202;8213;", QStringLiteral("O mapeamento de riscos 8213 não pertence a este cliente.")},
        {RowState::Deleted, 8212, 8201, "E8201;8212;",
         QStringLiteral("Não é possível realizar esta operação. Este Mapeamento já foi concluído e colocado em vigência.")},
        {RowState::Modified, 8211, 8201, "E8201;8211;",
         QStringLiteral("O comando de exclusão acompanha somente a exclusão do mapeamento.")},
        {RowState::Modified, 8211, 8201, "G8211;0;64;",
         QStringLiteral("O comando do PPRA por grupo homogêneo acompanha somente a finalização do PPRA.")},
        {RowState::Modified, 8211, 8201, "X8211;", QStringLiteral("Comando não reconhecido pelo mapeamento de riscos: X")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        const ApplyResult a = aplicaMapa(*mapas, linha(c.estado, c.mapa, c.cliente), QString::fromLatin1(c.comando));
        EXPECT_FALSE(a.committed);
        EXPECT_TRUE(mensagem(a).contains(c.recusa)) << mensagem(a).toStdString();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_MapRiscos WHERE ID_MapRisco IN (8211, 8212, 8213)")),
              QStringLiteral("3"));

    // A delete takes the map's additional data along, in its transaction:
    // an apply refused on a later row keeps both.
    test::execSql(db, QStringLiteral("INSERT INTO Cli_MRAd (ID_MapRisco, UpLoad_PCMSOBase) VALUES (8211, 0), (8213, 0)"));
    const auto adicionais = [&] {
        return valor(QStringLiteral("SELECT string_agg(ID_MapRisco::text, ',' ORDER BY ID_MapRisco) FROM Cli_MRAd"
                                    " WHERE ID_MapRisco IN (8211, 8213)"));
    };
    Delta duas = linha(RowState::Deleted, 8211, 8201);
    duas.rows << linha(RowState::Deleted, 8212, 8201).rows[0];
    EXPECT_FALSE(aplicaMapa(*mapas, duas, QStringLiteral("E8201;8211;")).committed);
    EXPECT_EQ(adicionais(), QStringLiteral("8211,8213"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_MapRiscos WHERE ID_MapRisco = 8211")), QStringLiteral("1"));

    const ApplyResult excluido = aplicaMapa(*mapas, linha(RowState::Deleted, 8211, 8201), QStringLiteral("E8201;8211;"));
    EXPECT_TRUE(excluido.committed) << mensagem(excluido).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_MapRiscos WHERE ID_MapRisco = 8211")), QStringLiteral("0"));
    EXPECT_EQ(adicionais(), QStringLiteral("8213"));
}

TEST_F(Seguranca, NoProviderChangesAUsersKind)
{
    auto livre = logado(*server, TestServer::testLogin(), TestServer::testPassword());
    const int eu = TestServer::testUserId();
    Delta d;
    d.fields = {campo("ID_Pessoa", FieldType::Integer), campo("Usuario", FieldType::SmallInt)};
    DeltaRow r;
    r.state = RowState::Modified;
    r.oldValues = {eu, 2};
    r.newValues = {eu, 1};
    d.rows << r;
    for (const char* provider : {"DspUsuarios", "DspEmpresas"}) {
        const QString classe = QLatin1String(provider) == QLatin1String("DspUsuarios") ? QStringLiteral("TDMUsuarios")
                                                                                       : QStringLiteral("TDMEmpresas");
        const ApplyResult a = aplica(*livre, classe, QString::fromLatin1(provider), d);
        EXPECT_FALSE(a.committed) << provider;
        ASSERT_EQ(a.errorCount(), 1) << provider;
        // The users' provider refuses it itself (it writes as the server's
        // role), as what only a supervisor does; any other provider meets the
        // database's column rights.
        const QString recusa = QLatin1String(provider) == QLatin1String("DspUsuarios")
            ? fMsgSomenteSupervisor()
            : QStringLiteral("permission denied for table pessoas");
        EXPECT_TRUE(a.errors[0].message.contains(recusa)) << a.errors[0].message.toStdString();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario FROM Pessoas WHERE ID_Pessoa = %1").arg(eu)), QStringLiteral("2"));
}

// A user takes the supervisor's key (and logs in as supervisor), blocks the
// supervisors or turns a switched-off profile of his back on: whichever
// layer refuses the statement, nothing of it happens.
TEST_F(Seguranca, NoStatementTakesOverOrBlocksAUserOrTurnsAProfileOn)
{
    auto comum = logado(*server, QStringLiteral("comum"));
    const char* tentativas[] = {
        "UPDATE Pessoas SET ID_Pessoa = 999960 WHERE ID_Pessoa = 60; UPDATE Pessoas SET ID_Pessoa = 60 WHERE ID_Pessoa = 61;"
        " UPDATE Pessoas SET ID_Pessoa = 61 WHERE ID_Pessoa = 999960",
        "UPDATE Pessoas SET Status = 1 WHERE Usuario = 1",
        "DELETE FROM Vemo_Perfis WHERE ID_Perfil = 77;"
        " INSERT INTO Vemo_Perfis (ID_Perfil, Descricao, Status) VALUES (77, 'Desligado', 0)",
        "UPDATE Vemo_Perfis SET ID_Perfil = 78 WHERE ID_Perfil = 77;"
        " INSERT INTO Vemo_Perfis (ID_Perfil, Descricao, Status) VALUES (77, 'Desligado', 0)",
    };
    for (const char* sql : tentativas) {
        SCOPED_TRACE(sql);
        EXPECT_NE(erroSemNome([&] { metodo(*comum, QStringLiteral("fExecSQL"), {Value::text(QString::fromLatin1(sql))}); }),
                  QStringLiteral("(no error)"));
    }
    EXPECT_EQ(usuariosEPerfil(), QStringLiteral("60:1:0,61:2:0 77:1"));
    // The login "comum" is still user 61, with user 61's rights.
    auto depois = logado(*server, QStringLiteral("comum"));
    EXPECT_TRUE(server->output().contains(QStringLiteral("user 61 (comum) logged in")));
    EXPECT_EQ(erroSemNome([&] { aplica(*depois, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), novoCliente(8011)); }),
              QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
}

// The message of an apply's refusal: raised before anything was written, or
// the first row's error.
QString recusaDoApply(RemoteConnection& c, const QString& classe, const QString& provider, const Delta& d)
{
    ApplyResult r;
    const QString raised = erroSemNome([&] { r = aplica(c, classe, provider, d); });
    if (raised != QStringLiteral("(no error)"))
        return raised;
    if (r.committed)
        return QStringLiteral("(committed)");
    return r.errors.isEmpty() ? QStringLiteral("(not committed, no error)")
                              : test::fSemNomeDireito(r.errors[0].message);
}

// The same through the providers, by a user with every module's rights who is
// no supervisor: a row never changes its key (the users' provider writes as
// the server, whose role may); a user's status and the profiles stay the
// checked methods'.
TEST_F(Seguranca, NoProviderChangesARowsKeyOrAUsersStatusOrTurnsAProfileOn)
{
    auto livre = logado(*server, TestServer::testLogin(), TestServer::testPassword());
    const auto linha = [](RowState estado, QList<QVariant> antes, QList<QVariant> depois) {
        DeltaRow r;
        r.state = estado;
        r.oldValues = antes;
        r.newValues = depois;
        return r;
    };
    Delta chave;
    chave.fields = {campo("ID_Pessoa", FieldType::Integer)};
    chave.rows << linha(RowState::Modified, {60}, {999960}) << linha(RowState::Modified, {61}, {60})
               << linha(RowState::Modified, {999960}, {61});
    Delta situacao;
    situacao.fields = {campo("ID_Pessoa", FieldType::Integer), campo("Status", FieldType::SmallInt)};
    situacao.rows << linha(RowState::Modified, {60, 0}, {60, 1});
    Delta perfil;
    perfil.fields = {campo("ID_Perfil", FieldType::SmallInt), campo("Descricao", FieldType::String, 50),
                     campo("Status", FieldType::SmallInt)};
    perfil.rows << linha(RowState::Deleted, {77, QStringLiteral("Desligado"), 1}, {})
                << linha(RowState::Inserted, {}, {77, QStringLiteral("Desligado"), 0});
    Delta perfilChave = perfil;
    perfilChave.rows = {linha(RowState::Modified, {77, QStringLiteral("Desligado"), 1}, {78, QStringLiteral("Desligado"), 1})};

    const QString chaveFixa = QStringLiteral("O campo ID_Pessoa identifica o registro e não pode ser alterado.");
    const struct {
        const char* classe;
        const char* provider;
        const Delta* delta;
        QString recusa;
    } casos[] = {
        {"TDMUsuarios", "DspUsuarios", &chave, chaveFixa},
        {"TDMClientes", "DspClientes", &chave, chaveFixa},
        {"TDMClientes", "DspClientes", &situacao,
         QStringLiteral("A situação de um usuário do sistema só pode ser alterada no cadastro de usuários.")},
        {"TDMUsuarios", "DspVemo_Perfis", &perfil, QStringLiteral("INI") + fMsgSomenteSupervisor() + QStringLiteral("FIM")},
        {"TDMUsuarios", "DspVemo_Perfis", &perfilChave,
         QStringLiteral("O campo ID_Perfil identifica o registro e não pode ser alterado.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.provider) + " " + std::to_string(c.delta->rows.size()));
        const QString recusa = recusaDoApply(*livre, QString::fromLatin1(c.classe), QString::fromLatin1(c.provider), *c.delta);
        EXPECT_TRUE(recusa.contains(c.recusa)) << recusa.toStdString();
    }
    EXPECT_EQ(usuariosEPerfil(), QStringLiteral("60:1:0,61:2:0 77:1"));
}

// A delta that names a field twice (in another case) would pass a rule that
// reads the first and write the second.
TEST_F(Seguranca, ADeltaThatNamesAFieldTwiceIsRefusedBeforeAnythingIsWritten)
{
    auto livre = logado(*server, TestServer::testLogin(), TestServer::testPassword());
    const int eu = TestServer::testUserId();
    Delta d;
    d.fields = {campo("ID_Pessoa", FieldType::Integer), campo("Usuario", FieldType::SmallInt),
                campo("usuario", FieldType::SmallInt)};
    DeltaRow r;
    r.state = RowState::Modified;
    r.oldValues = {eu, 2, 2};
    r.newValues = {eu, 2, 1};
    d.rows << r;
    for (const char* provider : {"DspUsuarios", "DspEmpresas"}) {
        SCOPED_TRACE(provider);
        const QString classe = QLatin1String(provider) == QLatin1String("DspUsuarios") ? QStringLiteral("TDMUsuarios")
                                                                                       : QStringLiteral("TDMEmpresas");
        EXPECT_EQ(recusaDoApply(*livre, classe, QString::fromLatin1(provider), d),
                  QStringLiteral("As alterações enviadas ao provedor %1 repetem o campo usuario; nada foi gravado.")
                      .arg(QLatin1String(provider)));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario FROM Pessoas WHERE ID_Pessoa = %1").arg(eu)), QStringLiteral("2"));
}

// A temporary table of the name of a rights table would be read in its place
// by the rights check on the same connection: none can be made.
TEST_F(Seguranca, ATemporaryTableCannotStandForTheRightsTables)
{
    auto comum = logado(*server, QStringLiteral("comum"));
    erroSemNome([&] {
        metodo(*comum, QStringLiteral("fRetornaDataSet"),
               {Value::text(QStringLiteral("CREATE TEMP TABLE usu_perfmenus AS SELECT * FROM Usu_PerfMenus WHERE false;"
                                           " CREATE TEMP TABLE usu_perfmodulos AS SELECT * FROM Usu_PerfModulos WHERE false;"
                                           " SELECT 1 AS x"))});
    });
    // With his own rows hidden, no rows at all would grant him everything.
    EXPECT_EQ(erroSemNome([&] { aplica(*comum, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), novoCliente(8012)); }),
              QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Pessoas WHERE ID_Pessoa = 8012")), QStringLiteral("0"));
}

// Runs the statement on the connection as the role (empty: the connection's
// own) and expects the database's refusal containing erro, or (empty) that it
// runs.
void comoPapel(QSqlDatabase& db, const char* papel, const QString& sql, const QString& erro)
{
    SCOPED_TRACE(std::string(papel) + ": " + sql.toStdString());
    QSqlQuery q(db);
    if (*papel)
        ASSERT_TRUE(q.exec(QStringLiteral("SET ROLE %1").arg(QLatin1String(papel)))) << q.lastError().text().toStdString();
    const bool ok = q.exec(sql);
    const QString message = q.lastError().databaseText();
    QSqlQuery(db).exec(QStringLiteral("RESET ROLE"));
    if (erro.isEmpty()) {
        EXPECT_TRUE(ok) << message.toStdString();
    } else {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(message.contains(erro)) << message.toStdString();
    }
}

// Below every check of the server: what each runtime role itself may not do
// in the database, whatever statement reaches it.
TEST_F(Seguranca, TheRuntimeRolesCannotReachPastTheirOwnRows)
{
    QSqlDatabase db = TestCluster::connect(server->databaseName(), QStringLiteral("vemo-papeis-execucao"));
    const QString temporaria = QStringLiteral("permission denied to create temporary tables in database");
    const struct {
        const char* papel;
        const char* sql;
        QString erro; // empty: allowed
    } casos[] = {
        // Keys, a user's status, the profiles.
        {"vemo_client", "UPDATE Pessoas SET ID_Pessoa = ID_Pessoa WHERE ID_Pessoa = 61",
         QStringLiteral("permission denied for table pessoas")},
        {"vemo_client", "UPDATE Nro_Seq SET Campo = Campo WHERE false", QStringLiteral("permission denied for table nro_seq")},
        {"vemo_client", "UPDATE Pessoas SET Status = 1 WHERE Usuario = 1",
         QStringLiteral("A situação de um usuário do sistema só pode ser alterada no cadastro de usuários.")},
        {"vemo_client", "DELETE FROM Vemo_Perfis WHERE ID_Perfil = 77", QStringLiteral("permission denied for table vemo_perfis")},
        {"vemo_client", "INSERT INTO Vemo_Perfis (ID_Perfil, Status) VALUES (79, 0)",
         QStringLiteral("permission denied for table vemo_perfis")},
        // What the client does write.
        {"vemo_client", "UPDATE Pessoas SET Nome = Nome, Status = Status WHERE ID_Pessoa IN (60, 61)", QString()},
        {"vemo_client", "UPDATE Pessoas SET Status = Status WHERE Usuario = 0", QString()},
        {"vemo_client", "UPDATE Nro_Seq SET ID_Campo = ID_Campo WHERE false", QString()},
        // Temporary tables (which would shadow the tables of their name).
        {"vemo_reader", "CREATE TEMP TABLE usu_perfmenus (ID_Usuario int)", temporaria},
        {"vemo_client", "CREATE TEMP TABLE usu_perfmodulos (ID_Usuario int)", temporaria},
        {"vemo_server", "CREATE TEMP TABLE pessoas (ID_Pessoa int)", temporaria},
        {"vemo_gateway", "CREATE TEMP TABLE releases (ID_Release int)", temporaria},
        // Large objects.
        {"vemo_client", "SELECT lo_from_bytea(0, 'x')", QStringLiteral("permission denied for function lo_from_bytea")},
        {"vemo_client", "SELECT lo_create(0)", QStringLiteral("permission denied for function lo_create")},
        {"vemo_reader", "SELECT lo_creat(-1)", QStringLiteral("permission denied for function lo_creat")},
        // The statements of everybody else's sessions.
        {"vemo_reader", "SELECT query FROM pg_stat_activity", QStringLiteral("permission denied for view pg_stat_activity")},
        {"vemo_client", "SELECT * FROM pg_stat_get_activity(NULL)",
         QStringLiteral("permission denied for function pg_stat_get_activity")},
        {"vemo_server", "SELECT pg_stat_get_backend_activity(1)",
         QStringLiteral("permission denied for function pg_stat_get_backend_activity")},
        // Locks that outlive the call's transaction; the transaction's own
        // end with it (the server's code takes them as the client).
        {"vemo_client", "SELECT pg_try_advisory_lock(1)", QStringLiteral("permission denied for function pg_try_advisory_lock")},
        {"vemo_reader", "SELECT pg_advisory_lock_shared(1)",
         QStringLiteral("permission denied for function pg_advisory_lock_shared")},
        {"vemo_server", "SELECT pg_advisory_lock(1)", QStringLiteral("permission denied for function pg_advisory_lock")},
        {"vemo_client", "SELECT pg_advisory_xact_lock(1)", QString()},
        // The session's settings, also through the view that sets them.
        {"vemo_reader", "SELECT set_config('statement_timeout', '0', false)",
         QStringLiteral("permission denied for function set_config")},
        {"vemo_client", "UPDATE pg_settings SET setting = '0' WHERE name = 'statement_timeout'",
         QStringLiteral("permission denied for function set_config")},
        {"vemo_gateway", "SELECT set_config('search_path', 'public', false)",
         QStringLiteral("permission denied for function set_config")},
        {"vemo_client", "SELECT current_setting('statement_timeout')",
         QStringLiteral("permission denied for function current_setting")},
        {"vemo_reader", "SELECT pg_sleep(0)", QStringLiteral("permission denied for function pg_sleep")},
        // Statements given as text, which no check of the statement reads.
        {"vemo_client", "SELECT * FROM ts_stat('SELECT to_tsvector(Senha_Hash) FROM Usu_Senhas')",
         QStringLiteral("permission denied for function ts_stat")},
        {"vemo_reader", "SELECT query_to_xml('SELECT * FROM Usu_Sessoes', true, false, '')",
         QStringLiteral("permission denied for function query_to_xml")},
        {"vemo_client", "SELECT ts_rewrite('a'::tsquery, 'SELECT ''a''::tsquery, ''b''::tsquery')",
         QStringLiteral("permission denied for function ts_rewrite")},
        {"vemo_reader", "SELECT ts_rewrite('a'::tsquery, 'a'::tsquery, 'b'::tsquery)", QString()},
        // A table's name looked up: the server's own code does it.
        {"vemo_reader", "SELECT to_regclass('pessoas')", QString()},
    };
    QSqlQuery(db).exec(QStringLiteral("SET statement_timeout = '123s'"));
    for (const auto& c : casos)
        comoPapel(db, c.papel, QString::fromLatin1(c.sql), c.erro);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Pessoas WHERE ID_Pessoa = 60 AND Status = 0")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Vemo_Perfis WHERE ID_Perfil = 77")), QStringLiteral("1"));
    // The refused calls changed nothing of the connection's session.
    QSqlQuery sessao(db);
    ASSERT_TRUE(sessao.exec(QStringLiteral("SELECT current_setting('statement_timeout'),"
                                           " (SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
                                           " AND pid = pg_backend_pid())")));
    ASSERT_TRUE(sessao.next());
    EXPECT_EQ(sessao.value(0).toString(), QStringLiteral("123s"));
    EXPECT_EQ(sessao.value(1).toInt(), 0);
}

// What PostgreSQL itself says each runtime role holds on each table of the
// list: exactly what the table's access gives, whatever the statement checks
// above would refuse first. "S", "I", "U", "D": the right on the whole table;
// "u": UPDATE on some columns only; "X": TRUNCATE, REFERENCES or TRIGGER.
TEST_F(Seguranca, EachRuntimeRoleHoldsOnEachTableExactlyWhatItsAccessGives)
{
    const QStringList papeis{QStringLiteral("vemo_reader"), QStringLiteral("vemo_client"), QStringLiteral("vemo_server"),
                             QStringLiteral("vemo_gateway")};
    for (const QString& p : papeis)
        ASSERT_EQ(valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'").arg(p)), QStringLiteral("1")) << p.toStdString();
    const auto direitos = [&](const QString& papel, const QString& tabela) {
        return valor(QStringLiteral(
                         "SELECT CASE WHEN has_table_privilege('%1', to_regclass('%2'), 'SELECT') THEN 'S' ELSE '' END"
                         " || CASE WHEN has_table_privilege('%1', to_regclass('%2'), 'INSERT') THEN 'I' ELSE '' END"
                         " || CASE WHEN has_table_privilege('%1', to_regclass('%2'), 'UPDATE') THEN 'U'"
                         "    WHEN has_any_column_privilege('%1', to_regclass('%2'), 'UPDATE') THEN 'u' ELSE '' END"
                         " || CASE WHEN has_table_privilege('%1', to_regclass('%2'), 'DELETE') THEN 'D' ELSE '' END"
                         " || CASE WHEN has_table_privilege('%1', to_regclass('%2'), 'TRUNCATE, REFERENCES, TRIGGER')"
                         "    THEN 'X' ELSE '' END"
                         " || CASE WHEN NOT has_table_privilege('%1', to_regclass('%2'), 'SELECT')"
                         "    AND has_any_column_privilege('%1', to_regclass('%2'), 'SELECT, INSERT') THEN 'c' ELSE '' END")
                         .arg(papel, tabela));
    };
    // The columns of a table outside its key and the line's fixed ones.
    const auto foraDaChave = [&](const server::TableGrant& g, const char* condicao) {
        QStringList fixas{QStringLiteral("''")};
        for (const QString& c : g.fixedColumns)
            fixas << QStringLiteral("'%1'").arg(c.toLower());
        return valor(QStringLiteral("SELECT count(*) FROM pg_attribute a LEFT JOIN pg_index i ON i.indrelid = a.attrelid"
                                    " AND i.indisprimary WHERE a.attrelid = to_regclass('%1') AND a.attnum > 0"
                                    " AND NOT a.attisdropped AND (%2)")
                         .arg(g.table, QString::fromLatin1(condicao).arg(fixas.join(u','))))
            .toInt();
    };
    int tabelas = 0;
    int regras = 0;
    for (const server::TableGrant& g : server::tableGrants()) {
        if (valor(QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(g.table)) != QStringLiteral("true"))
            continue;
        SCOPED_TRACE(g.table.toStdString());
        ++tabelas;
        // reader, client, server, gateway
        QStringList esperado;
        switch (g.access) {
        case server::Access::Read:
            ++regras;
            esperado = {QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("SIUD"), QString()};
            break;
        case server::Access::Write:
            // UPDATE of the columns outside the key only (none: no UPDATE).
            esperado = {QStringLiteral("S"),
                        foraDaChave(g, "NOT COALESCE(a.attnum = ANY (i.indkey), false) AND lower(a.attname) NOT IN (%1)") > 0
                            ? QStringLiteral("SIuD")
                            : QStringLiteral("SID"),
                        QStringLiteral("SIUD"), QString()};
            break;
        case server::Access::ServerOnly:
            ++regras;
            esperado = {QString(), QString(), QStringLiteral("SIUD"), QString()};
            break;
        case server::Access::GatewayRead:
            esperado = {QString(), QString(), QString(), QStringLiteral("S")};
            break;
        case server::Access::GatewayWrite:
            esperado = {QString(), QString(), QString(), QStringLiteral("SIUD")};
            break;
        }
        QStringList obtido;
        for (const QString& p : papeis)
            obtido << direitos(p, g.table);
        EXPECT_EQ(obtido, esperado);
        // The client's UPDATE never reaches the key or a fixed column.
        if (g.access == server::Access::Write)
            EXPECT_EQ(foraDaChave(g, "(COALESCE(a.attnum = ANY (i.indkey), false) OR lower(a.attname) IN (%1))"
                                     " AND has_column_privilege('vemo_client', a.attrelid, a.attnum, 'UPDATE')"),
                      0);
    }
    EXPECT_GT(tabelas, 250);
    EXPECT_GT(regras, 50);
}

// The tables only the server's own statements write (their rules live in
// its methods: users' settings, logins and companies, sessions, rights and
// profiles, shipped catalogues, billing, invoices, the cash desk, service
// orders): PostgreSQL itself refuses the client's role every INSERT, UPDATE
// (of any column) and DELETE on them, whatever reaches the database past the
// statement check. A table moved off this list is a decision to review.
TEST_F(Seguranca, TheClientRoleWritesNoneOfTheTablesOnlyTheServerWrites)
{
    const char* const soDoServidor[] = {
        "CEP", "Usu_Cfg", "Usu_Empresas", "Usu_Senhas", "Usu_Sessoes", "Vemo_Menus", "Vemo_Modulos", "Rel_Cfg",
        "Vemo_Recursos", "Usu_PerfMenus", "Usu_PerfModulos", "Usu_PerfRecursos", "Vemo_Perfis", "Vemo_PerfUsuarios",
        "Vemo_PerfMenus", "Vemo_PerfModulos", "Vemo_PerfRecursos", "Vemo_Fontes", "CID10", "CID10_CAP", "CID10_CNAE",
        "CID10_INTER", "CNAE_Classes", "CIPA_Dimen", "CIPA_Grupos", "CNAE_Produtos", "Paises", "Tipos_Logradouro", "UFs",
        "eSocial_MotAfast", "NatLesao", "SitGeradora", "CodAcidTrab", "Agentes_Nocivos", "Orgaos", "Enquadramentos",
        "Regulamentacoes", "Referencias", "Especialidades", "Proc_Diagnosticos", "Usu_MedHorario", "Usu_PgtoTSeg",
        "Usu_PgtoMed", "Pack_Cfg", "Vemo_TransacoesVigencia", "Set_Funcoes", "Set_FunRiscos", "Set_Riscos",
        "AtivPericInsal", "Cli_Cobrancas", "Cli_CobrExames", "Cli_CobrPedidos", "Nat_Operacao", "eSocial_Lotes",
        "eSocial_TabResposta", "Tipo_Estabilidade", "TreiCap", "Atend_Parecer", "Oper_Financeira", "Usu_VdrComProd",
        "Usu_VdrComFaixas", "Usu_VdrMetas", "Usu_VdrRegioes", "Pedidos", "Ped_Itens", "NF", "NF_Itens", "Ped_Fatura",
        "Ped_Caixa", "Ped_CaixaExames", "OS", "OS_Itens"};
    QStringList escritas;
    int vistas = 0;
    for (const char* t : soDoServidor) {
        const QString tabela = QString::fromLatin1(t);
        if (valor(QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(tabela)) != QStringLiteral("true"))
            continue;
        ++vistas;
        if (valor(QStringLiteral("SELECT has_table_privilege('vemo_client', to_regclass('%1'), 'INSERT, DELETE, TRUNCATE')"
                                 " OR has_any_column_privilege('vemo_client', to_regclass('%1'), 'INSERT, UPDATE')")
                      .arg(tabela))
            != QStringLiteral("false"))
            escritas << tabela;
    }
    EXPECT_EQ(escritas, QStringList());
    EXPECT_GT(vistas, 60);
}

// The map in force of a client (Cli_AD) and of a site changes only in a
// transaction the server's role marked, which no statement of a runtime role
// can mark; a setting of the session, a mark of another transaction and the
// owner's own statements do not open it.
TEST_F(Seguranca, TheMapInForceChangesOnlyInATransactionTheServerMarked)
{
    QSqlDatabase db = TestCluster::connect(server->databaseName(), QStringLiteral("vemo-mapa-vigente"));
    const QString recusa = QStringLiteral("O mapeamento de riscos em vigência muda somente ao colocar um PCMSO em vigência.");
    test::execSql(server->database(), QStringLiteral("INSERT INTO Cli_AD (ID_Cliente) VALUES (8090)"));
    const auto muda = QStringLiteral("UPDATE Cli_AD SET ID_MapRisco = %1 WHERE ID_Cliente = 8090");
    const struct {
        const char* papel; // empty: the test's connection
        QString sql;
        QString erro; // empty: changed
    } casos[] = {
        {"", QStringLiteral("SELECT set_config('vemo.vigencia_pcmso', 'on', false)"), QString()},
        {"", muda.arg(5), recusa},
        {"vemo_owner", muda.arg(5), recusa},
        {"vemo_client", QStringLiteral("INSERT INTO Vemo_TransacoesVigencia (Txid) VALUES (txid_current()); ") + muda.arg(5),
         QStringLiteral("permission denied for table vemo_transacoesvigencia")},
        {"vemo_client", QStringLiteral("SELECT set_config('vemo.vigencia_pcmso', 'on', true); ") + muda.arg(5),
         QStringLiteral("permission denied for function set_config")},
        // The mark of a transaction that ended.
        {"", QStringLiteral("INSERT INTO Vemo_TransacoesVigencia (Txid) VALUES (txid_current())"), QString()},
        {"", muda.arg(5), recusa},
        // What the server's validity does, in one transaction.
        {"", QStringLiteral("INSERT INTO Vemo_TransacoesVigencia (Txid) VALUES (txid_current()); %1;"
                            " DELETE FROM Vemo_TransacoesVigencia WHERE Txid = txid_current()")
                 .arg(muda.arg(6)),
         QString()},
    };
    for (const auto& c : casos)
        comoPapel(db, c.papel, c.sql, c.erro);
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_MapRisco FROM Cli_AD WHERE ID_Cliente = 8090")), QStringLiteral("6"));
}

// A user's session that tried to take the migrations' lock for itself does
// not keep a migration waiting.
TEST_F(Seguranca, AMigrationRunsWhileAUserTriedToHoldItsLock)
{
    auto comum = logado(*server, QStringLiteral("comum"));
    const QString tentativa = QStringLiteral("SELECT pg_try_advisory_lock(%1) AS x").arg(server::kMigrationLock);
    for (const char* m : {"fRetornaDataSet", "fExecSQL"})
        EXPECT_NE(erroSemNome([&] { metodo(*comum, QString::fromLatin1(m), {Value::text(tentativa)}); }), QStringLiteral("(no error)"))
            << m;
    // Below the server's checks: the client's role on a connection of its own.
    QSqlDatabase db = TestCluster::connect(server->databaseName(), QStringLiteral("vemo-trava-migracoes"));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SET ROLE vemo_client")));
    EXPECT_FALSE(q.exec(tentativa));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
                                   " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")),
              QStringLiteral("0"));

    QTemporaryDir dados;
    QFile configuracao(dados.filePath(QStringLiteral("VemoServer.ini")));
    ASSERT_TRUE(configuracao.open(QIODevice::WriteOnly));
    configuracao.close();
    QProcess migra;
    migra.setProcessChannelMode(QProcess::MergedChannels);
    migra.start(QStringLiteral(VEMO_SERVER_BINARY),
                {QStringLiteral("migrate"), QStringLiteral("--config"), dados.filePath(QStringLiteral("VemoServer.ini")),
                 QStringLiteral("--data"), dados.path(), QStringLiteral("--db-socket"), TestCluster::socketDir(),
                 QStringLiteral("--db-name"), server->databaseName(), QStringLiteral("--db-user"), TestCluster::owner()});
    const bool terminou = migra.waitForFinished(60000);
    if (!terminou)
        migra.kill();
    ASSERT_TRUE(terminou) << "the migration waits";
    EXPECT_EQ(migra.exitCode(), 0) << migra.readAll().toStdString();
}

// A user with the edit right of a module but not its delete right edits its
// rows and deletes none.
TEST_F(Seguranca, AProviderDeleteNeedsTheDeleteRight)
{
    QSqlDatabase db = server->database();
    test::criaUsuario(db, {66, QStringLiteral("editor"), kSenha});
    test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (66, 1, 0)"));
    test::execSql(db, QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (66, 1, 24, 0, 0, 0, 1, 1)"));
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (8301, 'Cliente Editado', 1)"));
    auto editor = logado(*server, QStringLiteral("editor"));
    Delta d;
    d.fields = {campo("ID_Pessoa", FieldType::Integer), campo("Nome", FieldType::String, 100)};
    DeltaRow editado;
    editado.state = RowState::Modified;
    editado.oldValues = {8301, QStringLiteral("Cliente Editado")};
    editado.newValues = {8301, QStringLiteral("Cliente Renomeado")};
    d.rows << editado;
    const ApplyResult r = aplica(*editor, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), d);
    EXPECT_TRUE(r.committed) << (r.errors.isEmpty() ? "" : r.errors[0].message.toStdString());

    const struct {
        const char* name;
        QList<RowState> estados;
    } exclusoes[] = {{"a delete", {RowState::Deleted}}, {"a delete behind an edit", {RowState::Modified, RowState::Deleted}}};
    for (const auto& e : exclusoes) {
        SCOPED_TRACE(e.name);
        Delta x;
        x.fields = d.fields;
        for (const RowState estado : e.estados) {
            DeltaRow row;
            row.state = estado;
            row.oldValues = {8301, QStringLiteral("Cliente Renomeado")};
            if (estado == RowState::Modified)
                row.newValues = {8301, QStringLiteral("Outro Nome")};
            x.rows << row;
        }
        EXPECT_EQ(erroSemNome([&] { aplica(*editor, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), x); }),
                  QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 8301")), QStringLiteral("Cliente Renomeado"));
}

// The file store's files answer to the rights of their folder's module: view
// to read, insert or edit to write, delete to delete; the logos every user
// prints are read by all; a folder of no module is refused.
TEST_F(Seguranca, TheFileStoreAnswersToTheRightsOfTheFoldersModule)
{
    auto livre = logado(*server, TestServer::testLogin(), TestServer::testPassword());
    auto comum = logado(*server, QStringLiteral("comum")); // views the clients (24), nothing else
    // Views and edits the clients, neither includes nor deletes.
    QSqlDatabase db = server->database();
    test::criaUsuario(db, {67, QStringLiteral("revisor"), kSenha});
    test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (67, 1, 0)"));
    test::execSql(db, QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (67, 1, 24, 0, 0, 0, 1, 1)"));
    auto revisor = logado(*server, QStringLiteral("revisor"));
    const QString logo = QStringLiteral("Documentos\\ID_CLI8401");
    const QString anexos = QStringLiteral("Documentos\\ID_CLI8401\\Doctos_Anexo");
    const QString prontuario = QStringLiteral("Funcionarios\\ID_Func8402\\Prontuario_Anexo");
    const QString empresas = QStringLiteral("Documentos\\IMG");
    // The digitised record's file is named by its document, a row of the employee.
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (8401, 'Cliente',"
                                     " 1, 0), (8402, 'Funcionário', 0, 0)"));
    test::execSql(db, QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (8401, 8402)"));
    test::execSql(db, QStringLiteral("INSERT INTO Pront_Anexo (ID_ProntAnexo, ID_Cliente, ID_Funcionario, Descricao,"
                                     " Dta_Docto, Tipo_Docto) VALUES (8403, 8401, 8402, 'Ficha', CURRENT_DATE, 1)"));
    const auto nome = [&](const QString& pasta) {
        return QStringLiteral("%1.pdf").arg(pasta == prontuario ? QStringLiteral("8403") : QStringLiteral("a"));
    };
    for (const QString& pasta : {logo, anexos, prontuario, empresas})
        metodo(*livre, QStringLiteral("fUpLoadFileServer"), {Value::text(pasta), Value::text(nome(pasta)),
                                                             Value::bytes("%PDF-conteudo")});

    enum Op { Baixa, Envia, Exclui };
    const QString semPermissao = QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM");
    const struct {
        RemoteConnection* quem;
        Op op;
        QString pasta;
        QString recusa; // empty: allowed
    } casos[] = {
        {comum.get(), Baixa, logo, QString()},
        {comum.get(), Baixa, empresas, QString()},
        {comum.get(), Baixa, anexos, QString()},
        {comum.get(), Envia, logo, semPermissao},
        {comum.get(), Envia, empresas, semPermissao},
        {comum.get(), Exclui, anexos, semPermissao},
        {comum.get(), Baixa, prontuario, semPermissao},
        {comum.get(), Exclui, prontuario, semPermissao},
        {comum.get(), Envia, prontuario, semPermissao},
        {revisor.get(), Exclui, anexos, semPermissao},
        {revisor.get(), Envia, anexos, QString()},
        {revisor.get(), Exclui, logo, semPermissao},
        {livre.get(), Baixa, prontuario, QString()},
        {livre.get(), Baixa, QStringLiteral("Prontuarios"), QStringLiteral("Pasta não permitida no repositório de arquivos: Prontuarios")},
        {livre.get(), Envia, QStringLiteral("Documentos\\ID_CLIx"),
         QStringLiteral("Pasta não permitida no repositório de arquivos: Documentos\\ID_CLIx")},
        {livre.get(), Exclui, QStringLiteral("Funcionarios\\ID_Func8402\\Prontuario_Anexo\\Outra"),
         QStringLiteral("Pasta não permitida no repositório de arquivos: Funcionarios\\ID_Func8402\\Prontuario_Anexo\\Outra")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((QString::number(c.op) + u' ' + c.pasta
                      + (c.quem == comum.get()     ? QLatin1String(" comum")
                         : c.quem == revisor.get() ? QLatin1String(" revisor")
                                                   : QLatin1String(" livre")))
                         .toStdString());
        const QList<Value> onde{Value::text(c.pasta), Value::text(nome(c.pasta))};
        const QString message = erroSemNome([&] {
            if (c.op == Baixa)
                metodo(*c.quem, QStringLiteral("fDownLoadFileServer"), onde);
            else if (c.op == Envia)
                metodo(*c.quem, QStringLiteral("fUpLoadFileServer"), onde + QList<Value>{Value::bytes("%PDF-trocado")});
            else
                metodo(*c.quem, QStringLiteral("fDelFileServer"), onde);
        });
        EXPECT_EQ(message, c.recusa.isEmpty() ? QStringLiteral("(no error)") : c.recusa);
    }
    // Nothing refused was written or deleted; the edit allowed was written.
    for (const QString& pasta : {logo, anexos, prontuario, empresas}) {
        const QList<Value> r = metodo(*livre, QStringLiteral("fDownLoadFileServer"),
                                      {Value::text(pasta), Value::text(nome(pasta))});
        EXPECT_EQ(r.value(1).toBytes(), QByteArray(pasta == anexos ? "%PDF-trocado" : "%PDF-conteudo"))
            << pasta.toStdString();
    }
}

// --- Login sessions -------------------------------------------------------------------------------

TEST_F(Seguranca, ANewConnectionTakesTheLoginSessionUpUntilTheLogOut)
{
    auto c = logado(*server, QStringLiteral("comum"));
    const QString token = c->SessionToken();
    ASSERT_FALSE(token.isEmpty());
    const QString sql = QStringLiteral("SELECT 1 AS um");

    // The reconnection: the token, not the password.
    c->Close();
    c->Open();
    EXPECT_EQ(metodo(*c, QStringLiteral("fRetornaDataSet"), {Value::text(sql)}).value(0).toPacket().rows.size(), size_t(1));
    EXPECT_TRUE(server->output().contains(QStringLiteral("user 61 (comum) taken up by a new connection")));

    // Logged out: this connection and any new one with the token are over.
    c->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogout_Usuario"), {});
    EXPECT_EQ(erroSemNome([&] { metodo(*c, QStringLiteral("fRetornaDataSet"), {Value::text(sql)}); }), kSemUsuario);
    c->Close();
    c->SetSessionToken(token);
    EXPECT_EQ(erroSemNome([&] { c->Open(); }), remote::kSessionEnded);
    EXPECT_FALSE(c->Connected());
}

// The connections that take a login session up share one connection of the
// server's role; when the database ends it, the next taking up connects again.
TEST_F(Seguranca, TakingALoginSessionUpOutlivesTheEndOfItsDatabaseConnection)
{
    auto c = logado(*server, QStringLiteral("comum"));
    c->Close();
    c->Open();
    QSqlQuery q(server->database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity"
                                      " WHERE datname = current_database() AND usename = 'vemo_server'")));
    ASSERT_TRUE(q.next());
    ASSERT_GE(q.value(0).toInt(), 1);

    c->Close();
    ASSERT_NO_THROW(c->Open());
    EXPECT_EQ(metodo(*c, QStringLiteral("fRetornaDataSet"), {Value::text(QStringLiteral("SELECT 1 AS um"))})
                  .value(0)
                  .toPacket()
                  .rows.size(),
              size_t(1));
    EXPECT_TRUE(server->output().contains(QStringLiteral("the shared database connection was lost; connecting again")));
}

TEST_F(Seguranca, ATokenLeadsOnlyToAUserWhoMayStillLogIn)
{
    auto forjado = std::make_unique<RemoteConnection>();
    forjado->SetHostName(server->host());
    forjado->SetPort(server->port());
    forjado->SetDSAuthenticationUser(server->user());
    forjado->SetDSAuthenticationPassword(server->password());
    forjado->SetSessionToken(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
    EXPECT_EQ(erroSemNome([&] { forjado->Open(); }), remote::kSessionEnded);

    test::criaUsuario(server->database(), {63, QStringLiteral("demitido"), kSenha});
    auto c = logado(*server, QStringLiteral("demitido"));
    c->Close();
    test::execSql(server->database(), QStringLiteral("UPDATE Pessoas SET Status = 1 WHERE ID_Pessoa = 63"));
    EXPECT_EQ(erroSemNome([&] { c->Open(); }), remote::kSessionEnded);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_Sessoes WHERE ID_Usuario = 63")), QStringLiteral("0"));
}

// A connection to the server, not open yet, that will present the token (none:
// empty) in its Hello.
std::unique_ptr<RemoteConnection> paraServidor(const TestServer& server, const QString& token)
{
    auto c = std::make_unique<RemoteConnection>();
    c->SetHostName(server.host());
    c->SetPort(server.port());
    c->SetDSAuthenticationUser(server.user());
    c->SetDSAuthenticationPassword(server.password());
    c->SetSessionToken(token);
    return c;
}

// A connection that takes the login session up, as a package's or a
// reconnection's does.
std::unique_ptr<RemoteConnection> comToken(const TestServer& server, const QString& token)
{
    auto c = paraServidor(server, token);
    c->Open();
    return c;
}

// The connections logged in as a user, not only the token's row, end when
// the login session does: each is told at its next call and closed.
TEST_F(Seguranca, ALogOutAPasswordResetAndABlockEndTheLiveConnections)
{
    const QString sql = QStringLiteral("SELECT 1 AS um");
    const auto consulta = [&](RemoteConnection& c) { return erroSemNome([&] { metodo(c, QStringLiteral("fRetornaDataSet"), {Value::text(sql)}); }); };
    // The supervisor changes one column of the user's person row in the users' register.
    const auto alteraPessoa = [&](int id, const char* coluna, int antes, int depois) {
        auto chefe = logado(*server, QStringLiteral("chefe"));
        Delta d;
        d.fields = {campo("ID_Pessoa", FieldType::Integer), campo(coluna, FieldType::SmallInt)};
        DeltaRow r;
        r.state = RowState::Modified;
        r.oldValues = {id, antes};
        r.newValues = {id, depois};
        d.rows << r;
        EXPECT_TRUE(aplica(*chefe, QStringLiteral("TDMUsuarios"), QStringLiteral("DspUsuarios"), d).committed);
    };
    const struct {
        const char* name;
        int usuario;
        // Ends the login session of `logado` (the first login); `outra` is a
        // second login of the same user.
        std::function<void(RemoteConnection& logado)> encerra;
        bool outraTambem;
        int tipo = 2;
    } casos[] = {
        {"log-out", 91, [](RemoteConnection& logado) {
             logado.Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogout_Usuario"), {});
         }, false},
        {"password reset", 92, [&](RemoteConnection&) {
             auto chefe = logado(*server, QStringLiteral("chefe"));
             EXPECT_TRUE(chefe->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fDefine_Senha"),
                                     {Value::int32(92), Value::text(QStringLiteral("nova1"))})
                             .value(0)
                             .toBool());
         }, true},
        {"block", 93, [&](RemoteConnection&) { alteraPessoa(93, "Status", 0, 1); }, true},
        // A supervisor made a normal user keeps no supervisor's session.
        {"change of kind", 94, [&](RemoteConnection&) { alteraPessoa(94, "Usuario", 1, 2); }, true, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const QString login = QStringLiteral("vivo%1").arg(c.usuario);
        test::criaUsuario(server->database(), {c.usuario, login, kSenha, c.tipo});
        auto primeiro = logado(*server, login);
        const QString token = primeiro->SessionToken();
        auto pacote = comToken(*server, token); // took the first login session up
        auto outra = logado(*server, login);    // a second login of the same user
        ASSERT_EQ(consulta(*pacote), QStringLiteral("(no error)"));

        c.encerra(*primeiro);
        EXPECT_EQ(consulta(*pacote), remote::kSessionEnded);
        EXPECT_TRUE(consulta(*pacote).startsWith(QStringLiteral("Erro de leitura"))) << "the connection was not closed";
        EXPECT_EQ(consulta(*outra), c.outraTambem ? remote::kSessionEnded : QStringLiteral("(no error)"));
        EXPECT_EQ(erroSemNome([&] { comToken(*server, token); }), remote::kSessionEnded);
        if (c.outraTambem)
            EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_Sessoes WHERE ID_Usuario = %1").arg(c.usuario)),
                      QStringLiteral("0"));
    }
    EXPECT_TRUE(server->output().contains(QStringLiteral("user 91 (vivo91) logged out: the login session was ended")));
}

// A login session is taken up only within Sessions/ResumeHours (12) of its
// last use, however long ago it began.
TEST_F(Seguranca, ALoginSessionPastItsLifetimeIsRefused)
{
    const struct {
        int usuario;
        int horas; // since its last use
        bool retomada;
    } casos[] = {{69, 11, true}, {70, 13, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.horas);
        const QString login = QStringLiteral("antigo%1").arg(c.usuario);
        test::criaUsuario(server->database(), {c.usuario, login, kSenha});
        const QString token = logado(*server, login)->SessionToken();
        test::execSql(server->database(),
                      QStringLiteral("UPDATE Usu_Sessoes SET Dta_Uso = LOCALTIMESTAMP - make_interval(hours => %1),"
                                     " Dta_Inicio = LOCALTIMESTAMP - interval '30 hours' WHERE ID_Usuario = %2")
                          .arg(c.horas)
                          .arg(c.usuario));
        std::unique_ptr<RemoteConnection> c2;
        const QString message = erroSemNome([&] { c2 = comToken(*server, token); });
        if (c.retomada) {
            ASSERT_EQ(message, QStringLiteral("(no error)"));
            EXPECT_EQ(metodo(*c2, QStringLiteral("fRetornaDataSet"), {Value::text(QStringLiteral("SELECT 1 AS um"))})
                          .value(0)
                          .toPacket()
                          .rows.size(),
                      size_t(1));
        } else {
            EXPECT_EQ(message, remote::kSessionEnded);
        }
    }
}

TEST_F(Seguranca, TheSessionOpenedLineNamesThePeerBesideWhatTheClientSays)
{
    auto c = paraServidor(*server, QString());
    c->SetIP(QStringLiteral("10.99.88.77"));
    c->SetComputador(QStringLiteral("PC-QUE-DIZ"));
    c->Open();
    EXPECT_TRUE(server->output().contains(QRegularExpression(
        QStringLiteral("session \\d+ opened from 127\\.0\\.0\\.1: IP=10\\.99\\.88\\.77 Computador=PC-QUE-DIZ"))))
        << server->output().right(2000).toStdString();
}

// --- Wrong passwords ---------------------------------------------------------------------------------

TEST(LoginThrottle, WaitDoublesPerFailureUpToTheCapAndIsForgotten)
{
    qint64 agora = 0;
    server::LoginThrottle t(1000, 8000, [&] { return agora; });
    using Outcome = server::LoginThrottle::Outcome;
    const QString atacante = QStringLiteral("10.0.0.9"), dono = QStringLiteral("10.0.0.1"),
                  outro = QStringLiteral("10.0.0.5");
    ASSERT_EQ(t.begin(QStringLiteral("ana"), dono), 0);
    t.finish(QStringLiteral("ana"), dono, Outcome::Succeeded);

    // The failing address waits up to the cap, for any login; the login
    // waits at most four times the base elsewhere, and not at all at the
    // address of its right password.
    const struct {
        qint64 endereco, login;
    } esperas[] = {{1000, 1000}, {2000, 2000}, {4000, 4000}, {8000, 4000}, {8000, 4000}};
    for (const auto& e : esperas) {
        ASSERT_EQ(t.begin(QStringLiteral("ana"), atacante), 0);
        t.finish(QStringLiteral("ana"), atacante, Outcome::Failed);
        EXPECT_EQ(t.waitFor(QStringLiteral("ana"), atacante), e.endereco);
        EXPECT_EQ(t.waitFor(QStringLiteral("bia"), atacante), e.endereco);
        EXPECT_EQ(t.waitFor(QStringLiteral("ana"), outro), e.login);
        EXPECT_EQ(t.waitFor(QStringLiteral("ana"), dono), 0);
        EXPECT_EQ(t.waitFor(QStringLiteral("bia"), outro), 0);
        EXPECT_EQ(t.begin(QStringLiteral("ana"), atacante), e.endereco) << "a try too early is refused";
        agora += e.endereco;
    }
    // A right password clears the login, not the address.
    ASSERT_EQ(t.begin(QStringLiteral("ana"), atacante), 0);
    t.finish(QStringLiteral("ana"), atacante, Outcome::Failed);
    ASSERT_EQ(t.begin(QStringLiteral("ana"), dono), 0);
    t.finish(QStringLiteral("ana"), dono, Outcome::Succeeded);
    EXPECT_EQ(t.waitFor(QStringLiteral("ana"), outro), 0);
    EXPECT_EQ(t.waitFor(QStringLiteral("bia"), atacante), 8000);
    // A try that could not be checked counts nothing.
    agora += 8000;
    ASSERT_EQ(t.begin(QStringLiteral("bia"), outro), 0);
    t.finish(QStringLiteral("bia"), outro, Outcome::Abandoned);
    EXPECT_EQ(t.waitFor(QStringLiteral("bia"), outro), 0);
    // A failure long past its wait is forgotten: the next one waits the base.
    agora += 8000 + 8001;
    ASSERT_EQ(t.begin(QStringLiteral("bia"), atacante), 0);
    t.finish(QStringLiteral("bia"), atacante, Outcome::Failed);
    EXPECT_EQ(t.waitFor(QStringLiteral("bia"), atacante), 1000);

    server::LoginThrottle desligado(0, 0, [&] { return agora; });
    ASSERT_EQ(desligado.begin(QStringLiteral("ana"), atacante), 0);
    ASSERT_EQ(desligado.begin(QStringLiteral("ana"), atacante), 0) << "nothing waits for its turn either";
    desligado.finish(QStringLiteral("ana"), atacante, Outcome::Failed);
    EXPECT_EQ(desligado.waitFor(QStringLiteral("ana"), atacante), 0);
}

// Guesses sent at once are judged one after the other: the second learns of
// the first one's failure before it may check a password.
TEST(LoginThrottle, TriesOfOneLoginOrAddressTakeTurns)
{
    using Outcome = server::LoginThrottle::Outcome;
    const struct {
        const char* name;
        const char* login;
        const char* endereco;
    } casos[] = {{"same login", "ana", "10.0.0.2"}, {"same address", "bia", "10.0.0.1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        server::LoginThrottle t(1000, 8000);
        ASSERT_EQ(t.begin(QStringLiteral("ana"), QStringLiteral("10.0.0.1")), 0);
        std::atomic<qint64> segunda = -1;
        QThread* outra = QThread::create(
            [&] { segunda = t.begin(QString::fromLatin1(c.login), QString::fromLatin1(c.endereco)); });
        outra->start();
        EXPECT_FALSE(outra->wait(300)) << "the second try went on while the first was checked";
        t.finish(QStringLiteral("ana"), QStringLiteral("10.0.0.1"), Outcome::Failed);
        ASSERT_TRUE(outra->wait(5000));
        delete outra;
        EXPECT_GT(segunda.load(), 0);
    }
    // Another login from another address does not wait.
    server::LoginThrottle t(1000, 8000);
    ASSERT_EQ(t.begin(QStringLiteral("ana"), QStringLiteral("10.0.0.1")), 0);
    EXPECT_EQ(t.begin(QStringLiteral("bia"), QStringLiteral("10.0.0.2")), 0);
}

TEST(LoginThrottle, RemembersABoundedNumberOfLogins)
{
    server::LoginThrottle t(1000, 60000);
    const QString longo(1000, u'x');
    for (int i = 0; i < 3 * int(server::LoginThrottle::kMaxRemembered); ++i) {
        const QString login = QString::number(i) + longo;
        const QString endereco = QStringLiteral("10.%1.%2.%3").arg(i >> 16).arg((i >> 8) & 255).arg(i & 255);
        ASSERT_EQ(t.begin(login, endereco), 0);
        t.finish(login, endereco, server::LoginThrottle::Outcome::Failed);
    }
    EXPECT_LE(t.remembered(), 2 * server::LoginThrottle::kMaxRemembered);
}

TEST(LoginSlowDown, WrongPasswordsMakeTheLoginAndTheAddressWait)
{
    TestServer server;
    server.setSettings(QStringLiteral("[Login]\nBackoffMs=2000\nBackoffMaxMs=5000\n"));
    ASSERT_NO_THROW(server.start());
    test::criaUsuario(server.database(), {71, QStringLiteral("lento"), kSenha});
    test::criaUsuario(server.database(), {72, QStringLiteral("outro"), kSenha});
    auto c = conecta(server);
    // The seconds left, rounded up: 2, or 1 on a slow machine.
    const QRegularExpression espere(
        QStringLiteral("^INIMuitas tentativas com senha inválida. Aguarde [12] segundo\\(s\\) e tente novamente.FIM$"));

    EXPECT_TRUE(login(*c, QStringLiteral("lento"), QStringLiteral("errada")).value(0).toText().isEmpty());
    // At once: refused even with the right password, and for another login
    // from the same address.
    for (const char* outra : {"lento", "Lentó", "outro"}) {
        const QString recusa = erroSemNome([&] { login(*c, QString::fromUtf8(outra), kSenha); });
        EXPECT_TRUE(espere.match(recusa).hasMatch()) << outra << ": " << recusa.toStdString();
    }
    QThread::msleep(2100);
    EXPECT_FALSE(login(*c, QStringLiteral("lento"), kSenha).value(0).toText().isEmpty());
}

// A session opened from a local address of the test's choice (each a client
// address of its own to the server) that tries logins by hand.
struct Tentador {
    RawClient raw;
    bool abre(const TestServer& server, const QString& endereco)
    {
        if (!raw.connectFrom(endereco, server.host(), server.port()))
            return false;
        const auto a = raw.call(helloRequest(server.user(), server.password()));
        return a && a->ok;
    }
    void envia(const QString& login, const QString& senha)
    {
        raw.send(remote::frame(remote::encodeRequest(
            callRequest(remote::RequestKind::Method, QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                        {Value::text(login), Value::text(senha)}))));
    }
    // "entrou", "recusada" (wrong password) or the error's message.
    QString resposta()
    {
        const auto a = raw.readAnswer();
        if (!a)
            return QStringLiteral("(no answer)");
        if (!a->ok)
            return a->message;
        return a->results.value(0).toText().isEmpty() ? QStringLiteral("recusada") : QStringLiteral("entrou");
    }
    QString tenta(const QString& login, const QString& senha)
    {
        envia(login, senha);
        return resposta();
    }
};

// Guesses sent at once from many addresses, the login spelled as many ways
// as the login comparison reads as one ("diøgo" is "diogo"), get one check:
// the others learn of its failure before they may check theirs.
TEST(LoginSlowDown, ParallelGuessesOfOneLoginAreCheckedOnce)
{
    TestServer server;
    // A wait long enough for the slowest of the 40 tries to come within it.
    server.setSettings(QStringLiteral("[Login]\nBackoffMs=10000\nBackoffMaxMs=60000\n"));
    ASSERT_NO_THROW(server.start());
    test::criaUsuario(server.database(), {73, QStringLiteral("diogo"), kSenha});
    const QStringList grafias{QStringLiteral("diogo"), QStringLiteral("diøgo"), QStringLiteral("Diogo  "),
                              QStringLiteral("DIÓGO"), QStringLiteral("dioGo")};
    std::vector<std::unique_ptr<Tentador>> tentadores;
    for (int i = 0; i < 40; ++i) {
        tentadores.push_back(std::make_unique<Tentador>());
        ASSERT_TRUE(tentadores.back()->abre(server, QStringLiteral("127.0.0.%1").arg(10 + i)));
    }
    for (int i = 0; i < 40; ++i)
        tentadores[i]->envia(grafias[i % grafias.size()], QStringLiteral("chute%1").arg(i));
    int conferidas = 0;
    for (auto& t : tentadores) {
        const QString r = t->resposta();
        if (r == QLatin1String("recusada"))
            ++conferidas;
        else
            EXPECT_TRUE(r.startsWith(QStringLiteral("INIMuitas tentativas com senha inválida. Aguarde"))) << r.toStdString();
    }
    EXPECT_EQ(conferidas, 1);
}

// Wrong tries from one address slow that address down; the login only
// briefly elsewhere (four times the base: 400 ms here), and not at all at the
// address of its right password.
TEST(LoginSlowDown, WrongTriesFromOneAddressNeverLockTheOwnerOut)
{
    TestServer server;
    server.setSettings(QStringLiteral("[Login]\nBackoffMs=100\nBackoffMaxMs=60000\n"));
    ASSERT_NO_THROW(server.start());
    test::criaUsuario(server.database(), {74, QStringLiteral("alvo"), kSenha});
    Tentador dono, atacante, novo;
    ASSERT_TRUE(dono.abre(server, QStringLiteral("127.0.0.3")));
    ASSERT_TRUE(atacante.abre(server, QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(novo.abre(server, QStringLiteral("127.0.0.4")));
    ASSERT_EQ(dono.tenta(QStringLiteral("alvo"), kSenha), QStringLiteral("entrou"));

    // Seven failures: the attacker's address then waits 6.4 s.
    QElapsedTimer relogio;
    relogio.start();
    for (int falhas = 0; falhas < 7 && relogio.elapsed() < 30000;) {
        const QString r = atacante.tenta(QStringLiteral("alvo"), QStringLiteral("chute"));
        if (r == QLatin1String("recusada"))
            ++falhas;
        else
            QThread::msleep(50);
    }
    // 6.4 s less the time since the seventh failure, rounded up: 7 on a
    // quiet machine, less on a loaded one.
    const QRegularExpression espere(
        QStringLiteral("^INIMuitas tentativas com senha inválida. Aguarde ([0-9]+) segundo\\(s\\) e tente novamente.FIM$"));
    const QString resposta = atacante.tenta(QStringLiteral("alvo"), kSenha);
    const QRegularExpressionMatch m = espere.match(resposta);
    ASSERT_TRUE(m.hasMatch()) << resposta.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 3) << resposta.toStdString();
    EXPECT_LE(m.captured(1).toInt(), 7) << resposta.toStdString();
    EXPECT_EQ(dono.tenta(QStringLiteral("alvo"), kSenha), QStringLiteral("entrou"));
    QThread::msleep(600);
    EXPECT_EQ(novo.tenta(QStringLiteral("alvo"), kSenha), QStringLiteral("entrou"));
    const QString ainda = atacante.tenta(QStringLiteral("alvo"), kSenha);
    EXPECT_TRUE(ainda.startsWith(QStringLiteral("INIMuitas tentativas"))) << ainda.toStdString();
}

// A login longer than any the server compares is refused before anything is
// checked or remembered, also on a logged session, whose frames may be large.
TEST_F(Seguranca, AnOverlongLoginIsRefusedAtOnce)
{
    auto c = logado(*server, QStringLiteral("comum"));
    const QString longo(4 * 1024 * 1024, u'd');
    const QString recusa = QStringLiteral("INIO usuário informado tem mais de 64 caracteres.FIM");
    EXPECT_EQ(erroSemNome([&] { login(*c, longo, kSenha); }), recusa);
    EXPECT_EQ(erroSemNome([&] {
                  c->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fConfir_Usuario"), {Value::text(longo), Value::text(kSenha)});
              }),
              recusa);
    // The session's user was not logged out by the refused try.
    EXPECT_EQ(metodo(*c, QStringLiteral("EchoString"), {Value::text("ok")}).value(0).toText(), QStringLiteral("ok"));
}

// --- Database roles -----------------------------------------------------------------------------------

struct Papel {
    const char* name;
    const char* settings;
    const char* owner;
    bool starts;
};

class PapeisDoBanco : public ::testing::TestWithParam<Papel> { };

TEST_P(PapeisDoBanco, TheServerRunsAsASuperuserOnlyWhenTold)
{
    const Papel& p = GetParam();
    TestServer server;
    server.setSettings(QString::fromLatin1(p.settings));
    const QStringList args{QStringLiteral("--db-user"), QString::fromLatin1(p.owner)};
    if (p.starts) {
        EXPECT_NO_THROW(server.start(args));
        return;
    }
    try {
        server.start(args);
        ADD_FAILURE() << "the server started";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("is a superuser; VemoServer does not run as one")))
            << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, PapeisDoBanco,
    ::testing::Values(Papel{"SuperuserOwner", "", "vemo", false},
                      Papel{"SuperuserReader", "[Database]\nReaderUser=vemo\n", "vemo_owner", false},
                      Papel{"SuperuserAllowed", "[Database]\nAllowSuperuser=true\n", "vemo", true}),
    [](const auto& info) { return std::string(info.param.name); });

// An external database whose installer left a runtime role a right that
// reaches past its own session is refused at the start.
struct DireitoDemais {
    const char* name;
    const char* grant;  // %1: the database
    const char* revoke; // undone afterwards (roles are the cluster's)
    const char* reason;
};

class PapelComDireitosDemais : public ::testing::TestWithParam<DireitoDemais> { };

TEST_P(PapelComDireitosDemais, StopsTheStart)
{
    const DireitoDemais& d = GetParam();
    TestServer server;
    ASSERT_NO_THROW(server.start());
    server.stop();
    // %1: the database.
    const auto sql = [&](const char* text) { return QString::fromLatin1(text).replace(QStringLiteral("%1"), server.databaseName()); };
    server.exec(sql(d.grant));
    const auto undo = qScopeGuard([&] {
        if (d.revoke)
            server.exec(sql(d.revoke));
    });
    try {
        server.start();
        ADD_FAILURE() << "the server started";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("than VemoServer gives the roles that run "
                                                                        "statements: it ")
                                                         + QLatin1String(d.reason)))
            << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, PapelComDireitosDemais,
    ::testing::Values(
        DireitoDemais{"CancelOtherSessions", "GRANT EXECUTE ON FUNCTION pg_cancel_backend(integer) TO vemo_reader", nullptr,
                      "may end or cancel the statements of other sessions"},
        DireitoDemais{"CreateLargeObjects", "GRANT EXECUTE ON FUNCTION lo_from_bytea(oid, bytea) TO vemo_client", nullptr,
                      "may create large objects"},
        DireitoDemais{"ReadOtherSessions", "GRANT SELECT ON pg_stat_activity TO vemo_reader", nullptr,
                      "may read the statements of other sessions"},
        DireitoDemais{"RunStatementsGivenAsText",
                      "GRANT EXECUTE ON FUNCTION query_to_xml(text, boolean, boolean, text) TO PUBLIC", nullptr,
                      "may run statements given as text"},
        DireitoDemais{"ChangeSettings", "GRANT EXECUTE ON FUNCTION set_config(text, text, boolean) TO vemo_client", nullptr,
                      "may change or read the session's settings"},
        DireitoDemais{"HoldSessionLocks", "GRANT EXECUTE ON FUNCTION pg_try_advisory_lock(bigint) TO vemo_reader", nullptr,
                      "may take locks that outlive the transaction"},
        // The start takes the right from the runtime roles and PUBLIC, not
        // from a role a runtime role belongs to.
        DireitoDemais{"CreateTemporaryTablesThroughARole",
                      "CREATE ROLE vemo_temporarias_%1; GRANT TEMPORARY ON DATABASE %1 TO vemo_temporarias_%1;"
                      " GRANT vemo_temporarias_%1 TO vemo_server",
                      "REVOKE vemo_temporarias_%1 FROM vemo_server; REVOKE TEMPORARY ON DATABASE %1 FROM vemo_temporarias_%1;"
                      " DROP ROLE vemo_temporarias_%1",
                      "may create temporary tables in the database"}),
    [](const auto& info) { return std::string(info.param.name); });

// The data folder is the server's user's alone: what the server finds there
// loses the group's and the others' rights at the start, and what it writes
// has none.
TEST(PastaDeDados, IsPrivateToTheServersUser)
{
    QTemporaryDir raiz;
    const QString dados = raiz.filePath(QStringLiteral("dados"));
    const auto cria = [&](const QString& relativo, const QByteArray& conteudo) {
        const QString caminho = dados + u'/' + relativo;
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    // As an earlier version left it: 0755 folders, 0644 files.
    cria(QStringLiteral("VemoServer.log"), "linha antiga\n");
    cria(QStringLiteral("cluster.ini"), "[Cluster]\n");
    cria(QStringLiteral("files/Documentos/IMG/LogoTipo1.jpg"), "logo");
    for (const char* pasta : {"", "/files", "/files/Documentos", "/files/Documentos/IMG"})
        ::chmod(QFile::encodeName(dados + QLatin1String(pasta)).constData(), 0755);
    for (const char* arquivo : {"/VemoServer.log", "/cluster.ini", "/files/Documentos/IMG/LogoTipo1.jpg"})
        ::chmod(QFile::encodeName(dados + QLatin1String(arquivo)).constData(), 0644);

    TestServer server;
    ASSERT_NO_THROW(server.start({QStringLiteral("--data"), dados}));
    server.logIn();
    auto c = test::logado(server, TestServer::testLogin(), TestServer::testPassword());
    c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fUpLoadFileServer"),
            {Value::text(QStringLiteral("Documentos\\ID_CLI5\\Doctos_Anexo")), Value::text(QStringLiteral("1.pdf")),
             Value::bytes("exame")});

    const auto modo = [&](const QString& relativo) {
        struct stat st = {};
        if (::lstat(QFile::encodeName(dados + relativo).constData(), &st) != 0)
            return -1;
        return int(st.st_mode & 07777);
    };
    const struct {
        const char* caminho;
        int modo;
    } esperados[] = {
        {"", 0700},
        {"/VemoServer.log", 0600},
        {"/cluster.ini", 0600},
        {"/files", 0700},
        {"/files/Documentos/IMG", 0700},
        {"/files/Documentos/IMG/LogoTipo1.jpg", 0600},
        {"/files/Documentos/ID_CLI5/Doctos_Anexo", 0700},
        {"/files/Documentos/ID_CLI5/Doctos_Anexo/1.pdf", 0600},
    };
    for (const auto& e : esperados)
        EXPECT_EQ(modo(QLatin1String(e.caminho)), e.modo) << e.caminho;
}

// Every table of the schema has its line in the list of grants, and every
// provider that writes may write its table.
TEST(Grants, EveryTableHasALineAndEveryProvidersTableIsWritable)
{
    InProcessServer db;
    QSqlDatabase direct = db.direct();
    server::DatabaseSettings roles;
    EXPECT_EQ(server::applyGrants(direct, roles), QStringList());

    server::Registry registry;
    server::registerAll(registry);
    for (const QString& className : registry.classNames()) {
        for (const server::ProviderDef& p : registry.findClass(className)->providers) {
            // The CID-10 is shipped data: its provider refuses every row, and
            // its table is read only.
            if (p.updateTable.isEmpty() || p.updateTable.compare(QLatin1String("CID10"), Qt::CaseInsensitive) == 0)
                continue;
            // A provider that writes as the server's role (its own checks
            // judge every row) may write a table the client only reads.
            const bool comoServidor = p.applyRole == server::DbRole::Server;
            bool writable = false;
            for (const server::TableGrant& g : server::tableGrants())
                writable = writable
                    || (g.table.compare(p.updateTable, Qt::CaseInsensitive) == 0
                        && (g.access == server::Access::Write || (comoServidor && g.access == server::Access::Read)));
            EXPECT_TRUE(writable) << p.name.toStdString() << " writes " << p.updateTable.toStdString();
        }
    }
}

TEST_F(Seguranca, ContactAndProfessionalSatellitesAnswerToTheirModulesRights)
{
    test::execSql(server->database(),
                  QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Contato, Profissional) VALUES"
                                 " (8111, 'Contato Satélite', 1, 0), (8112, 'Profissional Satélite', 0, 1)"));
    const struct {
        const char* classe;
        const char* provedor;
        const char* chave;
        int id;
        const char* tabela;
    } casos[] = {
        {"TDMContatos", "DpsPess_Fisica", "ID_Pessoa", 8111, "Pess_Fisica"},
        {"TDMContatos", "DspPess_Obs", "ID_Pessoa", 8111, "Pess_Obs"},
        {"TDMProfissionais", "DpsPess_Fisica", "ID_Pessoa", 8112, "Pess_Fisica"},
        {"TDMProfissionais", "DspProf_Cfg", "ID_Profissional", 8112, "Prof_Cfg"},
    };
    auto comum = logado(*server, QStringLiteral("comum"));
    auto livre = logado(*server, TestServer::testLogin(), TestServer::testPassword());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.provedor);
        Delta d;
        d.fields = {campo(c.chave, FieldType::Integer)};
        DeltaRow novo;
        novo.state = RowState::Inserted;
        novo.newValues = {c.id};
        d.rows << novo;
        const QString conta = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3")
                                  .arg(QString::fromLatin1(c.tabela), QString::fromLatin1(c.chave))
                                  .arg(c.id);
        EXPECT_EQ(erroSemNome([&] { aplica(*comum, QString::fromLatin1(c.classe), QString::fromLatin1(c.provedor), d); }),
                  QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
        EXPECT_EQ(valor(conta), QStringLiteral("0"));
        EXPECT_TRUE(aplica(*livre, QString::fromLatin1(c.classe), QString::fromLatin1(c.provedor), d).committed);
        EXPECT_EQ(valor(conta), QStringLiteral("1"));
    }
}

TEST_F(Seguranca, TheAccidentNoticeAndItsRowsAnswerToTheNoticesRights)
{
    // User 61 has no right on module 322: none of the notice's rows is written.
    const struct {
        const char* provedor;
        const char* tabela;
    } casos[] = {{"DspCAT", "CAT"},
                 {"DpsCAT_Ad", "CAT_Ad"},
                 {"DspCAT_Atestado", "CAT_Atestado"},
                 {"DspCAT_ParteAtiginda", "CAT_ParteAtiginda"},
                 {"DspCAT_AgenteCausador", "CAT_AgenteCausador"}};
    auto comum = logado(*server, QStringLiteral("comum"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.provedor);
        Delta d;
        d.fields = {campo("ID_CAT", FieldType::Integer)};
        DeltaRow novo;
        novo.state = RowState::Inserted;
        novo.newValues = {8201};
        d.rows << novo;
        EXPECT_EQ(erroSemNome([&] { aplica(*comum, QStringLiteral("TDMAbsenteismo"), QString::fromLatin1(c.provedor), d); }),
                  QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM"));
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM %1 WHERE ID_CAT = 8201").arg(QString::fromLatin1(c.tabela))),
                  QStringLiteral("0"));
    }
}

} // namespace
