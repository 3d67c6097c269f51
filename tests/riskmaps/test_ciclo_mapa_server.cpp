// A map's life cycle against a real server: the PCMSO put in force (first and
// renewed) with its survey rows and S-1060 events, and nothing of it when it
// fails midway; the server's refusals (no right, a stale map in force, a
// wrong state, a malformed "G"); the states the map provider lets through; the
// group risks the "G" command hands to the positions, replaced by the next
// finish after a reopen; the reopens; the addenda's include rules; and two
// workstations putting two maps of one site in force, or including an
// addendum, at the same time, or including a responsible while the PCMSO is
// put in force.

#include "support/RecusaDireito.h"
#include "MapaRiscosTestSupport.h"

#include "../server/RawClient.h"

#include "core/UFuncoes.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBEdit.h"
#include "riskmaps/UMapaServidor.h"
#include "riskmaps/UCadCli_MRAdendos.h"
#include "riskmaps/UCadCli_MRCargos.h"
#include "riskmaps/UCadCli_MRLotacoes.h"
#include "riskmaps/UCadCli_MRNovo.h"
#include "riskmaps/UCadCli_MRRealocaFunc.h"
#include "riskmaps/URealocaFuncRegras.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DBCheckBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <thread>

using namespace vemo;
using namespace vemo::test;
using remote::Value;

namespace {

constexpr int kAmbiente1 = 963120;
constexpr int kAmbiente2 = 963121;
constexpr int kCargo1 = 963130;
constexpr int kCargo2 = 963131;
constexpr int kRisco = 961;
constexpr int kAgente1 = 9611;
constexpr int kAgente2 = 9612;
constexpr int kFonte = 9611;
constexpr int kMedida = 9611;
constexpr int kItemLista = 9611; // the propagation path, contact route, effect, PPE and collective protection
constexpr int kMapaA = 963171;
constexpr int kMapaB = 963172;
// The user the suite's session is logged in as on the server.
const int kUsuario = vemo::testing::TestServer::testUserId();

class CicloMapa : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        limpaCatalogo();
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (%1, 'Físico de teste', 1)")
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (%1, %3, 'Ruído de teste'),"
                           " (%2, %3, 'Calor de teste')")
                .arg(kAgente1)
                .arg(kAgente2)
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Fon_Geradoras (ID_FonGeradora, Descricao) VALUES (%1, 'Prensa de teste')")
                .arg(kFonte));
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao) VALUES (%1, 'Enclausurar de teste')")
                .arg(kMedida));
        for (const char* catalogo : {"Mei_Propagacao (ID_MeiPropagacao, Descricao", "Via_Penetracao (ID_ViaPenetracao, Descricao",
                                     "Pos_DanSaude (ID_PosDanSaude, Descricao", "EPI (ID_EPI, Descricao_Abrev",
                                     "EPC (ID_EPC, Descricao_Abrev"})
            sql(QStringLiteral("INSERT INTO %1) VALUES (%2, 'Item de teste')").arg(QString::fromLatin1(catalogo)).arg(kItemLista));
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
        sql(QStringLiteral("DELETE FROM Fon_Geradoras WHERE ID_FonGeradora = %1").arg(kFonte));
        sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle = %1").arg(kMedida));
        for (const char* catalogo : {"Mei_Propagacao WHERE ID_MeiPropagacao", "Via_Penetracao WHERE ID_ViaPenetracao",
                                     "Pos_DanSaude WHERE ID_PosDanSaude", "EPI WHERE ID_EPI", "EPC WHERE ID_EPC"})
            sql(QStringLiteral("DELETE FROM %1 = %2").arg(QString::fromLatin1(catalogo)).arg(kItemLista));
    }

    // A map by groups whose PPRA is in elaboration: the first environment
    // with both positions.
    static void mapaPorGrupo(int id)
    {
        mapa(id, kLocal, 1, 0);
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET tpLevFatRiscos = 1 WHERE ID_MapRisco = %1").arg(id));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, %2)").arg(id).arg(kAmbiente1));
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo) VALUES (%1, %2, %3), (%1, %2, %4)")
                .arg(id)
                .arg(kAmbiente1)
                .arg(kCargo1)
                .arg(kCargo2));
    }

    // The lists that hang on a risk, each with the columns of one row.
    struct ListaRisco {
        const char* tabela;
        const char* colunas;
        QString valores;
    };
    static QList<ListaRisco> listasRisco(int agente)
    {
        const QString item = QString::number(kItemLista);
        return {
            {"Cli_MRRiscosAd", "Conc_PPRA", QStringLiteral("'parecer %1'").arg(agente)},
            {"Cli_MRPontosAvaliacao", "Descricao, Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria",
             QStringLiteral("'Forno', 92, 2, 90, 800")},
            {"Cli_MRIluminamento", "Descricao, Nivel_Obtido, Min_Exigido", QStringLiteral("'Bancada', 300, 500")},
            {"Cli_MRFonGeradoras", "ID_FonGeradora", QString::number(kFonte)},
            {"Cli_MRMeiPropagacao", "ID_MeiPropagacao", item},
            {"Cli_MRViaPenetracao", "ID_ViaPenetracao", item},
            {"Cli_MRPosDanSaude", "ID_PosDanSaude", item},
            {"Cli_MREPI", "ID_EPI, Eficaz", item + QStringLiteral(", 0")},
            {"Cli_MREPC", "ID_EPC, Eficaz", item + QStringLiteral(", 0")},
            {"Cli_MRMedControle", "ID_MedControle, MR_Nivel", QString::number(kMedida) + QStringLiteral(", 4")},
        };
    }

    // A group risk of the first environment (Nivel_Obtido1 nivel) with one
    // row in each of its lists.
    static void riscoDoGrupo(int mapa, int agente, int nivel)
    {
        const QString k = QStringLiteral("%1, %2, 0, %3, 0").arg(mapa).arg(kAmbiente1).arg(agente);
        sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_Risco, tpLevFatRiscos, Orig_Registro, Nivel_Obtido1) VALUES (%1, %2, 1, 1, %3)")
                .arg(k)
                .arg(kRisco)
                .arg(nivel));
        for (const ListaRisco& l : listasRisco(agente))
            sql(QStringLiteral("INSERT INTO %1 (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, %2)"
                               " VALUES (%3, %4)")
                    .arg(QString::fromLatin1(l.tabela), QString::fromLatin1(l.colunas), k, l.valores));
    }

    // The position's own row of the agent (Nivel_Obtido1 nivel).
    static void riscoDoCargo(int mapa, int cargo, int agente, int nivel)
    {
        sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_Risco, Nivel_Obtido1) VALUES (%1, %2, %3, %4, 0, %5, %6)")
                .arg(mapa)
                .arg(kAmbiente1)
                .arg(cargo)
                .arg(agente)
                .arg(kRisco)
                .arg(nivel));
    }

    // The risks of a position: agent:level, by agent.
    static QString riscosDoCargo(int mapa, int cargo)
    {
        return valorSql(QStringLiteral("SELECT string_agg(ID_Agente || ':' || Nivel_Obtido1, ',' ORDER BY ID_Agente)"
                                       " FROM Cli_MRRiscos WHERE ID_MapRisco = %1 AND ID_Cargo = %2")
                            .arg(mapa)
                            .arg(cargo))
            .toString();
    }

    // A map whose PPRA is finished and whose PCMSO is in elaboration, with its
    // initial survey in progress: one environment with two positions, a risk
    // of each and an S-1060 event withheld, another one cancelled.
    static void mapaPronto(int id, int local = kLocal)
    {
        mapa(id, local, 2, 1);
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 3)")
                .arg(id)
                .arg(kAmbiente1));
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) VALUES"
                           " (%1, %2, %3, 3), (%1, %2, %4, 3)")
                .arg(id)
                .arg(kAmbiente1)
                .arg(kCargo1)
                .arg(kCargo2));
        sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_Risco, Status) VALUES (%1, %2, %3, %4, 0, %5, 2)")
                .arg(id)
                .arg(kAmbiente1)
                .arg(kCargo1)
                .arg(kAgente1)
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, Situacao, Status, ID_Cliente, ID_Local,"
                           " ID_Registro) VALUES (%1 * 10, 1060, 1, 0, %2, %3, %1), (%1 * 10 + 1, 1060, 2, 0, %2, %3, %1)")
                .arg(id)
                .arg(kCliente)
                .arg(local));
    }

    // The messages a call raised (empty: none).
    QString chama(const std::function<void()>& fn)
    {
        log.clear();
        Guard(fn);
        return log.texts().join(u'|');
    }

    QString nov(int mapa, int local = kLocal, int modo = 1, int eSocial = 1)
    {
        return chama([&] { EXPECT_TRUE(fExecVigenciaPCMSONov(1, kCliente, mapa, local, eSocial, 0, 1, qint16(modo))); });
    }

    QString ren(int atual, int novo, int modo = 3, const QDate& inicio = QDate(2024, 3, 1),
                const QDate& fim = QDate(2025, 2, 28), const remote::WirePacket& realocacao = {})
    {
        return chama([&] {
            EXPECT_TRUE(fExecVigenciaPCMSORen(1, kCliente, atual, novo, kLocal, 0, 0, 1, 0, 1, inicio.startOfDay(),
                                              fim.startOfDay(), qint16(modo), realocacao));
        });
    }

    // The period of a map's PPRA (and, for a revision, its revision date).
    static void periodo(int mapa, const char* inicio, const char* fim, const char* revisao = nullptr)
    {
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET Dta_IniPPRA = '%2', Dta_FinPPRA = '%3', Tipo_LevPPRA = %4,"
                           " Dta_Revisao = %5 WHERE ID_MapRisco = %1")
                .arg(mapa)
                .arg(QString::fromLatin1(inicio), QString::fromLatin1(fim))
                .arg(revisao ? 2 : 1)
                .arg(revisao ? QStringLiteral("'%1'").arg(QString::fromLatin1(revisao)) : QStringLiteral("NULL")));
    }

    QString reabre(int mapa, int opcao)
    {
        return chama([&] { EXPECT_TRUE(TDMClientesMapasClient(dm.SQLConn).fReabreMapa(mapa, qint16(opcao))); });
    }

    static QVariant vigenteDoLocal() { return valorSql(QStringLiteral("SELECT ID_MapRisco FROM Cli_LotaSub WHERE ID_Lotacao = %1").arg(kLocal)); }

    static QString estados(int mapa)
    {
        return valorSql(QStringLiteral("SELECT Status || '/' || Status_PPRA || '/' || Status_LTCAT || '/' || Status_PCMSO"
                                       " FROM Cli_MapRiscos WHERE ID_MapRisco = %1")
                            .arg(mapa))
            .toString();
    }

    // The states of the map's survey rows: environment, positions, risk, and
    // its S-1060 events (situation 1, then 2).
    static QString levantamento(int mapa)
    {
        const auto junta = [&](const char* sql) {
            return valorSql(QString::fromLatin1(sql).arg(mapa)).toString();
        };
        return junta("SELECT string_agg(Status::text, ',') FROM Cli_MRLotacoes WHERE ID_MapRisco = %1") + u'/'
            + junta("SELECT string_agg(Status::text, ',' ORDER BY ID_Cargo) FROM Cli_MRCargos WHERE ID_MapRisco = %1")
            + u'/' + junta("SELECT string_agg(Status::text, ',') FROM Cli_MRRiscos WHERE ID_MapRisco = %1") + u'/'
            + junta("SELECT string_agg(Status::text, ',' ORDER BY Situacao) FROM eSocial_Eventos"
                    " WHERE ID_Registro = %1 AND codEvento = 1060");
    }

    // A change of a map row applied through the map provider, with the
    // owner data; the refusal, empty when kept.
    QString aplicaMapa(int mapa, const QVariantMap& valores, const QString& comando = {})
    {
        ClientDataSet ds;
        ds.SetRemoteServer(dm.DMClientes);
        ds.SetProviderName(QStringLiteral("DspCli_MapRiscos"));
        ds.FetchParams();
        ds.ParamByName(QStringLiteral("ID_Pessoa")).value = kCliente;
        ds.ParamByName(QStringLiteral("ID_Local")).value = kLocal;
        ds.Open();
        if (!ds.Locate(QStringLiteral("ID_MapRisco"), mapa))
            return QStringLiteral("mapa não encontrado");
        ds.Edit();
        for (auto it = valores.begin(); it != valores.end(); ++it)
            ds.FieldByName(it.key())->SetValue(it.value());
        ds.Post();
        return aplicaComComando({&ds}, comando);
    }

    // Three employees of the client on the first environment of a map: the
    // first two as "Forneiro", the third as "Moldador" (occupation = admission
    // = employee id).
    static constexpr int kFunc1 = 963401;
    static void funcionarios(int mapa)
    {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status) SELECT"
                           " %1 + n, 'Funcionário ' || n, 0, '1234567890' || n, 1, 0 FROM generate_series(0, 2) n")
                .arg(kFunc1));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status,"
                           " Vinculo) SELECT %2, %1 + n, 'Funcionário ' || n, 1, 0, 0 FROM generate_series(0, 2) n")
                .arg(kFunc1)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao) SELECT"
                           " %1 + n, %2, %1 + n, '2020-01-01' FROM generate_series(0, 2) n")
                .arg(kFunc1)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                           " ID_MapRisco, Dta_Inicio, Status) SELECT %1 + n, %1 + n, %2, %3, CASE WHEN n = 2 THEN %5"
                           " ELSE %4 END, %6, '2020-01-01', 0 FROM generate_series(0, 2) n")
                .arg(kFunc1)
                .arg(kLocal)
                .arg(kAmbiente1)
                .arg(kCargo1)
                .arg(kCargo2)
                .arg(mapa));
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = ID_Admissao WHERE ID_Cliente = %1").arg(kCliente));
    }
    static void limpaFuncionarios()
    {
        const QString adm = QStringLiteral("(SELECT ID_Admissao FROM Func_Admissoes WHERE ID_Cliente = %1)").arg(kCliente);
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = NULL WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Func_LotaRiscos WHERE ID_Ocupacao IN (SELECT ID_Ocupacao FROM Func_Lotacoes"
                           " WHERE ID_Admissao IN %1)").arg(adm));
        sql(QStringLiteral("DELETE FROM Func_Lotacoes WHERE ID_Admissao IN %1").arg(adm));
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa BETWEEN %1 AND %2").arg(kFunc1).arg(kFunc1 + 2));
    }
    // The employees' occupations: "employee:environment/position@map S status",
    // by occupation.
    static QString ocupacoes()
    {
        return valorSql(QStringLiteral("SELECT string_agg(FA.ID_Funcionario - %1 || ':' || (FL.ID_Cargo - %2) || '@'"
                                       " || (FL.ID_MapRisco - %3) || ' S' || FL.Status, ',' ORDER BY FA.ID_Funcionario,"
                                       " FL.Dta_Inicio, FL.Status DESC) FROM Func_Lotacoes FL INNER JOIN Func_Admissoes FA"
                                       " ON FA.ID_Admissao = FL.ID_Admissao WHERE FA.ID_Cliente = %4")
                            .arg(kFunc1)
                            .arg(kCargo1)
                            .arg(kMapaA)
                            .arg(kCliente))
            .toString();
    }
    // A reallocation packet: (occupation, environment, position) per employee.
    static remote::WirePacket pacote(const QList<std::tuple<int, int, int>>& linhas)
    {
        QList<riskmaps::FuncionarioRealocacao> lista;
        for (const auto& [ocupacao, ambiente, cargo] : linhas) {
            riskmaps::FuncionarioRealocacao f;
            f.ID_Funcionario = ocupacao;
            f.ID_Admissao = ocupacao;
            f.ID_Ocupacao = ocupacao;
            f.ID_LotacaoNovo = ambiente;
            f.ID_CargoNovo = cargo;
            f.Status = riskmaps::decRealocado;
            lista << f;
        }
        return remote::WirePacket::of(riskmaps::fPacoteRealocacao(lista));
    }
    QString renova(const remote::WirePacket& p)
    {
        return chama([&] {
            EXPECT_TRUE(fExecVigenciaPCMSORen(1, kCliente, kMapaA, kMapaB, kLocal, 0, 0, 1, 0, 1,
                                              QDate(2024, 3, 1).startOfDay(), QDate(2025, 2, 28).startOfDay(), 3, p));
        });
    }
    // The renewal's new map: the first environment keeps only the
    // "Moldador", with a risk of its own.
    static void mapaSemForneiro()
    {
        mapaPronto(kMapaB);
        sql(QStringLiteral("DELETE FROM Cli_MRRiscos WHERE ID_MapRisco = %1").arg(kMapaB));
        sql(QStringLiteral("DELETE FROM Cli_MRCargos WHERE ID_MapRisco = %1 AND ID_Cargo = %2").arg(kMapaB).arg(kCargo1));
        sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_Risco, Status) VALUES (%1, %2, %3, %4, 0, %5, 2)")
                .arg(kMapaB)
                .arg(kAmbiente1)
                .arg(kCargo2)
                .arg(kAgente2)
                .arg(kRisco));
    }
    // The employees the reallocation window lists, by name.
    static QString divergentes(riskmaps::ModoRealocacao modo, int atual, int novo)
    {
        ClientDataSet ds;
        pRetornaDataSetServer(&ds, riskmaps::fSqlFuncionariosDivergentes(modo),
                              {{QStringLiteral("ID_Cliente"), kCliente},
                               {QStringLiteral("ID_MapRiscoAtual"), atual},
                               {QStringLiteral("ID_MapRiscoNovo"), novo}});
        QStringList nomes;
        for (ds.First(); !ds.Eof(); ds.Next())
            nomes << ds.FieldByName(QStringLiteral("Nome_Funcionario"))->AsString();
        return nomes.join(u',');
    }

    // A new addendum row applied through its provider.
    QString incluiAdendo(int mapa, int id)
    {
        ClientDataSet ds;
        ds.SetRemoteServer(dm.DMClientes);
        ds.SetProviderName(QStringLiteral("DspCli_MRAdendos"));
        ds.FetchParams();
        ds.ParamByName(QStringLiteral("ID_MapRisco")).value = mapa;
        ds.Open();
        ds.Append();
        ds.FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(mapa);
        ds.FieldByName(QStringLiteral("ID_Adendo"))->SetAsInteger(id);
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds.FieldByName(QStringLiteral("Status_PPRA"))->SetAsInteger(0);
        ds.FieldByName(QStringLiteral("Status_PCMSO"))->SetAsInteger(0);
        ds.Post();
        return aplicaComComando({&ds}, QString());
    }
};

