// The migration runner against empty databases of the test cluster.

#include "InProcessServer.h"
#include "core/rules/UExamesSistema.h"
#include "core/rules/UPaginasExame.h"
#include "server/Modules.h"
#include "server/comercial/RegrasCobranca.h"
#include "server/core/FileStore.h"
#include "server/core/Migrations.h"
#include "server/usuarios/Login.h"

#include "platform/data/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <tuple>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::server;
using namespace vemo::testing;

namespace {

class MigrationsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_THROW(server = std::make_unique<InProcessServer>(QString())); }

    QStringList column(const QString& sql) { return server->column(sql); }

    // An empty database: the cluster's default template.
    std::unique_ptr<InProcessServer> server;
};

void writeFile(const QTemporaryDir& dir, const char* name, const char* text)
{
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

const QList<Migration> kThree = {
    {1, QStringLiteral("0001_a.sql"), QStringLiteral("CREATE TABLE a (id int); INSERT INTO a VALUES (1);")},
    {2, QStringLiteral("0002_b.sql"), QStringLiteral("INSERT INTO a VALUES (2)")},
    {10, QStringLiteral("0010_c.sql"), QStringLiteral("INSERT INTO a VALUES (10);\n-- a comment at the end\n")},
};

TEST_F(MigrationsTest, AppliesEachOnceInOrderAndRecordsIt)
{
    EXPECT_EQ(applyMigrations(server->direct(), kThree),
              (QStringList{QStringLiteral("0001_a.sql"), QStringLiteral("0002_b.sql"), QStringLiteral("0010_c.sql")}));
    EXPECT_EQ(column(QStringLiteral("SELECT id FROM a ORDER BY id")), (QStringList{"1", "2", "10"}));
    EXPECT_EQ(column(QStringLiteral("SELECT version || ' ' || name FROM vemo_migrations ORDER BY version")),
              (QStringList{"1 0001_a.sql", "2 0002_b.sql", "10 0010_c.sql"}));

    EXPECT_EQ(applyMigrations(server->direct(), kThree), QStringList());
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM a")), QStringList{"3"});

    // A new file joins later: only it runs.
    QList<Migration> four = kThree;
    four << Migration{11, QStringLiteral("0011_d.sql"), QStringLiteral("INSERT INTO a VALUES (11)")};
    EXPECT_EQ(applyMigrations(server->direct(), four), QStringList{QStringLiteral("0011_d.sql")});
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM a")), QStringList{"4"});
}

TEST_F(MigrationsTest, FailingMigrationIsRolledBackAndStopsTheRun)
{
    const QList<Migration> list = {
        kThree.at(0),
        {2, QStringLiteral("0002_bad.sql"), QStringLiteral("INSERT INTO a VALUES (2); INSERT INTO nao_existe VALUES (1);")},
        {3, QStringLiteral("0003_after.sql"), QStringLiteral("INSERT INTO a VALUES (3)")},
    };
    try {
        applyMigrations(server->direct(), list);
        FAIL() << "the failing migration was not reported";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("migration 0002_bad.sql failed: "))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("nao_existe"))) << e.what();
    }
    EXPECT_EQ(column(QStringLiteral("SELECT id FROM a")), QStringList{"1"});
    EXPECT_EQ(column(QStringLiteral("SELECT version FROM vemo_migrations")), QStringList{"1"});
}

// A migration loads a CSV file of the data folder beside its own folder
// through COPY; a file elsewhere is refused and a bad row fails the
// migration, naming the line, with nothing of it kept.
TEST_F(MigrationsTest, CopyLoadsAFileOfTheDataFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("migrations")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
    auto write = [&dir](const char* name, const char* text) { writeFile(dir, name, text); };
    write("data/paises.csv", "codigo,nome\n105,Brasil\n245,\"Espanha, Reino da\"\n");
    write("data/ruim.csv", "codigo,nome\n1,Um\nx,Dois\n");
    write("outro.csv", "codigo,nome\n1,Fora\n");
    write("migrations/0001_paises.sql",
          "CREATE TABLE paises (codigo int, nome text);\n"
          "COPY paises (codigo, nome) FROM 'paises.csv' WITH (FORMAT csv, HEADER MATCH);");
    const QList<Migration> list = loadMigrations(dir.filePath(QStringLiteral("migrations")));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(applyMigrations(server->direct(), list), QStringList{QStringLiteral("0001_paises.sql")});
    EXPECT_EQ(column(QStringLiteral("SELECT codigo || ':' || nome FROM paises ORDER BY codigo")),
              (QStringList{"105:Brasil", "245:Espanha, Reino da"}));

    const struct {
        const char* nome;
        const char* arquivo;
        const char* erro;
    } recusas[] = {
        {"outside the data folder", "../outro.csv", "data file ../outro.csv is not in the data folder"},
        {"missing", "nenhum.csv", "data file nenhum.csv is not in the data folder"},
        {"a bad row", "ruim.csv", "line 3"},
    };
    int versao = 2;
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.nome);
        const Migration m{versao, QStringLiteral("000%1_x.sql").arg(versao),
                          QStringLiteral("INSERT INTO paises VALUES (1, 'antes'); COPY paises (codigo, nome) FROM '%1'"
                                         " WITH (FORMAT csv, HEADER MATCH)")
                              .arg(QString::fromLatin1(r.arquivo)),
                          list.first().dataFolder};
        ++versao;
        try {
            applyMigrations(server->direct(), {m});
            ADD_FAILURE() << "the load was not refused";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("migration %1 failed: ").arg(m.name))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(r.erro))) << e.what();
        }
    }
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM paises")), QStringList{"2"});
}

