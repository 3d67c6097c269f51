#include "Login.h"

#include "Senhas.h"

#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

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

// The id of the user whose login and password match, or none. Every login
// that matches is tried (logins compare without case or accents, so two rows
// may answer); an unknown login costs one hash check all the same.
QVariant usuarioConferido(Session& s, const QString& sUsuario, const QString& sSenha, bool login)
{
    const PgResult candidatos = pgExec(
        s.connection(),
        QStringLiteral("SELECT Cfg.ID_Usuario, Cfg.Senha_Hash") + origem(login)
            + QStringLiteral(" WHERE unaccent(lower(rtrim(Cfg.Usuario))) = unaccent(lower(rtrim($1)))"
                             " ORDER BY Cfg.ID_Usuario"),
        {sUsuario});
    QVariant conferido;
    for (int row = 0; row < candidatos.rowCount() && !conferido.isValid(); ++row) {
        if (!candidatos.isNull(row, 1) && fConfereSenha(sSenha, candidatos.text(row, 1)))
            conferido = candidatos.value(row, 0);
    }
    if (candidatos.rowCount() == 0)
        pConfereSenhaFicticia(sSenha);
    return conferido;
}

// The row of the user whose login and password match, or an empty packet
// with the same fields. idUsuario: the user found, 0 when none.
QByteArray linhaConferida(Session& s, const QString& sUsuario, const QString& sSenha, bool login, int& idUsuario)
{
    const QVariant conferido = usuarioConferido(s, sUsuario, sSenha, login);
    idUsuario = conferido.isValid() ? conferido.toInt() : 0;
    // No match: the same statement for no id, so the client still gets the
    // fields.
    const PgResult linha = pgExec(s.connection(),
                                  colunas(login) + origem(login) + QStringLiteral(" WHERE Cfg.ID_Usuario = $1"),
                                  {conferido.isValid() ? conferido : QVariant(-1)});
    return pgPacket(linha);
}

// The session remembers the user it logged in (none after a failed login).
Args fLogin_Usuario(Session& s, const Args& args)
{
    int idUsuario = 0;
    const QByteArray linha = linhaConferida(s, argText(args, 0), argText(args, 1), true, idUsuario);
    s.setIdUsuarioLogado(idUsuario);
    return {Value::packet(linha)};
}

Args fConfir_Usuario(Session& s, const Args& args)
{
    int idUsuario = 0;
    return {Value::packet(linhaConferida(s, argText(args, 0), argText(args, 1), false, idUsuario))};
}

// A user's own password change: only with the user's current password,
// checked as the login checks it; the new one must follow the password rule.
// It is stored as its hash, and the user no longer has to change it.
Args fAltera_Senha(Session& s, const Args& args)
{
    const QString nova = argText(args, 2);
    pConfereRegraSenha(nova);
    const QVariant usuario = usuarioConferido(s, argText(args, 0), argText(args, 1), true);
    if (!usuario.isValid())
        return {Value::boolean(false)};
    pgExec(s.database(), QStringLiteral("UPDATE Usu_Cfg SET Senha_Hash = $1, Deve_AltSenha = 1 WHERE ID_Usuario = $2"),
           {fHashSenha(nova), usuario});
    return {Value::boolean(true)};
}

} // namespace

void registerUsuarios(Registry& registry)
{
    DataModuleDef def;
    def.className = QStringLiteral("TDMUsuarios");
    def.methods = {
        {QStringLiteral("fLogin_Usuario"), fLogin_Usuario},
        {QStringLiteral("fConfir_Usuario"), fConfir_Usuario},
        {QStringLiteral("fAltera_Senha"), fAltera_Senha},
    };

    // The users module dataset: the person row of each user, with the login
    // as a display column.
    ProviderDef usuarios;
    usuarios.name = QStringLiteral("DspUsuarios");
    usuarios.modules = {201};
    usuarios.selectFrom = QStringLiteral(
        "SELECT P.*, CFG.Usuario AS Usuario_Login FROM Pessoas P LEFT JOIN Usu_Cfg CFG ON CFG.ID_Usuario = P.ID_Pessoa");
    usuarios.statement = usuarios.selectFrom + QStringLiteral(" WHERE P.ID_Pessoa = :ID_Pessoa");
    usuarios.updateTable = QStringLiteral("Pessoas");
    usuarios.keyFields = {QStringLiteral("ID_Pessoa")};
    usuarios.readOnlyFields = {QStringLiteral("Usuario_Login")};
    def.providers << usuarios;

    ProviderDef perfis;
    perfis.name = QStringLiteral("DspVemo_Perfis");
    perfis.modules = {202};
    perfis.selectFrom = QStringLiteral("SELECT * FROM Vemo_Perfis");
    perfis.statement = perfis.selectFrom + QStringLiteral(" WHERE ID_Perfil = :ID_Perfil");
    perfis.updateTable = QStringLiteral("Vemo_Perfis");
    def.providers << perfis;

    registry.addClass(def);
}

} // namespace vemo::server
