/*
 * Serves price tables and their product lists to the client, and fills a list in bulk. Each entry
 * of kAbas becomes a provider over Tab_PrecosProd, limited to its own kinds of product, and its
 * row hook repeats that limit on insertion. Tables 1 to 3 are protected by both row hooks through
 * tabelaFixa. The bulk method bypasses those hooks by writing with one SQL statement, so it makes
 * its own checks of rights, company, list and table first.
 */
#include "TabPrecos.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

constexpr int kModuloTabPrecos = 42;

// A fixed table of the installation: 1 the base table, 2 and 3 reserved.
bool tabelaFixa(const QVariant& tabela)
{
    const int id = tabela.toInt();
    return id >= 1 && id <= 3;
}

// The kinds of product of each list of a table: what its search offers and
// what "Todos »" adds.
struct AbaPrecos {
    const char* provedor;
    const char* tipos;     // the kinds a row of the list may have
    const char* condicao;  // the products "Todos »" adds (alias P)
};

// The position here is the list number that fIncTodosTab_Precos receives (0, 1 or 2), so
// reordering the entries changes which products a caller adds. Keep tipos and condicao in step:
// one filters and validates rows, the other selects products in bulk.
const AbaPrecos kAbas[] = {
    {"DspTab_PrecosProdEx", "0", "P.Tipo_Produto = 0 AND P.ID_Produto > 1"},
    {"DspTab_PrecosProdServ", "2,3", "P.Tipo_Produto IN (2, 3)"},
    {"DspTab_PrecosProdVac", "1", "P.Tipo_Produto = 1"},
};

// Deletion is refused for every table, so the code below sees only rows being inserted or changed.
void regrasTabela(Session&, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Deleted)
        raiseUserMessage(QStringLiteral("Exclusão não permitida. Voce deve desativar o cadastro."));
    if (row.state == RowState::Inserted) {
        const int id = l.chave("ID_TabPreco").toInt();
        // A key that does not convert to a number becomes 0 and is refused here too. Number 1
        // passes, so the base table itself can be inserted.
        if (id == 2 || id == 3 || id < 1)
            raiseUserMessage(QStringLiteral("O número %1 não pode ser dado a uma nova tabela de preços.").arg(id));
        return;
    }
    if (!tabelaFixa(l.chave("ID_TabPreco")))
        return;
    // Only these four columns are locked on tables 1 to 3; a change to another column passes this
    // hook.
    for (const char* c : {"Descricao", "Obs", "Dta_Validade", "Status"}) {
        if (l.tem(c) && l.alterado(c))
            raiseUserMessage(QStringLiteral("As tabelas de preços 1 a 3 são fixas: a descrição, a observação, a "
                                            "validade e a situação delas não podem ser alteradas."));
    }
}

BeforeUpdateRow regrasPrecos(const AbaPrecos& aba)
{
    // The returned hook keeps its own copy of the kinds, so it does not depend on the aba
    // reference after this function returns.
    const QString tipos = QString::fromLatin1(aba.tipos);
    return [tipos](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        const LinhaDelta l(delta, row);
        checkCompanyAccess(s, {l.chave("ID_Empresa").toLongLong()});
        if (row.state == RowState::Deleted && tabelaFixa(l.chave("ID_TabPreco")))
            raiseUserMessage(QStringLiteral("Os produtos das tabelas de preços 1 a 3 não podem ser removidos."));
        if (row.state != RowState::Inserted)
            return;
        // The kinds travel as one bound text: "2,3" becomes the array {2,3}. An unknown product
        // and one of another kind both give no row, and so the same refusal.
        const PgResult r = pgExec(s.database(DbRole::Client),
                                  QStringLiteral("SELECT Descricao FROM Produtos WHERE ID_Produto = $1"
                                                 " AND Tipo_Produto = ANY (string_to_array($2, ',')::smallint[])"),
                                  {l.chave("ID_Produto"), tipos});
        if (r.rowCount() == 0)
            raiseUserMessage(QStringLiteral("O produto %1 não pertence a esta lista da tabela de preços.")
                                 .arg(l.chave("ID_Produto").toInt()));
    };
}

