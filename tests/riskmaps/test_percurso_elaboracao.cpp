// A map's PPRA elaborated from the main window as a user goes: two
// environments and two positions included through the searches, "Ruído" and
// a chemical agent chosen in the risk picker, a risk and a position deleted,
// an environment whose S-1060 inclusion was transmitted refused, the facade
// photo uploaded; on a map surveyed by groups the group's risks; in the
// LTCAT only the LTCAT's agents offered and a PPRA risk's delete refused.
// With VEMO_CAPTURAS the windows are saved as pictures.

#include "MapaRiscosTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "core/UFuncoes.h"
#include "core/UPesquisa.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/TagHint.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UCadIncluirRiscos.h"
#include "riskmaps/UEstruturaMapa.h"
#include "riskmaps/UMRPPRARegras.h"

#include <QFileDialog>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed ids for the rows this fixture inserts itself. They are spelled out so the expectations can
// name a row directly: kChefe, for example, is later sought as the ID_Usu_Cad of the environments
// the editor adds.
constexpr int kChefe = 963403;
constexpr int kMapa = 963181;
constexpr int kFundicao = 963123;
constexpr int kExpedicao = 963124;
constexpr int kAlmoxarifado = 963125; // its S-1060 inclusion transmitted
constexpr int kForneiro = 963133;
constexpr int kMoldador = 963134;
const QString kSenha = QStringLiteral("M4pas!");
const char* const kPasta = "44";

