// The ASO release dialog on fixture attendances of a real server: what
// showing it prepares in each mode, a release confirmed as "Apto" (the
// command it sends with the apply, the row stored, the dataset back on the
// attendance), an "Inapto" release and a walk-in's (no command), an open
// S-2220 stopping the release with nothing written, the certificate date
// removed and a dismissal recorded (VEMO_CAPTURAS: a folder for the pictures).

#include "../config/CadastrosTestSupport.h"
#include "../config/PercursoTestSupport.h"

#include "clinic/UAtend_LiberarASO.h"
#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed keys for the rows these tests insert. limpa() deletes by them before and after each test,
// so a test that adds a row under a new key needs a matching delete there.
constexpr int kCliente = 955001;
constexpr int kFuncionario = 955002;
constexpr int kAdmissao = 955003;
constexpr int kAtendimento = 955101;
constexpr int kEvento = 955201;
constexpr int kOcupacao = 955301;
constexpr int kAmbiente = 955302;
constexpr int kCargo = 955303;
constexpr int kMedica = 955401; // a doctor with the attendances' rights only
// Has to stay the same day as the DATE '2026-03-02' literal SetUp writes into Func_Admissoes. The
// release takes its start date from the admission, so the Dta_Inicio checks compare with this
// value.
const QDate kAdmitido(2026, 3, 2);

// Today in the day/month/year form used by both the dialog's date label and the dates inside the
// command text, so one helper serves both comparisons.
QString hoje()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The columns of the attendance row that vary between tests. The QString members are pasted into
// the INSERT as SQL text without quotes, so they hold NULL, CURRENT_DATE or a number written as
// text. Tests fill them with designated initializers, which must follow the order of declaration:
// a moved member breaks the cases that name several.
struct Fixture {
    int tipo = 2;
    int status = 0;
    int lotaNova = 1;
    // With 0 an "Apto" release sends a command; with 1 (walk-in) or 2 (partner) it concludes
    // without one.
    int atendimento = 0; // the client's regime
    int eSocial = 1;     // 0: the client transmits
    QString dtaAtestado = QStringLiteral("NULL");
    QString evS2220 = QStringLiteral("NULL");
    QString ocupacao = QStringLiteral("NULL");
    QString parecer = QStringLiteral("NULL");
};

