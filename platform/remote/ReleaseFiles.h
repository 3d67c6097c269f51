#pragma once
// The files of a release, as the release gateway's feed names them and as
// they lie in an installation. The one place that maps the feed's row kinds
// to local file names and to the gateway's store folders, shared by the main
// program, the updater and VemoServer's gateway role (which publishes them).
//
// An installation:
//
//   bin/VemoQ5, bin/UpdateQ5   the programs (the program folder)
//   bin/Packages/<name>.so     document and tool packages
//   lib/<name>.so              the libraries the programs and packages load
//
// A feed row names a file by its compressed name in the gateway's store: the
// file's base name followed by ".orvik" ("VemoQ5.orvik", "rpt_aso.orvik",
// "libvemo_core.orvik"). Its local target is the kind's folder, the base name
// and the kind's extension.
//
// Store folders on the gateway (backslashes between levels):
//
//   kind 2 updater         UpdateQ5
//   kind 3 program         UpdateQ5\<App folder of the installation kind>\v<release>
//                          (the main program checks it, the updater fetches it)
//   kind 4 library         UpdateQ5\v<release>
//   kind 5 package         UpdateQ5\Packages\v<release>
//   kind 6 client package  UpdateQ5\Packages\<client id>
//
// The "v<release>" level is left out when the release has no name.

#include <QString>

namespace vemo::release {

// Tipo_Registro of a feed row.
enum Tipo : int {
    tpServidor = 1,      // an application server of the provider (host, port)
    tpAtualizador = 2,   // the updater program
    tpPrograma = 3,      // a program of the installation
    tpBiblioteca = 4,    // a library
    tpPacote = 5,        // a document or tool package
    tpPacoteCliente = 6, // a package of one client
};

// Installation kinds (AppUpdate, the kind sent to the gateway).
enum TipoInstalacao : int {
    tiLocal = 1,
    tiCliente = 2,
    tiCredenciado = 3,
    tiOutro = 4,
};

// The extension of compressed release files, with its dot.
inline QString ExtensaoCompactada()
{
    return QStringLiteral(".orvik");
}

// The extension of libraries and packages on this platform (packages are
// loaded under this extension too: Package.h).
inline QString ExtensaoBiblioteca()
{
    return QStringLiteral(".so");
}

// The base name of a row: its compressed file name without its final
// extension ("VemoQ5.orvik" -> "VemoQ5").
inline QString NomeBase(const QString& campo1)
{
    const qsizetype dot = campo1.lastIndexOf(u'.');
    return dot < 0 ? campo1 : campo1.left(dot);
}

// Whether a name from the feed may become part of a local or store path: not
// empty, no separator, no "..".
inline bool NomeSeguro(const QString& name)
{
    return !name.trimmed().isEmpty() && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

// The folder of a kind's local targets, relative to the program folder, with
// a trailing separator ("" for the program folder itself); empty for kinds
// without a local file.
inline QString PastaLocal(int tipo)
{
    switch (tipo) {
    case tpAtualizador:
    case tpPrograma:
        return QString();
    case tpBiblioteca:
        return QStringLiteral("../lib/");
    case tpPacote:
    case tpPacoteCliente:
        return QStringLiteral("Packages/");
    default:
        return QString();
    }
}

// The target file name of a row's base name.
inline QString NomeArquivo(int tipo, const QString& nomeBase)
{
    switch (tipo) {
    case tpBiblioteca:
    case tpPacote:
    case tpPacoteCliente:
        return nomeBase + ExtensaoBiblioteca();
    default:
        return nomeBase; // programs carry no extension on this platform
    }
}

// The target relative to the program folder ("Packages/rpt_aso.so").
inline QString CaminhoLocal(int tipo, const QString& nomeBase)
{
    return PastaLocal(tipo) + NomeArquivo(tipo, nomeBase);
}

// The release name of a feed's Dsc_Release: characters 5 to 14 of a
// description that begins with "L", else the whole description.
inline QString NomeRelease(const QString& dscRelease)
{
    if (!dscRelease.isEmpty() && dscRelease.startsWith(u'L'))
        return dscRelease.mid(4, 10);
    return dscRelease;
}

// The release's folder level: "\v" and the name, or empty without a name.
inline QString PastaRelease(const QString& nomeRelease)
{
    return nomeRelease.isEmpty() ? QString() : QStringLiteral("\\v") + nomeRelease;
}

// The store folder of a program of an installation kind (the updater's
// download folder for kind-3 rows); empty for a kind outside 1 to 4.
inline QString PastaApp(int tipoInstalacao)
{
    switch (tipoInstalacao) {
    case tiLocal: return QStringLiteral("UpdateQ5\\AppVemoQ5");
    case tiCliente: return QStringLiteral("UpdateQ5\\AppClienteFinal");
    case tiCredenciado: return QStringLiteral("UpdateQ5\\AppCredenciado");
    case tiOutro: return QStringLiteral("UpdateQ5\\AppUploadQ5");
    default: return QString();
    }
}

// The store folder of a row: the release folder as PastaRelease gives it,
// and for kind 6 the client's folder name. Empty when the row has no store
// file (kind 1, a kind-3 row of an unknown installation kind).
inline QString PastaRemota(int tipo, int tipoInstalacao, const QString& pastaRelease, const QString& idCliente)
{
    switch (tipo) {
    case tpAtualizador: return QStringLiteral("UpdateQ5");
    case tpPrograma: {
        const QString app = PastaApp(tipoInstalacao);
        return app.isEmpty() ? QString() : app + pastaRelease;
    }
    case tpBiblioteca: return QStringLiteral("UpdateQ5") + pastaRelease;
    case tpPacote: return QStringLiteral("UpdateQ5\\Packages") + pastaRelease;
    case tpPacoteCliente: return QStringLiteral("UpdateQ5\\Packages\\") + idCliente;
    default: return QString();
    }
}

} // namespace vemo::release
