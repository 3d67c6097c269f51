// The link of a map's environment to its S-1060 event on a real server: the
// environment takes the event as stored (an event of operation 3 deactivates
// the client's environment, any other keeps it active); another
// environment's, another map's or another client's event, an environment
// outside the map and a user without the maps' edit right are refused with
// nothing written.

#include "MapaRiscosTestSupport.h"

#include "riskmaps/UMapaServidor.h"

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kMapa = 963451;
constexpr int kOutroMapa = 963452;
constexpr int kFundicao = 963453;
constexpr int kExpedicao = 963454;
constexpr int kForaDoMapa = 963455;

class VinculoS1060 : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        mapa(kMapa, kLocal, 2, 2);
        mapa(kOutroMapa, kLocal, 1, 0);
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao,"
                           " ID_Estabelecimento, Status) VALUES (%1, %4, 2, 1, 'Fundição', %5, 0),"
                           " (%2, %4, 2, 1, 'Expedição', %5, 0), (%3, %4, 2, 1, 'Pátio', %5, 0)")
                .arg(kFundicao)
                .arg(kExpedicao)
                .arg(kForaDoMapa)
                .arg(kCliente)
                .arg(kLocal));
        for (int mapa : {kMapa, kOutroMapa})
            for (int amb : {kFundicao, kExpedicao})
                sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 0)")
                        .arg(mapa)
                        .arg(amb));
    }

    // A stored 1060 event of the client (tpOperacao, Situacao, Status).
    static void evento(int id, int mapa, int ambiente, int operacao, int cliente = kCliente)
    {
        sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, Situacao, Status,"
                           " ID_Empresa, ID_Cliente, ID_Local, ID_Registro, ID_RegFilho) VALUES"
                           " (%1, 1060, %2, 1, 3, 1, %3, %4, %5, %6)")
                .arg(id)
                .arg(operacao)
                .arg(cliente)
                .arg(kLocal)
                .arg(mapa)
                .arg(ambiente));
    }

    QString vincula(int mapa, int ambiente, int evento)
    {
        log.clear();
        Guard([&] { EXPECT_TRUE(TDMClientesMapasClient(dm.SQLConn).fVinculaS1060(mapa, ambiente, evento)); });
        return log.texts().join(u'|');
    }

    // The client's environment: ID_EvS1060/tpOperacaoS1060/SituacaoS1060/StatusS1060/Status.
    static QString ambiente(int id)
    {
        return valorSql(QStringLiteral("SELECT COALESCE(ID_EvS1060::text, '-') || '/' || COALESCE(tpOperacaoS1060::text,"
                                       " '-') || '/' || COALESCE(SituacaoS1060::text, '-') || '/' ||"
                                       " COALESCE(StatusS1060::text, '-') || '/' || Status FROM Cli_Lotacoes"
                                       " WHERE ID_Lotacao = %1")
                            .arg(id))
            .toString();
    }
};

TEST_F(VinculoS1060, TheEnvironmentTakesTheStoredEventAndOnlyATerminationDeactivatesIt)
{
    evento(9634501, kMapa, kFundicao, 1);
    evento(9634502, kMapa, kFundicao, 3);
    evento(9634503, kMapa, kFundicao, 2);
    EXPECT_EQ(vincula(kMapa, kFundicao, 9634501), QString());
    EXPECT_EQ(ambiente(kFundicao), QStringLiteral("9634501/1/1/3/0"));
    EXPECT_EQ(vincula(kMapa, kFundicao, 9634502), QString());
    EXPECT_EQ(ambiente(kFundicao), QStringLiteral("9634502/3/1/3/1"));
    // A later change (operation 2) makes it active again.
    EXPECT_EQ(vincula(kMapa, kFundicao, 9634503), QString());
    EXPECT_EQ(ambiente(kFundicao), QStringLiteral("9634503/2/1/3/0"));
    EXPECT_EQ(ambiente(kExpedicao), QStringLiteral("-/-/-/-/0"));
}

TEST_F(VinculoS1060, AnotherEnvironmentsMapsOrClientsEventIsRefusedWithNothingWritten)
{
    const int outroCliente = 963456;
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES"
                       " (%1, 'Outra Cliente', 1, 1, 0)")
            .arg(outroCliente));
    const auto fim = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(outroCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(outroCliente));
    });
    evento(9634511, kMapa, kExpedicao, 3);                // another environment's
    evento(9634512, kOutroMapa, kFundicao, 3);            // another map's
    evento(9634513, kMapa, kFundicao, 3, outroCliente);   // another client's
    sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, Situacao, Status, ID_Cliente,"
                       " ID_Registro, ID_RegFilho) VALUES (9634514, 2230, 3, 1, 3, %1, %2, %3)")
            .arg(kCliente)
            .arg(kMapa)
            .arg(kFundicao)); // not a 1060
    for (int ev : {9634511, 9634512, 9634513, 9634514, 9634599}) {
        EXPECT_TRUE(vincula(kMapa, kFundicao, ev).contains(QStringLiteral("não é deste ambiente de trabalho"))) << ev;
        EXPECT_EQ(ambiente(kFundicao), QStringLiteral("-/-/-/-/0")) << ev;
    }
    // An environment the map does not hold.
    evento(9634515, kMapa, kForaDoMapa, 3);
    EXPECT_TRUE(vincula(kMapa, kForaDoMapa, 9634515).contains(QStringLiteral("não pertence ao mapeamento de riscos")));
    EXPECT_EQ(ambiente(kForaDoMapa), QStringLiteral("-/-/-/-/0"));
}

TEST_F(VinculoS1060, AUserWithoutTheMapsEditRightChangesNothing)
{
    evento(9634521, kMapa, kFundicao, 3);
    entraComo(963457, "semalterar", 0, 1, 0, 0);
    EXPECT_FALSE(vincula(kMapa, kFundicao, 9634521).isEmpty());
    EXPECT_EQ(ambiente(kFundicao), QStringLiteral("-/-/-/-/0"));
}

} // namespace
