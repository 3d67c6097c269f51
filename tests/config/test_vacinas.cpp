// Vaccines, their makers and campaigns against a real server: the dose
// scheme (a table of cases for the rule, the form's display), a vaccine code
// unique among vaccines, a campaign's vaccine and period, and where the
// main window offers them.

#include "CadastrosTestSupport.h"

#include "config/UCadVac_Campanhas.h"
#include "config/UCadVac_Fabricantes.h"
#include "config/UCadVacinas.h"
#include "config/URegrasRiscos.h"
#include "core/UCadastro.h"
#include "core/UFuncoesForm.h"
#include "core/UPrincipal.h"
#include "platform/ui/DBEdit.h"

#include <QComboBox>
#include <array>
#include <QLabel>

using namespace vemo;
using namespace vemo::test;

namespace {

TEST(RegrasVacinas, DoseIntervalsAreComparedInDays)
{
    // Entry i of the intervals and units belongs to dose i + 2, so a scheme of n doses uses the
    // first n - 1 entries. The expected text names the first dose that is not later than the one
    // before it, and is empty when the scheme is accepted.
    const struct {
        int aplicacao;
        int doses;
        std::array<int, 4> intervalo;
        std::array<int, 4> unidade; // 0 days, 1 months, 2 years
        const char* recusa;
    } casos[] = {
        // Single-dose schemes check nothing.
        {kDoseUnica, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, ""},
        {kDoseUnicaSemVencimento, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, ""},
        // The 2nd dose must be filled.
        {kDoseMultipla, 2, {0, 0, 0, 0}, {0, 0, 0, 0}, "Preencha a 2ª dose da vacina."},
        {kDoseMultipla, 2, {30, 0, 0, 0}, {0, 0, 0, 0}, ""},
        // Each dose after the one before, in days: 20 days then 1 month (30)
        // is in order; 2 months (60) then 45 days is not; an equal interval
        // (30 days, 1 month) is no later dose.
        {kDoseMultipla, 3, {20, 1, 0, 0}, {0, 1, 0, 0}, ""},
        {kDoseMultipla, 3, {2, 45, 0, 0}, {1, 0, 0, 0}, "Preencha corretamente a 3ª dose da vacina."},
        {kDoseMultipla, 3, {30, 1, 0, 0}, {0, 1, 0, 0}, "Preencha corretamente a 3ª dose da vacina."},
        // A year is 365 days: 13 months (390) come after it, 12 (360) before.
        {kDoseMultipla, 3, {13, 1, 0, 0}, {1, 2, 0, 0}, "Preencha corretamente a 3ª dose da vacina."},
        {kDoseMultipla, 3, {12, 1, 0, 0}, {1, 2, 0, 0}, ""},
        {kDoseMultipla, 4, {1, 2, 2, 0}, {1, 1, 1, 0}, "Preencha corretamente a 4ª dose da vacina."},
        {kDoseMultipla, 5, {1, 6, 1, 1}, {1, 1, 2, 1}, "Preencha corretamente a 5ª dose da vacina."},
        {kDoseMultipla, 5, {1, 6, 1, 5}, {1, 1, 2, 2}, ""},
        // With four doses the 5th interval is not typed and not checked.
        {kDoseMultipla, 4, {1, 2, 3, 0}, {1, 1, 1, 0}, ""},
    };
    for (const auto& c : casos) {
        DosesVacina d;
        d.aplicacao = c.aplicacao;
        d.nroDoses = c.doses;
        for (int i = 0; i < 4; ++i) {
            d.intervalo[i] = c.intervalo[i];
            d.unidade[i] = c.unidade[i];
        }
        // EXPECT lets the remaining cases run after a mismatch, and the streamed values tell which
        // row failed. The texts hold non-ASCII letters such as "ª", hence fromUtf8.
        EXPECT_EQ(fRecusaDoses(d), QString::fromUtf8(c.recusa))
            << c.aplicacao << " " << c.doses << " " << c.intervalo[0] << "/" << c.intervalo[1];
    }
}

// The seeded rows are fixed points for the tests: vaccine 7801 holds code 55, exam 7802 holds code
// 77, and maker 781 is the one a duplicate name must find. ON CONFLICT DO NOTHING lets the suite
// start on a database that already has them.
class Vacinas : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Cod_Produto, Obrig_Dem, Sexo) VALUES"
                           " (7801, 'Febre amarela', 1, 55, 1, 0),"
                           " (7802, 'Glicemia de jejum', 0, 77, 1, 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Vac_Fabricantes (ID_VacFabricante, Nome) VALUES (781, 'Instituto Butantan')"
                           " ON CONFLICT DO NOTHING"));
    }
};

