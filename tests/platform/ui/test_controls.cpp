// Data-aware controls bound through a data source, driven offscreen with key
// and mouse events as a user would.

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LinkLook.h"
#include "platform/ui/Messages.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/MemoryProvider.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDateEdit>
#include <QHeaderView>
#include <QStyle>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include "UiTestSupport.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace vemo;
using vemo::testing::MessageLog;

namespace {

void fillPeople(ClientDataSet& ds)
{
    ds.FieldDefs() << FieldDef{"ID", FieldType::Integer} << FieldDef{"Nome", FieldType::String, 30}
                   << FieldDef{"Bloqueado", FieldType::SmallInt} << FieldDef{"ID_Cidade", FieldType::Integer};
    ds.CreateDataSet();
    ds.AppendRecord({1, "Ana", 0, 10});
    ds.AppendRecord({2, "Bia", 1, 20});
    ds.AppendRecord({3, "Caio", 1, QVariant()});
    ds.MergeChangeLog();
    ds.First();
}

void fillCities(ClientDataSet& ds)
{
    ds.FieldDefs() << FieldDef{"ID_Cidade", FieldType::Integer} << FieldDef{"Nome", FieldType::String, 30};
    ds.CreateDataSet();
    ds.AppendRecord({10, "Santos"});
    ds.AppendRecord({20, "Campinas"});
    ds.AppendRecord({30, "Sorocaba"});
    ds.MergeChangeLog();
}

// Records the keys pressed that reach a widget (modifier keys left out).
class KeySpy : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt)
                keys << key;
        }
        return false;
    }
};

void typeInto(QLineEdit& edit, const QString& text)
{
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

} // namespace

