// Packages on the real application server: the package data module opens
// its own connection from the connection file and reads data, the failures
// of that connection, a document package launched through the launcher
// reading its rows, and the shared functions that reach the server and its
// file store.

#include "platform/data/Errors.h"
#include "PackageTestSupport.h"

#include "core/UConversoes.h"
#include "core/UPacotes.h"
#include "core/UServerClasses.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UPesquisa_Packs.h"
#include "packages/support/UQR_Documento.h"
#include "packages/support/VOSystem.h"
#include "platform/packages/Package.h"
#include "platform/report/Report.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/ImageTestSupport.h"
#include "support/TestServer.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;
using namespace packagetest;
using vemo::test::JpegBytes;

namespace {

void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

class PackageServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn(); // started on first use
        exec(QStringLiteral("INSERT INTO CEP (Cep, Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, "
                            "Nome_Municipio, UF) VALUES ('01310100', 'Avenida', 'Paulista', 'Bela Vista', 3550308, "
                            "'São Paulo', 'SP') ON CONFLICT DO NOTHING"));
    }

    void SetUp() override
    {
        m_savedAppPath = gsAppPath;
        gsAppPath = folder.path() + "/";
        const auto& server = vemo::testing::TestServer::shared();
        // Blanks around the values are dropped.
        writeConnectionFile(gsAppPath, {{"Host", "gateway"},
                                        {"HostPack", "  " + server.host() + " "},
                                        {"PortPack", QStringLiteral(" %1 ").arg(server.port())}});
    }
    void TearDown() override { gsAppPath = m_savedAppPath; }

    QTemporaryDir folder;
    vemo::testing::MessageLog messages;

private:
    QString m_savedAppPath;
};

} // namespace

TEST_F(PackageServer, DataModuleConnectsFromTheConnectionFileAndReads)
{
    TDM1 dm;
    DM1 = &dm;
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_TRUE(dm.SQLConn->Connected());
    EXPECT_EQ(dm.SQLConn->HostName(), "127.0.0.1");

    ClientDataSet cds;
    cds.SetCommandText("SELECT Cep, Logradouro FROM CEP WHERE Cep = '01310100'");
    dm.pRetornaDataSetServer(&cds, "");
    ASSERT_EQ(cds.RecordCount(), 1) << "an empty text runs the dataset's own command text";
    EXPECT_EQ(cds.FieldByName("Logradouro")->AsString(), "Paulista");

    dm.pRetornaDataSetServer(&cds, "SELECT Nome_Municipio FROM CEP WHERE Cep = '01310100' UNION ALL SELECT 'x'");
    EXPECT_EQ(cds.RecordCount(), 2) << "a text replaces the command text; the rows are replaced";
    EXPECT_NE(cds.FindField("Nome_Municipio"), nullptr);
    EXPECT_EQ(cds.FindField("Logradouro"), nullptr);
}

TEST_F(PackageServer, ConnectionFailuresReachTheUserAndLeaveTheModuleClosed)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 deadPort = closed.serverPort();
    closed.close();

    struct Row {
        const char* name;
        QList<QPair<QString, QString>> fields;
        bool writeFile;
        const char* message;
    } rows[] = {
        {"no connection file", {}, false, "Arquivo de Configuração Inexistente"},
        {"no PortPack field", {{"HostPack", "127.0.0.1"}}, true, "Servidor não conectado"},
        {"no HostPack field", {{"PortPack", "2113"}}, true, "Servidor não conectado"},
        {"server down", {{"HostPack", "127.0.0.1"}, {"PortPack", QString::number(deadPort)}}, true,
         "Servidor não conectado"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(gsAppPath + "Client.Connection");
        if (r.writeFile)
            writeConnectionFile(gsAppPath, r.fields);
        messages.clear();
        TDM1 dm;
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(r.message)});
        EXPECT_FALSE(dm.SQLConn->Connected());
        // A proxy on the closed connection refuses before reaching any server.
        ClientDataSet cds;
        try {
            dm.pRetornaDataSetServer(&cds, "SELECT 1");
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), "Connection cannot be nil.  Make sure the connection has been opened.");
        }
    }
}

