// Client dataset behaviour: states, change log and delta, apply with reconcile
// errors, abort in before-handlers, filters, indexes, locate, calculated fields,
// bookmarks and field texts.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "support/MemoryProvider.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

using namespace vemo;
using vemo::test::MemoryProvider;

namespace {

FieldDef def(const QString& name, FieldType type, int size = 0)
{
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

// Five people: ID, Nome, Cidade, Valor, Nascimento.
DataPacket people()
{
    DataPacket p;
    p.fields = {def("ID", FieldType::Integer), def("Nome", FieldType::String, 40),
                def("Cidade", FieldType::String, 30), def("Valor", FieldType::Currency),
                def("Nascimento", FieldType::Date)};
    // The amount is written with a decimal comma and must be parseable, since the result is
    // dereferenced unchecked. An invalid date becomes an invalid QVariant, which is NULL, instead
    // of a QVariant holding an invalid QDate.
    auto row = [](int id, const char* nome, const char* cidade, const char* valor, QDate nasc) {
        return Row{id, QString::fromUtf8(nome), QString::fromUtf8(cidade),
                   QVariant::fromValue(*Currency::parse(QString::fromLatin1(valor))),
                   nasc.isValid() ? QVariant(nasc) : QVariant()};
    };
    p.rows.push_back(row(1, "Ana", "Santos", "10,50", QDate(1980, 1, 2)));
    // The small initial is deliberate test data: in the name order "bruno" comes after "Carla",
    // and a search for "BRUNO" tells case-sensitive from case-insensitive matching.
    p.rows.push_back(row(2, "bruno", "São Paulo", "0", QDate(1990, 5, 6)));
    p.rows.push_back(row(3, "Carla", "Santos", "250", QDate()));
    p.rows.push_back(row(4, "Álvaro", "Campinas", "99,99", QDate(1975, 12, 31)));
    p.rows.push_back(row(5, "Bia", "Santos", "0,01", QDate(2000, 2, 29)));
    return p;
}

// Reads the IDs in the current order, with the filter and index in force, by moving the cursor
// over the rows. Call it in Browse state: moving away from a row that is being edited posts it.
QList<int> ids(ClientDataSet& ds)
{
    QList<int> out;
    // The walk ends on the last row, so the cursor is put back afterwards for tests that go on
    // from where they were. The bookmark is checked first because going to an invalid one raises.
    const Bookmark keep = ds.GetBookmark();
    ds.DisableControls();
    ds.First();
    while (!ds.Eof()) {
        out << ds.FieldByName("ID")->AsInteger();
        ds.Next();
    }
    if (keep && ds.BookmarkValid(keep))
        ds.GotoBookmark(keep);
    ds.EnableControls();
    return out;
}

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table must be filled before Open, which loads the rows from the provider through the
        // link set below.
        provider.table = people();
        provider.keyField = "ID";
        ds.SetProviderName("DspPessoas");
        ds.SetRemoteServer(&provider);
        ds.Open();
    }
    // The dataset keeps a pointer to the provider. Members are destroyed in reverse order, so
    // declaring the provider first keeps it alive until the dataset is gone.
    MemoryProvider provider;
    ClientDataSet ds;
};

} // namespace

// --- States and the change log ------------------------------------------------

struct StateCase {
    const char* name;
    std::function<void(ClientDataSet&)> steps;
    DataSetState state;
    int recordCount;
    int changeCount;
    // Compared only when the steps end in Browse state; cases that end in Insert leave it empty
    // without meaning that there are no rows.
    QList<int> order;
};

