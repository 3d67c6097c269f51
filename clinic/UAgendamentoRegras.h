#pragma once
// The appointment book's plain rules (clinic/UAgendamento and its booking,
// rescheduling dialogs): the day grid of one doctor built from his weekly
// timetable, the day's bookings and the unit's management row of the day
// (pMontaGrade), the block test (fDispHorario), the checks of a new
// booking, of a fit-in and of the period caps, which buttons a grid row
// enables, and the rescheduling command. The server checks the slot and the
// caps again under its lock (server/agendamento/Agendamento.h).

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace vemo::clinic {

// Clock times of timetables and management rows are hours * 100 + minutes.
QTime fHoraHHMM(int iHHMM);

// The doctor's timetable row of the weekday (Usu_MedHorario, Atende 0).
struct HorarioMedico {
    bool bExiste = false;
    int iHoraIni = 0, iInterIni = 0, iInterFin = 0, iHoraFin = 0;
    int iMaxManha = 0, iMaxTarde = 0;
    int iIntervalo = 0; // slot length in minutes
    int iEncaixes = 0;  // fit-ins a day (0: no cap)
};

// One booking of the doctor's day, as the booking dataset holds it.
struct AgendamentoDia {
    int iID = 0;
    int iCliente = 0;        // 0: none (or masked by the server)
    QString sNomeCliente;
    QString sNomeFuncionario;
    int iTipoExame = 0;      // 0: none
    int iEncaixe = 1;        // 1 regular, 0 fit-in
    int iStatus = 0;         // 0 Agendado ... 5 Cancelado
    int iTipoAgendamento = 0; // 0 consult, 1 reserved, 2 blocked
    QTime tIni, tFin;
};

// The block mode of the day: 0 none, 1 a time block, 2 the whole day.
struct BloqueioDia {
    int iModo = 0;
    int iHoraIni = 0, iHoraFin = 0;
};
// The mode from the management row (Bloqueo_Horario 0 blocks; with
// Bloqueo_DiaInteiro 1 only between the two times); no row: none.
BloqueioDia fBloqueioDia(bool bTemLinha, int iBloqueo_Horario, int iBloqueo_DiaInteiro, int iHoraIni, int iHoraFin);

// Whether the time is free of the day's block: both ends of a time block
// are blocked.
bool fDispHorario(const BloqueioDia& bloqueio, const QTime& tHora);

// Grid states: -1 unavailable, 0 free, else the booking status plus 1 (in
// the rescheduling grid 1 occupied).
constexpr int kGradeIndisponivel = -1;
constexpr int kGradeLivre = 0;

struct LinhaGrade {
    QTime tHora;
    QString sNome;
    int iTipoExame = 0; // 0: none
    int iID = 0;        // 0: no booking
    int iEncaixe = 1;
    int iStatus = 0;    // grid state
    bool operator==(const LinhaGrade&) const = default;
};

struct OpcoesGrade {
    // A client company's user: other companies' bookings are masked.
    bool bMascara = false;
    int iClienteUsuario = 0;
    // The rescheduling grid: every booking occupies (state 1), nothing is
    // masked, the break rows take no block test.
    bool bRemarcacao = false;
};

// The day grid. bookings in start-time order.
QList<LinhaGrade> pMontaGrade(const HorarioMedico& horario, const QList<AgendamentoDia>& agendamentos,
                              const BloqueioDia& bloqueio, const OpcoesGrade& opcoes = {});

// Names of the grid's exam types (codes 2 to 8; else empty); the
// rescheduling grid names 7 "Consulta Médica".
QString fTipoExameGrade(int iTipoExame, bool bRemarcacao = false);
// The legend of a grid state ("Indisponível", "Disponível", "Agendado", ...).
QString fStatusGrade(int iEstado);

// Whether a slot of the grid date lies in the past: the date before today,
// or today and the time before now.
bool fHorarioPassado(const QDate& dGrade, const QDate& dHoje, const QTime& tHora, const QTime& tAgora);

// --- Checks (each answers the refusal, empty when it passes) --------------------------------------------------

struct ContextoAgenda {
    QDate dGrade, dHoje;
    QTime tAgora;
    bool bAppCliente = false;   // the client-company application
    QDate dMinimo;              // there: the earliest bookable date
    int iPrazo = 0;             // there: Cons_Agen_Prz
    bool bVisaoMedico = true;   // the doctor view (not the all-doctors one)
};

// Include on a grid row (the period caps apart).
QString fVerificaInclusao(const ContextoAgenda& c, const LinhaGrade& linha, int iIntervalo,
                          const QList<AgendamentoDia>& agendamentos);
// Fit-in on a grid row: date, state, time, period caps, fit-in cap.
QString fVerificaEncaixe(const ContextoAgenda& c, const LinhaGrade& linha, const HorarioMedico& horario,
                         const QList<AgendamentoDia>& agendamentos);
// The morning and afternoon caps (only with a break): a slot at or before
// the break start counts against the morning. A period is full once its
// live bookings (Status below 3) reach the cap.
QString pVerificaMaxPeriodo(const HorarioMedico& horario, const QTime& tHora, const QList<AgendamentoDia>& agendamentos);

// --- Buttons of a grid row ------------------------------------------------------------------------------------

struct BotoesLinha {
    bool bEditar = false, bEncaixe = false, bRemarcar = false, bExcluir = false;
    bool bGuiaVisivel = false, bGuiaHabilitada = false;
};
// The doctor view's buttons for the row and its booking of the grid date
// (none: bTemAgendamento false). bParceiro: the accredited-partner
// application; bSemGuia: the user may not print authorization slips.
BotoesLinha fBotoesLinha(const LinhaGrade& linha, bool bTemAgendamento, const AgendamentoDia& agendamento,
                         const QDate& dGrade, const QDate& dHoje, bool bParceiro, int iTipoUsuario, bool bSemGuia);

// The rescheduling command sent as the apply's owner data.
QString fComandoRemarcacao(int iAntigo, int iNovo, const QString& sObs);

// Orig_Registro of a new booking by the user's kind: 1 for kinds 1 and 2,
// 2 for a client company's user (3), 3 for the others.
int fOrigRegistro(int iTipoUsuario);

// The end of a reserved or blocked range by its start: 18:00 from noon on,
// else 12:00.
QTime fFimIntervalo(const QTime& tInicio);

// An item of the booking's occupation lists (Dsc_Amb, Dsc_Cargo): the
// description with its code in brackets when it has a code, else the
// description alone (a list's empty choice reads empty).
QString fDscOcupacao(const QString& sDescricao, const QString& sCodigo);

} // namespace vemo::clinic
