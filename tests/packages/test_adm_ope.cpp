// The operations report launcher on the real server: the report list and
// its options, the people lists by Tag and the clients list saved as a
// workbook and read back.
#include "ServidorPacoteSupport.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "packages/tools/UPrinc_AdmOpe.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/PlanilhaXlsxSupport.h"
#include "support/TestServer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;

namespace {

using packagetest::execSql;

void exec(const QString& sql)
{
    execSql(sql);
}

class AdmOpe : public packagetest::ServidorPacote {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Fone1, Cliente, Status) VALUES"
             " (964001, 'AAA Cerâmica Planilha Ltda', 'Cerâmica', 1, '11222333000181', '1133334444', 1, 0),"
             " (964002, 'AAA Borracharia Planilha', 'Borracha', 1, '11444777000161', NULL, 1, 0)");
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Parceiro, Status) VALUES (964010, 'AAA Clínica Credenciada', 1, 0),"
             " (964011, 'AAA Prestadora de Exames', 1, 0)");
        exec("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada, Prestadora) VALUES (964010, 0, 1), (964011, 1, 0)");
    }


};

QStringList nomes(ClientDataSet* ds)
{
    QStringList n;
    for (ds->First(); !ds->Eof(); ds->Next())
        if (ds->FieldByName("Nome")->AsString().startsWith("AAA "))
            n << ds->FieldByName("Nome")->AsString();
    return n;
}

// The people each list shows by its Tag: the clients, the accredited
// partners, the providers.
struct ListaPorTag {
    int tag;
    QStringList nomes;
};
const QList<ListaPorTag>& listasPorTag()
{
    static const QList<ListaPorTag> listas = {
        {1, {"AAA Borracharia Planilha", "AAA Cerâmica Planilha Ltda"}},
        {2, {"AAA Clínica Credenciada"}},
        {3, {"AAA Prestadora de Exames"}},
    };
    return listas;
}

} // namespace

TEST_F(AdmOpe, TheReportListAndItsOptions)
{
    TFrmPrinc_AdmOpe f;
    SetHint(&f, "1;");
    f.RunFormShow();
    ASSERT_EQ(f.DBLkpCmbRelatorios->count(), 3);
    EXPECT_EQ(f.DBLkpCmbRelatorios->currentText(), QStringLiteral("Listagem de Clientes - Empresas"));
    EXPECT_FALSE(f.DtpDtaInicial->isEnabled());
    EXPECT_FALSE(f.DtpDtaFinal->isEnabled());
    EXPECT_TRUE(f.BtnSalvarExcel->isEnabled());
    EXPECT_FALSE(f.CmbOrdem->isEnabled());
    EXPECT_EQ(f.CmbOrdem->count(), 0);

    // Two sort texts, each ended by ";", the dates on and no spreadsheet.
    f.CdsRelatorios->Locate("ID_Relatorio", 2);
    f.CdsRelatorios->Edit();
    f.CdsRelatorios->FieldByName("Opc_Ordem")->SetValue(QStringLiteral("Nome;Código;resto"));
    f.CdsRelatorios->FieldByName("Opc_Data")->SetValue(0);
    f.CdsRelatorios->FieldByName("Opc_Excel")->SetValue(1);
    f.CdsRelatorios->Post();
    f.DBLkpCmbRelatorios->setCurrentIndex(1);
    f.pAplicaOpcoes();
    EXPECT_TRUE(f.DtpDtaInicial->isEnabled());
    EXPECT_FALSE(f.BtnSalvarExcel->isEnabled());
    EXPECT_TRUE(f.CmbOrdem->isEnabled());
    ASSERT_EQ(f.CmbOrdem->count(), 2);
    EXPECT_EQ(f.CmbOrdem->currentText(), QStringLiteral("Nome"));

    // A form class no package registers: nothing happens.
    f.CdsRelatorios->Edit();
    f.CdsRelatorios->FieldByName("Nome_Form")->SetValue(QStringLiteral("QRFrm_Inexistente"));
    f.CdsRelatorios->Post();
    vemo::testing::MessageLog log;
    f.pVisualizar();
    EXPECT_EQ(log.count(), 0);
}

TEST_F(AdmOpe, ThePeopleListsByTag)
{
    const QList<ListaPorTag>& casos = listasPorTag();
    for (const auto& c : casos) {
        TQRFrm_ListPessoas l;
        SetTag(&l, c.tag);
        l.QuickRep1->Prepare();
        EXPECT_EQ(nomes(l.CdsPessoas), c.nomes) << c.tag;
        ASSERT_FALSE(l.QuickRep1->Pages().isEmpty());
        EXPECT_TRUE(l.QuickRep1->Pages().first().Texts().contains(l.sTitulo())) << c.tag;
    }
}

TEST_F(AdmOpe, TheClientsListSavedAsAWorkbookAndReadBack)
{
    TFrmPrinc_AdmOpe f;
    SetHint(&f, "1;");
    f.RunFormShow();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("clientes.xlsx");
    ASSERT_TRUE(f.fSalvarExcel(arquivo));
    const auto c = vemo::test::fCelulas(arquivo);
    const auto cel = [&](const QString& r) {
        const auto it = c.find(r);
        return it == c.end() ? QString() : it->second;
    };
    EXPECT_EQ(cel("B1"), QStringLiteral("Listagem de Clientes - Empresas"));
    EXPECT_EQ(cel("B2"), QStringLiteral("Empresa"));
    EXPECT_EQ(cel("E2"), QStringLiteral("CNPJ"));
    // The rows in name order; the document and phone through their masks.
    int linha = 3;
    while (!cel(QStringLiteral("B%1").arg(linha)).startsWith("AAA ") && linha < 1000)
        ++linha;
    EXPECT_EQ(cel(QStringLiteral("B%1").arg(linha)), QStringLiteral("AAA Borracharia Planilha"));
    EXPECT_EQ(cel(QStringLiteral("B%1").arg(linha + 1)), QStringLiteral("AAA Cerâmica Planilha Ltda"));
    EXPECT_EQ(cel(QStringLiteral("E%1").arg(linha + 1)), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(cel(QStringLiteral("F%1").arg(linha + 1)), QStringLiteral("(11)3333-4444"));
}

// A user given only "Operacional" in the rights editor (its one box writes
// all its flags) opens the launcher with its report list and prints the
// people lists, the partners' by their settings: what the module's window
// reads, nothing refused.
TEST_F(AdmOpe, AUserGivenOnlyTheOperationsReportsListsTheReportsAndThePeople)
{
    const packagetest::SessaoSoDoModulo operacional(964090, QStringLiteral("operacional90"), 8, 380);
    ASSERT_TRUE(operacional.ok());
    vemo::testing::MessageLog log;
    TFrmPrinc_AdmOpe f;
    SetHint(&f, "1;");
    EXPECT_NO_THROW(f.RunFormShow());
    EXPECT_EQ(f.DBLkpCmbRelatorios->count(), 3);
    const QList<ListaPorTag>& casos = listasPorTag();
    for (const auto& c : casos) {
        TQRFrm_ListPessoas l;
        SetTag(&l, c.tag);
        l.QuickRep1->Prepare();
        EXPECT_EQ(nomes(l.CdsPessoas), c.nomes) << c.tag;
    }
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}
