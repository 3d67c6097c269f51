/*
 * Turns a training's status, its employees' events and its list sizes into form state, a pending
 * count and validation lines. The count from fEventosPendentes is meant as the second argument of
 * fEstadoTreinamento, where one pending event is enough to stop editing.
 */
#include "UTreiCapRegras.h"

namespace vemo::clients {

EstadoTreinamento fEstadoTreinamento(int iStatus, int iPendentes)
{
    EstadoTreinamento e;
    e.editavel = iStatus <= 1 && iPendentes < 1;
    // Pending events do not matter here: with status 1 and 2 pending, editavel is false but
    // professionals can still be added.
    e.incluiProfissional = iStatus < 2;
    e.textoBotao = iStatus == 2 ? QStringLiteral("Retificar Evento") : QStringLiteral("Gerar S-2245");
    e.explicacao = iStatus != 0
        ? QStringLiteral("Gera uma retificação para cada funcionário que participou do treinamento")
        : QStringLiteral("Gera um evento para cada funcionário que participou do treinamento");
    return e;
}

int fEventosPendentes(const QList<EventoFuncionario>& Eventos)
{
    // The first element gates the whole count, so list order matters: statuses 2, 3, 4, all with
    // situacao 1, give 2, but a leading status 1 gives 0.
    if (Eventos.isEmpty() || Eventos.first().status <= 1)
        return 0;
    int n = 0;
    for (const EventoFuncionario& e : Eventos) {
        if (e.situacao == 1 && e.status < 4)
            ++n;
    }
    return n;
}

QStringList fLinhasValidacaoTreinamento(const QStringList& CamposVazios, int iFuncionarios, int iProfissionais)
{
    QStringList linhas;
    for (const QString& c : CamposVazios)
        linhas << QStringLiteral("- ") + c;
    if (iFuncionarios <= 0)
        linhas << QStringLiteral("- Funcionários que Participaram do Treinamento");
    if (iProfissionais <= 0)
        linhas << QStringLiteral("- Profissionais Responsáveis pelo Treinamento/Capacitação");
    return linhas;
}

std::optional<int> fTpProf(const QVariant& Profissional)
{
    bool numero = false;
    // A null leaves numero false, just as text that is no number does, so both end in nullopt
    // instead of passing as 0, which would mean kind 1.
    const int profissional = Profissional.isNull() ? 0 : Profissional.toInt(&numero);
    if (!numero)
        return std::nullopt;
    return profissional <= 0 ? 1 : 2;
}

} // namespace vemo::clients
