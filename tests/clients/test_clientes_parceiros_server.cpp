// Partners' clients against a real server: the company, its satellites and
// its partner link are saved in one transaction, the link naming a provider
// partner only; the PCMSO structure answers to module 155's edit right and
// resource 1; it keeps one row per item in its scope, and an environment or
// position deleted takes what lies under it in the same statement.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "platform/data/Direitos.h"

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed IDs let limpa() delete by ID without any lookup. kNova is the only one of the five people
// that SetUp does not insert: the first test creates it through the providers, and limpa() lists
// it so that the next run finds the number free.
constexpr int kPrestador = 945001;
constexpr int kCredenciada = 945002; // a partner that is no provider
constexpr int kEmpresa = 945003;     // a partner's client, stored
constexpr int kOutraEmpresa = 945004;
constexpr int kNova = 945005;
constexpr int kAmbiente = 94501, kAmbiente2 = 94502, kPosto = 94503, kAmbienteOutra = 94504;
constexpr int kCargo = 94511, kCargo2 = 94512, kCargoOutra = 94513;
// The exam product goes in with ON CONFLICT DO NOTHING and limpa() does not remove it, so the same
// row serves test after test.
constexpr int kExame = 945021;

// Each test starts from two partners, two client companies and their environments and positions,
// written by plain SQL. What is under test then goes through the providers of DMCli_Parceiros, so
// a refusal comes from the server's rules and not from the setup.
class ClientesParceiros : public CadastrosServidor {
public:
    // A static SetUpTestSuite hides the base one, so the base has to be called by name here,
    // before the forms are registered.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Both clean-ups run before the inserts as well as in TearDown, because rows left by an
        // interrupted run would collide with the fixed IDs. Clearing the rights also means the
        // tests start with no profile rows for the user.
        limpaDireitos();
        limpa();
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1,"
                           " 'Exame PCMSO Teste', 0, 0) ON CONFLICT DO NOTHING")
                .arg(kExame));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Parceiro, Cli_Parceiro, Status) VALUES"
                           " (%1, 'Prestador Teste', 1, 0, 0), (%2, 'Credenciada Teste', 1, 0, 0),"
                           " (%3, 'Empresa Teste', 0, 1, 0), (%4, 'Outra Empresa', 0, 1, 0)")
                .arg(kPrestador)
                .arg(kCredenciada)
                .arg(kEmpresa)
                .arg(kOutraEmpresa));
        // In these flags 0 means yes: kPrestador has Prestadora 0 and is the partner the link
        // accepts, while kCredenciada has Prestadora 1 and is refused. Swapping the two pairs
        // would turn the first test round.
        sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada, Prestadora) VALUES (%1, 1, 0), (%2, 0, 1)")
                .arg(kPrestador)
                .arg(kCredenciada));
        // QString::arg fills the lowest placeholder left, in all its places, so the six calls must
        // follow the order %1 to %6; %5, the company, is used three times. kPosto alone has
        // Tipo_Lotacao 1, which makes it the work site that the environment list has to refuse.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao) VALUES"
                           " (%1, %5, 2, 'Produção'), (%2, %5, 2, 'Escritório'), (%3, %5, 1, 'Filial'),"
                           " (%4, %6, 2, 'Produção da outra')")
                .arg(kAmbiente)
                .arg(kAmbiente2)
                .arg(kPosto)
                .arg(kAmbienteOutra)
                .arg(kEmpresa)
                .arg(kOutraEmpresa));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao) VALUES (%1, %4, 'Operador'),"
                           " (%2, %4, 'Auxiliar'), (%3, %5, 'Operador da outra')")
                .arg(kCargo)
                .arg(kCargo2)
                .arg(kCargoOutra)
                .arg(kEmpresa)
                .arg(kOutraEmpresa));
    }

    void TearDown() override
    {
        limpa();
        limpaDireitos();
        CadastrosServidor::TearDown();
    }

    // People go last because the other tables refer to them. Cli_ParCargos, Cli_ParRiscos and
    // Cli_ParExames are not named: the clean-up counts on their rows going with the environment's
    // row in Cli_ParLotacoes, which is why that table comes first in the list.
    static void limpa()
    {
        const QString pessoas = QStringLiteral("(%1, %2, %3, %4, %5)")
                                    .arg(kPrestador)
                                    .arg(kCredenciada)
                                    .arg(kEmpresa)
                                    .arg(kOutraEmpresa)
                                    .arg(kNova);
        for (const char* t : {"Cli_ParLotacoes", "Cli_Parceiros", "Cli_Lotacoes", "Cli_Cargos", "Cli_AD"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente IN ").arg(QString::fromLatin1(t)) + pessoas);
        sql(QStringLiteral("DELETE FROM Parc_Cfg WHERE ID_Parceiro IN ") + pessoas);
        for (const char* t : {"Pess_Juridica", "Pess_Obs"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Pessoa IN ").arg(QString::fromLatin1(t)) + pessoas);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN ") + pessoas);
    }

    // Removes the user's rows for menus, modules and resources together, since the rights test
    // writes one of each. The other tests save with the three tables empty for this user.
    static void limpaDireitos()
    {
        const int u = vemo::testing::TestServer::testUserId();
        for (const char* t : {"Usu_PerfRecursos", "Usu_PerfModulos", "Usu_PerfMenus"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QString::fromLatin1(t)).arg(u));
    }

    // Appends a row of these values to the dataset.
    static void linha(ClientDataSet& ds, const QVariantMap& valores)
    {
        ds.Append();
        // A QVariantMap is walked in key order, so the fields are set alphabetically and not in
        // the order written at the call. Post() only keeps the row in the dataset; it reaches the
        // server when the dataset is handed to aplicaComComando().
        for (auto it = valores.begin(); it != valores.end(); ++it)
            ds.FieldByName(it.key())->SetValue(it.value());
        ds.Post();
    }

    // Takes an agent from the catalogue by position, counting from 0. The ORDER BY makes agente(0)
    // the same agent in estrutura() and in the duplicate case of the scope test, which depends on
    // that.
    static int agente(int n)
    {
        return valorSql(QStringLiteral("SELECT ID_Agente FROM Agentes ORDER BY ID_Agente OFFSET %1 LIMIT 1").arg(n))
            .toInt();
    }

    // The structure of the company: an environment with a position, two risks
    // and an exam; a second environment with a position and a risk.
    void estrutura()
    {
        ClientDataSet lot, car, ris, exa;
        abreProvedor(lot, dm.DMCli_Parceiros, QStringLiteral("DspCli_ParLotacoes"), {kEmpresa});
        // The parameters choose which rows are read, not which can be added: car and ris are
        // opened for kAmbiente, yet below they also take rows of kAmbiente2, whose scope comes
        // from the ID fields in the row itself.
        abreProvedor(car, dm.DMCli_Parceiros, QStringLiteral("DspCli_ParCargos"), {kEmpresa, kAmbiente});
        abreProvedor(ris, dm.DMCli_Parceiros, QStringLiteral("DspCli_ParRiscos"), {kEmpresa, kAmbiente, kCargo});
        abreProvedor(exa, dm.DMCli_Parceiros, QStringLiteral("DspCli_ParExames"), {kEmpresa, kAmbiente, kCargo});
        for (int a : {kAmbiente, kAmbiente2})
            linha(lot, {{"ID_Cliente", kEmpresa}, {"ID_Lotacao", a}, {"Dsc_Lotacao", QStringLiteral("Amb %1").arg(a)}});
        // aplicaComComando() returns the refusal text, empty when saved. Each level is applied
        // before the next one is filled, because a position needs its environment stored and a
        // risk or exam needs its position. A failed ASSERT returns from estrutura() only, not from
        // the test that called it.
        ASSERT_EQ(aplicaComComando({&lot}, QString()), QString());
        for (int a : {kAmbiente, kAmbiente2})
            linha(car, {{"ID_Cliente", kEmpresa}, {"ID_Lotacao", a}, {"ID_Cargo", kCargo}, {"Dsc_Cargo", "Operador"}});
        ASSERT_EQ(aplicaComComando({&car}, QString()), QString());
        // Gives kAmbiente two risks, agents 0 and 1, and kAmbiente2 one, agent 0 again. The
        // repeated agent is accepted because the environment differs, so this also shows that
        // duplicates are judged within a scope.
        for (const auto& [a, n] : {std::pair{kAmbiente, 0}, std::pair{kAmbiente, 1}, std::pair{kAmbiente2, 0}})
            linha(ris, {{"ID_Cliente", kEmpresa}, {"ID_Lotacao", a}, {"ID_Cargo", kCargo}, {"ID_Agente", agente(n)},
                        {"Dsc_Agente", "Agente"}, {"Tipo_Risco", 4}});
        ASSERT_EQ(aplicaComComando({&ris}, QString()), QString());
        linha(exa, {{"ID_Cliente", kEmpresa}, {"ID_Lotacao", kAmbiente}, {"ID_Cargo", kCargo}, {"ID_Exame", kExame},
                    {"Dsc_Exame", "Exame"}});
        ASSERT_EQ(aplicaComComando({&exa}, QString()), QString());
    }

    static int sob(const char* tabela, int ambiente)
    {
        return linhas(QString::fromLatin1(tabela),
                      QStringLiteral("ID_Cliente = %1 AND ID_Lotacao = %2").arg(kEmpresa).arg(ambiente));
    }
};

TEST_F(ClientesParceiros, TheCompanyAndItsLinkAreSavedTogetherAndTheLinkNamesAProvider)
{
    // A new company, its legal-person row, its client settings and its link:
    // a link to a partner that is no provider fails them all.
    for (const auto& [parceiro, aceito] : {std::pair{kCredenciada, false}, std::pair{kPrestador, true}}) {
        SCOPED_TRACE(parceiro);
        ClientDataSet pessoa, juridica, cliAd, vinculo;
        // The parameter -1 matches no person, so the four datasets open empty and serve only to
        // supply the fields for new rows.
        abreProvedor(pessoa, dm.DMCli_Parceiros, QStringLiteral("DspPar_Clientes"), {-1});
        abreProvedor(juridica, dm.DMCli_Parceiros, QStringLiteral("DspPess_Juridica"), {-1});
        abreProvedor(cliAd, dm.DMCli_Parceiros, QStringLiteral("DspCli_Ad"), {-1});
        abreProvedor(vinculo, dm.DMCli_Parceiros, QStringLiteral("DspCli_Parceiros"), {-1});
        linha(pessoa, {{"ID_Pessoa", kNova}, {"Nome", "Nova Empresa"}, {"Nro_Docto", "60111222000199"},
                       {"Cli_Parceiro", 1}, {"Status", 0}});
        linha(juridica, {{"ID_Pessoa", kNova}});
        linha(cliAd, {{"ID_Cliente", kNova}, {"Bloqueado", 1}});
        linha(vinculo, {{"ID_Cliente", kNova}, {"ID_Parceiro", parceiro}, {"Bloqueado", 1}});
        const QString recusa = aplicaComComando({&pessoa, &juridica, &cliAd, &vinculo}, QString());
        EXPECT_EQ(recusa.isEmpty(), aceito) << recusa.toStdString();
        // The expected count is 0 or 1 for the four tables alike: a partly saved company would
        // show up as a 1 in the refused round. Two loops are needed only because the key column is
        // named differently.
        for (const char* t : {"Pessoas", "Pess_Juridica"})
            EXPECT_EQ(linhas(QString::fromLatin1(t), QStringLiteral("ID_Pessoa = %1").arg(kNova)), aceito ? 1 : 0) << t;
        for (const char* t : {"Cli_AD", "Cli_Parceiros"})
            EXPECT_EQ(linhas(QString::fromLatin1(t), QStringLiteral("ID_Cliente = %1").arg(kNova)), aceito ? 1 : 0) << t;
    }
    // The partner's list finds it by its link.
    ClientDataSet lista;
    lista.SetRemoteServer(dm.DMCli_Parceiros);
    lista.SetProviderName(QStringLiteral("DspPar_Clientes"));
    // The same provider is given its own statement here. kEmpresa is a partner's client too but
    // has no row in Cli_Parceiros, so the join leaves kNova as the single record.
    lista.SetCommandText(QStringLiteral("SELECT P.*, CP.ID_Parceiro FROM Pessoas P JOIN Cli_Parceiros CP"
                                        " ON CP.ID_Cliente = P.ID_Pessoa WHERE CP.ID_Parceiro = %1")
                             .arg(kPrestador));
    lista.Open();
    EXPECT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), kNova);
}

