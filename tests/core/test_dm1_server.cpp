// The shared data module against a real VemoServer: the rights check with its
// caches and the merge with the user's profiles, the rights and fixed
// refusals of the module datasets, applies with the module panel's owner
// data, a reconcile error reaching the application-wide handler, the
// reconnection, and the due-date reminders.

#include "NucleoTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UExcecoes.h"
#include "core/UFuncoes.h"
#include "core/UInformativo.h"
#include "core/UPermissao.h"
#include "platform/ui/Dialogs.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/ui/EventGuard.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "server/Modules.h"
#include "server/core/Registry.h"

#include <QDate>

using namespace vemo;
using namespace vemo::test;

namespace {

const QString kSemPermissao = fMsgSemPermissao();
const QString kCadastroBase = fMsgCadastroBase();
const QString kSoSupervisor = QStringLiteral(
    "Esta operação pode ser executada somente por um Supervisor Vemo®. Para mais informações, consulte Suporte "
    "Técnico.");

// Rights of the test users (0 grants):
//   31: menu 1 granted; module 1/7 may view only; menu 30 granted with edit
//       on 30/201 and 30/202; resource 1/24/1 edit and insert granted.
//       Member of profile 5 (active), which adds insert on 1/7, and of
//       profile 6 (deactivated), which would add delete on 1/7.
//   33: no rights row at all, and no profile: nothing is granted.
//   34: rows for menu 9 and its module 405 and resource only, so every other
//       key is missing from non-empty caches and refused.
void criaDireitos()
{
    static bool criados = false;
    if (criados)
        return;
    criados = true;
    QSqlDatabase db = vemo::testing::TestServer::shared().database();
    for (const char* sql : {
             "INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (31, 1, 0), (31, 30, 0)",
             "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
             " VALUES (31, 1, 7, 1, 0, 1, 1, 1), (31, 30, 201, 1, 0, 0, 1, 1), (31, 30, 202, 1, 0, 0, 1, 1),"
             " (31, 1, 24, 0, 0, 0, 0, 1)",
             "INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar, Alterar,"
             " Incluir, Excluir) VALUES (31, 1, 24, 1, 0, 0, 0, 0, 1)",
             "INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (34, 9, 0)",
             "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
             " VALUES (34, 9, 405, 0, 0, 0, 0, 0)",
             "INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar, Alterar,"
             " Incluir, Excluir) VALUES (34, 9, 405, 1, 0, 0, 0, 0, 0)",
             "INSERT INTO Vemo_Perfis (ID_Perfil, Descricao, Status) VALUES (5, 'Cadastro de EPI', 0),"
             " (6, 'Exclusão de EPI', 1)",
             "INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) VALUES (5, 31), (6, 31)",
             "INSERT INTO Vemo_PerfMenus (ID_Perfil, ID_Menu, CA) VALUES (5, 1, 0), (6, 1, 0)",
             "INSERT INTO Vemo_PerfModulos (ID_Perfil, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
             " VALUES (5, 1, 7, 1, 1, 1, 0, 1), (6, 1, 7, 1, 1, 1, 1, 0)",
         })
        execSql(db, QString::fromLatin1(sql));
}

class Direitos : public NucleoServidor {
protected:
    static void SetUpTestSuite()
    {
        NucleoServidor::SetUpTestSuite();
        criaDireitos();
    }

