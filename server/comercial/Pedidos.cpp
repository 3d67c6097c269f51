#include "Pedidos.h"

#include "EmailDocumentos.h"

#include "server/comercial/ComandoDecimal.h"
#include "server/comercial/RegrasFaturamento.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "core/rules/UNotaFiscal.h"
#include "core/rules/UPedidos.h"
#include "platform/data/Currency.h"
#include "platform/data/Direitos.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>
#include <tuple>

namespace vemo::server {

namespace {

const QString kComercial = QStringLiteral("TDMComercial");
constexpr int kMenuComercial = 3;
constexpr int kModuloOrcamentos = 307;
constexpr int kModuloPedidos = 308;
constexpr int kRecursoAprovarCancelar = 1;

// The stored quote or order, read under its row's lock.
struct Pedido {
    bool existe = false;
    int status = 0;
    int situacao = 0;
    int tipoFatura = 0;
    int tipoPedido = 0;
    int origRegistro = 0;
    int cliente = 0;
    QVariant vendedor;
    double totalCalc = 0;
};

Pedido lePedido(QSqlDatabase& db, const QVariant& empresa, const QVariant& pedido)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT Status, Situacao, Tipo_Fatura, Tipo_Pedido, Orig_Registro, ID_Cliente,"
                                             " ID_Vendedor, Vlr_TotalCalc FROM Pedidos"
                                             " WHERE ID_Empresa = $1 AND ID_Pedido = $2 FOR UPDATE"),
                              {empresa, pedido});
    Pedido p;
    if (r.rowCount() == 0)
        return p;
    p.existe = true;
    p.status = r.value(0, 0).toInt();
    p.situacao = r.value(0, 1).toInt();
    p.tipoFatura = r.value(0, 2).toInt();
    p.tipoPedido = r.value(0, 3).toInt();
    p.origRegistro = r.value(0, 4).toInt();
    p.cliente = r.value(0, 5).toInt();
    p.vendedor = r.isNull(0, 6) ? QVariant() : r.value(0, 6);
    p.totalCalc = decimal(r.value(0, 7));
    return p;
}


// The billing (ID_Fatura) of an order and the server's date; no billing: 0.
std::pair<int, QDate> faturaDoPedido(QSqlDatabase& db, const QVariant& empresa, const QVariant& pedido)
{
    const PgResult f = pgExec(db, QStringLiteral("SELECT ID_Fatura, CURRENT_DATE FROM Pedidos WHERE ID_Empresa = $1"
                                                 " AND ID_Pedido = $2"),
                              {empresa, pedido});
    if (f.rowCount() == 0)
        return {0, QDate()};
    return {f.isNull(0, 0) ? 0 : f.value(0, 0).toInt(), f.value(0, 1).toDate()};
}

// A billing cancelled with its order is refused while one of its titles has a
// settled instalment: the money received is reversed first.
void recusaCobrancaBaixada(QSqlDatabase& db, const QVariant& empresa, int fatura)
{
    const QStringList baixadas = fParcelasBaixadasDaFatura(db, empresa.toLongLong(), fatura);
    if (!baixadas.isEmpty())
        raiseUserMessage(QStringLiteral("A cobrança deste pedido tem título já baixado (%1). Estorne a baixa e cancele o "
                                        "pedido de novo.")
                             .arg(baixadas.join(QStringLiteral(", "))));
}

// The open invoices of nfs (ID_NF, Cod_NF, Status, Dta_Emissao, locked) are
// cancelled today by the user; one issued as an NF-e in an earlier month can
// no longer be cancelled and refuses the order's cancellation.
void cancelaNotasDoPedido(Session& s, QSqlDatabase& db, const PgResult& nfs, const QDate& hoje, const QString& sDeQue)
{
    for (int i = 0; i < nfs.rowCount(); ++i) {
        if (!rules::fPodeCancelarNF(0, nfs.value(i, 2).toInt(), nfs.value(i, 3).toDate(), hoje))
            raiseUserMessage(QStringLiteral("A nota fiscal %1 %2 foi emitida como NF-e em outro mês e não pode mais ser "
                                            "cancelada: o pedido não foi cancelado.")
                                 .arg(nfs.value(i, 1).toInt())
                                 .arg(sDeQue));
        pgExec(db,
               QStringLiteral("UPDATE NF SET Situacao = 1, Dta_Canc = $2, ID_Usu_Canc = $3 WHERE ID_NF = $1"),
               {nfs.value(i, 0), hoje, s.user().id});
    }
}

