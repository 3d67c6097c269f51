#pragma once
// The clinic's appointment book on the server data module TDMAgendamento
// (module "Agendamento de Consulta", rights module 324):
//   DspAgendamento     the bookings of one doctor at one unit on one day
//                      (parameters ID_UnidAtend, ID_Medico, Dta_Agendamento)
//   DspAgendamentoG    the bookings of every doctor of the unit on the day
//                      (ID_UnidAtend, Dta_Agendamento), with Nome_Medico
//   DspAgendamento_Ad  the booking's note (ID_Agendamento)
//   DspAgendamento_Cfg the unit's management row of the day (ID_UnidAtend,
//                      Dta_Agendamento)
//
// The server holds what two workstations could otherwise both get past:
// the slot of a regular booking, the doctor's morning and afternoon caps and
// fit-in cap of the day (Usu_MedHorario) and the client's daily cap
// (Cli_AD.Atend_Max_Dia) are checked under a lock of the doctor's day and of
// the client's day, inside the apply that writes the booking. A client
// company's user (Usuario 3) reads the other companies' bookings without
// their client, employee, occupation or exam (the provider masks them) and
// writes only bookings of his own companies. The rescheduling command
// "R<old>;<new>;<note>" (new 0: the booking the apply inserts) marks the old
// booking "Remarcou" (Status 3) and gives the new one the note, in the
// apply's transaction.

#include <QString>

#include <optional>

namespace vemo::server {

class Registry;

struct ComandoRemarcacao {
    int iAntigo = 0;
    int iNovo = 0; // 0: the booking the apply inserts
    QString sObs;
    bool operator==(const ComandoRemarcacao&) const = default;
};

// The rescheduling command of an apply's owner data: none for an empty text;
// any other text that is not "R" + id + ";" + id + ";" + note raises the
// refusal.
std::optional<ComandoRemarcacao> fLeComandoRemarcacao(const QString& sComando);

void registerAgendamento(Registry& registry);

} // namespace vemo::server
