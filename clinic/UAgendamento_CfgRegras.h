#pragma once
// The agenda's management row of a unit and day (clinic/UAgendamento_Cfg)
// without a screen: a new row's defaults, which controls the block's boxes
// enable, and the checks of "&Confirmar" on the block's times against the
// company's opening hours. Clock times are hours * 100 + minutes.

#include <QString>
#include <QVariantMap>

namespace vemo::clinic {

// The block settings of the row: Bloqueo_Horario (0 the day is blocked),
// Bloqueo_DiaInteiro (0 the whole day), and the two times.
struct BloqueioAgenda {
    int iBloqueo_Horario = 1;
    int iBloqueo_DiaInteiro = 1;
    int iHoraIni = 800;
    int iHoraFin = 1200;
};

// A new row's values (unit, date and the audit columns but the user's
// aside): not blocked, 08:00 to 12:00, not the whole day, the alert kept
// from the client companies' users, active.
QVariantMap fPadroesAgendamento_Cfg();

// The controls the block's settings enable: "Dia Inteiro" and the reason
// while the day is blocked; the two times while it is blocked and not for
// the whole day.
struct HabilitaBloqueio {
    bool bDiaInteiro = false;
    bool bMotivo = false;
    bool bHoras = false;
};
HabilitaBloqueio fHabilitaBloqueio(int iBloqueo_Horario, int iBloqueo_DiaInteiro);

// What "&Confirmar" makes of the block: the refusal (empty when none), the
// times to keep (those at show when the day is not blocked) and whether the
// block changed since show (the scheduling form then builds its grid again).
struct ConfirmacaoBloqueio {
    QString sRecusa;
    int iHoraIni = 0;
    int iHoraFin = 0;
    bool bAlterado = false;
};
// The company's opening hours are iAtendIni and iAtendFin; a negative one
// (the company has none) checks nothing on its side.
ConfirmacaoBloqueio fConfirmaBloqueio(const BloqueioAgenda& Mostrado, const BloqueioAgenda& Atual, int iAtendIni,
                                      int iAtendFin);

} // namespace vemo::clinic