// One form goes through the whole sequence, so each step starts from the fields the previous one
// left: defaults, five doses, four, a single dose, and finally a three-dose scheme that is
// refused, corrected and saved.
TEST_F(Vacinas, NewVaccineDefaultsAndItsDoseSchemeOnTheForm)
{
    comForm<TFrmCadVacinas>(5, acIncluir, [&](TFrmCadVacinas& f) {
        ClientDataSet* ds = f.Cadastro();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Vacinas - Incluindo novo registro"));
        // These are the values in the record itself, before anything is typed. Nro_Doses is 2 here
        // even though the form displays a single dose.
        for (const auto& [campo, valor] :
             {std::pair{"Tipo_Produto", 1}, std::pair{"Aplicacao_Dose", 0}, std::pair{"Nro_Doses", 2},
              std::pair{"Uni_SegDose", 0}, std::pair{"Uni_QuiDose", 0}, std::pair{"Uni_Imunizacao", 1},
              std::pair{"Exigencia", 0}, std::pair{"Sexo", 0}, std::pair{"Obrig_Dem", 1}, std::pair{"Status", 0}})
            EXPECT_EQ(ds->FieldByName(QString::fromLatin1(campo))->AsInteger(), valor) << campo;
        // A single dose: one dose, no interval to type.
        EXPECT_FALSE(f.CmbNro_Doses->isEnabled());
        // The combo has no entry for one dose, since its first stands for two. The 1 is therefore
        // shown as placeholder text with nothing selected.
        EXPECT_EQ(f.CmbNro_Doses->currentIndex(), -1);
        EXPECT_EQ(f.CmbNro_Doses->placeholderText(), QStringLiteral("1"));
        EXPECT_TRUE(f.DBEdDose[0]->isReadOnly());
        // This unit has its own numbering: the default 1 reads as years here, while 1 in a dose's
        // unit means months.
        EXPECT_EQ(f.CmbUni_Imunizacao->currentText(), QStringLiteral("Anos"));

        // Five doses, then four: the 5th interval and its unit are not typed.
        f.pEscolhaDose(f.CmbAplicacao_Dose, kDoseMultipla);
        // The combo's index is the number of doses minus 2, so index 3 stores 5, index 2 stores 4
        // and index 1 stores 3.
        f.pEscolhaDose(f.CmbNro_Doses, 3);
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Nro_Doses"))->AsInteger(), 5);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(f.DBEdDose[i]->isReadOnly()) << i;
            // The field is reached through the edit's own dataField, which also ties each edit to
            // its column. The four intervals become 10, 20, 30 and 40, so the later clearing has
            // values to remove.
            ds->FieldByName(f.DBEdDose[i]->dataField())->SetAsInteger(10 * (i + 1));
        }
        f.pEscolhaDose(f.CmbNro_Doses, 2);
        // With four doses only the last entry closes. Entry 2, the 4th dose, stays open, which
        // fixes the boundary from both sides.
        EXPECT_TRUE(f.DBEdDose[3]->isReadOnly());
        EXPECT_FALSE(f.CmbUniDose[3]->isEnabled());
        EXPECT_FALSE(f.DBEdDose[2]->isReadOnly());

        // Back to a single dose: one dose, the intervals cleared.
        f.pEscolhaDose(f.CmbAplicacao_Dose, kDoseUnica);
        // Choosing the single dose explicitly writes 1 to the record, unlike the untouched default
        // of 2.
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Nro_Doses"))->AsInteger(), 1);
        for (const char* campo : {"Senguda_Dose", "Terceira_Dose", "Quarta_Dose", "Quinta_Dose"})
            EXPECT_TRUE(ds->FieldByName(QString::fromLatin1(campo))->IsNull()) << campo;
        EXPECT_FALSE(f.CmbNro_Doses->isEnabled());
        EXPECT_EQ(f.CmbNro_Doses->currentIndex(), -1);

        // Two doses in the wrong order are refused when confirming.
        f.pEscolhaDose(f.CmbAplicacao_Dose, kDoseMultipla);
        // Three doses, so two intervals are compared: 2 months are 60 days, and 45 in days comes
        // before them. Changing only the second unit to years makes it 45 x 365 = 16425 days, and
        // the same form is then accepted.
        f.pEscolhaDose(f.CmbNro_Doses, 1);
        ds->FieldByName(QStringLiteral("Senguda_Dose"))->SetAsInteger(2);
        f.pEscolhaDose(f.CmbUniDose[0], 1); // 2 months
        ds->FieldByName(QStringLiteral("Terceira_Dose"))->SetAsInteger(45);
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Hepatite A"));
        log.clear();
        f.BtnOk->click();
        // A refusal must leave the form open with its data, because the correction below continues
        // in it.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Preencha corretamente a 3ª dose da vacina.")});
        f.pEscolhaDose(f.CmbUniDose[1], 2); // 45 years
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
    }, log);
    // Intervals are stored as typed, each with its unit, and not converted to days: 2 with unit 1,
    // and 45 with unit 2.
    EXPECT_EQ(linhas(QStringLiteral("Produtos"), QStringLiteral("Descricao = 'Hepatite A' AND Tipo_Produto = 1 AND Nro_Doses = 3"
                                                                " AND Senguda_Dose = 2 AND Uni_SegDose = 1"
                                                                " AND Terceira_Dose = 45 AND Uni_TerDose = 2")),
              1);
    // Saving the vaccine also creates its row in Prod_Emp for company 1, and exactly one.
    EXPECT_EQ(linhas(QStringLiteral("Prod_Emp P JOIN Produtos V ON V.ID_Produto = P.ID_Produto"),
                     QStringLiteral("V.Descricao = 'Hepatite A' AND P.ID_Empresa = 1 AND P.Tipo_Valor = 0")),
              1);
}