    bool pode(qint16 menu, qint16 modulo, qint16 recurso, qint16 nivel, qint16 operacao)
    {
        return fPermissao(menu, modulo, recurso, nivel, operacao, false, false);
    }
};

TEST_F(Direitos, ProfileRowsMergeWithTheUsersOwn)
{
    logado(31, 2);
    EXPECT_TRUE(pode(1, 7, 0, nivModulo, opConsultar));
    // The user's row refuses insert; the active profile grants it.
    EXPECT_TRUE(pode(1, 7, 0, nivModulo, opIncluir));
    // Only the deactivated profile grants delete.
    EXPECT_FALSE(pode(1, 7, 0, nivModulo, opExcluir));
    EXPECT_FALSE(pode(1, 7, 0, nivModulo, opAlterar));
    EXPECT_TRUE(pode(1, 0, 0, nivMenu, 0));
    EXPECT_TRUE(pode(1, 24, 1, nivRecurso, opIncluir));
    EXPECT_FALSE(pode(1, 24, 1, nivRecurso, opExcluir));
    EXPECT_EQ(log.count(), 0);
}

TEST_F(Direitos, KeyMissingFromTheCacheRefuses)
{
    logado(31, 2);
    // Module 8 of menu 1 and menu 2 were never given to user 31; asking for
    // them after a granted row must not read that row.
    ASSERT_TRUE(pode(1, 7, 0, nivModulo, opConsultar));
    EXPECT_FALSE(pode(1, 8, 0, nivModulo, opConsultar));
    EXPECT_FALSE(pode(2, 0, 0, nivMenu, 0));
    EXPECT_FALSE(pode(1, 24, 9, nivRecurso, opIncluir));
    logado(34, 2);
    EXPECT_TRUE(pode(9, 405, 0, nivModulo, opAcesso));
    EXPECT_FALSE(pode(1, 0, 0, nivMenu, 0));
    EXPECT_FALSE(pode(1, 7, 0, nivModulo, opConsultar));
    EXPECT_FALSE(pode(1, 24, 1, nivRecurso, opConsultar));
}

TEST_F(Direitos, UserWithoutAnyRightsRowIsRefusedEverything)
{
    logado(33, 2);
    EXPECT_FALSE(pode(1, 0, 0, nivMenu, 0));
    EXPECT_FALSE(pode(1, 7, 0, nivModulo, opExcluir));
    EXPECT_FALSE(pode(1, 24, 1, nivRecurso, opIncluir));
    EXPECT_FALSE(pode(4, 327, 0, nivModulo, opAcesso));
    EXPECT_TRUE(dm.CdsUsu_Menus->Active());
    EXPECT_EQ(dm.CdsUsu_Menus->RecordCount(), 0);
    EXPECT_EQ(log.count(), 0);
}

TEST_F(Direitos, SupervisorIsAllowedEverythingButTheCachesAreFilled)
{
    logado(3, 1);
    EXPECT_TRUE(fPermissao(2, 301, 14, nivRecurso, opAcesso, true, true));
    EXPECT_EQ(log.count(), 0);
    for (ClientDataSet* cache : {dm.CdsUsu_Menus, dm.CdsUsu_Modulos, dm.CdsUsu_Recursos}) {
        EXPECT_TRUE(cache->Active()) << cache->Name().toStdString();
        EXPECT_EQ(cache->Tag(), 3) << cache->Name().toStdString();
    }
}

TEST_F(Direitos, RefusalShowsTheMessageAndAbortsAsAsked)
{
    logado(31, 2);
    const QString falta = fMsgSemDireito(QStringLiteral("Cadastros"), QStringLiteral("EPI"), QStringLiteral("Alterar"));
    EXPECT_FALSE(fPermissao(1, 7, 0, nivModulo, opAlterar, true, false));
    EXPECT_EQ(log.texts(), QStringList{falta});
    log.clear();
    EXPECT_THROW(fPermissao(1, 7, 0, nivModulo, opAlterar, false, true), AbortException);
    EXPECT_EQ(log.count(), 0);
    EXPECT_THROW(fPermissao(1, 7, 0, nivModulo, opAlterar, true, true), AbortException);
    EXPECT_EQ(log.texts(), QStringList{falta});
}

// The refusal names the right missing as the rights editor shows it: the
// group's box when the group is refused, the module's box a resource rests
// on, the row's own box; an enable-box row's "Habilitar". A key the
// reference tables do not list keeps the plain refusal.
TEST_F(Direitos, TheRefusalNamesTheMenuRowAndBoxOfTheRightMissing)
{
    const struct {
        int usuario;
        qint16 menu, modulo, recurso, nivel, operacao;
        const char *sMenu, *sLinha, *sCaixa;
    } casos[] = {
        {33, 1, 0, 0, nivMenu, 0, "Cadastros", "Cadastros", "Habilitar"},
        {34, 4, 327, 0, nivModulo, opAcesso, "Atendimento", "Atendimento", "Habilitar"},
        {31, 1, 7, 0, nivModulo, opExcluir, "Cadastros", "EPI", "Excluir"},
        {31, 30, 203, 0, nivModulo, opAcesso, "Configurações do Vemo® q5", "Configurações Gerais", "Habilitar"},
        {34, 1, 24, 1, nivRecurso, opConsultar, "Cadastros", "Clientes - Empresas", "Consultar"},
        {31, 1, 24, 1, nivRecurso, opExcluir, "Cadastros", "Aba Comercial", "Excluir"},
        {31, 1, 24, 2, nivRecurso, opIncluir, "Cadastros", "Aba Financeiro", "Incluir"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1: %2/%3/%4").arg(c.usuario).arg(c.menu).arg(c.modulo).arg(c.recurso).toStdString());
        logado(c.usuario, 2);
        log.clear();
        EXPECT_FALSE(fPermissao(c.menu, c.modulo, c.recurso, c.nivel, c.operacao, true, false));
        EXPECT_EQ(log.texts(), QStringList{fMsgSemDireito(QString::fromUtf8(c.sMenu), QString::fromUtf8(c.sLinha),
                                                          QString::fromUtf8(c.sCaixa))});
    }
    logado(31, 2);
    log.clear();
    EXPECT_FALSE(fPermissao(77, 7, 0, nivModulo, opAlterar, true, false));
    EXPECT_EQ(log.texts(), QStringList{kSemPermissao});
}

TEST_F(Direitos, CachesAnswerFromMemoryUntilTheirTagsAreCleared)
{
    logado(31, 2);
    ASSERT_FALSE(pode(1, 7, 0, nivModulo, opAlterar));
    execSql(db(), QStringLiteral("UPDATE Usu_PerfModulos SET Alterar = 0 WHERE ID_Usuario = 31 AND ID_Modulo = 7"));
    // Changed on the server, not yet here.
    EXPECT_FALSE(pode(1, 7, 0, nivModulo, opAlterar));
    for (ClientDataSet* cache : {dm.CdsUsu_Menus, dm.CdsUsu_Modulos, dm.CdsUsu_Recursos})
        cache->SetTag(0);
    EXPECT_TRUE(pode(1, 7, 0, nivModulo, opAlterar));
    execSql(db(), QStringLiteral("UPDATE Usu_PerfModulos SET Alterar = 1 WHERE ID_Usuario = 31 AND ID_Modulo = 7"));
    // Another user's check fills the caches again.
    logado(34, 2);
    EXPECT_FALSE(pode(1, 7, 0, nivModulo, opConsultar));
    logado(31, 2);
    EXPECT_FALSE(pode(1, 7, 0, nivModulo, opAlterar));
}

// --- Module datasets ------------------------------------------------------------------------

// Opens a module dataset on one local row, so its handlers run without its
// provider.
void abreLocal(ClientDataSet* ds)
{
    DataPacket p;
    p.fields = {FieldDef{"ID", FieldType::Integer}, FieldDef{"Descricao", FieldType::String, 50}};
    p.rows = {{1, QStringLiteral("Primeiro")}};
    ds->SetData(p);
}

const QString kPermitido; // an empty text: the operation starts

struct OperacaoCase {
    const char* name;
    ClientDataSet* TDM1::*cds;
    int usuario;
    int tipo;
    // The refusal's text of insert, edit and delete; empty: allowed.
    QString insere, altera, exclui;
};

class Operacoes : public Direitos, public ::testing::WithParamInterface<OperacaoCase> { };

TEST_P(Operacoes, InsertEditAndDeletePassTheDatasetsRule)
{
    const OperacaoCase& c = GetParam();
    ClientDataSet* ds = dm.*c.cds;
    abreLocal(ds);
    logado(c.usuario, c.tipo);
    const struct {
        const char* nome;
        QString recusa;
        std::function<void()> faz;
        DataSetState estado;
    } casos[] = {
        {"insert", c.insere, [&] { ds->Insert(); }, DataSetState::Insert},
        {"edit", c.altera, [&] { ds->Edit(); }, DataSetState::Edit},
        {"delete", c.exclui, [&] { ds->Delete(); }, DataSetState::Browse},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        log.clear();
        Guard(caso.faz);
        if (caso.recusa.isEmpty()) {
            EXPECT_EQ(log.count(), 0);
            EXPECT_EQ(ds->State(), caso.estado);
        } else {
            EXPECT_EQ(log.texts(), QStringList{caso.recusa});
            EXPECT_EQ(ds->State(), DataSetState::Browse);
            EXPECT_EQ(ds->RecordCount(), 1);
            EXPECT_EQ(ds->FieldByName(QStringLiteral("Descricao"))->AsString(), QStringLiteral("Primeiro"));
        }
        if (ds->IsEditing())
            ds->Cancel();
        ds->CancelUpdates();
    }
}

const QString& P = kPermitido;

// The refusal naming the right missing (fMsgSemDireito).
QString falta(const char* sMenu, const char* sLinha, const char* sCaixa)
{
    return fMsgSemDireito(QString::fromUtf8(sMenu), QString::fromUtf8(sLinha), QString::fromUtf8(sCaixa));
}
const QString kSemCadastros = falta("Cadastros", "Cadastros", "Habilitar");

INSTANTIATE_TEST_SUITE_P(
    Modulos, Operacoes,
    ::testing::Values(
        // Group 1, module 7: view only, insert through the profile.
        OperacaoCase{"RightsOfTheMenuGroup", &TDM1::CdsEPI, 31, 2, P, falta("Cadastros", "EPI", "Alterar"),
                     falta("Cadastros", "EPI", "Excluir")},
        OperacaoCase{"SupervisorPassesTheRights", &TDM1::CdsEPI, 3, 1, P, P, P},
        OperacaoCase{"UserWithoutTheModulesRows", &TDM1::CdsEPI, 34, 2, kSemCadastros, kSemCadastros, kSemCadastros},
        OperacaoCase{"UserWithoutAnyRightsRow", &TDM1::CdsEPI, 33, 2, kSemCadastros, kSemCadastros, kSemCadastros},
        // Tag 0: edit asks no right.
        OperacaoCase{"EditOfTagZeroAsksNothing", &TDM1::CdsProdutos, 34, 2, kSemCadastros, P, kSemCadastros},
        OperacaoCase{"DatasetWithoutChecks", &TDM1::CdsMunicipios, 34, 2, P, P, P},
        OperacaoCase{"Cid10RefusesEveryChangeEvenToASupervisor", &TDM1::CdsCID10, 3, 1, kCadastroBase, kCadastroBase,
                     kCadastroBase},
        OperacaoCase{"LegalFrameworksInsertAndDeleteOnlyForTheMaintenanceUser", &TDM1::CdsEnq_Legais, 3, 1,
                     kCadastroBase, P, kCadastroBase},
        OperacaoCase{"LegalFrameworksEditFollowsTheRights", &TDM1::CdsEnq_Legais, 34, 2, kCadastroBase,
                     kSemCadastros, kCadastroBase},
        OperacaoCase{"MaintenanceUserMaintainsLegalFrameworks", &TDM1::CdsEnq_Legais, kID_UsuarioManutencao, 1, P, P,
                     P},
        OperacaoCase{"UsersInsertOnlyBySupervisorEditByRights", &TDM1::CdsUsuarios, 31, 2, kSoSupervisor, P,
                     falta("Configurações do Vemo® q5", "Usuários", "Excluir")},
        OperacaoCase{"ProfilesInsertOnlyBySupervisorEditByRights", &TDM1::CdsVemo_Perfis, 31, 2, kSoSupervisor, P,
                     falta("Configurações do Vemo® q5", "Perfis de Usuários", "Excluir")},
        OperacaoCase{"SupervisorInsertsUsers", &TDM1::CdsUsuarios, 3, 1, P, P, P}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Direitos, AppointmentsAskOnlyWhileTheirTagIsPositive)
{
    logado(34, 2);
    abreLocal(dm.CdsCompromissos);
    Guard([&] { dm.CdsCompromissos->Insert(); });
    EXPECT_EQ(dm.CdsCompromissos->State(), DataSetState::Insert);
    dm.CdsCompromissos->Cancel();
    dm.CdsCompromissos->SetTag(1);
    Guard([&] { dm.CdsCompromissos->Insert(); });
    EXPECT_EQ(dm.CdsCompromissos->State(), DataSetState::Browse);
    EXPECT_EQ(log.texts(), QStringList{falta("Comercial", "Comercial", "Habilitar")});
}

// --- Applies --------------------------------------------------------------------------------

class Aplicacao : public NucleoServidor { };

TEST_F(Aplicacao, ApplyWithTheModulePanelsHintAsOwnerData)
{
    logado(3, 1);
    dm.pSetDMEmpresas(QStringLiteral("ID_Pessoa = 50"));
    dm.CdsEmpresas->Open();
    ASSERT_EQ(dm.CdsEmpresas->RecordCount(), 1);
    dm.CdsEmpresas->Edit();
    dm.CdsEmpresas->FieldByName(QStringLiteral("Fantasia"))->SetAsString(QStringLiteral("Norte II"));
    dm.CdsEmpresas->Post();
    mainWindowState().CpgModulos.Hint = QStringLiteral("E;50;");
    EXPECT_EQ(dm.CdsEmpresas->ApplyUpdates(0), 0);
    mainWindowState().CpgModulos.Hint.clear();
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Fantasia FROM Pessoas WHERE ID_Pessoa = 50")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Norte II"));
    execSql(db(), QStringLiteral("UPDATE Pessoas SET Fantasia = 'Norte' WHERE ID_Pessoa = 50"));
}

TEST_F(Aplicacao, ReconcileErrorReachesTheHandlerWithTheServersMessage)
{
    logado(3, 1);
    dm.pSetDMEmpresas(QStringLiteral("ID_Pessoa = 50"));
    dm.CdsEmpresas->Open();
    // A second company with the key of the first.
    dm.CdsEmpresas->Append();
    dm.CdsEmpresas->FieldByName(QStringLiteral("ID_Pessoa"))->SetAsInteger(50);
    dm.CdsEmpresas->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Duplicada"));
    dm.CdsEmpresas->Post();
    Guard([&] { dm.CdsEmpresas->ApplyUpdates(0); });
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().title, QStringLiteral("Atenção !"));
    EXPECT_TRUE(log.last().text.startsWith(QStringLiteral("Registro Duplicado\r\n\"PK_PESSOAS\" NA TABELA")))
        << log.last().text.toStdString();
    EXPECT_EQ(dm.CdsEmpresas->ChangeCount(), 1);
}

