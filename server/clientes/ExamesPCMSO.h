#pragma once
// Which exams of a risk map's positions are active: one reading for every
// statement that takes them (the opening of an attendance, the map's
// renewal copy, the copy of a position's exams to others).
//
// An exam row (Cli_MRExames) is kept (Status 0), finished (1) or in
// progress (2: written in a survey not yet in force). The survey that last
// took it up (ID_AdendoSeq) turns it over with Opc_Adendo 1: a kept exam is
// deactivated, a finished one taken up again. An addendum turns nothing over
// until it is in force: until then the PCMSO in force decides.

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
