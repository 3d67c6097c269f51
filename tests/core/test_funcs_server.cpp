// The shared routines whose SQL runs on the real server: the duplicate
// document check, the bank-account condition, the SQL literal helpers,
// whose output PostgreSQL must read back as the value given, and the print
// layouts (the three the system ships, and the logged company's letterhead
// drawn from them, a change of layout 1 showing on the next print).

#include "platform/remote/RemoteTestSupport.h"

#include "core/UCabecalhoImpressao.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "core/UValidacao.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/ImageTestSupport.h"
#include "support/TestServer.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace vemo;
using vemo::test::JpegBytes;

namespace {

// The database argument is a handle to a shared connection, so copying it is cheap. A failed
// ASSERT leaves this function alone: the test is marked as failed, but the caller carries on with
// its next statement.
void exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// One server and its database serve the whole suite, while the data module and message log are new
// for each test. Rows written by one test therefore remain visible to those that run after it.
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
        // Persons 1 and 2 share the first ten digits, which the bank-account condition relies on.
        // Person 5 is the sole holder of its number but has NroDocto_Obrig 1, so the duplicate
        // check passes over it.
        exec(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nro_Docto, NroDocto_Obrig) VALUES "
                                "(1, '12345678000195', 0), (2, '12345678000276', 0), "
                                "(3, '98765432000110', 0), (4, '52998224725', 0), (5, '11222333000181', 1), "
                                "(6, '900000000001', 0), (7, '5101234567890', 0), (8, '12ABC34501DE35', 0)"));
        // Accounts of a bank "000" and of bank 341 (the shipped list's).
        exec(db, QStringLiteral("INSERT INTO Bancos (Cod_Banco, Nome) VALUES ('000', 'Contas da Empresa')"));
        // Each account covers one case of the condition. Account 14 belongs to holder 1, so its
        // Status of 1 is what keeps it out.
        exec(db, QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Cod_Banco, ID_Correntista, Status) VALUES"
                                " (10, '000', 1, 0), (11, '000', 2, 0), (12, '341', 2, 0), (13, '341', 3, 0),"
                                " (14, '341', 1, 1)"));
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // The routines under test receive no connection, so this module must be alive and connected
    // while they run.
    TDM1 dm;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        // The shared data module of the test before logged out as it ended.
        server->logIn();
        // Host, port and application name have to be set before Open, which uses them to connect.
        dm.SQLConn->SetHostName(server->host());
        dm.SQLConn->SetPort(server->port());
        dm.SQLConn->SetApp(QStringLiteral("Local"));
        dm.SQLConn->Open();
    }
};

// Builds the full expected question. The description of the document is its one variable part, so
// the tests compare the message word for word.
QString question(const QString& descricao)
{
    return QStringLiteral("Este ") + descricao
           + QStringLiteral(" já existe no seu cadastro. Caso decida continuar com a alteração, o sistema irá "
                            "duplicar o registro, deixando o cadastro já existente como principal. Deseja continuar?");
}