TEST_F(CicloMapa, ThePCMSOGoesInForceWithItsSurveyAndEventsAndIsRenewedByANewerMap)
{
    mapaPronto(kMapaA);
    EXPECT_EQ(levantamento(kMapaA), QStringLiteral("3/3,3/2/0,0"));
    EXPECT_EQ(nov(kMapaA), QString());
    EXPECT_EQ(estados(kMapaA), QStringLiteral("1/2/0/2"));
    EXPECT_EQ(vigenteDoLocal().toInt(), kMapaA);
    EXPECT_EQ(levantamento(kMapaA), QStringLiteral("0/0,0/0/1,0")) << "rows active, the withheld event released";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Usu_FinPCMSO FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapaA)).toInt(),
              kUsuario);

    // A newer map of the site renews it; the older one keeps its history.
    mapaPronto(kMapaB);
    EXPECT_EQ(ren(kMapaA, kMapaB), QString());
    EXPECT_EQ(vigenteDoLocal().toInt(), kMapaB);
    EXPECT_EQ(estados(kMapaB), QStringLiteral("1/2/0/2"));
    EXPECT_EQ(estados(kMapaA), QStringLiteral("1/2/0/2"));
    EXPECT_EQ(levantamento(kMapaA), QStringLiteral("0/0,0/0/1,0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_MRAnt FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapaB)).toInt(),
              kMapaA);
    // No employee holds an occupation on this server yet: none diverges.
    EXPECT_FALSE(fExecFunc_LotaDivergente(kCliente, kMapaA, kMapaB, 0));
}

// The yearly renewal: the copy gives the new map the period that follows the
// one in force, and the map form sends the new map's start with the previous
// map's end. The server judges the new map's own period.
TEST_F(CicloMapa, ARenewalOfTheFollowingPeriodGoesInForceAndTheNewMapsOwnPeriodIsJudged)
{
    mapaPronto(kMapaA);
    periodo(kMapaA, "2023-03-01", "2024-02-29");
    EXPECT_EQ(nov(kMapaA), QString());
    mapaPronto(kMapaB);
    const QDate inicio(2024, 3, 1), fimAnterior(2024, 2, 29);
    const struct {
        const char* caso;
        const char* inicioMapa;
        const char* fimMapa;
        QDate enviado;
        const char* trecho;
    } recusas[] = {
        {"the new map's own period ends before it starts", "2024-03-01", "2024-02-01", inicio,
         "termina (01/02/2024) antes de começar (01/03/2024)"},
        {"a start other than the map's", "2024-03-01", "2025-02-28", QDate(2024, 2, 1), "começa em 01/03/2024"},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        periodo(kMapaB, r.inicioMapa, r.fimMapa);
        EXPECT_TRUE(ren(kMapaA, kMapaB, 3, r.enviado, fimAnterior).contains(QString::fromUtf8(r.trecho)))
            << log.texts().join(u'|').toStdString();
        EXPECT_EQ(vigenteDoLocal().toInt(), kMapaA);
        EXPECT_EQ(estados(kMapaB), QStringLiteral("0/2/0/1"));
    }
    // Consecutive periods: the end sent (the previous map's) is the day
    // before the start.
    periodo(kMapaB, "2024-03-01", "2025-02-28");
    EXPECT_EQ(ren(kMapaA, kMapaB, 3, inicio, fimAnterior), QString());
    EXPECT_EQ(vigenteDoLocal().toInt(), kMapaB);
    EXPECT_EQ(estados(kMapaB), QStringLiteral("1/2/0/2"));

    // A revision of the map in force is judged on its revision date.
    constexpr int kRevisao = kMapaB + 1;
    mapaPronto(kRevisao);
    periodo(kRevisao, "2024-03-01", "2025-02-28", "2024-09-10");
    EXPECT_TRUE(ren(kMapaB, kRevisao, 3, inicio, inicio).contains(QStringLiteral("começa em 10/09/2024")));
    EXPECT_EQ(ren(kMapaB, kRevisao, 3, QDate(2024, 9, 10), QDate(2024, 9, 10)), QString());
    EXPECT_EQ(vigenteDoLocal().toInt(), kRevisao);
}

