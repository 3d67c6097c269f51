// A new risk map from a map in force: the server's copy (what each kind
// copies, the new period, the survey columns reset, nothing of the new map
// when it fails midway, its refusals) and the new-map dialog reached from
// the client's site list (its lists, the site change that empties the
// periods, the copy that opens the map form on the new map).

#include "support/RecusaDireito.h"
#include "MapaRiscosTestSupport.h"

#include "core/UServerClasses.h"
#include "server/clientes/CopiaMapas.h"
#include "platform/data/Direitos.h"
#include "platform/ui/TagHint.h"

#include <QButtonGroup>
#include <QRadioButton>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kAmbiente1 = 963420;   // active
constexpr int kAmbiente2 = 963421;   // deactivated
constexpr int kCargo1 = 963430;      // active in the first environment
constexpr int kCargo2 = 963431;      // deactivated there
constexpr int kRisco = 964;
constexpr int kAgente1 = 9641;
constexpr int kAgente2 = 9642;
constexpr int kMedida = 9641;
constexpr int kOrigem = 963470;      // the site's map in force
constexpr int kOutroCliente = 963471; // another client's map in force

class NovoMapa : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        limpaCatalogo();
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (%1, 'Físico da cópia', 1)")
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (%1, %3, 'Ruído da cópia'),"
                           " (%2, %3, 'Calor da cópia')")
                .arg(kAgente1)
                .arg(kAgente2)
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao) VALUES (%1, 'Enclausurar da cópia')")
                .arg(kMedida));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao,"
                           " ID_Estabelecimento, Status) VALUES (%1, %3, 2, 1, 'Fundição', %4, 0),"
                           " (%2, %3, 2, 1, 'Expedição', %4, 0)")
                .arg(kAmbiente1)
                .arg(kAmbiente2)
                .arg(kCliente)
                .arg(kLocal));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao) VALUES (%1, %3, 'Forneiro'),"
                           " (%2, %3, 'Moldador')")
                .arg(kCargo1)
                .arg(kCargo2)
                .arg(kCliente));
        mapaEmVigor();
    }

    void TearDown() override
    {
        limpa();
        limpaCatalogo();
        MapaRiscosServidor::TearDown();
    }

    static void limpaCatalogo()
    {
        sql(QStringLiteral("DELETE FROM Cli_MRRiscos WHERE ID_Agente IN (%1, %2)").arg(kAgente1).arg(kAgente2));
        sql(QStringLiteral("DELETE FROM Cli_MRMedControle WHERE ID_MedControle = %1").arg(kMedida));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente IN (%1, %2)").arg(kAgente1).arg(kAgente2));
        sql(QStringLiteral("DELETE FROM Riscos WHERE ID_Risco = %1").arg(kRisco));
        sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle = %1").arg(kMedida));
    }

    // The site's map in force for 01/03/2025 to 28/02/2026: an active and a
    // deactivated environment, an active and a deactivated position, the
    // position's active noise (with a point, a control measure and the
    // environment's photo flags) and its heat deactivated in the initial
    // survey but taken up again by addendum 1; the group's noise (position
    // 0); both lists of responsibles; a signed copy and a revision text.
    static void mapaEmVigor()
    {
        mapa(kOrigem, kLocal, 2, 2);
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1, Status_LTCAT = 2, Tipo_LevPPRA = 0, nrRevisao = 2,"
                           " Dta_LevPPRA = '2025-02-10', Dta_IniPPRA = '2025-03-01', Dta_FinPPRA = '2026-02-28',"
                           " Dta_IniPCMSO = '2025-03-01', Dta_FinPCMSO = '2026-02-28', ID_Usu_FinPPRA = 1,"
                           " Qtde_FuncLev = 14, tpLevFatRiscos = 0 WHERE ID_MapRisco = %1")
                .arg(kOrigem));
        sql(QStringLiteral("UPDATE Cli_MRAd SET Revisao = 'Troca do forno', ID_DigPPRABase = 77, Foto_Fachada = 0,"
                           " Conc_PPRA = 'Conclusão do PPRA' WHERE ID_MapRisco = %1")
                .arg(kOrigem));
        sql(QStringLiteral("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional, Elaboracao, respReg, Status)"
                           " VALUES (%1, %2, 0, 0, 0)").arg(kOrigem).arg(kEngenheiro));
        sql(QStringLiteral("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional, Elaboracao, Coordenacao, Status)"
                           " VALUES (%1, %2, 0, 0, 0)").arg(kOrigem).arg(kMedico));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 0), (%1, %3, 2)")
                .arg(kOrigem)
                .arg(kAmbiente1)
                .arg(kAmbiente2));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Area, Foto_01) VALUES (%1, %2, 120, 0)")
                .arg(kOrigem)
                .arg(kAmbiente1));
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) VALUES (%1, %2, %3, 0),"
                           " (%1, %2, %4, 2)")
                .arg(kOrigem)
                .arg(kAmbiente1)
                .arg(kCargo1)
                .arg(kCargo2));
        risco(kOrigem, kCargo1, kAgente1, 0, 0);
        risco(kOrigem, kCargo1, kAgente2, 0, 1);
        risco(kOrigem, kCargo1, kAgente2, 1, 0);
        risco(kOrigem, 0, kAgente1, 0, 0);
        risco(kOrigem, kCargo2, kAgente1, 0, 0); // under the deactivated position
        // A point of each: the heat's old one (deactivated) and its new one.
        sql(QStringLiteral("INSERT INTO Cli_MRPontosAvaliacao (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente,"
                           " ID_Levantamento, Descricao, Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria)"
                           " VALUES (%1, %2, %3, %4, 0, 'Forno', 92, 2, 90, 800),"
                           " (%1, %2, %3, %5, 0, 'Forno antigo', 40, 0, 40, 800),"
                           " (%1, %2, %3, %5, 1, 'Forno novo', 85, 0, 85, 800)")
                .arg(kOrigem)
                .arg(kAmbiente1)
                .arg(kCargo1)
                .arg(kAgente1)
                .arg(kAgente2));
        sql(QStringLiteral("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_MedControle, MR_Nivel) VALUES (%1, %2, %3, %4, 0, %5, 4), (%1, %2, 0, 0, 0, %5, 2),"
                           " (%1, %6, 0, 0, 0, %5, 2)")
                .arg(kOrigem)
                .arg(kAmbiente1)
                .arg(kCargo1)
                .arg(kAgente1)
                .arg(kMedida)
                .arg(kAmbiente2));
    }

    static void risco(int mapa, int cargo, int agente, int levantamento, int status)
    {
        sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_Adendo, ID_AdendoSeq, ID_Risco, Status) VALUES (%1, %2, %3, %4, %5, %5, %5, %6, %7)")
                .arg(mapa)
                .arg(kAmbiente1)
                .arg(cargo)
                .arg(agente)
                .arg(levantamento)
                .arg(kRisco)
                .arg(status));
    }

    // The messages a call raised (empty: none) and the id it answered.
    QString copia(int origem, int opcao, int* novo = nullptr, int local = kLocal, int cliente = kCliente)
    {
        log.clear();
        int id = 0;
        Guard([&] { id = TDMClientesClient(dm.SQLConn).fCopiarMR(1, cliente, local, origem, 1, opcao); });
        if (novo)
            *novo = id;
        return log.texts().join(u'|');
    }

    static QString linha(const QString& sql) { return valorSql(sql).toString(); }
    static int conta(const char* tabela, int mapa, const QString& condicao = QStringLiteral("TRUE"))
    {
        return linhas(QString::fromLatin1(tabela), QStringLiteral("ID_MapRisco = %1 AND %2").arg(mapa).arg(condicao));
    }
    static int mapasDoCliente() { return linhas(QStringLiteral("Cli_MapRiscos"), QStringLiteral("ID_Cliente = %1").arg(kCliente)); }
};

