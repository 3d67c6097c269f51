#include "UAgendamento_CfgRegras.h"

namespace vemo::clinic {

QVariantMap fPadroesAgendamento_Cfg()
{
    return {{QStringLiteral("Bloqueo_Horario"), 1},    {QStringLiteral("Hora_IniBloqueo"), 800},
            {QStringLiteral("Hora_FinBloqueo"), 1200}, {QStringLiteral("Bloqueo_DiaInteiro"), 1},
            {QStringLiteral("App_SESMT"), 1},          {QStringLiteral("Status"), 0}};
}

HabilitaBloqueio fHabilitaBloqueio(int iBloqueo_Horario, int iBloqueo_DiaInteiro)
{
    const bool bloqueado = iBloqueo_Horario == 0;
    return {bloqueado, bloqueado, bloqueado && iBloqueo_DiaInteiro == 1};
}

ConfirmacaoBloqueio fConfirmaBloqueio(const BloqueioAgenda& Mostrado, const BloqueioAgenda& Atual, int iAtendIni,
                                      int iAtendFin)
{
    ConfirmacaoBloqueio c;
    c.iHoraIni = Atual.iHoraIni;
    c.iHoraFin = Atual.iHoraFin;
    if (Atual.iBloqueo_Horario != 0) {
        // Not blocked: the times stay as they were.
        c.iHoraIni = Mostrado.iHoraIni;
        c.iHoraFin = Mostrado.iHoraFin;
    } else if (Atual.iHoraIni != Mostrado.iHoraIni || Atual.iHoraFin != Mostrado.iHoraFin) {
        if (Atual.iHoraFin < Atual.iHoraIni)
            c.sRecusa = QStringLiteral("O início do intervalo não pode ser maior que o termino.");
        else if (Atual.iHoraFin == Atual.iHoraIni)
            c.sRecusa = QStringLiteral("O início e termino do intervalo não pode ser igual.");
        else if ((iAtendIni >= 0 && Atual.iHoraIni < iAtendIni) || (iAtendFin >= 0 && Atual.iHoraFin > iAtendFin))
            c.sRecusa = QStringLiteral("O intervalo de bloqueio está fora do horário de atendimento da empresa.");
        c.bAlterado = true;
    }
    if (Atual.iBloqueo_Horario != Mostrado.iBloqueo_Horario || Atual.iBloqueo_DiaInteiro != Mostrado.iBloqueo_DiaInteiro)
        c.bAlterado = true;
    return c;
}

} // namespace vemo::clinic
