// A map's environment and position described from the main window as a user
// goes: in the PPRA an environment's roof chosen in its list and its floor
// through "Cadastro", two photos with captions, two control measures and one
// of them edited; a position's occupation by its code, its activity text
// copied, a 12 X 36 shift in hours, the exposure code "04", the PPE check
// list, a table-28 activity (first refused by the server: the position stays
// as it was) and a measure; in the PCMSO a medical recommendation; with the
// map in force the environment's S-1060 event. With VEMO_CAPTURAS the windows
// are saved as pictures.

#include "MapaRiscosTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "config/UCadMed_ControleCfg.h"
#include "core/UPesquisa.h"
#include "employees/Funcionarios.h"
#include "employees/UeSocial_Eventos.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/MaskEdit.h"
#include "riskmaps/UCadCli_MRCargos.h"
#include "riskmaps/UCadCli_MRCheckListEPI.h"
#include "riskmaps/UCadCli_MRLotacoes.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UMRLotacoesRegras.h"
#include "riskmaps/UMRPPRARegras.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed ids again, as limpaCatalogos deletes by them. The value 9461 repeats below without
// conflict because each use is in a different table.
constexpr int kChefe = 963463;
constexpr int kMapa = 963461;
constexpr int kFundicao = 963462;
constexpr int kForneiro = 963464;
constexpr int kTelha = 9461, kConcreto = 9462, kCeramico = 9463;
constexpr int kEnclausurar = 9461, kSinalizar = 9462, kAudiometria = 9463;
constexpr int kRecomendacao = 9461;
constexpr int kAtividade = 9461;
constexpr int kCBO = 963465;
const QString kSenha = QStringLiteral("M4pas!");
// The folder name handed to captura with every picture of this test.
const char* const kPasta = "45";

// Fixture for one long walk through the windows. SetUp leaves a client's map with one environment
// and one position, plus small catalogues to choose from; the helpers answer the search window and
// read the stored columns back. The stages of the test depend on one another: the PCMSO visit
// needs the photos stored by the PPRA one, and the event needs the map put in force afterwards.
class PercursoAmbienteCargo : public MapaRiscosServidor {
protected:
    // The event window opened at the end comes from the employees module, so that module's forms
    // are registered here after the base class has done its own set-up.
    static void SetUpTestSuite()
    {
        MapaRiscosServidor::SetUpTestSuite();
        employees::registraForms();
    }

