// The dataset, grid, search and form helpers: the search columns of each
// module, the accent-free search condition and the searched value, the
// parameter-string reader, the multi-row deletion, the date helpers and the
// read-only looks.

#include "UtilTestSupport.h"

#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/MemoryProvider.h"

#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {

// The position is a 1-based cursor passed by reference. Reading "3;" from 1 takes the digit and
// skips its semicolon, so the cursor ends at 3, one past the text. A second call from there yields
// an empty value and leaves the cursor in place.
TEST(LerSQLWhere, OneDigitAndItsSemicolon)
{
    int posicao = 1;
    QString valor;
    pLerSQL_Where(posicao, valor, "3;");
    EXPECT_EQ(valor, "3");
    EXPECT_EQ(posicao, 3);
    pLerSQL_Where(posicao, valor, "3;");
    EXPECT_EQ(valor, "");
    EXPECT_EQ(posicao, 3);
}

// pPreencheCombo is given a filter and a combo but no dataset: the rows must already be in CdsTmp
// of the live data module. Of the three rows, Alfa and Gama have Tipo 1 and pass the filter.
TEST(Combos, FilledFromTheScratchDatasetThroughTheFilterAndEmptiedAfter)
{
    TDM1 dm;
    DataPacket p;
    p.fields = {FieldDef{"Tipo", FieldType::SmallInt}, FieldDef{"Descricao", FieldType::String, 30}};
    p.rows = {{1, QStringLiteral("Alfa")}, {2, QStringLiteral("Beta")}, {1, QStringLiteral("Gama")}};
    dm.CdsTmp->SetData(p);
    QComboBox combo;
    // A leftover entry shows that the combo is cleared before filling; otherwise the list would
    // start with "antigo".
    combo.addItem(QStringLiteral("antigo"));
    pPreencheCombo(QStringLiteral("Tipo = 1"), &combo);
    QStringList itens;
    for (int i = 0; i < combo.count(); ++i)
        itens << combo.itemText(i);
    EXPECT_EQ(itens, (QStringList{"Alfa", "Gama"}));
    // Closing has to drop the filter as well, because a filter left on the scratch dataset would
    // hide rows from its next user.
    pFechaCDSTmp(dm.CdsTmp);
    EXPECT_FALSE(dm.CdsTmp->Active());
    EXPECT_FALSE(dm.CdsTmp->Filtered());
    EXPECT_TRUE(dm.CdsTmp->Filter().isEmpty());
}

// --- Multi-row deletion --------------------------------------------------------------------------------

class Exclusao : public ::testing::Test {
protected:
    // The provider gets its rows before Open, which loads them into the dataset. Multi-selection
    // must be on for the tests that mark several rows.
    void SetUp() override
    {
        provedor.keyField = QStringLiteral("ID");
        provedor.table.fields = {FieldDef{"ID", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 20}};
        // IDs run from 1 to 5 in row order, so grid row 0 is record number 1 and ID 1. The tests
        // mix these zero-based and one-based positions.
        for (int i = 1; i <= 5; ++i)
            provedor.table.rows.push_back({i, QStringLiteral("Linha %1").arg(i)});
        cds.SetProviderName(QStringLiteral("DspTeste"));
        cds.SetRemoteServer(&provedor);
        cds.Open();
        fonte.SetDataSet(&cds);
        grade.setDataSource(&fonte);
        grade.SetMultiSelect(true);
    }

