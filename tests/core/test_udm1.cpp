// The shared data module: its connections and provider connections, the
// methods that point a server data module's provider at a condition, and
// CloseServer.

#include "CoreTestSupport.h"

using namespace vemo;
using namespace vemo::test;

namespace {

// One row of the parameterised test: `call` runs one method of the data module, and the last three
// fields say which single request the server must have received. `name` ends up in the test's
// name, so it has to be unique in the suite and limited to letters, digits and underscores.
struct SetSQLCase {
    const char* name;
    std::function<void(TDM1&)> call;
    QString className;
    QString method;
    QList<Value> sent;
};

// Both texts serve as argument and as expected value, so a method that altered them on the way to
// the server would fail the comparison.
const QString kWhere = QStringLiteral(" WHERE Status = 1");
const QString kJoin = QStringLiteral(" INNER JOIN Cli_AD CA ON CA.ID_Cliente = C.ID_Pessoa");

class SetSQL : public ServerFixture, public ::testing::WithParamInterface<SetSQLCase> { };

TEST_P(SetSQL, CallsTheDataModulesSetSQLOnce)
{
    const SetSQLCase& c = GetParam();
    // The reply is registered under class.method, for example "TDMBancos.SetSQLBancos", and has to
    // be in place before the call.
    answer(c.className + u'.' + c.method, {Value::boolean(true)});
    // Just the Produtos row depends on these two settings: company 3 and Tag 2 must come out as
    // its first two arguments. Tag is moved off its default of 1 so that a fixed 1 would be
    // noticed.
    dm.CdsEmpConn->SetData(packet({FieldDef{"ID_Empresa", FieldType::Integer}}, {{3}}));
    dm.CdsEmpConn->SetTag(2);

    c.call(dm);

    const QList<Request> calls = server.calls();
    // ASSERT stops the test here when nothing was sent, because calls[0] below needs an element.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].className, c.className);
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(calls[0].params, c.sent);
}

// Derives the server names from the module name: "DMBancos" gives the class "TDMBancos", and
// mid(2) drops "DM" to give the method "SetSQLBancos". The 9 is a sample dataset number that has
// to match in the call and in the expected values.
SetSQLCase twoArgs(const char* name, void (TDM1::*fn)(qint16, const QString&), const QString& module)
{
    return {name,
            [fn](TDM1& d) { (d.*fn)(9, kWhere); },
            QStringLiteral("T") + module,
            QStringLiteral("SetSQL") + module.mid(2),
            {Value::int16(9), Value::text(kWhere)}};
}

// For methods that take the condition alone: the request must hold that one text, with no dataset
// number before it.
SetSQLCase oneArg(const char* name, void (TDM1::*fn)(const QString&), const QString& module)
{
    return {name,
            [fn](TDM1& d) { (d.*fn)(kWhere); },
            QStringLiteral("T") + module,
            QStringLiteral("SetSQL") + module.mid(2),
            {Value::text(kWhere)}};
}

// The two helpers cover methods that forward exactly what they are given. Clientes and
// Funcionarios also send a join, and Produtos puts two values of its own in front, so those three
// rows are written out.
INSTANTIATE_TEST_SUITE_P(
    DataModules, SetSQL,
    ::testing::Values(
        twoArgs("Bancos", &TDM1::pSetDMBancos, "DMBancos"), twoArgs("Cadastros", &TDM1::pSetDMCadastros, "DMCadastros"),
        twoArgs("Cfg_Anamnese", &TDM1::pSetDMCfg_Anamnese, "DMCfg_Anamnese"),
        twoArgs("Cli_Parceiros", &TDM1::pSetDMCli_Parceiros, "DMCli_Parceiros"),
        twoArgs("CNAE", &TDM1::pSetDMCNAE, "DMCNAE"), twoArgs("EPI", &TDM1::pSetDMEPI, "DMEPI"),
        twoArgs("Fornecedores", &TDM1::pSetDMFornecedores, "DMFornecedores"),
        twoArgs("Pla_Contas", &TDM1::pSetDMPla_Contas, "DMPla_Contas"),
        twoArgs("Prospects", &TDM1::pSetDMProspects, "DMProspects"), twoArgs("Riscos", &TDM1::pSetDMRiscos, "DMRiscos"),
        twoArgs("Usuarios", &TDM1::pSetDMUsuarios, "DMUsuarios"), oneArg("CBO", &TDM1::pSetDMCBO, "DMCBO"),
        oneArg("CID10", &TDM1::pSetDMCID10, "DMCID10"), oneArg("Cond_Pgto", &TDM1::pSetDMCond_Pgto, "DMCond_Pgto"),
        oneArg("Contatos", &TDM1::pSetDMContatos, "DMContatos"),
        oneArg("Empresas", &TDM1::pSetDMEmpresas, "DMEmpresas"),
        oneArg("Equipamentos", &TDM1::pSetDMEquipamentos, "DMEquipamentos"),
        oneArg("Funcoes", &TDM1::pSetDMFuncoes, "DMFuncoes"),
        oneArg("Parceiros", &TDM1::pSetDMParceiros, "DMParceiros"),
        oneArg("Profissionais", &TDM1::pSetDMProfissionais, "DMProfissionais"),
        oneArg("Setores", &TDM1::pSetDMSetores, "DMSetores"),
        SetSQLCase{"Clientes",
                   [](TDM1& d) { d.pSetDMClientes(24, kWhere, kJoin); },
                   "TDMClientes",
                   "SetSQLClientes",
                   {Value::int16(24), Value::text(kWhere), Value::text(kJoin)}},
        SetSQLCase{"Funcionarios",
                   [](TDM1& d) { d.pSetDMFuncionarios(160, kWhere, kJoin); },
                   "TDMFuncionarios",
                   "SetSQLFuncionarios",
                   {Value::int16(160), Value::text(kWhere), Value::text(kJoin)}},
        // The logged company and the price table held in the Tag of CdsEmpConn.
        SetSQLCase{"Produtos",
                   [](TDM1& d) { d.pSetDMProdutos(4, kWhere); },
                   "TDMProdutos",
                   "SetSQLProdutos",
                   {Value::int16(3), Value::int16(2), Value::int16(4), Value::text(kWhere)}}),
    [](const auto& info) { return std::string(info.param.name); });

class DataModule : public ServerFixture { };

TEST_F(DataModule, FailedSetSQLReachesTheCaller)
{
    fail("TDMCadastros.SetSQLCadastros", "Provider not exported: DspEPC");
    EXPECT_EQ(raised<DatabaseError>([&] { dm.pSetDMCadastros(8, kWhere); }),
              QStringLiteral("Provider not exported: DspEPC"));
    // An error reply concerns one call only; the connection must stay usable for the next one.
    EXPECT_TRUE(dm.SQLConn->Connected());
}

TEST_F(DataModule, ProviderConnectionsReachTheirServerClassesOnSQLConn)
{
    EXPECT_EQ(DM1, &dm);
    // The class name can't be derived from the object name: DMAfastamento maps to TDMAbsenteismo,
    // and DMVemo_CFG differs from its class in letter case.
    const std::pair<const char*, const char*> cases[] = {
        {"GlobalMethods", "TServerMethods"}, {"DMClientes", "TDMClientes"},
        {"DMVemo_CFG", "TDMVemo_Cfg"},       {"DMEx_Avaliacao", "TDMEX_Avaliacao"},
        {"DMAfastamento", "TDMAbsenteismo"}, {"DMCli_Parceiros", "TDMCli_Parceiros"},
    };
    for (const auto& [name, serverClass] : cases) {
        // findChild searches by Qt object name, so a connection without that name or outside the
        // module's object tree comes back as null.
        const auto* p = dm.findChild<remote::RemoteProviderConnection*>(QString::fromLatin1(name));
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->ServerClassName(), QString::fromLatin1(serverClass));
        EXPECT_EQ(p->SQLConnection(), dm.SQLConn);
    }
    // Counts all provider connections, not just the six above, so adding or removing one means
    // changing this number.
    EXPECT_EQ(dm.findChildren<remote::RemoteProviderConnection*>().size(), 33);
}