TEST_F(Vacinas, VaccineCodeIsUniqueAmongVaccinesOnly)
{
    // Code 55 belongs to vaccine 7801 and is refused with that vaccine's name. Code 77 belongs
    // only to exam 7802, which has Tipo_Produto 0, so a vaccine may take it.
    const struct {
        int codigo;
        const char* nome;
        const char* recusa;
    } casos[] = {{55, "Febre amarela 2ª geração", "Código vacina já está cadastrado para a vacina Febre amarela"},
                 {77, "Tétano e difteria", ""}}; // an exam's number is free for a vaccine
    for (const auto& c : casos) {
        comForm<TFrmCadVacinas>(5, acIncluir, [&](TFrmCadVacinas& f) {
            ClientDataSet* ds = f.Cadastro();
            ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QString::fromUtf8(c.nome));
            ds->FieldByName(QStringLiteral("Cod_Produto"))->SetAsInteger(c.codigo);
            ds->FieldByName(QStringLiteral("ID_VacFabricante"))->SetAsInteger(781);
            log.clear();
            f.BtnOk->click();
            // value(0) returns a default string when the log is empty, so accepted and refused
            // cases share one comparison without an index check.
            EXPECT_EQ(log.texts().value(0), QString::fromUtf8(c.recusa));
        }, log);
    }
    // The type and maker are part of the condition because the exam with code 77 is in the same
    // table and would be counted too.
    EXPECT_EQ(linhas(QStringLiteral("Produtos"), QStringLiteral("Tipo_Produto = 1 AND Cod_Produto = 77"
                                                                " AND ID_VacFabricante = 781")),
              1);
    // Only the seeded vaccine has the code, so the refused one was not written.
    EXPECT_EQ(linhas(QStringLiteral("Produtos"), QStringLiteral("Cod_Produto = 55")), 1);
}

