#pragma once
// The open dialog of a record form: one existing file, chosen in the
// program's own dialog (shown through ShowModal, so tests can answer it).

#include <QString>

class QWidget;

namespace vemo {

// The file chosen; empty when none.
QString fEscolheArquivo(QWidget* Pai, const QString& sTitulo, const QString& sFiltro);

} // namespace vemo
