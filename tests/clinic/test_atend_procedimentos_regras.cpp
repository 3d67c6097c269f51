// The exam procedure form's rules, without a screen or a server.

#include "clinic/UAtendProcedimentosRegras.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace vemo::clinic;

namespace {

const QString kSemDois = QStringLiteral(
    "- Código do Exame Toxicológico Inválido - Verifique os dois primeiros caracteres Ex:AA99999999)");
const QString kSemNove = QStringLiteral(
    "- Código do Exame Toxicológico Inválido - Verifique os nove últimos caracteres Ex:AA99999999)");
const QString kVazio = QStringLiteral("- Código do Exame Toxicológico - Ex:AA99999999");

TEST(ProcedimentoRegras, TheToxicologicalCodeIsTwoCapitalLettersAndNineDigits)
{
    const struct {
        const char* codigo;
        QString linha;
    } casos[] = {
        {"AB123456789", QString()},
        {"ZZ000000000", QString()},
        {"", kVazio},
        {"ab123456789", kSemDois},   // lower case
        {"Ab123456789", kSemDois},
        {"AB12345678", kSemDois},    // ten characters
        {"AB1234567890", kSemDois},  // twelve
        {"ÁB123456789", kSemDois},   // not A to Z
        {"1B123456789", kSemDois},
        {"ABC12345678", kSemNove},   // three letters, eight digits
        {"AB12345678X", kSemNove},
        {"AB 12345678", kSemNove},
        {"AB-12345678", kSemNove},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(fLinhaCodigoToxicologico(QString::fromUtf8(c.codigo)), c.linha);
    }
}

TEST(ProcedimentoRegras, OnlyANormalOrAlteredResultIsChecked)
{
    DadosProcedimento d; // nothing filled in, both marks showing
    d.marcaUnidade = true;
    d.marcaProfissional = true;
    for (int resultado : {0, 1}) {
        d.resultado = resultado;
        EXPECT_TRUE(fLinhasProcedimento(d).isEmpty()) << resultado;
    }
    d.resultado = 2;
    EXPECT_EQ(fLinhasProcedimento(d),
              (QStringList{QStringLiteral("- Data da Realização do Procedimento"), QStringLiteral("- Unidade de Atendimento"),
                           QStringLiteral("- Profissional Médico (Executante)"), kVazio}));

    // "Normal" without a date, the rest given: only the date.
    d.unidadeVazia = false;
    d.profissionalVazio = false;
    d.codigo = QStringLiteral("AB123456789");
    EXPECT_EQ(fLinhasProcedimento(d), QStringList{QStringLiteral("- Data da Realização do Procedimento")});
    d.dataVazia = false;
    d.resultado = 3;
    EXPECT_TRUE(fLinhasProcedimento(d).isEmpty());

    // Without the marks (another exam, a refused one) neither unit,
    // professional nor code is asked for.
    DadosProcedimento semMarcas;
    semMarcas.resultado = 3;
    semMarcas.dataVazia = false;
    semMarcas.codigo = QStringLiteral("x");
    EXPECT_TRUE(fLinhasProcedimento(semMarcas).isEmpty());
    semMarcas.marcaProfissional = true;
    semMarcas.profissionalVazio = false;
    EXPECT_EQ(fLinhasProcedimento(semMarcas), QStringList{kSemDois});
}

TEST(ProcedimentoRegras, ValidUntilIsTheDatePlusTheMonths)
{
    EXPECT_EQ(fValidoAte(QDate(2024, 1, 31), 1), QStringLiteral("29/02/2024"));
    EXPECT_EQ(fValidoAte(QDate(2024, 3, 15), 12), QStringLiteral("15/03/2025"));
    EXPECT_EQ(fValidoAte(QDateTime(QDate(2024, 3, 15), QTime(0, 0)), 6), QStringLiteral("15/09/2024"));
    EXPECT_EQ(fValidoAte(QDate(2024, 3, 15), 0), QStringLiteral("15/03/2024"));
    EXPECT_EQ(fValidoAte(QVariant(), 12), QString());
    EXPECT_EQ(fValidoAte(QDate(2024, 3, 15), QVariant()), QString());
}

TEST(ProcedimentoRegras, WhatTheRowsStateEnables)
{
    // Not editable: only the financial part, by Status and Cobrado.
    HabProcedimento h = fHabilitaProcedimento(false, 44, 2, 0, QStringLiteral("1"));
    EXPECT_FALSE(h.unidade || h.geral || h.aso || h.pppRelAnual || h.recusa);
    EXPECT_TRUE(h.financeiro);
    EXPECT_FALSE(fHabilitaProcedimento(true, 44, 2, 2, 1).financeiro);           // "Aproveitamento"
    EXPECT_FALSE(fHabilitaProcedimento(true, 44, 2, 0, 0).financeiro);           // charged
    EXPECT_FALSE(fHabilitaProcedimento(true, 44, 2, 0, QVariant()).financeiro);

    // Editable: the unit only above the clinical procedures, the refusal
    // only for the toxicological exam, the documents by the attendance's kind.
    const struct {
        int exame, tipoExame;
        bool unidade, aso, ppp, recusa;
    } casos[] = {
        {7, 2, false, true, true, false},  {8, 2, true, true, true, false}, {17, 6, true, true, true, true},
        {44, 7, true, true, false, false}, {44, 8, true, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.exame << "/" << c.tipoExame);
        const HabProcedimento e = fHabilitaProcedimento(true, c.exame, c.tipoExame, 0, 1);
        EXPECT_TRUE(e.geral);
        EXPECT_EQ(e.unidade, c.unidade);
        EXPECT_EQ(e.aso, c.aso);
        EXPECT_EQ(e.pppRelAnual, c.ppp);
        EXPECT_EQ(e.recusa, c.recusa);
    }

    // The refusal: ticking it makes the code read-only, hides both marks and
    // disables the box itself.
    const HabRecusa livre = fRegraRecusa(true, false);
    EXPECT_TRUE(livre.codigoEditavel && livre.marcas && livre.recusaHabilitada);
    for (const HabRecusa r : {fRegraRecusa(true, true), fRegraRecusa(false, false)})
        EXPECT_FALSE(r.codigoEditavel || r.marcas || r.recusaHabilitada);

    // "Terceiro - Sem Custo" has no unit but for the toxicological exam.
    EXPECT_TRUE(fHabilitaUnidade(true, 2, 44));
    EXPECT_FALSE(fHabilitaUnidade(true, 3, 44));
    EXPECT_TRUE(fHabilitaUnidade(true, 3, 17));
    EXPECT_FALSE(fHabilitaUnidade(false, 0, 17));

    // The result's controls.
    const struct {
        bool habilitado;
        int resultado, ordem;
        bool ocupacional, estavel, especialista, data;
    } resultados[] = {
        {true, 0, 2, false, false, false, false}, {true, 1, 2, false, false, false, false},
        {true, 2, 2, false, false, false, true},  {true, 3, 1, true, false, true, true},
        {true, 3, 2, true, true, true, true},     {false, 3, 2, false, false, true, false},
    };
    for (const auto& r : resultados) {
        SCOPED_TRACE(testing::Message() << r.habilitado << "/" << r.resultado << "/" << r.ordem);
        const HabResultado h = fHabilitaResultado(r.habilitado, r.resultado, r.ordem);
        EXPECT_EQ(h.ocupacional, r.ocupacional);
        EXPECT_EQ(h.estavel, r.estavel);
        EXPECT_EQ(h.especialista, r.especialista);
        EXPECT_EQ(h.data, r.data);
    }

    EXPECT_TRUE(fProcedimentoEditavel(0, 0));
    EXPECT_TRUE(fProcedimentoEditavel(QStringLiteral("0"), 1));
    EXPECT_FALSE(fProcedimentoEditavel(0, 2));
    EXPECT_FALSE(fProcedimentoEditavel(1, 0));
    EXPECT_FALSE(fProcedimentoEditavel(QVariant(), 0));
}

TEST(ProcedimentoRegras, TheUnitCommandAndThePagesNames)
{
    ComandoExame c;
    c.app = QVariant();
    c.idEmpresa = 1;
    c.tipoUnidAtend = 2;
    c.idUnidAtend = 55;
    c.idPrestadora = QVariant();
    c.idCliente = 20;
    c.idLocal = 0;
    c.idAtendimento = 120;
    c.idFuncionario = 30;
    c.tipoExame = 3;
    c.origRegistro = 1;
    c.atendimento = 0;
    c.idExame = 44;
    EXPECT_EQ(fComandoUnidade(c), QStringLiteral("V;1;2;55;;20;0;120;30;3;1;0;44;"));

    EXPECT_EQ(fArquivoPagina(120, 44, 3, QStringLiteral("pdf")), QStringLiteral("120_44_Pag3.pdf"));
    EXPECT_EQ(fArquivoPagina(120, 44, 10, QStringLiteral("jpg")), QStringLiteral("120_44_Pag10.jpg"));
    EXPECT_EQ(fPastaResultadoExame(7), QStringLiteral("Documentos\\ID_CLI7\\Atendimentos\\Resultado_De_Exame"));
    EXPECT_EQ(fPaginaDoControle(QStringLiteral("PanelDig1")), 1);
    EXPECT_EQ(fPaginaDoControle(QStringLiteral("EdDsc_Dig9")), 9);
    EXPECT_EQ(fPaginaDoControle(QStringLiteral("LbExDig0")), 10);
    EXPECT_EQ(fPaginaDoControle(QStringLiteral("PanelDig")), 0);
}

} // namespace