class DataSetStates : public DataSetTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(DataSetStates, LeaveTheExpectedStateAndLog)
{
    const StateCase& c = GetParam();
    c.steps(ds);
    EXPECT_EQ(ds.State(), c.state);
    EXPECT_EQ(ds.RecordCount(), c.recordCount);
    EXPECT_EQ(ds.ChangeCount(), c.changeCount);
    // Walking the rows in Insert state would post or drop the pending row and so change what the
    // case has just checked.
    if (ds.State() == DataSetState::Browse)
        EXPECT_EQ(ids(ds), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataSetStates,
    ::testing::Values(
        StateCase{"open_is_browse", [](ClientDataSet&) {}, DataSetState::Browse, 5, 0, {1, 2, 3, 4, 5}},
        StateCase{"append_pending_not_counted",
                  [](ClientDataSet& d) { d.Append(); d.FieldByName("ID")->SetAsInteger(9); },
                  DataSetState::Insert, 5, 0, {}},
        StateCase{"append_post_goes_last",
                  [](ClientDataSet& d) { d.Append(); d.FieldByName("ID")->SetAsInteger(9); d.Post(); },
                  DataSetState::Browse, 6, 1, {1, 2, 3, 4, 5, 9}},
        StateCase{"append_cancel_leaves_nothing",
                  [](ClientDataSet& d) { d.Append(); d.FieldByName("ID")->SetAsInteger(9); d.Cancel(); },
                  DataSetState::Browse, 5, 0, {1, 2, 3, 4, 5}},
        StateCase{"insert_goes_before_current",
                  [](ClientDataSet& d) {
                      // Record numbers start at 1, so this is the row with ID 3. The new row is
                      // placed before it, giving 1, 2, 7, 3, 4, 5.
                      d.SetRecNo(3);
                      d.Insert();
                      d.FieldByName("ID")->SetAsInteger(7);
                      d.Post();
                  },
                  DataSetState::Browse, 6, 1, {1, 2, 7, 3, 4, 5}},
        StateCase{"edit_post_logs_one_change",
                  [](ClientDataSet& d) { d.Edit(); d.FieldByName("Nome")->SetAsString("X"); d.Post(); },
                  DataSetState::Browse, 5, 1, {1, 2, 3, 4, 5}},
        StateCase{"edit_without_change_logs_nothing",
                  [](ClientDataSet& d) { d.Edit(); d.Post(); }, DataSetState::Browse, 5, 0, {1, 2, 3, 4, 5}},
        StateCase{"delete_logs_and_hides",
                  [](ClientDataSet& d) { d.SetRecNo(2); d.Delete(); }, DataSetState::Browse, 4, 1, {1, 3, 4, 5}},
        StateCase{"delete_of_inserted_row_leaves_no_change",
                  [](ClientDataSet& d) {
                      d.Append();
                      d.FieldByName("ID")->SetAsInteger(9);
                      d.Post();
                      // After Post the new row is still the current one, so this deletes it. The
                      // insert and the delete cancel out, and the server would never hear of the
                      // row.
                      d.Delete();
                  },
                  DataSetState::Browse, 5, 0, {1, 2, 3, 4, 5}},
        StateCase{"scrolling_posts_the_edit",
                  [](ClientDataSet& d) { d.Edit(); d.FieldByName("Nome")->SetAsString("X"); d.Next(); },
                  DataSetState::Browse, 5, 1, {1, 2, 3, 4, 5}},
        StateCase{"log_changes_off_logs_nothing",
                  [](ClientDataSet& d) {
                      // With the log off, the edit, the append and the delete below take effect at
                      // once and leave nothing to apply. Five rows plus ID 8 less ID 1 are five
                      // again.
                      d.SetLogChanges(false);
                      d.Edit();
                      d.FieldByName("Nome")->SetAsString("X");
                      d.Post();
                      d.Append();
                      d.FieldByName("ID")->SetAsInteger(8);
                      d.Post();
                      d.First();
                      d.Delete();
                  },
                  DataSetState::Browse, 5, 0, {2, 3, 4, 5, 8}},
        StateCase{"empty_dataset_clears_without_log",
                  [](ClientDataSet& d) { d.EmptyDataSet(); }, DataSetState::Browse, 0, 0, {}},
        StateCase{"edit_on_empty_dataset_appends",
                  [](ClientDataSet& d) { d.EmptyDataSet(); d.Edit(); }, DataSetState::Insert, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataSetTest, DeleteOrNextLoopVisitsEveryRowOnce)
{
    // The usual loop: delete the rows that match, step over the others.
    ds.First();
    while (!ds.Eof()) {
        // Delete already makes the following row current, so calling Next after it would skip a
        // row. IDs 1, 3 and 5 are deleted, 2 and 4 stepped over; deleting 5, the last row, sets
        // Eof and ends the loop.
        if (ds.FieldByName("Cidade")->AsString() == "Santos")
            ds.Delete();
        else
            ds.Next();
    }
    EXPECT_EQ(ids(ds), (QList<int>{2, 4}));
    // Deleting the last row lands on the new last row, at the end.
    ds.Last();
    // Rows 2 and 4 are left and the cursor is on 4. Deleting it puts the cursor on 2 with Eof
    // already true, which is what ends a delete loop on its last row.
    ds.Delete();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 2);
}

TEST_F(DataSetTest, CancelRestoresTheEditedValue)
{
    ds.Edit();
    ds.FieldByName("Nome")->SetAsString("Mudou");
    EXPECT_EQ(ds.FieldByName("Nome")->AsString(), "Mudou");
    // While the row is being edited, the field gives the new value and OldValue the one from
    // before the edit.
    EXPECT_EQ(ds.FieldByName("Nome")->OldValue().toString(), "Ana");
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("Nome")->AsString(), "Ana");
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST_F(DataSetTest, DeltaCarriesStatesAndOriginalValues)
{
    ds.Locate("ID", 2);
    ds.Edit();
    ds.FieldByName("Nome")->SetAsString("Bruno");
    ds.Post();
    ds.Edit(); // a second change keeps the first original
    ds.FieldByName("Cidade")->SetAsString("Santos");
    ds.Post();
    ds.Locate("ID", 3);
    ds.Delete();
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(6);
    ds.FieldByName("Nome")->SetAsString("Davi");
    ds.Post();

    const Delta d = ds.GetDelta();
    // Two edits, a delete and an insert make three delta rows, because both edits of ID 2 are
    // merged into one: its old values come from before the first edit, its new values from after
    // the second.
    ASSERT_EQ(d.rows.size(), 3);
    // Field names are found in the delta whatever their case.
    const int nome = d.fieldIndex("nome");
    const int cidade = d.fieldIndex("CIDADE");
    EXPECT_EQ(d.rows[0].state, RowState::Modified);
    EXPECT_EQ(d.rows[0].oldValues[nome].toString(), "bruno");
    EXPECT_EQ(d.rows[0].newValues[nome].toString(), "Bruno");
    EXPECT_EQ(d.rows[0].oldValues[cidade].toString(), "São Paulo");
    EXPECT_EQ(d.rows[0].newValues[cidade].toString(), "Santos");
    EXPECT_EQ(d.rows[1].state, RowState::Deleted);
    EXPECT_EQ(d.rows[1].oldValues[d.fieldIndex("ID")].toInt(), 3);
    // A deleted row carries old values only and an inserted row new values only, so code that
    // reads a delta must look at the state before it indexes either list.
    EXPECT_TRUE(d.rows[1].newValues.isEmpty());
    EXPECT_EQ(d.rows[2].state, RowState::Inserted);
    EXPECT_EQ(d.rows[2].newValues[nome].toString(), "Davi");
    EXPECT_TRUE(d.rows[2].oldValues.isEmpty());
}

TEST_F(DataSetTest, CancelUpdatesRestoresEverything)
{
    ds.Edit();
    ds.FieldByName("Nome")->SetAsString("X");
    ds.Post();
    ds.Last();
    ds.Delete();
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(6);
    ds.Post();
    // Has to undo one change of each kind: the edit of ID 1, the delete of ID 5 and the insert of
    // ID 6. The order checked below shows that the deleted row returns to its old place.
    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));
    ds.First();
    EXPECT_EQ(ds.FieldByName("Nome")->AsString(), "Ana");
}

