// A map's PCMSO exams and its safety and health actions from the main window
// as a user goes: in the PPRA two safety actions chosen in the catalogue,
// one for safety and health; in the PCMSO three exams included for a
// position (a second include adds nothing), one set to two age bands, an
// exam whose product makes the dismissal exam mandatory made obligatory (its
// dismissal exam ticked and locked), the clinical exam's delete refused, the
// shared action deleted from the health actions and kept among the safety
// ones; a finished PCMSO shows the exams read only. With VEMO_CAPTURAS the
// windows are saved as pictures.

#include "MapaRiscosTestSupport.h"

#include "config/PercursoDireitosSupport.h"
#include "config/Config.h"
#include "config/UCadExames.h"
#include "core/UPermissao.h"
#include "config/UCadMed_ControleCfg.h"
#include "core/UFuncoes.h"
#include "core/UPesquisa.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/TagHint.h"
#include "riskmaps/UCadCli_MRExames.h"
#include "riskmaps/UCadCli_MRPPRA.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed keys tie the fixture and the tests together: SetUp inserts rows under them, the tests
// drive the windows and read the same rows back, and limpaCatalogo and TearDown delete by them.
// Because the keys do not change from run to run, rows left by an interrupted run are found and
// removed before the next inserts. A new exam or action needs its key added to limpaCatalogo as
// well.
constexpr int kChefe = 963404;
constexpr int kMapa = 963182;
constexpr int kFundicao = 963126;
constexpr int kForneiro = 963135;
constexpr int kAudiometria = 963145;
constexpr int kEspirometria = 963146; // its product makes the dismissal exam mandatory
constexpr int kHemograma = 963147;
constexpr int kTreinamento = 9631;   // safety and health
constexpr int kSinalizacao = 9632;   // safety
// Shared by the supervisor and by the users the tests create, so one constant serves each login
// and the supervisor's session in the rights editor.
const QString kSenha = QStringLiteral("M4pas!");
const char* const kPasta = "47";

// Each test starts from one map whose position has the clinical exam alone, with three exams and
// two actions waiting in the catalogue. The tests then move the map from stage to stage with
// direct updates of its status columns. Modal windows are answered by responde, which clica
// installs for the length of one click.
class PercursoExames : public MapaRiscosServidor {
protected:
    // True only when SetUp had to insert product 1 itself. TearDown then deletes it; a product 1
    // that was there before the test is left alone.
    bool clinicoCriado = false;

    static void limpaContratos()
    {
        // Including exams for a position also writes rows here, as the first test checks for
        // kContratoLocal. They are cleared before the base SetUp and again before the base
        // TearDown, so these rows are gone when the base fixture's own code runs.
        sql(QStringLiteral("DELETE FROM Cli_ContrExCompl WHERE ID_Contrato IN (%1, %2)")
                .arg(kContratoCliente)
                .arg(kContratoLocal));
    }

