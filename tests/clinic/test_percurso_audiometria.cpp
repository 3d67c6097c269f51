// The audiometry as the speech therapist walks it from the main window: the
// consulting room's queue "Audiometria" shows the admissional's audiometry;
// "Atender Paciente" opens the exam procedure, whose "Avaliação
// Audiológica" stores the new evaluation with its defaults and the
// anamnesis of the company's questionnaire. Both ears are recorded (a
// masked bone threshold, a no-response at 8 kHz), a threshold outside the
// limits is refused, the audiograms follow, the anamnesis is answered (its
// group 1 question 12 and group 11 question 2 kept apart), and both forms
// print to PDF, read back: the audiometry form once although the attendance
// has two clinical exams (VEMO_CAPTURAS: a folder for the pictures).

#include "PercursoImpressoesSupport.h"
#include "../core/UtilTestSupport.h"

#include "clinic/UAtend_Audio.h"
#include "clinic/UAtend_Procedimentos.h"
#include "clinic/UConsultorio.h"
#include "config/UCadEquipamentos.h"
#include "core/UFuncoes.h"
#include "core/rules/UAudiograma.h"
#include "packages/clinical/UAudiogramaGrafico.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/TagHint.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// The ids are fixed so that the inserts, the queries and the expected values can name the same
// rows. The therapist, the client and the employee all live in Pessoas, so these three must differ
// from each other and from 1, the row SetUp turns into the company.
constexpr int kFono = 958001;
constexpr int kCliente = 958010;
constexpr int kAmbiente = 958012;
constexpr int kCargo = 958013;
constexpr int kFuncionario = 958020;
constexpr int kAtendimento = 958030;
// Expected again in Atend_Audio.ID_Audiometro at the end, although the test picks the equipment by
// its description and never by this id.
constexpr int kAudiometro = 9581;
// Used both to create the user and to log in, so the two sides cannot drift apart.
const QString kSenha = QStringLiteral("F0noaud");
const char* const kPasta = "audiometria";

// Fixture that seeds one attendance and adds two helpers: limiar enters a threshold as the user
// would, serie turns a chart into text that can be compared whole.
class PercursoAudiometria : public PercursoImpressoes {
protected:
    // The user name given to the base has to be the one SetUp creates with fCriaSupervisor, since
    // the login happens later with these values.
    PercursoAudiometria()
        : PercursoImpressoes(kPasta, QStringLiteral("carla"), kSenha, QStringLiteral("Acústica"))
    {
    }

