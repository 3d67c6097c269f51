#pragma once
// The server side of the main program's core that is not the login: the
// providers of the shared data module's datasets whose tables exist on this
// server (DspMunicipios of TDMCadastros) and the
// due-date reminders of TDMClientes.fLembretes.

#include <QString>
#include <QStringList>

namespace vemo::server {

class Registry;

void registerPrincipal(Registry& registry);

// The subjects of the due-date reminders, in order: one SELECT each, giving
// Dsc_Lembrete, Dta_Lembrete and Nome_Cliente, with $1 the company, $2 the
// client (0: every client) and $3 the user. Each lists its due dates only for
// a user whose switch for it (a Lemb_* column of Usu_Cfg) is on (0), from the
// day its notice (a *_DiasAnt column of the installation's Vemo_Cfg row)
// before the date on.
const QStringList& assuntosLembrete();

// The statement of fLembretes: every subject's rows, by date and text.
QString sqlLembretes();

} // namespace vemo::server
