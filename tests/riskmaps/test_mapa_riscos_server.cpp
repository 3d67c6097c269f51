// The risk-map record against a real server: a new map's defaults and the
// contract and map in force of its site or of the client; the first save,
// which writes the header and its additional data together or nothing; the
// responsible lists' refusals on the server (a finished programme, a row
// moved into one, a user without the edit right of the risk maps) and the
// professionals' searches behind them; a deleted responsible leaving the
// header.

#include "support/RecusaDireito.h"
#include "MapaRiscosTestSupport.h"

#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UFuncoesForm.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/MaskEdit.h"
#include "riskmaps/UMapaRiscosRegras.h"

#include <QLineEdit>
#include <QScopeGuard>

#include <algorithm>
#include <functional>

using namespace vemo;
using namespace vemo::test;

namespace {

class MapaRiscos : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        sql(QStringLiteral("UPDATE CNAE SET Pct_RAT = 3 WHERE Cod_CNAE = '2451200'"));
    }

    static int campo(ClientDataSet* ds, const char* nome)
    {
        const Field* f = ds->FieldByName(QString::fromLatin1(nome));
        return f->IsNull() ? -1 : f->AsInteger();
    }

    // One change of a responsible list applied straight through its
    // provider, as any program could send it; the messages it raised.
    QString aplica(const char* provedor, int mapa, const std::function<void(ClientDataSet&)>& muda)
    {
        ClientDataSet ds;
        ds.SetRemoteServer(dm.DMClientes);
        ds.SetProviderName(QString::fromLatin1(provedor));
        log.clear();
        Guard([&] {
            ds.FetchParams();
            ds.ParamByName(QStringLiteral("ID_MapRisco")).value = mapa;
            ds.Open();
            muda(ds);
            pAplicaJuntos({&ds});
        });
        return log.texts().join(u'|');
    }

    static std::function<void(ClientDataSet&)> inclui(int mapa, int profissional)
    {
        return [mapa, profissional](ClientDataSet& ds) {
            ds.Append();
            ds.FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(mapa);
            ds.FieldByName(QStringLiteral("ID_Profissional"))->SetAsInteger(profissional);
            ds.Post();
        };
    }

    static std::function<void(ClientDataSet&)> exclui(int profissional)
    {
        return [profissional](ClientDataSet& ds) {
            ASSERT_TRUE(ds.Locate(QStringLiteral("ID_Profissional"), profissional));
            ds.Delete();
        };
    }
};

