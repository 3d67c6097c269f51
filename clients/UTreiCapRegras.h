#pragma once
// The decisions of a client's training form without a screen: the state
// the training's status and its pending events give the form, the lines of
// its validation, and who gave the training ("Ministrado Por").

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vemo::clients {

// The form by the training's Status (0 not released, 1 reopened, 2
// released) and its pending-event count (employees whose S-2245 event is
// still open while the first employee's event left status 1).
struct EstadoTreinamento {
    bool editavel = false;         // fields and the employees' "&Incluir"
    bool incluiProfissional = false;
    QString textoBotao;            // "Gerar S-2245" / "Retificar Evento"
    QString explicacao;
};
EstadoTreinamento fEstadoTreinamento(int iStatus, int iPendentes);

// The pending-event count: the open events (Situacao 1, Status < 4) among
// the employees' events, counted only when the first employee's event
// status is above 1.
struct EventoFuncionario {
    int situacao = 0;
    int status = 0;
};
int fEventosPendentes(const QList<EventoFuncionario>& Eventos);

// The validation lines ("- " + name): the required training fields left
// empty (by their display names, in order), then the two lists when empty.
QStringList fLinhasValidacaoTreinamento(const QStringList& CamposVazios, int iFuncionarios, int iProfissionais);

// "Ministrado Por" of a professional added, from the person's role column
// Profissional as the professionals' search gives it: 1 "Empregado do
// Declarante" when it is 0 or less, else 2 "Sem vínculo de Emprego";
// nullopt when the search gave no kind (no column, or null), which is not
// taken for an employee.
std::optional<int> fTpProf(const QVariant& Profissional);

} // namespace vemo::clients