TEST_F(NovoMapa, EachKindMakesAnOpenMapOfTheSiteWithItsPeriodAndTheActiveRowsAsItsInitialSurvey)
{
    const struct {
        const char* caso;
        int opcao;
        const char* cabecalho; // Tipo_LevPPRA|start|end|PCMSO start|PCMSO end|survey date|revision
        int ambientes, cargos, riscos, pontos, medidas;
    } casos[] = {
        {"copy of the previous PPRA", 0, "1|2026-03-01|2027-02-28|2026-03-01|2027-02-28||", 1, 1, 3, 2, 2},
        {"revision with copy", 2, "2|2025-03-01|2026-02-28|2025-03-01|2026-02-28|2025-02-10|3", 1, 1, 3, 2, 2},
        {"empty revision", 3, "2|2025-03-01|2026-02-28|2025-03-01|2026-02-28|2025-02-10|3", 0, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        int novo = 0;
        ASSERT_EQ(copia(kOrigem, c.opcao, &novo), QString());
        ASSERT_GT(novo, 0);
        EXPECT_EQ(linha(QStringLiteral("SELECT concat_ws('|', Tipo_LevPPRA, Dta_IniPPRA, Dta_FinPPRA, Dta_IniPCMSO,"
                                       " Dta_FinPCMSO, COALESCE(CAST(Dta_LevPPRA AS text), ''),"
                                       " COALESCE(CAST(nrRevisao AS text), '')) FROM Cli_MapRiscos WHERE ID_MapRisco = %1")
                            .arg(novo)),
                  QString::fromLatin1(c.cabecalho));
        // Open, not started, of the client form's site, made by the logged
        // user from the source.
        EXPECT_EQ(linha(QStringLiteral("SELECT concat_ws('/', Status, Status_PPRA, Status_LTCAT, Status_PCMSO, ID_Local,"
                                       " ID_MROrigem, ID_MRAnt, COALESCE(ID_Usu_FinPPRA, -1), ID_Usu_Cad, Qtde_FuncLev)"
                                       " FROM Cli_MapRiscos WHERE ID_MapRisco = %1")
                            .arg(novo)),
                  QStringLiteral("0/0/0/0/%1/%2/%2/-1/%3/14").arg(kLocal).arg(kOrigem)
                      .arg(vemo::testing::TestServer::testUserId()));
        // Its additional data without the signed copy, the photo or the
        // revision text; both lists of responsibles.
        EXPECT_EQ(linha(QStringLiteral("SELECT concat_ws('/', COALESCE(ID_DigPPRABase, -1), Foto_Fachada,"
                                       " COALESCE(Revisao, '-'), Conc_PPRA) FROM Cli_MRAd WHERE ID_MapRisco = %1")
                            .arg(novo)),
                  QStringLiteral("-1/1/-/Conclusão do PPRA"));
        EXPECT_EQ(conta("Cli_RespPPRA", novo), 1);
        EXPECT_EQ(conta("Cli_RespPCMSO", novo), 1);
        // The active rows only, in progress, in the initial survey.
        EXPECT_EQ(conta("Cli_MRLotacoes", novo, QStringLiteral("Status = 3 AND ID_Levantamento = 0")), c.ambientes);
        EXPECT_EQ(conta("Cli_MRLotacoes", novo), c.ambientes);
        EXPECT_EQ(conta("Cli_MRCargos", novo, QStringLiteral("Status = 3 AND ID_Cargo = %1").arg(kCargo1)), c.cargos);
        EXPECT_EQ(conta("Cli_MRCargos", novo), c.cargos);
        EXPECT_EQ(conta("Cli_MRRiscos", novo,
                        QStringLiteral("Status = 2 AND ID_Levantamento = 0 AND ID_Adendo = 0 AND ID_AdendoSeq = 0")),
                  c.riscos);
        EXPECT_EQ(conta("Cli_MRRiscos", novo), c.riscos);
        EXPECT_EQ(conta("Cli_MRPontosAvaliacao", novo, QStringLiteral("ID_Levantamento = 0")), c.pontos);
        EXPECT_EQ(conta("Cli_MRMedControle", novo, QStringLiteral("ID_Lotacao = %1").arg(kAmbiente1)), c.medidas);
        EXPECT_EQ(conta("Cli_MRLotacoesAd", novo, QStringLiteral("Area = 120 AND Foto_01 = 1")), c.ambientes);
    }
    // The heat the addendum took up is the one copied (its point at 85).
    EXPECT_EQ(linha(QStringLiteral("SELECT string_agg(CAST(Nivel_Obtido AS text), ',' ORDER BY ID_Agente)"
                                   " FROM Cli_MRPontosAvaliacao WHERE ID_MapRisco = (SELECT max(ID_MapRisco)"
                                   " FROM Cli_MapRiscos WHERE ID_MROrigem = %1 AND Tipo_LevPPRA = 2 AND"
                                   " EXISTS (SELECT 1 FROM Cli_MRRiscos R WHERE R.ID_MapRisco = Cli_MapRiscos.ID_MapRisco))")
                        .arg(kOrigem)),
              QStringLiteral("92,85"));
    // The source is as it was.
    EXPECT_EQ(conta("Cli_MRRiscos", kOrigem), 5);
    EXPECT_EQ(linha(QStringLiteral("SELECT Status FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kOrigem)),
              QStringLiteral("1"));
}

// Every table the copy takes gets the source's rows under the new map, each
// on its copied environment, position and risk: the position's additional
// data and activities, every list of the active noise, its exams. The list
// below is the copy's own, table by table.
TEST_F(NovoMapa, EveryTableTheCopyTakesGetsItsRowsUnderTheNewMap)
{
    constexpr int kItem = 9643; // one item of each catalogue a risk's lists name
    constexpr int kExame = 963445;
    const auto semItens = qScopeGuard([] {
        limpa();
        limpaItensListas(kItem);
        sql(QStringLiteral("DELETE FROM AtivPericInsal WHERE ID_AtivPericInsal = %1").arg(kItem));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto = %1").arg(kExame));
    });
    sql(QStringLiteral("INSERT INTO AtivPericInsal (ID_AtivPericInsal, Descricao_Abrev) VALUES (%1, 'Item da cópia')")
            .arg(kItem));
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1, 'Exame da cópia', 0, 0)")
            .arg(kExame));
    // The position's rows, and one row of each list of its active noise.
    const QString cargo = QStringLiteral("%1, %2, %3").arg(kOrigem).arg(kAmbiente1).arg(kCargo1);
    sql(QStringLiteral("INSERT INTO Cli_MRCargosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, Ativ_Lev) VALUES (%1, 'Vazar')").arg(cargo));
    sql(QStringLiteral("INSERT INTO Cli_MRCargosAtivPI (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_AtivPericInsal) VALUES (%1, %2)")
            .arg(cargo)
            .arg(kItem));
    sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Status, Opc_Adendo,"
                       " ID_AdendoSeq) VALUES (%1, %2, 0, 0, 0)")
            .arg(cargo)
            .arg(kExame));
    sql(QStringLiteral("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Conc_PPRA)"
                       " VALUES (%1, %2, 0, 'Acima do nível de ação')")
            .arg(cargo)
            .arg(kAgente1));
    listasDoRisco(kOrigem, kAmbiente1, kCargo1, kAgente1, kItem);

    const QString noAmbiente = QStringLiteral("ID_Lotacao = %1").arg(kAmbiente1);
    const QString noCargo = noAmbiente + QStringLiteral(" AND ID_Cargo = %1").arg(kCargo1);
    const QString noRisco = noCargo + QStringLiteral(" AND ID_Agente = %1 AND ID_Levantamento = 0").arg(kAgente1);
    const QString doItem = QStringLiteral(" AND %2 = %1").arg(kItem);
    const struct {
        const char* tabela;
        QString linhas; // the rows the new map must hold
        int quantas;
    } tabelas[] = {
        {"Cli_MapRiscos", QStringLiteral("ID_MROrigem = %1").arg(kOrigem), 1},
        {"Cli_MRAd", QStringLiteral("Conc_PPRA = 'Conclusão do PPRA'"), 1},
        {"Cli_RespPPRA", QStringLiteral("ID_Profissional = %1").arg(kEngenheiro), 1},
        {"Cli_RespPCMSO", QStringLiteral("ID_Profissional = %1").arg(kMedico), 1},
        {"Cli_MRLotacoes", noAmbiente, 1},
        {"Cli_MRLotacoesAd", noAmbiente + QStringLiteral(" AND Area = 120"), 1},
        {"Cli_MRCargos", noCargo, 1},
        {"Cli_MRCargosAd", noCargo + QStringLiteral(" AND Ativ_Lev = 'Vazar'"), 1},
        {"Cli_MRCargosAtivPI", noCargo + doItem.arg(QStringLiteral("ID_AtivPericInsal")), 1},
        {"Cli_MRRiscos", noAmbiente + QStringLiteral(" AND ID_Levantamento = 0"), 3},
        {"Cli_MRRiscosAd", noRisco + QStringLiteral(" AND Conc_PPRA = 'Acima do nível de ação'"), 1},
        {"Cli_MRPontosAvaliacao", noCargo + QStringLiteral(" AND ID_Levantamento = 0"), 2},
        {"Cli_MRIluminamento", noRisco + QStringLiteral(" AND Descricao = 'Bancada' AND Nivel_Obtido = 300"), 1},
        {"Cli_MRFonGeradoras", noRisco + doItem.arg(QStringLiteral("ID_FonGeradora")), 1},
        {"Cli_MRMeiPropagacao", noRisco + doItem.arg(QStringLiteral("ID_MeiPropagacao")), 1},
        {"Cli_MRViaPenetracao", noRisco + doItem.arg(QStringLiteral("ID_ViaPenetracao")), 1},
        {"Cli_MRPosDanSaude", noRisco + doItem.arg(QStringLiteral("ID_PosDanSaude")), 1},
        {"Cli_MREPI", noRisco + doItem.arg(QStringLiteral("ID_EPI")), 1},
        {"Cli_MREPC", noRisco + doItem.arg(QStringLiteral("ID_EPC")), 1},
        {"Cli_MRMedControle", noAmbiente + QStringLiteral(" AND ID_MedControle = %1").arg(kMedida), 2},
        {"Cli_MRExames", noCargo + QStringLiteral(" AND ID_Exame = %1").arg(kExame), 1},
    };
    QStringList listadas;
    for (const auto& t : tabelas)
        listadas << QString::fromLatin1(t.tabela);
    EXPECT_EQ(listadas, server::fTabelasCopiaMapa());
    for (const int opcao : {0, 2}) {
        SCOPED_TRACE(opcao);
        int novo = 0;
        ASSERT_EQ(copia(kOrigem, opcao, &novo), QString());
        ASSERT_GT(novo, 0);
        for (const auto& t : tabelas) {
            EXPECT_EQ(conta(t.tabela, novo, t.linhas), t.quantas) << t.tabela;
            EXPECT_EQ(conta(t.tabela, novo), t.quantas) << t.tabela;
        }
    }
}

