#pragma once
// The checks of the users' register that need no screen: the login as the
// register compares it, and the order of the checks of Confirmar with their
// messages (the required fields of the user row run before them).

#include <QString>

#include <functional>

namespace vemo {

// The login as the register compares it: upper case, then fRemoveAcentos.
QString fNormalizaLogin(const QString& sLogin);

// Where a refused check sends the focus.
enum class AlvoUsuario { Nenhum, Login, Senha, Expiracao, Parceiro, CPF };

struct ValidacaoUsuario {
    int tipo = 2;
    QString login;          // as typed
    QString loginLembrado;  // normalised, as loaded
    QString senha;          // the password typed for a new login
    bool senhaExigida = false; // the user has no password yet (a new login)
    bool senhaExpira = false;  // "Senha com Expiração" ticked
    bool temExpiracao = false; // Dta_Expiracao filled
    QString parceiro;       // the partner edit's text
    QString cpf;
    QString cpfLembrado;
};

struct FalhaUsuario {
    AlvoUsuario alvo = AlvoUsuario::Nenhum;
    QString mensagem; // empty: every check passed
};

// The checks in their order; the first that fails is returned. nomeComLogin
// gives the name of another user whose login equals the one typed (empty
// when none); it is asked only when the login changed.
FalhaUsuario fValidaUsuario(const ValidacaoUsuario& v, const std::function<QString(const QString&)>& nomeComLogin);

} // namespace vemo
