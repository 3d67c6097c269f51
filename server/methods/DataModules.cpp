/*
 * Registers one class per data module and turns each SetSQL call into a SELECT statement stored in
 * the calling session. Registration walks a static table whose rows give the class name, the
 * SetSQL name, its argument layout and the methods that only report themselves unavailable. A call
 * unpacks its arguments by that layout, resolves a provider through the registry, takes the
 * provider's SELECT and FROM text, appends join and condition, and hands the result to
 * setProviderStatement. Calls with the Produtos layout also leave a company and a price table in
 * the session's values, which fSelectFromSessao reads back, so they must be stored before the
 * statement is built.
 */
#include "DataModules.h"

#include "server/core/DbErrors.h"
#include "server/core/ProviderEngine.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/SqlText.h"
#include "server/core/UserRights.h"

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
    // Read in two places: setSqlHandler unpacks arguments by it, and fSelectFromSessao fills in
    // company and price table only for Produtos. A module without a SetSQL method can therefore
    // keep the default, which leaves its statement as registered.
    SetSqlShape shape = SetSqlShape::Condition;
    QStringList pendingMethods;    // methods whose work is not on this server yet
};

// The server data modules and their SetSQL methods. Which provider a dataset
// number reaches is the providers' own word (ProviderDef::modules).
const QList<ModuleSpec>& modules()
{
    using S = SetSqlShape;
    // Built on the first call and never changed afterwards, so the pointers moduleSpec returns
    // into it stay valid.
    static const QList<ModuleSpec> list = {
        {"TDMEmpresas", "SetSQLEmpresas", S::Condition, {}},
        {"TDMCNAE", "SetSQLCNAE", S::DataSetCondition, {}},
        {"TDMVemo_Cfg", {}, S::Condition, {}},
        {"TDMCfg_Anamnese", "SetSQLCfg_Anamnese", S::DataSetCondition, {}},
        {"TDMCID10", "SetSQLCID10", S::Condition, {}},
        {"TDMCBO", "SetSQLCBO", S::Condition, {}},
        {"TDMProdutos", "SetSQLProdutos", S::Produtos, {}},
        {"TDMEPI", "SetSQLEPI", S::DataSetCondition, {}},
        {"TDMCadastros", "SetSQLCadastros", S::DataSetCondition, {}},
        {"TDMEquipamentos", "SetSQLEquipamentos", S::Condition, {}},
        {"TDMRiscos", "SetSQLRiscos", S::DataSetCondition, {}},
        {"TDMFuncoes", "SetSQLFuncoes", S::Condition, {}},
        {"TDMSetores", "SetSQLSetores", S::Condition, {}},
        {"TDMParceiros", "SetSQLParceiros", S::Condition, {}},
        {"TDMFornecedores", "SetSQLFornecedores", S::DataSetCondition, {}},
        {"TDMContatos", "SetSQLContatos", S::Condition, {}},
        {"TDMProfissionais", "SetSQLProfissionais", S::Condition, {}},
        {"TDMBancos", "SetSQLBancos", S::DataSetCondition, {}},
        {"TDMCond_Pgto", "SetSQLCond_Pgto", S::Condition, {}},
        {"TDMPla_Contas", "SetSQLPla_Contas", S::DataSetCondition, {}},
        {"TDMClientes", "SetSQLClientes", S::DataSetConditionJoin,
         {"fImport_MRSetores", "fImport_MRFuncoes",
          "fConvocao", "fRel_Anual", "fIncRiscosGHE"}},
        {"TDMProspects", "SetSQLProspects", S::DataSetCondition, {}},
        {"TDMUsuarios", "SetSQLUsuarios", S::DataSetCondition, {}},
        {"TDMFuncionarios", "SetSQLFuncionarios", S::DataSetConditionJoin, {}},
        {"TDMAtendimentos", "SetSQLAtendimentos", S::Condition,
         {"fRetornaAtend_FCliAnam", "fRetornaAtend_ExFisAnam", "fDemFuncAtend", "fExDemFuncAtend"}},
        {"TDMEX_Avaliacao", {}, S::Condition, {}},
        {"TDMAbsenteismo", {}, S::Condition, {}},
        {"TDMAgendamento", "SetSQLAgendamento", S::Condition, {}},
        {"TDMCaixaRecepcao", {}, S::Condition, {}},
        {"TDMComercial", "SetSQLPedidos", S::Condition, {"fEnv_OSEmail"}},
        {"TDMFinanceiro", "SetSQLFinanceiro", S::Condition, {}},
        {"TDMCli_Parceiros", "SetSQLCli_Parceiros", S::DataSetCondition, {}},
    };
    return list;
}

// An argument missing from the end of the list reads the same as a null one, an empty text. This
// is what lets a caller leave sJoin out: index 2 of a two-argument list gives no join.
QString textArg(const QList<Value>& params, int i)
{
    if (i >= params.size() || params[i].isNull())
        return QString();
    return params[i].toText();
}

// Missing and null both become 0, so an omitted dataset number is looked up as number 0 and does
// not take the path of methods without a number.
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
    // The lookbehind skips a PostgreSQL cast, whose second colon follows another colon, and the
    // lookahead skips longer names: :ID_Empresa does not match inside :ID_EmpresaX. With value 3,
    // "x = :ID_TabPreco" becomes "x = 3".
    const QRegularExpression re(QStringLiteral("(?<![:\\w]):%1(?!\\w)").arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    QString out;
    // The result is rebuilt from the pieces alone, so quoted texts and comments must be copied
    // through unchanged; skipping them would drop them from the statement.
    for (const sql::Piece& p : sql::scan(statement)) {
        QString part = statement.mid(p.begin, p.end - p.begin);
        if (p.kind == sql::Piece::Code)
            part.replace(re, QString::number(value));
        out += part;
    }
    return out;
}

