// The convocation without a server: the due rules as a table (the age bands
// of kinds 1 to 3 at their bounds, never done, overdue, the last exam's
// validity, return to work and dismissal), the price choice, the counters,
// the manual selection copied into the employee's rows, and the
// spreadsheet's cells read back from the .xlsx.

#include "clinic/UConvocacaoPlanilha.h"
#include "clinic/UConvocacaoRegras.h"
#include "core/UConvocacaoCampos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "support/PlanilhaXlsxSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace vemo;

namespace {

QDate d(const char* s) { return QDate::fromString(QString::fromLatin1(s), Qt::ISODate); }

// Every 12 months, below 99 years of age.
RegraConvocacao fAnual()
{
    RegraConvocacao r;
    r.iTipo = 1;
    r.LimIdade1 = 99;
    r.Tipo_LimIdade1 = 0;
    r.RepIdade1 = 12;
    return r;
}

TEST(ConvocacaoRegras, AgeCountsCompletedYearsByTheCalendar)
{
    RegraConvocacao ate45;
    ate45.iTipo = 1;
    ate45.LimIdade1 = 45;
    ate45.Tipo_LimIdade1 = 0;
    ate45.RepIdade1 = 12;
    RegraConvocacao aPartir45 = ate45;
    aPartir45.Tipo_LimIdade1 = 1;
    // Birthdays whose span holds a number of leap days that is a multiple of
    // four years and not: days / 365.25 put most of them a year low.
    const struct {
        const char *nascimento, *ate;
        int idade;
    } casos[] = {
        {"1980-06-15", "2025-06-14", 44}, {"1980-06-15", "2025-06-15", 45}, {"1980-06-15", "2025-06-16", 45},
        {"1981-06-15", "2026-06-14", 44}, {"1981-06-15", "2026-06-15", 45}, {"1982-03-10", "2027-03-10", 45},
        {"1983-01-01", "2028-01-01", 45}, {"1983-12-31", "2028-12-30", 44}, {"1983-12-31", "2028-12-31", 45},
        {"1985-01-01", "2025-01-01", 40}, {"1984-06-15", "2024-06-15", 40}, {"1984-06-16", "2024-06-15", 39},
        {"1980-02-29", "2025-02-28", 44}, {"1980-02-29", "2025-03-01", 45}, {"1980-02-29", "2028-02-29", 48},
        {"2000-03-01", "2045-02-28", 44}, {"2000-03-01", "2045-03-01", 45}, {"2025-06-15", "2025-06-15", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nascimento) + " -> " + c.ate);
        const std::optional<int> idade = fIdadeCompleta(d(c.nascimento), d(c.ate));
        EXPECT_EQ(idade, c.idade);
        if (c.idade >= 44 && c.idade <= 45) {
            // "Até 45" no longer convokes on the 45th birthday; "a Partir 45" does.
            EXPECT_EQ(fConvocaPelaIdade(ate45, idade), c.idade < 45);
            EXPECT_EQ(fConvocaPelaIdade(aPartir45, idade), c.idade >= 45);
        }
    }
    EXPECT_EQ(fIdadeCompleta(QDate(), d("2024-06-15")), std::nullopt);
}