// What an order's billing left to collect is undone: refused while a title
// of the billing is settled; the invoices (of the whole billing, or only of
// the order's instalments) cancelled, one issued as an NF-e in an earlier
// month refusing it; the billing's open titles cancelled (pDesfazFaturamento).
// The billing and the date; a billing of 0 when the order has none.
std::pair<int, QDate> desfazCobrancaDoPedido(Session& s, QSqlDatabase& db, const QVariant& empresa,
                                             const QVariant& pedido, bool bNotasDaCobranca)
{
    const auto [fatura, hoje] = faturaDoPedido(db, empresa, pedido);
    if (fatura == 0)
        return {0, hoje};
    recusaCobrancaBaixada(db, empresa, fatura);
    const PgResult nfs =
        bNotasDaCobranca
            ? pgExec(db,
                     QStringLiteral("SELECT ID_NF, Cod_NF, Status, Dta_Emissao FROM NF WHERE ID_Empresa = $1"
                                    " AND ID_Fatura = $2 AND Situacao = 0 ORDER BY ID_NF FOR UPDATE"),
                     {empresa, fatura})
            : pgExec(db,
                     QStringLiteral("SELECT NF.ID_NF, NF.Cod_NF, NF.Status, NF.Dta_Emissao FROM NF"
                                    " INNER JOIN Ped_Fatura PF ON PF.ID_NF = NF.ID_NF AND PF.ID_Pedido = $2"
                                    " AND PF.Parcela IS NOT NULL"
                                    " WHERE NF.ID_Empresa = $1 AND NF.Situacao = 0 ORDER BY NF.ID_NF FOR UPDATE OF NF"),
                     {empresa, pedido});
    cancelaNotasDoPedido(s, db, nfs, hoje,
                         bNotasDaCobranca ? QStringLiteral("desta cobrança") : QStringLiteral("deste pedido"));
    pDesfazFaturamento(db, empresa.toLongLong(), fatura, hoje, s.user().id);
    return {fatura, hoje};
}

// The cancellation of an order a contract billing generated: in the same
// transaction, the billing's invoices are cancelled, its open titles with
// them (the period and what it charged freed), and the billing's other
// orders (not the orders linked to the contract) are cancelled with the same
// reason. Refused while a title of the billing is settled, or its invoice was
// issued as an NF-e in an earlier month.
void cancelaCobranca(Session& s, QSqlDatabase& db, const QVariant& empresa, const QVariant& pedido,
                     const QVariant& motivo)
{
    const auto [fatura, hoje] = desfazCobrancaDoPedido(s, db, empresa, pedido, true);
    if (fatura == 0)
        return;
    pgExec(db,
           QStringLiteral("UPDATE Pedidos SET Situacao = 1, ID_MotCancPed = $4, Dta_Canc = $5, ID_Usu_Canc = $6"
                          " WHERE ID_Empresa = $1 AND ID_Fatura = $2 AND ID_Pedido <> $3 AND Tipo_Pedido <> 3"
                          " AND Situacao = 0"),
           {empresa, fatura, pedido, motivo, hoje, s.user().id});
}

} // namespace

// An order already billed that may still be cancelled (invoiced as a
// receipt, or in invoicing per instalment) leaves nothing to collect: its
// title's open instalments and its instalments' invoices go.
void pCancelaFaturamentoPedido(Session& s, QSqlDatabase& db, const QVariant& empresa, const QVariant& pedido)
{
    desfazCobrancaDoPedido(s, db, empresa, pedido, false);
}