const QString kEmpresa = QStringLiteral("ID_Empresa");
const QString kTabPreco = QStringLiteral("ID_TabPreco");

// Where the session keeps a company or price table a SetSQL call named.
QString chaveContexto(const QString& className, const QString& nome)
{
    // Lower case on both parts makes the key the same however the class name is spelled, matching
    // moduleSpec, which also ignores case. For TDMProdutos the company is under
    // "tdmprodutos.id_empresa".
    return className.toLower() + u'.' + nome.toLower();
}

const ModuleSpec* moduleSpec(const QString& className)
{
    for (const ModuleSpec& m : modules()) {
        if (m.className.compare(className, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

// The provider a SetSQL call points: the one serving the dataset number, or,
// for a method without a number, the class's provider that serves a module
// (else its only provider).
QString targetProvider(Session& s, const ModuleSpec& m, std::optional<int> dataSet)
{
    // The -1 selects the fallback branch of sqlDataSetProvider; a negative number sent by a client
    // ends up there too.
    const QString provider = dataSet ? sqlDataSetProvider(s.registry(), m.className, *dataSet)
                                     : sqlDataSetProvider(s.registry(), m.className, -1);
    if (provider.isEmpty()) {
        throw DatabaseError(fMsgProvedorNaoExportado(
            dataSet ? QStringLiteral("conjunto de dados %1 de %2").arg(*dataSet).arg(m.className) : m.className));
    }
    return provider;
}

// Only the spec is fixed at registration. The provider is looked up in the session's registry on
// every call, so it need not exist yet when the handler is made.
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
            // The argument count decides the layout. Three arguments (5, 4, "c") mean company 5,
            // dataset 4 and condition "c", with price table 0; four arguments (5, 2, 4, "c") put
            // price table 2 in between and shift the rest by one.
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
            throw DatabaseError(fMsgProvedorNaoExportado(provider));

        if (module.shape == SetSqlShape::Produtos) {
            // Comes before the inserts, so a company refused here by an exception does not replace
            // the one the session already holds.
            checkCompanyAccess(s, {empresa});
            // Kept for the searches the server builds over the module later.
            s.values().insert(chaveContexto(module.className, kEmpresa), empresa);
            s.values().insert(chaveContexto(module.className, kTabPreco), tabPreco);
        }
        // For the Produtos layout this reads back the two values just stored; calling it earlier
        // would build the statement with the previous company and price table.
        QString statement = fSelectFromSessao(s, module.className, *def);
        // The join has to go in before WHERE, since it extends the FROM clause. The WHERE is added
        // here, so the condition comes without the keyword, and a blank one leaves the statement
        // unfiltered.
        if (!join.trimmed().isEmpty())
            statement += u' ' + join.trimmed();
        if (!where.trimmed().isEmpty())
            statement += QStringLiteral(" WHERE ") + where.trimmed();
        // Client marks a statement containing text sent by the caller; fSetPesquisa passes Server
        // for the ones it composes itself.
        setProviderStatement(s, module.className, provider, statement, StatementOrigin::Client);
        return {Value::boolean(true)};
    };
}

// Keeps the method registered under its class, so a call ends in an error that names both class
// and method.
MethodHandler pendingHandler(const QString& className, const QString& method)
{
    return [className, method](Session&, const QList<Value>&) -> QList<Value> {
        throw DatabaseError(QStringLiteral("Método %1.%2 ainda não disponível neste servidor").arg(className, method));
    };
}

} // namespace

QString fSelectFromSessao(Session& s, const QString& className, const ProviderDef& def)
{
    const ModuleSpec* module = moduleSpec(className);
    if (!module || module->shape != SetSqlShape::Produtos)
        return def.selectFrom;
    // A key not stored yet converts to 0, which gives company 0 here and price table 1 below.
    const qint64 empresa = s.values().value(chaveContexto(className, kEmpresa)).toLongLong();
    const qint64 tabPreco = s.values().value(chaveContexto(className, kTabPreco)).toLongLong();
    // No price table, or one that is not a table's number: the first table.
    const QString comEmpresa = bakeParameter(def.selectFrom, kEmpresa, empresa);
    // Zero and negative numbers both become 1: a three-argument call stores 0 and reads table 1,
    // while a stored 3 stays 3.
    return bakeParameter(comEmpresa, kTabPreco, tabPreco > 0 ? tabPreco : 1);
}

QString sqlDataSetProvider(const Registry& registry, const QString& className, int dataSet)
{
    if (dataSet >= 0) {
        const ProviderDef* p = registry.findModuleProvider(className, dataSet);
        return p ? p->name : QString();
    }
    const DataModuleDef* def = registry.findClass(className);
    if (!def)
        return QString();
    // The first provider with module numbers wins, so registration order matters when a class has
    // several. Without one, a lone provider is unambiguous; with none or several the name stays
    // empty and targetProvider raises the error.
    for (const ProviderDef& p : def->providers) {
        if (!p.modules.isEmpty())
            return p.name;
    }
    return def->providers.size() == 1 ? def->providers.first().name : QString();
}

void registerDataModules(Registry& registry)
{
    for (const ModuleSpec& m : modules()) {
        DataModuleDef def;
        def.className = m.className;
        // A module without a SetSQL method is still added as a class, with no such handler.
        if (!m.setSqlMethod.isEmpty())
            def.methods.insert(m.setSqlMethod, setSqlHandler(m));
        for (const QString& method : m.pendingMethods)
            def.methods.insert(method, pendingHandler(m.className, method));
        registry.addClass(def);
    }
}

} // namespace vemo::server
