#include "ClientesParceiros.h"

#include "Fornecedores.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

const QString kClasse = QStringLiteral("TDMCli_Parceiros");
constexpr int kModulo = 155;
constexpr int kRecursoPCMSO = 1; // "Aba PCMSO - Estrutura Organizacional"

bool existe(Session& s, const QString& sql, const QList<QVariant>& valores)
{
    return pgExec(s.database(), sql, valores).rowCount() > 0;
}

// The link names a provider partner ("Prestador": Parc_Cfg.Prestadora 0).
void confereVinculo(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state == RowState::Deleted)
        return;
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Modified && !l.alterado("ID_Parceiro"))
        return;
    if (!existe(s,
                QStringLiteral("SELECT 1 FROM Pessoas P JOIN Parc_Cfg PC ON PC.ID_Parceiro = P.ID_Pessoa"
                               " WHERE P.ID_Pessoa = $1 AND P.Parceiro = 1 AND PC.Prestadora = 0"),
                {l.valor("ID_Parceiro")}))
        raiseUserMessage(QStringLiteral("A empresa parceira detentora do contrato não é um parceiro \"Prestador\"."
                                        " Escolha a empresa parceira no cadastro do parceiro prestador."));
}

// Every row of the structure needs module 155's edit right besides the
// row's operation on resource 1 (pDireitosRecurso); the environments and
// positions added are the company's own.
BeforeUpdateRow regraEstrutura(const char* sNivel)
{
    const QString nivel = QString::fromLatin1(sNivel);
    return [nivel](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        if (s.registry().userLoginRequired())
            checkModuleRights(s, {kModulo}, {opAlterar});
        if (row.state != RowState::Inserted)
            return;
        const LinhaDelta l(delta, row);
        if (nivel == QLatin1String("Lotacoes")
            && !existe(s,
                       QStringLiteral("SELECT 1 FROM Cli_Lotacoes WHERE ID_Lotacao = $1 AND ID_Cliente = $2"
                                      " AND Tipo_Lotacao = 2"),
                       {l.valor("ID_Lotacao"), l.valor("ID_Cliente")}))
            raiseUserMessage(QStringLiteral("O ambiente de trabalho %1 não é desta empresa. Escolha-o na pesquisa"
                                            " dos ambientes de trabalho da empresa.")
                                 .arg(l.inteiro("ID_Lotacao")));
        if (nivel == QLatin1String("Cargos")
            && !existe(s, QStringLiteral("SELECT 1 FROM Cli_Cargos WHERE ID_Cargo = $1 AND ID_Cliente = $2"),
                       {l.valor("ID_Cargo"), l.valor("ID_Cliente")}))
            raiseUserMessage(QStringLiteral("O cargo %1 não é desta empresa. Escolha-o na pesquisa dos cargos da"
                                            " empresa.")
                                 .arg(l.inteiro("ID_Cargo")));
        if (nivel == QLatin1String("Exames")
            && !existe(s, QStringLiteral("SELECT 1 FROM Produtos WHERE ID_Produto = $1 AND Tipo_Produto = 0"),
                       {l.valor("ID_Exame")}))
            raiseUserMessage(QStringLiteral("O produto %1 não é um exame. Escolha-o na pesquisa dos exames"
                                            " complementares.")
                                 .arg(l.inteiro("ID_Exame")));
    };
}

ProviderDef estrutura(const char* sNome, const char* sTabela, const char* sNivel, const QStringList& chaves,
                      const char* sOrdem)
{
    QStringList condicao;
    for (const QString& c : chaves.mid(0, chaves.size() - 1))
        condicao << QStringLiteral("%1 = :%1").arg(c);
    ProviderDef p = detailProvider(QString::fromLatin1(sNome), QString::fromLatin1(sTabela),
                                   QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                                       .arg(QString::fromLatin1(sTabela), condicao.join(QStringLiteral(" AND ")),
                                            QString::fromLatin1(sOrdem)),
                                   chaves, kModulo);
    pDireitosRecurso(p, kModulo, kRecursoPCMSO, regraEstrutura(sNivel));
    return p;
}

} // namespace

void registerClientesParceiros(Registry& registry)
{
    const auto satelite = [&registry](const char* nome, const char* tabela, const char* chave) {
        registry.addProvider(kClasse, satelliteProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela),
                                                        QString::fromLatin1(chave), kModulo));
    };
    satelite("DspPess_Juridica", "Pess_Juridica", "ID_Pessoa");
    satelite("DspPess_Obs", "Pess_Obs", "ID_Pessoa");
    {
        ProviderDef p = satelliteProvider(QStringLiteral("DspCli_Ad"), QStringLiteral("Cli_AD"),
                                          QStringLiteral("ID_Cliente"), kModulo);
        // The client's map in force is not this record's.
        p.readOnlyFields << QStringLiteral("ID_MapRisco");
        registry.addProvider(kClasse, p);
    }
    ProviderDef vinculo = detailProvider(QStringLiteral("DspCli_Parceiros"), QStringLiteral("Cli_Parceiros"),
                                         QStringLiteral("SELECT * FROM Cli_Parceiros WHERE ID_Cliente = :ID_Pessoa"),
                                         {QStringLiteral("ID_Cliente")}, kModulo);
    vinculo.beforeUpdateRow = confereVinculo;
    registry.addProvider(kClasse, vinculo);

    const QString cli = QStringLiteral("ID_Cliente"), lot = QStringLiteral("ID_Lotacao"),
                  car = QStringLiteral("ID_Cargo");
    registry.addProvider(kClasse, estrutura("DspCli_ParLotacoes", "Cli_ParLotacoes", "Lotacoes", {cli, lot},
                                            "Dsc_Lotacao, ID_Lotacao"));
    registry.addProvider(kClasse, estrutura("DspCli_ParCargos", "Cli_ParCargos", "Cargos", {cli, lot, car},
                                            "Dsc_Cargo, ID_Cargo"));
    registry.addProvider(kClasse, estrutura("DspCli_ParRiscos", "Cli_ParRiscos", "Riscos",
                                            {cli, lot, car, QStringLiteral("ID_Agente")}, "Dsc_Risco, Dsc_Agente"));
    registry.addProvider(kClasse, estrutura("DspCli_ParExames", "Cli_ParExames", "Exames",
                                            {cli, lot, car, QStringLiteral("ID_Exame")}, "Dsc_Exame, ID_Exame"));
}

} // namespace vemo::server