// An installation that already kept absence reasons of its own before the
// published ones came: the codes and descriptions it has (without regard to
// case and accents) are not added again, the others follow its rows, and
// the counter goes past them.
TEST_F(MigrationsTest, PublishedAbsenceReasonsFollowAnInstallationsOwn)
{
    QList<Migration> antes;
    const QList<Migration> todas = loadMigrations();
    for (const Migration& m : todas) {
        if (m.version < 2110)
            antes << m;
    }
    ASSERT_LT(antes.size(), todas.size());
    ASSERT_NO_THROW(applyMigrations(server->direct(), antes));
    QSqlQuery q(server->direct());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "INSERT INTO MotAfast (ID_MotAfast, codMotAfast, Descricao, tpMotAfast, tabeSocial, Status) VALUES"
        " (3, '17', 'Maternidade', 1, 1, 0), (4, '99', 'CARCERE', 3, 0, 0);"
        "UPDATE Nro_Seq SET ID_Campo = 4 WHERE ID_Empresa = 0 AND Campo = 'ID_MotAfast'")));

    ASSERT_NO_THROW(applyMigrations(server->direct(), todas));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_MotAfast || '|' || codMotAfast || '|' || Descricao FROM MotAfast"
                                    " WHERE ID_MotAfast <= 6 OR codMotAfast IN ('11', '17') ORDER BY ID_MotAfast")),
              (QStringList{"1|01|Acidente/Doença do trabalho", "2|03|Acidente/Doença não relacionada ao trabalho",
                           "3|17|Maternidade", "4|99|CARCERE",
                           "5|05|Afastamento/licença de servidor público ou militar prevista em estatuto, sem remuneração",
                           "6|06|Aposentadoria por invalidez"}));
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) || '|' || max(ID_MotAfast) FROM MotAfast")),
              QStringList{"41|41"});
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_MotAfast'")),
              QStringList{"41"});
}

// What the server logs while a test runs.
QStringList g_log;
void keepLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_log << text;
}

// The compiled-in migrations older than iVersion.
QList<Migration> migrationsBefore(int iVersion)
{
    QList<Migration> antes;
    for (const Migration& m : loadMigrations()) {
        if (m.version < iVersion)
            antes << m;
    }
    return antes;
}

// Applies every compiled-in migration; what the server logged meanwhile
// (a failure is the test's).
QString applyAllLogged(QSqlDatabase& db)
{
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    try {
        applyMigrations(db, loadMigrations());
    } catch (const Exception& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    qInstallMessageHandler(previous);
    return g_log.join(u'\n');
}

// The exams the clinic's forms know by id (8 audiometry, 10 visual acuity,
// 17 toxicological) come with a new database, and the users' products are
// numbered after them.
TEST_F(MigrationsTest, ANewDatabaseHasTheExamsTheClinicKnowsById)
{
    ASSERT_NO_THROW(applyMigrations(server->direct(), loadMigrations()));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto || '|' || Descricao || '|' || Tipo_Produto || '|'"
                                    " || COALESCE(procRealizado, '-') || '|' || Status FROM Produtos"
                                    " WHERE ID_Produto IN (8, 10, 17) ORDER BY ID_Produto")),
              (QStringList{"8|Audiometria Ocupacional|0|0281|0", "10|Avaliação da Acuidade Visual|0|0296|0",
                           "17|Exame Toxicológico|0|-|0"}));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Campo >= 17 FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_Produto'")),
              QStringList{"true"});
}