TEST_F(Aplicacao, EmptyRequiredColumnReachesTheHandlerAsTheFieldsMessage)
{
    logado(3, 1);
    dm.pSetDMEmpresas(QStringLiteral("ID_Pessoa = 50"));
    dm.CdsEmpresas->Open();
    dm.CdsEmpresas->Edit();
    dm.CdsEmpresas->FieldByName(QStringLiteral("Status"))->Clear();
    dm.CdsEmpresas->Post();
    Guard([&] { dm.CdsEmpresas->ApplyUpdates(0); });
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().text.toLower(), QStringLiteral("campo status deve ser preenchido."));
}

// --- Reconnection ---------------------------------------------------------------------------

class Reconexao : public NucleoServidor {
protected:
    static void SetUpTestSuite()
    {
        NucleoServidor::SetUpTestSuite();
        criaDireitos();
    }

    AcoesAplicacao anteriores = acoesAplicacao();
    QList<int> lembretes;
    int fechouForms = 0;
    int terminou = 0;

    void SetUp() override
    {
        NucleoServidor::SetUp();
        acoesAplicacao().SetTagLembretes = [this](int tag) { lembretes << tag; };
        acoesAplicacao().Termina = [this] { ++terminou; };
        const auto fechaForms = anteriores.pFechaForms;
        acoesAplicacao().pFechaForms = [this, fechaForms] {
            ++fechouForms;
            fechaForms();
        };
    }
    void TearDown() override { acoesAplicacao() = anteriores; }
};

