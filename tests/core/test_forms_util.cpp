// The printer chooser, the information window and the address map window,
// shown offscreen through the modal entry point.

#include "CoreTestSupport.h"
#include "UtilTestSupport.h"

#include "core/UGoogleMaps.h"
#include "core/UInformativo.h"
#include "core/UPrintSetup.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLabel.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TagHint.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace vemo;
using namespace vemo::test;

namespace {

// The texts of the labels of a form.
QStringList labelTexts(const QWidget& form)
{
    // Searches nested children as well. Labels without text, such as those that show a picture,
    // are left out.
    QStringList texts;
    for (const QLabel* label : form.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

// --- Printer chooser ----------------------------------------------------------------------

class PrintSetup : public ::testing::Test {
protected:
    // Replaces the system's printers with a fixed list. The functions capture copies because they
    // are called later, when the arguments may be gone.
    void printers(const QStringList& names, const QString& defaultName)
    {
        SetPrinterSource([names] { return names; }, [defaultName] { return defaultName; });
        // Drops any earlier choice; with -1 the default printer counts as the current one.
        SetPrinterIndex(-1);
    }
    void TearDown() override
    {
        // The source and the chosen index outlive the fixture, so both are put back for the next
        // test. Empty functions bring back the system's own list.
        SetPrinterIndex(-1);
        SetPrinterSource({}, {});
    }

    // Shows the chooser; act runs while it is open and the result is returned.
    int show(const std::function<void(TFrmPrintSetup&)>& act)
    {
        TFrmPrintSetup form;
        int result = mrNone;
        // Must be in place before ShowModal, which calls it while the form is open. It returns the
        // form's own result, so the value show() gives back comes from the button that act
        // clicked. The form is new in each call; only the current printer carries over to the next
        // one.
        ModalScope modal([&](QDialog*) {
            act(form);
            return form.result();
        });
        result = ShowModal(&form);
        return result;
    }
};

TEST_F(PrintSetup, ControlsAndCaptions)
{
    TFrmPrintSetup form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vemo® q5 - Seleção de Impressora"));
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("CmbImpressoras")), form.CmbImpressoras);
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("BtnOk"))->text(), QStringLiteral("&Confirmar"));
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->text(), QStringLiteral("C&ancelar"));
    EXPECT_TRUE(labelTexts(form).contains(QStringLiteral("Selecione a Impressora")));
    EXPECT_FALSE(form.CmbImpressoras->isEditable());
}

