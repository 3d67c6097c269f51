#pragma once
// Fetching and installing one release file from the release gateway, for the
// main program's start-up and for the updater.
//
// The gateway sends the compressed file (a zlib stream) with its size. The
// stream is read in blocks of 32768 bytes while full blocks come; the bytes
// must add up to the size. The file is then inflated into a temporary file
// in the target's folder while its SHA-256 digest is computed; only when the
// digest equals the one the gateway's feed gave for the row is the temporary
// file renamed over the target, which then gets the release date. Any
// failure leaves the old target as it was.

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

// Inflates the zlib stream into sAlvo (its folder is created when missing),
// checks the digest (hex, case ignored) and sets the file's modification time
// to dDataHora (a wall-clock date-time). Programs (bExecutavel) are made
// executable. Raises, leaving the old file in place, on a broken stream, a
// digest that is missing or differs, or a file that cannot be written.
void pInstalaArquivoRelease(const QByteArray& compactado, const QString& sAlvo, const QString& sHashSha256,
                            const QDateTime& dDataHora, bool bExecutavel);

// The status text shown while a file is fetched: "Atualizando seu Sistema.
// Aguarde...    " and the target's file name.
QString fTextoAtualizando(const QString& sNomeAlvo);

// The box of a release file that failed: titled "Error", the error's class
// name, ": " and its message.
void pMostraErroRelease(const std::exception& e);

// Fetches and installs one file of the feed under the program folder (given
// with a trailing separator). Errors are shown in a box titled "Error" (the
// error's class name, ": ", its message) and give false.
bool fBaixaArquivoRelease(TServerMethodsClientQRTN& proxy, const ArquivoRelease& arquivo,
                          const QString& sPastaPrograma);

} // namespace vemo