class LiberarASO : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // The release command names the logged user: the program's, as the
        // server knows the session's.
        logado(vemo::testing::TestServer::testUserId(), 1);
        // Clears what an interrupted run may have left, which would otherwise collide with the
        // fixed keys inserted below. The inserts then go from the people to the link between them
        // and the admission, each row after the ones it names.
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Liberação', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1,"
                           " 'Funcionário Liberação', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)")
                .arg(kCliente)
                .arg(kFuncionario));
        // What each apply of the attendance row sends as owner data.
        const auto antes = dm.CdsAtendimentos->BeforeApplyUpdates;
        // Wraps the handler already in place instead of replacing it: that one runs first, so the
        // text recorded is the owner data as it left it. An apply without a command still adds an
        // entry, an empty string, so the list's size counts the applies and not the commands.
        dm.CdsAtendimentos->BeforeApplyUpdates = [this, antes](ClientDataSet& d, QVariant& od) {
            if (antes)
                antes(d, od);
            enviados << od.toString();
        };
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao) VALUES"
                           " (%1, %2, %3, DATE '2026-03-02')")
                .arg(kAdmissao)
                .arg(kCliente)
                .arg(kFuncionario));
    }

    void TearDown() override
    {
        // The dataset is closed before its row is deleted, and the base is torn down last because
        // limpa() still runs statements on the server.
        dm.CdsAtendimentos->Close();
        limpa();
        CadastrosServidor::TearDown();
    }

    // Deletes rows before the ones they refer to: the attendance before the event named in its
    // ID_EvS2220, the occupation before its post, environment and admission, and the client and
    // employee at the end. A delete that matches nothing does no harm, so every test can use the
    // whole list whatever it inserted.
    static void limpa()
    {
        // These tables are keyed by ID_Usuario and hold the doctor's login and rights, which only
        // one test creates. They go before her row in Pessoas.
        for (const char* t : {"Usu_PerfRecursos", "Usu_PerfModulos", "Usu_PerfMenus", "Usu_Empresas", "Usu_Senhas",
                              "Usu_Ad", "Usu_Cfg"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QLatin1String(t)).arg(kMedica));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kMedica));
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Func_LotacoesAd WHERE ID_Ocupacao = %1").arg(kOcupacao));
        sql(QStringLiteral("DELETE FROM Func_Lotacoes WHERE ID_Ocupacao = %1").arg(kOcupacao));
        sql(QStringLiteral("DELETE FROM Cli_Cargos WHERE ID_Cargo = %1").arg(kCargo));
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Lotacao = %1").arg(kAmbiente));
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2)").arg(kCliente).arg(kFuncionario));
    }

    // The attendance row, and the attendance dataset opened on it.
    void atendimento(const Fixture& f)
    {
        // The key is fixed, so a test calling this a second time must first delete the earlier
        // row, as the table-driven tests do at the top of each case. The four text members go in
        // one arg() call that fills %10 to %13 together. Resultado is stored as 0, the "Apto"
        // item.
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, ID_Admissao,"
                           " Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status, Resultado, Lota_Nova,"
                           " eSocial, Dta_Atestado, ID_EvS2220, ID_Ocupacao, Orig_Registro, App, ID_Medico, ID_Parecer)"
                           " VALUES (%1, 1, %2, %3, %4, %5, %6, 0, 1, 0, %7, 0, %8, %9, %10, %11, %12, 1, 1, 1, %13)")
                .arg(kAtendimento)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kAdmissao)
                .arg(f.tipo)
                .arg(f.atendimento)
                .arg(f.status)
                .arg(f.lotaNova)
                .arg(f.eSocial)
                .arg(f.dtaAtestado, f.evS2220, f.ocupacao, f.parecer));
        ClientDataSet* a = dm.CdsAtendimentos;
        // Closed first so that Open() reads the row just inserted and not the records of an
        // earlier case.
        a->Close();
        // The parameters are fetched once and then set by position: 0 is the client, 1 the
        // employee.
        if (a->params().isEmpty())
            a->FetchParams();
        a->params()[0].value = kCliente;
        a->params()[1].value = kFuncionario;
        a->Open();
        // The dialog works on the dataset's current record, so the cursor must be on the
        // attendance before dialogo() is called.
        ASSERT_TRUE(a->Locate(QStringLiteral("ID_Atendimento"), kAtendimento));
    }

    // The dialog in a mode over the attendance, shown.
    std::unique_ptr<TFrmAtend_LiberarASO> dialogo(int modo)
    {
        // The data source, the edit and the mode are all set before show(), because showing is
        // what prepares the title, the controls and the row's dates. atendimento() has to have run
        // already.
        auto f = std::make_unique<TFrmAtend_LiberarASO>();
        f->DsAtendimentos->SetDataSet(dm.CdsAtendimentos);
        // On a release the dialog writes the opinion's description here. The edit belongs to the
        // fixture, so it outlives the dialog that points to it.
        f->EdDscParecer = &dscParecer;
        // The mode travels in the radio group's Tag: 0 releases, 1 removes the certificate date, 2
        // dismisses, 3 removes the dismissal date.
        SetTag(f->DBRgpResultado, modo);
        // show() returns at once, unlike a modal run, so the test can click the buttons itself and
        // read result() afterwards.
        f->show();
        return f;
    }

    // Reads from the server and not from the dataset, so a check through it proves what was stored
    // and not what the dialog merely holds. The name goes straight into the SQL and must be a
    // column of Atendimentos.
    QVariant coluna(const char* campo)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Atendimentos WHERE ID_Atendimento = %2")
                            .arg(QLatin1String(campo))
                            .arg(kAtendimento));
    }

    // The owner data of each apply of the attendance row, in order, since the test began or last
    // cleared it.
    QStringList enviados;
    QLineEdit dscParecer;
};