TEST_F(MapaRiscos, ANewMapTakesItsDefaultsAndTheContractAndMapInForceOfItsSiteOrOfTheClient)
{
    comCliente([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraMapas(l, kLocal);
        comMapa(l.Mapas.BtnIncluir, [&](TFrmCadCli_MapRiscos& f) {
            ClientDataSet* h = f.Cabecalho();
            EXPECT_EQ(h->State(), DataSetState::Insert);
            EXPECT_FALSE(f.Gravado());
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Mapeamento de Riscos"));
            EXPECT_EQ(f.EdLocalLevantamento->text(), QStringLiteral("Unidade Contagem"));
            const struct {
                const char* campo;
                int valor;
            } esperados[] = {
                {"ID_Cliente", kCliente}, {"ID_Local", kLocal},      {"Status", 0},        {"Status_PPRA", 0},
                {"Status_LTCAT", 0},      {"Status_PCMSO", 0},       {"PPRA_Terceirizado", 1},
                {"eSocial", 0},           {"tpLevFatRiscos", 0},     {"tpDocumentacao", 0},
                {"Tipo_LevPPRA", 0},      {"Tipo_PPRA", 1},          {"ID_FrmPPRABase", 3}, {"ID_FrmPCMSOBase", 2},
                {"Renova_PPRA", 0},       {"ID_Usu_Cad", 1},
            };
            for (const auto& e : esperados) {
                SCOPED_TRACE(e.campo);
                EXPECT_EQ(campo(h, e.campo), e.valor);
            }
            EXPECT_EQ(campo(f.CdsCli_MRAd, "Foto_Fachada"), 1);
            for (const QString& slot : riskmaps::fSlotsDocumentos())
                EXPECT_EQ(f.CdsCli_MRAd->FieldByName(QStringLiteral("UpLoad_") + slot)->AsInteger(), 0) << slot.toStdString();
            // The site's contract; the site has no map in force.
            EXPECT_EQ(f.Contrato(), kContratoLocal);
            EXPECT_EQ(f.MapaVigente(), 0);
            // The client's main activity, its CIPA group, degree and RAT.
            EXPECT_EQ(campo(h, "ID_CNAE"), valorSql(QStringLiteral("SELECT ID_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'")).toInt());
            EXPECT_GT(campo(h, "ID_CIPAGrupo"), 0);
            f.PgcMap_Riscos->setCurrentWidget(f.TbsComplementos);
            EXPECT_EQ(f.MaskEdCod_CNAE->Text(), QStringLiteral("2451200"));
            EXPECT_EQ(f.EdDsc_CNAE->text(), QStringLiteral("Fundição de ferro e aço"));
            EXPECT_EQ(f.EdGrau_Risco->text(), QStringLiteral("4"));
            EXPECT_EQ(f.EdCod_CIPAGrupo->text(), QStringLiteral("G-04"));
            EXPECT_EQ(f.EdPct_RAT->text(), QStringLiteral("3,00%"));
            // No provider company: nothing is saved.
            log.clear();
            f.BtnOk->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento da empresa prestadora.")});
            EXPECT_TRUE(f.isVisible());
        });
        EXPECT_EQ(l.CdsCli_MapRiscos->RecordCount(), 0) << "the cancelled map leaves no row";

        // A map of the client company: the client's contract and map in force.
        entraMapas(l, 0);
        comMapa(l.Mapas.BtnIncluir, [&](TFrmCadCli_MapRiscos& f) {
            EXPECT_EQ(campo(f.Cabecalho(), "ID_Local"), 0);
            EXPECT_EQ(f.Contrato(), kContratoCliente);
            EXPECT_EQ(f.MapaVigente(), kMapaCliente);
        });
    });
    EXPECT_EQ(linhas(QStringLiteral("Cli_MapRiscos"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 0);
}

TEST_F(MapaRiscos, ATypedCNAECodeShowsItsGroupAndAnUnknownOneIsRefused)
{
    comCliente([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraMapas(l, kLocal);
        comMapa(l.Mapas.BtnIncluir, [&](TFrmCadCli_MapRiscos& f) {
            f.PgcMap_Riscos->setCurrentWidget(f.TbsComplementos);
            log.clear();
            f.MaskEdCod_CNAE->SetText(QStringLiteral("9999999"));
            Q_EMIT f.MaskEdCod_CNAE->editingFinished();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
            f.MaskEdCod_CNAE->SetText(QStringLiteral("8610101"));
            Q_EMIT f.MaskEdCod_CNAE->editingFinished();
            EXPECT_EQ(f.EdGrau_Risco->text(), QStringLiteral("3"));
            EXPECT_EQ(f.EdCod_CIPAGrupo->text(), QStringLiteral("G-03"));
            EXPECT_EQ(campo(f.Cabecalho(), "ID_CNAE"),
                      valorSql(QStringLiteral("SELECT ID_CNAE FROM CNAE WHERE Cod_CNAE = '8610101'")).toInt());
            // An emptied code empties the activity and its group.
            f.MaskEdCod_CNAE->SetText(QString());
            Q_EMIT f.MaskEdCod_CNAE->editingFinished();
            EXPECT_EQ(campo(f.Cabecalho(), "ID_CNAE"), -1);
            EXPECT_EQ(campo(f.Cabecalho(), "ID_CIPAGrupo"), -1);
            EXPECT_TRUE(f.EdDsc_CNAE->text().isEmpty());
        });
    });
}

TEST_F(MapaRiscos, AFirstSaveWhoseAdditionalDataFailsLeavesNoHeaderAndTheNextConfirmSavesBoth)
{
    // The database refuses the map's additional data once.
    sql(QStringLiteral("CREATE OR REPLACE FUNCTION teste_recusa_mrad() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$ BEGIN RAISE EXCEPTION 'adicional recusado pelo teste'; END $$"));
    sql(QStringLiteral("CREATE TRIGGER teste_recusa_mrad BEFORE INSERT ON Cli_MRAd FOR EACH ROW"
                       " EXECUTE FUNCTION teste_recusa_mrad()"));
    bool gatilho = true;
    const auto remove = [&] {
        if (std::exchange(gatilho, false))
            sql(QStringLiteral("DROP TRIGGER IF EXISTS teste_recusa_mrad ON Cli_MRAd"));
    };
    const auto fim = qScopeGuard(remove);
    QString id;
    comCliente([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraMapas(l, kLocal);
        comMapa(l.Mapas.BtnIncluir, [&](TFrmCadCli_MapRiscos& f) {
            ClientDataSet* h = f.Cabecalho();
            h->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(1);
            calendario(f.DtpDta_IniPPRA, QDate(2024, 3, 15));
            EXPECT_EQ(h->FieldByName(QStringLiteral("Dta_FinPPRA"))->AsDate(), QDate(2025, 3, 14));
            log.clear();
            f.BtnOk->click();
            EXPECT_TRUE(f.isVisible()) << "the form stays open with what was typed";
            EXPECT_EQ(log.texts().size(), 1);
            EXPECT_TRUE(log.texts().value(0).contains(QStringLiteral("adicional recusado pelo teste")))
                << log.texts().join(u'|').toStdString();
            EXPECT_EQ(linhas(QStringLiteral("Cli_MapRiscos"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 0)
                << "no header without its additional data";
            id = f.EdID_MapRisco->text();
            EXPECT_FALSE(id.isEmpty());
            EXPECT_FALSE(f.Gravado());

            remove();
            log.clear();
            f.BtnOk->click();
            EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
        });
    });
    ASSERT_FALSE(id.isEmpty());
    const QString onde = QStringLiteral("ID_MapRisco = %1 AND ID_Cliente = %2 AND ID_Local = %3").arg(id).arg(kCliente).arg(kLocal);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MapRiscos"), onde), 1) << "saved with the key drawn the first time";
    EXPECT_EQ(linhas(QStringLiteral("Cli_MapRiscos"),
                     onde + QStringLiteral(" AND ID_PrestPPRA = 1 AND ID_PrestLTCAT = 1 AND ID_PrestPCMSO = 1"
                                           " AND Dta_IniPPRA = '2024-03-15' AND Dta_FinPPRA = '2025-03-14'")),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRAd"), QStringLiteral("ID_MapRisco = %1 AND Foto_Fachada = 1"
                                                                " AND UpLoad_PCMSOBase = 0").arg(id)),
              1);
}

TEST_F(MapaRiscos, TheServerRefusesResponsibleChangesOfAFinishedProgrammeAndWithoutTheEditRight)
{
    constexpr int kFinalizado = 963160; // PPRA and PCMSO finished
    constexpr int kAberto = 963161;     // PPRA finished, PCMSO in elaboration
    mapa(kFinalizado, kLocal, 2, 2);
    mapa(kAberto, kLocal, 2, 1);
    sql(QStringLiteral("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional) VALUES (%1, %2)")
            .arg(kFinalizado)
            .arg(kMedico));
    const QString consulta = riskmaps::fMsgSomenteConsulta();
    const QString semDireito = vemo::test::fInicioRecusaDireito();
    const auto lista = [](const char* tabela, int mapa) {
        return linhas(QString::fromLatin1(tabela), QStringLiteral("ID_MapRisco = %1").arg(mapa));
    };

    // A finished programme, whatever the change.
    EXPECT_TRUE(aplica("DspCli_RespPCMSO", kFinalizado, inclui(kFinalizado, kEngenheiro)).contains(consulta));
    EXPECT_TRUE(aplica("DspCli_RespPCMSO", kFinalizado, exclui(kMedico)).contains(consulta));
    EXPECT_TRUE(aplica("DspCli_RespPPRA", kFinalizado, inclui(kFinalizado, kEngenheiro)).contains(consulta));
    EXPECT_EQ(lista("Cli_RespPCMSO", kFinalizado), 1);
    EXPECT_EQ(lista("Cli_RespPPRA", kFinalizado), 0);
    // Not finished: the supervisor's change goes through.
    EXPECT_EQ(aplica("DspCli_RespPCMSO", kAberto, inclui(kAberto, kMedico)), QString());
    EXPECT_EQ(lista("Cli_RespPCMSO", kAberto), 1);

    // The view right alone changes nothing.
    entraComo(963301, "consultamapa", 0, 1, 1, 1);
    EXPECT_TRUE(aplica("DspCli_RespPCMSO", kAberto, inclui(kAberto, kEngenheiro)).contains(semDireito));
    EXPECT_TRUE(aplica("DspCli_RespPCMSO", kAberto, exclui(kMedico)).contains(semDireito));
    EXPECT_EQ(lista("Cli_RespPCMSO", kAberto), 1);
    // The edit right alone is what every change asks.
    entraComo(963302, "alteramapa", 0, 0, 1, 1);
    EXPECT_EQ(aplica("DspCli_RespPCMSO", kAberto, inclui(kAberto, kEngenheiro)), QString());
    EXPECT_EQ(aplica("DspCli_RespPCMSO", kAberto, exclui(kMedico)), QString());
    EXPECT_EQ(linhas(QStringLiteral("Cli_RespPCMSO"), QStringLiteral("ID_MapRisco = %1 AND ID_Profissional = %2")
                                                          .arg(kAberto)
                                                          .arg(kEngenheiro)),
              1);
    EXPECT_EQ(lista("Cli_RespPCMSO", kAberto), 1);
    // A row moved from the open programme into the finished one is judged on
    // the map it moves to.
    EXPECT_TRUE(aplica("DspCli_RespPCMSO", kAberto, [](ClientDataSet& ds) {
                    ASSERT_TRUE(ds.Locate(QStringLiteral("ID_Profissional"), kEngenheiro));
                    ds.Edit();
                    ds.FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(kFinalizado);
                    ds.Post();
                }).contains(consulta));
    EXPECT_EQ(lista("Cli_RespPCMSO", kAberto), 1);
    EXPECT_EQ(lista("Cli_RespPCMSO", kFinalizado), 1);
}

TEST_F(MapaRiscos, TheProfessionalsSearchHasTheResponsiblesConditionsAsNamedFilters)
{
    const struct {
        const char* filtro;
        QList<int> esperados;
    } casos[] = {
        {"MedicosPCMSO", {kMedico}},
        {"PPRAProprio", {kEngenheiro, kTecnico, kMedico}},
        {"PPRATerceirizado", {kEngenheiro, kTecnico, kTerceiro, kMedico}},
    };
    ClientDataSet* ds = dm.CdsProfissionais;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filtro);
        ds->Close();
        ASSERT_TRUE(fSetPesquisaModulo(117, QStringLiteral("Nome"), tpQualquerParte,
                                       FiltroPesquisa{QString::fromLatin1(c.filtro)}));
        ds->FetchParams();
        ASSERT_TRUE(fPesquisaServidor(ds));
        ds->ParamByName(QStringLiteral("Pesq_Valor")).value = QStringLiteral("a");
        fAbrePaginas(ds, kLinhasPagina);
        QList<int> ids;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const int id = ds->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
            if (id >= kEngenheiro && id <= kSemFormacao)
                ids << id;
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.esperados);
    }
    ds->Close();
}