    void SetUp() override
    {
        limpaContratos();
        MapaRiscosServidor::SetUp();
        // Clears the fixed product and action keys before the inserts below, which would otherwise
        // collide with rows of a run that never reached its TearDown.
        limpaCatalogo();
        // TearDown of this class does not delete the supervisor, so a later test may find the
        // person already there. The count keeps the creation from being repeated.
        if (linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(kChefe)) == 0)
            fCriaSupervisor(kChefe, QStringLiteral("Paula Saúde"), QStringLiteral("paula47"), kSenha);
        // The PPRA in elaboration; the PCMSO not started.
        mapa(kMapa, kLocal, 1, 0);
        // Must come before the insert into Cli_MRExames, whose row names this map, kFundicao and
        // kForneiro.
        fundicaoComForneiro(kMapa, kLocal, kFundicao, kForneiro);
        // The clinical exam is on the position already.
        clinicoCriado = valorSql(QStringLiteral("SELECT COUNT(*) FROM Produtos WHERE ID_Produto = 1")).toInt() == 0;
        if (clinicoCriado)
            sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                               " (1, 'Exame Clínico', 0, 0)"));
        // This row carries no ID_Usu_Cad. That is how the first test tells it from the exams
        // included through the window: four rows on the position, but only three with the
        // supervisor's id.
        sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Tipo_Convocacao,"
                           " Exigencia, Status) VALUES (%1, %2, %3, 1, 3, 0, 2)")
                .arg(kMapa)
                .arg(kFundicao)
                .arg(kForneiro));
        // Obrig_Dem is stored with 0 for yes: the spirometry has 0 and gets the locked dismissal
        // exam, while the audiometry and the hemogram have 1.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status, Obrig_Dem) VALUES"
                           " (%1, 'Percurso - Audiometria', 0, 0, 1), (%2, 'Percurso - Espirometria', 0, 0, 0),"
                           " (%3, 'Percurso - Hemograma', 0, 0, 1)")
                .arg(kAudiometria)
                .arg(kEspirometria)
                .arg(kHemograma));
        // The values 40, 60 and 20 differ so that the contract check can tell which exam got which
        // price. They come back in ID_Exame order as "40.00,60.00,20.00".
        sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Venda) VALUES (1, %1, 40), (1, %2, 60),"
                           " (1, %3, 20)")
                .arg(kAudiometria)
                .arg(kEspirometria)
                .arg(kHemograma));
        // Aplicacao decides the lists an action enters. The training's 0 becomes ST/SO 0/0, in
        // both the safety and the health actions; the signalling's 1 becomes 0/1, in the safety
        // actions only.
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida, Aplicacao, Prioridade, Status)"
                           " VALUES (%1, 'Percurso - Treinamento', 0, 0, 2, 0), (%2, 'Percurso - Sinalização', 0, 1, 3, 0)")
                .arg(kTreinamento)
                .arg(kSinalizacao));
    }

    void TearDown() override
    {
        limpaContratos();
        // The map goes before the catalogue and before product 1, because its rows refer to both.
        // The clinical exam's row names product 1, which limpaCatalogo does not touch, so that
        // product is deleted separately at the end.
        sql(QStringLiteral("DELETE FROM Cli_MRAd WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa));
        limpaCatalogo();
        if (clinicoCriado)
            sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto = 1"));
        MapaRiscosServidor::TearDown();
    }

    static void limpaCatalogo()
    {
        // Rows that use a product or an action are deleted before the product or action itself.
        // The deletes on Cli_MRExames and Cli_MRMedControle go by exam and action, not by map, so
        // they also catch rows left on another map.
        const QString exames = QStringLiteral("%1, %2, %3").arg(kAudiometria).arg(kEspirometria).arg(kHemograma);
        sql(QStringLiteral("DELETE FROM Cli_MRExames WHERE ID_Exame IN (%1)").arg(exames));
        sql(QStringLiteral("DELETE FROM Prod_Emp WHERE ID_Produto IN (%1)").arg(exames));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto IN (%1)").arg(exames));
        sql(QStringLiteral("DELETE FROM Cli_MRMedControle WHERE ID_MedControle IN (%1, %2)").arg(kTreinamento).arg(kSinalizacao));
        sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle IN (%1, %2)").arg(kTreinamento).arg(kSinalizacao));
    }

    // The map's actions as stored: "description:ST/SO" in description order.
    static QString acoes()
    {
        // In ST and SO, 0 means the action belongs to that list and 1 that it does not. With no
        // matching row string_agg gives NULL, which reads as an empty text; a row with a NULL in
        // ST or SO would drop out of the result, since joining text with NULL gives NULL.
        return valorSql(QStringLiteral("SELECT string_agg(Dsc_MedControle || ':' || ST || '/' || SO, ',' ORDER BY"
                                       " Dsc_MedControle) FROM Cli_MRMedControle WHERE ID_MapRisco = %1 AND MR_Nivel = 1")
                            .arg(kMapa))
            .toString();
    }

    // The column name goes into the SQL as text, so pass a literal column name. The query does not
    // filter by sector, which is enough here because the map has a single position and one row for
    // each exam.
    static QVariant exame(int id, const char* coluna)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Cli_MRExames WHERE ID_MapRisco = %2 AND ID_Cargo = %3"
                                       " AND ID_Exame = %4")
                            .arg(QString::fromLatin1(coluna))
                            .arg(kMapa)
                            .arg(kForneiro)
                            .arg(id));
    }

    // The windows the editor opens: the searches (the text looked up, every
    // row found chosen), the exam's dialog and the measure's dialog (fn).
    struct Respostas {
        // Text typed in the search window. "Percurso" prefixes the descriptions of the test's
        // catalogue rows, so a search finds those and not the database's own.
        QString sPesquisa;
        // Number of rows that must be selected after SelectAll, for example 2 for the actions and
        // 3 for the exams. Set it together with sPesquisa.
        int iLinhas = 0;
        // Name of the picture, or null for none. It is set back to null before a search is
        // repeated so that the first picture is not written again.
        const char* figura = nullptr;
        // Runs with the exam's dialog open and may close it with its own button. If it leaves the
        // dialog open, responde cancels it. An empty function is skipped.
        std::function<void(TFrmCadCli_MRExames&)> noExame;
        std::function<void(TFrmCadMed_ControleCfg&)> naMedida;
        // Titles in the order the windows opened. They pile up over successive clicks with the
        // same Respostas, so compare the whole list only after the first click or use a new
        // Respostas.
        QStringList Janelas;
    };

    // Chooses the answer by the dialog's real type and returns its result to ModalScope. The title
    // is recorded first, so a window that none of the branches knows still shows up in Janelas
    // before it is cancelled.
    int responde(QDialog* d, Respostas& r)
    {
        r.Janelas << d->windowTitle();
        if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
            p->EdTextoPesquisa->setText(r.sPesquisa);
            p->BtnPesquisa->click();
            p->DBGridPesquisa->SelectAll();
            EXPECT_EQ(p->DBGridPesquisa->SelectedCount(), r.iLinhas) << r.sPesquisa.toStdString();
            if (r.figura)
                captura(p, kPasta, r.figura);
            p->BtnOk->click();
            return p->result();
        }
        if (auto* e = dynamic_cast<TFrmCadCli_MRExames*>(d)) {
            confereNaTela(e);
            if (r.noExame)
                r.noExame(*e);
            // Reached with the dialog still open when the callback did not press a button, or when
            // an ASSERT inside it returned early. The Yes is queued before the click because a
            // question would be asked while the click is still running.
            if (e->isVisible()) {
                log.answer(mbYes);
                e->Painel.BtnCancelar->click();
            }
            return e->result();
        }
        if (auto* m = dynamic_cast<TFrmCadMed_ControleCfg*>(d)) {
            if (r.naMedida)
                r.naMedida(*m);
            if (m->isVisible())
                m->Painel.BtnCancelar->click();
            return m->result();
        }
        return int(mrCancel);
    }

    // Clicks the button with the answers, Yes to the questions.
    void clica(QPushButton* b, Respostas& r, int sim = 0)
    {
        // The scope must exist before the click, since a modal window opens and is answered inside
        // b->click(). It ends with this method, so each click brings its own answers.
        ModalScope m([&](QDialog* d) { return responde(d, r); });
        // Clearing first means log.texts() afterwards holds this click's messages alone, which is
        // what the exact comparisons in the tests rely on.
        log.clear();
        // sim is the number of questions expected: 1 for a delete, 0 for an include or an edit.
        for (int i = 0; i < sim; ++i)
            log.answer(mbYes);
        b->click();
    }
};

