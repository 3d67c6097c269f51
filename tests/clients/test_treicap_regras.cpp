// A client's training form's decisions, without a screen: the state table
// (status x pending events -> editable, caption, explanation), the
// validation lines, and who gave the training.

#include "clients/UTreiCapRegras.h"

#include <gtest/gtest.h>

using namespace vemo::clients;

namespace {

const QString kGerar = QStringLiteral("Gerar S-2245");
const QString kRetificar = QStringLiteral("Retificar Evento");
const QString kUm = QStringLiteral("Gera um evento para cada funcionário que participou do treinamento");
const QString kRetif = QStringLiteral("Gera uma retificação para cada funcionário que participou do treinamento");

TEST(TreiCapRegras, TheStatusAndThePendingEventsGiveTheFormsState)
{
    struct Caso {
        int status, pendentes;
        bool editavel, profissional;
        QString botao, explicacao;
    };
    const Caso casos[] = {
        {0, 0, true, true, kGerar, kUm},         // new
        {2, 0, false, false, kRetificar, kRetif}, // released
        {2, 3, false, false, kRetificar, kRetif}, // released, events still to send
        {1, 0, true, true, kGerar, kRetif},       // reopened: the next release rectifies
        {1, 2, false, true, kGerar, kRetif},      // reopened while events of the last release are pending
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.pendentes);
        const EstadoTreinamento e = fEstadoTreinamento(c.status, c.pendentes);
        EXPECT_EQ(e.editavel, c.editavel);
        EXPECT_EQ(e.incluiProfissional, c.profissional);
        EXPECT_EQ(e.textoBotao, c.botao);
        EXPECT_EQ(e.explicacao, c.explicacao);
    }
}

TEST(TreiCapRegras, PendingEventsCountOnlyOnceTheFirstEventLeftAvailable)
{
    EXPECT_EQ(fEventosPendentes({}), 0);
    EXPECT_EQ(fEventosPendentes({{1, 1}, {1, 1}}), 0) << "the first event still available";
    EXPECT_EQ(fEventosPendentes({{1, 2}, {1, 3}, {1, 4}, {2, 2}}), 2) << "open: situation 1 and status below 4";
}

TEST(TreiCapRegras, ValidationListsTheEmptyFieldsAndBothEmptyLists)
{
    EXPECT_EQ(fLinhasValidacaoTreinamento({QStringLiteral("Início Treinamento")}, 0, 0),
              (QStringList{QStringLiteral("- Início Treinamento"),
                           QStringLiteral("- Funcionários que Participaram do Treinamento"),
                           QStringLiteral("- Profissionais Responsáveis pelo Treinamento/Capacitação")}));
    EXPECT_EQ(fLinhasValidacaoTreinamento({}, 3, 0),
              QStringList{QStringLiteral("- Profissionais Responsáveis pelo Treinamento/Capacitação")});
    EXPECT_TRUE(fLinhasValidacaoTreinamento({}, 3, 1).isEmpty());
}

TEST(TreiCapRegras, AnEmployeeOfTheClientGivesItAsEmployeeAProfessionalWithoutBondAndNoKindNeither)
{
    const struct {
        QVariant profissional;
        std::optional<int> tpProf;
    } casos[] = {
        {0, 1}, {-1, 1}, {1, 2}, {QStringLiteral("1"), 2},
        // the search gave no kind: not an employee by default
        {QVariant(), std::nullopt}, {QVariant(QMetaType::fromType<int>()), std::nullopt}, {QStringLiteral("x"), std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fTpProf(c.profissional), c.tpProf) << c.profissional.toString().toStdString();
}

} // namespace
