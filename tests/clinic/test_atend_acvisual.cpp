// The visual acuity exam form on fixture exams of a real server, opened as
// the exam procedure form opens it: what each box stores ticked and cleared,
// the near and colour groups following their boxes (an unticked colour test
// keeps its stored colours), a read-only exam whose fields are locked while
// "Confirmar" and the prints stay usable, the standard opinion replacing the
// opinion, the unsaved-changes question, a second exam of the employee made
// "referencial"; and the rights: the audiometry's right alone does not open
// it, and the server refuses the exam's row to such a user.

#include "../config/CadastrosTestSupport.h"
#include "../core/UtilTestSupport.h"

#include "clinic/UAtendAcVisualRegras.h"
#include "clinic/UAtend_AcVisual.h"
#include "clinic/UAtend_Procedimentos.h"
#include "core/UControlesCadastro.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vemo;
using namespace vemo::test;

namespace {

// The client and employee ids tie the fixture together: limpa deletes attendances and employee
// links by client id and people by their own ids. A row made under another id would outlive the
// test.
constexpr int kCliente = 957601;
constexpr int kFuncionario = 957602;
constexpr int kAtendimento = 957611;
constexpr int kAnterior = 957612; // an earlier attendance of the employee with a visual acuity
constexpr int kUsuario = 957621;  // the audiometry's right only
// The SQL texts spell this exam as a literal 10, in the inserts and in coluna. Changing only the
// constant would open one exam and read back another.
constexpr int kExame = 10;

// Each test starts with two attendances of one employee at one client, both with exam 10 and
// neither with an acuity row. Opening the form on a writable exam stores that row, so the tests
// compare the form with what the server then holds.
class AcVisual : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Rows left by an interrupted run go first, because the inserts of people and attendances
        // below have no ON CONFLICT to tolerate them.
        limpa();
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (10, 'Acuidade"
                           " Visual', 0, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Acuidade', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, 'Funcionário"
                           " Acuidade', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)")
                .arg(kCliente)
                .arg(kFuncionario));
        // Both attendances share client and employee, which is what lets an exam on one count as
        // an earlier exam for the other.
        for (const int id : {kAtendimento, kAnterior}) {
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status, Orig_Registro,"
                               " App) VALUES (%1, 1, %2, %3, 3, 0, 0, 1, 0, 0, 1, 1)")
                    .arg(id)
                    .arg(kCliente)
                    .arg(kFuncionario));
            sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Resultado, Status,"
                               " ID_Usu_Cad) VALUES (%1, 10, 'Acuidade Visual', 1, 0, 1)")
                    .arg(id));
        }
        atendimento.SetRemoteServer(dm.DMAtendimentos);
        abreProvedor(atendimento, dm.DMAtendimentos, QStringLiteral("DspAtendimentos"), {kCliente, kFuncionario});
        // The form reads the attendance from this dataset's current record, so the cursor must
        // rest on kAtendimento. A fatal failure here makes GoogleTest skip the test body, while
        // TearDown still runs.
        ASSERT_TRUE(atendimento.Locate(QStringLiteral("ID_Atendimento"), kAtendimento));
    }

    void TearDown() override
    {
        atendimento.Close();
        limpa();
        CadastrosServidor::TearDown();
    }

    // Attendances are deleted before the people they refer to. The exam and acuity rows are not
    // named here, so the tests that expect no acuity row rely on those going with their
    // attendance.
    static void limpa()
    {
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        semDireitos(kUsuario);
        for (const char* t : {"Usu_Senhas", "Usu_Ad", "Usu_Empresas", "Usu_Cfg"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QLatin1String(t)).arg(kUsuario));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2, %3)").arg(kCliente).arg(kFuncionario).arg(kUsuario));
    }

    // The form as the exam procedure opens it, on the attendance's exam 10.
    std::unique_ptr<TFrmAtend_AcVisual> formulario(int iStatus = 0, int iAtendimento = kAtendimento)
    {
        auto f = std::make_unique<TFrmAtend_AcVisual>();
        // The attendance and the status tag are set before Open, because opening already makes the
        // acuity row. A tag of 0 gives an editable form and 1 a read-only one. The form keeps a
        // pointer to the fixture's dataset, so it must be destroyed before the fixture is.
        f->DsAtendimentos->SetDataSet(&atendimento);
        SetTag(f->DsAtendimentos, iStatus);
        ClientDataSet* e = f->CdsAtend_AcVisual;
        // The parameter list comes from the provider, so it has to be fetched before ParamByName
        // can find the two keys.
        e->FetchParams();
        e->ParamByName(QStringLiteral("ID_Atendimento")).value = iAtendimento;
        e->ParamByName(QStringLiteral("ID_Exame")).value = kExame;
        e->Open();
        f->show();
        return f;
    }

    // Reads the stored row with its own query rather than the form's dataset, so a change still
    // pending in the form is not seen. The two names fill %1 and %2 in one call, which leaves %3
    // for the attendance.
    static QVariant coluna(const char* campo, int iAtendimento = kAtendimento, const char* tabela = "Atend_AcVisual")
    {
        return valorSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID_Atendimento = %3 AND ID_Exame = 10")
                            .arg(QLatin1String(campo), QLatin1String(tabela))
                            .arg(iAtendimento));
    }

    ClientDataSet atendimento;
};