// An installation whose own products took those ids or names: the log of
// the exams' migration names them, and the update then puts the system's
// exams at their ids (the own product of the exam's very name moves into its
// id; the other one gives way).
TEST_F(MigrationsTest, ExamsTheClinicKnowsByIdTakeTheirIdsFromAnInstallationsOwnRows)
{
    ASSERT_NO_THROW(applyMigrations(server->direct(), migrationsBefore(20720)));
    QSqlQuery q(server->direct());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (8, 'Hemograma', 0),"
        " (9, 'AVALIACAO DA ACUIDADE VISUAL', 0);"
        "UPDATE Nro_Seq SET ID_Campo = 9 WHERE ID_Empresa = 0 AND Campo = 'ID_Produto'")));

    const QString log = applyAllLogged(server->direct());

    EXPECT_TRUE(log.contains(QStringLiteral("migration 20720_exames_sistema.sql: o produto 8 (\"Hemograma\") foi mantido;"
                                            " o sistema o trata como o exame \"Audiometria Ocupacional\"")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("o exame \"Avaliação da Acuidade Visual\" não foi incluído com o código 10:"
                                            " o produto 9 já tem esse nome e foi mantido")))
        << log.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto || '|' || Descricao FROM Produtos WHERE ID_Produto BETWEEN 8 AND 17"
                                    " OR ID_Produto > 30 ORDER BY ID_Produto")),
              (QStringList{"8|Audiometria Ocupacional", "10|AVALIACAO DA ACUIDADE VISUAL", "17|Exame Toxicológico",
                           "31|Hemograma"}));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto_Ant || '>' || ID_Produto || '|' || COALESCE(Dsc_ProdutoSistema, '-')"
                                    " FROM Produtos_Realocados ORDER BY ID_Produto_Ant")),
              (QStringList{"8>31|Audiometria Ocupacional", "9>10|-"}));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_Produto'")),
              QStringList{"31"});
}

