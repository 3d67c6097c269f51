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
enum class AlvoUsuario { Nenhum, Login, Senha, Expiracao, Parceiro, CPF, CBO, Formacao, Pais };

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
    // "Profissional Responsável por Treinamento e Capacitação" ticked: the
    // occupation (ID_CBO), the training background and the nationality are
    // required.
    bool responsavelTreinamento = false;
    int idCBO = 0;
    QString formacao;
    int codPais = 0;
};

struct FalhaUsuario {
    AlvoUsuario alvo = AlvoUsuario::Nenhum;
    QString mensagem; // empty: every check passed
};

// The checks in their order; the first that fails is returned. nomeComLogin
// gives the name of another user whose login equals the one typed (empty
// when none); it is asked only when the login changed.
FalhaUsuario fValidaUsuario(const ValidacaoUsuario& v, const std::function<QString(const QString&)>& nomeComLogin);

// The page "Comissões e Metas" by the seller's commission rule
// (Usu_Ad.Com_Vendedor: 0 "Regra Não Aplicável", 1 "Percentual Fixo (Geral)",
// 2 "Serviços e Produtos", 3 "Faixas de Faturamento").
struct EstadoComissao {
    bool percentuais = false;    // the general percentages can be typed (rules 1 to 3)
    bool tabelaProdutos = false; // sub-page "Tabela de Serviços e Produtos" (rule 2)
    bool tabelaFaixas = false;   // sub-page "Tabela Comissão por Faixas de Faturamento" (rule 3)
    bool pagamento = false;      // "Pagamento da Comissão" enabled (rules 1 and 2)
    QString rotuloPercentual;    // "Percentual Comissão (Acima)" for rule 3
    int subPagina = -1;          // the sub-page to show: 0 products, 1 bands, 2 goals; -1 the current one
};
EstadoComissao fEstadoComissao(int iRegra);

// The two buttons under a seller's table: "&Incluir" and "&Excluir" while the
// table is browsed, "Confirmar" and "Cancelar" while a row is typed. The
// second is enabled when the table has rows, or (bInsercaoConta: the band and
// goal tables) a row is being inserted.
struct BotoesTabela {
    QString incluir;
    QString excluir;
    bool excluirHabilitado = false;
};
BotoesTabela fBotoesTabela(bool bNavegando, bool bTemLinhas, bool bInserindo, bool bInsercaoConta);

} // namespace vemo
