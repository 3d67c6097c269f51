#include "UReleaseCheck.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Format.h"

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

int inteiro(ClientDataSet* cds, const char* campo)
{
    const QString t = texto(cds, campo).trimmed();
    return t.isEmpty() ? 0 : t.toInt();
}

// The rows ordered by type, rows of one type in feed order.
QList<LinhaRelease> porTipo(QList<LinhaRelease> feed)
{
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
// package still pending from an earlier walk.
bool desatualizado(const DataArquivoLocal& dataLocal, const QString& caminho, const QDateTime& data, int tipo,
                   const QStringList& pendentes)
{
    if (fTipoPacote(tipo) && pendentes.contains(caminho))
        return true;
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
    return f;
}

} // namespace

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
        linhas << r;
        cds->Next();
    }
    cds->First();
    return linhas;
}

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

QStringList fListaPendentes(const QString& sPendentes)
{
    return sPendentes.split(u'|', Qt::SkipEmptyParts);
}

QString fTextoPendentes(const QStringList& pendentes)
{
    return pendentes.join(u'|');
}

DecisaoInicio fDecideInicio(const QList<LinhaRelease>& feed, int iTipoInstalacao, const QString& sReleaseQ5,
                            const DataArquivoLocal& dataLocal, const QStringList& pendentes)
{
    DecisaoInicio d;
    d.NomeRelease = feed.isEmpty() ? QString() : NomeRelease(feed.first().Dsc_Release);
    if (iTipoInstalacao == tiCredenciado && sReleaseQ5.trimmed() != d.NomeRelease)
        d.AtualizacaoNecessaria = true;
    const QString pastaRelease = PastaRelease(d.NomeRelease);

    const QList<LinhaRelease> linhas = porTipo(feed);
    for (const LinhaRelease& r : linhas) {
        if (r.Tipo_Registro == tpServidor) {
            if (d.Servidores.isEmpty())
                d.ID_Cliente = r.ID_Cliente.trimmed();
            d.Servidores << ServidorApp{r.Campo1.trimmed(), r.Campo2.trimmed()};
        }
    }

    for (const LinhaRelease& r : linhas) {
        const std::optional<LinhaArquivo> lida = linhaDeArquivo(r, tpAtualizador, d.Recusados);
        if (!lida)
            continue;
        const LinhaArquivo& a = *lida;
        const QString alvo = CaminhoLocal(r.Tipo_Registro, a.nomeBase);
        const bool velho = desatualizado(dataLocal, alvo, a.data, r.Tipo_Registro, pendentes);
        switch (r.Tipo_Registro) {
        case tpAtualizador:
        case tpPacote:
        case tpPacoteCliente:
            if (velho)
                d.Buscar << arquivo(r, a, PastaRemota(r.Tipo_Registro, iTipoInstalacao, pastaRelease, r.ID_Cliente.trimmed()));
            break;
        case tpPrograma:
            if (velho || d.AtualizacaoNecessaria) {
                d.AtualizacaoNecessaria = true;
                return d; // the updater installs the rest
            }
            break;
        case tpBiblioteca:
            if (velho) {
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
                                      const QStringList& pendentes)
{
    DecisaoAtualizacao d;
    d.NomeRelease = feed.isEmpty() ? QString() : NomeRelease(feed.first().Dsc_Release);
    d.Forcada = iTipoInstalacao == tiCredenciado && sReleaseQ5 != d.NomeRelease;
    const QString pastaRelease = PastaRelease(d.NomeRelease);

    for (const LinhaRelease& r : porTipo(feed)) {
        const std::optional<LinhaArquivo> lida = linhaDeArquivo(r, tpPrograma, d.Recusados);
        if (!lida)
            continue;
        const LinhaArquivo& a = *lida;
        const QString alvo = CaminhoLocal(r.Tipo_Registro, a.nomeBase);
        if (r.Tipo_Registro == tpPrograma)
            d.ProgramaIniciar = alvo;
        // Client packages are compared by date even when the release is forced.
        const bool forcar = d.Forcada && r.Tipo_Registro != tpPacoteCliente;
        if (!forcar && !desatualizado(dataLocal, alvo, a.data, r.Tipo_Registro, pendentes))
            continue;
        const QString pasta = PastaRemota(r.Tipo_Registro, iTipoInstalacao, pastaRelease, r.ID_Cliente.trimmed());
        if (pasta.isEmpty())
            continue; // a program of an unknown installation kind
        ArquivoRelease f = arquivo(r, a, pasta);
        f.EsperaAntes = r.Tipo_Registro == tpPrograma && sContrato.trimmed() == kContratoEsperaPrograma;
        d.Instalar << f;
    }
    return d;
}

int fConectaPrimeiro(const QList<ServidorApp>& servidores, const std::function<bool(const ServidorApp&)>& tenta)
{
    for (int i = 0; i < servidores.size(); ++i) {
        if (tenta(servidores[i]))
            return i;
    }
    return -1;
}

} // namespace vemo