// Fixture for one long walk through the editors. SetUp seeds the client's environments, positions
// and map, clica presses a button while responde answers the windows that open, and a Respostas
// object carries the answers in and the observations out. The database is read back through
// riscos, linhas and valorSql, so the test checks both what the editor shows and what it stored.
class PercursoElaboracao : public MapaRiscosServidor {
protected:
    int ruido = 0;
    int quimico = 0;
    // Ruído's own LTCAT mark as it was before SetUp overwrites it. It is a QVariant so that a NULL
    // mark stays distinct from 0.
    QVariant ltcatRuido;

    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        // The login name and password must match the ones the test puts into RespostaLogin.
        fCriaSupervisor(kChefe, QStringLiteral("Regina Segurança"), QStringLiteral("regina44"), kSenha);
        // A site map whose PPRA is in elaboration; the site has its contract.
        mapa(kMapa, kLocal, 1, 0);
        // The three environments share client, site and type. What sets Almoxarifado apart is
        // S1060 = 2 against 1 for the others, and the refused delete later in the test depends on
        // that. QString::arg fills the lowest-numbered marker left, so the order of the arg calls
        // follows %1 to %5 and not their place in the text.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status, S1060) VALUES (%1, %4, 2, 1, 'Fundição', 'FUN', %5, 0, 1),"
                           " (%2, %4, 2, 1, 'Expedição', 'EXP', %5, 0, 1),"
                           " (%3, %4, 2, 1, 'Almoxarifado', 'ALM', %5, 0, 2)")
                .arg(kFundicao)
                .arg(kExpedicao)
                .arg(kAlmoxarifado)
                .arg(kCliente)
                .arg(kLocal));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %3, 'Forneiro', 'F01', 0), (%2, %3, 'Moldador', 'M01', 0)")
                .arg(kForneiro)
                .arg(kMoldador)
                .arg(kCliente));
        // Only Almoxarifado is put on the map beforehand, so the editor opens with one environment
        // and reaches three after two inclusions. The row carries no ID_Usu_Cad, which keeps it
        // out of the later count of environments added by kChefe.
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status, Opc_Adendo, ID_Levantamento,"
                           " ID_Adendo, ID_AdendoSeq) VALUES (%1, %2, 3, 0, 0, 0, 0)")
                .arg(kMapa)
                .arg(kAlmoxarifado));
        // The catalogue's "Ruído" is shown in the LTCAT, the chemical agent
        // is not.
        ruido = valorSql(QStringLiteral("SELECT ID_Agente FROM Agentes WHERE Descricao = 'Ruído'")).toInt();
        // Agents are found by description because their ids come from the catalogue and not from
        // this fixture. The text must match the catalogue exactly, otherwise the id becomes 0 and
        // the updates below touch no such agent.
        quimico = valorSql(QStringLiteral("SELECT ID_Agente FROM Agentes WHERE Descricao = 'Diisocianato de tolueno (TDI)'"))
                      .toInt();
        // Must be read before the next statement sets the mark to 0, or TearDown would write back
        // the test's value.
        ltcatRuido = valorSql(QStringLiteral("SELECT LTCAT FROM Agentes WHERE ID_Agente = %1").arg(ruido));
        // LTCAT = 0 marks an agent as offered in the LTCAT, and 1 keeps it out. Giving the two
        // agents opposite marks lets the LTCAT part tell a filtered picker from an unfiltered one.
        sql(QStringLiteral("UPDATE Agentes SET LTCAT = 0 WHERE ID_Agente = %1").arg(ruido));
        sql(QStringLiteral("UPDATE Agentes SET LTCAT = 1 WHERE ID_Agente = %1").arg(quimico));
    }

    void TearDown() override
    {
        // The first arg fills %1, the agent, although %2 stands earlier in the text. A null mark
        // goes in as the bare word NULL, since an empty string would leave the statement
        // malformed.
        sql(QStringLiteral("UPDATE Agentes SET LTCAT = %2 WHERE ID_Agente = %1")
                .arg(ruido)
                .arg(ltcatRuido.isNull() ? QStringLiteral("NULL") : ltcatRuido.toString()));
        MapaRiscosServidor::TearDown();
    }

    // Condenses the map's risks into one string of agent:position pairs, such as "Ruído:963134".
    // Sorting by description makes the result independent of the order of insertion, and a map
    // without risks gives an empty string because string_agg yields NULL over no rows.
    QString riscos()
    {
        return valorSql(QStringLiteral("SELECT string_agg(A.Descricao || ':' || R.ID_Cargo, ',' ORDER BY A.Descricao)"
                                       " FROM Cli_MRRiscos R INNER JOIN Agentes A ON A.ID_Agente = R.ID_Agente"
                                       " WHERE R.ID_MapRisco = %1")
                            .arg(kMapa))
            .toString();
    }

    // Answers the windows the editor opens: the searches (the text looked
    // up, the row confirmed), the record editors still to come (closed), the
    // picker (its selection handed on), the file dialog.
    struct Respostas {
        // Typed into each search that opens. It stays set between clicks, so a second click
        // without a change looks up the same text again.
        QString sPesquisa;
        // Name for the picture of the search window; null takes none.
        const char* figuraPesquisa = nullptr;
        QStringList Pesquisas;   // the searches' titles and whether "Incluir" was enabled
        QStringList Editores;    // the environment's and position's dialogs
        // An empty list makes responde cancel the picker, so nothing is added to the map.
        QList<int> Agentes;      // chosen in the picker
        // Still -1 after a click means that the picker did not open.
        int iTagPicker = -1;     // the picker's Tag as it showed
        QString sHintPicker;
        // Starts true and can only be turned false, so it also holds when the picker offers
        // nothing. Read it together with iOferecidos.
        bool bSoLTCAT = true;    // every agent the picker offered is the LTCAT's
        int iOferecidos = 0;     // agents the picker offered
        QString sArquivo;
    };

    // Chooses the answer by the dialog's type and returns its modal result. The search and the
    // record editors are closed by their own buttons, so their real handlers run. Checks here are
    // EXPECT and not ASSERT, because ASSERT needs a function returning void.
    int responde(QDialog* d, Respostas& r)
    {
        if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
            // The state of "Incluir" is noted before the search runs, as the user first sees the
            // window.
            r.Pesquisas << p->windowTitle() + (p->BtnIncluir->isEnabled() ? QStringLiteral(" +") : QString());
            p->EdTextoPesquisa->setText(r.sPesquisa);
            p->BtnPesquisa->click();
            // Exactly one match is required, so that "Ok" confirms the intended row without the
            // test having to move the cursor.
            EXPECT_EQ(p->DsPesquisa->DataSet()->RecordCount(), 1) << r.sPesquisa.toStdString();
            if (r.figuraPesquisa)
                captura(p, kPasta, r.figuraPesquisa);
            p->BtnOk->click();
            return p->result();
        }
        if (auto* e = dynamic_cast<TFrmEstruturaMapa*>(d)) {
            // The class name, namespace included, tells the test which editor an inclusion opened.
            // The editor is then cancelled, so the values found later in the tables come from the
            // inclusion itself.
            r.Editores << QString::fromLatin1(e->metaObject()->className());
            e->BtnCancelar->click();
            return e->result();
        }
        if (auto* picker = dynamic_cast<TFrmCadIncluirRiscos*>(d)) {
            r.iTagPicker = Tag(picker);
            r.sHintPicker = Hint(picker->LbRiscos);
            ClientDataSet* agentes = picker->CdsAgentes;
            // The count is taken only from an open dataset; a closed one counts as no agents
            // offered.
            r.iOferecidos = agentes->Active() ? agentes->RecordCount() : 0;
            if (agentes->Active()) {
                for (agentes->First(); !agentes->Eof(); agentes->Next())
                    r.bSoLTCAT = r.bSoLTCAT && agentes->FieldByName(QStringLiteral("LTCAT"))->AsInteger() == 0;
            }
            // As the user does: the agent's group chosen in the list, the
            // agent found by its name, "Adicionar »".
            auto* grupos = picker->findChild<DBLookupComboBox*>(QStringLiteral("DBLkpCmbRiscos"));
            // These widgets are reached by object name. findChild returns null if the name in the
            // form changes, so the names here and in the form must be kept in step.
            auto* pesquisa = picker->findChild<QLineEdit*>(QStringLiteral("EdTextoPesquisa"));
            auto* adiciona = picker->findChild<QLabel*>(QStringLiteral("LbSel_Registro"));
            for (int agente : r.Agentes) {
                // Column 0 is the group's description, looked up in the combo box, and column 1 is
                // the agent's, typed into the search field.
                const QVariantList a = linhaSql(QStringLiteral("SELECT R.Descricao, A.Descricao FROM Agentes A INNER JOIN"
                                                               " Riscos R ON R.ID_Risco = A.ID_Risco WHERE A.ID_Agente = %1")
                                                    .arg(agente));
                const int i = grupos->findText(a.value(0).toString());
                EXPECT_GE(i, 0) << a.value(0).toString().toStdString();
                grupos->showPopup();
                grupos->setCurrentIndex(i);
                // setCurrentIndex does not emit activated, which Qt reserves for a user's choice.
                // Emitting it by hand runs what the form connects to that choice.
                Q_EMIT grupos->activated(i);
                grupos->hidePopup();
                pesquisa->setFocus();
                pesquisa->setText(a.value(1).toString());
                // The name search must have brought the cursor to this agent before "Adicionar »"
                // is triggered; a mismatch here explains a wrong selection later.
                EXPECT_EQ(agentes->FieldByName(QStringLiteral("ID_Agente"))->AsInteger(), agente);
                // The label acts through its link, so the signal is emitted in place of a mouse
                // click on the text.
                Q_EMIT adiciona->linkActivated(QStringLiteral("#"));
            }
            EXPECT_EQ(picker->CdsRis_Selecionados->RecordCount(), r.Agentes.size());
            // The picker is opened without agents to choose only in the LTCAT part, so an empty
            // list is enough to pick that part's picture name.
            captura(picker, kPasta, r.Agentes.isEmpty() ? "08-ltcat-seletor" : "03-seletor-riscos");
            // Confirmed with the selection (the dialog refuses an empty one).
            d->done(r.Agentes.isEmpty() ? mrCancel : mrOk);
            return d->result();
        }
        if (auto* arquivo = qobject_cast<QFileDialog*>(d)) {
            EXPECT_EQ(arquivo->windowTitle(), QStringLiteral("Capturar Logo"));
            arquivo->selectFile(r.sArquivo);
            // No button is pressed here: the file is selected and the accepting code is returned
            // directly.
            return int(mrOk);
        }
        // A window none of the branches knows is cancelled.
        return int(mrCancel);
    }

    // Returns the first row of a query as a list of its columns. A failed query or one without
    // rows gives an empty list, from which value(i) yields an invalid QVariant instead of failing.
    static QVariantList linhaSql(const QString& texto)
    {
        QVariantList v;
        QSqlQuery q(vemo::testing::TestServer::shared().database());
        if (q.exec(texto) && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                v << q.value(i);
        return v;
    }

    // Clicks the button with the answers, Yes to the questions.
    void clica(QPushButton* b, Respostas& r, int sim = 0)
    {
        // The handler lives only as long as this call and refers to r, so what the windows show is
        // in r once the click returns.
        ModalScope m([&](QDialog* d) { return responde(d, r); });
        // Cleared before the click so that the texts checked afterwards belong to this click
        // alone.
        log.clear();
        // One Yes is queued for each question expected. A delete passes 1 and an inclusion, which
        // asks nothing, passes 0.
        for (int i = 0; i < sim; ++i)
            log.answer(mbYes);
        b->click();
    }
};

