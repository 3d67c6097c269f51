/*
 * Turns the release feed into decisions without fetching or installing anything itself.
 * fLinhasRelease copies the dataset into rows, fConfereRelease judges the release they describe,
 * and its answer goes into fDecideInicio or fDecideAtualizacao, which filter the rows through the
 * same helpers and compare them with the local files. Those two must therefore run after the
 * release check. The functions share no mutable state: local dates come through a callback, and
 * refusals are collected as messages in the result.
 */
#include "UReleaseCheck.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Format.h"
#include "platform/remote/ReleaseSignature.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vemo {

using namespace release;

const QString kContratoEsperaPrograma = QStringLiteral("12345678000195");

namespace {

QString texto(ClientDataSet* cds, const char* campo)
{
    const Field* f = cds->FindField(QLatin1String(campo));
    return f ? f->AsString() : QString();
}

// Empty or absent fields give 0, and so does text that is not a number. A row without Update thus
// counts as Update 0, while a row without Tipo_Registro gets kind 0 and is handled as neither
// server nor file.
int inteiro(ClientDataSet* cds, const char* campo)
{
    const QString t = texto(cds, campo).trimmed();
    return t.isEmpty() ? 0 : t.toInt();
}

// The rows ordered by type, rows of one type in feed order.
QList<LinhaRelease> porTipo(QList<LinhaRelease> feed)
{
    // The sort must be stable: servers are tried, and files fetched, in the order the feed gives
    // within one type. The feed is taken by value, so the caller's list keeps its order.
    std::stable_sort(feed.begin(), feed.end(),
                     [](const LinhaRelease& a, const LinhaRelease& b) { return a.Tipo_Registro < b.Tipo_Registro; });
    return feed;
}

// A file row's names and date, or the reason it is refused.
struct LinhaArquivo {
    QString nomeBase;
    QDateTime data;
    QString recusa; // empty when the row is usable
};

LinhaArquivo lerLinha(const LinhaRelease& r)
{
    LinhaArquivo a;
    a.nomeBase = NomeBase(r.Campo1.trimmed());
    // Both the name as received and the base name derived from it must pass, since the first is
    // used for the remote file and the second for the local target. ID_Cliente is tested only for
    // a client package.
    if (!NomeSeguro(r.Campo1) || !NomeSeguro(a.nomeBase)
        || (r.Tipo_Registro == tpPacoteCliente && !NomeSeguro(r.ID_Cliente.trimmed()))) {
        a.recusa = QStringLiteral("Nome recusado na lista de atualização: \"%1\" (pasta \"%2\").")
                       .arg(r.Campo1, r.ID_Cliente);
        return a;
    }
    const std::optional<QDateTime> data = strToDateTime(r.Campo2.trimmed());
    if (!data) {
        a.recusa = QStringLiteral("Data inválida na lista de atualização: %1 (%2).").arg(r.Campo1, r.Campo2);
        return a;
    }
    a.data = *data;
    return a;
}

// A file row of a kind from tipoMinimo to 6 with Update 0, read; a row
// refused goes to the list of refusals. nullopt: the row is passed over.
std::optional<LinhaArquivo> linhaDeArquivo(const LinhaRelease& r, int tipoMinimo, QList<LinhaRecusada>& recusados)
{
    // Silent skip: a row outside the range or with Update other than 0 is not an error, so it
    // leaves no entry among the refusals.
    if (r.Tipo_Registro < tipoMinimo || r.Tipo_Registro > tpPacoteCliente || r.Update != 0)
        return std::nullopt;
    LinhaArquivo a = lerLinha(r);
    if (!a.recusa.isEmpty()) {
        recusados << LinhaRecusada{r.Tipo_Registro, a.recusa};
        return std::nullopt;
    }
    return a;
}

// Whether the target is missing or older than the release date, or a
// package of the release still pending from an earlier walk. Pending counts
// only for the release's packages: a client's package that failed is still
// older than its row, and is fetched again by its date.
bool desatualizado(const DataArquivoLocal& dataLocal, const QString& caminho, const QDateTime& data, int tipo,
                   const QStringList& pendentes)
{
    // The match is on the exact text, so the pending entries must be spelled as CaminhoLocal gives
    // them.
    if (tipo == tpPacote && pendentes.contains(caminho))
        return true;
    // A row dated 14:05:09 replaces a local copy of 14:05:08 or a missing one, but not a copy of
    // 14:05:09. This is why an installed file has to carry the release date: with an earlier one
    // it would be fetched again at each check.
    const std::optional<QDateTime> local = dataLocal(caminho);
    return !local || *local < data;
}

ArquivoRelease arquivo(const LinhaRelease& r, const LinhaArquivo& a, const QString& pastaRemota)
{
    ArquivoRelease f;
    f.Tipo = r.Tipo_Registro;
    f.PastaRemota = pastaRemota;
    f.ArquivoRemoto = r.Campo1.trimmed();
    f.CaminhoLocal = CaminhoLocal(r.Tipo_Registro, a.nomeBase);
    f.DataHora = a.data;
    f.Hash_SHA256 = r.Hash_SHA256.trimmed();
    f.Assinatura = r.Assinatura.trimmed();
    f.Tamanho = r.Tamanho;
    return f;
}

// Kinds covered by the release check, from the updater to the release's packages. Client packages
// lie outside: they are not in the list whose signature is checked, and a refused release does not
// stop them.
bool daRelease(int tipo)
{
    return tipo >= tpAtualizador && tipo <= tpPacote;
}

QString recusaRelease(const QString& nome, const QString& motivo)
{
    // The reason is a full sentence with its own final stop, as more text follows it. Passing both
    // values in one arg call keeps a "%2" inside the release name from being taken for a marker.
    return QStringLiteral("A atualização %1 foi recusada: %2 Os arquivos instalados foram mantidos; avise o suporte "
                          "do sistema.")
        .arg(nome, motivo);
}

// The rows of the feed that may be handled, ordered by type: file rows of
// kinds tipoMinimo to 6 with Update 0 whose names and dates are usable, the
// release's only when it was accepted. Refusals go to the list.
struct LinhaUsavel {
    LinhaRelease r;
    LinhaArquivo a;
};

QList<LinhaUsavel> linhasUsaveis(const QList<LinhaRelease>& feed, int tipoMinimo, const ReleaseConferida& release,
                                 QList<LinhaRecusada>& recusados)
{
    // A refused release leaves one entry of kind 0, placed first; its rows are then dropped
    // without a message each.
    if (!release.Aceita)
        recusados << LinhaRecusada{0, release.Recusa};
    QList<LinhaUsavel> usaveis;
    for (const LinhaRelease& r : porTipo(feed)) {
        if (!release.Aceita && daRelease(r.Tipo_Registro))
            continue;
        if (const std::optional<LinhaArquivo> lida = linhaDeArquivo(r, tipoMinimo, recusados))
            usaveis << LinhaUsavel{r, *lida};
    }
    return usaveis;
}

// The packages pending from the release recorded as installed count while
// the feed serves that same release.
QStringList pendentesDaRelease(const ReleaseConferida& release, const QStringList& pendentes)
{
    // Number 0 means no release, so it is excluded: otherwise a feed without a release would match
    // an installation with no number recorded. With 42 installed, the pending list counts while
    // the feed serves 42; once it serves 43, dates alone decide.
    return release.Aceita && release.Numero != 0 && release.Numero == release.NumeroInstalado ? pendentes
                                                                                               : QStringList();
}

} // namespace

