// The appointment book's plain rules: the day grid as a table (steps, the
// end never a slot, breaks, blocks, reserved and blocked ranges, masking,
// the rescheduling grid), the include and fit-in checks with the period and
// fit-in caps, the buttons of a row and the rescheduling command.

#include "clinic/UAgendamentoRegras.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vemo::clinic;

namespace vemo::clinic {
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// LinhaGrade. Without it, a failed EXPECT_EQ on a row would not print the hour, name and status in
// readable form.
void PrintTo(const LinhaGrade& l, std::ostream* os)
{
    *os << l.tHora.toString(QStringLiteral("HH:mm")).toStdString() << " '" << l.sNome.toStdString() << "' exame "
        << l.iTipoExame << " id " << l.iID << " encaixe " << l.iEncaixe << " estado " << l.iStatus;
}
} // namespace vemo::clinic

namespace {

// Hours are HHMM integers (800 is 08:00, 1330 is 13:30) and passo is in minutes. Two zeros for the
// break make a day without one. The period and fit-in caps keep their defaults; a test that needs
// them sets them afterwards.
HorarioMedico horario(int ini, int interIni, int interFin, int fin, int passo)
{
    HorarioMedico h;
    h.bExiste = true;
    h.iHoraIni = ini;
    h.iInterIni = interIni;
    h.iInterFin = interFin;
    h.iHoraFin = fin;
    h.iIntervalo = passo;
    return h;
}

// Keeps the order and the repeats of the grid, so two bookings on one slot give the same hour
// twice.
QStringList horas(const QList<LinhaGrade>& g)
{
    QStringList l;
    for (const LinhaGrade& x : g)
        l << x.tHora.toString(QStringLiteral("HH:mm"));
    return l;
}

// A consult of 15 minutes with exam type 3. encaixe is 1 for an ordinary booking and 0 for a
// fit-in. status is the booking's own status; the grid shows it one higher, so 0 becomes 1 and 5
// (cancelled) becomes 6.
AgendamentoDia consulta(int id, const QTime& t, const char* nome, int cliente = 10, int status = 0, int encaixe = 1)
{
    AgendamentoDia a;
    a.iID = id;
    a.tIni = t;
    a.tFin = t.addSecs(15 * 60);
    a.iCliente = cliente;
    a.sNomeCliente = QStringLiteral("Metalúrgica Alfa");
    a.sNomeFuncionario = QString::fromUtf8(nome);
    a.iTipoExame = 3;
    a.iStatus = status;
    a.iEncaixe = encaixe;
    return a;
}

// A range instead of a consult: tipo 1 is reserved and 2 is blocked. The client's name is optional
// because a reserved range reads differently with and without one.
AgendamentoDia faixa(int id, int tipo, const QTime& ini, const QTime& fim, const char* cliente = "")
{
    AgendamentoDia a;
    a.iID = id;
    a.iTipoAgendamento = tipo;
    a.tIni = ini;
    a.tFin = fim;
    a.sNomeCliente = QString::fromUtf8(cliente);
    return a;
}

// Returns the first row at that hour, so the second of two bookings on one slot has to be reached
// by index. The pointer refers into g, which must outlive it: keep the grid in a named variable,
// not a temporary.
const LinhaGrade* em(const QList<LinhaGrade>& g, const char* hora)
{
    for (const LinhaGrade& l : g) {
        if (l.tHora == QTime::fromString(QLatin1String(hora), QStringLiteral("HH:mm")))
            return &l;
    }
    return nullptr;
}

} // namespace

