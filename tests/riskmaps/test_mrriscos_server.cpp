// A risk of a map on a real server: the PPE and the collective protection a
// risk is offered (the client's register, by its validity against the
// server's date), the catalogue searches of the risk's measures and
// instruments, the unit list's texts, the corrected level of a point worked
// out by the server whatever it is sent, and the risk row saved with its
// extra row in one transaction, and two workstations changing one risk row.

#include "MapaRiscosTestSupport.h"
#include "../config/EdicaoConcorrente.h"

#include "core/UCadastro.h"
#include "core/UFuncoes.h"
#include "platform/data/Errors.h"
#include "riskmaps/UEstruturaMapa.h"
#include "riskmaps/UMRRiscosRegras.h"
#include "platform/ui/TagHint.h"


using namespace vemo;
using namespace vemo::test;

namespace {

// The ids are fixed because limpaCatalogo and TearDown delete by them. A new kind of row needs a
// matching delete, or it would stay in the database and collide with the next run.
constexpr int kMapa = 963175;
constexpr int kAmbiente = 963123;
constexpr int kCargo = 963133;
constexpr int kRisco = 963;
constexpr int kAgente = 9631;
constexpr int kOutroCliente = 963191;
// PPE and collective protection of the client's register, by validity.
constexpr int kSemValidade = 963501;
// The PPE ids follow one another from kSemValidade to kDeOutro because limpaCatalogo deletes the
// EPI rows with BETWEEN those two. A new case has to fall inside that range, or the range has to
// be widened.
constexpr int kVencido = 963502;
constexpr int kVenceHoje = 963503;
constexpr int kValido = 963504;
constexpr int kInativo = 963505;
constexpr int kDeOutro = 963506;
// Consecutive as well: the cleaning deletes from kUnidadeRuido to kUnidadeInativa, and the unit
// test picks its own rows out of the whole list by the same two bounds.
constexpr int kUnidadeRuido = 9631;
constexpr int kUnidadeLux = 9632;
constexpr int kUnidadeSemCodigo = 9633;
constexpr int kUnidadeInativa = 9634;

// Fixture with one complete chain down to a risk: map, environment, position, agent and the risk
// row itself. The tests add the catalogue rows they need, go through the server's searches or
// providers, and mostly check the result by reading the tables directly with valorSql, so what
// they compare is what was stored and not what a dataset still holds.
class RiscoServidor : public MapaRiscosServidor {
protected:
    // Inserts from the general to the particular, since each row names ids of earlier ones: risk
    // before agent, environment and position before their rows in the map, and the risk row of the
    // map last.
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        // Cleans before inserting too, because a run interrupted before TearDown leaves rows under
        // these same fixed ids.
        limpaCatalogo();
        mapa(kMapa, kLocal, 1, 0);
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (%1, 'Físico de risco', 1)").arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Pontos_Avaliacao) VALUES"
                           " (%1, %2, 'Ruído de risco', 0)")
                .arg(kAgente)
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Caldeiraria', %3, 0)")
                .arg(kAmbiente)
                .arg(kCliente)
                .arg(kLocal));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES (%1, %2, 'Caldeireiro', 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 3)")
                .arg(kMapa)
                .arg(kAmbiente));
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) VALUES (%1, %2, %3, 3)")
                .arg(kMapa)
                .arg(kAmbiente)
                .arg(kCargo));
        // The starting state other tests count on: tpAval is 2 and Insalubre is not given, so it
        // is NULL. The save test expects exactly these two values back after a refused save.
        // ID_Levantamento 0 is part of the key and has to match the 0 that abreDoRisco sends.
        sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_Risco, tpAval, Orig_Registro, Status) VALUES (%1, %2, %3, %4, 0, %5, 2, 1, 2)")
                .arg(kMapa)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(kAgente)
                .arg(kRisco));
        // A second client, so that a search can be shown to leave out protection registered for
        // someone else.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES"
                           " (%1, 'Outro Cliente de Risco', 1, 1, 0)")
                .arg(kOutroCliente));
    }

    void TearDown() override
    {
        // The map goes first, then the agent, risk and environment its rows point to, and the base
        // class's data last.
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa));
        limpaCatalogo();
        MapaRiscosServidor::TearDown();
    }

    // Deletes what refers before what is referred to: the clients' register before the PPE and
    // collective items, the agent before its risk. The literal ranges follow the ids used in the
    // tests: 9635 to 9640 are the six collective items, 9635 to 9637 the three measures and the
    // three instruments.
    static void limpaCatalogo()
    {
        sql(QStringLiteral("DELETE FROM Cli_MRAd WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Cli_InfoEP WHERE ID_Cliente IN (%1, %2)").arg(kCliente).arg(kOutroCliente));
        sql(QStringLiteral("DELETE FROM EPI WHERE ID_EPI BETWEEN %1 AND %2").arg(kSemValidade).arg(kDeOutro));
        sql(QStringLiteral("DELETE FROM EPC WHERE ID_EPC BETWEEN 9635 AND 9640"));
        sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle BETWEEN 9635 AND 9637"));
        sql(QStringLiteral("DELETE FROM Equipamentos WHERE ID_Equipamento BETWEEN 9635 AND 9637"));
        sql(QStringLiteral("DELETE FROM Uni_Medida WHERE ID_UniMedida BETWEEN %1 AND %2").arg(kUnidadeRuido).arg(kUnidadeInativa));
        sql(QStringLiteral("DELETE FROM Cli_MRLotacoes WHERE ID_Lotacao = %1").arg(kAmbiente));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente = %1").arg(kAgente));
        sql(QStringLiteral("DELETE FROM Riscos WHERE ID_Risco = %1").arg(kRisco));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kOutroCliente));
    }

    // The ids a module's search offers under the named filter, for any text.
    static QList<int> busca(int modulo, ClientDataSet* ds, const QString& filtro, qint64 valor, const char* campo,
                            const char* chave)
    {
        // The search text is empty, so the named filter with its value alone decides which rows
        // come back. The module number is the one the test has put on the dataset with SetTag. The
        // ids come back as a list, so the comparisons check their order as well as their presence.
        return fIdsPesquisa(modulo, ds, QString::fromLatin1(campo), FiltroPesquisa{filtro, valor}, QString(), chave);
    }

    // A list of the risk's, on the server module of the maps.
    void abreDoRisco(ClientDataSet& ds, const char* tabela)
    {
        // The provider is named after the table: Cli_MRRiscosAd is served by DspCli_MRRiscosAd.
        // Calling this again on the same dataset reads the rows back from the server, which the
        // level test uses between its two changes.
        ds.SetProviderName(QStringLiteral("Dsp") + QString::fromLatin1(tabela));
        ds.SetRemoteServer(dm.DMClientes);
        // Turns a row the server refuses into an exception with the server's message, so that a
        // failed save cannot pass unnoticed in a test.
        ds.OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            RaiseDatabaseError(e.message);
        };
        // The five values are the whole key of the risk row made in SetUp; a different one,
        // ID_Levantamento included, would open an empty list.
        pAbreComParametros(&ds, {{QStringLiteral("ID_MapRisco"), kMapa},
                                 {QStringLiteral("ID_Lotacao"), kAmbiente},
                                 {QStringLiteral("ID_Cargo"), kCargo},
                                 {QStringLiteral("ID_Agente"), kAgente},
                                 {QStringLiteral("ID_Levantamento"), 0}});
    }
};

