/*
 * Builds one doctor's day grid from his timetable, bookings and block, and decides what a grid row
 * then permits. The functions keep no state between calls and work only on their arguments.
 * pMontaGrade turns each consult's status into a row state, normally the status plus one, and the
 * checks, legend and buttons read that state back, so both sides must change together. A check
 * stops at its first refusal and returns its text, so the order of the tests decides which message
 * the user sees. fVerificaEncaixe runs the period caps itself, while fVerificaInclusao leaves them
 * out.
 */
#include "UAgendamentoRegras.h"

#include <functional>

namespace vemo::clinic {

namespace {

const QString kIndisponivel = QStringLiteral("Indisponível");
const QString kMsgIndisponivel = QStringLiteral("Horário indisponível. Escolha outro horário na grade.");
const QString kMsgOcupado = QStringLiteral("Horário já ocupado. Escolha outro horário na grade.");

// The range (reserved or blocked) the slot loop is crossing.
struct Faixa {
    bool bAtiva = false;
    int iTipo = 0;
    // Exclusive: a range from 08:00 to 09:00 with 30-minute slots covers 08:00 and 08:30, and
    // 09:00 is free again.
    QTime tFim;
    // Copied to the rows the range covers, so each of them leads back to the booking that opened
    // it.
    int iID = 0;
    QString sTexto;
};

// Seconds since midnight, so that "now minus one slot" never wraps.
int segundos(const QTime& t)
{
    return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0;
}

// Leaves one slot of tolerance: at 10:20 with 30-minute slots the limit is 09:50, so 10:00 still
// passes and 09:30 is too early. Shortly after midnight the limit turns negative and no slot
// counts as past.
bool anteriorAoAtual(const QTime& tHora, const QTime& tAgora, int iIntervalo)
{
    return segundos(tHora) < segundos(tAgora) - iIntervalo * 60;
}

// Live means status 0 to 2. The booking type is not looked at, so reserved and blocked ranges
// count as well.
int contaVivas(const QList<AgendamentoDia>& agendamentos, const std::function<bool(const AgendamentoDia&)>& filtro)
{
    int n = 0;
    for (const AgendamentoDia& a : agendamentos)
        n += a.iStatus < 3 && filtro(a) ? 1 : 0;
    return n;
}

} // namespace

// 830 gives 08:30. A value outside the clock, such as 2400, gives an invalid QTime.
QTime fHoraHHMM(int iHHMM)
{
    return QTime(iHHMM / 100, iHHMM % 100);
}

BloqueioDia fBloqueioDia(bool bTemLinha, int iBloqueo_Horario, int iBloqueo_DiaInteiro, int iHoraIni, int iHoraFin)
{
    BloqueioDia b;
    b.iHoraIni = iHoraIni;
    b.iHoraFin = iHoraFin;
    // Without a row, or with iBloqueo_Horario other than 0, the mode stays 0. Value 1 in
    // iBloqueo_DiaInteiro selects the narrower time block, and other values close the whole day.
    if (bTemLinha && iBloqueo_Horario == 0)
        b.iModo = iBloqueo_DiaInteiro == 1 ? 1 : 2;
    return b;
}

bool fDispHorario(const BloqueioDia& bloqueio, const QTime& tHora)
{
    if (bloqueio.iModo < 1)
        return true;
    if (bloqueio.iModo == 2)
        return false;
    // With a block from 1000 to 1100 and 30-minute slots, 10:00, 10:30 and 11:00 are all refused.
    return !(fHoraHHMM(bloqueio.iHoraIni) <= tHora && tHora <= fHoraHHMM(bloqueio.iHoraFin));
}

QList<LinhaGrade> pMontaGrade(const HorarioMedico& horario, const QList<AgendamentoDia>& agendamentos,
                              const BloqueioDia& bloqueio, const OpcoesGrade& opcoes)
{
    QList<LinhaGrade> grade;
    // An hour of 0 means not set, so the grid stays empty.
    if (!horario.bExiste || horario.iHoraIni <= 0 || horario.iHoraFin <= 0)
        return grade;
    // A slot length of 0 would never leave the loop.
    const int passo = qMax(1, horario.iIntervalo);
    Faixa faixa;
    QTime p = fHoraHHMM(horario.iHoraIni);

    // Runs once for a day without a break and twice for one with a break. The cursor p and the
    // range are captured by reference, so a range still open at the break carries on into the
    // afternoon.
    auto laco = [&](const QTime& q) {
        while (p.isValid() && p <= q) {
            bool algum = false;
            for (const AgendamentoDia& a : agendamentos) {
                // Several bookings may start at the same time, a fit-in beside a regular one for
                // instance, and each gets its own row.
                if (a.tIni != p)
                    continue;
                algum = true;
                // A booking with client 0 is masked too, unless the user's own client is 0.
                const bool mascarado = opcoes.bMascara && !opcoes.bRemarcacao && a.iCliente != opcoes.iClienteUsuario;
                if (a.iTipoAgendamento > 0) {
                    faixa.bAtiva = true;
                    faixa.iTipo = a.iTipoAgendamento;
                    faixa.tFim = a.tFin;
                    faixa.iID = a.iID;
                    faixa.sTexto = a.sNomeCliente.isEmpty() || mascarado
                        ? QStringLiteral("Reservado")
                        : QStringLiteral("Reservado - ") + a.sNomeCliente;
                }
                LinhaGrade l;
                l.tHora = p;
                l.sNome = mascarado ? QStringLiteral("Agendado") : a.sNomeFuncionario;
                l.iTipoExame = mascarado ? 0 : a.iTipoExame;
                l.iID = a.iID;
                l.iEncaixe = a.iEncaixe;
                if (faixa.bAtiva && a.iTipoAgendamento > 0) {
                    l.iTipoExame = 0;
                    l.sNome = faixa.iTipo == 1 ? faixa.sTexto : kIndisponivel;
                    l.iStatus = kGradeIndisponivel;
                } else {
                    l.iStatus = opcoes.bRemarcacao ? 1 : a.iStatus + 1;
                }
                grade.append(l);
            }
            if (!algum) {
                LinhaGrade l;
                l.tHora = p;
                // The block is tested before the range, and only for slots where no booking
                // starts: existing bookings stay visible on a blocked day, and a blocked slot
                // carries no booking id.
                if (!fDispHorario(bloqueio, p)) {
                    l.sNome = kIndisponivel;
                    l.iStatus = kGradeIndisponivel;
                } else if (faixa.bAtiva) {
                    l.iID = faixa.iID;
                    l.sNome = faixa.iTipo == 1 ? faixa.sTexto : kIndisponivel;
                    l.iStatus = kGradeIndisponivel;
                }
                grade.append(l);
            }
            const QTime seguinte = p.addSecs(passo * 60);
            // Past midnight the day is over.
            p = seguinte < p ? QTime() : seguinte;
            if (faixa.bAtiva && (!p.isValid() || !(p < faixa.tFim)))
                faixa.bAtiva = false;
            // The end time itself never gets a slot.
            if (p.isValid() && p == q)
                p = p.addSecs(60);
        }
    };

    if (horario.iInterIni == 0) {
        laco(fHoraHHMM(horario.iHoraFin));
        return grade;
    }
    laco(fHoraHHMM(horario.iInterIni));
    const bool livre = opcoes.bRemarcacao || (p.isValid() && fDispHorario(bloqueio, p));
    grade.append({fHoraHHMM(horario.iInterIni), livre ? QStringLiteral("Início de Intervalo") : kIndisponivel, 0, 0, 1,
                  kGradeIndisponivel});
    p = fHoraHHMM(horario.iInterFin);
    const bool livreFim = opcoes.bRemarcacao || fDispHorario(bloqueio, p);
    // One minute before the break ends, so a break until 13:00 shows 12:59 and stays ahead of the
    // 13:00 slot that the second pass starts with.
    grade.append({p.addSecs(-60), livreFim ? QStringLiteral("Final de Intervalo") : kIndisponivel, 0, 0, 1,
                  kGradeIndisponivel});
    laco(fHoraHHMM(horario.iHoraFin));
    return grade;
}

QString fTipoExameGrade(int iTipoExame, bool bRemarcacao)
{
    switch (iTipoExame) {
    case 2: return QStringLiteral("Admissional");
    case 3: return QStringLiteral("Periódico");
    case 4: return QStringLiteral("Ret. Trabalho");
    case 5: return QStringLiteral("Mud. Função");
    case 6: return QStringLiteral("Demissional");
    case 7: return bRemarcacao ? QStringLiteral("Consulta Médica") : QStringLiteral("Monitoração Pontual");
    case 8: return QStringLiteral("Complementares");
    default: return QString();
    }
}

QString fStatusGrade(int iEstado)
{
    static const char* const textos[] = {"Indisponível", "Disponível",  "Agendado",       "Aguardando",
                                         "Atendido",     "Remarcou",    "Não Compareceu", "Cancelado"};
    // The table starts at state -1, hence the shift by one: state 0 reads index 1, "Disponível".
    return iEstado >= -1 && iEstado <= 6 ? QString::fromUtf8(textos[iEstado + 1]) : QString();
}

// Strict to the current time, without the one-slot tolerance of the booking checks: at 10:20 today
// the 10:00 slot is already past here.
bool fHorarioPassado(const QDate& dGrade, const QDate& dHoje, const QTime& tHora, const QTime& tAgora)
{
    return dGrade < dHoje || (dGrade == dHoje && tHora < tAgora);
}

QString fVerificaInclusao(const ContextoAgenda& c, const LinhaGrade& linha, int iIntervalo,
                          const QList<AgendamentoDia>& agendamentos)
{
    if (c.dGrade < c.dHoje)
        return QStringLiteral("Não é possível agendar uma consulta com data inferior à data de hoje. Escolha outra data.");
    if (c.bAppCliente && c.dMinimo.isValid() && c.dMinimo > c.dGrade)
        return QStringLiteral("A consulta só poderá ser agendada com %1 dias de antecedência. Selecione outra data que"
                              " seja a partir de %2.")
            .arg(c.iPrazo, 2, 10, QChar(u'0'))
            .arg(c.dMinimo.toString(QStringLiteral("dd/MM/yyyy")));
    if (linha.iStatus == kGradeIndisponivel)
        return kMsgIndisponivel;
    if (c.dGrade == c.dHoje && anteriorAoAtual(linha.tHora, c.tAgora, iIntervalo))
        return QStringLiteral("Não é possível agendar uma consulta com horário inferior ao horário atual. Escolha outro"
                              " horário.");
    // State 4 is a booking that was moved away, so its time is open again unless another live
    // booking starts at the same time.
    if (c.bVisaoMedico && linha.iStatus == 4
        && contaVivas(agendamentos, [&](const AgendamentoDia& a) { return a.tIni == linha.tHora; }) > 0)
        return kMsgOcupado;
    // Free, rescheduled and cancelled rows can be booked. A no-show (5) still holds its slot.
    if (linha.iStatus != 0 && linha.iStatus != 4 && linha.iStatus != 6)
        return kMsgOcupado;
    return QString();
}

// With a break from 12:00 to 13:00 and a morning cap of 10, a slot at 12:00 is refused once 10
// live bookings start at or before 12:00. Bookings starting strictly inside the break count for
// neither period. A cap of 0 means no limit.
QString pVerificaMaxPeriodo(const HorarioMedico& horario, const QTime& tHora, const QList<AgendamentoDia>& agendamentos)
{
    if (horario.iInterIni == 0)
        return QString();
    const QTime inicio = fHoraHHMM(horario.iInterIni);
    const QTime fim = fHoraHHMM(horario.iInterFin);
    if (tHora <= inicio) {
        if (horario.iMaxManha > 0
            && contaVivas(agendamentos, [&](const AgendamentoDia& a) { return a.tIni <= inicio; }) >= horario.iMaxManha)
            return QStringLiteral("O número máximo de atendimentos (%1) no período da manhã foi excedido.")
                .arg(horario.iMaxManha);
    } else if (horario.iMaxTarde > 0
               && contaVivas(agendamentos, [&](const AgendamentoDia& a) { return a.tIni >= fim; }) >= horario.iMaxTarde) {
        return QStringLiteral("O número máximo de atendimentos (%1) no período da tarde foi excedido.")
            .arg(horario.iMaxTarde);
    }
    return QString();
}

// An occupied row is not refused, since a fit-in shares its time with another booking.
QString fVerificaEncaixe(const ContextoAgenda& c, const LinhaGrade& linha, const HorarioMedico& horario,
                         const QList<AgendamentoDia>& agendamentos)
{
    if (c.dGrade < c.dHoje)
        return QStringLiteral("Não é possível encaixar uma consulta com data inferior à data de hoje.");
    if (c.dGrade > c.dHoje)
        return QStringLiteral("Não é possível encaixar uma consulta com data superior à data de hoje.");
    if (linha.iStatus == kGradeIndisponivel)
        return kMsgIndisponivel;
    if (anteriorAoAtual(linha.tHora, c.tAgora, horario.iIntervalo))
        return QStringLiteral("Não é possível encaixar uma consulta com horário inferior ao horário atual. Escolha outro"
                              " horário.");
    if (const QString cap = pVerificaMaxPeriodo(horario, linha.tHora, agendamentos); !cap.isEmpty())
        return cap;
    if (horario.iEncaixes > 0) {
        int encaixes = 0;
        for (const AgendamentoDia& a : agendamentos)
            encaixes += a.iEncaixe == 0 ? 1 : 0;
        if (encaixes >= horario.iEncaixes)
            return QStringLiteral("O número máximo (%1) de encaixes no dia foi excedido.").arg(horario.iEncaixes);
    }
    return QString();
}

BotoesLinha fBotoesLinha(const LinhaGrade& linha, bool bTemAgendamento, const AgendamentoDia& agendamento,
                         const QDate& dGrade, const QDate& dHoje, bool bParceiro, int iTipoUsuario, bool bSemGuia)
{
    BotoesLinha b;
    if (bTemAgendamento) {
        b.bEditar = true;
        b.bEncaixe = !bParceiro && agendamento.iEncaixe == 1;
        // Builds on bEncaixe, so fit-ins and the partner application are already ruled out.
        b.bRemarcar = b.bEncaixe && agendamento.iStatus <= 1;
        const bool faixa = agendamento.iTipoAgendamento > 0;
        // Status 0 can be deleted on any date; a range with another status only from today on.
        b.bExcluir = !bParceiro && iTipoUsuario < 3 && ((faixa && dGrade >= dHoje) || agendamento.iStatus == 0);
    }
    b.bGuiaVisivel = linha.iTipoExame < 8;
    b.bGuiaHabilitada = linha.iStatus != kGradeIndisponivel && b.bEditar && !bSemGuia;
    return b;
}

QString fComandoRemarcacao(int iAntigo, int iNovo, const QString& sObs)
{
    if (sObs.isEmpty())
        return QStringLiteral("R%1;0;").arg(iAntigo);
    // The note is inserted last, so a "%1" typed in it is not taken for a placeholder. Bookings 15
    // and 22 with note "x" give "R15;22;x"; without a note the result is "R15;0;".
    return QStringLiteral("R%1;%2;%3").arg(iAntigo).arg(iNovo).arg(sObs);
}

int fOrigRegistro(int iTipoUsuario)
{
    if (iTipoUsuario == 1 || iTipoUsuario == 2)
        return 1;
    return iTipoUsuario == 3 ? 2 : 3;
}

QTime fFimIntervalo(const QTime& tInicio)
{
    // 11:59 ends at 12:00 and 12:00 ends at 18:00. An invalid start compares below noon and gives
    // 12:00.
    return tInicio >= QTime(12, 0) ? QTime(18, 0) : QTime(12, 0);
}

QString fDscOcupacao(const QString& sDescricao, const QString& sCodigo)
{
    // A code of blanks counts as no code, and " 12 " is shown as "(12)".
    const QString codigo = sCodigo.trimmed();
    return codigo.isEmpty() ? sDescricao : sDescricao + QStringLiteral(" (") + codigo + u')';
}

} // namespace vemo::clinic
