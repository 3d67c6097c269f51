#include "DataModules.h"

#include "server/core/ProviderEngine.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/SqlText.h"

#include "platform/data/Errors.h"

#include <QRegularExpression>

#include <algorithm>

namespace vemo::server {

namespace {

using remote::Value;

// The arguments a SetSQL method takes, in order.
enum class SetSqlShape {
    Condition,             // sSQL
    DataSetCondition,      // iSQLDataSet, sSQL
    DataSetConditionJoin,  // iSQLDataSet, sSQL, sJoin (older clients leave sJoin out)
    Produtos,              // iID_Empresa, iID_TabPreco, iSQLDataSet, sSQL (older clients leave iID_TabPreco out)
};

struct ModuleSpec {
    QString className;
    QString setSqlMethod;          // empty: the module has none
    SetSqlShape shape = SetSqlShape::Condition;
    QString provider;              // Condition: the provider; empty: the module's only provider
    QList<QPair<int, QString>> dataSets;
    QStringList pendingMethods;    // methods whose work is not on this server yet
};

const QList<ModuleSpec>& modules()
{
    using S = SetSqlShape;
    static const QList<ModuleSpec> list = {
        {"TDMEmpresas", "SetSQLEmpresas", S::Condition, "DspEmpresas", {}, {}},
        {"TDMCNAE", "SetSQLCNAE", S::DataSetCondition, {}, {{1, "DspCNAE"}}, {}},
        {"TDMVemo_Cfg", {}, S::Condition, {}, {}, {}},
        {"TDMCfg_Anamnese", "SetSQLCfg_Anamnese", S::DataSetCondition, {},
         {{100, "DspCfg_Anamnese"}, {101, "DspPerg_Grupos"}, {103, "DspPerg_Anamnese"}}, {}},
        {"TDMCID10", "SetSQLCID10", S::Condition, "DspCID10", {}, {}},
        {"TDMCBO", "SetSQLCBO", S::Condition, "DspCBO_Ocupacoes", {}, {}},
        {"TDMProdutos", "SetSQLProdutos", S::Produtos, {},
         {{4, "DspProdutos"}, {6, "DspVac_Campanhas"}, {42, "DspTab_Precos"}, {104, "DspMat_Biologicos"},
          {105, "DspVac_Fabricantes"}, {121, "DspCtg_Produtos"}}, {}},
        {"TDMEPI", "SetSQLEPI", S::DataSetCondition, {},
         {{7, "DspEPI"}, {106, "DspEPI_Fabricantes"}, {107, "DspEPI_Tipos"}}, {}},
        {"TDMCadastros", "SetSQLCadastros", S::DataSetCondition, {},
         {{8, "DspEPC"}, {9, "DspUni_Medida"}, {10, "DspTec_Utilizadas"}, {12, "DspMed_Controle"},
          {109, "DspEnq_Legais"}, {110, "DspFon_Geradoras"}, {111, "DspMei_Propagacao"},
          {112, "DspVia_Penetracao"}, {113, "DspPos_DanSaude"}, {114, "DspCon_Laudos"}, {115, "DspRec_Medicas"},
          {120, "DspRegioes"}, {122, "DspMidias"}, {123, "DspMot_CancContr"}, {125, "DspGHE"},
          {126, "DspCoberturas"}, {127, "DspEstruturas"}, {128, "DspJanelas"}, {129, "DspPisos"},
          {130, "DspVentilacoes"}, {131, "DspIluminacoes"}, {132, "DspMedicamentos"}, {133, "DspPar_Audio"},
          {134, "DspPar_AcVisual"}, {135, "DspMotAfast"}, {136, "DspHist_Titulo"}, {137, "DspMot_CancTit"},
          {138, "DspTipos_Compromisso"}, {139, "DspParteAtiginda"}, {140, "DspAgenteCausador"},
          {141, "DspAtivPericInsal"}, {145, "DspMunicipios"}, {204, "DspTab_CodServico"}}, {}},
        {"TDMEquipamentos", "SetSQLEquipamentos", S::Condition, "DspEquipamentos", {}, {}},
        {"TDMRiscos", "SetSQLRiscos", S::DataSetCondition, {}, {{14, "DspRiscos"}, {108, "DspAgentes"}}, {}},
        {"TDMFuncoes", "SetSQLFuncoes", S::Condition, "DspFuncoes", {}, {}},
        {"TDMSetores", "SetSQLSetores", S::Condition, "DspSetores", {}, {}},
        {"TDMParceiros", "SetSQLParceiros", S::Condition, "DspParceiros", {}, {}},
        {"TDMFornecedores", "SetSQLFornecedores", S::DataSetCondition, {}, {{18, "DspFornecedores"}}, {}},
        {"TDMContatos", "SetSQLContatos", S::Condition, "DspContatos", {}, {}},
        {"TDMProfissionais", "SetSQLProfissionais", S::Condition, "DspProfissionais", {}, {}},
        {"TDMBancos", "SetSQLBancos", S::DataSetCondition, {}, {{20, "DspCta_Bancarias"}, {118, "DspBancos"}}, {}},
        {"TDMCond_Pgto", "SetSQLCond_Pgto", S::Condition, "DspCond_Pgto", {}, {}},
        {"TDMPla_Contas", "SetSQLPla_Contas", S::DataSetCondition, {}, {{22, "DspCto_Custos"}}, {}},
        {"TDMClientes", "SetSQLClientes", S::DataSetConditionJoin, {},
         {{15, "DspCli_Lotacoes"}, {16, "DspCli_Cargos"}, {24, "DspClientes"}},
         {"fInCli_MRCargos", "fInCli_MRRiscos", "fImport_MRSetores", "fImport_MRFuncoes", "fMRCopiarExposicao",
          "fCopiarMR", "fFunc_Desligamento", "fPesq_MRFuncao", "fFunc_LotaDivergente", "fVigenciaPCMSONov",
          "fVigenciaPCMSORen", "fVigenciaPCMSOAdendo", "fConvocao", "fRel_Anual", "fUpload_LotacoesPlanilha",
          "fUpload_CargosPlanilha", "fUpload_EstrOrganizacionalPlanilha", "fUpload_FuncionariosPlanilha",
          "fIncRiscosGHE"}},
        {"TDMProspects", "SetSQLProspects", S::DataSetCondition, {}, {{40, "DspProspects"}}, {}},
        {"TDMUsuarios", "SetSQLUsuarios", S::DataSetCondition, {},
         {{201, "DspUsuarios"}, {202, "DspVemo_Perfis"}}, {}},
        {"TDMFuncionarios", "SetSQLFuncionarios", S::DataSetConditionJoin, {},
         {{160, "DspCli_Funcionarios"}, {161, "DspCli_Funcionarios"}},
         {"fPesq_Funcionario", "fDet_Funcionario", "fStatus_Funcionario", "fLotacoes_Funcionario"}},
        {"TDMAtendimentos", "SetSQLAtendimentos", S::Condition, "DspAtendimentos", {},
         {"fRetornaAtend_FCliAnam", "fRetornaAtend_ExFisAnam", "fDemFuncAtend", "fExDemFuncAtend"}},
        {"TDMEX_Avaliacao", {}, S::Condition, {}, {}, {}},
        {"TDMAbsenteismo", {}, S::Condition, {}, {}, {}},
        {"TDMAgendamento", "SetSQLAgendamento", S::Condition, {}, {}, {}},
        {"TDMCaixaRecepcao", {}, S::Condition, {}, {}, {}},
        {"TDMComercial", "SetSQLPedidos", S::Condition, {}, {},
         {"fPesq_Pedidos", "fPesq_LoteFatura", "fPesq_CliCobrancas", "fDet_Cliente", "fPesq_ProdutosCNAE",
          "fEnv_OSEmail", "fFaturarPedidos", "fFaturarNFParciais", "fFaturarContratos", "fAbri_CaixaRecepcao",
          "fPgto_Caixa", "fNFe_UpdateEnvio", "fNFe_Retorno"}},
        {"TDMFinanceiro", "SetSQLFinanceiro", S::Condition, {}, {},
         {"fPesq_Titulos", "fExTitulo", "fProx_Cheque", "fProx_NossoNumero", "fCNAB_ProcRetorno"}},
        {"TDMCli_Parceiros", "SetSQLCli_Parceiros", S::DataSetCondition, {}, {{155, "DspPar_Clientes"}}, {}},
    };
    return list;
}

const ModuleSpec* findModule(const QString& className)
{
    for (const ModuleSpec& m : modules()) {
        if (m.className.compare(className, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

QString textArg(const QList<Value>& params, int i)
{
    if (i >= params.size() || params[i].isNull())
        return QString();
    return params[i].toText();
}

qint64 intArg(const QList<Value>& params, int i)
{
    if (i >= params.size() || params[i].isNull())
        return 0;
    return params[i].toInt();
}

// Puts an integer in place of a :name parameter of a statement (outside
// quotes and comments).
QString bakeParameter(const QString& statement, const QString& name, qint64 value)
{
    const QRegularExpression re(QStringLiteral("(?<![:\\w]):%1(?!\\w)").arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    QString out;
    for (const sql::Piece& p : sql::scan(statement)) {
        QString part = statement.mid(p.begin, p.end - p.begin);
        if (p.kind == sql::Piece::Code)
            part.replace(re, QString::number(value));
        out += part;
    }
    return out;
}

// The provider a SetSQL call points, by the module's table or, when the
// table names none, the module's only provider.
QString targetProvider(Session& s, const ModuleSpec& m, std::optional<int> dataSet)
{
    QString provider = dataSet ? sqlDataSetProvider(m.className, *dataSet) : m.provider;
    if (provider.isEmpty() && !dataSet) {
        const DataModuleDef* def = s.registry().findClass(m.className);
        if (def && def->providers.size() == 1)
            provider = def->providers.first().name;
    }
    if (provider.isEmpty()) {
        throw DatabaseError(dataSet ? QStringLiteral("Provider not exported: conjunto de dados %1 de %2")
                                          .arg(*dataSet).arg(m.className)
                                    : QStringLiteral("Provider not exported: %1").arg(m.className));
    }
    return provider;
}

MethodHandler setSqlHandler(const ModuleSpec& m)
{
    const ModuleSpec module = m;
    return [module](Session& s, const QList<Value>& params) -> QList<Value> {
        std::optional<int> dataSet;
        QString where;
        QString join;
        qint64 empresa = 0;
        qint64 tabPreco = 0;
        switch (module.shape) {
        case SetSqlShape::Condition:
            where = textArg(params, 0);
            break;
        case SetSqlShape::DataSetCondition:
            dataSet = int(intArg(params, 0));
            where = textArg(params, 1);
            break;
        case SetSqlShape::DataSetConditionJoin:
            dataSet = int(intArg(params, 0));
            where = textArg(params, 1);
            join = textArg(params, 2);
            break;
        case SetSqlShape::Produtos: {
            const bool withPriceTable = params.size() >= 4;
            empresa = intArg(params, 0);
            tabPreco = withPriceTable ? intArg(params, 1) : 0;
            dataSet = int(intArg(params, withPriceTable ? 2 : 1));
            where = textArg(params, withPriceTable ? 3 : 2);
            break;
        }
        }
        const QString provider = targetProvider(s, module, dataSet);
        const ProviderDef* def = s.registry().findProvider(module.className, provider);
        if (!def || def->selectFrom.trimmed().isEmpty())
            throw DatabaseError(QStringLiteral("Provider not exported: %1").arg(provider));

        QString statement = def->selectFrom;
        if (module.shape == SetSqlShape::Produtos) {
            statement = bakeParameter(statement, QStringLiteral("ID_Empresa"), empresa);
            statement = bakeParameter(statement, QStringLiteral("ID_TabPreco"), tabPreco);
        }
        if (!join.trimmed().isEmpty())
            statement += u' ' + join.trimmed();
        if (!where.trimmed().isEmpty())
            statement += QStringLiteral(" WHERE ") + where.trimmed();
        setProviderStatement(s, module.className, provider, statement);
        return {Value::boolean(true)};
    };
}

MethodHandler pendingHandler(const QString& className, const QString& method)
{
    return [className, method](Session&, const QList<Value>&) -> QList<Value> {
        throw DatabaseError(QStringLiteral("Método %1.%2 ainda não disponível neste servidor").arg(className, method));
    };
}

} // namespace

QString sqlDataSetProvider(const QString& className, int dataSet)
{
    const ModuleSpec* m = findModule(className);
    if (!m)
        return QString();
    if (m->shape == SetSqlShape::Condition)
        return m->provider;
    for (const auto& [number, provider] : m->dataSets) {
        if (number == dataSet)
            return provider;
    }
    return QString();
}

std::optional<ModuleDataSet> moduleDataSet(int id)
{
    auto in = [id](std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    auto range = [id](int from, int to) { return id >= from && id <= to; };
    if (id == 1)
        return ModuleDataSet{"TDMCNAE", 1};
    if (id == 2)
        return ModuleDataSet{"TDMCID10", 0};
    if (id == 3)
        return ModuleDataSet{"TDMCBO", 0};
    if (in({4, 6, 42, 104, 105, 121}))
        return ModuleDataSet{"TDMProdutos", id};
    if (in({5, 17}))
        return ModuleDataSet{"TDMProdutos", 4};
    if (in({7, 106, 107}))
        return ModuleDataSet{"TDMEPI", id};
    if (in({8, 9, 10, 12, 120, 122, 123, 145, 204}) || range(109, 115) || range(125, 141))
        return ModuleDataSet{"TDMCadastros", id};
    if (id == 13)
        return ModuleDataSet{"TDMCadastros", 12};
    if (id == 11)
        return ModuleDataSet{"TDMEquipamentos", 0};
    if (in({14, 108}))
        return ModuleDataSet{"TDMRiscos", id};
    if (in({15, 16, 24, 124}))
        return ModuleDataSet{"TDMClientes", id};
    if (id == 18)
        return ModuleDataSet{"TDMFornecedores", 18};
    if (id == 19)
        return ModuleDataSet{"TDMParceiros", 0};
    if (in({20, 118}))
        return ModuleDataSet{"TDMBancos", id};
    if (id == 21)
        return ModuleDataSet{"TDMCond_Pgto", 0};
    if (id == 22)
        return ModuleDataSet{"TDMPla_Contas", 22};
    if (id == 40)
        return ModuleDataSet{"TDMProspects", 40};
    if (range(100, 103))
        return ModuleDataSet{"TDMCfg_Anamnese", id};
    if (id == 116)
        return ModuleDataSet{"TDMContatos", 0};
    if (id == 117)
        return ModuleDataSet{"TDMProfissionais", 0};
    if (id == 155)
        return ModuleDataSet{"TDMCli_Parceiros", 155};
    if (in({160, 161}))
        return ModuleDataSet{"TDMFuncionarios", id};
    if (in({162, 201, 202}))
        return ModuleDataSet{"TDMUsuarios", id};
    if (id == 200)
        return ModuleDataSet{"TDMEmpresas", 0};
    return std::nullopt;
}

void registerDataModules(Registry& registry)
{
    for (const ModuleSpec& m : modules()) {
        DataModuleDef def;
        def.className = m.className;
        if (!m.setSqlMethod.isEmpty())
            def.methods.insert(m.setSqlMethod, setSqlHandler(m));
        for (const QString& method : m.pendingMethods)
            def.methods.insert(method, pendingHandler(m.className, method));
        registry.addClass(def);
    }
}

} // namespace vemo::server