TEST_F(MapaRiscos, AResponsibleWhoIsNoUserIsFoundOnlyForAnOutsourcedPPRAAndTheEmptySearchSaysWhy)
{
    // An in-house PPRA in elaboration, a finished one (its PCMSO's
    // responsibles may be chosen) and an outsourced one.
    constexpr int kProprio = 963171;
    constexpr int kFinalizado = 963172;
    constexpr int kTerceirizado = 963173;
    mapa(kProprio, kLocal, 1, 0);
    mapa(kFinalizado, kLocal, 2, 0);
    mapa(kTerceirizado, kLocal, 1, 0);
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET PPRA_Terceirizado = 0 WHERE ID_MapRisco = %1").arg(kTerceirizado));
    // The consultant is an environmental engineer but no user.
    const auto procura = [&](QPushButton* incluir) {
        int achados = -1;
        log.clear();
        ModalScope pesquisa([&](QDialog* d) {
            auto* p = dynamic_cast<TFrmPesquisa*>(d);
            if (!p)
                return int(mrCancel);
            p->EdTextoPesquisa->setText(QStringLiteral("Otávio"));
            p->BtnPesquisa->click();
            achados = p->DsPesquisa->DataSet()->RecordCount();
            return int(mrCancel);
        });
        EXPECT_TRUE(incluir->isEnabled());
        incluir->click();
        return achados;
    };
    const auto noMapa = [&](int iMapa, const std::function<void(TFrmCadCli_MapRiscos&)>& f) {
        comCliente([&](TFrmCadClientes&, clients::TListasCliente& l) {
            entraMapas(l, kLocal);
            ASSERT_TRUE(l.CdsCli_MapRiscos->Locate(QStringLiteral("ID_MapRisco"), iMapa));
            comMapa(l.Mapas.BtnEditar, f);
        });
    };
    noMapa(kProprio, [&](TFrmCadCli_MapRiscos& f) {
        EXPECT_EQ(procura(f.RespPPRA.BtnIncluir), 0);
        ASSERT_EQ(log.texts().size(), 1);
        EXPECT_TRUE(log.texts()[0].startsWith(QStringLiteral("Nenhum profissional encontrado.")));
        EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("usuários do sistema")));
    });
    noMapa(kFinalizado, [&](TFrmCadCli_MapRiscos& f) {
        EXPECT_EQ(procura(f.RespPCMSO.BtnIncluir), 0);
        ASSERT_EQ(log.texts().size(), 1);
        EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("médicos que também são usuários do sistema")));
    });
    // Outsourced, the PPRA's responsibles need not be users.
    noMapa(kTerceirizado, [&](TFrmCadCli_MapRiscos& f) {
        EXPECT_EQ(procura(f.RespPPRA.BtnIncluir), 1);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    });
}