// The three editor sessions work on the same map and build on one another: the Ruído risk left by
// the PPRA session is the one the LTCAT session fails to delete. A step moved or dropped changes
// the counts expected further down.
TEST_F(PercursoElaboracao, APPRAsEnvironmentsPositionsAndRisksThenTheGroupsAndTheLTCAT)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("regina44");
    chefe.senha = kSenha;
    auto frm = fIniciaPrograma(chefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // The rest of the test opens this client's record, so it stops here unless the search found
    // exactly one.
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // The client record opened from the main window, the map from the site's
    // list, the programme's editor from its button; noEditor runs in it.
    std::function<void(TFrmCadCli_MRPPRA&)> noEditor;
    // noEditor is captured by reference, so each call runs whatever was assigned last. An ASSERT
    // that fails inside noEditor leaves only that lambda, and the sessions after it still run.
    const auto elabora = [&](bool bLTCAT) {
        noEditorDoMapa(*frm, kLocal, kMapa, bLTCAT ? &TFrmCadCli_MapRiscos::TbsLTCAT : &TFrmCadCli_MapRiscos::TbsPPRA,
                       bLTCAT ? &TFrmCadCli_MapRiscos::BtnElaborarLTCAT : &TFrmCadCli_MapRiscos::BtnElaborarPPRA,
                       noEditor);
    };

    // --- The PPRA ---
    noEditor = [&](TFrmCadCli_MRPPRA& f) {
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("Vemo® q5 - Elaboração do Programa de Prevenção de Riscos Ambientais - PPRA"));
        EXPECT_EQ(Tag(f.LbID_MapRisco), 2);
        EXPECT_EQ(f.EdLocal->text(), QStringLiteral("Unidade Contagem"));
        EXPECT_EQ(f.EdLevantamento->text(), QStringLiteral("Inicial"));
        EXPECT_FALSE(f.PgcInferior->isTabVisible(f.PgcInferior->indexOf(f.TbsExames)));
        // The one environment is Almoxarifado, placed by SetUp.
        EXPECT_EQ(f.CdsCli_MRLotacoes->RecordCount(), 1);

        // Two environments through the search; each opens its editor.
        Respostas r;
        for (const char* ambiente : {"Fundição", "Expedição"}) {
            r.sPesquisa = QString::fromUtf8(ambiente);
            // Editores is still empty only on the first round, so one picture is taken and the
            // second search goes without.
            r.figuraPesquisa = r.Editores.isEmpty() ? "01-pesquisa-ambiente" : nullptr;
            clica(f.BtnInAmbiente, r);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        }
        EXPECT_EQ(r.Editores, (QStringList{QStringLiteral("vemo::TFrmCadCli_MRLotacoes"),
                                           QStringLiteral("vemo::TFrmCadCli_MRLotacoes")}));
        EXPECT_EQ(f.CdsCli_MRLotacoes->RecordCount(), 3);
        // The environment included last becomes the current row. The positions added below depend
        // on this, since they are expected under Expedição.
        EXPECT_EQ(f.CdsCli_MRLotacoes->FieldByName(QStringLiteral("Dsc_Amb"))->AsString(), QStringLiteral("Expedição"));
        // Two and not three, because the seeded row has the same Status but was not entered by
        // kChefe.
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRLotacoes"),
                         QStringLiteral("ID_MapRisco = %1 AND Status = 3 AND ID_Usu_Cad = %2").arg(kMapa).arg(kChefe)),
                  2);
        // The same environment again adds nothing and opens its editor.
        r.Editores.clear();
        // sPesquisa still holds "Expedição" from the loop, so this includes an environment already
        // on the map.
        clica(f.BtnInAmbiente, r);
        EXPECT_EQ(f.CdsCli_MRLotacoes->RecordCount(), 3);
        EXPECT_EQ(r.Editores.size(), 1);

        // Two positions of the environment.
        for (const char* cargo : {"Forneiro", "Moldador"}) {
            r.sPesquisa = QString::fromUtf8(cargo);
            r.figuraPesquisa = nullptr;
            clica(f.BtnInCargo, r);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        }
        EXPECT_EQ(f.CdsCli_MRCargos->RecordCount(), 2);
        // Moldador, included last, is the current position, and the picker will add its risks
        // there.
        EXPECT_EQ(f.CdsCli_MRCargos->FieldByName(QStringLiteral("Dsc_Cargo"))->AsString(), QStringLiteral("Moldador"));
        // Both searches let the user register a missing environment or
        // position on the spot.
        EXPECT_EQ(r.Pesquisas.value(0), QStringLiteral("Vemo® q5 - Pesquisa - Ambiente de Trabalho +"));
        // Index 3 is the first search for a position: 0 and 1 were the two environments and 2 the
        // repeated Expedição.
        EXPECT_EQ(r.Pesquisas.value(3), QStringLiteral("Vemo® q5 - Pesquisa - Cargos do Local de Levantamento "
                                                       "(Unidade Contagem) +"));
        // The test enters neither GFIP nor Jornada_Diaria and cancels the editors, so 99 and 800
        // are values the inclusion writes by itself.
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRCargos"),
                         QStringLiteral("ID_MapRisco = %1 AND ID_Lotacao = %2 AND GFIP = 99 AND Jornada_Diaria = 800")
                             .arg(kMapa)
                             .arg(kExpedicao)),
                  2);

        // The picker: "Ruído" and the chemical agent for the Moldador.
        ASSERT_TRUE(f.BtnInInferior->isEnabled());
        r.Agentes = {ruido, quimico};
        clica(f.BtnInInferior, r);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        // The picker's Tag tells which programme opened it: 0 here, 2 when the LTCAT does.
        EXPECT_EQ(r.iTagPicker, 0);
        EXPECT_EQ(r.sHintPicker, QStringLiteral("( Expedição » Moldador )"));
        EXPECT_EQ(f.CdsCli_MRRiscos->RecordCount(), 2);
        // Both %1 markers are filled by the single arg call. The chemical agent comes first
        // because of the sort, although Ruído was chosen first.
        EXPECT_EQ(riscos(), QStringLiteral("Diisocianato de tolueno (TDI):%1,Ruído:%1").arg(kMoldador));
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"),
                         QStringLiteral("ID_MapRisco = %1 AND Orig_Registro = 1 AND Status = 2 AND ID_Levantamento = 0")
                             .arg(kMapa)),
                  2);
        confereCabeNaTela(&f, f.PgcPrincipal);
        captura(&f, kPasta, "02-estrutura-ppra");

        // A risk deleted; then the Forneiro.
        ASSERT_TRUE(f.CdsCli_MRRiscos->Locate(QStringLiteral("ID_Agente"), quimico));
        r.Agentes.clear();
        clica(f.BtnExInferior, r, 1);
        // Comparing the whole list also proves that no further message followed the question.
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir este risco (Diisocianato de tolueno "
                                                          "(TDI)) ?")});
        EXPECT_EQ(riscos(), QStringLiteral("Ruído:%1").arg(kMoldador));
        // The cursor stood on Moldador, and the button deletes the current position. Forneiro has
        // no risks, so the Ruído risk needed by the LTCAT part stays.
        ASSERT_TRUE(f.CdsCli_MRCargos->Locate(QStringLiteral("ID_Cargo"), kForneiro));
        clica(f.BtnExCargo, r, 1);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir esta função (Forneiro)?")});
        EXPECT_EQ(f.CdsCli_MRCargos->RecordCount(), 1);
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRCargos"), QStringLiteral("ID_MapRisco = %1").arg(kMapa)), 1);

        // The environment whose S-1060 inclusion was sent stays.
        ASSERT_TRUE(f.CdsCli_MRLotacoes->Locate(QStringLiteral("ID_Lotacao"), kAlmoxarifado));
        // The question comes before the refusal, so a Yes is needed even though the row is kept.
        // The count below stays at 3.
        clica(f.BtnExAmbiente, r, 1);
        EXPECT_EQ(log.texts(),
                  (QStringList{QStringLiteral("Deseja realmente excluir este setor (Almoxarifado)?"),
                               QStringLiteral("Evento já transmitido ao eSocial. Você deve desativar o Ambiente de "
                                              "Trabalho no sistema para que seja possível efetuar a exclusão do mesmo no "
                                              "eSocial.")}));
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRLotacoes"), QStringLiteral("ID_MapRisco = %1").arg(kMapa)), 3);

        // The facade photo.
        QTemporaryDir dir;
        QPixmap foto(800, 600);
        foto.fill(QColor(0x70, 0x90, 0xB0));
        // The file lives in the temporary directory, which is removed when this lambda ends, so
        // the upload has to finish within it.
        r.sArquivo = dir.filePath(QStringLiteral("fachada.jpg"));
        ASSERT_TRUE(foto.save(r.sArquivo, "JPG"));
        f.PgcPrincipal->setCurrentWidget(f.TbsFachada);
        EXPECT_FALSE(f.LbExcluirFoto->isEnabled());
        {
            // The photo is a label and not a button, so clica cannot be used and its steps are
            // repeated here. The block ends the handler's life before the checks.
            ModalScope m([&](QDialog* d) { return responde(d, r); });
            log.clear();
            Guard([&] { f.ImgFachadaClick(); });
        }
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_FALSE(f.ImgFachada->pixmap().isNull());
        EXPECT_TRUE(f.LbExcluirFoto->isEnabled());
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Foto_Fachada FROM Cli_MRAd WHERE ID_MapRisco = %1").arg(kMapa)).toInt(), 0);
        captura(&f, kPasta, "04-fachada");
        f.PgcPrincipal->setCurrentWidget(f.TbsParecerPPRA);
        EXPECT_FALSE(f.DBMemoConc_PPRA->isReadOnly());
        captura(&f, kPasta, "05-parecer-ppra");
    };
    elabora(false);
    QLabel imagem;
    // Fetches the photo back after the editor has closed, which proves it reached the server. It
    // is stored as "Fachada.jpg" whatever the chosen file was called; here that was "fachada.jpg".
    EXPECT_EQ(fDownLoadJpgServer(riskmaps::fPastaFotosMapa(kCliente, kMapa), QStringLiteral("Fachada.jpg"), &imagem),
              DownloadJpg::Ok);

    // --- A map surveyed by groups: the group's risks hang on the environment ---
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET tpLevFatRiscos = 1 WHERE ID_MapRisco = %1").arg(kMapa));
    sql(QStringLiteral("UPDATE Cli_Lotacoes SET codGHE = 'GHE-EXP' WHERE ID_Lotacao = %1").arg(kExpedicao));
    // ID_Cargo = 0 ties the risk to the environment and not to a position. The SELECT takes the
    // agent's ID_Risco from the catalogue, so the two ids agree.
    sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco,"
                       " tpLevFatRiscos, Orig_Registro, PPRA, LTCAT, Status) SELECT %1, %2, 0, ID_Agente, 0, ID_Risco, 1,"
                       " 1, 0, 1, 2 FROM Agentes WHERE ID_Agente = %3")
            .arg(kMapa)
            .arg(kExpedicao)
            .arg(quimico));
    noEditor = [&](TFrmCadCli_MRPPRA& f) {
        ASSERT_TRUE(f.CdsCli_MRLotacoes->Locate(QStringLiteral("ID_Lotacao"), kExpedicao));
        EXPECT_EQ(f.GrbInferior->title(), QStringLiteral("Fatores de Riscos GHE"));
        EXPECT_TRUE(f.ShpGHE->isVisible());
        EXPECT_FALSE(f.LbCopiarExposicoes->isVisible());
        // Moldador's Ruído is still stored under this environment, so a count of 1 shows that the
        // editor lists only the group's risk.
        EXPECT_EQ(f.CdsCli_MRRiscos->RecordCount(), 1);
        EXPECT_EQ(f.CdsCli_MRRiscos->FieldByName(QStringLiteral("ID_Agente"))->AsInteger(), quimico);
        EXPECT_TRUE(f.BtnInInferior->isEnabled());
        confereCabeNaTela(&f, f.PgcPrincipal);
        captura(&f, kPasta, "06-riscos-ghe");
    };
    elabora(false);

    // --- The LTCAT: its agents only; a PPRA risk is not its to delete ---
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET tpLevFatRiscos = 0, Status_PPRA = 2, Status_LTCAT = 1"
                       " WHERE ID_MapRisco = %1")
            .arg(kMapa));
    // Removes the group's risk inserted above, leaving Moldador's Ruído as the map's only risk.
    sql(QStringLiteral("DELETE FROM Cli_MRRiscos WHERE ID_MapRisco = %1 AND ID_Cargo = 0").arg(kMapa));
    noEditor = [&](TFrmCadCli_MRPPRA& f) {
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("Vemo® q5 - Elaboração Laudo Técnico das Condições Ambientais do Trabalho - LTCAT"));
        ASSERT_TRUE(f.CdsCli_MRLotacoes->Locate(QStringLiteral("ID_Lotacao"), kExpedicao));
        Respostas r;
        // The structure is the PPRA's.
        clica(f.BtnInAmbiente, r);
        // The refusal is the only message.
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível efetuar esta operação. Somente consulta.")});
        // r has no agents, so the picker is inspected and then cancelled.
        clica(f.BtnInInferior, r);
        EXPECT_EQ(r.iTagPicker, 2);
        // Without this check the next one would also pass for an empty picker.
        EXPECT_GT(r.iOferecidos, 0);
        EXPECT_TRUE(r.bSoLTCAT);
        // Ruído is shown in the LTCAT (its agent's mark), entered by the PPRA.
        ASSERT_TRUE(f.CdsCli_MRRiscos->Locate(QStringLiteral("ID_Agente"), ruido));
        clica(f.BtnExInferior, r, 1);
        // Text 0 is the confirmation question, so the refusal is text 1. value gives an empty
        // string if it is absent, which fails the comparison without a crash.
        EXPECT_EQ(log.texts().value(1), QStringLiteral("Não é possível efetuar esta operação. Este registro (Ruído) não "
                                                       "foi lançado pelo LTCAT."));
        EXPECT_EQ(riscos(), QStringLiteral("Ruído:%1").arg(kMoldador));
        EXPECT_TRUE(f.PgcPrincipal->isTabVisible(4)) << "the LTCAT's conclusion";
        confereCabeNaTela(&f, f.PgcPrincipal);
        captura(&f, kPasta, "07-ltcat");
    };
    elabora(true);
}

} // namespace