TEST(AgendamentoRegras, SlotTimesByStepEndAndBreak)
{
    const struct {
        const char* caso;
        HorarioMedico h;
        const char* esperado;
    } casos[] = {
        {"30 minutes, the end is no slot", horario(800, 0, 0, 1200, 30),
         "08:00 08:30 09:00 09:30 10:00 10:30 11:00 11:30"},
        {"25 minutes end at 11:45", horario(800, 0, 0, 1200, 25),
         "08:00 08:25 08:50 09:15 09:40 10:05 10:30 10:55 11:20 11:45"},
        {"break rows at its start and one minute before its end", horario(1000, 1200, 1300, 1400, 30),
         "10:00 10:30 11:00 11:30 12:00 12:59 13:00 13:30"},
        {"a step that does not meet the break", horario(1100, 1200, 1300, 1330, 25),
         "11:00 11:25 11:50 12:00 12:59 13:00 13:25"},
    };
    // In the last case 11:50 plus 25 minutes would be 12:15, inside the break. The grid puts 12:00
    // and 12:59 there instead and starts counting again at 13:00, which gives 13:25; the next
    // step, 13:50, is past the end at 13:30.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Comparing one joined string checks the number of rows, their order and their hours at
        // once.
        EXPECT_EQ(horas(pMontaGrade(c.h, {}, {})).join(u' '), QLatin1String(c.esperado));
    }
    // The break's rows are unavailable and say what they are.
    const QList<LinhaGrade> g = pMontaGrade(horario(1000, 1200, 1300, 1400, 30), {}, {});
    // The values of a row are, in order: hour, name, exam type, booking id, fit-in flag (1 for
    // ordinary) and grid status, where -1 is unavailable and 0 is free.
    EXPECT_EQ(*em(g, "12:00"), (LinhaGrade{QTime(12, 0), QStringLiteral("Início de Intervalo"), 0, 0, 1, -1}));
    EXPECT_EQ(*em(g, "12:59"), (LinhaGrade{QTime(12, 59), QStringLiteral("Final de Intervalo"), 0, 0, 1, -1}));
    // The end of the break is already an ordinary free slot.
    EXPECT_EQ(*em(g, "13:00"), (LinhaGrade{QTime(13, 0), QString(), 0, 0, 1, 0}));
}

TEST(AgendamentoRegras, NoTimetableNoGrid)
{
    // Not built with horario(), which sets bExiste: this is a weekday without a timetable.
    HorarioMedico sem;
    EXPECT_TRUE(pMontaGrade(sem, {}, {}).isEmpty()) << "no row for the weekday";
    EXPECT_TRUE(pMontaGrade(horario(0, 0, 0, 1200, 30), {}, {}).isEmpty()) << "start 0";
    EXPECT_TRUE(pMontaGrade(horario(800, 0, 0, 0, 30), {}, {}).isEmpty()) << "end 0";
    // One hour gives 60 rows, one a minute: a step of 0 has to advance by a minute, or building
    // the grid would never reach the end.
    EXPECT_EQ(pMontaGrade(horario(800, 0, 0, 900, 0), {}, {}).size(), 60) << "a step of 0 minutes ends";
}

TEST(AgendamentoRegras, BlocksOfTheDay)
{
    // The rows of this day are 09:00, 10:00, 11:00, 12:00, 12:59 and 13:00. In the fBloqueioDia
    // calls below, the first argument tells whether the day has a block row; in the next two flags
    // 0 means yes, first for blocked and then for the whole day.
    const HorarioMedico h = horario(900, 1200, 1300, 1400, 60);
    // A whole-day block: every slot and both break rows unavailable.
    for (const LinhaGrade& l : pMontaGrade(h, {}, fBloqueioDia(true, 0, 0, 0, 0))) {
        SCOPED_TRACE(l.tHora.toString().toStdString());
        EXPECT_EQ(l.iStatus, -1);
        // The block also replaces the break's own texts on the 12:00 and 12:59 rows.
        EXPECT_EQ(l.sNome, QStringLiteral("Indisponível"));
    }
    // A block 10:00-11:00: both ends blocked.
    const BloqueioDia b = fBloqueioDia(true, 0, 1, 1000, 1100);
    const QList<LinhaGrade> g = pMontaGrade(h, {}, b);
    EXPECT_EQ(em(g, "09:00")->iStatus, 0);
    EXPECT_EQ(em(g, "10:00")->iStatus, -1);
    EXPECT_EQ(em(g, "11:00")->iStatus, -1);
    EXPECT_EQ(em(g, "11:00")->sNome, QStringLiteral("Indisponível"));
    EXPECT_EQ(em(g, "13:00")->iStatus, 0);
    // A row that is not blocked, and a day without a row, block nothing.
    EXPECT_TRUE(fDispHorario(fBloqueioDia(true, 1, 0, 0, 0), QTime(10, 0)));
    // Both flags say blocked for the whole day here, but without a row for the day they do not
    // count.
    EXPECT_TRUE(fDispHorario(fBloqueioDia(false, 0, 0, 0, 0), QTime(10, 0)));
    // The block includes 11:00 itself, so 11:01 is the first free minute after it.
    EXPECT_TRUE(fDispHorario(b, QTime(11, 1)));
}

