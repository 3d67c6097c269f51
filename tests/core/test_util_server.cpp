// The utilities' SQL and the postal-code look-ups against a real VemoServer
// on the suite's own database.

#include "platform/remote/RemoteTestSupport.h"

#include "core/UCEP.h"
#include "core/UDM1.h"
#include "core/UGoogleMaps.h"
#include "core/UInformativo.h"
#include "core/UUtilitarios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/TestServer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>

using namespace vemo;

namespace {

// Runs the utilities and the map window against a running server, so the SQL they send is executed
// on the schema. The suite starts one server and inserts its rows once; the test bodies add none,
// so they do not depend on their order. Before a body runs, the connection of its own data module
// is pointed at that server and opened. Results are then read from the module's datasets, from an
// in-memory record and its edits, or from the text of a dialog caught by a responder.
class UtilServer : public ::testing::Test {
protected:
    static inline vemo::testing::TestServer* server = nullptr;

    static void SetUpTestSuite()
    {
        // One server serves the whole suite; TearDownTestSuite deletes it and sets the shared
        // pointer back to null.
        server = new vemo::testing::TestServer;
        server->start();
        // The tables these functions read, as far as they read them; the client
        // settings, contracts and postal codes come with the schema.
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Produtos (ID_Produto integer PRIMARY KEY,"
                            " Descricao varchar(100), Tipo_Produto integer)"));
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Prod_Emp (ID_Empresa integer, ID_Produto integer,"
                            " ID_TabCodServico integer)"));
        // The end date goes in as day/month/year text, and the first test expects it back as 31
        // December 2026.
        exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Empresa, Dta_FinContrato, Status)"
                            " VALUES (30, 1, '31/12/2026', 0)"));
        // Client 10 reaches company 1 through contract 30; client 11 has no contract, so a query
        // that demanded one would lose its settings.
        exec(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, Tipo_ASO, eSocial) VALUES"
                            " (10, 30, 2, 1), (11, NULL, 1, 0)"));
        // Products 1 to 7 are the system's own medical exams, shipped with the schema.
        exec(QStringLiteral("INSERT INTO Produtos VALUES (101, 'Hemograma', 0), (102, 'Audiometria', 0),"
                            " (103, 'Visita técnica', 2), (104, 'Kit de EPI', 4), (105, 'Consulta', 0)"));
        // Company 1: products 101, 102 and 104 (a kind 4 product is not invoiced
        // by code) lack the code, 105 has one; company 2 lacks code for 103.
        exec(QStringLiteral("INSERT INTO Prod_Emp VALUES (1, 101, NULL), (1, 102, NULL), (1, 104, NULL),"
                            " (1, 105, 7), (2, 103, NULL)"));
        exec(QStringLiteral("INSERT INTO CEP VALUES ('01001000', 'Praça', 'da Sé', 'Sé', 3550308, 'São Paulo',"
                            " 'SP')"));
        // The grant names tables made above, so it has to follow their CREATE statements.
        server->grantTables({QStringLiteral("Produtos"), QStringLiteral("Prod_Emp")});
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    static void exec(const QString& sql)
    {
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper, with the database's own error in the message.
        QSqlQuery query(server->database());
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }

    TDM1 dm;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        // The shared data module of the test before logged out as it ended.
        server->logIn();
        // Host and port come from the server already started, and must be set before Open makes
        // the connection.
        dm.SQLConn->SetHostName(server->host());
        dm.SQLConn->SetPort(server->port());
        dm.SQLConn->SetApp(QStringLiteral("Local"));
        dm.SQLConn->Open();
    }
};

TEST_F(UtilServer, SetCli_CfgReadsTheClientsSettingsAndContract)
{
    pSetCli_Cfg(10);
    // The same dataset object is read after both calls, so the second load must replace the first
    // client's row, not add to it.
    ClientDataSet* cfg = dm.CdsCli_Cfg;
    ASSERT_EQ(cfg->RecordCount(), 1);
    EXPECT_EQ(cfg->Tag(), 10);
    EXPECT_EQ(cfg->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger(), 10);
    EXPECT_EQ(cfg->FieldByName(QStringLiteral("Tipo_ASO"))->AsInteger(), 2);
    EXPECT_EQ(cfg->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger(), 1);
    EXPECT_EQ(cfg->FieldByName(QStringLiteral("Dta_FinContrato"))->AsDate(), QDate(2026, 12, 31));
    EXPECT_EQ(cfg->FieldByName(QStringLiteral("eSocial"))->AsInteger(), 1);

    // A client without a contract still has its settings.
    pSetCli_Cfg(11);
    ASSERT_EQ(cfg->RecordCount(), 1);
    EXPECT_EQ(cfg->FieldByName(QStringLiteral("Tipo_ASO"))->AsInteger(), 1);
    // The company comes from the contract, so it is null here while Tipo_ASO, from the client's
    // own row, is filled.
    EXPECT_TRUE(cfg->FieldByName(QStringLiteral("ID_Empresa"))->IsNull());
}

