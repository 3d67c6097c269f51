#include "Parceiros.h"

#include "Fornecedores.h"
#include "Pessoas.h"

#include "server/clientes/Contratos.h"
#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

const QString kParceiros = QStringLiteral("TDMParceiros");
constexpr int kModulo = 19;
constexpr int kRecursoCredenciamento = 1; // "Aba Credenciamento"
constexpr int kRecursoPrestadora = 2;     // "Aba Prestadora - Parâmetros"

using remote::Value;
using Args = QList<Value>;

// The partner's contract named by a last-charge command ("U" + contract +
// ";" ...), 0 when the text is no such command.
qint64 contratoDoComando(const QString& sComando)
{
    const QString c = sComando.trimmed();
    return c.startsWith(u'U') ? c.mid(1).section(u';', 0, 0).toLongLong() : 0;
}

// Whether the contract is a partner's.
bool contratoDeParceiro(Session& s, qint64 iContrato)
{
    return pgExec(s.database(DbRole::Client),
                  QStringLiteral("SELECT 1 FROM Cli_Contratos CC JOIN Pessoas P ON P.ID_Pessoa = CC.ID_Cliente"
                                 " WHERE CC.ID_Contrato = $1 AND P.Parceiro = 1"),
                  {iContrato})
               .rowCount()
           > 0;
}

// After each part of the partner's save: the last charge, once the contract
// row it names is there (a new contract row is applied in the same save;
// the command is written again, to the same values, by the parts after it).
void aposGravarParceiro(Session& s, const QVariant& ownerData, const Delta&)
{
    const qint64 contrato = contratoDoComando(ownerData.toString());
    if (contrato > 0 && contratoDeParceiro(s, contrato))
        pGravaUltCobranca(s, ownerData.toString());
}

// The last charge alone, for a save in which no row changed.
Args fGravaUltCobranca(Session& s, const Args& args)
{
    if (s.registry().userLoginRequired())
        checkRight(s, 1, kModulo, opAlterar);
    const QString comando = argText(args, 0);
    const qint64 contrato = contratoDoComando(comando);
    if (contrato <= 0 || !contratoDeParceiro(s, contrato))
        raiseUserMessage(QStringLiteral("O contrato da última cobrança não é de um parceiro. Abra o parceiro e grave "
                                        "novamente."));
    pGravaUltCobranca(s, comando);
    return {Value::int32(1)};
}

} // namespace

void registerParceiros(Registry& registry)
{
    const auto satelite = [&registry](const char* nome, const char* tabela, const char* chave) {
        ProviderDef p = satelliteProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela),
                                          QString::fromLatin1(chave), kModulo);
        p.afterApply = aposGravarParceiro;
        // The client's map in force is not the partner record's.
        if (p.name == QStringLiteral("DspCli_Ad"))
            p.readOnlyFields << QStringLiteral("ID_MapRisco");
        registry.addProvider(kParceiros, p);
    };
    satelite("DspPess_Juridica", "Pess_Juridica", "ID_Pessoa");
    satelite("DspPess_Obs", "Pess_Obs", "ID_Pessoa");
    satelite("DspParc_Cfg", "Parc_Cfg", "ID_Parceiro");
    satelite("DspParc_Obs", "Parc_Obs", "ID_Parceiro");
    satelite("DspCli_Ad", "Cli_AD", "ID_Cliente");
    satelite("DspCli_Obs", "Cli_Obs", "ID_Cliente");
    registry.addProvider(kParceiros, certificadoPessoa(satelliteProvider(QStringLiteral("DspPess_Certs"),
                                                                         QStringLiteral("Pess_Certs"),
                                                                         QStringLiteral("ID_Pessoa"), kModulo)));
    registraContatosEContas(registry, kParceiros, kModulo);
    ProviderDef contratos = detailProvider(
        QStringLiteral("DsplCli_Contratos"), QStringLiteral("Cli_Contratos"),
        QStringLiteral("SELECT * FROM Cli_Contratos WHERE ID_Cliente = :ID_Pessoa ORDER BY ID_Contrato"),
        {QStringLiteral("ID_Cliente"), QStringLiteral("ID_Contrato")}, kModulo);
    contratos.afterApply = aposGravarParceiro;
    registry.addProvider(kParceiros, contratos);
    registry.addProvider(kParceiros, fListaPrecos("DspFor_Produtos", "For_Produtos", "ID_Fornecedor", 0, "DscExame",
                                                  kModulo, kRecursoCredenciamento));
    registry.addProvider(kParceiros, fListaPrecos("DpsParc_Produtos", "Parc_Produtos", "ID_Parceiro", 0, "DscExame",
                                                  kModulo, kRecursoPrestadora));
    registry.addMethod(kParceiros, QStringLiteral("fGravaUltCobranca"), fGravaUltCobranca);
}

} // namespace vemo::server