// Moves the dataset's cursor through all rows and leaves it on the first. A closed dataset gives
// an empty list.
QList<LinhaRelease> fLinhasRelease(ClientDataSet* cds)
{
    QList<LinhaRelease> linhas;
    if (!cds->Active())
        return linhas;
    cds->First();
    while (!cds->Eof()) {
        LinhaRelease r;
        r.Dsc_Release = texto(cds, "Dsc_Release");
        r.Tipo_Registro = inteiro(cds, "Tipo_Registro");
        r.Campo1 = texto(cds, "Campo1");
        r.Campo2 = texto(cds, "Campo2");
        r.Update = inteiro(cds, "Update");
        r.ID_Cliente = texto(cds, "ID_Cliente");
        r.Hash_SHA256 = texto(cds, "Hash_SHA256");
        r.Assinatura = texto(cds, "Assinatura");
        bool ok = false;
        // Text that is empty or not a number becomes -1, which keeps "not given" distinct from a
        // file of 0 bytes.
        const qint64 tamanho = texto(cds, "Tamanho").trimmed().toLongLong(&ok);
        r.Tamanho = ok ? tamanho : -1;
        r.Nro_Release = texto(cds, "Nro_Release");
        r.Assinatura_Release = texto(cds, "Assinatura_Release");
        linhas << r;
        cds->Next();
    }
    cds->First();
    return linhas;
}