TEST(DataAwareControls, EditCheckLookupAndGridFollowTheDataSet)
{
    ClientDataSet people;
    fillPeople(people);
    ClientDataSet cities;
    fillCities(cities);
    // Record forms keep only the stored row in a lookup list until it drops down.
    cities.SetFilter("ID_Cidade = 10");
    cities.SetFiltered(true);
    DataSource source(&people);

    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edNome = new DBEdit(&form);
    auto* ckBloqueado = new DBCheckBox("Bloqueado", &form);
    auto* cmbCidade = new DBLookupComboBox(&form);
    auto* grid = new DBGrid(&form);
    for (QWidget* w : std::initializer_list<QWidget*>{edNome, ckBloqueado, cmbCidade, grid})
        layout->addWidget(w);
    edNome->setDataSource(&source);
    edNome->setDataField("Nome");
    ckBloqueado->setDataSource(&source);
    ckBloqueado->setDataField("Bloqueado");
    cmbCidade->SetListDataSet(&cities);
    cmbCidade->SetKeyField("ID_Cidade");
    cmbCidade->SetListField("Nome");
    cmbCidade->setDataSource(&source);
    cmbCidade->setDataField("ID_Cidade");
    grid->setDataSource(&source);
    QObject::connect(cmbCidade, &DBLookupComboBox::dropDown, &cities, [&] { cities.SetFiltered(false); });
    form.show();

    EXPECT_EQ(edNome->text(), "Ana");
    EXPECT_EQ(edNome->maxLength(), 30);
    EXPECT_EQ(ckBloqueado->checkState(), Qt::Checked) << "0 is yes: a ticked box";
    EXPECT_EQ(cmbCidade->currentText(), "Santos");
    EXPECT_EQ(cmbCidade->count(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Typing puts the dataset in edit and the text is in the field at once,
    // so a post started anywhere else stores it.
    typeInto(*edNome, "Ana Maria");
    EXPECT_EQ(people.State(), DataSetState::Edit);
    EXPECT_EQ(people.FieldByName("Nome")->AsString(), "Ana Maria");
    people.Post();
    EXPECT_EQ(people.ChangeCount(), 1);
    EXPECT_EQ(edNome->text(), "Ana Maria");

    // The check box stores "1" when cleared and "0" when ticked.
    ckBloqueado->click();
    EXPECT_EQ(people.State(), DataSetState::Edit);
    EXPECT_EQ(people.FieldByName("Bloqueado")->AsString(), "1");
    EXPECT_EQ(ckBloqueado->checkState(), Qt::Unchecked);
    ckBloqueado->click();
    EXPECT_EQ(people.FieldByName("Bloqueado")->AsString(), "0");
    people.Post();

    // The first drop-down loads the whole list; choosing stores the key.
    QSignalSpy dropped(cmbCidade, &DBLookupComboBox::dropDown);
    cmbCidade->showPopup();
    cmbCidade->hidePopup();
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_EQ(cmbCidade->count(), 3);
    EXPECT_EQ(cmbCidade->currentText(), "Santos");
    QTest::keyClick(cmbCidade, Qt::Key_Down);
    EXPECT_EQ(people.FieldByName("ID_Cidade")->AsInteger(), 20);
    EXPECT_EQ(cmbCidade->currentText(), "Campinas");
    // Delete clears the key and the text.
    QTest::keyClick(cmbCidade, Qt::Key_Delete);
    EXPECT_TRUE(people.FieldByName("ID_Cidade")->IsNull());
    EXPECT_EQ(cmbCidade->currentIndex(), -1);
    EXPECT_EQ(cmbCidade->currentText(), "");
    people.Cancel();
    EXPECT_EQ(cmbCidade->currentText(), "Santos");

    // A click on a grid row moves the dataset (and the controls follow) ...
    const QRect third = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(people.RecNo(), 3);
    EXPECT_EQ(edNome->text(), "Caio");
    EXPECT_EQ(ckBloqueado->checkState(), Qt::Unchecked);
    EXPECT_EQ(cmbCidade->currentIndex(), -1);
    // ... and a move of the dataset moves the grid.
    people.Prior();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(people.RecNo(), 1);

    // A before-edit refusal leaves the edit showing the stored value.
    people.BeforeEdit = [](ClientDataSet&) { MsgBoxAbort("Acesso negado."); };
    {
        MessageLog log;
        typeInto(*edNome, "X");
        EXPECT_EQ(log.texts(), QStringList{"Acesso negado."});
    }
    EXPECT_EQ(people.State(), DataSetState::Browse);
    EXPECT_EQ(edNome->text(), "Ana Maria");
    people.BeforeEdit = nullptr;

    // Ctrl+C tells first, then copies every row with the titles.
    QGuiApplication::clipboard()->setText("antes");
    QStringList told;
    QString clipboardWhenTold;
    auto previous = SetMessageResponder([&](const MessageRequest& r) {
        told << r.text;
        clipboardWhenTold = QGuiApplication::clipboard()->text();
        return int(mbOK);
    });
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    SetMessageResponder(std::move(previous));
    EXPECT_EQ(told, QStringList{"Dados copiados para a área de transferência (clipboard)."});
    EXPECT_EQ(clipboardWhenTold, "antes");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "ID\tNome\tBloqueado\tID_Cidade\r\n"
              "1\tAna Maria\t0\t10\r\n"
              "2\tBia\t1\t20\r\n"
              "3\tCaio\t1\t\r\n");
    EXPECT_EQ(people.RecNo(), 1);

    // Ctrl+Delete is eaten: it reaches no one else.
    KeySpy parentKeys;
    form.installEventFilter(&parentKeys);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_EQ(parentKeys.keys, QList<int>{Qt::Key_F5}) << "keys the grid does not use go on to the form";
    EXPECT_EQ(people.RecordCount(), 3);
}

TEST(DataAwareControls, CopyMessageUsesTheMessageBoxEntry)
{
    ClientDataSet people;
    fillPeople(people);
    DataSource source(&people);
    DBGrid grid;
    grid.setDataSource(&source);
    grid.SetColumns({"Nome", "ID"}, {"Paciente", ""});
    MessageLog log;
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().title, "Atenção !");
    EXPECT_EQ(log.last().text, "Dados copiados para a área de transferência (clipboard).");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Paciente\tID\r\nAna\t1\r\n"));

    // An empty dataset copies nothing and says nothing.
    people.EmptyDataSet();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(log.count(), 1);
}

TEST(DataAwareControls, MaskedFieldStoresDigitsOnly)
{
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Nro_Docto", FieldType::String, 14};
    ds.CreateDataSet();
    ds.FieldByName("Nro_Docto")->SetEditMask("99.999.999/9999-99;0; ");
    ds.AppendRecord({"12345678000199"});
    DataSource source(&ds);
    DBEdit edit;
    edit.setDataSource(&source);
    edit.setDataField("Nro_Docto");
    EXPECT_EQ(edit.displayText(), "12.345.678/0001-99");

    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "98765432000110");
    EXPECT_EQ(edit.displayText(), "98.765.432/0001-10");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Nro_Docto")->AsString(), "98765432000110");
}