// A row edited and then deleted before the apply (as pExcluiSelecionados
// deletes rows a form may have changed): the delta names the row by the
// values the server holds, not by the edit, and CancelUpdates brings those
// values back.
TEST_F(DataSetTest, DeleteAfterEditKeepsTheOriginalValues)
{
    // An ASSERT inside the lambda leaves only the lambda, not the test. It can run a second time
    // further down because CancelUpdates has brought back the row with ID 2.
    const auto editaEExclui = [this] {
        ASSERT_TRUE(ds.Locate("ID", 2));
        ds.Edit();
        ds.FieldByName("ID")->SetAsInteger(20);
        ds.FieldByName("Nome")->SetAsString("Bruno Editado");
        ds.Post();
        ASSERT_TRUE(ds.Locate("ID", 20));
        ds.Delete();
    };
    editaEExclui();
    const Delta d = ds.GetDelta();
    ASSERT_EQ(d.rows.size(), 1);
    EXPECT_EQ(d.rows[0].state, RowState::Deleted);
    // The edit changed the key from 2 to 20, but the provider still knows the row as 2. A delta
    // naming 20 would find no row to delete, or the wrong one.
    EXPECT_EQ(d.rows[0].oldValues[d.fieldIndex("ID")].toInt(), 2);
    EXPECT_EQ(d.rows[0].oldValues[d.fieldIndex("Nome")].toString(), "bruno");
    EXPECT_EQ(d.rows[0].oldValues[d.fieldIndex("Cidade")].toString(), "São Paulo");

    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(ds.Locate("ID", 2));
    EXPECT_EQ(ds.FieldByName("Nome")->AsString(), "bruno");
    EXPECT_FALSE(ds.Locate("ID", 20));

    // Applied, the provider deletes that row and no other.
    editaEExclui();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    QList<int> restantes;
    for (const Row& r : provider.table.rows)
        restantes << r[0].toInt();
    EXPECT_EQ(restantes, (QList<int>{1, 3, 4, 5}));
}

// --- Apply ------------------------------------------------------------------