// One map is taken through three openings of the editor: PPRA in elaboration, PCMSO in
// elaboration, PCMSO finished. Each part builds on the rows the previous one stored, so the order
// matters: the training included in the PPRA is the action later deleted from the health list.
TEST_F(PercursoExames, ThePCMSOsExamsOfAPositionAndTheMapsSafetyAndHealthActions)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("paula47");
    chefe.senha = kSenha;
    auto frm = fIniciaPrograma(chefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // The client record from the main window, the map from the site's list,
    // the programme's editor from its button; noEditor runs in it.
    std::function<void(TFrmCadCli_MRPPRA&)> noEditor;
    // Holds noEditor by reference, so the function assigned just before a call is the one that
    // runs. The flag picks the map's page and the button through member pointers: false for the
    // PPRA, true for the PCMSO.
    const auto elabora = [&](bool bPCMSO) {
        noEditorDoMapa(*frm, kLocal, kMapa, bPCMSO ? &TFrmCadCli_MapRiscos::TbsPCMSO : &TFrmCadCli_MapRiscos::TbsPPRA,
                       bPCMSO ? &TFrmCadCli_MapRiscos::BtnElaborarPCMSO : &TFrmCadCli_MapRiscos::BtnElaborarPPRA,
                       noEditor);
    };

    // --- The PPRA: two safety actions ---
    noEditor = [&](TFrmCadCli_MRPPRA& f) {
        EXPECT_FALSE(f.PgcPrincipal->isTabVisible(f.PgcPrincipal->indexOf(f.TbsAcoesSaude)));
        f.PgcPrincipal->setCurrentWidget(f.TbsAcoesSeguranca);
        EXPECT_FALSE(f.BtnEdAcoesSeguranca->isEnabled());
        Respostas r;
        r.sPesquisa = QStringLiteral("Percurso");
        r.iLinhas = 2;
        r.figura = "01-pesquisa-acoes";
        clica(f.BtnInAcoesSeguranca, r);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(r.Janelas, QStringList{QStringLiteral("Vemo® q5 - Pesquisa - Ações e Metas de Segurança")});
        EXPECT_EQ(f.CdsCli_MRMedControle->RecordCount(), 2);
        // The stored flags follow each action's Aplicacao: the signalling is safety only (0/1),
        // the training safety and health (0/0).
        EXPECT_EQ(acoes(), QStringLiteral("Percurso - Sinalização:0/1,Percurso - Treinamento:0/0"));
        EXPECT_TRUE(f.BtnEdAcoesSeguranca->isEnabled());
        // The measure's dialog on the site.
        ASSERT_TRUE(f.CdsCli_MRMedControle->Locate(QStringLiteral("ID_MedControle"), kTreinamento));
        r.naMedida = [&](TFrmCadMed_ControleCfg& m) {
            EXPECT_EQ(m.LbDscMestre->text(), QStringLiteral("Local de Levantamento"));
            EXPECT_EQ(m.EdDscMestre->text(), QStringLiteral("Unidade Contagem"));
            EXPECT_EQ(m.LbMedControle->text(), QStringLiteral("Ação Preventiva e Corretiva"));
            EXPECT_TRUE(m.DsMedida->AutoEdit());
            captura(&m, kPasta, "02-acao-seguranca");
        };
        clica(f.BtnEdAcoesSeguranca, r);
        confereCabeNaTela(&f, f.PgcPrincipal);
        captura(&f, kPasta, "03-acoes-seguranca");
    };
    elabora(false);

    // --- The PCMSO: the position's exams and the health actions ---
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 2, Status_PCMSO = 1 WHERE ID_MapRisco = %1").arg(kMapa));
    noEditor = [&](TFrmCadCli_MRPPRA& f) {
        ASSERT_EQ(f.CdsCli_MRCargos->RecordCount(), 1);
        f.PgcInferior->setCurrentWidget(f.TbsExames);
        ASSERT_EQ(f.DBGridInferior->dataSet(), f.CdsCli_MRExames);
        EXPECT_EQ(f.CdsCli_MRExames->RecordCount(), 1);
        Respostas r;
        r.sPesquisa = QStringLiteral("Percurso");
        r.iLinhas = 3;
        r.figura = "04-pesquisa-exames";
        clica(f.BtnInInferior, r);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(r.Janelas, QStringList{QStringLiteral("Vemo® q5 - Pesquisa - Exames Complementares")});
        EXPECT_EQ(f.CdsCli_MRExames->RecordCount(), 4);
        // Checks the defaults an included exam is stored with. The clinical exam from SetUp also
        // has Status 2 and Tipo_Convocacao 3 but no ID_Usu_Cad, so the count is 3 although the
        // list shows 4.
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRExames"), QStringLiteral("ID_MapRisco = %1 AND Status = 2 AND Tipo_Convocacao = 3"
                                                                         " AND LimIdade1 = 45 AND ID_Usu_Cad = %2")
                                                             .arg(kMapa)
                                                             .arg(kChefe)),
                  3);
        // The product's Obrig_Dem of 0 was carried to the position's exam. The dialog's locking of
        // the dismissal exam is checked further down.
        EXPECT_EQ(exame(kEspirometria, "ObrigDem_Exame").toInt(), 0);
        // The contract lists the three at the company's sale values.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Vlr_Venda::text, ',' ORDER BY ID_Exame) FROM Cli_ContrExCompl"
                                          " WHERE ID_Contrato = %1")
                               .arg(kContratoLocal))
                      .toString(),
                  QStringLiteral("40.00,60.00,20.00"));
        // The same three again add nothing and say nothing.
        r.figura = nullptr;
        // The search still finds and selects three rows, since r.iLinhas is unchanged; the exams
        // already on the position are passed over and the list stays at 4.
        clica(f.BtnInInferior, r);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.CdsCli_MRExames->RecordCount(), 4);

        // The audiometry by two age bands, asked in the periodic exam only.
        ASSERT_TRUE(f.CdsCli_MRExames->Locate(QStringLiteral("ID_Exame"), kAudiometria));
        r.noExame = [&](TFrmCadCli_MRExames& e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Vemo® q5 - Elaboração do PCMSO (Fundição » Forneiro)"));
            EXPECT_TRUE(e.Editavel());
            // The page index matches the stored convocation type: 3 for a newly included exam,
            // then 2 once two age bands are chosen, which is also the value found in
            // Tipo_Convocacao after OK.
            EXPECT_EQ(e.PnlFaixas->currentIndex(), 3);
            EXPECT_FALSE(e.CmbTipo_ValAdmDem->isEnabled()) << "only the clinical exam's";
            EXPECT_FALSE(e.CmbLevantamento->isEnabled());
            EXPECT_FALSE(e.FrmDesativar->isVisible());
            vemo::test::escolhe(e.CmbTipo_Convocacao, QStringLiteral("2 Faixas Etárias"));
            EXPECT_EQ(e.PnlFaixas->currentIndex(), 2);
            // Looked up by object name, so renaming the edit breaks this step. A failed ASSERT
            // leaves only this callback; responde then cancels the dialog and the checks after the
            // click still run.
            auto* limite = e.findChild<DBEdit*>(QStringLiteral("DBEdLimIdade2"));
            ASSERT_NE(limite, nullptr);
            limite->setFocus();
            digita(limite, QStringLiteral("40"));
            // Emitted by hand so that whatever listens for the end of editing runs while the focus
            // stays on the field. The second band's "above" age then shows the same 40.
            Q_EMIT limite->editingFinished();
            EXPECT_EQ(e.EdAcimaIdade2->text(), QStringLiteral("40"));
            for (DBCheckBox* c : {e.DBCkbAdmissional, e.DBCkbRetTrabalho, e.DBCkbMudFuncao})
                c->click();
            EXPECT_FALSE(e.DBCkbAdmissional->isChecked());
            captura(&e, kPasta, "05-exame-duas-faixas");
            e.Painel.BtnOk->click();
            EXPECT_EQ(e.result(), int(mrOk));
        };
        clica(f.BtnEdInferior, r);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(exame(kAudiometria, "Tipo_Convocacao").toInt(), 2);
        EXPECT_EQ(exame(kAudiometria, "LimIdade2").toInt(), 40);
        // These marks are stored with 0 for ticked and 1 for cleared: the admission exam was
        // clicked off and reads 1, the periodic exam was left on and reads 0.
        EXPECT_EQ(exame(kAudiometria, "Admissional").toInt(), 1);
        EXPECT_EQ(exame(kAudiometria, "Periodico").toInt(), 0);

        // The spirometry: suggested, its dismissal exam cleared; made
        // obligatory again, its product ticks the dismissal exam and its
        // "Obrigatório" and locks them.
        ASSERT_TRUE(f.CdsCli_MRExames->Locate(QStringLiteral("ID_Exame"), kEspirometria));
        r.noExame = [&](TFrmCadCli_MRExames& e) {
            EXPECT_TRUE(e.RbObrigatorio->isChecked());
            EXPECT_FALSE(e.DBCkbDemissional->isEnabled());
            // The lock depends on the requirement as well as on the product. As suggested, the
            // dismissal exam can be cleared by hand; back to obligatory, the mark is set again and
            // locked, so the earlier clearing does not survive.
            e.RbSugerido->click();
            EXPECT_TRUE(e.DBCkbDemissional->isEnabled());
            e.DBCkbDemissional->click();
            EXPECT_FALSE(e.DBCkbDemissional->isChecked());
            EXPECT_FALSE(e.DBCkbObrig_Dem->isEnabled());
            e.RbObrigatorio->click();
            EXPECT_TRUE(e.DBCkbDemissional->isChecked());
            EXPECT_TRUE(e.DBCkbObrig_Dem->isChecked());
            EXPECT_FALSE(e.DBCkbDemissional->isEnabled());
            EXPECT_FALSE(e.DBCkbObrig_Dem->isEnabled());
            captura(&e, kPasta, "06-exame-obrigatorio");
            e.Painel.BtnOk->click();
        };
        clica(f.BtnEdInferior, r);
        // All three zeros mean yes: obligatory, with the dismissal exam ticked and mandatory. They
        // show that the marks set by the radio button were saved, not just displayed.
        EXPECT_EQ(exame(kEspirometria, "Exigencia").toInt(), 0);
        EXPECT_EQ(exame(kEspirometria, "Demissional").toInt(), 0);
        EXPECT_EQ(exame(kEspirometria, "Obrig_Dem").toInt(), 0);

        // The clinical exam stays; the hemogram goes.
        ASSERT_TRUE(f.CdsCli_MRExames->Locate(QStringLiteral("ID_Exame"), 1));
        // A Yes is queued, yet the refusal is the only text logged: the clinical exam is turned
        // down before the delete question is asked. The hemogram below does get the question, and
        // the rows go from 4 to 3.
        clica(f.BtnExInferior, r, 1);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível excluir o Exame Médico.")});
        ASSERT_TRUE(f.CdsCli_MRExames->Locate(QStringLiteral("ID_Exame"), kHemograma));
        clica(f.BtnExInferior, r, 1);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")});
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRExames"), QStringLiteral("ID_MapRisco = %1").arg(kMapa)), 3);
        confereCabeNaTela(&f, f.PgcPrincipal);
        captura(&f, kPasta, "07-exames-pcmso");

        // The action for safety and health among the health actions: deleted
        // there, it stays among the safety actions.
        f.PgcPrincipal->setCurrentWidget(f.TbsAcoesSaude);
        // The same dataset serves both action pages and shows the rows of the page in front. Of
        // the two actions only the training has SO 0, so the health page lists 1 and the safety
        // page 2.
        EXPECT_EQ(f.CdsCli_MRMedControle->RecordCount(), 1);
        EXPECT_EQ(fValorCampo(f.CdsCli_MRMedControle, "ID_MedControle").toInt(), kTreinamento);
        captura(&f, kPasta, "08-acoes-saude");
        // The safety actions are the PPRA's here.
        f.PgcPrincipal->setCurrentWidget(f.TbsAcoesSeguranca);
        EXPECT_EQ(f.CdsCli_MRMedControle->RecordCount(), 2);
        clica(f.BtnExAcoesSeguranca, r, 1);
        // The refusal is the second text logged. value(1) gives an empty string when there is no
        // second text, so a missing refusal fails the comparison instead of reading past the end.
        EXPECT_EQ(log.texts().value(1), QStringLiteral("Não é possível efetuar esta operação. Somente consulta."));
        f.PgcPrincipal->setCurrentWidget(f.TbsAcoesSaude);
        // Deleting here takes the action out of the health list without removing its row: SO goes
        // from 0 to 1 while ST stays 0. The health page drops to 0 rows, the safety page keeps 2,
        // and the table reads 0/1 for the training after the editor closes.
        clica(f.BtnExAcoesSaude, r, 1);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir este registro (Percurso - "
                                                          "Treinamento) ?")});
        EXPECT_EQ(f.CdsCli_MRMedControle->RecordCount(), 0);
        EXPECT_FALSE(f.BtnExAcoesSaude->isEnabled());
        f.PgcPrincipal->setCurrentWidget(f.TbsAcoesSeguranca);
        EXPECT_EQ(f.CdsCli_MRMedControle->RecordCount(), 2);
    };
    elabora(true);
    EXPECT_EQ(acoes(), QStringLiteral("Percurso - Sinalização:0/1,Percurso - Treinamento:0/1"));

    // --- The PCMSO finished: the exams read only ---
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PCMSO = 2 WHERE ID_MapRisco = %1").arg(kMapa));
    noEditor = [&](TFrmCadCli_MRPPRA& f) {
        f.PgcInferior->setCurrentWidget(f.TbsExames);
        EXPECT_EQ(f.CdsCli_MRExames->RecordCount(), 3);
        Respostas r;
        // No search text is set because no window should open: the include is refused first, which
        // the empty Janelas confirms.
        clica(f.BtnInInferior, r);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível efetuar esta operação. Somente consulta.")});
        EXPECT_TRUE(r.Janelas.isEmpty());
        ASSERT_TRUE(f.CdsCli_MRExames->Locate(QStringLiteral("ID_Exame"), kAudiometria));
        // Unlike the safety action's delete above, this one logs the refusal alone, so the queued
        // Yes finds no question to answer.
        clica(f.BtnExInferior, r, 1);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível efetuar esta operação. Somente consulta.")});
        r.noExame = [&](TFrmCadCli_MRExames& e) {
            EXPECT_FALSE(e.Editavel());
            // The widgets are of different classes, so the list has to be given the common
            // QWidget* type explicitly; it could not be deduced from these elements.
            for (QWidget* w : std::initializer_list<QWidget*>{e.DBCkbPeriodico, e.DBCkbDemissional, e.CmbTipo_Convocacao,
                                                              e.RbSugerido, e.DBCkbPCMSO, e.CmbLevantamento})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            for (DBEdit* ed : e.EdsFaixas)
                EXPECT_FALSE(ed->isEnabled()) << ed->objectName().toStdString();
            captura(&e, kPasta, "09-exame-consulta");
            // Closing a dialog opened for consultation raises no question, as the empty log after
            // the click confirms. Because it is closed here, responde does not queue its own Yes.
            e.Painel.BtnCancelar->click();
        };
        clica(f.BtnEdInferior, r);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRExames"), QStringLiteral("ID_MapRisco = %1").arg(kMapa)), 3);
    };
    elabora(true);
}

