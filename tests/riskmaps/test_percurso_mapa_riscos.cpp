// A client's first risk map from the main window as a user goes: the client
// record, its risk maps of the site "Unidade Contagem", the new map with its
// defaults; the provider company, the PPRA start 29/02/2024 (its end
// 27/02/2025), the CNAE typed with its CIPA group, degree and RAT; two
// in-house PPRA responsibles, one of them no longer marked "Ambientais" and
// the other the main responsible; saved. Once the PPRA is finished the map
// is opened again: a PCMSO physician included as coordinator, chosen as the
// map's coordinator and unmarked, which empties the map's coordinator. With
// VEMO_CAPTURAS the windows are saved as pictures.

#include "MapaRiscosTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/MaskEdit.h"

#include <QHeaderView>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// The supervisor's id is also the expected ID_Usu_Cad of the saved map, which shows that the map
// was recorded under this login.
constexpr int kChefe = 963401;
const QString kSenha = QStringLiteral("M4pas!");
const char* const kPasta = "42";

// The fixture prepares a client without a main activity and offers helpers that click and read the
// marks in the responsibles' grids and answer the professionals' search.
class PercursoMapaRiscos : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        fCriaSupervisor(kChefe, QStringLiteral("Regina Segurança"), QStringLiteral("regina42"), kSenha);
        // The client has no main activity yet: the map's is typed.
        sql(QStringLiteral("UPDATE Pess_Juridica SET ID_CNAE = NULL WHERE ID_Pessoa = %1").arg(kCliente));
        // Gives the activity a known rate, which the complements page later shows as "3,00%".
        sql(QStringLiteral("UPDATE CNAE SET Pct_RAT = 3 WHERE Cod_CNAE = '2451200'"));
    }

    // A click on a mark of a responsible's row.
    static void clicaMarca(DBGrid* grid, int profissional, const char* campo)
    {
        // A real mouse click on the cell's centre, so the grid's own handling of the mark is
        // exercised. Locate makes the professional's row current and currentRow then gives the
        // index. A failed ASSERT returns from this helper only, and the calling test goes on.
        ClientDataSet* ds = grid->dataSet();
        ASSERT_TRUE(ds->Locate(QStringLiteral("ID_Profissional"), profissional));
        const int coluna = grid->ColumnOf(QString::fromLatin1(campo));
        ASSERT_GE(coluna, 0);
        const QModelIndex i = grid->model()->index(ds->currentRow(), coluna);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
    }

    // Also moves the dataset to the professional's row. False means either unmarked or not listed,
    // so a check for false says most when the row is known to be there.
    static bool marcado(DBGrid* grid, int profissional, const char* campo)
    {
        ClientDataSet* ds = grid->dataSet();
        if (!ds->Locate(QStringLiteral("ID_Profissional"), profissional))
            return false;
        return grid->CellChecked(grid->model()->index(ds->currentRow(), grid->ColumnOf(QString::fromLatin1(campo))));
    }

    // The search of the professionals: the name searched, the row found
    // confirmed.
    int pesquisa(QDialog* d, const QString& nome, const char* figura)
    {
        // Any other window is cancelled. The search must find exactly one professional, because
        // the row confirmed by OK is the one it stands on, without any selection being made here.
        auto* p = dynamic_cast<TFrmPesquisa*>(d);
        if (!p)
            return int(mrCancel);
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Vemo® q5 - Pesquisa - Profissionais (Somente Consulta)*"));
        p->EdTextoPesquisa->setText(nome);
        p->BtnPesquisa->click();
        EXPECT_EQ(p->DsPesquisa->DataSet()->RecordCount(), 1) << nome.toStdString();
        if (figura)
            captura(p, kPasta, figura);
        p->BtnOk->click();
        return p->result();
    }
};

