// The shared routines whose SQL runs on the real server: the duplicate
// document check, the bank-account condition, and the SQL literal helpers,
// whose output PostgreSQL must read back as the value given.

#include "platform/remote/RemoteTestSupport.h"

#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UValidacao.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/TestServer.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace vemo;

namespace {

void exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

class FuncsOnServer : public ::testing::Test {
protected:
    static inline vemo::testing::TestServer* server = nullptr;

    static void SetUpTestSuite()
    {
        server = new vemo::testing::TestServer;
        server->start();
        const QSqlDatabase db = server->database();
        // Only these persons (the schema's provider company goes).
        exec(db, QStringLiteral("DELETE FROM Pessoas"));
        exec(db, QStringLiteral("CREATE TABLE Cta_Bancarias (ID_CtaBancaria integer PRIMARY KEY, Cod_Banco "
                                "varchar(3), ID_Correntista integer, Status smallint)"));
        exec(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nro_Docto, NroDocto_Obrig) VALUES "
                                "(1, '12345678000195', 0), (2, '12345678000276', 0), "
                                "(3, '98765432000110', 0), (4, '52998224725', 0), (5, '11222333000181', 1), "
                                "(6, '900000000001', 0), (7, '5101234567890', 0)"));
        exec(db, QStringLiteral("INSERT INTO Cta_Bancarias VALUES (10, '000', 1, 0), (11, '000', 2, 0), "
                                "(12, '341', 2, 0), (13, '341', 3, 0), (14, '341', 1, 1)"));
        server->grantTables({QStringLiteral("Cta_Bancarias")});
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    TDM1 dm;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        // The shared data module of the test before logged out as it ended.
        server->logIn();
        dm.SQLConn->SetHostName(server->host());
        dm.SQLConn->SetPort(server->port());
        dm.SQLConn->SetApp(QStringLiteral("Local"));
        dm.SQLConn->Open();
    }
};

QString question(const QString& descricao)
{
    return QStringLiteral("Este ") + descricao
           + QStringLiteral(" já existe no seu cadastro. Caso decida continuar com a alteração, o sistema irá "
                            "duplicar o registro, deixando o cadastro já existente como principal. Deseja continuar?");
}

TEST_F(FuncsOnServer, DuplicateDocumentAsksAndReturnsTheAnswer)
{
    struct Row {
        const char* name;
        const char* number;
        qint16 kind;
        int answer;
        const char* description; // empty: no question expected
        quint16 expected;
    } rows[] = {
        {"cpf held, user goes on", "52998224725", 0, mbYes, "Número de CPF 52998224725", 1},
        {"cpf held, user refuses", "52998224725", 0, mbNo, "Número de CPF 52998224725", 2},
        {"cnpj held", "12345678000195", 1, mbYes, "Número de CNPJ 12345678000195", 1},
        {"cnpj held only by a duplicate", "11222333000181", 1, mbYes, "", 0},
        {"cpf held by no one", "10000000108", 0, mbYes, "", 0},
        {"caepf is not validated", "900000000001", 2, mbNo, "Número de CAEPF 900000000001", 2},
        {"cno is not validated", "5101234567890", 3, mbYes, "Número CNO 5101234567890", 1},
        {"number with a quote finds nothing", "1' OR '1'='1", 3, mbYes, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        vemo::testing::MessageLog rowLog({r.answer});
        EXPECT_EQ(fDocumentoDuplicado(QString::fromUtf8(r.number), r.kind), r.expected);
        const QString descricao = QString::fromUtf8(r.description);
        if (descricao.isEmpty()) {
            EXPECT_EQ(rowLog.count(), 0);
        } else {
            EXPECT_EQ(rowLog.texts(), QStringList{question(descricao)});
            EXPECT_EQ(rowLog.last().buttons, mbYes | mbNo);
        }
    }
}

TEST_F(FuncsOnServer, DuplicateDocumentValidatesCpfAndCnpjFirst)
{
    EXPECT_THROW(fDocumentoDuplicado(QStringLiteral("52998224726"), 0), AbortException);
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Número do CPF inválido!")});
    log.clear();
    EXPECT_THROW(fDocumentoDuplicado(QStringLiteral("12345678000196"), 1), AbortException);
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Número do CNPJ inválido!")});
}

TEST_F(FuncsOnServer, BankAccountCondition)
{
    // Holder 1 (document root 1234567800): its own accounts of any bank,
    // accounts of other banks of holder 2 (same root); not holder 2's "000"
    // account, holder 3 (other root) or inactive accounts.
    const QString ids = fRetornaCampo(
        QStringLiteral("SELECT string_agg(CB.ID_CtaBancaria::text, ',' ORDER BY CB.ID_CtaBancaria) AS Ids "
                       "FROM Cta_Bancarias CB WHERE ")
            + fFiltroCta_Bancarias(QStringLiteral("1"), QStringLiteral("12345678000195")),
        QStringLiteral("Ids"));
    EXPECT_EQ(ids, QStringLiteral("10,12"));
}

TEST_F(FuncsOnServer, QuotedTextsReadBackUnchanged)
{
    const QString texts[] = {
        QStringLiteral("O'Brien"),
        QStringLiteral("'; DROP TABLE Pessoas; --"),
        QStringLiteral("C:\\dados\\"),
        QStringLiteral("\\'; SELECT 1; --"),
        QStringLiteral("$$ $a$ \" ` ; /* -- */"),
        QStringLiteral("Ação"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(fRetornaCampo(QStringLiteral("SELECT ") + fTextoSQLNull(text) + QStringLiteral(" AS V"),
                                QStringLiteral("V")),
                  text);
    }
    const QString withNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    EXPECT_EQ(fRetornaCampo(QStringLiteral("SELECT ") + fTextoSQLNull(withNul) + QStringLiteral(" AS V"),
                            QStringLiteral("V")),
              QStringLiteral("ab"));
    // The suite's persons, not counting the user the suite logs in as.
    EXPECT_EQ(fRetornaCampo(QStringLiteral("SELECT COUNT(*) AS N FROM Pessoas WHERE ID_Pessoa < 900000"),
                            QStringLiteral("N")),
              QStringLiteral("7"));
}

TEST_F(FuncsOnServer, NumbersAreReadAsNumbers)
{
    const auto check = [](const QString& literal, const char* expected) {
        return fRetornaCampo(QStringLiteral("SELECT CASE WHEN ") + literal + QStringLiteral(" = ")
                                 + QString::fromLatin1(expected) + QStringLiteral(" THEN 'ok' ELSE 'no' END AS R"),
                             QStringLiteral("R"));
    };
    EXPECT_EQ(check(fValorSQL(QStringLiteral("1.234,56")), "1234.56"), QStringLiteral("ok"));
    EXPECT_EQ(check(fValorSQL(QStringLiteral("-0,5")), "-0.5"), QStringLiteral("ok"));
    EXPECT_EQ(check(fValorSQL(QString()), "0"), QStringLiteral("ok"));
    EXPECT_EQ(fRetornaCampo(QStringLiteral("SELECT COALESCE(") + fValorSQLNull(QStringLiteral("0"))
                                + QStringLiteral("::numeric, -1) AS R"),
                            QStringLiteral("R")),
              QStringLiteral("-1"));
}

} // namespace
