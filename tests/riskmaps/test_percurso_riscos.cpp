// A risk of a position evaluated from the main window as a user goes: in
// the PPRA the noise of a position made quantitative (its measuring fields
// required only so), two evaluation points whose corrected level is the
// level less the attenuation, with their dose, a generating source and a
// health damage, the PPE used (an expired one not offered) with its check
// list answered, a collective item valid until next year, a measure for
// safety and health and the technical opinion from the catalogue; in the
// PCMSO the measure shown on both views and deleted from both; in the LTCAT
// the classification of the PPRA's risk. With VEMO_CAPTURAS the windows are
// saved as pictures.

#include "MapaRiscosTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "config/UCadMed_ControleCfg.h"
#include "core/UFuncoes.h"
#include "core/UPesquisa.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UCadCli_MRPontosAvaliacao.h"
#include "riskmaps/UCadCli_MRRiscos.h"
#include "riskmaps/UCheckListEPI.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 963406;
constexpr int kMapa = 963184;
constexpr int kFundicao = 963128;
constexpr int kForneiro = 963137;
// Riscos takes 965 while the other catalogue tables use 9651. limpaCatalogo deletes exactly these
// two keys from the tables in its loop, so a new constant with another number needs its own DELETE
// there.
constexpr int kFisico = 965;
constexpr int kRuido = 9651;
constexpr int kDecibel = 9651;    // unit, eSocial code 1
constexpr int kDosimetria = 9651; // technique
constexpr int kForno = 9651;      // generating source
constexpr int kPerda = 9651;      // health damage
constexpr int kProtetor = 963651;
// The two protectors share one table, so they need two keys, and limpaCatalogo deletes them by
// these constants and not in its loop over 9651 and 965.
constexpr int kProtetorVencido = 963652;
constexpr int kEnclausuramento = 9651;
constexpr int kBarreira = 9651;   // measure for safety and health
constexpr int kLaudo = 9651;
const QString kSenha = QStringLiteral("M4pas!");
const char* const kPasta = "46";