TEST_F(DataSetTest, ApplyMergesAndSendsOwnerData)
{
    // The handler fills the owner value before the delta is sent, and the provider receives it
    // together with the delta.
    ds.BeforeApplyUpdates = [](ClientDataSet&, QVariant& owner) { owner = QStringLiteral("A;1;"); };
    ds.Edit();
    ds.FieldByName("Nome")->SetAsString("Ana Maria");
    ds.Post();
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(6);
    ds.Post();

    // The result is the number of rows in error. With 0 the log is empty afterwards, and the
    // provider's table holds the new name and a sixth row.
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(provider.lastOwnerData.toString(), "A;1;");
    EXPECT_EQ(provider.lastProvider, "DspPessoas");
    EXPECT_EQ(provider.table.rows.size(), 6u);
    EXPECT_EQ(provider.table.rows[0][1].toString(), "Ana Maria");
    // Nothing left to send: a second apply does not call the provider.
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(provider.applyCalls, 1);
}

TEST_F(DataSetTest, ReconcileErrorWithNoErrorsAllowedKeepsTheWholeLog)
{
    QString seen;
    UpdateKind seenKind = UpdateKind::Modify;
    // The handler only notes what it is given and leaves the action at its default.
    ds.OnReconcileError = [&](ClientDataSet&, const ReconcileError& e, UpdateKind kind, ReconcileAction&) {
        seen = e.message;
        seenKind = kind;
    };
    ds.Edit();
    ds.FieldByName("Nome")->SetAsString("Ana Maria");
    ds.Post();
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(2); // duplicate key
    ds.Post();

    // The argument is the number of errors allowed. With 0 allowed, the one duplicate key undoes
    // the whole apply, so the valid change of ID 1 does not reach the provider's table either.
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    EXPECT_TRUE(seen.contains("UNIQUE KEY"));
    EXPECT_EQ(seenKind, UpdateKind::Insert);
    EXPECT_EQ(ds.ChangeCount(), 2); // rolled back: both still pending
    EXPECT_EQ(provider.table.rows[0][1].toString(), "Ana");
}

TEST_F(DataSetTest, ReconcileHandlerRaisingCarriesTheServerMessage)
{
    ds.OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        // An exception raised in the handler leaves through ApplyUpdates, so the caller gets the
        // server's text. The refused insert stays in the log, as the last check shows.
        RaiseDatabaseError(e.message);
    };
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(1);
    ds.Post();
    try {
        ds.ApplyUpdates(0);
        FAIL() << "apply should raise";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Violation of PRIMARY or UNIQUE KEY constraint"));
    }
    EXPECT_EQ(ds.ChangeCount(), 1);
}

TEST_F(DataSetTest, ApplyWithUnlimitedErrorsMergesTheGoodRows)
{
    ds.Edit();
    ds.FieldByName("Nome")->SetAsString("Ana Maria");
    ds.Post();
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(3); // duplicate
    ds.Post();
    // -1 sets no limit on errors. The edit of ID 1 is stored and leaves the log, while the
    // duplicate insert is counted, returned as 1 and kept for another attempt.
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(ds.GetDelta().rows[0].state, RowState::Inserted);
    EXPECT_EQ(provider.table.rows[0][1].toString(), "Ana Maria");
}

// --- Before-handlers that abort -----------------------------------------------