// The comparison is exact, so a change of case, spacing or the ® sign in the title makes the kind
// tiOutro, for which fPalavraApp returns an empty word.
int fTipoInstalacao(const QString& sTitulo)
{
    if (sTitulo == QStringLiteral("Vemo® q5"))
        return tiLocal;
    if (sTitulo == QStringLiteral("Cliente Final - Vemo® q5"))
        return tiCliente;
    if (sTitulo == QStringLiteral("Credenciado - Vemo® q5"))
        return tiCredenciado;
    return tiOutro;
}

QString fPalavraApp(int iTipoInstalacao)
{
    switch (iTipoInstalacao) {
    case tiLocal: return QStringLiteral("Local");
    case tiCliente: return QStringLiteral("Cliente");
    case tiCredenciado: return QStringLiteral("Credenciado");
    default: return QString();
    }
}

DataArquivoLocal fDatasNaPasta(const QString& sPastaPrograma)
{
    // The folder is captured by value, so the function may outlive the argument. It reads the disk
    // at each call, and a directory of the same name counts as missing.
    return [pasta = QDir(sPastaPrograma)](const QString& caminho) -> std::optional<QDateTime> {
        const QFileInfo info(pasta.filePath(caminho));
        if (!info.exists() || info.isDir())
            return std::nullopt;
        return toWallClock(info.lastModified());
    };
}

bool fTipoPacote(int tipo)
{
    return tipo == tpPacote || tipo == tpPacoteCliente;
}

// Empty parts are dropped, so "a||b" gives two entries and empty text gives none. A path
// containing "|" would come back from fTextoPendentes as two.
QStringList fListaPendentes(const QString& sPendentes)
{
    return sPendentes.split(u'|', Qt::SkipEmptyParts);
}

QString fTextoPendentes(const QStringList& pendentes)
{
    return pendentes.join(u'|');
}