TEST_F(NovoMapa, TheRenewalCarriesWhatTheAddendaInForceLeft)
{
    constexpr int kCargo3 = 963432;
    sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao) VALUES (%1, %2, 'Vazador')")
            .arg(kCargo3)
            .arg(kCliente));
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Cli_MRCargos WHERE ID_Cargo = %1").arg(kCargo3));
        sql(QStringLiteral("DELETE FROM Cli_Cargos WHERE ID_Cargo = %1").arg(kCargo3));
    });
    // Addendum 1, in force, deactivates the third position and the noise of
    // the first, and reactivates the second position (with its noise);
    // addendum 2, still open, deactivates the group's noise.
    sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Descricao, Status, Status_PPRA, Status_PCMSO)"
                       " VALUES (%1, 1, 'Troca do forno', 1, 2, 2), (%1, 2, 'Nova linha', 0, 1, 0)")
            .arg(kOrigem));
    sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status, Opc_Adendo, ID_AdendoSeq)"
                       " VALUES (%1, %2, %3, 0, 1, 1)")
            .arg(kOrigem)
            .arg(kAmbiente1)
            .arg(kCargo3));
    sql(QStringLiteral("UPDATE Cli_MRCargos SET Opc_Adendo = 1, ID_AdendoSeq = 1 WHERE ID_MapRisco = %1 AND ID_Cargo = %2")
            .arg(kOrigem)
            .arg(kCargo2));
    sql(QStringLiteral("UPDATE Cli_MRRiscos SET Opc_Adendo = 1, ID_AdendoSeq = 1 WHERE ID_MapRisco = %1 AND ID_Cargo = %2"
                       " AND ID_Agente = %3")
            .arg(kOrigem)
            .arg(kCargo1)
            .arg(kAgente1));
    sql(QStringLiteral("UPDATE Cli_MRRiscos SET Opc_Adendo = 1, ID_AdendoSeq = 2 WHERE ID_MapRisco = %1 AND ID_Cargo = 0")
            .arg(kOrigem));
    // The first position's exams (Status, Opc_Adendo, the survey that took
    // them up): kept; deactivated by addendum 1; finished and taken up
    // again by addendum 1; finished; deactivated by the open addendum 2.
    constexpr int kExames[] = {963440, 963441, 963442, 963443, 963444};
    const auto semExames = qScopeGuard([kExames] {
        sql(QStringLiteral("DELETE FROM Cli_MRExames WHERE ID_Exame BETWEEN %1 AND %2").arg(kExames[0]).arg(kExames[4]));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto BETWEEN %1 AND %2").arg(kExames[0]).arg(kExames[4]));
    });
    const int estados[][3] = {{0, 0, 0}, {0, 1, 1}, {1, 1, 1}, {1, 0, 0}, {0, 1, 2}};
    for (int i = 0; i < 5; ++i) {
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1, 'Exame %1', 0, 0)")
                .arg(kExames[i]));
        sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Status, Opc_Adendo,"
                           " ID_AdendoSeq) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                .arg(kOrigem)
                .arg(kAmbiente1)
                .arg(kCargo1)
                .arg(kExames[i])
                .arg(estados[i][0])
                .arg(estados[i][1])
                .arg(estados[i][2]));
    }
    int novo = 0;
    ASSERT_EQ(copia(kOrigem, 0, &novo), QString());
    ASSERT_GT(novo, 0);
    EXPECT_EQ(linha(QStringLiteral("SELECT string_agg(ID_Exame::text, ',' ORDER BY ID_Exame) FROM Cli_MRExames"
                                   " WHERE ID_MapRisco = %1")
                        .arg(novo)),
              QStringLiteral("%1,%2,%3").arg(kExames[0]).arg(kExames[2]).arg(kExames[4]));
    EXPECT_EQ(linha(QStringLiteral("SELECT string_agg(ID_Cargo || ':' || Status || ':' || Opc_Adendo, ',' ORDER BY ID_Cargo)"
                                   " FROM Cli_MRCargos WHERE ID_MapRisco = %1")
                        .arg(novo)),
              QStringLiteral("%1:3:0,%2:3:0").arg(kCargo1).arg(kCargo2));
    EXPECT_EQ(linha(QStringLiteral("SELECT string_agg(ID_Cargo || ':' || ID_Agente || ':' || Opc_Adendo, ','"
                                   " ORDER BY ID_Cargo, ID_Agente) FROM Cli_MRRiscos WHERE ID_MapRisco = %1")
                        .arg(novo)),
              QStringLiteral("0:%1:0,%2:%3:0,%4:%1:0").arg(kAgente1).arg(kCargo1).arg(kAgente2).arg(kCargo2));
    // The deactivated noise's point and measure stay behind; the heat's go.
    EXPECT_EQ(conta("Cli_MRPontosAvaliacao", novo), 1);
    EXPECT_EQ(conta("Cli_MRMedControle", novo, QStringLiteral("MR_Nivel = 4")), 0);
}