    // Cleans first, for the sake of a run that was interrupted, then inserts the user and the map
    // before the rows that name them.
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        limpaCatalogos();
        fCriaSupervisor(kChefe, QStringLiteral("Regina Segurança"), QStringLiteral("regina45"), kSenha);
        mapa(kMapa, kLocal, 1, 0);
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET eSocial = 0 WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status, S1060) VALUES (%1, %2, 2, 1, 'Fundição', 'FUN', %3, 0, 3)")
                .arg(kFundicao)
                .arg(kCliente)
                .arg(kLocal));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Forneiro', 'F01', 0)")
                .arg(kForneiro)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status, ID_Usu_Cad) VALUES (%1, %2, 3, %3)")
                .arg(kMapa)
                .arg(kFundicao)
                .arg(kChefe));
        // The values the test later meets on the screen: 800 shows as 08:00, GFIP 99 selects the
        // item at index 11, and the 4 employees have to survive the refused save.
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status, Tipo_Jornada,"
                           " Jornada_Diaria, Tipo_Reveza, GFIP, Qtde_FuncLev, ID_Usu_Cad) VALUES"
                           " (%1, %2, %3, 3, 0, 800, 0, 99, 4, %4)")
                .arg(kMapa)
                .arg(kFundicao)
                .arg(kForneiro)
                .arg(kChefe));
        sql(QStringLiteral("INSERT INTO Coberturas (ID_Cobertura, Descricao, Status) VALUES (%1, 'Telha cerâmica 45', 0)")
                .arg(kTelha));
        sql(QStringLiteral("INSERT INTO Pisos (ID_Piso, Descricao, Status) VALUES (%1, 'Concreto 45', 0),"
                           " (%2, 'Cerâmico 45', 0)")
                .arg(kConcreto)
                .arg(kCeramico));
        // All three descriptions contain "45", so a search for that text matches every one, and
        // what is left out is left out by the filter. Aplicacao is 1 for safety, 0 for both and 2
        // for health.
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida, Aplicacao, Prioridade, Status)"
                           " VALUES (%1, 'Enclausurar fonte 45', 1, 1, 2, 0), (%2, 'Sinalizar área 45', 1, 0, 3, 0),"
                           " (%3, 'Audiometria 45', 1, 2, 1, 0)")
                .arg(kEnclausurar)
                .arg(kSinalizar)
                .arg(kAudiometria));
        // Description and text differ on purpose of the check: the search looks for "Pausas", and
        // what must arrive in the memo is the longer text.
        sql(QStringLiteral("INSERT INTO Rec_Medicas (ID_RecMedica, Descricao, Texto, Status) VALUES"
                           " (%1, 'Pausas 45', 'Pausas de 10 minutos a cada 50 trabalhados.', 0)")
                .arg(kRecomendacao));
        sql(QStringLiteral("INSERT INTO AtivPericInsal (ID_AtivPericInsal, codAtiv, Descricao_Abrev, Status) VALUES"
                           " (%1, '09.045', 'Atividade com calor 45', 0)")
                .arg(kAtividade));
        // The family code is the first four digits of an occupation code, so 9945 is the family of
        // 994501 below; its description is what the copy link brings into the position.
        sql(QStringLiteral("INSERT INTO CBO_Familia (Cod_Familia, Tit_Familia, Descr_Familia) VALUES ('9945',"
                           " 'Forneiros 45', 'Operam fornos de fundição e controlam a temperatura.')"));
        sql(QStringLiteral("INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup, Status) VALUES (%1, '994501',"
                           " 'Forneiro de fundição 45', 0)")
                .arg(kCBO));
    }

    void TearDown() override
    {
        limpaCatalogos();
        MapaRiscosServidor::TearDown();
    }

    // A change of the map in force, in a transaction marked as the server's
    // validity marks its own.
    static void comoVigencia(const QString& update)
    {
        // The mark is the id of the running transaction, which txid_current() repeats until the
        // COMMIT. Mark and update therefore have to run between this BEGIN and that COMMIT on the
        // same connection; outside it the id would be another one.
        sql(QStringLiteral("BEGIN"));
        sql(QStringLiteral("INSERT INTO Vemo_TransacoesVigencia (Txid) VALUES (txid_current())"));
        sql(update);
        // Removed before the COMMIT, so the mark does not outlive the change it was made for.
        sql(QStringLiteral("DELETE FROM Vemo_TransacoesVigencia WHERE Txid = txid_current()"));
        sql(QStringLiteral("COMMIT"));
    }

    // The map is deleted before the catalogues its rows draw on, and the occupation before its
    // family. It runs both before and after the test.
    static void limpaCatalogos()
    {
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa));
        // The last stage leaves the client's unit pointing to this map as the one in force. That
        // pointer is a change of validity, so it is cleared in a marked transaction as well.
        comoVigencia(QStringLiteral("UPDATE Cli_LotaSub SET ID_MapRisco = NULL WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Coberturas WHERE ID_Cobertura = %1").arg(kTelha));
        sql(QStringLiteral("DELETE FROM Pisos WHERE ID_Piso IN (%1, %2)").arg(kConcreto).arg(kCeramico));
        sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle IN (%1, %2, %3)")
                .arg(kEnclausurar)
                .arg(kSinalizar)
                .arg(kAudiometria));
        sql(QStringLiteral("DELETE FROM Rec_Medicas WHERE ID_RecMedica = %1").arg(kRecomendacao));
        sql(QStringLiteral("DELETE FROM AtivPericInsal WHERE ID_AtivPericInsal = %1").arg(kAtividade));
        sql(QStringLiteral("DELETE FROM CBO_Ocupacoes WHERE ID_CBO = %1").arg(kCBO));
        sql(QStringLiteral("DELETE FROM CBO_Familia WHERE Cod_Familia = '9945'"));
    }

    // A search answered: the text looked up, every row found chosen.
    static int pesquisa(QDialog* d, const QString& texto, int esperadas, const char* figura = nullptr)
    {
        // Any other window, such as an unexpected message, is cancelled, so the test goes on to a
        // failed check instead of waiting for an answer.
        auto* p = dynamic_cast<TFrmPesquisa*>(d);
        if (!p)
            return int(mrCancel);
        p->EdTextoPesquisa->setText(texto);
        p->BtnPesquisa->click();
        EXPECT_EQ(p->DsPesquisa->DataSet()->RecordCount(), esperadas) << texto.toStdString();
        // Select without Clear adds each row to the selection, so with two rows expected both are
        // still chosen when OK is pressed.
        for (int i = 0; i < esperadas; ++i)
            p->DBGridPesquisa->selectionModel()->select(p->DBGridPesquisa->model()->index(i, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (figura)
            captura(p, kPasta, figura);
        p->BtnOk->click();
        return p->result();
    }

    // Clicks the control with the searches answered.
    void comPesquisa(const std::function<void()>& clique, const QString& texto, int esperadas,
                     const char* figura = nullptr)
    {
        // The answer is in place before the click, since the search window is modal and the click
        // returns only after it closes. The log is emptied first, so a caller reading it
        // afterwards finds the messages of this click alone.
        ModalScope m([&](QDialog* d) { return pesquisa(d, texto, esperadas, figura); });
        log.clear();
        Guard(clique);
    }

    static QVariant campo(const char* tabela, const char* coluna, const QString& onde)
    {
        // The column is pasted into the SELECT as it is, so callers may pass a whole expression
        // and compare several columns in one text. One NULL in a chain of || makes the whole
        // result NULL, hence the COALESCE around columns that may be empty.
        return valorSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                            .arg(QString::fromLatin1(coluna), QString::fromLatin1(tabela), onde));
    }
    // In a table that also holds rows of positions, this condition matches those as well. The
    // environment's measures are therefore read back before the position receives its own.
    static QString doAmbiente() { return QStringLiteral("ID_MapRisco = %1 AND ID_Lotacao = %2").arg(kMapa).arg(kFundicao); }
    static QString doCargo() { return doAmbiente() + QStringLiteral(" AND ID_Cargo = %1").arg(kForneiro); }
};