// Accepts or refuses the release as a whole. The steps run from presence to signature to number:
// the number is part of the signed declaration, so it is compared only once the signature has
// matched. Each early return leaves Aceita false with a message in Recusa, except for a feed
// without a release.
ReleaseConferida fConfereRelease(const QList<LinhaRelease>& feed, int iTipoInstalacao, const QByteArray& chavePublica,
                                 qint64 iNroInstalado, const QString& sErroChave)
{
    ReleaseConferida c;
    c.NumeroInstalado = iNroInstalado;
    const QString dsc = feed.isEmpty() ? QString() : feed.first().Dsc_Release.trimmed();
    QList<ArquivoDaLista> arquivos;
    for (const LinhaRelease& r : feed) {
        // Each row of these kinds enters the declaration, whatever its Update value, although only
        // rows with Update 0 are installed later. Leaving some out here would change the declared
        // list and the signature would no longer match.
        if (!daRelease(r.Tipo_Registro))
            continue;
        // A date that cannot be read makes a list the publisher never signed.
        const std::optional<QDateTime> data = strToDateTime(r.Campo2.trimmed());
        arquivos << ArquivoDaLista{r.Tipo_Registro, r.Update, r.Campo1, data.value_or(QDateTime()), r.Tamanho,
                                   r.Hash_SHA256};
    }
    // An empty feed also ends here, which is what makes the calls to feed.first() below valid.
    if (dsc.isEmpty() && arquivos.isEmpty()) {
        c.Aceita = true; // no release to install
        return c;
    }
    const QString nome = NomeRelease(dsc);
    const LinhaRelease& primeira = feed.first();
    bool numeroLido = false;
    const qint64 numero = primeira.Nro_Release.trimmed().toLongLong(&numeroLido);
    // The number and the list's signature are read from the first row only. Zero and negative
    // numbers are refused, which keeps 0 free to mean "no release".
    if (primeira.Assinatura_Release.trimmed().isEmpty() || !numeroLido || numero <= 0) {
        c.Recusa = recusaRelease(nome, QStringLiteral("a lista dos seus arquivos não traz a assinatura do publicador."));
        return c;
    }
    if (chavePublica.isEmpty()) {
        c.Recusa = QStringLiteral("A atualização %1 foi recusada. %2 Os arquivos instalados foram mantidos; avise o "
                                  "suporte do sistema.")
                       .arg(nome, sErroChave);
        return c;
    }
    // The installation kind is part of the declaration, through AppDaLista, along with the name,
    // the number and the files.
    if (!ConfereAssinatura(chavePublica, primeira.Assinatura_Release,
                           DeclaracaoRelease(dsc, numero, AppDaLista(iTipoInstalacao), arquivos))) {
        c.Recusa = recusaRelease(nome, QStringLiteral("a lista dos seus arquivos não confere com a chave pública das "
                                                      "atualizações."));
        return c;
    }
    // Only a lower number is refused: with 42 installed, 41 is turned down while 42 passes again,
    // so files missing from the same release can still be restored.
    if (numero < iNroInstalado) {
        c.Recusa = recusaRelease(nome, QStringLiteral("ela é anterior à atualização instalada (número %1, e a "
                                                      "instalada é a de número %2).")
                                           .arg(numero)
                                           .arg(iNroInstalado));
        return c;
    }
    c.Aceita = true;
    c.Numero = numero;
    return c;
}