TEST_F(AcVisual, EachBoxStoresItsOwnValueTickedAndCleared)
{
    auto f = formulario();
    // Nothing has been clicked or saved yet: this 1 comes from the row that opening the form
    // stored.
    ASSERT_EQ(coluna("Teste_Perto").toInt(), 1) << log.texts().join(u'|').toStdString();
    // The boxes come from the form's own rule table, so a box added there is covered here without
    // a new test.
    for (const clinic::MarcaAcVisual& m : clinic::fMarcasAcVisual()) {
        SCOPED_TRACE(m.campo);
        auto* caixa = f->findChild<DBCheckBox*>(QLatin1String(m.caixa));
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->text(), QString::fromUtf8(m.legenda));
        // A click on a disabled box does nothing, so this must hold first. It does for boxes
        // inside a group because each pass clicks twice and leaves the group's own box as it was.
        ASSERT_TRUE(caixa->isEnabled());
        // The starting state decides which value is expected first. A box that opens ticked must
        // store desmarcado after one click and marcado after the second.
        const bool antes = caixa->isChecked();
        caixa->click();
        // pGravar stores without closing the form, so the same instance serves every box.
        f->pGravar();
        EXPECT_EQ(coluna(m.campo).toString(), QLatin1String(antes ? m.desmarcado : m.marcado));
        caixa->click();
        f->pGravar();
        EXPECT_EQ(coluna(m.campo).toString(), QLatin1String(antes ? m.marcado : m.desmarcado));
    }
}

TEST_F(AcVisual, NearAndColourGroupsFollowTheirBoxesAndUntickedColoursKeepTheirValues)
{
    auto f = formulario();
    // The near box works in reverse: its stored 1 disables the near groups, and the click below
    // stores 0 and enables them.
    EXPECT_FALSE(f->DBRgpACOD_Perto->isEnabled());
    EXPECT_TRUE(f->DBRgpACOD_Longe->isEnabled());
    EXPECT_EQ(f->LbACOD_Perto->text(), QStringLiteral("OD: 0,1"));
    f->DBCkbTeste_Perto->click();
    EXPECT_TRUE(f->DBRgpACOD_Perto->isEnabled());
    EXPECT_TRUE(f->DBRgpACOE_Perto->isEnabled());

    // The colours are filled in while their group is still enabled; the click on the colour test's
    // box afterwards locks them.
    f->DBCkbRec_Verde->click();
    f->CmbResultCores->setCurrentIndex(1);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand.
    emit f->CmbResultCores->activated(1);
    f->DBCkbTesteCores->click();
    for (QWidget* w : std::initializer_list<QWidget*>{f->CmbResultCores, f->DBCkbRec_Verde, f->DBCkbRec_Azul})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    f->BtnOk->click();
    EXPECT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna("TesteCores").toInt(), 1);
    EXPECT_EQ(coluna("Rec_Verde").toInt(), 1) << "kept";
    EXPECT_EQ(coluna("ResultCores").toInt(), 1);
    EXPECT_EQ(coluna("Teste_Perto").toInt(), 0);
}