// A database of the previous release whose own products took the ids of the
// system's (8, 10, 17 and 30, each named by an exam, a contract or a price
// table): the update moves them with every row that names them and puts the
// system's products at their ids, so that the clinic's "Hemograma" no longer
// opens the audiometry and the per-capita lines bill the system's product.
TEST_F(MigrationsTest, AnUpgradeMovesTheInstallationsProductsOutOfTheSystemsIds)
{
    ASSERT_NO_THROW(applyMigrations(server->direct(), migrationsBefore(20620)));
    QSqlQuery q(server->direct());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado) VALUES (8, 'Hemograma', 0, NULL),"
        " (10, 'Glicemia de Jejum', 0, '0410'), (17, 'Raio X de Tórax', 0, NULL), (30, 'Consultoria em Ergonomia', 2, NULL);"
        "INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_Produto', 30)"
        " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = 30;"
        "INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (9001, 'Cliente', 1, 0), (9002, 'Funcionário', 0, 0);"
        "INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (9001, 9002);"
        "INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame) VALUES (501, 9001, 9002, 2);"
        "INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame) VALUES (501, 2), (501, 8);"
        "INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente) VALUES (601, 9001);"
        "INSERT INTO Cli_ContrExCompl (ID_Contrato, ID_Exame) VALUES (601, 10);"
        "INSERT INTO Cli_ContrItens (ID_Contrato, ID_Produto) VALUES (601, 30);"
        "INSERT INTO Tab_Precos (ID_TabPreco, Descricao) VALUES (77, 'Tabela da Clínica');"
        "INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES (1, 77, 8, 12), (1, 77, 17, 35.5);"
        "INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
        " VALUES (91, 1, '4.03', 'Serviços médicos', 2);"
        "INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, ID_TabCodServico) VALUES (1, 30, 91)")))
        << q.lastError().text().toStdString();
    const QString chaves = QStringLiteral("SELECT conrelid::regclass || ' ' || pg_get_constraintdef(oid) FROM pg_constraint"
                                          " WHERE contype = 'f' AND conrelid::regclass::text ~ '^(atend_|cli_contr|tab_precosprod)'"
                                          " ORDER BY 1");

    // The previous release: the clinic's products are taken for the system's.
    ASSERT_NO_THROW(applyMigrations(server->direct(), migrationsBefore(23910)));
    EXPECT_EQ(fExameSistema(8, QString()), ExameSistema::Audiometria);
    const QStringList chavesAntes = column(chaves);

    const QString log = applyAllLogged(server->direct());

    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto || '|' || Descricao || '|' || Tipo_Produto || '|'"
                                    " || COALESCE(procRealizado, '-') FROM Produtos"
                                    " WHERE ID_Produto IN (8, 10, 17) OR ID_Produto >= 30 ORDER BY ID_Produto")),
              (QStringList{"8|Audiometria Ocupacional|0|0281", "10|Avaliação da Acuidade Visual|0|0296",
                           "17|Exame Toxicológico|0|-", "30|Serviços Médicos Ocupacionais|2|-", "31|Hemograma|0|-",
                           "32|Glicemia de Jejum|0|0410", "33|Raio X de Tórax|0|-", "34|Consultoria em Ergonomia|2|-"}));
    // Every row that named them names them still.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Exame FROM Atend_Exames WHERE ID_Atendimento = 501 ORDER BY 1")),
              (QStringList{"2", "31"}));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Exame FROM Cli_ContrExCompl WHERE ID_Contrato = 601")), QStringList{"32"});
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto FROM Cli_ContrItens WHERE ID_Contrato = 601")), QStringList{"34"});
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto || ':' || Vlr_Venda FROM Tab_PrecosProd WHERE ID_TabPreco = 77"
                                    " ORDER BY ID_Produto")),
              (QStringList{"31:12.00", "33:35.50"}));
    EXPECT_EQ(column(chaves), chavesAntes) << "the keys are made again as they were";
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_Produto'")),
              QStringList{"34"});

    // The forms and the billing find the system's products by what they are.
    EXPECT_EQ(fExameSistema(31, QString()), ExameSistema::Nenhum) << "the Hemograma opens no audiometry";
    EXPECT_EQ(fExameSistema(8, QStringLiteral("0281")), ExameSistema::Audiometria);
    // The per-capita lines, billed under the clinic's product at 30 and its
    // service code, keep the code on the product that now bills them.
    const cobranca::PerCapita pc = cobranca::fPerCapita(server->direct(), 1);
    EXPECT_EQ(pc.produto, 30);
    EXPECT_TRUE(pc.temEmpresa);
    EXPECT_EQ(pc.codServico.toInt(), 91);
    EXPECT_EQ(pc.aliquota, 2);
    EXPECT_EQ(column(QStringLiteral("SELECT ID_TabCodServico FROM Prod_Emp WHERE ID_Produto = 34")), QStringList{"91"})
        << "the clinic's product keeps its own";

    // What moved, for the supervisor's notice, and the log.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto_Ant || '>' || ID_Produto || '|' || Descricao || '|'"
                                    " || Dsc_ProdutoSistema || '|' || (Dta_Aviso IS NULL) FROM Produtos_Realocados"
                                    " ORDER BY ID_Produto_Ant")),
              (QStringList{"8>31|Hemograma|Audiometria Ocupacional|true",
                           "10>32|Glicemia de Jejum|Avaliação da Acuidade Visual|true",
                           "17>33|Raio X de Tórax|Exame Toxicológico|true",
                           "30>34|Consultoria em Ergonomia|Serviços Médicos Ocupacionais|true"}));
    EXPECT_TRUE(log.contains(QStringLiteral("migration 24300_produtos_sistema_ids.sql: o produto 30 (\"Consultoria em"
                                            " Ergonomia\") passou a ser o produto 34; o código 30 é do produto"
                                            " \"Serviços Médicos Ocupacionais\" do sistema")))
        << log.toStdString();
}

// --- An installation of the release before, updated -------------------------------------------

// The compiled-in migrations older than iVersion, with the first forms of the
// migrations an installation on the release before ran (as they were then:
// tests/server/data) in place of their files.
QList<Migration> migrationsBeforeWithTheFirstForms(int iVersion)
{
    QList<Migration> lista = migrationsBefore(iVersion);
    const auto primeira = [](int versao, const char* nome, const char* arquivo) {
        QFile f(QStringLiteral(VEMO_MIGRATION_FIXTURES "/") + QString::fromLatin1(arquivo));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo;
        return Migration{versao, QString::fromLatin1(nome), QString::fromUtf8(f.readAll())};
    };
    lista << primeira(23300, "23300_agentes_tabela24_ppp_ltcat.sql", "agentes_ppp_ltcat_primeira_forma.sql")
          << primeira(23910, "23910_produtos_sistema_realocados.sql", "produtos_sistema_realocados_primeira_forma.sql");
    std::sort(lista.begin(), lista.end(), [](const Migration& a, const Migration& b) { return a.version < b.version; });
    return lista;
}

