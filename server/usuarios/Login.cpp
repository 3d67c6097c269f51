#include "Login.h"

#include "ControleAcesso.h"

#include "Senhas.h"
#include "Sessoes.h"

#include "server/core/DbErrors.h"
#include "server/core/LoginThrottle.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "core/rules/UExamesSistema.h"

#include "platform/data/Usuarios.h"

#include <algorithm>
#include <cmath>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kLembretes = QStringLiteral(
    "Cfg.Lemb_Compromisso, Cfg.Lemb_Contratos, Cfg.Lemb_PPRA, Cfg.Lemb_PCMAT, Cfg.Lemb_LTCAT, Cfg.Lemb_PCMSO,"
    " Cfg.Lemb_CroAcoesMetas, Cfg.Lemb_CIPA, Cfg.Lemb_Vacinas, Cfg.Lemb_Servicos, Cfg.Lemb_ConvCli,"
    " Cfg.Lemb_ExMedPer");

// The logged user's columns (login) or the confirming user's (no
// ID_Credenciado), from Usu_Cfg Cfg joined with Pessoas P, Usu_Ad UA and,
// left-joined, Prof_Cfg PC.
QString colunas(bool comCredenciado)
{
    return QStringLiteral("SELECT Cfg.ID_Usuario, P.Nome, P.Usuario AS Tipo_Usuario, P.Status, Cfg.Usuario,"
                          " Cfg.Senha_Expira, Cfg.Dta_Expiracao, Cfg.Alt_Senha, Cfg.Deve_AltSenha, ")
           + kLembretes
           + (comCredenciado ? QStringLiteral(", Cfg.ID_Parceiro, Cfg.ID_Parceiro AS ID_Credenciado")
                             : QStringLiteral(", Cfg.ID_Parceiro"))
           + QStringLiteral(", Cfg.Obs_Bloqueio, PC.Medico, PC.Fonoaudiologo, UA.Vendedor, UA.Vdr_Carteira,"
                            " UA.Vdr_Regioes");
}

QString origem(bool somenteUsuarios)
{
    return QStringLiteral(" FROM Usu_Cfg Cfg INNER JOIN Pessoas P ON P.ID_Pessoa = Cfg.ID_Usuario")
           + (somenteUsuarios ? QStringLiteral(" AND P.Usuario > 0") : QString())
           + QStringLiteral(" INNER JOIN Usu_Ad UA ON UA.ID_Usuario = Cfg.ID_Usuario"
                            " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = Cfg.ID_Usuario");
}

// The longest login the server compares: the login window takes 20
// characters; the rest leaves room for trailing blanks and accents typed
// apart from their letters.
constexpr int kMaxLogin = 64;

// The login as logins are compared: without case, accents and trailing
// blanks (vemo_chave_texto, the key of the users register's duplicate check
// too). The wrong-password slow-down keys the login so as well.
QString chaveLogin(Session& s, const QString& sUsuario)
{
    if (sUsuario.size() > kMaxLogin)
        raiseUserMessage(QStringLiteral("O usuário informado tem mais de %1 caracteres.").arg(kMaxLogin));
    return pgExec(s.connection(DbRole::Server), QStringLiteral("SELECT vemo_chave_texto($1)"), {sUsuario}).text(0, 0);
}

// One try of a password under the slow-down of wrong passwords: refused at
// once while the login or the address must still wait; under way until it
// concludes (a try that ends otherwise counts as no failure).
class Tentativa {
public:
    Tentativa(Session& s, const QString& chave)
        : m_throttle(s.loginThrottle())
        , m_chave(chave)
        , m_endereco(s.peerAddress())
    {
        const qint64 espera = m_throttle ? m_throttle->begin(m_chave, m_endereco) : 0;
        if (espera <= 0)
            return;
        m_throttle = nullptr;
        raiseUserMessage(QStringLiteral("Muitas tentativas com senha inválida. Aguarde %1 segundo(s) e tente novamente.")
                             .arg(qint64(std::ceil(double(espera) / 1000.0))));
    }
    ~Tentativa()
    {
        if (m_throttle)
            m_throttle->finish(m_chave, m_endereco, LoginThrottle::Outcome::Abandoned);
    }
    Tentativa(const Tentativa&) = delete;
    Tentativa& operator=(const Tentativa&) = delete;