const QString kPergunta = QStringLiteral("Falha na conexão com o servidor. Deseja tentar conectar novamente?");

TEST_F(Reconexao, LostConnectionComesBackOnTheSecondTry)
{
    vemo::testing::TestServer& server = vemo::testing::TestServer::shared();
    logado(31, 2);
    TFrmInformativo aberto;
    aberto.show();

    // The answers: yes, then (the server is still down) yes again after it
    // came back on the same port.
    QStringList perguntas;
    const quint16 porta = server.port();
    const auto anterior = SetMessageResponder([&](const MessageRequest& r) {
        perguntas << r.text;
        if (perguntas.size() == 2) {
            try {
                server.start({QStringLiteral("--port"), QString::number(porta)});
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the server did not come back on port " << porta << ": " << e.what();
            }
        }
        return int(mbYes);
    });
    const QString endereco = server.host() + u':' + QString::number(server.port());
    server.stop();
    Guard([&] { pRetornaDataSetServer(dm.CdsTmp, QStringLiteral("SELECT 1 AS Um")); });
    SetMessageResponder(anterior);

    ASSERT_EQ(perguntas.size(), 2);
    EXPECT_EQ(perguntas[0], kPergunta);
    EXPECT_EQ(perguntas[1], QStringLiteral("Falha na conexão com o servidor do prestador ") + endereco
                                + QStringLiteral(". Deseja tentar conectar novamente?"));
    EXPECT_TRUE(dm.SQLConn->Connected());
    EXPECT_EQ(lembretes, QList<int>{0});
    EXPECT_EQ(fechouForms, 1);
    EXPECT_FALSE(aberto.isVisible());
    EXPECT_EQ(terminou, 0);
    // The session works again, for the same logged user: the new connection
    // took the login session up without the password being typed again.
    EXPECT_TRUE(server.output().contains(QStringLiteral("taken up by a new connection")));
    pRetornaDataSetServer(dm.CdsTmp, QStringLiteral("SELECT 1 AS Um"));
    EXPECT_EQ(dm.CdsTmp->FieldByName(QStringLiteral("Um"))->AsInteger(), 1);
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), 31);
    EXPECT_TRUE(fPermissao(1, 7, 0, nivModulo, opConsultar, false, false));
}