TEST_F(NovoMapa, ACopyFailingMidwayLeavesNoPartOfTheNewMap)
{
    // The heat active twice (initial survey and addendum 1): both would
    // become the same row of the new map's initial survey.
    sql(QStringLiteral("UPDATE Cli_MRRiscos SET Status = 0 WHERE ID_MapRisco = %1 AND ID_Agente = %2")
            .arg(kOrigem)
            .arg(kAgente2));
    const int mapas = mapasDoCliente();
    const QVariant contador = valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0"
                                                      " AND Campo = 'ID_MapRisco'"));
    int novo = 0;
    EXPECT_TRUE(copia(kOrigem, 0, &novo)
                    .startsWith(QStringLiteral("Não foi possível copiar o mapeamento de riscos ID (%1): um dos seus "
                                               "registros não pôde ser levado ao novo mapeamento")
                                    .arg(kOrigem)))
        << log.texts().join(u'|').toStdString();
    EXPECT_EQ(novo, 0);
    EXPECT_EQ(mapasDoCliente(), mapas);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRAd"), QStringLiteral("ID_MapRisco NOT IN (SELECT ID_MapRisco FROM Cli_MapRiscos)")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cli_RespPPRA"),
                     QStringLiteral("ID_MapRisco NOT IN (SELECT ID_MapRisco FROM Cli_MapRiscos)")),
              0);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRMedControle"), QStringLiteral("ID_MedControle = %1").arg(kMedida)), 3);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_MapRisco'")),
              contador);
}