TEST_F(AcVisual, AReadOnlyExamLocksItsFieldsButConfirmsAndPrints)
{
    // The row is stored beforehand with both test flags at 0, values that would leave the near and
    // colour groups enabled in an editable form. Their being disabled below therefore comes from
    // the read-only status.
    sql(QStringLiteral("INSERT INTO Atend_AcVisual (ID_Atendimento, ID_Exame, Teste_Perto, TesteCores, ACOD_Longe,"
                       " ACOE_Longe) VALUES (%1, 10, 0, 0, 0.7, 1)")
            .arg(kAtendimento));
    auto f = formulario(1);
    for (QWidget* w : std::initializer_list<QWidget*>{f->DBCkbOculos, f->DBCkbTeste_Perto, f->DBCkbTesteCores,
                                                      f->DBRgpACOD_Longe, f->DBRgpACOD_Perto, f->CmbResultCores,
                                                      f->DBCkbRec_Azul, f->LbPesqParecer})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The memos are locked through their read-only property, not by being disabled, so they are
    // checked apart from the other fields.
    for (DBMemo* m : {f->DBMemoObsOD, f->DBMemoParecer})
        EXPECT_TRUE(m->isReadOnly());
    for (QPushButton* b : {f->BtnOk, f->BtnImprimir, f->BtnImprimirSemResultado})
        EXPECT_TRUE(b->isEnabled());
    // A value outside the scale: its number, no item.
    EXPECT_EQ(f->LbACOD_Longe->text(), QStringLiteral("OD: 0,7"));
    EXPECT_EQ(f->DBRgpACOD_Longe->ItemIndex(), -1);
    // Items count from 0, so the stored acuity 1 selects the eighth item.
    EXPECT_EQ(f->DBRgpACOE_Longe->ItemIndex(), 7);
}

TEST_F(AcVisual, AStandardOpinionReplacesTheOpinionAndMakesTheMemosRow)
{
    sql(QStringLiteral("INSERT INTO Par_AcVisual (ID_ParAcVisual, Descricao, Texto) VALUES (9571, 'Apto com correção',"
                       " 'Acuidade normal com correção óptica.') ON CONFLICT DO NOTHING"));
    auto f = formulario();
    // Opening the form makes the acuity row but not the memos' row in this second table; that one
    // appears once there is text to store.
    EXPECT_EQ(linhas(QStringLiteral("Atend_ACVisualAD"), QStringLiteral("ID_Atendimento = %1").arg(kAtendimento)), 0);
    // The handler must be in place before LbPesqParecerClick, which runs the search dialog modally
    // and returns only after it is answered.
    ModalScope pesquisa([&](QDialog* d) {
        auto* p = dynamic_cast<TFrmPesquisa*>(d);
        if (!p)
            return int(mrCancel);
        EXPECT_TRUE(p->windowTitle().startsWith(QStringLiteral("Vemo® q5 - Pesquisa - Parecer da Avaliação Acuidade Visual")));
        p->EdTextoPesquisa->setText(QStringLiteral("Apto com"));
        p->BtnPesquisaClick();
        // The record left current in the shared catalogue is the one the form copies when the
        // dialog returns mrOk, so the search is followed by a Locate.
        EXPECT_TRUE(dm.CdsPar_AcVisual->Locate(QStringLiteral("ID_ParAcVisual"), 9571));
        return int(mrOk);
    });
    f->LbPesqParecerClick();
    EXPECT_FALSE(dm.CdsPar_AcVisual->Active()) << "the catalogue closed";
    EXPECT_EQ(f->DBMemoParecer->toPlainText(), QStringLiteral("Acuidade normal com correção óptica."));
    f->BtnOk->click();
    EXPECT_EQ(coluna("Parecer", kAtendimento, "Atend_ACVisualAD").toString(),
              QStringLiteral("Acuidade normal com correção óptica."));
    // The catalogue row belongs to no client, so limpa would not remove it.
    sql(QStringLiteral("DELETE FROM Par_AcVisual WHERE ID_ParAcVisual = 9571"));
}

