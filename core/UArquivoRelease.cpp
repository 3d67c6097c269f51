#include "UArquivoRelease.h"

#include "UArquivos.h"
#include "UFuncoes.h"
#include "UServerClassesQRTN.h"

#include "platform/remote/ReleaseSignature.h"
#include "platform/ui/Dialogs.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vemo {

namespace {

constexpr qint64 kSaida = 65536;

QString nomeDe(const QString& caminho)
{
    return QFileInfo(caminho).fileName();
}

[[noreturn]] void naoGrava(const QString& caminho, const QString& motivo)
{
    throw Exception(QStringLiteral("O arquivo %1 não pôde ser gravado na pasta %2 (%3). Verifique se a pasta permite "
                                   "gravação; o arquivo anterior foi mantido.")
                        .arg(nomeDe(caminho), QFileInfo(caminho).absolutePath(), motivo));
}

[[noreturn]] void recusa(const QString& nome, const QString& motivo)
{
    throw Exception(QStringLiteral("O arquivo %1 foi recusado: %2 O arquivo anterior foi mantido.").arg(nome, motivo));
}

// Inflates the whole zlib stream into the file, feeding the digest; never
// more than iTamanho bytes are written. Returns the bytes written.
qint64 inflaPara(const QByteArray& compactado, QFile& destino, QCryptographicHash& hash, const QString& nome,
               qint64 iTamanho)
{
    z_stream z = {};
    if (inflateInit(&z) != Z_OK)
        throw Exception(QStringLiteral("Erro ao descompactar o arquivo %1.").arg(nome));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compactado.constData()));
    z.avail_in = uInt(compactado.size());
    QByteArray saida(kSaida, Qt::Uninitialized);
    qint64 escritos = 0;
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
        if (escritos + produzidos > iTamanho) {
            inflateEnd(&z);
            recusa(nome, QStringLiteral("descompactado, ele passa dos %1 bytes que a atualização informou.").arg(iTamanho));
        }
        hash.addData(QByteArrayView(saida.constData(), produzidos));
        if (destino.write(saida.constData(), produzidos) != produzidos) {
            inflateEnd(&z);
            naoGrava(destino.fileName(), destino.errorString());
        }
        escritos += produzidos;
    } while (rc != Z_STREAM_END);
    const bool sobra = z.avail_in != 0;
    inflateEnd(&z);
    if (sobra)
        throw Exception(QStringLiteral("Erro ao descompactar o arquivo %1: dados após o fim do arquivo.").arg(nome));
    return escritos;
}

QString mensagem(const std::exception& e)
{
    if (const auto* v = dynamic_cast<const Exception*>(&e))
        return v->message();
    return QString::fromUtf8(e.what());
}

// The row's digest, size and signature vouch for it, and for a client's
// package the contract: checked before anything is fetched or written.
void confereLinha(const ArquivoRelease& arquivo, const QString& nome, const QByteArray& chavePublica,
                  const QString& sContrato)
{
    if (arquivo.Hash_SHA256.trimmed().isEmpty())
        throw Exception(QStringLiteral("O arquivo %1 foi recusado: a atualização não informou o seu resumo SHA-256.").arg(nome));
    if (arquivo.Assinatura.trimmed().isEmpty())
        recusa(nome, QStringLiteral("a atualização não traz a sua assinatura."));
    if (arquivo.Tamanho < 0
        || !release::ConfereAssinatura(chavePublica, arquivo.Assinatura,
                                       release::DeclaracaoArquivo(arquivo.Tipo, arquivo.ArquivoRemoto, arquivo.DataHora,
                                                                  arquivo.Tamanho, arquivo.Hash_SHA256, sContrato)))
        recusa(nome, QStringLiteral("a sua assinatura não confere com a chave pública das atualizações."));
}

// A new name beside the file, reserved (an empty file) until it is used.
QString reservaNome(const QString& alvo, const char* papel)
{
    const QFileInfo info(alvo);
    QTemporaryFile reserva(info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.'
                           + QLatin1String(papel) + QStringLiteral("-XXXXXX"));
    if (!reserva.open())
        naoGrava(alvo, reserva.errorString());
    reserva.setAutoRemove(false);
    return reserva.fileName();
}

// rename(2): replaces the directory entry of the destination, a link
// included, and never follows it.
bool renomeia(const QString& de, const QString& para)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}