TEST_F(NovoMapa, TheServerRefusesAStrangeSourceSiteOrKindAndAUserWithoutTheInsertRight)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES (963480, 'Outro', 1, 1, 0)"));
    sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES (%1, 963480, 0, 1)")
            .arg(kOutroCliente));
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kOutroCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = 963480"));
    });
    mapa(963472, kLocal, 1, 0); // open
    const int mapas = mapasDoCliente();
    const struct {
        const char* caso;
        std::function<QString()> chamada;
        const char* trecho;
    } casos[] = {
        {"an open map", [&] { return copia(963472, 0); }, "não é um mapeamento em vigência deste cliente"},
        {"another client's map", [&] { return copia(kOutroCliente, 0); }, "não é um mapeamento em vigência deste cliente"},
        {"a map that does not exist", [&] { return copia(963479, 2); }, "não é um mapeamento em vigência deste cliente"},
        {"another client's site", [&] { return copia(kOrigem, 0, nullptr, kLocal, 963480); }, "não é um mapeamento"},
        {"a site of no client's", [&] { return copia(kOrigem, 0, nullptr, 963499); }, "não pertence a este cliente"},
        {"the empty kind is the client's", [&] { return copia(kOrigem, 1); }, "desconhecida: 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_TRUE(c.chamada().contains(QString::fromUtf8(c.trecho))) << log.texts().join(u'|').toStdString();
    }
    entraComo(963403, "semincluir", 0, 0, 1, 1);
    EXPECT_TRUE(copia(kOrigem, 0).contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_EQ(mapasDoCliente(), mapas);
}

TEST_F(NovoMapa, FromTheSiteListTheUserCopiesLastYearsMapForTheNextPeriod)
{
    const auto kinds = [](TFrmCadCli_MRNovo& d) {
        QString s;
        for (QAbstractButton* b : d.GrpTipoCadastro->buttons())
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    };
    bool dialogo = false;
    bool mapaAberto = false;
    comCliente([&](TFrmCadClientes&, clients::TListasCliente& l) {
        ModalScope modal([&](QDialog* d) {
            if (auto* n = dynamic_cast<TFrmCadCli_MRNovo*>(d)) {
                dialogo = true;
                // Standard documents: no revisions; both lists wait for a kind.
                EXPECT_EQ(kinds(*n), QStringLiteral("1100"));
                EXPECT_FALSE(n->DBLkpCmbLocalLev->isEnabled());
                log.clear();
                n->BtnOk->click();
                EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório informar como deseja iniciar o novo levantamento.")});
                n->GrpTipoCadastro->button(0)->click();
                EXPECT_TRUE(n->DBLkpCmbPPRA->isEnabled());
                EXPECT_TRUE(n->LbLocal_Obrig->isVisible());
                // The client company first, then its establishment.
                EXPECT_EQ(n->CdsLocais->RecordCount(), 2);
                escolhe(n->DBLkpCmbLocalLev, QStringLiteral("Fundição Gama Ltda"));
                n->DBLkpCmbPPRA->showPopup();
                n->DBLkpCmbPPRA->hidePopup();
                EXPECT_EQ(n->DBLkpCmbPPRA->count(), 0) << "the client company has no map in force here";
                escolhe(n->DBLkpCmbLocalLev, QStringLiteral("Unidade Contagem"));
                EXPECT_EQ(n->CdsPPRA->RecordCount(), 1) << "the site change empties the periods";
                escolhe(n->DBLkpCmbPPRA, QStringLiteral("01/03/2025 à 28/02/2026 ID 963470 - Troca do forno"));
                captura(n, "mapa-novo", "01-copiar-ppra-anterior");
                // The source reopened meanwhile on another workstation: the
                // server's refusal shows and the dialog stays open.
                sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status = 0 WHERE ID_MapRisco = %1").arg(kOrigem));
                log.clear();
                log.answer(mbYes);
                n->BtnOk->click();
                EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("não é um mapeamento em vigência")))
                    << log.texts().join(u'|').toStdString();
                EXPECT_TRUE(n->isVisible());
                EXPECT_EQ(Tag(n), 0);
                sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1 WHERE ID_MapRisco = %1").arg(kOrigem));
                log.clear();
                log.answer(mbYes);
                n->BtnOk->click();
                EXPECT_EQ(log.texts().value(0),
                          QStringLiteral("Deseja realmente copiar o PPRA com vigência 01/03/2025 à 28/02/2026 ID 963470 - "
                                         "Troca do forno?"));
                return n->result();
            }
            if (auto* m = dynamic_cast<TFrmCadCli_MapRiscos*>(d)) {
                mapaAberto = true;
                EXPECT_EQ(m->DtpDta_IniPPRA->date(), QDate(2026, 3, 1));
                EXPECT_EQ(m->DtpDta_FinPPRA->date(), QDate(2027, 2, 28));
                EXPECT_EQ(m->LbTituloPPRA->text(), QStringLiteral("Programa de Prevenção de Riscos Ambientais - Renovação"));
                captura(m, "mapa-novo", "02-mapa-copiado");
                return int(mrCancel);
            }
            return int(mrCancel);
        });
        entraMapas(l, kLocal);
        ASSERT_EQ(l.CdsCli_MapRiscos->RecordCount(), 1);
        l.Mapas.BtnIncluir->click();
        EXPECT_TRUE(dialogo);
        EXPECT_TRUE(mapaAberto) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(l.CdsCli_MapRiscos->RecordCount(), 2);
        EXPECT_EQ(l.CdsCli_MapRiscos->FieldByName(QStringLiteral("ID_MapRisco"))->AsInteger(),
                  valorSql(QStringLiteral("SELECT ID_MapRisco FROM Cli_MapRiscos WHERE ID_MROrigem = %1").arg(kOrigem)).toInt());
    });
}

} // namespace