// A clinic on the release before: its own "Hemograma" at 8 and its own
// audiometry (procedure code 0281) at 40, both with scanned result pages of
// attendance 501 in the file store; the shipped 30 renamed and given the
// company's service code; PPP and LTCAT of two shipped agents set by hand
// (Ruído: PPP yes, LTCAT no; Sílica livre: LTCAT yes, PPP no); two users
// with the same login.
class AtualizacaoTest : public MigrationsTest {
protected:
    void SetUp() override
    {
        MigrationsTest::SetUp();
        ASSERT_TRUE(arquivos.isValid());
        loja.emplace(arquivos.path());
    }

    void exec(const QString& sql) { ASSERT_NO_THROW(server->exec(sql)); }

    // The database as the release before left it (iAte: the migrations it
    // had run, iAte excluded; bPrimeirasFormas: with the first forms of
    // 23300 and 23910 among them), with the clinic's rows and pages.
    void clinicaAnterior(int iAte, bool bPrimeirasFormas)
    {
        ASSERT_NO_THROW(applyMigrations(server->direct(), migrationsBefore(20620)));
        exec(QStringLiteral(
            "INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, ID_Usu_Cad, Dta_Cad, Hora_Cad)"
            " VALUES (8, 'Hemograma', 0, NULL, 9101, '2024-03-01', '09:00'),"
            " (40, 'Audiometria da Clínica', 0, '0281', 9101, '2024-03-01', '09:05');"
            "INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_Produto', 40)"
            " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = 40"));
        ASSERT_NO_THROW(applyMigrations(server->direct(), migrationsBefore(23300)));
        exec(QStringLiteral(
            "UPDATE Produtos SET Descricao = 'Mensalidade Medicina Ocupacional' WHERE ID_Produto = 30;"
            "INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
            " VALUES (91, 1, '4.03', 'Serviços médicos', 2);"
            "INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, ID_TabCodServico) VALUES (1, 30, 91);"
            "INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Usuario, Status) VALUES (9001, 'Cliente', 1, 0, 0),"
            " (9002, 'Funcionário', 0, 0, 0), (9101, 'Maria Souza', 0, 1, 0), (9102, 'Maria Lima', 0, 2, 0);"
            "INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (9101, 'maria'), (9102, 'MARIA ');"
            "INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (9001, 9002);"
            "INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame) VALUES (501, 9001, 9002, 3);"
            "INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame) VALUES (501, 8), (501, 40);"
            "INSERT INTO Atend_ExamesDig (ID_Atendimento, ID_Exame, Digitalizacao, Extensao) VALUES"
            " (501, 8, 1, 'pdf'), (501, 40, 1, 'pdf'), (501, 40, 2, 'jpg');"
            "INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente) VALUES (601, 9001);"
            "UPDATE Agentes SET PPP = 0, LTCAT = 1 WHERE codFatRis = '0201001' AND tabeSocial = 0;"
            "UPDATE Agentes SET PPP = 1, LTCAT = 0 WHERE codFatRis = '0118001' AND tabeSocial = 0"));
        pagina(8, 1, "pdf", "hemograma");
        pagina(40, 1, "pdf", "audiometria 1");
        pagina(40, 2, "jpg", "audiometria 2");
        ASSERT_NO_THROW(applyMigrations(server->direct(), bPrimeirasFormas ? migrationsBeforeWithTheFirstForms(iAte)
                                                                           : migrationsBefore(iAte)));
    }

    // The page of attendance 501 in the file store, as the program writes it.
    void pagina(int exame, int numero, const char* extensao, const char* conteudo)
    {
        loja->upload(fPastaResultadoExame(9001), fArquivoPagina(501, exame, numero, QString::fromLatin1(extensao)),
                     QByteArray(conteudo));
    }

    // What the page's file holds ("-": no file).
    QString lePagina(int exame, int numero, const char* extensao)
    {
        const QString arquivo = loja->resolve(fPastaResultadoExame(9001),
                                              fArquivoPagina(501, exame, numero, QString::fromLatin1(extensao)));
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("-");
    }

    // Every file of the client's result folder.
    QStringList arquivosDaPasta()
    {
        const QFileInfo qualquer(loja->resolve(fPastaResultadoExame(9001), QStringLiteral("x")));
        return QDir(qualquer.path()).entryList(QDir::Files, QDir::Name);
    }

