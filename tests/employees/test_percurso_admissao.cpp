// An employee's admission and occupations, from the main window as a user
// goes: the client record, its employees' list, the employee record's
// "Registros de Admissões" tab: a new admission; an occupation at the main
// site, which has a risk map (its environment and position from the map, the
// map's GFIP, CBO and texts copied, the map's risk factors filled by the
// server); an activity of table 28 and a responsible; its S-2240 event; its
// finalisation; a second occupation at the same site made main with another
// user's release (the logged user's own refused), not while the employee is
// being attended there; the dismissal, refused too while he is attended, and
// then the reactivation.

#include "PercursoAdmissaoSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFunc_Admissoes.h"
#include "employees/UCadFunc_Lotacoes.h"
#include "employees/UCadFuncionarios.h"
#include "employees/UeSocial_Eventos.h"

#include "core/UCadValidaNovo.h"
#include "core/UConfir_Usuario.h"
#include "core/UControlesCadastro.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/MaskEdit.h"
#include "riskmaps/MapasRiscos.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// These ids are written explicitly in the seed rows and reused as literals in the queries, so each
// must be unique within its table. Two more are derived further down: kAtendimento + 1 and
// kAmbiente + 10 both give 963121, which does not clash because one goes to Atendimentos and the
// other to Cli_Lotacoes.
constexpr int kChefe = 963001;
constexpr int kLiberador = 963002;
constexpr int kCliente = 963100;
constexpr int kContrato = 963101;
constexpr int kFuncionario = 963102;
constexpr int kMapa = 963110;
constexpr int kAmbiente = 963111;
constexpr int kCargo = 963112;
constexpr int kCBO = 963113;
constexpr int kRisco = 9631;
constexpr int kAgente = 9632;
constexpr int kAtividade = 9633;
constexpr int kAtendimento = 963120;
const QString kSenha = QStringLiteral("Ch3fe");
const QString kSenhaLiberador = QStringLiteral("L1bera");

