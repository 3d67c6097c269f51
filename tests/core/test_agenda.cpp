// The agenda's rules: the day list's and the due reminders' conditions, the
// postponement targets, the overdue text and the appointment window's
// lists, reminder proposal and estimated time.

#include "core/UAgenda.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

const QDate kHoje(2026, 12, 14);

TEST(AgendaDia, DateConditionByTheChosenDay)
{
    EXPECT_EQ(fCondicaoDataAgenda(QDate(2026, 12, 15), kHoje), "C.Dta_Inicio = '15/12/2026'")
        << "a later day lists only that day";
    EXPECT_EQ(fCondicaoDataAgenda(kHoje, kHoje), "(C.Dta_Inicio = '14/12/2026' OR C.Dta_Inicio < '14/12/2026')")
        << "today lists today's and every earlier appointment";
    EXPECT_EQ(fCondicaoDataAgenda(QDate(2026, 12, 1), kHoje),
              "(C.Dta_Inicio = '01/12/2026' OR C.Dta_Inicio < '01/12/2026')");
}

TEST(AgendaDia, FourFilters)
{
    const QString hoje = QStringLiteral("(C.Dta_Inicio = '14/12/2026' OR C.Dta_Inicio < '14/12/2026')");
    struct Caso {
        int filtro;
        QString condicao;
    };
    const Caso casos[] = {
        {fcPropriosAbertos, "C.ID_Proprietario = 7 AND " + hoje + " AND C.Status < 3"},
        {fcPropriosTodos, "C.ID_Proprietario = 7 AND " + hoje},
        {fcDirecionadosAbertos, "C.ID_Usu_Cad = 7 AND C.ID_Proprietario <> 7 AND " + hoje + " AND C.Status < 3"},
        {fcDirecionadosTodos, "C.ID_Usu_Cad = 7 AND C.ID_Proprietario <> 7 AND " + hoje},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fCondicaoCompromissos(c.filtro, 7, kHoje, kHoje), c.condicao) << "filter " << c.filtro;
}

TEST(AgendaLembretes, DueConditionAndOverdueText)
{
    EXPECT_EQ(fCondicaoLembretes(7, kHoje, QTime(10, 0, 42)),
              "C.ID_Proprietario = 7 AND C.Status < 3 AND ((C.Dta_Lembrete = '14/12/2026' AND C.Hora_Lembrete <= "
              "'10:00') OR (C.Dta_Lembrete < '14/12/2026'))");

    EXPECT_EQ(fConcPrevista(QDate(2026, 12, 11), QTime(9, 0), kHoje, QTime(8, 0)), "3 dias atrasado");
    EXPECT_EQ(fConcPrevista(kHoje, QTime(9, 0), kHoje, QTime(10, 30)), "01:30:00 horas atrasado");
    EXPECT_EQ(fConcPrevista(kHoje, QTime(23, 0), kHoje, QTime(1, 0)), "01:59:59 horas atrasado")
        << "a reminder time later than now runs through 23:59:59";

    EXPECT_EQ(fCaptionLembretes(3), "Vemo® q5 - Lembrete - 3 Compromissos");
    EXPECT_EQ(fHorarioLembrete(kHoje, "14:30"),
              "Horário de Inicio : 14 segunda-feira de dezembro de 2026 as 14:30hs");
}

TEST(AgendaLembretes, PostponeTargets)
{
    const QStringList& itens = fItensAdiar();
    ASSERT_EQ(itens.size(), 16);
    EXPECT_EQ(itens.first(), "5 minutos");
    EXPECT_EQ(itens.last(), "1 mês");
    struct Caso {
        const char* item;
        QDateTime agora;
        QDate trabalho;
        const char* hora; // the reminder's own time
        QDate data;
        const char* novaHora;
    };
    const Caso casos[] = {
        {"5 minutos", QDateTime(kHoje, QTime(10, 2, 30)), kHoje, "10:00", kHoje, "10:07"},
        {"30 minutos", QDateTime(kHoje, QTime(23, 50)), kHoje, "23:45", QDate(2026, 12, 15), "00:20"},
        {"12 horas", QDateTime(QDate(2026, 12, 31), QTime(18, 0)), kHoje, "18:00", QDate(2027, 1, 1), "06:00"},
        {"1 dia", QDateTime(kHoje, QTime(15, 0)), kHoje, "14:30", QDate(2026, 12, 15), "14:30"},
        {"4 dias", QDateTime(QDate(2026, 2, 27), QTime(9, 0)), QDate(2026, 2, 27), "08:00", QDate(2026, 3, 3),
         "08:00"},
        {"2 semanas ", QDateTime(kHoje, QTime(9, 0)), kHoje, "08:00", QDate(2026, 12, 28), "08:00"},
        {"1 mês", QDateTime(QDate(2026, 1, 31), QTime(9, 0)), QDate(2026, 1, 31), "08:00", QDate(2026, 2, 28),
         "08:00"},
        {"1 mês", QDateTime(QDate(2028, 1, 31), QTime(9, 0)), QDate(2028, 1, 31), "08:00", QDate(2028, 2, 29),
         "08:00"},
    };
    for (const Caso& c : casos) {
        const int item = itens.indexOf(QString::fromUtf8(c.item));
        ASSERT_GE(item, 0) << c.item;
        const Adiamento a = fAdiamento(item, c.agora, c.trabalho, QString::fromLatin1(c.hora));
        EXPECT_EQ(a.data, c.data) << c.item << " at " << c.agora.toString().toStdString();
        EXPECT_EQ(a.hora, QString::fromLatin1(c.novaHora)) << c.item;
    }
}