    void conclui(bool senhaCerta)
    {
        if (m_throttle)
            m_throttle->finish(m_chave, m_endereco,
                               senhaCerta ? LoginThrottle::Outcome::Succeeded : LoginThrottle::Outcome::Failed);
        m_throttle = nullptr;
    }

private:
    LoginThrottle* m_throttle;
    QString m_chave;
    QString m_endereco;
};

struct Conferido {
    QVariant id;       // the user whose password matched; invalid: none
    int tipo = 0;
    QString login;
    bool podeEntrar = false;
    bool ativa = false; // active and not expired (fContaAtiva)
    bool trocaDevida = false; // must change his password first (Deve_AltSenha 0)
};

// The user whose login and password match. Every login that matches is tried
// (logins compare without case or accents, so two rows may answer); an
// unknown login costs one hash check all the same. The hashes are read as the
// server's role, which alone reaches them. A try too early (wrong passwords
// before it) is refused before anything is checked.
Conferido confere(Session& s, const QString& sUsuario, const QString& sSenha, bool login)
{
    const QString chave = chaveLogin(s, sUsuario);
    Tentativa tentativa(s, chave);
    const PgResult candidatos = pgExec(
        s.connection(DbRole::Server),
        QStringLiteral("SELECT Cfg.ID_Usuario, US.Senha_Hash, P.Usuario, Cfg.Usuario, ") + fPodeEntrar() + u','
            + fContaAtiva() + QStringLiteral(", COALESCE(Cfg.Deve_AltSenha, 1) = 0") + origem(login)
            + QStringLiteral(" INNER JOIN Usu_Senhas US ON US.ID_Usuario = Cfg.ID_Usuario"
                             " WHERE vemo_chave_texto(Cfg.Usuario) = $1 ORDER BY Cfg.ID_Usuario"),
        {chave});
    Conferido c;
    for (int row = 0; row < candidatos.rowCount() && !c.id.isValid(); ++row) {
        if (!candidatos.isNull(row, 1) && fConfereSenha(sSenha, candidatos.text(row, 1))) {
            c.id = candidatos.value(row, 0);
            c.tipo = candidatos.value(row, 2).toInt();
            c.login = candidatos.text(row, 3);
            c.podeEntrar = candidatos.value(row, 4).toBool();
            c.ativa = candidatos.value(row, 5).toBool();
            c.trocaDevida = candidatos.value(row, 6).toBool();
        }
    }
    if (candidatos.rowCount() == 0)
        pConfereSenhaFicticia(sSenha);
    tentativa.conclui(c.id.isValid());
    return c;
}

// The user's row for the logged-user dataset, or an empty packet with the
// same fields when no one matched.
QByteArray linhaUsuario(Session& s, const Conferido& c, bool login)
{
    const PgResult linha = pgExec(s.connection(DbRole::Reader),
                                  colunas(login) + origem(login) + QStringLiteral(" WHERE Cfg.ID_Usuario = $1"),
                                  {c.id.isValid() ? c.id : QVariant(-1)});
    return pgPacket(linha);
}

// Out sSessao (the login session's token; empty when no one was logged in),
// then the user's row. A new login on the connection ends the one before;
// the user is logged in when the password matches and the account may log
// in (the login window refuses the others with its messages).
Args fLogin_Usuario(Session& s, const Args& args)
{
    // A try too early changes nothing: it is refused before the log-out.
    const Conferido c = confere(s, argText(args, 0), argText(args, 1), true);
    pEncerraSessao(s);
    QString token;
    if (c.id.isValid() && c.podeEntrar) {
        token = fAbreSessao(s, c.id.toInt(), c.tipo, c.login, c.trocaDevida);
        qInfo().noquote() << QStringLiteral("session %1: user %2 (%3) logged in").arg(s.id()).arg(c.id.toInt()).arg(c.login);
    }
    return {Value::text(token), Value::packet(linhaUsuario(s, c, true))};
}

// The release a session's confirmation gave: the logged user it was asked
// for and the user who confirmed.
const QString kLiberacao = QStringLiteral("Login.Liberacao");