// The result is 0 when nobody holds the number and no question is asked, 1 when the user agrees to
// go on, and 2 when the user refuses. Numbers of kinds 0 and 1 must have valid check digits to
// reach the search, as 10000000108 does.
TEST_F(FuncsOnServer, DuplicateDocumentAsksAndReturnsTheAnswer)
{
    struct Row {
        const char* name;
        const char* number;
        // As the expected descriptions show, 0 is CPF, 1 is CNPJ, 2 is CAEPF and 3 is CNO.
        qint16 kind;
        int answer;
        const char* description; // empty: no question expected
        quint16 expected;
    } rows[] = {
        {"cpf held, user goes on", "52998224725", 0, mbYes, "Número de CPF 52998224725", 1},
        {"cpf held, user refuses", "52998224725", 0, mbNo, "Número de CPF 52998224725", 2},
        {"cnpj held", "12345678000195", 1, mbYes, "Número de CNPJ 12345678000195", 1},
        {"cnpj held only by a duplicate", "11222333000181", 1, mbYes, "", 0},
        {"cnpj with letters held", "12ABC34501DE35", 1, mbNo, "Número de CNPJ 12ABC34501DE35", 2},
        {"cnpj with letters typed in lower case", "12abc34501de35", 1, mbYes, "Número de CNPJ 12ABC34501DE35", 1},
        {"cpf held by no one", "10000000108", 0, mbYes, "", 0},
        {"caepf is not validated", "900000000001", 2, mbNo, "Número de CAEPF 900000000001", 2},
        {"cno is not validated", "5101234567890", 3, mbYes, "Número CNO 5101234567890", 1},
        {"number with a quote finds nothing", "1' OR '1'='1", 3, mbYes, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A separate log for each row starts its count at zero and has that row's answer queued in
        // advance.
        vemo::testing::MessageLog rowLog({r.answer});
        // The number with quotes has kind 3, which is not validated, so it reaches the SQL as
        // typed. Were it not quoted there, its OR would match the stored persons and bring up a
        // question.
        EXPECT_EQ(fDocumentoDuplicado(QString::fromUtf8(r.number), r.kind), r.expected);
        const QString descricao = QString::fromUtf8(r.description);
        if (descricao.isEmpty()) {
            // A result of 0 must come without a question; the queued answer stays unused.
            EXPECT_EQ(rowLog.count(), 0);
        } else {
            // The question shows the normalized number: "12abc34501de35" is found and displayed as
            // "12ABC34501DE35".
            EXPECT_EQ(rowLog.texts(), QStringList{question(descricao)});
            EXPECT_EQ(rowLog.last().buttons, mbYes | mbNo);
        }
    }
}

TEST_F(FuncsOnServer, DuplicateDocumentValidatesCpfAndCnpjFirst)
{
    // The three numbers are valid ones with the last check digit raised by one, here 5 to 6.
    // Nobody holds them, so without validation the result would be a quiet 0 instead of an
    // exception.
    EXPECT_THROW(fDocumentoDuplicado(QStringLiteral("52998224726"), 0), AbortException);
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Número do CPF inválido!")});
    // Texts accumulate in the log, so it is emptied before the next case to compare one message at
    // a time.
    log.clear();
    EXPECT_THROW(fDocumentoDuplicado(QStringLiteral("12345678000196"), 1), AbortException);
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Número do CNPJ inválido!")});
    log.clear();
    EXPECT_THROW(fDocumentoDuplicado(QStringLiteral("12abc34501de36"), 1), AbortException);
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
    // Account 10 is the holder's own, and 12 is at another bank under the same root. The aggregate
    // joins the IDs in a fixed order because fRetornaCampo returns the value of one field.
    EXPECT_EQ(ids, QStringLiteral("10,12"));
}

TEST_F(FuncsOnServer, QuotedTextsReadBackUnchanged)
{
    // The samples cover what could end or alter a literal: quotes, backslashes, dollar quoting,
    // comment marks and accented letters. A trailing backslash read as an escape would swallow the
    // closing quote.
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
        // The server itself parses the literal and returns it, so the comparison rests on
        // PostgreSQL's own reading rather than on the form of the quoted text.
        EXPECT_EQ(fRetornaCampo(QStringLiteral("SELECT ") + fTextoSQLNull(text) + QStringLiteral(" AS V"),
                                QStringLiteral("V")),
                  text);
    }
    // PostgreSQL text cannot contain a NUL character, so the helper drops it and "a", NUL, "b"
    // comes back as "ab".
    const QString withNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    EXPECT_EQ(fRetornaCampo(QStringLiteral("SELECT ") + fTextoSQLNull(withNul) + QStringLiteral(" AS V"),
                            QStringLiteral("V")),
              QStringLiteral("ab"));
    // The suite's persons, not counting the user the suite logs in as.
    EXPECT_EQ(fRetornaCampo(QStringLiteral("SELECT COUNT(*) AS N FROM Pessoas WHERE ID_Pessoa < 900000"),
                            QStringLiteral("N")),
              QStringLiteral("8"));
}