TEST(DataAwareControls, DateEditShowsNullBlankAndReportsAnInvalidDate)
{
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Dta_Exame", FieldType::Date} << FieldDef{"Dta_Hora", FieldType::DateTime};
    ds.CreateDataSet();
    ds.AppendRecord({QVariant(), makeDateTime(QDate(2026, 1, 2), QTime(14, 5))});
    DataSource source(&ds);
    DBDateEdit date;
    date.setDataSource(&source);
    date.setDataField("Dta_Exame");
    EXPECT_EQ(date.displayText(), "  /  /    ");
    EXPECT_FALSE(date.Date().isValid());

    MessageLog log;
    date.setCursorPosition(0);
    QTest::keyClicks(&date, "31022026");
    EXPECT_TRUE(date.pending());
    EXPECT_TRUE(ds.FieldByName("Dta_Exame")->IsNull());
    EXPECT_FALSE(date.commit());
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("'31/02/2026' não é uma data válida para o campo \"Dta_Exame\". "
                                                      "Digite a data como dia/mês/ano.")});

    date.selectAll();
    QTest::keyClick(&date, Qt::Key_Delete);
    date.setCursorPosition(0);
    QTest::keyClicks(&date, "13122026");
    EXPECT_FALSE(date.pending());
    EXPECT_EQ(ds.FieldByName("Dta_Exame")->AsDate(), QDate(2026, 12, 13));

    // Emptying the mask stores NULL.
    date.selectAll();
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_TRUE(ds.FieldByName("Dta_Exame")->IsNull());

    // The calendar stores the day clicked; a date-time keeps its time.
    date.setDataField("Dta_Hora");
    EXPECT_EQ(date.displayText(), "02/01/2026");
    date.ShowCalendar();
    emit date.calendar()->clicked(QDate(2026, 3, 4));
    EXPECT_EQ(ds.FieldByName("Dta_Hora")->AsDateTime(), makeDateTime(QDate(2026, 3, 4), QTime(14, 5)));
    EXPECT_EQ(date.displayText(), "04/03/2026");
    EXPECT_EQ(log.count(), 1);
}

TEST(DataAwareControls, PostElsewhereTakesTheTextStillWaitingInAnEdit)
{
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Dta_Exame", FieldType::Date};
    ds.CreateDataSet();
    ds.AppendRecord({QVariant()});
    DataSource source(&ds);
    DBDateEdit date;
    date.setDataSource(&source);
    date.setDataField("Dta_Exame");

    date.setCursorPosition(0);
    QTest::keyClicks(&date, "31022026");
    ASSERT_TRUE(date.pending());
    // A post from a button: the waiting text is converted first and its
    // error stops the post.
    try {
        ds.Post();
        FAIL() << "the post should stop";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("'31/02/2026' não é uma data válida para o campo")))
            << e.message().toStdString();
    }
    EXPECT_EQ(ds.State(), DataSetState::Edit);

    date.selectAll();
    QTest::keyClick(&date, Qt::Key_Delete);
    date.setCursorPosition(0);
    QTest::keyClicks(&date, "0102202");  // half typed: waits
    ASSERT_TRUE(date.pending());
    QTest::keyClicks(&date, "6");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Dta_Exame")->AsDate(), QDate(2026, 2, 1));
}

// A form sets a field's mask after its edit shows the row (the kind of
// document or of phone decides it): the edit shows the value through the new
// mask at once, and not while the dataset's controls are disabled.
TEST(DataAwareControls, AMaskSetOnTheFieldShowsAtOnce)
{
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Cep", FieldType::String, 8};
    ds.CreateDataSet();
    ds.AppendRecord({"17012345"});
    ds.MergeChangeLog();
    DataSource source(&ds);
    DBEdit edit;
    edit.setDataSource(&source);
    edit.setDataField("Cep");
    EXPECT_EQ(edit.text(), "17012345");
    ds.FieldByName("Cep")->SetEditMask(QStringLiteral("99999-999;0; "));
    EXPECT_EQ(edit.displayText(), "17012-345");

    ds.DisableControls();
    ds.FieldByName("Cep")->SetEditMask(QString());
    EXPECT_EQ(edit.displayText(), "17012-345");
    ds.EnableControls();
    EXPECT_EQ(edit.text(), "17012345");
}

TEST(DataAwareControls, MemoStoresEveryChange)
{
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Obs", FieldType::Memo};
    ds.CreateDataSet();
    ds.AppendRecord({"primeira"});
    ds.MergeChangeLog();
    DataSource source(&ds);
    DBMemo memo;
    memo.setDataSource(&source);
    memo.setDataField("Obs");
    EXPECT_EQ(memo.toPlainText(), "primeira");
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, " linha");
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.FieldByName("Obs")->AsString(), "primeira linha");
    ds.Cancel();
    EXPECT_EQ(memo.toPlainText(), "primeira");

    ds.FieldByName("Obs")->SetReadOnly(true);
    QTest::keyClicks(&memo, "x");
    EXPECT_EQ(memo.toPlainText(), "primeira") << "a read-only field refuses typing";
    EXPECT_EQ(ds.State(), DataSetState::Browse);
}