// Only a user (a person who is one, as the login finds him) whose account is
// active and not expired, of whatever kind, authorises a release: a former
// user matches no one, as a wrong password does; a blocked or expired one
// gets his row (the confirmation window says why it refuses him) but the
// session records no release of his.
Args fConfir_Usuario(Session& s, const Args& args)
{
    const Conferido c = confere(s, argText(args, 0), argText(args, 1), true);
    if (c.id.isValid() && c.ativa && s.user().id != 0)
        s.values().insert(kLiberacao, QVariantList{s.user().id, c.id.toInt()});
    else
        s.values().remove(kLiberacao);
    return {Value::packet(linhaUsuario(s, c, false))};
}

Args fLogout_Usuario(Session& s, const Args&)
{
    pEncerraSessao(s);
    return {Value::boolean(true)};
}

// The provider companies the login window offers.
Args fEmpresas_Login(Session& s, const Args&)
{
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT ID_Pessoa AS ID_Empresa, Nome || ' (' || Fantasia || ')' AS Nome"
                                             " FROM Pessoas WHERE Empresa = 1 ORDER BY Nome"));
    return {Value::packet(pgPacket(r))};
}

const QString kSenhaDeOutroUsuario = QStringLiteral("Somente o usuário logado pode alterar a própria senha.");

// A user's own password change: only by the session's logged user, only by
// a user who may change his password or must change it now, only with the user's current password,
// checked as the login checks it (and slowed down the same way); the new one
// must follow the password rule. It is stored as its hash, as the server's
// role, and the user no longer has to change it.
Args fAltera_Senha(Session& s, const Args& args)
{
    const QString nova = argText(args, 2);
    pConfereRegraSenha(nova);
    // Only the session's logged user changes a password here, and only its own.
    const SessionUser& logado = s.user();
    if (logado.id == 0)
        raiseUserMessage(kSenhaDeOutroUsuario);
    const Conferido c = confere(s, argText(args, 0), argText(args, 1), true);
    if (!c.id.isValid())
        return {Value::boolean(false)};
    if (c.id.toInt() != logado.id)
        raiseUserMessage(kSenhaDeOutroUsuario);
    QSqlDatabase& db = s.database(DbRole::Server);
    // "Não pode Alterar a Senha" holds here too, unless a change is due.
    const PgResult cfg = pgExec(db, QStringLiteral("SELECT Alt_Senha, Deve_AltSenha FROM Usu_Cfg WHERE ID_Usuario = $1"),
                                {c.id});
    const auto inteiro = [&cfg](int coluna) { return cfg.rowCount() == 0 || cfg.isNull(0, coluna) ? 1 : cfg.value(0, coluna).toInt(); };
    if (inteiro(1) != 0 && !fPodeAlterarPropriaSenha(c.tipo, inteiro(0)))
        raiseUserMessage(QStringLiteral("Este usuário não pode alterar a própria senha. Peça ao supervisor uma nova senha."));
    // A one-time password changed to itself would stay in force.
    if (inteiro(1) == 0 && nova == argText(args, 1))
        raiseUserMessage(fMsgSenhaIgualProvisoria());
    pgExec(db, QStringLiteral("UPDATE Usu_Senhas SET Senha_Hash = $1 WHERE ID_Usuario = $2"), {fHashSenha(nova), c.id});
    pgExec(db, QStringLiteral("UPDATE Usu_Cfg SET Deve_AltSenha = 1 WHERE ID_Usuario = $1"), {c.id});
    if (logado.passwordChangeDue) {
        SessionUser trocada = logado;
        trocada.passwordChangeDue = false;
        s.setUser(trocada);
    }
    return {Value::boolean(true)};
}