TEST_F(AcVisual, ClosingWithAChangeAsksAndASecondExamIsReferencial)
{
    {
        // The inner scope destroys the first form, its exam already stored, before the second
        // opens. Only the parameters point to kAnterior; the attendance dataset stays on
        // kAtendimento.
        auto anterior = formulario(0, kAnterior);
        anterior->BtnOk->click();
    }
    EXPECT_EQ(coluna("Ex_Referencial", kAnterior).toInt(), 0);
    auto f = formulario();
    EXPECT_EQ(coluna("Ex_Referencial").toInt(), 1) << "the employee had one at the client";
    f->DBCkbOculos->click();
    // The answer is queued before close, which asks its question during the call. No keeps the
    // form open with the change pending; Yes, queued next, closes it and drops the change.
    log.answer(mbNo);
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(log.last().text.startsWith(QStringLiteral("Exitem informações sendo inseridas ou alteradas.")));
    log.answer(mbYes);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(coluna("Oculos").toInt(), 1) << "nothing stored; the row made on opening stays";
}

TEST_F(AcVisual, TheAudiometrysRightAloneOpensNoVisualAcuityAndTheServerRefusesIt)
{
    // The lambda grants the user's single right; from here on the requests run under this login.
    entraComoUsuario(kUsuario, QStringLiteral("Usuária Audiometria"), 2, QStringLiteral("audio74"),
                     QStringLiteral("Aud10!"), [] {
                         DireitosLinhaTeste recurso;
                         direitosModulo(kUsuario, 4, 320, {}, 6, recurso);
                     });
    {
        // From the exam procedure: the button shows for the audiometry's
        // right, the visual acuity asks its own.
        ClientDataSet exames;
        abreProvedor(exames, dm.DMAtendimentos, QStringLiteral("DspAtend_Exames"), {kAtendimento});
        ASSERT_TRUE(exames.Locate(QStringLiteral("ID_Exame"), kExame));
        atendimento.FieldByName(QStringLiteral("Status"))->SetTag(0);
        TFrmAtend_Procedimentos proc;
        SetTag(proc.DsAtend_Exames, 0);
        proc.DsAtend_Exames->SetDataSet(&exames);
        proc.DsAtendimentos->SetDataSet(&atendimento);
        proc.show();
        EXPECT_TRUE(proc.BtnAvaliacao->isEnabled());
        // Counts dialogs so that a refusal given after the form had appeared would also fail.
        // Answering mrCancel keeps an unexpected dialog from blocking the run.
        int mostrados = 0;
        ModalScope modal([&](QDialog*) {
            ++mostrados;
            return int(mrCancel);
        });
        // Emptied so that the permission message can only come from the click.
        log.clear();
        proc.BtnAvaliacao->click();
        EXPECT_EQ(mostrados, 0);
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Você não tem permissão"))) << log.texts().join(u'|').toStdString();
    }
    // The form reached anyway: the server refuses the row, the form closes.
    log.clear();
    auto f = formulario();
    // Gives events queued while the form was opening their turn before its visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Você não tem permissão"))) << log.texts().join(u'|').toStdString();
    // Unlike an opening with the right, this one must leave no acuity row behind.
    EXPECT_EQ(linhas(QStringLiteral("Atend_AcVisual"), QStringLiteral("ID_Atendimento = %1").arg(kAtendimento)), 0);
}

} // namespace
