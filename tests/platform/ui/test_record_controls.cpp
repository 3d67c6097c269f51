// The data-aware controls that record forms add: the combo that stores the
// position of the item chosen (only the user's choice), the radio group of
// values, and a data source that keeps its controls from editing.

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QStyledItemDelegate>

#include <memory>

#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Binds the controls to a two-row dataset through one data source, so that a test can act on
// either side and check the other. The first row has Tipo 2 and Status 0; the second has a NULL
// Tipo, for the empty display.
class RecordControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.FieldDefs() << FieldDef{"ID", FieldType::Integer} << FieldDef{"Tipo", FieldType::SmallInt}
                       << FieldDef{"Status", FieldType::SmallInt};
        ds.CreateDataSet();
        ds.AppendRecord({1, 2, 0});
        ds.AppendRecord({2, QVariant(), 1});
        ds.MergeChangeLog();
        // The appends leave the cursor on the last row; the tests' first expectations (Tipo 2, ID
        // 1) need the first one.
        ds.First();
        source.SetDataSet(&ds);
    }

    // Declaration order matters: members are destroyed in reverse, so janela deletes its child
    // controls while the source and the dataset they are bound to still exist.
    ClientDataSet ds;
    DataSource source;
    QWidget janela;
};

TEST_F(RecordControls, IndexComboStoresOnlyTheUsersChoicePlusItsOffset)
{
    auto* combo = new DBIndexComboBox(&janela);
    combo->addItems({"zero", "um", "dois", "três"});
    // The stored value is the item's position plus the offset: Tipo 2 shows item 2 - 1 = 1, "um".
    combo->SetOffset(1);
    combo->setDataSource(&source);
    combo->setDataField("Tipo");
    EXPECT_EQ(combo->currentIndex(), 1) << "Tipo 2 with offset 1";
    EXPECT_EQ(ds.State(), DataSetState::Browse);

    // In Qt setCurrentIndex does not emit activated, the signal that stands for the user's choice
    // here.
    combo->setCurrentIndex(3); // code moves the box: nothing stored
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName("Tipo")->AsInteger(), 2);

    // Emitting the signal does not move the box, which code left on 3. The value must therefore
    // come from the signal's argument, 0 + 1 = 1, and not from the current index, which would give
    // 4.
    Q_EMIT combo->activated(0); // the user's choice
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.FieldByName("Tipo")->AsInteger(), 1);
    // Back to Browse, so that the state checks after the keys below can reveal an edit they start.
    ds.Post();

    ds.Next(); // a NULL shows no item
    EXPECT_EQ(combo->currentIndex(), -1);

    // D is the initial of "dois", which a plain QComboBox would select by its keyboard search.
    for (const int key : {int(Qt::Key_Delete), int(Qt::Key_D), int(Qt::Key_Backspace)}) {
        QTest::keyClick(combo, Qt::Key(key));
        EXPECT_EQ(ds.State(), DataSetState::Browse) << "typing and Delete are ignored";
        EXPECT_TRUE(ds.FieldByName("Tipo")->IsNull());
    }
}

TEST_F(RecordControls, EditableComboStoresTheItemChosenOrAnyNumberTyped)
{
    auto* combo = new DBComboBox(&janela);
    combo->setDataSource(&source);
    combo->setDataField("Tipo");
    combo->SetItems({"5", "10", "15", "30"});
    EXPECT_EQ(combo->currentText(), QStringLiteral("2")) << "the field's value, though not an item";
    EXPECT_EQ(ds.State(), DataSetState::Browse);

    // Item 2 is "15": this combo stores the item's text as the number, not its position.
    Q_EMIT combo->activated(2); // the user's choice
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.FieldByName("Tipo")->AsInteger(), 15);
    ds.Post();

    // With the whole text selected, the key replaces "15" instead of being added to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "7");
    EXPECT_EQ(ds.FieldByName("Tipo")->AsInteger(), 7) << "a value typed, not in the list";
    ds.Post();
    EXPECT_EQ(combo->count(), 4) << "a typed value is not added to the list";

    ds.Next();
    EXPECT_EQ(combo->currentText(), QString()) << "a NULL shows nothing";
    ds.First();
    EXPECT_EQ(combo->currentText(), QStringLiteral("7"));
}