TEST_F(PackageServer, DocumentPackageLaunchedReadsItsRowsOnce)
{
    const QString saved = mainWindowState().FrmPrincipal.Hint;
    mainWindowState().FrmPrincipal.Hint = programDir();
    clearPackageLog();
    QList<QStringList> pages;
    ModalLog modal([&](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreview*>(d))
            for (const ReportPage& page : p->Pages())
                pages << page.Texts();
        return mrOk;
    });
    pExecutaPacote("test_package.bpl", "TQRFrm_CEP", "QuickRep1", "01310100;", mpPreparaPreview, 0);
    mainWindowState().FrmPrincipal.Hint = saved;

    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(packageLog(), QStringList{"loaded 1 row(s)"}) << "the second pass reuses the rows";
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains("Paulista"));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Página 1 de 1")));
    EXPECT_EQ(DM1, nullptr) << "the data module went with its form";
    EXPECT_FALSE(PackageLoaded(testPackagePath()));
}

// A document whose loading fails shows its error text with the reason and
// stops the report (no pages for a preview); the next pass tries again.
TEST_F(PackageServer, DocumentLoadingFailureShowsTheReasonAndStops)
{
    TQRFrm_Documento form;
    Report report(&form);
    ClientDataSet principal;
    int loads = 0;
    const auto carrega = [&] {
        ++loads;
        DM1->pRetornaDataSetServer(&principal, "SELECT * FROM Tabela_Inexistente");
    };
    EXPECT_THROW(form.pCarregaDados(report, &principal, carrega), AbortException);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(kErroRelatorio + QStringLiteral(":\n")));
    EXPECT_GT(messages.texts().first().size(), kErroRelatorio.size() + 2) << "the reason follows";
    EXPECT_TRUE(messages.last().plainDialog);
    messages.clear();
    EXPECT_THROW(form.pCarregaDados(report, &principal, carrega, "Erro no documento"), AbortException);
    ASSERT_EQ(messages.count(), 1) << "the main dataset is still closed: the next pass tries again";
    EXPECT_TRUE(messages.texts().first().startsWith("Erro no documento:\n"));
    EXPECT_EQ(loads, 2);

    SetTag(&report, 7);
    DM1->pRetornaDataSetServer(&principal, "SELECT 1 AS Um");
    form.pCarregaDados(report, &principal, carrega);
    EXPECT_EQ(loads, 2) << "an open main dataset is not loaded again";
    EXPECT_EQ(form.TotalPaginas(), 7);
}

TEST_F(PackageServer, SharedFunctionsOnTheServer)
{
    TDM1 dm;
    DM1 = &dm;
    ASSERT_TRUE(dm.SQLConn->Connected());

    EXPECT_TRUE(fDtaDBServer().isValid());
    EXPECT_EQ(fPesquisaMunicipio_CEP("01310100"), "3550308");
    EXPECT_FALSE(dm.CdsTmp->Active()) << "the scratch dataset is closed afterwards";
    EXPECT_EQ(fPesquisaMunicipio_CEP("99999999"), "");
    EXPECT_EQ(fPesquisaMunicipio_CEP("0131010"), "") << "only 8 characters are looked up";

    EXPECT_EQ(fExisteServer("SELECT Logradouro FROM CEP WHERE Cep = '01310100'", "Logradouro", ""), "Paulista");
    EXPECT_THROW(fExisteServer("SELECT Logradouro FROM CEP WHERE Cep = '01310100'", "Logradouro", "Já existe:"),
                 AbortException);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8("Já existe: Paulista")});

    EXPECT_TRUE(fExecSQLServer("UPDATE Midias SET Descricao = Descricao WHERE ID_Midia = 0"));
}

