#pragma once
// TFrmCadCli_WebService: a client company's access to the integration web
// services, kept at the release gateway for this installation's contract
// (fAcessoWebService / fGravaAcessoWebService): the user is the client's
// CNPJ and the password 15 characters made once, when "Sim" is first chosen
// for a client without access; an existing access only changes its status.
// Opened from the client record on the current row of TDM1::CdsClientes.

#include "platform/ui/FormBase.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

class TFrmCadCli_WebService : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_WebService(QWidget* parent = nullptr);

    QLineEdit* EdUsuario;
    QLineEdit* EdSenha;
    QRadioButton* RbSim; // "Habilitado": "Sim" (0)
    QRadioButton* RbNao; //              "Não" (1)
    QList<QLineEdit*> EdURLs;
    QPushButton* BtnOk;       // "&Confirmar"
    QPushButton* BtnCancelar; // "C&ancelar"

    // The status as loaded: 0 or 1, -1 without access.
    int StatusCarregado() const { return m_status; }
    // "Sim" clicked by the user: a client without user gets its user and a
    // new password.
    void pHabilita();
    void BtnOkClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    int m_cliente = 0;
    QString m_doctoCliente;
    QString m_doctoPrestador;
    int m_status = -1;
};

} // namespace vemo
