#include "UArquivoRelease.h"

#include "UArquivos.h"
#include "UFuncoes.h"
#include "UServerClassesQRTN.h"

#include "platform/remote/ReleaseSignature.h"
#include "platform/ui/Dialogs.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

namespace vemo {

namespace {

constexpr qint64 kSaida = 65536;

[[noreturn]] void naoCria(const QString& caminho, const QString& motivo)
{
    throw PlatformError(QStringLiteral("EFCreateError"), QStringLiteral("Cannot create file \"%1\". %2").arg(caminho, motivo));
}

// Inflates the whole zlib stream into the file, feeding the digest.
void inflaPara(const QByteArray& compactado, QSaveFile& destino, QCryptographicHash& hash, const QString& nome)
{
    z_stream z = {};
    if (inflateInit(&z) != Z_OK)
        throw Exception(QStringLiteral("Erro ao descompactar o arquivo %1.").arg(nome));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compactado.constData()));
    z.avail_in = uInt(compactado.size());
    QByteArray saida(kSaida, Qt::Uninitialized);
    int rc = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(saida.data());
        z.avail_out = uInt(saida.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            const QString motivo = z.msg ? QString::fromLatin1(z.msg) : QStringLiteral("dados incompletos");
            inflateEnd(&z);
            throw Exception(QStringLiteral("Erro ao descompactar o arquivo %1: %2.").arg(nome, motivo));
        }
        const qint64 produzidos = saida.size() - qint64(z.avail_out);
        hash.addData(QByteArrayView(saida.constData(), produzidos));
        if (destino.write(saida.constData(), produzidos) != produzidos) {
            inflateEnd(&z);
            naoCria(destino.fileName(), destino.errorString());
        }
    } while (rc != Z_STREAM_END);
    const bool sobra = z.avail_in != 0;
    inflateEnd(&z);
    if (sobra)
        throw Exception(QStringLiteral("Erro ao descompactar o arquivo %1: dados após o fim do arquivo.").arg(nome));
}

QString mensagem(const std::exception& e)
{
    if (const auto* v = dynamic_cast<const Exception*>(&e))
        return v->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QByteArray fLeBlocos(QIODevice& stream, qint64 iTamanho)
{
    QByteArray memoria;
    QByteArray bloco(kBlocoRelease, Qt::Uninitialized);
    qint64 lidos = 0;
    do {
        lidos = stream.read(bloco.data(), kBlocoRelease);
        if (lidos > 0)
            memoria.append(bloco.constData(), lidos);
    } while (lidos == kBlocoRelease);
    if (memoria.size() != iTamanho)
        throw Exception(QStringLiteral("Error downloading file."));
    return memoria;
}

QByteArray fChavePublicaRelease(const QString& sPastaPrograma)
{
    return release::LeChavePublica(sPastaPrograma + release::NomeChavePublica());
}

void pInstalaArquivoRelease(const QByteArray& compactado, const ArquivoRelease& arquivo, const QString& sAlvo,
                            const QByteArray& chavePublica, const QString& sContrato)
{
    const QFileInfo alvo(sAlvo);
    const QString nome = alvo.fileName();
    const QString sHashSha256 = arquivo.Hash_SHA256.trimmed();
    if (sHashSha256.isEmpty())
        throw Exception(QStringLiteral("O arquivo %1 foi recusado: a atualização não informou o seu resumo SHA-256.").arg(nome));
    // The signature vouches for the digest, the name, the date and, for a
    // client's package, the contract: checked before anything is written.
    if (arquivo.Assinatura.trimmed().isEmpty())
        throw Exception(QStringLiteral("O arquivo %1 foi recusado: a atualização não traz a sua assinatura. "
                                       "O arquivo anterior foi mantido.")
                            .arg(nome));
    if (!release::ConfereAssinatura(chavePublica, arquivo.Assinatura,
                                    release::DeclaracaoArquivo(arquivo.Tipo, arquivo.ArquivoRemoto, arquivo.DataHora,
                                                               sHashSha256, sContrato)))
        throw Exception(QStringLiteral("O arquivo %1 foi recusado: a sua assinatura não confere com a chave pública "
                                       "das atualizações. O arquivo anterior foi mantido.")
                            .arg(nome));
    if (!QDir().mkpath(alvo.absolutePath()))
        naoCria(sAlvo, QStringLiteral("A pasta não pôde ser criada."));

    // The temporary file lies in the target's folder; commit renames it over
    // the target, cancelWriting removes it.
    QSaveFile destino(sAlvo);
    if (!destino.open(QIODevice::WriteOnly))
        naoCria(sAlvo, destino.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    try {
        inflaPara(compactado, destino, hash, nome);
    } catch (...) {
        destino.cancelWriting();
        throw;
    }
    if (QString::fromLatin1(hash.result().toHex()) != sHashSha256.toLower()) {
        destino.cancelWriting();
        throw Exception(QStringLiteral("O arquivo %1 foi recusado: o seu resumo SHA-256 não confere com o da atualização. "
                                       "O arquivo anterior foi mantido.")
                            .arg(nome));
    }
    if (arquivo.Tipo == release::tpAtualizador || arquivo.Tipo == release::tpPrograma) {
        destino.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                               | QFileDevice::ExeOther);
    }
    if (!destino.commit())
        naoCria(sAlvo, destino.errorString());
    const QDateTime local(arquivo.DataHora.date(), arquivo.DataHora.time(), Qt::LocalTime);
    if (!fDefineDataHoraArq(sAlvo, local))
        naoCria(sAlvo, QStringLiteral("A data do arquivo não pôde ser definida."));
}

QString fTextoAtualizando(const QString& sNomeAlvo)
{
    return QStringLiteral("Atualizando seu Sistema. Aguarde...    ") + sNomeAlvo;
}

bool fBaixaArquivoRelease(TServerMethodsClientQRTN& proxy, const ArquivoRelease& arquivo,
                          const QString& sPastaPrograma, const QString& sContrato)
{
    try {
        const QString alvo = QDir::cleanPath(sPastaPrograma + arquivo.CaminhoLocal);
        QByteArray chave;
        try {
            chave = fChavePublicaRelease(sPastaPrograma);
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("O arquivo %1 foi recusado. %2").arg(QFileInfo(alvo).fileName(), e.message()));
        }
        qint64 FileSize = 0;
        QByteArray recebido = proxy.fDownLoadFileServer(arquivo.PastaRemota, arquivo.ArquivoRemoto, FileSize);
        QBuffer stream(&recebido);
        stream.open(QIODevice::ReadOnly);
        const QByteArray compactado = fLeBlocos(stream, FileSize);
        pInstalaArquivoRelease(compactado, arquivo, alvo, chave, sContrato);
        return true;
    } catch (const std::exception& e) {
        pMostraErroRelease(e);
        return false;
    }
}

void pMostraErroRelease(const std::exception& e)
{
    MessageRequest box;
    box.title = QStringLiteral("Error");
    box.text = ErrorClassName(e) + QStringLiteral(": ") + mensagem(e);
    box.icon = MsgIcon::None;
    ShowMessage(box);
}

} // namespace vemo
