// The work-accident notice against a real server: a new notice saved with
// its place, attendance, two body parts and a causing agent in one
// transaction (nothing of it kept when one row fails), the items of a
// refused save and the inputs the combos open.

#include "../config/CadastrosTestSupport.h"

#include "employees/Funcionarios.h"
#include "employees/UAfastamentoRegras.h"
#include "employees/UCAT.h"
#include "employees/UCadFuncionarios.h"

#include "core/MainWindowState.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <QScopeGuard>
#include <QTest>
#include <QTabWidget>
#include <QTimeEdit>

using namespace vemo;
using namespace vemo::test;

namespace {

// These ids are written into the SQL of the tests and into their cleanup. The catalogue ids may
// repeat the same number because each belongs to a different table.
constexpr int kCliente = 950001;
constexpr int kFuncionario = 950002;
constexpr int kAcidente = 9501;  // CodAcidTrab
constexpr int kSituacao = 9501;  // SitGeradora
constexpr int kParte1 = 9501;    // ParteAtiginda
constexpr int kParte2 = 9502;
constexpr int kAgente = 9501;    // AgenteCausador

// Gives each test a client with one employee, the catalogue rows a notice refers to, and a company
// and client that both report. The helpers open the form on that employee's list and fill it,
// leaving each test to state only what differs.
class CAT : public CadastrosServidor {
protected:
    // The forms are registered once for the whole suite, after the base class has done its own
    // setup.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        employees::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Cleaning happens before the test and not after it, so rows left by an interrupted run do
        // no harm. Rows that name the client go first and the two Pessoas rows last, since the
        // others refer to them.
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM CAT WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2)").arg(kCliente).arg(kFuncionario));
        // Client and employee are both rows of Pessoas, told apart by the Cliente and Funcionario
        // columns.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente CAT', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, 'Acidentado', 1, 0)")
                .arg(kFuncionario));
        // The employee belongs to the client through this row; the Pessoas row alone does not link
        // them.
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Status,"
                           " ID_Ocupacao) VALUES (%1, %2, 1, 0, 1)")
                .arg(kCliente)
                .arg(kFuncionario));
        // Zero means the client reports. The test of the reported flag turns it to 1 to get the
        // opposite case.
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, eSocial) VALUES (%1, 0)").arg(kCliente));
        // The kinds of accident ship empty (no public file): the test's own.
        sql(QStringLiteral("INSERT INTO CodAcidTrab (ID_CodAcidTrab, tpAcid, Descricao) VALUES (%1, '1.0.01',"
                           " 'Típico') ON CONFLICT DO NOTHING")
                .arg(kAcidente));
        // The catalogue rows are not deleted at the start, so ON CONFLICT DO NOTHING lets the next
        // test find them already there.
        sql(QStringLiteral("INSERT INTO SitGeradora (ID_SitGeradora, codSitGeradora, Descricao) VALUES (%1,"
                           " '200099999', 'Situação de teste') ON CONFLICT DO NOTHING")
                .arg(kSituacao));
        sql(QStringLiteral("INSERT INTO ParteAtiginda (ID_ParteAtingida, codParteAting, Descricao) VALUES"
                           " (%1, '999000001', 'Mão de teste'), (%2, '999000002', 'Pé de teste') ON CONFLICT DO NOTHING")
                .arg(kParte1)
                .arg(kParte2));
        sql(QStringLiteral("INSERT INTO AgenteCausador (ID_AgenteCausador, codAgntCausador, Descricao,"
                           " tpAgenteCausador) VALUES (%1, '399999999', 'Agente de teste', 1) ON CONFLICT DO NOTHING")
                .arg(kAgente));
        // The logged user is the session's (the server stamps the creator).
        logado(vemo::testing::TestServer::testUserId(), 2);
        // The company reports to eSocial.
        DataPacket cfg;
        // gerEveSocial gets 0, which again means reporting. With the client's own 0 a new notice
        // starts with eSocial 0.
        cfg.fields = {FieldDef{"gerEveSocial", FieldType::SmallInt}, FieldDef{"Pesq_CEP", FieldType::SmallInt}};
        cfg.rows = {{0, 1}};
        dm.CdsCfgConn->SetData(cfg);
        // The settings dataset is shared and may hold a client loaded by an earlier test. It is
        // closed and its Tag, which names the client it holds, goes back to 0 so the form cannot
        // start from stale settings.
        dm.CdsCli_Cfg->Close();
        dm.CdsCli_Cfg->SetTag(0);
    }

    // The employee's notices, as the employee record lists them.
    ClientDataSet* lista()
    {
        // The dataset is the shared one of the data module, so it is closed before its parameters
        // change and opened again to read the rows from the server.
        ClientDataSet* cat = dm.CdsCAT;
        cat->Close();
        pCamposModulo(cat);
        if (cat->params().isEmpty())
            cat->FetchParams();
        // Parameters are filled by position, client first and employee second, so this depends on
        // their order in the query.
        cat->params()[0].value = kCliente;
        cat->params()[1].value = kFuncionario;
        cat->Open();
        return cat;
    }

    // Shows the notice as the employee record does; fn sees it while shown.
    int mostra(bool bNova, const std::function<void(TFrmCAT&)>& fn)
    {
        // A new notice is appended to the list before the form is built, so the form finds the
        // dataset already on the row it is to edit.
        ClientDataSet* cat = lista();
        if (bNova)
            cat->Append();
        // The form lives only inside this function. A test must read what it needs from the form
        // within fn and carry it out in a captured variable, as the tests do with the id.
        TFrmCAT f;
        f.Contexto.cliente = kCliente;
        f.Contexto.funcionario = kFuncionario;
        f.Contexto.ocupacao = 1;
        f.Contexto.nomeCliente = QStringLiteral("Cliente CAT");
        f.Contexto.nomeFuncionario = QStringLiteral("Acidentado");
        // Shown with show() and not run modally, so control comes straight back and fn can work on
        // the open form.
        f.show();
        fn(f);
        // A test whose save was refused leaves the form open. It is cancelled here, with a yes
        // queued for a question the cancelling may ask, so the test does not stop at a dialog.
        if (f.isVisible()) {
            log.answer(mbYes);
            f.BtnCancelar->click();
        }
        return f.result();
    }

    // Fills what a notice needs besides its lists.
    static void preenche(TFrmCAT& f)
    {
        // The values meet the items a refused save lists, except the body part and the agent,
        // which each test adds itself. That way a test can choose which of those rows is wrong.
        ClientDataSet* c = f.Cadastro();
        c->FieldByName(QStringLiteral("Dta_Emissao"))->SetValue(QDate::currentDate());
        c->FieldByName(QStringLiteral("dtAcid"))->SetValue(QDate::currentDate().addDays(-1));
        // The time goes in through its control, as a user would enter it, and not through the
        // field. The save must therefore carry it from the control to hrAcid.
        f.TmehrAcid->setTime(QTime(8, 30));
        c->FieldByName(QStringLiteral("ID_CodAcidTrab"))->SetAsInteger(kAcidente);
        c->FieldByName(QStringLiteral("ID_SitGeradora"))->SetAsInteger(kSituacao);
        // Hours worked are stored as hour and minute digits, so 230 is 02:30 and not 230 minutes.
        c->FieldByName(QStringLiteral("hrsTrabAntesAcid"))->SetAsInteger(230);
        ClientDataSet* l = f.CdsCAT_Ad;
        l->FieldByName(QStringLiteral("Tipo_End"))->SetAsString(QStringLiteral("R"));
        // This street name also serves as a marker: tests find the place row by it when they have
        // no notice id to search with.
        l->FieldByName(QStringLiteral("dscLograd"))->SetAsString(QStringLiteral("das Oficinas"));
        l->FieldByName(QStringLiteral("nrLograd"))->SetAsString(QStringLiteral("100"));
    }

    // Adds a row to one of the form's lists without going through the search. campo names the id
    // column, since body parts and agents use different ones. With lado left at -1 the side is not
    // touched.
    static void adiciona(ClientDataSet* lista, const char* campo, int id, int lado = -1)
    {
        lista->Append();
        // The notice has no id of its own until it is saved, so its rows carry 0 meanwhile. The
        // stored rows are later looked for under the real id, which shows that the save replaced
        // it.
        lista->FieldByName(QStringLiteral("ID_CAT"))->SetAsInteger(0);
        lista->FieldByName(QString::fromLatin1(campo))->SetAsInteger(id);
        if (lado >= 0)
            lista->FieldByName(QStringLiteral("lateralidade"))->SetAsInteger(lado);
        lista->Post();
    }

    // Read after the OK button is clicked, this gives the id that the save brought back into the
    // form's dataset.
    static int idDe(TFrmCAT& f) { return fInteiroCampo(f.Cadastro(), "ID_CAT"); }
};