// A limit takes back only what was typed past it: a stored text already
// longer than the limit (written before the limit, or by another program)
// keeps every character.
TEST(DataAwareControls, MemoLimitTakesBackOnlyWhatWasTyped)
{
    const QString longo(300, u'a');
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Obs", FieldType::Memo};
    ds.CreateDataSet();
    ds.AppendRecord({"curto"});
    ds.AppendRecord({longo});
    ds.MergeChangeLog();
    ds.First();
    DataSource source(&ds);
    DBMemo memo;
    memo.SetMaxLength(8);
    memo.setDataSource(&source);
    memo.setDataField("Obs");
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "123");
    QTest::keyClicks(&memo, "45");
    EXPECT_EQ(ds.FieldByName("Obs")->AsString(), "curto123");
    ds.Post();

    ds.Next();
    ASSERT_EQ(memo.toPlainText(), longo);
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "b");
    EXPECT_EQ(memo.toPlainText(), longo);
    EXPECT_EQ(ds.FieldByName("Obs")->AsString(), longo);
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Backspace);
    EXPECT_EQ(ds.FieldByName("Obs")->AsString(), QString(299, u'a')) << "deleting stays possible";
}

// A text longer than its column is not taken past the column's size, typed
// or pasted, in an edit or a memo bound to the column (no limit set by the
// form): what the dataset keeps is what the control shows.
TEST(DataAwareControls, ATextControlTakesNoMoreThanItsColumnHolds)
{
    const QString longo = QString(150, u'n') + QString(150, u'm');
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Nome", FieldType::String, 100} << FieldDef{"Obs_Bloqueio", FieldType::String, 200};
    ds.CreateDataSet();
    ds.Append();
    DataSource source(&ds);
    QWidget form;
    auto* nome = new DBEdit(&form);
    auto* memo = new DBMemo(&form);
    nome->setDataSource(&source);
    nome->setDataField("Nome");
    memo->setDataSource(&source);
    memo->setDataField("Obs_Bloqueio");
    form.show();
    nome->setFocus();
    QTest::keyClicks(nome, longo.left(120));
    EXPECT_EQ(nome->text(), longo.left(100));
    nome->clear();
    nome->insert(longo); // a paste
    EXPECT_EQ(nome->text(), longo.left(100));
    memo->setFocus();
    memo->insertPlainText(longo);
    EXPECT_EQ(memo->toPlainText(), longo.left(200));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Nome")->AsString(), nome->text());
    EXPECT_EQ(ds.FieldByName("Obs_Bloqueio")->AsString(), memo->toPlainText());
}

TEST(DBLookupComboBox, WithoutADataSourceKeepsTheKeyItself)
{
    ClientDataSet cities;
    fillCities(cities);
    DBLookupComboBox cmb;
    cmb.SetListDataSet(&cities);
    cmb.SetKeyField("ID_Cidade");
    cmb.SetListField("Nome");
    EXPECT_EQ(cmb.count(), 3);
    EXPECT_EQ(cmb.currentIndex(), -1);

    cmb.SetKeyValue(20);
    EXPECT_EQ(cmb.currentText(), "Campinas");
    // A choice is kept, and the list's items built again show it again.
    cmb.setCurrentIndex(2);
    Q_EMIT cmb.activated(2);
    EXPECT_EQ(cmb.KeyValue().toInt(), 30);
    cities.AppendRecord({40, "Jundiaí"});
    EXPECT_EQ(cmb.count(), 4);
    EXPECT_EQ(cmb.currentText(), "Sorocaba");
    cmb.SetKeyValue(99);
    EXPECT_EQ(cmb.currentIndex(), -1) << "no row has the key";
}

TEST(DBCheckBox, ReversedAndUnknownValues)
{
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Status", FieldType::String, 1} << FieldDef{"Ativo", FieldType::Boolean};
    ds.CreateDataSet();
    ds.AppendRecord({"1", true});
    DataSource source(&ds);
    DBCheckBox desativado;
    desativado.SetReversed(true);
    desativado.setDataSource(&source);
    desativado.setDataField("Status");
    EXPECT_EQ(desativado.checkState(), Qt::Checked) << "reversed: 1 is ticked";
    desativado.click();
    EXPECT_EQ(ds.FieldByName("Status")->AsString(), "0");

    ds.FieldByName("Status")->SetAsString("7");
    EXPECT_EQ(desativado.checkState(), Qt::PartiallyChecked);
    desativado.click();
    EXPECT_EQ(ds.FieldByName("Status")->AsString(), "1") << "an unknown value ticks on the first click";

    DBCheckBox ativo;
    ativo.SetReversed(true);
    ativo.setDataSource(&source);
    ativo.setDataField("Ativo");
    EXPECT_EQ(ativo.checkState(), Qt::Checked) << "a boolean true matches \"1\"";
    ativo.click();
    EXPECT_FALSE(ds.FieldByName("Ativo")->AsBoolean());
}

