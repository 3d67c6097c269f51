/*
 * Gives a person a login for the portal on behalf of a provider, and holds the contract key
 * helpers used both when a provider is recorded and when its installations call. fContaPortal
 * works in a fixed order: contract key, person's data, lock on the CPF, search for an account, and
 * only then the inserts. A failed check throws, so a refused call writes nothing.
 */
#include "ContasPortal.h"
#include "GatewayCommands.h"

#include "GatewayMethods.h"

#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/usuarios/Senhas.h"

#include "platform/data/Errors.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

constexpr int kTamanhoLogin = 20;
constexpr int kTamanhoSenha = 12;

// Characters of the one-time passwords: no look-alikes (0/O, 1/l/I).
const QString kAlfabetoSenha = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");

QString novaSenha()
{
    QString senha;
    for (int i = 0; i < kTamanhoSenha; ++i)
        senha += kAlfabetoSenha.at(int(QRandomGenerator::system()->bounded(quint32(kAlfabetoSenha.size()))));
    return senha;
}

} // namespace

// The trim comes first, so " 0 " also becomes NULL, while "00" is kept.
QVariant textoOuNulo(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() || t == QStringLiteral("0") ? QVariant() : QVariant(t);
}

QString fHashChaveContrato(const QString& sChave)
{
    // The key check compares this lower-case hex text exactly with the stored one; another
    // encoding here would refuse every key already recorded.
    return QString::fromLatin1(QCryptographicHash::hash(sChave.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString fNovaChaveContrato()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // fillRange counts 32-bit words, not bytes: 32 / 4 = 8 words fill the whole uninitialized
    // buffer.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void pConfereRegraChaveContrato(const QString& sChave)
{
    if (sChave.size() < 20 || std::any_of(sChave.begin(), sChave.end(), [](QChar c) { return c.isSpace(); }))
        throw Exception(QStringLiteral("the contract key must have 20 characters at least and no blanks"));
}

QString fLoginPortal(const QString& sIniciais, int iID)
{
    // The id is kept whole because it makes the login unique: with id 1234, at most 16 characters
    // of the initials remain.
    const QString id = QString::number(iID);
    return sIniciais.left(std::max<qsizetype>(0, kTamanhoLogin - id.size())) + id;
}

Args fContaPortal(Session& session, const Args& args)
{
    // The unqualified table names below resolve through the search path set here.
    Session& s = naGateway(session);
    const QString contrato = argText(args, 0).trimmed();
    const int cliente = fClienteDaChave(s, contrato, argText(args, 1));

    QString cpf = argText(args, 2);
    // "123.456.789-09" becomes "12345678909". The same bare form is searched and stored, so a mask
    // cannot lead to a second account.
    cpf.removeIf([](QChar c) { return c == u'.' || c == u'-' || c.isSpace(); });
    if (cpf.size() != 11 || !std::all_of(cpf.begin(), cpf.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        throw DatabaseError(QStringLiteral("O CPF do usuário é obrigatório para a conta do VemoNet®."));
    const QString iniciais = argText(args, 3);
    const QString nome = argText(args, 4).trimmed();
    if (nome.isEmpty() || iniciais.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("O nome do usuário é obrigatório para a conta do VemoNet®."));

    QSqlDatabase& db = s.database();
    // Two installations asking for the same CPF at once make one account.
    pgExec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('Usu_VemoNET'), hashtext($1))"), {cpf});
    // Must run after the lock, which lasts until the transaction ends. A person without an account
    // does not match, and the lowest id wins among several.
    const PgResult conta = pgExec(db, QStringLiteral(
        "SELECT US.Usuario FROM PESSOAS P INNER JOIN Usu_VemoNET US ON US.ID_Usuario = P.ID_Pessoa"
        " WHERE P.Nro_Docto = $1 ORDER BY P.ID_Pessoa LIMIT 1"), {cpf});
    if (conta.rowCount() > 0)
        return {Value::text(QString()), Value::text(conta.text(0, 0).trimmed())};

    const int id = nextId(db, QStringLiteral("ID_Pessoa"));
    const QString login = fLoginPortal(iniciais, id);
    const QString senha = novaSenha();
    pgExec(db, QStringLiteral(
        "INSERT INTO PESSOAS (ID_Pessoa, Prospect, Cliente, Credenciado, Contabilidade, Fornecedor, Usuario,"
        " Usu_VemoNET, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Fone1, Email, Status, ID_Usu_Cad)"
        " VALUES ($1, 0, 0, 0, 0, 0, 0, 1, $2, $3, 'F', $4, $5, $6, 0, $7)"),
        {id, nome, textoOuNulo(argText(args, 5)), cpf, textoOuNulo(argText(args, 6)), textoOuNulo(argText(args, 7)),
         cliente});
    pgExec(db, QStringLiteral(
        "INSERT INTO Usu_VemoNET (ID_Usuario, Usuario, Senha_Hash, Trocar_Senha) VALUES ($1, $2, $3, 1)"),
        {id, login, fHashSenha(senha)});
    // The out parameter precedes the result; this is the only place the plain password leaves the
    // function.
    return {Value::text(senha), Value::text(login)};
}

} // namespace vemo::server