TEST_F(CAT, ANewNoticeIsStoredWithItsPlaceAttendanceBodyPartsAndAgentInOneSave)
{
    int id = 0;
    const int r = mostra(true, [&](TFrmCAT& f) {
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
        // A notice not yet saved has no event to list, so the event tab stays hidden until it is
        // opened again.
        EXPECT_FALSE(f.PgcCAT->isTabVisible(f.PgcCAT->indexOf(f.TabShtEvento)));
        // The last argument is the opposite of the value expected, so it cannot make the check
        // pass by itself.
        EXPECT_EQ(fInteiroCampo(f.Cadastro(), "eSocial", 1), 0) << "company and client report to eSocial";
        preenche(f);
        // One body part gets a side and the other none, to see both cases in the stored rows.
        adiciona(f.CdsCAT_ParteAtiginda, "ID_ParteAtingida", kParte1, 1);
        adiciona(f.CdsCAT_ParteAtiginda, "ID_ParteAtingida", kParte2);
        f.PgcListas->setCurrentWidget(f.TabShtAgentes); // the agents load with their tab
        adiciona(f.CdsCAT_AgenteCausador, "ID_AgenteCausador", kAgente);
        // Emptied just before the save, so that the messages printed on failure are those of the
        // save alone.
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
        id = idDe(f);
    });
    EXPECT_EQ(r, int(mrOk));
    // Without an id every query below would search for nothing, so the test stops here.
    ASSERT_GT(id, 0);
    const QString onde = QStringLiteral("ID_CAT = %1").arg(id);
    // concat_ws leaves out nulls, so a column that was not stored shortens the text and fails the
    // comparison. tpCat 1 and Status 0 are not set by the test; they come with the new notice.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', ID_Cliente, ID_Funcionario, tpCat, hrAcid,"
                                      " hrsTrabAntesAcid, eSocial, Status) FROM CAT WHERE ") + onde)
                  .toString(),
              QStringLiteral("%1|%2|1|08:30:00|230|0|0").arg(kCliente).arg(kFuncionario));
    EXPECT_EQ(linhas(QStringLiteral("CAT_Ad"), onde + QStringLiteral(" AND dscLograd = 'das Oficinas'")), 1);
    // Nothing was typed about the attendance, yet its row is stored along with the notice.
    EXPECT_EQ(linhas(QStringLiteral("CAT_Atestado"), onde), 1);
    // Yields "9501:1,9502:0": the part added without a side is stored as 0. A null side would make
    // its whole entry null, and string_agg would drop it from the text.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_ParteAtingida || ':' || lateralidade, ','"
                                      " ORDER BY ID_ParteAtingida) FROM CAT_ParteAtiginda WHERE ") + onde)
                  .toString(),
              QStringLiteral("%1:1,%2:0").arg(kParte1).arg(kParte2));
    EXPECT_EQ(linhas(QStringLiteral("CAT_AgenteCausador"), onde), 1);

    // The first save carried the event command: one S-2210 row, linked.
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"),
                     QStringLiteral("codEvento = 2210 AND tpOperacao = 1 AND Status = 1 AND ID_Registro = %1"
                                    " AND ID_Cliente = %2 AND ID_Funcionario = %3")
                         .arg(id)
                         .arg(kCliente)
                         .arg(kFuncionario)),
              1);
    // The link is checked in both directions: the event names the notice in ID_Registro, and the
    // notice names the event in ID_EvS2210.
    const int evento = valorSql(QStringLiteral("SELECT ID_EvS2210 FROM CAT WHERE ") + onde).toInt();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Registro FROM eSocial_Eventos WHERE ID_EveSocial = %1").arg(evento))
                  .toInt(),
              id);

    // Opened again: a stored notice, its names from the catalogues, its event
    // tab listing the S-2210 row; a changed side and CNES are saved and no
    // second command goes.
    lista()->Locate(QStringLiteral("ID_CAT"), id);
    mostra(false, [&](TFrmCAT& f) {
        EXPECT_FALSE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
        EXPECT_EQ(f.CdsCAT_ParteAtiginda->RecordCount(), 2);
        EXPECT_EQ(f.CdsDetalhes->FieldByName(QStringLiteral("Dsc_CodAcidTrab"))->AsString(), QStringLiteral("Típico"));
        EXPECT_EQ(f.TmehrAcid->time(), QTime(8, 30));
        ASSERT_TRUE(f.PgcCAT->isTabVisible(f.PgcCAT->indexOf(f.TabShtEvento)));
        f.PgcCAT->setCurrentWidget(f.TabShtEvento);
        EXPECT_EQ(dm.CdseSocial_Eventos->RecordCount(), 1);
        EXPECT_TRUE(f.BtnEdEvento->isEnabled());
        // Neither this row nor the notice is posted after its change. The OK button has to take in
        // rows still being edited, or the new side and code would be lost.
        f.CdsCAT_ParteAtiginda->First();
        f.CdsCAT_ParteAtiginda->Edit();
        f.CdsCAT_ParteAtiginda->FieldByName(QStringLiteral("lateralidade"))->SetAsInteger(3);
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("codCNES"))->SetAsString(QStringLiteral("1234567"));
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    // Counted over the client and not over the notice, so a second event would show whatever
    // record it named.
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT codCNES FROM CAT WHERE ") + onde).toString(), QStringLiteral("1234567"));
    // Exactly one row may have side 3, since only the first body part was changed.
    EXPECT_EQ(linhas(QStringLiteral("CAT_ParteAtiginda"), onde + QStringLiteral(" AND lateralidade = 3")), 1);
}

