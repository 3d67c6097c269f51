// The rules of the attendance's item lists, without a screen or a server: a
// new exam row's values by kind, opener, installation and the client's eSocial
// setting; the exam insert command; the refusals of an exam's delete; the
// NTEP question and the CNAE's form; the exam grid's background.

#include "clinic/UAtendItensRegras.h"

#include "../support/PrintTexts.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace vemo::clinic;

namespace {

QMap<QString, int> padroes(const OrigemExame& o)
{
    QMap<QString, int> m;
    for (const auto& [campo, valor] : fPadroesExame(o))
        m.insert(campo, valor.toInt());
    return m;
}

TEST(PadroesExame, KindOpenerInstallationAndESocialDecideTheVaryingColumns)
{
    struct Caso {
        int tipo;
        bool balcao;
        int atendimento;
        int instalacao;
        const char* eSocial;
        int aso, ppp, relAnual, pgto, tipoUnid, eSocialLinha;
    };
    const Caso casos[] = {
        // kind: ASO only for 8; PPP and annual report for 7 and 8
        {2, false, 0, 1, "0", 0, 0, 0, 2, 0, 0},
        {6, false, 0, 1, "0", 0, 0, 0, 2, 0, 0},
        {7, false, 0, 1, "0", 0, 1, 1, 2, 0, 0},
        {8, false, 0, 1, "0", 1, 1, 1, 2, 0, 0},
        // the desk: a partner's attendance (2 or more) billed, others at the cashier
        {3, true, 0, 1, "0", 0, 0, 0, 1, 0, 0},
        {3, true, 1, 1, "0", 0, 0, 0, 1, 0, 0},
        {3, true, 2, 1, "0", 0, 0, 0, 2, 0, 0},
        {3, true, 3, 1, "0", 0, 0, 0, 2, 0, 0},
        // the employee record always bills, partner or not
        {3, false, 2, 1, "0", 0, 0, 0, 2, 0, 0},
        // an accredited unit's installation (3)
        {3, false, 0, 3, "0", 0, 0, 0, 2, 1, 0},
        {3, false, 0, 2, "0", 0, 0, 0, 2, 0, 0},
        // the client's eSocial: "0" sends, anything else does not
        {3, false, 0, 1, "1", 0, 0, 0, 2, 0, 1},
        {3, false, 0, 1, "", 0, 0, 0, 2, 0, 1},
    };
    for (const Caso& c : casos) {
        const QMap<QString, int> m =
            padroes({c.tipo, c.balcao, c.atendimento, c.instalacao, QString::fromLatin1(c.eSocial)});
        const std::string quem = "kind " + std::to_string(c.tipo) + (c.balcao ? " desk" : " record") + " atend "
                                 + std::to_string(c.atendimento) + " inst " + std::to_string(c.instalacao)
                                 + " eSocial '" + c.eSocial + "'";
        EXPECT_EQ(m.value(QStringLiteral("ASO"), -1), c.aso) << quem;
        EXPECT_EQ(m.value(QStringLiteral("PPP"), -1), c.ppp) << quem;
        EXPECT_EQ(m.value(QStringLiteral("Rel_Anual"), -1), c.relAnual) << quem;
        EXPECT_EQ(m.value(QStringLiteral("Pgto"), -1), c.pgto) << quem;
        EXPECT_EQ(m.value(QStringLiteral("Tipo_UnidAtend"), -1), c.tipoUnid) << quem;
        EXPECT_EQ(m.value(QStringLiteral("eSocial"), -1), c.eSocialLinha) << quem;
    }
}

TEST(PadroesExame, TheFixedColumnsOfANewRow)
{
    const QMap<QString, int> m = padroes({2, false, 0, 1, QStringLiteral("0")});
    const QMap<QString, int> fixos{{QStringLiteral("Estavel"), 0},     {QStringLiteral("Ocupacional"), 1},
                                   {QStringLiteral("Cobrado"), 1},     {QStringLiteral("Exigencia"), 0},
                                   {QStringLiteral("DeveLaudo"), 1},   {QStringLiteral("Resultado"), 0},
                                   {QStringLiteral("Realizacao"), 0},  {QStringLiteral("Orig_Registro"), 1},
                                   {QStringLiteral("indRecusa"), 1},   {QStringLiteral("Status"), 0}};
    for (auto it = fixos.cbegin(); it != fixos.cend(); ++it)
        EXPECT_EQ(m.value(it.key(), -1), it.value()) << it.key().toStdString();
    EXPECT_EQ(m.size(), fixos.size() + 6) << "the six varying columns besides";
}

TEST(ComandoExame, ThirteenValuesEachClosedBySemicolonNullsEmpty)
{
    ComandoExame c;
    c.app = 1;
    c.idEmpresa = 1;
    c.tipoUnidAtend = 0;
    c.idUnidAtend = 1;
    c.idPrestadora = QVariant(); // no partner
    c.idCliente = 951110;
    c.idLocal = 0;
    c.idAtendimento = 4021;
    c.idFuncionario = 951121;
    c.tipoExame = 2;
    c.origRegistro = 1;
    c.atendimento = 0;
    c.idExame = 31;
    EXPECT_EQ(fComandoExame(c), QStringLiteral("I1;1;0;1;;951110;0;4021;951121;2;1;0;31;"));
    const ComandoExame vazio;
    EXPECT_EQ(fComandoExame(vazio), QStringLiteral("I;;;;;;;;;;;;;"));
    EXPECT_EQ(fComandoExame(vazio).count(u';'), 13);
}

TEST(RecusaExclusaoExame, ChargedThenESocialThenMedicalExam)
{
    struct Caso {
        QVariant cobrado;
        int exame;
        int evento;
        RecusaExame esperado;
    };
    const Caso casos[] = {
        {0, 31, 0, reCobrado},       // charged: refused whatever the exam
        {0, 2, 0, reCobrado},        // charged wins over the medical exam
        {0, 17, 5, reCobrado},       // and over the S-2221
        {1, 17, 5, reESocial},       // the toxicological exam after its S-2221
        {1, 17, 0, reNenhuma},       // no event yet: deleted
        {1, 18, 5, reNenhuma},       // another exam: the event does not matter
        {1, 2, 0, reExameMedico},    {1, 4, 0, reExameMedico}, {1, 5, 0, reExameMedico},
        {1, 6, 0, reExameMedico},    {1, 7, 0, reExameMedico},
        {1, 3, 0, reNenhuma},        // exam 3 is not a medical exam
        {1, 1, 0, reNenhuma},        {1, 8, 0, reNenhuma},
        {QVariant(), 31, 0, reNenhuma}, // a NULL is not charged
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fRecusaExclusaoExame(c.cobrado, c.exame, c.evento), c.esperado)
            << "Cobrado " << c.cobrado.toString().toStdString() << " exam " << c.exame << " event " << c.evento;
    EXPECT_EQ(fMsgRecusaExame(reCobrado),
              QStringLiteral("Não é possível excluir este procedimento, pois consta no sistema como já cobrado."));
    EXPECT_EQ(fMsgRecusaExame(reESocial),
              QStringLiteral("Não é possível excluir este procedimento, pois consta como enviado ao eSocial (S-2221)."));
    EXPECT_EQ(fMsgRecusaExame(reExameMedico), QStringLiteral("Não é possível excluir o exame médico."));
    EXPECT_TRUE(fMsgRecusaExame(reNenhuma).isEmpty());
}

TEST(NTEPAtendimento, TheQuestionNamesTheCodeWithItsPointAndTheCNAEFormed)
{
    EXPECT_EQ(fCNAEFormatado(QStringLiteral("8610101")), QStringLiteral("8610-1/01"));
    EXPECT_EQ(fPerguntaNTEPAtendimento(QStringLiteral("J450"), QStringLiteral("Asma predominantemente alérgica"),
                                       QStringLiteral("8610101"), QStringLiteral("J40"), QStringLiteral("J47")),
              QStringLiteral("Essa Doença J45.0 - Asma predominantemente alérgica tem Nexo Causal com o CNAE do Local"
                             " (8610-1/01), conforme o intervalo da CID-10 (J40 - J47) do NTEP. Deseja realmente"
                             " prosseguir?"));
    // A three-character code keeps the point with nothing after it.
    EXPECT_TRUE(fPerguntaNTEPAtendimento(QStringLiteral("J45"), QStringLiteral("Asma"), QStringLiteral("8610101"),
                                         QStringLiteral("J40"), QStringLiteral("J47"))
                    .startsWith(QStringLiteral("Essa Doença J45. - Asma tem")));
}

TEST(CorFundoExame, OnlyAnAproveitamentoIsMoneyGreen)
{
    EXPECT_EQ(fCorFundoExame(2), QColor(0xC0, 0xDC, 0xC0));
    for (const QVariant& v : {QVariant(0), QVariant(1), QVariant(3), QVariant()})
        EXPECT_FALSE(fCorFundoExame(v).has_value()) << v.toString().toStdString();
}

TEST(TextosItens, CodedColumnsReadAsTheirTextsByTheStoredValue)
{
    EXPECT_EQ(fItensResultadoExame().value(0), QStringLiteral("Não Realizado"));
    EXPECT_EQ(fItensResultadoExame().value(3), QStringLiteral("Alterado"));
    EXPECT_EQ(fItensStatusExame().value(2), QStringLiteral("Aproveitamento"));
    EXPECT_EQ(fItensPgtoExame(), (QStringList{QStringLiteral("Coberto"), QStringLiteral("Caixa"),
                                              QStringLiteral("Faturamento")}));
    EXPECT_EQ(fItensSimNao(), (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")})) << "0 is yes";
    EXPECT_EQ(fItensStatusGuia(), (QStringList{QStringLiteral("Em Aberto"), QStringLiteral("Concluída")}));
}

} // namespace
