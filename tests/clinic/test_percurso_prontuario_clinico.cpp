// The doctor's clinical record and physical examination, as a user goes from
// the main window: the client, the employee record, a new admissional
// attendance. The record's questionnaire (answers and a note), the last jobs
// and the evolution note; the pressure 150/70, weight 90 and height 1.73
// with their classes; a habit box; Confirmar, and the record reopened with
// everything kept. Concluded, the attendance shows everything locked; a
// later attendance of the employee shows the record locked and writes its
// "Evolução Médica".

#include "../config/PercursoTestSupport.h"
#include "PercursoClinicaSupport.h"
#include "../employees/PercursoAdmissaoSupport.h"

#include "clinic/UAtendimentos.h"
#include "clinic/UNovoAtend.h"
#include "employees/UCadFuncionarios.h"

#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/ReadOnlyLook.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// The ids here are keys the setup inserts itself. The same kCliente, kFuncionario and
// questionnaire numbers are later bound into the inserts and into the checks, so a change here
// follows through everywhere they are used.
constexpr int kChefe = 952001;
constexpr int kMedico = 952002;
constexpr int kCliente = 952110;
constexpr int kContrato = 952111;
constexpr int kAmbiente = 952112;
constexpr int kCargo = 952113;
constexpr int kFuncionario = 952121;
// Questionnaire, group and question ids overlap on purpose or not without harm: 9681 is a
// questionnaire, a group and a question at once, each in its own table. When a check fails on such
// a number, look at which column it came from.
constexpr int kQuestProntuario = 9681;
constexpr int kQuestExFisico = 9682;
// Groups and questions: the record asks two groups of two questions, the
// physical examination one group of two.
constexpr int kFamilia = 9681, kHabitos = 9682, kGeral = 9683;
// The first two questions hang on kFamilia, the next two on kHabitos and the last two on kGeral.
// The widget names are built from the group and question pair, so a question looked up under
// another group is not found.
constexpr int kDiabetes = 9681, kHipertensao = 9682, kEsporte = 9683, kSono = 9684, kPele = 9685, kAusculta = 9686;
const QString kSenha = QStringLiteral("Pr0nt");

