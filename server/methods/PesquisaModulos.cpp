#include "PesquisaModulos.h"

#include "server/core/DbErrors.h"
#include "platform/data/Errors.h"
#include "server/core/ProviderEngine.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include <QList>
#include <QPair>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// A module's search: the condition each of its searches keeps, the prefix of
// its statement's columns, the key that orders rows of the same value, and
// the fields it offers (a field whose column is not the prefix and the
// field's name gives it).
struct PesquisaModulo {
    int modulo;
    const char* condicao;
    const char* prefixo;
    const char* chave;
    QList<QPair<const char*, const char*>> outrasColunas;
};

// The people modules: a Pessoas row per person, whatever its roles.
const char* const kCamposPessoa[] = {"ID_Pessoa", "Nome", "Fantasia", "Nro_Docto", "Cod_Cliente"};

const QList<PesquisaModulo>& pesquisas()
{
    static const QList<PesquisaModulo> lista = {
        {18, "P.Fornecedor = 1", "P.", "ID_Pessoa", {}},
        {19, "P.Parceiro = 1", "P.", "ID_Pessoa", {}},
        {24, "P.Cliente = 1", "P.", "ID_Pessoa", {}},
        {40, "P.Prospect = 1", "P.", "ID_Pessoa", {}},
        {116, "", "P.", "ID_Pessoa", {}},
        {117, "", "P.", "ID_Pessoa", {}},
        {200, "Empresa = 1", "", "ID_Pessoa", {}},
        {201, "P.Usuario > 0", "P.", "ID_Pessoa", {{"Usuario_Login", "CFG.Usuario"}}},
    };
    return lista;
}

const PesquisaModulo* pesquisa(int modulo)
{
    for (const PesquisaModulo& p : pesquisas()) {
        if (p.modulo == modulo)
            return &p;
    }
    return nullptr;
}

// The column of a field the module offers; empty when it offers none.
QString coluna(const PesquisaModulo& p, const QString& campo)
{
    for (const char* c : kCamposPessoa) {
        if (campo.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QLatin1String(p.prefixo) + QLatin1String(c);
    }
    for (const auto& [nome, col] : p.outrasColunas) {
        if (campo.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return QLatin1String(col);
    }
    return QString();
}

bool numerico(const QString& campo)
{
    return campo.compare(QLatin1String("ID_Pessoa"), Qt::CaseInsensitive) == 0
           || campo.compare(QLatin1String("Cod_Cliente"), Qt::CaseInsensitive) == 0;
}

// The typed value as the comparison reads it: without case and accents, and
// for LIKE with its own %, _ and the escape character taken as letters.
const QString kValor = QStringLiteral("vemo_unaccent(lower(:Pesq_Valor))");
const QString kValorLike = QStringLiteral("replace(replace(replace(") + kValor
                           + QStringLiteral(", '!', '!!'), '%', '!%'), '_', '!_')");

Args fSetPesquisa(Session& s, const Args& args)
{
    const int modulo = int(argInt(args, 0));
    if (!pesquisa(modulo))
        return {Value::boolean(false)};
    const auto [className, provider] = s.registry().findModule(modulo);
    if (!provider || provider->selectFrom.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Provider not exported: módulo %1").arg(modulo));
    setProviderStatement(s, className, provider->name,
                         fSQLPesquisaModulo(provider->selectFrom, modulo, argText(args, 1), int(argInt(args, 2))));
    return {Value::boolean(true)};
}

} // namespace

QString fSQLPesquisaModulo(const QString& sSelectFrom, int iModulo, const QString& sCampo, int iTipoPesquisa)
{
    const PesquisaModulo* p = pesquisa(iModulo);
    if (!p)
        return QString();
    const QString col = coluna(*p, sCampo);
    if (col.isEmpty())
        raiseUserMessage(QStringLiteral("O campo \"%1\" não pode ser pesquisado neste módulo.").arg(sCampo));
    QString comparacao;
    switch (iTipoPesquisa) {
    case 0:
        comparacao = QStringLiteral(" LIKE ") + kValorLike + QStringLiteral(" || '%' ESCAPE '!'");
        break;
    case 1:
        comparacao = QStringLiteral(" LIKE '%' || ") + kValorLike + QStringLiteral(" || '%' ESCAPE '!'");
        break;
    case 2:
        comparacao = QStringLiteral(" = ") + kValor;
        break;
    default:
        raiseUserMessage(QStringLiteral("Tipo de pesquisa desconhecido."));
    }
    // Texts in the order of what is compared (case and accents aside),
    // numbers in their own.
    const QString texto = QStringLiteral("vemo_unaccent(lower(CAST(%1 AS text)))").arg(col);
    const QString ordem = QStringLiteral(" ORDER BY %1, %2%3")
                              .arg(numerico(sCampo) ? col : texto, QLatin1String(p->prefixo), QLatin1String(p->chave));
    const QString chave = QLatin1String(p->prefixo) + QLatin1String(p->chave);
    // The keys of the page first, over the module's own tables: an index in
    // the order of the name finds them without reading every person whose
    // name matches; then the page's rows.
    const QString selectFrom = sSelectFrom.trimmed();
    QString chaves = QStringLiteral("SELECT ") + chave + selectFrom.mid(selectFrom.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive))
                     + QStringLiteral(" WHERE ");
    if (*p->condicao)
        chaves += QLatin1String(p->condicao) + QStringLiteral(" AND ");
    chaves += texto + comparacao + ordem + QStringLiteral(" LIMIT :Pesq_Linhas");
    return selectFrom + QStringLiteral(" WHERE ") + chave + QStringLiteral(" IN (") + chaves + u')' + ordem;
}

void registerPesquisaModulos(Registry& registry)
{
    registry.addMethod(QStringLiteral("TServerMethods"), QStringLiteral("fSetPesquisa"), fSetPesquisa);
}

} // namespace vemo::server