TEST(DBGrid, MultiSelectKeepsBookmarksAcrossReloads)
{
    ClientDataSet ds;
    fillPeople(ds);
    DataSource source(&ds);
    DBGrid grid;
    grid.setDataSource(&source);
    grid.SetMultiSelect(true);

    grid.SelectAll();
    EXPECT_EQ(grid.SelectedCount(), 3);
    ds.DisableControls();
    ds.Last();
    ds.EnableControls(); // the view reloads
    EXPECT_EQ(grid.SelectedCount(), 3);
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 3);

    grid.ClearSelection();
    EXPECT_EQ(grid.SelectedCount(), 0);

    // Ctrl-clicks pick rows; the bookmarks come in view order.
    auto clickRow = [&](int row, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, grid.visualRect(grid.model()->index(row, 0)).center());
    };
    grid.show();
    clickRow(2, Qt::ControlModifier);
    clickRow(0, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedBookmarks(), (QList<Bookmark>{ds.BookmarkAt(0), ds.BookmarkAt(2)}));
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_FALSE(grid.IsSelected(ds.BookmarkAt(1)));
}

// A date typed at the keyboard into a date edit, as its mask shows it: over a
// filled edit from where the cursor is, the separators skipped (typed or
// not), Backspace erasing the digit before the cursor; each whole date is the
// edit's date at once, and what is seen is what the edit holds.
TEST(DateTyping, DigitsGoOverTheDateShownAsTheMaskLaysItOut)
{
    const QDate antes(2026, 12, 15);
    const struct {
        const char* name;
        const char* format;
        int cursor;         // where the click put the cursor
        const char* keys;   // "<" is Backspace
        const char* shown;  // the text after the keys
        QDate date;         // the edit's date after the keys
    } cases[] = {
        {"a whole date over the one shown", "dd/MM/yyyy", 0, "15031990", "15/03/1990", QDate(1990, 3, 15)},
        {"the separators typed are skipped", "dd/MM/yyyy", 0, "15/03/1990", "15/03/1990", QDate(1990, 3, 15)},
        {"from the month on", "dd/MM/yyyy", 3, "04", "15/04/2026", QDate(2026, 4, 15)},
        {"on a separator: the next digit", "dd/MM/yyyy", 2, "01", "15/01/2026", QDate(2026, 1, 15)},
        {"a day half typed is not yet the date", "dd/MM/yyyy", 0, "3", "35/12/2026", antes},
        {"past the last digit nothing changes", "dd/MM/yyyy", 10, "7", "15/12/2026", antes},
        {"backspace erases the year, typed again", "dd/MM/yyyy", 10, "<<<<2001", "15/12/2001", QDate(2001, 12, 15)},
        {"backspace leaves a blank: no date yet", "dd/MM/yyyy", 2, "<", "1 /12/2026", antes},
        {"a month field", "MM/yyyy", 0, "031990", "03/1990", QDate(1990, 3, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDateEdit edit;
        edit.setDisplayFormat(QString::fromLatin1(c.format));
        edit.setDate(QString::fromLatin1(c.format) == QLatin1String("MM/yyyy") ? QDate(2026, 12, 1) : antes);
        const QDate inicio = edit.date();
        edit.show();
        auto* line = edit.findChild<QLineEdit*>();
        line->setCursorPosition(c.cursor);
        for (const char k : std::string(c.keys)) {
            if (k == '<')
                QTest::keyClick(&edit, Qt::Key_Backspace);
            else
                QTest::keyClick(&edit, k);
        }
        EXPECT_EQ(line->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(edit.date(), c.date == antes ? inicio : c.date);
    }
}

// The typing ends with Enter or by leaving the edit: a date that does not
// exist, or lacks a digit, is refused with a message and the edit shows the
// date it holds again; a whole date stays.
TEST(DateTyping, AnImpossibleDateIsRefusedWithAMessageAndNothingChanges)
{
    const struct {
        const char* name;
        const char* keys;
        bool enter;
        const char* told; // empty: nothing told
        QDate date;
    } cases[] = {
        {"31 February, Enter", "31022026", true, "A data 31/02/2026 não existe. Digite uma data válida (dia/mês/ano).",
         QDate(2026, 12, 15)},
        {"29 February of a common year, left", "29022027", false,
         "A data 29/02/2027 não existe. Digite uma data válida (dia/mês/ano).", QDate(2026, 12, 15)},
        {"a digit erased, left", "<", false, "A data 15/12/202 não existe. Digite uma data válida (dia/mês/ano).",
         QDate(2026, 12, 15)},
        {"29 February of a leap year, Enter", "29022028", true, "", QDate(2028, 2, 29)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog log;
        QDateEdit edit;
        edit.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit.setDate(QDate(2026, 12, 15));
        edit.show();
        auto* line = edit.findChild<QLineEdit*>();
        line->setCursorPosition(c.keys[0] == '<' ? 10 : 0);
        for (const char k : std::string(c.keys)) {
            if (k == '<')
                QTest::keyClick(&edit, Qt::Key_Backspace);
            else
                QTest::keyClick(&edit, k);
        }
        if (c.enter) {
            QTest::keyClick(&edit, Qt::Key_Return);
        } else {
            QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(&edit, &sai);
        }
        EXPECT_EQ(log.texts(), *c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList());
        EXPECT_EQ(edit.date(), c.date);
        EXPECT_EQ(line->text(), c.date.toString(QStringLiteral("dd/MM/yyyy"))) << "what is seen is what it holds";
    }
}

// The captions and the column set a form gives the fields a packet made
// survive every reload of the dataset: closed and opened again (the quotes
// list after an approval), opened on a packet whose column types differ, and
// refreshed; the grid never falls back to the raw column names.
TEST(DBGrid, CaptionsAndColumnSetSurviveEveryReloadOfTheDataset)
{
    test::MemoryProvider provider;
    provider.table.fields = {FieldDef{"id_pedido", FieldType::Integer}, FieldDef{"dta_cad", FieldType::Date},
                             FieldDef{"tipo_levppracalc", FieldType::String, 20}, FieldDef{"obs", FieldType::String, 40}};
    provider.table.rows = {{7, QDate(2026, 3, 2), QStringLiteral("Inicial"), QStringLiteral("x")}};
    provider.keyField = QStringLiteral("id_pedido");
    ClientDataSet ds;
    ds.SetRemoteServer(&provider);
    ds.SetProviderName(QStringLiteral("DspPedidos"));
    ds.Open();
    ds.FieldByName(QStringLiteral("ID_Pedido"))->SetDisplayLabel(QStringLiteral("Nº Orçamento"));
    ds.FieldByName(QStringLiteral("Dta_Cad"))->SetDisplayLabel(QStringLiteral("Cadastro"));
    ds.FieldByName(QStringLiteral("Dta_Cad"))->SetDisplayFormat(QStringLiteral("dd/MM/yy"));
    ds.FieldByName(QStringLiteral("Tipo_LevPPRACalc"))->SetDisplayLabel(QStringLiteral("Tipo"));
    ds.FieldByName(QStringLiteral("Obs"))->SetVisible(false);
    DataSource source(&ds);
    DBGrid grid;
    grid.setDataSource(&source);
    const auto titulos = [&grid] {
        QStringList t;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            t << grid.model()->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    const QStringList esperados{QStringLiteral("Nº Orçamento"), QStringLiteral("Cadastro"), QStringLiteral("Tipo")};
    ASSERT_EQ(titulos(), esperados);

    const struct {
        const char* nome;
        std::function<void()> recarrega;
    } recargas[] = {
        {"closed and opened", [&] { ds.Close(); ds.Open(); }},
        {"refreshed", [&] { ds.Refresh(); }},
        {"a column of another type", [&] {
             provider.table.fields[0].type = FieldType::LargeInt;
             ds.Close();
             ds.Open();
         }},
        {"a packet of other columns, then the first again", [&] {
             const DataPacket antes = provider.table;
             provider.table.fields.removeLast();
             for (Row& r : provider.table.rows)
                 r.removeLast();
             ds.Close();
             ds.Open();
             provider.table = antes;
             ds.Close();
             ds.Open();
         }},
    };
    for (const auto& r : recargas) {
        r.recarrega();
        EXPECT_EQ(titulos(), esperados) << r.nome;
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Dta_Cad"))->DisplayText(), QStringLiteral("02/03/26")) << r.nome;
    }
}

TEST(DBGrid, ColumnsOfShortFieldsFitTheirTitlesAsTheHeaderDrawsThem)
{
    ClientDataSet ds;
    fillPeople(ds);
    DataSource source(&ds);
    DBGrid grid;
    grid.setDataSource(&source);
    const QStringList titulos{QStringLiteral("Dia Semana"), QStringLiteral("Final de Intervalo"),
                              QStringLiteral("Início de Intervalo")};
    grid.SetColumns({QStringLiteral("ID"), QStringLiteral("Bloqueado"), QStringLiteral("ID_Cidade")}, titulos);
    grid.resize(600, 200);
    grid.show();
    ASSERT_TRUE(grid.selectionModel()->isRowSelected(0, {})) << "the current row is selected";

    // With a row selected the header draws every title bold, inside the
    // style's margins.
    QHeaderView* header = grid.horizontalHeader();
    QFont negrito = header->font();
    negrito.setBold(true);
    const int margem = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_GE(header->sectionSize(c), QFontMetrics(negrito).horizontalAdvance(titulos[c]) + 2 * margem)
            << titulos[c].toStdString();
}

TEST(DBGrid, AColumnIsSizedAgainWhenItsDisplayWidthChangesAndADraggedWidthSurvivesAReload)
{
    ClientDataSet ds;
    fillPeople(ds);
    DataSource source(&ds);
    DBGrid grid;
    grid.setDataSource(&source);
    grid.SetColumns({QStringLiteral("ID"), QStringLiteral("Nome")});
    const int ch = grid.fontMetrics().averageCharWidth();
    Field* nome = ds.FieldByName(QStringLiteral("Nome"));
    EXPECT_EQ(grid.columnWidth(1), 30 * ch + 12) << "the field's size";

    // A width the user dragged stays through a reload of the same columns.
    grid.setColumnWidth(1, 50);
    ds.DisableControls();
    ds.EnableControls();
    EXPECT_EQ(grid.columnWidth(1), 50);

    nome->SetDisplayWidth(20);
    grid.SetColumns({QStringLiteral("ID"), QStringLiteral("Nome")});
    EXPECT_EQ(grid.columnWidth(1), 20 * ch + 12);
}

// A masked or formatted field's column is as wide as the text it shows, not
// as its stored size in average characters, and the grid shows each row's
// value through the field's masks: a document, phones masked by their own
// digits (a mask a record form sets for its record does not change them) and
// a formatted date come out whole.
TEST(DBGrid, MaskedAndFormattedValuesShowWholeInTheGridsFont)
{
    const QString fixo = QStringLiteral("(99)9999-9999;0; ");
    const QString celular = QStringLiteral("(99)99999-9999;0; ");
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Nro_Docto", FieldType::String, 14} << FieldDef{"Fone1", FieldType::String, 11}
                   << FieldDef{"Dta_Cad", FieldType::Date} << FieldDef{"Nome", FieldType::String, 30};
    ds.CreateDataSet();
    ds.FieldByName("Nro_Docto")->SetEditMask(QStringLiteral("99.999.999/9999-99;0; "));
    ds.FieldByName("Nro_Docto")->SetDisplayLabel(QStringLiteral("Nº CNPJ"));
    Field* fone = ds.FieldByName("Fone1");
    fone->SetDisplayLabel(QStringLiteral("Telefone"));
    fone->SetRowMasks({fixo, celular}, [&](const Field& f, int row) {
        const QString digitos = f.DataSet()->valueAt(row, f.Index()).toString();
        return digitos.isEmpty() ? QString() : digitos.size() < 11 ? fixo : celular;
    });
    ds.FieldByName("Dta_Cad")->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    ds.FieldByName("Dta_Cad")->SetDisplayLabel(QStringLiteral("Data"));
    ds.AppendRecord({"12345678000199", "1432345678", QDate(2026, 12, 28), "Ana"});
    ds.AppendRecord({"98765432000110", "14998765432", QDate(2026, 1, 5), "Bia"});
    ds.AppendRecord({"11222333000181", QVariant(), QVariant(), "Caio"});
    ds.MergeChangeLog();
    ds.First();
    fone->SetEditMask(fixo); // as a record form leaves it for the first row

    DataSource source(&ds);
    DBGrid grid;
    grid.setDataSource(&source);
    grid.resize(900, 200);
    grid.show();
    const QAbstractItemModel* model = grid.model();
    const struct {
        int row;
        int column;
        const char* text;
    } cells[] = {
        {0, 0, "12.345.678/0001-99"}, {1, 0, "98.765.432/0001-10"}, {0, 1, "(14)3234-5678"},
        {1, 1, "(14)99876-5432"},     {2, 1, ""},                   {0, 2, "28/12/2026"},
        {1, 2, "05/01/2026"},
    };
    // The delegate draws the text inside the style's margins, beside the grid line.
    const int margem = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1)
                       + (grid.showGrid() ? 1 : 0);
    for (const auto& c : cells) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(model->data(model->index(c.row, c.column), Qt::DisplayRole).toString(), text);
        EXPECT_GE(grid.columnWidth(c.column) - margem, grid.fontMetrics().horizontalAdvance(text));
    }
}

TEST(DBGrid, EditsCellsInPlaceUnlessReadOnly)
{
    ClientDataSet ds;
    fillPeople(ds);
    DataSource source(&ds);
    DBGrid grid;
    grid.setDataSource(&source);
    grid.SetColumnReadOnly("ID", true);
    QAbstractItemModel* model = grid.model();

    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->data(model->index(1, 2), Qt::EditRole).toString(), "1");

    EXPECT_TRUE(model->setData(model->index(1, 1), "Beatriz", Qt::EditRole));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.FieldByName("Nome")->AsString(), "Beatriz");

    // Moving to another row posts the edit.
    grid.setCurrentIndex(model->index(0, 1));
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.ChangeCount(), 1);

    grid.SetReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(0, 1), "X", Qt::EditRole));
}