// Seeds one client, one employee and two small questionnaires, and gives the test its way into the
// employee record and the attendance form. Dynamic widgets are reached by names built from the
// seeded ids, and stored results are read back with SQL.
class PercursoProntuario : public PercursoClinica {
protected:
    // The base setup runs before each test, while the rows below are inserted on the first run in
    // the process and then stay in the database for any later test of this fixture.
    void SetUp() override
    {
        PercursoClinica::SetUp();
        static bool feito = false;
        // Returns the old value and sets the flag in one step, so a second run leaves here;
        // inserting the same fixed ids again would collide with the rows already there.
        if (std::exchange(feito, true))
            return;
        // The login name and password must match those given to RespostaLogin in the test, and
        // kChefe is the user id expected on the stored evolution note.
        fCriaSupervisor(kChefe, QStringLiteral("Paulo Clínico"), QStringLiteral("paulo"), kSenha);
        // The doctor is later picked in the form by this exact text, so the name here and the one
        // given to escolhe change together.
        fUnidadeComMedico(kMedico, QStringLiteral("Dr. Caio Nunes"));
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ProntAnexo = 0 WHERE ID_Empresa = 1"));

        // The questionnaires.
        sql(QStringLiteral("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao) VALUES (%1, 'Antecedentes Familiares'),"
                           " (%2, 'Hábitos de Vida'), (%3, 'Exame Geral')")
                .arg(kFamilia)
                .arg(kHabitos)
                .arg(kGeral));
        sql(QStringLiteral("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao) VALUES (%1, 'Diabetes na família'),"
                           " (%2, 'Hipertensão na família'), (%3, 'Pratica esportes'), (%4, 'Dorme bem'),"
                           " (%5, 'Pele e mucosas alteradas'), (%6, 'Ausculta alterada')")
                .arg(kDiabetes)
                .arg(kHipertensao)
                .arg(kEsporte)
                .arg(kSono)
                .arg(kPele)
                .arg(kAusculta));
        sql(QStringLiteral("INSERT INTO Cfg_Anamnese (ID_AnamCFG, Descricao, Tipo_AnamCFG) VALUES"
                           " (%1, 'Prontuário Percurso', 0), (%2, 'Exame Físico Percurso', 1)")
                .arg(kQuestProntuario)
                .arg(kQuestExFisico));
        // Posicao puts the family group before the habits group, and the vertical positions
        // checked in the test depend on that order.
        sql(QStringLiteral("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Posicao) VALUES (%1, %3, 1),"
                           " (%1, %4, 2), (%2, %5, 1)")
                .arg(kQuestProntuario)
                .arg(kQuestExFisico)
                .arg(kFamilia)
                .arg(kHabitos)
                .arg(kGeral));
        // Each arg() fills the lowest-numbered marker still left, so the chain must follow the
        // marker numbers and not their place in the text. Qt reads two digits of a marker, so %10
        // and %11 are not taken for %1. Example: the first call puts 9681 into the four rows
        // starting with %1, the second 9682 into the two starting with %2.
        sql(QStringLiteral("INSERT INTO Cfg_AnamItens (ID_AnamCFG, ID_PergGrupo, ID_Pergunta, Posicao) VALUES"
                           " (%1, %3, %5, 1), (%1, %3, %6, 2), (%1, %4, %7, 1), (%1, %4, %8, 2),"
                           " (%2, %9, %10, 1), (%2, %9, %11, 2)")
                .arg(kQuestProntuario)
                .arg(kQuestExFisico)
                .arg(kFamilia)
                .arg(kHabitos)
                .arg(kDiabetes)
                .arg(kHipertensao)
                .arg(kEsporte)
                .arg(kSono)
                .arg(kGeral)
                .arg(kPele)
                .arg(kAusculta));

        // A contract client whose settings choose those questionnaires, its workplace, position and employee.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Cliente, Status)"
                           " VALUES (%1, 'Estaleiro Boa Vista Ltda', '', 1, 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        // Links the client to both questionnaires: ID_AnamProntuario gets 9681 for the clinical
        // record and ID_AnamExFisico gets 9682 for the physical examination. The test looks for
        // check boxes carrying the ids of these questionnaires' questions.
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, Atendimento, Tipo_Prontuario,"
                           " ID_AnamProntuario, Tipo_ExFisico, ID_AnamExFisico) VALUES (%1, %2, 1, 0, 1, %3, 1, %4)")
                .arg(kCliente)
                .arg(kContrato)
                .arg(kQuestProntuario)
                .arg(kQuestExFisico));
        // The workplace is chosen later as "Caldeiraria (AMB-21)", which is Descricao followed by
        // codAmb in brackets; the position below follows the same pattern with "Caldeireira
        // (CG-21)".
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao,"
                           " codAmb, ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Caldeiraria', 'AMB-21', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Caldeireira', 'CG-21', 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status)"
                           " VALUES (%1, 'Lia Caldeira', 0, 1, 0)")
                .arg(kFuncionario));
        // The form needs nothing typed about the person: birth date and sex are seeded here, apart
        // from the name in Pessoas.
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1988-07-21', 1)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, 21, 'Lia Caldeira', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionario));
    }

    // Opens the employee's attendance list by way of the client and the employee, and runs f
    // there. The two texts are the beginnings of the seeded names.
    void naFicha(TFrmPrincipal& frm, const std::function<void(TFrmCadFuncionarios&)>& f)
    {
        naAbaAtendimentos(frm, QStringLiteral("Estaleiro Boa Vista"), QStringLiteral("Lia"), f);
    }

    // The attendance record on the list's current row ("&Editar").
    static void abreRegistro(TFrmCadFuncionarios& func, const std::function<void(TFrmAtendimentos&)>& f)
    {
        // Set by the handler when the attendance form really appears. Without this check, a click
        // that opened nothing would skip the assertions in f and the test would still pass.
        bool visto = false;
        // The handler has to be in place before the click below, because the dialog opens and
        // closes inside that click and f runs during it.
        ModalScope modal([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmAtendimentos*>(d);
            if (!a)
                return int(mrCancel);
            visto = true;
            f(*a);
            // A result of 0 means f left the form open or its confirmation was refused; cancelling
            // then ends the dialog. When f has already closed the form, its own result is kept.
            if (!a->result())
                a->BtnCancelar->click();
            return a->result();
        });
        func.BtnEdAtendimentos->click();
        EXPECT_TRUE(visto);
    }

    // Hands the focus event straight to the widget, so its enter and leave handling runs without
    // the window being active. The real focus does not move, and sendEvent returns after the event
    // was handled, which is why a local event object is enough.
    static void foco(QWidget* w, QEvent::Type tipo)
    {
        QFocusEvent e(tipo);
        QCoreApplication::sendEvent(w, &e);
    }

    // Text typed into an edit as a user does: entered, typed, left.
    static void preenche(QLineEdit* e, const QString& texto)
    {
        // The order matters: entering comes before the typing and leaving after it, and the
        // pressure class and body mass checks rely on the work done at the leaving step.
        foco(e, QEvent::FocusIn);
        digita(e, texto);
        foco(e, QEvent::FocusOut);
    }

    // Finds a child of the form by object name and type. A missing widget is recorded as a failure
    // but does not stop the test, and null is returned, so callers that go on to use several
    // widgets test the pointers first.
    template <class W>
    static W* achado(QWidget* pai, const QString& nome)
    {
        W* w = pai->findChild<W*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    // The box of question p in group g. With "Anam", 9681 and 9682 the name is CkbAnam_9681_9682;
    // "ExFis" in the first place selects the physical examination's boxes.
    static QCheckBox* pergunta(TFrmAtendimentos& a, const char* q, int g, int p)
    {
        return achado<QCheckBox>(&a, QStringLiteral("Ckb%1_%2_%3").arg(QLatin1String(q)).arg(g).arg(p));
    }
    // The note edit beside that box, named the same way with another prefix: "ExFis", 9683 and
    // 9686 give EdExFis_9683_9686.
    static QLineEdit* nota(TFrmAtendimentos& a, const char* q, int g, int p)
    {
        return achado<QLineEdit>(&a, QStringLiteral("Ed%1_%2_%3").arg(QLatin1String(q)).arg(g).arg(p));
    }

    // An edit counts as locked when it is either read-only or disabled, so a test using this does
    // not depend on which of the two the form chose. The memo overload looks at read-only alone.
    static bool editavel(const QLineEdit* e) { return !e->isReadOnly() && e->isEnabled(); }
    static bool editavel(const DBMemo* m) { return !m->isReadOnly(); }

    // A null value comes back as an empty string, so an empty result cannot be told from an empty
    // column.
    QString linha(const QString& sSQL) { return valorSql(sSQL).toString(); }
};