TEST_F(CAT, BodyPartsArePickedInTheSearchOfTheActiveOnesAndARowHeldIsNotAddedTwice)
{
    // Its description also contains "de teste", so the text searched for would match it; only its
    // Status of 1 can keep it out.
    sql(QStringLiteral("INSERT INTO ParteAtiginda (ID_ParteAtingida, codParteAting, Descricao, Status) VALUES"
                       " (9503, '999000003', 'Braço de teste inativo', 1) ON CONFLICT DO NOTHING"));
    // The search reaches the body parts with the view right of the absence causes (module 135);
    // the notices are module 322. The rows go away with the test.
    const int usuario = vemo::testing::TestServer::testUserId();
    // Created before the rights are inserted, so they are removed however the test ends. Logging
    // in again afterwards keeps the session from holding rights whose rows are gone.
    const auto semDireitos = qScopeGuard([this, usuario] {
        sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
        sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
        logado(usuario, 2);
    });
    // Menus 1 and 4 are entered as well as the modules under them, because the profile is kept at
    // both levels.
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0), (%1, 4, 0)"
                       " ON CONFLICT DO NOTHING")
            .arg(usuario));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (%1, 1, 135, 0, 0, 0, 0, 0), (%1, 4, 322, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING")
            .arg(usuario));
    // The login is repeated after the rows are in, so that the session works with the new rights.
    logado(usuario, 2);
    mostra(true, [&](TFrmCAT& f) {
        // This part is already in the list with side 2 when the search picks it again.
        adiciona(f.CdsCAT_ParteAtiginda, "ID_ParteAtingida", kParte1, 2);
        // Starts at -1, so a search that never opened cannot be taken for one that found rows.
        int linhasVistas = -1;
        // The handler must be in place before the button is clicked, as the click does not return
        // until the dialog has closed. A dialog of another kind is cancelled, which leaves the
        // count at -1.
        ModalScope pesquisa([&](QDialog* d) {
            auto* p = dynamic_cast<TFrmPesquisa*>(d);
            if (!p)
                return int(mrCancel);
            p->EdTextoPesquisa->setText(QStringLiteral("de teste"));
            p->BtnPesquisa->click();
            linhasVistas = p->DsPesquisa->DataSet()->RecordCount();
            // Both rows found are picked, the one already held and the new one. The list must end
            // with two rows and not three.
            p->DBGridPesquisa->SelectAll();
            p->BtnOk->click();
            return p->result();
        });
        f.BtnInParteAtiginda->click();
        EXPECT_EQ(linhasVistas, 2) << "the inactive body part is not offered";
        ClientDataSet* l = f.CdsCAT_ParteAtiginda;
        EXPECT_EQ(l->RecordCount(), 2);
        ASSERT_TRUE(l->Locate(QStringLiteral("ID_ParteAtingida"), kParte1));
        EXPECT_EQ(fInteiroCampo(l, "lateralidade"), 2) << "the row held keeps its side";
        ASSERT_TRUE(l->Locate(QStringLiteral("ID_ParteAtingida"), kParte2));
        // A part added by the search starts with side 0, with nobody having chosen one.
        EXPECT_EQ(fInteiroCampo(l, "lateralidade"), 0);
        EXPECT_EQ(l->FieldByName(QStringLiteral("codParteAting"))->AsString(), QStringLiteral("999000002"));
        // The search reads through a shared catalogue dataset, which must be closed again once the
        // pick is done.
        EXPECT_FALSE(DM1->CdsParteAtiginda->Active());
    });
}

