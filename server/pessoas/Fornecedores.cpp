#include "Fornecedores.h"

#include "Pessoas.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kFornecedores = QStringLiteral("TDMFornecedores");
constexpr int kMenu = 1;
constexpr int kModulo = 18;
constexpr int kRecursoServicos = 1; // "Aba Tabela de Serviços e Profissionais"
constexpr int kRecursoExames = 2;   // "Aba Tabela de Exames"

int operacao(RowState estado)
{
    return estado == RowState::Inserted ? opIncluir : estado == RowState::Deleted ? opExcluir : opAlterar;
}

} // namespace

void pDireitosRecurso(ProviderDef& p, int iModulo, int iRecurso, BeforeUpdateRow regra)
{
    p.checkRights = false;
    p.beforeRead = [iModulo, iRecurso](Session& s, const QStringList&, const QList<QVariant>&) {
        if (s.registry().userLoginRequired())
            checkResourceRights(s, kMenu, iModulo, iRecurso, opConsultar);
    };
    p.beforeUpdateRow = [iModulo, iRecurso, regra](Session& s, const QVariant& dono, const Delta& delta, DeltaRow& row) {
        if (s.registry().userLoginRequired())
            checkResourceRights(s, kMenu, iModulo, iRecurso, operacao(row.state));
        if (regra)
            regra(s, dono, delta, row);
    };
}

ProviderDef fListaPrecos(const char* sNome, const char* sTabela, const char* sChave, int iTipo, const char* sDescricao,
                         int iModulo, int iRecurso)
{
    const QString chave = QString::fromLatin1(sChave);
    ProviderDef p = detailProvider(
        QString::fromLatin1(sNome), QString::fromLatin1(sTabela),
        QStringLiteral("SELECT * FROM %1 WHERE ID_Empresa = :ID_Empresa AND %2 = :%2"
                       " AND Tipo_Produto = %3 ORDER BY %4, ID_Produto")
            .arg(QString::fromLatin1(sTabela), chave)
            .arg(iTipo)
            .arg(QString::fromLatin1(sDescricao)),
        {QStringLiteral("ID_Empresa"), chave, QStringLiteral("ID_Produto")}, iModulo);
    pDireitosRecurso(p, iModulo, iRecurso, [iTipo](Session&, const QVariant&, const Delta& delta, DeltaRow& row) {
        // A row of this list is of this list's kind.
        if (row.state == RowState::Deleted)
            return;
        const LinhaDelta l(delta, row);
        const int tipo = l.indice("Tipo_Produto");
        if (tipo < 0 || l.inteiro("Tipo_Produto", -1) != iTipo)
            raiseUserMessage(QStringLiteral("A linha da tabela de custos não é do tipo desta tabela. Inclua o produto "
                                            "pelo botão \"Incluir\" da tabela."));
    });
    return p;
}

namespace {

Args fUsoProfissional(Session& s, const Args& args)
{
    if (s.registry().userLoginRequired())
        checkResourceRights(s, kMenu, kModulo, kRecursoServicos, opConsultar);
    const auto uso = [](const char* tabela, const char* coluna) {
        return QPair<QString, QString>(QString::fromLatin1(tabela), QString::fromLatin1(coluna));
    };
    const int lugares = pgCountPlacesUsing(
        s.connection(DbRole::Reader),
        {
            {uso("Cli_MapRiscos", "ID_ProfLTCAT"), uso("Cli_RespPPRA", "ID_Profissional"),
             uso("Cli_RespPCMSO", "ID_Profissional"), uso("Cli_MRAdendos", "ID_ProfPPRA"),
             uso("Cli_MRAdendos", "ID_ProfPCMSO")},
            {uso("Func_Lotacoes", "ID_RespAmbPPP"), uso("Func_Lotacoes", "ID_MedCoord")},
            {uso("Atendimentos", "ID_MedCoord"), uso("Atendimentos", "ID_RespTecnico")},
            // An absence: its certificates' doctor, or a CAT certificate's.
            {uso("Afast_InfoAtestado", "ID_Medico"), uso("CAT_Atestado", "ID_Medico")},
        },
        argInt(args, 0));
    return {Value::int32(lugares)};
}

} // namespace

void registerFornecedores(Registry& registry)
{
    const auto satelite = [&registry](const char* nome, const char* tabela, const char* chave) {
        registry.addProvider(kFornecedores, satelliteProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela),
                                                              QString::fromLatin1(chave), kModulo));
    };
    satelite("DspPess_Juridica", "Pess_Juridica", "ID_Pessoa");
    satelite("DspPess_Obs", "Pess_Obs", "ID_Pessoa");
    satelite("DspFor_Cfg", "For_Cfg", "ID_Fornecedor");
    satelite("DspFor_Obs", "For_Obs", "ID_Fornecedor");
    registry.addProvider(kFornecedores,
                         detailProvider(QStringLiteral("DspPess_CNAE"), QStringLiteral("Pess_CNAE"),
                                        QStringLiteral("SELECT * FROM Pess_CNAE WHERE ID_Pessoa = :ID_Pessoa ORDER BY Cod_CNAE"),
                                        {QStringLiteral("ID_Pessoa"), QStringLiteral("ID_CNAE")}, kModulo));
    registraContatosEContas(registry, kFornecedores, kModulo);
    registry.addProvider(kFornecedores, fListaPrecos("DspFor_Servicos", "For_Produtos", "ID_Fornecedor", 2, "DscProduto",
                                                     kModulo, kRecursoServicos));
    registry.addProvider(kFornecedores, fListaPrecos("DspFor_Exames", "For_Produtos", "ID_Fornecedor", 0, "DscExame",
                                                     kModulo, kRecursoExames));
    ProviderDef profissionais = provedorPessoasVinculadas(
        QStringLiteral("DspFor_Profissionais"), QStringLiteral("For_Profissionais"), QStringLiteral("ID_Fornecedor"),
        QStringLiteral("ID_Profissional"), QStringLiteral("Profissional"), kModulo);
    pDireitosRecurso(profissionais, kModulo, kRecursoServicos);
    registry.addProvider(kFornecedores, profissionais);
    registry.addMethod(kFornecedores, QStringLiteral("fUsoProfissional"), fUsoProfissional);
}

} // namespace vemo::server