TEST(AgendamentoRegras, BookingsAndRangesOnTheGrid)
{
    const HorarioMedico h = horario(800, 0, 0, 1200, 30);
    const QList<AgendamentoDia> dia = {
        consulta(1, QTime(8, 0), "Ana"),
        consulta(2, QTime(8, 0), "Bruno", 10, 0, 0),      // a fit-in on the same slot
        consulta(3, QTime(8, 30), "Carla", 10, 5),        // cancelled
        faixa(4, 1, QTime(9, 0), QTime(10, 0), "Beta Ltda"),
        consulta(5, QTime(9, 30), "Davi", 10, 1),         // inside the range
        faixa(6, 2, QTime(11, 0), QTime(11, 30)),
    };
    // The day mixes consults and ranges: a consult always gets its own row, while a range only
    // fills the slots it covers that have no consult.
    const QList<LinhaGrade> g = pMontaGrade(h, dia, {});
    EXPECT_EQ(horas(g).join(u' '), QStringLiteral("08:00 08:00 08:30 09:00 09:30 10:00 10:30 11:00 11:30"));
    EXPECT_EQ(g[0], (LinhaGrade{QTime(8, 0), QStringLiteral("Ana"), 3, 1, 1, 1}));
    // The fit-in adds a second row at 08:00 after Ana's instead of replacing it; its flag is 0.
    EXPECT_EQ(g[1], (LinhaGrade{QTime(8, 0), QStringLiteral("Bruno"), 3, 2, 0, 1}));
    EXPECT_EQ(g[2].iStatus, 6) << "cancelled";
    EXPECT_EQ(g[3], (LinhaGrade{QTime(9, 0), QStringLiteral("Reservado - Beta Ltda"), 0, 4, 1, -1}));
    EXPECT_EQ(g[4], (LinhaGrade{QTime(9, 30), QStringLiteral("Davi"), 3, 5, 1, 2}))
        << "a consult inside the range keeps its row";
    EXPECT_EQ(g[5], (LinhaGrade{QTime(10, 0), QString(), 0, 0, 1, 0})) << "the range's end is free";
    // The row carries the id of the range, so that the range can be found from any slot it covers.
    EXPECT_EQ(g[7], (LinhaGrade{QTime(11, 0), QStringLiteral("Indisponível"), 0, 6, 1, -1}));
    EXPECT_EQ(g[8].iStatus, 0);

    // An empty slot inside a reserved range without client shows "Reservado".
    const QList<LinhaGrade> r = pMontaGrade(h, {faixa(7, 1, QTime(8, 0), QTime(9, 0))}, {});
    // 08:30 is not the start of the range, yet it shows the same id 7 as its first slot would.
    EXPECT_EQ(*em(r, "08:30"), (LinhaGrade{QTime(8, 30), QStringLiteral("Reservado"), 0, 7, 1, -1}));
    EXPECT_EQ(em(r, "09:00")->iStatus, 0);
}