TEST_F(CAT, ARowThatFailedInAnApplyThatKeepsGoingCarriesNoCommand)
{
    int id = 0;
    // A valid notice is saved first, giving one stored event to compare against after the failing
    // apply.
    mostra(true, [&](TFrmCAT& f) {
        preenche(f);
        adiciona(f.CdsCAT_ParteAtiginda, "ID_ParteAtingida", kParte1);
        f.PgcListas->setCurrentWidget(f.TabShtAgentes);
        adiciona(f.CdsCAT_AgenteCausador, "ID_AgenteCausador", kAgente);
        f.BtnOk->click();
        id = idDe(f);
    });
    ASSERT_GT(id, 0) << log.texts().join(u'|').toStdString();
    const QString eventos = QStringLiteral("codEvento = 2210 AND ID_Registro = %1").arg(id);
    ASSERT_EQ(linhas(QStringLiteral("eSocial_Eventos"), eventos), 1);
    // The stored notice changed to an accident kind that does not exist, sent with an
    // event command in an apply that goes on past failed rows: nothing written, no event.
    ClientDataSet* cat = lista();
    ASSERT_TRUE(cat->Locate(QStringLiteral("ID_CAT"), id));
    cat->Edit();
    // The dataset accepts the id locally, and the refusal comes only when the change reaches the
    // server.
    cat->FieldByName(QStringLiteral("ID_CodAcidTrab"))->SetAsInteger(32000);
    cat->Post();
    employees::ValoresComando v;
    // The company is taken from the event already stored, so the command differs from a valid one
    // in nothing but the failing row it travels with.
    v.empresa = valorSql(QStringLiteral("SELECT ID_Empresa FROM eSocial_Eventos WHERE ") + eventos).toInt();
    v.cliente = kCliente;
    v.funcionario = kFuncionario;
    v.codEvento = 2210;
    v.registro = id;
    v.usuCad = vemo::testing::TestServer::testUserId();
    // The command travels in this Hint, from where the apply picks it up. It is global state, so
    // it is filled just before the apply.
    mainWindowState().CpgModulos.Hint = employees::fComandoEvento(v);
    int erros = 0;
    // The failure may come back as an error count or as an exception. The exception is turned into
    // -1, so either way the number is not 0.
    try {
        erros = cat->ApplyUpdates(-1);
    } catch (const Exception&) {
        erros = -1;
    }
    // Cleared whatever the outcome, otherwise a later apply could send the same command again.
    mainWindowState().CpgModulos.Hint.clear();
    // The refused change is still pending in the shared dataset; it is dropped so that it is not
    // sent again by a later apply.
    cat->CancelUpdates();
    EXPECT_NE(erros, 0);
    // Still the one event of the first save: the command did not take effect without its row.
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), eventos), 1);
}