TEST(ConvocacaoRegras, AgeBandsOfTheThreeKindsAtTheirBounds)
{
    RegraConvocacao ate40;
    ate40.iTipo = 1;
    ate40.LimIdade1 = 40;
    ate40.Tipo_LimIdade1 = 0;
    ate40.RepIdade1 = 12;
    RegraConvocacao aPartir40 = ate40;
    aPartir40.Tipo_LimIdade1 = 1;
    RegraConvocacao duas;
    duas.iTipo = 2;
    duas.LimIdade2 = 45;
    duas.RepLimInfIdade2 = 24;
    duas.RepLimSupIdade2 = 12;
    RegraConvocacao tres;
    tres.iTipo = 3;
    tres.LimInfIdade3 = 20;
    tres.RepLimInfIdade3 = 12;
    tres.RepLimInterIdade3 = 24;
    tres.LimSupIdade3 = 45;
    tres.RepLimSupIdade3 = 6;
    const struct {
        const char* caso;
        const RegraConvocacao& regra;
        std::optional<int> idade;
        bool convoca;
        std::optional<int> meses;
    } casos[] = {
        {"kind 1 'Até' 40 at 39", ate40, 39, true, 12},
        {"kind 1 'Até' 40 at exactly 40: not convoked", ate40, 40, false, 12},
        {"kind 1 'a Partir' 40 at 39", aPartir40, 39, false, 12},
        {"kind 1 'a Partir' 40 at exactly 40", aPartir40, 40, true, 12},
        {"kind 1 without a birth date", ate40, std::nullopt, false, 12},
        {"kind 2 up to 45 inclusive", duas, 45, true, 24},
        {"kind 2 above 45", duas, 46, true, 12},
        {"kind 2 without a birth date: the upper band", duas, std::nullopt, true, 12},
        {"kind 3 at 19: lower", tres, 19, true, 12},
        {"kind 3 at 20: middle", tres, 20, true, 24},
        {"kind 3 at 45: middle", tres, 45, true, 24},
        {"kind 3 at 46: upper", tres, 46, true, 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(fConvocaPelaIdade(c.regra, c.idade), c.convoca);
        EXPECT_EQ(fPeriodicidadeExame(c.regra, c.idade, std::nullopt), c.meses);
    }
}

TEST(ConvocacaoRegras, NextDateFromTheLastExamItsValidityOrToday)
{
    const RegraConvocacao anual = fAnual();
    const QDate hoje = d("2026-12-16");
    const struct {
        const char* caso;
        QDate ultimo;
        std::optional<int> validade;
        QDate proximo;
    } casos[] = {
        {"never done: today", QDate(), std::nullopt, hoje},
        {"never done, a validity means nothing", QDate(), 6, hoje},
        {"overdue: last plus the band's months", d("2024-03-10"), std::nullopt, d("2025-03-10")},
        {"a shorter validity wins over the band", d("2026-03-10"), 6, d("2026-09-10")},
        {"a longer validity still sets the date", d("2026-03-10"), 24, d("2028-03-10")},
        {"a validity of 0 is none", d("2026-03-10"), 0, d("2027-03-10")},
        {"the month's end is kept in a shorter month", d("2025-02-28"), std::nullopt, d("2026-02-28")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto meses = fPeriodicidadeExame(anual, 30, c.validade);
        EXPECT_EQ(fProximoExame(c.ultimo, c.validade, meses, hoje), c.proximo);
    }
    // A band without repetition and no validity: no date, so never due.
    RegraConvocacao semRepeticao = anual;
    semRepeticao.RepIdade1.reset();
    EXPECT_FALSE(fProximoExame(d("2026-03-10"), std::nullopt, fPeriodicidadeExame(semRepeticao, 30, std::nullopt), hoje)
                     .isValid());
}

TEST(ConvocacaoRegras, TheFirstPeriodicExamAfterTheAdmissionalFallsDueByTheRepetitionAfterTheAdmission)
{
    const RegraConvocacao anual = fAnual();
    const QDate admissao = d("2026-01-10");
    const struct {
        const char* caso;
        std::optional<int> repAposAdmissao;
        int tipoUltimo;                 // the kind of the last exam's attendance
        std::optional<int> validade;
        QDate proximo;
        bool noPeriodicoDe10Ago;        // a periodic attendance on 10/08/2026 takes it
    } casos[] = {
        {"admitted with 6 months after the admission", 6, 2, std::nullopt, d("2026-07-10"), true},
        {"no repetition after the admission: the band's", std::nullopt, 2, std::nullopt, d("2027-01-10"), false},
        {"a repetition of 0 is none", 0, 2, std::nullopt, d("2027-01-10"), false},
        {"after a periodic exam: the band's", 6, 3, std::nullopt, d("2027-01-10"), false},
        {"after a change of function: the band's", 6, 5, std::nullopt, d("2027-01-10"), false},
        {"a shorter validity of the admissional still wins", 6, 2, 3, d("2026-04-10"), true},
        {"longer than the band", 18, 2, std::nullopt, d("2027-07-10"), false},
    };
    ExameDoAtendimento exame;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        RegraConvocacao r = anual;
        r.RepAposAdmissao = c.repAposAdmissao;
        const auto meses = fPeriodicidadeExame(r, 30, c.validade, c.tipoUltimo);
        EXPECT_EQ(fProximoExame(admissao, c.validade, meses, d("2026-01-11")), c.proximo);
        exame.Regra = r;
        EXPECT_EQ(fExameNoAtendimento(3, exame, 30, UltimoExame{admissao, c.validade, c.tipoUltimo}, 0, d("2026-08-10"),
                                      false),
                  c.noPeriodicoDe10Ago);
    }
}

TEST(ConvocacaoRegras, WhichAttendancesGiveTheLastExam)
{
    const struct {
        const char* caso;
        int tipo, resultado;
        bool semRetorno, conta;
    } casos[] = {
        {"admission with a normal result", 2, 2, false, true},
        {"periodic with an altered result", 3, 3, false, true},
        {"periodic only requested", 3, 1, false, false},
        {"periodic not done", 3, 0, false, false},
        {"return to work counts", 4, 2, false, true},
        {"return to work left out by the setting", 4, 2, true, false},
        {"change of function", 5, 2, true, true},
        {"dismissal never", 6, 2, false, false},
        {"point monitoring never", 7, 2, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(fContaComoUltimoExame(c.tipo, c.resultado, c.semRetorno), c.conta);
    }
    EXPECT_EQ(fFamiliaExame(1), 1);
    EXPECT_EQ(fFamiliaExame(5), 1);
    EXPECT_EQ(fFamiliaExame(6), 6);
    EXPECT_EQ(fFamiliaExame(8), 8);
}

TEST(ConvocacaoRegras, PriceOfTheClinicalAndOfAComplementaryExam)
{
    const struct {
        const char* caso;
        PrecoConvocacao p;
        std::optional<double> valor;
    } casos[] = {
        {"clinical per attendance: the contract's value", {1, 1, 1, {}, {}, 55.0, 40.0, {}, 30.0, 20.0}, 55.0},
        {"clinical per attendance without one: the client's table", {1, 1, 1, {}, {}, 0.0, 40.0, {}, 30.0, 20.0}, 30.0},
        {"clinical per attendance: table 1 last", {1, 1, 1, {}, {}, {}, 40.0, {}, 0.0, 20.0}, 20.0},
        {"clinical charged per exam: the service value second", {1, 0, 0, {}, {}, {}, 40.0, {}, 30.0, 20.0}, 40.0},
        {"clinical not charged", {1, 0, 1, {}, {}, 55.0, 40.0, {}, 30.0, 20.0}, 0.0},
        {"complementary charged by the contract", {8, {}, {}, 1, 0, {}, {}, 18.0, 30.0, 20.0}, 18.0},
        {"complementary charged by the exam's row", {8, {}, {}, 0, 1, {}, {}, {}, 30.0, 20.0}, 30.0},
        {"complementary: the contract's sale value before the tables", {8, {}, {}, 1, 1, {}, {}, {}, 30.0, 20.0, 26.0},
         26.0},
        {"complementary: the contract's periodic value before its sale value",
         {8, {}, {}, 1, 1, {}, {}, 18.0, 30.0, 20.0, 26.0}, 18.0},
        {"complementary: a zero sale value of the contract goes to the tables",
         {8, {}, {}, 1, 1, {}, {}, {}, 0.0, 20.0, 0.0}, 20.0},
        {"complementary not charged, whatever the contract's value", {8, {}, {}, 0, 0, {}, {}, {}, 30.0, 20.0, 26.0},
         0.0},
        {"complementary not charged", {8, {}, {}, 0, 0, {}, {}, 18.0, 30.0, 20.0}, 0.0},
        {"complementary without any price", {8, {}, {}, 1, {}, {}, {}, {}, {}, {}}, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(fValorExameConvocacao(c.p), c.valor);
    }
}

TEST(ConvocacaoRegras, DueStatusTextAndColour)
{
    const QDate hoje = d("2026-12-16");
    const struct {
        QDate ultimo, proximo;
        const char* texto;
        const char* cor;
    } casos[] = {
        {QDate(), hoje, "Não Realizado", "red"},
        {d("2025-01-01"), d("2026-01-01"), "Atrasado", "red"},
        {d("2026-01-01"), d("2027-01-01"), "A Vencer", "green"},
        {d("2025-12-16"), hoje, "Vencendo", "blue"},
    };
    for (const auto& c : casos) {
        const StatusConvocacao s = fStatusConvocacao(c.ultimo, c.proximo, hoje);
        EXPECT_EQ(s.sTexto, QString::fromUtf8(c.texto));
        EXPECT_STREQ(s.cor, c.cor);
    }
}

// Convocation rows: client, site, employee, sex, exam, price, and a row
// without occupation.
struct Linha {
    int cliente, local, funcionario, sexo, exame;
    double valor;
    const char* nome;
};

std::unique_ptr<ClientDataSet> fConvocacao(std::initializer_list<Linha> linhas)
{
    auto cds = std::make_unique<ClientDataSet>();
    pDefineCamposConvocacao(*cds);
    cds->CreateDataSet();
    for (const Linha& l : linhas) {
        cds->Append();
        cds->FieldByName(QStringLiteral("ID_Cliente"))->SetValue(l.cliente);
        cds->FieldByName(QStringLiteral("Nome_Cliente"))->SetValue(QStringLiteral("Fundição Aurora Ltda"));
        cds->FieldByName(QStringLiteral("nrInsc"))->SetValue(QStringLiteral("12345678000195"));
        cds->FieldByName(QStringLiteral("Nome_Estab"))->SetValue(l.local ? QStringLiteral("Filial") : QStringLiteral("Matriz"));
        cds->FieldByName(QStringLiteral("ID_Local"))->SetValue(l.local);
        cds->FieldByName(QStringLiteral("ID_Funcionario"))->SetValue(l.funcionario);
        cds->FieldByName(QStringLiteral("Nome_Funcionario"))->SetValue(QString::fromUtf8(l.nome));
        cds->FieldByName(QStringLiteral("CPF"))->SetValue(QStringLiteral("12345678909"));
        cds->FieldByName(QStringLiteral("Dta_Nascimento"))->SetValue(d("1980-05-07"));
        cds->FieldByName(QStringLiteral("Sexo"))->SetValue(l.sexo);
        cds->FieldByName(QStringLiteral("Dsc_Sexo"))->SetValue(l.sexo ? QStringLiteral("Feminino") : QStringLiteral("Masculino"));
        if (l.exame > 0) {
            cds->FieldByName(QStringLiteral("ID_Exame"))->SetValue(l.exame);
            cds->FieldByName(QStringLiteral("Dsc_Exame"))->SetValue(l.exame == 1 ? QStringLiteral("Exame Clínico")
                                                                                   : QStringLiteral("Audiometria"));
            cds->FieldByName(QStringLiteral("Vlr_Exame"))->SetValue(l.valor);
            cds->FieldByName(QStringLiteral("Dta_ProxExame"))->SetValue(d("2027-01-20"));
            cds->FieldByName(QStringLiteral("indOcupacao"))->SetValue(0);
            cds->FieldByName(QStringLiteral("Status"))->SetValue(0);
        } else {
            cds->FieldByName(QStringLiteral("indOcupacao"))->SetValue(1);
            cds->FieldByName(QStringLiteral("Status"))->SetValue(2);
        }
        cds->Post();
    }
    return cds;
}

TEST(ConvocacaoRegras, CountsEachEmployeeOncePerSiteAndEachExamByFamily)
{
    // Ana at two sites (two occupations at the matrix too), Bruno once, Carla
    // without occupation.
    auto cds = fConvocacao({{10, 0, 1, 1, 1, 50, "Ana"},
                            {10, 0, 1, 1, 8, 30, "Ana"},
                            {10, 0, 1, 1, 8, 30, "Ana"},
                            {10, 5, 1, 1, 1, 50, "Ana"},
                            {10, 0, 2, 0, 1, 50, "Bruno"},
                            {10, 0, 3, 1, 0, 0, "Carla"}});
    cds->SetIndexFieldNames(QStringLiteral("Nome_Funcionario")); // the rows of one employee apart
    const ContagemConvocacao c = fContaConvocacao(*cds);
    EXPECT_EQ(c.iFuncionarios, 4);
    EXPECT_EQ(c.iFemininos, 3);
    EXPECT_EQ(c.iMasculinos, 1);
    EXPECT_EQ(c.iClinicos, 4); // three clinical rows and Carla
    EXPECT_EQ(c.iComplementares, 2);
    EXPECT_EQ(c.iExames, 6);
    EXPECT_DOUBLE_EQ(c.vlrClinicos, 150);
    EXPECT_DOUBLE_EQ(c.vlrComplementares, 60);
    EXPECT_TRUE(c.bAudiometria);
    EXPECT_FALSE(c.bAcuidade);
    EXPECT_EQ(cds->IndexFieldNames(), QStringLiteral("Nome_Funcionario"));
}

// The statement sends an occupation's texts on one row of its group; the
// copy puts them on every row of the group, whatever the order the rows come
// in, and keeps an empty text of the carrying row empty.
TEST(ConvocacaoRegras, TheCopyPutsTheGroupsTextsBackOnEveryRow)
{
    ClientDataSet temp;
    for (const char* c : {"ID_Cliente", "ID_Local", "ID_Funcionario", "ID_Lotacao", "ID_Cargo", "ID_Exame", "Repete"})
        temp.AddField(QLatin1String(c), FieldType::Integer);
    for (const char* c : {"Nome_Funcionario", "RG", "Dsc_Cargo", "Dsc_Exame"})
        temp.AddField(QLatin1String(c), FieldType::String, 60);
    temp.CreateDataSet();
    struct Linha {
        int local, funcionario, cargo, exame, repete;
        const char *nome, *rg, *cargoTexto;
    };
    // Ana at the matrix as a welder (her audiometry before the row with the
    // texts) and at the branch as a painter; Bruno without RG.
    const Linha linhas[] = {
        {0, 1, 7, 8, 1, nullptr, nullptr, nullptr},   {0, 1, 7, 1, 0, "Ana", "RG-1", "Soldadora"},
        {5, 1, 9, 1, 0, "Ana", "RG-1", "Pintora"},    {5, 1, 9, 8, 1, nullptr, nullptr, nullptr},
        {0, 2, 7, 1, 0, "Bruno", nullptr, "Soldador"}, {0, 2, 7, 8, 1, nullptr, nullptr, nullptr},
        {0, 2, 7, 10, 1, nullptr, nullptr, nullptr},
    };
    for (const Linha& l : linhas) {
        const auto texto = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        temp.AppendRecord({10, l.local, l.funcionario, 3, l.cargo, l.exame, l.repete, texto(l.nome), texto(l.rg),
                           texto(l.cargoTexto), QStringLiteral("Exame %1").arg(l.exame)});
    }
    ClientDataSet conv;
    pDefineCamposConvocacao(conv);
    conv.CreateDataSet();
    conv.SetIndexFieldNames({});
    pCopiaConvocacao(temp, conv);

    ASSERT_EQ(conv.RecordCount(), 7);
    QStringList linhasCopiadas;
    for (conv.First(); !conv.Eof(); conv.Next()) {
        const auto v = [&conv](const char* c) { return conv.FieldByName(QLatin1String(c))->AsString(); };
        EXPECT_EQ(conv.FieldByName(QStringLiteral("indOcupacao"))->AsInteger(), 0);
        linhasCopiadas << QStringList{v("Nome_Funcionario"), v("RG"), v("Dsc_Cargo"), v("Dsc_Exame")}.join(u'/');
    }
    EXPECT_EQ(linhasCopiadas, (QStringList{"Ana/RG-1/Soldadora/Exame 8", "Ana/RG-1/Soldadora/Exame 1",
                                           "Ana/RG-1/Pintora/Exame 1", "Ana/RG-1/Pintora/Exame 8",
                                           "Bruno//Soldador/Exame 1", "Bruno//Soldador/Exame 8",
                                           "Bruno//Soldador/Exame 10"}));
}

int fSelecaoDe(ClientDataSet& cds, int funcionario, int local)
{
    int sel = -1;
    for (cds.First(); !cds.Eof(); cds.Next())
        if (cds.FieldByName(QStringLiteral("ID_Funcionario"))->AsInteger() == funcionario
            && cds.FieldByName(QStringLiteral("ID_Local"))->AsInteger() == local) {
            const int s = cds.FieldByName(QStringLiteral("Selecao"))->AsInteger();
            EXPECT_TRUE(sel == -1 || sel == s) << "rows of one employee disagree " << funcionario << " " << local;
            sel = s;
        }
    return sel;
}

TEST(ConvocacaoRegras, SelectionReachesTheEmployeesRowsOfOneSiteAndTheNoOccupationList)
{
    auto cds = fConvocacao({{10, 0, 1, 1, 1, 50, "Ana"},
                            {10, 0, 1, 1, 8, 30, "Ana"},
                            {10, 5, 1, 1, 1, 50, "Ana"},
                            {10, 0, 2, 0, 1, 50, "Bruno"},
                            {10, 0, 3, 1, 0, 0, "Carla"}});
    ClientDataSet semLotacao;
    semLotacao.AddField(QStringLiteral("ID_Cliente"), FieldType::Integer);
    semLotacao.AddField(QStringLiteral("ID_Funcionario"), FieldType::Integer);
    semLotacao.AddField(QStringLiteral("Selecao"), FieldType::SmallInt);
    semLotacao.CreateDataSet();
    semLotacao.AppendRecord({10, 3, 0});
    ClientDataSet lista;
    pDefineCamposFuncionariosConv(lista);
    lista.CreateDataSet();
    int selecionados = fMontaFuncionariosConv(*cds, lista);
    ASSERT_EQ(selecionados, 4); // Ana twice (two sites), Bruno, Carla
    EXPECT_EQ(fTextoTotalSelecao(selecionados), QStringLiteral("Total de Funcionários: 0000004"));

    // Ana at the branch cleared: only that site's rows.
    ASSERT_TRUE(lista.Locate(QStringLiteral("ID_Funcionario;ID_Local"), QVariantList{1, 5}));
    selecionados = fAlternaSelecao(lista, *cds, &semLotacao, selecionados);
    EXPECT_EQ(selecionados, 3);
    EXPECT_EQ(fSelecaoDe(*cds, 1, 5), 1);
    EXPECT_EQ(fSelecaoDe(*cds, 1, 0), 0);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("SelecaoCalc"))->AsInteger(), 1);
    // Carla without occupation: her row and the no-occupation list.
    ASSERT_TRUE(lista.Locate(QStringLiteral("ID_Funcionario"), 3));
    selecionados = fAlternaSelecao(lista, *cds, &semLotacao, selecionados);
    EXPECT_EQ(fSelecaoDe(*cds, 3, 0), 1);
    semLotacao.First();
    EXPECT_EQ(semLotacao.FieldByName(QStringLiteral("Selecao"))->AsInteger(), 1);
    // Toggled back.
    selecionados = fAlternaSelecao(lista, *cds, &semLotacao, selecionados);
    EXPECT_EQ(fSelecaoDe(*cds, 3, 0), 0);
    EXPECT_EQ(selecionados, 3);

    EXPECT_EQ(fMarcaTodos(1, lista, *cds, &semLotacao), 0);
    for (int f : {1, 2, 3})
        EXPECT_EQ(fSelecaoDe(*cds, f, 0), 1);
    EXPECT_EQ(fMarcaTodos(0, lista, *cds, &semLotacao), 4);
    EXPECT_EQ(fSelecaoDe(*cds, 1, 5), 0);
    semLotacao.First();
    EXPECT_EQ(semLotacao.FieldByName(QStringLiteral("Selecao"))->AsInteger(), 0);

    // An empty list toggles nothing.
    ClientDataSet vazia;
    pDefineCamposFuncionariosConv(vazia);
    vazia.CreateDataSet();
    EXPECT_EQ(fAlternaSelecao(vazia, *cds, nullptr, 7), 7);
}

using vemo::test::fCelulas;

TEST(ConvocacaoPlanilha, TitleLabelsRowsAndTotalInTheirCells)
{
    auto cds = fConvocacao({{10, 0, 1, 1, 1, 1234.5, "Ana Lúcia"}, {10, 0, 3, 1, 0, 0, "Carla"}});
    cds->First();
    cds->Edit();
    cds->FieldByName(QStringLiteral("Dta_UltExame"))->SetValue(d("2026-01-20"));
    cds->Post();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("convocacao.xlsx"));
    ASSERT_TRUE(fGravaPlanilhaConvocacao(QStringLiteral("Listagem de Convocação"), *cds, arquivo));
    const auto c = fCelulas(arquivo);
    const auto cel = [&](const char* r) {
        const auto it = c.find(QString::fromLatin1(r));
        return it == c.end() ? QString() : it->second;
    };
    EXPECT_EQ(cel("A1"), QStringLiteral("Vemo® q5 - vizidedaziz®"));
    EXPECT_EQ(cel("B1"), QStringLiteral("Listagem de Convocação"));
    const struct {
        const char* ref;
        const char* texto;
    } rotulos[] = {{"A2", "Empresa"}, {"B2", "ID Empresa"}, {"C2", "Estabelecimento"}, {"D2", "CNPJ Estabelecimento"},
                   {"E2", "Funcionário"}, {"F2", "CPF"}, {"G2", "Nascimento"}, {"H2", ""}, {"I2", "Sexo"}, {"J2", ""},
                   {"K2", "Estado Civil"}, {"L2", ""}, {"M2", "Tipo Sanguíneo"}, {"N2", "Ambiente de Trabalho"},
                   {"O2", "Cód. Ambiente"}, {"P2", "Cargo"}, {"Q2", "Cód. Cargo"}, {"R2", "Procedimento"},
                   {"S2", "Último Procedimento"}, {"T2", "Próximo Procedimento"}, {"U2", "Valor Procedimento"},
                   {"V2", ""}, {"W2", ""}};
    for (const auto& r : rotulos)
        EXPECT_EQ(cel(r.ref), QString::fromUtf8(r.texto)) << r.ref;
    // The first row: display texts (masks, currency), dates as date cells shown dd/mm/yyyy, hidden fields
    // empty.
    EXPECT_EQ(cel("A3"), QStringLiteral("Fundição Aurora Ltda"));
    EXPECT_EQ(cel("B3"), QStringLiteral("10"));
    EXPECT_EQ(cel("D3"), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(cel("E3"), QStringLiteral("Ana Lúcia"));
    EXPECT_EQ(cel("F3"), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(cel("G3"), vemo::test::fSerialData(QDate(1980, 5, 7)));
    EXPECT_EQ(cel("H3"), QString());
    EXPECT_EQ(cel("I3"), QStringLiteral("Feminino"));
    EXPECT_EQ(cel("S3"), vemo::test::fSerialData(QDate(2026, 1, 20)));
    EXPECT_EQ(cel("T3"), vemo::test::fSerialData(QDate(2027, 1, 20)));
    for (const char* r : {"G3", "S3", "T3"})
        EXPECT_EQ(vemo::test::fFormatoCelula(arquivo, QString::fromLatin1(r)), QStringLiteral("dd/mm/yyyy")) << r;
    EXPECT_EQ(vemo::test::fFormatoCelula(arquivo, QStringLiteral("E3")), QString()) << "a text keeps no date format";
    // The exam's price a number the sheet adds, shown as money.
    EXPECT_EQ(cel("U3"), QStringLiteral("1234.5"));
    EXPECT_EQ(vemo::test::fFormatoCelula(arquivo, QStringLiteral("U3")), QStringLiteral("\"R$ \"#,##0.00"));
    EXPECT_EQ(vemo::test::fTipoCelula(arquivo, QStringLiteral("U3")), QString()) << "a number cell, not a text";
    // The employee without occupation: no dates, no exam, no price.
    EXPECT_EQ(cel("E4"), QStringLiteral("Carla"));
    EXPECT_EQ(cel("S4"), QString());
    EXPECT_EQ(cel("U4"), QString());
    EXPECT_EQ(cel("A5"), QString());
    EXPECT_EQ(cel("A6"), QStringLiteral("Total: 2"));
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".parcial")));

    // No file name, or a folder that does not exist: false, nothing left behind.
    EXPECT_FALSE(fGravaPlanilhaConvocacao(QStringLiteral("x"), *cds, QString()));
    EXPECT_FALSE(fGravaPlanilhaConvocacao(QStringLiteral("x"), *cds, dir.filePath(QStringLiteral("nao/existe.xlsx"))));
}

} // namespace