TEST_F(RiscoServidor, ARiskIsOfferedTheClientsProtectionThatIsActiveAndValidOnTheServersDate)
{
    // One PPE and one collective item per case; the validity written from
    // the server's own date.
    const struct {
        int id;
        // Put into the INSERT without quotes, so the database evaluates CURRENT_DATE itself. A
        // date worked out on the workstation could differ from the server's around midnight and
        // make the "today" case fail.
        const char* validade; // SQL over CURRENT_DATE, or NULL
        // 0 is active and 1 inactive. The inactive case has no validity date, so its status is the
        // one thing that can exclude it.
        int status;
        int cliente;
    } casos[] = {
        {kSemValidade, "NULL", 0, kCliente},
        {kVencido, "CURRENT_DATE - 1", 0, kCliente},
        {kVenceHoje, "CURRENT_DATE", 0, kCliente},
        {kValido, "CURRENT_DATE + 365", 0, kCliente},
        {kInativo, "NULL", 1, kCliente},
        {kDeOutro, "NULL", 0, kOutroCliente},
    };
    // Numbers the cases from 0 and gives each its collective item: 9635 has no validity, 9636 is
    // expired, 9637 ends today, 9638 ends next year, 9639 is inactive and 9640 belongs to the
    // other client.
    int n = 0;
    for (const auto& c : casos) {
        const int epc = 9635 + n;
        sql(QStringLiteral("INSERT INTO EPI (ID_EPI, Descricao_Abrev, Nro_CA) VALUES (%1, 'Protetor de risco %2', '9635%2')")
                .arg(c.id)
                .arg(n));
        sql(QStringLiteral("INSERT INTO EPC (ID_EPC, Descricao_Abrev) VALUES (%1, 'Coletiva de risco %2')").arg(epc).arg(n));
        // tpEP tells the two kinds apart in the one register: 1 points to an EPI id, 2 to an EPC
        // id. The register's own id leaves ten places per case, so case 2 gets 9635021 and 9635022
        // and no two rows meet.
        for (const auto& [tipo, item] : {std::pair{1, c.id}, std::pair{2, epc}})
            sql(QStringLiteral("INSERT INTO Cli_InfoEP (ID_InfoEP, ID_Cliente, tpEP, ID_EP, Dta_Validade, Status)"
                               " VALUES (%1, %2, %3, %4, %5, %6)")
                    .arg(9635000 + 10 * n + tipo)
                    .arg(c.cliente)
                    .arg(tipo)
                    .arg(item)
                    .arg(QString::fromLatin1(c.validade))
                    .arg(c.status));
        ++n;
    }
    // The tags are the module numbers handed to busca below, 7 for PPE and 8 for collective
    // protection; each pair has to agree.
    SetTag(dm.CdsEPI, 7);
    SetTag(dm.CdsEPC, 8);
    // The filter names come from the risk's own list of catalogues instead of being written here,
    // so the test searches with the filter tied to each of the risk's tables.
    const riskmaps::ListaCatalogoRisco& epi = riskmaps::fListaCatalogoRisco("Cli_MREPI");
    const riskmaps::ListaCatalogoRisco& epc = riskmaps::fListaCatalogoRisco("Cli_MREPC");
    // No validity, valid until today and valid until next year; not the
    // expired one, the inactive one nor another client's.
    EXPECT_EQ(busca(7, dm.CdsEPI, QString::fromLatin1(epi.sFiltro), kCliente, "Nro_CA", "ID_EPI"),
              (QList<int>{kSemValidade, kVenceHoje, kValido}));
    // Same three cases as for the PPE: 9635 + 0, 9635 + 2 and 9635 + 3.
    EXPECT_EQ(busca(8, dm.CdsEPC, QString::fromLatin1(epc.sFiltro), kCliente, "Descricao_Abrev", "ID_EPC"),
              (QList<int>{9635, 9637, 9638}));
    // The client's id is all the filter takes: another client sees its own.
    EXPECT_EQ(busca(7, dm.CdsEPI, QString::fromLatin1(epi.sFiltro), kOutroCliente, "Nro_CA", "ID_EPI"),
              QList<int>{kDeOutro});
}

