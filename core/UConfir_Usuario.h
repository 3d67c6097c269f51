#pragma once
// TFrmConfir_Usuario: a user types a login and password again to release an
// operation (fLiberacaoUsuario). The login box starts empty: whoever
// releases types his own login. The server checks login and
// password as typed (TDMUsuarios.fConfir_Usuario) and returns the user's row
// into CdsUsuConfir; an expired or deactivated account is refused as at the
// login. Kind of account and company play no part. OK after a successful
// check, Cancel otherwise.

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;

class TFrmConfir_Usuario : public FormBase {
    Q_OBJECT
public:
    explicit TFrmConfir_Usuario(QWidget* parent = nullptr);

    QLabel* Image_vizidedaziz;
    QLabel* LbTitulo;
    QLineEdit* EdUsuario;
    QLineEdit* EdSenha;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    ClientDataSet* CdsUsuConfir; // the confirming user's row (no password)

    // Ok and Cancel share it; the button pressed decides.
    void BtnOkClick(QPushButton* Sender);

    void done(int result) override;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vemo