TEST(AgendaCompromisso, StatusList)
{
    const ListaStatus novo = fListaStatus(false, 0);
    EXPECT_EQ(novo.itens.size(), 4);
    EXPECT_EQ(novo.indice(0), 0);

    const ListaStatus iniciado = fListaStatus(true, 1);
    EXPECT_EQ(iniciado.itens, (QStringList{"Em Andamento", "Aguardando", "Concluído"}));
    EXPECT_EQ(iniciado.indice(1), 0);
    EXPECT_EQ(iniciado.status(1), 2) << "choosing \"Aguardando\" stores 2";

    EXPECT_EQ(fListaStatus(true, 0).itens.size(), 4) << "a stored appointment not started may stay so";
}

TEST(AgendaCompromisso, PercentageListNeverBelowTheStoredValue)
{
    const ListaPercentual zero = fListaPercentual(0);
    EXPECT_EQ(zero.itens, (QStringList{"0%", "20%", "40%", "60%", "80%", "100%"}));
    EXPECT_EQ(zero.valor(3), 60);

    const ListaPercentual quarenta = fListaPercentual(40);
    EXPECT_EQ(quarenta.itens, (QStringList{"40%", "60%", "80%", "100%"}));
    EXPECT_EQ(quarenta.valor(0), 40);
    EXPECT_EQ(quarenta.valor(1), 60) << "the second item of a stored 40";

    const ListaPercentual cem = fListaPercentual(100);
    EXPECT_EQ(cem.itens, QStringList{"100%"});
    EXPECT_EQ(cem.valor(0), 100);
}

TEST(AgendaCompromisso, ReminderProposal)
{
    struct Caso {
        QDate inicio;
        QTime hora;
        int minutos;
        QDate data;
        QTime lembrete;
    };
    const Caso casos[] = {
        {kHoje, QTime(10, 0), 15, kHoje, QTime(9, 45)},
        {kHoje, QTime(0, 10), 15, QDate(2026, 12, 13), QTime(23, 55)},
        {QDate(2027, 1, 1), QTime(0, 0), 90, QDate(2026, 12, 31), QTime(22, 30)},
        {kHoje, QTime(8, 0), 0, kHoje, QTime(8, 0)},
    };
    for (const Caso& c : casos) {
        const PropostaLembrete p = fPropostaLembrete(c.inicio, c.hora, c.minutos);
        EXPECT_EQ(p.data, c.data) << c.hora.toString().toStdString() << " - " << c.minutos;
        EXPECT_EQ(p.hora, c.lembrete) << c.hora.toString().toStdString() << " - " << c.minutos;
    }
}

TEST(AgendaCompromisso, EstimatedTime)
{
    const QDateTime agora(kHoje, QTime(12, 0));
    EXPECT_EQ(fTempoEstimado(kHoje, QTime(8, 0), kHoje, QTime(17, 30), agora), "09:30:00");
    EXPECT_EQ(fTempoEstimado(kHoje, QTime(17, 30), kHoje, QTime(8, 0), agora), "") << "an end before the start";
    EXPECT_EQ(fTempoEstimado(QDate(), QTime(), kHoje, QTime(17, 30), agora), "") << "no planned start";
    EXPECT_EQ(fTempoEstimado(kHoje, QTime(8, 0), QDate(), QTime(), agora), "04:00:00") << "no planned end: to now";
    EXPECT_EQ(fTempoEstimado(QDate(2026, 12, 12), QTime(8, 0), kHoje, QTime(9, 0), agora), "49:00:00");
}

} // namespace
} // namespace vemo