TEST_F(RecordControls, GridPickListColumnShowsTheItemAndStoresTheIndexChosen)
{
    DBGrid grid(&janela);
    grid.setDataSource(&source);
    grid.SetColumns({"ID", "Tipo"});
    // The column is named "Tipo" in SetColumns: the pick list finds it whatever the case. With no
    // offset given, Tipo 2 is the item at index 2, "Municipal".
    grid.SetColumnPickList("tipo", {"Nacional", "Estadual", "Municipal"});
    QAbstractItemModel* m = grid.model();
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Municipal"));
    EXPECT_EQ(m->index(1, 1).data().toString(), QString()) << "a NULL shows no item";
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("1")) << "other columns as they are";

    // Editing the cell offers the list, on the item of the value.
    QStyleOptionViewItem opcao;
    const QModelIndex celula = m->index(0, 1);
    // The viewport is the editor's parent, yet the unique_ptr deletes it first: declared after the
    // grid, it is destroyed before it and leaves the parent's children, so nothing is deleted
    // twice.
    std::unique_ptr<QWidget> editor(grid.itemDelegate()->createEditor(grid.viewport(), opcao, celula));
    auto* lista = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 3);
    // The delegate is driven by hand in the order a view uses: create the editor, load the cell's
    // value into it, write the choice back.
    grid.itemDelegate()->setEditorData(lista, celula);
    EXPECT_EQ(lista->currentIndex(), 2);
    lista->setCurrentIndex(1);
    grid.itemDelegate()->setModelData(lista, m, celula);
    EXPECT_EQ(ds.FieldByName("Tipo")->AsInteger(), 1);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Estadual"));

    // A list whose first item is stored as 1: the value 1 shows the first.
    grid.SetColumnPickList("Tipo", {"Primeiro", "Segundo"}, 1);
    // Tipo is 1 from the edit above, and 1 - 1 = 0 is the first item.
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Primeiro"));
    std::unique_ptr<QWidget> deslocado(grid.itemDelegate()->createEditor(grid.viewport(), opcao, celula));
    auto* lista1 = qobject_cast<QComboBox*>(deslocado.get());
    ASSERT_NE(lista1, nullptr);
    grid.itemDelegate()->setEditorData(lista1, celula);
    EXPECT_EQ(lista1->currentIndex(), 0);
    // Index 1 goes back with the offset added, so 2 is stored.
    lista1->setCurrentIndex(1);
    grid.itemDelegate()->setModelData(lista1, m, celula);
    EXPECT_EQ(ds.FieldByName("Tipo")->AsInteger(), 2);

    // An empty list takes the pick list off the column: the cell shows the raw number again and
    // its editor is no longer a combo.
    grid.SetColumnPickList("Tipo", {});
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("2"));
    std::unique_ptr<QWidget> texto(grid.itemDelegate()->createEditor(grid.viewport(), opcao, celula));
    EXPECT_EQ(qobject_cast<QComboBox*>(texto.get()), nullptr);
}

TEST_F(RecordControls, RadioGroupStoresTheValueOfTheItemClicked)
{
    auto* grupo = new DBRadioGroup(&janela);
    // The second list holds the values stored, matched by position with the captions: Tipo 2
    // checks index 1, and a click on the third button stores 3.
    grupo->SetItems({"Ocupacional", "Assistencial", "Outro"}, {"1", "2", "3"});
    grupo->SetColumns(3);
    grupo->setDataSource(&source);
    grupo->setDataField("Tipo");
    EXPECT_EQ(grupo->ItemIndex(), 1);
    ds.Next();
    EXPECT_EQ(grupo->ItemIndex(), -1) << "NULL checks no item";
    grupo->findChildren<QAbstractButton*>().value(2)->click();
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.FieldByName("Tipo")->AsInteger(), 3);
    // Cancelling brings the NULL back, and the group must follow the dataset by unchecking the
    // button just clicked.
    ds.Cancel();
    EXPECT_EQ(grupo->ItemIndex(), -1);
}

TEST_F(RecordControls, SourceWithoutAutoEditKeepsItsControlsFromEditing)
{
    auto* status = new DBCheckBox(&janela);
    status->SetReversed(true);
    status->setDataSource(&source);
    status->setDataField("Status");
    auto* edit = new DBEdit(&janela);
    edit->setDataSource(&source);
    edit->setDataField("ID");
    // Turned off after both controls are bound, so the setting must also hold for controls already
    // attached.
    source.SetAutoEdit(false);
    status->click();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName("Status")->AsInteger(), 0);
    edit->setFocus();
    QTest::keyClicks(edit, "9");
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 1);

    // A row the form put in edit itself takes the controls' changes.
    ds.Edit();
    status->click();
    EXPECT_EQ(ds.FieldByName("Status")->AsInteger(), 1);
    ds.Cancel();
}

// Uses a dataset of its own, since the fixture's already has rows. The vertical header's count
// stands for the rows shown, the unposted one included.
TEST(RecordGrid, RowAppendedToAnEmptyDetailListShows)
{
    // A regression: the row being appended was left out of the grid of an
    // empty dataset, so the first calibration typed into a new equipment
    // was invisible.
    ClientDataSet ds;
    ds.FieldDefs() << FieldDef{"ID", FieldType::Integer} << FieldDef{"Data", FieldType::Date};
    ds.CreateDataSet();
    DataSource source(&ds);
    DBGrid grid;
    grid.setDataSource(&source);
    grid.show();
    ds.Append();
    // Counted before any field is set or the row posted.
    EXPECT_EQ(grid.verticalHeader()->count(), 1);
    ds.FieldByName("Data")->SetValue(QDate(2026, 1, 10));
    ds.Post();
    ds.Append();
    EXPECT_EQ(grid.verticalHeader()->count(), 2);
    // Only the unposted second row goes; the first was posted and stays.
    ds.Cancel();
    EXPECT_EQ(grid.verticalHeader()->count(), 1);
}

TEST(Widgets, BuildersNameTheirWidgets)
{
    QWidget janela;
    QLabel* rotulo = MakeLabel(&janela, "LbNome", "Nome");
    QPushButton* botao = MakeButton(&janela, "BtnOk", "&Confirmar", QRect(10, 20, 90, 25));
    // Finding the same pointer from janela proves both the object name and the parent, which also
    // owns the widget.
    EXPECT_EQ(janela.findChild<QLabel*>("LbNome"), rotulo);
    EXPECT_EQ(rotulo->text(), "Nome");
    EXPECT_EQ(botao->objectName(), "BtnOk");
    EXPECT_FALSE(botao->autoDefault()) << "Enter in an edit must not press it";
    EXPECT_EQ(botao->geometry(), QRect(10, 20, 90, 25));
}

} // namespace
