// The decisions of a map's environment and position editors and of the PPE
// check lists, without a screen or a server: the exposure code's items both
// ways, the working time as shown, what may change, the survey combo and its
// changes, the "Desativar" box, the check lists' buttons and the building
// lookups' statements.

#include "riskmaps/UMRLotacoesRegras.h"
#include "riskmaps/UMRPPRARegras.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::riskmaps;

TEST(MRLotacoesRegras, TheExposureCodeShowsItsItemAndEachItemStoresItsCode)
{
    ASSERT_EQ(fItensGFIP().size(), 12);
    EXPECT_TRUE(fItensGFIP().at(5).startsWith(QStringLiteral("04 - ")));
    EXPECT_TRUE(fItensGFIP().at(7).startsWith(QStringLiteral("05 - ")));
    EXPECT_EQ(fItensGFIP().at(11), QStringLiteral("99 - Não Aplicável."));
    // Stored code -> item shown.
    const struct {
        int gfip, item;
    } mostra[] = {{0, 1}, {1, 2}, {4, 5}, {5, 7}, {8, 10}, {99, 11}, {9, 11}, {-1, 11}};
    for (const auto& c : mostra)
        EXPECT_EQ(fItemGFIP(c.gfip), c.item) << c.gfip;
    // Item chosen -> code stored; the two headings store 99.
    const int codigos[] = {99, 0, 1, 2, 3, 4, 99, 5, 6, 7, 8, 99};
    for (int item = 0; item < 12; ++item)
        EXPECT_EQ(fGFIPDoItem(item), codigos[item]) << item;
    // Every code goes back to the item that stores it.
    for (int gfip : {0, 1, 2, 3, 4, 5, 6, 7, 8, 99})
        EXPECT_EQ(fGFIPDoItem(fItemGFIP(gfip)), gfip) << gfip;
}

