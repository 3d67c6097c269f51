/*
 * Creates an installation's first supervisor from a login, a name and a password read from
 * standard input. The values are checked and the password hashed before the transaction opens;
 * inside it come the checks for an existing supervisor and a taken login, then the id, then the
 * rows that carry it. The commit is the last step, so an exception on the way leaves it unreached.
 */
#include "Supervisor.h"

#include "ControleAcesso.h"
#include "Senhas.h"

#include "server/core/PgQuery.h"
#include "server/core/Transaction.h"

#include "platform/data/Errors.h"


#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace vemo::server {

namespace {

// Limits of the login window's login box and of the person's name; the
// password follows the system's password rule (Senhas.h).
constexpr int kMaxUsuario = 20;
constexpr int kMaxNome = 100;

void confere(const QString& sUsuario, const QString& sNome, const QString& sSenha)
{
    // A login of blanks alone is refused, and blanks around the text count towards the 20
    // characters.
    if (sUsuario.trimmed().isEmpty() || sUsuario.size() > kMaxUsuario)
        throw Exception(QStringLiteral("o login deve ter de 1 a %1 caracteres").arg(kMaxUsuario));
    if (sNome.trimmed().isEmpty() || sNome.size() > kMaxNome)
        throw Exception(QStringLiteral("o nome deve ter de 1 a %1 caracteres").arg(kMaxNome));
    pConfereRegraSenha(sSenha);
}

QString linhaSemEco(const char* pergunta)
{
    // The prompt goes to stderr, which keeps it out of a redirected standard output.
    std::fputs(pergunta, stderr);
    std::fflush(stderr);
    termios antes{};
    tcgetattr(STDIN_FILENO, &antes);
    termios semEco = antes;
    semEco.c_lflag &= tcflag_t(~ECHO);
    // TCSAFLUSH also discards input typed before the prompt and not yet read, so stray keys do not
    // become part of the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    std::string linha;
    std::getline(std::cin, linha);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    // With echo off the Enter key moves no line on the screen, so the line break is written here.
    std::fputs("\n", stderr);
    return QString::fromStdString(linha);
}

} // namespace

QString fLeSenhaInstalador()
{
    if (isatty(STDIN_FILENO)) {
        const QString senha = linhaSemEco("Senha do supervisor: ");
        // A mismatch ends the command with an error; it does not ask again.
        if (linhaSemEco("Repita a senha: ") != senha)
            throw Exception(QStringLiteral("as senhas digitadas não conferem"));
        return senha;
    }
    std::string linha;
    std::getline(std::cin, linha);
    QString senha = QString::fromStdString(linha);
    // Input piped with CRLF line ends leaves a carriage return after getline, which would
    // otherwise become part of the password.
    if (senha.endsWith(u'\r'))
        senha.chop(1);
    return senha;
}

int fCriaSupervisor(QSqlDatabase& db, const QString& sUsuario, const QString& sNome, const QString& sSenha)
{
    confere(sUsuario, sNome, sSenha);
    // Hashing is slow by design, so it is done before the transaction and holds no database locks.
    const QString hash = fHashSenha(sSenha);

    Transaction t(db);
    const PgResult existente = pgExec(db, QStringLiteral(
        "SELECT P.ID_Pessoa FROM Pessoas P INNER JOIN Usu_Cfg Cfg ON Cfg.ID_Usuario = P.ID_Pessoa"
        " WHERE P.Usuario = 1 LIMIT 1"));
    if (existente.rowCount() > 0)
        throw Exception(QStringLiteral("esta instalação já tem um supervisor"));
    // Case, accents and trailing blanks are ignored: "José " collides with "jose".
    const PgResult mesmoLogin = pgExec(db, QStringLiteral(
        "SELECT ID_Usuario FROM Usu_Cfg WHERE unaccent(lower(rtrim(Usuario))) = unaccent(lower(rtrim($1)))"),
        {sUsuario});
    if (mesmoLogin.rowCount() > 0)
        throw Exception(QStringLiteral("o login %1 já está em uso").arg(sUsuario));

    // The person ids of the provider's records come from the counter of
    // fRetornaID.
    const PgResult id = pgExec(db, QStringLiteral(
        "INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_Pessoa', 1)"
        " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = Nro_Seq.ID_Campo + 1 RETURNING ID_Campo"));
    // The upsert returns the id just taken: 1 when the counter has no row yet, otherwise the
    // stored value plus one, so 41 gives 42. The counter row stays locked until the transaction
    // ends.
    const int idUsuario = id.value(0, 0).toInt();

    // Usuario 1 marks the supervisor, the value the first query looks for. $1 is used twice, so
    // the person is recorded as registered by himself.
    pgExec(db, QStringLiteral(
        "INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Usuario, NroDocto_Obrig, Status, Dta_Cad, Hora_Cad,"
        " ID_Usu_Cad) VALUES ($1, $2, 0, 1, 1, 0, CURRENT_DATE, LOCALTIME(0), $1)"),
        {idUsuario, sNome.trimmed()});
    // The password does not expire, may be changed and must be changed at the
    // first login; the reminders are off.
    pgExec(db, QStringLiteral(
        "INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Senha_Expira, Alt_Senha, Deve_AltSenha) VALUES ($1, $2, 1, 0, 0)"),
        {idUsuario, sUsuario});
    pgExec(db, QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES ($1, $2)"), {idUsuario, hash});
    pgExec(db, QStringLiteral(
        "INSERT INTO Usu_Ad (ID_Usuario, Vinculo, Vendedor, Vdr_Carteira, Vdr_Regioes) VALUES ($1, 0, 1, 1, 1)"),
        {idUsuario});
    pgExec(db, QStringLiteral(
        "INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES ($1, 1, 0, 0)"),
        {idUsuario});
    // Rows for every menu group, module and resource, which the program's
    // rights cache looks modules up in.
    pSemeiaDireitos(db, false, idUsuario);
    t.commit();
    return idUsuario;
}

} // namespace vemo::server
