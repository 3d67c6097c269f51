// The package checks and dates of a contract's prepaid exams, the attendance
// hours and a new supplier's settings, without a server.

#include "clients/UFornecedoresRegras.h"
#include "clients/UPessoaRegras.h"

#include "platform/data/ClientDataSet.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::clients;

// Feeds the supplier rule functions tables of hand-worked inputs and compares the answers. The two
// package checks share one refusal type, a field plus a message, so a case shows both that an
// input is refused and which field is blamed. The package dates and the hour conversions are
// checked as plain values. The settings are checked on an in-memory dataset that goes through the
// create, append, fill and post steps of a real one. No case depends on another.
TEST(FornecedoresRegras, PackageQuantitiesAsATable)
{
    const struct {
        int total, mensal, vigencia;
        CampoPacote campo;
    } casos[] = {
        {24, 2, 12, CampoPacote::Nenhum}, // 2 x 12 = 24
        {24, 3, 12, CampoPacote::Mensal}, // 36 is not the total
        {24, 0, 12, CampoPacote::Nenhum}, // no monthly limit
        {12, 1, 12, CampoPacote::Nenhum},
        {12, 2, 12, CampoPacote::Mensal},
        {12, 2, 6, CampoPacote::Nenhum},
        {0, 0, 12, CampoPacote::Total},   // a package of nothing
        {0, 2, 12, CampoPacote::Total},   // the total first
        {-1, 0, 12, CampoPacote::Total},
    };
    for (const auto& c : casos) {
        // The trace puts the row's three numbers in the failure text; without it a failing row of
        // the table could not be told from the others.
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3").arg(c.total).arg(c.mensal).arg(c.vigencia).toStdString());
        const RecusaPacote r = fConfereQuantidades(c.total, c.mensal, c.vigencia);
        EXPECT_EQ(r.campo, c.campo);
        // Field and message must agree: the message is empty exactly when no field is refused.
        EXPECT_EQ(r.mensagem.isEmpty(), c.campo == CampoPacote::Nenhum);
    }
    EXPECT_EQ(fConfereQuantidades(0, 0, 12).mensagem,
              QStringLiteral("É obrigatório o preenchimento da quantidade de exames do pacote."));
    EXPECT_EQ(fConfereQuantidades(24, 3, 12).mensagem,
              QStringLiteral("A quantidade de exames que podem ser realizados por mês, multiplicada pelos meses do "
                             "pacote não pode ser diferente da quantidade total de exames."));
}

TEST(FornecedoresRegras, ClinicalPackageChecksInOrder)
{
    const QDate inicio(2026, 3, 15);
    const QDate fim(2027, 3, 14);
    // Each call cures the refusal before it. The null dates are there from the start, yet a total
    // of 0 is blamed first and 2 x 12 = 24 against 12 second, so the quantities are judged before
    // the dates.
    EXPECT_EQ(fConferePacote(0, 0, 12, QDate(), QDate()).campo, CampoPacote::Total);
    EXPECT_EQ(fConferePacote(12, 2, 12, QDate(), QDate()).campo, CampoPacote::Mensal);
    EXPECT_EQ(fConferePacote(12, 1, 12, QDate(), QDate()).campo, CampoPacote::Inicio);
    EXPECT_EQ(fConferePacote(12, 1, 12, QDate(), QDate()).mensagem,
              QStringLiteral("É obrigatório o preenchimento da data Inicio da vigência do pacote."));
    EXPECT_EQ(fConferePacote(12, 1, 12, inicio, QDate()).campo, CampoPacote::Fim);
    EXPECT_EQ(fConferePacote(12, 1, 12, inicio, QDate()).mensagem,
              QStringLiteral("É obrigatório o preenchimento da vigência do pacote."));
    // A monthly limit of 0 means no limit, so nothing is multiplied and the 12 exams pass.
    EXPECT_EQ(fConferePacote(12, 0, 12, inicio, fim).campo, CampoPacote::Nenhum);
}

