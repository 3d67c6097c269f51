// The exam results' search without a screen: the statement of each set of
// filters, with every value bound and never pasted, and the refusals of an
// inconsistent date filter.

#include "clinic/UResultadoExamesRegras.h"

#include <gtest/gtest.h>

using namespace vemo::clinic;

// Checks the function that turns a set of filters into either a statement with its bound values or
// a refusal text. No form or database takes part: filters go in as plain data, and the result is
// compared as text and as a map. The first test covers accepted filters and the second the date
// pairs that are refused, where the statement must stay empty.
TEST(PesquisaResultados, TheConditionOfEachSetOfFilters)
{
    const QDate d1(2026, 3, 2);
    const QDate d2(2026, 3, 9);
    struct Caso {
        const char* nome;
        FiltroResultados filtro;
        const char* onde;   // the condition between WHERE and ORDER BY
        QVariantMap valores;
    };
    // Left at its defaults, the filter still asks for result 0 and leaves out the medical exams.
    FiltroResultados nada;
    FiltroResultados tudo;
    tudo.idCliente = 41;
    tudo.idFuncionario = 42;
    // Including the medical exams adds no condition; it removes AE.ID_Exame > 7, which is why that
    // text is missing from this case.
    tudo.exameMedico = true;
    tudo.inicial = d1;
    tudo.final = d2;
    // Becomes the fixed text AE.DeveLaudo = 0, so it has no entry among the bound values.
    tudo.deveLaudo = true;
    tudo.resultado = 3;
    FiltroResultados medico;
    medico.exameMedico = true;
    medico.resultado = 2;
    FiltroResultados umDia;
    umDia.inicial = d1;
    umDia.final = d1;
    FiltroResultados semEmpresa;
    semEmpresa.idFuncionario = 42;
    semEmpresa.resultado = 1;
    const Caso casos[] = {
        {"no filter: the result, without the medical exams", nada, "AE.ID_Exame > 7 AND AE.Resultado = :Resultado",
         {{"Resultado", 0}}},
        {"every filter", tudo,
         "A.ID_Cliente = :ID_Cliente AND A.ID_Funcionario = :ID_Funcionario AND AE.Dta_Cad >= :Dta_Inicial AND"
         " AE.Dta_Cad <= :Dta_Final AND AE.DeveLaudo = 0 AND AE.Resultado = :Resultado",
         {{"ID_Cliente", 41}, {"ID_Funcionario", 42}, {"Dta_Inicial", d1}, {"Dta_Final", d2}, {"Resultado", 3}}},
        {"the medical exams included", medico, "AE.Resultado = :Resultado", {{"Resultado", 2}}},
        {"equal dates: one day", umDia,
         "AE.ID_Exame > 7 AND AE.Dta_Cad >= :Dta_Inicial AND AE.Dta_Cad <= :Dta_Final AND AE.Resultado = :Resultado",
         {{"Dta_Inicial", d1}, {"Dta_Final", d1}, {"Resultado", 0}}},
        {"an employee alone", semEmpresa,
         "A.ID_Funcionario = :ID_Funcionario AND AE.ID_Exame > 7 AND AE.Resultado = :Resultado",
         {{"ID_Funcionario", 42}, {"Resultado", 1}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const PesquisaResultados p = fPesquisaResultados(c.filtro);
        EXPECT_EQ(p.recusa, QString());
        // The whole text is compared, so the order of the conditions and the spaces between them
        // count too.
        EXPECT_EQ(p.comando.sql, fSQLResultadoExames() + QStringLiteral(" WHERE ") + QString::fromUtf8(c.onde)
                                     + QStringLiteral(" ORDER BY Nome_Funcionario"));
        // Comparing the whole map catches a value bound without its condition as well as a missing
        // one.
        EXPECT_EQ(p.comando.valores, c.valores);
    }
}

// Covers a reversed range, 9 March to 2 March, and each date given without the other. An empty
// QDate means the date was not filled in.
TEST(PesquisaResultados, AnInconsistentDateFilterSearchesNothing)
{
    const QDate d1(2026, 3, 2);
    const QDate d2(2026, 3, 9);
    const struct {
        QDate inicial;
        QDate final;
        const char* recusa;
    } casos[] = {
        {d2, d1, "A data início do filtro não pode ser maior que a data final."},
        {d1, {}, "É obrigatório o preenchimento da data final do filtro ou limpar a data início."},
        {{}, d1, "É obrigatório o preenchimento da data do início do filtro ou limpar a data final."},
    };
    for (const auto& c : casos) {
        FiltroResultados f;
        f.inicial = c.inicial;
        f.final = c.final;
        const PesquisaResultados p = fPesquisaResultados(f);
        EXPECT_EQ(p.recusa, QString::fromUtf8(c.recusa));
        EXPECT_TRUE(p.comando.sql.isEmpty());
    }
}
