/*
 * Encrypts and decrypts short texts with libsodium's secretbox under one key held in a file.
 * Sealing and opening both fetch the key through chave, which finds the file's path from the
 * settings, then reads the file or creates it, and keeps the key in a map shared by all threads
 * under a mutex. The stored form is a prefix plus base64 of nonce, authentication tag and
 * ciphertext, and the prefix alone decides whether a value gets decrypted.
 */
#include "Secrets.h"

#include "platform/data/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

#include <sodium.h>

namespace vemo::server {

namespace {

const QLatin1String kPrefixo("vemo-sb1:");

QMutex g_mutex;
QHash<QString, QByteArray> g_chaves; // key file -> key, read once per process

// Returns the key only after the commit has succeeded, so nothing is ever sealed with a key that
// did not reach the disk.
QByteArray criaChave(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    if (!QDir().mkpath(info.absolutePath()))
        throw Exception(QStringLiteral("Não foi possível criar a pasta da chave dos segredos (%1).").arg(info.absolutePath()));
    QByteArray chave(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(chave.data(), size_t(chave.size()));
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Não foi possível gravar a chave dos segredos em %1.").arg(arquivo));
    // Narrowed before the key bytes are written; leChave refuses a file that group or others can
    // read or write.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(chave.toBase64() + '\n');
    if (!f.commit())
        throw Exception(QStringLiteral("Não foi possível gravar a chave dos segredos em %1.").arg(arquivo));
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return chave;
}

QByteArray leChave(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler a chave dos segredos em %1.").arg(arquivo));
    if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        throw Exception(QStringLiteral("A chave dos segredos em %1 pode ser lida por outros usuários do computador; "
                                       "deixe-a legível somente pelo usuário do servidor.").arg(arquivo));
    const QByteArray chave = QByteArray::fromBase64(f.readAll().trimmed());
    // Counts decoded bytes: 32 are needed, which criaChave writes as 44 base64 characters and a
    // newline.
    if (chave.size() != int(crypto_secretbox_KEYBYTES))
        throw Exception(QStringLiteral("O arquivo %1 não é uma chave de segredos.").arg(arquivo));
    return chave;
}

QByteArray chave(const ServerSettings& s)
{
    // Repeated calls are fine: sodium_init returns 1 when already initialised, and only a negative
    // result is a failure.
    if (sodium_init() < 0)
        throw Exception(QStringLiteral("A biblioteca de criptografia não pôde ser iniciada."));
    const QString arquivo = ArquivoChaveSegredos(s);
    // Held through the file work too, so two threads on first use cannot each create a key and
    // seal with different ones.
    QMutexLocker lock(&g_mutex);
    auto it = g_chaves.constFind(arquivo);
    if (it != g_chaves.constEnd())
        return *it;
    const QByteArray k = QFileInfo::exists(arquivo) ? leChave(arquivo) : criaChave(arquivo);
    // Reached only on success: after an exception nothing is cached and the next call tries the
    // file again.
    g_chaves.insert(arquivo, k);
    return k;
}

} // namespace

QString ArquivoChaveSegredos(const ServerSettings& s)
{
    if (!s.secretsKeyFile.isEmpty())
        return s.secretsKeyFile;
    return QDir(s.dataDir.isEmpty() ? QDir::currentPath() : s.dataDir).filePath(QStringLiteral("secrets.key"));
}

bool EhSegredoSelado(const QString& texto)
{
    return texto.startsWith(kPrefixo);
}

// Does not look for the prefix, so sealing an already sealed value wraps it twice. The nonce is
// random, so equal texts give different results.
QString SelaSegredo(const ServerSettings& s, const QString& texto)
{
    if (texto.isEmpty())
        return QString();
    const QByteArray k = chave(s);
    const QByteArray claro = texto.toUtf8();
    // A 10-byte text takes 24 + 16 + 10 = 50 bytes, stored as 9 prefix and 68 base64 characters.
    QByteArray saida(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + claro.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(saida.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(claro.constData()),
                          quint64(claro.size()), nonce, reinterpret_cast<const unsigned char*>(k.constData()));
    return kPrefixo + QString::fromLatin1(saida.toBase64());
}

QString AbreSegredo(const ServerSettings& s, const QString& selado)
{
    if (!EhSegredoSelado(selado))
        return selado;
    const QByteArray dados = QByteArray::fromBase64(selado.mid(kPrefixo.size()).toLatin1());
    const int minimo = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    const QString erro = QStringLiteral("Uma senha gravada não pode ser lida com a chave deste servidor "
                                        "(gravada por outro servidor ou alterada). Digite a senha novamente.");
    if (dados.size() < minimo)
        throw Exception(erro);
    const QByteArray k = chave(s);
    QByteArray claro(dados.size() - minimo, Qt::Uninitialized);
    const auto* nonce = reinterpret_cast<const unsigned char*>(dados.constData());
    // Checks the tag before giving out any text. For those 50 bytes it receives the 26 after the
    // nonce and writes 10.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(claro.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(dados.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(k.constData()))
        != 0)
        throw Exception(erro);
    return QString::fromUtf8(claro);
}

} // namespace vemo::server