TEST_F(RiscoServidor, TheMeasuresAndInstrumentsARiskSearchesAreTheActiveOnesOfTheirView)
{
    sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida, Aplicacao, Status) VALUES"
                       " (9635, 'Medida de risco ambas', 1, 0, 0), (9636, 'Medida de risco segurança', 1, 1, 0),"
                       " (9637, 'Medida de risco saúde', 1, 2, 0)"));
    SetTag(dm.CdsMed_Controle, 13);
    // Aplicacao 0 serves both views, 1 safety and 2 health. With false the filter is the safety
    // one: 9635 and 9636 stay and 9637 is left out.
    EXPECT_EQ(busca(13, dm.CdsMed_Controle, riskmaps::fFiltroMedidasRisco(false), 0, "Descricao", "ID_MedControle"),
              (QList<int>{9635, 9636}));
    // With true it is the health view: the shared 9635 stays, and 9637 takes the place of 9636.
    EXPECT_EQ(busca(13, dm.CdsMed_Controle, riskmaps::fFiltroMedidasRisco(true), 0, "Descricao", "ID_MedControle"),
              (QList<int>{9635, 9637}));
    // The evaluation instruments, not the audiometers nor the inactive ones.
    sql(QStringLiteral("INSERT INTO Equipamentos (ID_Equipamento, Descricao, Tipo_Equipamento, Status) VALUES"
                       " (9635, 'Dosímetro de risco', 1, 0), (9636, 'Audiômetro de risco', 0, 0),"
                       " (9637, 'Luxímetro de risco', 1, 1)"));
    SetTag(dm.CdsEquipamentos, 11);
    // Each row left out fails on one column alone: 9636 on its type 0, 9637 on its status 1.
    // Dropping either condition from the filter would bring one of them back.
    EXPECT_EQ(busca(11, dm.CdsEquipamentos, QStringLiteral("EquipamentosAvaliacao"), 0, "Descricao", "ID_Equipamento"),
              QList<int>{9635});
}

