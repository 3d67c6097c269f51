// The CBO and CNAE forms against a real server: shipped rows locked until
// "Libera alteração", the occupation's family loaded from its code, the CIPA
// sizing of the activity's class and the NTEP report of its intervals.

#include "CadastrosTestSupport.h"

#include "config/UCID10_CNAE.h"
#include "config/UCadCBO.h"
#include "config/UCadCNAE.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPage.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "support/ImageTestSupport.h"

#include <QLineEdit>
#include <QTabWidget>


using namespace vemo;
using namespace vemo::test;

namespace {

// Opens the occupation and activity forms, works them through their datasets, handlers and
// buttons, and checks the outcome in the widgets, the logged messages and the tables. To change a
// row, posiciona first opens the module dataset on it and comForm then runs the test's steps on
// the form; to include one, comForm is enough. The module number (3 for occupations, 1 for
// activities) must go with the dataset given beside it. Answers to questions are queued in the log
// before the click that asks them.
class CboCnae : public CadastrosServidor {
protected:
    // Puts the module dataset on the row of the condition.
    void posiciona(qint16 modulo, ClientDataSet* ds, const QString& condicao)
    {
        // Closed first because the condition set next is taken up by the Open that follows it.
        ds->Close();
        pSetDMModulo(modulo, condicao, QString());
        ds->Open();
        // The form edits the current row, so the condition must leave exactly one.
        ASSERT_EQ(ds->RecordCount(), 1) << condicao.toStdString();
    }
};

TEST_F(CboCnae, ShippedOccupationOpensLockedWithItsFamilyAndRefusesFamilyChanges)
{
    posiciona(3, dm.CdsCBO_Ocupacoes, QStringLiteral("Cod_CBO = '724315'"));
    comForm<TFrmCadCBO>(3, acEditar, [&](TFrmCadCBO& f) {
        // The family is the first four digits of the code: 724315 belongs to 7243.
        EXPECT_EQ(texto(f.CdsCBO_Familia, "Cod_Familia"), QStringLiteral("7243"));
        EXPECT_EQ(f.LbTit_Familia->text(), valorSql(QStringLiteral("SELECT Tit_Familia FROM CBO_Familia"
                                                                   " WHERE Cod_Familia = '7243'")).toString());
        EXPECT_TRUE(f.DBEdNom_Ocup->isReadOnly());
        EXPECT_TRUE(f.DBEdCod_CBO->isReadOnly());
        ASSERT_TRUE(f.LbLibera->isEnabled());
        // Unlocking frees the name but not the code. The activity form differs here: its code can
        // be changed too once unlocked.
        f.LbLiberaClick();
        EXPECT_FALSE(f.DBEdNom_Ocup->isReadOnly());
        EXPECT_TRUE(f.DBEdCod_CBO->isReadOnly());
        // Cleared so that the list compared below holds the refusal alone.
        log.clear();
        // The unlocking above reaches the occupation only; its family still refuses changes.
        Guard([&] { f.CdsCBO_Familia->Edit(); });
        EXPECT_EQ(log.texts(), QStringList{fMsgCadastroBase()});
        // The synonyms are read when their tab is first shown.
        f.PgcFamilia->setCurrentIndex(3);
        EXPECT_EQ(f.CdsSinonimos->RecordCount(), linhas(QStringLiteral("Funcoes"), QStringLiteral("Cod_CBO = '724315'")));
    }, log);
}

TEST_F(CboCnae, NewOccupationLoadsTheFamilyOfItsCodeAndSavesAFamilyOnlyWithText)
{
    struct Caso {
        const char* codigo;
        const char* familiaTexto; // typed into a new family; null: none typed
        int familias;             // family rows of the code afterwards
    };
    // The two codes fall in different families, 9999 and 9998, so the family saved by the first
    // case cannot be counted in the second.
    const Caso casos[] = {{"999901", "Atividades novas", 1}, {"999801", "", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        comForm<TFrmCadCBO>(3, acIncluir, [&](TFrmCadCBO& f) {
            ClientDataSet* ds = f.Cadastro();
            // The family follows the code as it is typed and left.
            ds->FieldByName(QStringLiteral("Cod_CBO"))->SetAsString(QStringLiteral("724399"));
            // Setting the field through the dataset moves no focus, so leaving the code is called
            // by hand.
            f.pSaiCodigo();
            EXPECT_EQ(texto(f.CdsCBO_Familia, "Cod_Familia"), QStringLiteral("7243"));
            ds->FieldByName(QStringLiteral("Cod_CBO"))->SetAsString(codigo);
            f.pSaiCodigo();
            // The new code has no family yet, so what 7243 had loaded must be gone, its title
            // included.
            EXPECT_TRUE(f.CdsCBO_Familia->IsEmpty());
            EXPECT_TRUE(f.LbTit_Familia->text().isEmpty());
            ds->FieldByName(QStringLiteral("Nom_Ocup"))->SetAsString(QStringLiteral("Ocupação de teste"));
            // Both cases add a family row; in the second its text is empty, and saving must then
            // leave no family behind.
            f.CdsCBO_Familia->Append();
            f.CdsCBO_Familia->FieldByName(QStringLiteral("Descr_Familia"))->SetAsString(QString::fromUtf8(c.familiaTexto));
            log.answer(mbYes);
            f.BtnOk->click();
            EXPECT_EQ(f.result(), int(mrOk));
        }, log);
        EXPECT_TRUE(log.texts().contains(QStringLiteral("Confirma a inclusão do CBO %1 no seu cadastro?").arg(codigo)));
        EXPECT_EQ(linhas(QStringLiteral("CBO_Ocupacoes"), QStringLiteral("Cod_CBO = '%1'").arg(codigo)), 1);
        // Looks the family up by the code's first four digits: 999901 must leave one row under
        // 9999, 999801 none under 9998.
        EXPECT_EQ(linhas(QStringLiteral("CBO_Familia"), QStringLiteral("Cod_Familia = '%1'").arg(codigo.left(4))),
                  c.familias);
        log.clear();
    }
}

TEST_F(CboCnae, NewOccupationWithAShippedCodeIsRefused)
{
    comForm<TFrmCadCBO>(3, acIncluir, [&](TFrmCadCBO& f) {
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Cod_CBO"))->SetAsString(QStringLiteral("724315"));
        ds->FieldByName(QStringLiteral("Nom_Ocup"))->SetAsString(QStringLiteral("Outro soldador"));
        // The Yes is there in case the form asks, yet the first message must already be the
        // refusal.
        log.answer(mbYes);
        f.BtnOk->click();
        // Checked while the form is still in hand: a refused save leaves it open.
        EXPECT_TRUE(f.isVisible());
    }, log);
    // constFirst needs a list that is not empty.
    ASSERT_FALSE(log.texts().isEmpty());
    EXPECT_TRUE(log.texts().constFirst().startsWith(QStringLiteral("Código já está cadastrado para o CBO")))
        << log.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("CBO_Ocupacoes"), QStringLiteral("Cod_CBO = '724315'")), 1);
}