// What an update of the system left to tell a supervisor
// (fMsgAvisosAtualizacao): the products it moved and the agents it ticked, once,
// to the first supervisor who logs in after it (the rows are marked told);
// the logins more than one user holds, at every supervisor's login while they
// last. Any other user is told nothing and the notices wait.
Args fAvisos_Atualizacao(Session& s, const Args&)
{
    if (s.user().id == 0 || !userRights(s).supervisor())
        return {Value::text(QString())};
    QSqlDatabase& db = s.database(DbRole::Server);
    AvisosAtualizacao avisos;
    const PgResult r = pgExec(
        db,
        QStringLiteral("UPDATE Produtos_Realocados R SET Dta_Aviso = LOCALTIMESTAMP(0), ID_Usu_Aviso = $1"
                       " WHERE Dta_Aviso IS NULL"
                       " RETURNING ID_Produto_Ant, ID_Produto, Descricao, Dsc_ProdutoSistema,"
                       " (SELECT P.Descricao FROM Produtos P WHERE P.ID_Produto = R.ID_Produto_Ant),"
                       " EXISTS (SELECT 1 FROM Produtos_Realocados R2 WHERE R2.ID_Produto = R.ID_Produto_Ant"
                       " AND R2.Dsc_ProdutoSistema IS NULL)"),
        {s.user().id});
    for (int row = 0; row < r.rowCount(); ++row)
        avisos.produtos.append({r.value(row, 0).toInt(), r.value(row, 1).toInt(), r.text(row, 2).trimmed(),
                                r.isNull(row, 3) ? QString() : r.text(row, 3).trimmed(), r.text(row, 4).trimmed(),
                                r.value(row, 5).toBool()});
    // The companies that invoice by service code whose per-capita product has none.
    const PgResult e = pgExec(db,
                              QStringLiteral("SELECT rtrim(P.Nome) FROM Emp_Cfg E"
                                             " INNER JOIN Pessoas P ON P.ID_Pessoa = E.ID_Empresa"
                                             " LEFT JOIN Prod_Emp PE ON PE.ID_Empresa = E.ID_Empresa AND PE.ID_Produto = $1"
                                             " WHERE E.Tipo_NF = 1 AND PE.ID_TabCodServico IS NULL ORDER BY 1"),
                              {kIDServicosPerCapita});
    for (int row = 0; row < e.rowCount(); ++row)
        avisos.empresasSemCodigoPerCapita << e.text(row, 0);
    const PgResult a = pgExec(
        db,
        QStringLiteral("UPDATE Agentes_Marcados M SET Dta_Aviso = LOCALTIMESTAMP(0), ID_Usu_Aviso = $1"
                       " WHERE Dta_Aviso IS NULL"
                       " RETURNING M.ID_Agente IS NULL, (SELECT A.Descricao FROM Agentes A WHERE A.ID_Agente = M.ID_Agente),"
                       " (SELECT N.codAgNoc FROM Agentes A INNER JOIN Agentes_Nocivos N ON N.codFatRis = A.codFatRis"
                       " WHERE A.ID_Agente = M.ID_Agente ORDER BY N.codAgNoc LIMIT 1)"),
        {s.user().id});
    for (int row = 0; row < a.rowCount(); ++row) {
        if (a.value(row, 0).toBool())
            avisos.todosAgentes = true;
        else
            avisos.agentes.append({a.text(row, 1).trimmed(), a.text(row, 2).trimmed()});
    }
    avisos.logins = fLoginsRepetidos(db);
    return {Value::text(fMsgAvisosAtualizacao(avisos))};
}

} // namespace

QString fMsgProdutosRealocados(QList<ProdutoRealocado> produtos, const QStringList& empresasSemCodigoPerCapita)
{
    if (produtos.isEmpty())
        return QString();
    std::sort(produtos.begin(), produtos.end(),
              [](const ProdutoRealocado& a, const ProdutoRealocado& b) { return a.anterior < b.anterior; });
    QStringList linhas = {QStringLiteral("Na atualização do sistema, produtos desta instalação que estavam nos códigos"
                                         " dos produtos do próprio sistema mudaram de código. Os exames, contratos,"
                                         " tabelas de preços, pedidos e demais registros que os citavam acompanharam a"
                                         " mudança.")};
    bool perCapita = false;
    for (const ProdutoRealocado& p : produtos) {
        QString linha = QStringLiteral("- \"%1\": do código %2 para o código %3").arg(p.descricao).arg(p.anterior).arg(p.atual);
        if (p.sistema.isEmpty())
            linha += QStringLiteral(", por ser o produto do sistema.");
        else if (p.ocupanteDaInstalacao)
            linha += QStringLiteral(" (o código %1 agora é \"%2\", produto desta instalação que passou a ser o do sistema).")
                         .arg(p.anterior)
                         .arg(p.ocupante);
        else
            linha += QStringLiteral(" (o código %1 agora é \"%2\", do sistema).")
                         .arg(p.anterior)
                         .arg(p.ocupante.isEmpty() ? p.sistema : p.ocupante);
        linhas << linha;
        perCapita = perCapita || (p.anterior == kIDServicosPerCapita && !p.sistema.isEmpty());
    }
    if (perCapita && !empresasSemCodigoPerCapita.isEmpty())
        linhas << QStringLiteral("A cobrança per capita dos contratos usa o produto %1, que não tem \"Código do Serviço -"
                                 " ISS\" na(s) empresa(s) %2, que emite(m) nota fiscal por código de serviço: preencha-o"
                                 " em Produtos, no produto %1, com a empresa logada, antes de faturar os contratos.")
                      .arg(kIDServicosPerCapita)
                      .arg(empresasSemCodigoPerCapita.join(QStringLiteral(", ")));
    return linhas.join(u'\n');
}