TEST_F(DataSetTest, SilentAbortInBeforeHandlersLeavesTheStateAsItWas)
{
    ds.BeforeEdit = [](ClientDataSet&) { Abort(); };
    ds.BeforeInsert = [](ClientDataSet&) { Abort(); };
    ds.BeforeDelete = [](ClientDataSet&) { Abort(); };
    // The cursor is set on a row other than the first or last, so a handler that aborted too late,
    // after Append had moved to the end, would show in RecNo.
    ds.SetRecNo(2);
    EXPECT_THROW(ds.Edit(), AbortException);
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_THROW(ds.Append(), AbortException);
    EXPECT_THROW(ds.Insert(), AbortException);
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_THROW(ds.Delete(), AbortException);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST_F(DataSetTest, AbortInBeforePostKeepsEditing)
{
    // The handler aborts just while the name is empty, so the same edit can be corrected and
    // posted again without a new call to Edit.
    ds.BeforePost = [](ClientDataSet& d) {
        if (d.FieldByName("Nome")->AsString().isEmpty())
            Abort();
    };
    ds.Edit();
    ds.FieldByName("Nome")->Clear();
    EXPECT_THROW(ds.Post(), AbortException);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    ds.FieldByName("Nome")->SetAsString("Ok");
    ds.Post();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
}

TEST_F(DataSetTest, RequiredFieldIsReportedByItsLabel)
{
    Field* nome = ds.FieldByName("Nome");
    // Post checks the required fields. Nome is left NULL in the new row, and the message uses the
    // display label, not the field name, because the user reads it.
    nome->SetRequired(true);
    nome->SetDisplayLabel("Nome do Paciente");
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(6);
    try {
        ds.Post();
        FAIL() << "post should raise";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Preencha o campo obrigatório 'Nome do Paciente'."));
    }
    // The failed Post keeps the new row open, so that the missing value can still be filled in.
    EXPECT_EQ(ds.State(), DataSetState::Insert);
}

// --- Filters ----------------------------------------------------------------

struct FilterCase {
    const char* name;
    const char* filter;
    QList<int> expected;
};

class DataSetFilters : public DataSetTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(DataSetFilters, ShowOnlyMatchingRows)
{
    ds.SetFilter(QString::fromUtf8(GetParam().filter));
    // The text alone hides nothing; the filter takes effect once Filtered is set. Switching it off
    // brings all five rows back, as the last check shows.
    ds.SetFiltered(true);
    EXPECT_EQ(ids(ds), GetParam().expected);
    EXPECT_EQ(ds.RecordCount(), GetParam().expected.size());
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
}

// Numbers in a filter use a decimal point, while dates are quoted as day/month/year. "Valor <=
// 10.5" keeps 10,50, 0 and 0,01, which are IDs 1, 2 and 5. ID 3 has no birth date: it matches "=
// NULL" but not the comparison with 01/01/1990.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSetFilters,
    ::testing::Values(FilterCase{"equal_number", "ID = 3", {3}},
                      FilterCase{"and_or_parentheses", "Cidade = 'Santos' AND (ID = 1 OR ID = 5)", {1, 5}},
                      FilterCase{"not_equal", "Cidade <> 'Santos'", {2, 4}},
                      FilterCase{"less_or_equal_currency", "Valor <= 10.5", {1, 2, 5}},
                      FilterCase{"null_date", "Nascimento = NULL", {3}},
                      FilterCase{"not", "NOT (ID > 2)", {1, 2}},
                      FilterCase{"date_literal", "Nascimento >= '01/01/1990'", {2, 5}},
                      FilterCase{"quoted_text_with_accent", "Cidade = 'São Paulo'", {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataSetTest, FilterAppliesToPostedRowsAndRejectsBadText)
{
    ds.SetFilter("Cidade = 'Santos'");
    ds.SetFiltered(true);
    ds.First();
    // The first row shown is ID 1. Once posted with Campinas it no longer matches and disappears
    // from view, which leaves 3 and 5 of the three Santos rows.
    ds.Edit();
    ds.FieldByName("Cidade")->SetAsString("Campinas");
    ds.Post();
    EXPECT_EQ(ids(ds), (QList<int>{3, 5}));
    // A text that cannot be parsed is refused when it is set, not when rows are read, and the
    // filter in force before stays.
    EXPECT_THROW(ds.SetFilter("Cidade = "), DatabaseError);
    EXPECT_EQ(ds.Filter(), "Cidade = 'Santos'");
}

// --- Indexes, FindKey and Locate ---------------------------------------------------

TEST_F(DataSetTest, IndexFieldNamesOrdersByEveryField)
{
    // Campinas (4) comes first, then the Santos rows by name, Ana (1), Bia (5) and Carla (3), then
    // São Paulo (2), since "ã" sorts after "n". Empty names bring back the order in which the rows
    // were loaded.
    ds.SetIndexFieldNames("Cidade;Nome");
    EXPECT_EQ(ids(ds), (QList<int>{4, 1, 5, 3, 2}));
    ds.SetIndexFieldNames("");
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(DataSetTest, NamedIndexWithDescendingFieldAndFindKey)
{
    // The last argument lists the fields sorted in descending order. Within Santos the values run
    // 250, 10,50 and 0,01, which gives IDs 3, 1 and 5.
    ds.AddIndex("IX_Cidade", "Cidade;Valor", 0, "Valor");
    ds.SetIndexName("IX_Cidade");
    EXPECT_EQ(ids(ds), (QList<int>{4, 3, 1, 5, 2}));

    ds.First();
    // A key may give fewer values than the index has fields: with the city alone, the first row of
    // its group is found. The second value below is text and is compared as an amount.
    EXPECT_TRUE(ds.FindKey({"Santos"}));
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 3);
    EXPECT_TRUE(ds.FindKey({"Santos", "0,01"}));
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 5);
    // A miss reports false and leaves the cursor where it was.
    EXPECT_FALSE(ds.FindKey({"Recife"}));
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 5);
    // No city equals "Rio", so the cursor goes to the first key after it. That is Santos with the
    // highest value, ID 3.
    ds.FindNearest({"Rio"});
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 3);
    EXPECT_THROW(ds.SetIndexName("IX_Nenhum"), DatabaseError);
}