TEST(MRLotacoesRegras, TheWorkingTimeShowsInHoursOrAsANumber)
{
    const struct {
        QVariant valor;
        bool horas;
        const char* mostra;
        const char* edita;
    } casos[] = {
        {800, true, "08:00", "0800"},   {1200, true, "12:00", "1200"}, {3600, true, "36:00", "3600"},
        {45, true, "00:45", "0045"},    {0, true, "00:00", "0000"},    {12, false, "12", "12"},
        {36, false, "36", "36"},        {QVariant(), true, "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(fTextoJornada(c.valor, c.horas), QString::fromLatin1(c.mostra)) << c.valor.toString().toStdString();
        EXPECT_EQ(fEdicaoJornada(c.valor, c.horas), QString::fromLatin1(c.edita)) << c.valor.toString().toStdString();
    }
    // The unit label: daily time always hh:mm; shifts by their unit.
    EXPECT_EQ(fUnidadeJornada(0, 2), QStringLiteral("hh:mm"));
    EXPECT_EQ(fUnidadeJornada(1, 0), QStringLiteral("hh:mm"));
    EXPECT_EQ(fUnidadeJornada(1, 1), QStringLiteral("Dias"));
    EXPECT_EQ(fUnidadeJornada(1, 2), QStringLiteral("Meses"));
    EXPECT_EQ(fItensReveza(), (QStringList{QStringLiteral("Horas"), QStringLiteral("Dias"), QStringLiteral("Meses")}));
}

TEST(MRLotacoesRegras, WhatMayChangeFollowsTheRowTheModeAndTheSurvey)
{
    struct Caso {
        LinhaEditor l;
        bool editavel, gfip;
    };
    // {mode, editable mark, current survey, Status, ID_AdendoSeq}
    const Caso casos[] = {
        {{kModoPPRA, 2, 0, 3, 0}, true, true},
        {{kModoPPRA, 2, 0, 2, 0}, false, false},         // deactivated: read only
        {{kModoPPRA, 0, 0, 3, 0}, false, false},         // the PPRA finished
        {{kModoAdendoPPRA, 2, 2, 0, 2}, true, true},
        {{kModoAdendoPPRA, 2, 2, 0, 0}, false, false},   // not taken up by the addendum
        {{kModoPCMSO, 2, 0, 3, 0}, false, false},
        {{kModoLTCAT, 2, 0, 0, 0}, false, true},         // the LTCAT changes only the code
        {{kModoLTCAT, 0, 0, 0, 0}, false, false},
        {{kModoLTCAT, 2, 0, 2, 0}, false, true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(fEditavelLinha(c.l), c.editavel) << c.l.iModo << "/" << c.l.Status << "/" << c.l.ID_AdendoSeq;
        EXPECT_EQ(fGFIPEditavel(c.l), c.gfip) << c.l.iModo << "/" << c.l.Status << "/" << c.l.ID_AdendoSeq;
    }
}

TEST(MRLotacoesRegras, TheSurveyComboIsOfferedInTheOpenPPRAAddendumOnly)
{
    EXPECT_TRUE(fCmbLevantamentoAmbiente(kModoAdendoPPRA, 2));
    EXPECT_FALSE(fCmbLevantamentoAmbiente(kModoAdendoPPRA, 0));
    EXPECT_FALSE(fCmbLevantamentoAmbiente(kModoPPRA, 2));
    EXPECT_FALSE(fCmbLevantamentoAmbiente(kModoAdendoPCMSO, 2));
    // A position's: its environment taken up by the survey and not
    // deactivated by it. {mode, mark, survey, env AdendoSeq, env Opc, env Status}
    const struct {
        int modo, marca, lev, seq, opc, status;
        bool oferece;
    } casos[] = {
        {kModoAdendoPPRA, 2, 2, 2, 0, 0, true},
        {kModoAdendoPPRA, 2, 2, 0, 0, 0, false},
        {kModoAdendoPPRA, 2, 2, 2, 1, 0, false}, // the environment being deactivated
        {kModoAdendoPPRA, 2, 2, 2, 1, 2, true},  // a deactivated one being reactivated
        {kModoAdendoPPRA, 2, 2, 2, 2, 0, false},
        {kModoPPRA, 2, 0, 0, 0, 0, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fCmbLevantamentoCargo(c.modo, c.marca, c.lev, c.seq, c.opc, c.status), c.oferece)
            << c.seq << "/" << c.opc << "/" << c.status;

    // Item 0 gives the row back to its survey; any other takes it up,
    // marking a deactivated one to be reactivated.
    MudancaLevantamento m = fMudaLevantamento(0, 0, 2, 2);
    EXPECT_EQ(m.ID_AdendoSeq, 0);
    EXPECT_TRUE(m.bMudaOpc);
    EXPECT_EQ(m.Opc_Adendo, 0);
    m = fMudaLevantamento(1, 0, 2, 2);
    EXPECT_EQ(m.ID_AdendoSeq, 2);
    EXPECT_TRUE(m.bMudaOpc);
    EXPECT_EQ(m.Opc_Adendo, 1);
    m = fMudaLevantamento(1, 0, 2, 0);
    EXPECT_EQ(m.ID_AdendoSeq, 2);
    EXPECT_FALSE(m.bMudaOpc);
}

TEST(MRLotacoesRegras, DesativarIsBoundToStatusWhileAnS1060EventExistsInThePPRA)
{
    struct Caso {
        EstadoDesativar e;
        const char* campo;
        const char* marcado;
        const char* desmarcado;
        const char* texto;
        bool habilitado, visivel;
    };
    // {mode, mark, event, Status, combo enabled, item}
    const Caso casos[] = {
        {{kModoPPRA, 2, true, 0, false, 0}, "Status", "2", "3", "Desativar", true, true},
        {{kModoPPRA, 0, true, 0, false, 0}, "Status", "2", "3", "Desativar", false, true},
        {{kModoPPRA, 2, true, 2, false, 0}, "Status", "2", "3", "Desativar", false, true},
        {{kModoPPRA, 2, false, 0, false, 0}, "Opc_Adendo", "1", "0", "Desativar", true, false},
        {{kModoAdendoPPRA, 2, true, 0, true, 1}, "Opc_Adendo", "1", "0", "Desativar", true, true},
        {{kModoAdendoPPRA, 2, false, 0, true, 0}, "Opc_Adendo", "1", "0", "Desativar", true, false},
        {{kModoAdendoPPRA, 2, false, 2, true, 1}, "Opc_Adendo", "1", "0", "Reativar", false, true},
    };
    for (const Caso& c : casos) {
        const CaixaDesativar r = fCaixaDesativarAmbiente(c.e);
        const std::string caso = std::to_string(c.e.iModo) + "/" + std::to_string(c.e.bEventoS1060) + "/"
            + std::to_string(c.e.Status) + "/" + std::to_string(c.e.iItemCmb);
        EXPECT_EQ(r.sCampo, QString::fromLatin1(c.campo)) << caso;
        EXPECT_EQ(r.sMarcado, QString::fromLatin1(c.marcado)) << caso;
        EXPECT_EQ(r.sDesmarcado, QString::fromLatin1(c.desmarcado)) << caso;
        EXPECT_EQ(r.sTexto, QString::fromLatin1(c.texto)) << caso;
        EXPECT_EQ(r.bHabilitado, c.habilitado) << caso;
        EXPECT_EQ(r.bVisivel, c.visivel) << caso;
    }
}

TEST(MRLotacoesRegras, TheCheckListsShowAndStoreTheirAnswers)
{
    // The position's list: NA 0, Sim 1, Não 2; anything else shows NA.
    const struct {
        QVariant valor;
        int botao;
    } cargo[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {QVariant(), 0}, {QString(), 0}};
    for (const auto& c : cargo)
        EXPECT_EQ(fBotaoChkListCargo(c.valor), c.botao) << c.valor.toString().toStdString();
    for (int b : {0, 1, 2})
        EXPECT_EQ(fValorChkListCargo(b), b);
    // The PPE item's: buttons 0 "Sim", 1 "Não".
    const struct {
        bool eficaz;
        QVariant valor;
        int botao;
    } epi[] = {
        {true, 0, 0}, {true, 1, 1}, {true, QVariant(), 1}, {true, 2, 1},
        {false, 1, 0}, {false, 2, 1}, {false, 0, 1}, {false, QVariant(), 1},
    };
    for (const auto& c : epi)
        EXPECT_EQ(fBotaoChkListEPI(c.eficaz, c.valor), c.botao) << c.eficaz << " " << c.valor.toString().toStdString();
    EXPECT_EQ(fValorChkListEPI(true, 0), 0);
    EXPECT_EQ(fValorChkListEPI(true, 1), 1);
    EXPECT_EQ(fValorChkListEPI(false, 0), 1);
    EXPECT_EQ(fValorChkListEPI(false, 1), 2);
}

TEST(MRLotacoesRegras, ABuildingLookupHoldsItsRowUntilItDropsDown)
{
    const QList<CatalogoConstrucao>& c = fCatalogosConstrucao();
    ASSERT_EQ(c.size(), 6);
    EXPECT_EQ(c.at(0).iModulo, 126);
    EXPECT_EQ(c.at(5).iModulo, 131);
    EXPECT_EQ(fSqlItemConstrucao(c.at(3), 4), QStringLiteral("SELECT ID_Piso, Descricao FROM Pisos WHERE ID_Piso = 4"));
    // No row chosen: nothing to show.
    for (const QVariant& v : {QVariant(), QVariant(0), QVariant(-3)})
        EXPECT_EQ(fSqlItemConstrucao(c.at(0), v),
                  QStringLiteral("SELECT ID_Cobertura, Descricao FROM Coberturas WHERE ID_Cobertura = -1"));
    EXPECT_EQ(fSqlListaConstrucao(c.at(3)),
              QStringLiteral("SELECT ID_Piso, Descricao FROM Pisos WHERE Status = 0 ORDER BY Descricao"));
}