TEST_F(CicloMapa, TheServerRefusesAValidityWithoutTheRightOnAStaleMapInForceOrInAWrongState)
{
    mapaPronto(kMapaA);
    mapaPronto(kMapaB);
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PCMSO = 0 WHERE ID_MapRisco = %1").arg(kMapaB));
    const struct {
        const char* caso;
        std::function<QString()> chamada;
        const char* trecho;
    } casos[] = {
        {"PCMSO not in elaboration", [&] { return nov(kMapaB); }, "não está em elaboração"},
        {"the PPRA in elaboration again",
         [&] {
             sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 1, Status_PCMSO = 1 WHERE ID_MapRisco = %1")
                     .arg(kMapaB));
             const QString r = nov(kMapaB);
             sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 2, Status_PCMSO = 0 WHERE ID_MapRisco = %1")
                     .arg(kMapaB));
             return r;
         },
         "PPRA \"Em Andamento\""},
        {"the mode of a company map for a site map", [&] { return nov(kMapaA, kLocal, 0); }, "modo de vigência"},
        {"another site", [&] { return nov(kMapaA, 0, 0); }, "não é do cliente e do estabelecimento"},
        {"the map's eSocial as it was not", [&] { return nov(kMapaA, kLocal, 1, 0); }, "alterado depois de aberto"},
        {"a renewal with no map in force", [&] { return ren(kMapaB - 2, kMapaA); }, "é agora: nenhum"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_TRUE(c.chamada().contains(QString::fromUtf8(c.trecho))) << log.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(estados(kMapaA), QStringLiteral("0/2/0/1"));
    EXPECT_TRUE(vigenteDoLocal().isNull());

    // In force: a second first validity of another map, and a renewal naming
    // a map in force that is no longer the one, are refused.
    EXPECT_EQ(nov(kMapaA), QString());
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PCMSO = 1 WHERE ID_MapRisco = %1").arg(kMapaB));
    EXPECT_TRUE(nov(kMapaB).contains(QStringLiteral("ID (%1) está agora em vigência").arg(kMapaA)));
    EXPECT_TRUE(ren(kMapaA - 5, kMapaB).contains(QStringLiteral("é agora: ID (%1)").arg(kMapaA)));
    EXPECT_EQ(estados(kMapaB), QStringLiteral("0/2/0/1"));

    // Without resource 8 of the maps, nothing.
    sql(QStringLiteral("DELETE FROM Usu_PerfRecursos WHERE ID_Usuario = 963303"));
    sql(QStringLiteral("INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA) VALUES"
                       " (963303, 2, 301, 8, 1), (963303, 2, 301, 2, 0)"));
    entraComo(963303, "semvigencia", 0, 0, 0, 0);
    EXPECT_TRUE(ren(kMapaA, kMapaB).contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_EQ(vigenteDoLocal().toInt(), kMapaA);
}

TEST_F(CicloMapa, AValidityFailingMidwayLeavesNothing)
{
    mapaPronto(kMapaA);
    sql(QStringLiteral("CREATE OR REPLACE FUNCTION teste_recusa_evento() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$ BEGIN RAISE EXCEPTION 'evento recusado pelo teste'; END $$"));
    sql(QStringLiteral("CREATE TRIGGER teste_recusa_evento BEFORE UPDATE ON eSocial_Eventos FOR EACH ROW"
                       " EXECUTE FUNCTION teste_recusa_evento()"));
    const auto fim = qScopeGuard([] { sql(QStringLiteral("DROP TRIGGER IF EXISTS teste_recusa_evento ON eSocial_Eventos")); });
    EXPECT_TRUE(nov(kMapaA).contains(QStringLiteral("evento recusado pelo teste")));
    EXPECT_EQ(estados(kMapaA), QStringLiteral("0/2/0/1"));
    EXPECT_TRUE(vigenteDoLocal().isNull());
    EXPECT_EQ(levantamento(kMapaA), QStringLiteral("3/3,3/2/0,0"));
}

TEST_F(CicloMapa, TheReopensReturnTheStatesAndTheSurveyAndWithholdTheEvents)
{
    mapaPronto(kMapaA);
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET eSocial = 0, Status_LTCAT = 2 WHERE ID_MapRisco = %1").arg(kMapaA));
    // Not in force yet: no PCMSO to reopen.
    EXPECT_TRUE(reabre(kMapaA, 1).contains(QStringLiteral("somente o PCMSO finalizado")));
    EXPECT_EQ(nov(kMapaA, kLocal, 1, 0), QString());

    EXPECT_EQ(reabre(kMapaA, 1), QString());
    EXPECT_EQ(estados(kMapaA), QStringLiteral("0/2/2/1"));
    EXPECT_EQ(levantamento(kMapaA), QStringLiteral("3/3,3/2/1,0")) << "the PCMSO's reopen leaves the events";
    EXPECT_EQ(vigenteDoLocal().toInt(), kMapaA) << "still the site's map";
    // Put in force again, then the whole map reopened.
    EXPECT_EQ(nov(kMapaA, kLocal, 1, 0), QString());
    EXPECT_EQ(reabre(kMapaA, 0), QString());
    EXPECT_EQ(estados(kMapaA), QStringLiteral("0/1/1/1"));
    EXPECT_EQ(levantamento(kMapaA), QStringLiteral("3/3,3/2/0,0")) << "the event withheld again";
    // Its PPRA is in elaboration now: nothing more to reopen.
    EXPECT_TRUE(reabre(kMapaA, 0).contains(QStringLiteral("Não é possível reabrir o mapeamento")));

    // A concluded map that is no longer the one in force does not reopen.
    mapaPronto(kMapaB);
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1, Status_PCMSO = 2 WHERE ID_MapRisco = %1").arg(kMapaB));
    EXPECT_TRUE(reabre(kMapaB, 0).contains(QStringLiteral("Não é possível reabrir o mapeamento")));
    EXPECT_TRUE(reabre(kMapaB, 1).contains(QStringLiteral("somente o PCMSO finalizado do mapeamento em vigência")));
    EXPECT_EQ(estados(kMapaB), QStringLiteral("1/2/0/2"));
}

TEST_F(CicloMapa, TheMapProviderChangesTheStatesOnlyByTheirSteps)
{
    mapa(kMapaA, kLocal, 0, 0);
    const struct {
        const char* caso;
        QVariantMap valores;
        const char* recusa; // null: kept
    } casos[] = {
        {"the map's own Status", {{"Status", 1}}, "muda somente ao colocar o PCMSO em vigência"},
        {"the LTCAT before the PPRA", {{"Status_LTCAT", 1}}, "somente depois de finalizado o PPRA"},
        {"the PPRA straight to finished", {{"Status_PPRA", 2}}, "não pode passar a \"Finalizado\""},
        {"the PPRA started", {{"Status_PPRA", 1}}, nullptr},
        {"the PPRA finished", {{"Status_PPRA", 2}}, nullptr},
        {"the PCMSO started", {{"Status_PCMSO", 1}}, nullptr},
        {"the PCMSO finished by the provider", {{"Status_PCMSO", 2}}, "finalizado ao ser colocado em vigência"},
        {"the PPRA back in elaboration", {{"Status_PPRA", 1}}, "não pode passar a \"Em Andamento\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString r = aplicaMapa(kMapaA, c.valores);
        if (c.recusa)
            EXPECT_TRUE(r.contains(QString::fromUtf8(c.recusa))) << r.toStdString();
        else
            EXPECT_EQ(r, QString());
    }
    EXPECT_EQ(estados(kMapaA), QStringLiteral("0/2/0/1"));

    // Without a commercial contract the PPRA does not start.
    mapa(kMapaB, kLocal, 0, 0);
    sql(QStringLiteral("UPDATE Cli_LotaSub SET ID_Contrato = NULL WHERE ID_Lotacao = %1").arg(kLocal));
    EXPECT_TRUE(aplicaMapa(kMapaB, {{"Status_PPRA", 1}}).contains(QStringLiteral("contrato comercial")));
    EXPECT_EQ(estados(kMapaB), QStringLiteral("0/0/0/0"));
    // The site's record does not change its map in force.
    ClientDataSet lotaSub;
    abreProvedor(lotaSub, dm.DMClientes, QStringLiteral("DspCli_LotaSub"), {kLocal});
    lotaSub.Edit();
    lotaSub.FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(kMapaB);
    lotaSub.FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(QStringLiteral("11222333000343"));
    lotaSub.Post();
    EXPECT_EQ(aplicaComComando({&lotaSub}, QString()), QString());
    EXPECT_TRUE(vigenteDoLocal().isNull());
    // Nor does a client's statement.
    log.clear();
    Guard([] { fExecSQLServer(QStringLiteral("UPDATE Cli_LotaSub SET ID_MapRisco = 1 WHERE ID_Lotacao = %1").arg(kLocal)); });
    EXPECT_FALSE(log.texts().isEmpty());
    EXPECT_TRUE(vigenteDoLocal().isNull());
}

TEST_F(CicloMapa, TheGroupCommandIsReadStrictlyAndHandsTheGroupRisksToThePositions)
{
    mapaPorGrupo(kMapaA);
    // The group's two risks with every list; the second position has the
    // first agent already.
    riscoDoGrupo(kMapaA, kAgente1, 90);
    riscoDoGrupo(kMapaA, kAgente2, 28);
    // The environment's own measure stays with it.
    sql(QStringLiteral("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                       " ID_MedControle, MR_Nivel) VALUES (%1, %2, 0, 0, 0, %3, 2)")
            .arg(kMapaA)
            .arg(kAmbiente1)
            .arg(kMedida));
    riscoDoCargo(kMapaA, kCargo2, kAgente1, 85);

    const QVariantMap finaliza{{"Status_PPRA", 2}};
    const QString g = QStringLiteral("G%1;0;%2;").arg(kMapaA).arg(kUsuario);
    const struct {
        const char* caso;
        QString comando;
        const char* recusa;
    } malformados[] = {
        {"no command", QString(), "deve ser finalizado pelo mapeamento"},
        {"only the letter", QStringLiteral("G"), "não tem a forma"},
        {"another map", QStringLiteral("G%1;0;%2;").arg(kMapaB).arg(kUsuario), "nomeia o mapeamento"},
        {"another user", QStringLiteral("G%1;0;1;").arg(kMapaA), "não é o usuário conectado"},
        {"a value other than 0", QStringLiteral("G%1;1;%2;").arg(kMapaA).arg(kUsuario), "não tem a forma"},
        {"a trailing value", g + QStringLiteral("7;"), "não tem a forma"},
        {"no closing semicolon", g.chopped(1), "não tem a forma"},
    };
    for (const auto& c : malformados) {
        SCOPED_TRACE(c.caso);
        EXPECT_TRUE(aplicaMapa(kMapaA, finaliza, c.comando).contains(QString::fromUtf8(c.recusa)));
    }
    EXPECT_EQ(estados(kMapaA), QStringLiteral("0/1/0/0"));
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"), QStringLiteral("ID_MapRisco = %1").arg(kMapaA)), 3);
    // The command with any other change is refused too.
    EXPECT_TRUE(aplicaMapa(kMapaA, {{"Qtde_FuncLev", 12}}, g).contains(QStringLiteral("acompanha somente")));

    EXPECT_EQ(aplicaMapa(kMapaA, finaliza, g), QString());
    EXPECT_EQ(estados(kMapaA), QStringLiteral("0/2/0/0"));
    const auto deCargo = [&](int cargo, const char* tabela) {
        return linhas(QString::fromLatin1(tabela), QStringLiteral("ID_MapRisco = %1 AND ID_Cargo = %2").arg(kMapaA).arg(cargo));
    };
    EXPECT_EQ(deCargo(kCargo1, "Cli_MRRiscos"), 2);
    EXPECT_EQ(deCargo(kCargo2, "Cli_MRRiscos"), 2) << "its own agent kept, the other one added";
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"), QStringLiteral("ID_Cargo = %1 AND ID_Agente = %2 AND Nivel_Obtido1 = 85")
                                                         .arg(kCargo2)
                                                         .arg(kAgente1)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"),
                     QStringLiteral("ID_MapRisco = %1 AND ID_Cargo <> 0 AND tpLevFatRiscos = 0 AND ID_Usu_Cad = %2")
                         .arg(kMapaA)
                         .arg(kUsuario)),
              3)
        << "the three copies";
    // Every list of a group risk goes with its copies.
    for (const ListaRisco& l : listasRisco(kAgente1)) {
        SCOPED_TRACE(l.tabela);
        EXPECT_EQ(deCargo(kCargo1, l.tabela), 2);
        EXPECT_EQ(deCargo(kCargo2, l.tabela), 1);
    }
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscosAd"), QStringLiteral("ID_Cargo = %1 AND ID_Agente = %2 AND Conc_PPRA = 'parecer %2'")
                                                           .arg(kCargo1)
                                                           .arg(kAgente2)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRPontosAvaliacao"), QStringLiteral("ID_MapRisco = %1").arg(kMapaA)), 5)
        << "the points got ids of their own";
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRMedControle"), QStringLiteral("ID_MapRisco = %1 AND MR_Nivel = 2").arg(kMapaA)), 1);

    // A map by environments and positions takes no command.
    mapa(kMapaB, kLocal, 1, 0);
    EXPECT_TRUE(aplicaMapa(kMapaB, finaliza, QStringLiteral("G%1;0;%2;").arg(kMapaB).arg(kUsuario))
                    .contains(QStringLiteral("grupo homogêneo")));
    EXPECT_EQ(aplicaMapa(kMapaB, finaliza), QString());
}