ProviderDef precos(const AbaPrecos& aba)
{
    ProviderDef p = detailProvider(
        QString::fromLatin1(aba.provedor), QStringLiteral("Tab_PrecosProd"),
        QStringLiteral("SELECT TPP.ID_Empresa, TPP.ID_TabPreco, TPP.ID_Produto, P.Descricao AS Dsc_Produto,"
                       " TPP.Vlr_Venda, TPP.Pct_Comissao, TPP.Status, TPP.ID_Usu_Cad, TPP.Dta_Cad, TPP.Hora_Cad"
                       " FROM Tab_PrecosProd TPP INNER JOIN Produtos P ON P.ID_Produto = TPP.ID_Produto"
                       " WHERE TPP.ID_Empresa = :ID_Empresa AND TPP.ID_TabPreco = :ID_TabPreco"
                       " AND P.Tipo_Produto IN (%1) ORDER BY P.Descricao, TPP.ID_Produto")
            .arg(QString::fromLatin1(aba.tipos)),
        {QStringLiteral("ID_Empresa"), QStringLiteral("ID_TabPreco"), QStringLiteral("ID_Produto")},
        kModuloTabPrecos);
    // The description comes from the join with Produtos and is not a column of Tab_PrecosProd, so
    // it must stay out of the writes.
    p.readOnlyFields = {QStringLiteral("Dsc_Produto")};
    p.beforeUpdateRow = regrasPrecos(aba);
    return p;
}

Args fIncTodosTab_Precos(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloTabPrecos}, {opAlterar});
    const qint64 empresa = argInt(args, 0);
    const qint64 tabela = argInt(args, 1);
    const qint64 aba = argInt(args, 2);
    checkCompanyAccess(s, {empresa});
    // Must come before kAbas is indexed below, since the number comes from the caller.
    if (aba < 0 || aba >= qint64(std::size(kAbas)))
        raiseUserMessage(QStringLiteral("Lista de produtos desconhecida: %1.").arg(aba));
    QSqlDatabase& db = s.database(DbRole::Client);
    if (pgExec(db, QStringLiteral("SELECT 1 FROM Tab_Precos WHERE ID_TabPreco = $1"), {tabela}).rowCount() == 0)
        raiseUserMessage(QStringLiteral("A tabela de preços %1 não foi encontrada. Feche a tela e abra a tabela "
                                        "novamente.")
                             .arg(tabela));
    // Prices are copied from table 1: a product at 80.00 there enters table 5 at 80.00, and one
    // without a row there enters with a null price. Only products with Status 0 are taken. NOT
    // EXISTS leaves existing rows and their prices untouched, so repeating the call adds nothing
    // and returns 0.
    const PgResult r = pgExec(
        db,
        QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda, Status, ID_Usu_Cad,"
                       " Dta_Cad, Hora_Cad)"
                       " SELECT $1, $2, P.ID_Produto, TPP.Vlr_Venda, 0, $3, CURRENT_DATE, LOCALTIME(0)"
                       " FROM Produtos P LEFT JOIN Tab_PrecosProd TPP ON TPP.ID_Empresa = $1 AND TPP.ID_TabPreco = 1"
                       " AND TPP.ID_Produto = P.ID_Produto"
                       " WHERE %1 AND P.Status = 0 AND NOT EXISTS (SELECT 1 FROM Tab_PrecosProd T"
                       " WHERE T.ID_Empresa = $1 AND T.ID_TabPreco = $2 AND T.ID_Produto = P.ID_Produto)")
            .arg(QString::fromLatin1(kAbas[aba].condicao)),
        {empresa, tabela, s.user().id});
    return {Value::int32(int(r.affectedRows()))};
}

} // namespace

void registerTabPrecos(Registry& registry)
{
    const QString produtos = QStringLiteral("TDMProdutos");
    ProviderDef tabelas = tableProvider(QStringLiteral("DspTab_Precos"), QStringLiteral("Tab_Precos"),
                                        QStringLiteral("ID_TabPreco"), {kModuloTabPrecos});
    tabelas.uniqueFields = {QStringLiteral("Descricao")};
    tabelas.beforeUpdateRow = regrasTabela;
    registry.addProvider(produtos, tabelas);
    for (const AbaPrecos& aba : kAbas)
        registry.addProvider(produtos, precos(aba));
    registry.addMethod(produtos, QStringLiteral("fIncTodosTab_Precos"), fIncTodosTab_Precos);
}

} // namespace vemo::server
