#pragma once
// A click on a widget that has no click of its own (a picture).

#include <functional>

class QWidget;

namespace vemo {

// fn runs, inside the event guard, when the mouse button is released over
// the widget.
void pAoClicar(QWidget* Controle, std::function<void()> fn);

} // namespace vemo
