/*
 * Decides for the reception desk which attendances pass the status filter, how an attendance's
 * kind reads, whether a day takes new ones and which query lists the doctors; the functions keep
 * no state.
 */
#include "URecepcaoRegras.h"

namespace vemo::clinic {

QString fFiltroStatusRecepcao(int iStatus)
{
    // The status compared is one less than the combo's index; 0 or an unknown index gives an empty
    // string, no condition.
    switch (iStatus) {
    case 1:
        return QStringLiteral("Status = 0");
    case 2:
        return QStringLiteral("Status = 1");
    default:
        return QString();
    }
}

QString fTextoAtendimento(const QVariant& vAtendimento)
{
    return vAtendimento.toInt() == 1 ? QStringLiteral("Avulso") : QStringLiteral("Contrato");
}

bool fNovoAtendimentoPermitido(const QDate& dDia, const QDate& dHoje)
{
    // Two invalid dates compare equal, so validity is tested as well.
    return dDia.isValid() && dDia == dHoje;
}

ConsultaMedicos fConsultaMedicosRecepcao(bool bCredenciado, int iUnidade)
{
    if (!bCredenciado)
        return {QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P"
                               " INNER JOIN Prof_Cfg PCfg ON P.ID_Pessoa = PCfg.ID_Profissional"
                               " WHERE P.Usuario IN (1,2) AND PCfg.Medico = 0 ORDER BY Nome"),
                {}};
    return {QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P"
                           " INNER JOIN Prof_Cfg PCfg ON P.ID_Pessoa = PCfg.ID_Profissional"
                           " INNER JOIN Usu_Empresas UE ON UE.ID_Usuario = PCfg.ID_Profissional"
                           " WHERE P.Usuario > 3 AND PCfg.Medico = 0 AND UE.ID_Empresa = :ID_Empresa ORDER BY Nome"),
            {{QStringLiteral("ID_Empresa"), iUnidade}}};
}

} // namespace vemo::clinic