TEST_F(CAT, NothingOfANewNoticeIsKeptWhenOneOfItsRowsFails)
{
    mostra(true, [&](TFrmCAT& f) {
        preenche(f);
        adiciona(f.CdsCAT_ParteAtiginda, "ID_ParteAtingida", kParte1);
        adiciona(f.CdsCAT_ParteAtiginda, "ID_ParteAtingida", kParte2);
        f.PgcListas->setCurrentWidget(f.TabShtAgentes);
        // The rest of the notice is valid and only this agent is wrong. Rows written before the
        // failure would therefore stay behind if the save were not a single transaction.
        adiciona(f.CdsCAT_AgenteCausador, "ID_AgenteCausador", 32000); // no such agent
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible()) << "the form stays open with what was typed";
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("registro vinculado em outra tabela")))
            << "the server's refusal reaches the user: " << log.texts().join(u'|').toStdString();
    });
    // These two tables carry the client, so they can be searched without knowing an id for the
    // notice.
    for (const char* tabela : {"CAT", "eSocial_Eventos"})
        EXPECT_EQ(linhas(QString::fromLatin1(tabela), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 0) << tabela;
    // The child tables are searched by content, because no notice was kept whose id could be used.
    // The counts take in every notice, so rows left over from another test would break them.
    EXPECT_EQ(linhas(QStringLiteral("CAT_Ad"), QStringLiteral("dscLograd = 'das Oficinas'")), 0);
    EXPECT_EQ(linhas(QStringLiteral("CAT_ParteAtiginda"), QStringLiteral("ID_ParteAtingida IN (%1, %2)")
                                                             .arg(kParte1)
                                                             .arg(kParte2)),
              0);
}