TEST_F(CboCnae, ActivityShowsTheCipaSizingOfItsClass)
{
    // The sizing comes with the system (NR-5 by the NR-4 degree); a class
    // left without a group is the test's own change.
    sql(QStringLiteral("UPDATE CNAE_Classes SET ID_CIPAGrupo = NULL WHERE Cod_CNAEClasse = '01113'"));

    struct Caso {
        const char* codigo;
        const char* grupo;
        int efetivos5;   // the band "101 a 120"
        int efetivosAcima;
    };
    // The class is the first five digits of the code, so the change to 01113 touches 0111301 and
    // leaves 4120400 with its group.
    const Caso casos[] = {{"4120400", "G-03", 2, 2}, {"0111301", "", 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        posiciona(1, dm.CdsCNAE, QStringLiteral("Cod_CNAE = '%1'").arg(QString::fromLatin1(c.codigo)));
        comForm<TFrmCadCNAE>(1, acEditar, [&](TFrmCadCNAE& f) {
            EXPECT_EQ(f.LbCIPAGrupo->text(), QString::fromLatin1(c.grupo));
            ClientDataSet* cipa = f.CdsCIPA;
            // The bands are listed in full even for a class without a group, with zero members in
            // them.
            ASSERT_EQ(cipa->RecordCount(), 14);
            cipa->First();
            EXPECT_EQ(texto(cipa, "Faixa"), QStringLiteral("0 a 19"));
            // Five on from the first row is the sixth band.
            cipa->MoveBy(5);
            EXPECT_EQ(texto(cipa, "Faixa"), QStringLiteral("101 a 120"));
            EXPECT_EQ(cipa->FieldByName(QStringLiteral("Qtde_Efetivos"))->AsInteger(), c.efetivos5);
            cipa->Last();
            EXPECT_EQ(texto(cipa, "Faixa"), QStringLiteral("Acima de 10.000 para cada grupo de 2.500 acrescentar"));
            // The last band holds what is added for each further 2.500 employees, not a total.
            EXPECT_EQ(cipa->FieldByName(QStringLiteral("Qtde_Efetivos"))->AsInteger(), c.efetivosAcima);
            EXPECT_TRUE(f.DBEdDescricao->isReadOnly());
        }, log);
    }
}

TEST_F(CboCnae, ChangingAnActivitysCodeToAnExistingOneIsRefused)
{
    posiciona(1, dm.CdsCNAE, QStringLiteral("Cod_CNAE = '4120400'"));
    comForm<TFrmCadCNAE>(1, acEditar, [&](TFrmCadCNAE& f) {
        f.LbLiberaClick();
        EXPECT_FALSE(f.DBEdCod_CNAE->isReadOnly());
        f.Cadastro()->Edit();
        // Gives the form something to save while the code stays the same.
        f.Cadastro()->FieldByName(QStringLiteral("Pct_RAT"))->SetAsFloat(2);
        f.BtnOk->click(); // same code: saved without the duplicate query
        EXPECT_EQ(f.result(), int(mrOk));
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Pct_RAT FROM CNAE WHERE Cod_CNAE = '4120400'")).toDouble(), 2.0);
    // Drops the messages of the first save, as the check below reads the first one logged.
    log.clear();
    // Opened without another posiciona: the dataset is still on 4120400 after the save.
    comForm<TFrmCadCNAE>(1, acEditar, [&](TFrmCadCNAE& f) {
        f.LbLiberaClick();
        f.Cadastro()->Edit();
        // This code belongs to another shipped activity, so the duplicate query must find it.
        f.Cadastro()->FieldByName(QStringLiteral("Cod_CNAE"))->SetAsString(QStringLiteral("0111301"));
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
    }, log);
    ASSERT_FALSE(log.texts().isEmpty());
    EXPECT_TRUE(log.texts().constFirst().startsWith(QStringLiteral("Código já está cadastrado para o CNAE")));
    EXPECT_EQ(linhas(QStringLiteral("CNAE"), QStringLiteral("Cod_CNAE = '0111301'")), 1);
}

// The logged company: its id and the flag that says it has a logo.
void empresaLogada(ClientDataSet* cds, int id, const QString& logotipop)
{
    // A packet of one row that replaces the whole content of the dataset, so a second call swaps
    // the company. The flag reads "0" for a company with a logo and "1" for one without.
    DataPacket empresa;
    empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Logotipop", FieldType::String, 1}};
    empresa.rows = {{id, logotipop}};
    cds->SetData(empresa);
}

TEST_F(CboCnae, NtepReportPrintsTheActivitysChaptersAndIntervalsUnderTheCompanysLogo)
{
    // The NTEP intervals ship empty (no public file): the test's own.
    sql(QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('4120', 'M40', 'M54'), ('4120', 'J60', 'J70')"));
    // The file name carries the company's id, 77. The file stays on the server for both reports,
    // so only the flag makes them differ.
    TServerMethodsClient(dm.SQLConn)
        .fUpLoadFileServer(QStringLiteral("Documentos\\IMG"), QStringLiteral("LogoTipo77.jpg"), JpegBytes(254, 166));
    // The intervals were stored under 4120, the first four digits of this activity's code.
    posiciona(1, dm.CdsCNAE, QStringLiteral("Cod_CNAE = '4120400'"));
    // The report of the activity's form, prepared as "Imprimir demonstrativo"
    // prints it.
    const auto relatorio = [&](TFrmCadCNAE& f, bool& imprimir) {
        QList<ReportPage> paginas;
        // Answers the dialogs opened while this lambda runs. One of another type is cancelled and
        // leaves the pages empty, which the size checks below catch.
        ModalScope dialogo([&](QDialog* d) {
            auto* r = dynamic_cast<TFrmCID10_CNAE*>(d);
            if (!r)
                return int(mrCancel);
            imprimir = r->BtnImprimir->isEnabled();
            EXPECT_TRUE(r->EdCNAE->text().endsWith(QStringLiteral(" - Construção de edifícios")))
                << r->EdCNAE->text().toStdString();
            // Prepare lays the pages out and must come before they are read. They are kept in a
            // list outside the handler because the report belongs to the dialog.
            r->RelNTEP->Prepare();
            paginas = r->RelNTEP->Pages();
            return int(mrOk);
        });
        f.LbNTEPClick();
        return paginas;
    };
    QList<ReportPage> comLogo;
    QList<ReportPage> semLogo;
    bool imprimir = false;
    bool semLinhas = true;
    comForm<TFrmCadCNAE>(1, acEditar, [&](TFrmCadCNAE& f) {
        empresaLogada(dm.CdsEmpConn, 77, QStringLiteral("0"));
        comLogo = relatorio(f, imprimir);
        // The same company without its flag: the file is not read.
        empresaLogada(dm.CdsEmpConn, 77, QStringLiteral("1"));
        // Takes the button's state of the second report, which is not checked; only the first
        // one's is.
        bool outra = false;
        semLogo = relatorio(f, outra);
        // An activity without NTEP rows has nothing to print.
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Cod_CNAE"))->SetAsString(QStringLiteral("0111301"));
        // A handler of its own, since the one inside relatorio ended with its call.
        ModalScope vazio([&](QDialog* d) {
            if (auto* r = dynamic_cast<TFrmCID10_CNAE*>(d))
                semLinhas = !r->BtnImprimir->isEnabled();
            return int(mrOk);
        });
        f.LbNTEPClick();
        // Drops the code changed above, so 0111301 is never written to the row of 4120400.
        f.Cadastro()->Cancel();
    }, log);
    EXPECT_TRUE(imprimir);
    EXPECT_TRUE(semLinhas);
    // One page each, checked before the first page is taken from the lists.
    ASSERT_EQ(comLogo.size(), 1);
    ASSERT_EQ(semLogo.size(), 1);
    const QString pagina = DumpPages(comLogo);
    for (const char* esperado : {"Doenças relacionadas com o trabalho - NTEP", "Decreto nº 6.042, de 12 de Fevereiro de 2007.",
                                 "GRAU DE RISCO: 3", "(GRUPO X DA CID-10)", "J60 - J70.", "(GRUPO XIII DA CID-10)",
                                 "M40 - M54.", "Atenciosamente,"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pagina.toStdString();
    // M40 was inserted before J60, yet chapter X must print before XIII. The blank after "GRUPO X"
    // keeps the search from stopping at "GRUPO XIII".
    EXPECT_LT(pagina.indexOf(QStringLiteral("GRUPO X ")), pagina.indexOf(QStringLiteral("GRUPO XIII")));

    // The logo in the page header, left of the centred title lines, its
    // proportions kept.
    const PageItem* logo = comLogo[0].FindItem(QStringLiteral("imgLogo"));
    ASSERT_NE(logo, nullptr) << pagina.toStdString();
    EXPECT_EQ(logo->kind, PageItemKind::Image);
    EXPECT_NEAR(logo->rect.height(), 76, 0.1);
    // The height is fixed at 76 and the width follows the uploaded picture of 254 by 166: 76 * 254
    // / 166 is about 116,3.
    EXPECT_NEAR(logo->rect.width(), 76 * 254.0 / 166.0, 0.2);
    const PageItem* titulo = comLogo[0].FindItem(QStringLiteral("QRLabelTitulo1"));
    ASSERT_NE(titulo, nullptr);
    // The title prints bold, neither underlined nor struck out.
    EXPECT_TRUE(titulo->font.bold());
    EXPECT_FALSE(titulo->font.underline() || titulo->font.strikeOut());
    // The two checks together put the logo beside the title: it ends before the title begins and
    // starts above the title's lower edge.
    EXPECT_LT(logo->rect.right(), titulo->rect.left());
    EXPECT_LT(logo->rect.top(), titulo->rect.bottom());
    EXPECT_EQ(semLogo[0].FindItem(QStringLiteral("imgLogo")), nullptr);
    // The header itself still prints without the flag; only the picture is left out.
    EXPECT_NE(semLogo[0].FindItem(QStringLiteral("QRLabelTitulo1")), nullptr);
    // Covers the three openings of the dialog: neither a company without a logo nor an activity
    // without rows raises a message.
    EXPECT_EQ(log.count(), 0) << log.texts().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