TEST_F(UtilServer, ProdutosSemCodServicoListsTheCompanysProductsByDescription)
{
    // The logged-in company is set by hand: company 1 with Tipo_NF 1, the value that makes the
    // check run.
    DataPacket empresa;
    empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Tipo_NF", FieldType::Integer}};
    empresa.rows = {{1, 1}};
    dm.CdsEmpConn->SetData(empresa);
    QString text;
    // The text is copied while the dialog is open. The responder refers to local variables, so the
    // previous one is put back once EXPECT_THROW has caught the abort.
    const auto previous = SetModalResponder([&](QDialog* d) {
        if (auto* form = qobject_cast<TFrmInformativo*>(d))
            text = form->Memo_Informativo->toPlainText();
        return mrOk;
    });
    EXPECT_THROW(pProdutosSemCodServico(), AbortException);
    SetModalResponder(previous);
    // Sorted by description, 102 comes before 101. Product 104 is left out for its kind, 105
    // because it has a code and 103 because it belongs to company 2.
    EXPECT_EQ(text, QStringLiteral("LISTA DE PROUDOTOS SEM CÓDIGO DE SERVIÇO:\n\nAudiometria ID:102\nHemograma ID:101"));
}

TEST_F(UtilServer, PesquisaCEPFillsTheRecordFromTheServersTable)
{
    ClientDataSet record;
    for (const char* name : {"Tipo_Logradouro", "Logradouro", "Bairro", "UF"})
        record.AddField(QString::fromLatin1(name), FieldType::String, 60);
    record.AddField(QStringLiteral("Cod_Municipio"), FieldType::Integer);
    record.CreateDataSet();
    // The record stays an unposted insert, so the edits can write to it and the checks read the
    // pending values.
    record.Append();
    DataSource source(&record);
    QWidget form;
    QList<DBEdit*> edits;
    // The positions in this list are the arguments of the look-up below: UF comes second here,
    // though it was the last text field added.
    for (const char* name : {"Tipo_Logradouro", "UF", "Logradouro", "Bairro", "Cod_Municipio"}) {
        auto* edit = new DBEdit(&form);
        edit->setDataSource(&source);
        edit->setDataField(QString::fromLatin1(name));
        edits << edit;
    }
    QLabel municipio(&form);

    const auto pesquisa = [&](const char* cep) {
        return fPesquisaCEP(QString::fromLatin1(cep), edits[0], edits[1], edits[2], edits[3], edits[4], &municipio);
    };
    // The unknown code is tried first, while the fields are still null; after a successful
    // look-up, an untouched record could not be told from a filled one.
    EXPECT_FALSE(pesquisa("99999999"));
    EXPECT_TRUE(record.FieldByName(QStringLiteral("Logradouro"))->IsNull());

    EXPECT_TRUE(pesquisa("01001000"));
    EXPECT_EQ(record.FieldByName(QStringLiteral("Tipo_Logradouro"))->AsString(), QStringLiteral("Praça"));
    EXPECT_EQ(record.FieldByName(QStringLiteral("Logradouro"))->AsString(), QStringLiteral("da Sé"));
    EXPECT_EQ(record.FieldByName(QStringLiteral("Bairro"))->AsString(), QStringLiteral("Sé"));
    EXPECT_EQ(record.FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), 3550308);
    EXPECT_EQ(record.FieldByName(QStringLiteral("UF"))->AsString(), QStringLiteral("SP"));
    // The city's name goes to the label, while its code goes to the record.
    EXPECT_EQ(municipio.text(), QStringLiteral("São Paulo"));
    EXPECT_FALSE(dm.CdsTmp->Active());
}

TEST_F(UtilServer, MapWindowFillsTheAddressFromThePostalCode)
{
    TFrmGoogleMaps form;
    // The house number is typed before the look-up, to show that filling the address leaves it
    // alone.
    form.EdEnd_Nro->setText(QStringLiteral("100"));
    form.MaskEdCEP->SetText(QStringLiteral("01001000"));
    // The exit handler is called directly, as no focus moves in this test.
    form.MaskEdCEPExit();
    EXPECT_EQ(form.EdEndereco->text(), QStringLiteral("da Sé"));
    EXPECT_EQ(form.EdCidade->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(form.CmbUF->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(form.EdEnd_Nro->text(), QStringLiteral("100"));
}

} // namespace