TEST_F(Reconexao, NoToTheFirstQuestionEndsTheProgram)
{
    DataPacket p;
    p.fields = {FieldDef{"A", FieldType::Integer}};
    p.rows = {{1}};
    dm.CdsTmp->SetData(p);
    log.answer(mbNo);
    dm.ApplicationEventsException(std::make_exception_ptr(DatabaseError(QStringLiteral("Read error: peer closed"))));
    EXPECT_EQ(log.texts(), QStringList{kPergunta});
    EXPECT_FALSE(dm.SQLConn->Connected());
    EXPECT_FALSE(dm.CdsTmp->Active());
    EXPECT_EQ(terminou, 1);
    EXPECT_EQ(fechouForms, 0);
}

// A login session the server ended (logged out elsewhere, expired, the user
// deactivated) cannot be taken up: no question about trying again, the
// server's message, and the program ends.
TEST_F(Reconexao, EndedLoginSessionEndsTheProgramWithoutAskingAgain)
{
    QSqlQuery fim(db());
    ASSERT_TRUE(fim.exec(QStringLiteral("DELETE FROM Usu_Sessoes")));
    log.answer(mbYes);
    dm.ApplicationEventsException(std::make_exception_ptr(DatabaseError(QStringLiteral("Read error: peer closed"))));
    EXPECT_EQ(log.texts(), (QStringList{kPergunta, remote::kSessionEnded}));
    EXPECT_FALSE(dm.SQLConn->Connected());
    EXPECT_EQ(terminou, 1);
    EXPECT_EQ(fechouForms, 0);
}