TEST_F(RiscoServidor, AUnitReadsAsItsTwoDigitCodeAndItsDescription)
{
    // One unit per way of reading: a one-digit code to be padded, a two-digit code, no code at
    // all, and an inactive unit. The NULL matters because joining NULL to a text in SQL gives
    // NULL, which would lose the description too.
    sql(QStringLiteral("INSERT INTO Uni_Medida (ID_UniMedida, Descricao, unMed, Status) VALUES"
                       " (%1, 'zz dB(A) de risco', 2, 0), (%2, 'zz Lux de risco', 17, 0),"
                       " (%3, 'zz Qualitativa de risco', NULL, 0), (%4, 'zz Inativa de risco', 3, 1)")
            .arg(kUnidadeRuido)
            .arg(kUnidadeLux)
            .arg(kUnidadeSemCodigo)
            .arg(kUnidadeInativa));
    ClientDataSet lista;
    pRetornaDataSetServer(&lista, riskmaps::fSqlListaUnidades());
    QStringList textos;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        const int id = lista.FieldByName(QStringLiteral("ID_UniMedida"))->AsInteger();
        // The query lists the whole table, so units that were already in the database are skipped.
        // The inactive unit lies inside these bounds, so its absence from the result is the
        // query's doing and not this condition's.
        if (id >= kUnidadeRuido && id <= kUnidadeInativa)
            textos << lista.FieldByName(QStringLiteral("Descricao"))->AsString();
    }
    EXPECT_EQ(textos, (QStringList{QStringLiteral("02 - zz dB(A) de risco"), QStringLiteral("17 - zz Lux de risco"),
                                   QStringLiteral("zz Qualitativa de risco")}));
    // The chosen row alone, with its code for the points' heading.
    pRetornaDataSetServer(&lista, riskmaps::fSqlUnidade(kUnidadeLux));
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("unMed"))->AsInteger(), 17);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("Descricao"))->AsString(), QStringLiteral("17 - zz Lux de risco"));
    // Id 0 stands for no unit chosen: the query has to give an empty set, not an error.
    pRetornaDataSetServer(&lista, riskmaps::fSqlUnidade(0));
    EXPECT_EQ(lista.RecordCount(), 0);
}