// After "Reabrir Mapeamento" the group's risks change; the next finish hands
// the positions what the group holds now, the position's own row stays, and
// what the LTCAT and the PCMSO recorded on each copy stays with it.
TEST_F(CicloMapa, AFinishAfterAReopenUpdatesTheGroupCopiesAndKeepsWhatTheOtherProgrammesRecorded)
{
    mapaPorGrupo(kMapaA);
    riscoDoGrupo(kMapaA, kAgente1, 90);
    riscoDoGrupo(kMapaA, kAgente2, 28);
    riscoDoCargo(kMapaA, kCargo2, kAgente1, 85);
    const QVariantMap finaliza{{"Status_PPRA", 2}};
    const QString g = QStringLiteral("G%1;0;%2;").arg(kMapaA).arg(kUsuario);
    ASSERT_EQ(aplicaMapa(kMapaA, finaliza, g), QString());
    EXPECT_EQ(riscosDoCargo(kMapaA, kCargo1), QStringLiteral("%1:90,%2:28").arg(kAgente1).arg(kAgente2));
    EXPECT_EQ(riscosDoCargo(kMapaA, kCargo2), QStringLiteral("%1:85,%2:28").arg(kAgente1).arg(kAgente2));

    // The LTCAT and the PCMSO of the first position's copy of the first
    // agent: its classification, its document ticks, its texts and a health
    // action on its measure.
    const QString copia = QStringLiteral("ID_MapRisco = %1 AND ID_Lotacao = %2 AND ID_Cargo = %3 AND ID_Agente = %4")
                              .arg(kMapaA)
                              .arg(kAmbiente1)
                              .arg(kCargo1)
                              .arg(kAgente1);
    sql(QStringLiteral("UPDATE Cli_MRRiscos SET Insalubre = 1, InsalubrePct = 5, Periculoso = 2, indAposentEsp = 1,"
                       " S2240 = 0, LTCAT = 0, PPP = 0, PCMSO = 0, ASO = 1 WHERE ")
        + copia);
    sql(QStringLiteral("UPDATE Cli_MRRiscosAd SET Conc_LTCAT = 'insalubre grau médio', Rec_PCMSO = 'audiometria'"
                       " WHERE ")
        + copia);
    sql(QStringLiteral("UPDATE Cli_MRMedControle SET SO = 0, Situacao_SO = 1 WHERE MR_Nivel = 4 AND ") + copia);
    const auto daCopia = [&](const QString& tabela, const QString& colunas) {
        return valorSql(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(colunas, tabela) + copia).toString();
    };
    const QString outrosProgramas = QStringLiteral(
        "Insalubre || '/' || InsalubrePct || '/' || Periculoso || '/' || indAposentEsp || '/' || S2240 || '/' || LTCAT"
        " || '/' || PPP || '/' || PCMSO || '/' || ASO");
    ASSERT_EQ(daCopia(QStringLiteral("Cli_MRRiscos"), outrosProgramas), QStringLiteral("1/5/2/1/0/0/0/0/1"));

    ASSERT_EQ(reabre(kMapaA, 0), QString());
    // The first group risk evaluated again with a new opinion and its
    // measure reprogrammed, the second one dropped.
    sql(QStringLiteral("UPDATE Cli_MRRiscosAd SET Conc_PPRA = 'parecer revisto' WHERE ID_MapRisco = %1 AND ID_Cargo = 0"
                       " AND ID_Agente = %2")
            .arg(kMapaA)
            .arg(kAgente1));
    sql(QStringLiteral("UPDATE Cli_MRMedControle SET ST = 0, Situacao_ST = 2 WHERE ID_MapRisco = %1 AND ID_Cargo = 0"
                       " AND ID_Agente = %2")
            .arg(kMapaA)
            .arg(kAgente1));
    sql(QStringLiteral("UPDATE Cli_MRRiscos SET Nivel_Obtido1 = 95 WHERE ID_MapRisco = %1 AND ID_Cargo = 0 AND ID_Agente = %2")
            .arg(kMapaA)
            .arg(kAgente1));
    sql(QStringLiteral("UPDATE Cli_MREPC SET Eficaz = 1 WHERE ID_MapRisco = %1 AND ID_Cargo = 0 AND ID_Agente = %2")
            .arg(kMapaA)
            .arg(kAgente1));
    sql(QStringLiteral("DELETE FROM Cli_MRMedControle WHERE ID_MapRisco = %1 AND ID_Cargo = 0 AND ID_Agente = %2")
            .arg(kMapaA)
            .arg(kAgente2));
    sql(QStringLiteral("DELETE FROM Cli_MRRiscos WHERE ID_MapRisco = %1 AND ID_Cargo = 0 AND ID_Agente = %2")
            .arg(kMapaA)
            .arg(kAgente2));
    ASSERT_EQ(aplicaMapa(kMapaA, finaliza, g), QString());

    EXPECT_EQ(riscosDoCargo(kMapaA, kCargo1), QStringLiteral("%1:95").arg(kAgente1)) << "the copy is the group's now";
    EXPECT_EQ(riscosDoCargo(kMapaA, kCargo2), QStringLiteral("%1:85").arg(kAgente1)) << "its own row stays";
    EXPECT_EQ(linhas(QStringLiteral("Cli_MREPC"),
                     QStringLiteral("ID_MapRisco = %1 AND ID_Cargo = %2 AND Eficaz = 1").arg(kMapaA).arg(kCargo1)),
              1);
    // The copy took the PPRA's part again and kept the LTCAT's and the PCMSO's.
    EXPECT_EQ(daCopia(QStringLiteral("Cli_MRRiscos"), outrosProgramas), QStringLiteral("1/5/2/1/0/0/0/0/1"));
    EXPECT_EQ(daCopia(QStringLiteral("Cli_MRRiscosAd"), QStringLiteral("Conc_PPRA || '|' || Conc_LTCAT || '|' || Rec_PCMSO")),
              QStringLiteral("parecer revisto|insalubre grau médio|audiometria"));
    EXPECT_EQ(daCopia(QStringLiteral("Cli_MRMedControle"),
                      QStringLiteral("ST || '/' || Situacao_ST || '/' || SO || '/' || Situacao_SO")),
              QStringLiteral("0/2/0/1"));
    // The second position's copy of the second agent had nothing else:
    // gone with its group risk, and the first position's too.
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"), QStringLiteral("ID_MapRisco = %1 AND Orig_GHE = 1").arg(kMapaA)), 1);
    // Nothing of the dropped risk's copies is left on the positions.
    for (const ListaRisco& l : listasRisco(kAgente2)) {
        SCOPED_TRACE(l.tabela);
        EXPECT_EQ(linhas(QString::fromLatin1(l.tabela),
                         QStringLiteral("ID_MapRisco = %1 AND ID_Agente = %2").arg(kMapaA).arg(kAgente2)),
                  0);
        EXPECT_EQ(linhas(QString::fromLatin1(l.tabela),
                         QStringLiteral("ID_MapRisco = %1 AND ID_Cargo = %2").arg(kMapaA).arg(kCargo1)),
                  1);
    }
}

TEST_F(CicloMapa, AnAddendumIsIncludedOnlyOnTheMapInForceAfterTheLastOneAndNeverDeleted)
{
    mapaPronto(kMapaA);
    EXPECT_TRUE(incluiAdendo(kMapaA, 1).contains(QStringLiteral("não é o mapeamento em vigência")));
    EXPECT_EQ(nov(kMapaA), QString());
    EXPECT_TRUE(incluiAdendo(kMapaA, 2).contains(QStringLiteral("deve ser o de número 1")));
    EXPECT_EQ(incluiAdendo(kMapaA, 1), QString());
    EXPECT_TRUE(incluiAdendo(kMapaA, 2).contains(QStringLiteral("Existe um adendo em aberto.")));
    sql(QStringLiteral("UPDATE Cli_MRAdendos SET Status = 1, Status_PCMSO = 1 WHERE ID_MapRisco = %1").arg(kMapaA));
    EXPECT_TRUE(incluiAdendo(kMapaA, 2).contains(QStringLiteral("adendo do PCMSO em andamento")));
    sql(QStringLiteral("UPDATE Cli_MRAdendos SET Status = 2, Status_PCMSO = 2 WHERE ID_MapRisco = %1").arg(kMapaA));
    EXPECT_EQ(incluiAdendo(kMapaA, 2), QString());

    ClientDataSet ds;
    abreProvedor(ds, dm.DMClientes, QStringLiteral("DspCli_MRAdendos"), {kMapaA});
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Revisão"));
    ds.Post();
    EXPECT_TRUE(aplicaComComando({&ds}, QString()).contains(QStringLiteral("Somente consulta")));
    ds.CancelUpdates();
    ds.Last();
    ds.Delete();
    EXPECT_TRUE(aplicaComComando({&ds}, QString()).contains(QStringLiteral("consulte o Supervisor")));
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRAdendos"), QStringLiteral("ID_MapRisco = %1").arg(kMapaA)), 2);
}