    // Applies every compiled-in migration and what the server's start does
    // after them; what the server logged meanwhile.
    QString atualiza()
    {
        QString log = applyAllLogged(server->direct());
        g_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        try {
            pConcluiAtualizacao(server->direct(), &*loja);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        qInstallMessageHandler(previous);
        return log + u'\n' + g_log.join(u'\n');
    }

    QStringList agentes()
    {
        return column(QStringLiteral("SELECT codFatRis || ' ' || PPP || LTCAT FROM Agentes WHERE tabeSocial = 0"
                                     " AND codFatRis IN ('0101001', '0118001', '0201001') ORDER BY codFatRis"));
    }

    QTemporaryDir arquivos;
    std::optional<FileStore> loja;
};

// Updated by this release: every scan opens under its exam (the files follow
// the exams that moved, the two that swap names included), the shipped
// product the clinic renamed keeps its id, name and service code, the agents
// the clinic set keep their boxes and the others are ticked and listed, and
// the logins' unique index waits until no two users share one. A second
// start renames nothing.
TEST_F(AtualizacaoTest, AnInstallationOfTheReleaseBeforeKeepsWhatItHad)
{
    clinicaAnterior(23300, false);
    const QString log = atualiza();

    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto || '|' || Descricao FROM Produtos WHERE ID_Produto IN (8, 30)"
                                    " OR ID_Produto > 30 ORDER BY ID_Produto")),
              (QStringList{"8|Audiometria da Clínica", "30|Mensalidade Medicina Ocupacional", "41|Hemograma"}));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Exame || ':' || Digitalizacao FROM Atend_ExamesDig"
                                    " WHERE ID_Atendimento = 501 ORDER BY 1")),
              (QStringList{"41:1", "8:1", "8:2"}));
    // Each page opens its own scan: the audiometry's are no longer the
    // blood count's, and nothing was overwritten.
    EXPECT_EQ(lePagina(8, 1, "pdf"), QStringLiteral("audiometria 1"));
    EXPECT_EQ(lePagina(8, 2, "jpg"), QStringLiteral("audiometria 2"));
    EXPECT_EQ(lePagina(41, 1, "pdf"), QStringLiteral("hemograma"));
    EXPECT_EQ(arquivosDaPasta(), (QStringList{"501_41_Pag1.pdf", "501_8_Pag1.pdf", "501_8_Pag2.jpg"}));
    EXPECT_TRUE(log.contains(QStringLiteral("renamed 3 result page file(s)"))) << log.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Paginas_Realocadas")), QStringList{"0"});

    // The renamed shipped product bills the per-capita lines under its code.
    const cobranca::PerCapita pc = cobranca::fPerCapita(server->direct(), 1);
    EXPECT_EQ(pc.produto, 30);
    EXPECT_EQ(pc.descricao, QStringLiteral("Mensalidade Medicina Ocupacional"));
    EXPECT_TRUE(pc.temEmpresa);
    EXPECT_EQ(pc.codServico.toInt(), 91);
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto_Ant || '>' || ID_Produto || '|' || COALESCE(Dsc_ProdutoSistema, '-')"
                                    " FROM Produtos_Realocados ORDER BY ID_Produto_Ant")),
              (QStringList{"8>41|Audiometria Ocupacional", "40>8|-"}));

    // The clinic's choices stay; an agent as it shipped is ticked and listed.
    EXPECT_EQ(agentes(), (QStringList{"0101001 00", "0118001 10", "0201001 01"}));
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FILTER (WHERE A.codFatRis IN ('0118001', '0201001')) || '|'"
                                    " || count(*) FILTER (WHERE A.codFatRis = '0101001') || '|'"
                                    " || count(*) FILTER (WHERE M.ID_Agente IS NULL)"
                                    " FROM Agentes_Marcados M LEFT JOIN Agentes A ON A.ID_Agente = M.ID_Agente")),
              QStringList{"0|1|0"});

    // Two users share a login: no unique index yet, and the log says why.
    const QString indice = QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'uq_usu_cfg_usuario'");
    EXPECT_EQ(column(indice), QStringList{"0"});
    EXPECT_TRUE(log.contains(QStringLiteral("logins held by more than one user, kept without the unique index until none"
                                            " is: maria")))
        << log.toStdString();
    // What a supervisor reads at each login while they share it.
    EXPECT_EQ(fMsgLoginsRepetidos(fLoginsRepetidos(server->direct())),
              QStringLiteral("Os logins abaixo pertencem a mais de um usuário (sem distinguir maiúsculas, acentos e"
                             " espaços no fim), e o login entra como o usuário cuja senha confere. Altere o login de"
                             " um deles no cadastro de usuários: quando nenhum se repetir, o servidor passa a recusar"
                             " logins repetidos a partir do seu próximo início.\n"
                             "- \"maria\": Maria Souza (código 9101), Maria Lima (código 9102)"));

    // The next start: nothing is renamed twice, and once a supervisor has
    // renamed one of the logins, the index is made.
    exec(QStringLiteral("UPDATE Usu_Cfg SET Usuario = 'marialima' WHERE ID_Usuario = 9102"));
    const QString outra = atualiza();
    EXPECT_FALSE(outra.contains(QStringLiteral("renamed"))) << outra.toStdString();
    EXPECT_EQ(lePagina(8, 1, "pdf"), QStringLiteral("audiometria 1"));
    EXPECT_EQ(lePagina(41, 1, "pdf"), QStringLiteral("hemograma"));
    EXPECT_EQ(column(indice), QStringList{"1"});
    EXPECT_TRUE(fLoginsRepetidos(server->direct()).isEmpty());
    EXPECT_THROW(server->exec(QStringLiteral("UPDATE Usu_Cfg SET Usuario = 'Marialima' WHERE ID_Usuario = 9101")),
                 std::runtime_error);
}