namespace {

// A quote or order of another seller is changed only by a supervisor or by
// the company's commercial manager; a row without seller by anyone.
void regraVendedor(Session& s, QSqlDatabase& db, const QVariant& empresa, const QVariant& vendedor)
{
    if (!s.registry().userLoginRequired() || vendedor.isNull() || !vendedor.isValid())
        return;
    const SessionUser& u = s.user();
    const PgResult r = pgExec(db, QStringLiteral("SELECT COALESCE(ID_GerenteCml, 0) FROM Emp_Cfg WHERE ID_Empresa = $1"),
                              {empresa});
    const int gerente = r.rowCount() > 0 ? r.value(0, 0).toInt() : 0;
    if (fOutroVendedor(vendedor.toInt(), u.id, u.kind, gerente))
        raiseUserMessage(QStringLiteral("Este orçamento pertence a outro vendedor. Somente o supervisor ou o gerente "
                                        "comercial podem alterá-lo."));
}

// What no change of a client may do to the stored row.
void regraSituacao(const Pedido& p)
{
    if (!fPedidoFechado(p.situacao, p.status, p.tipoFatura))
        return;
    if (p.situacao == 1)
        raiseUserMessage(QStringLiteral("Este pedido está cancelado e não pode ser alterado."));
    raiseUserMessage(QStringLiteral("Este pedido já foi faturado e não pode ser alterado."));
}

// The order checks of an order's save and of the approval; the site must be
// the party itself (0) or one of its sites offered for quotes.
void validaPedido(QSqlDatabase& db, const LinhaDelta& l)
{
    DadosPedido d;
    d.Tipo_Pedido = l.inteiro("Tipo_Pedido");
    d.Orig_Registro = l.inteiro("Orig_Registro");
    const QVariant local = l.valor("ID_Local");
    d.temLocal = !local.isNull() && local.isValid()
        && (local.toInt() == 0
            || pgExec(db,
                      QStringLiteral("SELECT 1 FROM Cli_Lotacoes WHERE ID_Lotacao = $1 AND ID_Cliente = $2"
                                     " AND Tipo_Lotacao = 1"),
                      {local, l.valor("ID_Cliente")})
                       .rowCount()
                   > 0);
    d.ID_CondPgto = l.inteiro("ID_CondPgto");
    const QVariant aprovacao = l.valor("Dta_Aprovacao");
    d.Dta_Aprovacao = aprovacao.isNull() ? QDate() : aprovacao.toDate();
    const QString erro = fValidaPedido(d, pgExec(db, QStringLiteral("SELECT CURRENT_DATE")).value(0, 0).toDate());
    if (!erro.isEmpty())
        raiseUserMessage(erro);
}

// The client's value of a column the server keeps goes back to the stored
// one (a new row's to its default).
void mantemDoServidor(const Delta& delta, DeltaRow& row, const QStringList& campos)
{
    for (const QString& campo : campos) {
        const int i = delta.fieldIndex(campo);
        if (i < 0)
            continue;
        if (row.state == RowState::Modified)
            row.newValues[i] = row.oldValues.value(i);
        else if (row.state == RowState::Inserted)
            row.newValues[i] = QVariant();
    }
}

// The orders the reception's cash desk issues as its receipts.
constexpr int kOrigemCaixa = 2;
const QString kMsgReciboDoCaixa = QStringLiteral("Este pedido é um recibo do Caixa Recepção: somente o cancelamento do "
                                                 "recibo, no caixa, o cancela.");

void regrasPedido(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    QSqlDatabase& db = s.database(DbRole::Server);
    const LinhaDelta l(delta, row);
    const QVariant empresa = l.chave("ID_Empresa");
    const QVariant numero = l.chave("ID_Pedido");
    mantemDoServidor(delta, row,
                     {QStringLiteral("Vlr_TotalCalc"), QStringLiteral("Vlr_Total"), QStringLiteral("ID_Fatura"),
                      QStringLiteral("Dta_Fatura"), QStringLiteral("Parcelas"), QStringLiteral("Parc_Faturada"),
                      QStringLiteral("Orig_Registro"), QStringLiteral("Dta_Canc"), QStringLiteral("ID_Usu_Canc")});
    if (row.state == RowState::Inserted) {
        if (l.inteiro("Status") != 0 || l.inteiro("Situacao") != 0)
            raiseUserMessage(QStringLiteral("Um novo registro é sempre um orçamento; aprove-o depois de gravado."));
        const PgResult n = pgExec(db,
                                  QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = $1"
                                                 " AND Campo = 'ID_Pedido'"),
                                  {empresa});
        if (numero.toInt() < 1 || n.rowCount() == 0 || numero.toInt() > n.value(0, 0).toInt())
            raiseUserMessage(QStringLiteral("O número do orçamento deve ser obtido do servidor."));
        // The seller rule binds a stored quote: a new one may be made for any
        // seller (by a user who is no seller, for one who is).
        return;
    }
    const Pedido p = lePedido(db, empresa, numero);
    if (!p.existe)
        raiseUserMessage(QStringLiteral("O registro foi alterado ou excluído por outro usuário. Feche e abra o cadastro "
                                        "novamente."));
    regraSituacao(p);
    regraVendedor(s, db, empresa, p.vendedor);
    if (row.state == RowState::Deleted) {
        if (p.origRegistro == kOrigemCaixa)
            raiseUserMessage(kMsgReciboDoCaixa);
        if (p.status != 0)
            raiseUserMessage(QStringLiteral("Somente orçamentos podem ser excluídos."));
        return;
    }
    const int status = l.inteiro("Status");
    const int situacao = l.inteiro("Situacao");
    if (p.status > 1 && !(situacao == 1 && p.situacao == 0)) {
        // In invoicing, or invoiced as a receipt: only the cancellation.
        raiseUserMessage(QStringLiteral("Este pedido está em faturamento ou faturado: somente o cancelamento é "
                                        "permitido."));
    }
    if (status != p.status && !(p.status == 0 && status == 1))
        raiseUserMessage(QStringLiteral("A situação do pedido é definida pelo servidor."));
    if (p.status == 0 && status == 1) {
        checkResourceRights(s, kMenuComercial, kModuloOrcamentos, kRecursoAprovarCancelar, opAcesso);
        validaPedido(db, l);
        if (p.totalCalc <= 0)
            raiseUserMessage(QStringLiteral("Orçamento sem itens ou com valores zerados."));
        const PgResult pessoa = pgExec(db, QStringLiteral("SELECT Cliente, COALESCE(btrim(Nro_Docto), '') FROM Pessoas"
                                                          " WHERE ID_Pessoa = $1"),
                                       {l.valor("ID_Cliente")});
        if (pessoa.rowCount() == 0 || (pessoa.value(0, 0).toInt() != 1 && pessoa.text(0, 1).isEmpty()))
            raiseUserMessage(QStringLiteral("Obrigatório o preenchemento dos seguinte(s) dado(s):\n\n"
                                            " - Número do CNPJ, CPF ou CAEPF do prospect\n"));
    } else if (status > 0 && situacao == 0) {
        validaPedido(db, l);
    }
    if (situacao != p.situacao) {
        // A receipt of the reception's cash desk is cancelled there, which
        // also takes back its money and its settled instalments.
        if (p.origRegistro == kOrigemCaixa)
            raiseUserMessage(kMsgReciboDoCaixa);
        if (situacao != 1 || p.status < 1)
            raiseUserMessage(QStringLiteral("Somente um pedido aprovado pode ser cancelado."));
        checkResourceRights(s, kMenuComercial, kModuloPedidos, kRecursoAprovarCancelar, opAcesso);
        const PgResult m = pgExec(db, QStringLiteral("SELECT 1 FROM Mot_CancPed WHERE ID_MotCancPed = $1 AND Status = 0"),
                                  {l.valor("ID_MotCancPed")});
        if (m.rowCount() == 0)
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento o motivamento do cancelamento."));
        const int iCanc = delta.fieldIndex(QStringLiteral("ID_Usu_Canc"));
        const int iData = delta.fieldIndex(QStringLiteral("Dta_Canc"));
        if (iCanc >= 0)
            row.newValues[iCanc] = s.user().id;
        if (iData >= 0)
            row.newValues[iData] = pgExec(db, QStringLiteral("SELECT CURRENT_DATE")).value(0, 0);
        // An order of a contract billing goes with its whole billing, as
        // the question told the user; an order billed on its own takes its
        // billing along.
        if (p.tipoPedido == 1 && p.origRegistro == 1)
            cancelaCobranca(s, db, empresa, numero, l.valor("ID_MotCancPed"));
        else if (p.status > 1)
            pCancelaFaturamentoPedido(s, db, empresa, numero);
    }
}

