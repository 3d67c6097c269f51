/*
 * Builds the statements that stand for one release file or a whole release, signs and checks them
 * with Ed25519, and reads and writes the key files. A publisher gets the secret key from
 * CriaChaveSecreta or LeChaveSecreta and passes a statement to Assina. A checker loads the public
 * key with LeChavePublica, rebuilds the statement from its own data and calls ConfereAssinatura.
 * Both sides must produce the same bytes, so changing a separator, a field order or a
 * normalisation here invalidates signatures already made.
 */
#include "ReleaseSignature.h"
#include "ReleaseFiles.h"

#include "platform/data/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

#include <sodium.h>

namespace vemo::release {

namespace {

void iniciaSodium()
{
    // sodium_init returns 1 when the library is already initialised, so each function can call
    // this first and only a negative result is a failure.
    if (sodium_init() < 0)
        throw Exception(QStringLiteral("libsodium could not be initialised"));
}

// The one line of base64 of a key file, decoded; empty when the file holds
// anything else.
QByteArray decodifica(const QByteArray& conteudo)
{
    // Trimming drops the newline the key writers append. Without the abort option Qt would skip
    // foreign characters and could still return bytes.
    const auto r = QByteArray::fromBase64Encoding(conteudo.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return r ? r.decoded : QByteArray();
}

QByteArray leArquivo(const QString& arquivo, const QString& erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(erro);
    // The longest key takes 88 base64 characters and a newline, so the cap is ample and keeps a
    // huge wrong file out of memory. A failed read gives an empty array, which the callers' length
    // checks reject.
    return f.read(4096);
}

QByteArray textoData(const QDateTime& data)
{
    // The text carries no time zone or milliseconds, so signer and checker must pass the same
    // wall-clock time.
    return data.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
}

// One of these bits is enough for LeChaveSecreta to refuse a key: mode 0640 fails, 0600 passes.
constexpr QFileDevice::Permissions kOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

QString NomeChavePublica()
{
    return QStringLiteral("release-key.pub");
}

QByteArray DeclaracaoArquivo(int tipo, const QString& campo1, const QDateTime& data, qint64 tamanho,
                             const QString& sha256Hex, const QString& contrato)
{
    QByteArray contratoLinha;
    if (tipo == tpPacoteCliente) {
        QString c = contrato.toUpper();
        // With the upper-casing above, "12.abc.345/01de-35" becomes "12ABC34501DE35", so masked
        // and bare forms sign alike.
        c.removeIf([](QChar ch) { return ch == u'.' || ch == u'/' || ch == u'-' || ch.isSpace(); });
        contratoLinha = "contract " + c.toUtf8() + '\n';
    }
    return "VemoQ5 release file 2\n" "kind " + QByteArray::number(tipo) + '\n' + contratoLinha + "name "
        + campo1.trimmed().toUtf8() + "\ndate " + textoData(data) + "\nsize " + QByteArray::number(tamanho)
        + "\nsha256 " + sha256Hex.trimmed().toLower().toLatin1() + '\n';
}

int AppDaLista(int tipoInstalacao)
{
    // PastaApp decides which kinds are known: 3 stays 3, while 7 has no folder and becomes 0.
    return PastaApp(tipoInstalacao).isEmpty() ? 0 : tipoInstalacao;
}

QByteArray DeclaracaoRelease(const QString& dscRelease, qint64 numero, int app, QList<ArquivoDaLista> arquivos)
{
    // Whole lines are built first and then sorted as bytes, so the order of the caller's list does
    // not matter. Update stands before the name and compares as text: 10 sorts before 9.
    QList<QByteArray> linhas;
    for (const ArquivoDaLista& a : arquivos) {
        // Encoding turns a space in a name into %20, so the spaces between fields stay
        // unambiguous.
        linhas << "file " + QByteArray::number(a.tipo) + ' ' + QByteArray::number(a.update) + ' '
                + QUrl::toPercentEncoding(a.campo1.trimmed()) + ' ' + textoData(a.data) + ' '
                + QByteArray::number(a.tamanho) + ' ' + a.sha256Hex.trimmed().toLower().toLatin1() + '\n';
    }
    // Kinds are single digits: the lines sort by kind, then name.
    std::sort(linhas.begin(), linhas.end());
    QByteArray declaracao = "VemoQ5 release 2\nrelease " + QUrl::toPercentEncoding(dscRelease.trimmed()) + "\nnumber "
        + QByteArray::number(numero) + "\napp " + QByteArray::number(app) + '\n';
    for (const QByteArray& l : linhas)
        declaracao += l;
    return declaracao;
}

QString Assina(const QByteArray& chaveSecreta, const QByteArray& declaracao)
{
    iniciaSodium();
    // libsodium takes only a pointer to the key, so a shorter array would be read past its end.
    if (chaveSecreta.size() != crypto_sign_SECRETKEYBYTES)
        throw Exception(QStringLiteral("the signing key is not an Ed25519 secret key"));
    QByteArray assinatura(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(assinatura.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(declaracao.constData()), quint64(declaracao.size()),
                         reinterpret_cast<const unsigned char*>(chaveSecreta.constData()));
    return QString::fromLatin1(assinatura.toBase64());
}

bool ConfereAssinatura(const QByteArray& chavePublica, const QString& assinatura, const QByteArray& declaracao)
{
    iniciaSodium();
    // A character outside Latin-1 becomes "?", which is not base64, so such a signature decodes to
    // nothing and fails the length check below.
    const QByteArray bytes = decodifica(assinatura.toLatin1());
    if (chavePublica.size() != crypto_sign_PUBLICKEYBYTES || bytes.size() != crypto_sign_BYTES)
        return false;
    // libsodium returns 0 for a match and -1 otherwise.
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       reinterpret_cast<const unsigned char*>(declaracao.constData()),
                                       quint64(declaracao.size()),
                                       reinterpret_cast<const unsigned char*>(chavePublica.constData()))
        == 0;
}

QByteArray ChavePublicaDe(const QByteArray& chaveSecreta)
{
    iniciaSodium();
    if (chaveSecreta.size() != crypto_sign_SECRETKEYBYTES)
        throw Exception(QStringLiteral("the signing key is not an Ed25519 secret key"));
    QByteArray publica(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    // An Ed25519 secret key in libsodium's format holds the public key in its last 32 bytes, so
    // this extracts it.
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(publica.data()),
                                 reinterpret_cast<const unsigned char*>(chaveSecreta.constData()));
    return publica;
}

QByteArray LeChavePublica(const QString& arquivo)
{
    const QString nome = QFileInfo(arquivo).fileName();
    const QByteArray chave = decodifica(leArquivo(
        arquivo, QStringLiteral("A chave pública das atualizações (%1) não foi encontrada na pasta do programa.").arg(nome)));
    // Bad base64 arrives here as an empty array, so it and a wrong length share this message.
    if (chave.size() != crypto_sign_PUBLICKEYBYTES)
        throw Exception(QStringLiteral("A chave pública das atualizações (%1) não é válida.").arg(nome));
    return chave;
}

QByteArray LeChaveSecreta(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    // Tested before the permissions so that a missing file gets its own message.
    if (!info.isFile())
        throw Exception(QStringLiteral("the signing key %1 does not exist").arg(arquivo));
    if (info.permissions() & kOutros)
        throw Exception(QStringLiteral("the signing key %1 may be read or written by other users; "
                                       "make it private (chmod 600)")
                            .arg(arquivo));
    const QByteArray chave = decodifica(leArquivo(arquivo, QStringLiteral("cannot read the signing key %1").arg(arquivo)));
    if (chave.size() != crypto_sign_SECRETKEYBYTES)
        throw Exception(QStringLiteral("%1 is not an Ed25519 signing key").arg(arquivo));
    return chave;
}

QByteArray CriaChaveSecreta(const QString& arquivo)
{
    iniciaSodium();
    const QFileInfo info(arquivo);
    const QString pasta = info.absolutePath();
    if (!QDir(pasta).exists()) {
        if (!QDir().mkpath(pasta))
            throw Exception(QStringLiteral("cannot create the folder %1").arg(pasta));
        // Only a folder created here is restricted; an existing one keeps its permissions.
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QByteArray publica(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray secreta(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publica.data()), reinterpret_cast<unsigned char*>(secreta.data()));
    // Created with the owner's rights only, and never over an existing key.
    QFile f(arquivo);
    // NewOnly makes the existence test and the creation one step, so a key that appears meanwhile
    // is not overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Exception(QStringLiteral("cannot create the signing key %1: %2").arg(arquivo, f.errorString()));
    const QByteArray linha = secreta.toBase64() + '\n';
    if (f.write(linha) != linha.size() || !f.flush()) {
        // A partial file left behind would make NewOnly refuse the next attempt.
        f.remove();
        throw Exception(QStringLiteral("cannot write the signing key %1").arg(arquivo));
    }
    // The public half is not stored; ChavePublicaDe recovers it from this result for
    // GravaChavePublica.
    return secreta;
}

void GravaChavePublica(const QString& arquivo, const QByteArray& chavePublica)
{
    // The bytes go to a temporary file that replaces the target on commit, so a reader finds the
    // old key or the whole new one. A failed write makes commit return false, which is why its
    // result is not tested separately.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("cannot write the public key %1: %2").arg(arquivo, f.errorString()));
    f.write(chavePublica.toBase64() + '\n');
    if (!f.commit())
        throw Exception(QStringLiteral("cannot write the public key %1: %2").arg(arquivo, f.errorString()));
    // Every user of the installation's programs reads it, whatever the
    // writing process's umask (VemoServer's keeps its own files private).
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                       | QFileDevice::ReadOther);
}

} // namespace vemo::release
