// The decisions of the client's lists and sites without a server: when a
// typed name is checked again, which contracts are drawn in orange, what
// refuses a new risk map.

#include "clients/UCliListasRegras.h"

#include <gtest/gtest.h>

using namespace vemo::clients;

namespace {

TEST(CliListasRegras, ANameIsCheckedAgainOnlyWhenItChangedBeyondCaseAccentsAndTrailingBlanks)
{
    const struct {
        const char* lembrado;
        const char* digitado;
        bool verifica;
    } casos[] = {
        {"ESCRITORIO", "Escritório", false}, {"ESCRITORIO", "escritorio  ", false},
        {"Escritório", "ESCRITORIO", false}, // remembered as typed after a failed save
        {"ESCRITORIO", "Escritório 2", true}, {"", "Novo", true},
        {"ESCRITORIO", "", false},            {"ESCRITORIO", "   ", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fVerificaAlterado(QString::fromUtf8(c.lembrado), QString::fromUtf8(c.digitado)), c.verifica)
            << c.lembrado << " / " << c.digitado;
}

TEST(CliListasRegras, AContractIsOrangeWhenItIsASitesOwnOrTheClientsCurrentOne)
{
    const QVariant nulo;
    const struct {
        QVariant local, contrato, contratoSub, atual;
        bool laranja;
    } casos[] = {
        {5, 10, 10, nulo, true},  // the site's own contract
        {5, 10, 11, nulo, false}, // a site's contract that is not its own
        {0, 10, 10, nulo, false}, // the head office's, not current
        {nulo, 10, nulo, 10, true}, // the client's current contract
        {5, 10, 11, 10, true},
        {0, 10, 10, 12, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fContratoDestacado(c.local, c.contrato, c.contratoSub, c.atual), c.laranja)
            << c.local.toString().toStdString() << "/" << c.contrato.toInt() << "/" << c.contratoSub.toString().toStdString()
            << "/" << c.atual.toString().toStdString();
    // 37618 as the grid's BGR colour value.
    const QColor laranja = fCorContrato();
    EXPECT_EQ(laranja.blue() << 16 | laranja.green() << 8 | laranja.red(), 37618);
}

TEST(CliListasRegras, AnOpenRiskMapRefusesANewOneByTheStateOfItsProgrammes)
{
    const QString inicio = QStringLiteral("Não é possível incluir um novo mapeamento de riscos. ");
    const struct {
        int ppra, ltcat, pcmso;
        const char* recusa;
    } casos[] = {
        {0, 1, 1, "Existe um mapeamento em aberto."}, {1, 0, 0, "Existe um PPRA em andamento."},
        {2, 1, 1, "Existe um LTCAT em andamento."},   {2, 2, 1, "Existe um PCMSO em andamento."},
        {2, 0, 0, ""},                                {2, 2, 2, ""},
    };
    for (const auto& c : casos) {
        const QString esperado = *c.recusa ? inicio + QString::fromUtf8(c.recusa) : QString();
        EXPECT_EQ(fRecusaNovoMapa(c.ppra, c.ltcat, c.pcmso), esperado) << c.ppra << c.ltcat << c.pcmso;
    }
}

TEST(CliListasRegras, ESocialIsInUseOnlyWhenTheInstallationAndTheClientSayZero)
{
    EXPECT_TRUE(feSocialAtivo(QStringLiteral("0"), 0));
    EXPECT_FALSE(feSocialAtivo(1, 0));
    EXPECT_FALSE(feSocialAtivo(0, 1));
    EXPECT_FALSE(feSocialAtivo(QVariant(), 0)) << "a setting not read is not zero";
}

} // namespace
