// The certificate's texts that depend on the data alone: the exam rows'
// date and validity columns, the procedure, the title, the risk text and a
// physician's council line.

#include "packages/clinical/UASORegras.h"

#include <gtest/gtest.h>

using namespace vemo::packs;

TEST(ASORegras, DateColumnOfAnAttendancesExam)
{
    const QDate dia(2024, 5, 9);
    const struct {
        int resultado;
        QDate exame;
        bool datado;
        bool semResultado;
        const char* esperado;
    } casos[] = {
        {1, dia, true, false, "Solicitado"},         // requested wins over a date
        {1, {}, false, true, "Solicitado"},
        {0, {}, false, false, "___/___/____"},       // no date anywhere
        {0, {}, false, true, "___/___/____"},
        {0, {}, true, false, "Não Realizado"},       // dated certificate, with results
        {0, {}, true, true, ""},                     // without results: empty instead
        {2, dia, true, false, "09/05/2024"},
        {3, dia, false, true, "09/05/2024"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fDataExameASO(c.resultado, c.exame, c.datado, c.semResultado), QString::fromUtf8(c.esperado))
            << c.resultado << " " << c.datado << " " << c.semResultado;
}

TEST(ASORegras, ValidityColumnOfAnAttendancesExam)
{
    const struct {
        std::optional<int> validade;
        int resultado;
        int tipo;
        int exame;
        const char* esperado;
    } casos[] = {
        {12, 2, 3, 1, "12 meses"}, {1, 2, 3, 1, "1 mês"},   {2, 0, 2, 9, "2 meses"},
        {6, 1, 3, 9, ""},          // requested: no validity
        {std::nullopt, 2, 3, 1, ""}, {0, 2, 3, 1, ""},
        {90, 2, 6, 6, "90 dias"},  // dismissal: the days of exam 6
        {12, 2, 6, 9, "-"},        // and "-" for the others
        {std::nullopt, 2, 6, 6, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fValidadeExameASO(c.validade, c.resultado, c.tipo, c.exame), QString::fromUtf8(c.esperado))
            << c.validade.value_or(-1) << " " << c.resultado << " " << c.tipo << " " << c.exame;
}

TEST(ASORegras, ProcedureTitleRisksAndCouncilLine)
{
    EXPECT_EQ(fProcedimentoExameASO("0211", "Audiometria", 15), "(0211)    Audiometria");
    EXPECT_EQ(fProcedimentoExameASO(" ", "Hemograma", 15), QString(15, ' ') + "Hemograma");

    EXPECT_EQ(fTituloASO(1, 6), QString::fromUtf8("ATESTADO DE SAÚDE OCUPACIONAL (ASO) - PERIÓDICO"));
    EXPECT_EQ(fTituloASO(2, 4), QString::fromUtf8("ATESTADO DE SAÚDE OCUPACIONAL (ASO)  - RETORNO AO TRABALHO"));
    EXPECT_EQ(fTituloASO(0, 7), QString::fromUtf8("ATESTADO DE SAÚDE"));
    EXPECT_EQ(fTituloASO(0, 8), QString::fromUtf8("ATESTADO DE SAÚDE OCUPACIONAL (ASO) "));

    EXPECT_EQ(fTextoRiscosASO({{"Físico", "Ruído"}, {"Físico", "Calor"}, {"Químico", "Sílica"}, {"Físico", "Frio"}}),
              QString::fromUtf8("Físico: Ruído, Calor\rQuímico: Sílica\rFísico: Frio"));
    EXPECT_EQ(fTextoRiscosASO({}), "");
    // Every group name that opens a line is bold, also the names the risk
    // table ships ("Ergonômico/Psicossocial", "Mecânico/Acidente", "Outros").
    const QString riscos = fTextoRiscosASO(
        {{"Ergonômico/Psicossocial", "Postura"}, {"Mecânico/Acidente", "Queda"}, {"Outros", "Ausência de agente"}});
    const QStringList negritos = fRiscosNegritoASO(riscos);
    for (const char* nome : {"Físico:", "Ergonômico/Psicossocial:", "Mecânico/Acidente:", "Outros:"})
        EXPECT_TRUE(negritos.contains(QString::fromUtf8(nome))) << nome;
    EXPECT_FALSE(negritos.contains(QString::fromUtf8("Postura")));

    EXPECT_EQ(fCRMMedicoASO("123", "SP", "77", "RJ", true), "CRM: 123/SP - RQE: 77/RJ");
    EXPECT_EQ(fCRMMedicoASO("123", "SP", "77", "RJ", false), "CRM: 123/SP");
    EXPECT_EQ(fCRMMedicoASO("123", "SP", "", "", true), "CRM: 123/SP");
}