TEST_F(RiscoServidor, TheServerWorksOutAPointsCorrectedLevelWhateverItIsSent)
{
    ClientDataSet pontos;
    abreDoRisco(pontos, "Cli_MRPontosAvaliacao");
    const QList<QPair<QString, QVariant>> chaves{{QStringLiteral("ID_MapRisco"), kMapa}, {QStringLiteral("ID_Lotacao"), kAmbiente},
                                                 {QStringLiteral("ID_Cargo"), kCargo},   {QStringLiteral("ID_Agente"), kAgente},
                                                 {QStringLiteral("ID_Levantamento"), 0}};
    pontos.Append();
    // The new row is given the same five keys the list was opened with, so that reopening the list
    // below finds it.
    for (const auto& [campo, v] : chaves)
        pontos.FieldByName(campo)->SetValue(v);
    pontos.FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Prensa"));
    pontos.FieldByName(QStringLiteral("Nivel_Obtido"))->SetAsFloat(92.5);
    pontos.FieldByName(QStringLiteral("Atenuacao"))->SetAsFloat(15);
    pontos.FieldByName(QStringLiteral("Corrigido"))->SetAsFloat(0); // stale
    pontos.FieldByName(QStringLiteral("Exposicao_Diaria"))->SetAsInteger(800);
    pontos.Post();
    pAplicaJuntos({&pontos});
    const QString ponto = QStringLiteral("ID_MapRisco = %1 AND Descricao = 'Prensa'").arg(kMapa);
    // 92.5 obtained less 15 of attenuation is 77.5; the 0 sent as corrected level was ignored.
    EXPECT_DOUBLE_EQ(valorSql(QStringLiteral("SELECT Corrigido FROM Cli_MRPontosAvaliacao WHERE ") + ponto).toDouble(), 77.5);
    // No ID_LocalAvaliado was sent, so a value above 0 shows that the server numbered the point.
    EXPECT_GT(valorSql(QStringLiteral("SELECT ID_LocalAvaliado FROM Cli_MRPontosAvaliacao WHERE ") + ponto).toInt(), 0);

    // Only the attenuation changed (the corrected level sent as it was).
    abreDoRisco(pontos, "Cli_MRPontosAvaliacao");
    // Read back from the server, so the edit starts from the stored row, with its id and its 77.5.
    ASSERT_EQ(pontos.RecordCount(), 1);
    pontos.Edit();
    pontos.FieldByName(QStringLiteral("Atenuacao"))->SetAsFloat(20);
    pontos.Post();
    pAplicaJuntos({&pontos});
    // 92.5 less 20 is 72.5. The obtained level was not touched in this change, so the server has
    // to combine the new attenuation with the stored level.
    EXPECT_DOUBLE_EQ(valorSql(QStringLiteral("SELECT Corrigido FROM Cli_MRPontosAvaliacao WHERE ") + ponto).toDouble(), 72.5);
}

