#include "Senhas.h"

#include "platform/data/Usuarios.h"

#include "platform/data/Errors.h"

#include <QSemaphore>
#include <QThread>

#include <sodium.h>

#include <algorithm>
#include <mutex>

namespace vemo::server {

namespace {

constexpr unsigned long long kPassadas = 2;
constexpr size_t kMemoria = 19u * 1024u * 1024u;

void iniciaSodium()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw Exception(QStringLiteral("a biblioteca de criptografia não pôde ser iniciada"));
    });
}

// Each hashing takes kMemoria: at most one per core (at least two) run at
// once, and the others wait in line, so that a burst of logins does not
// take the server's memory.
QSemaphore& vezDeHash()
{
    static QSemaphore vez(std::max(2, QThread::idealThreadCount()));
    return vez;
}

} // namespace

QString fHashSenha(const QString& sSenha)
{
    iniciaSodium();
    const QByteArray senha = sSenha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    vezDeHash().acquire();
    const QSemaphoreReleaser vez(vezDeHash());
    if (crypto_pwhash_str_alg(hash, senha.constData(), size_t(senha.size()), kPassadas, kMemoria,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw Exception(QStringLiteral("memória insuficiente para proteger a senha"));
    return QString::fromLatin1(hash);
}

bool fConfereSenha(const QString& sSenha, const QString& sHash)
{
    iniciaSodium();
    const QByteArray hash = sHash.toLatin1();
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray senha = sSenha.toUtf8();
    vezDeHash().acquire();
    const QSemaphoreReleaser vez(vezDeHash());
    return crypto_pwhash_str_verify(hash.constData(), senha.constData(), size_t(senha.size())) == 0;
}

void pConfereRegraSenha(const QString& sSenha)
{
    if (sSenha.isEmpty() || sSenha.size() > kMaxSenha)
        throw Exception(QStringLiteral("a senha deve ter de 1 a %1 caracteres").arg(kMaxSenha));
    if (sSenha != sSenha.trimmed())
        throw Exception(QStringLiteral("a senha não pode começar nem terminar com espaços"));
}

void pConfereSenhaFicticia(const QString& sSenha)
{
    static const QString ficticia = fHashSenha(QStringLiteral("-"));
    fConfereSenha(sSenha, ficticia);
}

} // namespace vemo::server