TEST_F(LiberarASO, ShowingPreparesEachMode)
{
    // One row per mode or exam type. An empty QDate means the field is expected to be null, and
    // demissaoHabilitada is compared only where the dismissal date is shown.
    const struct {
        const char* caso;
        Fixture f;
        int modo;
        QString titulo;
        bool inicio, demissao, demissaoHabilitada, resultadoHabilitado;
        QDate dtaInicio, dtaDemissao;
    } casos[] = {
        {"release of an admission", {}, 0, "Vemo® q5 - Liberar Atestado", true, false, false, true, kAdmitido, {}},
        {"release of a dismissal", {.tipo = 6}, 0, "Vemo® q5 - Liberar Atestado", false, true, true, true, {},
         QDate::currentDate()},
        {"return to work: start date today, not shown", {.tipo = 4}, 0, "Vemo® q5 - Liberar Atestado", false, false,
         false, true, QDate::currentDate(), {}},
        {"certificate date removed", {.tipo = 3, .status = 1, .dtaAtestado = "CURRENT_DATE"}, 1,
         "Vemo® q5 - Excluir Data Atestado", false, false, false, false, {}, {}},
        {"dismissal", {.tipo = 3, .status = 1, .dtaAtestado = "CURRENT_DATE"}, 2, "Vemo® q5 - Desligar Funcionário",
         false, true, true, false, {}, QDate::currentDate()},
        {"dismissal date removed", {.tipo = 3, .status = 1, .dtaAtestado = "CURRENT_DATE"}, 3,
         "Vemo® q5 - Excluir Data Desligamento", false, true, false, false, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        atendimento(c.f);
        auto f = dialogo(c.modo);
        ClientDataSet* a = dm.CdsAtendimentos;
        EXPECT_EQ(f->windowTitle(), c.titulo);
        // isVisibleTo asks whether the control would show inside the dialog, so the result does
        // not depend on the state of the window itself.
        EXPECT_EQ(f->DtpDta_Inicio->isVisibleTo(f.get()), c.inicio);
        EXPECT_EQ(f->DtpDta_Demissao->isVisibleTo(f.get()), c.demissao);
        if (c.demissao) {
            EXPECT_EQ(f->DtpDta_Demissao->isEnabled(), c.demissaoHabilitada);
        }
        EXPECT_EQ(f->DBRgpResultado->isEnabled(), c.resultadoHabilitado);
        EXPECT_EQ(f->DBLkpCmbParecer->isEnabled(), c.resultadoHabilitado);
        // Checked apart from the control's visibility: a return to work (type 4) gets today's date
        // in the field although its picker stays hidden, while an admission gets 02/03/2026 and
        // shows it.
        EXPECT_EQ(a->FieldByName(QStringLiteral("Dta_Inicio"))->AsDate(), c.dtaInicio);
        EXPECT_EQ(a->FieldByName(QStringLiteral("Dta_Demissao"))->AsDate(), c.dtaDemissao);
        // Only a release fills defaults: opinion 1 and today's certificate date, even though the
        // fixture row has both as NULL.
        if (c.modo == 0) {
            EXPECT_EQ(a->FieldByName(QStringLiteral("ID_Parecer"))->AsInteger(), 1);
            EXPECT_EQ(a->FieldByName(QStringLiteral("Dta_Atestado"))->AsDate(), QDate::currentDate());
            EXPECT_EQ(f->DBLkpCmbParecer->currentText(), QStringLiteral("Apto para a função"));
        }
        EXPECT_EQ(f->LbDta_Hoje->text(), hoje());
        // The picture's name joins mode and exam type, for example modo_0_tipo_6 for the release
        // of a dismissal, so the cases do not overwrite one another.
        captura(f.get(), "liberar_aso", (QByteArray("modo_") + QByteArray::number(c.modo) + "_tipo_"
                                         + QByteArray::number(c.f.tipo)).constData());
        // Showing has already changed fields of the row, so cancelling must both leave edit mode
        // and drop those changes, or the next case would start with them pending.
        f->BtnCancelar->click();
        EXPECT_FALSE(a->IsEditing());
        EXPECT_EQ(a->ChangeCount(), 0) << "Cancelar leaves the row as it was";
    }
}

TEST_F(LiberarASO, ReleaseAsAptoSendsTheCommandWithTheApply)
{
    atendimento({});
    // An open employee record is told to reload the occupation.
    QWidget ficha;
    // Plain widgets carrying the form's and the tab's object names are enough for the release to
    // find them; neither has to be shown. The signal to reload is the tab's Tag, which goes to 1.
    ficha.setObjectName(QStringLiteral("FrmCadFuncionarios"));
    QWidget lotacao(&ficha);
    lotacao.setObjectName(QStringLiteral("TabShtLotacaoAtual"));
    auto f = dialogo(0);
    // Set before the click because the question is asked, and the whole release done, inside
    // click().
    log.answer(mbYes);
    f->BtnOk->click();
    ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(log.last().text, QStringLiteral("Deseja realmente liberar o atestado?"));
    const QString usuario = QString::number(fIDUsuarioLogado());
    // Kind 2, operation 0; the client without eSocial: code "1"; no occupation yet.
    ASSERT_EQ(enviados.size(), 1);
    // Counting from 0, field 3 is the attendance, 4 the user, 5 the eSocial code, 6 the employee,
    // 7 the admission, 8 the empty occupation and 10 the admission's date. Later tests pick the
    // eSocial code out by that position, so a field inserted before it shifts their checks too.
    EXPECT_EQ(enviados.first(), QStringLiteral("201;%1;0;%2;%3;1;%4;%5;;1;02/03/2026;;;;;0;")
                                    .arg(kCliente)
                                    .arg(kAtendimento)
                                    .arg(usuario)
                                    .arg(kFuncionario)
                                    .arg(kAdmissao));
    EXPECT_TRUE(mainWindowState().CpgModulos.Hint.isEmpty());
    EXPECT_EQ(coluna("Status").toInt(), 1);
    EXPECT_EQ(coluna("Dta_Atestado").toDate(), QDate::currentDate());
    EXPECT_EQ(coluna("Dta_Inicio").toDate(), kAdmitido);
    EXPECT_FALSE(coluna("Dta_FinAtend").isNull());
    // The apply must leave the cursor on the released attendance with nothing pending. The Status
    // field's Tag follows the stored status: 1 here, 0 once the certificate date is removed.
    ClientDataSet* a = dm.CdsAtendimentos;
    EXPECT_EQ(a->FieldByName(QStringLiteral("ID_Atendimento"))->AsInteger(), kAtendimento);
    EXPECT_EQ(a->FieldByName(QStringLiteral("Status"))->Tag(), 1);
    EXPECT_EQ(a->ChangeCount(), 0);
    EXPECT_EQ(dscParecer.text(), QStringLiteral("Apto para a função"));
    EXPECT_EQ(Tag(&lotacao), 1);
}

// The medical opinion typed in the dialog is stored with the release: once
// released, the server keeps the attendance's memo row as it is.
TEST_F(LiberarASO, TheMedicalOpinionTypedInTheDialogIsStoredWithTheRelease)
{
    atendimento({});
    // Declared before the dialog so that it is destroyed after it: the dialog's data source points
    // to this dataset until the end.
    ClientDataSet memos;
    abreProvedor(memos, dm.DMAtendimentos, QStringLiteral("DspAtend_Ad"), {kAtendimento});
    auto f = dialogo(0);
    f->DsAtend_Ad->SetDataSet(&memos);
    // Appended and filled but never posted, as when the user is still in the memo. The release
    // itself has to post and apply it, which the ChangeCount of 0 confirms.
    memos.Append();
    memos.FieldByName(QStringLiteral("ID_Atendimento"))->SetAsInteger(kAtendimento);
    memos.FieldByName(QStringLiteral("Parecer_Medico"))->SetValue(QStringLiteral("Apto sem restrições"));
    log.answer(mbYes);
    f->BtnOk->click();
    ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna("Status").toInt(), 1);
    EXPECT_EQ(memos.ChangeCount(), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Parecer_Medico FROM Atend_Ad WHERE ID_Atendimento = %1").arg(kAtendimento))
                  .toString(),
              QStringLiteral("Apto sem restrições"));
}