    // Takes zero-based grid rows and adds them to the selection without clearing it. The selection
    // model's select() leaves the current index alone, so tests place the current record
    // separately with SetRecNo.
    void seleciona(std::initializer_list<int> linhas)
    {
        for (int linha : linhas)
            grade.selectionModel()->select(grade.model()->index(linha, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Reads the IDs by walking the dataset, which leaves the cursor at the end. A test that needs
    // a current record afterwards must position it again.
    QList<int> ids()
    {
        QList<int> r;
        for (cds.First(); !cds.Eof(); cds.Next())
            r << cds.FieldByName(QStringLiteral("ID"))->AsInteger();
        return r;
    }

    // Members are destroyed in reverse order, so the grid goes before its source, the source
    // before the dataset, and the dataset before the provider it points to.
    MemoryProvider provedor;
    ClientDataSet cds;
    DataSource fonte;
    DBGrid grade;
    vemo::testing::MessageLog log;
};

// Grid rows 1, 2 and 4 hold IDs 2, 3 and 5, leaving 1 and 4. Row numbers shift as rows go: after
// ID 2 is removed, row 2 holds ID 4, so reusing the original numbers would delete the wrong
// record.
TEST_F(Exclusao, SeveralSelectedRowsAskThePluralAndGoInSelectionOrder)
{
    // Record 2 is grid row 1, so here the current row belongs to the selection.
    cds.SetRecNo(2);
    seleciona({1, 2, 4});
    log.answer(mbYes);
    pExcluiSelecionados(&cds, &grade, true);
    EXPECT_EQ(log.texts(), QStringList{"Deseja realmente excluir ( Deletar ) os 3 registros selecionados ?"});
    EXPECT_EQ(ids(), (QList<int>{1, 4}));
    EXPECT_EQ(grade.SelectedCount(), 0);
    EXPECT_EQ(provedor.table.rows.size(), 2u) << "each deletion applied";
}

// A single selected row does not override the current one: ID 4 is selected, but ID 1 is current
// and is deleted after the singular question. Passing false leaves the deletion pending in the
// change log.
TEST_F(Exclusao, CurrentRowOutsideTheSelectionIsTheOneDeleted)
{
    seleciona({3});
    cds.SetRecNo(1);
    log.answer(mbYes);
    pExcluiSelecionados(&cds, &grade, false);
    EXPECT_EQ(log.texts(), QStringList{"Deseja realmente excluir ( Deletar ) este registro ?"});
    EXPECT_EQ(ids(), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(cds.ChangeCount(), 1) << "not applied";
}

// A row unselected with Ctrl+click becomes the current one: the rows the
// question counts are deleted, never the one the user took out.
TEST_F(Exclusao, SeveralSelectedRowsGoEvenWhenTheCurrentRowIsNotAmongThem)
{
    // Rows 0, 2 and 4 are IDs 1, 3 and 5, while the current record is ID 2. With several rows
    // selected, the selection decides and ID 2 stays.
    seleciona({0, 2, 4});
    cds.SetRecNo(2);
    log.answer(mbYes);
    pExcluiSelecionados(&cds, &grade, true);
    EXPECT_EQ(log.texts(), QStringList{"Deseja realmente excluir ( Deletar ) os 3 registros selecionados ?"});
    EXPECT_EQ(ids(), (QList<int>{2, 4}));
    EXPECT_EQ(provedor.table.rows.size(), 2u) << "each deletion applied";
}

TEST_F(Exclusao, NoEndsSilently)
{
    // No answer is queued, so the question goes unconfirmed and the call ends in AbortException
    // before a row is removed.
    seleciona({0, 1});
    EXPECT_THROW(pExcluiSelecionados(&cds, &grade, true), AbortException);
    EXPECT_EQ(ids().size(), 5);
}

// The dataset loaded ID 1 before it vanished from the provider, so the delete is refused. With no
// reconcile handler set, the call returns normally. The change count must return to zero, or a
// later apply would send the refused delete again.
TEST_F(Exclusao, ApplyErrorBringsTheRowsBack)
{
    provedor.table.rows.erase(provedor.table.rows.begin()); // row 1 is gone on the server
    cds.SetRecNo(1);
    log.answer(mbYes);
    pExcluiSelecionados(&cds, &grade, true);
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(Exclusao, RowsTheServerRefusesComeBackAndTheOthersStillGo)
{
    // The program's datasets raise the server's message on a reconcile error.
    cds.OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        // Throwing from the handler is what turns a refused delete into an exception that the
        // deletion routine has to deal with.
        RaiseDatabaseError(e.message);
    };
    // Rows 2 and 4 are gone on the server: their deletes are refused.
    provedor.table.rows.erase(provedor.table.rows.begin() + 3);
    // The higher index is erased first; erasing index 1 beforehand would move ID 4 from index 3 to
    // index 2.
    provedor.table.rows.erase(provedor.table.rows.begin() + 1);
    cds.SetRecNo(1);
    seleciona({0, 1, 2, 3});
    log.answer(mbYes);
    try {
        // IDs 1 to 4 are selected. The refusals of 2 and 4 must not stop the loop, so the error
        // reaches the caller after all four have been tried: 1 and 3 are gone, 2 and 4 restored,
        // and 5 was never selected.
        pExcluiSelecionados(&cds, &grade, true);
        ADD_FAILURE() << "the refusal is raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Record not found or changed by another user"));
    }
    EXPECT_EQ(ids(), (QList<int>{2, 4, 5})) << "the refused rows are back, the others gone";
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(provedor.applyCalls, 4) << "every selected row was tried";

    // One row alone comes back as well.
    cds.Locate(QStringLiteral("ID"), 2);
    log.answer(mbYes);
    EXPECT_THROW(pExcluiSelecionados(&cds, &grade, true), Exception);
    EXPECT_EQ(ids(), (QList<int>{2, 4, 5}));
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(Exclusao, SelectAllSelectsEveryRow)
{
    // Relies on the multi-selection enabled in SetUp.
    pSelecionaTodos(&grade);
    EXPECT_EQ(grade.SelectedCount(), 5);
}

// --- Dates -------------------------------------------------------------------------------------------------

TEST(Datas, InvalidDateIsReportedAndNotStored)
{
    ClientDataSet cds;
    cds.AddField(QStringLiteral("Dta"), FieldType::Date);
    cds.CreateDataSet();
    // Append puts the dataset in insert state, so the field can be written.
    cds.Append();
    Field* f = cds.FieldByName(QStringLiteral("Dta"));
    vemo::testing::MessageLog log;
    // The text is read day first: 13/12/2026 is 13 December. The impossible 31/02/2026 that
    // follows is reported and leaves this date in the field.
    pValidaDataCampo(f, QStringLiteral("13/12/2026"));
    EXPECT_EQ(f->AsDate(), QDate(2026, 12, 13));
    pValidaDataCampo(f, QStringLiteral("31/02/2026"));
    EXPECT_EQ(log.texts(), QStringList{"Operação abortada. Data inválida. Verifique !"});
    EXPECT_EQ(f->AsDate(), QDate(2026, 12, 13));
    // Separators with no digits count as an empty entry, which sets the field to null instead of
    // being treated as an invalid date.
    pValidaDataCampo(f, QStringLiteral("  /  /    "));
    EXPECT_TRUE(f->IsNull());
}

TEST(Datas, PickerOnAFieldWithADate)
{
    ClientDataSet cds;
    cds.AddField(QStringLiteral("Dta"), FieldType::Date);
    cds.CreateDataSet();
    cds.AppendRecord({QDate(2026, 3, 4)});
    QDateEdit picker;
    QLabel data;
    QLabel padrao;
    // The field's date goes to the picker and, as day/month/year text, to the first label's hint.
    // The second label's hint holds the default for null fields, so it stays empty here.
    pDataCampoPicker(cds.FieldByName(QStringLiteral("Dta")), &picker, &data, &padrao);
    EXPECT_EQ(picker.date(), QDate(2026, 3, 4));
    EXPECT_EQ(Hint(&data), QStringLiteral("04/03/2026"));
    EXPECT_TRUE(Hint(&padrao).isEmpty());
}

TEST(Datas, PickerOnANullFieldKeepsTheFirstDefaultDate)
{
    ClientDataSet cds;
    cds.AddField(QStringLiteral("Dta"), FieldType::Date);
    cds.CreateDataSet();
    cds.AppendRecord({QVariant()});
    QDateEdit picker;
    QLabel data;
    QLabel padrao;
    SetHint(&padrao, QStringLiteral("01/02/2025")); // stored by an earlier call
    pDataCampoPicker(cds.FieldByName(QStringLiteral("Dta")), &picker, &data, &padrao);
    // The repeated call must keep the default already held in the hint, 1 February 2025, rather
    // than replace it. The picker holds that date while displaying the prompt text.
    pDataCampoPicker(cds.FieldByName(QStringLiteral("Dta")), &picker, &data, &padrao);
    EXPECT_EQ(Hint(&padrao), QStringLiteral("01/02/2025"));
    EXPECT_EQ(picker.date(), QDate(2025, 2, 1));
    EXPECT_EQ(picker.text(), QStringLiteral("Selecione »"));
    cds.Edit();
    cds.FieldByName(QStringLiteral("Dta"))->SetAsDateTime(makeDateTime(QDate(2024, 5, 6)));
    pDataCampoPicker(cds.FieldByName(QStringLiteral("Dta")), &picker, &data, &padrao);
    // Qt shows a special text at the minimum date and raises earlier dates to that minimum. A
    // minimum left at 1 February 2025 would therefore change 6 May 2024.
    EXPECT_EQ(picker.date(), QDate(2024, 5, 6)) << "an earlier date than the default once the field has one";
    EXPECT_NE(picker.text(), QStringLiteral("Selecione »"));
}

// --- Read-only looks -----------------------------------------------------------------------------------------

TEST(Aparencia, EditWithLabelFollowsValueAndContents)
{
    DBEdit edit;
    QLabel rotulo;
    edit.setText(QStringLiteral("algo"));
    // Value 0 locks an edit that already has contents and shows the label; value 3 unlocks it and
    // hides the label.
    pHabDBEditLabel(&edit, &rotulo, 0, true);
    EXPECT_TRUE(edit.isReadOnly()) << "value 0 and a filled edit";
    EXPECT_FALSE(rotulo.isHidden());
    EXPECT_EQ(edit.palette().color(QPalette::Base), ReadOnlyColor());
    pHabDBEditLabel(&edit, &rotulo, 3, true);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_TRUE(rotulo.isHidden());
    EXPECT_EQ(edit.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    edit.clear();
    pHabDBEditLabel(&edit, &rotulo, 0, true);
    EXPECT_FALSE(edit.isReadOnly()) << "an empty edit may be filled";
    // The final flag outranks the rest: with false, the edit is read-only even though it is empty
    // and the value is 3.
    pHabDBEditLabel(&edit, &rotulo, 3, false);
    EXPECT_TRUE(edit.isReadOnly());
}

TEST(Aparencia, RadioGroupItemIndex)
{
    QWidget grupo;
    auto* a = new QRadioButton(&grupo);
    auto* b = new QRadioButton(&grupo);
    // The first button is there to occupy index 0, so that index 1 means the second one.
    Q_UNUSED(a);
    // A group with nothing checked gives -1, the same result as a null group.
    EXPECT_EQ(fItemIndex(&grupo), -1);
    SetItemIndex(&grupo, 1);
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(fItemIndex(&grupo), 1);
    EXPECT_EQ(fItemIndex(nullptr), -1);
}

} // namespace
