#include "Prospects.h"

#include "Pessoas.h"
#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kProspects = QStringLiteral("TDMProspects");
constexpr int kModuloProspects = 40;

Args fContatoProspectEmUso(Session& s, const Args& args)
{
    checkRight(s, 3, kModuloProspects, opConsultar);
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT EXISTS (SELECT 1 FROM Pedidos WHERE ID_Contato = $1)"),
                              {argInt(args, 0)});
    return {Value::int32(r.rowCount() > 0 && r.value(0, 0).toBool() ? 1 : 0)};
}

} // namespace

void registerProspects(Registry& registry)
{
    const auto satelite = [&registry](const char* nome, const char* tabela, const char* chave) {
        registry.addProvider(kProspects, satelliteProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela),
                                                           QString::fromLatin1(chave), kModuloProspects));
    };
    satelite("DspPess_Juridica", "Pess_Juridica", "ID_Pessoa");
    satelite("DspPess_Obs", "Pess_Obs", "ID_Pessoa");
    satelite("DspCli_Ad", "Cli_AD", "ID_Cliente");
    registry.addProvider(kProspects,
                         detailProvider(QStringLiteral("DspPess_CNAE"), QStringLiteral("Pess_CNAE"),
                                        QStringLiteral("SELECT * FROM Pess_CNAE WHERE ID_Pessoa = :ID_Pessoa ORDER BY Cod_CNAE"),
                                        {QStringLiteral("ID_Pessoa"), QStringLiteral("ID_CNAE")}, kModuloProspects));
    registry.addProvider(kProspects, provedorContatos(kModuloProspects));
    registry.addMethod(kProspects, QStringLiteral("fContatoEmUso"), fContatoProspectEmUso);
}

} // namespace vemo::server