// The fixture shared by both tests. It seeds the installation through SQL, and the tests then work
// through the forms and read the results back with SQL. The seeded rows are inserted once per
// process and stay for the next test, so a test that changes them must not assume the other has or
// has not run.
class PercursoAdmissao : public CadastrosServidor {
protected:
    // Runs once before the first test of the suite. The base suite is set up first, then the forms
    // of the three modules the tests walk through are registered.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
        riskmaps::registraForms(); // the table-28 search's fields
    }

    // Runs before each test, in two parts: the eSocial flag is set every time, because TearDown
    // puts it back, while the seed rows below the guard are inserted only on the first call.
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Stands above the once-only guard on purpose: TearDown returns this to 1 after each test,
        // so a second test that skipped it would run with the flag on.
        sql(QStringLiteral("UPDATE Vemo_Cfg SET gerEveSocial = 0 WHERE ID_Empresa = 1"));
        // The installation, once for the suite's roads.
        static bool feito = false;
        // std::exchange stores true and returns the old value: the first call gets false and goes
        // on to seed, later calls get true and return. The flag is already set before the inserts
        // start, so seeding that fails halfway is not tried again by the next test.
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia"), kSenha);
        // The other user, who releases and is a safety engineer too.
        fCriaSupervisor(kLiberador, QStringLiteral("Marcos Liberador"), QStringLiteral("marcos"), kSenhaLiberador);
        // Makes Marcos a professional as well as a user. The first test later finds him by name in
        // the search for the occupation's responsible, and also uses his login for the release
        // that sonia cannot give herself.
        sql(QStringLiteral("UPDATE Pessoas SET Profissional = 1 WHERE ID_Pessoa = %1").arg(kLiberador));
        sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Eng_Seguranca) VALUES (%1, 0)").arg(kLiberador));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Metalúrgica Ribeira Ltda', 'Ribeira', 1, '11444777000161', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %2, 1)")
                .arg(kContrato)
                .arg(kCliente));
        // The main site's risk map: an environment with a position exposed to noise.
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, Status)"
                           " VALUES (%1, %2, 0, 1, 0)")
                .arg(kMapa)
                .arg(kCliente));
        // Ties the client to its contract and its map. Atendimento is 0 for most of the first
        // test; its last section changes it to 1 to take the path without a contract.
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, Atendimento, ID_MapRisco)"
                           " VALUES (%1, %2, 0, 0, %3)")
                .arg(kCliente)
                .arg(kContrato)
                .arg(kMapa));
        // The combo box shows the description followed by the code in brackets, so this row must
        // be chosen as "Fundição (AMB-01)". The position below follows the same pattern as
        // "Forneiro (CG-01)". Changing either column here means changing the texts passed to
        // escolhe.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Fundição', 'AMB-01', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo) VALUES (%1, %2,"
                           " 'Forneiro', 'CG-01')")
                .arg(kCargo)
                .arg(kCliente));
        // A family with this code may already exist, so a conflict is ignored. The occupation
        // inserted next begins with the same four digits: 999901 belongs to 9999 and is shown by
        // the form as 9999-01.
        sql(QStringLiteral("INSERT INTO CBO_Familia (Cod_Familia, Descr_Familia) VALUES ('9999', 'Operam fornos.')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup) VALUES (%1, '999901',"
                           " 'Forneiro de teste')")
                .arg(kCBO));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 0)")
                .arg(kMapa)
                .arg(kAmbiente));
        // The source of what the occupation copies when the position is chosen. The first test
        // reads several of these back from Func_Lotacoes: GFIP 5, rotation 1200 and 3600, and
        // ChkList3EPI 2. That last one is the only 2 among the five checklist values, so a copy
        // that mixed up the columns would show.
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_CBO, Tipo_Jornada,"
                           " RegRevezaX, RegRevezaY, GFIP, ChkList1EPI, ChkList2EPI, ChkList3EPI, ChkList4EPI,"
                           " ChkList5EPI, Status) VALUES (%1, %2, %3, %4, 1, 1200, 3600, 5, 1, 1, 2, 0, 1, 0)")
                .arg(kMapa)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(kCBO));
        // The longer texts live in a table of their own, keyed like the position row. Ativ_Lev is
        // the one followed through: it appears in the form's memo and is then read from
        // Func_LotacoesAd.
        sql(QStringLiteral("INSERT INTO Cli_MRCargosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, Ativ_Lev, metErg, obsRegAmb)"
                           " VALUES (%1, %2, %3, 'Carrega e opera o forno.', 'Método de teste.', 'Sem observações.')")
                .arg(kMapa)
                .arg(kAmbiente)
                .arg(kCargo));
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (%1, 'Físico de teste', 1)")
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (%1, %2, 'Ruído de teste')")
                .arg(kAgente)
                .arg(kRisco));
        // Places the noise agent at this exact map, environment and position. The first saved
        // occupation is expected to receive one Func_LotaRiscos row for it, so adding a second
        // agent here would break the record counts of 1 checked later.
        sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_Risco, Status) VALUES (%1, %2, %3, %4, 0, %5, 0)")
                .arg(kMapa)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(kAgente)
                .arg(kRisco));
        // Table 28 ships empty: the test's own activity.
        sql(QStringLiteral("INSERT INTO AtivPericInsal (ID_AtivPericInsal, codAtiv, Descricao_Abrev, Status) VALUES"
                           " (%1, '99.01', 'Atividade de teste com fornos', 0)")
                .arg(kAtividade));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Jonas Forneiro', 0, '52998224725', 1, 0)")
                .arg(kFuncionario));
        // Links the person to the client as employee. No admission is seeded for him, so the first
        // test can check that a refused save leaves zero rows in Func_Admissoes.
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, CPF, Cliente, Status, Vinculo) VALUES (%1, %2, 1, 'Jonas Forneiro',"
                           " '52998224725', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionario));
    }

    // Restores only the eSocial flag, before the base class tears down. The seeded rows are left
    // in place, as SetUp's guard counts on.
    void TearDown() override
    {
        sql(QStringLiteral("UPDATE Vemo_Cfg SET gerEveSocial = 1 WHERE ID_Empresa = 1"));
        CadastrosServidor::TearDown();
    }

    // Types into a field through real key events instead of setting its text, so the field's own
    // key handling takes part. Selecting everything first makes the new text replace what was
    // there, and Return ends the entry.
    static void escreve(DBEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // Emits the label's signal directly, since there is no link position to click on. The signal
    // reaches its slots even when the label is disabled, so this cannot show that a link is
    // blocked; the tests check isEnabled separately for that.
    static void clicaLink(QLabel* l) { Q_EMIT l->linkActivated(QStringLiteral("#")); }

    // Reads the first value of a query as text. The queries mostly join a row's columns with
    // concat_ws and a bar, so one comparison covers the whole row. concat_ws skips nulls together
    // with their separator: Status 0 with a null date gives "0", not "0|".
    QString valor(const QString& texto) { return valorSql(texto).toString(); }
};