TEST(AgendamentoRegras, AClientCompanysUserSeesOtherCompaniesMasked)
{
    const HorarioMedico h = horario(800, 0, 0, 1000, 30);
    const QList<AgendamentoDia> dia = {consulta(1, QTime(8, 0), "Ana", 10), consulta(2, QTime(8, 30), "Bruno", 20),
                                       faixa(3, 1, QTime(9, 0), QTime(9, 30), "Beta Ltda")};
    OpcoesGrade cliente;
    cliente.bMascara = true;
    // Bookings are compared with this client id: Ana's client is 10 and stays readable, Bruno's is
    // 20 and is masked.
    cliente.iClienteUsuario = 10;
    const QList<LinhaGrade> g = pMontaGrade(h, dia, {}, cliente);
    EXPECT_EQ(g[0].sNome, QStringLiteral("Ana")) << "his own company's booking";
    // Masking takes away the name and the exam type (3 becomes 0) but keeps the id, the flag and
    // the status, so the slot still shows as taken.
    EXPECT_EQ(g[1], (LinhaGrade{QTime(8, 30), QStringLiteral("Agendado"), 0, 2, 1, 1}));
    EXPECT_EQ(g[2].sNome, QStringLiteral("Reservado")) << "another company's range, without its name";
    // The server sends other companies' bookings without their client: they
    // stay masked.
    AgendamentoDia semCliente = consulta(4, QTime(8, 0), "", 0);
    // Client 0 differs from the user's 10, so the row reads "Agendado" rather than showing the
    // blank employee name.
    EXPECT_EQ(pMontaGrade(h, {semCliente}, {}, cliente)[0].sNome, QStringLiteral("Agendado"));
}

TEST(AgendamentoRegras, TheReschedulingGrid)
{
    const HorarioMedico h = horario(800, 900, 1000, 1100, 30);
    OpcoesGrade rem;
    rem.bRemarcacao = true;
    rem.bMascara = true; // never masks
    const QList<AgendamentoDia> dia = {consulta(1, QTime(8, 0), "Ana", 20, 5), faixa(2, 2, QTime(10, 0), QTime(10, 30))};
    const QList<LinhaGrade> g = pMontaGrade(h, dia, fBloqueioDia(true, 0, 0, 0, 0), rem);
    // On the ordinary grid booking status 5 shows as 6; here it shows as 1, the same as a live
    // booking. The name also stays, although bMascara is set.
    EXPECT_EQ(g[0], (LinhaGrade{QTime(8, 0), QStringLiteral("Ana"), 3, 1, 1, 1})) << "a cancelled booking occupies";
    // The same whole-day block turns these rows into "Indisponível" on the ordinary grid.
    EXPECT_EQ(em(g, "09:00")->sNome, QStringLiteral("Início de Intervalo")) << "no block test on the break rows";
    EXPECT_EQ(em(g, "10:00")->sNome, QStringLiteral("Indisponível"));
    // The second argument selects the rescheduling grid's wording, so type 7 has two texts.
    EXPECT_EQ(fTipoExameGrade(7, true), QStringLiteral("Consulta Médica"));
    EXPECT_EQ(fTipoExameGrade(7), QStringLiteral("Monitoração Pontual"));
    EXPECT_EQ(fTipoExameGrade(1), QString());
}

