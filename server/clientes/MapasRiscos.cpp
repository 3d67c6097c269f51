#include "MapasRiscos.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

const QString kClientesMapas = QStringLiteral("TDMClientes");
constexpr int kModuloMapas = 301;

// The map of a responsible row, as the row names it (an inserted row's new
// value, else the value it was read with).
qint64 mapaDaLinha(const Delta& delta, const DeltaRow& row)
{
    const int i = delta.fieldIndex(QStringLiteral("ID_MapRisco"));
    const QVariant v = i < 0 ? QVariant()
        : row.state == RowState::Inserted ? row.newValues.value(i)
                                           : row.oldValues.value(i);
    return v.isNull() ? -1 : v.toLongLong();
}

// The guard of a responsible list: no change while the programme (coluna:
// its status column) is finished as stored.
BeforeUpdateRow guardaResponsaveis(const char* coluna)
{
    const QString status = QString::fromLatin1(coluna);
    return [status](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        const qint64 mapa = mapaDaLinha(delta, row);
        const PgResult r = pgExec(s.database(DbRole::Client),
                                  QStringLiteral("SELECT %1 FROM Cli_MapRiscos WHERE ID_MapRisco = $1").arg(status),
                                  {mapa});
        if (r.rowCount() == 0)
            raiseUserMessage(QStringLiteral("O mapeamento de riscos %1 não foi encontrado. Grave o mapeamento antes "
                                            "de informar os responsáveis.")
                                 .arg(mapa));
        if (!r.isNull(0, 0) && r.value(0, 0).toInt() == 2)
            raiseUserMessage(QStringLiteral("Não é possível efetuar esta operação. Somente consulta."));
    };
}

ProviderDef responsaveis(const char* nome, const char* tabela, const char* status)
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
    registry.addProvider(kClientesMapas, responsaveis("DspCli_RespPPRA", "Cli_RespPPRA", "Status_PPRA"));
    registry.addProvider(kClientesMapas, responsaveis("DspCli_RespPCMSO", "Cli_RespPCMSO", "Status_PCMSO"));
}

} // namespace vemo::server