// One long road in sections that build on each other. Each section assigns naAdmissao, runs it by
// reopening the record from the main window through abreAdmissao, and then checks the tables. The
// ids of the admission and of both occupations pass from one section to the next, so the sections
// cannot be reordered or run alone.
TEST_F(PercursoAdmissao, AnAdmissionTakesOccupationsFromTheMapIsDismissedAndReactivated)
{
    const char* pasta = "48";
    // Fourteen months back is one year and two months, which the form must show as "1/02". The
    // first occupation later ends ten days ago and the second starts the day after, so both lie
    // within the admission.
    const QDate admissao = QDate::currentDate().addMonths(-14);
    const QDate finalA = QDate::currentDate().addDays(-10);
    RespostaLogin chefe{QStringLiteral("sonia"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    // The run stops here if another user is logged in, because the release check further down
    // depends on sonia being the one who asks for it.
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Metalúrgica Ribeira"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // What the admission record does: the functions below run inside it.
    std::function<void(TFrmCadFunc_Admissoes&)> naAdmissao;
    // Opens the employee's admission, new or existing, and runs whatever naAdmissao holds at that
    // moment, since it is captured by reference. The ASSERT inside returns from this lambda only
    // and not from the test, so the sections that need a result check it again themselves after
    // the call.
    const auto abreAdmissao = [&](bool bIncluir) {
        const bool visto = fPercorreAdmissao(*frm, QStringLiteral("Jonas"), bIncluir, naAdmissao, [&](TFrmCadFuncionarios& f) {
            captura(&f, pasta, bIncluir ? "02-funcionario-admissoes" : "20-funcionario-admissoes");
        });
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    };

    // The occupation at the main site, chosen from the map.
    const auto escolheLocalAmbienteCargo = [&](TFrmCadFunc_Lotacoes& o) {
        // The order matters: the site brings the map, the map decides which environments are
        // offered, and the environment comes before its position.
        escolhe(o.DBLkpCmbLocal, QStringLiteral("Metalúrgica Ribeira Ltda"));
        EXPECT_EQ(fInteiroCampo(o.Ocupacao(), "ID_MapRisco"), kMapa) << "the site's map";
        escolhe(o.DBLkpCmbAmbiente, QStringLiteral("Fundição (AMB-01)"));
        escolhe(o.DBLkpCmbCargo, QStringLiteral("Forneiro (CG-01)"));
    };

    // --- A new admission and its first occupation ---
    int ocupacaoA = 0;
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        EXPECT_TRUE(a.Caption().endsWith(QStringLiteral(" - Incluindo novo registro")));
        EXPECT_EQ(a.LbDemissao->text(), QStringLiteral("<a href=\"#\">Demitir Funcionário</a>"));
        // Without its date the admission is refused, the field named by its caption.
        log.clear();
        // Nothing has been filled in yet, so Confirmar must refuse and leave the form open. The
        // text is searched within the messages, not compared whole, so other required fields may
        // be named too.
        a.BtnOk->click();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("- Data Admissão"))) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(a.isVisible());
        // The admission date typed at the keyboard.
        digitaData(a.DtpDta_Admissao, admissao);
        EXPECT_EQ(a.Admissao()->FieldByName(QStringLiteral("Dta_Admissao"))->AsDate(), admissao);
        escreve(a.DBEdMatricula, QStringLiteral("M-204"));
        EXPECT_EQ(a.EdPeriodo->text(), QStringLiteral("1/02"));
        // Not while the employee is being attended at the client.
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame, ID_Local,"
                           " Status) VALUES (%1, %2, %3, 2, 0, 0)")
                .arg(kAtendimento + 1)
                .arg(kCliente)
                .arg(kFuncionario));
        log.clear();
        a.BtnOk->click();
        // Comparing the whole list also proves that no second message follows. The zero rows
        // checked next show that the refusal comes before anything is written.
        EXPECT_EQ(log.texts(),
                  QStringList{QStringLiteral("Existe atendimento em aberto. Atendimento nº: %1").arg(kAtendimento + 1)});
        EXPECT_TRUE(a.isVisible());
        EXPECT_EQ(linhas(QStringLiteral("Func_Admissoes"), QStringLiteral("ID_Funcionario = %1").arg(kFuncionario)), 0);
        // This attendance is removed, not closed, and uses its own id, so kAtendimento stays free
        // for the one inserted in the next section.
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Atendimento = %1").arg(kAtendimento + 1));
        captura(&a, pasta, "03-admissao-nova");
        // The handler must exist before the button that opens the dialog is clicked: the dialog is
        // filled in, confirmed and closed before click() returns. If a different dialog appears,
        // the handler answers mrCancel, and the record count checked after the click then fails.
        ModalScope ocupacao([&](QDialog* d) {
            auto* o = dynamic_cast<TFrmCadFunc_Lotacoes*>(d);
            if (!o)
                return int(mrCancel);
            EXPECT_FALSE(o->BtnLotacaoPrincipal->isEnabled()) << "no id yet";
            // A new occupation does not offer the S-2240 tab. The next section opens the saved one
            // and expects the tab to be visible.
            EXPECT_FALSE(o->PgcOcupacao->isTabVisible(o->PgcOcupacao->indexOf(o->TabShtS2240)));
            EXPECT_EQ(o->DtpDta_Inicio->date(), admissao) << "the admission date proposed";
            escolheLocalAmbienteCargo(*o);
            // The map's GFIP 5 shows its item; the heading item 6 stores 99.
            EXPECT_EQ(o->CmbGFIP->currentIndex(), 7);
            // The list position is not the stored value: item 7 stands for 5 and item 6 for 99.
            // The detour through item 6 checks that mapping, and going back to item 7 makes the
            // saved value 5 again, as read from the table later.
            o->CmbGFIP->setCurrentIndex(6);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user. Without this line the form would not be told of the change.
            Q_EMIT o->CmbGFIP->activated(6);
            EXPECT_EQ(fInteiroCampo(o->Ocupacao(), "GFIP"), 99);
            o->CmbGFIP->setCurrentIndex(7);
            Q_EMIT o->CmbGFIP->activated(7);
            EXPECT_EQ(o->MaskEdCod_CBO->text(), QStringLiteral("9999-01")) << "the map's CBO";
            // The map's rotation in hours, shown hh:mm.
            EXPECT_EQ(o->DBEdRegRevezaX->text(), QStringLiteral("12:00"));
            EXPECT_EQ(o->DBEdRegRevezaY->text(), QStringLiteral("36:00"));
            EXPECT_EQ(o->LbNom_Ocup->text(), QStringLiteral("Forneiro de teste"));
            EXPECT_EQ(o->DBMemoAtiv_Lev->toPlainText(), QStringLiteral("Carrega e opera o forno."));
            // The third button is stored as S2240 = 3, the value before the activity text in the
            // row compared after the dialog closes.
            o->RdgS2240->findChildren<QRadioButton*>().at(2)->click(); // "Transmitir"
            captura(o, pasta, "04-ocupacao-nova");
            log.clear();
            o->BtnOk->click();
            EXPECT_EQ(o->result(), mrOk) << log.texts().join(u'|').toStdString();
            return o->result();
        });
        // The answer is queued before the click that raises the question. The admission is new,
        // and it has to be saved before an occupation can belong to it.
        log.answer(mbYes); // "Deseja salvar (Gravar) as informações e prosseguir?"
        a.BtnInOcupacao->click();
        ASSERT_EQ(a.CdsFunc_Lotacoes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        // Kept outside the lambda because the later sections need it: it identifies the row in the
        // queries and appears at the end of the refusal message for a second open occupation.
        ocupacaoA = fInteiroCampo(a.CdsFunc_Lotacoes, "ID_Ocupacao");
        EXPECT_EQ(fInteiroCampo(a.Admissao(), "ID_Ocupacao"), ocupacaoA) << "the first becomes the main one";
        captura(&a, pasta, "05-admissao-com-ocupacao");
        log.clear();
        a.BtnOk->click();
        EXPECT_EQ(a.result(), mrOk) << log.texts().join(u'|').toStdString();
    };
    abreAdmissao(true);
    const int idAdmissao = valorSql(QStringLiteral("SELECT ID_Admissao FROM Func_Admissoes WHERE ID_Funcionario = %1")
                                        .arg(kFuncionario))
                               .toInt();
    // Both ids stay 0 if the dialogs were never reached, since a failed ASSERT inside the lambdas
    // does not stop the test. Checking here avoids running the remaining sections against id 0.
    ASSERT_GT(idAdmissao, 0);
    ASSERT_GT(ocupacaoA, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Matricula, Status, ID_Ocupacao) FROM Func_Admissoes"
                                   " WHERE ID_Admissao = %1")
                        .arg(idAdmissao)),
              QStringLiteral("M-204|0|%1").arg(ocupacaoA));
    // Reads the occupation as the server kept it. In order: site 0, the map, environment and
    // position ids, GFIP 5, the CBO id, rotation 1200 and 3600, checklist item 2, S2240 3 and the
    // activity text. The join also requires the row in Func_LotacoesAd to exist.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', FL.ID_Local, FL.ID_MapRisco, FL.ID_Lotacao, FL.ID_Cargo,"
                                   " FL.GFIP, FL.ID_CBO, FL.RegRevezaX, FL.RegRevezaY, FL.ChkList3EPI, FL.S2240,"
                                   " FA.Ativ_Lev) FROM Func_Lotacoes FL JOIN Func_LotacoesAd FA"
                                   " ON FA.ID_Ocupacao = FL.ID_Ocupacao WHERE FL.ID_Ocupacao = %1")
                        .arg(ocupacaoA)),
              QStringLiteral("0|%1|%2|%3|5|%4|1200|3600|2|3|Carrega e opera o forno.")
                  .arg(kMapa)
                  .arg(kAmbiente)
                  .arg(kCargo)
                  .arg(kCBO));
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', ID_Agente, Dta_Inicio) FROM Func_LotaRiscos"
                                   " WHERE ID_Ocupacao = %1")
                        .arg(ocupacaoA)),
              QStringLiteral("%1|%2").arg(kAgente).arg(admissao.toString(Qt::ISODate)))
        << "the map's risk factor, from the start date";

    // --- The occupation's activity, responsible, S-2240 event and finalisation ---
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        // An existing admission has no " - Incluindo novo registro" after the title, unlike the
        // one checked in the first section.
        EXPECT_EQ(a.Caption(), QStringLiteral("Vemo® q5 - Registros de Admissões"));
        {
            // A second open occupation at the same site is refused; nothing is kept.
            ModalScope segunda([&](QDialog* d) {
                auto* o = dynamic_cast<TFrmCadFunc_Lotacoes*>(d);
                if (!o)
                    return int(mrCancel);
                escolheLocalAmbienteCargo(*o);
                o->RdgS2240->findChildren<QRadioButton*>().at(0)->click(); // "Não Transmitir"
                // Being attended at the site is the first refusal.
                sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                                   " ID_Local, Status) VALUES (%1, %2, %3, 3, 0, 0)")
                        .arg(kAtendimento)
                        .arg(kCliente)
                        .arg(kFuncionario));
                log.clear();
                o->BtnOk->click();
                // The open occupation would be a reason to refuse as well, but only the attendance
                // is reported: the checks stop at the first that fails.
                EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Existe atendimento em aberto neste estabelecimento."
                                                                  " Atendimento nº: %1")
                                                       .arg(kAtendimento)});
                // Closed instead of deleted, because the dismissal section opens this same
                // attendance again by setting its status back to 0. With it out of the way, the
                // next click reaches the check for an open occupation.
                sql(QStringLiteral("UPDATE Atendimentos SET Status = 1 WHERE ID_Atendimento = %1").arg(kAtendimento));
                log.clear();
                o->BtnOk->click();
                EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Já existe uma ocupação em aberto neste estabelecimento. ")
                                                   + QString::number(ocupacaoA)});
                log.answer(mbYes); // leave without saving
                o->BtnCancelar->click();
                return o->result();
            });
            a.BtnInOcupacao->click();
            EXPECT_EQ(a.CdsFunc_Lotacoes->RecordCount(), 1);
        }
        // Edits the first occupation. The block above has ended, so its handler is gone before
        // this one is installed for the same kind of dialog.
        ModalScope ocupacao([&](QDialog* d) {
            auto* o = dynamic_cast<TFrmCadFunc_Lotacoes*>(d);
            if (!o)
                return int(mrCancel);
            EXPECT_FALSE(o->DBLkpCmbLocal->isVisible()) << "the site is fixed once saved";
            EXPECT_EQ(o->CdsFunc_LotaRiscos->RecordCount(), 1);
            captura(o, pasta, "06-ocupacao-riscos");
            o->PgcOcupacao->setCurrentWidget(o->TabShtAtivPI);
            {
                // The search opens on top of the occupation dialog, so its handler is nested
                // inside the outer one. The braces end it before the next search, which needs a
                // different choice.
                ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, QStringLiteral("99.01")); });
                o->BtnInAtivPI->click();
            }
            EXPECT_EQ(o->CdsFunc_LotaAtivPI->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            captura(o, pasta, "07-ocupacao-atividades");
            o->PgcOcupacao->setCurrentWidget(o->TabShtResponsaveis);
            {
                ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, QStringLiteral("Marcos")); });
                o->BtnInResponsavel->click();
            }
            EXPECT_EQ(o->CdsFunc_LotaResp->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            captura(o, pasta, "08-ocupacao-responsaveis");
            // Its S-2240 event through the editor.
            EXPECT_TRUE(o->PgcOcupacao->isTabVisible(o->PgcOcupacao->indexOf(o->TabShtS2240)));
            o->PgcOcupacao->setCurrentWidget(o->TabShtS2240);
            {
                ModalScope editor([&](QDialog* e) {
                    auto* ed = dynamic_cast<TFrmeSocial_Eventos*>(e);
                    if (!ed)
                        return int(mrCancel);
                    ed->RdgtpOperacao[0]->click();
                    captura(ed, pasta, "09-editor-s2240");
                    // The editor asks for confirmation on Ok, so the answer is queued just before
                    // the click and not when the editor opens.
                    log.answer(mbYes); // "Confirma a inclusão e a disponibilização deste evento?"
                    ed->BtnOk->click();
                    return ed->result();
                });
                o->BtnInS2240->click();
            }
            // The new event's id must come back to the occupation that is still open, not only
            // exist in eSocial_Eventos. The table itself is checked after the form closes.
            EXPECT_GT(fInteiroCampo(o->Ocupacao(), "ID_EvS2240"), 0) << log.texts().join(u'|').toStdString();
            captura(o, pasta, "10-ocupacao-s2240");
            // Finalised: today proposed, then another date picked.
            EXPECT_FALSE(o->DtpDta_Final->isEnabled());
            // Following the link changes three things at once: the status becomes 1, the end date
            // becomes today and its field is enabled. The date is then replaced by finalA, ten
            // days back, so that the tables can show which of the two was saved.
            log.answer(mbYes);
            clicaLink(o->LbFinalizar);
            EXPECT_EQ(fInteiroCampo(o->Ocupacao(), "Status"), 1);
            EXPECT_EQ(o->DtpDta_Final->date(), QDate::currentDate());
            EXPECT_TRUE(o->DtpDta_Final->isEnabled());
            calendario(o->DtpDta_Final, finalA);
            EXPECT_FALSE(o->LbFinalizar->isEnabled()) << "once per show";
            captura(o, pasta, "11-ocupacao-finalizada");
            log.clear();
            o->BtnOk->click();
            EXPECT_EQ(o->result(), mrOk) << log.texts().join(u'|').toStdString();
            return o->result();
        });
        a.BtnEdOcupacao->click();
        a.BtnOk->click();
    };
    abreAdmissao(false);
    // The end date must be the one picked and not the proposed one. The last value is the S-2240
    // situation left by the event created in the editor.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Status, Dta_Final, SituacaoS2240) FROM Func_Lotacoes"
                                   " WHERE ID_Ocupacao = %1")
                        .arg(ocupacaoA)),
              QStringLiteral("1|%1|1").arg(finalA.toString(Qt::ISODate)));
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaAtivPI"),
                     QStringLiteral("ID_Ocupacao = %1 AND ID_AtivPericInsal = %2").arg(ocupacaoA).arg(kAtividade)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaResp"),
                     QStringLiteral("ID_Ocupacao = %1 AND ID_Responsavel = %2 AND tpResp = 1").arg(ocupacaoA).arg(kLiberador)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("codEvento = 2240 AND ID_Registro = %1").arg(ocupacaoA)),
              1);
    // The risk factor was open when the occupation was finalised. It takes finalA too, so it was
    // closed with the date actually saved and not with the day of the click.
    EXPECT_EQ(valor(QStringLiteral("SELECT Dta_Final FROM Func_LotaRiscos WHERE ID_Ocupacao = %1").arg(ocupacaoA)),
              finalA.toString(Qt::ISODate))
        << "the open risk factors end with the occupation";

    // --- A second occupation at the site, made main with another user's release ---
    int ocupacaoB = 0;
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        ModalScope ocupacao([&](QDialog* d) {
            auto* o = dynamic_cast<TFrmCadFunc_Lotacoes*>(d);
            if (!o)
                return int(mrCancel);
            escolheLocalAmbienteCargo(*o);
            // One day after the first occupation ended. That one is now finalised, so the refusal
            // for an open occupation at the same site no longer applies.
            calendario(o->DtpDta_Inicio, finalA.addDays(1));
            o->RdgS2240->findChildren<QRadioButton*>().at(0)->click(); // "Não Transmitir"
            // Answering No keeps the first occupation as the main one, which leaves the change to
            // be made through the button and its release below.
            log.answer(mbNo); // "Deseja definir esta Nova Ocupação como principal?"
            o->BtnOk->click(); // Confirmar saves and closes; the test reopens it below
            return o->result();
        });
        a.BtnInOcupacao->click();
        ASSERT_EQ(a.CdsFunc_Lotacoes->RecordCount(), 2) << log.texts().join(u'|').toStdString();
        // The new row is expected last in the list. Moving there gives its id and also selects it,
        // so that the edit button further down opens this occupation and not the first.
        a.CdsFunc_Lotacoes->Last();
        ocupacaoB = fInteiroCampo(a.CdsFunc_Lotacoes, "ID_Ocupacao");
        EXPECT_EQ(fInteiroCampo(a.Admissao(), "ID_Ocupacao"), ocupacaoA) << "answered No";
        ModalScope reaberta([&](QDialog* d) {
            auto* o = dynamic_cast<TFrmCadFunc_Lotacoes*>(d);
            if (!o)
                return int(mrCancel);
            EXPECT_TRUE(o->BtnLotacaoPrincipal->isEnabled());
            {
                // The logged user cannot release it himself.
                ModalScope confirma(libera(QStringLiteral("sonia"), kSenha));
                log.clear();
                o->BtnLotacaoPrincipal->click();
            }
            EXPECT_EQ(log.texts(), QStringList{kMsgLiberacaoOutroUsuario});
            EXPECT_TRUE(o->BtnLotacaoPrincipal->isEnabled());
            {
                // The same click with another user's login passes the release and only then asks
                // the question, answered Yes. The button turning disabled marks the occupation as
                // the main one.
                ModalScope confirma(libera(QStringLiteral("marcos"), kSenhaLiberador));
                log.clear();
                log.answer(mbYes); // "Deseja realmente definir esta lotação como principal?"
                o->BtnLotacaoPrincipal->click();
            }
            EXPECT_FALSE(o->BtnLotacaoPrincipal->isEnabled()) << log.texts().join(u'|').toStdString();
            captura(o, pasta, "12-ocupacao-principal");
            o->BtnOk->click();
            return o->result();
        });
        a.BtnEdOcupacao->click();
        // The open admission must already hold the new main occupation when the dialog closes. The
        // query after the section confirms that the change was also saved.
        EXPECT_EQ(fInteiroCampo(a.Admissao(), "ID_Ocupacao"), ocupacaoB);
        captura(&a, pasta, "13-admissao-duas-ocupacoes");
        a.BtnOk->click();
    };
    abreAdmissao(false);
    ASSERT_GT(ocupacaoB, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Ocupacao FROM Func_Admissoes WHERE ID_Admissao = %1").arg(idAdmissao))
                  .toInt(),
              ocupacaoB);

    // --- The dismissal: saved before an occupation is opened, then confirmed ---
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        // The link asks before it proposes a date, so the answer comes first. Nothing is stored
        // yet at this point; the dismissal is written by a later save.
        log.answer(mbYes);
        clicaLink(a.LbDemissao);
        EXPECT_EQ(a.DtpDta_Demissao->date(), QDate::currentDate()) << "today proposed";
        EXPECT_FALSE(a.LbDemissao->isEnabled()) << "once per show";
        captura(&a, pasta, "14-admissao-demissao");
        // Not while the employee is being attended at the client.
        sql(QStringLiteral("UPDATE Atendimentos SET Status = 0 WHERE ID_Atendimento = %1").arg(kAtendimento));
        log.clear();
        a.BtnOk->click();
        EXPECT_EQ(log.texts(),
                  QStringList{QStringLiteral("Existe atendimento em aberto. Atendimento nº: %1").arg(kAtendimento)});
        EXPECT_TRUE(a.isVisible());
        // Closes the attendance again, otherwise both the save forced by the edit button and the
        // final Confirmar would be refused like the one above.
        sql(QStringLiteral("UPDATE Atendimentos SET Status = 1 WHERE ID_Atendimento = %1").arg(kAtendimento));
        {
            // With the dismissal still unsaved, opening an occupation first asks to save. The flag
            // shows that the dialog did open after the Yes; it is then cancelled at once because
            // its content does not matter here.
            bool aberta = false;
            ModalScope ocupacao([&](QDialog* d) {
                aberta = dynamic_cast<TFrmCadFunc_Lotacoes*>(d) != nullptr;
                return int(mrCancel);
            });
            log.answer(mbYes); // save first
            a.BtnEdOcupacao->click();
            EXPECT_TRUE(aberta) << log.texts().join(u'|').toStdString();
        }
        a.BtnOk->click();
        EXPECT_EQ(a.result(), mrOk) << log.texts().join(u'|').toStdString();
    };
    abreAdmissao(false);
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Status, Dta_Demissao) FROM Func_Admissoes"
                                   " WHERE ID_Admissao = %1")
                        .arg(idAdmissao)),
              QStringLiteral("1|%1").arg(QDate::currentDate().toString(Qt::ISODate)));
    // The second occupation was the open one, so it receives the dismissal date. It was never
    // finalised by hand, which makes this date the work of the dismissal alone.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Status, Dta_Final) FROM Func_Lotacoes WHERE ID_Ocupacao = %1")
                        .arg(ocupacaoB)),
              QStringLiteral("1|%1").arg(QDate::currentDate().toString(Qt::ISODate)))
        << "the dismissal finalises the open occupation";

    // --- The reactivation ---
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        EXPECT_EQ(a.LbDemissao->text(), QStringLiteral("<a href=\"#\">Reativar Funcionário</a>"));
        // The same link now does the opposite and again asks first. It empties the dismissal date
        // on the form; Confirmar is what writes it.
        log.answer(mbYes);
        clicaLink(a.LbDemissao);
        EXPECT_TRUE(a.DtpDta_Demissao->Vazio());
        captura(&a, pasta, "15-admissao-reativada");
        a.BtnOk->click();
        EXPECT_EQ(a.result(), mrOk) << log.texts().join(u'|').toStdString();
    };
    abreAdmissao(false);
    // A lone "0" means status 0 and a null date, since concat_ws leaves the null out. A date left
    // behind would add a bar and fail the comparison. The occupation below is read in the same
    // way.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Status, Dta_Demissao) FROM Func_Admissoes"
                                   " WHERE ID_Admissao = %1")
                        .arg(idAdmissao)),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Status, Dta_Final) FROM Func_Lotacoes WHERE ID_Ocupacao = %1")
                        .arg(ocupacaoB)),
              QStringLiteral("0"))
        << "the reactivation reopens what the dismissal ended";

    // --- A client without contract: the occupation keeps no map, yet its
    // environment and position lists, and what the position copies, follow
    // the chosen site's map ---
    sql(QStringLiteral("UPDATE Cli_AD SET Atendimento = 1 WHERE ID_Cliente = %1").arg(kCliente));
    // The client's settings read again.
    dm.CdsCli_Cfg->Close();
    // The row in Cli_AD was changed by SQL behind the running program, so settings it had already
    // loaded would still describe a client with a contract. Closing the set and zeroing its tag
    // makes the next use load them anew.
    dm.CdsCli_Cfg->SetTag(0);
    // An environment of the head office that the map leaves out.
    sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                       " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Almoxarifado', 'AMB-02', 0, 0)")
            .arg(kAmbiente + 10)
            .arg(kCliente));
    // Set by the handler when the occupation dialog opens. If it never did, the expectations
    // inside would be skipped without failing, so the flag is checked at the end.
    bool semContrato = false;
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        ModalScope ocupacao([&](QDialog* d) {
            auto* o = dynamic_cast<TFrmCadFunc_Lotacoes*>(d);
            if (!o)
                return int(mrCancel);
            semContrato = true;
            escolhe(o->DBLkpCmbLocal, QStringLiteral("Metalúrgica Ribeira Ltda"));
            EXPECT_TRUE(fValorCampo(o->Ocupacao(), "ID_MapRisco").isNull()) << "no map kept without contract";
            // Opens and closes the list before looking into it. findText also returns -1 on a list
            // that has not been filled, so without this the absence of the environment would prove
            // nothing. Choosing "Fundição" next shows that the list does have entries.
            o->DBLkpCmbAmbiente->showPopup();
            o->DBLkpCmbAmbiente->hidePopup();
            EXPECT_EQ(o->DBLkpCmbAmbiente->findText(QStringLiteral("Almoxarifado (AMB-02)")), -1) << "not in the map";
            escolhe(o->DBLkpCmbAmbiente, QStringLiteral("Fundição (AMB-01)"));
            escolhe(o->DBLkpCmbCargo, QStringLiteral("Forneiro (CG-01)"));
            // The map's GFIP 5, CBO and texts.
            EXPECT_EQ(o->CmbGFIP->currentIndex(), 7);
            EXPECT_EQ(o->MaskEdCod_CBO->text(), QStringLiteral("9999-01"));
            EXPECT_EQ(o->DBMemoAtiv_Lev->toPlainText(), QStringLiteral("Carrega e opera o forno."));
            log.answer(mbYes); // leave without saving
            o->BtnCancelar->click();
            return o->result();
        });
        a.BtnInOcupacao->click();
        // Both dialogs are cancelled, so this section leaves no third occupation behind.
        a.BtnCancelar->click();
    };
    abreAdmissao(false);
    EXPECT_TRUE(semContrato) << log.texts().join(u'|').toStdString();
}