TEST(AgendamentoRegras, IncludeChecksInOrder)
{
    // The clock stands at 10:10 and the slot length passed below is 15 minutes, so the earliest
    // hour still accepted today is 09:55: that case passes and 09:50 is refused.
    ContextoAgenda c;
    c.dHoje = QDate(2026, 12, 16);
    c.dGrade = c.dHoje;
    c.tAgora = QTime(10, 10);
    const LinhaGrade livre{QTime(10, 0), QString(), 0, 0, 1, 0};
    const QList<AgendamentoDia> vivo = {consulta(1, QTime(10, 0), "Ana", 10, 0)};
    // The statuses in these rows are the grid's, one above the booking's. A rescheduled row (4)
    // depends on the day's list: refused when a live booking holds the same hour, accepted when
    // none does.
    const struct {
        const char* caso;
        QDate grade;
        LinhaGrade linha;
        QList<AgendamentoDia> dia;
        bool appCliente;
        const char* msg;
    } casos[] = {
        {"a past date", c.dHoje.addDays(-1), livre, {}, false,
         "Não é possível agendar uma consulta com data inferior à data de hoje. Escolha outra data."},
        {"before the lead time", c.dHoje.addDays(2), livre, {}, true,
         "A consulta só poderá ser agendada com 05 dias de antecedência. Selecione outra data que seja a partir de"
         " 21/12/2026."},
        {"unavailable", c.dHoje, {QTime(10, 0), {}, 0, 0, 1, -1}, {}, false,
         "Horário indisponível. Escolha outro horário na grade."},
        {"earlier than now minus a slot", c.dHoje, {QTime(9, 50), {}, 0, 0, 1, 0}, {}, false,
         "Não é possível agendar uma consulta com horário inferior ao horário atual. Escolha outro horário."},
        {"the slot that began less than a slot ago", c.dHoje, {QTime(9, 55), {}, 0, 0, 1, 0}, {}, false, ""},
        {"rescheduled slot with a live booking", c.dHoje, {QTime(10, 0), {}, 3, 9, 1, 4}, vivo, false,
         "Horário já ocupado. Escolha outro horário na grade."},
        {"rescheduled slot without one", c.dHoje, {QTime(10, 0), {}, 3, 9, 1, 4}, {}, false, ""},
        {"cancelled slot", c.dHoje, {QTime(10, 0), {}, 3, 9, 1, 6}, {}, false, ""},
        {"booked slot", c.dHoje, {QTime(10, 0), {}, 3, 9, 1, 1}, {}, false,
         "Horário já ocupado. Escolha outro horário na grade."},
        {"attended slot", c.dHoje, {QTime(10, 0), {}, 3, 9, 1, 3}, {}, false,
         "Horário já ocupado. Escolha outro horário na grade."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // A fresh copy for each case, so that one case's date or application does not reach the
        // next.
        ContextoAgenda x = c;
        x.dGrade = k.grade;
        x.bAppCliente = k.appCliente;
        // The minimum date, 21/12/2026, is set in every case, but only the client application is
        // held to it: the cases for today pass with bAppCliente false.
        x.dMinimo = c.dHoje.addDays(5);
        x.iPrazo = 5;
        EXPECT_EQ(fVerificaInclusao(x, k.linha, 15, k.dia), QString::fromUtf8(k.msg));
    }
}

TEST(AgendamentoRegras, PeriodAndFitInCaps)
{
    HorarioMedico h = horario(800, 1200, 1300, 1700, 15);
    h.iMaxManha = 2;
    h.iMaxTarde = 1;
    h.iEncaixes = 2;
    QList<AgendamentoDia> dia = {consulta(1, QTime(8, 0), "Ana"), consulta(2, QTime(12, 0), "Bruno", 10, 5)};
    // Bruno's booking at 12:00 is cancelled and does not count, which leaves Ana's alone.
    EXPECT_EQ(pVerificaMaxPeriodo(h, QTime(9, 0), dia), QString()) << "one live morning booking of two";
    dia << consulta(3, QTime(11, 0), "Carla");
    EXPECT_EQ(pVerificaMaxPeriodo(h, QTime(12, 0), dia),
              QStringLiteral("O número máximo de atendimentos (2) no período da manhã foi excedido."))
        << "the break start counts against the morning; the cap is the most it takes";
    EXPECT_EQ(pVerificaMaxPeriodo(h, QTime(13, 0), dia), QString());
    // Status 1 counts as live too, so this one booking fills the afternoon's cap of 1.
    dia << consulta(4, QTime(16, 45), "Davi", 10, 1);
    EXPECT_EQ(pVerificaMaxPeriodo(h, QTime(13, 0), dia),
              QStringLiteral("O número máximo de atendimentos (1) no período da tarde foi excedido."));
    // The morning is still full in this copy; only the missing break start changes the answer,
    // since nothing then divides the day into periods.
    HorarioMedico semIntervalo = h;
    semIntervalo.iInterIni = 0;
    EXPECT_EQ(pVerificaMaxPeriodo(semIntervalo, QTime(9, 0), dia), QString()) << "no break, no period caps";

    ContextoAgenda c;
    c.dHoje = c.dGrade = QDate(2026, 12, 16);
    c.tAgora = QTime(8, 0);
    // Lifts the morning cap, so that the cases below are about the fit-in cap of 2.
    h.iMaxManha = 0;
    // The row is already booked, which is no obstacle here: a fit-in shares the slot.
    const LinhaGrade linha{QTime(9, 0), QStringLiteral("Ana"), 3, 1, 1, 1};
    QList<AgendamentoDia> encaixes = {consulta(5, QTime(9, 0), "E1", 10, 5, 0)};
    EXPECT_EQ(fVerificaEncaixe(c, linha, h, encaixes), QString());
    // With the cancelled E1 this makes two fit-ins, and reaching the cap is enough for a refusal.
    encaixes << consulta(6, QTime(9, 0), "E2", 10, 0, 0);
    EXPECT_EQ(fVerificaEncaixe(c, linha, h, encaixes),
              QStringLiteral("O número máximo (2) de encaixes no dia foi excedido."))
        << "fit-ins of any status count";
    ContextoAgenda amanha = c;
    amanha.dGrade = c.dHoje.addDays(1);
    EXPECT_EQ(fVerificaEncaixe(amanha, linha, h, {}),
              QStringLiteral("Não é possível encaixar uma consulta com data superior à data de hoje."));
    amanha.dGrade = c.dHoje.addDays(-1);
    EXPECT_EQ(fVerificaEncaixe(amanha, linha, h, {}),
              QStringLiteral("Não é possível encaixar uma consulta com data inferior à data de hoje."));
    ContextoAgenda tarde = c;
    // The timetable's slot is 15 minutes: 09:16 less 15 is 09:01, one minute after the row's
    // 09:00, so the row is too old.
    tarde.tAgora = QTime(9, 16);
    EXPECT_EQ(fVerificaEncaixe(tarde, linha, h, {}),
              QStringLiteral("Não é possível encaixar uma consulta com horário inferior ao horário atual. Escolha"
                             " outro horário."));
    EXPECT_EQ(fVerificaEncaixe(c, {QTime(9, 0), {}, 0, 0, 1, -1}, h, {}),
              QStringLiteral("Horário indisponível. Escolha outro horário na grade."));
}

TEST(AgendamentoRegras, ButtonsOfARow)
{
    const QDate hoje(2026, 12, 16);
    const LinhaGrade linha{QTime(9, 0), QStringLiteral("Ana"), 3, 1, 1, 1};
    AgendamentoDia a = consulta(1, QTime(9, 0), "Ana");
    // The baseline with every button on; the later calls change an argument or two to see which
    // buttons go. After the booking come the grid's date and today, then the partner application,
    // the kind of user and the missing print right.
    BotoesLinha b = fBotoesLinha(linha, true, a, hoje, hoje, false, 2, false);
    EXPECT_TRUE(b.bEditar && b.bEncaixe && b.bRemarcar && b.bExcluir && b.bGuiaVisivel && b.bGuiaHabilitada);
    // Only the booking changes. The row still has grid status 1, so the answers below come from
    // the booking's status.
    a.iStatus = 2;
    b = fBotoesLinha(linha, true, a, hoje, hoje, false, 2, false);
    EXPECT_FALSE(b.bRemarcar) << "attended";
    EXPECT_FALSE(b.bExcluir) << "a consult no longer booked is kept";
    // A new booked consult is used because a is attended by now and could not be deleted by any
    // user.
    EXPECT_FALSE(fBotoesLinha(linha, true, consulta(1, QTime(9, 0), "Ana"), hoje, hoje, false, 3, false).bExcluir)
        << "a client company's user deletes nothing";
    EXPECT_FALSE(fBotoesLinha(linha, true, consulta(1, QTime(9, 0), "Ana"), hoje, hoje, true, 1, false).bEncaixe)
        << "the partner application fits nothing in";
    const AgendamentoDia r = faixa(2, 1, QTime(9, 0), QTime(10, 0));
    const LinhaGrade linhaFaixa{QTime(9, 0), QStringLiteral("Reservado"), 0, 2, 1, -1};
    // A range can be deleted although its row is unavailable (-1).
    EXPECT_TRUE(fBotoesLinha(linhaFaixa, true, r, hoje, hoje, false, 1, false).bExcluir);
    AgendamentoDia passada = r;
    passada.iStatus = 2;
    EXPECT_FALSE(fBotoesLinha(linhaFaixa, true, passada, hoje.addDays(-1), hoje, false, 1, false).bExcluir)
        << "a past range";
    EXPECT_FALSE(fBotoesLinha(linhaFaixa, true, r, hoje, hoje, false, 1, false).bGuiaHabilitada);
    // The same booking on a row with exam type 8, where the guide button is hidden and not just
    // disabled.
    const LinhaGrade complementar{QTime(9, 0), QStringLiteral("Ana"), 8, 1, 1, 1};
    EXPECT_FALSE(fBotoesLinha(complementar, true, a, hoje, hoje, false, 1, false).bGuiaVisivel);
    EXPECT_FALSE(fBotoesLinha(linha, true, a, hoje, hoje, false, 1, true).bGuiaHabilitada) << "no print right";
    // A free slot: the second argument says that there is no booking behind the row, so the
    // booking passed is a blank one.
    const BotoesLinha vazio = fBotoesLinha({QTime(9, 0), {}, 0, 0, 1, 0}, false, {}, hoje, hoje, false, 1, false);
    EXPECT_FALSE(vazio.bEditar || vazio.bEncaixe || vazio.bRemarcar || vazio.bExcluir || vazio.bGuiaHabilitada);
}

TEST(AgendamentoRegras, SmallTexts)
{
    EXPECT_EQ(fComandoRemarcacao(41, 57, QStringLiteral("Pediu a tarde")), QStringLiteral("R41;57;Pediu a tarde"));
    // Without a note the new id is written as 0, even though 57 was given. The server then takes
    // the booking written in the same apply as the new one.
    EXPECT_EQ(fComandoRemarcacao(41, 57, QString()), QStringLiteral("R41;0;"));
    EXPECT_EQ(fOrigRegistro(1), 1);
    EXPECT_EQ(fOrigRegistro(2), 1);
    EXPECT_EQ(fOrigRegistro(3), 2);
    EXPECT_EQ(fOrigRegistro(4), 3);
    EXPECT_EQ(fFimIntervalo(QTime(8, 0)), QTime(12, 0));
    EXPECT_EQ(fFimIntervalo(QTime(14, 0)), QTime(18, 0));
    // Noon already belongs to the afternoon. The result is the end of the half day, not a fixed
    // four hours after the start.
    EXPECT_EQ(fFimIntervalo(QTime(12, 0)), QTime(18, 0));
    EXPECT_EQ(fStatusGrade(-1), QStringLiteral("Indisponível"));
    EXPECT_EQ(fStatusGrade(4), QStringLiteral("Remarcou"));
    // One minute is enough to be past: unlike the include check, this one allows no slot length of
    // grace.
    EXPECT_TRUE(fHorarioPassado(QDate(2026, 12, 16), QDate(2026, 12, 16), QTime(9, 0), QTime(9, 1)));
    // On a later day the hour does not matter.
    EXPECT_FALSE(fHorarioPassado(QDate(2026, 12, 17), QDate(2026, 12, 16), QTime(9, 0), QTime(9, 1)));
}

// The booking's workplace and position lists: the code in brackets only when
// there is one, so that a workplace without a code or the lists' empty
// choice shows no "()".
TEST(AgendamentoRegras, OccupationItemsShowACodeOnlyWhenThereIsOne)
{
    const struct {
        const char* descricao;
        const char* codigo;
        const char* item;
    } casos[] = {
        {"Caldeiraria", "AMB-01", "Caldeiraria (AMB-01)"},
        {"Caldeiraria", "", "Caldeiraria"},
        {"Caldeiraria", "   ", "Caldeiraria"},
        {"", "", ""},
    };
    // A code made only of spaces counts as no code, and an empty description with an empty code
    // gives an empty item.
    for (const auto& c : casos)
        EXPECT_EQ(fDscOcupacao(QString::fromUtf8(c.descricao), QString::fromUtf8(c.codigo)), QString::fromUtf8(c.item))
            << c.descricao << "|" << c.codigo;
}
