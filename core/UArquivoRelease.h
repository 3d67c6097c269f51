#pragma once
// Fetching and installing release files from the release gateway, for the
// main program's start-up and for the updater.
//
// Before anything is written, the feed row's signature is checked against the
// publisher's public key (release-key.pub in the program folder,
// ReleaseSignature.h): it covers the row's kind, name, date, size and SHA-256
// digest, and for a client's package the contract the installation acts for.
// The gateway sends the compressed file (a zlib stream) with its size, which
// may not pass what a zlib stream of the signed size can take. The stream is
// read in blocks of 32768 bytes while full blocks come; the bytes must add up
// to the size. The file is then inflated into a new file in the target's
// folder, never past the signed size, while its SHA-256 digest is computed;
// the new file gets the release date (and, for programs, the executable bits)
// there. Only files whose size and digest are the signed ones are put in
// place, by renaming them over their targets: a link at a target is replaced,
// never followed. The programs, the updater and the libraries of one
// installation go in place together or not at all, so that an installation
// never runs a mixture of two releases; each package goes in place on its
// own. Any failure leaves the old files as they were.

#include "UReleaseCheck.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

class QIODevice;

namespace vemo {

class TServerMethodsClientQRTN;

// Size of the blocks a release file is read in.
constexpr qint64 kBlocoRelease = 32768;

// Reads the stream in blocks while full blocks come (the last read may
// return fewer bytes, or none); raises "Error downloading file." when the
// bytes read differ from iTamanho.
QByteArray fLeBlocos(QIODevice& stream, qint64 iTamanho);

// The publisher's public key that the programs in the folder (given with a
// trailing separator) ship with. Raises when it is missing or not a key.
QByteArray fChavePublicaRelease(const QString& sPastaPrograma);

// fConfereRelease with the public key of the program folder (given with a
// trailing separator); a missing key refuses the release.
ReleaseConferida fConfereReleaseDaPasta(const QList<LinhaRelease>& feed, int iTipoInstalacao,
                                        const QString& sPastaPrograma, qint64 iNroInstalado);

// A release file inflated and checked into a new file beside its target, not
// yet in place.
struct ArquivoPreparado {
    ArquivoRelease arquivo;
    QString alvo;      // the target
    QString preparado; // the new file beside it
};

// Checks the row's signature with the public key (a client's package: signed
// for the contract sContrato), inflates the zlib stream into a new file beside
// sAlvo (its folder is created when missing), no further than the signed size,
// checks the size and the digest (hex, case ignored), makes programs (kinds 2
// and 3) executable and dates the file with the row's date (a wall-clock
// date-time). Raises, leaving nothing behind, on a signature or digest that is
// missing or does not match, a size other than the signed one, a broken
// stream, or a file that cannot be written or dated.
ArquivoPreparado fPreparaArquivoRelease(const QByteArray& compactado, const ArquivoRelease& arquivo, const QString& sAlvo,
                                        const QByteArray& chavePublica, const QString& sContrato);

// Puts the prepared files in place, all or none: when one cannot be renamed
// over its target, those already in place get their old files back, and it
// raises. The prepared files not put in place stay for pDescartaArquivos.
void pColocaArquivos(const QList<ArquivoPreparado>& preparados);

// Removes the prepared files that were not put in place.
void pDescartaArquivos(const QList<ArquivoPreparado>& preparados);

// fPreparaArquivoRelease and pColocaArquivos of one file.
void pInstalaArquivoRelease(const QByteArray& compactado, const ArquivoRelease& arquivo, const QString& sAlvo,
                            const QByteArray& chavePublica, const QString& sContrato);

// The status text shown while a file is fetched: "Atualizando seu Sistema.
// Aguarde...    " and the target's file name.
QString fTextoAtualizando(const QString& sNomeAlvo);

// The box of a release file that failed: titled "Error", the error's class
// name, ": " and its message.
void pMostraErroRelease(const std::exception& e);

// What became of a list of release files.
struct ResultadoInstalacao {
    QStringList Instalados; // targets relative to the program folder, put in place
    QStringList Falhas;     // targets of the files that failed
    // Every program, updater and library of the list is in place (then so is
    // every package that did not fail); else none of the list's files is.
    bool Completa = true;
};

// Fetches and checks every file of the list (of the feed of contract
// sContrato) under the program folder (given with a trailing separator), then
// puts the programs, the updater and the libraries in place together, and
// each package on its own; when a program, the updater or a library fails,
// nothing of the list is put in place. antes runs before each fetch. Each
// failure is shown in a box titled "Error" (the error's class name, ": ", its
// message).
ResultadoInstalacao fInstalaArquivosRelease(TServerMethodsClientQRTN& proxy, const QList<ArquivoRelease>& arquivos,
                                            const QString& sPastaPrograma, const QString& sContrato,
                                            const std::function<void(const ArquivoRelease&)>& antes = {});

// fInstalaArquivosRelease of one file; true when it is in place.
bool fBaixaArquivoRelease(TServerMethodsClientQRTN& proxy, const ArquivoRelease& arquivo,
                          const QString& sPastaPrograma, const QString& sContrato);

} // namespace vemo