QString fMsgAgentesMarcados(QList<AgenteMarcado> agentes, bool bTodos)
{
    QStringList paragrafos;
    if (bTodos)
        paragrafos << QStringLiteral("Numa atualização anterior do sistema, todos os agentes da Tabela 24 do eSocial que vieram"
                                     " com o sistema passaram a constar no PPP e no LTCAT, inclusive aqueles em que esta"
                                     " instalação tinha marcado só um dos dois, e o sistema não guardou quais eram. Confira"
                                     " em Agentes de Risco os agentes que devem ficar fora do PPP ou do LTCAT.");
    if (!agentes.isEmpty()) {
        std::sort(agentes.begin(), agentes.end(), [](const AgenteMarcado& a, const AgenteMarcado& b) {
            return a.codigo == b.codigo ? a.descricao < b.descricao : a.codigo < b.codigo;
        });
        QStringList linhas = {QStringLiteral("Na atualização do sistema, os agentes da Tabela 24 do eSocial abaixo, que"
                                             " estavam como vieram com o sistema (fora do PPP e do LTCAT), passaram a"
                                             " constar no PPP e no LTCAT. Os agentes em que esta instalação já tinha"
                                             " marcado o PPP ou o LTCAT ficaram como estavam. Se algum destes deve ficar"
                                             " fora de um deles, desmarque-o em Agentes de Risco.")};
        for (const AgenteMarcado& a : agentes)
            linhas << (a.codigo.isEmpty() ? QStringLiteral("- %1").arg(a.descricao)
                                          : QStringLiteral("- %1 (%2)").arg(a.descricao, a.codigo));
        paragrafos << linhas.join(u'\n');
    }
    return paragrafos.join(QStringLiteral("\n\n"));
}

QString fMsgLoginsRepetidos(const QList<LoginRepetido>& logins)
{
    if (logins.isEmpty())
        return QString();
    QStringList linhas = {QStringLiteral("Os logins abaixo pertencem a mais de um usuário (sem distinguir maiúsculas,"
                                         " acentos e espaços no fim), e o login entra como o usuário cuja senha"
                                         " confere. Altere o login de um deles no cadastro de usuários: quando nenhum"
                                         " se repetir, o servidor passa a recusar logins repetidos a partir do seu"
                                         " próximo início.")};
    for (const LoginRepetido& l : logins) {
        QStringList usuarios;
        for (const auto& [id, nome] : l.usuarios)
            usuarios << QStringLiteral("%1 (código %2)").arg(nome).arg(id);
        linhas << QStringLiteral("- \"%1\": %2").arg(l.login, usuarios.join(QStringLiteral(", ")));
    }
    return linhas.join(u'\n');
}

QString fMsgAvisosAtualizacao(const AvisosAtualizacao& avisos)
{
    QStringList partes;
    for (const QString& parte : {fMsgProdutosRealocados(avisos.produtos, avisos.empresasSemCodigoPerCapita),
                                 fMsgAgentesMarcados(avisos.agentes, avisos.todosAgentes),
                                 fMsgLoginsRepetidos(avisos.logins)}) {
        if (!parte.isEmpty())
            partes << parte;
    }
    return partes.join(QStringLiteral("\n\n"));
}

