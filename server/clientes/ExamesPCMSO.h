#pragma once
// Which exams of a risk map's positions are active: one reading for every
// statement that takes them (the opening of an attendance, the map's
// renewal copy, the copy of a position's exams to others).
//
// The rows' states are told in core/rules/UPeriodicidadeExames.h, which
// also gives the reading of the PCMSO in force to the client's statements
// (the booking's and the convocation's).

#include <QString>

namespace vemo::server {

// The row (alias a) is turned over by a concluded addendum of its map
// (environments, positions and risks).
QString fViradoPorAdendoVigente(const QString& a);

// The exam is active in the PCMSO in force: kept and not deactivated by an
// addendum in force, or finished and taken up again by one. Rows of a survey
// in progress are not.
QString fExameEmVigencia(const QString& a);

// The exam is active in the survey being elaborated, as the elaboration
// editor shows it: in progress, kept and not deactivated, or finished and
// taken up again.
QString fExameAtivoNoLevantamento(const QString& a);

} // namespace vemo::server