TEST_F(RiscoServidor, TheRiskAndItsExtraRowAreSavedTogetherOrNotAtAll)
{
    ClientDataSet riscos;
    riscos.SetProviderName(QStringLiteral("DspCli_MRRiscos"));
    riscos.SetRemoteServer(dm.DMClientes);
    pAbreComParametros(&riscos, {{QStringLiteral("ID_MapRisco"), kMapa},
                                 {QStringLiteral("ID_Lotacao"), kAmbiente},
                                 {QStringLiteral("ID_Cargo"), kCargo}});
    ASSERT_EQ(riscos.RecordCount(), 1);
    // A query with three places: the column first, then the map and the agent, filled in that
    // order by each check.
    const QString risco = QStringLiteral("SELECT %1 FROM Cli_MRRiscos WHERE ID_MapRisco = %2 AND ID_Agente = %3");
    // Opens the extra data of the risk and posts a row in the dataset alone; nothing reaches the
    // server until pAplicaJuntos.
    const auto extra = [&](ClientDataSet& ad, const QString& texto) {
        abreDoRisco(ad, "Cli_MRRiscosAd");
        ad.Edit(); // a risk without extra data gets its row
        for (const auto& [campo, v] : QList<QPair<QString, QVariant>>{{QStringLiteral("ID_MapRisco"), kMapa},
                                                                      {QStringLiteral("ID_Lotacao"), kAmbiente},
                                                                      {QStringLiteral("ID_Cargo"), kCargo},
                                                                      {QStringLiteral("ID_Agente"), kAgente},
                                                                      {QStringLiteral("ID_Levantamento"), 0}})
            ad.FieldByName(campo)->SetValue(v);
        ad.FieldByName(QStringLiteral("Conc_PPRA"))->SetAsString(texto);
        ad.Post();
    };

    // The extra row refused (another workstation saved one first): the risk
    // keeps what it had.
    ClientDataSet ad;
    // Opened while the table has no row, so the dataset holds a new row to insert. The direct
    // INSERT that follows takes the same key, and that is what makes the server refuse this one.
    extra(ad, QStringLiteral("Parecer recusado"));
    sql(QStringLiteral("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                       " Conc_PPRA) VALUES (%1, %2, %3, %4, 0, 'Parecer da outra estação')")
            .arg(kMapa)
            .arg(kAmbiente)
            .arg(kCargo)
            .arg(kAgente));
    riscos.Edit();
    riscos.FieldByName(QStringLiteral("tpAval"))->SetAsInteger(1);
    riscos.FieldByName(QStringLiteral("Insalubre"))->SetAsInteger(1);
    riscos.Post();
    // The change to the risk is valid by itself; the extra row brings the failure. Saving them one
    // by one would leave tpAval at 1.
    EXPECT_ANY_THROW(pAplicaJuntos({&riscos, &ad}));
    // Still the values of SetUp, 2 and NULL, so the change to the risk was undone with the refused
    // row.
    EXPECT_EQ(valorSql(risco.arg(QStringLiteral("tpAval")).arg(kMapa).arg(kAgente)).toInt(), 2);
    EXPECT_TRUE(valorSql(risco.arg(QStringLiteral("Insalubre")).arg(kMapa).arg(kAgente)).isNull());

    // Both go when both may.
    riscos.CancelUpdates();
    // Both datasets drop their pending changes, and the other workstation's row is deleted next,
    // so the second attempt starts without the conflict.
    ad.CancelUpdates();
    sql(QStringLiteral("DELETE FROM Cli_MRRiscosAd WHERE ID_MapRisco = %1").arg(kMapa));
    ClientDataSet ad2;
    extra(ad2, QStringLiteral("Parecer do risco"));
    riscos.Edit();
    riscos.FieldByName(QStringLiteral("tpAval"))->SetAsInteger(1);
    riscos.Post();
    pAplicaJuntos({&riscos, &ad2});
    EXPECT_EQ(valorSql(risco.arg(QStringLiteral("tpAval")).arg(kMapa).arg(kAgente)).toInt(), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Conc_PPRA FROM Cli_MRRiscosAd WHERE ID_MapRisco = %1").arg(kMapa)).toString(),
              QStringLiteral("Parecer do risco"));
}

TEST_F(RiscoServidor, TwoWorkstationsChangingOneRiskRowNeverOverwriteEachOtherWithoutAWord)
{
    // Describes one editing conflict for the shared check: which provider and rows to open, which
    // row, which field is disputed and with what values.
    EdicaoConcorrente e;
    e.provedor = QStringLiteral("DspCli_MRRiscos");
    e.parametros = {{QStringLiteral("ID_MapRisco"), kMapa},
                    {QStringLiteral("ID_Lotacao"), kAmbiente},
                    {QStringLiteral("ID_Cargo"), kCargo}};
    // The parameters stop at the position, so the agent picks the one row to edit among its risks.
    e.linha = {QStringLiteral("ID_Agente"), kAgente};
    e.campo = QStringLiteral("Nivel_Obtido1");
    // Three different values, so the stored level tells which save won. 85.7 and 90.1 have no
    // exact binary form, so a comparison with the value first read has to cope with a rounded
    // number.
    e.primeiro = 85.7;
    e.segundo = 90.1;
    e.denovo = 88.25;
    // A second field of the same row, apart from the disputed level.
    e.outroCampo = QStringLiteral("Insalubre");
    e.outroValor = 1;
    confereEdicaoConcorrente(dm.DMClientes, e);
}

} // namespace