// The PCMSO's exam picker shares the products' catalogue: its "Incluir"
// answers to the exams' insert right wherever the picker is opened. Two
// users the supervisor ticked in the rights editor window: one given the
// exams' include opens the new exam's form from the picker; the other,
// given the exams' view only, is refused by a message that names the right.
TEST_F(PercursoExames, ThePCMSOsExamPickerIncludesANewExamForAUserWithTheExamsInsertRightAndNamesItOtherwise)
{
    // Done before the picker is used, since its "Incluir" is expected to open a form from the
    // config module, TFrmCadExames.
    config::registraForms();
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 2, Status_PCMSO = 1 WHERE ID_MapRisco = %1").arg(kMapa));
    // inclui drives both the boxes ticked for the user and the outcome expected at the end, so the
    // two cases run the same steps and differ only in the exams' include right.
    const struct {
        int id;
        const char* nome;
        const char* login;
        bool inclui;
    } usuarios[] = {{963441, "Ivo Inclui Exames", "ivo47", true}, {963442, "Vera Vê Exames", "vera47", false}};
    for (const auto& u : usuarios) {
        SCOPED_TRACE(u.login);
        fRemoveUsuario(u.id);
        fCriaUsuarioNormal(u.id, QString::fromUtf8(u.nome), QString::fromLatin1(u.login), kSenha);
        using C = CaixaEditor;
        const QString cadastros = QStringLiteral("Cadastros");
        const QString mst = QStringLiteral("Medicina e Segurança do Trabalho");
        const QString mapas = QStringLiteral("Mapeamentos de Riscos");
        QList<C> exames{C::Consultar};
        if (u.inclui)
            exames << C::Incluir;
        fSupervisorMarcaNoEditor(log, QStringLiteral("paula47"), kSenha, QString::fromUtf8(u.nome),
                                 {{cadastros},
                                  {cadastros, QStringLiteral("Clientes - Empresas"), {}, {C::Consultar, C::Alterar}},
                                  {cadastros, QStringLiteral("Exames"), {}, exames},
                                  {mst},
                                  {mst, mapas, {}, {C::Consultar, C::Alterar, C::Incluir}},
                                  {mst, mapas, QStringLiteral("Elaborar PCMSO"), {C::Habilitar}}});
        // An ASSERT that fails inside the helper returns from the helper only. This check stops
        // the test before it logs in with rights that were never granted.
        ASSERT_FALSE(HasFatalFailure());

        RespostaLogin r;
        r.usuario = QString::fromLatin1(u.login);
        r.senha = kSenha;
        auto frm = fIniciaPrograma(r);
        // The rights editor was used under the supervisor's login, so this confirms that the
        // session now belongs to the user under test. Otherwise the refusal would not be tested at
        // all.
        ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), u.id);
        fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
        Guard([&] { frm->BtnPesquisaClick(); });
        ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

        QStringList janelas;
        noEditorDoMapa(*frm, kLocal, kMapa, &TFrmCadCli_MapRiscos::TbsPCMSO, &TFrmCadCli_MapRiscos::BtnElaborarPCMSO,
                       [&](TFrmCadCli_MRPPRA& f) {
                           f.PgcInferior->setCurrentWidget(f.TbsExames);
                           // One handler serves two nested windows: clicking "Incluir" in the
                           // picker opens the exam's form while the picker's branch is still
                           // running, and the handler is entered again for it. That is why the
                           // picker's title comes first in janelas.
                           ModalScope picker([&](QDialog* d) {
                               janelas << d->windowTitle();
                               if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
                                   // Drops everything logged on the way here, so the refused
                                   // user's list can be compared exactly with the one message
                                   // about the missing right.
                                   log.clear();
                                   p->BtnIncluir->click();
                                   return int(mrCancel);
                               }
                               if (auto* e = dynamic_cast<TFrmCadExames*>(d)) {
                                   EXPECT_EQ(e->Cadastro()->Tag(), 4) << "the exams' module";
                                   EXPECT_EQ(e->Cadastro()->State(), DataSetState::Insert);
                                   // Queued for a question that closing a form in insert state may
                                   // ask; the new exam is then abandoned, not saved.
                                   log.answer(mbYes);
                                   e->reject();
                               }
                               return int(mrCancel);
                           });
                           f.BtnInInferior->click();
                       });
        if (u.inclui) {
            EXPECT_EQ(janelas, (QStringList{QStringLiteral("Vemo® q5 - Pesquisa - Exames Complementares"),
                                            QStringLiteral("Vemo® q5 - Procedimento Diagnóstico - Incluindo novo registro")}));
            // The exact texts are not compared here, because closing the form may log a question.
            // What matters is that no message is a refusal of rights.
            for (const QString& t : log.texts())
                EXPECT_FALSE(t.startsWith(QStringLiteral("Você não tem permissão"))) << t.toStdString();
        } else {
            EXPECT_EQ(janelas, QStringList{QStringLiteral("Vemo® q5 - Pesquisa - Exames Complementares")});
            EXPECT_EQ(log.texts(), QStringList{fMsgSemDireito(cadastros, QStringLiteral("Exames"),
                                                              QStringLiteral("Incluir"))});
        }
        // The main window is destroyed before the logout, and both come before the next user's
        // turn, which starts with a new supervisor session.
        frm.reset();
        pLogoutServidor();
    }
}