// The opinion and the release are one apply: an opinion refused (another
// workstation stored the memo row first) leaves the attendance unreleased.
TEST_F(LiberarASO, AReleaseWhoseOpinionIsRefusedLeavesNothingStored)
{
    atendimento({});
    ClientDataSet memos;
    abreProvedor(memos, dm.DMAtendimentos, QStringLiteral("DspAtend_Ad"), {kAtendimento});
    auto f = dialogo(0);
    f->DsAtend_Ad->SetDataSet(&memos);
    memos.Append();
    memos.FieldByName(QStringLiteral("ID_Atendimento"))->SetAsInteger(kAtendimento);
    memos.FieldByName(QStringLiteral("Parecer_Medico"))->SetValue(QStringLiteral("Apto sem restrições"));
    // Inserted after the memo dataset was opened without this row. The dialog's side therefore
    // still sends its opinion as a new row, and the server refuses it because the attendance
    // already has one.
    sql(QStringLiteral("INSERT INTO Atend_Ad (ID_Atendimento, Parecer_Medico) VALUES (%1, 'Da outra estação')")
            .arg(kAtendimento));
    log.answer(mbYes);
    f->BtnOk->click();
    EXPECT_NE(f->result(), mrOk);
    EXPECT_EQ(coluna("Status").toInt(), 0) << "not released without its opinion";
    EXPECT_TRUE(coluna("Dta_Atestado").isNull());
    // The refused text has not replaced the one stored first.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Parecer_Medico FROM Atend_Ad WHERE ID_Atendimento = %1").arg(kAtendimento))
                  .toString(),
              QStringLiteral("Da outra estação"));
}