TEST_F(Reconexao, SocketErrorSuspendsTheRemindersFirst)
{
    log.answer(mbYes);
    dm.ApplicationEventsException(
        std::make_exception_ptr(DatabaseError(QStringLiteral("Windows socket error: conexão reiniciada (10054)"))));
    // Suspended, then resumed after the server answered again at once.
    EXPECT_EQ(lembretes, (QList<int>{1, 0}));
    EXPECT_TRUE(dm.SQLConn->Connected());
}

// A server that refuses the connection (it has no place left for this
// computer) says why, and the question carries its reason.
TEST_F(Reconexao, ARefusingServersReasonIsShownInTheQuestion)
{
    vemo::testing::TestServer cheio;
    ASSERT_NO_THROW(cheio.start({QStringLiteral("--max-connections-per-address"), QStringLiteral("1")}));
    remote::RemoteConnection ocupante;
    ocupante.SetHostName(cheio.host());
    ocupante.SetPort(cheio.port());
    ocupante.SetDSAuthenticationUser(cheio.user());
    ocupante.SetDSAuthenticationPassword(cheio.password());
    ASSERT_NO_THROW(ocupante.Open());
    dm.SQLConn->SetPort(cheio.port());

    log.answer(mbYes);
    log.answer(mbNo);
    dm.ApplicationEventsException(std::make_exception_ptr(DatabaseError(QStringLiteral("Read error: peer closed"))));
    ASSERT_EQ(log.count(), 2);
    EXPECT_EQ(log.texts()[1], QStringLiteral("Falha na conexão com o servidor do prestador ") + cheio.host() + u':'
                                  + QString::number(cheio.port())
                                  + QStringLiteral(".\rConexão recusada: este computador já tem o número máximo de "
                                                   "conexões com o servidor (1).\rDeseja tentar conectar novamente?"));
    EXPECT_FALSE(dm.SQLConn->Connected());
    EXPECT_EQ(terminou, 1);
}

