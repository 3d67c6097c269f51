// The decisions of the client's lists and sites without a server: when a
// typed name is checked again, which contracts are drawn in orange, what
// refuses a new risk map.

#include "clients/UCliListasRegras.h"

#include <gtest/gtest.h>

using namespace vemo;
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

DataPacket pacote(const QStringList& campos, const QList<Row>& linhas)
{
    DataPacket p;
    for (const QString& c : campos)
        p.fields.append(FieldDef{c});
    for (const Row& r : linhas)
        p.rows.push_back(r);
    return p;
}

QStringList nomes(const DataPacket& p)
{
    QStringList n;
    const int i = p.fieldIndex(QStringLiteral("Nome"));
    for (const Row& r : p.rows)
        n << r.value(i).toString();
    return n;
}

// A saved row joins the rows a list showed, in the list's fields; it takes
// its own old place when it was shown.
TEST(CliListasRegras, ASavedRowJoinsTheRowsTheListShowed)
{
    const QString id = QStringLiteral("ID");
    const DataPacket mostradas = pacote({QStringLiteral("ID"), QStringLiteral("Nome"), QStringLiteral("Setor")},
                                        {{1, QStringLiteral("Ana"), QStringLiteral("A")},
                                         {2, QStringLiteral("Bia"), QStringLiteral("B")}});
    // The saved row read by another query: other fields, in another order.
    const DataPacket salvo = pacote({QStringLiteral("Nome"), QStringLiteral("ID"), QStringLiteral("CPF")},
                                    {{QStringLiteral("Caio"), 3, QStringLiteral("111")},
                                     {QStringLiteral("Bia Souza"), 2, QStringLiteral("222")}});

    const DataPacket nova = fLinhasComSalvo(mostradas, salvo, id, 3);
    EXPECT_EQ(nova.fields, mostradas.fields);
    EXPECT_EQ(nomes(nova), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bia"), QStringLiteral("Caio")}));
    EXPECT_EQ(nova.rows.back(), (Row{3, QStringLiteral("Caio"), QVariant()})) << "a field the query lacks is empty";

    EXPECT_EQ(nomes(fLinhasComSalvo(mostradas, salvo, id, 2)),
              (QStringList{QStringLiteral("Ana"), QStringLiteral("Bia Souza")}))
        << "an edited row stays in its place";
    EXPECT_EQ(nomes(fLinhasComSalvo(mostradas, salvo, id, qlonglong(3))),
              (QStringList{QStringLiteral("Ana"), QStringLiteral("Bia"), QStringLiteral("Caio")}))
        << "the key compared by value";

    const DataPacket so = fLinhasComSalvo(DataPacket{}, salvo, id, 3);
    EXPECT_EQ(so.fields, salvo.fields) << "a list that showed nothing";
    EXPECT_EQ(nomes(so), QStringList{QStringLiteral("Caio")});

    EXPECT_EQ(fLinhasComSalvo(mostradas, salvo, id, 9), mostradas) << "a row not read leaves the list as it was";
}

} // namespace
