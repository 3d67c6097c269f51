#pragma once
// Where the program stops after the start-up connection until the login and
// the main window exist: a window that states the connection reached (or its
// absence) and ends the program when closed.

#include <QWidget>

namespace vemo {

class TDM1;

class TJanelaConectado : public QWidget {
    Q_OBJECT
public:
    explicit TJanelaConectado(const TDM1& dm, QWidget* parent = nullptr);
};

} // namespace vemo
