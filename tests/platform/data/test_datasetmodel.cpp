// The item model follows the dataset: visible fields as columns, display
// formats, the row being inserted, hidden fields, fixed columns.

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Valor is left null in the second record, so the tests can tell an empty cell from an amount of
// zero.
void fill(ClientDataSet& ds)
{
    FieldDef id{"ID", FieldType::Integer};
    FieldDef nome{"Nome", FieldType::String, 30};
    FieldDef valor{"Valor", FieldType::Currency};
    ds.FieldDefs() << id << nome << valor;
    ds.CreateDataSet();
    ds.AppendRecord({1, "Ana", QVariant::fromValue(Currency::fromInt(1234))});
    ds.AppendRecord({2, "Bia", QVariant()});
    ds.MergeChangeLog();
}

} // namespace

TEST(DataSetModel, ShowsVisibleFieldsWithTheirFormats)
{
    ClientDataSet ds;
    fill(ds);
    DataSetModel model;
    model.setDataSet(&ds);
    // Format and label change after the model is attached, so it must pick up later changes to the
    // fields.
    ds.FieldByName("Valor")->SetDisplayFormat("#,##0.00");
    ds.FieldByName("Nome")->SetDisplayLabel("Nome Completo");

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Nome Completo");
    EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), "1.234,00");
    EXPECT_EQ(model.data(model.index(1, 2), Qt::DisplayRole).toString(), "");
    // The role may also carry a vertical alignment flag, so only the bit for the right side is
    // compared.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

    // Hiding a field shifts the later ones left: column 0 is now Nome.
    ds.FieldByName("ID")->SetVisible(false);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.fieldAt(0)->FieldName(), "Nome");
}

TEST(DataSetModel, FollowsInsertEditAndCancel)
{
    ClientDataSet ds;
    fill(ds);
    DataSetModel model;
    model.setDataSet(&ds);
    // The spies are created after setDataSet, so signals from attaching are not counted.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The new row shows up, with its edits, before any Post; Cancel must take it away again with
    // one removal.
    ds.Append();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(inserted.count(), 1);
    ds.FieldByName("Nome")->SetAsString("Caio");
    EXPECT_EQ(model.data(model.index(2, 1), Qt::DisplayRole).toString(), "Caio");
    // Only a minimum is required, since one edit may be announced more than once.
    EXPECT_GE(changed.count(), 1);
    ds.Cancel();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(removed.count(), 1);

    ds.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(DataSetModel, FixedColumnsKeepTheirTitles)
{
    ClientDataSet ds;
    fill(ds);
    DataSetModel model;
    model.setDataSet(&ds);
    // A name without a field is skipped and leaves no gap, so ID lands in column 1. It has no
    // title in the second list and falls back to its own. The lookup below ignores case.
    model.setColumns({"Nome", "Inexistente", "ID"}, {"Paciente"});
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Paciente");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "ID");
    EXPECT_EQ(model.columnOf("id"), 1);
}