// "A" + party + ";" + client flag + ";" with the approval of a quote of that
// party: a prospect becomes a client in the same transaction.
void aprovacao(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const QString comando = ownerData.toString().trimmed();
    if (!comando.startsWith(u'A'))
        return;
    const QStringList partes = comando.mid(1).split(u';');
    bool ok = false;
    const int cliente = partes.value(0).toInt(&ok);
    if (!ok || partes.size() != 3 || !partes.last().isEmpty() || (partes[1] != u"0" && partes[1] != u"1"))
        raiseUserMessage(QStringLiteral("O comando da aprovação do orçamento não foi reconhecido."));
    const int iStatus = delta.fieldIndex(QStringLiteral("Status"));
    const int iCliente = delta.fieldIndex(QStringLiteral("ID_Cliente"));
    bool aprovado = false;
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Modified || iStatus < 0 || !row.changed(iStatus))
            continue;
        const LinhaDelta l(delta, row);
        aprovado = aprovado || (row.newValues.value(iStatus).toInt() == 1 && iCliente >= 0 && l.inteiro("ID_Cliente") == cliente);
    }
    if (!aprovado)
        raiseUserMessage(QStringLiteral("O comando da aprovação não corresponde a um orçamento aprovado deste cliente."));
    if (partes[1] == u"0")
        pgExec(s.database(DbRole::Server), QStringLiteral("UPDATE Pessoas SET Cliente = 1 WHERE ID_Pessoa = $1"), {cliente});
}

// --- Items ----------------------------------------------------------------------------------------

// The list price of a product in the quote's price table (table 1 while the
// quote has none), as the product search hands it to the quote; a package's
// is the company's. The product's description comes along for a refusal.
std::pair<std::optional<Currency>, QString> precoDeLista(QSqlDatabase& db, const QVariant& empresa,
                                                        const QVariant& pedido, const QVariant& produto)
{
    const PgResult r = pgExec(
        db,
        QStringLiteral("SELECT CASE WHEN Prd.Tipo_Produto = 4 THEN (SELECT PE.Vlr_Venda FROM Prod_Emp PE"
                       " WHERE PE.ID_Empresa = P.ID_Empresa AND PE.ID_Produto = Prd.ID_Produto)"
                       " ELSE (SELECT TPP.Vlr_Venda FROM Tab_PrecosProd TPP WHERE TPP.ID_Empresa = P.ID_Empresa"
                       " AND TPP.ID_TabPreco = CASE WHEN COALESCE(P.ID_TabPreco, 0) < 1 THEN 1 ELSE P.ID_TabPreco END"
                       " AND TPP.ID_Produto = Prd.ID_Produto) END, Prd.Descricao"
                       " FROM Pedidos P CROSS JOIN Produtos Prd"
                       " WHERE P.ID_Empresa = $1 AND P.ID_Pedido = $2 AND Prd.ID_Produto = $3"),
        {empresa, pedido, produto});
    if (r.rowCount() == 0)
        return {std::nullopt, produto.toString()};
    return {r.isNull(0, 0) ? std::nullopt : Currency::parse(r.text(0, 0)), r.text(0, 1)};
}

// The quantity and prices an item may carry: what the item dialog accepts, and
// amounts the order's columns hold (a subtotal of at most 13 digits).
void limitesItem(const LinhaDelta& l, int iTipo)
{
    const int qtde = l.inteiro("Qtde");
    const double unitario = decimal(l.valor("Vlr_Unitario"));
    if (iTipo == 0 && (qtde <= 0 || unitario <= 0))
        raiseUserMessage(QStringLiteral("Obrigatório o preenchimento da quantidade e valor unitário do item."));
    if (qtde < 1)
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da quantidade."));
    if (qtde > 32767)
        raiseUserMessage(QStringLiteral("A quantidade %1 do item é maior que a aceita (32767).").arg(qtde));
    if (unitario < 0)
        raiseUserMessage(QStringLiteral("O valor unitário do item não pode ser negativo."));
    if (unitario * (iTipo == 2 ? 1 : qtde) >= 1e11)
        raiseUserMessage(QStringLiteral("O valor do item é maior que o aceito (R$ 99.999.999.999,99)."));
}

