#include "OS.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "core/rules/UOS.h"
#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

const QString kComercial = QStringLiteral("TDMComercial");
constexpr int kMenuComercial = 3;
constexpr int kModuloOS = 309;

const QString kAlteradoPorOutro = QStringLiteral(
    "O registro foi alterado ou excluído por outro usuário. Feche e abra o cadastro novamente.");

struct OrdemServico {
    bool existe = false;
    int status = 0;
    int cliente = 0;
};

// The stored service order, read under its row's lock (bTrava: a
// connection of the server's role, which may take it).
OrdemServico leOS(QSqlDatabase& db, const QVariant& empresa, const QVariant& numero, bool bTrava = true)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT Status, ID_Cliente FROM OS WHERE ID_Empresa = $1 AND ID_OS = $2")
                                  + (bTrava ? QStringLiteral(" FOR UPDATE") : QString()),
                              {empresa, numero});
    OrdemServico os;
    if (r.rowCount() == 0)
        return os;
    os.existe = true;
    os.status = r.value(0, 0).toInt();
    os.cliente = r.value(0, 1).toInt();
    return os;
}

void regraLocal(QSqlDatabase& db, const LinhaDelta& l)
{
    const QVariant local = l.valor("ID_Local");
    if (local.isNull() || !local.isValid())
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento do local da prestação do serviço."));
    if (local.toInt() == 0)
        return;
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT 1 FROM Cli_Lotacoes WHERE ID_Lotacao = $1 AND ID_Cliente = $2"
                                             " AND Tipo_Lotacao = 1"),
                              {local, l.valor("ID_Cliente")});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O local da prestação do serviço não é um local deste cliente."));
}

// The conclusion checks on the items as stored, in the grid's order.
void validaConclusao(QSqlDatabase& db, const LinhaDelta& l, const QVariant& empresa, const QVariant& numero)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT P.Descricao, OI.Dta_Realizacao FROM OS_Itens OI"
                                             " JOIN Produtos P ON P.ID_Produto = OI.ID_Produto"
                                             " WHERE OI.ID_Empresa = $1 AND OI.ID_OS = $2 ORDER BY OI.ID_Item"),
                              {empresa, numero});
    QList<ItemConclusaoOS> itens;
    for (int i = 0; i < r.rowCount(); ++i)
        itens.append({r.text(i, 0), r.isNull(i, 1) ? QDate() : r.value(i, 1).toDate()});
    auto data = [&](const char* campo) {
        const QVariant v = l.valor(campo);
        return v.isNull() || !v.isValid() ? QDate() : v.toDate();
    };
    const QString erro = fValidaConclusaoOS(data("Dta_Conclusao"), data("Dta_Entrega"), itens);
    if (!erro.isEmpty())
        raiseUserMessage(erro);
}

void regrasOS(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    QSqlDatabase& db = s.database(DbRole::Server);
    const LinhaDelta l(delta, row);
    const QVariant empresa = l.chave("ID_Empresa");
    const QVariant numero = l.chave("ID_OS");
    if (row.state == RowState::Inserted) {
        const PgResult n = pgExec(db,
                                  QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = $1 AND Campo = 'ID_OS'"),
                                  {empresa});
        if (numero.toInt() < 1 || n.rowCount() == 0 || numero.toInt() > n.value(0, 0).toInt())
            raiseUserMessage(QStringLiteral("O número da ordem de serviço deve ser obtido do servidor."));
        regraLocal(db, l);
        if (l.inteiro("Status") == osConcluido)
            validaConclusao(db, l, empresa, numero);
        return;
    }
    const OrdemServico os = leOS(db, empresa, numero);
    if (!os.existe)
        raiseUserMessage(kAlteradoPorOutro);
    if (row.state == RowState::Deleted) {
        if (os.status == osConcluido)
            raiseUserMessage(QStringLiteral("Uma ordem de serviço concluída não pode ser excluída."));
        return;
    }
    if (os.status == osConcluido)
        raiseUserMessage(QStringLiteral("Esta ordem de serviço está concluída e não pode ser alterada."));
    if (l.inteiro("ID_Cliente") != os.cliente)
        raiseUserMessage(QStringLiteral("O cliente de uma ordem de serviço não pode ser alterado."));
    regraLocal(db, l);
    if (l.inteiro("Status") == osConcluido) {
        validaConclusao(db, l, empresa, numero);
        const int i = delta.fieldIndex(QStringLiteral("Concluido"));
        if (i >= 0)
            row.newValues[i] = 100.0;
    }
}

// An item or an observation: its order exists; an item (bItem, written by
// the server's role under the order's lock) also needs the order still open.
OrdemServico regraOrdem(QSqlDatabase& db, const LinhaDelta& l, bool bItem)
{
    const OrdemServico os = leOS(db, l.chave("ID_Empresa"), l.chave("ID_OS"), bItem);
    if (!os.existe)
        raiseUserMessage(QStringLiteral("Grave a ordem de serviço antes de incluir os seus itens."));
    if (bItem && os.status == osConcluido)
        raiseUserMessage(QStringLiteral("Os itens de uma ordem de serviço concluída não podem ser alterados."));
    return os;
}