// --- Two workstations at once ---------------------------------------------------------------

struct Estacao {
    QString host, usuario, senha, sessao;
    quint16 porta = 0;
};

Estacao fEstacao()
{
    vemo::testing::TestServer& s = vemo::testing::TestServer::shared();
    return {s.host(), s.user(), s.password(), s.sessionToken(), quint16(s.port())};
}

// One call of TDMClientes on a session of its own: the refusal, empty when it
// went through.
QString chamaNaEstacao(const Estacao& e, remote::RequestKind tipo, const QString& metodo, const QList<Value>& params)
{
    vemo::testing::RawClient c;
    if (!c.connectPlain(e.host, e.porta))
        return QStringLiteral("sem conexão");
    const auto ola = c.call(vemo::testing::helloRequest(e.usuario, e.senha, e.sessao));
    if (!ola || !ola->ok)
        return QStringLiteral("sessão recusada");
    c.answerTimeoutMs = 30000;
    const auto r = c.call(vemo::testing::callRequest(tipo, QStringLiteral("TDMClientes"), metodo, params));
    if (!r)
        return QStringLiteral("sem resposta");
    if (!r->ok)
        return r->message;
    if (tipo == remote::RequestKind::Provider) {
        const ApplyResult a = remote::decodeApplyResult(r->results.value(0).toBytes());
        return a.errors.isEmpty() ? QString() : a.errors.first().message;
    }
    return QString();
}

// Runs the calls at once while another transaction holds what its statements
// lock (and changed), committing it once the calls had time to reach the
// lock; their refusals, in order.
QStringList enquantoTrancado(const QStringList& transacao, const QList<std::function<QString()>>& chamadas)
{
    QSqlDatabase db = QSqlDatabase::cloneDatabase(vemo::testing::TestServer::shared().database(), QStringLiteral("tranca"));
    QStringList r(chamadas.size());
    {
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("BEGIN")));
        for (const QString& st : transacao)
            EXPECT_TRUE(q.exec(st)) << q.lastError().text().toStdString();
        std::vector<std::thread> linhas;
        for (qsizetype i = 0; i < chamadas.size(); ++i)
            linhas.emplace_back([&r, &chamadas, i] { r[i] = chamadas[i](); });
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        EXPECT_TRUE(q.exec(QStringLiteral("COMMIT")));
        for (std::thread& t : linhas)
            t.join();
        db.close();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("tranca"));
    return r;
}

// Runs both calls at once while the row the statement names is held locked,
// so that both reach the lock before either goes on.
QStringList aoMesmoTempo(const QString& tranca, const std::function<QString()>& a, const std::function<QString()>& b)
{
    return enquantoTrancado({tranca}, {a, b});
}

TEST_F(CicloMapa, TwoWorkstationsPuttingTwoMapsOfOneSiteInForceAtOnce)
{
    mapaPronto(kMapaA);
    mapaPronto(kMapaB);
    const Estacao e = fEstacao();
    const auto vigencia = [&](int mapa) {
        return [e, mapa] {
            return chamaNaEstacao(e, remote::RequestKind::Method, QStringLiteral("fVigenciaPCMSONov"),
                                  {Value::int32(1), Value::int32(kCliente), Value::int32(mapa), Value::int32(kLocal),
                                   Value::int32(1), Value::int32(0), Value::int32(1), Value::int16(1)});
        };
    };
    const QStringList r = aoMesmoTempo(
        QStringLiteral("SELECT 1 FROM Cli_LotaSub WHERE ID_Lotacao = %1 FOR UPDATE").arg(kLocal), vigencia(kMapaA),
        vigencia(kMapaB));
    ASSERT_EQ(r.count(QString()), 1) << r.join(u'|').toStdString();
    const int vencedor = r[0].isEmpty() ? kMapaA : kMapaB;
    const int outro = vencedor == kMapaA ? kMapaB : kMapaA;
    EXPECT_TRUE(r[r[0].isEmpty() ? 1 : 0].contains(QStringLiteral("ID (%1) está agora em vigência").arg(vencedor)));
    EXPECT_EQ(vigenteDoLocal().toInt(), vencedor);
    EXPECT_EQ(estados(vencedor), QStringLiteral("1/2/0/2"));
    EXPECT_EQ(estados(outro), QStringLiteral("0/2/0/1"));
    EXPECT_EQ(levantamento(outro), QStringLiteral("3/3,3/2/0,0"));
}

TEST_F(CicloMapa, TwoWorkstationsIncludingAnAddendumOfOneMapAtOnce)
{
    mapaPronto(kMapaA);
    ASSERT_EQ(nov(kMapaA), QString());
    const Estacao e = fEstacao();
    Delta delta;
    delta.fields = {FieldDef{"ID_MapRisco", FieldType::Integer}, FieldDef{"ID_Adendo", FieldType::SmallInt},
                    FieldDef{"Status", FieldType::SmallInt}, FieldDef{"Status_PPRA", FieldType::SmallInt},
                    FieldDef{"Status_PCMSO", FieldType::SmallInt}};
    delta.fields[0].providerFlags |= pfInKey;
    delta.fields[1].providerFlags |= pfInKey;
    DeltaRow linha;
    linha.state = RowState::Inserted;
    linha.newValues = {kMapaA, 1, 0, 0, 0};
    delta.rows = {linha};
    const auto inclui = [e, delta] {
        return chamaNaEstacao(e, remote::RequestKind::Provider, QStringLiteral("DspCli_MRAdendos.ApplyUpdates"),
                              {Value::delta(delta), Value::int32(0), Value::null()});
    };
    const QStringList r = aoMesmoTempo(
        QStringLiteral("SELECT 1 FROM Cli_MapRiscos WHERE ID_MapRisco = %1 FOR UPDATE").arg(kMapaA), inclui, inclui);
    ASSERT_EQ(r.count(QString()), 1) << r.join(u'|').toStdString();
    EXPECT_TRUE(r.join(u'|').contains(QStringLiteral("Existe um adendo em aberto."))) << r.join(u'|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRAdendos"), QStringLiteral("ID_MapRisco = %1").arg(kMapaA)), 1);
}

// A responsible included while another workstation puts the PCMSO in force:
// the guard waits for the map's row and sees the PCMSO finished.
TEST_F(CicloMapa, AResponsibleIncludedWhileThePCMSOIsFinishedElsewhereIsRefused)
{
    mapaPronto(kMapaA);
    const Estacao e = fEstacao();
    Delta delta;
    delta.fields = {FieldDef{"ID_MapRisco", FieldType::Integer}, FieldDef{"ID_Profissional", FieldType::Integer}};
    delta.fields[0].providerFlags |= pfInKey;
    delta.fields[1].providerFlags |= pfInKey;
    DeltaRow linha;
    linha.state = RowState::Inserted;
    linha.newValues = {kMapaA, kMedico};
    delta.rows = {linha};
    const QStringList r = enquantoTrancado(
        {QStringLiteral("SELECT 1 FROM Cli_MapRiscos WHERE ID_MapRisco = %1 FOR UPDATE").arg(kMapaA),
         QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1, Status_PCMSO = 2 WHERE ID_MapRisco = %1").arg(kMapaA)},
        {[e, delta] {
            return chamaNaEstacao(e, remote::RequestKind::Provider, QStringLiteral("DspCli_RespPCMSO.ApplyUpdates"),
                                  {Value::delta(delta), Value::int32(0), Value::null()});
        }});
    EXPECT_TRUE(r[0].contains(QStringLiteral("Somente consulta"))) << r[0].toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Cli_RespPCMSO"), QStringLiteral("ID_MapRisco = %1").arg(kMapaA)), 0);
}

} // namespace

// --- The renewal's and the addendum's reallocation of employees ------------------------------

TEST_F(CicloMapa, TheRenewalReallocatesTheDivergentEmployeesFromThePeriodsStart)
{
    const auto fim = qScopeGuard([] { limpaFuncionarios(); });
    mapaPronto(kMapaA);
    EXPECT_EQ(nov(kMapaA), QString());
    funcionarios(kMapaA);
    mapaSemForneiro();
    EXPECT_TRUE(fExecFunc_LotaDivergente(kCliente, kMapaA, kMapaB, 0));
    // The two "Forneiro" diverge; the "Moldador" keeps a position of the new map.
    EXPECT_EQ(divergentes(riskmaps::ModoRealocacao::Renovacao, kMapaA, kMapaB),
              QStringLiteral("Funcionário 0,Funcionário 1"));

    // The first goes to "Moldador", the second keeps his occupation (change
    // of function); the "Moldador" goes with the renewal to the new map.
    EXPECT_EQ(renova(pacote({{kFunc1, kAmbiente1, kCargo2}})), QString());
    EXPECT_EQ(vigenteDoLocal().toInt(), kMapaB);
    EXPECT_EQ(ocupacoes(), QStringLiteral("0:0@0 S1,0:1@1 S0,1:0@0 S0,2:1@0 S1,2:1@1 S0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(FR.ID_Agente::text, ',') FROM Func_LotaRiscos FR"
                                      " INNER JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = FR.ID_Ocupacao"
                                      " WHERE FL.ID_Admissao = %1 AND FL.Status = 0")
                           .arg(kFunc1 + 2))
                  .toInt(),
              kAgente2)
        << "the kept position's risk factors from the new map";
    const int nova = valorSql(QStringLiteral("SELECT ID_Ocupacao FROM Func_Lotacoes WHERE ID_Admissao = %1 AND Status = 0")
                                  .arg(kFunc1))
                         .toInt();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_Final FROM Func_Lotacoes WHERE ID_Ocupacao = %1").arg(kFunc1)).toDate(),
              QDate(2024, 2, 29));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_Inicio FROM Func_Lotacoes WHERE ID_Ocupacao = %1").arg(nova)).toDate(),
              QDate(2024, 3, 1));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Ocupacao FROM Func_Admissoes WHERE ID_Admissao = %1").arg(kFunc1)).toInt(),
              nova);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Agente::text, ',') FROM Func_LotaRiscos WHERE ID_Ocupacao = %1")
                           .arg(nova))
                  .toInt(),
              kAgente2)
        << "the new position's risk factors from the new map";
}