// Writes one map with one noise risk by SQL and works the modal windows that the editors open.
// clica presses a button, responde recognises each window that appears, and a Respostas holds what
// to do in it. Windows open from other windows, so these nest: the Respostas of the risk's editor
// runs a callback, which builds further ones for the searches, points and check list below it.
class PercursoRiscos : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        // Rows left by a run that stopped before its TearDown go first, because the inserts below
        // use fixed keys and would otherwise write the same keys twice.
        limpaCatalogo();
        fCriaSupervisor(kChefe, QStringLiteral("Rita Riscos"), QStringLiteral("rita46"), kSenha);
        // The PPRA in elaboration.
        mapa(kMapa, kLocal, 1, 0);
        // The position's keys passed here are the ones the risk's row below carries in ID_Lotacao
        // and ID_Cargo, and the editor's title shows the pair as "Fundição » Forneiro".
        fundicaoComForneiro(kMapa, kLocal, kFundicao, kForneiro);
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco, Cor) VALUES (%1, 'Percurso Físico', 1,"
                           " 'clGreen')")
                .arg(kFisico));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Pontos_Avaliacao, Tipo_Limite,"
                           " Limite_Tolerancia, Nivel_Acao) VALUES (%1, %2, 'Ruído contínuo do percurso', 0, 0, 85, 80)")
                .arg(kRuido)
                .arg(kFisico));
        // The noise of the position, as the picker added it: qualitative.
        sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_Risco, tpAval, Orig_Registro, Status, PPRA, LTCAT, PCMSO, ASO, PPP, S2240, utilizEPI,"
                           " utilizEPC, eficEpc, Exp_Frequencia, Exp_Intensidade, Grau_Risco, Insalubre, Periculoso,"
                           " indAposentEsp, InsalubrePct, PericulosoPct, Exposicao_Diaria) VALUES (%1, %2, %3, %4, 0,"
                           " %5, 2, 1, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 800)")
                .arg(kMapa)
                .arg(kFundicao)
                .arg(kForneiro)
                .arg(kRuido)
                .arg(kFisico));
        // The unit's list shows unMed in two digits before the description, so code 1 with this
        // text is chosen later as "01 - Percurso dB(A)". Changing either column changes the entry
        // the test must look for.
        sql(QStringLiteral("INSERT INTO Uni_Medida (ID_UniMedida, Descricao, unMed, Status) VALUES (%1, 'Percurso dB(A)', 1, 0)")
                .arg(kDecibel));
        sql(QStringLiteral("INSERT INTO Tec_Utilizadas (ID_TecUtilizada, Descricao, Status) VALUES (%1, 'Percurso Dosimetria',"
                           " 0)")
                .arg(kDosimetria));
        sql(QStringLiteral("INSERT INTO Fon_Geradoras (ID_FonGeradora, Descricao) VALUES (%1, 'Percurso Forno')").arg(kForno));
        sql(QStringLiteral("INSERT INTO Pos_DanSaude (ID_PosDanSaude, Descricao) VALUES (%1, 'Percurso Perda auditiva')")
                .arg(kPerda));
        sql(QStringLiteral("INSERT INTO EPI (ID_EPI, Descricao_Abrev, Nro_CA) VALUES (%1, 'Percurso Protetor auricular',"
                           " '96351'), (%2, 'Percurso Protetor vencido', '96352')")
                .arg(kProtetor)
                .arg(kProtetorVencido));
        sql(QStringLiteral("INSERT INTO EPC (ID_EPC, Descricao_Abrev) VALUES (%1, 'Percurso Enclausuramento')")
                .arg(kEnclausuramento));
        // The client's register: the expired protector, the valid one and
        // the collective item valid until next year.
        sql(QStringLiteral("INSERT INTO Cli_InfoEP (ID_InfoEP, ID_Cliente, tpEP, ID_EP, Dta_Validade, Status) VALUES"
                           " (9651001, %1, 1, %2, NULL, 0), (9651002, %1, 1, %3, CURRENT_DATE - 30, 0),"
                           " (9651003, %1, 2, %4, CURRENT_DATE + 365, 0)")
                .arg(kCliente)
                .arg(kProtetor)
                .arg(kProtetorVencido)
                .arg(kEnclausuramento));
        // This is the one measure whose description the search for "Percurso" is expected to find.
        // Another measure with that word, offered by the same search, would break the row count in
        // responde.
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida, Aplicacao, Prioridade, Status)"
                           " VALUES (%1, 'Percurso Barreira acústica', 1, 0, 2, 0)")
                .arg(kBarreira));
        // The two texts play different parts: Descricao holds the word typed in the search, and
        // Conclusao is what must arrive in the opinion's memo.
        sql(QStringLiteral("INSERT INTO Con_Laudos (ID_ConLaudo, Descricao, Conclusao) VALUES (%1, 'Percurso Ruído acima',"
                           " 'Exposição acima do limite de tolerância.')")
                .arg(kLaudo));
    }

    // Undoes SetUp in reverse: the map and the catalogue go before the base class takes down what
    // it had set up first.
    void TearDown() override
    {
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa));
        limpaCatalogo();
        MapaRiscosServidor::TearDown();
    }

    // Runs both before and after a test, and a DELETE that matches nothing is harmless, so it does
    // not matter how far an earlier run got. The map and the client's register go before the
    // catalogue rows whose keys they hold.
    static void limpaCatalogo()
    {
        sql(QStringLiteral("DELETE FROM Cli_MRAd WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Cli_InfoEP WHERE ID_InfoEP BETWEEN 9651001 AND 9651003"));
        sql(QStringLiteral("DELETE FROM EPI WHERE ID_EPI IN (%1, %2)").arg(kProtetor).arg(kProtetorVencido));
        // The order matters at the end of the list: Agentes rows carry an ID_Risco, so they are
        // deleted before Riscos. One IN list serves every table because the keys are either 9651
        // or 965.
        for (const auto& [tabela, chave] : {std::pair{"EPC", "ID_EPC"}, std::pair{"Med_Controle", "ID_MedControle"},
                                            std::pair{"Con_Laudos", "ID_ConLaudo"}, std::pair{"Fon_Geradoras", "ID_FonGeradora"},
                                            std::pair{"Pos_DanSaude", "ID_PosDanSaude"},
                                            std::pair{"Tec_Utilizadas", "ID_TecUtilizada"},
                                            std::pair{"Uni_Medida", "ID_UniMedida"}, std::pair{"Agentes", "ID_Agente"},
                                            std::pair{"Riscos", "ID_Risco"}})
            sql(QStringLiteral("DELETE FROM %1 WHERE %2 IN (9651, 965)").arg(QLatin1String(tabela), QLatin1String(chave)));
    }

    // Reads one column of the noise's row straight from the database, so it shows what was saved
    // and not what the window holds. It filters by map and agent only, which is enough while the
    // fixture keeps a single position with this agent. The column name goes into the SQL as it is
    // and must be a literal from the test.
    static QVariant risco(const char* coluna)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Cli_MRRiscos WHERE ID_MapRisco = %2 AND ID_Agente = %3")
                            .arg(QString::fromLatin1(coluna))
                            .arg(kMapa)
                            .arg(kRuido));
    }

    // Counts the noise's rows in one of the risk's lists. The default condition "true" leaves the
    // count unfiltered, and the parentheses keep a condition containing OR from escaping the map
    // and agent filter.
    static int doRisco(const char* tabela, const QString& condicao = QStringLiteral("true"))
    {
        return linhas(QString::fromLatin1(tabela),
                      QStringLiteral("ID_MapRisco = %1 AND ID_Agente = %2 AND (%3)").arg(kMapa).arg(kRuido).arg(condicao));
    }

    // The windows the editors open and what is done in each.
    struct Respostas {
        // Typed into the search window before its button is pressed. It has no effect on the other
        // windows.
        QString sPesquisa;
        int iLinhas = -1; // the rows a multiple choice marks (-1: single choice)
        // Name of the picture taken of a search window just before it is confirmed; null takes
        // none.
        const char* figura = nullptr;
        // An empty callback is allowed here and in the next two: responde then simply cancels the
        // window.
        std::function<void(TFrmCadCli_MRRiscos&)> noRisco;
        std::function<void(TFrmCadCli_MRPontosAvaliacao&)> noPonto;
        std::function<void(TFrmCheckListEPI&)> naCheckList;
        // The titles of the windows opened with this Respostas, in order. It grows over several
        // clicks until the object is replaced, so value(0) is the first window since then, and an
        // empty list proves that no window opened.
        QStringList Janelas;
    };

    // Stands in for the user in each modal window: the window's type decides the branch, and the
    // result returned is the one the window itself reached. Each branch must leave its window
    // closed, or the code that opened it would go on with no decision taken.
    int responde(QDialog* d, Respostas& r)
    {
        // Noted before the type is known, so that a window no branch recognises still leaves its
        // title.
        r.Janelas << d->windowTitle();
        if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
            p->EdTextoPesquisa->setText(r.sPesquisa);
            p->BtnPesquisa->click();
            // Marks everything the search found and then requires the exact number. With iLinhas =
            // 1, a second row offered by mistake fails here instead of being included unnoticed.
            // With -1 nothing is marked and the search's own current row is confirmed.
            if (r.iLinhas >= 0) {
                p->DBGridPesquisa->SelectAll();
                EXPECT_EQ(p->DBGridPesquisa->SelectedCount(), r.iLinhas) << d->windowTitle().toStdString();
            }
            if (r.figura)
                captura(p, kPasta, r.figura);
            p->BtnOk->click();
            return p->result();
        }
        if (auto* e = dynamic_cast<TFrmCadCli_MRRiscos*>(d)) {
            confereNaTela(e);
            // Every page's caption whole in the list that chooses it.
            for (int i = 0; i < e->LstPaginas->count(); ++i) {
                QListWidgetItem* it = e->LstPaginas->item(i);
                // Pages that do not apply to the programme stay in the list as hidden items, so
                // their captions are not measured.
                if (!it->isHidden()) {
                    EXPECT_GE(e->LstPaginas->viewport()->width(),
                              e->LstPaginas->fontMetrics().horizontalAdvance(it->text()))
                        << it->text().toStdString();
                }
            }
            if (r.noRisco)
                r.noRisco(*e);
            // Still open means that there was no callback, that it returned early on a failed
            // ASSERT, or that it never confirmed. The Yes is given before the click because the
            // cancelling may ask a question, which would appear during the click itself.
            if (e->isVisible()) {
                log.answer(mbYes);
                e->BtnCancelar->click();
            }
            return e->result();
        }
        if (auto* pt = dynamic_cast<TFrmCadCli_MRPontosAvaliacao*>(d)) {
            if (r.noPonto)
                r.noPonto(*pt);
            // Same closing as for the risk's editor, needed when the callback left the point
            // unconfirmed.
            if (pt->isVisible()) {
                log.answer(mbYes);
                pt->Painel.BtnCancelar->click();
            }
            return pt->result();
        }
        if (auto* c = dynamic_cast<TFrmCheckListEPI*>(d)) {
            if (r.naCheckList)
                r.naCheckList(*c);
            if (c->isVisible())
                c->BtnCancelar->click();
            return c->result();
        }
        // A window the test did not foresee is cancelled, so the run goes on and the checks that
        // follow report the difference.
        return int(mrCancel);
    }

    // Clicks the button with the answers, Yes to the questions.
    void clica(QPushButton* b, Respostas& r, int sim = 0)
    {
        // The scope must exist before the click, since a modal window opens and closes inside it.
        // The log is emptied first, so what it holds afterwards belongs to this click alone;
        // callbacks rely on this when they read the question that preceded their window. The
        // parameter sim is the number of questions expected.
        ModalScope m([&](QDialog* d) { return responde(d, r); });
        log.clear();
        for (int i = 0; i < sim; ++i)
            log.answer(mbYes);
        b->click();
    }

    // A point typed in its dialog and confirmed.
    static void ponto(TFrmCadCli_MRPontosAvaliacao& p, const QString& local, const QString& nivel, const QString& atenuacao,
                      const QString& dose)
    {
        for (auto [e, texto] : {std::pair{p.DBEdDescricao, local}, std::pair{p.DBEdNivel_Obtido, nivel},
                                std::pair{p.DBEdAtenuacao, atenuacao}, std::pair{p.DBEdDose, dose}}) {
            // editingFinished is emitted by hand after each field, because the last field has no
            // next one to take the focus and would otherwise remain in the middle of its editing.
            // The caller reads the corrected level as soon as this returns.
            e->setFocus();
            digita(e, texto);
            Q_EMIT e->editingFinished();
        }
    }
};