TEST_F(DataModule, DatasetOfAProviderConnectionOpensThroughTheServer)
{
    // The key combines the server class behind DMClientes, the provider name set on the dataset
    // below, and GetData.
    answer("TDMClientes.DspClientes.GetData",
           {Value::packet(packet({FieldDef{"ID_Cliente", FieldType::Integer}}, {{1}, {2}}))});
    ClientDataSet cds;
    cds.SetRemoteServer(dm.DMClientes);
    cds.SetProviderName(QStringLiteral("DspClientes"));
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 2);
}

TEST_F(DataModule, CloseServerClosesDatasetsAndBothConnections)
{
    FakeServer gateway;
    pointAt(*dm.SQLConnQRTN, gateway);
    // The gateway connection and CdsTmp are opened first; otherwise finding them closed after
    // CloseServer would prove nothing.
    dm.SQLConnQRTN->Open();
    dm.CdsTmp->SetData(packet({FieldDef{"N", FieldType::Integer}}, {{1}}));

    dm.CloseServer();

    EXPECT_FALSE(dm.CdsTmp->Active());
    EXPECT_FALSE(dm.SQLConn->Connected());
    EXPECT_FALSE(dm.SQLConnQRTN->Connected());
}

// Builds its own TDM1 without the fixture, so the values checked are those a new module starts
// with.
TEST(DataModuleDefaults, DesignSettingsOfTheConnections)
{
    TDM1 dm;
    EXPECT_EQ(dm.SQLConn->Port(), 2113);
    EXPECT_EQ(dm.SQLConnQRTN->HostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(dm.CdsEmpConn->Tag(), 1);
    EXPECT_FALSE(dm.SQLConn->Connected());
}

} // namespace