TEST_F(FuncsOnServer, NumbersAreReadAsNumbers)
{
    // Compares the literal with the expected number inside SQL, so differences in formatting do
    // not matter, and returns "ok" or "no".
    const auto check = [](const QString& literal, const char* expected) {
        return fRetornaCampo(QStringLiteral("SELECT CASE WHEN ") + literal + QStringLiteral(" = ")
                                 + QString::fromLatin1(expected) + QStringLiteral(" THEN 'ok' ELSE 'no' END AS R"),
                             QStringLiteral("R"));
    };
    // The dot groups thousands and the comma marks decimals, so "1.234,56" must equal 1234.56.
    EXPECT_EQ(check(fValorSQL(QStringLiteral("1.234,56")), "1234.56"), QStringLiteral("ok"));
    EXPECT_EQ(check(fValorSQL(QStringLiteral("-0,5")), "-0.5"), QStringLiteral("ok"));
    // An empty text becomes 0 in this helper, so the statement stays valid.
    EXPECT_EQ(check(fValorSQL(QString()), "0"), QStringLiteral("ok"));
    // The Null variant turns "0" into NULL, which COALESCE replaces with -1. A literal zero would
    // have come back as 0.
    EXPECT_EQ(fRetornaCampo(QStringLiteral("SELECT COALESCE(") + fValorSQLNull(QStringLiteral("0"))
                                + QStringLiteral("::numeric, -1) AS R"),
                            QStringLiteral("R")),
              QStringLiteral("-1"));
}

} // namespace

// Must see the layouts before the letterhead test changes layout 1. GoogleTest runs the tests of a
// suite in definition order unless shuffled.
TEST_F(FuncsOnServer, TheThreeShippedLayoutsHaveTheirSevenItems)
{
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        ClientDataSet cds;
        // The query gives one row for each of the seven items, and fLeLayoutImpressao gathers
        // those rows into a single structure, from the logo with ID 1 to the page number with ID
        // 7.
        fFonteCabecalhoPrograma().Consulta(&cds, fSQLLayoutImpressao(id));
        EXPECT_EQ(cds.RecordCount(), 7);
        const LayoutImpressao l = fLeLayoutImpressao(&cds);
        ASSERT_TRUE(l.Existe);
        EXPECT_EQ(l.ID_Impressao, id);
        EXPECT_EQ(l.Exibe_Cabecalho, 0);
        EXPECT_EQ(l.Altura_Cabecalho, 100);
        EXPECT_EQ(l.Logo.ID_Formatacao, 1);
        EXPECT_EQ(l.NroPagina.ID_Formatacao, 7);
        EXPECT_EQ(l.Empresa.Fonte_Nome, QStringLiteral("Times New Roman"));
        EXPECT_EQ(l.Empresa.Fonte_Tamanho, 16);
        // The flag is inverted: 0 means bold, as the "16pt bold" of the printed company name
        // confirms in the next test.
        EXPECT_EQ(l.Empresa.Fonte_Negrito, 0);
        // The trailing space separates the label from the number, giving "Pág. 1" in print.
        EXPECT_EQ(l.NroPagina.Descricao, id == 3 ? QStringLiteral("Página ") : QStringLiteral("Pág. "));
        EXPECT_TRUE(l.Titulo.Exibe != 0);
    }
    ClientDataSet cds;
    fFonteCabecalhoPrograma().Consulta(&cds, fSQLLayoutImpressao(4));
    // An unknown layout gives no rows, and the reader reports that through Existe instead of
    // failing.
    EXPECT_FALSE(fLeLayoutImpressao(&cds).Existe);
}

