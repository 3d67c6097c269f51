#include "MapasRiscos.h"

#include "CicloMapas.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

const QString kClientesMapas = QStringLiteral("TDMClientes");
constexpr int kModuloMapas = 301;

// The maps a responsible row names: an inserted row's, a deleted row's, and
// for a changed row the one it was read with and, when the change moves it,
// the new one too.
QList<qint64> mapasDaLinha(const Delta& delta, const DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    const auto mapa = [](const QVariant& v) { return !v.isValid() || v.isNull() ? qint64(-1) : v.toLongLong(); };
    QList<qint64> mapas{mapa(l.chave("ID_MapRisco"))};
    if (row.state == RowState::Modified && l.alterado("ID_MapRisco") && mapa(l.novo("ID_MapRisco")) != mapas.first())
        mapas << mapa(l.novo("ID_MapRisco"));
    return mapas;
}

// The guard of a responsible list: no change while the programme (estado:
// its state on the map) is finished as stored, read under the map row's
// lock, so that a programme finished at the same time is seen.
BeforeUpdateRow guardaResponsaveis(int MapaGravado::*estado)
{
    return [estado](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        for (const qint64 mapa : mapasDaLinha(delta, row)) {
            const MapaGravado m = fMapaTrancado(s.database(DbRole::Client), mapa);
            if (!m.existe)
                raiseUserMessage(QStringLiteral("O mapeamento de riscos %1 não foi encontrado. Grave o mapeamento "
                                                "antes de informar os responsáveis.")
                                     .arg(mapa));
            if (m.*estado == 2)
                raiseUserMessage(QStringLiteral("Não é possível efetuar esta operação. Somente consulta."));
        }
    };
}

ProviderDef responsaveis(const char* nome, const char* tabela, int MapaGravado::*status)
{
    ProviderDef p = detailProvider(
        QString::fromLatin1(nome), QString::fromLatin1(tabela),
        QStringLiteral("SELECT R.*, CAST(P.Nome AS varchar(60)) AS Nome_Profissional FROM %1 R"
                       " INNER JOIN Pessoas P ON P.ID_Pessoa = R.ID_Profissional"
                       " WHERE R.ID_MapRisco = :ID_MapRisco ORDER BY P.Nome, R.ID_Profissional")
            .arg(QString::fromLatin1(tabela)),
        {QStringLiteral("ID_MapRisco"), QStringLiteral("ID_Profissional")}, kModuloMapas);
    p.readOnlyFields = {QStringLiteral("Nome_Profissional")};
    // Every change of the list asks the edit right of the maps' module.
    p.applyOperation = opAlterar;
    p.beforeUpdateRow = guardaResponsaveis(status);
    return p;
}

} // namespace

void registerMapasRiscos(Registry& registry)
{
    registry.addProvider(kClientesMapas, satelliteProvider(QStringLiteral("DspCli_MRAd"), QStringLiteral("Cli_MRAd"),
                                                      QStringLiteral("ID_MapRisco"), kModuloMapas));
    registry.addProvider(kClientesMapas, responsaveis("DspCli_RespPPRA", "Cli_RespPPRA", &MapaGravado::ppra));
    registry.addProvider(kClientesMapas, responsaveis("DspCli_RespPCMSO", "Cli_RespPCMSO", &MapaGravado::pcmso));
}

} // namespace vemo::server