void regrasItem(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    QSqlDatabase& db = s.database(DbRole::Server);
    const LinhaDelta l(delta, row);
    const QVariant empresa = l.chave("ID_Empresa");
    const QVariant numero = l.chave("ID_Pedido");
    const Pedido p = lePedido(db, empresa, numero);
    if (!p.existe)
        raiseUserMessage(QStringLiteral("Grave o orçamento antes de incluir os seus itens."));
    regraSituacao(p);
    if (p.status > 1)
        raiseUserMessage(QStringLiteral("Os itens de um pedido em faturamento ou faturado não podem ser alterados."));
    regraVendedor(s, db, empresa, p.vendedor);
    if (s.registry().userLoginRequired())
        checkModuleRights(s, {moduloDoPedido(p.status)}, {opAlterar});
    if (row.state == RowState::Deleted)
        return;
    const int tipo = l.inteiro("Tipo_Item", 1);
    if (tipo == 0) {
        const PgResult pacote = pgExec(db,
                                       QStringLiteral("SELECT 1 FROM Ped_Itens WHERE ID_Empresa = $1 AND ID_Pedido = $2"
                                                      " AND ID_ItemPacote = $3 AND Tipo_Item = 2"),
                                       {empresa, numero, l.valor("ID_ItemPacote")});
        if (pacote.rowCount() == 0)
            raiseUserMessage(QStringLiteral("O item do pacote deve pertencer a um pacote deste orçamento."));
    }
    limitesItem(l, tipo);
    // The list price the discount is measured against is the price table's,
    // taken when the item is added and kept after; the client's is not read.
    const int iVenda = delta.fieldIndex(QStringLiteral("Vlr_Venda"));
    if (iVenda >= 0 && row.state == RowState::Modified) {
        row.newValues[iVenda] = row.oldValues.value(iVenda);
    } else if (row.state == RowState::Inserted) {
        const auto [preco, descricao] = precoDeLista(db, empresa, numero, l.valor("ID_Produto"));
        if (!preco || *preco <= Currency())
            raiseUserMessage(QStringLiteral("O produto \"%1\" não tem preço na tabela de preços deste orçamento. Cadastre "
                                            "o preço do produto na tabela de preços e inclua-o de novo.")
                                 .arg(descricao));
        if (iVenda < 0)
            raiseUserMessage(QStringLiteral("O item do orçamento não informa o campo Vlr_Venda."));
        row.newValues[iVenda] = QVariant::fromValue(*preco);
    }
    if (row.state == RowState::Inserted) {
        const int iItem = delta.fieldIndex(QStringLiteral("ID_Item"));
        if (iItem < 0)
            raiseUserMessage(QStringLiteral("O item do orçamento não informa o campo ID_Item."));
        // Under the order's lock: one numbering per order.
        const PgResult n = pgExec(db, QStringLiteral("SELECT COALESCE(MAX(ID_Item), 0) + 1 FROM Ped_Itens"
                                                     " WHERE ID_Empresa = $1 AND ID_Pedido = $2"),
                                  {empresa, numero});
        row.newValues[iItem] = n.value(0, 0).toInt();
    }
    // The subtotal is the quantity times the unit price; a package's is
    // written after the rows from its components.
    const int iSub = delta.fieldIndex(QStringLiteral("Vlr_SubTotal"));
    const QVariant qtde = l.valor("Qtde");
    const QVariant unitario = l.valor("Vlr_Unitario");
    if (iSub >= 0 && tipo != 2)
        row.newValues[iSub] = QVariant::fromValue(Currency::fromDouble(qRound64(decimal(qtde) * decimal(unitario) * 100) / 100.0));
}