// One long walk on a single attendance: it is created and filled, its rows are checked in the
// database, it is reopened, then concluded, and finally a second attendance of the same employee
// uses its record. Each stage needs the id and the stored rows of the one before, so the stages
// cannot be reordered.
TEST_F(PercursoProntuario, RecordsTheClinicalRecordAndThePhysicalExaminationAndKeepsThem)
{
    const char* pasta = "52b";
    RespostaLogin chefe{QStringLiteral("paulo"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    // Tag 1 is the provider's installation, as the release tests also use it, with 2 for the
    // client's own.
    dm.SQLConnQRTN->SetTag(1);
    // Rebuilds the text by which the unit is listed: the name alone when Fantasia is null or
    // blank, otherwise the name with Fantasia in brackets. It is read from the database because
    // unit 1 is not one of the rows seeded above.
    const QString unidade = linha(QStringLiteral("SELECT CASE WHEN COALESCE(TRIM(Fantasia), '') = '' THEN Nome"
                                                 " ELSE Nome || ' (' || TRIM(Fantasia) || ')' END FROM Pessoas"
                                                 " WHERE ID_Pessoa = 1"));
    // Filled in when the attendance form opens; if it is still 0 after the click, the form never
    // came up.
    int id = 0;
    naFicha(*frm, [&](TFrmCadFuncionarios& func) {
        // One handler serves two dialogs in a row: the new-attendance dialog first, then the
        // attendance form that follows its confirmation. The cast decides which of them is on
        // screen.
        ModalScope modal([&](QDialog* d) {
            if (auto* n = dynamic_cast<TFrmNovoAtend*>(d)) {
                escolhe(n->DBLkpCmbLotacoes, QStringLiteral("Caldeiraria (AMB-21)"));
                escolhe(n->DBLkpCmbCargos, QStringLiteral("Caldeireira (CG-21)"));
                log.clear();
                n->BtnOk->click();
                EXPECT_EQ(n->result(), 1) << log.texts().join(u'|').toStdString();
                // After a refused confirmation the result is still 0, so the dialog is cancelled
                // to let the modal loop end; the comma expression then returns the result set by
                // the cancel button.
                return n->result() ? n->result() : (n->BtnCancelar->click(), n->result());
            }
            auto* a = dynamic_cast<TFrmAtendimentos*>(d);
            if (!a)
                return int(mrCancel);
            id = fInteiroCampo(a->Atendimento(), "ID_Atendimento", 0);
            escolhe(a->DBLkpCmbUnidAtend, unidade);
            escolhe(a->DBLkpCmbMedico, QStringLiteral("Dr. Caio Nunes"));

            // --- The record's questionnaire: two groups of two questions, all "no" ---
            EXPECT_EQ(a->PgcAtendimento->currentWidget(), a->TabShtProntuario);
            const QLabel* familia = achado<QLabel>(a, QStringLiteral("LbGrupoAnam_%1").arg(kFamilia));
            const QLabel* habitos = achado<QLabel>(a, QStringLiteral("LbGrupoAnam_%1").arg(kHabitos));
            // The lambda returns an int, so gtest's ASSERT macros, which do a plain return, cannot
            // be used in it; explicit checks leave before a null pointer is used.
            if (!familia || !habitos)
                return int(mrCancel);
            EXPECT_EQ(familia->text(), QStringLiteral("• Antecedentes Familiares"));
            EXPECT_EQ(familia->y(), 16);
            // Layout worked through: the first label is at 16, its questions 24 below at 40 and
            // then 26 further at 66. The next free row would be 92, and the second label sits 2
            // below it at 94, with its questions at 118 and 144.
            EXPECT_EQ(habitos->y(), 94);
            QCheckBox* diabetes = pergunta(*a, "Anam", kFamilia, kDiabetes);
            QCheckBox* hipertensao = pergunta(*a, "Anam", kFamilia, kHipertensao);
            QCheckBox* esporte = pergunta(*a, "Anam", kHabitos, kEsporte);
            QCheckBox* sono = pergunta(*a, "Anam", kHabitos, kSono);
            QList<int> tops;
            for (QCheckBox* ck : {diabetes, hipertensao, esporte, sono}) {
                tops << ck->y();
                EXPECT_FALSE(ck->isChecked());
                EXPECT_TRUE(ck->isEnabled()) << "the record is this attendance's";
            }
            EXPECT_EQ(tops, (QList<int>{40, 66, 118, 144}));
            EXPECT_EQ(diabetes->text(), QStringLiteral("Diabetes na família"));
            // The questionnaire pushes the fixed controls down: the last question is at 144, the
            // next free row at 170, and the box of jobs starts 10 below it.
            EXPECT_EQ(a->GbEmpregos->y(), 180);
            // This attendance creates the record, so its note is called an observation; the later
            // attendance at the end of the test sees another caption on the same label.
            EXPECT_EQ(a->LbObsPront_Evolucao->text(), QStringLiteral("Observação"));
            EXPECT_EQ(a->LbUsu_Cad_Pront_Evolucao->text(), QStringLiteral("Usuário que Incluiu a Observação"));
            QLineEdit* notaDiabetes = nota(*a, "Anam", kFamilia, kDiabetes);
            QLineEdit* notaSono = nota(*a, "Anam", kHabitos, kSono);
            EXPECT_FALSE(editavel(notaDiabetes)) << "answered no";

            // Yes to diabetes with a note; yes then no to sleeping well: its note stays, its answer is no.
            diabetes->click();
            EXPECT_TRUE(editavel(notaDiabetes));
            preenche(notaDiabetes, QStringLiteral("Mãe, tipo II"));
            sono->click();
            preenche(notaSono, QStringLiteral("Insônia"));
            sono->click();
            EXPECT_FALSE(editavel(notaSono));
            EXPECT_EQ(notaSono->text(), QStringLiteral("Insônia"));
            // A note entered and left as it was writes nothing.
            QLineEdit* notaEsporte = nota(*a, "Anam", kHabitos, kEsporte);
            foco(notaEsporte, QEvent::FocusIn);
            foco(notaEsporte, QEvent::FocusOut);
            // The two rows are the diabetes and the sleep notes. A third would mean that merely
            // passing through the sports note had created one.
            EXPECT_EQ(a->CdsPront_AnamObs->RecordCount(), 2);

            // The last jobs and the evolution note.
            EXPECT_EQ(a->DBEdEmpregos.size(), 9);
            // The count is tested again after the EXPECT because that does not stop the lambda,
            // and the indexing below would run past a shorter list.
            if (a->DBEdEmpregos.size() != 9)
                return int(mrCancel);
            EXPECT_TRUE(editavel(a->DBEdEmpregos[0]));
            // Edits 0, 1 and 2 are the first job's company, position and duration, stored as
            // Empresa1, Cargo1 and Tempo1.
            digita(a->DBEdEmpregos[0], QStringLiteral("Metalúrgica Sul"));
            digita(a->DBEdEmpregos[1], QStringLiteral("Soldadora"));
            digita(a->DBEdEmpregos[2], QStringLiteral("3 anos"));
            a->DBCkbUsoEPI[0]->click();
            EXPECT_TRUE(editavel(a->DBMemoPront_Evolucao));
            a->DBMemoPront_Evolucao->setPlainText(QStringLiteral("Admissão sem intercorrências."));
            captura(a, pasta, "01-prontuario-clinico");

            // --- The physical examination ---
            a->PgcAtendimento->setCurrentWidget(a->TabShtExFisico);
            EXPECT_TRUE(a->ScbExMedico->isVisibleTo(a));
            const QLabel* geral = achado<QLabel>(a, QStringLiteral("LbGrupoExFis_%1").arg(kGeral));
            QCheckBox* pele = pergunta(*a, "ExFis", kGeral, kPele);
            QCheckBox* ausculta = pergunta(*a, "ExFis", kGeral, kAusculta);
            if (!geral || !pele || !ausculta)
                return int(mrCancel);
            // Same spacing as in the record, but starting at 534: the questions follow at 558 and
            // 584, which makes 610 the next free row.
            EXPECT_EQ(geral->y(), 534);
            EXPECT_EQ(pele->y(), 558);
            EXPECT_EQ(ausculta->y(), 584);
            EXPECT_EQ(a->GbAnota_ExFisico->y(), 620) << "10 pixels below the next free row";
            EXPECT_LE(a->PnlExFisico->geometry().bottom(), 534) << "the fixed controls end above the questionnaire";
            EXPECT_EQ(a->CmbClass_PA->currentText(), QStringLiteral("Sem Classificação")) << "no row yet";
            ausculta->click();
            preenche(nota(*a, "ExFis", kGeral, kAusculta), QStringLiteral("Sopro sistólico"));

            // The pressure 150/70: isolated systolic hypertension.
            preenche(a->DBEdPAD, QStringLiteral("150"));
            EXPECT_EQ(a->CmbClass_PA->currentIndex(), 8) << "the systolic value alone";
            preenche(a->DBEdPAS, QStringLiteral("70"));
            EXPECT_EQ(a->CmbClass_PA->currentText(), QStringLiteral("Hipertensão Sistólica Isolada"));
            // The combo's index and the stored Class_PA are the same number, so both the screen
            // and the dataset are checked for 8.
            EXPECT_EQ(a->CdsAtend_ExFisico->FieldByName(QStringLiteral("Class_PA"))->AsInteger(), 8);
            // Entering and leaving without a change keeps the class.
            a->CdsAtend_ExFisico->FieldByName(QStringLiteral("Class_PA"))->SetAsInteger(2);
            foco(a->DBEdPAS, QEvent::FocusIn);
            foco(a->DBEdPAS, QEvent::FocusOut);
            EXPECT_EQ(a->CdsAtend_ExFisico->FieldByName(QStringLiteral("Class_PA"))->AsInteger(), 2);
            // Typing 70 over 70 would be no change, so the value goes through 71 first; the second
            // change has to bring the class back from the planted 2 to 8.
            preenche(a->DBEdPAS, QStringLiteral("71"));
            preenche(a->DBEdPAS, QStringLiteral("70"));
            EXPECT_EQ(a->CdsAtend_ExFisico->FieldByName(QStringLiteral("Class_PA"))->AsInteger(), 8);

            // Weight 90 and height 1.73, the height confirmed with Enter: the user stays in the edit.
            preenche(a->DBEdPeso, QStringLiteral("90"));
            EXPECT_EQ(a->CmbClass_IMC->currentIndex(), 0) << "no height yet";
            foco(a->DBEdAltura, QEvent::FocusIn);
            digita(a->DBEdAltura, QStringLiteral("1,73"));
            // The key goes straight to the edit with no focus-out before it, so the index checked
            // next must come from Enter itself.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(a->DBEdAltura, &enter);
            EXPECT_EQ(a->DBEdAltura->text(), QStringLiteral("1,73"));
            // 1.73 squared is 2.9929, and 90 / 2.9929 is 30.0712, which the form keeps as 30.07.
            // The comparison allows practically no difference, so the value must really be rounded
            // to two decimals.
            EXPECT_DOUBLE_EQ(a->CdsAtend_ExFisico->FieldByName(QStringLiteral("IMC"))->AsFloat(), 30.07);
            EXPECT_EQ(a->CmbClass_IMC->currentText(), QStringLiteral("Obesidade Classe I"));
            EXPECT_EQ(a->LbIMCTexto->text(),
                      QStringLiteral("Risco Moderado de diabetes tipo II, hipertensão, colesterol, cardiopatia."));
            foco(a->DBEdAltura, QEvent::FocusOut);
            // A height of 0 clears the index and its class; the explanation stays.
            preenche(a->DBEdAltura, QStringLiteral("0"));
            // There is no index to calculate with a height of 0, so the field has to be null and
            // not 0, and the class returns to its first entry.
            EXPECT_TRUE(a->CdsAtend_ExFisico->FieldByName(QStringLiteral("IMC"))->IsNull());
            EXPECT_EQ(a->CmbClass_IMC->currentIndex(), 0);
            EXPECT_TRUE(a->CmbClass_IMC->styleSheet().isEmpty()) << "the window text's colour";
            EXPECT_FALSE(a->LbIMCTexto->text().isEmpty());
            // Puts the real height back, because the row saved below is expected to hold 1.73,
            // 30.07 and class 4.
            preenche(a->DBEdAltura, QStringLiteral("1,73"));
            EXPECT_EQ(a->CmbClass_IMC->currentIndex(), 4);

            // Habits: a new row has every box cleared; ticking opens what depends on it, clearing keeps the value.
            EXPECT_FALSE(a->DBCkbFumante->isChecked());
            EXPECT_FALSE(editavel(a->DBEdTemp_Fumante));
            EXPECT_FALSE(a->DtpDta_IniDroga->isEnabled());
            a->DBCkbFumante->click();
            EXPECT_TRUE(editavel(a->DBEdTemp_Fumante));
            digita(a->DBEdTemp_Fumante, QStringLiteral("10 anos"));
            // Ticked and then cleared, so the date opens and closes again and the stored value
            // ends as "no".
            a->DBCkbUsou_Droga->click();
            EXPECT_TRUE(a->DtpDta_IniDroga->isEnabled());
            a->DBCkbUsou_Droga->click();
            EXPECT_FALSE(a->DtpDta_IniDroga->isEnabled());
            a->DBCkbBeb_Alcoolica->click();
            escolhe(a->CmbFreq_BebAlcoolica, QStringLiteral("Moderada"));
            a->DBCkbBeb_Alcoolica->click();
            EXPECT_FALSE(a->CmbFreq_BebAlcoolica->isEnabled());
            // "Moderada" is stored as 1 and survives clearing the box that enables the combo; the
            // saved row and the reopened form are checked for it again.
            EXPECT_EQ(a->CdsAtend_ExFisico->FieldByName(QStringLiteral("Freq_BebAlcoolica"))->AsInteger(), 1)
                << "nothing cleared";
            // The class combos only show.
            QKeyEvent baixo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            // The key is sent directly to the combo, which an ordinary combo would answer by
            // moving to the next entry; here the calculated class must stay at 8.
            QCoreApplication::sendEvent(a->CmbClass_PA, &baixo);
            EXPECT_EQ(a->CmbClass_PA->currentIndex(), 8);
            captura(a, pasta, "02-exame-fisico");
            a->ScbExMedico->ensureWidgetVisible(a->GbAnota_ExFisico);
            captura(a, pasta, "03-exame-fisico-questionario");
            confereCabeNaTela(a, a->PgcAtendimento);

            log.clear();
            a->BtnOk->click();
            EXPECT_EQ(a->result(), mrOk) << log.texts().join(u'|').toStdString();
            return a->result();
        });
        // Everything in the handler above happens inside this click, so the form is already saved
        // and closed when the next line runs.
        func.BtnInAtendimentos->click();
        ASSERT_GT(id, 0);

        // Stored: the answers, one note per changed question, the jobs, the evolution with its user.
        const QString pront = linha(QStringLiteral("SELECT ID_Prontuario FROM Prontuarios WHERE ID_Atendimento = %1").arg(id));
        ASSERT_FALSE(pront.isEmpty());
        // Answers are stored inverted to what one might expect: 0 is yes and 1 is no. The result
        // reads 9681=0,9682=1,9683=1,9684=1, so questions never touched have a row too, and sleep,
        // ticked and cleared, is back at 1.
        EXPECT_EQ(linha(QStringLiteral("SELECT string_agg(ID_Pergunta || '=' || Resposta, ',' ORDER BY ID_Pergunta)"
                                       " FROM Pront_Anamnese WHERE ID_Prontuario = %1")
                            .arg(pront)),
                  QStringLiteral("%1=0,%2=1,%3=1,%4=1").arg(kDiabetes).arg(kHipertensao).arg(kEsporte).arg(kSono));
        // The sleep note is stored although its answer is no; the sports question, entered without
        // a change, has no row.
        EXPECT_EQ(linha(QStringLiteral("SELECT string_agg(ID_Pergunta || '=' || Obs, ',' ORDER BY ID_Pergunta)"
                                       " FROM Pront_AnamObs WHERE ID_Prontuario = %1")
                            .arg(pront)),
                  QStringLiteral("%1=Mãe, tipo II,%2=Insônia").arg(kDiabetes).arg(kSono));
        // concat_ws leaves nulls out together with their separator, so a column without a value
        // would shorten the text instead of leaving a gap. The ticked first box is stored as 0,
        // the untouched second one as 1.
        EXPECT_EQ(linha(QStringLiteral("SELECT concat_ws('|', Empresa1, Cargo1, Tempo1, UsoEPI1, UsoEPI2)"
                                       " FROM Prontuarios WHERE ID_Prontuario = %1")
                            .arg(pront)),
                  QStringLiteral("Metalúrgica Sul|Soldadora|3 anos|0|1"));
        // The note is keyed by record and attendance together and carries the id of the user who
        // logged in.
        EXPECT_EQ(linha(QStringLiteral("SELECT concat_ws('|', Obs, ID_Usu_Cad) FROM Pront_Evolucao"
                                       " WHERE ID_Prontuario = %1 AND ID_Atendimento = %2")
                            .arg(pront)
                            .arg(id)),
                  QStringLiteral("Admissão sem intercorrências.|%1").arg(kChefe));
        // The boxes follow the 0 for yes rule: smoking is 0, while drinking and drugs, cleared
        // again, and the untouched physical activity are 1. The 1 between drinking and drugs is
        // the frequency "Moderada". Decimals have a point here and a comma on screen.
        EXPECT_EQ(linha(QStringLiteral("SELECT concat_ws('|', PAD, PAS, Class_PA, Peso, Altura, IMC, Class_IMC, Fumante,"
                                       " Temp_Fumante, Beb_Alcoolica, Freq_BebAlcoolica, Usou_Droga, Ativ_Fisica)"
                                       " FROM Atend_ExFisico WHERE ID_Atendimento = %1")
                            .arg(id)),
                  QStringLiteral("150|70|8|90|1.73|30.07|4|0|10 anos|1|1|1|1"));
        EXPECT_EQ(linha(QStringLiteral("SELECT string_agg(ID_Pergunta || '=' || Resposta, ',' ORDER BY ID_Pergunta)"
                                       " FROM Atend_ExFisAnam WHERE ID_Atendimento = %1")
                            .arg(id)),
                  QStringLiteral("%1=1,%2=0").arg(kPele).arg(kAusculta));
        EXPECT_EQ(linha(QStringLiteral("SELECT string_agg(ID_Pergunta || '=' || Obs, ',') FROM Atend_ExFisObs"
                                       " WHERE ID_Atendimento = %1")
                            .arg(id)),
                  QStringLiteral("%1=Sopro sistólico").arg(kAusculta));

        // Reopened: everything as it was left.
        abreRegistro(func, [&](TFrmAtendimentos& a) {
            EXPECT_TRUE(pergunta(a, "Anam", kFamilia, kDiabetes)->isChecked());
            EXPECT_FALSE(pergunta(a, "Anam", kHabitos, kSono)->isChecked());
            EXPECT_EQ(nota(a, "Anam", kFamilia, kDiabetes)->text(), QStringLiteral("Mãe, tipo II"));
            EXPECT_TRUE(editavel(nota(a, "Anam", kFamilia, kDiabetes)));
            EXPECT_EQ(nota(a, "Anam", kHabitos, kSono)->text(), QStringLiteral("Insônia"));
            // An answer the dataset refuses (a rights guard aborting) leaves the box as it was.
            const auto guarda = a.CdsPront_Anamnese->BeforeEdit;
            a.CdsPront_Anamnese->BeforeEdit = [](ClientDataSet&) { Abort(); };
            QCheckBox* hipertensao = pergunta(a, "Anam", kFamilia, kHipertensao);
            hipertensao->click();
            EXPECT_FALSE(hipertensao->isChecked());
            EXPECT_FALSE(editavel(nota(a, "Anam", kFamilia, kHipertensao)));
            // With no pending change in the dataset, the refused click has left neither a
            // half-made edit nor a difference between the box and the data.
            EXPECT_EQ(a.CdsPront_Anamnese->ChangeCount(), 0);
            a.CdsPront_Anamnese->BeforeEdit = guarda;
            EXPECT_EQ(a.DBEdEmpregos[0]->text(), QStringLiteral("Metalúrgica Sul"));
            EXPECT_TRUE(a.DBCkbUsoEPI[0]->isChecked());
            EXPECT_EQ(a.DBMemoPront_Evolucao->toPlainText(), QStringLiteral("Admissão sem intercorrências."));
            // The form shows the login name, although the row holds the user's id.
            EXPECT_EQ(a.EdUsu_Cad_Pront_Evolucao->text(), QStringLiteral("paulo"));
            a.PgcAtendimento->setCurrentWidget(a.TabShtExFisico);
            EXPECT_EQ(a.CmbClass_PA->currentText(), QStringLiteral("Hipertensão Sistólica Isolada"));
            // QColor::name() gives the colour as "#f2e10d" in lower case and the search is
            // case-sensitive, so the style sheet has to spell it that way.
            EXPECT_TRUE(a.CmbClass_PA->styleSheet().contains(QColor(0xF2, 0xE1, 0x0D).name())) << "its class's colour";
            EXPECT_EQ(a.CmbClass_IMC->currentText(), QStringLiteral("Obesidade Classe I"));
            EXPECT_EQ(a.DBEdIMC->text(), QStringLiteral("30,07"));
            EXPECT_TRUE(a.LbIMCTexto->text().isEmpty()) << "the explanation comes with a new calculation";
            EXPECT_TRUE(a.DBCkbFumante->isChecked());
            EXPECT_TRUE(editavel(a.DBEdTemp_Fumante));
            EXPECT_EQ(a.DBEdTemp_Fumante->text(), QStringLiteral("10 anos"));
            EXPECT_FALSE(a.CmbFreq_BebAlcoolica->isEnabled());
            EXPECT_EQ(a.CmbFreq_BebAlcoolica->currentText(), QStringLiteral("Moderada"));
            EXPECT_TRUE(pergunta(a, "ExFis", kGeral, kAusculta)->isChecked());
            EXPECT_EQ(nota(a, "ExFis", kGeral, kAusculta)->text(), QStringLiteral("Sopro sistólico"));
            captura(&a, pasta, "04-exame-fisico-reaberto");
        });
    });

    // Concluded (the ASO released): everything on both tabs is locked. A
    // later attendance of the employee: the record made by the admissional
    // is locked, its own note is the "Evolução Médica".
    sql(QStringLiteral("UPDATE Atendimentos SET Status = 1, Dta_Atestado = CURRENT_DATE WHERE ID_Atendimento = %1").arg(id));
    // Takes the number right after the attendance just created, which also makes it sort second in
    // the final check.
    const int monitoracao = id + 1;
    // Kind 7 is what the form titles "Monitoração Pontual". It is inserted open, with Status 0, so
    // a locked control in it is due to the record's origin and not to a concluded attendance.
    sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                       " Status, ID_UnidAtend, ID_Local, ID_Lotacao, ID_Cargo, Atendimento, Orig_Registro, App, Dta_IniAtend,"
                       " Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES (%1, 1, %2, %3, 7, 0, 1, 0, %4, %5, 0, 1, 1, now(),"
                       " CURRENT_DATE, LOCALTIME(0), %6)")
            .arg(monitoracao)
            .arg(kCliente)
            .arg(kFuncionario)
            .arg(kAmbiente)
            .arg(kCargo)
            .arg(kChefe));
    naFicha(*frm, [&](TFrmCadFuncionarios& func) {
        // The employee now has two attendances and abreRegistro opens the current row, so the list
        // must be placed on the wanted one first.
        ASSERT_TRUE(DM1->CdsAtendimentos->Locate(QStringLiteral("ID_Atendimento"), id));
        abreRegistro(func, [&](TFrmAtendimentos& a) {
            for (int p : {kDiabetes, kHipertensao})
                EXPECT_FALSE(pergunta(a, "Anam", kFamilia, p)->isEnabled());
            EXPECT_FALSE(editavel(nota(a, "Anam", kFamilia, kDiabetes)));
            EXPECT_FALSE(editavel(a.DBEdEmpregos[0]));
            EXPECT_FALSE(a.DBCkbUsoEPI[0]->isEnabled());
            EXPECT_FALSE(editavel(a.DBMemoPront_Evolucao));
            // Locked or not, the attendance that created the record keeps the caption
            // "Observação"; the caption depends on whose record it is.
            EXPECT_EQ(a.LbObsPront_Evolucao->text(), QStringLiteral("Observação"));
            a.PgcAtendimento->setCurrentWidget(a.TabShtExFisico);
            EXPECT_FALSE(editavel(a.DBEdPAD));
            EXPECT_FALSE(a.DBCkbFumante->isEnabled());
            EXPECT_FALSE(editavel(a.DBEdTemp_Fumante));
            EXPECT_FALSE(pergunta(a, "ExFis", kGeral, kAusculta)->isEnabled());
        });

        ASSERT_TRUE(DM1->CdsAtendimentos->Locate(QStringLiteral("ID_Atendimento"), monitoracao));
        abreRegistro(func, [&](TFrmAtendimentos& a) {
            EXPECT_EQ(a.LbModulo->text(), QStringLiteral("Monitoração Pontual"));
            // The answer comes from the admissional's record, as this attendance was inserted
            // without any answers.
            EXPECT_TRUE(pergunta(a, "Anam", kFamilia, kDiabetes)->isChecked());
            for (int p : {kDiabetes, kHipertensao})
                EXPECT_FALSE(pergunta(a, "Anam", kFamilia, p)->isEnabled()) << "made by the admissional";
            EXPECT_FALSE(editavel(nota(a, "Anam", kFamilia, kDiabetes)));
            EXPECT_FALSE(editavel(a.DBEdEmpregos[0]));
            EXPECT_FALSE(a.DBCkbUsoEPI[0]->isEnabled());
            EXPECT_EQ(a.LbObsPront_Evolucao->text(), QStringLiteral("Evolução Médica"));
            EXPECT_EQ(a.LbUsu_Cad_Pront_Evolucao->text(), QStringLiteral("Usuário que Incluiu a Evolução Médica"));
            EXPECT_TRUE(a.DBMemoPront_Evolucao->toPlainText().isEmpty()) << "this attendance's own note";
            EXPECT_TRUE(editavel(a.DBMemoPront_Evolucao));
            // The new text must become a second row and leave the admissional's note as it was,
            // which the last query of the test confirms.
            a.DBMemoPront_Evolucao->setPlainText(QStringLiteral("Retorno: pressão controlada."));
            captura(&a, pasta, "05-monitoracao-evolucao-medica");
            log.clear();
            a.BtnOk->click();
            EXPECT_EQ(a.result(), mrOk) << log.texts().join(u'|').toStdString();
        });
    });
    // The record is looked up by the first attendance's id, because both notes belong to that one
    // record. The explicit order makes the joined text predictable: the first attendance's note,
    // then that of id + 1.
    EXPECT_EQ(linha(QStringLiteral("SELECT string_agg(ID_Atendimento || '=' || Obs, ',' ORDER BY ID_Atendimento)"
                                   " FROM Pront_Evolucao WHERE ID_Prontuario = (SELECT ID_Prontuario FROM Prontuarios"
                                   " WHERE ID_Atendimento = %1)")
                        .arg(id)),
              QStringLiteral("%1=Admissão sem intercorrências.,%2=Retorno: pressão controlada.").arg(id).arg(monitoracao));
}

} // namespace