TEST_F(ClientesParceiros, DeletingAnEnvironmentOrAPositionTakesWhatLiesUnderIt)
{
    estrutura();
    // These counts make the later zeros mean something: rows that were not there to begin with
    // would pass the deletion checks too.
    EXPECT_EQ(sob("Cli_ParRiscos", kAmbiente), 2);
    EXPECT_EQ(sob("Cli_ParExames", kAmbiente), 1);

    // The position of the second environment: its risk goes, the environment stays.
    ClientDataSet car;
    abreProvedor(car, dm.DMCli_Parceiros, QStringLiteral("DspCli_ParCargos"), {kEmpresa, kAmbiente2});
    ASSERT_EQ(car.RecordCount(), 1);
    car.Delete();
    ASSERT_EQ(aplicaComComando({&car}, QString()), QString());
    EXPECT_EQ(sob("Cli_ParRiscos", kAmbiente2), 0);
    EXPECT_EQ(sob("Cli_ParLotacoes", kAmbiente2), 1);

    // The first environment: its position, risks and exam go with it.
    ClientDataSet lot;
    abreProvedor(lot, dm.DMCli_Parceiros, QStringLiteral("DspCli_ParLotacoes"), {kEmpresa});
    // Delete() removes the current record and the list holds two environments, so the cursor must
    // be placed first. Above, the position list held a single row, as its RecordCount check made
    // sure.
    ASSERT_TRUE(lot.Locate(QStringLiteral("ID_Lotacao"), kAmbiente));
    lot.Delete();
    ASSERT_EQ(aplicaComComando({&lot}, QString()), QString());
    for (const char* t : {"Cli_ParLotacoes", "Cli_ParCargos", "Cli_ParRiscos", "Cli_ParExames"})
        EXPECT_EQ(sob(t, kAmbiente), 0) << t;
    EXPECT_EQ(sob("Cli_ParLotacoes", kAmbiente2), 1);
}