// The seller's discount limits of the items just written, as the item
// dialog decides them while the installation lets prices change within the
// limits (Cml_AltVlrUnitario 1): an item sold below list by more than the
// product's limit (sellers with limits per product) or the seller's own is
// refused with the dialog's message.
void limitesDesconto(QSqlDatabase& db, int iEmpresa, int iPedido, const QSet<int>& itens)
{
    if (itens.isEmpty())
        return;
    const PgResult cfg = pgExec(db, QStringLiteral("SELECT COALESCE(Cml_AltVlrUnitario, 0) FROM Vemo_Cfg WHERE ID_Empresa = 1"));
    if (cfg.rowCount() == 0 || cfg.value(0, 0).toInt() != 1)
        return;
    for (int item : itens) {
        const PgResult r = pgExec(
            db,
            QStringLiteral("SELECT PI.Vlr_Venda, PI.Vlr_Unitario, PI.Qtde, COALESCE(UA.Com_Vendedor, 0),"
                           " COALESCE(UA.Pct_MaxDesconto, 0), COALESCE(VP.Pct_MaxDesconto, 0)"
                           " FROM Ped_Itens PI JOIN Pedidos P ON P.ID_Empresa = PI.ID_Empresa AND P.ID_Pedido = PI.ID_Pedido"
                           " LEFT JOIN Usu_Ad UA ON UA.ID_Usuario = P.ID_Vendedor"
                           " LEFT JOIN Usu_VdrComProd VP ON VP.ID_Usuario = P.ID_Vendedor AND VP.ID_Produto = PI.ID_Produto"
                           " WHERE PI.ID_Empresa = $1 AND PI.ID_Pedido = $2 AND PI.ID_Item = $3 AND PI.Tipo_Item IN (1, 2)"),
            {iEmpresa, iPedido, item});
        if (r.rowCount() == 0)
            continue;
        const int i = 0;
        const DescontoItem d = pCalcDescontoPed(decimal(r.value(i, 0)), decimal(r.value(i, 1)), r.value(i, 2).toInt());
        LimitesDesconto vendedor, produto;
        vendedor.Pct_MaxDesconto = r.value(i, 4).toDouble();
        produto.Pct_MaxDesconto = r.value(i, 5).toDouble();
        const LimitesDesconto* limite = fLimiteDesconto(d, r.value(i, 3).toInt(), vendedor, produto);
        if (limite && fAcimaDoLimite(d, *limite))
            raiseUserMessage(QStringLiteral("O percentual de desconto é maior que o permitido."));
    }
}