TEST_F(CAT, ARefusedSaveListsEveryMissingItemInOrder)
{
    mostra(true, [&](TFrmCAT& f) {
        log.clear();
        // The new notice is saved untouched, so every item required from the start is missing at
        // once.
        f.BtnOk->click();
        ASSERT_TRUE(f.isVisible());
        const QString texto = log.texts().join(u'|');
        const QStringList itens{QStringLiteral("- Data Emissão"),
                                QStringLiteral("- Data Acidente"),
                                QStringLiteral("- Hora Acidente"),
                                QStringLiteral("- Tipo de Acidente de Trabalho"),
                                QStringLiteral("- Horas Trabalhadas Antes do Acidente"),
                                QStringLiteral("- Situação Geradora do Acidente ou Doença"),
                                QStringLiteral("- Parte do Corpo Atingida"),
                                QStringLiteral("- Agente Causador do Acidente"),
                                QStringLiteral("- Tipo End."),
                                QStringLiteral("- Endereço"),
                                QStringLiteral("- Número")};
        // Each item must stand after the one before it. Starting at -1 lets the first item stand
        // at position 0, while an item not found also gives -1 and so fails.
        qsizetype antes = -1;
        for (const QString& item : itens) {
            const qsizetype i = texto.indexOf(item);
            EXPECT_GT(i, antes) << item.toStdString() << " in " << texto.toStdString();
            antes = i;
        }
        EXPECT_FALSE(texto.contains(QStringLiteral("Hora Atendimento"))) << "no attendance date, no time asked";

        // With an attendance date its time is required.
        f.CdsCAT_Atestado->FieldByName(QStringLiteral("dtAtendimento"))->SetValue(QDate::currentDate());
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("- Hora Atendimento")));
    });
    // Neither of the two refused saves may have left a notice behind.
    EXPECT_EQ(linhas(QStringLiteral("CAT"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 0);
}

TEST_F(CAT, CombosOpenTheOriginTheInscriptionAndTheCountry)
{
    mostra(true, [&](TFrmCAT& f) {
        EXPECT_FALSE(f.DtpdtCatOrig->isEnabled()) << "an initial notice has no origin";
        EXPECT_TRUE(f.CmbtpInscLocalAcid->isEnabled());
        EXPECT_EQ(f.CmbtpInscLocalAcid->currentText(), QStringLiteral("CNPJ"));
        EXPECT_FALSE(f.LcbPais->isEnabled());

        // Qt emits activated only when the user chooses an item, not when code sets the index, so
        // the signal is emitted by hand to run the form's handler.
        f.CmbtpCat->setCurrentIndex(1);
        emit f.CmbtpCat->activated(1);
        // Item 1 is stored as 2, the reopening, and that value is what opens the origin.
        EXPECT_EQ(fInteiroCampo(f.Cadastro(), "tpCat"), 2);
        EXPECT_TRUE(f.DtpdtCatOrig->isEnabled()) << "a reopening names its origin";

        // Item 1 here is stored as 2, the court order, which closes the inscription even though no
        // environment code was typed.
        f.CmbiniciatCAT->setCurrentIndex(1);
        emit f.CmbiniciatCAT->activated(1);
        EXPECT_FALSE(f.CmbtpInscLocalAcid->isEnabled()) << "a court order";

        // Item 1 is abroad, stored as 2.
        f.CmbtpLocal->setCurrentIndex(1);
        emit f.CmbtpLocal->activated(1);
        EXPECT_TRUE(f.LcbPais->isEnabled());
        // Country and postal code are filled so that there is something to clear when the place
        // changes.
        f.CdsCAT_Ad->FieldByName(QStringLiteral("pais"))->SetAsInteger(105);
        f.CdsCAT_Ad->FieldByName(QStringLiteral("codPostal"))->SetAsString(QStringLiteral("1000-001"));
        // "Outros" is the last item but is stored as 9, so its position is taken from the count
        // and the value is checked separately.
        const int outros = f.CmbtpLocal->count() - 1;
        f.CmbtpLocal->setCurrentIndex(outros);
        emit f.CmbtpLocal->activated(outros);
        EXPECT_EQ(fInteiroCampo(f.Cadastro(), "tpLocal"), 9);
        EXPECT_FALSE(f.LcbPais->isEnabled());
        // Disabling the inputs is not enough: the values must go too, or a foreign address would
        // be saved with a place in the country.
        EXPECT_TRUE(f.CdsCAT_Ad->FieldByName(QStringLiteral("pais"))->IsNull());
        EXPECT_TRUE(f.CdsCAT_Ad->FieldByName(QStringLiteral("codPostal"))->IsNull());
    });
}

TEST_F(CAT, CodesAreLookedUpInTheirCataloguesAndTheCIDShowsItsDescription)
{
    // A code is taken from the table itself, so the test does not rely on a particular one being
    // there.
    const QString cid = valorSql(QStringLiteral("SELECT Cod_CID10 FROM CID10 ORDER BY Cod_CID10 LIMIT 1")).toString();
    const QString descricao =
        valorSql(QStringLiteral("SELECT DESCR FROM CID10 WHERE Cod_CID10 = '%1'").arg(cid)).toString();
    // Takes one of four candidates that the table does not hold, so the unknown code is really
    // unknown even if some of them exist.
    const QString inexistente =
        valorSql(QStringLiteral("SELECT c FROM (VALUES ('U999'), ('Y999'), ('W999'), ('X999')) v(c)"
                                " WHERE c NOT IN (SELECT Cod_CID10 FROM CID10) LIMIT 1"))
            .toString();
    mostra(true, [&](TFrmCAT& f) {
        ClientDataSet* c = f.Cadastro();
        // Setting the field from code is not typing, so editingFinished is emitted by hand to
        // start the lookup. It turns the code into the id that the notice stores and fills in the
        // description.
        c->FieldByName(QStringLiteral("tpAcid"))->SetAsString(QStringLiteral("1.0.01"));
        emit f.DBEdtpAcid->editingFinished();
        EXPECT_EQ(fInteiroCampo(c, "ID_CodAcidTrab"), kAcidente);
        EXPECT_EQ(c->FieldByName(QStringLiteral("Dsc_CodAcidTrab"))->AsString(), QStringLiteral("Típico"));

        log.clear();
        c->FieldByName(QStringLiteral("codSitGeradora"))->SetAsString(QStringLiteral("000000000"));
        emit f.DBEdcodSitGeradora->editingFinished();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Código não encontrado. Favor digitar novamente!")));
        // A code that is not found must leave no id behind, as the id is what links the notice to
        // the catalogue.
        EXPECT_TRUE(c->FieldByName(QStringLiteral("ID_SitGeradora"))->IsNull());

        ASSERT_FALSE(cid.isEmpty()) << "the CID-10 table ships with the system";
        c->FieldByName(QStringLiteral("codCID"))->SetAsString(cid);
        // The exit handler is called directly, which runs the lookup without moving the focus.
        f.DBEdcodCIDExit();
        EXPECT_EQ(f.EdDscCID->text(), descricao);
        EXPECT_EQ(f.EdCID_Nexo->text(), QStringLiteral("Não")) << "no NTEP interval for the client's CNAE";

        log.clear();
        c->FieldByName(QStringLiteral("codCID"))->SetAsString(inexistente);
        Guard([&] { f.DBEdcodCIDExit(); });
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Código não encontrado. Favor digitar novamente!")));
        // The description of the code accepted before must go when the new code is refused, or it
        // would stand beside a code it does not belong to.
        EXPECT_TRUE(f.EdDscCID->text().isEmpty());
    });
}

TEST_F(CAT, ThePlacesMunicipalityAndTheCidAreTypedOrPickedInTheirSearches)
{
    // The hospital's CNAE class has an NTEP interval holding M54 (the NTEP
    // intervals ship empty: the test's own).
    sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE) SELECT %1, ID_CNAE FROM CNAE"
                       " WHERE Cod_CNAE = '8610101' ON CONFLICT DO NOTHING")
            .arg(kCliente));
    // Existing intervals of this class are removed first, so that the one inserted below is the
    // only one that can match.
    sql(QStringLiteral("DELETE FROM CID10_CNAE WHERE Cod_CNAE = '8610'"));
    // The client's activity 8610101 belongs to class 8610, its first four digits. M545 belongs to
    // category M54, the upper end of the interval, so the test also shows that the end counts as
    // inside.
    sql(QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('8610', 'M40', 'M54')"));
    // The CID-10 search takes the view right of module 2; the notices are module 322.
    const int usuario = vemo::testing::TestServer::testUserId();
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0), (%1, 4, 0)"
                       " ON CONFLICT DO NOTHING")
            .arg(usuario));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (%1, 1, 2, 0, 0, 0, 0, 0), (%1, 4, 322, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING")
            .arg(usuario));
    logado(usuario, 2);
    const auto limpa = qScopeGuard([this, usuario] {
        sql(QStringLiteral("DELETE FROM CID10_CNAE WHERE Cod_CNAE = '8610'"));
        sql(QStringLiteral("DELETE FROM Pess_Juridica WHERE ID_Pessoa = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
        sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
        logado(usuario, 2);
    });
    const QString naoEncontrado = QStringLiteral("Código não encontrado. Favor digitar novamente!");
    mostra(true, [&](TFrmCAT& f) {
        ClientDataSet* local = f.CdsCAT_Ad;
        // The tab must be the current one before anything is typed, since a field on a hidden page
        // cannot take the focus.
        f.PgcCAT->setCurrentWidget(f.TabShtLocal);
        // Types as a user does: the old text is selected so that the new one replaces it, and
        // Return ends the entry and starts the lookup.
        const auto digita = [](DBEdit* e, const QString& texto) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, texto);
            QTest::keyClick(e, Qt::Key_Return);
        };
        // Typed: the name shows; an unknown code is refused.
        digita(f.DBEdcodMunic, QStringLiteral("3550308"));
        EXPECT_EQ(f.EdNomeMunicipio->text(), QStringLiteral("São Paulo"));
        EXPECT_EQ(fInteiroCampo(local, "codMunic"), 3550308);
        log.clear();
        digita(f.DBEdcodMunic, QStringLiteral("1"));
        // The whole log is compared, so the refusal must be shown exactly once.
        EXPECT_EQ(log.texts(), QStringList{naoEncontrado});
        EXPECT_TRUE(f.EdNomeMunicipio->text().isEmpty());

        // Picked: code, state and name.
        bool visto = false;
        {
            // The block limits this handler to the one search, so the CID search further down gets
            // its own.
            ModalScope busca([&](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Campinas"), &visto); });
            // The link's signal is emitted by hand in place of a mouse click. The search opens and
            // closes before this line returns.
            emit f.LbPesqMunicipio->linkActivated(QStringLiteral("#"));
        }
        ASSERT_TRUE(visto);
        // The code 1 typed before was refused, so the number checked here can only come from the
        // pick.
        EXPECT_EQ(fInteiroCampo(local, "codMunic"), 3509502);
        EXPECT_EQ(local->FieldByName(QStringLiteral("uf"))->AsString(), QStringLiteral("SP"));
        EXPECT_EQ(f.EdNomeMunicipio->text(), QStringLiteral("Campinas"));
        EXPECT_FALSE(DM1->CdsMunicipios->Active());

        // The CID-10 picked in its search: its description, and the NTEP question all the same.
        f.PgcCAT->setCurrentWidget(f.TabShtAtestado);
        ClientDataSet* c = f.Cadastro();
        log.clear();
        // The answer is queued before the pick, because the question comes up while the search
        // link is still being handled.
        log.answer(mbYes);
        visto = false;
        {
            ModalScope busca([&](QDialog* d) {
                auto* p = dynamic_cast<TFrmPesquisa*>(d);
                if (p)
                    EXPECT_EQ(p->windowTitle(), QStringLiteral("Vemo® q5 - Pesquisa - CID-10 (Somente Consulta)*"));
                return fEscolhePesquisa(d, QStringLiteral("M545"), &visto);
            });
            emit f.LbPesqCID->linkActivated(QStringLiteral("#"));
        }
        ASSERT_TRUE(visto);
        EXPECT_EQ(c->FieldByName(QStringLiteral("codCID"))->AsString(), QStringLiteral("M545"));
        // The question may be asked only once, though the code was both placed in the field and
        // looked up.
        ASSERT_EQ(log.count(), 1);
        EXPECT_TRUE(log.texts().first().startsWith(QStringLiteral("Essa Doença \"M545 - ")))
            << log.texts().first().toStdString();
        EXPECT_EQ(f.EdDscCID->text(),
                  valorSql(QStringLiteral("SELECT DESCR FROM CID10 WHERE Cod_CID10 = 'M545'")).toString());
        EXPECT_EQ(f.EdCID_Nexo->text(), QStringLiteral("Sim"));
        EXPECT_FALSE(DM1->CdsCID10->Active());

        // A code typed after a pick is looked up again: an unknown one is refused.
        log.clear();
        // Typing over a picked code must start a new lookup; otherwise the description of M545
        // would remain beside the new code.
        digita(f.DBEdcodCID, QStringLiteral("u999"));
        EXPECT_EQ(log.texts(), QStringList{naoEncontrado});
        EXPECT_TRUE(f.EdDscCID->text().isEmpty());
    });
}

TEST_F(CAT, ANewNoticeTakesTheReportedFlagOfItsOwnClient)
{
    // The settings of another client, which reports, are the current ones; this
    // client does not report, so neither does its notice.
    sql(QStringLiteral("UPDATE Cli_AD SET eSocial = 1 WHERE ID_Cliente = %1").arg(kCliente));
    DataPacket outro;
    outro.fields = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"ID_Empresa", FieldType::Integer},
                    FieldDef{"eSocial", FieldType::SmallInt}};
    // The settings in memory belong to another client and say 0. Had the form used them without
    // looking at whose they are, the new notice would have been marked as reported.
    outro.rows = {{kCliente + 100, 1, 0}};
    dm.CdsCli_Cfg->SetData(outro);
    dm.CdsCli_Cfg->SetTag(kCliente + 100);
    // The fallback passed is 0 and the value expected is 1, so only the client's own setting can
    // satisfy the check.
    mostra(true, [&](TFrmCAT& f) { EXPECT_EQ(fInteiroCampo(f.Cadastro(), "eSocial", 0), 1); });
}