TEST(DBGrid, ARefusedMoveKeepsTheGridOnTheDataSetRow)
{
    ClientDataSet ds;
    fillPeople(ds);
    DataSource source(&ds);
    DBGrid grid;
    grid.setDataSource(&source);
    ds.BeforeScroll = [](ClientDataSet&) { Abort(); };
    grid.setCurrentIndex(grid.model()->index(2, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST(DataSource, SwitchingTheDataSetRebindsTheControls)
{
    ClientDataSet people;
    fillPeople(people);
    ClientDataSet cities;
    fillCities(cities);
    cities.First();
    DataSource source(&people);
    DBEdit edit;
    edit.setDataSource(&source);
    edit.setDataField("Nome");
    DBGrid grid;
    grid.setDataSource(&source);
    EXPECT_EQ(edit.text(), "Ana");
    EXPECT_EQ(grid.model()->columnCount(), 4);

    source.SetDataSet(&cities);
    EXPECT_EQ(edit.text(), "Santos");
    EXPECT_EQ(grid.model()->columnCount(), 2);

    // Fields recreated by a reload are found again by name.
    cities.Close();
    EXPECT_EQ(edit.text(), "");
    cities.CreateDataSet();
    cities.AppendRecord({40, "Jundiaí"});
    EXPECT_EQ(edit.text(), "Jundiaí");
}

TEST(DBImage, LoadsAFileIntoTheFieldAndShowsItScaledToFit)
{
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"Foto", FieldType::Blob};
    ds.CreateDataSet();
    ds.AppendRecord({QVariant()});
    ds.MergeChangeLog();
    DataSource source(&ds);
    DBImage image;
    image.resize(100, 100);
    image.setDataSource(&source);
    image.setDataField("Foto");
    EXPECT_TRUE(image.Picture().isNull());

    QTemporaryDir dir;
    const QString path = dir.filePath("foto.png");
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));

    image.LoadFromFile(path);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_FALSE(ds.FieldByName("Foto")->AsBytes().isEmpty());
    EXPECT_EQ(image.Picture().size(), QSize(40, 20));
    EXPECT_EQ(image.pixmap().size(), QSize(100, 50)) << "scaled to the width, proportions kept";

    ds.Cancel();
    EXPECT_TRUE(image.Picture().isNull());
    ds.BeforeEdit = [](ClientDataSet&) { Abort(); };
    EXPECT_THROW(image.LoadFromFile(path), AbortException) << "the caller's guard handles a refusal";
    EXPECT_THROW(image.LoadFromFile(dir.filePath("missing.png")), DatabaseError);
}

