// How a new risk map starts, without a screen: the kinds the settings offer,
// when the site and period are asked, and what "Confirmar" refuses or asks
// for every kind.

#include "riskmaps/UMRNovoRegras.h"

#include <gtest/gtest.h>

using namespace vemo::riskmaps;

namespace {

TEST(NovoMapaRegras, RevisionsAreOfferedOnlyWithCustomisedDocumentsAndOnlyTheEmptyMapNeedsNoSource)
{
    for (int tipo = 0; tipo < 4; ++tipo) {
        SCOPED_TRACE(tipo);
        EXPECT_TRUE(fTipoNovoMapaHabilitado(tipo, 1));
        EXPECT_EQ(fTipoNovoMapaHabilitado(tipo, 0), tipo < 2);
        EXPECT_EQ(fPedeMapaOrigem(tipo), tipo != 1);
    }
    EXPECT_FALSE(fPedeMapaOrigem(-1)) << "nothing chosen yet: both lists stay disabled";
    EXPECT_EQ(fTiposNovoMapa().size(), 4);
}

TEST(NovoMapaRegras, ConfirmRefusesOrAsksByKindSiteAndPeriod)
{
    const QString periodo = QStringLiteral("01/03/2023 à 29/02/2024 ID 000512");
    const QString ghe = QStringLiteral("Não é possível copiar um PPRA baseado ambiente e cargos para um GHE. ");
    using F = PassoNovoMapa;
    const struct {
        const char* caso;
        int tipo;
        bool local, periodo;
        int tpLevOrigem, tpLevConfig;
        QString recusa;
        F::Foco foco;
        QString pergunta;
        bool servidor;
    } casos[] = {
        {"nothing chosen", -1, true, true, 0, 0,
         QStringLiteral("É obrigatório informar como deseja iniciar o novo levantamento."), F::fcTipo, {}, false},
        {"empty map: no site or period needed", 1, false, false, 0, 1, {}, F::fcNenhum, {}, false},
        {"copy without a site", 0, false, true, 0, 0, QStringLiteral("É obrigatório informar o estabelecimento."),
         F::fcLocal, {}, false},
        {"revision without a period", 2, true, false, 0, 0,
         QStringLiteral("É obrigatório informar o ano do levantamento."), F::fcPeriodo, {}, false},
        {"empty revision without a site", 3, false, false, 1, 1,
         QStringLiteral("É obrigatório informar o estabelecimento."), F::fcLocal, {}, false},
        {"copy", 0, true, true, 0, 0, {}, F::fcNenhum,
         QStringLiteral("Deseja realmente copiar o PPRA com vigência ") + periodo + QStringLiteral("?"), true},
        {"revision with copy", 2, true, true, 1, 1, {}, F::fcNenhum,
         QStringLiteral("Deseja realmente iniciar uma Revisão do PPRA com vigência ") + periodo + QStringLiteral("?"),
         true},
        {"copy of a map by positions into groups", 0, true, true, 0, 1,
         ghe + QStringLiteral("Você deve iniciar um novo levantamento em branco."), F::fcNenhum, {}, false},
        {"revision of a map by positions into groups", 2, true, true, 0, 1,
         ghe + QStringLiteral("Você deve iniciar uma revisão em branco."), F::fcNenhum, {}, false},
        {"a map by groups is copied whatever the settings", 0, true, true, 1, 0, {}, F::fcNenhum,
         QStringLiteral("Deseja realmente copiar o PPRA com vigência ") + periodo + QStringLiteral("?"), true},
        {"the empty revision takes a map by positions into groups", 3, true, true, 0, 1, {}, F::fcNenhum,
         QStringLiteral("Deseja realmente iniciar uma Revisão em Branco do PPRA com vigência ") + periodo
             + QStringLiteral("?"),
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EscolhaNovoMapa e;
        e.iTipo = c.tipo;
        e.bLocal = c.local;
        e.bPeriodo = c.periodo;
        e.sPeriodo = periodo;
        e.tpLevOrigem = c.tpLevOrigem;
        e.tpLevConfig = c.tpLevConfig;
        const PassoNovoMapa p = fPassoNovoMapa(e);
        EXPECT_EQ(p.sRecusa, c.recusa);
        EXPECT_EQ(p.foco, c.foco);
        EXPECT_EQ(p.sPergunta, c.pergunta);
        EXPECT_EQ(p.bServidor, c.servidor);
    }
}

} // namespace
