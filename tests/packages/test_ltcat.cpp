// The LTCAT's documents: the findings of a risk, the GFIP code of a
// position and the sizing of the annex's justified memos as tables
// (packages/programas ULTCATRegras).

#include "packages/programas/ULTCATRegras.h"

#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)

#include <gtest/gtest.h>

using namespace vemo::packs;

TEST(LTCATRegras, GFIPTextsByCode)
{
    const char* const especial = "Exposição a agente nocivo (aposentadoria especial aos %1 anos de trabalho)";
    const struct {
        QVariant codigo;
        QString texto;
    } casos[] = {
        {0, QStringLiteral("Em branco – Sem exposição a agente nocivo. Trabalhador nunca esteve exposto.")},
        {1, QStringLiteral("1 - Não exposição a agente nocivo. Trabalhador já esteve exposto")},
        {2, QStringLiteral("2 - ") + QString::fromUtf8(especial).arg(15)},
        {6, QStringLiteral("6 - ") + QString::fromUtf8(especial).arg(15)},
        {3, QStringLiteral("3 - ") + QString::fromUtf8(especial).arg(20)},
        {7, QStringLiteral("7 - ") + QString::fromUtf8(especial).arg(20)},
        {4, QStringLiteral("4 - ") + QString::fromUtf8(especial).arg(25)},
        {8, QStringLiteral("8 - ") + QString::fromUtf8(especial).arg(25)},
        {5, QStringLiteral("5 - Não exposto a agente nocivo")},
        {99, QStringLiteral("99 - Não Aplicável")},
        {42, QStringLiteral("42 - ")},
        {QVariant(), QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fGFIP(c.codigo), c.texto) << c.codigo.toString().toStdString();
}

TEST(LTCATRegras, InsalubrityDangerAndSpecialRetirement)
{
    const struct {
        QVariant codigo, pct;
        const char *achado, *insalubre, *periculoso;
    } casos[] = {
        {0, 5, "Não Identificado", "N/A", "N/A"},
        {1, 1, "Sim", "5% (grau mínimo)", "30%"},
        {1, 5, "Sim", "10% (grau médio)", "30%"},
        {1, 9, "Sim", "20% (grau máximo)", "30%"},
        {1, 10, "Sim", "40% (grau máximo)", "30%"},
        {1, 11, "Sim", "", "30%"},
        {1, QVariant(), "Sim", "", "30%"},
        {2, 5, "Não", "N/A", "N/A"},
        {3, 5, "", "", ""},
        {QVariant(), 5, "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo.toString().toStdString() + "/" + c.pct.toString().toStdString());
        EXPECT_EQ(fAchadoLTCAT(c.codigo), QString::fromUtf8(c.achado));
        EXPECT_EQ(fAdicionalInsalubre(c.codigo, c.pct), QString::fromUtf8(c.insalubre));
        EXPECT_EQ(fAdicionalPericuloso(c.codigo), QString::fromUtf8(c.periculoso));
    }
}

// The annex's memos grow by pieces of 80 characters from the third piece.
TEST(LTCATRegras, BandSizingOfTheJustifiedMemos)
{
    const struct {
        QStringList linhas;
        double banda, memo; // given 60 and 50 (80 and 70 for the conclusion)
        double largura;
        double bandaInicial = 60, memoInicial = 50;
    } casos[] = {
        {{QString(400, u'a')}, 105, 110, 570},                       // five pieces
        {{QString(160, u'a')}, 60, 50, 583},                         // two pieces
        {{QString(161, u'a')}, 75, 70, 570},                         // the 161st character opens a third
        {{QString(100, u'a'), QString(100, u'b'), QString(100, u'c')}, 140, 150, 570, 80, 70}, // six pieces
        {{QStringLiteral("Curta"), QString(), QStringLiteral("Outra")}, 75, 70, 570}, // an empty line is a piece
        {{QString(80, u' ') + QString(200, u'x')}, 60, 50, 583},     // a blank start sizes nothing
        {{}, 60, 50, 583},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas.join(u'|').left(30).toStdString());
        const TamanhoBanda t = fTamanhoBandaLTCAT(c.linhas, c.bandaInicial, c.memoInicial);
        EXPECT_EQ(t.Banda, c.banda);
        EXPECT_EQ(t.Memo, c.memo);
        EXPECT_EQ(t.Largura, c.largura);
    }
    EXPECT_EQ(fFrameAgenteLTCAT(QString(71, u'x')).Altura, 22);
    EXPECT_EQ(fFrameAgenteLTCAT(QString(72, u'x')).Altura, 40);
    EXPECT_EQ(fFrameAgenteLTCAT(QString(140, u'x')).Topo, 8);
    EXPECT_EQ(fFrameAgenteLTCAT(QString(141, u'x')).Altura, 66);
}

TEST(LTCATRegras, RegisterAndIntroduction)
{
    EXPECT_EQ(fRegistroLTCAT(QStringLiteral("CREA: "), QStringLiteral("5061234567"), QStringLiteral("SP"),
                             QStringLiteral(" / ")),
              QStringLiteral("CREA: 5061234567 / SP"));
    EXPECT_EQ(fRegistroLTCAT(QString(), QString(), QString(), QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_TRUE(fIntroducaoLTCAT(QStringLiteral("Filial Norte"))
                    .startsWith(QStringLiteral("Em atenção à solicitação da Filial Norte efetuamos o levantamento")));
}