TEST_F(DataSetTest, PostedRowTakesItsPlaceInTheIndex)
{
    ds.SetIndexFieldNames("Nome");
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(6);
    ds.FieldByName("Nome")->SetAsString("Beto");
    ds.Post();
    // Post moves the new row from the end to its sorted place, and the cursor goes with it.
    // Capitals sort before small letters and "Á" after both: Ana, Beto, Bia, Carla, bruno, Álvaro.
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 6);
    EXPECT_EQ(ids(ds), (QList<int>{1, 6, 5, 3, 2, 4}));
}

struct LocateCase {
    const char* name;
    const char* index;
    const char* fields;
    QVariantList values;
    quint8 options;
    int expectedId;              // 0: not found
    const char* descending = ""; // fields of `index` in descending order (a named index)
};

class DataSetLocate : public DataSetTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(DataSetLocate, FindsTheFirstMatch)
{
    const LocateCase& c = GetParam();
    // A list of index field names carries no direction, so a descending order needs a named index.
    if (*c.descending) {
        ds.AddIndex("IX_Locate", QString::fromLatin1(c.index), 0, QString::fromLatin1(c.descending));
        ds.SetIndexName("IX_Locate");
    } else {
        ds.SetIndexFieldNames(QString::fromLatin1(c.index));
    }
    // Starting from the last row shows that the search covers rows before the cursor too: without
    // an index, finding ID 3 means going back from ID 5.
    ds.Last();
    const int before = ds.FieldByName("ID")->AsInteger();
    const bool found = ds.Locate(QString::fromLatin1(c.fields), c.values, c.options);
    EXPECT_EQ(found, c.expectedId != 0);
    // A miss must leave the cursor alone, so the ID read before the search is expected again.
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), found ? c.expectedId : before);
}

// The cases pair searches with and without an index because both must find the same row. A key
// given as the text "4" matches the integer 4. "B" as a partial key finds Bia and not bruno, as
// case counts unless loCaseInsensitive is given. With several matches, the first in index order
// wins: Ana for Santos.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSetLocate,
    ::testing::Values(
        LocateCase{"by_key_no_index", "", "ID", {3}, 0, 3},
        LocateCase{"by_key_indexed", "ID", "ID", {3}, 0, 3},
        LocateCase{"text_key_as_number", "ID", "ID", {"4"}, 0, 4},
        LocateCase{"two_fields", "", "Cidade;Nome", {"Santos", "Bia"}, 0, 5},
        LocateCase{"two_fields_indexed", "Cidade;Nome", "Cidade;Nome", {"Santos", "Bia"}, 0, 5},
        LocateCase{"case_sensitive_miss", "", "Nome", {"BRUNO"}, 0, 0},
        LocateCase{"case_insensitive", "", "Nome", {"BRUNO"}, loCaseInsensitive, 2},
        LocateCase{"partial", "", "Nome", {"Ca"}, loPartialKey, 3},
        LocateCase{"partial_indexed", "Nome", "Nome", {"B"}, loPartialKey, 5},
        LocateCase{"first_of_several_in_index_order", "Cidade;Nome", "Cidade", {"Santos"}, 0, 1},
        LocateCase{"null_value", "", "Nascimento", {QVariant()}, 0, 3},
        // "São Paulo" sorts after "Santos": descending, it comes first.
        LocateCase{"partial_descending_index", "Cidade", "Cidade", {"S"}, loPartialKey, 2, "Cidade"},
        LocateCase{"miss_keeps_cursor", "ID", "ID", {42}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataSetTest, LookupReadsWithoutMoving)
{
    ds.First();
    // One result field gives its value, several give a list in the order they were named, and a
    // key that is not found gives an invalid QVariant. The last check shows that the cursor is
    // still on ID 1.
    EXPECT_EQ(ds.Lookup("ID", {4}, "Nome").toString(), "Álvaro");
    const QVariantList two = ds.Lookup("ID", {2}, "Nome;Cidade").toList();
    EXPECT_EQ(two, (QVariantList{"bruno", "São Paulo"}));
    EXPECT_FALSE(ds.Lookup("ID", {9}, "Nome").isValid());
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 1);
}

// --- Calculated fields ---------------------------------------------------------