// An installation that ran the first forms of these updates (the products
// moved by their names, the pages' files left under the former ids, both
// boxes of every shipped agent ticked) and was used since: the renamed
// shipped product comes back to 30, with what named the row the update had
// made in its place; the pages of the products that stay moved are renamed,
// but a page written since under its new name stays; the supervisor will be
// told that the agents' boxes were all ticked.
TEST_F(AtualizacaoTest, AnInstallationThatRanTheFirstFormsIsRepaired)
{
    clinicaAnterior(24300, true);
    ASSERT_EQ(column(QStringLiteral("SELECT ID_Produto || '|' || Descricao FROM Produtos WHERE ID_Produto IN (8, 30)"
                                    " OR ID_Produto > 30 ORDER BY ID_Produto")),
              (QStringList{"8|Audiometria da Clínica", "30|Serviços Médicos Ocupacionais", "41|Hemograma",
                           "42|Mensalidade Medicina Ocupacional"}))
        << "the first form moved the renamed shipped product out";
    ASSERT_EQ(agentes(), (QStringList{"0101001 00", "0118001 00", "0201001 00"}));
    // Used since that update, an hour ago: a contract item of the row it made
    // at 30, and the audiometry's page 2 scanned again.
    exec(QStringLiteral("UPDATE Produtos_Realocados SET Dta_Realocacao = LOCALTIMESTAMP(0) - interval '1 hour';"
                        "INSERT INTO Cli_ContrItens (ID_Contrato, ID_Produto) VALUES (601, 30)"));
    for (const auto& [exame, numero, extensao] :
         {std::tuple{8, 1, "pdf"}, std::tuple{40, 1, "pdf"}, std::tuple{40, 2, "jpg"}}) {
        QFile f(loja->resolve(fPastaResultadoExame(9001), fArquivoPagina(501, exame, numero, QString::fromLatin1(extensao))));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime));
    }
    pagina(8, 2, "jpg", "audiometria 2 de novo");

    const QString log = atualiza();

    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto || '|' || Descricao FROM Produtos WHERE ID_Produto IN (8, 30)"
                                    " OR ID_Produto > 30 ORDER BY ID_Produto")),
              (QStringList{"8|Audiometria da Clínica", "30|Mensalidade Medicina Ocupacional", "41|Hemograma"}));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto || ':' || ID_TabCodServico FROM Prod_Emp WHERE ID_Empresa = 1")),
              QStringList{"30:91"});
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto FROM Cli_ContrItens WHERE ID_Contrato = 601")), QStringList{"30"});
    EXPECT_TRUE(log.contains(QStringLiteral("o produto 42 (\"Mensalidade Medicina Ocupacional\") voltou ao código 30")))
        << log.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Produto_Ant || '>' || ID_Produto FROM Produtos_Realocados"
                                    " ORDER BY ID_Produto_Ant")),
              (QStringList{"8>41", "40>8"}))
        << "no supervisor was told of the move, so nothing is told of the return";

    EXPECT_EQ(lePagina(8, 1, "pdf"), QStringLiteral("audiometria 1"));
    EXPECT_EQ(lePagina(8, 2, "jpg"), QStringLiteral("audiometria 2 de novo")) << "written since: it stays";
    EXPECT_EQ(lePagina(41, 1, "pdf"), QStringLiteral("hemograma"));
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Paginas_Realocadas")), QStringList{"0"});

    EXPECT_EQ(agentes(), (QStringList{"0101001 00", "0118001 00", "0201001 00"})) << "ticked no more";
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) || '|' || count(*) FILTER (WHERE ID_Agente IS NULL)"
                                    " FROM Agentes_Marcados")),
              QStringList{"1|1"});
}

