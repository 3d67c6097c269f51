// pAlertasCliente: the alerts of the client and of the employee, in that
// order, in the plain message dialog.

#include "CoreTestSupport.h"

#include "core/UFuncoes.h"

using namespace vemo;
using namespace vemo::test;

namespace {

// Column layout of the faked server reply. The one-character tipo carries "1" for a client row and
// "2" for an employee row, matching the literals in the SQL expected further down.
const QList<FieldDef> kFields = {FieldDef{"alerta", FieldType::Memo}, FieldDef{"tipo", FieldType::String, 1}};

struct AlertCase {
    const char* name;
    std::vector<Row> rows;
    QString shown; // empty: no dialog
};

// Shared by the parameterised cases and by the TEST_F tests below. GetParam() has a value only
// inside TEST_P, so the TEST_F bodies must not call it.
class Alertas : public ServerFixture, public ::testing::WithParamInterface<AlertCase> { };

TEST_P(Alertas, ShowTheClientAlertThenTheEmployeeAlert)
{
    const AlertCase& c = GetParam();
    answer("TServerMethods.fRetornaDataSet", {Value::packet(packet(kFields, c.rows))});

    pAlertasCliente(12, 345, 1);

    if (c.shown.isEmpty()) {
        EXPECT_EQ(log.count(), 0);
    } else {
        // ASSERT rather than EXPECT, because log.last() below needs an entry to read.
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.last().text, c.shown);
        EXPECT_TRUE(log.last().plainDialog);
        EXPECT_EQ(log.last().buttons, int(mbOK));
    }
    // Checked on both paths: the scratch dataset must end closed whether or not a dialog was
    // shown.
    EXPECT_FALSE(dm.CdsTmp->Active());
}

// Each alert that has text ends in a newline, and one more newline separates the two, which gives
// "Exige jejum\n" + "\n" + "Usa marca-passo\n". The separator appears only when the client text
// came first, and a null alert counts the same as an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, Alertas,
    ::testing::Values(
        AlertCase{"ClientAndEmployee",
                  {{"Exige jejum", "1"}, {"Usa marca-passo", "2"}},
                  "Exige jejum\n\nUsa marca-passo\n"},
        AlertCase{"ClientOnly", {{"Exige jejum", "1"}}, "Exige jejum\n"},
        AlertCase{"EmployeeOnlyHasNoLeadingEmptyLine", {{"Usa marca-passo", "2"}}, "Usa marca-passo\n"},
        AlertCase{"EmptyClientAlertThenEmployee", {{QVariant(), "1"}, {"Usa marca-passo", "2"}}, "Usa marca-passo\n"},
        AlertCase{"BothEmpty", {{"", "1"}, {QVariant(), "2"}}, ""}, AlertCase{"NoRows", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Alertas, ReadsTheAlertColumnOfTheKind)
{
    // An empty packet is enough here, since only the request sent to the server is compared.
    answer("TServerMethods.fRetornaDataSet", {Value::packet(packet(kFields, {}))});
    pAlertasCliente(12, 345, 1);
    EXPECT_EQ(server.lastCall().params,
              QList<Value>{Value::text("SELECT  Alerta_Atend AS Alerta, '1' AS Tipo FROM Cli_Obs WHERE ID_Cliente = 12 "
                                       "UNION ALL  SELECT  Alerta_Atend AS Alerta, '2' AS Tipo FROM Cli_FuncObs "
                                       "WHERE ID_Cliente = 12 AND ID_Funcionario = 345")});
    // Kind 2 swaps Alerta_Atend for Alerta_ASO in both halves of the UNION. The comparison is on
    // exact text, so even the double space after SELECT counts.
    pAlertasCliente(12, 345, 2);
    EXPECT_EQ(server.lastCall().params,
              QList<Value>{Value::text("SELECT  Alerta_ASO AS Alerta, '1' AS Tipo FROM Cli_Obs WHERE ID_Cliente = 12 "
                                       "UNION ALL  SELECT  Alerta_ASO AS Alerta, '2' AS Tipo FROM Cli_FuncObs "
                                       "WHERE ID_Cliente = 12 AND ID_Funcionario = 345")});
}

TEST_F(Alertas, ServerErrorLeavesTheScratchDatasetClosed)
{
    // Puts a row in the scratch dataset first, so that finding it closed afterwards is the result
    // of the call and not just its initial state.
    dm.CdsTmp->SetData(packet(kFields, {{"x", "1"}}));
    fail("TServerMethods.fRetornaDataSet", "relation \"cli_funcobs\" does not exist");
    EXPECT_THROW(pAlertasCliente(1, 2, 1), DatabaseError);
    EXPECT_FALSE(dm.CdsTmp->Active());
    EXPECT_EQ(log.count(), 0);
}

} // namespace
