#pragma once
// Fetching and installing one release file from the release gateway, for the
// main program's start-up and for the updater.
//
// Before anything is written, the feed row's signature is checked against the
// publisher's public key (release-key.pub in the program folder,
// ReleaseSignature.h): it covers the row's kind, name, date and SHA-256 digest,
// and for a client's package the contract the installation acts for. The
// gateway sends the compressed file (a zlib stream) with its size. The stream
// is read in blocks of 32768 bytes while full blocks come; the bytes must add
// up to the size. The file is then inflated into a temporary file in the
// target's folder while its SHA-256 digest is computed; only when the digest
// equals the signed one is the temporary file renamed over the target, which
// then gets the release date. Any failure leaves the old target as it was.

#include "UReleaseCheck.h"

#include <QByteArray>
#include <QString>

#include <exception>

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

// Checks the row's signature with the public key (a client's package: signed
// for the contract sContrato), inflates the zlib stream into sAlvo (its
// folder is created when missing), checks the digest (hex, case ignored) and
// sets the file's modification time to the row's date (a wall-clock
// date-time). Programs (kinds 2 and 3) are made executable. Raises, leaving
// the old file in place, on a signature or digest that is missing or does not
// match, a broken stream, or a file that cannot be written.
void pInstalaArquivoRelease(const QByteArray& compactado, const ArquivoRelease& arquivo, const QString& sAlvo,
                            const QByteArray& chavePublica, const QString& sContrato);

// The status text shown while a file is fetched: "Atualizando seu Sistema.
// Aguarde...    " and the target's file name.
QString fTextoAtualizando(const QString& sNomeAlvo);

// The box of a release file that failed: titled "Error", the error's class
// name, ": " and its message.
void pMostraErroRelease(const std::exception& e);

// Fetches and installs one file of the feed of contract sContrato under the
// program folder (given with a trailing separator). Errors are shown in a box
// titled "Error" (the error's class name, ": ", its message) and give false.
bool fBaixaArquivoRelease(TServerMethodsClientQRTN& proxy, const ArquivoRelease& arquivo,
                          const QString& sPastaPrograma, const QString& sContrato);

} // namespace vemo