// The client is opened twice through abreCliente, first to create the map and then to edit it.
// Between the two the stored rows are checked and the PPRA is marked finished.
TEST_F(PercursoMapaRiscos, AFirstSiteMapWithItsPPRAResponsiblesAndThenAPCMSOCoordinator)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("regina42");
    chefe.senha = kSenha;
    auto frm = fIniciaPrograma(chefe);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // The client record opened from the main window; naLista runs on its
    // risk maps of the site.
    std::function<void(TFrmCadClientes&, clients::TListasCliente&)> naLista;
    // Calls whatever naLista holds at that moment, so assign it before each call. An unexpected
    // window is cancelled and leaves visto false, which fails the check at the end and prints the
    // logged messages.
    const auto abreCliente = [&] {
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* c = dynamic_cast<TFrmCadClientes*>(d);
            if (!c)
                return int(mrCancel);
            auto* l = c->findChild<clients::TListasCliente*>();
            EXPECT_NE(l, nullptr);
            if (!l)
                return int(mrCancel);
            visto = true;
            entraMapas(*l, kLocal);
            naLista(*c, *l);
            // The Yes is queued before Cancel for a question the click may ask. The map has its
            // own save, so cancelling the client record does not undo it, as the checks on the
            // table show.
            log.answer(mbYes);
            c->BtnCancelar->click();
            return c->result();
        });
        // The edit button is passed as the sender to the include handler, which opens the client
        // found by the search for editing.
        Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    };

    // --- The new map, its PPRA and its responsibles ---
    QString mapa;
    naLista = [&](TFrmCadClientes& c, clients::TListasCliente& l) {
        EXPECT_EQ(l.DBLkpCmbLocalLev->currentText(), QStringLiteral("Unidade Contagem"));
        captura(&c, kPasta, "01-cliente-mapas");
        comMapa(l.Mapas.BtnIncluir, [&](TFrmCadCli_MapRiscos& f) {
            EXPECT_FALSE(f.Gravado());
            EXPECT_EQ(f.EdLocalLevantamento->text(), QStringLiteral("Unidade Contagem"));
            EXPECT_EQ(f.LbTituloPPRA->text(), QStringLiteral("Programa de Prevenção de Riscos Ambientais - Implantação"));
            EXPECT_TRUE(f.DBLkpCmbEmpresa->isEnabled());
            EXPECT_FALSE(f.DBCkbPPRA_Terceirizado->isChecked()) << "made in house";
            EXPECT_FALSE(f.RespPCMSO.BtnIncluir->isEnabled()) << "the PCMSO waits for the PPRA";
            confereCabeNaTela(&f, f.PgcMap_Riscos);
            captura(&f, kPasta, "02-novo-mapa");

            escolhe(f.DBLkpCmbEmpresa, QStringLiteral("Empresa Prestadora"));
            digitaData(f.DtpDta_IniPPRA, QDate(2024, 2, 29));
            // A year from 29/02/2024 falls on 28/02/2025, as 2025 has no 29 February, and the day
            // before that is the end: 27/02/2025.
            EXPECT_EQ(f.DtpDta_FinPPRA->date(), QDate(2025, 2, 27));
            EXPECT_FALSE(f.DtpDta_FinPPRA->Vazio());

            f.PgcMap_Riscos->setCurrentWidget(f.TbsComplementos);
            EXPECT_TRUE(f.MaskEdCod_CNAE->Text().isEmpty()) << "the client has no main activity";
            f.MaskEdCod_CNAE->setFocus();
            f.MaskEdCod_CNAE->SetText(QStringLiteral("2451200"));
            // Emitted by hand to end the editing, after which the description, CIPA group, degree
            // and rate of the typed code are shown.
            Q_EMIT f.MaskEdCod_CNAE->editingFinished();
            EXPECT_EQ(f.EdDsc_CNAE->text(), QStringLiteral("Fundição de ferro e aço"));
            EXPECT_EQ(f.EdCod_CIPAGrupo->text(), QStringLiteral("G-04"));
            EXPECT_EQ(f.EdGrau_Risco->text(), QStringLiteral("4"));
            EXPECT_EQ(f.EdPct_RAT->text(), QStringLiteral("3,00%"));
            captura(&f, kPasta, "03-complementos-cnae");

            // The responsibles: the map is saved first, then searched.
            f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);
            const auto inclui = [&](const QString& nome, const char* figura) {
                ModalScope busca([&](QDialog* d) { return pesquisa(d, nome, figura); });
                f.RespPPRA.BtnIncluir->click();
            };
            log.clear();
            // A responsible needs a stored map to belong to, so the first include asks to save and
            // this Yes accepts it. The two later includes find the map saved already and need no
            // answer.
            log.answer(mbYes);
            inclui(QStringLiteral("Eduardo"), "04-pesquisa-profissionais");
            EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"));
            EXPECT_TRUE(f.Gravado());
            mapa = f.EdID_MapRisco->text();
            inclui(QStringLiteral("Tânia"), nullptr);
            inclui(QStringLiteral("Eduardo"), nullptr); // listed already: nothing added
            EXPECT_EQ(f.RespPPRA.Cds->RecordCount(), 2);
            EXPECT_EQ(linhas(QStringLiteral("Cli_RespPPRA"), QStringLiteral("ID_MapRisco = %1").arg(mapa)), 2);

            // The technician is not responsible for the environmental records.
            EXPECT_TRUE(marcado(f.RespPPRA.Grid, kTecnico, "respReg"));
            // Both professionals enter with the mark on. The click must turn off the technician's
            // alone, so the engineer's is read again afterwards.
            clicaMarca(f.RespPPRA.Grid, kTecnico, "respReg");
            EXPECT_FALSE(marcado(f.RespPPRA.Grid, kTecnico, "respReg"));
            EXPECT_TRUE(marcado(f.RespPPRA.Grid, kEngenheiro, "respReg"));
            escolhe(f.DBLkpCmbRespAmbPPP, QStringLiteral("Eduardo Engenheiro"));
            EXPECT_EQ(f.DBLkpCmbPrestPPRA->currentText(), QStringLiteral("Empresa Prestadora"))
                << "the save gave the PPRA the map's provider company";
            confereCabeNaTela(&f, f.PgcMap_Riscos);
            captura(&f, kPasta, "05-ppra-responsaveis");
            log.clear();
            f.BtnOk->click();
            EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
        });
        // The list reads the saved map again, with its texts.
        EXPECT_EQ(l.CdsCli_MapRiscos->RecordCount(), 1);
        EXPECT_EQ(texto(l.CdsCli_MapRiscos, "Tipo_LevPPRACalc"), QStringLiteral("Implantação"));
        EXPECT_EQ(texto(l.CdsCli_MapRiscos, "Status_PPRACalc"), QStringLiteral("Não Iniciado"));
        EXPECT_EQ(l.Mapas.Grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Tipo"));
        captura(&c, kPasta, "06-cliente-mapa-gravado");
    };
    abreCliente();
    // Stops here if the save never happened: an empty id would leave the SQL conditions below
    // incomplete.
    ASSERT_FALSE(mapa.isEmpty());
    const QString doMapa = QStringLiteral("ID_MapRisco = %1").arg(mapa);
    // One row counted with the whole set of conditions checks client, site, company, dates, main
    // responsible, activity and recording user together; a single wrong value turns the 1 into 0.
    EXPECT_EQ(linhas(QStringLiteral("Cli_MapRiscos"),
                     doMapa + QStringLiteral(" AND ID_Cliente = %1 AND ID_Local = %2 AND ID_Empresa = 1"
                                             " AND Dta_IniPPRA = '2024-02-29' AND Dta_FinPPRA = '2025-02-27'"
                                             " AND ID_RespAmbPPP = %3 AND ID_CNAE IS NOT NULL AND ID_CIPAGrupo IS NOT NULL"
                                             " AND ID_Usu_Cad = %4")
                                  .arg(kCliente)
                                  .arg(kLocal)
                                  .arg(kEngenheiro)
                                  .arg(kChefe)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRAd"), doMapa + QStringLiteral(" AND Foto_Fachada = 1")), 1);
    // respReg is stored as 1 when the mark is off, so this finds the technician's cleared mark.
    EXPECT_EQ(linhas(QStringLiteral("Cli_RespPPRA"),
                     doMapa + QStringLiteral(" AND ID_Profissional = %1 AND respReg = 1").arg(kTecnico)),
              1);

    // --- The PPRA finished (set as stored; its life cycle is walked in
    // test_percurso_ciclo_mapa):
    // the PCMSO's coordinator ---
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 2 WHERE ") + doMapa);
    naLista = [&](TFrmCadClientes&, clients::TListasCliente& l) {
        ASSERT_TRUE(l.CdsCli_MapRiscos->Locate(QStringLiteral("ID_MapRisco"), mapa.toInt()));
        comMapa(l.Mapas.BtnEditar, [&](TFrmCadCli_MapRiscos& f) {
            EXPECT_TRUE(f.Gravado());
            EXPECT_EQ(f.EdID_MapRisco->text(), mapa);
            EXPECT_EQ(f.DtpDta_IniPPRA->date(), QDate(2024, 2, 29));
            EXPECT_EQ(f.DBLkpCmbRespAmbPPP->currentText(), QStringLiteral("Eduardo Engenheiro"));
            EXPECT_FALSE(f.DBLkpCmbEmpresa->isEnabled());
            EXPECT_FALSE(f.DtpDta_IniPPRA->isEnabled()) << "a finished PPRA";
            EXPECT_FALSE(marcado(f.RespPPRA.Grid, kTecnico, "respReg"));
            // A finished PPRA's list is consult only.
            log.clear();
            // The click reaches the grid as before, but the finished PPRA answers with the
            // consult-only message instead of changing the mark.
            clicaMarca(f.RespPPRA.Grid, kTecnico, "respReg");
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível efetuar esta operação. Somente consulta.")});

            f.PgcMap_Riscos->setCurrentWidget(f.TbsPCMSO);
            ASSERT_TRUE(f.RespPCMSO.BtnIncluir->isEnabled());
            {
                ModalScope busca([&](QDialog* d) { return pesquisa(d, QStringLiteral("Márcia"), "07-pesquisa-medicos"); });
                log.clear();
                f.RespPCMSO.BtnIncluir->click();
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            }
            ASSERT_EQ(f.RespPCMSO.Cds->RecordCount(), 1);
            // The physician enters with the coordination mark on, before she is chosen as the
            // map's coordinator in the next step.
            EXPECT_TRUE(marcado(f.RespPCMSO.Grid, kMedico, "Coordenacao"));
            escolhe(f.DBLkpCmbMed_Coord, QStringLiteral("Márcia Médica"));
            EXPECT_EQ(f.Cabecalho()->FieldByName(QStringLiteral("ID_MedCoord"))->AsInteger(), kMedico);
            confereCabeNaTela(&f, f.PgcMap_Riscos);
            captura(&f, kPasta, "08-pcmso-coordenadora");
            // Unmarked, she is no longer the map's coordinator.
            clicaMarca(f.RespPCMSO.Grid, kMedico, "Coordenacao");
            EXPECT_FALSE(marcado(f.RespPCMSO.Grid, kMedico, "Coordenacao"));
            EXPECT_TRUE(f.Cabecalho()->FieldByName(QStringLiteral("ID_MedCoord"))->IsNull());
            EXPECT_TRUE(f.DBLkpCmbMed_Coord->currentText().isEmpty());
            captura(&f, kPasta, "09-pcmso-desmarcada");
            log.clear();
            f.BtnOk->click();
            EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
        });
    };
    abreCliente();
    EXPECT_EQ(linhas(QStringLiteral("Cli_MapRiscos"), doMapa + QStringLiteral(" AND ID_MedCoord IS NULL")), 1);
    // She stays among the responsibles: 1 is the cleared coordination mark and 0 the elaboration
    // mark still on.
    EXPECT_EQ(linhas(QStringLiteral("Cli_RespPCMSO"),
                     doMapa + QStringLiteral(" AND ID_Profissional = %1 AND Coordenacao = 1 AND Elaboracao = 0")
                                  .arg(kMedico)),
              1);
}

} // namespace