// Pixels drawn in a clearly blue colour (the link colour), as opposed to the
// greys of plain or disabled text.
namespace {
int azuis(QWidget& w)
{
    const QImage im = w.grab().toImage();
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QColor c = im.pixelColor(x, y);
            n += c.blue() > c.red() + 80 && c.blue() > c.green() + 80;
        }
    return n;
}
} // namespace

TEST(Links, ADisabledLinkLooksDisabledTakesNoClickAndGetsItsLinkBackWhenEnabled)
{
    InstallLinkLook();
    QWidget pai;
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">Enviar</a>"), &pai);
    link->setCursor(Qt::PointingHandCursor);
    link->setGeometry(0, 0, 80, 20);
    QSignalSpy cliques(link, &QLabel::linkActivated);
    pai.show();
    const QPoint texto(8, 10);

    ASSERT_GT(azuis(*link), 0) << "an enabled link shows the link colour";

    // Disabled by itself or with its form: the disabled text colour, no hand,
    // no click.
    for (QWidget* desabilitado : {static_cast<QWidget*>(link), &pai}) {
        desabilitado->setEnabled(false);
        EXPECT_EQ(azuis(*link), 0);
        EXPECT_FALSE(link->text().contains(QLatin1String("<a ")));
        EXPECT_TRUE(link->text().contains(QLatin1String("Enviar")));
        EXPECT_NE(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton, {}, texto);
        EXPECT_EQ(cliques.count(), 0);

        desabilitado->setEnabled(true);
        EXPECT_GT(azuis(*link), 0);
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton, {}, texto);
        EXPECT_EQ(cliques.count(), 1);
        cliques.clear();
    }

    // A link given its text while disabled also looks disabled, and the text
    // the form gave it is the one it shows once enabled.
    link->setEnabled(false);
    link->setText(QStringLiteral("<a href=\"#\">Abrir</a>"));
    EXPECT_EQ(azuis(*link), 0);
    link->setEnabled(true);
    EXPECT_EQ(link->text(), QStringLiteral("<a href=\"#\">Abrir</a>"));
    EXPECT_GT(azuis(*link), 0);
}