QList<LoginRepetido> fLoginsRepetidos(QSqlDatabase& db)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT vemo_chave_texto(Cfg.Usuario), rtrim(Cfg.Usuario), Cfg.ID_Usuario,"
                                             " rtrim(COALESCE(P.Nome, ''))"
                                             " FROM Usu_Cfg Cfg LEFT JOIN Pessoas P ON P.ID_Pessoa = Cfg.ID_Usuario"
                                             " WHERE btrim(COALESCE(Cfg.Usuario, '')) <> ''"
                                             " AND vemo_chave_texto(Cfg.Usuario) IN (SELECT vemo_chave_texto(Usuario)"
                                             " FROM Usu_Cfg WHERE btrim(COALESCE(Usuario, '')) <> ''"
                                             " GROUP BY 1 HAVING count(*) > 1)"
                                             " ORDER BY 1, Cfg.ID_Usuario"));
    QList<LoginRepetido> logins;
    QString chave;
    for (int row = 0; row < r.rowCount(); ++row) {
        if (logins.isEmpty() || r.text(row, 0) != chave) {
            chave = r.text(row, 0);
            logins.append({r.text(row, 1), {}});
        }
        logins.last().usuarios.append({r.value(row, 2).toInt(), r.text(row, 3)});
    }
    return logins;
}

bool pIndiceLoginUnico(QSqlDatabase& db)
{
    if (pgExec(db, QStringLiteral("SELECT to_regclass('uq_usu_cfg_usuario') IS NOT NULL")).value(0, 0).toBool())
        return false;
    const QList<LoginRepetido> repetidos = fLoginsRepetidos(db);
    if (!repetidos.isEmpty()) {
        QStringList nomes;
        for (const LoginRepetido& l : repetidos)
            nomes << l.login;
        qInfo().noquote() << QStringLiteral("logins held by more than one user, kept without the unique index until"
                                            " none is: %1")
                                 .arg(nomes.join(QStringLiteral(", ")));
        return false;
    }
    pgExec(db, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UQ_Usu_Cfg_Usuario ON Usu_Cfg (vemo_chave_texto(Usuario))"
                              " WHERE btrim(COALESCE(Usuario, '')) <> ''"));
    qInfo().noquote() << QStringLiteral("no login is held by two users any more: logins are unique from now on");
    return true;
}

int fUsuarioLiberacao(Session& s)
{
    const QVariantList l = s.values().take(kLiberacao).toList();
    const int logado = s.user().id;
    if (l.size() != 2 || logado == 0 || l[0].toInt() != logado || l[1].toInt() == logado)
        return 0;
    return l[1].toInt();
}

bool fLiberacaoConfirmada(Session& s, int iUsuario)
{
    const int liberou = fUsuarioLiberacao(s);
    return liberou != 0 && liberou == iUsuario;
}

void registerUsuarios(Registry& registry)
{
    DataModuleDef def;
    def.className = QStringLiteral("TDMUsuarios");
    def.methods = {
        {QStringLiteral("fLogin_Usuario"), fLogin_Usuario},
        {QStringLiteral("fConfir_Usuario"), fConfir_Usuario},
        {QStringLiteral("fLogout_Usuario"), fLogout_Usuario},
        {QStringLiteral("fEmpresas_Login"), fEmpresas_Login},
        {QStringLiteral("fAltera_Senha"), fAltera_Senha},
        {QStringLiteral("fAvisos_Atualizacao"), fAvisos_Atualizacao},
    };

    ProviderDef perfis;
    perfis.name = QStringLiteral("DspVemo_Perfis");
    perfis.modules = {202};
    perfis.selectFrom = QStringLiteral("SELECT * FROM Vemo_Perfis");
    perfis.statement = perfis.selectFrom + QStringLiteral(" WHERE ID_Perfil = :ID_Perfil");
    perfis.updateTable = QStringLiteral("Vemo_Perfis");
    perfis.insertBySupervisorOnly = true;
    // Written as the server once the rights check passed: no client
    // statement writes a profile (a profile switched off and re-created
    // would be on again).
    perfis.applyRole = DbRole::Server;
    perfis.afterApply = pDireitosPerfisNovos;
    perfis.uniqueFields = {QStringLiteral("Descricao")};
    perfis.keyFields = {QStringLiteral("ID_Perfil")};
    // Its activation changes through TDMUsuarios.fStatus_Perfil.
    perfis.readOnlyFields = {QStringLiteral("Status")};
    def.providers << perfis;

    registry.addClass(def);
    // What the login window calls before a user is logged in.
    for (const char* m : {"fLogin_Usuario", "fLogout_Usuario", "fEmpresas_Login"})
        registry.allowBeforeLogin(def.className, QString::fromLatin1(m));
    // And what a user whose one-time password must be changed may call.
    registry.allowWhilePasswordChangeDue(def.className, QStringLiteral("fAltera_Senha"));
    registry.setSessionResumer(fRetomaSessao);
}

} // namespace vemo::server
