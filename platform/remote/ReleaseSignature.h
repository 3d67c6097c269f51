#pragma once
// Signatures of release files (docs/release.md, "Keys and signatures").
//
// The publisher holds an Ed25519 key pair (libsodium). The secret key lives in
// a file of the publisher's own, outside the gateway and its database; only
// VemoServer's publishing commands read it. Every file of a release (and every
// package of one client) is signed when it is published, and its row in the
// release feed carries the signature (field Assinatura, base64).
//
// The main program and the updater hold the publisher's public key in a file
// beside them in the program folder (release-key.pub). They check a row's
// signature before they install its file: what is signed is the statement
// below, which names the file, its date, its size and the SHA-256 digest of
// its content and, for a package of one client (kind 6), the contract it was
// published for, so a file whose content, name, date or size was changed on
// the way, another contract's package, or a row without a signature or signed
// with another key, is never installed.
//
//   VemoQ5 release file 2\n
//   kind <Tipo_Registro>\n
//   contract <CNPJ, letters in upper case, without . / ->\n   (kind 6 only)
//   name <Campo1>\n
//   date <yyyy-MM-dd hh:mm:ss>\n
//   size <bytes of the inflated file>\n
//   sha256 <hex digest of the inflated file, lower case>\n
//
// A release (the files of kinds 2 to 5) is signed as a whole too, once for
// each installation kind, since the programs of a release belong to one kind:
// the list below names the release, its number (which only grows from one
// publication to the next) and every file the feed of that installation kind
// carries, so a feed that withholds a row, mixes rows of two releases, lists a
// program for another installation kind or serves an older release is told
// apart.
//
//   VemoQ5 release 2\n
//   release <Dsc_Release>\n
//   number <release number>\n
//   app <installation kind, 1 to 4; 0 for any other>\n
//   file <kind> <Update> <Campo1> <yyyy-MM-dd hh:mm:ss> <size> <sha256>\n   (one per file, in order of kind and name)
//
// Names in the list are percent-encoded (RFC 3986: letters, digits and
// "-._~" stay as they are), so that no name can pass for other lines.
//
// Key files hold one line of base64: the 32 bytes of the public key, or the
// 64 bytes of libsodium's secret key. A secret key file must be readable by
// its owner only (mode 0600).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vemo::release {

// The public key's file name in the program folder.
QString NomeChavePublica();

// The statement signed for a release file; contrato counts for a client's
// package (kind 6) only: the contract it was published for, or the one the
// installation checking it acts for (the punctuation of its mask and the case
// of its letters do not count).
QByteArray DeclaracaoArquivo(int tipo, const QString& campo1, const QDateTime& data, qint64 tamanho,
                             const QString& sha256Hex, const QString& contrato = QString());

// One file of a release's list.
struct ArquivoDaLista {
    int tipo = 0;
    int update = 0;
    QString campo1;
    QDateTime data;
    qint64 tamanho = 0;
    QString sha256Hex;
};

// The installation kind a release's list is signed for: 1 to 4, or 0 for any
// other kind (whose feed carries no program).
int AppDaLista(int tipoInstalacao);

// The statement signed for a release's list of files, for one installation
// kind (app as AppDaLista gives it); the files in any order.
QByteArray DeclaracaoRelease(const QString& dscRelease, qint64 numero, int app, QList<ArquivoDaLista> arquivos);

// The signature of a statement (base64). Raises vemo::Exception for a key
// that is not a secret key.
QString Assina(const QByteArray& chaveSecreta, const QByteArray& declaracao);

// Whether the signature (base64) is the public key's over the statement.
// False for an empty, malformed or foreign signature.
bool ConfereAssinatura(const QByteArray& chavePublica, const QString& assinatura, const QByteArray& declaracao);

// The public key of a secret key.
QByteArray ChavePublicaDe(const QByteArray& chaveSecreta);

// Reads a public key file. Raises vemo::Exception (the reason in Portuguese)
// when it is missing or not a key.
QByteArray LeChavePublica(const QString& arquivo);

// Reads a secret key file. Raises vemo::Exception (in English: only the
// publishing commands read it) when it is missing, not a key, or may be read
// or written by other users.
QByteArray LeChaveSecreta(const QString& arquivo);

// Creates a new key pair in the file (mode 0600, its folder made private when
// created); raises (in English) when the file exists or cannot be written.
// Returns the secret key.
QByteArray CriaChaveSecreta(const QString& arquivo);

// Writes a public key file (replacing it).
void GravaChavePublica(const QString& arquivo, const QByteArray& chavePublica);

} // namespace vemo::release