// An item taken from an order performs at most what the order item still
// has: its quantity less that of the service-order items not cancelled that
// took it before (this row's stored one aside). The order item's row is
// locked, so that two service orders taking it at once count each other.
void regraQuantidadePedido(QSqlDatabase& db, const LinhaDelta& l, const DeltaRow& row, const QVariant& empresa)
{
    const PgResult r = pgExec(
        db,
        QStringLiteral("SELECT PI.Qtde - COALESCE((SELECT SUM(OI.Qtde) FROM OS_Itens OI WHERE OI.ID_Empresa = PI.ID_Empresa"
                       " AND OI.ID_Pedido = PI.ID_Pedido AND OI.ID_ItemPedido = PI.ID_Item AND OI.Status <> 3"
                       " AND NOT (OI.ID_OS = $4 AND OI.ID_Item = $5)), 0), P.Descricao"
                       " FROM Ped_Itens PI JOIN Produtos P ON P.ID_Produto = PI.ID_Produto"
                       " WHERE PI.ID_Empresa = $1 AND PI.ID_Pedido = $2 AND PI.ID_Item = $3 FOR UPDATE OF PI"),
        {empresa, l.valor("ID_Pedido"), l.valor("ID_ItemPedido"), l.chave("ID_OS"),
         row.state == RowState::Inserted ? QVariant(-1) : l.chave("ID_Item")});
    if (r.rowCount() == 0)
        return;
    const int resta = r.value(0, 0).toInt();
    const int qtde = l.inteiro("Qtde");
    if (qtde < 1)
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da quantidade."));
    if (qtde > qMax(resta, 0))
        raiseUserMessage(resta > 0 ? QStringLiteral("O pedido %1 tem só %2 de \"%3\" a realizar em ordem de serviço. "
                                                    "Informe uma quantidade até %2.")
                                         .arg(l.inteiro("ID_Pedido"))
                                         .arg(resta)
                                         .arg(r.text(0, 1))
                                   : QStringLiteral("Todo o \"%1\" do pedido %2 já está em ordem de serviço.")
                                         .arg(r.text(0, 1))
                                         .arg(l.inteiro("ID_Pedido")));
}

void regrasItem(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    QSqlDatabase& db = s.database(DbRole::Server);
    const LinhaDelta l(delta, row);
    const OrdemServico os = regraOrdem(db, l, true);
    if (row.state == RowState::Deleted)
        return;
    const QVariant empresa = l.chave("ID_Empresa");
    if (l.inteiro("Orig_Registro", 1) == 0
        && (row.state == RowState::Inserted || l.alterado("ID_Pedido") || l.alterado("ID_ItemPedido")
            || l.alterado("ID_Produto"))) {
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT 1 FROM Pedidos PE JOIN Ped_Itens PI ON PI.ID_Empresa = PE.ID_Empresa"
                                                 " AND PI.ID_Pedido = PE.ID_Pedido"
                                                 " WHERE PE.ID_Empresa = $1 AND PE.ID_Pedido = $2 AND PI.ID_Item = $3"
                                                 " AND PI.ID_Produto = $4 AND PE.ID_Cliente = $5 AND PE.Status > 0"
                                                 " AND PE.Situacao = 0"),
                                  {empresa, l.valor("ID_Pedido"), l.valor("ID_ItemPedido"), l.valor("ID_Produto"),
                                   os.cliente});
        if (r.rowCount() == 0)
            raiseUserMessage(QStringLiteral("O item não corresponde a um item de pedido aprovado deste cliente."));
    }
    // What a cancelled item gives back is taken again when it is no longer
    // cancelled.
    if (l.inteiro("Orig_Registro", 1) == 0 && l.inteiro("Status") != 3
        && (row.state == RowState::Inserted || l.alterado("ID_Pedido") || l.alterado("ID_ItemPedido")
            || l.alterado("Qtde") || l.alterado("Status")))
        regraQuantidadePedido(db, l, row, empresa);
    if (row.state == RowState::Inserted) {
        const int iItem = delta.fieldIndex(QStringLiteral("ID_Item"));
        if (iItem < 0)
            raiseUserMessage(QStringLiteral("O item da ordem de serviço não informa o campo ID_Item."));
        // Under the order's lock: one numbering per order.
        const PgResult n = pgExec(db,
                                  QStringLiteral("SELECT COALESCE(MAX(ID_Item), 0) + 1 FROM OS_Itens"
                                                 " WHERE ID_Empresa = $1 AND ID_OS = $2"),
                                  {empresa, l.chave("ID_OS")});
        row.newValues[iItem] = n.value(0, 0).toInt();
    }
}

void regrasObs(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    regraOrdem(s.database(DbRole::Client), LinhaDelta(delta, row), false);
}

ProviderDef detalhe(const QString& nome, const QString& tabela, const QString& sql, BeforeUpdateRow regras,
                    DbRole papel)
{
    ProviderDef p;
    p.name = nome;
    p.rightsModules = {kModuloOS};
    // Items and observations change under the order's edit right.
    p.applyOperation = opAlterar;
    p.statement = sql;
    p.updateTable = tabela;
    p.allowCommandText = false;
    p.applyRole = papel;
    p.beforeUpdateRow = std::move(regras);
    return p;
}

} // namespace

