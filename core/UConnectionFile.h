#pragma once
// The connection file Client.Connection: the only local configuration of an
// installation, in the program folder beside VemoQ5 and UpdateQ5.
//
// One client-dataset file in the XML data-packet form, one row, every field
// read and written as text:
//
//   Host, Port   the release gateway                  (written by the installation)
//   Contract     the provider's CNPJ, 14 characters   (set-up form; start-up before an update, kind 3)
//   AppUpdate    the installation kind, 1 to 4        (start-up)
//   ReleaseQ5    the release last installed           (updater)
//   NroReleaseQ5 its number, as the publisher signed it; a release with a
//                lower number is refused (updater; the field is added when
//                the first signed release is installed)
//   HostPack,    the application server that accepted (start-up; read by the packages)
//   PortPack     the last connection
//   Pendentes    packages of the release that failed to install and are  (updater, start-up)
//                fetched again at the next start, "|" between them; the
//                field is added only once a package is pending
//
// Reading is tolerant: a field the file lacks reads as empty, values are
// trimmed. Writing loads the file into a client dataset with change logging
// off, edits its row and saves it whole, atomically, so the fields and
// values it does not change stay as they were (a field the file lacks is
// added as a text field; a file without a row gets one).

#include <QList>
#include <QPair>
#include <QString>

namespace vemo {

// "Client.Connection".
QString fNomeArquivoConexao();
// The connection file in a folder given with a trailing separator.
QString fArquivoConexao(const QString& sPasta);

struct DadosConexao {
    QString Host;
    QString Port;
    QString Contract;
    QString AppUpdate;
    QString ReleaseQ5;
    QString NroReleaseQ5;
    QString HostPack;
    QString PortPack;
    QString Pendentes;
};

// Reads the file; raises DatabaseError when it cannot be read or is not a
// data packet.
DadosConexao fLeArquivoConexao(const QString& sArquivo);

// Sets the fields (name, value) in the file's row and saves it; raises when
// the file cannot be read or saved (the file is then unchanged).
void pGravaArquivoConexao(const QString& sArquivo, const QList<QPair<QString, QString>>& valores);

} // namespace vemo