// A doctor given her PCMSO's rights in the rights editor window (the client
// record she reaches the map from, the maps' view and edit, the PCMSO's
// elaboration and its putting in force) and no right on the professionals'
// register names herself among the PCMSO's
// responsibles: the map's search of the professionals answers to the maps'
// view right, and nothing on the way is refused.
TEST_F(PercursoExames, ADoctorGivenHerPCMSOsRightsNamesHerselfItsResponsible)
{
    constexpr int kMedica = 963443;
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 2, Status_PCMSO = 1 WHERE ID_MapRisco = %1").arg(kMapa));
    // Starts the map with no responsibles, so the count of 1 and the stored pair checked below can
    // only come from this test's include.
    sql(QStringLiteral("DELETE FROM Cli_RespPCMSO WHERE ID_MapRisco = %1").arg(kMapa));
    fRemoveUsuario(kMedica);
    fCriaUsuarioNormal(kMedica, QStringLiteral("Odete Obstinada do PCMSO"), QStringLiteral("odete47"), kSenha);
    // A physician among the professionals, as her user record makes her.
    sql(QStringLiteral("UPDATE Pessoas SET Profissional = 1 WHERE ID_Pessoa = %1").arg(kMedica));
    // In this table Medico 0 marks the professional as a physician. The person has to exist first,
    // so this follows the creation of the user.
    sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (%1, 0)").arg(kMedica));
    {
        using C = CaixaEditor;
        const QString cadastros = QStringLiteral("Cadastros");
        const QString mst = QStringLiteral("Medicina e Segurança do Trabalho");
        const QString mapas = QStringLiteral("Mapeamentos de Riscos");
        fSupervisorMarcaNoEditor(log, QStringLiteral("paula47"), kSenha, QStringLiteral("Odete Obstinada do PCMSO"),
                                 {{cadastros},
                                  // The client's record, where her maps are.
                                  {cadastros, QStringLiteral("Clientes - Empresas"), {}, {C::Consultar, C::Alterar}},
                                  {mst},
                                  {mst, mapas, {}, {C::Consultar, C::Alterar}},
                                  {mst, mapas, QStringLiteral("Elaborar PCMSO"), {C::Habilitar}},
                                  {mst, mapas, QStringLiteral("Colocar PCMSO em Vigência"), {C::Habilitar}}});
        ASSERT_FALSE(HasFatalFailure());
    }
    RespostaLogin odete;
    odete.usuario = QStringLiteral("odete47");
    odete.senha = kSenha;
    auto frm = fIniciaPrograma(odete);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kMedica);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // Starts at -1 so that a map window that never opened is told apart from one that opened and
    // listed no responsible.
    int responsaveis = -1;
    QStringList recusas;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& m) {
        m.PgcMap_Riscos->setCurrentWidget(m.TbsPCMSO);
        m.PgcPCMSO->setCurrentWidget(m.RespPCMSO.Pagina);
        EXPECT_TRUE(m.RespPCMSO.BtnIncluir->isEnabled());
        log.clear();
        {
            // Limited to the one click by the inner block; the refusals and the record count are
            // read after the search has closed but while the map's window is still open.
            ModalScope pesquisa(fEscolheTodos(QStringLiteral("Odete Obstinada"), kPasta, "08-responsavel-pcmso", 1));
            m.RespPCMSO.BtnIncluir->click();
        }
        recusas = fRecusasDireito(log);
        responsaveis = m.RespPCMSO.Cds->RecordCount();
    });
    EXPECT_TRUE(recusas.isEmpty()) << recusas.join(u'|').toStdString();
    EXPECT_EQ(responsaveis, 1) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Profissional || '/' || ID_Usu_Cad, ',') FROM Cli_RespPCMSO"
                                      " WHERE ID_MapRisco = %1")
                           .arg(kMapa))
                  .toString(),
              QStringLiteral("%1/%1").arg(kMedica));
    frm.reset();
    pLogoutServidor();
    // A failed ASSERT would skip this line, which is why the same delete also opens the test.
    sql(QStringLiteral("DELETE FROM Cli_RespPCMSO WHERE ID_MapRisco = %1").arg(kMapa));
}

} // namespace