    void SetUp() override
    {
        PercursoImpressoes::SetUp();
        // The rows have fixed ids, so they are inserted once per process. A further test in this
        // fixture would find them as the previous one left them, with the evaluation already
        // recorded.
        static bool feito = false;
        // exchange returns the old value while setting the new one: false on the first call, which
        // goes on to the inserts, true afterwards, which returns. The flag is set before the
        // inserts, so a first run that fails midway is not repeated.
        if (std::exchange(feito, true))
            return;
        // The logged speech therapist, with her register.
        fCriaSupervisor(kFono, QStringLiteral("Carla Dias"), QStringLiteral("carla"), kSenha);
        // Must follow the creation of the user: an UPDATE on a row that does not exist changes
        // nothing and raises no error.
        sql(QStringLiteral("UPDATE Pessoas SET Profissional = 1 WHERE ID_Pessoa = %1").arg(kFono));
        // The number and the state come back joined on the printed form: '12345' and 'SP' are
        // expected there as "CRFa: 12345/SP".
        sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Fonoaudiologo, Nro_CRFa, UF_CRFa)"
                           " VALUES (%1, 1, 0, '12345', 'SP')")
                .arg(kFono));
        sql(QStringLiteral("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1"));
        // Nome and Fantasia differ on purpose of the check: the evaluation window and both of the
        // form's texts are expected to carry the full Nome, not the short one.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Estamparia Acústica Ltda', 'Acústica', 1, '11222333000181', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, eSocial, Atendimento) VALUES (%1, 1, 0)").arg(kCliente));
        // This environment and the position below are what the attendance refers to as ID_Lotacao
        // and ID_Cargo, so both have to belong to the same client as the attendance.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Prensas', 'AMB-58', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Prensista', 'CG-58', 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Davi Prensista', 0, '12345678909', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Est_Civil) VALUES"
                           " (%1, '1980-02-03', 0, 2)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario, Raca, Tipo_Sanguineo) VALUES (%1, 3, 5)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, 58, 'Davi Prensista', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionario));
        // Products 2 and 6 serve as the clinical exams and 8 as the audiometry, the ID_Exame the
        // queries filter by. DO NOTHING keeps a product that is already registered, with whatever
        // description it has.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (2, 'Exame Admissional', 0, 0), (6, 'Exame Demissional', 0, 0),"
                           " (8, 'Audiometria Tonal', 0, 0) ON CONFLICT DO NOTHING"));
        // The model is written 'AD229' and the description 'AD-229', so the later check of
        // EdModelo can only pass with the Modelo column. Both dates are expected on the form in
        // the same text as here.
        sql(QStringLiteral("INSERT INTO Equipamentos (ID_Equipamento, Descricao, Tipo_Equipamento, Fabricante, Modelo,"
                           " Dta_Afericao, Dta_Validade, Status) VALUES (%1, 'Audiômetro AD-229', 0, 'Interacústica',"
                           " 'AD229', '10/01/2026', '10/01/2027', 0)")
                .arg(kAudiometro));
        // The company's audiometry questionnaire (3): group 1 with question
        // 12 and group 11 with question 2, whose ids run together alike.
        sql(QStringLiteral("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao) VALUES (1, 'Histórico Auditivo'),"
                           " (11, 'Exposição a Ruído') ON CONFLICT (ID_PergGrupo) DO UPDATE SET Descricao ="
                           " EXCLUDED.Descricao, Status = 0"));
        // DO UPDATE instead of DO NOTHING: the test compares the check boxes' captions with these
        // texts, so a question already registered under the same id must take this wording.
        sql(QStringLiteral("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao) VALUES (12, 'Tem zumbido?'),"
                           " (2, 'Usa protetor auricular?') ON CONFLICT (ID_Pergunta) DO UPDATE SET Descricao ="
                           " EXCLUDED.Descricao, Status = 0"));
        // Values are questionnaire, group, position: group 1 comes first and group 11 second.
        sql(QStringLiteral("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Posicao) VALUES (3, 1, 1), (3, 11, 2)"
                           " ON CONFLICT DO NOTHING"));
        // Ties each question to its group. Joined without a separator, 1 with 12 and 11 with 2
        // both give "112", which is the confusion the later checks would expose.
        sql(QStringLiteral("INSERT INTO Cfg_AnamItens (ID_AnamCFG, ID_PergGrupo, ID_Pergunta, Posicao) VALUES"
                           " (3, 1, 12, 1), (3, 11, 2, 1) ON CONFLICT DO NOTHING"));
        // Makes questionnaire 3 the one the anamnesis page builds from. ID_FrmAudio is set to 1
        // here and is expected as 1 in the new evaluation's row.
        sql(QStringLiteral("UPDATE Emp_Cfg SET ID_AnamAudio = 3, ID_FrmAudio = 1 WHERE ID_Empresa = 1"));
        // Today's admissional with two clinical exams and the audiometry,
        // which waits in the speech therapist's queue.
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Cod_Senha,"
                           " Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, ID_Lotacao, ID_Cargo,"
                           " Dta_IniAtend, Status, Dta_Cad) VALUES (%1, 1, %2, %3, '7', 2, 0, 0, 1, 0, %4, %5,"
                           " LOCALTIMESTAMP, 0, CURRENT_DATE)")
                .arg(kAtendimento)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kAmbiente)
                .arg(kCargo));
        // Exams 2 and 6 have neither professional nor date, while exam 8 has the therapist and
        // today. The two clinical rows matter to the print: a form repeated per clinical exam
        // would show its title twice.
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, ID_UnidAtend, ID_Profissional,"
                           " Dta_Exame, Dta_Cad) VALUES (%1, 2, 0, 1, NULL, NULL, CURRENT_DATE),"
                           " (%1, 6, 0, 1, NULL, NULL, CURRENT_DATE), (%1, 8, 2, 1, %2, CURRENT_DATE, CURRENT_DATE)")
                .arg(kAtendimento)
                .arg(kFono));
    }

    // A threshold typed and left.
    void limiar(TFrmAtend_Audio& a, const QString& sColuna, const QString& sValor)
    {
        // The assertion leaves this helper only, not the test: a column without an edit is
        // reported and the caller goes on with the next threshold.
        DBEdit* e = a.fLimiar(sColuna);
        ASSERT_NE(e, nullptr) << sColuna.toStdString();
        digita(e, sValor);
        // The leave handler is called directly, so the check of the limits does not depend on the
        // focus really moving. What it says is read from log afterwards.
        Guard([&] { a.pSaiLimiar(e); });
    }

    // The audiogram's series as text ("s<n>: x/dB/code ...").
    static QString serie(packs::TChartAudiograma* c)
    {
        // Series are numbered from 1, so index 9 is written as s10, and empty ones are left out. A
        // chart without points therefore gives an empty string.
        QStringList s;
        const AudiogramaOrelha& a = c->Grafico()->Audiograma();
        for (int i = 0; i < 10; ++i) {
            if (a.series[i].isEmpty())
                continue;
            QStringList pontos;
            // A point is written as threshold/code, for example 15/3. Its frequency is not in the
            // text, so the order of the points is what tells them apart.
            for (const PontoAudiograma& p : a.series[i])
                pontos << QStringLiteral("%1/%2").arg(p.limiar).arg(p.codigo);
            s << QStringLiteral("s%1: %2").arg(i + 1).arg(pontos.join(u' '));
        }
        return s.join(QStringLiteral("; "));
    }
};