TEST_F(CAT, TheEmployeeRecordChecksTheAdmissionOpensTheNoticeAndListsItAfterTheSave)
{
    // The employee record takes its client from this Tag. It is global state, so it is set back to
    // 0 at the end.
    mainWindowState().LbPesquisarPor.Tag = kCliente;
    TFrmCadFuncionarios ficha;
    ficha.DsPadrao->SetDataSet(dm.CdsFuncionarios); // as the dispatcher binds it; not being edited
    auto* incluir = ficha.TabShtCAT->findChild<QPushButton*>(QStringLiteral("BtnInCAT"));
    auto* grade = ficha.TabShtCAT->findChild<DBGrid*>(QStringLiteral("GridCAT"));
    ASSERT_TRUE(incluir && grade);
    // Loads a single employment row straight into the record's dataset, so that both cases differ
    // only in the occupation; an empty QVariant stands for none.
    const auto vinculo = [&](const QVariant& ocupacao) {
        DataPacket v;
        v.fields = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"ID_Funcionario", FieldType::Integer},
                    FieldDef{"ID_Ocupacao", FieldType::Integer}, FieldDef{"Vinculo", FieldType::SmallInt},
                    FieldDef{"Matricula", FieldType::String, 30}};
        v.rows = {{kCliente, kFuncionario, ocupacao, 0, QStringLiteral("M-1")}};
        ficha.CdsCli_Funcionario->SetData(v);
    };
    int id = 0;
    bool mostrado = false;
    // Here the record itself opens the notice as a modal dialog, so the work on the form has to
    // happen inside this handler, which stays in place for both clicks.
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCAT*>(d);
        // Set before the type is looked at, so any dialog opened by the first click counts against
        // the test.
        mostrado = true;
        if (!f)
            return int(mrCancel);
        EXPECT_EQ(f->Contexto.cliente, kCliente);
        EXPECT_EQ(f->Contexto.funcionario, kFuncionario);
        // The occupation must come from the admission loaded by vinculo(5) and not from a default.
        EXPECT_EQ(fInteiroCampo(f->Cadastro(), "ID_Ocupacao"), 5);
        preenche(*f);
        adiciona(f->CdsCAT_ParteAtiginda, "ID_ParteAtingida", kParte1);
        f->PgcListas->setCurrentWidget(f->TabShtAgentes);
        adiciona(f->CdsCAT_AgenteCausador, "ID_AgenteCausador", kAgente);
        f->BtnOk->click();
        id = idDe(*f);
        return f->result();
    });

    // Without an occupation the button must stop at the message, before a notice is begun.
    vinculo(QVariant());
    log.clear();
    incluir->click();
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento dentro do Registro de Admissão dos "
                                                      "seguintes campos:\r- Ocupação com Ambiente de Trabalho e Cargo\r")});
    EXPECT_FALSE(mostrado);

    vinculo(5);
    log.clear();
    incluir->click();
    EXPECT_TRUE(mostrado);
    ASSERT_GT(id, 0) << log.texts().join(u'|').toStdString();
    // The record has to reread the list after the dialog closes; the new notice is then its only
    // row, as SetUp removed any others.
    EXPECT_EQ(dm.CdsCAT->RecordCount(), 1) << "the list is read again";
    EXPECT_EQ(fInteiroCampo(dm.CdsCAT, "ID_CAT"), id);
    // tpCatCalc shows the stored kind as text: a new notice has tpCat 1, which reads "Inicial".
    EXPECT_EQ(dm.CdsCAT->FieldByName(QStringLiteral("tpCatCalc"))->AsString(), QStringLiteral("Inicial"));
    mainWindowState().LbPesquisarPor.Tag = 0;
}

} // namespace