// The employee record changed and the later of two admissions selected:
// "Editar" saves the record first and then opens that admission, and
// "Excluir" asks about that one, not the list's first.
TEST_F(PercursoAdmissao, TheSaveBeforeAnAdmissionKeepsTheSelectedAdmission)
{
    // This test has its own employee, so the admissions and dates the first test leaves for Jonas
    // do not matter. The client, its contract and the users come from the shared seed.
    constexpr int kDuplo = 963130, kAntiga = 963131, kAtual = 963132;
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, CCM_NIT, Funcionario, Status)"
                       " VALUES (%1, 'Rui Duplo', 0, '86288366757', '12056412545', 1, 0)")
            .arg(kDuplo));
    sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1980-02-03', 0)")
            .arg(kDuplo));
    sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Nome_Funcionario,"
                       " CPF, Cliente, Status, Vinculo) VALUES (%1, %2, 30, 'Rui Duplo', '86288366757', 1, 0, 0)")
            .arg(kCliente)
            .arg(kDuplo));
    // Two admissions, the older one ended in 2018 and the later one open since 2019. Each arg call
    // replaces the lowest marker left, wherever it occurs: the first fills %1, the second %2, and
    // the client and employee then fill %3 and %4 in both rows. The order of the calls must follow
    // the markers.
    sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula,"
                       " Dta_Demissao, Status) VALUES (%1, %3, %4, '2015-03-02', 'R-1', '2018-05-31', 1),"
                       " (%2, %3, %4, '2019-01-07', 'R-2', NULL, 0)")
            .arg(kAntiga)
            .arg(kAtual)
            .arg(kCliente)
            .arg(kDuplo));
    RespostaLogin chefe{QStringLiteral("sonia"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Metalúrgica Ribeira"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);
    int aberta = 0;
    const bool visto = fNaFichaDoFuncionario(*frm, QStringLiteral("Rui Duplo"), [&](TFrmCadFuncionarios& f) {
        f.PgcFuncionario->setCurrentWidget(f.TabShtAdmissoes);
        ClientDataSet* admissoes = f.CdsFunc_Admissoes;
        ASSERT_EQ(admissoes->RecordCount(), 2);
        // Puts the employee record into a changed, unsaved state and then selects the later
        // admission. The selection comes last so that it is in place when a button is clicked, and
        // the save that follows is what could lose it. Edit is called only if the record is not
        // already being edited.
        const auto altera = [&](const QString& nome) {
            if (!f.Cadastro()->IsEditing())
                f.Cadastro()->Edit();
            f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
            ASSERT_TRUE(admissoes->Locate(QStringLiteral("ID_Admissao"), kAtual));
        };
        altera(QStringLiteral("Rui Duplo Silva"));
        {
            ModalScope adm([&](QDialog* d) {
                auto* a = dynamic_cast<TFrmCadFunc_Admissoes*>(d);
                if (!a)
                    return int(mrCancel);
                // Notes which admission the editor really opened. The value starts at 0, so an
                // editor that never appears fails the comparison as well.
                aberta = fInteiroCampo(a->Admissao(), "ID_Admissao", 0);
                a->BtnCancelar->click();
                return a->result();
            });
            log.clear();
            log.answer(mbYes);
            f.BtnEdFunc_Admissoes->click();
        }
        // One message only: the save question is asked once, and cancelling the untouched
        // admission asks nothing more.
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
        EXPECT_EQ(aberta, kAtual);

        // "Excluir": saved first, the question about the selected admission;
        // No keeps both.
        altera(QStringLiteral("Rui Duplo Souza"));
        log.clear();
        // Two answers in the order of the questions: Yes to saving the employee, No to deleting
        // the admission. The count of 2 below confirms that both were asked, and the cursor must
        // still be on the later admission after the save.
        log.answer(mbYes);
        log.answer(mbNo);
        f.BtnExFunc_Admissoes->click();
        EXPECT_EQ(log.count(), 2) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(fInteiroCampo(admissoes, "ID_Admissao", 0), kAtual);
    });
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    // The name of the second change is in the table, so the save before "Excluir" really happened
    // although the deletion was declined. Both admissions must still be there.
    EXPECT_EQ(valor(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(kDuplo)),
              QStringLiteral("Rui Duplo Souza"));
    EXPECT_EQ(linhas(QStringLiteral("Func_Admissoes"), QStringLiteral("ID_Funcionario = %1").arg(kDuplo)), 2);
}

} // namespace
