/*
 * Decides, from the attendance kind and the state of the admission, which exam kinds are enabled
 * and which one is checked, and words the kind's label; both functions work on their arguments
 * alone.
 */
#include "UNovoAtendRecepcaoRegras.h"

#include "UAbrirAtendimentoRegras.h"

namespace vemo::clinic {

HabilitacaoExames fHabilitaTiposExame(int iAtendimento, bool bAdmissaoAtiva, int iOcupacao, bool bAdmissaoNova)
{
    HabilitacaoExames h;
    if (iAtendimento != raContrato) {
        h.admissional = h.periodico = h.retorno = h.mudanca = h.demissional = h.consulta = true;
        h.marcado = tePeriodico;
        return h;
    }
    h.periodico = h.retorno = h.mudanca = h.demissional = h.consulta = bAdmissaoAtiva;
    h.confirmar = iOcupacao < 2;
    h.admissional = h.confirmar;
    // With an active admission dated today, state 1 checks Admissional; state 2 disables it, so
    // Periódico is checked instead.
    h.marcado = h.periodico && !(bAdmissaoNova && h.admissional) ? tePeriodico : teAdmissional;
    return h;
}

QString fTextoTipoAtendimento(int iAtendimento, const QString& sParceiro)
{
    if (iAtendimento == raParceiro)
        return QStringLiteral("Atendimento Parceiro: ") + sParceiro;
    return iAtendimento == raAvulso ? QStringLiteral("Atendimento Avulso") : QStringLiteral("Atendimento Contrato");
}

} // namespace vemo::clinic