TEST_F(PercursoAmbienteCargo, AnEnvironmentAndAPositionDescribedThenTheRecommendationAndTheS1060Event)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("regina45");
    chefe.senha = kSenha;
    auto frm = fIniciaPrograma(chefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // The later steps work on the current client, so the search has to leave exactly this one.
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // The map's editor opened from the client record; noEditor runs in it.
    std::function<void(TFrmCadCli_MRPPRA&)> noEditor;
    // Captures noEditor by reference and runs whatever it holds at that moment, so each stage
    // assigns its own steps before calling this. The page and the button decide whether the map
    // opens for the PPRA or for the PCMSO.
    const auto elabora = [&](QWidget* TFrmCadCli_MapRiscos::*pagina, QPushButton* TFrmCadCli_MapRiscos::*botao) {
        noEditorDoMapa(*frm, kLocal, kMapa, pagina, botao, noEditor);
    };
    // The environment's (or position's) dialog opened by its Edit button.
    const auto noDialogo = [&](QPushButton* botao, const std::function<void(QDialog*)>& fn) {
        // Set when the dialog appears. Without it, a button that opened nothing would skip every
        // check in fn and the test would still pass.
        bool visto = false;
        ModalScope m([&](QDialog* d) {
            visto = true;
            fn(d);
            // An ASSERT inside fn leaves only fn, with the dialog still open; closing it here
            // keeps the modal loop from waiting for ever. The S-1060 stage also relies on this to
            // close its dialog, with a cancel.
            if (d->isVisible())
                d->done(mrCancel);
            return d->result();
        });
        log.clear();
        botao->click();
        EXPECT_TRUE(visto);
    };

    // Holds the pictures made by foto and is deleted with them when the test ends.
    QTemporaryDir dir;
    // Writes a plain JPEG of 640 x 480 in the given colour and returns its path for the file
    // window.
    const auto foto = [&](const char* nome, QColor cor) {
        QPixmap p(640, 480);
        p.fill(cor);
        const QString arquivo = dir.filePath(QString::fromLatin1(nome));
        EXPECT_TRUE(p.save(arquivo, "JPG"));
        return arquivo;
    };

    // --- The PPRA: the environment ---
    noEditor = [&](TFrmCadCli_MRPPRA& f) {
        // The Edit button works on the current row of the list, so the cursor is placed on the
        // environment first.
        ASSERT_TRUE(f.CdsCli_MRLotacoes->Locate(QStringLiteral("ID_Lotacao"), kFundicao));
        noDialogo(f.BtnEdAmbiente, [&](QDialog* d) {
            auto* a = dynamic_cast<TFrmCadCli_MRLotacoes*>(d);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->windowTitle(), QStringLiteral("Vemo® q5 - Elaboração do PPRA (Unidade Contagem)"));
            EXPECT_TRUE(a->Editavel());
            EXPECT_EQ(a->DBEdDsc_Amb->text(), QStringLiteral("Fundição"));
            // Three signs that the dialog was opened for the PPRA: the survey list is locked, the
            // addendum box is hidden and the recommendations page is not offered. That page has to
            // be there in the PCMSO visit.
            EXPECT_FALSE(a->CmbLevantamento->isEnabled());
            EXPECT_FALSE(a->DBCkbOpc_Adendo->isVisible());
            EXPECT_FALSE(a->Pgc->isTabVisible(a->Pgc->indexOf(a->TbsRecomendacoes)));
            // The roof from its list; the floor through "Cadastro".
            EXPECT_EQ(a->CdsConstrucao[0]->RecordCount(), 0) << "nothing chosen yet: nothing loaded";
            // Index 0 is the roof and index 3 the floor, in the lists, their datasets and the
            // "Cadastro" links alike.
            escolhe(a->DBLkpCmbConstrucao[0], QStringLiteral("Telha cerâmica 45"));
            comPesquisa([&] { Q_EMIT a->LbCadConstrucao[3]->linkActivated(QStringLiteral("#")); },
                        QStringLiteral("Cerâmico 45"), 1, "01-pesquisa-pisos");
            EXPECT_EQ(a->DBLkpCmbConstrucao[3]->currentText(), QStringLiteral("Cerâmico 45"));
            // Typed like the choices above and not yet saved; the first photo is what makes the
            // dialog save them.
            digita(a->DBEdArea, QStringLiteral("120"));
            confereCabeNaTela(a, a->Pgc);
            captura(a, kPasta, "02-ambiente-geral");

            // Two photos with their captions.
            a->Pgc->setCurrentWidget(a->TbsFotos);
            for (int n : {0, 1}) {
                const QString arquivo = foto(n == 0 ? "forno.jpg" : "moldes.jpg", n == 0 ? QColor(0xB0, 0x60, 0x30)
                                                                                         : QColor(0x50, 0x70, 0x90));
                // A second answer for the file window, set up while the environment's dialog is
                // itself being answered. It picks the file just written; any window other than a
                // file one is cancelled.
                ModalScope arq([&](QDialog* x) {
                    auto* fd = qobject_cast<QFileDialog*>(x);
                    if (!fd)
                        return int(mrCancel);
                    EXPECT_EQ(fd->windowTitle(), QStringLiteral("Capturar Logo"));
                    fd->selectFile(arquivo);
                    return int(mrOk);
                });
                log.clear();
                // Both rounds meet this question: before the first photo the roof, floor and area
                // are unsaved, before the second one the caption of the first.
                log.answer(mbYes); // the row was changed: saved first
                Guard([&] { a->ImageFotoClick(n); });
                EXPECT_FALSE(a->ImageFoto[n]->pixmap().isNull());
                // The link that deletes a photo becomes available once there is a photo to delete.
                EXPECT_TRUE(a->LbExFoto[n]->isEnabled());
                digita(a->DBEdLegenda[n], n == 0 ? QStringLiteral("Forno") : QStringLiteral("Moldes"));
            }
            // The file was 640 x 480, so the size seen here is that of the frame and not the
            // picture's own.
            EXPECT_EQ(a->ImageFoto[0]->pixmap().size(), QSize(251, 207));
            EXPECT_FALSE(a->LbExFoto[2]->isEnabled());
            captura(a, kPasta, "03-ambiente-fotos");

            // Two measures of the catalogue, one edited.
            a->Pgc->setCurrentWidget(a->TbsMedidas);
            // Three measures contain "45", but two are expected: the safety filter leaves out the
            // audiometry one.
            comPesquisa([&] { a->BtnInCli_MRMedControle->click(); }, QStringLiteral("45"), 2,
                        "04-pesquisa-medidas");
            EXPECT_EQ(a->CdsCli_MRMedControle->RecordCount(), 2) << "the health-only measure is not offered";
            EXPECT_TRUE(a->BtnEdCli_MRMedControle->isEnabled());
            // The Edit button opens the current measure, so the cursor goes to the one whose
            // method is about to be written.
            ASSERT_TRUE(a->CdsCli_MRMedControle->Locate(QStringLiteral("ID_MedControle"), kSinalizar));
            {
                // Checks that the measure's window names its owner, here the environment, then
                // writes the method and leaves through OK so that the text is kept.
                ModalScope med([&](QDialog* x) {
                    auto* m = dynamic_cast<TFrmCadMed_ControleCfg*>(x);
                    if (!m)
                        return int(mrCancel);
                    EXPECT_EQ(m->LbDscMestre->text(), QStringLiteral("Lotação"));
                    EXPECT_EQ(m->EdDscMestre->text(), QStringLiteral("Fundição"));
                    m->DBMemoMetodologia->setPlainText(QStringLiteral("Faixas amarelas no piso."));
                    Q_EMIT m->DBMemoMetodologia->textChanged();
                    captura(m, kPasta, "05-medida");
                    m->Painel.BtnOk->click();
                    return m->result();
                });
                log.clear();
                a->BtnEdCli_MRMedControle->click();
            }
            captura(a, kPasta, "06-ambiente-medidas");
            log.clear();
            a->BtnOk->click();
            // An empty log means the save raised no question and no error.
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(a->result(), int(mrOk));
        });
        // Joined, the stored row reads 9461/9463/120/00/Forno/Moldes. In the photo flags 0 means
        // stored, so 00 says that both pictures are there; a missing one would be 1.
        EXPECT_EQ(campo("Cli_MRLotacoesAd", "ID_Cobertura || '/' || ID_Piso || '/' || Area || '/' || Foto_01 || Foto_02"
                        " || '/' || Foto_Legenda01 || '/' || Foto_Legenda02", doAmbiente())
                      .toString(),
                  QStringLiteral("%1/%2/120/00/Forno/Moldes").arg(kTelha).arg(kCeramico));
        // MR_Nivel 2; the safety-only measure is off the health view (SO 1).
        EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_MedControle || ':' || MR_Nivel || ST || SO || ':'"
                                          " || COALESCE(Metodologia_ST, '-'), ',' ORDER BY ID_MedControle)"
                                          " FROM Cli_MRMedControle WHERE %1")
                               .arg(doAmbiente()))
                      .toString(),
                  QStringLiteral("%1:201:-,%2:200:Faixas amarelas no piso.").arg(kEnclausurar).arg(kSinalizar));
        // Fetches the second photo back from the server under the name LT963462_02.jpg, the
        // environment's id and the photo's two-digit place. This shows that the file itself
        // arrived, where the flag only says so.
        QLabel imagem;
        EXPECT_EQ(fDownLoadJpgServer(riskmaps::fPastaFotosMapa(kCliente, kMapa), QStringLiteral("LT%1_02.jpg").arg(kFundicao),
                                     &imagem),
                  DownloadJpg::Ok);

        // --- The position ---
        ASSERT_TRUE(f.CdsCli_MRCargos->Locate(QStringLiteral("ID_Cargo"), kForneiro));
        noDialogo(f.BtnEdCargo, [&](QDialog* d) {
            auto* c = dynamic_cast<TFrmCadCli_MRCargos*>(d);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->windowTitle(), QStringLiteral("Vemo® q5 - Elaboração do PPRA (Fundição)"));
            // The list's index is not the code: 99 sits at index 11, and the item at index 5,
            // chosen further down, is stored as 4.
            EXPECT_EQ(c->CmbGFIP->currentIndex(), 11);
            EXPECT_EQ(c->DBEdJornada_Diaria->text(), QStringLiteral("08:00"));
            // The occupation by its code; its family's text copied.
            QApplication::setActiveWindow(c);
            // The field needs the focus in an active window; without it the Enter key would have
            // nothing to leave, and it is leaving that looks the code up.
            c->MaskEdCod_CBO->setFocus();
            c->MaskEdCod_CBO->SetText(QStringLiteral("994501"));
            log.clear();
            // Enter moves on, and leaving looks the code up.
            QTest::keyClick(c->MaskEdCod_CBO, Qt::Key_Return);
            EXPECT_NE(QApplication::focusWidget(), c->MaskEdCod_CBO);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(c->LbNom_Ocup->text(), QStringLiteral("Forneiro de fundição 45"));
            // Brings the description of the family, 9945, into the activity memo, so it depends on
            // the occupation having been found just before.
            Q_EMIT c->LbCopiar->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(c->DBMemoAtiv_Lev->toPlainText(), QStringLiteral("Operam fornos de fundição e controlam a temperatura."));
            // A 12 X 36 shift in hours.
            auto radios = c->DBRgpTipo_Jornada->findChildren<QRadioButton*>();
            // Checked before at(1) is used, which would fail on a shorter list. The second button
            // is the shift schedule.
            ASSERT_EQ(radios.size(), 2);
            radios.at(1)->click();
            // The choice changes the form at once: the label turns into the schedule's and the
            // daily hours give way to the two shift fields.
            EXPECT_EQ(c->LbJornada->text(), QStringLiteral("Escala de Trabalho"));
            EXPECT_FALSE(c->DBEdJornada_Diaria->isVisible());
            vemo::test::escolhe(c->CmbTipo_Reveza, QStringLiteral("Horas"));
            // Typed as four digits without the colon: 1200 is twelve hours and 3600 thirty-six,
            // the same digits the table stores.
            digita(c->DBEdRegRevezaX, QStringLiteral("1200"));
            digita(c->DBEdRegRevezaY, QStringLiteral("3600"));
            // Passes the typed hours on to the dataset now, without waiting for the focus to leave
            // the two fields.
            c->DBEdRegRevezaX->commit();
            c->DBEdRegRevezaY->commit();
            EXPECT_EQ(c->LbUnidade->text(), QStringLiteral("hh:mm"));
            // GFIP "04".
            vemo::test::escolhe(c->CmbGFIP, riskmaps::fItensGFIP().at(5));
            confereCabeNaTela(c, c->Pgc);
            captura(c, kPasta, "07-cargo-geral");

            // The PPE check list.
            {
                ModalScope lista([&](QDialog* x) {
                    auto* k = dynamic_cast<TFrmCadCli_MRCheckListEPI*>(x);
                    if (!k)
                        return int(mrCancel);
                    EXPECT_TRUE(k->Botoes(QStringLiteral("ChkList1EPI")).at(0)->isChecked()) << "empty shows NA";
                    // The button's index is the value stored: item 1 gets 1, item 3 gets 2, and
                    // item 2 is left alone to show that an untouched item stays empty.
                    k->Botoes(QStringLiteral("ChkList1EPI")).at(1)->click();
                    k->Botoes(QStringLiteral("ChkList3EPI")).at(2)->click();
                    captura(k, kPasta, "08-check-list");
                    k->BtnOk->click();
                    return k->result();
                });
                log.clear();
                // The check list asks to save the position first. The yes is what puts the shift,
                // the GFIP and the occupation in the table before the position's own OK is
                // pressed.
                log.answer(mbYes); // saved before the check list
                c->BtnCheckList->click();
            }
            // Read from left to right: check list 1, empty, 2; GFIP 4; Tipo_Jornada 1; 12 by 36
            // hours; and the id of the occupation, giving 1-2/4/1/1200X3600/963465.
            EXPECT_EQ(campo("Cli_MRCargos", "COALESCE(ChkList1EPI::text, '-') || COALESCE(ChkList2EPI::text, '-')"
                            " || COALESCE(ChkList3EPI::text, '-') || '/' || GFIP || '/' || Tipo_Jornada || '/'"
                            " || RegRevezaX || 'X' || RegRevezaY || '/' || ID_CBO", doCargo())
                          .toString(),
                      QStringLiteral("1-2/4/1/1200X3600/%1").arg(kCBO));
            // The dialog still shows the hours in their format after the save and the visit to the
            // check list.
            EXPECT_EQ(c->DBEdRegRevezaX->text(), QStringLiteral("12:00"));

            // A table-28 activity the server refuses: nothing of the position changes.
            c->Pgc->setCurrentWidget(c->TbsAtividades);
            // Makes the database refuse any insert into the table of activities. Later cleaning
            // drops the trigger and not this function, which CREATE OR REPLACE allows to be
            // defined again on the next run.
            sql(QStringLiteral("CREATE OR REPLACE FUNCTION teste_recusa_atividade() RETURNS trigger LANGUAGE plpgsql AS"
                               " $$ BEGIN RAISE EXCEPTION 'atividade recusada pelo teste'; END $$"));
            sql(QStringLiteral("CREATE TRIGGER teste_recusa_atividade BEFORE INSERT ON Cli_MRCargosAtivPI FOR EACH ROW"
                               " EXECUTE FUNCTION teste_recusa_atividade()"));
            // An ASSERT or an exception may leave the lambda early. A trigger left behind would go
            // on refusing activities in later tests and runs, so it is dropped whichever way the
            // block ends.
            auto gatilho = qScopeGuard(
                [] { sql(QStringLiteral("DROP TRIGGER IF EXISTS teste_recusa_atividade ON Cli_MRCargosAtivPI")); });
            // The first refusal comes already while the activity is being added, and the server's
            // own message has to reach the user.
            comPesquisa([&] { c->BtnInAtivPI->click(); }, QStringLiteral("calor 45"), 1);
            EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("atividade recusada pelo teste")));
            c->Pgc->setCurrentWidget(c->TbsGeral);
            // A change that is valid by itself, made next to the activity still waiting to be
            // saved, so that a half-done save would show.
            digita(c->DBEdQtde_FuncLev, QStringLiteral("7"));
            log.clear();
            // OK sends both again and meets the trigger a second time. The dialog has to stay open
            // so that the user's changes are not lost.
            c->BtnOk->click();
            EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("atividade recusada pelo teste")));
            EXPECT_TRUE(c->isVisible());
            // Still the 4 of SetUp and not the 7 typed, with no activity stored: the position and
            // its activities are saved together or not at all.
            EXPECT_EQ(campo("Cli_MRCargos", "Qtde_FuncLev", doCargo()).toInt(), 4);
            EXPECT_EQ(linhas(QStringLiteral("Cli_MRCargosAtivPI"), doCargo()), 0);
            // The trigger is dropped in the next statement, so the guard has nothing left to do.
            // With it gone, the waiting activity and the 7 can be saved without being entered
            // again.
            gatilho.dismiss();
            sql(QStringLiteral("DROP TRIGGER IF EXISTS teste_recusa_atividade ON Cli_MRCargosAtivPI"));

            // A measure of the position.
            c->Pgc->setCurrentWidget(c->TbsMedidas);
            // Another search text than on the environment's page, so a single measure is found and
            // added.
            comPesquisa([&] { c->BtnInCli_MRMedControle->click(); }, QStringLiteral("Enclausurar"), 1);
            EXPECT_EQ(c->CdsCli_MRMedControle->RecordCount(), 1);
            c->Pgc->setCurrentWidget(c->TbsAtividades);
            captura(c, kPasta, "09-cargo-atividades");
            log.clear();
            // The same button that failed above now has to close the dialog without a message.
            c->BtnOk->click();
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(c->result(), int(mrOk));
        });
        // The 7 typed before the refusal, stored at last; the activity chosen then follows in the
        // next check.
        EXPECT_EQ(campo("Cli_MRCargos", "Qtde_FuncLev", doCargo()).toInt(), 7);
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRCargosAtivPI"), doCargo() + QStringLiteral(" AND ID_AtivPericInsal = %1")
                                                                                .arg(kAtividade)),
                  1);
        // The copied text is kept in the position's extra table, apart from the row with the shift
        // and the GFIP.
        EXPECT_EQ(campo("Cli_MRCargosAd", "Ativ_Lev", doCargo()).toString(),
                  QStringLiteral("Operam fornos de fundição e controlam a temperatura."));
        // A measure of a position is stored with level 3, where those of the environment have
        // level 2.
        EXPECT_EQ(linhas(QStringLiteral("Cli_MRMedControle"), doCargo() + QStringLiteral(" AND MR_Nivel = 3")), 1);
    };
    // Runs the steps assigned above; until this call nothing of the PPRA stage has happened.
    elabora(&TFrmCadCli_MapRiscos::TbsPPRA, &TFrmCadCli_MapRiscos::BtnElaborarPPRA);

    // --- The PCMSO: a medical recommendation taken with "Pesquisar" ---
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 2, Status_PCMSO = 1 WHERE ID_MapRisco = %1").arg(kMapa));
    // The third photo said stored, its file missing.
    sql(QStringLiteral("UPDATE Cli_MRLotacoesAd SET Foto_03 = 0 WHERE %1").arg(doAmbiente()));
    // The PCMSO visit works on what the first stage stored. By now the PPRA is closed by its
    // status, and the flag of the third photo claims a file that was never sent.
    noEditor = [&](TFrmCadCli_MRPPRA& f) {
        ASSERT_TRUE(f.CdsCli_MRLotacoes->Locate(QStringLiteral("ID_Lotacao"), kFundicao));
        noDialogo(f.BtnEdAmbiente, [&](QDialog* d) {
            auto* a = dynamic_cast<TFrmCadCli_MRLotacoes*>(d);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->Editavel()) << "the building data is the PPRA's";
            // The first visit of the photos: the two stored ones shown, the
            // missing file's flag cleared, nothing to delete in this mode.
            a->Pgc->setCurrentWidget(a->TbsFotos);
            // A file that cannot be found is passed over without a message.
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_FALSE(a->ImageFoto[0]->pixmap().isNull());
            EXPECT_FALSE(a->ImageFoto[1]->pixmap().isNull());
            EXPECT_TRUE(a->ImageFoto[2]->pixmap().isNull());
            EXPECT_FALSE(a->LbExFoto[0]->isEnabled());
            // The flags end as 001: the two real photos stay at 0, and the third was put back to 1
            // because its file was missing. The correction is already in the table although OK has
            // not been pressed.
            EXPECT_EQ(campo("Cli_MRLotacoesAd", "Foto_01 || '' || Foto_02 || Foto_03", doAmbiente()).toString(),
                      QStringLiteral("001"));
            log.clear();
            // The fourth place is empty, so a click would normally add a photo; in this mode it
            // has to end in the message and open no file window.
            Guard([&] { a->ImageFotoClick(3); });
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível efetuar esta operação. Somente consulta.")});
            // The page was hidden in the PPRA visit. It has to be there before it is made current,
            // hence the ASSERT.
            ASSERT_TRUE(a->Pgc->isTabVisible(a->Pgc->indexOf(a->TbsRecomendacoes)));
            a->Pgc->setCurrentWidget(a->TbsRecomendacoes);
            EXPECT_TRUE(a->LbPesqRec_PCMSO->isEnabled());
            comPesquisa([&] { Q_EMIT a->LbPesqRec_PCMSO->linkActivated(QStringLiteral("#")); }, QStringLiteral("Pausas"),
                        1);
            // What arrives is the text of the recommendation, not the "Pausas 45" it was found by.
            EXPECT_EQ(a->DBMemoRec_PCMSO->toPlainText(), QStringLiteral("Pausas de 10 minutos a cada 50 trabalhados."));
            captura(a, kPasta, "10-recomendacoes");
            log.clear();
            a->BtnOk->click();
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        });
        // Saved in the same extra row of the environment that holds the roof, the floor and the
        // photo flags.
        EXPECT_EQ(campo("Cli_MRLotacoesAd", "Rec_PCMSO", doAmbiente()).toString(),
                  QStringLiteral("Pausas de 10 minutos a cada 50 trabalhados."));
    };
    elabora(&TFrmCadCli_MapRiscos::TbsPCMSO, &TFrmCadCli_MapRiscos::BtnElaborarPCMSO);

    // --- The map in force: the environment's S-1060 event ---
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1, Status_PCMSO = 2 WHERE ID_MapRisco = %1").arg(kMapa));
    // Puts the map in force for the client's unit. It goes through comoVigencia because this
    // pointer is changed under the mark of a validity transaction.
    comoVigencia(QStringLiteral("UPDATE Cli_LotaSub SET ID_MapRisco = %1 WHERE ID_Lotacao = %2").arg(kMapa).arg(kLocal));
    // The last stage goes through the PPRA page again, this time with the map in force.
    noEditor = [&](TFrmCadCli_MRPPRA& f) {
        ASSERT_TRUE(f.CdsCli_MRLotacoes->Locate(QStringLiteral("ID_Lotacao"), kFundicao));
        noDialogo(f.BtnEdAmbiente, [&](QDialog* d) {
            auto* a = dynamic_cast<TFrmCadCli_MRLotacoes*>(d);
            ASSERT_NE(a, nullptr);
            a->Pgc->setCurrentWidget(a->TbsS1060);
            // With no event yet, one can be added and there is none to edit; the two buttons are
            // checked again after the event is saved.
            ASSERT_TRUE(a->BtnIneSocial_Eventos->isEnabled());
            EXPECT_FALSE(a->BtnEdeSocial_Eventos->isEnabled());
            {
                ModalScope ev([&](QDialog* x) {
                    auto* e = dynamic_cast<TFrmeSocial_Eventos*>(x);
                    if (!e)
                        return int(mrCancel);
                    EXPECT_EQ(e->EdcodEvento->text(), QStringLiteral("S-1060"));
                    // The first operation, stored as 1, as the check on tpOperacaoS1060 shows
                    // further down.
                    e->RdgtpOperacao[0]->click();
                    captura(e, kPasta, "11-evento-s1060");
                    // The answer has to be waiting in the log before OK is clicked, because the
                    // question comes up during that click. Clearing afterwards would throw the
                    // answer away.
                    log.clear();
                    log.answer(mbYes); // "Confirma a inclusão e a disponibilização deste evento?"
                    e->BtnOk->click();
                    return e->result();
                });
                a->BtnIneSocial_Eventos->click();
            }
            // The list of events on the shared data module already holds the new one, and the Edit
            // button follows it.
            EXPECT_EQ(dm.CdseSocial_Eventos->RecordCount(), 1);
            EXPECT_TRUE(a->BtnEdeSocial_Eventos->isEnabled());
            captura(a, kPasta, "12-ambiente-s1060");
        });
        // Found by its two parents: the map in ID_Registro and the environment in ID_RegFilho. The
        // code is kept as the number 1060, while the window shows S-1060.
        const QVariant id = valorSql(QStringLiteral("SELECT ID_EveSocial FROM eSocial_Eventos WHERE codEvento = 1060"
                                                    " AND ID_Registro = %1 AND ID_RegFilho = %2")
                                         .arg(kMapa)
                                         .arg(kFundicao));
        // The id is needed by the checks below, so the test stops here if no event was stored.
        ASSERT_TRUE(id.isValid() && !id.isNull());
        // The client's own environment record points to the event: its id, operation 1, and a
        // status still 0. The steps above never pressed the dialog's OK, so this was stored by the
        // event's window and the cancel did not undo it.
        EXPECT_EQ(campo("Cli_Lotacoes", "ID_EvS1060 || '/' || tpOperacaoS1060 || '/' || Status",
                        QStringLiteral("ID_Lotacao = %1").arg(kFundicao))
                      .toString(),
                  QStringLiteral("%1/1/0").arg(id.toInt()));
        // The map editor's own list shows the event's id as well, without the editor having been
        // opened again.
        EXPECT_EQ(f.CdsCli_MRLotacoes->FieldByName(QStringLiteral("ID_EvS1060"))->AsInteger(), id.toInt());
    };
    elabora(&TFrmCadCli_MapRiscos::TbsPPRA, &TFrmCadCli_MapRiscos::BtnElaborarPPRA);
}

} // namespace