TEST_F(ClientesParceiros, TheStructureTakesOnlyTheCompanysOwnItemsOncePerScope)
{
    estrutura();
    // One row offered to one provider. parametros opens the dataset in its scope, and valores is
    // the new row without ID_Cliente, which the loop adds since it is the same in each case.
    struct Caso {
        const char* nome;
        const char* provedor;
        QVariantList parametros;
        QVariantMap valores;
        bool aceito;
    };
    const Caso casos[] = {
        {"an environment listed already", "DspCli_ParLotacoes", {kEmpresa}, {{"ID_Lotacao", kAmbiente}}, false},
        {"a work site, not an environment", "DspCli_ParLotacoes", {kEmpresa}, {{"ID_Lotacao", kPosto}}, false},
        {"another company's environment", "DspCli_ParLotacoes", {kEmpresa}, {{"ID_Lotacao", kAmbienteOutra}}, false},
        {"a position listed in this environment",
         "DspCli_ParCargos",
         {kEmpresa, kAmbiente},
         {{"ID_Lotacao", kAmbiente}, {"ID_Cargo", kCargo}},
         false},
        {"another position in this environment",
         "DspCli_ParCargos",
         {kEmpresa, kAmbiente},
         {{"ID_Lotacao", kAmbiente}, {"ID_Cargo", kCargo2}},
         true},
        {"another company's position",
         "DspCli_ParCargos",
         {kEmpresa, kAmbiente},
         {{"ID_Lotacao", kAmbiente}, {"ID_Cargo", kCargoOutra}},
         false},
        {"an agent listed for this position",
         "DspCli_ParRiscos",
         {kEmpresa, kAmbiente, kCargo},
         {{"ID_Lotacao", kAmbiente}, {"ID_Cargo", kCargo}, {"ID_Agente", agente(0)}},
         false},
        {"an exam listed for this position",
         "DspCli_ParExames",
         {kEmpresa, kAmbiente, kCargo},
         {{"ID_Lotacao", kAmbiente}, {"ID_Cargo", kCargo}, {"ID_Exame", kExame}},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new dataset for each case keeps a refused row from being sent again with the next one.
        // Only kCargo2 is accepted, and its row does not change the reason why the cases after it
        // are refused.
        ClientDataSet ds;
        abreProvedor(ds, dm.DMCli_Parceiros, QString::fromLatin1(c.provedor), c.parametros);
        QVariantMap valores = c.valores;
        valores.insert(QStringLiteral("ID_Cliente"), kEmpresa);
        linha(ds, valores);
        const QString recusa = aplicaComComando({&ds}, QString());
        EXPECT_EQ(recusa.isEmpty(), c.aceito) << recusa.toStdString();
    }
}

TEST_F(ClientesParceiros, TheStructureAnswersToTheModulesEditRightAndResourceOne)
{
    const int u = vemo::testing::TestServer::testUserId();
    struct Caso {
        int alterarModulo; // 0 allowed
        int consultarRecurso;
        int incluirRecurso;
        bool le;
        bool inclui;
    };
    // Read down the table: with nothing denied the user reads and includes; a denied module edit
    // right, or a denied include on the resource, still lets the list be read but stops the new
    // row; a denied consult on the resource stops the reading itself.
    const Caso casos[] = {
        {0, 0, 0, true, true},
        {1, 0, 0, true, false},
        {0, 0, 1, true, false},
        {0, 1, 1, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.alterarModulo) + std::to_string(c.consultarRecurso)
                     + std::to_string(c.incluirRecurso));
        // Without this the row accepted in the first case would make the later ones fail as
        // duplicates instead of for the missing right. The environment in Cli_Lotacoes stays, so
        // the row offered remains a valid one.
        sql(QStringLiteral("DELETE FROM Cli_ParLotacoes WHERE ID_Cliente = %1").arg(kEmpresa));
        limpaDireitos();
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(u));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                           " Incluir, Excluir) VALUES (%1, 1, 155, 0, 0, %2, 0, 0)")
                .arg(u)
                .arg(c.alterarModulo));
        sql(QStringLiteral("INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar,"
                           " Alterar, Incluir, Excluir) VALUES (%1, 1, 155, 1, 0, %2, 0, %3, 0)")
                .arg(u)
                .arg(c.consultarRecurso)
                .arg(c.incluirRecurso));
        // Reconnecting after the rights rows are written makes the case run in a session opened
        // under them.
        reconecta();
        ClientDataSet lot;
        bool leu = true;
        // A denied consult shows as an exception when the dataset is opened, while a denied
        // include comes back as text from aplicaComComando(). With no open dataset there is
        // nothing to append to, so the loop moves on.
        try {
            abreProvedor(lot, dm.DMCli_Parceiros, QStringLiteral("DspCli_ParLotacoes"), {kEmpresa});
        } catch (const Exception&) {
            leu = false;
        }
        EXPECT_EQ(leu, c.le);
        if (!leu)
            continue;
        linha(lot, {{"ID_Cliente", kEmpresa}, {"ID_Lotacao", kAmbiente}});
        const QString recusa = aplicaComComando({&lot}, QString());
        EXPECT_EQ(recusa.isEmpty(), c.inclui) << recusa.toStdString();
        // Looking for the word in the message tells a refusal for rights from one for any other
        // reason, such as a duplicate.
        if (!c.inclui)
            EXPECT_TRUE(recusa.contains(QStringLiteral("permissão"))) << recusa.toStdString();
        EXPECT_EQ(sob("Cli_ParLotacoes", kAmbiente), c.inclui ? 1 : 0);
    }
}

} // namespace