// The occupations a renewal starts on the new map take what a new occupation
// on that map takes: the position's descriptive texts, the map's employer
// representative and environmental responsible (heading the occupation's
// list of responsibles); what the position leaves empty comes from the
// occupation left only when it is the same environment and position.
TEST_F(CicloMapa, TheRenewalsOccupationsTakeTheNewMapsDescriptionRepresentativeAndResponsible)
{
    constexpr int kRepresentanteA = 963421;
    constexpr int kRepresentanteB = 963422;
    const auto fim = qScopeGuard([] {
        limpaFuncionarios();
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2)").arg(kRepresentanteA).arg(kRepresentanteB));
    });
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Contato, Status) VALUES"
                       " (%1, 'Rita Representante', 0, 1, 0), (%2, 'Rui Representante', 0, 1, 0)")
            .arg(kRepresentanteA)
            .arg(kRepresentanteB));
    mapaPronto(kMapaA);
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET ID_AcompPPRA = %2, ID_RespAmbPPP = %3 WHERE ID_MapRisco = %1")
            .arg(kMapaA)
            .arg(kRepresentanteA)
            .arg(kTerceiro));
    EXPECT_EQ(nov(kMapaA), QString());
    funcionarios(kMapaA);
    // The occupations on the first map, as their admission left them.
    sql(QStringLiteral("UPDATE Func_Lotacoes SET ID_ReprLegal = %2, ID_RespAmbPPP = %3 WHERE ID_MapRisco = %1")
            .arg(kMapaA)
            .arg(kRepresentanteA)
            .arg(kTerceiro));
    sql(QStringLiteral("INSERT INTO Func_LotaResp (ID_Ocupacao, ID_Responsavel, Nome_Responsavel) SELECT ID_Ocupacao,"
                       " %2, 'Otávio Consultor' FROM Func_Lotacoes WHERE ID_MapRisco = %1")
            .arg(kMapaA)
            .arg(kTerceiro));
    sql(QStringLiteral("INSERT INTO Func_LotacoesAd (ID_Ocupacao, Ativ_Lev, metErg, obsRegAmb) SELECT ID_Ocupacao,"
                       " 'Atividade antiga', 'Método antigo', 'Observação antiga' FROM Func_Lotacoes WHERE ID_MapRisco = %1")
            .arg(kMapaA));
    // The new map: its own representative and responsible, and the
    // "Moldador"'s activity and observation (no ergonomic methodology).
    mapaSemForneiro();
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET ID_AcompPPRA = %2, ID_RespAmbPPP = %3 WHERE ID_MapRisco = %1")
            .arg(kMapaB)
            .arg(kRepresentanteB)
            .arg(kEngenheiro));
    sql(QStringLiteral("INSERT INTO Cli_MRCargosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, Ativ_Lev, metErg, obsRegAmb)"
                       " VALUES (%1, %2, %3, 'Molda peças em areia', '', 'Sem observações')")
            .arg(kMapaB)
            .arg(kAmbiente1)
            .arg(kCargo2));

    // The first "Forneiro" goes to "Moldador"; the "Moldador" goes with the
    // renewal; the second "Forneiro" keeps his occupation on the first map.
    EXPECT_EQ(chama([&] {
                  EXPECT_TRUE(fExecVigenciaPCMSORen(1, kCliente, kMapaA, kMapaB, kLocal, kEngenheiro, 0, 1, 0, 1,
                                                    QDate(2024, 3, 1).startOfDay(), QDate(2025, 2, 28).startOfDay(), 3,
                                                    pacote({{kFunc1, kAmbiente1, kCargo2}})));
              }),
              QString());
    // "representative/responsible/list of responsibles/activity/methodology/observation"
    // of the employee's active occupation.
    const auto ocupacaoAtiva = [](int funcionario) {
        return valorSql(QStringLiteral("SELECT COALESCE(P.Nome, '-') || '/' || COALESCE(R.Nome, '-') || '/'"
                                       " || COALESCE((SELECT string_agg(L.Nome_Responsavel, ',') FROM Func_LotaResp L"
                                       " WHERE L.ID_Ocupacao = FL.ID_Ocupacao), '-') || '/' || COALESCE(A.Ativ_Lev, '-')"
                                       " || '/' || COALESCE(NULLIF(A.metErg, ''), '-') || '/' || COALESCE(A.obsRegAmb, '-')"
                                       " FROM Func_Lotacoes FL LEFT JOIN Pessoas P ON P.ID_Pessoa = FL.ID_ReprLegal"
                                       " LEFT JOIN Pessoas R ON R.ID_Pessoa = FL.ID_RespAmbPPP"
                                       " LEFT JOIN Func_LotacoesAd A ON A.ID_Ocupacao = FL.ID_Ocupacao"
                                       " WHERE FL.ID_Admissao = %1 AND FL.Status = 0")
                            .arg(funcionario))
            .toString();
    };
    EXPECT_EQ(ocupacaoAtiva(kFunc1),
              QStringLiteral("Rui Representante/Eduardo Engenheiro/Eduardo Engenheiro/Molda peças em areia/-/"
                             "Sem observações"))
        << "another position: nothing of the occupation left";
    EXPECT_EQ(ocupacaoAtiva(kFunc1 + 2),
              QStringLiteral("Rui Representante/Eduardo Engenheiro/Eduardo Engenheiro/Molda peças em areia/"
                             "Método antigo/Sem observações"))
        << "the same position: what the new map leaves empty from the occupation left";
    EXPECT_EQ(ocupacaoAtiva(kFunc1 + 1),
              QStringLiteral("Rita Representante/Otávio Consultor/Otávio Consultor/Atividade antiga/Método antigo/"
                             "Observação antiga"))
        << "the occupation kept on the first map is left as it was";
}

TEST_F(CicloMapa, ARenewalFailingInTheReallocationLeavesTheOccupationsAndTheValidity)
{
    const auto fim = qScopeGuard([] { limpaFuncionarios(); });
    mapaPronto(kMapaA);
    EXPECT_EQ(nov(kMapaA), QString());
    funcionarios(kMapaA);
    mapaSemForneiro();
    const QString antes = ocupacoes();
    const QString estadoB = estados(kMapaB);
    const struct {
        const char* caso;
        remote::WirePacket p;
        const char* trecho;
    } casos[] = {
        {"a position the new map does not have", pacote({{kFunc1, kAmbiente1, kCargo1}}), "não é uma ocupação ativa"},
        {"an occupation twice", pacote({{kFunc1, kAmbiente1, kCargo2}, {kFunc1, kAmbiente1, kCargo2}}),
         "mais de uma vez"},
        {"another client's occupation", pacote({{kFunc1 + 50, kAmbiente1, kCargo2}}), "não é deste funcionário"},
        {"the second row refused after the first was written",
         pacote({{kFunc1, kAmbiente1, kCargo2}, {kFunc1 + 1, kAmbiente2, kCargo2}}), "não é uma ocupação ativa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_TRUE(renova(c.p).contains(QString::fromUtf8(c.trecho))) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(ocupacoes(), antes);
        EXPECT_EQ(vigenteDoLocal().toInt(), kMapaA);
        EXPECT_EQ(estados(kMapaB), estadoB);
    }
    // A failure of the database itself midway, after the validity's steps.
    sql(QStringLiteral("CREATE OR REPLACE FUNCTION teste_recusa_ocupacao() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$ BEGIN RAISE EXCEPTION 'ocupação recusada pelo teste'; END $$"));
    sql(QStringLiteral("CREATE TRIGGER teste_recusa_ocupacao BEFORE INSERT ON Func_Lotacoes FOR EACH ROW"
                       " EXECUTE FUNCTION teste_recusa_ocupacao()"));
    {
        const auto gatilho = qScopeGuard([] { sql(QStringLiteral("DROP TRIGGER IF EXISTS teste_recusa_ocupacao ON Func_Lotacoes")); });
        EXPECT_TRUE(renova(pacote({{kFunc1, kAmbiente1, kCargo2}})).contains(QStringLiteral("ocupação recusada pelo teste")));
    }
    EXPECT_EQ(ocupacoes(), antes);
    EXPECT_EQ(vigenteDoLocal().toInt(), kMapaA);
    EXPECT_EQ(estados(kMapaB), estadoB);
    EXPECT_EQ(levantamento(kMapaB).left(1), QStringLiteral("3")) << "the new map's survey still in progress";
}

TEST_F(CicloMapa, AnAddendumGoesThroughItsStatesAndItsPCMSOInForceReallocates)
{
    const auto fim = qScopeGuard([] {
        limpaFuncionarios();
        sql("DELETE FROM CBO_Ocupacoes WHERE ID_CBO IN (963911, 963912)");
    });
    mapaPronto(kMapaA);
    EXPECT_EQ(nov(kMapaA), QString());
    funcionarios(kMapaA);
    EXPECT_EQ(incluiAdendo(kMapaA, 1), QString());
    const auto vigencia = [&](const remote::WirePacket& p) {
        return chama([&] {
            EXPECT_TRUE(fExecVigenciaPCMSOAdendo(1, kCliente, kMapaA, kLocal, 1, 0, 0, 1, 0, 1,
                                                 QDate(2024, 6, 1).startOfDay(), QDate(2025, 2, 28).startOfDay(), p));
        });
    };
    // The states through the addenda's provider, step by step.
    const auto passo = [&](const char* campo, int valor) {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMClientes, QStringLiteral("DspCli_MRAdendos"), {kMapaA});
        ds.Edit();
        ds.FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
        ds.Post();
        return aplicaComComando({&ds}, QString());
    };
    const auto adendo = [] {
        return valorSql(QStringLiteral("SELECT Status || '/' || Status_PPRA || '/' || Status_PCMSO FROM Cli_MRAdendos"
                                       " WHERE ID_MapRisco = %1 AND ID_Adendo = 1")
                            .arg(kMapaA))
            .toString();
    };
    EXPECT_TRUE(passo("Status_PCMSO", 1).contains(QStringLiteral("somente depois de finalizado")));
    EXPECT_TRUE(passo("Status_PPRA", 2).contains(QStringLiteral("não pode passar")));
    EXPECT_TRUE(vigencia({}).contains(QStringLiteral("não está em elaboração")));
    EXPECT_EQ(passo("Status_PPRA", 1), QString());
    EXPECT_EQ(passo("Status_PPRA", 2), QString());
    EXPECT_EQ(passo("Status_PCMSO", 1), QString());
    EXPECT_TRUE(passo("Status_PCMSO", 2).contains(QStringLiteral("ao ser colocado em vigência")));
    EXPECT_TRUE(passo("Status", 1).contains(QStringLiteral("situação do adendo")));
    EXPECT_EQ(adendo(), QStringLiteral("0/2/1"));

    // The addendum deactivates the "Forneiro": its two employees diverge.
    sql(QStringLiteral("UPDATE Cli_MRCargos SET Opc_Adendo = 1, ID_AdendoSeq = 1 WHERE ID_MapRisco = %1 AND ID_Cargo = %2")
            .arg(kMapaA)
            .arg(kCargo1));
    EXPECT_TRUE(fExecFunc_LotaDivergente(kCliente, kMapaA, kMapaA, 1));
    EXPECT_EQ(divergentes(riskmaps::ModoRealocacao::Adendo, kMapaA, kMapaA), QStringLiteral("Funcionário 0,Funcionário 1"));
    // The deactivated position is no place to go.
    EXPECT_TRUE(vigencia(pacote({{kFunc1, kAmbiente1, kCargo1}})).contains(QStringLiteral("não é uma ocupação ativa")));
    EXPECT_EQ(adendo(), QStringLiteral("0/2/1"));
    // The addendum also adds a risk to the "Moldador".
    sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                       " ID_Adendo, ID_AdendoSeq, ID_Risco, Status) VALUES (%1, %2, %3, %4, 1, 1, 1, %5, 2)")
            .arg(kMapaA)
            .arg(kAmbiente1)
            .arg(kCargo2)
            .arg(kAgente2)
            .arg(kRisco));
    // The two positions' occupation data differ; the packet is the window's,
    // which carries the position left's.
    sql("INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup) VALUES (963911, '963911', 'Forneiro S'),"
        " (963912, '963912', 'Moldador S')");
    sql(QStringLiteral("UPDATE Cli_MRCargos SET ID_CBO = 963911, Tipo_Jornada = 2, Jornada_Diaria = 1200, Tipo_Reveza = 1,"
                       " RegRevezaX = 12, RegRevezaY = 36, GFIP = 4, ChkList1EPI = 1, ChkList2EPI = 1, ChkList3EPI = 1,"
                       " ChkList4EPI = 1, ChkList5EPI = 1 WHERE ID_MapRisco = %1 AND ID_Cargo = %2")
            .arg(kMapaA)
            .arg(kCargo1));
    sql(QStringLiteral("UPDATE Cli_MRCargos SET ID_CBO = 963912, Tipo_Jornada = 1, Jornada_Diaria = 800, Tipo_Reveza = 2,"
                       " RegRevezaX = NULL, RegRevezaY = NULL, GFIP = 1, ChkList1EPI = 2, ChkList2EPI = 2, ChkList3EPI = 2,"
                       " ChkList4EPI = 2, ChkList5EPI = 2 WHERE ID_MapRisco = %1 AND ID_Cargo = %2")
            .arg(kMapaA)
            .arg(kCargo2));
    QList<riskmaps::FuncionarioRealocacao> daJanela;
    {
        ClientDataSet ds;
        pRetornaDataSetServer(&ds, riskmaps::fSqlFuncionariosDivergentes(riskmaps::ModoRealocacao::Adendo),
                              {{QStringLiteral("ID_Cliente"), kCliente},
                               {QStringLiteral("ID_MapRiscoAtual"), kMapaA},
                               {QStringLiteral("ID_MapRiscoNovo"), kMapaA}});
        const auto campo = [&](const char* c) { return ds.FieldByName(QString::fromLatin1(c))->Value(); };
        for (ds.First(); !ds.Eof(); ds.Next()) {
            riskmaps::FuncionarioRealocacao f;
            f.ID_Funcionario = campo("ID_Funcionario").toInt();
            f.ID_Ocupacao = campo("ID_Ocupacao").toInt();
            f.ID_Admissao = campo("ID_Admissao").toInt();
            f.ID_LotacaoNovo = kAmbiente1;
            f.ID_CargoNovo = kCargo2;
            f.Status = riskmaps::decRealocado;
            f.ID_CBO = campo("ID_CBO");
            f.Tipo_Jornada = campo("Tipo_Jornada");
            f.RegRevezaX = campo("RegRevezaX");
            f.RegRevezaY = campo("RegRevezaY");
            for (int k = 0; k < 5; ++k)
                f.ChkListEPI[k] = campo(QStringLiteral("ChkList%1EPI").arg(k + 1).toLatin1().constData());
            daJanela << f;
        }
    }
    ASSERT_EQ(daJanela.size(), 2);
    ASSERT_EQ(daJanela[0].ID_CBO.toInt(), 963911) << "the window's list carries the position left's data";
    EXPECT_EQ(vigencia(remote::WirePacket::of(riskmaps::fPacoteRealocacao(daJanela))), QString());
    EXPECT_EQ(adendo(), QStringLiteral("1/2/2"));
    EXPECT_EQ(ocupacoes(), QStringLiteral("0:0@0 S1,0:1@0 S0,1:0@0 S1,1:1@0 S0,2:1@0 S0"));
    // The new occupation is wholly the new position's: CBO, working day,
    // rotation, GFIP and PPE check lists.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(concat_ws('/', FL.ID_CBO, FL.Tipo_Jornada, FL.Jornada_Diaria,"
                                      " COALESCE(FL.Tipo_Reveza::text, '-'), COALESCE(FL.RegRevezaX::text, '-'),"
                                      " COALESCE(FL.RegRevezaY::text, '-'), FL.GFIP, FL.ChkList1EPI, FL.ChkList2EPI,"
                                      " FL.ChkList3EPI, FL.ChkList4EPI, FL.ChkList5EPI), ',' ORDER BY FL.ID_Admissao)"
                                      " FROM Func_Lotacoes FL INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = FL.ID_Admissao"
                                      " WHERE FA.ID_Cliente = %1 AND FL.Status = 0 AND FL.ID_Admissao < %2")
                           .arg(kCliente)
                           .arg(kFunc1 + 2))
                  .toString(),
              QStringLiteral("963912/1/800/2/-/-/1/2/2/2/2/2,963912/1/800/2/-/-/1/2/2/2/2/2"));
    // Its risk reaches the reallocated and the one who stayed, from the
    // addendum's start.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg((FA.ID_Funcionario - %1) || ':' || (FR.ID_Agente - %2) || '@'"
                                      " || FR.Dta_Inicio, ',' ORDER BY FA.ID_Funcionario, FR.ID_Agente)"
                                      " FROM Func_LotaRiscos FR INNER JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = FR.ID_Ocupacao"
                                      " INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = FL.ID_Admissao"
                                      " WHERE FA.ID_Cliente = %3 AND FL.Status = 0 AND FR.Dta_Final IS NULL")
                           .arg(kFunc1)
                           .arg(kAgente1)
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("0:1@2024-06-01,1:1@2024-06-01,2:1@2024-06-01"));
    EXPECT_TRUE(vigencia({}).contains(QStringLiteral("adendo concluído"))) << "once only";
}

