#pragma once
// TFrmEtapaPosterior: the window that stands where a piece of the risk maps
// that comes with a later version would open (the elaboration editor, the
// employees' reallocation, the programme documents, the addenda form). It
// says which piece that is and that nothing was done there; OK closes it.

#include "platform/ui/FormBase.h"

class QLabel;
class QPushButton;

namespace vemo {

class TFrmEtapaPosterior : public FormBase {
    Q_OBJECT
public:
    // sTitulo: the piece's window title (after "Vemo® q5 - "); sTexto: what
    // the user would do there.
    TFrmEtapaPosterior(const QString& sTitulo, const QString& sTexto, QWidget* parent = nullptr);

    QLabel* LbTexto;
    QPushButton* BtnOk;

    // Shows the window modally for the piece; answers its modal result.
    static int Mostra(const QString& sTitulo, const QString& sTexto);
};

} // namespace vemo