// The windows are modal, so the walk is nested: each handler runs while its window is open,
// installs the handler for the next window and then clicks the button that opens it. The deepest
// one does the recording and printing, and results travel outwards as return values. The stored
// rows and the printed texts are checked after all the windows have closed.
TEST_F(PercursoAudiometria, FromTheQueueBothEarsAreRecordedDrawnAnsweredAndPrinted)
{
    auto frm = inicia();
    // A handler that meets another kind of window just cancels it, which would skip the checks
    // inside without a failure. These flags prove that each of the three windows was really
    // reached.
    bool consultorio = false, procedimento = false, avaliacao = false;
    ImpressaoVista ficha, anamnese;
    {
        // Has to be in place before the menu entry is chosen at the end of this block, because
        // that call does not return until the window closes.
        ModalScope modal([&](QDialog* d) {
            auto* c = dynamic_cast<TFrmConsultorio*>(d);
            if (!c)
                return int(mrCancel);
            consultorio = true;
            EXPECT_EQ(c->CmbAtendimento->currentText(), QStringLiteral("Audiometria"));
            // A check and a step at once: it also puts the queue on this attendance before
            // "Atender" is clicked.
            EXPECT_TRUE(c->Lista()->Locate(QStringLiteral("ID_Atendimento"), kAtendimento))
                << "the audiometry waits in the queue";
            ModalScope noProcedimento([&](QDialog* d2) {
                auto* p = dynamic_cast<TFrmAtend_Procedimentos*>(d2);
                if (!p)
                    return int(mrCancel);
                procedimento = true;
                // isVisibleTo asks whether the button would show once the window does, so the
                // answer does not depend on the window being on screen already.
                EXPECT_TRUE(p->BtnAvaliacao->isVisibleTo(p));
                EXPECT_EQ(p->BtnAvaliacao->text(), QStringLiteral("Avaliação Audiológica"));
                ModalScope noAudio([&](QDialog* d3) {
                    auto* a = dynamic_cast<TFrmAtend_Audio*>(d3);
                    if (!a)
                        return int(mrCancel);
                    avaliacao = true;
                    EXPECT_EQ(a->windowTitle(), QStringLiteral("Vemo® q5 - Avaliação Audiológica"));
                    EXPECT_LE(a->width(), 1366);
                    EXPECT_LE(a->height(), kAlturaSobBarra);
                    EXPECT_EQ(a->EdEmpresa->text(), QStringLiteral("Estamparia Acústica Ltda"));
                    EXPECT_EQ(a->EdFuncionario->text(), QStringLiteral("Davi Prensista"));

                    // The new row: stored at once with its defaults.
                    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Ex_Referencial, ODVAMC250, OEVOAR4k, Clas_LK,"
                                                      " ID_FrmAudio, ID_Usu_Cad) FROM Atend_Audio WHERE ID_Atendimento = %1"
                                                      " AND ID_Exame = 8")
                                           .arg(kAtendimento))
                                  .toString(),
                              QStringLiteral("0|1|1|1|1|%1").arg(kFono));
                    EXPECT_FALSE(a->EdDta_Cad->text().isEmpty()) << "the server's date of the row";
                    EXPECT_EQ(a->EdUsu_Cad->text(), QStringLiteral("carla"));
                    // In these columns 0 means ticked and 1 unticked: the two flags just read as 1
                    // show as empty boxes, and the ones clicked later are stored as 0.
                    EXPECT_FALSE(a->fMarca(QStringLiteral("ODVAMC250"))->isChecked());
                    EXPECT_FALSE(a->fMarca(QStringLiteral("OEVOAR4k"))->isChecked());
                    // The first choice of the list, stored as 0. The other ear is changed later
                    // and stored as 1, so the final query tells the two apart.
                    EXPECT_EQ(a->CmbMeatoscopiaOD->currentText(), QStringLiteral("Adequada para a realização do exame."));
                    EXPECT_FALSE(a->DBCkbClas_LK->isChecked());
                    EXPECT_EQ(serie(a->ChartOD), QString()) << "an empty audiogram";
                    EXPECT_TRUE(a->fLimiar(QStringLiteral("ODVA250"))->isEnabled());

                    // The limits: 131 and -11 refused, 130 and -10 taken.
                    for (const char* recusado : {"131", "-11"}) {
                        // Cleared in each round so that the comparison with a one-message list
                        // holds: a leftover from the previous value would make it two.
                        log.clear();
                        limiar(*a, QStringLiteral("ODVA250"), QString::fromLatin1(recusado));
                        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("O Valor informado está fora dos limites permitidos.")})
                            << recusado;
                    }
                    // Drops the refusal of -11, otherwise the check that the two accepted values
                    // raise no message would fail.
                    log.clear();
                    limiar(*a, QStringLiteral("ODVA250"), QStringLiteral("130"));
                    limiar(*a, QStringLiteral("ODVA250"), QStringLiteral("-10"));
                    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                    // 130 was typed first and -10 over it, so a single point remains, with the
                    // last value.
                    EXPECT_EQ(serie(a->ChartOD), QStringLiteral("s1: -10/0"));

                    // Both ears: a masked bone threshold, no response at 8 kHz.
                    const QStringList freq = fFrequenciasVA();
                    // Both arrays run parallel to freq: position 0 is 250 Hz and position 7 is 8
                    // kHz. The 15 at position 0 replaces the -10 left by the limit checks.
                    const int od[] = {15, 20, 20, 25, 30, 35, 45, 70};
                    const int oe[] = {20, 20, 25, 30, 40, 45, 55, 75};
                    // The column name is prefix plus frequency, "ODVA" + "250" for instance. The
                    // bound must match the length of both arrays and of freq.
                    for (int i = 0; i < 8; ++i) {
                        limiar(*a, QStringLiteral("ODVA") + freq[i], QString::number(od[i]));
                        limiar(*a, QStringLiteral("OEVA") + freq[i], QString::number(oe[i]));
                    }
                    // The bone thresholds differ between the ears: two on the right, of which just
                    // 1k gets masked below, and one on the left. That gives the right chart both a
                    // plain and a masked bone point.
                    limiar(*a, QStringLiteral("ODVO500"), QStringLiteral("10"));
                    limiar(*a, QStringLiteral("ODVO1k"), QStringLiteral("15"));
                    limiar(*a, QStringLiteral("OEVO1k"), QStringLiteral("15"));
                    // All four boxes start unticked, so one click ticks each. Two mark the bone
                    // threshold at 1k as masked, two mark 8 kHz as without response.
                    for (const char* marca : {"ODVOMC1k", "OEVOMC1k", "ODVAAR8k", "OEVAAR8k"})
                        a->fMarca(QString::fromLatin1(marca))->click();
                    // Right ear: the first seven air thresholds stay in s1 with code 0, while 70
                    // at 8 kHz, having no response, moves to s2 with code 8. In s10 the plain bone
                    // threshold has code 1 and the masked one code 3.
                    EXPECT_EQ(serie(a->ChartOD),
                              QStringLiteral("s1: 15/0 20/0 20/0 25/0 30/0 35/0 45/0; s2: 70/8; s10: 10/1 15/3"));
                    // The left ear follows the same split with its own codes: 4 for air, 12 for no
                    // response, 7 for masked bone. Its s10 has one point because only 1k was
                    // typed.
                    EXPECT_EQ(serie(a->ChartOE),
                              QStringLiteral("s1: 20/4 20/4 25/4 30/4 40/4 45/4 55/4; s2: 75/12; s10: 15/7"));
                    // No audiometer chosen yet: one registered from the window itself,
                    // the thresholds typed kept, and chosen.
                    {
                        // Read before the register opens, to be compared after it closes:
                        // reloading the evaluation there would lose what has been typed but not
                        // yet saved.
                        const QString antes = a->CdsAtend_Audio->FieldByName(QStringLiteral("OEVA8k"))->AsString();
                        ModalScope cadastro([&](QDialog* d) {
                            auto* e = dynamic_cast<TFrmCadEquipamentos*>(d);
                            if (!e)
                                return int(mrCancel);
                            ClientDataSet* eq = e->Cadastro();
                            eq->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Audiômetro Novo"));
                            eq->FieldByName(QStringLiteral("Tipo_Equipamento"))->SetAsInteger(0);
                            eq->FieldByName(QStringLiteral("Fabricante"))->SetAsString(QStringLiteral("Interacústica"));
                            eq->FieldByName(QStringLiteral("Modelo"))->SetAsString(QStringLiteral("AD30"));
                            eq->FieldByName(QStringLiteral("Dta_Afericao"))->SetValue(QDate(2026, 2, 1));
                            eq->FieldByName(QStringLiteral("Dta_Validade"))->SetValue(QDate(2027, 2, 1));
                            e->BtnOk->click();
                            // Still being visible means that the register refused the record, and
                            // the log then tells why.
                            EXPECT_FALSE(e->isVisible()) << log.texts().join(u'|').toStdString();
                            // The window's own result is handed on, so the caller learns whether
                            // the record was confirmed.
                            return e->result();
                        });
                        EXPECT_TRUE(a->LbCadAudiometro->isEnabled());
                        // The handler opens the register as a modal window, so the scope above
                        // must exist before this call.
                        a->LbCadAudiometroClick();
                        EXPECT_EQ(a->DBLkpCmbAudiometro->currentText(), QStringLiteral("Audiômetro Novo"));
                        EXPECT_EQ(a->EdModelo->text(), QStringLiteral("AD30"));
                        EXPECT_EQ(a->CdsAtend_Audio->FieldByName(QStringLiteral("OEVA8k"))->AsString(), antes);
                        // Without this the comparison above would also pass if the field had been
                        // empty both times.
                        EXPECT_EQ(antes, QStringLiteral("75"));
                    }
                    // Goes back to the seeded equipment. The model changes from AD30 to AD229,
                    // which shows that the fields beside the list follow the choice.
                    escolhe(a->DBLkpCmbAudiometro, QStringLiteral("Audiômetro AD-229"));
                    EXPECT_EQ(a->EdModelo->text(), QStringLiteral("AD229"));
                    EXPECT_EQ(a->EdDta_Validade->text(), QStringLiteral("10/01/2027"));
                    escolhe(a->CmbMeatoscopiaOE, QStringLiteral("Visualização parcial da membrana timpânica."));
                    // Ticks one classification and leaves Clas_SS alone, so the row ends with 0
                    // and 1 and the form names one author pair and not the other.
                    a->DBCkbClas_LK->click();
                    // The remarks and the opinion are in a second dataset, which must be put in
                    // edit state before its fields are assigned.
                    a->CdsAtend_AudioAd->Edit();
                    a->CdsAtend_AudioAd->FieldByName(QStringLiteral("ObsOD"))->SetAsString(QStringLiteral("Entalhe em 4 kHz."));
                    a->CdsAtend_AudioAd->FieldByName(QStringLiteral("Parecer"))
                        ->SetAsString(QStringLiteral("Perda auditiva neurossensorial leve bilateral."));
                    captura(a, kPasta, "01-avaliacao");

                    // The anamnesis: built when its page shows.
                    a->PgcAudio->setCurrentWidget(a->TabShtAnamnese);
                    // The panel's tag is 1 once the questionnaire has been built. The searches by
                    // name further down depend on it, since they look for controls created at that
                    // moment.
                    EXPECT_EQ(Tag(a->PnlAnamnese), 1);
                    // The wheel steps the questionnaire by its bar's step, down and
                    // back up, never above the top.
                    {
                        // A questionnaire taller than the page, whatever this one's length.
                        QWidget* conteudo = a->ScbAnamnese->widget();
                        // Kept to be put back at the end of the block, so the stretched height
                        // does not reach the picture taken afterwards.
                        const int alturaMinima = conteudo->minimumHeight();
                        conteudo->setMinimumHeight(3000);
                        // The new height reaches the scroll bar through posted layout events.
                        // Without processing them, the range read below could still be the old
                        // one.
                        QCoreApplication::processEvents();
                        QScrollBar* barra = a->ScbAnamnese->verticalScrollBar();
                        const int passo = barra->singleStep();
                        // Two steps down must fit below the end of the bar, or the value would be
                        // cut at the maximum and the next checks would say nothing about the step.
                        EXPECT_GT(barra->maximum(), 2 * passo);
                        barra->setValue(0);
                        const auto roda = [&](int delta) {
                            const QPointF p(5, 5);
                            // The angle delta is in eighths of a degree, so 120 is one notch of a
                            // common wheel, and a negative value scrolls down. The pixel delta is
                            // left empty.
                            QWheelEvent ev(p, a->ScbAnamnese->viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta),
                                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                            QCoreApplication::sendEvent(a->ScbAnamnese->viewport(), &ev);
                        };
                        roda(-120);
                        roda(-120);
                        // Two notches, two steps. Qt's own scrolling multiplies the step by the
                        // system's wheel lines, usually three, so this would fail if the wheel
                        // were left to the default.
                        EXPECT_EQ(barra->value(), 2 * passo);
                        roda(120);
                        EXPECT_EQ(barra->value(), passo);
                        roda(120);
                        roda(120);
                        // The first notch up brings the bar from one step to 0 and the second has
                        // nowhere to go, so the value stays at 0.
                        EXPECT_EQ(barra->value(), 0);
                        conteudo->setMinimumHeight(alturaMinima);
                    }
                    // Controls are named by group and question with a separator: 1_12 and 11_2
                    // stay different where the bare digits would coincide.
                    auto* ck1 = a->findChild<QCheckBox*>(QStringLiteral("ckb_A_1_12"));
                    auto* ck11 = a->findChild<QCheckBox*>(QStringLiteral("ckb_A_11_2"));
                    auto* ed1 = a->findChild<QLineEdit*>(QStringLiteral("ed_A_1_12"));
                    auto* ed11 = a->findChild<QLineEdit*>(QStringLiteral("ed_A_11_2"));
                    EXPECT_NE(a->findChild<QLabel*>(QStringLiteral("lb_A_11_2")), nullptr);
                    // The pointers are used right below, so a missing one must end the handler.
                    // ASSERT macros return nothing and cannot be used in a lambda that returns an
                    // int, hence the recorded failure and the explicit return.
                    if (!ck1 || !ck11 || !ed1 || !ed11) {
                        ADD_FAILURE() << "the questionnaire's controls";
                        return int(mrCancel);
                    }
                    EXPECT_EQ(ck1->text(), QStringLiteral("Tem zumbido?"));
                    EXPECT_EQ(ck11->text(), QStringLiteral("Usa protetor auricular?"));
                    // Just this question is ticked. The other one serves as the control: its note
                    // must stay read-only.
                    ck11->click();
                    EXPECT_FALSE(ed11->isReadOnly()) << "group 11 question 2 pairs with its own note";
                    EXPECT_TRUE(ed1->isReadOnly()) << "group 1 question 12 stays unanswered";
                    // setText alone moves no focus, so entering and leaving are sent by hand
                    // around it, in the order a user would cause them.
                    QFocusEvent entra(QEvent::FocusIn);
                    QCoreApplication::sendEvent(ed11, &entra);
                    ed11->setText(QStringLiteral("Concha, há 2 anos"));
                    QFocusEvent sai(QEvent::FocusOut);
                    QCoreApplication::sendEvent(ed11, &sai);
                    captura(a, kPasta, "02-anamnese");

                    // The prints: each asks to save first.
                    a->PgcAudio->setCurrentWidget(a->TabShtAvaliacao);
                    ficha = imprimeBotao(a->BtnImprimirAvaliacao, "03-ficha", true);
                    a->PgcAudio->setCurrentWidget(a->TabShtAnamnese);
                    anamnese = imprimeBotao(a->BtnImprimirAnamnese, "04-anamnese");
                    // Leaves in the log just what confirming produces, which is what the failure
                    // message below shows.
                    log.clear();
                    a->BtnOk->click();
                    EXPECT_EQ(a->result(), mrOk) << log.texts().join(u'|').toStdString();
                    return a->result();
                });
                p->BtnAvaliacao->click();
                // The evaluation was confirmed in its own window, and the procedure is cancelled
                // here. The queries at the end still expect to find everything stored.
                p->BtnCancelar->click();
                return p->result();
            });
            c->BtnAtender->click();
            c->close();
            return c->result();
        });
        // The whole walk happens inside this call, and the next line is reached when the
        // consulting room has closed.
        fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Consultório"));
    }
    // Asserted from the outermost window to the innermost, so the first failure tells how far the
    // walk got.
    ASSERT_TRUE(consultorio) << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(procedimento) << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(avaliacao) << log.texts().join(u'|').toStdString();

    // What was stored.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', ID_Audiometro, ODVA250, OEVA8k, ODVOMC1k, OEVOMC1k,"
                                      " ODVAAR8k, OEVAAR8k, ODVAAR6k, MeatoscopiaOD, MeatoscopiaOE, Clas_LK, Clas_SS)"
                                      " FROM Atend_Audio WHERE ID_Atendimento = %1 AND ID_Exame = 8")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("%1|15|75|0|0|0|0|1|0|1|0|1").arg(kAudiometro));
    // The unanswered question has a row too: 1/12 is stored as 1 and the ticked 11/2 as 0.
    // Ordering by group keeps the text the same in each run.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_PergGrupo || '/' || ID_Pergunta || '=' || Resposta, ' '"
                                      " ORDER BY ID_PergGrupo) FROM Atend_AudioAnam WHERE ID_Atendimento = %1")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("1/12=1 11/2=0"));
    // Group and question are read along with the note, so a note filed under 1/12 would not match.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_PergGrupo || '/' || ID_Pergunta || ' ' || Obs FROM Atend_AudioObs"
                                      " WHERE ID_Atendimento = %1")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("11/2 Concha, há 2 anos"));

    // The audiometry form: printed once, although the attendance has two
    // clinical exams.
    EXPECT_EQ(ficha.mensagens, QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
    EXPECT_EQ(ficha.titulos, QStringList{QStringLiteral("Vemo® q5 - Ficha de Avaliação Audiológica")});
    // On the list of texts, count looks for entries equal to the title. On the PDF, a single
    // string, it counts occurrences inside it, so the title must not appear within any other text
    // either.
    EXPECT_EQ(ficha.textos.count(QStringLiteral("FICHA DE AVALIAÇÃO AUDIOLÓGICA")), 1) << ficha.textos.join(u'|').toStdString();
    EXPECT_EQ(ficha.pdf.count(QStringLiteral("FICHA DE AVALIAÇÃO AUDIOLÓGICA")), 1) << ficha.pdf.toStdString();
    for (const char* trecho : {"Estamparia Acústica Ltda", "Davi Prensista", "Admissional", "Referencial",
                               "Audiômetro AD-229 - (Últ. Aferição: 10/01/2026) (Validade: 10/01/2027)",
                               "Visualização parcial da membrana timpânica.", "Entalhe em 4 kHz.",
                               "Perda auditiva neurossensorial leve bilateral.", "Fonoaudiólogo (a)", "CRFa: 12345/SP",
                               "Carla Dias", "Normal"}) {
        // The literals hold accented letters in UTF-8, so fromUtf8 is needed. Each excerpt is
        // sought in the preview's texts and again in the PDF, which shows where a missing one was
        // lost.
        EXPECT_TRUE(fContem(ficha.textos, QString::fromUtf8(trecho))) << trecho;
        EXPECT_TRUE(ficha.pdf.contains(QString::fromUtf8(trecho))) << trecho << ficha.pdf.toStdString();
    }
    // Follows from the tick on Clas_LK. Clas_SS kept its 1, so the other classification must be
    // absent from the PDF.
    EXPECT_TRUE(ficha.pdf.contains(
        QStringLiteral("Classificação da Perda Auditiva de acordo com o grau (Lloyd e Kaplan, 1978).")));
    EXPECT_FALSE(ficha.pdf.contains(QStringLiteral("Silman e Silverman")));

    // The anamnesis.
    EXPECT_TRUE(anamnese.mensagens.isEmpty()) << anamnese.mensagens.join(u'|').toStdString();
    // Both groups and both questions are expected, also the one left unticked: the print shows the
    // questionnaire and not just what was answered.
    for (const char* trecho : {"ANAMNESE DA AVALIAÇÃO AUDIOLÓGICA", "Davi Prensista", "Histórico Auditivo",
                               "Tem zumbido?", "Exposição a Ruído", "Usa protetor auricular?", "Concha, há 2 anos",
                               "Fonoaudiólogo (a)"}) {
        EXPECT_TRUE(fContem(anamnese.textos, QString::fromUtf8(trecho))) << trecho;
        EXPECT_TRUE(anamnese.pdf.contains(QString::fromUtf8(trecho))) << trecho << anamnese.pdf.toStdString();
    }
}

} // namespace