QByteArray fServicosSemOS(Session& s, const Params& filtro)
{
    checkRight(s, kMenuComercial, kModuloOS, opConsultar);
    const QVariant empresa = fValorFiltro(filtro, "ID_Empresa");
    const QVariant cliente = fValorFiltro(filtro, "ID_Cliente");
    if (!empresa.isValid() || !cliente.isValid())
        raiseUserMessage(QStringLiteral("A empresa e o cliente da pesquisa devem ser informados."));
    checkCompanyAccess(s, {empresa.toLongLong()});
    // An order item is offered while the quantity of its service-order items
    // that are not cancelled is below its own, with what remains as its
    // quantity.
    return pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT CAST(P.Descricao AS varchar(100)) AS Dsc_Produto, PI.ID_Produto, PI.ID_Pedido,"
                       " CAST(PI.Qtde - U.Usado AS smallint) AS Qtde, PI.ID_Item"
                       " FROM Pedidos PE"
                       " JOIN Ped_Itens PI ON PI.ID_Empresa = PE.ID_Empresa AND PI.ID_Pedido = PE.ID_Pedido"
                       " JOIN Produtos P ON P.ID_Produto = PI.ID_Produto"
                       " CROSS JOIN LATERAL (SELECT COALESCE(SUM(OI.Qtde), 0) AS Usado FROM OS_Itens OI"
                       " WHERE OI.ID_Empresa = PI.ID_Empresa AND OI.ID_Pedido = PI.ID_Pedido"
                       " AND OI.ID_ItemPedido = PI.ID_Item AND OI.Status <> 3) U"
                       " WHERE PE.ID_Empresa = $1 AND PE.ID_Cliente = $2 AND PE.Tipo_Pedido IN (0, 2, 3)"
                       " AND PE.Situacao = 0 AND PE.Status > 0 AND PI.Tipo_Item < 2 AND P.Tipo_Produto IN (2, 3)"
                       " AND U.Usado < PI.Qtde"
                       " ORDER BY Dsc_Produto, PI.ID_Pedido, PI.ID_Item"),
        {QVariant(empresa.toInt()), QVariant(cliente.toInt())});
}

void registerOS(Registry& registry)
{
    ProviderDef os;
    os.name = QStringLiteral("DspOS");
    os.modules = {kModuloOS};
    os.statement = QStringLiteral("SELECT OS.*, CAST(R.Nome AS varchar(100)) AS Nome_Responsavel FROM OS"
                                  " LEFT JOIN Pessoas R ON R.ID_Pessoa = OS.ID_Responsavel"
                                  " WHERE OS.ID_Empresa = :ID_Empresa AND OS.ID_Cliente = :ID_Cliente"
                                  " ORDER BY OS.ID_OS");
    os.updateTable = QStringLiteral("OS");
    os.readOnlyFields = {QStringLiteral("Nome_Responsavel")};
    os.allowCommandText = false;
    os.applyRole = DbRole::Server;
    os.beforeUpdateRow = regrasOS;

    DataModuleDef def;
    def.className = kComercial;
    ProviderDef itens = detalhe(QStringLiteral("DspOS_Itens"), QStringLiteral("OS_Itens"),
                                QStringLiteral("SELECT OI.ID_Empresa, OI.ID_OS, OI.ID_Item, OI.ID_Produto,"
                                               " CAST(P.Descricao AS varchar(100)) AS DscProduto, OI.ID_Pedido,"
                                               " OI.ID_ItemPedido, OI.Qtde, OI.Dta_Realizacao, OI.Dta_Validade,"
                                               " OI.Renova, OI.Orig_Registro, OI.Status"
                                               " FROM OS_Itens OI JOIN Produtos P ON P.ID_Produto = OI.ID_Produto"
                                               " WHERE OI.ID_Empresa = :ID_Empresa AND OI.ID_OS = :ID_OS"
                                               " ORDER BY OI.ID_Item"),
                                regrasItem, DbRole::Server);
    itens.keyFields = {QStringLiteral("ID_Empresa"), QStringLiteral("ID_OS"), QStringLiteral("ID_Item")};
    itens.readOnlyFields = {QStringLiteral("DscProduto")};
    def.providers = {
        os,
        detalhe(QStringLiteral("DspOS_Obs"), QStringLiteral("OS_Obs"),
                QStringLiteral("SELECT * FROM OS_Obs WHERE ID_Empresa = :ID_Empresa AND ID_OS = :ID_OS"), regrasObs,
                DbRole::Client),
        itens,
        detalhe(QStringLiteral("DspOS_ItensObs"), QStringLiteral("OS_ItensObs"),
                QStringLiteral("SELECT * FROM OS_ItensObs WHERE ID_Empresa = :ID_Empresa AND ID_OS = :ID_OS"
                               " AND ID_Item = :ID_Item"),
                regrasObs, DbRole::Client),
    };
    registry.addClass(def);
}

} // namespace vemo::server