TEST(DataSetCalc, InternalCalculatedFieldsFollowLoadsAndEdits)
{
    MemoryProvider provider;
    provider.table = people();
    provider.keyField = "ID";
    ClientDataSet ds;
    ds.SetRemoteServer(&provider);
    ds.SetProviderName("DspPessoas");
    // The data fields are added by hand along with the calculated one, before Open, so that the
    // dataset has them all when the rows are loaded.
    for (const FieldDef& d : provider.table.fields)
        ds.AddField(d);
    ds.AddField("CidadeCalc", FieldType::String, 40, FieldKind::InternalCalc);
    int passes = 0;
    ds.OnCalcFields = [&](ClientDataSet& d) {
        // The handler can run in other states as well; the guard limits both the writing and the
        // count to the internal calculation.
        if (d.State() != DataSetState::InternalCalc)
            return;
        ++passes;
        d.FieldByName("CidadeCalc")->SetAsString(d.FieldByName("Cidade")->AsString().toUpper());
    };
    ds.Open();
    // One pass for each of the five loaded rows.
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(ds.FieldByName("CidadeCalc")->AsString(), "SANTOS");
    // The calculated value can be filtered on like a data field, which requires it to be worked
    // out for all rows and not just for the current one.
    ds.SetFilter("CidadeCalc = 'CAMPINAS'");
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.SetFiltered(false);
    ds.First();
    ds.Edit();
    ds.FieldByName("Cidade")->SetAsString("Recife");
    // Changing Cidade recalculates at once, before Post, so the new value is already visible
    // during the edit.
    EXPECT_EQ(ds.FieldByName("CidadeCalc")->AsString(), "RECIFE");
    ds.Post();
    // Calculated fields stay out of the delta.
    EXPECT_EQ(ds.GetDelta().fieldIndex("CidadeCalc"), -1);
    // Writing a data field from the handler is refused.
    ds.OnCalcFields = [](ClientDataSet& d) { d.FieldByName("Nome")->SetAsString("x"); };
    // The rows are calculated again when they are loaded, so after reopening the new handler runs
    // inside Open and its exception comes out there.
    ds.Close();
    EXPECT_THROW(ds.Open(), DatabaseError);
}

// --- Bookmarks, fields and texts ---------------------------------------------------

TEST_F(DataSetTest, BookmarksSurviveReordering)
{
    ds.Locate("ID", 4);
    const Bookmark b = ds.GetBookmark();
    // A change of index moves the rows around but keeps the current one current. The bookmark
    // stands for the row itself, not for its position.
    ds.SetIndexFieldNames("Nome");
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 4);
    ds.First();
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 4);
    ds.Delete();
    // A bookmark whose row has been deleted is no longer valid, and going to it raises instead of
    // landing on a neighbour.
    EXPECT_FALSE(ds.BookmarkValid(b));
    EXPECT_THROW(ds.GotoBookmark(b), DatabaseError);
}

TEST_F(DataSetTest, FieldByNameIgnoresCaseAndNamesTheMissingField)
{
    // Both spellings return the same Field object, so the pointer can be kept and compared.
    EXPECT_EQ(ds.FieldByName("nome"), ds.FieldByName("NOME"));
    ds.setObjectName("CdsPessoas");
    try {
        ds.FieldByName("Idade");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("CdsPessoas: campo 'Idade' não encontrado."));
    }
    // FindField is the call for a field that may be absent: it returns null where FieldByName
    // raises.
    EXPECT_EQ(ds.FindField("Idade"), nullptr);
}

TEST_F(DataSetTest, FieldTexts)
{
    // The Field belongs to the dataset and not to a row: after each Locate, the same pointer gives
    // the values of the new current row.
    Field* valor = ds.FieldByName("Valor");
    valor->SetDisplayFormat("#,##0.00");
    ds.Locate("ID", 2);
    // The display format shapes EditText and DisplayText, while AsString gives the plain value.
    // The pattern is written with a decimal point, but the result has a comma.
    EXPECT_EQ(valor->EditText(), "0,00");
    EXPECT_EQ(valor->AsString(), "0");
    ds.Locate("ID", 3);
    EXPECT_EQ(valor->DisplayText(), "250,00");
    EXPECT_TRUE(ds.FieldByName("Nascimento")->IsNull());
    EXPECT_EQ(ds.FieldByName("Nascimento")->Text(), "");
    ds.First();
    EXPECT_EQ(ds.FieldByName("Nascimento")->AsString(), "02/01/1980");
    ds.FieldByName("Nascimento")->SetDisplayFormat("dd/mm/yy");
    EXPECT_EQ(ds.FieldByName("Nascimento")->DisplayText(), "02/01/80");

    ds.Edit();
    // The point groups thousands and the comma starts the decimals: 1.234,5 is 1234.5, which is
    // 12345000 as a raw number of ten-thousandths.
    valor->SetAsString("1.234,5");
    EXPECT_EQ(valor->AsCurrency(), Currency::fromRaw(12345000));
    EXPECT_EQ(valor->DisplayText(), "1.234,50");
    try {
        // February has no 31st day, so the text has the right form and still must be refused, with
        // a message that tells the user how to type a date.
        ds.FieldByName("Nascimento")->SetAsString("31/02/2020");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'31/02/2020' não é uma data válida para o campo \"Nascimento\". Digite a data "
                                              "como dia/mês/ano."));
    }
    EXPECT_THROW(ds.FieldByName("ID")->SetAsString("abc"), DatabaseError);
    // Strings longer than the field are cut to its size.
    ds.FieldByName("Cidade")->SetAsString(QString(50, u'x'));
    // Cidade is declared with 30 characters, so of the 50 given 30 remain and no error is raised.
    EXPECT_EQ(ds.FieldByName("Cidade")->AsString().size(), 30);
    // Ends the edit so that the next write happens in Browse state.
    ds.Cancel();
    // Writing outside edit mode is refused.
    EXPECT_THROW(ds.FieldByName("Nome")->SetAsString("x"), DatabaseError);
}

