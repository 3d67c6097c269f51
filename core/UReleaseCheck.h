#pragma once
// The release decisions of the main program's start-up and of the updater:
// given the release gateway's feed, the installation kind and the dates of
// the local files, which files are fetched, whether the updater must run,
// which application servers are tried and which program the updater starts
// at the end. Plain functions: the start-up connection (UDM1_Conexao.cpp) and
// the updater read the feed and the files, call them and act on the answer.
//
// Dates: Campo2 of a file row is the file's date and time as text
// ("13/12/2026 14:05:09"); a local file counts as older when its modification
// time is earlier, and as current when it is equal or later.

#include "platform/remote/ReleaseFiles.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vemo {

class ClientDataSet;

// One row of the release feed (TServerMethods.fConexaoApp on the gateway).
struct LinhaRelease {
    QString Dsc_Release;
    int Tipo_Registro = 0;
    QString Campo1;
    QString Campo2;
    int Update = 0;
    QString ID_Cliente;
    QString Hash_SHA256; // hex digest of the inflated file (file rows)
    QString Assinatura;  // the publisher's signature of the file (ReleaseSignature.h)
    qint64 Tamanho = -1; // bytes of the inflated file (file rows); -1 when not given
    QString Nro_Release; // the release's number (every row, like Dsc_Release)
    QString Assinatura_Release; // the publisher's signature of the release's list of files
};

// The feed dataset's rows, in its current order. Fields the packet does not
// carry read as empty.
QList<LinhaRelease> fLinhasRelease(ClientDataSet* cds);

// Installation kind by application title: "Vemo® q5" 1, "Cliente Final -
// Vemo® q5" 2, "Credenciado - Vemo® q5" 3, anything else 4.
int fTipoInstalacao(const QString& sTitulo);
// The App word the application server receives: "Local", "Cliente",
// "Credenciado", or empty.
QString fPalavraApp(int iTipoInstalacao);

// The modification time (wall clock) of a file given relative to the program
// folder; nullopt when it does not exist.
using DataArquivoLocal = std::function<std::optional<QDateTime>(const QString& caminhoRelativo)>;
// The real files under the folder.
DataArquivoLocal fDatasNaPasta(const QString& sPastaPrograma);

// A release file to fetch and install.
struct ArquivoRelease {
    int Tipo = 0;
    QString PastaRemota;   // store folder on the gateway
    QString ArquivoRemoto; // Campo1, the compressed file
    QString CaminhoLocal;  // target, relative to the program folder
    QDateTime DataHora;    // the release date the target gets
    QString Hash_SHA256;
    QString Assinatura;
    qint64 Tamanho = -1;      // bytes of the inflated file, as signed
    bool EsperaAntes = false; // the updater waits before fetching it

    bool operator==(const ArquivoRelease&) const = default;
};

struct ServidorApp {
    QString Host;
    QString Port;
    bool operator==(const ServidorApp&) const = default;
};

// A feed row refused for its name or date, or the whole release (Tipo 0),
// and the message shown for it.
struct LinhaRecusada {
    int Tipo = 0;
    QString Mensagem;
};

// Whether the feed's release (its rows of kinds 2 to 5) may be installed: its
// list of files is the one the publisher signed for the installation kind,
// and it is not older than the release installed.
struct ReleaseConferida {
    bool Aceita = false;
    QString Recusa;           // why not, for the user
    qint64 Numero = 0;        // the feed's release number; 0 when it has no release
    qint64 NumeroInstalado = 0;
};

// Checks the release of the feed: the signature of its list of files (the
// rows of kinds 2 to 5 that the feed carries, with their names, dates, sizes
// and digests) against the publisher's public key (empty: the key file is
// missing, sErroChave says why), and its number against the number of the
// release installed (iNroInstalado, 0 when none was recorded). A feed without
// a release (no row of kinds 2 to 5, no Dsc_Release) is accepted with number 0.
ReleaseConferida fConfereRelease(const QList<LinhaRelease>& feed, int iTipoInstalacao, const QByteArray& chavePublica,
                                 qint64 iNroInstalado, const QString& sErroChave = QString());

// The release number recorded in the connection file (NroReleaseQ5); 0 when
// none.
qint64 fNumeroRelease(const QString& sTexto);

// Whether a kind's files are packages: a package that failed to install does
// not hold back the rest of the release, and is fetched again at the next
// start (it is kept in the connection file's Pendentes until then).
bool fTipoPacote(int tipo);

// The packages still pending (targets relative to the program folder) as
// the connection file keeps them, and back.
QStringList fListaPendentes(const QString& sPendentes);
QString fTextoPendentes(const QStringList& pendentes);

// What the main program does with the feed.
struct DecisaoInicio {
    QString NomeRelease;
    bool AtualizacaoNecessaria = false; // save the file, start the updater, end
    QList<ArquivoRelease> Buscar;       // fetched by the main program, in order
    QList<ServidorApp> Servidores;      // type-1 rows, tried in order
    QString ID_Cliente;                 // of the first type-1 row, trimmed
    QList<LinhaRecusada> Recusados;     // rows refused
};

// The main program's walk. Rows of kinds 2 to 5 count only when the release
// was accepted (else its refusal is listed among the rows refused).
// iTipoInstalacao 3 compares sReleaseQ5 with the release name: a difference
// makes the update necessary. When the updater is out of date, the libraries
// that are out of date are fetched with it (it cannot run without them). A
// package in pendentes (the packages of the release recorded as installed
// that failed) is fetched whatever its date while the feed's release is that
// release; any other file only when its copy is missing or older.
DecisaoInicio fDecideInicio(const QList<LinhaRelease>& feed, int iTipoInstalacao, const QString& sReleaseQ5,
                            const DataArquivoLocal& dataLocal, const ReleaseConferida& release,
                            const QStringList& pendentes = {});

// What the updater does with the feed.
struct DecisaoAtualizacao {
    QString NomeRelease;
    bool Forcada = false;             // kind 3 with another release installed
    QList<ArquivoRelease> Instalar;   // in order
    // The program of the release, relative to the program folder, when its
    // copy is current or it is to be installed; empty: none.
    QString ProgramaIniciar;
    QList<LinhaRecusada> Recusados;
};

// The contract of the maker's own test installation: the updater waits ten
// seconds before it fetches a program for it.
extern const QString kContratoEsperaPrograma;

DecisaoAtualizacao fDecideAtualizacao(const QList<LinhaRelease>& feed, int iTipoInstalacao, const QString& sContrato,
                                      const QString& sReleaseQ5, const DataArquivoLocal& dataLocal,
                                      const ReleaseConferida& release, const QStringList& pendentes = {});

// Tries the servers in order until one accepts; returns its index, or -1
// when none did (tenta is then called once per server).
int fConectaPrimeiro(const QList<ServidorApp>& servidores, const std::function<bool(const ServidorApp&)>& tenta);

} // namespace vemo
