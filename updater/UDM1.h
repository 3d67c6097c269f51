#pragma once
// The updater's data module: installs the release that the release gateway
// names for the installation, in one pass (pAtualizaSistema), and starts the
// main program again.
//
// The connection file gives the gateway (Host, Port), the installation kind
// (AppUpdate), the contract and the release installed (ReleaseQ5 and its
// number NroReleaseQ5). The release is checked first: its list of files
// signed by the publisher for the installation kind, and not older than the
// one installed. Each file of the feed that is newer than the local copy
// (every program, library and package file when an accredited partner's
// release changed) is fetched and checked (signature, size, digest) and
// inflated beside its target; then the programs and libraries are renamed
// over their targets together, or none of them when one failed.
// ReleaseQ5 and its number are recorded when every program and library of
// the release is in place; packages that failed are recorded as pending (the
// main program fetches them at its next start), so that one failing package
// does not send the installation back to the updater at every start. What
// failed is listed to the user. At the end the compressed leftovers are
// deleted and, when the release is whole, its program is started.

#include "core/UReleaseCheck.h"

#include "platform/remote/RemoteConnection.h"

#include <QObject>

#include <functional>

namespace vemo::updater {

class TFrmPrincipal;

// The message that lists the files that could not be installed (targets
// relative to the program folder): whether the release was installed all the
// same (only packages failed) or not.
QString fResumoFalhas(bool bProgramasCompletos, const QStringList& falhas);

class TDM1 : public QObject {
    Q_OBJECT
public:
    // sPastaPrograma: the installation's program folder, with a trailing
    // separator. The window shows the progress (may be null).
    TDM1(const QString& sPastaPrograma, TFrmPrincipal* principal, QObject* parent = nullptr);
    ~TDM1() override;

    remote::RemoteConnection* SQLConn;     // the application server (never opened)
    remote::RemoteConnection* SQLConnQRTN; // the release gateway

    // Starts the program at the end (detached, no arguments); tests put
    // another starter here.
    std::function<bool(const QString& programa)> IniciaPrograma;

    // The release procedure, ending with the start of the release's program
    // (the last program row handled, current or installed) when the release
    // is whole and that file exists. Returns that program's path, or empty
    // when none was started.
    QString pAtualizaSistema();
    void CloseServer();

private:
    void mensagem(const QString& sTexto);

    QString m_pasta;
    TFrmPrincipal* m_principal;
};

} // namespace vemo::updater