TEST_F(DataSetTest, ParamsTravelAndCommandTextStaysUnchanged)
{
    ds.Close();
    provider.statementParams.add("ID_Pessoa", FieldType::Integer);
    ds.SetCommandText("SELECT * FROM Pessoas WHERE ID_Pessoa = :ID_Pessoa");
    ds.FetchParams();
    // Asserted because the next line indexes the list. FetchParams has filled it from what the
    // provider says the statement needs.
    ASSERT_EQ(ds.params().count(), 1);
    // With -1 the provider returns no rows, which opens the dataset with its fields but empty; the
    // value 2 further down returns all five.
    ds.params()[0].value = -1;
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 0);
    // The placeholder is not replaced in the text: the value travels separately, in the parameter
    // list.
    EXPECT_EQ(provider.lastCommandText, "SELECT * FROM Pessoas WHERE ID_Pessoa = :ID_Pessoa");
    EXPECT_EQ(provider.lastParams.items().size(), 1);
    ds.Close();
    // Parameter names ignore case, and assigning to the result changes the dataset's own
    // parameter.
    ds.ParamByName("id_pessoa").value = 2;
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(provider.lastParams[0].value.toInt(), 2);
    EXPECT_EQ(ds.CommandText(), "SELECT * FROM Pessoas WHERE ID_Pessoa = :ID_Pessoa");
    EXPECT_THROW(ds.ParamByName("Outro"), DatabaseError);
}

TEST_F(DataSetTest, DisableControlsHoldsSignalsUntilEnabled)
{
    QSignalSpy reset(&ds, &ClientDataSet::dataSetChanged);
    QSignalSpy row(&ds, &ClientDataSet::rowChanged);
    QSignalSpy moved(&ds, &ClientDataSet::currentChanged);
    int scrolls = 0;
    ds.AfterScroll = [&](ClientDataSet&) { ++scrolls; };
    ds.DisableControls();
    // The calls are counted: after two, the first EnableControls still sends nothing, and only the
    // second releases the signals.
    ds.DisableControls();
    ds.First();
    while (!ds.Eof()) {
        ds.Edit();
        ds.FieldByName("Nome")->SetAsString(ds.FieldByName("Nome")->AsString() + "!");
        ds.Post();
        ds.Next();
    }
    ds.EnableControls();
    EXPECT_EQ(reset.count(), 0);
    ds.EnableControls();
    // The five posts and all the moves are summed up in one reset and one change of the current
    // row. No rowChanged is sent, since the reset already makes views read everything again.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(row.count(), 0);
    EXPECT_EQ(moved.count(), 1);
    // Only a lower bound is checked: the loop makes five calls to Next, and First may add a scroll
    // of its own.
    EXPECT_GE(scrolls, 5); // dataset events still run
    EXPECT_EQ(ds.ChangeCount(), 5);
}

TEST(DataSetCreate, CreateDataSetFromFieldDefsAndSaveWithoutLog)
{
    ClientDataSet ds;
    ds.FieldDefs() << def("Host", FieldType::String, 60) << def("Port", FieldType::String, 10);
    // Builds an empty, open dataset from the field definitions, without asking a provider.
    ds.CreateDataSet();
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.IsEmpty());
    // Adds and posts in one call, so the row counts as a change and is already part of Data(),
    // although it was never applied.
    ds.AppendRecord({"10.0.0.1", "211"});
    EXPECT_EQ(ds.ChangeCount(), 1);
    const DataPacket data = ds.Data();
    ASSERT_EQ(data.rows.size(), 1u);
    EXPECT_EQ(data.rows[0][0].toString(), "10.0.0.1");
    EXPECT_THROW(ds.ApplyUpdates(0), DatabaseError); // no provider
    // Closing a dataset that was never linked drops its dynamic fields.
    ds.Close();
    EXPECT_EQ(ds.RecordCount(), 0);
    // Moving in a closed dataset raises, whereas RecordCount just gives 0.
    EXPECT_THROW(ds.First(), DatabaseError);
}
