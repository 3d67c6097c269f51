#pragma once
// TFrmLogin: the login of the main program. The user types a login and a
// password and chooses the provider company to work for; the checks run in
// this order, each refusal a message and a silent abort that keeps the window
// open for another try:
//   1-3  login, password and company given;
//   4    the server checks login and password (TDMUsuarios.fLogin_Usuario,
//        the password trimmed) and returns the user's row, without password;
//        when the account may log in the server logs the user in on the
//        connection and gives the login session's token, which the
//        connection keeps (RemoteConnection::SessionToken);
//   5    account kinds 3 (client company), 5 (accredited partner with login)
//        and 6 (accountant) may not use this program;
//   6-7  an expired or deactivated account (pConfereContaUsuario);
//   8    the user must be enabled, and not blocked, for the company;
//   9    a user who must change the password does it (TFrmAltera_Senha).
// On success the logged user stays in TDM1::CdsUsuConn, the company in
// TDM1::CdsEmpConn, and the window closes with OK; a refusal after step 4
// logs the user out of the server again. Cancel ends the program. The
// company list comes from TDMUsuarios.fEmpresas_Login (the server answers
// nothing else before a login). Without a connection to the application
// server only Cancel and Setup work.

#include "platform/ui/FormBase.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;

class TFrmLogin : public FormBase {
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget* parent = nullptr);

    QLabel* Image_Vemoq5_Entrada;
    QLabel* Image_vizidedaziz;
    QLineEdit* EdUsuario;
    QLineEdit* EdSenha;
    QComboBox* DBLkpCmbEmpConn; // the provider companies (CdsEmpAtivas); item data: ID_Empresa
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    QLabel* LbSetup;
    QLabel* LbVersao_Software;
    QLabel* LbEsqueciSenha; // hidden and inactive
    ClientDataSet* CdsEmpAtivas;

    // Ok and Cancel share it; the button pressed decides.
    void BtnOkClick(QPushButton* Sender);

    void done(int result) override;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LbSetupClick();
    void FormClose();
    void pEntra();

    bool m_podeFechar = false;
};

// The change of password at the first login: a user whose Deve_AltSenha is
// "0" (the installer's first supervisor, for one) chooses a new password
// right after the login's checks pass, before the login ends. The window, in
// the style of the login, asks the new password twice; the server checks the
// login and current password again and stores the new one
// (TDMUsuarios.fAltera_Senha). OK after the change; Cancel refuses the login
// (the login window stays open, nobody logged).
class TFrmAltera_Senha : public FormBase {
    Q_OBJECT
public:
    // The login and the current password as the login checked them.
    TFrmAltera_Senha(const QString& sUsuario, const QString& sSenhaAtual, QWidget* parent = nullptr);

    QLabel* Image_Vemoq5_Entrada;
    QLabel* Image_vizidedaziz;
    QLabel* LbTitulo;
    QLineEdit* EdNovaSenha;
    QLineEdit* EdConfirmaSenha;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    // Ok and Cancel share it; the button pressed decides.
    void BtnOkClick(QPushButton* Sender);

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_usuario;
    QString m_senhaAtual;
};

// The expiry and deactivation checks of the login and of the user
// confirmation, on a dataset holding the user's row: an account whose
// password expires (Senha_Expira "0") past Dta_Expiracao at the server's
// date and time, and an account whose Status is not "0" (with the reason of
// Obs_Bloqueio when there is one), are refused with a message and the silent
// abort.
void pConfereContaUsuario(ClientDataSet* CdsUsuario);

// Logs the user out of the application server (TDMUsuarios.fLogout_Usuario)
// and forgets the login session's token; nothing when no one is logged in.
// Never raises: without the connection the session is over anyway.
void pLogoutServidor();

// The login and password boxes of the login and of the confirmation: at most
// 20 and kMaxSenha (64) characters, their hints, the password shown as "*".
void pConfiguraEdUsuario(QLineEdit* Ed);
void pConfiguraEdSenha(QLineEdit* Ed);

// The Ok ("&Ok") and Cancel ("C&ancelar") buttons of the login, the
// confirmation and the password change (not default buttons: the forms
// handle Enter), and a password box of theirs, by object name.
void pCriaBotoesOkCancela(QWidget* Form, QPushButton*& BtnOk, QPushButton*& BtnCancelar);
QLineEdit* fCriaEdSenha(QWidget* Form, const QString& sNome);

// Refuses an empty login or password (trimmed), focusing the box, with the
// login's messages and the silent abort.
void pConfereDigitacao(QLineEdit* EdUsuario, QLineEdit* EdSenha);

// The keys of the login and of the confirmation: Enter runs ok and Esc runs
// cancela (inside the event guard); true when the key was one of them.
bool fTeclaOkCancela(QKeyEvent* event, const std::function<void()>& ok, const std::function<void()>& cancela);

// The main window's login (TFrmPrincipal.pLogin): shows TFrmLogin modally.
// After an OK the account menu item reads "Olá " and the user's name and,
// when CdsLemb_Vencimentos is given, the due-date reminders of the logged
// company and user are loaded into it; returns true. Any other result: false
// (the program is ending; the caller stops).
bool pLogin(ClientDataSet* CdsLemb_Vencimentos = nullptr);

} // namespace vemo
