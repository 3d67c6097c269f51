#pragma once
// The agenda's rules, without windows: the conditions of the day list and of
// the due reminders, the postponement of a reminder, the overdue text, and
// the rules of the appointment window (status and percentage lists, the
// reminder proposal, the estimated time, the required marks). The main
// window, the reminders window and the appointment window call them; the
// tests hold them against the cases of the agenda.
//
// Dates in the statements are quoted "dd/mm/yyyy" texts (the server reads
// them day first) and times quoted "hh:mm" texts; every value is a date,
// time or id of the program's own, never a text the user typed.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

namespace vemo {

// --- The clock -----------------------------------------------------------------------

// The local date and time: the system clock, or the clock set for a test.
QDateTime fAgoraLocal();
// Sets the clock the agenda reads (empty: the system clock again); returns
// the one it replaces. A clock set for a test stands for the server's date
// too (fDataLembretes).
std::function<QDateTime()> pDefineRelogio(std::function<QDateTime()> relogio);
// The reminders' day: the server's date as fLeServidor reads it at each
// check (the program may stay open across midnight, while the working date
// is read once), or the date of the clock set for a test.
QDate fDataLembretes(const std::function<QDate()>& fLeServidor);


// --- The day list (CdsComp_Agendados) ------------------------------------------------

// The appointments' filters of the "Compromissos" menu.
enum FiltroCompromissos : int {
    fcPropriosAbertos = 1,    // "Em Aberto"
    fcPropriosTodos = 2,      // "Todos"
    fcDirecionadosAbertos = 3, // "Direcionados" → "Em Aberto"
    fcDirecionadosTodos = 4,  // "Direcionados" → "Todos"
};

// The start-date condition for the chosen day D and the working date T:
// after T only that day; T itself and any earlier day also every earlier
// appointment.
QString fCondicaoDataAgenda(const QDate& dDia, const QDate& dTrabalho);
// The day list's condition for the filter (1 to 4; any other reads as 1) and
// the logged user.
QString fCondicaoCompromissos(int iFiltro, int iID_Usuario, const QDate& dDia, const QDate& dTrabalho);
// The day list's statement for that condition, in start order.
QString fSQLComp_Agendados(const QString& sCondicao);

// --- The due reminders (CdsLembretes) -------------------------------------------------

// Due for the user: an open appointment of the user's whose reminder date
// is before the day given (the reminders' day, fDataLembretes), or is that
// day with a reminder time at or before the time of day.
QString fCondicaoLembretes(int iID_Usuario, const QDate& dTrabalho, const QTime& hAgora);
QString fSQLLembretes(const QString& sCondicao);

// "Conclusão prevista para": the days between the reminder date and the day
// given (the reminders' day) + " dias atrasado"; on the same day the time
// from the reminder time to now (through midnight when the reminder time is
// later) + " horas atrasado".
QString fConcPrevista(const QDate& dLembrete, const QTime& hLembrete, const QDate& dTrabalho, const QTime& hAgora);
// The reminders window's caption and its label of the current row.
QString fCaptionLembretes(int iQtde);
QString fHorarioLembrete(const QDate& dLembrete, const QString& sHora);

// --- Postponing a reminder ---------------------------------------------------------------

// The list "Clique em 'Adiar' para ser lembrado novamente em", first item
// the default.
const QStringList& fItensAdiar();
struct Adiamento {
    QDate data;
    QString hora; // "hh:mm"
};
// The new reminder for item iItem of the list: minutes and hours from now
// (the new moment's time); days and weeks from now at the reminder's own time
// sHora; a month from dHoje (the reminders' day) at the reminder's own time.
Adiamento fAdiamento(int iItem, const QDateTime& dAgora, const QDate& dHoje, const QString& sHora);

// --- The appointment window ---------------------------------------------------------------

// Status 0 "Não Iniciado", 1 "Em Andamento", 2 "Aguardando", 3 "Concluído".
constexpr int kStatusConcluido = 3;
// The status list: a stored appointment with a status above 0 no longer
// offers "Não Iniciado" (iRemovidos 1), so that it cannot go back.
struct ListaStatus {
    QStringList itens;
    int removidos = 0;
    int indice(int iStatus) const { return iStatus - removidos; }
    int status(int iIndice) const { return iIndice + removidos; }
};
ListaStatus fListaStatus(bool bGravado, int iStatus);

// The percentage list "0%" to "100%" from the stored value up: items below it
// are left out; choosing item k gives limite + 20 × k, so the percentage
// never falls below what was stored.
struct ListaPercentual {
    QStringList itens;
    double limite = 0;
    double valor(int iIndice) const { return limite + 20.0 * iIndice; }
};
ListaPercentual fListaPercentual(double dConcluido);

// The reminder proposed when the reminder box is ticked: the start less the
// advance in minutes, on the day before when that crosses midnight.
struct PropostaLembrete {
    QDate data;
    QTime hora;
};
PropostaLembrete fPropostaLembrete(const QDate& dInicio, const QTime& hInicio, int iMinutosAntes);

// "Tempo Estimado": empty without a planned start; to now without a planned
// end; else from the planned start to the planned end; empty when the start
// lies after the end.
QString fTempoEstimado(const QDate& dIniPlanej, const QTime& hIniPlanej, const QDate& dFinPlanej,
                       const QTime& hFinPlanej, const QDateTime& dAgora);

} // namespace vemo
