// The server access functions of the shared library, against a fake
// application server (and a fake gateway).

#include "CoreTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UFuncoes.h"
#include "platform/ui/DBEdit.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// Reply shared by many tests below. The single-value read relies on Ana being the first row, and
// the record counts rely on there being two rows.
const DataPacket kPessoas = packet({FieldDef{"ID_Pessoa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 60}},
                                   {{1, QStringLiteral("Ana")}, {2, QStringLiteral("Bruno")}});

class Funcoes : public ServerFixture { };

TEST_F(Funcoes, RetornaDataSetServerReadsTheGivenQueryOrTheBaseQuery)
{
    answer("TServerMethods.fRetornaDataSet", {Value::packet(kPessoas)});
    ClientDataSet cds;
    const QString base = QStringLiteral("SELECT ID_Pessoa, Nome FROM Pessoas");
    cds.SetCommandText(base);

    // An empty statement means that the dataset's own CommandText is sent.
    pRetornaDataSetServer(&cds, QString());
    EXPECT_EQ(server.lastCall().params, QList<Value>{Value::text(base)});
    EXPECT_TRUE(cds.Active());
    EXPECT_EQ(cds.RecordCount(), 2);

    const QString filtered = base + QStringLiteral(" WHERE ID_Pessoa = 2");
    pRetornaDataSetServer(&cds, filtered);
    EXPECT_EQ(server.lastCall().params, QList<Value>{Value::text(filtered)});
    // A given statement serves one read only. If it replaced CommandText, a later call with an
    // empty statement would repeat the filter instead of returning to the base query.
    EXPECT_EQ(cds.CommandText(), base);
}

// With values, the statement goes as it stands and the values beside it,
// by name and typed by what they hold.
TEST_F(Funcoes, RetornaDataSetServerWithValuesSendsThemAsParameters)
{
    // Bound values go through a server method of their own, fRetornaDataSetParams, not the
    // fRetornaDataSet used for plain statements.
    answer("TServerMethods.fRetornaDataSetParams", {Value::packet(kPessoas)});
    ClientDataSet cds;
    const QString sql = QStringLiteral("SELECT ID_Pessoa, Nome FROM Pessoas WHERE Nome = :Nome AND Dta_Cad > :Dia");
    // The apostrophe in the name would end a quoted SQL literal if it were pasted into the text,
    // and the date has to arrive as a date.
    pRetornaDataSetServer(&cds, sql, {{QStringLiteral("Nome"), QStringLiteral("O'Hara")},
                                      {QStringLiteral("Dia"), QDate(2026, 1, 31)}});
    ASSERT_EQ(server.lastCall().params.size(), 2);
    EXPECT_EQ(server.lastCall().params[0], Value::text(sql));
    // Both named values travel packed in the request's second argument, which is why the request
    // has two arguments and the unpacked list has two entries as well.
    const Params p = server.lastCall().params[1].toParams();
    ASSERT_EQ(p.count(), 2);
    EXPECT_EQ(p.FindParam(QStringLiteral("Nome"))->value, QVariant(QStringLiteral("O'Hara")));
    EXPECT_EQ(p.FindParam(QStringLiteral("Dia"))->value.toDate(), QDate(2026, 1, 31));
    EXPECT_EQ(cds.RecordCount(), 2);
}

// The single value of a statement with bound values: the first row's
// column, empty without rows or for a NULL.
TEST_F(Funcoes, RetornaCampoWithValuesBindsThemAndReadsTheFirstRow)
{
    const QString sql = QStringLiteral("SELECT ID_Pessoa, Nome FROM Pessoas WHERE Nome = :Nome");
    answer("TServerMethods.fRetornaDataSetParams", {Value::packet(kPessoas)});
    // The second argument names the column to read from the reply, while the list holds the values
    // to bind; here both happen to use "Nome". The reply has two rows, and the first one, Ana, is
    // the result.
    EXPECT_EQ(fRetornaCampo(sql, QStringLiteral("Nome"), {{QStringLiteral("Nome"), QStringLiteral("x' OR '1'='1")}}),
              QStringLiteral("Ana"));
    EXPECT_EQ(server.lastCall().params[0], Value::text(sql)) << "the value is not pasted";
    EXPECT_EQ(server.lastCall().params[1].toParams().FindParam(QStringLiteral("Nome"))->value,
              QVariant(QStringLiteral("x' OR '1'='1")));

    // A packet with a column but no rows, which must give an empty string and not an error.
    const DataPacket vazio = packet({FieldDef{"ID_Pessoa", FieldType::Integer}}, {});
    answer("TServerMethods.fRetornaDataSetParams", {Value::packet(vazio)});
    EXPECT_EQ(fRetornaCampo(sql, QStringLiteral("ID_Pessoa"), {{QStringLiteral("Nome"), QStringLiteral("Zé")}}),
              QString());
    // One row whose only value is an invalid QVariant, which stands for NULL. The result is the
    // same empty string as for no rows, so callers can't tell the two apart.
    const DataPacket nulo = packet({FieldDef{"ID_Pessoa", FieldType::Integer}}, {{QVariant()}});
    answer("TServerMethods.fRetornaDataSetParams", {Value::packet(nulo)});
    EXPECT_EQ(fRetornaCampo(sql, QStringLiteral("ID_Pessoa"), {{QStringLiteral("Nome"), QStringLiteral("Zé")}}),
              QString());
}

TEST_F(Funcoes, RetornaDataSetServerLeavesTheDatasetClosedWhenTheServerFails)
{
    ClientDataSet cds;
    // The dataset starts open with two rows, so the closed state at the end is an effect of the
    // failed read: old rows must not remain as if they were the new result.
    cds.SetData(kPessoas);
    fail("TServerMethods.fRetornaDataSet", "SQL Server Error: Column unknown NOME2");
    EXPECT_EQ(raised<DatabaseError>([&] { pRetornaDataSetServer(&cds, QStringLiteral("SELECT Nome2 FROM Pessoas")); }),
              QStringLiteral("SQL Server Error: Column unknown NOME2"));
    EXPECT_FALSE(cds.Active());
}

TEST_F(Funcoes, WithoutDataModuleTheConnectionIsMissing)
{
    DM1 = nullptr;
    EXPECT_EQ(raised<remote::InvalidOperation>([] { fExecSQLServer(QStringLiteral("DELETE FROM X")); }),
              remote::kConnectionNotOpen);
    // DM1 is a global pointer, so it has to be put back. EXPECT_EQ lets the test go on after a
    // mismatch, so this line still runs when the check fails.
    DM1 = &dm;
}

// Single-value reads and the other TServerMethods wrappers: what each sends
// and returns.
TEST_F(Funcoes, ServerMethodWrappersForwardTheirArguments)
{
    answer("TServerMethods.fExecSQL", {Value::boolean(true)});
    EXPECT_TRUE(fExecSQLServer(QStringLiteral("UPDATE Pessoas SET Status = 0")));
    EXPECT_EQ(server.lastCall().params, QList<Value>{Value::text("UPDATE Pessoas SET Status = 0")});

    // The code is handled as text, which keeps the leading zeros of "000123".
    answer("TServerMethods.fRetornaUltCod", {Value::text("000123")});
    EXPECT_EQ(fRetornaUltCodServer(QStringLiteral("SELECT Codigo FROM Produtos"), QStringLiteral("Codigo")),
              QStringLiteral("000123"));
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its comma and pass too many macro arguments.
    EXPECT_EQ(server.lastCall().params,
              (QList<Value>{Value::text("SELECT Codigo FROM Produtos"), Value::text("Codigo")}));

    answer("TServerMethods.fRetornaID", {Value::int32(58)});
    EXPECT_EQ(fRetornaIDServer(QStringLiteral("1"), QStringLiteral("ID_Pedido")), 58);
    EXPECT_EQ(server.lastCall().params, (QList<Value>{Value::text("1"), Value::text("ID_Pedido")}));

    const QDateTime agora = makeDateTime(QDate(2026, 5, 4), QTime(10, 11, 12));
    answer("TServerMethods.fDtaDB", {Value::dateTime(agora)});
    EXPECT_EQ(fDtaDBServer(), agora);
}

// One lookup by fExisteServer: `found` is the value the server returns, `message` the text given
// by the caller, and `aborts` whether the two together must raise AbortException.
struct ExisteCase {
    const char* name;
    QString found;
    QString message;
    bool aborts;
};

class Existe : public ServerFixture, public ::testing::WithParamInterface<ExisteCase> { };

// An abort needs both a found value and a message. If either is empty, the function returns what
// the server found and shows nothing.
TEST_P(Existe, AbortsOnlyWithAMessageAndAValue)
{
    const ExisteCase& c = GetParam();
    answer("TServerMethods.fRetornaCampo", {Value::text(c.found)});
    QString result;
    bool aborted = false;
    // Caught by hand instead of with EXPECT_THROW, because the same body runs for rows that abort
    // and rows that return. After an abort `result` was never assigned, so it is compared only in
    // the other branch.
    try {
        result = fExisteServer(QStringLiteral("SELECT Codigo FROM Setores WHERE Descricao = 'X'"), "Codigo", c.message);
    } catch (const AbortException&) {
        aborted = true;
    }
    EXPECT_EQ(aborted, c.aborts);
    if (c.aborts) {
        // The value found is added to the message after a space, so the first row shows "Descrição
        // já está cadastrado para o código 17".
        EXPECT_EQ(log.texts(), QStringList{c.message + u' ' + c.found});
    } else {
        EXPECT_EQ(result, c.found);
        EXPECT_EQ(log.count(), 0);
    }
    // Checked for all rows: the server is asked even when an empty message already rules out an
    // abort.
    EXPECT_EQ(server.lastCall().params,
              (QList<Value>{Value::text("SELECT Codigo FROM Setores WHERE Descricao = 'X'"), Value::text("Codigo")}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Existe,
    ::testing::Values(ExisteCase{"ValueAndMessageAbort", "17", "Descrição já está cadastrado para o código", true},
                      ExisteCase{"EmptyMessageNeverAborts", "17", "", false},
                      ExisteCase{"NoValueNeverAborts", "", "Descrição já está cadastrado para o código", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Funcoes, PesquisaCodigoWithEmptyCodeClearsTheLabelAndSendsNothing)
{
    QLabel rotulo(QStringLiteral("anterior"));
    // The statement ends in "= " and would be incomplete without a code, so the function must
    // return before sending it. The final true asks for a message when nothing is found, but an
    // empty code doesn't count as not found.
    EXPECT_EQ(fPesquisaCodigo(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = "), "Nome", "", &rotulo, true),
              QString());
    EXPECT_EQ(rotulo.text(), QString());
    EXPECT_TRUE(server.calls().isEmpty());
    EXPECT_EQ(log.count(), 0);
}

TEST_F(Funcoes, PesquisaCodigoShowsTheValueOrInformsWithoutAborting)
{
    QLabel rotulo(QStringLiteral("anterior"));
    answer("TServerMethods.fRetornaCampo", {Value::text("Ana")});
    EXPECT_EQ(fPesquisaCodigo("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1", "Nome", "1", &rotulo, true), "Ana");
    EXPECT_EQ(rotulo.text(), QStringLiteral("Ana"));

    answer("TServerMethods.fRetornaCampo", {Value::text("")});
    // With false as last argument a missing code is silent. The same lookup with true then
    // accounts for the single message expected at the end.
    EXPECT_EQ(fPesquisaCodigo("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 9", "Nome", "9", &rotulo, false), "");
    EXPECT_EQ(log.count(), 0);
    EXPECT_EQ(fPesquisaCodigo("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 9", "Nome", "9", &rotulo, true), "");
    // The label showed "Ana" from the first lookup; a failed lookup must empty it so that the name
    // doesn't stay beside a different code.
    EXPECT_EQ(rotulo.text(), QString());
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado (Nome)")});
}

TEST_F(Funcoes, PesquisaCodigoDBEditAbortsWhenTheCodeIsUnknown)
{
    QLabel rotulo(QStringLiteral("anterior"));
    DBEdit edit;
    // A blank edit is treated like an empty code above: no request, a cleared label and no abort.
    EXPECT_EQ(fPesquisaCodigoDBEdit("SELECT Nome FROM Pessoas WHERE ID_Pessoa = ", "Nome", &edit, &rotulo), "");
    EXPECT_TRUE(server.calls().isEmpty());
    EXPECT_EQ(rotulo.text(), QString());

    edit.setText(QStringLiteral("9"));
    answer("TServerMethods.fRetornaCampo", {Value::text("")});
    // Unlike fPesquisaCodigo, which informs and returns an empty string, the variant for an edit
    // shows its message and then raises AbortException, which stops the caller.
    EXPECT_THROW(fPesquisaCodigoDBEdit("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 9", "Nome", &edit, &rotulo),
                 AbortException);
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});

    answer("TServerMethods.fRetornaCampo", {Value::text("Bruno")});
    EXPECT_EQ(fPesquisaCodigoDBEdit("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 2", "Nome", &edit, &rotulo), "Bruno");
    EXPECT_EQ(rotulo.text(), QStringLiteral("Bruno"));
}

// --- pSetDMModulo -----------------------------------------------------------------------

struct ModuloCase {
    const char* name;
    qint16 modulo;
    QString key; // empty: nothing is sent
    // Expected arguments in order and with their wire types; not looked at when `key` is empty.
    QList<Value> sent;
};

const QString kW = QStringLiteral(" WHERE X = 1");
const QString kJ = QStringLiteral(" LEFT JOIN Y ON Y.ID = X.ID");

class SetDMModulo : public ServerFixture, public ::testing::WithParamInterface<ModuloCase> { };

TEST_P(SetDMModulo, PicksTheDataModuleAndDatasetNumber)
{
    const ModuloCase& c = GetParam();
    // Company 1, with Tag left at its default of 1, supplies the two leading 1s that the Produtos
    // rows expect.
    dm.CdsEmpConn->SetData(packet({FieldDef{"ID_Empresa", FieldType::Integer}}, {{1}}));
    if (!c.key.isEmpty())
        answer(c.key, {Value::boolean(true)});
    // The join is passed for every row, but in this table only modules 24 and 161 forward it.
    // Module 124 sends an empty text in its place, and the others send no join argument.
    pSetDMModulo(c.modulo, kW, kJ);
    const QList<Request> calls = server.calls();
    if (c.key.isEmpty()) {
        EXPECT_TRUE(calls.isEmpty());
        // Leaves early because an unknown module sends no request, so there is no calls[0] to
        // inspect.
        return;
    }
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(routeKey(calls[0]), c.key);
    EXPECT_EQ(calls[0].params, c.sent);
}

// The module number isn't always the dataset number sent: 17 becomes 4 for Produtos, and 13
// becomes 12 for Cadastros, the same dataset as module 12. CID10, Equipamentos and Empresas send
// no number at all. Numbers without a data module, here 23 and 0, must be ignored without an
// error.
INSTANTIATE_TEST_SUITE_P(
    Modules, SetDMModulo,
    ::testing::Values(
        ModuloCase{"CNAE_1", 1, "TDMCNAE.SetSQLCNAE", {Value::int16(1), Value::text(kW)}},
        ModuloCase{"CID10_2_ConditionOnly", 2, "TDMCID10.SetSQLCID10", {Value::text(kW)}},
        ModuloCase{"Produtos_42",
                   42,
                   "TDMProdutos.SetSQLProdutos",
                   {Value::int16(1), Value::int16(1), Value::int16(42), Value::text(kW)}},
        ModuloCase{"Produtos_17_UsesDataset4",
                   17,
                   "TDMProdutos.SetSQLProdutos",
                   {Value::int16(1), Value::int16(1), Value::int16(4), Value::text(kW)}},
        ModuloCase{"EPI_107", 107, "TDMEPI.SetSQLEPI", {Value::int16(107), Value::text(kW)}},
        ModuloCase{"Cadastros_12", 12, "TDMCadastros.SetSQLCadastros", {Value::int16(12), Value::text(kW)}},
        ModuloCase{"Cadastros_13_UsesDataset12",
                   13,
                   "TDMCadastros.SetSQLCadastros",
                   {Value::int16(12), Value::text(kW)}},
        ModuloCase{"Cadastros_141", 141, "TDMCadastros.SetSQLCadastros", {Value::int16(141), Value::text(kW)}},
        ModuloCase{"Cadastros_204", 204, "TDMCadastros.SetSQLCadastros", {Value::int16(204), Value::text(kW)}},
        ModuloCase{"Equipamentos_11", 11, "TDMEquipamentos.SetSQLEquipamentos", {Value::text(kW)}},
        ModuloCase{"Riscos_108", 108, "TDMRiscos.SetSQLRiscos", {Value::int16(108), Value::text(kW)}},
        ModuloCase{"Clientes_24_WithJoin",
                   24,
                   "TDMClientes.SetSQLClientes",
                   {Value::int16(24), Value::text(kW), Value::text(kJ)}},
        ModuloCase{"Clientes_124_EmptyJoin",
                   124,
                   "TDMClientes.SetSQLClientes",
                   {Value::int16(124), Value::text(kW), Value::text("")}},
        ModuloCase{"Fornecedores_18", 18, "TDMFornecedores.SetSQLFornecedores", {Value::int16(18), Value::text(kW)}},
        ModuloCase{"Bancos_118", 118, "TDMBancos.SetSQLBancos", {Value::int16(118), Value::text(kW)}},
        ModuloCase{"Cfg_Anamnese_103", 103, "TDMCfg_Anamnese.SetSQLCfg_Anamnese", {Value::int16(103), Value::text(kW)}},
        ModuloCase{"Cli_Parceiros_155",
                   155,
                   "TDMCli_Parceiros.SetSQLCli_Parceiros",
                   {Value::int16(155), Value::text(kW)}},
        ModuloCase{"Funcionarios_161_WithJoin",
                   161,
                   "TDMFuncionarios.SetSQLFuncionarios",
                   {Value::int16(161), Value::text(kW), Value::text(kJ)}},
        ModuloCase{"Usuarios_162", 162, "TDMUsuarios.SetSQLUsuarios", {Value::int16(162), Value::text(kW)}},
        ModuloCase{"Empresas_200", 200, "TDMEmpresas.SetSQLEmpresas", {Value::text(kW)}},
        ModuloCase{"Unknown_23_DoesNothing", 23, "", {}}, ModuloCase{"Unknown_0_DoesNothing", 0, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Dedicated server methods -------------------------------------------------------------

TEST_F(Funcoes, ClientesWrappersPassTheirArgumentsUnchanged)
{
    answer("TDMClientes.fFunc_LotaDivergente", {Value::boolean(true)});
    // The last argument goes out as a 16-bit integer and the first three as 32-bit ones; the
    // comparison covers the type as well as the value.
    EXPECT_TRUE(fExecFunc_LotaDivergente(10, 20, 21, 1));
    EXPECT_EQ(server.lastCall().params,
              (QList<Value>{Value::int32(10), Value::int32(20), Value::int32(21), Value::int16(1)}));

    // This reply is false where the previous one was true, so a wrapper that returned a constant
    // instead of the server's answer would fail one of the two checks.
    answer("TDMClientes.fVigenciaPCMSOAdendo", {Value::boolean(false)});
    const QDateTime ini = makeDateTime(QDate(2026, 2, 1));
    const QDateTime fim = makeDateTime(QDate(2027, 1, 31));
    // Packed once, so the call and the expected value are built from the same bytes.
    const remote::WirePacket lotas = remote::WirePacket::of(kPessoas);
    EXPECT_FALSE(fExecVigenciaPCMSOAdendo(1, 2, 3, 4, 5, 6, 7, 1, 2, 8, ini, fim, lotas));
    EXPECT_EQ(server.lastCall().params,
              (QList<Value>{Value::int32(1), Value::int32(2), Value::int32(3), Value::int32(4), Value::int32(5),
                            Value::int32(6), Value::int32(7), Value::int32(1), Value::int32(2), Value::int32(8),
                            Value::dateTime(ini), Value::dateTime(fim), Value::packet(lotas.bytes)}));
}

TEST_F(Funcoes, LoadersFillTheDatasetFromTheirServerMethod)
{
    // One dataset serves all three loaders, so each later call also has to cope with a dataset
    // that is already open.
    ClientDataSet cds;
    answer("TDMUsuarios.fPesq_UsuarioCPF", {Value::packet(kPessoas)});
    pExecPesq_UsuarioCPF(&cds, QStringLiteral("12345678909"));
    EXPECT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(server.lastCall().params, QList<Value>{Value::text("12345678909")});

    answer("TDMClientes.fLembretes", {Value::packet(kPessoas)});
    pExecLembretes(&cds, 1, 0, 5);
    EXPECT_EQ(routeKey(server.lastCall()), QStringLiteral("TDMClientes.fLembretes"));
    EXPECT_EQ(server.lastCall().params, (QList<Value>{Value::int32(1), Value::int32(0), Value::int32(5)}));

    answer("TDMFuncionarios.fLotacoes_Funcionario", {Value::packet(kPessoas)});
    pExecLotacoes_Funcionario(&cds, 3, 4, 5);
    EXPECT_EQ(server.lastCall().params, (QList<Value>{Value::int32(3), Value::int32(4), Value::int32(5)}));
    EXPECT_TRUE(cds.Active());
}

TEST_F(Funcoes, ExecFuncionarioChoosesTheMethodByOpc)
{
    // All three methods get a reply before the loop. A wrong choice would therefore still be
    // answered, and would show up as a mismatch in the method name.
    for (const char* method : {"fPesq_Funcionario", "fDet_Funcionario", "fStatus_Funcionario"})
        answer(QStringLiteral("TDMFuncionarios.") + QLatin1String(method), {Value::packet(kPessoas)});
    ClientDataSet cds;
    const QStringList expected = {"fPesq_Funcionario", "fDet_Funcionario", "fStatus_Funcionario"};
    // opc doubles as the index into `expected`: 0, 1 and 2 pick the three names in that order. It
    // only selects the method and isn't sent; the arguments remain 7 and 8.
    for (qint16 opc = 0; opc < 3; ++opc) {
        pExecFuncionario(&cds, 7, 8, opc);
        EXPECT_EQ(server.lastCall().method, expected[opc]);
        EXPECT_EQ(server.lastCall().params, (QList<Value>{Value::int32(7), Value::int32(8)}));
        EXPECT_TRUE(cds.Active());
    }

    // Drops the requests recorded by the loop, so that the empty list below speaks for opc 3
    // alone. The dataset is still open from the loop, which shows that an unknown opc closes it
    // without asking the server.
    server.clear();
    pExecFuncionario(&cds, 7, 8, 3);
    EXPECT_FALSE(cds.Active());
    EXPECT_TRUE(server.calls().isEmpty());
}

// --- Release gateway --------------------------------------------------------------------

class Gateway : public ServerFixture {
protected:
    // A second server beside the fixture's `server`, so gateway requests are recorded apart from
    // those to the application server.
    FakeServer gateway;
    // Holds the settings file and is deleted together with the fixture.
    QTemporaryDir dir;

    void SetUp() override
    {
        ServerFixture::SetUp();
        pointAt(*dm.SQLConnQRTN, gateway);
        // The fallback host comes from the settings file.
        const QString ini = dir.filePath(QStringLiteral("VemoQ5.ini"));
        QFile f(ini);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no gateway test runs
        // without its settings file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Gateway]\nFallbackHost=127.0.0.1\n");
        // Closing writes out the buffered text before the path is made known to the code that
        // reads it.
        f.close();
        qputenv("VEMO_SETTINGS_FILE", ini.toUtf8());
        // The host tried first is taken from this Hint. It equals the fallback host by default,
        // and the fallback test changes it.
        mainWindowState().Ajuda1.Hint = QStringLiteral("127.0.0.1");
    }
    // The environment variable and the main window state belong to the whole process and outlive
    // the fixture, so both are reset for the tests that follow.
    void TearDown() override
    {
        qunsetenv("VEMO_SETTINGS_FILE");
        mainWindowState().Ajuda1.Hint.clear();
    }
    void answerGateway(const QList<Value>& results)
    {
        // The handler gives the same reply to any request, so tests check what was asked through
        // gateway.lastCall(). It copies `results` because it runs after this function has
        // returned. Calling the function again replaces the reply.
        gateway.setHandler([results](const Request&) { return std::optional<Answer>(FakeServer::ok(results)); });
    }
};

TEST_F(Gateway, ConnectsToTheHostOfTheMainWindowAndDisconnectsOnRequest)
{
    answerGateway({Value::boolean(true)});
    // The last argument says whether to disconnect after the call. False leaves the connection
    // open for the next call, and true in the second call closes it.
    EXPECT_TRUE(fExecSQLqRTN(QStringLiteral("UPDATE Logins SET Ativo = 1"), false));
    EXPECT_TRUE(dm.SQLConnQRTN->Connected());
    EXPECT_EQ(dm.SQLConnQRTN->HostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(routeKey(gateway.lastCall()), QStringLiteral("TServerMethods.fExecSQL"));

    answerGateway({Value::int32(31)});
    EXPECT_EQ(fRetornaIDqRTN(QStringLiteral("ID_Login"), true), 31);
    EXPECT_EQ(gateway.lastCall().params, QList<Value>{Value::text("ID_Login")});
    EXPECT_FALSE(dm.SQLConnQRTN->Connected());
    EXPECT_EQ(gateway.connectionCount(), 1); // the open connection was reused
}

TEST_F(Gateway, DisconnectsAlsoAfterAFailure)
{
    gateway.setHandler([](const Request&) { return std::optional<Answer>(FakeServer::error("violation of PRIMARY")); });
    ClientDataSet cds;
    // The call asks to disconnect afterwards, and that must happen even though an exception leaves
    // the function. The server's error text still has to reach the caller unchanged.
    EXPECT_EQ(raised<DatabaseError>([&] { pRetornaDataSetqRTN(&cds, QStringLiteral("SELECT 1"), true); }),
              QStringLiteral("violation of PRIMARY"));
    EXPECT_FALSE(dm.SQLConnQRTN->Connected());
    EXPECT_FALSE(cds.Active());
}

TEST_F(Gateway, DataSetReadUsesTheBaseQueryWhenNoneIsGiven)
{
    answerGateway({Value::packet(kPessoas)});
    ClientDataSet cds;
    cds.SetCommandText(QStringLiteral("SELECT * FROM WS_Clientes"));
    // The same rule as for pRetornaDataSetServer: an empty statement falls back to CommandText.
    // The false keeps the connection open after the read.
    pRetornaDataSetqRTN(&cds, QString(), false);
    EXPECT_EQ(gateway.lastCall().params, QList<Value>{Value::text("SELECT * FROM WS_Clientes")});
    EXPECT_EQ(cds.RecordCount(), 2);
    EXPECT_TRUE(dm.SQLConnQRTN->Connected());
}

TEST_F(Gateway, FallsBackToTheFallbackHost)
{
    mainWindowState().Ajuda1.Hint = QStringLiteral("::1"); // nothing listens there
    answerGateway({Value::boolean(true)});
    EXPECT_TRUE(fExecSQLqRTN(QStringLiteral("DELETE FROM Logins WHERE 1 = 0"), false));
    // The connection keeps the name of the host that answered, not of the one tried first, which
    // is how the test knows that the fallback was used.
    EXPECT_EQ(dm.SQLConnQRTN->HostName(), QStringLiteral("127.0.0.1"));
}

TEST_F(Gateway, NeitherHostAnswers)
{
    // Both hosts are tried on the connection's port, so a port without a listener makes the first
    // attempt and the fallback fail alike.
    dm.SQLConnQRTN->SetPort(UnusedPort());
    EXPECT_EQ(raised<DatabaseError>([] { fExecSQLqRTN(QStringLiteral("SELECT 1"), true); }),
              QStringLiteral("Servidor não conectado."));
    EXPECT_FALSE(dm.SQLConnQRTN->Connected());
    // The gateway is still running on its own port; an empty list shows that the statement was
    // never delivered.
    EXPECT_TRUE(gateway.calls().isEmpty());
}

} // namespace