TEST_F(LiberarASO, InaptoAndWalkInConcludeWithoutCommand)
{
    // An "Inapto" left with the default opinion takes "Inapto para a função",
    // and an "Apto" left with "Inapto para a função" (an "Inapto" release
    // reopened) takes "Apto para a função": the certificate never prints the
    // one beside the other.
    const struct {
        const char* caso;
        Fixture f;
        // The index of the radio button, which is also the value expected in Resultado: 0 for
        // "Apto", 1 for "Inapto".
        int item;
        int parecer;
        const char* dscParecer;
    } casos[] = {
        {"Inapto", {}, 1, 2, "Inapto para a função"},
        {"walk-in", {.atendimento = 1}, 0, 1, "Apto para a função"},
        {"partner", {.atendimento = 2}, 0, 1, "Apto para a função"},
        {"walk-in Apto after an Inapto release reopened", {.atendimento = 1, .parecer = QStringLiteral("2")}, 0, 1,
         "Apto para a função"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        // Emptied for each case, since the check below compares the whole list.
        enviados.clear();
        atendimento(c.f);
        auto f = dialogo(0);
        // Item 0 needs no click because the fixture row already has Resultado 0. In the last case
        // that leaves "Apto" beside the stored opinion 2, and the release must turn the opinion
        // into 1.
        if (c.item == 1)
            f->DBRgpResultado->findChildren<QRadioButton*>().at(1)->click();
        log.answer(mbYes);
        f->BtnOk->click();
        ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
        // One apply with empty owner data, not an empty list: the row is still stored, only no
        // command goes with it.
        EXPECT_EQ(enviados, QStringList{QString()});
        EXPECT_EQ(coluna("Status").toInt(), 1);
        EXPECT_EQ(coluna("Resultado").toInt(), c.item);
        EXPECT_EQ(coluna("ID_Parecer").toInt(), c.parecer);
        EXPECT_EQ(dscParecer.text(), QString::fromUtf8(c.dscParecer));
    }
}

TEST_F(LiberarASO, ChecksAndOpenEventsStopWithNothingWritten)
{
    // A certificate date after the server's: refused, the row still open.
    atendimento({});
    {
        auto f = dialogo(0);
        // Changed after showing, because showing sets the date to today. No answer is prepared:
        // the refusal comes before the question would be asked.
        dm.CdsAtendimentos->FieldByName(QStringLiteral("Dta_Atestado"))->SetValue(QDate::currentDate().addDays(1));
        f->BtnOk->click();
        EXPECT_EQ(log.last().text, QStringLiteral("A data do atestado não pode ser maior que a data atual."));
        EXPECT_TRUE(f->isVisible());
        f->BtnCancelar->click();
    }
    // The client transmits and the attendance's S-2220 is generated as XML.
    sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
    // Inserted before the attendance that names it in ID_EvS2220. Status 2 is what makes it count
    // as open here; the same event at status 1 lets the release through.
    sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, Situacao, Status, ID_Cliente,"
                       " ID_Funcionario) VALUES (%1, 2220, 1, 2, %2, %3)")
            .arg(kEvento)
            .arg(kCliente)
            .arg(kFuncionario));
    enviados.clear();
    atendimento({.eSocial = 0, .evS2220 = QString::number(kEvento)});
    auto f = dialogo(0);
    log.clear();
    log.answer(mbYes);
    f->BtnOk->click();
    // Exactly two messages: the question, answered Yes, and then the list of open events. The
    // events are thus checked after the confirmation and before any apply.
    ASSERT_EQ(log.count(), 2);
    EXPECT_TRUE(log.last().plainDialog);
    EXPECT_EQ(log.last().text, QStringLiteral("Existe(m) evento(s) do eSocial em aberto:\n S-2220"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(enviados.isEmpty());
    EXPECT_EQ(coluna("Status").toInt(), 0);
    captura(f.get(), "liberar_aso", "evento_aberto");

    // At status 1 it passes: the code "2" goes with the command.
    sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 1 WHERE ID_EveSocial = %1").arg(kEvento));
    log.answer(mbYes);
    // The same dialog is confirmed again without being reopened, so the event's status has to be
    // read anew at each confirmation.
    f->BtnOk->click();
    ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_TRUE(enviados.first().startsWith(QStringLiteral("20")));
    EXPECT_EQ(enviados.first().split(u';').value(5), QStringLiteral("2"));
}

TEST_F(LiberarASO, CertificateDateRemovedAndDismissal)
{
    // Already released, as modes 1 and 2 act on a concluded attendance.
    atendimento({.tipo = 3, .status = 1, .dtaAtestado = "CURRENT_DATE"});
    {
        auto f = dialogo(1);
        log.answer(mbYes);
        f->BtnOk->click();
        ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(log.last().text, QStringLiteral("Deseja realmente excluir a data do atestado?"));
    }
    ASSERT_EQ(enviados.size(), 1);
    // In these tests the command's first digit matches the exam type and the second the dialog's
    // mode: type 2 released gives "20", type 3 gives "31" for the removal and "32" for the
    // dismissal.
    EXPECT_TRUE(enviados.first().startsWith(QStringLiteral("311;"))) << enviados.first().toStdString();
    // Ten separators against the sixteen of a release: this command is a shorter one.
    EXPECT_EQ(enviados.first().count(u';'), 10);
    EXPECT_EQ(coluna("Status").toInt(), 0);
    EXPECT_TRUE(coluna("Dta_Atestado").isNull());
    EXPECT_EQ(dm.CdsAtendimentos->FieldByName(QStringLiteral("Status"))->Tag(), 0);

    // The dismissal of a concluded attendance: today's date, operation 2.
    sql(QStringLiteral("UPDATE Atendimentos SET Status = 1, Dta_Atestado = CURRENT_DATE WHERE ID_Atendimento = %1")
            .arg(kAtendimento));
    // The row was changed directly on the server, so the dataset still holds the old status until
    // it is reopened. The cursor is then placed again, because the dialog acts on the current
    // record.
    pReabreDataSet(dm.CdsAtendimentos);
    ASSERT_TRUE(dm.CdsAtendimentos->Locate(QStringLiteral("ID_Atendimento"), kAtendimento));
    enviados.clear();
    {
        auto f = dialogo(2);
        log.answer(mbYes);
        f->BtnOk->click();
        ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(log.last().text, QStringLiteral("Deseja realmente desligar este funcionário da empresa?"));
    }
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_TRUE(enviados.first().startsWith(QStringLiteral("32"))) << enviados.first().toStdString();
    // The dismissal date is the last filled field, followed by a closing separator.
    EXPECT_TRUE(enviados.first().endsWith(u';' + hoje() + u';')) << enviados.first().toStdString();
    EXPECT_EQ(coluna("Dta_Demissao").toDate(), QDate::currentDate());
    EXPECT_EQ(coluna("Status").toInt(), 1);
}

// A doctor with the attendances' module and the release right only reads the
// employee's events and occupation: an occupation to be sent as S-2240
// without its environmental responsible and activity lists them alone.
TEST_F(LiberarASO, ADoctorReadsTheEventsAndTheOccupationsFields)
{
    sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, Status) VALUES"
                       " (%1, %2, 2, 'Ambiente Liberação', 0)")
            .arg(kAmbiente)
            .arg(kCliente));
    sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao) VALUES (%1, %2, 'Cargo Liberação')")
            .arg(kCargo)
            .arg(kCliente));
    // Stored without ID_RespAmbPPP and without a row in Func_LotacoesAd: these are the two gaps
    // the dialog must report. The environment and the post come first because this row names them.
    sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, Dta_Inicio,"
                       " Status, S2240) VALUES (%1, %2, 0, %3, %4, DATE '2026-03-02', 0, 3)")
            .arg(kAdmissao)
            .arg(kOcupacao)
            .arg(kAmbiente)
            .arg(kCargo));
    // At status 1 the event does not stop the release, so the occupation is the only thing left
    // that can.
    sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, Situacao, Status, ID_Cliente,"
                       " ID_Funcionario) VALUES (%1, 2220, 1, 1, %2, %3)")
            .arg(kEvento)
            .arg(kCliente)
            .arg(kFuncionario));
    entraComoUsuario(kMedica, QStringLiteral("Médica Liberação"), 2, QStringLiteral("medica955"),
                     QStringLiteral("m3dica"), [] {
                         direitosModulo(kMedica, 4, 320, {}, 11, {});
                     });
    // The login comes before this so that the attendance is opened, and the dialog's reads made,
    // as the doctor.
    atendimento({.eSocial = 0, .evS2220 = QString::number(kEvento), .ocupacao = QString::number(kOcupacao)});
    auto f = dialogo(0);
    log.clear();
    log.answer(mbYes);
    f->BtnOk->click();
    EXPECT_EQ(log.last().text, QStringLiteral("Preencha os campos obrigatórios na Ocupação:\n"
                                              "- Responsável pelos Registros Ambientais\n- Descrição da Atividade"))
        << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(coluna("Status").toInt(), 0);
    captura(f.get(), "liberar_aso", "ocupacao_incompleta");

    // Filled in, the release goes.
    sql(QStringLiteral("UPDATE Func_Lotacoes SET ID_RespAmbPPP = 1 WHERE ID_Ocupacao = %1").arg(kOcupacao));
    sql(QStringLiteral("INSERT INTO Func_LotacoesAd (ID_Ocupacao, Ativ_Lev) VALUES (%1, 'Opera a prensa')").arg(kOcupacao));
    log.answer(mbYes);
    f->BtnOk->click();
    ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna("Status").toInt(), 1);
    ASSERT_EQ(enviados.size(), 1);
    // eSocial 0, a client that transmits, gives the code "2" for the doctor as well.
    EXPECT_EQ(enviados.first().split(u';').value(5), QStringLiteral("2"));
}

TEST_F(LiberarASO, EnterConfirmsAndEscapeCancelsFromAnyControl)
{
    atendimento({});
    auto f = dialogo(0);
    // Delivers the key straight to the control and returns once it is handled, so neither focus
    // nor an event loop is needed.
    const auto tecla = [](QWidget* w, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    // Enter in the opinion memo asks the release's question (No: the dialog stays).
    tecla(f->DBMemoParecer_Medico, Qt::Key_Return);
    EXPECT_EQ(log.last().text, QStringLiteral("Deseja realmente liberar o atestado?"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(enviados.isEmpty());
    // Sent to a different control than Enter was, and with the prepared date and opinion still
    // unsaved: Escape must drop them just as the cancel button does.
    tecla(f->DtpDta_Atestado, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), mrCancel);
    EXPECT_EQ(dm.CdsAtendimentos->ChangeCount(), 0);
    EXPECT_EQ(coluna("Status").toInt(), 0);
}

} // namespace