// An installation holding two instalments of one account with one bank
// reference number: the first that took it keeps it, the later one loses it
// (nothing is renumbered) and the log names it, so that the unique index of
// the numbers is built and the server starts.
TEST_F(MigrationsTest, ABankReferenceTwoInstalmentsShareStaysWithTheFirst)
{
    ASSERT_NO_THROW(applyMigrations(server->direct(), migrationsBefore(21600)));
    QSqlQuery q(server->direct());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) VALUES (9001, 'Clínica', 1, 0);"
        "INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, ID_Correntista) VALUES (91, 1, 9001), (92, 1, 9001);"
        "INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Vlr_Titulo) VALUES (9001, 701, 9001, 200),"
        " (9001, 702, 9001, 100);"
        "INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, ID_CtaOrigem, Nosso_Numero, Dta_Cad) VALUES"
        " (702, 1, 91, 55, '2026-01-10'), (701, 1, 91, 55, '2026-02-10'), (701, 2, 91, 56, '2026-02-10'),"
        " (701, 3, 92, 55, '2026-02-10'), (702, 2, NULL, 57, NULL), (702, 3, NULL, 57, NULL)")))
        << q.lastError().text().toStdString();

    const QString log = applyAllLogged(server->direct());

    EXPECT_EQ(column(QStringLiteral("SELECT ID_Titulo || '/' || Parcela || ':' || COALESCE(Nosso_Numero::text, '-')"
                                    " FROM Tit_Parcelas ORDER BY ID_Titulo, Parcela")),
              (QStringList{"701/1:-", "701/2:56", "701/3:55", "702/1:55", "702/2:57", "702/3:57"}))
        << "the later of account 91's two 55s loses it; another account's 55 and instalments without one stay";
    EXPECT_TRUE(log.contains(QStringLiteral("migration 21600_nosso_numero_unico.sql: a parcela 1 do título 701 perdeu o"
                                            " nosso número 55, que outra parcela da conta 91 já tinha")))
        << log.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'uq_tit_parcelas_nossonumero'")),
              QStringList{"1"});
}

// A municipal registration stored as the municipality prints it is brought
// to the digits the RPS batch writes, which its return names back.
TEST_F(MigrationsTest, AStoredCCMLosesItsPunctuation)
{
    ASSERT_NO_THROW(applyMigrations(server->direct(), migrationsBefore(24700)));
    QSqlQuery q(server->direct());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, CCM_NIT) VALUES (9101, 'Clínica', 1, '1.234.567-8'),"
        " (9102, 'Cliente', 0, ' 9.876.543-2 '), (9103, 'Isento', 0, 'ISENTO'), (9104, 'Sem', 0, NULL)")))
        << q.lastError().text().toStdString();
    applyAllLogged(server->direct());
    EXPECT_EQ(column(QStringLiteral("SELECT ID_Pessoa || ':' || COALESCE(CCM_NIT, '-') FROM Pessoas"
                                    " WHERE ID_Pessoa BETWEEN 9101 AND 9104 ORDER BY ID_Pessoa")),
              (QStringList{"9101:12345678", "9102:98765432", "9103:ISENTO", "9104:-"}));
}

TEST(MigrationFilesTest, AreReadByVersionAndBadNamesAreRefused)
{
    QTemporaryDir dir;
    auto write = [&dir](const char* name, const char* sql) { writeFile(dir, name, sql); };
    write("10_late.sql", "SELECT 10");
    write("0002_early.sql", "SELECT 2");
    write("notes.txt", "not a migration");
    const QList<Migration> list = loadMigrations(dir.path());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).version, 2);
    EXPECT_EQ(list.at(0).sql, QStringLiteral("SELECT 2"));
    EXPECT_EQ(list.at(1).name, QStringLiteral("10_late.sql"));

    write("0010_again.sql", "SELECT 0");
    EXPECT_THROW(loadMigrations(dir.path()), Exception);
    QFile::remove(dir.filePath(QStringLiteral("0010_again.sql")));
    write("base.sql", "SELECT 0");
    EXPECT_THROW(loadMigrations(dir.path()), Exception);
}

TEST(MigrationFilesTest, CompiledInListStartsWithTheBase)
{
    const QList<Migration> list = loadMigrations();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().name, QStringLiteral("0001_base.sql"));
    EXPECT_TRUE(list.first().sql.contains(QStringLiteral("unaccent")));
}

} // namespace