// The server checks a provider's applies against the module of the program's
// dataset on that provider (its Tag), as the dataset's own handlers do.
TEST(ModulosDosProvedores, EveryCheckedProviderNamesTheModuleOfTheProgramsDataset)
{
    server::Registry registry;
    server::registerAll(registry);
    TDM1 dm;
    int conferidos = 0;
    for (const QString& classe : registry.classNames()) {
        for (const server::ProviderDef& p : registry.findClass(classe)->providers) {
            if (p.modules.isEmpty() || !p.checkRights)
                continue;
            for (const ClientDataSet* cds : dm.findChildren<ClientDataSet*>()) {
                const auto* remoto = dynamic_cast<const RemoteProviderConnection*>(cds->RemoteServer());
                // Lookup caches (no Tag) share the providers of the modules.
                if (cds->ProviderName() != p.name || !remoto || remoto->ServerClassName() != classe || cds->Tag() == 0)
                    continue;
                ++conferidos;
                const bool mesmo = p.modules.contains(cds->Tag());
                EXPECT_TRUE(mesmo) << p.name.toStdString() << " and " << cds->Name().toStdString();
            }
        }
    }
    EXPECT_GE(conferidos, 9);
}

// --- Due-date reminders ---------------------------------------------------------------------

class Lembretes : public NucleoServidor {
protected:
    static void SetUpTestSuite()
    {
        NucleoServidor::SetUpTestSuite();
        QSqlDatabase d = db();
        execSql(d, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (60, 'Cliente Alfa', 1),"
                                  " (61, 'Cliente Beta', 1)"));
        execSql(d, QStringLiteral(
            "INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Dta_FinContrato, Status) VALUES"
            " (70, 60, 1, CURRENT_DATE + 10, 0), (71, 60, 1, CURRENT_DATE + 40, 0),"
            " (72, 61, 1, CURRENT_DATE - 5, 1), (73, 61, 50, CURRENT_DATE + 5, 0)"));
    }

    QStringList lista(int empresa, int cliente, int usuario)
    {
        ClientDataSet cds;
        pExecLembretes(&cds, empresa, cliente, usuario);
        QStringList linhas;
        for (cds.First(); !cds.Eof(); cds.Next())
            linhas << cds.FieldByName(QStringLiteral("Dsc_Lembrete"))->AsString() + u'|'
                          + cds.FieldByName(QStringLiteral("Dta_Lembrete"))->AsDate().toString(Qt::ISODate) + u'|'
                          + cds.FieldByName(QStringLiteral("Nome_Cliente"))->AsString();
        return linhas;
    }

    static QString linha(int contrato, int dias, const char* cliente)
    {
        return QStringLiteral("Vencimento do Contrato Comercial Nº %1|%2|%3")
            .arg(contrato)
            .arg(QDate::currentDate().addDays(dias).toString(Qt::ISODate), QString::fromUtf8(cliente));
    }
};

TEST_F(Lembretes, ContractsDueWithinTheNoticeOfTheCompany)
{
    EXPECT_EQ(lista(1, 0, 41), QStringList{linha(70, 10, "Cliente Alfa")});
    EXPECT_EQ(lista(50, 0, 41), QStringList{linha(73, 5, "Cliente Beta")});
    EXPECT_EQ(lista(1, 61, 41), QStringList{});
    // The user who did not ask for them.
    EXPECT_EQ(lista(1, 0, 42), QStringList{});
}

TEST_F(Lembretes, CancelledContractsOnlyWhenTheSettingsIncludeThem)
{
    execSql(db(), QStringLiteral("UPDATE Vemo_Cfg SET Lemb_CliInativos = 0, Contratos_DiasAnt = 45"));
    const QStringList todos = lista(1, 0, 41);
    const QStringList beta = lista(1, 61, 41);
    execSql(db(), QStringLiteral("UPDATE Vemo_Cfg SET Lemb_CliInativos = 1, Contratos_DiasAnt = 30"));
    EXPECT_EQ(todos, (QStringList{linha(72, -5, "Cliente Beta"), linha(70, 10, "Cliente Alfa"),
                                  linha(71, 40, "Cliente Alfa")}));
    EXPECT_EQ(beta, QStringList{linha(72, -5, "Cliente Beta")});
}

} // namespace