// After the rows: packages take their components' sum, a package deleted
// takes its components along, and every order touched gets the sum of its
// items as its running total.
void totaisItens(Session& s, const QVariant& ownerData, const Delta& delta)
{
    QSqlDatabase& db = s.database(DbRole::Server);
    QSet<QPair<int, int>> pedidos;
    // The items written, per order, for the discount limits.
    QHash<QPair<int, int>, QSet<int>> escritos;
    // The packages added: (company, order, item).
    QList<std::tuple<int, int, int>> pacotesNovos;
    for (const DeltaRow& row : delta.rows) {
        const LinhaDelta l(delta, row);
        const QPair<int, int> chave{l.chave("ID_Empresa").toInt(), l.chave("ID_Pedido").toInt()};
        pedidos.insert(chave);
        if (row.state != RowState::Deleted)
            escritos[chave].insert(l.chave("ID_Item").toInt());
        if (row.state == RowState::Inserted && l.inteiro("Tipo_Item", 1) == 2)
            pacotesNovos.append({chave.first, chave.second, l.chave("ID_Item").toInt()});
    }
    // A package added to a quote brings its items as its components, at the
    // quantities and prices of the package: what the service order and the
    // invoice then list.
    for (const auto& [empresa, pedido, item] : std::as_const(pacotesNovos))
        pgExec(db,
               QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Venda,"
                              " Vlr_Unitario, Vlr_SubTotal, Vlr_Custo, Tipo_Item, ID_ItemPacote, Tipo_Valor)"
                              " SELECT P.ID_Empresa, P.ID_Pedido, N.Ultimo + ROW_NUMBER() OVER (ORDER BY PIP.ID_Produto),"
                              " PIP.ID_Produto, PIP.Qtde, COALESCE(PIP.Vlr_Venda, 0), PIP.Vlr_Unitario,"
                              " round(PIP.Qtde * PIP.Vlr_Unitario, 2), PE.Vlr_Custo, 0, P.ID_ItemPacote, P.Tipo_Valor"
                              " FROM Ped_Itens P"
                              " INNER JOIN Prod_ItensPac PIP ON PIP.ID_Empresa = P.ID_Empresa AND PIP.ID_Pacote = P.ID_Produto"
                              " AND PIP.Qtde > 0"
                              " LEFT JOIN Prod_Emp PE ON PE.ID_Empresa = P.ID_Empresa AND PE.ID_Produto = PIP.ID_Produto"
                              " CROSS JOIN (SELECT MAX(ID_Item) AS Ultimo FROM Ped_Itens WHERE ID_Empresa = $1"
                              " AND ID_Pedido = $2) N"
                              " WHERE P.ID_Empresa = $1 AND P.ID_Pedido = $2 AND P.ID_Item = $3 AND P.Tipo_Item = 2"
                              " AND NOT EXISTS (SELECT 1 FROM Ped_Itens C WHERE C.ID_Empresa = P.ID_Empresa"
                              " AND C.ID_Pedido = P.ID_Pedido AND C.ID_ItemPacote = P.ID_ItemPacote AND C.Tipo_Item = 0)"),
               {empresa, pedido, item});
    QString comando = ownerData.toString().trimmed();
    // "F" first: the item was changed from the order invoicing, which the
    // seller's discount limits do not bind (for whoever may invoice orders,
    // on an order waiting to be invoiced).
    const bool doFaturamento = comando.startsWith(u'F');
    if (doFaturamento)
        comando = comando.mid(1);
    if (comando.startsWith(u'A')) {
        const QStringList partes = comando.mid(1).split(u';');
        bool ok = false, okPedido = false, okItem = false, okAntes = false, okDepois = false;
        const int empresa = partes.value(0).toInt(&ok);
        const int pedido = partes.value(1).toInt(&okPedido);
        const int item = partes.value(2).toInt(&okItem);
        decimalComando(partes.value(3), &okAntes);
        decimalComando(partes.value(4), &okDepois);
        if (!ok || partes.size() != 6 || !partes.last().isEmpty() || !okPedido || !okItem || !okAntes || !okDepois)
            raiseUserMessage(QStringLiteral("O comando dos itens do pacote não foi reconhecido."));
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT 1 FROM Ped_Itens WHERE ID_Empresa = $1 AND ID_Pedido = $2"
                                                 " AND ID_Item = $3 AND Tipo_Item = 2"),
                                  {empresa, pedido, item});
        if (r.rowCount() == 0 || (!pedidos.isEmpty() && !pedidos.contains({empresa, pedido})))
            raiseUserMessage(QStringLiteral("O comando dos itens do pacote não corresponde a um pacote deste orçamento."));
        escritos[{empresa, pedido}].insert(item);
    }
    for (const auto& [empresa, pedido] : pedidos) {
        pgExec(db,
               QStringLiteral("DELETE FROM Ped_Itens C WHERE C.ID_Empresa = $1 AND C.ID_Pedido = $2 AND C.Tipo_Item = 0"
                              " AND NOT EXISTS (SELECT 1 FROM Ped_Itens P WHERE P.ID_Empresa = C.ID_Empresa"
                              " AND P.ID_Pedido = C.ID_Pedido AND P.ID_ItemPacote = C.ID_ItemPacote AND P.Tipo_Item = 2)"),
               {empresa, pedido});
        pgExec(db,
               QStringLiteral("UPDATE Ped_Itens P SET Vlr_SubTotal = C.Soma, Vlr_Unitario = C.Soma"
                              " FROM (SELECT ID_ItemPacote, SUM(Vlr_SubTotal) AS Soma FROM Ped_Itens"
                              " WHERE ID_Empresa = $1 AND ID_Pedido = $2 AND Tipo_Item = 0 GROUP BY ID_ItemPacote) C"
                              " WHERE P.ID_Empresa = $1 AND P.ID_Pedido = $2 AND P.Tipo_Item = 2"
                              " AND P.ID_ItemPacote = C.ID_ItemPacote"),
               {empresa, pedido});
        pgExec(db,
               QStringLiteral("UPDATE Ped_Itens SET Vlr_SubTotal = round(Qtde * Vlr_Unitario, 2)"
                              " WHERE ID_Empresa = $1 AND ID_Pedido = $2 AND Tipo_Item = 2 AND NOT EXISTS"
                              " (SELECT 1 FROM Ped_Itens C WHERE C.ID_Empresa = Ped_Itens.ID_Empresa"
                              " AND C.ID_Pedido = Ped_Itens.ID_Pedido AND C.ID_ItemPacote = Ped_Itens.ID_ItemPacote"
                              " AND C.Tipo_Item = 0)"),
               {empresa, pedido});
        pgExec(db,
               QStringLiteral("UPDATE Pedidos SET Vlr_TotalCalc = (SELECT COALESCE(SUM(Vlr_SubTotal), 0) FROM Ped_Itens"
                              " WHERE ID_Empresa = $1 AND ID_Pedido = $2 AND Tipo_Item IN (1, 2))"
                              " WHERE ID_Empresa = $1 AND ID_Pedido = $2"),
               {empresa, pedido});
        if (doFaturamento && fPermissaoServidor(s, 5, 340, opAcesso)
            && pgExec(db, QStringLiteral("SELECT 1 FROM Pedidos WHERE ID_Empresa = $1 AND ID_Pedido = $2 AND Status = 1"),
                      {empresa, pedido})
                       .rowCount()
                   > 0)
            continue;
        limitesDesconto(db, empresa, pedido, escritos.value({empresa, pedido}));
    }
}

// An observation of a quote or order follows the record's rules.
void regrasObs(Session& s, const QVariant&, const Delta& delta, DeltaRow& row, bool bNota)
{
    QSqlDatabase& db = s.database(DbRole::Client);
    const LinhaDelta l(delta, row);
    const QVariant empresa = l.chave("ID_Empresa");
    const QVariant numero = l.chave("ID_Pedido");
    const PgResult r = pgExec(db, QStringLiteral("SELECT Status, Situacao, Tipo_Fatura, ID_Vendedor FROM Pedidos"
                                                 " WHERE ID_Empresa = $1 AND ID_Pedido = $2"),
                              {empresa, numero});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("Grave o orçamento antes de incluir as suas observações."));
    Pedido p;
    p.status = r.value(0, 0).toInt();
    p.situacao = r.value(0, 1).toInt();
    p.tipoFatura = r.value(0, 2).toInt();
    regraSituacao(p);
    regraVendedor(s, db, empresa, r.isNull(0, 3) ? QVariant() : r.value(0, 3));
    if (bNota ? p.status != 1 : p.status > 1)
        raiseUserMessage(QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o "
                                        "Supervisor Vemo® ou o Suporte Técnico."));
    if (s.registry().userLoginRequired())
        checkModuleRights(s, {moduloDoPedido(p.status)}, {opAlterar});
}

