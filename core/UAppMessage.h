#pragma once
// The program-wide arrow-key hook of the main program: in plain entry
// controls Down moves the focus to the next control (like Tab) and Up to the
// previous one (like Shift+Tab). Memos, rich texts, grids, buttons, combo
// boxes and radio buttons keep their arrows.

class QEvent;
class QObject;

namespace vemo {

// Looks at one event of the application's queue; true when it was turned
// into a focus move (the key itself is then dropped).
bool pAppMessage(QObject* receiver, QEvent* event);

// Installs pAppMessage as a filter of every event of the application.
void pInstalaAppMessage();

} // namespace vemo