// " 42 " gives 42; empty text, "abc" and "-3" give 0, which fConfereRelease takes as nothing
// installed, so that no positive number counts as older.
qint64 fNumeroRelease(const QString& sTexto)
{
    bool ok = false;
    const qint64 n = sTexto.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

// Walks the rows by type and stops at the first sign that the updater has to run. Updater rows
// sort ahead of the program, libraries and packages, so a stale updater is already in Buscar when
// the walk stops.
DecisaoInicio fDecideInicio(const QList<LinhaRelease>& feed, int iTipoInstalacao, const QString& sReleaseQ5,
                            const DataArquivoLocal& dataLocal, const ReleaseConferida& release,
                            const QStringList& pendentes)
{
    DecisaoInicio d;
    d.NomeRelease = feed.isEmpty() ? QString() : NomeRelease(feed.first().Dsc_Release);
    if (release.Aceita && iTipoInstalacao == tiCredenciado && sReleaseQ5.trimmed() != d.NomeRelease)
        d.AtualizacaoNecessaria = true;
    const QString pastaRelease = PastaRelease(d.NomeRelease);
    const QStringList pendentesValidos = pendentesDaRelease(release, pendentes);

    const QList<LinhaRelease> linhas = porTipo(feed);
    // Servers are collected from the whole feed in a pass of their own, before the file walk can
    // return early, and even when the release was refused. ID_Cliente comes from the first server
    // row, even if it is blank there.
    for (const LinhaRelease& r : linhas) {
        if (r.Tipo_Registro == tpServidor) {
            if (d.Servidores.isEmpty())
                d.ID_Cliente = r.ID_Cliente.trimmed();
            d.Servidores << ServidorApp{r.Campo1.trimmed(), r.Campo2.trimmed()};
        }
    }

    const QList<LinhaUsavel> usaveis = linhasUsaveis(feed, tpAtualizador, release, d.Recusados);
    const auto velho = [&](const LinhaUsavel& u) {
        return desatualizado(dataLocal, CaminhoLocal(u.r.Tipo_Registro, u.a.nomeBase), u.a.data, u.r.Tipo_Registro,
                             pendentesValidos);
    };
    const auto buscar = [&](const LinhaUsavel& u) {
        d.Buscar << arquivo(u.r, u.a, PastaRemota(u.r.Tipo_Registro, iTipoInstalacao, pastaRelease, u.r.ID_Cliente.trimmed()));
    };
    for (const LinhaUsavel& u : usaveis) {
        switch (u.r.Tipo_Registro) {
        case tpAtualizador:
            if (velho(u)) {
                buscar(u);
                // The updater loads the libraries: they come with it.
                for (const LinhaUsavel& b : usaveis) {
                    // Being queued here does not make a library current, since the dates still
                    // come from the files on disk. When the walk reaches its row, it is still
                    // stale and asks for the updater.
                    if (b.r.Tipo_Registro == tpBiblioteca && velho(b))
                        buscar(b);
                }
            }
            break;
        case tpPacote:
        case tpPacoteCliente:
            if (velho(u))
                buscar(u);
            break;
        case tpPrograma:
            // A release name that differs on a tiCredenciado installation is enough to stop here,
            // even with a current program. The packages sorted after this row are then left to the
            // updater.
            if (velho(u) || d.AtualizacaoNecessaria) {
                d.AtualizacaoNecessaria = true;
                return d; // the updater installs the rest
            }
            break;
        case tpBiblioteca:
            if (velho(u)) {
                d.AtualizacaoNecessaria = true;
                return d;
            }
            break;
        default:
            break;
        }
    }
    return d;
}

DecisaoAtualizacao fDecideAtualizacao(const QList<LinhaRelease>& feed, int iTipoInstalacao, const QString& sContrato,
                                      const QString& sReleaseQ5, const DataArquivoLocal& dataLocal,
                                      const ReleaseConferida& release, const QStringList& pendentes)
{
    DecisaoAtualizacao d;
    d.NomeRelease = feed.isEmpty() ? QString() : NomeRelease(feed.first().Dsc_Release);
    // A refused release cannot force anything. When forced, files of the release are installed
    // even if the local copies have equal or later dates.
    d.Forcada = release.Aceita && iTipoInstalacao == tiCredenciado && sReleaseQ5.trimmed() != d.NomeRelease;
    const QString pastaRelease = PastaRelease(d.NomeRelease);
    const QStringList pendentesValidos = pendentesDaRelease(release, pendentes);

    // Starting at tpPrograma leaves out the updater's own rows, which the main program fetches
    // before it starts the updater.
    for (const LinhaUsavel& u : linhasUsaveis(feed, tpPrograma, release, d.Recusados)) {
        const LinhaRelease& r = u.r;
        const QString alvo = CaminhoLocal(r.Tipo_Registro, u.a.nomeBase);
        const QString pasta = PastaRemota(r.Tipo_Registro, iTipoInstalacao, pastaRelease, r.ID_Cliente.trimmed());
        if (pasta.isEmpty())
            continue; // a program of an unknown installation kind: neither fetched nor started
        // Client packages are compared by date even when the release is forced.
        const bool forcar = d.Forcada && r.Tipo_Registro != tpPacoteCliente;
        if (forcar || desatualizado(dataLocal, alvo, u.a.data, r.Tipo_Registro, pendentesValidos)) {
            ArquivoRelease f = arquivo(r, u.a, pasta);
            f.EsperaAntes = r.Tipo_Registro == tpPrograma && sContrato.trimmed() == kContratoEsperaPrograma;
            d.Instalar << f;
        }
        // Outside the date test, so a program that is already current is still started at the end.
        // With several program rows the last one wins; with a refused release there is none and
        // the field stays empty.
        if (r.Tipo_Registro == tpPrograma)
            d.ProgramaIniciar = alvo;
    }
    return d;
}

int fConectaPrimeiro(const QList<ServidorApp>& servidores, const std::function<bool(const ServidorApp&)>& tenta)
{
    // Stops at the first success, so later servers are not contacted. With three servers of which
    // the second accepts, the result is 1; an empty list gives -1 without a call.
    for (int i = 0; i < servidores.size(); ++i) {
        if (tenta(servidores[i]))
            return i;
    }
    return -1;
}

} // namespace vemo