// As a user goes: putting the renewal's PCMSO in force from the map form
// opens the reallocation window, which reallocates the two employees whose
// position left the new map; on the renewed map in force an
// addendum is opened from the map's "Adendos" tab, its PPRA started (the
// editor), the survey changed (in the editor's dialogs the addendum takes
// up the "Fundição", then its "Moldador", and deactivates the position),
// finished, its PCMSO started and put in force, the employee of the
// deactivated position sent to the change-of-function exam after its list.
// Screens at 1366x768 (VEMO_CAPTURAS keeps them).
TEST_F(CicloMapa, AsAUserReallocatesOnRenewalAndPutsAnAddendumInForce)
{
    const auto fim = qScopeGuard([] { limpaFuncionarios(); });
    mapaPronto(kMapaA);
    EXPECT_EQ(nov(kMapaA), QString());
    funcionarios(kMapaA);
    mapaSemForneiro();

    // The renewal's PCMSO with what its validity asks (the documents "Não
    // Gerar"); its period follows the one of the map in force.
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Dta_IniPPRA = '2023-03-01', Dta_FinPPRA = '2024-02-29'"
                       " WHERE ID_MapRisco = %1")
            .arg(kMapaA));
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Dta_IniPPRA = '2024-03-01', Dta_FinPPRA = '2025-02-28',"
                       " Dta_IniPCMSO = '2024-03-01', ID_PrestPCMSO = 1, eSocial = 1 WHERE ID_MapRisco = %1")
            .arg(kMapaB));
    sql(QStringLiteral("UPDATE Cli_MRAd SET UpLoad_PCMSOBase = 1, UpLoad_PCMSOAnexoI = 1, UpLoad_PCMSOAnexoII = 1,"
                       " UpLoad_PCMSOAnexoIII = 1 WHERE ID_MapRisco = %1")
            .arg(kMapaB));
    sql(QStringLiteral("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional) VALUES (%1, %2)").arg(kMapaB).arg(kMedico));
    bool renovacaoVista = false;
    comCliente([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraMapas(l, kLocal);
        ASSERT_TRUE(l.CdsCli_MapRiscos->Locate(QStringLiteral("ID_MapRisco"), kMapaB));
        comMapa(l.Mapas.BtnEditar, [&](TFrmCadCli_MapRiscos& m) {
            m.PgcMap_Riscos->setCurrentWidget(m.TbsPCMSO);
            ASSERT_TRUE(m.BtnVigenciaPCMSO->isEnabled());
            ModalScope modal([&](QDialog* d) {
                auto* f = dynamic_cast<TFrmCadCli_MRRealocaFunc*>(d);
                if (!f)
                    return int(mrCancel);
                renovacaoVista = log.texts().contains(QStringLiteral("Existem funcionários com ocupação divergente. Para "
                                                                     "prosseguir é obrigatória a realocação dos mesmos."));
                f->resize(1366, 768);
                f->show();
                EXPECT_EQ(f->CdsFuncionarios->RecordCount(), 2);
                EXPECT_TRUE(f->LbFuncionarios->text().endsWith(QStringLiteral("FUNCIONÁRIO 0")));
                // Both to the "Moldador" of the same environment.
                f->DBGridFuncionarios->SelectAll();
                f->RbRequerMFNao->setChecked(true);
                EXPECT_EQ(f->BtnConfirmarRealocacao->text(), QStringLiteral("Confirmar Não Requer Mudança de Função"));
                log.clear();
                f->BtnConfirmarRealocacao->click();
                EXPECT_EQ(log.texts().value(0),
                          QStringLiteral("É obrigatório o preenchimento do ambiente de trabalho da nova ocupação."));
                f->CmbAmbiente->setCurrentIndex(f->CmbAmbiente->findText(QStringLiteral("Fundição")));
                f->CmbCargo->setCurrentIndex(f->CmbCargo->findText(QStringLiteral("Moldador")));
                log.answer(mbYes);
                f->BtnConfirmarRealocacao->click();
                EXPECT_TRUE(log.texts().contains(QStringLiteral("Confirma que não requer mudança de funcção e a "
                                                                "realocação dos 2 funcionários ?")));
                captura(f, "realocacao", "01_decisoes");
                log.answer(mbYes);
                f->BtnVigencia->click();
                EXPECT_EQ(f->result(), int(mrOk)) << log.texts().join(u'|').toStdString();
                f->hide();
                return f->result();
            });
            log.clear();
            log.answer(mbYes);
            m.BtnVigenciaPCMSO->click();
            EXPECT_FALSE(m.BtnVigenciaPCMSO->isEnabled()) << log.texts().join(u'|').toStdString();
        });
    });
    EXPECT_TRUE(renovacaoVista);
    EXPECT_EQ(vigenteDoLocal().toInt(), kMapaB);
    // The "Moldador", whose position the new map keeps, goes with it.
    EXPECT_EQ(ocupacoes(), QStringLiteral("0:0@0 S1,0:1@1 S0,1:0@0 S1,1:1@1 S0,2:1@0 S1,2:1@1 S0"));
    // Every occupation leaves the old map on its last day and starts on the
    // new one on its first.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(DISTINCT FL.ID_MapRisco || ':' || COALESCE(FL.Dta_Final,"
                                      " FL.Dta_Inicio)::text, ',') FROM Func_Lotacoes FL INNER JOIN Func_Admissoes FA"
                                      " ON FA.ID_Admissao = FL.ID_Admissao WHERE FA.ID_Cliente = %1")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("%1:2024-02-29,%2:2024-03-01").arg(kMapaA).arg(kMapaB));

    // The addendum of the renewed map; its documents are not produced here.
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Dta_IniPPRA = '2024-03-01', Dta_FinPPRA = '2025-02-28',"
                       " Dta_IniPCMSO = '2024-03-01', Dta_FinPCMSO = '2025-02-28', eSocial = 1 WHERE ID_MapRisco = %1")
            .arg(kMapaB));
    EXPECT_EQ(incluiAdendo(kMapaB, 1), QString());
    bool adendoVisto = false, realocacaoVista = false, listaVista = false;
    int editores = 0;
    comCliente([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraMapas(l, kLocal);
        ASSERT_TRUE(l.CdsCli_MapRiscos->Locate(QStringLiteral("ID_MapRisco"), kMapaB));
        comMapa(l.Mapas.BtnEditar, [&](TFrmCadCli_MapRiscos& m) {
            m.PgcMap_Riscos->setCurrentWidget(m.TbsAdendos);
            ASSERT_TRUE(m.CdsCli_MRAdendos->Active());
            ModalScope modal([&](QDialog* d) {
                if (auto* e = dynamic_cast<TFrmCadCli_MRPPRA*>(d)) {
                    ++editores;
                    // The addendum's survey, in the editor's dialogs: the
                    // "Fundição" taken up by the addendum, then its
                    // "Moldador" taken up and deactivated.
                    if (editores == 1) {
                        const auto levaAoAdendo = [](QComboBox* c) {
                            EXPECT_TRUE(c->isEnabled());
                            EXPECT_EQ(c->itemText(1), QStringLiteral("Adendo 01"));
                            if (!c->isEnabled())
                                return;
                            c->setCurrentIndex(1);
                            Q_EMIT c->activated(1);
                        };
                        bool ambienteVisto = false, cargoVisto = false;
                        ModalScope dialogos([&](QDialog* dd) {
                            if (auto* a = dynamic_cast<TFrmCadCli_MRLotacoes*>(dd)) {
                                ambienteVisto = true;
                                levaAoAdendo(a->CmbLevantamento);
                                a->BtnOk->click();
                                return a->result();
                            }
                            auto* c = dynamic_cast<TFrmCadCli_MRCargos*>(dd);
                            if (!c)
                                return int(mrCancel);
                            cargoVisto = true;
                            levaAoAdendo(c->CmbLevantamento);
                            EXPECT_TRUE(c->DBCkbOpc_Adendo->isVisibleTo(c));
                            EXPECT_TRUE(c->DBCkbOpc_Adendo->isEnabled());
                            EXPECT_EQ(c->DBCkbOpc_Adendo->text(), QStringLiteral("Desativar"));
                            c->DBCkbOpc_Adendo->click();
                            EXPECT_TRUE(c->DBCkbOpc_Adendo->isChecked());
                            c->resize(1366, 768);
                            captura(c, "realocacao", "02_adendo_desativa_cargo");
                            c->BtnOk->click();
                            return c->result();
                        });
                        e->BtnEdAmbiente->click();
                        EXPECT_TRUE(e->CdsCli_MRCargos->Locate(QStringLiteral("ID_Cargo"), kCargo2));
                        e->BtnEdCargo->click();
                        EXPECT_TRUE(ambienteVisto && cargoVisto);
                        EXPECT_EQ(valorSql(QStringLiteral("SELECT Opc_Adendo || '/' || ID_AdendoSeq FROM Cli_MRCargos"
                                                          " WHERE ID_MapRisco = %1 AND ID_Cargo = %2")
                                               .arg(kMapaB)
                                               .arg(kCargo2))
                                      .toString(),
                                  QStringLiteral("1/1"))
                            << log.texts().join(u'|').toStdString();
                    }
                    return int(mrOk);
                }
                if (auto* p = dynamic_cast<ReportPreview*>(d)) {
                    listaVista = p->windowTitle().contains(QStringLiteral("Convocação de Funcionários"));
                    return int(mrOk);
                }
                if (auto* r = dynamic_cast<TFrmCadCli_MRRealocaFunc*>(d)) {
                    realocacaoVista = log.texts().contains(QStringLiteral("Existem funcionários com lotação divergente. "
                                                                          "Nesse caso, é obrigatório a realocação dos "
                                                                          "mesmos."));
                    r->resize(1366, 768);
                    EXPECT_EQ(r->CdsFuncionarios->RecordCount(), 3) << "every employee of the renewed map's position";
                    r->DBGridFuncionarios->SelectAll();
                    r->RbRequerMFSim->setChecked(true);
                    log.answer(mbYes);
                    r->BtnConfirmarRealocacao->click();
                    log.clear();
                    r->BtnVigencia->click();
                    EXPECT_TRUE(log.texts().value(0).startsWith(QStringLiteral("Existe(m) funcionário(s) que requer")));
                    r->BtnListagemMF->click();
                    EXPECT_TRUE(r->ListaImpressa());
                    captura(r, "realocacao", "03_adendo_mudanca_funcao");
                    log.answer(mbYes);
                    r->BtnVigencia->click();
                    return r->result();
                }
                auto* a = dynamic_cast<TFrmCadCli_MRAdendos*>(d);
                if (!a)
                    return int(mrCancel);
                adendoVisto = true;
                a->resize(1366, 768);
                EXPECT_EQ(a->EdAdendo->text(), QStringLiteral("Adendo 01"));
                EXPECT_EQ(a->DBEdDescricao->maxLength(), 50);
                EXPECT_EQ(a->DBEdDescricao->placeholderText(), QStringLiteral("Até 50 caracteres"));
                EXPECT_FALSE(a->BtnFinalizarPPRA->isEnabled());
                log.answer(mbYes);
                a->BtnElaborarPPRA->click();
                EXPECT_EQ(editores, 1) << log.texts().join(u'|').toStdString();
                EXPECT_TRUE(a->BtnFinalizarPPRA->isEnabled());
                for (auto& doc : a->Documentos) {
                    if (doc.Doc.iParte == 0)
                        doc.NaoGerar->click();
                }
                ClientDataSet* ds = a->CdsCli_MRAdendos;
                ds->Edit();
                ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Nova linha de moldagem"));
                ds->FieldByName(QStringLiteral("Dta_LevPPRA"))->SetValue(QDate(2024, 5, 20));
                ds->FieldByName(QStringLiteral("Dta_ElabPPRA"))->SetValue(QDate(2024, 6, 1));
                ds->FieldByName(QStringLiteral("Qtde_FuncLevM"))->SetAsInteger(3);
                QTest::keyClicks(a->DBEdQtde_FuncLevT, QStringLiteral("2"));
                EXPECT_EQ(a->DBEdQtde_FuncLev->text(), QStringLiteral("5"));
                ds->FieldByName(QStringLiteral("ID_AcompPPRA"))->SetAsInteger(kTerceiro);
                ds->FieldByName(QStringLiteral("ID_ProfPPRA"))->SetAsInteger(kEngenheiro);
                captura(a, "realocacao", "02_adendo_ppra");
                log.clear();
                log.answer(mbYes);
                a->BtnFinalizarPPRA->click();
                EXPECT_EQ(a->BtnElaborarPPRA->text(), QStringLiteral("Consultar Adendo")) << log.texts().join(u'|').toStdString();
                EXPECT_EQ(a->DBEdQtde_FuncLev->text(), QStringLiteral("5"));
                a->PgcAdendos->setCurrentWidget(a->TbsPCMSO);
                log.answer(mbYes);
                a->BtnElaborarPCMSO->click();
                EXPECT_EQ(editores, 2);
                for (auto& doc : a->Documentos) {
                    if (doc.Doc.iParte == 1 && doc.Doc.bVisivel)
                        doc.NaoGerar->click();
                }
                ds->Edit();
                ds->FieldByName(QStringLiteral("Dta_ElabPCMSO"))->SetValue(QDate(2024, 6, 10));
                ds->FieldByName(QStringLiteral("ID_ProfPCMSO"))->SetAsInteger(kMedico);
                EXPECT_TRUE(a->BtnVigenciaPCMSO->isEnabled());
                log.clear();
                log.answer(mbYes);
                a->BtnVigenciaPCMSO->click();
                EXPECT_FALSE(a->BtnVigenciaPCMSO->isEnabled());
                a->BtnOk->click();
                return a->result();
            });
            m.BtnEdAdendo->click();
        });
    });
    EXPECT_TRUE(adendoVisto);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Qtde_FuncLev FROM Cli_MRAdendos WHERE ID_MapRisco = %1 AND ID_Adendo = 1")
                           .arg(kMapaB))
                  .toInt(),
              5);
    EXPECT_TRUE(realocacaoVista);
    EXPECT_TRUE(listaVista);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || '/' || Status_PPRA || '/' || Status_PCMSO || '/' || Descricao"
                                      " FROM Cli_MRAdendos WHERE ID_MapRisco = %1 AND ID_Adendo = 1")
                           .arg(kMapaB))
                  .toString(),
              QStringLiteral("1/2/2/Nova linha de moldagem"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT UpLoad_PPRABase || UpLoad_PCMSOAnexoIII FROM Cli_MRAdendosAd"
                                      " WHERE ID_MapRisco = %1").arg(kMapaB))
                  .toString(),
              QStringLiteral("11"));
    // The change of function keeps their occupations.
    EXPECT_EQ(ocupacoes(), QStringLiteral("0:0@0 S1,0:1@1 S0,1:0@0 S1,1:1@1 S0,2:1@0 S1,2:1@1 S0"));

    // The next renewal, from the site's list: a copy of the map in force
    // whose addendum deactivated the "Moldador" (and with it its risk).
    bool novoVisto = false;
    comCliente([&](TFrmCadClientes&, clients::TListasCliente& l) {
        ModalScope modal([&](QDialog* d) {
            if (auto* n = dynamic_cast<TFrmCadCli_MRNovo*>(d)) {
                novoVisto = true;
                n->GrpTipoCadastro->button(0)->click();
                escolhe(n->DBLkpCmbLocalLev, QStringLiteral("Unidade Contagem"));
                n->DBLkpCmbPPRA->showPopup();
                n->DBLkpCmbPPRA->hidePopup();
                const int i = n->DBLkpCmbPPRA->findText(QStringLiteral("ID %1").arg(kMapaB), Qt::MatchContains);
                EXPECT_GE(i, 0);
                n->DBLkpCmbPPRA->setCurrentIndex(i);
                Q_EMIT static_cast<QComboBox*>(n->DBLkpCmbPPRA)->activated(i);
                log.clear();
                log.answer(mbYes);
                n->BtnOk->click();
                return n->result();
            }
            return int(mrCancel);
        });
        entraMapas(l, kLocal);
        l.Mapas.BtnIncluir->click();
    });
    EXPECT_TRUE(novoVisto);
    const int novo = valorSql(QStringLiteral("SELECT ID_MapRisco FROM Cli_MapRiscos WHERE ID_MROrigem = %1").arg(kMapaB)).toInt();
    ASSERT_GT(novo, 0) << log.texts().join(u'|').toStdString();
    // The environment comes; the position and the risk the addendum took
    // away do not come back.
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRLotacoes"), QStringLiteral("ID_MapRisco = %1 AND ID_Lotacao = %2").arg(novo).arg(kAmbiente1)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRCargos"), QStringLiteral("ID_MapRisco = %1 AND ID_Cargo = %2").arg(novo).arg(kCargo2)), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"), QStringLiteral("ID_MapRisco = %1 AND ID_Agente = %2").arg(novo).arg(kAgente2)), 0);
}