TEST(FornecedoresRegras, PackageDates)
{
    const struct {
        QDate inicio;
        int vigencia;
        QDate fim, fimMes;
    } casos[] = {
        {QDate(2026, 3, 15), 12, QDate(2027, 3, 14), QDate(2026, 4, 14)},
        {QDate(2026, 3, 15), 6, QDate(2026, 9, 14), QDate(2026, 4, 14)},  // the validity changed to 6 months
        {QDate(2026, 1, 31), 1, QDate(2026, 2, 27), QDate(2026, 2, 27)},  // a short month: 28/02 less a day
        {QDate(2026, 1, 1), 12, QDate(2026, 12, 31), QDate(2026, 1, 31)},
    };
    for (const auto& c : casos) {
        // The end is the start plus the validity, less a day: 15/03/2026 plus 12 months is
        // 15/03/2027, so 14/03/2027. The first month's end uses one month whatever the validity,
        // which is why 12 and 6 months both give 14/04/2026.
        const DatasPacote d = fDatasPacote(c.inicio, c.vigencia);
        EXPECT_EQ(d.fim, c.fim) << c.inicio.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(d.fimMes, c.fimMes) << c.inicio.toString(Qt::ISODate).toStdString();
    }
    EXPECT_TRUE(fDatasPacote(QDate(), 12).fim.isNull());
    EXPECT_EQ(fTextoVigencia(1), QStringLiteral("01 Mês"));
    EXPECT_EQ(fTextoVigencia(12), QStringLiteral("12 Meses"));
}

TEST(FornecedoresRegras, AttendanceHoursAsHHMM)
{
    // An hour is kept as hours times 100 plus minutes: 1830 is 18:30, and 5 is five past midnight,
    // padded to 00:05.
    EXPECT_EQ(fHoraHHMM(800), QStringLiteral("08:00"));
    EXPECT_EQ(fHoraHHMM(1830), QStringLiteral("18:30"));
    EXPECT_EQ(fHoraHHMM(5), QStringLiteral("00:05"));
    EXPECT_EQ(fHoraHHMM(-1), QString());
    // The typed text counts with or without the colon. Hour 24, minute 60, an empty text and a
    // letter all give -1, the value fHoraHHMM shows as an empty text.
    const struct {
        const char* texto;
        int hhmm;
    } digitadas[] = {{"0830", 830}, {"08:30", 830}, {"1800", 1800}, {"0005", 5}, {"2359", 2359},
                     {"2400", -1},  {"0860", -1},   {"", -1},        {"8h", -1}};
    for (const auto& d : digitadas)
        EXPECT_EQ(fHHMMDigitada(QString::fromLatin1(d.texto)), d.hhmm) << d.texto;
}

TEST(FornecedoresRegras, NewSupplierSettings)
{
    ClientDataSet cds;
    for (const char* campo : {"ID_Fornecedor", "Laboratorio", "Engenharia", "Atend_Hora_Ini", "Atend_Inter_Ini",
                              "Atend_Inter_Fin", "Atend_Hora_Fin", "Atend_Intervalo", "Atend_Max_Manha",
                              "Atend_Max_Tarde", "Cons_Agen_Prz", "Cons_Canc_Prz"})
        cds.AddField(QString::fromLatin1(campo), FieldType::Integer);
    cds.CreateDataSet();
    cds.Append();
    // The defaults go into the record being inserted, so the call stands between Append and Post.
    pPadroesFor_Cfg(&cds);
    cds.Post();
    // A laboratory is marked by 0 and not by 1: the server tests accept an exam's price from a
    // supplier with Laboratorio 0 and refuse it with 1. A new supplier therefore starts as no
    // laboratory.
    const struct {
        const char* campo;
        int valor;
    } esperados[] = {{"Laboratorio", 1},       {"Engenharia", 1},       {"Atend_Hora_Ini", 800},
                     {"Atend_Inter_Ini", 1200}, {"Atend_Inter_Fin", 1300}, {"Atend_Hora_Fin", 1800},
                     {"Atend_Intervalo", 5},    {"Atend_Max_Manha", 150}, {"Atend_Max_Tarde", 150},
                     {"Cons_Agen_Prz", 5},      {"Cons_Canc_Prz", 2}};
    for (const auto& e : esperados)
        EXPECT_EQ(cds.FieldByName(QString::fromLatin1(e.campo))->AsInteger(), e.valor) << e.campo;
}