// Prints the letterhead twice, before and after editing layout 1. It leaves person 60 and the
// edited layout in the shared database, so it belongs after the tests that count eight persons and
// check the shipped values.
TEST_F(FuncsOnServer, TheLoggedCompanysLetterheadFollowsLayoutOne)
{
    QSqlDatabase db = server->database();
    exec(db, QStringLiteral("INSERT INTO Municipios (Cod_Municipio, Nome, UF) VALUES (3550308, 'São Paulo', 'SP') "
                            "ON CONFLICT DO NOTHING"));
    exec(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Tipo_End, Endereco, End_Nro, Bairro, "
                            "Cod_Municipio, UF, Cep, Fone1, Email) VALUES (60, 'Clínica Modelo', 1, 'AV', "
                            "'Paulista', '1000', 'Bela Vista', 3550308, 'SP', '01310100', '1133224455', "
                            "'contato@modelo.com.br')"));
    exec(db, QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa, Logotipop) VALUES (60, 0)"));
    // The logo's file name ends in the company's ID, 60. The picture measures 254 by 166, so the
    // width of 127 expected below is half its size.
    TServerMethodsClient(dm.SQLConn)
        .fUpLoadFileServer(QStringLiteral("Documentos\\IMG"), QStringLiteral("LogoTipo60.jpg"), JpegBytes(254, 166));
    // The letterhead call takes no company argument. This dataset holds the logged company, and a
    // one-column SELECT is enough to make it company 60.
    pRetornaDataSetServer(dm.CdsEmpConn, QStringLiteral("SELECT 60 AS ID_Empresa"));

    {
        Report r;
        ASSERT_TRUE(pCabecalhoRodapeEmpresa(r, 1, QStringLiteral("Prontuário")));
        ASSERT_EQ(r.Prepare(), 1);
        const ReportPage& p = r.Pages()[0];
        const PageItem* logo = p.FindItem(QStringLiteral("imgLogo"));
        ASSERT_NE(logo, nullptr);
        EXPECT_NEAR(logo->rect.width(), 127, 0.1);
        const PageItem* nome = p.FindItem(QStringLiteral("QRLbNome_Empresa"));
        ASSERT_NE(nome, nullptr);
        EXPECT_EQ(nome->text, QStringLiteral("Clínica Modelo"));
        // The layout names Times New Roman, but the report resolves it to Liberation Serif. Arial
        // likewise becomes Liberation Sans in the second print.
        EXPECT_EQ(FontDescription(nome->font), QStringLiteral("Liberation Serif 16pt bold"));
        const PageItem* endereco = p.FindItem(QStringLiteral("QRLbEndereco_Empresa"));
        ASSERT_NE(endereco, nullptr);
        // The address is assembled from separate columns, with the postal code 01310100 printed as
        // 01310-100. The phone 1133224455 likewise becomes (11)3322-4455.
        EXPECT_EQ(endereco->text, QStringLiteral("AV Paulista, Nº 1000 - Bela Vista - São Paulo/SP - CEP: 01310-100"));
        EXPECT_EQ(p.FindItem(QStringLiteral("QRLbContato_Empresa"))->text,
                  QStringLiteral("Tel.: (11)3322-4455 - E-mail: contato@modelo.com.br"));
        EXPECT_EQ(p.FindItem(QStringLiteral("QRSysDataNro_Pagina"))->text, QStringLiteral("Pág. 1"));
    }

    // The layout changed as the layout window saves it: a larger logo, the
    // company name in Arial 20 italic, no district.
    exec(db, QStringLiteral("UPDATE Vemo_Formatacao SET Largura = 200, Altura = 131 WHERE ID_Impressao = 1 AND "
                            "ID_Formatacao = 1"));
    // Item 3 is the company name. With the inverted flags, Fonte_Negrito 1 turns bold off and
    // Fonte_Italico 0 turns italic on.
    exec(db, QStringLiteral("UPDATE Vemo_Formatacao SET ID_Fonte = 1, Fonte_Tamanho = 20, Fonte_Negrito = 1, "
                            "Fonte_Italico = 0 WHERE ID_Impressao = 1 AND ID_Formatacao = 3"));
    // A value of 1 hides the district, so "Bela Vista" disappears from the address. The row is
    // stored under company 1, yet it governs the print for company 60.
    exec(db, QStringLiteral("UPDATE Vemo_Impressao SET Exibe_Bairro = 1 WHERE ID_Empresa = 1 AND ID_Impressao = 1"));
    Report r;
    // The same data module is still in use, so the layout has to be read again for each report; a
    // copy kept from the first print would show the old values.
    ASSERT_TRUE(pCabecalhoRodapeEmpresa(r, 1, QStringLiteral("Prontuário")));
    ASSERT_EQ(r.Prepare(), 1);
    const ReportPage& p = r.Pages()[0];
    // At 200 wide, the 254 by 166 picture needs about 130.7 of height, which fits within 131, so
    // the full width is reached.
    EXPECT_NEAR(p.FindItem(QStringLiteral("imgLogo"))->rect.width(), 200, 0.2);
    EXPECT_EQ(FontDescription(p.FindItem(QStringLiteral("QRLbNome_Empresa"))->font),
              QStringLiteral("Liberation Sans 20pt italic"));
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbEndereco_Empresa"))->text,
              QStringLiteral("AV Paulista, Nº 1000 - São Paulo/SP - CEP: 01310-100"));
    // Neither print may show a message; if one did, its text appears in the failure.
    EXPECT_EQ(log.count(), 0) << log.texts().join(QStringLiteral(" | ")).toStdString();
}