TEST_F(PrintSetup, WithoutPrintersOnlyCancelCloses)
{
    printers({}, QString());
    // Starts as true so that the check below fails if the handler never runs.
    bool okEnabled = true;
    const int result = show([&](TFrmPrintSetup& form) {
        okEnabled = form.BtnOk->isEnabled();
        // A click on the disabled button must do nothing, so the form is still visible afterwards
        // and Cancel decides the result.
        QTest::mouseClick(form.BtnOk, Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        QTest::mouseClick(form.BtnCancelar, Qt::LeftButton);
    });
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(result, mrCancel);
    // Cancelling leaves the index at -1, and with no default printer the current name is empty.
    EXPECT_EQ(PrinterIndex(), -1);
    EXPECT_EQ(CurrentPrinterName(), QString());
}

TEST_F(PrintSetup, OpensOnTheCurrentPrinterAndConfirmKeepsIt)
{
    printers({QStringLiteral("Laser Recepção"), QStringLiteral("PDF"), QStringLiteral("Etiquetas")},
             QStringLiteral("PDF"));
    QStringList items;
    // A combo box uses -1 for "nothing selected", so -2 shows that the handler did not run.
    int shownIndex = -2;
    const int result = show([&](TFrmPrintSetup& form) {
        for (int i = 0; i < form.CmbImpressoras->count(); ++i)
            items << form.CmbImpressoras->itemText(i);
        shownIndex = form.CmbImpressoras->currentIndex();
        EXPECT_TRUE(form.BtnOk->isEnabled());
        QTest::mouseClick(form.BtnOk, Qt::LeftButton);
    });
    EXPECT_EQ(items, (QStringList{QStringLiteral("Laser Recepção"), QStringLiteral("PDF"), QStringLiteral("Etiquetas")}));
    // Nothing was chosen yet, so the default "PDF" is preselected; it is second in the list, index
    // 1.
    EXPECT_EQ(shownIndex, 1);
    EXPECT_EQ(result, mrOk);
    // Confirming without a change still stores the choice: the index goes from -1 to 1.
    EXPECT_EQ(PrinterIndex(), 1);
    EXPECT_EQ(CurrentPrinterName(), QStringLiteral("PDF"));
}

TEST_F(PrintSetup, ConfirmChangesTheCurrentPrinterAndCancelDoesNot)
{
    printers({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral("A"));
    // Index 2 is "C", which becomes the current printer on confirming.
    EXPECT_EQ(show([](TFrmPrintSetup& form) {
                  form.CmbImpressoras->setCurrentIndex(2);
                  QTest::mouseClick(form.BtnOk, Qt::LeftButton);
              }),
              mrOk);
    EXPECT_EQ(CurrentPrinterName(), QStringLiteral("C"));

    int shownIndex = -2;
    // The second form opens on index 2, left by the first. It is moved to "A" and cancelled, so
    // the selection in the box must not take effect before Confirmar.
    EXPECT_EQ(show([&](TFrmPrintSetup& form) {
                  shownIndex = form.CmbImpressoras->currentIndex();
                  form.CmbImpressoras->setCurrentIndex(0);
                  QTest::mouseClick(form.BtnCancelar, Qt::LeftButton);
              }),
              mrCancel);
    EXPECT_EQ(shownIndex, 2);
    EXPECT_EQ(CurrentPrinterName(), QStringLiteral("C"));
}

TEST_F(PrintSetup, ListAcceptsNoTyping)
{
    printers({QStringLiteral("Alfa"), QStringLiteral("Beta")}, QStringLiteral("Beta"));
    show([](TFrmPrintSetup& form) {
        // A combo box that is not editable normally jumps to the entry starting with the typed
        // letter, which would be "Alfa". The chooser has to stay on "Beta".
        QTest::keyClicks(form.CmbImpressoras, QStringLiteral("a"));
        QTest::keyClick(form.CmbImpressoras, Qt::Key_Delete);
        EXPECT_EQ(form.CmbImpressoras->currentText(), QStringLiteral("Beta"));
        form.reject();
    });
}

TEST_F(PrintSetup, SystemPrinterListWorksWithoutAPrintSystem)
{
    // Uses the printers of the machine running the test. There may be none, so the checks compare
    // the form with PrinterNames() and expect no fixed names.
    SetPrinterSource({}, {});
    const QStringList names = PrinterNames();
    show([&](TFrmPrintSetup& form) {
        EXPECT_EQ(form.CmbImpressoras->count(), names.size());
        EXPECT_EQ(form.BtnOk->isEnabled(), !names.isEmpty());
        form.reject();
    });
}

// Printers that write each print into a PDF file named after the printer.
class PdfPrinters {
public:
    // The third function sets up the QPrinter for the printer name it is given. It redirects the
    // output to a PDF file such as "Etiquetas.pdf", so the file name tells which printer was used.
    explicit PdfPrinters(const QStringList& names, const QString& defaultName)
    {
        // Captured by value, so the stored function does not depend on this object.
        const QString folder = m_dir.path();
        SetPrinterSource(PrinterSource{[names] { return names; }, [defaultName] { return defaultName; },
                                       [folder](QPrinter& printer, const QString& name) {
                                           printer.setOutputFormat(QPrinter::PdfFormat);
                                           printer.setOutputFileName(folder + u'/' + name + QStringLiteral(".pdf"));
                                       }});
        SetPrinterIndex(-1);
    }
    // Runs before m_dir is destroyed, so no printer still points to the folder when it is removed.
    ~PdfPrinters()
    {
        SetPrinterIndex(-1);
        SetPrinterSource({}, {});
    }
    // The printers that printed something since the last call.
    QStringList printed()
    {
        QDir folder(m_dir.path());
        QStringList names;
        for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
            // An empty file does not count as a print, but it is deleted like the others.
            if (f.size() > 0)
                names << f.completeBaseName();
            // Deleting what was found makes the next call report only later prints.
            QFile::remove(f.filePath());
        }
        return names;
    }

private:
    QTemporaryDir m_dir;
};

// Follows the order in which a printer is picked: the default while nothing is chosen, then the
// one confirmed in the chooser, and above both the name set on the report itself.
TEST_F(PrintSetup, ReportsAndThePreviewPrintOnTheChosenPrinter)
{
    // Hides the fixture's printers() method within this test. The fixture's TearDown resets the
    // source once more afterwards, which changes nothing.
    PdfPrinters printers({QStringLiteral("Laser Recepção"), QStringLiteral("Etiquetas")}, QStringLiteral("Laser Recepção"));
    Report report;
    report.AddBand(BandType::Title, QStringLiteral("TitleBand1"), 40)
        ->Add<ReportLabel>(QStringLiteral("QRLabel1"), 0, 0, 300, 20)
        ->SetCaption(QStringLiteral("Relatório"));

    report.Print();
    EXPECT_EQ(printers.printed(), QStringList{QStringLiteral("Laser Recepção")}) << "the default printer";

    // Index 1 is "Etiquetas"; the choice has to reach a report that already exists and has already
    // printed.
    ASSERT_EQ(show([](TFrmPrintSetup& form) {
                  form.CmbImpressoras->setCurrentIndex(1);
                  QTest::mouseClick(form.BtnOk, Qt::LeftButton);
              }),
              mrOk);
    report.Print();
    EXPECT_EQ(printers.printed(), QStringList{QStringLiteral("Etiquetas")});

    // Created after show() has returned, so its own handler is no longer in place. If the preview
    // had no such button, nothing would be printed and the check below would fail.
    ModalScope modal([](QDialog* d) {
        if (auto* button = d->findChild<QPushButton*>(QStringLiteral("BtnImprimir")))
            QTest::mouseClick(button, Qt::LeftButton);
        return mrOk;
    });
    report.Preview();
    EXPECT_EQ(printers.printed(), QStringList{QStringLiteral("Etiquetas")}) << "the preview's print button";

    // The chooser still stands on "Etiquetas", so a print on "Laser Recepção" can come only from
    // the report's own setting.
    report.SetPrinterName(QStringLiteral("Laser Recepção"));
    report.Print();
    EXPECT_EQ(printers.printed(), QStringList{QStringLiteral("Laser Recepção")}) << "a report's own printer wins";
}

// --- Information window -------------------------------------------------------------

TEST(Informativo, ShowsTheOpenersLinesUnderTheHeadingOfItsTag)
{
    const struct {
        int tag;
        const char* heading;
    } cases[] = {
        {1, "Funcionários com Lotações e Atendimentos fazendo uso deste Mapeamento de Riscos"},
        {2, "Empresa com Regime Tributário de Nota Fiscal por Código de Serviço"},
        {3, "ATENÇÃO: Não é possível alterar o tipo de documentação do Vemo com Adendo(s) em Andamento"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        TFrmInformativo form;
        // The data set is opened here so that the test can see the form close it.
        form.CdsInfo->AddField(QStringLiteral("ID"), FieldType::Integer);
        form.CdsInfo->CreateDataSet();
        form.Memo_Informativo->clear();
        // The empty string adds an empty line, which appears as two line breaks in a row in the
        // expected text.
        for (const char* line : {"*Finalize os adendos em andamento:", "", "Cliente: Ana", "CNPJ: 1"})
            form.Memo_Informativo->appendPlainText(QString::fromUtf8(line));
        // Set before the form is shown, because the heading read while it is open depends on the
        // tag.
        SetTag(&form, c.tag);

        QString heading;
        QString text;
        QWidget* focus = nullptr;
        // Reads the heading, text and focus while the form is open, since they describe what the
        // user sees and not what is left after closing.
        ModalScope modal([&](QDialog*) {
            heading = form.LbModulo->text();
            text = form.Memo_Informativo->toPlainText();
            focus = form.focusWidget();
            return mrOk;
        });
        ShowModal(&form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Vemo® q5 - Informativo"));
        EXPECT_EQ(heading, QString::fromUtf8(c.heading));
        EXPECT_EQ(text, QStringLiteral("*Finalize os adendos em andamento:\n\nCliente: Ana\nCNPJ: 1"));
        EXPECT_EQ(focus, form.Panel_Topo);
        // By the time ShowModal returns, the form must have closed the opener's data set and left
        // no wait cursor behind.
        EXPECT_FALSE(form.CdsInfo->Active());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(Informativo, MemoSelectsAllWithCtrlAAndCannotBeEdited)
{
    TFrmInformativo form;
    EXPECT_EQ(form.findChild<QFrame*>(QStringLiteral("Panel_Topo")), form.Panel_Topo);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LbModulo")), form.LbModulo);
    QPlainTextEdit* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo_Informativo"));
    ASSERT_EQ(memo, form.Memo_Informativo);
    memo->appendPlainText(QStringLiteral("Hemograma ID:40"));
    memo->appendPlainText(QStringLiteral("Audiometria ID:12"));

    // Typing and deleting are both tried, and neither may change the text.
    QTest::keyClicks(memo, QStringLiteral("xyz"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Hemograma ID:40\nAudiometria ID:12"));
    EXPECT_TRUE(memo->isReadOnly());

    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    // Qt separates paragraphs in selected text with U+2029 and not with a line feed, hence the
    // difference from toPlainText() above.
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("Hemograma ID:40\u2029Audiometria ID:12"));
}

// --- Address map window ---------------------------------------------------------------

class GoogleMaps : public ServerFixture {
protected:
    // The settings scope and the browser recorder are built before the form and destroyed after
    // it, so they cover its whole life.
    SettingsScope settings;
    UrlRecorder browser;
    TFrmGoogleMaps form;

    // Sets all five fields, so nothing stays from an earlier call. An empty state is not in the
    // list: findText gives -1, which clears the selection.
    void fill(const char* cidade, const char* uf, const char* endereco, const char* numero, const char* cep)
    {
        form.EdCidade->setText(QString::fromUtf8(cidade));
        form.CmbUF->setCurrentIndex(form.CmbUF->findText(QString::fromLatin1(uf)));
        form.EdEndereco->setText(QString::fromUtf8(endereco));
        form.EdEnd_Nro->setText(QString::fromLatin1(numero));
        // Takes the digits without the dash. The mask displays it, while the search text and the
        // look-up use the bare digits, such as 01001000.
        form.MaskEdCEP->SetText(QString::fromLatin1(cep));
    }
    // Gives the search text with percent-encoding undone, so that it can be compared with plain
    // text.
    QString q(const QUrl& url) const
    {
        return QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    }
};

TEST_F(GoogleMaps, ControlsAndCaptions)
{
    for (const char* name : {"EdEndereco", "EdEnd_Nro", "EdCidade"})
        EXPECT_NE(form.findChild<QLineEdit*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("CmbUF")), form.CmbUF);
    EXPECT_EQ(form.findChild<MaskEdit*>(QStringLiteral("MaskEdCEP"))->EditMask(), QStringLiteral("99999-999;0; "));
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("BtnPesquisaMap"))->text(),
              QStringLiteral("Pesquisa no Mapa"));
    EXPECT_NE(form.findChild<QLabel*>(QStringLiteral("Image_Icone_Q5")), nullptr);
    const QStringList labels = labelTexts(form);
    for (const char* text : {"Endereço", "Número", "Cidade", "UF", "CEP"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);

    // Comparing the joined list checks the entries and their order at once, and shows that there
    // is no blank entry.
    QStringList ufs;
    for (int i = 0; i < form.CmbUF->count(); ++i)
        ufs << form.CmbUF->itemText(i);
    EXPECT_EQ(ufs.join(u' '),
              QStringLiteral("AC AL AP AM BA CE DF ES GO MA MT MS MG PA PB PR PE PI RJ RN RS RO RR SC SP SE TO"));
    EXPECT_FALSE(form.CmbUF->isEditable());
}

// The parts come in the fixed order city, state, street, number, postal code. An empty part takes
// its comma with it: street and postal code alone give "Rua Direita,01002000".
TEST_F(GoogleMaps, SearchTextJoinsTheFilledParts)
{
    const struct {
        const char* name;
        const char* cidade;
        const char* uf;
        const char* endereco;
        const char* numero;
        const char* cep;
        const char* texto;
    } cases[] = {
        {"city and state", "São Paulo", "SP", "", "", "", "São Paulo,SP"},
        {"all five parts", "São Paulo", "SP", "Praça da Sé", "100", "01001000", "São Paulo,SP,Praça da Sé,100,01001000"},
        {"street and postal code", "", "", "Rua Direita", "", "01002000", "Rua Direita,01002000"},
        {"all empty", "", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        fill(c.cidade, c.uf, c.endereco, c.numero, c.cep);
        EXPECT_EQ(form.TextoPesquisa(), QString::fromUtf8(c.texto)) << c.name;
        const QUrl url = form.EnderecoMapa();
        EXPECT_EQ(q(url), QString::fromUtf8(c.texto)) << c.name;
        // Even with all fields empty the address keeps its query, with an empty value for q.
        EXPECT_TRUE(url.hasQuery()) << c.name;
    }
}

TEST_F(GoogleMaps, AddressIsPercentEncoded)
{
    // Replaces the base address. Its final slash must not be doubled when "maps" is added.
    settings.set(QStringLiteral("Mapa/Endereco"), QStringLiteral("https://mapas.example/"));
    fill("São Paulo", "SP", "Rua A & B", "10", "");
    // The ampersand in the street has to become %26, or it would end the value of q and start
    // another parameter. Spaces become %20 and not a plus sign, commas %2C, and "ã" its two UTF-8
    // bytes, %C3%A3.
    EXPECT_EQ(form.EnderecoMapa().toString(QUrl::FullyEncoded),
              QStringLiteral("https://mapas.example/maps?q=S%C3%A3o%20Paulo%2CSP%2CRua%20A%20%26%20B%2C10"));
    fill("", "", "", "", "");
    EXPECT_EQ(form.EnderecoMapa().toString(QUrl::FullyEncoded), QStringLiteral("https://mapas.example/maps?q="));
}

TEST_F(GoogleMaps, ShowingSearchesOnceInTheBrowser)
{
    // Filled before showing, because the form searches by itself when it opens.
    fill("Belo Horizonte", "MG", "Avenida Afonso Pena", "1212", "30130005");
    bool iconLoaded = false;
    ModalScope modal([&](QDialog*) {
        iconLoaded = !form.Image_Icone_Q5->pixmap().isNull();
        return mrCancel;
    });
    ShowModal(&form);
    EXPECT_TRUE(iconLoaded);
    // Exactly one address may be opened by showing the form, without a click.
    ASSERT_EQ(browser.urls.size(), 1);
    // No address was set in this test, so the default host is used.
    EXPECT_EQ(browser.urls[0].host(), QStringLiteral("www.google.com"));
    EXPECT_EQ(browser.urls[0].path(), QStringLiteral("/maps"));
    EXPECT_EQ(q(browser.urls[0]), QStringLiteral("Belo Horizonte,MG,Avenida Afonso Pena,1212,30130005"));
    // The title takes the form's usual prefix followed by the address just searched.
    EXPECT_EQ(form.windowTitle(), FormBase::TitlePrefix() + browser.urls[0].toDisplayString());

    fill("Contagem", "MG", "", "", "");
    // Each click searches again with the present fields; the form need not be visible for it.
    QTest::mouseClick(form.BtnPesquisaMap, Qt::LeftButton);
    ASSERT_EQ(browser.urls.size(), 2);
    EXPECT_EQ(q(browser.urls[1]), QStringLiteral("Contagem,MG"));
}

// The columns of the look-up reply. Rows passed to packet() must list their values in this order.
const QList<FieldDef> kCep = {FieldDef{"Tipo_Logradouro", FieldType::String, 20},
                              FieldDef{"Logradouro", FieldType::String, 100},
                              FieldDef{"Bairro", FieldType::String, 60},
                              FieldDef{"Cod_Municipio", FieldType::Integer},
                              FieldDef{"Nome_Municipio", FieldType::String, 60},
                              FieldDef{"UF", FieldType::String, 2}};

TEST_F(GoogleMaps, PostalCodeFillsStreetCityAndState)
{
    answer("TServerMethods.fRetornaCEP",
           {Value::packet(packet(kCep, {{QStringLiteral("Avenida"), QStringLiteral("Afonso Pena"),
                                          QStringLiteral("Centro"), 3106200, QStringLiteral("Belo Horizonte"),
                                          QStringLiteral("MG")}}))});
    // The number is filled beforehand to show that the look-up, whose reply has no number, keeps
    // it.
    fill("", "", "", "1212", "30130005");
    // Calls the exit handler directly, without showing the form or moving the focus.
    form.MaskEdCEPExit();
    EXPECT_EQ(server.lastCall().params, QList<Value>{Value::text("30130005")});
    // The street gets Logradouro alone; the type "Avenida" from the first column is not put in
    // front.
    EXPECT_EQ(form.EdEndereco->text(), QStringLiteral("Afonso Pena"));
    EXPECT_EQ(form.EdCidade->text(), QStringLiteral("Belo Horizonte"));
    EXPECT_EQ(form.CmbUF->currentText(), QStringLiteral("MG"));
    EXPECT_EQ(form.EdEnd_Nro->text(), QStringLiteral("1212"));
    // The shared data set must be closed again after its values were copied into the fields.
    EXPECT_FALSE(dm.CdsTmp->Active());
    // The map is not searched again by itself.
    EXPECT_TRUE(browser.urls.isEmpty());
}

TEST_F(GoogleMaps, ShortOrEmptyPostalCodeIsNotLookedUp)
{
    // Seven digits and none at all: a code has eight, so the handler returns without calling the
    // server and leaves the fields as they were.
    for (const char* cep : {"3013000", ""}) {
        fill("Contagem", "MG", "Rua A", "", cep);
        form.MaskEdCEPExit();
        EXPECT_EQ(form.EdCidade->text(), QStringLiteral("Contagem"));
    }
    EXPECT_TRUE(server.calls().isEmpty());
}

TEST_F(GoogleMaps, UnknownPostalCodeOrServerErrorKeepsTheFields)
{
    fill("Contagem", "MG", "Rua A", "7", "99999999");
    // A reply without rows stands for a code the server does not know. It is no error, and the
    // fields the user typed stay.
    answer("TServerMethods.fRetornaCEP", {Value::packet(packet(kCep, {}))});
    form.MaskEdCEPExit();
    EXPECT_EQ(form.EdEndereco->text(), QStringLiteral("Rua A"));
    EXPECT_EQ(form.CmbUF->currentText(), QStringLiteral("MG"));

    fail("TServerMethods.fRetornaCEP", "Servidor indisponível");
    // The handler lets a server error through to its caller, but the fields keep their contents
    // and the shared data set is left closed.
    EXPECT_THROW(form.MaskEdCEPExit(), DatabaseError);
    EXPECT_EQ(form.EdEndereco->text(), QStringLiteral("Rua A"));
    EXPECT_FALSE(dm.CdsTmp->Active());
}

// Enter in the postal code is swallowed: the focus goes on and comes back,
// and leaving the field ran the look-up.
TEST_F(GoogleMaps, EnterInThePostalCodeLooksItUpAndStays)
{
    answer("TServerMethods.fRetornaCEP",
           {Value::packet(packet(kCep, {{QStringLiteral("Rua"), QStringLiteral("da Bahia"), QStringLiteral("Centro"),
                                          3106200, QStringLiteral("Belo Horizonte"), QStringLiteral("MG")}}))});
    fill("", "", "", "", "30130005");
    // Kept to check later that Enter adds nothing to the field's text.
    const QString cepShown = form.MaskEdCEP->text();
    bool stayed = false;
    ModalScope modal([&](QDialog*) {
        // Qt reports a focus widget only for the active window, so the form is activated before
        // the field gets the focus.
        QApplication::setActiveWindow(&form);
        form.MaskEdCEP->setFocus();
        QTest::keyClick(form.MaskEdCEP, Qt::Key_Return);
        // Read while the form is still open, since closing it moves the focus.
        stayed = QApplication::focusWidget() == form.MaskEdCEP;
        return mrCancel;
    });
    ShowModal(&form);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(form.EdEndereco->text(), QStringLiteral("da Bahia"));
    EXPECT_EQ(form.MaskEdCEP->text(), cepShown);
    // One look-up in all: the focus going away and coming back must not trigger a second, nor may
    // closing the form.
    EXPECT_EQ(server.calls().size(), 1);
}

} // namespace