ProviderDef pedidos(const QString& nome, const QString& sql, QList<int> modulos)
{
    ProviderDef p;
    p.name = nome;
    p.modules = std::move(modulos);
    p.statement = sql;
    p.updateTable = QStringLiteral("Pedidos");
    p.allowCommandText = false;
    p.applyRole = DbRole::Server;
    p.beforeUpdateRow = regrasPedido;
    p.afterApply = aprovacao;
    return p;
}

ProviderDef itens(const QString& nome, const QString& sql)
{
    ProviderDef p;
    p.name = nome;
    p.rightsModules = {kModuloOrcamentos, kModuloPedidos};
    p.statement = sql;
    p.updateTable = QStringLiteral("Ped_Itens");
    p.keyFields = {QStringLiteral("ID_Empresa"), QStringLiteral("ID_Pedido"), QStringLiteral("ID_Item")};
    p.readOnlyFields = {QStringLiteral("DscProduto")};
    p.allowCommandText = false;
    p.applyRole = DbRole::Server;
    // The rights of the order's own module, row by row.
    p.checkRights = false;
    p.beforeUpdateRow = regrasItem;
    p.afterApply = totaisItens;
    return p;
}

ProviderDef observacao(const QString& nome, const QString& tabela, const QString& sql, bool bNota)
{
    ProviderDef p;
    p.name = nome;
    p.rightsModules = {kModuloOrcamentos, kModuloPedidos};
    p.statement = sql;
    p.updateTable = tabela;
    p.allowCommandText = false;
    p.checkRights = false;
    p.beforeUpdateRow = [bNota](Session& s, const QVariant& owner, const Delta& delta, DeltaRow& row) {
        regrasObs(s, owner, delta, row, bNota);
    };
    return p;
}

} // namespace

int moduloDoPedido(int iStatus)
{
    return iStatus < 1 ? kModuloOrcamentos : kModuloPedidos;
}

void registerPedidos(Registry& registry)
{
    const QString itensSql = QStringLiteral(
        "SELECT PI.ID_Empresa, PI.ID_Pedido, PI.ID_Item, PI.ID_Produto, P.Descricao AS DscProduto, PI.Vlr_Venda,"
        " PI.Vlr_Unitario, PI.Qtde, PI.Vlr_SubTotal, PI.Vlr_Custo, PI.Tipo_Item, PI.ID_ItemPacote, PI.Tipo_Valor"
        " FROM Ped_Itens PI JOIN Produtos P ON P.ID_Produto = PI.ID_Produto"
        " WHERE PI.ID_Empresa = :ID_Empresa AND PI.ID_Pedido = :ID_Pedido AND %1 ORDER BY PI.ID_Item");
    DataModuleDef def;
    def.className = kComercial;
    def.providers = {
        pedidos(QStringLiteral("DspOrcamentos"),
                QStringLiteral("SELECT * FROM Pedidos WHERE ID_Empresa = :ID_Empresa AND ID_Cliente = :ID_Cliente"
                               " AND Status = :Status ORDER BY ID_Pedido"),
                {kModuloOrcamentos}),
        pedidos(QStringLiteral("DspPedidos"),
                QStringLiteral("SELECT * FROM Pedidos WHERE ID_Empresa = :ID_Empresa AND ID_Cliente = :ID_Cliente"
                               " AND Status > :Status ORDER BY ID_Pedido"),
                {kModuloPedidos}),
        pedidos(QStringLiteral("DspPedido"),
                QStringLiteral("SELECT * FROM Pedidos WHERE ID_Empresa = :ID_Empresa AND ID_Pedido = :ID_Pedido"),
                {kModuloPedidos}),
        itens(QStringLiteral("DspPed_Itens"), itensSql.arg(QStringLiteral("PI.Tipo_Item IN (1, 2)"))),
        itens(QStringLiteral("DspPed_ItensPacote"),
              itensSql.arg(QStringLiteral("PI.Tipo_Item = 0 AND PI.ID_ItemPacote = :ID_ItemPacote"))),
        observacao(QStringLiteral("DspPed_ItensObs"), QStringLiteral("Ped_ItensObs"),
                   QStringLiteral("SELECT * FROM Ped_ItensObs WHERE ID_Empresa = :ID_Empresa AND ID_Pedido = :ID_Pedido"
                                  " AND ID_Item = :ID_Item"),
                   false),
        observacao(QStringLiteral("DpsPed_Obs"), QStringLiteral("Ped_Obs"),
                   QStringLiteral("SELECT * FROM Ped_Obs WHERE ID_Empresa = :ID_Empresa AND ID_Pedido = :ID_Pedido"),
                   false),
        observacao(QStringLiteral("DspNF_Obs"), QStringLiteral("NF_Obs"),
                   QStringLiteral("SELECT * FROM NF_Obs WHERE ID_Empresa = :ID_Empresa AND ID_Pedido = :ID_Pedido"),
                   true),
    };
    registry.addClass(def);
    registerEmailDocumentos(registry);
}

} // namespace vemo::server