TEST_F(MapaRiscos, DeletingTheMainResponsibleEmptiesTheHeaderOnTheServerAtOnce)
{
    constexpr int kMapa = 963170;
    mapa(kMapa, kLocal, 1, 0);
    sql(QStringLiteral("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional) VALUES (%1, %2), (%1, %3)")
            .arg(kMapa)
            .arg(kEngenheiro)
            .arg(kTecnico));
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET ID_RespAmbPPP = %1 WHERE ID_MapRisco = %2").arg(kEngenheiro).arg(kMapa));
    comCliente([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraMapas(l, kLocal);
        ASSERT_TRUE(l.CdsCli_MapRiscos->Locate(QStringLiteral("ID_MapRisco"), kMapa));
        comMapa(l.Mapas.BtnEditar, [&](TFrmCadCli_MapRiscos& f) {
            EXPECT_TRUE(f.Gravado());
            EXPECT_EQ(f.DBLkpCmbRespAmbPPP->currentText(), QStringLiteral("Eduardo Engenheiro"));
            ClientDataSet* ds = f.RespPPRA.Cds;
            ASSERT_EQ(ds->RecordCount(), 2);
            EXPECT_TRUE(f.RespPPRA.BtnExcluir->isEnabled());
            // The technician: the header keeps its responsible.
            ASSERT_TRUE(ds->Locate(QStringLiteral("ID_Profissional"), kTecnico));
            log.clear();
            log.answer(mbYes);
            f.RespPPRA.BtnExcluir->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")});
            EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_RespAmbPPP FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa))
                          .toInt(),
                      kEngenheiro);
            // The engineer: he leaves the header too, in the same apply.
            ASSERT_TRUE(ds->Locate(QStringLiteral("ID_Profissional"), kEngenheiro));
            log.answer(mbYes);
            f.RespPPRA.BtnExcluir->click();
            EXPECT_TRUE(valorSql(QStringLiteral("SELECT ID_RespAmbPPP FROM Cli_MapRiscos WHERE ID_MapRisco = %1")
                                     .arg(kMapa))
                            .isNull());
            EXPECT_EQ(ds->RecordCount(), 0);
            EXPECT_FALSE(f.RespPPRA.BtnExcluir->isEnabled());
        });
    });
    EXPECT_EQ(linhas(QStringLiteral("Cli_RespPPRA"), QStringLiteral("ID_MapRisco = %1").arg(kMapa)), 0);
}

} // namespace