// The three stages work on the same risk row and depend on their order: the PCMSO deletes the
// measure that the PPRA included, and the LTCAT expects the unit and the 92.5 typed in the PPRA.
// Between stages the map's status columns are changed by SQL, and the editor is opened anew
// through avalia.
TEST_F(PercursoRiscos, ANoiseEvaluatedWithItsPointsListsProtectionMeasuresAndTextsInThePPRAPCMSOAndLTCAT)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("rita46");
    chefe.senha = kSenha;
    auto frm = fIniciaPrograma(chefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // Everything after this starts from the client found, so no row, or more than one, ends the
    // test here.
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // The client record from the main window, the map from the site's list,
    // the programme's editor from its button, the risk's editor from the
    // lower list's "Editar"; noRisco runs in it.
    std::function<void(TFrmCadCli_MRRiscos&)> noRisco;
    // The page and the button are passed as pointers to members because the map's window does not
    // exist yet: noEditorDoMapa applies them to the window once it is open. This lets one lambda
    // serve the PPRA, the PCMSO and the LTCAT.
    const auto avalia = [&](QWidget* TFrmCadCli_MapRiscos::*pagina, QPushButton* TFrmCadCli_MapRiscos::*botao) {
        bool visto = false;
        noEditorDoMapa(*frm, kLocal, kMapa, pagina, botao, [&](TFrmCadCli_MRPPRA& f) {
            // A failed ASSERT inside a lambda leaves only that lambda. The editor is then never
            // opened, visto stays false and the check at the end of avalia fails as well.
            ASSERT_TRUE(f.CdsCli_MRRiscos->Locate(QStringLiteral("ID_Agente"), kRuido));
            Respostas r;
            r.noRisco = [&](TFrmCadCli_MRRiscos& e) {
                visto = true;
                // noRisco is captured by reference, so the function run is the one assigned last.
                // Each stage must assign its own before calling avalia.
                noRisco(e);
            };
            clica(f.BtnEdInferior, r);
        });
        // Without this, an editor that never opened would skip all the checks of its stage and the
        // test would still pass.
        EXPECT_TRUE(visto);
    };

    // --- The PPRA ---
    noRisco = [&](TFrmCadCli_MRRiscos& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Vemo® q5 - Elaboração do PPRA (Fundição » Forneiro)"));
        EXPECT_EQ(e.DBEdDsc_Agente->text(), QStringLiteral("Ruído contínuo do percurso"));
        EXPECT_EQ(e.CmbStatus->currentText(), QStringLiteral("Em Andamento"));
        EXPECT_TRUE(e.Editavel());
        // A page is hidden in two places, the list that chooses it and the tab itself, so both are
        // checked.
        EXPECT_TRUE(e.LstPaginas->item(e.Pgc->indexOf(e.TbsAcoesSaude))->isHidden());
        EXPECT_FALSE(e.Pgc->isTabVisible(e.Pgc->indexOf(e.TbsAcoesSaude)));
        EXPECT_EQ(e.Pgc->currentWidget(), e.TbsPontos);
        // The column holds hours and minutes as one number: the 800 written in SetUp appears as
        // 08:00.
        EXPECT_EQ(e.DBEdExposicao_Diaria->text(), QStringLiteral("08:00"));
        // Qualitative: no marks; quantitative: the three, required.
        EXPECT_EQ(e.Combo("tpAval")->currentText(), QStringLiteral("Qualitativo"));
        EXPECT_FALSE(e.LbObrigNivel->isVisibleTo(&e));
        vemo::test::escolhe(e.Combo("tpAval"), QStringLiteral("Quantitativo"));
        for (QLabel* m : {e.LbObrigNivel, e.LbObrigUnidade, e.LbObrigTecnica})
            EXPECT_TRUE(m->isVisibleTo(&e)) << m->objectName().toStdString();
        log.clear();
        e.BtnOk->click();
        // The three missing fields must come in a single message, whose text is then searched for
        // each label.
        ASSERT_EQ(log.texts().size(), 1);
        for (const char* rotulo : {"Intensidade, Concentração ou Dose", "Unidade de Medida", "Técnica de Medição"})
            EXPECT_TRUE(log.texts().value(0).contains(QString::fromUtf8(rotulo))) << log.texts().value(0).toStdString();
        // The refused confirmation leaves the window open with its contents, and the steps below
        // go on in it.
        EXPECT_TRUE(e.isVisible());
        // Back to qualitative the marks go; quantitative again, filled.
        vemo::test::escolhe(e.Combo("tpAval"), QStringLiteral("Qualitativo"));
        EXPECT_FALSE(e.LbObrigUnidade->isVisibleTo(&e));
        vemo::test::escolhe(e.Combo("tpAval"), QStringLiteral("Quantitativo"));
        // Typed with a decimal comma, as the program shows numbers; the check after the first
        // point reads it back from the database as 92.5.
        e.DBEdNivel_Obtido1->setFocus();
        digita(e.DBEdNivel_Obtido1, QStringLiteral("92,5"));
        Q_EMIT e.DBEdNivel_Obtido1->editingFinished();
        escolhe(e.DBLkpCmbUni_Medida, QStringLiteral("01 - Percurso dB(A)"));
        escolhe(e.DBLkpCmbTec_Utilizadas, QStringLiteral("Percurso Dosimetria"));
        vemo::test::escolhe(e.Combo("Grau_Risco"), QStringLiteral("Alto"));
        captura(&e, kPasta, "01-risco-quantitativo");

        // Two points: the first saves the risk first (the question).
        Respostas p;
        p.noPonto = [&](TFrmCadCli_MRPontosAvaliacao& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Vemo® q5 - Elaboração do PPRA - Pontos de Avaliação - Incluindo "
                                                      "novo registro"));
            EXPECT_EQ(d.LbModulo->text(), QStringLiteral("Níveis de Pressão Sonora Obtidos"));
            EXPECT_TRUE(d.DBEdDose->isVisibleTo(&d));
            EXPECT_EQ(d.CmbConsideracao->currentText(), QStringLiteral("Abaixo do Limite de Tolerância"));
            EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"));
            // Without a place the point is not saved.
            log.clear();
            // Log entry 0 was the question about saving. It had to be checked before the clear
            // above, so that entry 0 is now the refusal for the missing place.
            d.Painel.BtnOk->click();
            EXPECT_TRUE(log.texts().value(0).contains(QStringLiteral("Local Avaliado"))) << log.texts().join(u'|').toStdString();
            ponto(d, QStringLiteral("Prensa 1"), QStringLiteral("92,5"), QStringLiteral("15"), QStringLiteral("120"));
            // 92.5 less the attenuation of 15 gives 77.5, calculated in the dialog's row before
            // anything is saved.
            EXPECT_DOUBLE_EQ(d.Linha()->FieldByName(QStringLiteral("Corrigido"))->AsFloat(), 77.5);
            vemo::test::escolhe(d.CmbConsideracao, QStringLiteral("Acima do Limite de Tolerância"));
            captura(&d, kPasta, "02-ponto");
            d.Painel.BtnOk->click();
            EXPECT_EQ(d.result(), int(mrOk));
        };
        // One Yes is prepared, for the question about saving the risk. The new point depends on
        // that: the checks that follow find the quantitative type stored as 1 (it was 2) and
        // "Alto" as 3, although the editor itself has not been confirmed.
        clica(e.Pontos.BtnIn, p, 1);
        EXPECT_EQ(risco("tpAval").toInt(), 1);
        EXPECT_DOUBLE_EQ(risco("Nivel_Obtido1").toDouble(), 92.5);
        EXPECT_EQ(risco("ID_UniMedida").toInt(), kDecibel);
        EXPECT_EQ(risco("Grau_Risco").toInt(), 3);
        p.noPonto = [&](TFrmCadCli_MRPontosAvaliacao& d) {
            ponto(d, QStringLiteral("Prensa 2"), QStringLiteral("88"), QStringLiteral("10"), QStringLiteral("60"));
            d.Painel.BtnOk->click();
        };
        // No Yes this time: the risk was saved with the first point and has not changed since.
        clica(e.Pontos.BtnIn, p);
        EXPECT_EQ(e.Pontos.Cds->RecordCount(), 2);
        // The list stands on the point just included, not on the first one.
        EXPECT_EQ(fValorCampo(e.Pontos.Cds, "Descricao").toString(), QStringLiteral("Prensa 2"));
        // Prensa 1 has 92.5 - 15 = 77.5 and consideration 2, chosen as above the limit. Prensa 2
        // has 88 - 10 = 78 and keeps 0, the "Abaixo" that the dialog proposed.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Descricao || ':' || Corrigido || ':' || Dose || ':' || Consideracao,"
                                          " ',' ORDER BY Descricao) FROM Cli_MRPontosAvaliacao WHERE ID_MapRisco = %1")
                               .arg(kMapa))
                      .toString(),
                  QStringLiteral("Prensa 1:77.5:120:2,Prensa 2:78:60:0"));
        captura(&e, kPasta, "03-pontos");

        // A generating source and a health damage from their catalogues.
        for (auto [pagina, tabela] : {std::pair{e.TbsFontes, "Cli_MRFonGeradoras"}, std::pair{e.TbsDanos, "Cli_MRPosDanSaude"}}) {
            e.Pgc->setCurrentWidget(pagina);
            // The list's row and the tab's index are compared directly, so the two must keep the
            // same pages in the same order, hidden ones included.
            EXPECT_EQ(e.LstPaginas->currentRow(), e.Pgc->indexOf(pagina));
            Respostas c;
            c.sPesquisa = QStringLiteral("Percurso");
            c.iLinhas = 1;
            // The risk has no unsaved change here, so the inclusion must ask nothing; the empty
            // log confirms it.
            clica(e.Catalogo(tabela).BtnIn, c);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(doRisco(tabela), 1) << tabela;
        }
        captura(&e, kPasta, "04-danos");

        // PPE: included only once used; the expired one not offered.
        e.Pgc->setCurrentWidget(e.TbsEPI);
        TFrmCadCli_MRRiscos::ListaRisco& epi = e.Catalogo("Cli_MREPI");
        EXPECT_FALSE(epi.BtnIn->isEnabled());
        // This changes the risk again, which is why the inclusion below needs a Yes to save it
        // first. Afterwards utilizEPI is read from the database as 2.
        vemo::test::escolhe(e.Combo("utilizEPI"), QStringLiteral("Utilizado"));
        EXPECT_TRUE(epi.BtnIn->isEnabled());
        // Both CA numbers hold "9635": only the valid protector is offered.
        Respostas c;
        c.sPesquisa = QStringLiteral("9635");
        c.iLinhas = 1;
        c.figura = "05-pesquisa-epi";
        clica(epi.BtnIn, c, 1);
        EXPECT_EQ(c.Janelas.value(0), QStringLiteral("Vemo® q5 - Pesquisa - Equipamentos de Proteção Individual - EPIs"));
        // The row is born with its answers filled in: Eficaz 0, shown as "Sim" in the grid, and 2
        // for the check list's questions. The protector has no expiry date in the client's
        // register, and that does not keep it from being offered.
        EXPECT_EQ(doRisco("Cli_MREPI", QStringLiteral("ID_EPI = %1 AND Eficaz = 0 AND medProtecao = 2"
                                                      " AND higienizacao = 2").arg(kProtetor)),
                  1);
        EXPECT_EQ(risco("utilizEPI").toInt(), 2);
        EXPECT_EQ(epi.Grid->model()->index(0, epi.Grid->ColumnOf(QStringLiteral("Eficaz"))).data().toString(),
                  QStringLiteral("Sim"));
        EXPECT_TRUE(epi.BtnEd->isEnabled());
        c.naCheckList = [&](TFrmCheckListEPI& k) {
            EXPECT_EQ(k.EdNro_CA->text(), QStringLiteral("96351"));
            // The buttons are taken by position and the stored values start differently: Eficaz 0
            // is the first button, while medProtecao 2 is the second.
            EXPECT_TRUE(k.Botoes(QStringLiteral("Eficaz")).value(0)->isChecked());
            EXPECT_TRUE(k.Botoes(QStringLiteral("medProtecao")).value(1)->isChecked());
            k.Botoes(QStringLiteral("medProtecao")).value(0)->click();
            k.Botoes(QStringLiteral("przValid")).value(0)->click();
            captura(&k, kPasta, "06-check-list-epi");
            k.BtnOk->click();
        };
        clica(epi.BtnEd, c);
        // Clicking the first button stored 1 for the two answers changed. condFuncto was not
        // touched and must keep the 2 it was included with.
        EXPECT_EQ(doRisco("Cli_MREPI", QStringLiteral("medProtecao = 1 AND przValid = 1 AND condFuncto = 2")), 1);

        // Collective protection valid until next year is offered.
        e.Pgc->setCurrentWidget(e.TbsEPC);
        TFrmCadCli_MRRiscos::ListaRisco& epc = e.Catalogo("Cli_MREPC");
        // As with the PPE, choosing this leaves the risk unsaved, so the inclusion below is given
        // one Yes.
        vemo::test::escolhe(e.Combo("utilizEPC"), QStringLiteral("Utilizado"));
        // A fresh Respostas drops the picture name, the check list callback and the titles
        // collected for the PPE.
        c = Respostas{};
        c.sPesquisa = QStringLiteral("Percurso");
        c.iLinhas = 1;
        clica(epc.BtnIn, c, 1);
        EXPECT_EQ(doRisco("Cli_MREPC", QStringLiteral("ID_EPC = %1 AND Eficaz = 0").arg(kEnclausuramento)), 1);
        EXPECT_TRUE(e.RgpeficEpc->isEnabled());
        captura(&e, kPasta, "07-epc");

        // A measure for safety and health: on both views at once.
        e.Pgc->setCurrentWidget(e.TbsMedSeguranca);
        c = Respostas{};
        c.sPesquisa = QStringLiteral("Percurso");
        c.iLinhas = 1;
        // Needs no Yes, because including the collective item has just saved the risk.
        clica(e.BtnInMedSeguranca, c);
        EXPECT_EQ(c.Janelas.value(0), QStringLiteral("Vemo® q5 - Pesquisa - Medidas de Controle - Segurança"));
        // ID_Usu_Cad must be the supervisor logged in at the start, which ties the row to the
        // session and not to the fixture's SQL.
        EXPECT_EQ(doRisco("Cli_MRMedControle", QStringLiteral("ID_MedControle = %1 AND MR_Nivel = 4 AND ST = 0 AND SO = 0"
                                                              " AND ID_Usu_Cad = %2")
                                                   .arg(kBarreira)
                                                   .arg(kChefe)),
                  1);

        // The technical opinion from the report conclusions; Confirmar saves
        // the risk with it.
        e.Pgc->setCurrentWidget(e.TbsParecerPPRA);
        // iLinhas stays at -1 here: the opinion is a single choice, so no rows are marked.
        c = Respostas{};
        c.sPesquisa = QStringLiteral("Percurso");
        // The search opens from a link in a label and not from a button, so clica does not apply
        // and the scope is made by hand. It lasts until the end of this callback.
        ModalScope m([&](QDialog* d) { return responde(d, c); });
        Q_EMIT e.LbPesqConc_PPRA->linkActivated(QString());
        EXPECT_EQ(e.DBMemoConc_PPRA->toPlainText(), QStringLiteral("Exposição acima do limite de tolerância."));
        captura(&e, kPasta, "08-parecer");
        log.clear();
        e.BtnOk->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        // Confirmed, the window is no longer visible, so responde does not go on to cancel it.
        EXPECT_EQ(e.result(), int(mrOk));
    };
    avalia(&TFrmCadCli_MapRiscos::TbsPPRA, &TFrmCadCli_MapRiscos::BtnElaborarPPRA);
    // The long texts are kept in Cli_MRRiscosAd, beside the risk's own table, so risco() cannot
    // read this one.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Conc_PPRA FROM Cli_MRRiscosAd WHERE ID_MapRisco = %1").arg(kMapa)).toString(),
              QStringLiteral("Exposição acima do limite de tolerância."));
    EXPECT_EQ(risco("utilizEPC").toInt(), 2);

    // --- The PCMSO: the measure on the health actions, deleted from both ---
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 2, Status_PCMSO = 1 WHERE ID_MapRisco = %1").arg(kMapa));
    noRisco = [&](TFrmCadCli_MRRiscos& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Vemo® q5 - Elaboração do PCMSO (Fundição » Forneiro)"));
        // Editavel() speaks for the survey data only. It is false here, and yet the PCMSO mark and
        // the recommendation can be changed.
        EXPECT_FALSE(e.Editavel());
        EXPECT_TRUE(e.DBCkbPCMSO->isEnabled());
        EXPECT_FALSE(e.DBMemoRec_PCMSO->isReadOnly());
        EXPECT_FALSE(e.Combo("tpAval")->isEnabled());
        // The lists of the survey data are read only here.
        Respostas c;
        // The button still answers the click; what blocks the inclusion is the message, and the
        // empty Janelas shows that no dialog came after it.
        clica(e.Pontos.BtnIn, c);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível efetuar esta operação. Somente consulta.")});
        EXPECT_TRUE(c.Janelas.isEmpty());
        ASSERT_TRUE(e.Pgc->isTabVisible(e.Pgc->indexOf(e.TbsAcoesSaude)));
        e.Pgc->setCurrentWidget(e.TbsMedSeguranca);
        // One dataset serves both pages, so the same record is counted on each, before and after
        // the deletion.
        EXPECT_EQ(e.CdsCli_MRMedControle->RecordCount(), 1);
        e.Pgc->setCurrentWidget(e.TbsAcoesSaude);
        EXPECT_EQ(e.CdsCli_MRMedControle->RecordCount(), 1);
        captura(&e, kPasta, "09-acoes-saude");
        clica(e.BtnExAcoesSaude, c, 1);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) este registro (Percurso "
                                                          "Barreira acústica) ?")});
        EXPECT_EQ(e.CdsCli_MRMedControle->RecordCount(), 0);
        e.Pgc->setCurrentWidget(e.TbsMedSeguranca);
        EXPECT_EQ(e.CdsCli_MRMedControle->RecordCount(), 0);
        // The row is already gone from the database while the editor is open, so the deletion does
        // not wait for the window to be confirmed and the Cancelar below ends the stage.
        EXPECT_EQ(doRisco("Cli_MRMedControle"), 0);
        e.BtnCancelar->click();
    };
    avalia(&TFrmCadCli_MapRiscos::TbsPCMSO, &TFrmCadCli_MapRiscos::BtnElaborarPCMSO);

    // --- The LTCAT: the PPRA's risk classified ---
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PCMSO = 2, Status_LTCAT = 1 WHERE ID_MapRisco = %1").arg(kMapa));
    noRisco = [&](TFrmCadCli_MRRiscos& e) {
        EXPECT_FALSE(e.Editavel());
        EXPECT_TRUE(e.DBEdNivel_Obtido1->isReadOnly());
        EXPECT_FALSE(e.DBLkpCmbUni_Medida->isEnabled());
        // The unit can no longer be chosen, but its text must still be shown.
        EXPECT_EQ(e.DBLkpCmbUni_Medida->currentText(), QStringLiteral("01 - Percurso dB(A)"));
        EXPECT_TRUE(e.Combo("Insalubre")->isEnabled());
        // The percentage follows its question: closed until "Sim" is chosen for Insalubre, open
        // right after.
        EXPECT_FALSE(e.Combo("InsalubrePct")->isEnabled());
        EXPECT_TRUE(e.DBCkbS2240->isEnabled());
        EXPECT_FALSE(e.DBCkbPPRA->isEnabled());
        EXPECT_TRUE(e.DBCkbLTCAT->isEnabled());
        vemo::test::escolhe(e.Combo("Insalubre"), QStringLiteral("Sim"));
        EXPECT_TRUE(e.Combo("InsalubrePct")->isEnabled());
        vemo::test::escolhe(e.Combo("InsalubrePct"), QStringLiteral("20% (grau médio)"));
        vemo::test::escolhe(e.Combo("indAposentEsp"), QStringLiteral("Não"));
        captura(&e, kPasta, "10-ltcat-classificacao");
        // "Não" keeps the percentage chosen, only not changeable.
        vemo::test::escolhe(e.Combo("Periculoso"), QStringLiteral("Não"));
        EXPECT_FALSE(e.Combo("PericulosoPct")->isEnabled());
        log.clear();
        e.BtnOk->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    };
    avalia(&TFrmCadCli_MapRiscos::TbsLTCAT, &TFrmCadCli_MapRiscos::BtnElaborarLTCAT);
    EXPECT_EQ(risco("Insalubre").toInt(), 1);
    // The column stores a code and not the percentage: "20% (grau médio)" is saved as 8, in place
    // of the 1 written in SetUp.
    EXPECT_EQ(risco("InsalubrePct").toInt(), 8);
    EXPECT_EQ(risco("indAposentEsp").toInt(), 2);
    // "Não" is stored as 2 and "Sim" as 1; the 0 written in SetUp stands for no answer yet.
    // PericulosoPct keeps its initial 1.
    EXPECT_EQ(risco("Periculoso").toInt(), 2);
    EXPECT_EQ(risco("PericulosoPct").toInt(), 1);
    // Confirming the LTCAT saves the classification and must leave the level measured in the PPRA
    // as it was.
    EXPECT_DOUBLE_EQ(risco("Nivel_Obtido1").toDouble(), 92.5);
}

} // namespace