QString erroDoSistema(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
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

ReleaseConferida fConfereReleaseDaPasta(const QList<LinhaRelease>& feed, int iTipoInstalacao,
                                        const QString& sPastaPrograma, qint64 iNroInstalado)
{
    QByteArray chave;
    QString erro;
    try {
        chave = fChavePublicaRelease(sPastaPrograma);
    } catch (const Exception& e) {
        erro = e.message();
    }
    return fConfereRelease(feed, iTipoInstalacao, chave, iNroInstalado, erro);
}

ArquivoPreparado fPreparaArquivoRelease(const QByteArray& compactado, const ArquivoRelease& arquivo, const QString& sAlvo,
                                        const QByteArray& chavePublica, const QString& sContrato)
{
    const QFileInfo alvo(sAlvo);
    const QString nome = alvo.fileName();
    confereLinha(arquivo, nome, chavePublica, sContrato);
    if (!QDir().mkpath(alvo.absolutePath()))
        naoGrava(sAlvo, QStringLiteral("a pasta não pôde ser criada"));

    // The new file lies in the target's folder, so that renaming it over the
    // target replaces it at once; it is removed when anything fails.
    QTemporaryFile novo(alvo.absolutePath() + QStringLiteral("/.") + nome + QStringLiteral(".novo-XXXXXX"));
    if (!novo.open())
        naoGrava(sAlvo, novo.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const qint64 escritos = inflaPara(compactado, novo, hash, nome, arquivo.Tamanho);
    if (QString::fromLatin1(hash.result().toHex()) != arquivo.Hash_SHA256.trimmed().toLower())
        recusa(nome, QStringLiteral("o seu resumo SHA-256 não confere com o da atualização."));
    if (escritos != arquivo.Tamanho)
        recusa(nome, QStringLiteral("descompactado, ele tem %1 bytes, e a atualização informou %2.").arg(escritos).arg(arquivo.Tamanho));
    QFileDevice::Permissions permissoes = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
    if (arquivo.Tipo == release::tpAtualizador || arquivo.Tipo == release::tpPrograma)
        permissoes |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (!novo.flush() || !novo.setPermissions(permissoes))
        naoGrava(sAlvo, novo.errorString());
    novo.close();
    const QDateTime local(arquivo.DataHora.date(), arquivo.DataHora.time(), Qt::LocalTime);
    if (!fDefineDataHoraArq(novo.fileName(), local)) {
        throw Exception(QStringLiteral("O arquivo %1 não pôde ser atualizado: a data da atualização (%2) não pôde ser "
                                       "dada a ele. O arquivo anterior foi mantido; verifique a pasta %3.")
                            .arg(nome, arquivo.DataHora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                                 alvo.absolutePath()));
    }
    novo.setAutoRemove(false);
    return ArquivoPreparado{arquivo, alvo.absoluteFilePath(), novo.fileName()};
}

void pColocaArquivos(const QList<ArquivoPreparado>& preparados)
{
    struct Colocado {
        QString alvo;
        QString anterior; // the old file, kept under a new name; empty when there was none
    };
    QList<Colocado> colocados;
    const auto desfaz = [&colocados] {
        for (auto it = colocados.crbegin(); it != colocados.crend(); ++it) {
            if (it->anterior.isEmpty())
                QFile::remove(it->alvo);
            else
                renomeia(it->anterior, it->alvo);
        }
    };
    for (const ArquivoPreparado& p : preparados) {
        QString anterior;
        try {
            anterior = reservaNome(p.alvo, "anterior");
        } catch (...) {
            desfaz();
            throw;
        }
        if (!renomeia(p.alvo, anterior)) {
            const int erro = errno;
            QFile::remove(anterior);
            anterior.clear();
            if (erro != ENOENT) {
                desfaz();
                naoGrava(p.alvo, erroDoSistema(erro));
            }
        }
        if (!renomeia(p.preparado, p.alvo)) {
            const int erro = errno;
            if (!anterior.isEmpty())
                renomeia(anterior, p.alvo);
            desfaz();
            naoGrava(p.alvo, erroDoSistema(erro));
        }
        colocados << Colocado{p.alvo, anterior};
    }
    for (const Colocado& c : colocados) {
        if (!c.anterior.isEmpty())
            QFile::remove(c.anterior);
    }
}

void pDescartaArquivos(const QList<ArquivoPreparado>& preparados)
{
    for (const ArquivoPreparado& p : preparados)
        QFile::remove(p.preparado);
}

void pInstalaArquivoRelease(const QByteArray& compactado, const ArquivoRelease& arquivo, const QString& sAlvo,
                            const QByteArray& chavePublica, const QString& sContrato)
{
    const QList<ArquivoPreparado> preparado{fPreparaArquivoRelease(compactado, arquivo, sAlvo, chavePublica, sContrato)};
    try {
        pColocaArquivos(preparado);
    } catch (...) {
        pDescartaArquivos(preparado);
        throw;
    }
}

QString fTextoAtualizando(const QString& sNomeAlvo)
{
    return QStringLiteral("Atualizando seu Sistema. Aguarde...    ") + sNomeAlvo;
}

ResultadoInstalacao fInstalaArquivosRelease(TServerMethodsClientQRTN& proxy, const QList<ArquivoRelease>& arquivos,
                                            const QString& sPastaPrograma, const QString& sContrato,
                                            const std::function<void(const ArquivoRelease&)>& antes)
{
    ResultadoInstalacao r;
    QList<ArquivoPreparado> unidade; // programs, the updater, libraries
    QList<ArquivoPreparado> pacotes;
    QByteArray chave;
    QString erroChave;
    try {
        chave = fChavePublicaRelease(sPastaPrograma);
    } catch (const Exception& e) {
        erroChave = e.message();
    }
    for (const ArquivoRelease& arquivo : arquivos) {
        if (antes)
            antes(arquivo);
        const QString alvo = QDir::cleanPath(sPastaPrograma + arquivo.CaminhoLocal);
        try {
            if (chave.isEmpty())
                throw Exception(QStringLiteral("O arquivo %1 foi recusado. %2").arg(nomeDe(alvo), erroChave));
            confereLinha(arquivo, nomeDe(alvo), chave, sContrato);
            qint64 FileSize = 0;
            QByteArray recebido = proxy.fDownLoadFileServer(arquivo.PastaRemota, arquivo.ArquivoRemoto, FileSize);
            // No zlib stream of the signed size is longer than this.
            if (FileSize < 0 || quint64(FileSize) > compressBound(uLong(arquivo.Tamanho)))
                recusa(nomeDe(alvo), QStringLiteral("o arquivo compactado tem %1 bytes, mais do que um arquivo de %2 "
                                                    "bytes pode ter.")
                                         .arg(FileSize)
                                         .arg(arquivo.Tamanho));
            QBuffer stream(&recebido);
            stream.open(QIODevice::ReadOnly);
            const QByteArray compactado = fLeBlocos(stream, FileSize);
            (fTipoPacote(arquivo.Tipo) ? pacotes : unidade)
                << fPreparaArquivoRelease(compactado, arquivo, alvo, chave, sContrato);
        } catch (const std::exception& e) {
            pMostraErroRelease(e);
            r.Falhas << arquivo.CaminhoLocal;
            if (!fTipoPacote(arquivo.Tipo))
                r.Completa = false;
        }
    }
    if (r.Completa) {
        try {
            pColocaArquivos(unidade);
            for (const ArquivoPreparado& p : unidade)
                r.Instalados << p.arquivo.CaminhoLocal;
        } catch (const std::exception& e) {
            pMostraErroRelease(e);
            r.Completa = false;
            for (const ArquivoPreparado& p : unidade)
                r.Falhas << p.arquivo.CaminhoLocal;
        }
    }
    if (!r.Completa) {
        // The old set stays whole: nothing of the list goes in place.
        pDescartaArquivos(unidade);
        pDescartaArquivos(pacotes);
        return r;
    }
    for (const ArquivoPreparado& p : pacotes) {
        try {
            pColocaArquivos({p});
            r.Instalados << p.arquivo.CaminhoLocal;
        } catch (const std::exception& e) {
            pDescartaArquivos({p});
            pMostraErroRelease(e);
            r.Falhas << p.arquivo.CaminhoLocal;
        }
    }
    return r;
}

bool fBaixaArquivoRelease(TServerMethodsClientQRTN& proxy, const ArquivoRelease& arquivo,
                          const QString& sPastaPrograma, const QString& sContrato)
{
    return fInstalaArquivosRelease(proxy, {arquivo}, sPastaPrograma, sContrato).Falhas.isEmpty();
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