TEST_F(Vacinas, MakerAndCampaignRules)
{
    comForm<TFrmCadVac_Fabricantes>(105, acIncluir, [&](TFrmCadVac_Fabricantes& f) {
        // Differs from the seeded 'Instituto Butantan' only in its capitals, so the duplicate
        // check has to ignore case to answer with code 781.
        f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("instituto butantan"));
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Fabricante já está cadastrado com o código 781")});
    }, log);

    comForm<TFrmCadVac_Campanhas>(6, acIncluir, [&](TFrmCadVac_Campanhas& f) {
        ClientDataSet* ds = f.Cadastro();
        // The expected count is read from the table, since the number of vaccines depends on which
        // tests have already saved some.
        EXPECT_EQ(f.CdsVacinas->RecordCount(), linhas(QStringLiteral("Produtos"), QStringLiteral("Tipo_Produto = 1")));
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Campanha de inverno"));
        log.clear();
        f.BtnOk->click();
        // Only the description is filled at this point, and the first message must be about the
        // vaccine. The dates are set afterwards, so that the period is the next thing refused.
        EXPECT_EQ(log.texts().value(0), QStringLiteral("É obrigatório o preenchimento do nome da vacina."));
        ds->FieldByName(QStringLiteral("ID_Vacina"))->SetAsInteger(7801);
        // The period runs backwards, from 30 June to 1 June. Moving only the end to 31 July is
        // enough for the save to pass.
        ds->FieldByName(QStringLiteral("Dta_Inicial"))->SetValue(QDate(2026, 6, 30));
        ds->FieldByName(QStringLiteral("Dta_Final"))->SetValue(QDate(2026, 6, 1));
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts().value(0), QStringLiteral("A Data Final da campanha não pode ser anterior à Data Inicial."));
        ds->FieldByName(QStringLiteral("Dta_Final"))->SetValue(QDate(2026, 7, 31));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Vac_Campanhas"), QStringLiteral("Descricao = 'Campanha de inverno' AND ID_Vacina = 7801"
                                                                     " AND Dta_Inicial = '2026-06-30'")),
              1);
    // The period holds on the server too, whatever a client sends.
    OutraEstacao estacao(QStringLiteral("TDMProdutos"));
    // The server may refuse by returning an error count or by throwing, and both end as a number
    // above zero. The record goes straight to the provider with its end one day before its start,
    // so the form's own check plays no part.
    int erros = 0;
    try {
        erros = estacao.grava(QStringLiteral("DspVac_Campanhas"),
                              {{QStringLiteral("ID_VacCampanha"), 7899}, {QStringLiteral("Descricao"), QStringLiteral("Ao contrário")},
                               {QStringLiteral("ID_Vacina"), 7801}, {QStringLiteral("Dta_Inicial"), QDate(2026, 5, 2)},
                               {QStringLiteral("Dta_Final"), QDate(2026, 5, 1)}});
    } catch (const vemo::Exception&) {
        erros = 1;
    }
    EXPECT_GT(erros, 0);
    // An error alone would not prove that nothing was stored, so the row is looked for by its key.
    EXPECT_EQ(linhas(QStringLiteral("Vac_Campanhas"), QStringLiteral("ID_VacCampanha = 7899")), 0);
}

// The vaccines and the campaigns are in the main window's "Cadastros" list,
// after the exams.
TEST(PrincipalVacinas, VaccinesAndCampaignsFollowTheExamsInTheRegisterList)
{
    QList<int> cadastros;
    for (const EntradaModulo& e : fEntradasModulos()) {
        // Wrapping both sides in QLatin1String compares the characters of the list's name and not
        // the addresses of two literals.
        if (QLatin1String(e.lista) == QLatin1String("LvCadastro"))
            cadastros << e.modulo;
    }
    const qsizetype exames = cadastros.indexOf(4);
    // indexOf gives -1 when the exams are missing, and the slice below would then start from a
    // meaningless position, so the test stops here.
    ASSERT_GE(exames, 0);
    // Modules 5 and 6 are the numbers the tests above open for vaccines and campaigns. mid returns
    // fewer entries when the list ends early, which also fails the comparison.
    EXPECT_EQ(cadastros.mid(exames, 3), (QList<int>{4, 5, 6}));
}

} // namespace
