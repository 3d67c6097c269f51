#pragma once
// The users' appointments on the server data module TDMUsuarios: the
// providers of the appointment row, its expenses and its texts, the people
// the appointment window searches, and the reminder methods of the
// reminders window (postpone one, discard a list), which write only the
// logged user's own reminders with every value bound.

#include <QList>

namespace vemo::server {

class Registry;

void registerAgenda(Registry& registry);

// The appointment ids of a list sent as text ("12;15;20", separators ";" or
// ","); a piece that is not a whole number raises DatabaseError.
QList<int> idsCompromissos(const QString& lista);

} // namespace vemo::server