TEST_F(PackageServer, LogosFromTheFileStore)
{
    TDM1 dm;
    DM1 = &dm;
    ASSERT_TRUE(dm.SQLConn->Connected());
    TServerMethodsClient(dm.SQLConn).fUpLoadFileServer("Documentos\\IMG", "LogoTipo7.jpg", JpegBytes(40, 20));

    Report report;
    Band* band = report.AddBand(BandType::Title, "TitleBand1", 60);
    auto* image = band->Add<ReportImage>("QRImgLogo", 0, 0, 80, 40);
    EXPECT_FALSE(pLogoPrestador(7, "1", image)) << "flag 1: no logo";
    EXPECT_TRUE(image->Picture().isNull());
    EXPECT_TRUE(pLogoPrestador(7, "0", image));
    EXPECT_EQ(image->Picture().size(), QSize(40, 20));

    EXPECT_FALSE(pLogoCliente(99, "0", image)) << "a missing file gives false";
    EXPECT_EQ(image->Picture().size(), QSize(40, 20)) << "and leaves the image as it was";
    EXPECT_EQ(messages.count(), 0) << "image downloads never report";
}

TEST_F(PackageServer, PrintLayoutLetterheadOfAPartnerClinic)
{
    exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Parceiro, Endereco, UF, Fone1, Site) VALUES (70, 'Clínica "
         "Parceira', 1, 'Rua Um', 'RJ', '2133445566', 'www.parceira.com.br') ON CONFLICT DO NOTHING");
    exec("INSERT INTO Cli_AD (ID_Cliente, Logotipop) VALUES (70, 0) ON CONFLICT (ID_Cliente) DO UPDATE SET "
         "Logotipop = 0");
    TDM1 dm;
    DM1 = &dm;
    ASSERT_TRUE(dm.SQLConn->Connected());
    TServerMethodsClient(dm.SQLConn).fUpLoadFileServer("Documentos\\IMG", "LogoTipo70.jpg", JpegBytes(127, 83));

    Report report;
    ASSERT_TRUE(pCabecalhoRodapePacote(report, 3, 70, "ASO"));
    ASSERT_EQ(report.Prepare(), 1);
    const ReportPage& page = report.Pages()[0];
    const PageItem* logo = page.FindItem("imgLogo");
    ASSERT_NE(logo, nullptr) << "the partner's logo flag is read from its client data";
    EXPECT_EQ(logo->image.size(), QSize(127, 83));
    EXPECT_EQ(page.FindItem("QRLbNome_Empresa")->text, QString::fromUtf8("Clínica Parceira"));
    EXPECT_EQ(page.FindItem("QRLbEndereco_Empresa")->text, "Rua Um/RJ");
    EXPECT_EQ(page.FindItem("QRLbContato_Empresa")->text, "Tel.: (21)3344-5566 - Site: www.parceira.com.br");
    EXPECT_EQ(page.FindItem("QRSysDataNro_Pagina")->text, QString::fromUtf8("Página 1"));

    Report semLayout;
    EXPECT_FALSE(pCabecalhoRodapePacote(semLayout, 9, 70, "ASO"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
}

TEST_F(PackageServer, PendingInvoiceResultsAreAppliedAndTheirFilesRemoved)
{
    exec("INSERT INTO NF (ID_NF, ID_Empresa, ID_Cliente, Cod_NF, Dta_Fatura) VALUES (10, 1, 1, 9010, '2024-01-31'),"
         " (11, 1, 1, 9011, '2024-01-31'), (12, 2, 1, 9012, '2024-01-31') ON CONFLICT DO NOTHING");
    TDM1 dm;
    DM1 = &dm;
    ASSERT_TRUE(dm.SQLConn->Connected());
    const QString pending = gsAppPath + "NFe_Nao_Processadas/";
    ASSERT_TRUE(QDir().mkpath(pending));
    FileMake(pending + "lote1.txt", "10;123;ABC-1;01/02/2024;x;\r\n11;124;O'B;02/02/2024;x;\r\n", true);
    FileMake(pending + "vazio.txt", "\r\n;;;\r\n", true);
    // The user does not work in company 2: its invoice refuses the whole file.
    FileMake(pending + "outra.txt", "11;999;ZZZ;03/02/2024;x;\r\n12;125;XYZ;03/02/2024;x;\r\n", true);

    pProcessaNFePendente();

    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec("SELECT ID_NF, Cod_NFe, Cod_Verificador, Dta_Emissao FROM NF WHERE ID_NF IN (10, 11) ORDER BY ID_NF"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toString(), q.value(3).toDate().toString(Qt::ISODate));
    EXPECT_EQ(rows, QStringList({"10 123 ABC-1 2024-02-01", "11 124 O'B 2024-02-02"}));
    EXPECT_FALSE(QFile::exists(pending + "lote1.txt"));
    EXPECT_TRUE(QFile::exists(pending + "vazio.txt"));
    EXPECT_TRUE(QFile::exists(pending + "outra.txt"));
    ASSERT_TRUE(q.exec("SELECT count(*) FROM NF WHERE ID_NF = 12 AND Cod_NFe IS NOT NULL"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(messages.texts(),
              QStringList({QString::fromUtf8("Atenção! Erro ao processar NF-e pendentes, contate o nosso suporte técnico."),
                           QString::fromUtf8("Atenção! \nArquivo em branco ou inconsistente:\n") + pending
                               + QString::fromUtf8("vazio.txt\n\nNF-e emitidas não podem ser processadas pelo Vemo q5. "
                                                   "Contate o nosso suporte técnico.")}));
}

TEST_F(PackageServer, SearchWindowIgnoresCaseAndAccentsOnTheServer)
{
    exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, NroDocto_Obrig, Cliente, Status) VALUES"
                        " (801, 'Conceição Xiquexique Ltda', 1, 1, 1, 0), (802, 'XIQUEXIQUE & FILHOS', 1, 1, 1, 0),"
                        " (803, 'Outra Empresa', 1, 1, 1, 0)"
                        " ON CONFLICT (ID_Pessoa) DO UPDATE SET Nome = EXCLUDED.Nome, Cliente = 1"));
    TDM1 dm;
    DM1 = &dm;
    ASSERT_TRUE(dm.SQLConn->Connected());
    // As a caller of the client companies does.
    dm.DMServidor->SetServerClassName("TDMClientes");
    ClientDataSet* cds = dm.CdsClientes;
    cds->FieldByName("Nome")->SetTag(1);

    QList<QStringList> achados;
    ModalLog modal([&](QDialog* d) {
        auto* frm = static_cast<TFrmPesquisa*>(d);
        const QList<QPair<int, QString>> buscas = {{packs::tpQualquerParte, "xiquexique"},
                                                   {packs::tpIniciais, "conceicao"},
                                                   {packs::tpExata, "xiquexique & filhos"},
                                                   {packs::tpQualquerParte, "x' OR 1=1 --"}};
        for (const auto& [tipo, texto] : buscas) {
            frm->CmbTipoPesquisa->setCurrentIndex(tipo);
            frm->pSetPesquisaFrm();
            frm->EdTextoPesquisa->setText(texto);
            frm->BtnPesquisa->click();
            QStringList nomes;
            for (cds->First(); !cds->Eof(); cds->Next())
                nomes << cds->FieldByName("Nome")->AsString();
            nomes.sort();
            achados << nomes;
        }
        return mrCancel;
    });
    fPesquisar(24, cds, {}, "Nome", "Clientes", 1, 1, 1);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(achados.size(), 4);
    EXPECT_EQ(achados[0], (QStringList{QString::fromUtf8("Conceição Xiquexique Ltda"), "XIQUEXIQUE & FILHOS"}));
    EXPECT_EQ(achados[1], QStringList{QString::fromUtf8("Conceição Xiquexique Ltda")});
    EXPECT_EQ(achados[2], QStringList{"XIQUEXIQUE & FILHOS"});
    EXPECT_EQ(achados[3], QStringList()) << "the quote and the comment are letters of the value";
}
