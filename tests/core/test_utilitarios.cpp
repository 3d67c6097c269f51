// The small shared functions: random texts, initials, the temporary folder,
// the grid copy, the preview save button, opening files, the client's
// configuration and the check for products without a service code.

#include "CoreTestSupport.h"
#include "UtilTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UInformativo.h"
#include "core/UUtilitarios.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

using namespace vemo;
using namespace vemo::test;

namespace {

// --- fStringAleatoria ----------------------------------------------------------------

const QString kAlfabetos[] = {
    QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz?.&"),
    QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    QStringLiteral("1234567890abcdefghijklmnopqrstuvwxyz"),
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
    QStringLiteral("1234567890"),
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
};

// Each alphabet: the length asked, only its characters, and (over enough
// draws) every one of them, the first and the last included.
TEST(StringAleatoria, DrawsTheWholeAlphabetOfEachNumber)
{
    // Alphabets are numbered from 1 and the array from 0, so alphabet 7 is kAlfabetos[6].
    for (int n = 1; n <= 7; ++n) {
        const QString& alfabeto = kAlfabetos[n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(fStringAleatoria(15, n).size(), 15);
        // The longest alphabet has 65 characters, so 4000 even draws give each about 61 hits, and
        // a character missing by chance is all but impossible.
        const QString texto = fStringAleatoria(4000, n);
        ASSERT_EQ(texto.size(), 4000);
        QSet<QChar> vistos;
        for (const QChar c : texto) {
            EXPECT_TRUE(alfabeto.contains(c)) << QString(c).toStdString();
            vistos.insert(c);
        }
        // The loop has checked that each character seen belongs to the alphabet, and no alphabet
        // repeats one, so equal sizes mean that all were drawn.
        EXPECT_EQ(vistos.size(), alfabeto.size());
    }
}

TEST(StringAleatoria, InvalidAlphabetOrLengthGivesEmpty)
{
    // Each row breaks one argument and keeps the other valid: the alphabet must be from 1 to 7 and
    // the length above zero.
    const struct {
        const char* name;
        int tamanho;
        int alfabeto;
    } cases[] = {
        {"alphabet 8", 10, 8}, {"alphabet 0", 10, 0}, {"alphabet -1", 10, -1},
        {"length 0", 0, 1},    {"negative length", -5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fStringAleatoria(c.tamanho, c.alfabeto), QString()) << c.name;
}

TEST(StringAleatoria, TwoPasswordsDiffer)
{
    // Two equal texts of 15 characters out of 65 will not happen by chance; a generator started
    // from the same seed at each call would give them.
    EXPECT_NE(fStringAleatoria(15, 1), fStringAleatoria(15, 1));
}

// --- fIniciais, ifthen ------------------------------------------------------------------

TEST(Iniciais, FirstCharacterAndEveryOneAfterABlank)
{
    // Only the character before counts, even when the one taken is itself a blank. In "a  b" the
    // second blank follows a blank and is kept, giving "a b"; in " ana clara" the leading blank is
    // the first character, giving " ac". A trailing blank has nothing after it and adds nothing.
    const struct {
        const char* name;
        const char* texto;
        const char* esperado;
    } cases[] = {
        {"three words", "Ana Maria Silva", "AMS"},
        {"empty", "", ""},
        {"one word", "Vemo", "V"},
        {"leading blank", " ana clara", " ac"},
        {"two blanks in a row", "a  b", "a b"},
        {"tab and line break count as blanks", "a\tb\nc", "abc"},
        {"trailing blank", "ana ", "a"},
        {"accented letters", "Érica Ângela", "ÉÂ"},
    };
    // The rows hold UTF-8 bytes, where É takes two; reading them as Latin-1 would split it into
    // two characters.
    for (const auto& c : cases)
        EXPECT_EQ(fIniciais(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.name;
}

TEST(IfThen, ReturnsTheValueOfTheCondition)
{
    // The two values differ in type, so the result is compared as a QVariant, type included.
    EXPECT_EQ(ifthen(true, 1, QStringLiteral("x")), QVariant(1));
    EXPECT_EQ(ifthen(false, 1, QStringLiteral("x")), QVariant(QStringLiteral("x")));
    // An invalid QVariant passes through as it is and does not become an empty text or a zero.
    EXPECT_FALSE(ifthen(false, 1, QVariant()).isValid());
}

// --- fDirTemp -----------------------------------------------------------------------------

TEST(DirTemp, ReadOnceAndKeptInTheMainWindowState)
{
    QTemporaryDir primeira;
    QTemporaryDir segunda;
    // The environment and the main window state belong to the whole process, so the variable is
    // saved here and put back at the end.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    // A folder kept by an earlier call would be returned without looking at TMPDIR, so the Hint is
    // emptied first.
    mainWindowState().Panel_Central.Hint.clear();

    qputenv("TMPDIR", primeira.path().toLocal8Bit());
    const QString pasta = fDirTemp();
    // The folder ends in a separator, so a file name can be appended to it directly.
    EXPECT_EQ(pasta, QDir::toNativeSeparators(primeira.path()) + QDir::separator());
    EXPECT_EQ(mainWindowState().Panel_Central.Hint, pasta);

    // The system's folder changes; the one read first stays.
    qputenv("TMPDIR", segunda.path().toLocal8Bit());
    EXPECT_EQ(fDirTemp(), pasta);

    qputenv("TMPDIR", tmpdir);
    // The folder kept here is deleted with primeira when the test ends; left in the Hint, it would
    // be handed to later callers.
    mainWindowState().Panel_Central.Hint.clear();
}

// --- pCopiaGridClipboard -------------------------------------------------------------

TEST(CopiaGridClipboard, TitlesAndRowsTabSeparatedWithTheCurrentRowKept)
{
    ClientDataSet cds;
    // Only this column gets a label of its own: the title line must show "Código" for it and fall
    // back to the field name for "Nome".
    cds.AddField(QStringLiteral("Codigo"), FieldType::Integer)->SetDisplayLabel(QStringLiteral("Código"));
    cds.AddField(QStringLiteral("Nome"), FieldType::String, 30);
    cds.CreateDataSet();
    cds.AppendRecord({1, QStringLiteral("Ana")});
    DataSource source(&cds);
    DBGrid grid;
    grid.setDataSource(&source);

    pCopiaGridClipboard(&grid, true);
    // Tabs stand between the columns, and each line, the last one too, ends in a carriage return
    // and line feed.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Código\tNome\r\n1\tAna\r\n"));

    cds.AppendRecord({2, QStringLiteral("Bruno")});
    cds.AppendRecord({3, QStringLiteral("Carla")});
    // The copy starts from the middle row, so it has to go back to the first to get all three and
    // then return to row 2.
    cds.SetRecNo(2);
    // With false the title line is left out and the text begins with the first record.
    pCopiaGridClipboard(&grid, false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\tAna\r\n2\tBruno\r\n3\tCarla\r\n"));
    EXPECT_EQ(cds.RecNo(), 2);
}

// --- ExibeSalvarQuickReport, pAbreArquivo -------------------------------------------

TEST(ExibeSalvarQuickReport, HidesAndShowsTheSaveButtonOfOpenPreviews)
{
    // ExibeSalvarQuickReport is given no preview and has to find this one itself, so it must exist
    // before the call.
    ReportPreview preview;
    auto* salvar = preview.findChild<QPushButton*>(QStringLiteral("BtnSalvar"));
    ASSERT_NE(salvar, nullptr);

    ExibeSalvarQuickReport(false);
    EXPECT_FALSE(preview.SaveVisible());
    // isHidden reads the button's own state; isVisible would be false in both halves of the test,
    // as the preview is never shown.
    EXPECT_TRUE(salvar->isHidden());

    ExibeSalvarQuickReport(true);
    EXPECT_TRUE(preview.SaveVisible());
    EXPECT_FALSE(salvar->isHidden());
}

TEST(AbreArquivo, OpensTheLocalFileAndIgnoresAnEmptyPath)
{
    // The recorder is set up before the calls, because it collects the addresses they ask the
    // desktop to open.
    UrlRecorder desktop;
    pAbreArquivo(QString());
    EXPECT_TRUE(desktop.urls.isEmpty());

    // The blank and the accent in the name show that the path is turned into a file URL as a local
    // path, not parsed as a ready-made address.
    pAbreArquivo(QStringLiteral("/tmp/Relatório 1.pdf"));
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(QStringLiteral("/tmp/Relatório 1.pdf")));
}

// --- Pick-only list boxes -------------------------------------------------------------

TEST(IgnoraDigitacao, TypingAndDeleteDoNotChangeTheChoice)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gama")});
    combo.setCurrentIndex(1);
    pIgnoraDigitacao(&combo);
    // A plain combo box would jump to "Gama" on this key, so staying at index 1 shows that the key
    // was swallowed.
    QTest::keyClicks(&combo, QStringLiteral("g"));
    QTest::keyClick(&combo, Qt::Key_Delete);
    EXPECT_EQ(combo.currentIndex(), 1);
    // The arrows must still work, or the list could not be used from the keyboard: Down goes from
    // index 1 to 2.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(IgnoraDigitacao, AClearableBoxIgnoresTypingAndIsClearedByDelete)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gama")});
    combo.setCurrentIndex(1);
    // This call alone is enough to block typing; pIgnoraDigitacao is not called on this box.
    pEscolhaLimpavel(&combo);
    QTest::keyClicks(&combo, QStringLiteral("g"));
    EXPECT_EQ(combo.currentIndex(), 1);
    QTest::keyClick(&combo, Qt::Key_Delete);
    // Index -1 is Qt's value for no choice, which also empties the text shown.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(combo.currentText().isEmpty());
}

// --- pSetCli_Cfg ----------------------------------------------------------------------

const QList<FieldDef> kCliCfg = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"ID_Empresa", FieldType::Integer},
                                 FieldDef{"Tipo_ASO", FieldType::Integer}};

class SetCli_Cfg : public ServerFixture { };

TEST_F(SetCli_Cfg, LoadsTheClientOnceFromTheBaseQuery)
{
    // This one answer serves all three loads below and holds client 7 even when 8 is asked for, so
    // the requests and the Tag tell which client was loaded, not the row.
    answer("TServerMethods.fRetornaDataSet", {Value::packet(packet(kCliCfg, {{7, 1, 2}}))});
    // The query without a filter is noted before the first call, since each load adds its WHERE to
    // this text.
    const QString base = dm.CdsCli_Cfg->CommandText();
    ASSERT_TRUE(base.startsWith(QStringLiteral("SELECT CA.ID_Cliente,")));

    pSetCli_Cfg(7);
    ASSERT_EQ(server.calls().size(), 1);
    EXPECT_EQ(server.lastCall().params, QList<Value>{Value::text(base + QStringLiteral(" WHERE CA.ID_Cliente = 7"))});
    // The Tag holds the ID of the loaded client, and a later call compares against it to skip the
    // server.
    EXPECT_EQ(dm.CdsCli_Cfg->Tag(), 7);
    EXPECT_EQ(dm.CdsCli_Cfg->FieldByName(QStringLiteral("Tipo_ASO"))->AsInteger(), 2);
    // The command text must be back to the base query; otherwise the load of client 8 would send a
    // second WHERE after the first.
    EXPECT_EQ(dm.CdsCli_Cfg->CommandText(), base);

    // The client already held: nothing is sent.
    pSetCli_Cfg(7);
    EXPECT_EQ(server.calls().size(), 1);

    // Another client, and the same client after the dataset was closed.
    pSetCli_Cfg(8);
    EXPECT_EQ(server.lastCall().params, QList<Value>{Value::text(base + QStringLiteral(" WHERE CA.ID_Cliente = 8"))});
    EXPECT_EQ(dm.CdsCli_Cfg->Tag(), 8);
    dm.CdsCli_Cfg->Close();
    pSetCli_Cfg(8);
    // A matching client is not enough when the dataset is closed: clients 7 and 8 took one call
    // each, and the reload of 8 is the third.
    EXPECT_EQ(server.calls().size(), 3);
    EXPECT_TRUE(dm.CdsCli_Cfg->Active());
}

TEST_F(SetCli_Cfg, InstallationKind2LocatesAmongTheLoadedConfigurations)
{
    // Tag 2 on this connection switches pSetCli_Cfg from asking the server to searching the rows
    // already in the dataset.
    dm.SQLConnQRTN->SetTag(2);
    dm.CdsCli_Cfg->SetData(packet(kCliCfg, {{5, 1, 0}, {7, 1, 2}, {9, 2, 3}}));

    pSetCli_Cfg(9);
    EXPECT_EQ(dm.CdsCli_Cfg->Tag(), 9);
    // Client 9 is the third row loaded, so finding it moves the dataset there and keeps all the
    // rows.
    EXPECT_EQ(dm.CdsCli_Cfg->RecNo(), 3);

    // The client already held: the dataset does not move.
    dm.CdsCli_Cfg->First();
    pSetCli_Cfg(9);
    EXPECT_EQ(dm.CdsCli_Cfg->RecNo(), 1);

    pSetCli_Cfg(7);
    EXPECT_EQ(dm.CdsCli_Cfg->RecNo(), 2);
    // None of the calls above went to the server, not even the ones that changed client.
    EXPECT_TRUE(server.calls().isEmpty());
    EXPECT_EQ(log.count(), 0);
}

TEST(SetCli_CfgDeathTest, InstallationKind2WithAnUnknownClientEndsTheProgram)
{
    // In this style the child process runs the test program again from the start, instead of going
    // on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Client 6 is not among the loaded rows, which hold only 5. The data module is built inside
    // the statement, so it lives and ends in the child process.
    EXPECT_EXIT(
        {
            TDM1 dm;
            dm.SQLConnQRTN->SetTag(2);
            dm.CdsCli_Cfg->SetData(packet(kCliCfg, {{5, 1, 0}}));
            SetMessageResponder([](const MessageRequest& r) {
                // EXPECT_EXIT matches only what the child writes to stderr, so the message box is
                // answered here and its text printed there.
                std::fprintf(stderr, "box: %s\n", r.text.toUtf8().constData());
                return int(mbOK);
            });
            pSetCli_Cfg(6);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "box: Ocorreu um erro ao tentar setar a empresa logada\\.");
}

// --- pProdutosSemCodServico -----------------------------------------------------------

const QList<FieldDef> kProdutos = {FieldDef{"Descricao", FieldType::String, 60},
                                   FieldDef{"ID_Produto", FieldType::Integer}};

class ProdutosSemCodServico : public ServerFixture {
protected:
    // Sets company 3 as the logged-in one, with the invoicing kind each test needs; the 3 comes
    // back in the expected SQL.
    void empresa(int tipoNF)
    {
        dm.CdsEmpConn->SetData(
            packet({FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Tipo_NF", FieldType::Integer}}, {{3, tipoNF}}));
    }
    // The statement is compared character by character, the two blanks before FROM included, so a
    // change to the query's layout must be made here too.
    const QString sql = QStringLiteral(
        "SELECT Prd.Descricao, Prd.ID_Produto  FROM Produtos Prd INNER JOIN Prod_Emp PEmp ON PEmp.ID_Empresa = 3"
        " AND PEmp.ID_Produto = Prd.ID_Produto AND Prd.Tipo_Produto < 4 AND PEmp.ID_TabCodServico IS NULL"
        " ORDER BY Descricao");
};

TEST_F(ProdutosSemCodServico, OtherInvoicingRegimeChecksNothing)
{
    empresa(0);
    // Kind 0 returns before any query is built, so no answer is prepared for the server.
    pProdutosSemCodServico();
    EXPECT_TRUE(server.calls().isEmpty());
}

TEST_F(ProdutosSemCodServico, NoProductWithoutCodeLetsInvoicingGoOn)
{
    empresa(1);
    answer("TServerMethods.fRetornaDataSet", {Value::packet(packet(kProdutos, {}))});
    int shown = 0;
    ModalScope modal([&](QDialog*) {
        ++shown;
        return mrOk;
    });
    // Returning without an exception is what lets the caller carry on with the invoice.
    pProdutosSemCodServico();
    EXPECT_EQ(server.lastCall().params, QList<Value>{Value::text(sql)});
    EXPECT_EQ(shown, 0);
    // The query runs in the shared scratch dataset, which must be left closed on each way out: no
    // rows, a list shown or an error.
    EXPECT_FALSE(dm.CdsTmp->Active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProdutosSemCodServico, ListsTheProductsAndAbortsTheAction)
{
    empresa(1);
    answer("TServerMethods.fRetornaDataSet",
           {Value::packet(
               packet(kProdutos, {{QStringLiteral("Audiometria"), 12}, {QStringLiteral("Hemograma"), 40}}))});
    QString heading;
    QString text;
    QString caption;
    bool cursorBack = false;
    // The form's texts are copied here because the responder runs while the dialog exists; the
    // checks come after the call has ended.
    ModalScope modal([&](QDialog* d) {
        auto* form = qobject_cast<TFrmInformativo*>(d);
        EXPECT_NE(form, nullptr);
        if (form) {
            caption = form->windowTitle();
            heading = form->LbModulo->text();
            text = form->Memo_Informativo->toPlainText();
        }
        // The wait cursor must be gone before the dialog opens, not just when the function ends,
        // or the user would read the list under it.
        cursorBack = QApplication::overrideCursor() == nullptr;
        return mrOk;
    });
    // The abort comes after the user has closed the list, and it stops the action that asked for
    // the check.
    EXPECT_THROW(pProdutosSemCodServico(), AbortException);
    EXPECT_EQ(caption, QStringLiteral("Vemo® q5 - Informativo"));
    EXPECT_EQ(heading, QStringLiteral("Empresa com Regime Tributário de Nota Fiscal por Código de Serviço"));
    EXPECT_EQ(text, QStringLiteral("LISTA DE PROUDOTOS SEM CÓDIGO DE SERVIÇO:\n\nAudiometria ID:12\nHemograma ID:40"));
    EXPECT_TRUE(cursorBack);
    EXPECT_FALSE(dm.CdsTmp->Active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProdutosSemCodServico, ServerErrorRestoresTheCursorAndClosesTheScratchDataset)
{
    empresa(1);
    fail("TServerMethods.fRetornaDataSet", "relation \"prod_emp\" does not exist");
    // The server's error reaches the caller as a DatabaseError, not as the abort used for a list
    // of products, and the clean-up still takes place.
    EXPECT_THROW(pProdutosSemCodServico(), DatabaseError);
    EXPECT_FALSE(dm.CdsTmp->Active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
