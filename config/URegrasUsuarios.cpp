/*
 * Checks a user's data before it is saved and works out how the commission page and the table
 * buttons should look. Nothing here touches a control: the results are plain values that the
 * caller applies, and a refusal carries the field to focus along with its message. The one outside
 * lookup, the search for a login already in use, comes in as a function.
 */
#include "URegrasUsuarios.h"

#include "core/rules/UDocumentos.h"
#include "core/rules/UTextos.h"
#include "platform/data/Usuarios.h"

namespace vemo {

// Spaces are not trimmed, so "ANA " and "ANA" count as different logins.
QString fNormalizaLogin(const QString& sLogin)
{
    return fRemoveAcentos(sLogin.toUpper());
}

// The order decides which message the user sees when several fields are wrong: training data
// first, then login and password, expiry, partner, login already in use and CPF.
FalhaUsuario fValidaUsuario(const ValidacaoUsuario& v, const std::function<QString(const QString&)>& nomeComLogin)
{
    if (v.responsavelTreinamento) {
        if (v.idCBO <= 0)
            return {AlvoUsuario::CBO, QStringLiteral("É obrigatório o preenchimento do CBO Classificação Brasileira de Ocupaçôes")};
        if (v.formacao.trimmed().isEmpty())
            return {AlvoUsuario::Formacao, QStringLiteral("É obrigatório o preenchimento da formação do profissional "
                                                          "responsável pelo treinamento e capacitação.")};
        if (v.codPais <= 0)
            return {AlvoUsuario::Pais, QStringLiteral("É obrigatório o preenchimento da nacionalidade do profissional "
                                                      "responsável pelo treinamento e capacitação.")};
    }
    const RegraTipoUsuario regra = fRegraTipoUsuario(v.tipo);
    if (regra.loginObrigatorio) {
        if (v.login.trimmed().isEmpty())
            return {AlvoUsuario::Login, QStringLiteral("Obrigatório o preenchimento do usuário de login.")};
        // Tested without trimming, so a password made only of spaces passes here and is refused by
        // the next check instead.
        if (v.senhaExigida && v.senha.isEmpty())
            return {AlvoUsuario::Senha, QStringLiteral("Obrigatório o preenchimento da senha do usuário.")};
        // The password rule of the server (the login trims what is typed).
        if (v.senhaExigida && v.senha != v.senha.trimmed())
            return {AlvoUsuario::Senha, QStringLiteral("A senha não pode começar nem terminar com espaços.")};
    }
    if (v.senhaExpira && !v.temExpiracao)
        return {AlvoUsuario::Expiracao, QStringLiteral("Obrigatório o preenchimento da data de expiração da senha.")};
    if (regra.parceiro != ParceiroExigido::Nenhum && v.parceiro.trimmed().isEmpty())
        return {AlvoUsuario::Parceiro,
                QStringLiteral("Obrigatório o preenchimento do parceiro ") + fRotuloParceiro(v.tipo) + u'.'};
    // loginLembrado is already normalised, so both sides have the same form: retyping "ana" as
    // "ANA" is no change and asks for no lookup.
    const QString login = fNormalizaLogin(v.login);
    // Applies to user types that need no login as well: a blank one is skipped, but one that was
    // typed must still be unique. The function receives the login as typed, not the normalised
    // one.
    if (login != v.loginLembrado && !login.trimmed().isEmpty()) {
        const QString nome = nomeComLogin(v.login);
        if (!nome.isEmpty())
            return {AlvoUsuario::Login, QStringLiteral("Usuário já está cadastrado para") + u' ' + nome};
    }
    // An empty CPF is accepted, and so is one that has not changed, even if the loaded number
    // would fail the check.
    if (!v.cpf.isEmpty() && v.cpf != v.cpfLembrado && !fCPFValido(v.cpf))
        return {AlvoUsuario::CPF, QStringLiteral("Número do CPF inválido!")};
    return {};
}

// A rule outside 1 to 3 leaves every part disabled and keeps the current sub-page.
EstadoComissao fEstadoComissao(int iRegra)
{
    EstadoComissao e;
    e.percentuais = iRegra >= 1 && iRegra <= 3;
    e.tabelaProdutos = iRegra == 2;
    e.tabelaFaixas = iRegra == 3;
    e.pagamento = iRegra == 1 || iRegra == 2;
    e.rotuloPercentual = iRegra == 3 ? QStringLiteral("Percentual Comissão (Acima)") : QStringLiteral("Percentual Comissão");
    e.subPagina = iRegra == 1 ? 2 : iRegra == 2 ? 0 : iRegra == 3 ? 1 : -1;
    return e;
}

BotoesTabela fBotoesTabela(bool bNavegando, bool bTemLinhas, bool bInserindo, bool bInsercaoConta)
{
    BotoesTabela b;
    b.incluir = bNavegando ? QStringLiteral("&Incluir") : QStringLiteral("Confirmar");
    b.excluir = bNavegando ? QStringLiteral("&Excluir") : QStringLiteral("Cancelar");
    // While the first row of an empty table is being typed there may be no rows yet;
    // bInsercaoConta keeps "Cancelar" enabled in that case.
    b.excluirHabilitado = bTemLinhas || (bInsercaoConta && bInserindo);
    return b;
}

} // namespace vemo
