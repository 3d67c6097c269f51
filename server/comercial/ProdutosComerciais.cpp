#include "ProdutosComerciais.h"

#include "server/comercial/ComandoDecimal.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

#include <QSet>

namespace vemo::server {

namespace {

constexpr int kModuloProdutos = 17;
constexpr int kModuloTabPrecos = 42;
constexpr int kModuloCategorias = 121;
constexpr int kModuloComercial = 305; // the desk's rights row (menu 3), as its other pages
constexpr int kTipoServico = 2;
constexpr int kTipoPacote = 4;

int tipoProduto(QSqlDatabase& db, const QVariant& produto)
{
    const PgResult r = pgExec(db, QStringLiteral("SELECT Tipo_Produto FROM Produtos WHERE ID_Produto = $1"), {produto});
    return r.rowCount() == 0 ? -1 : r.value(0, 0).toInt();
}

void regrasItemPacote(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    // Changing a package's items changes its price: the price tables' edit
    // right as well as the products'.
    checkModuleRights(s, {kModuloTabPrecos}, {opAlterar});
    if (row.state == RowState::Deleted)
        return;
    const LinhaDelta l(delta, row);
    QSqlDatabase& db = s.database(DbRole::Client);
    if (tipoProduto(db, l.valor("ID_Pacote")) != kTipoPacote)
        raiseUserMessage(QStringLiteral("O pacote %1 não foi encontrado. Grave o pacote antes de incluir os seus itens.")
                             .arg(l.valor("ID_Pacote").toInt()));
    const int tipo = tipoProduto(db, l.valor("ID_Produto"));
    if (tipo < 0 || tipo == kTipoPacote)
        raiseUserMessage(QStringLiteral("Um pacote não pode conter outro pacote."));
    if (l.inteiro("Qtde") <= 0 || decimal(l.valor("Vlr_Unitario")) <= 0)
        raiseUserMessage(QStringLiteral("Obrigatório o preenchimento da quantidade e valor unitário do item."));
}

void valorPacote(Session& s, const QVariant& ownerData, const Delta& delta)
{
    QSet<QPair<int, int>> pacotes;
    for (const DeltaRow& row : delta.rows) {
        const LinhaDelta l(delta, row);
        pacotes.insert({l.chave("ID_Empresa").toInt(), l.chave("ID_Pacote").toInt()});
    }
    const QString comando = ownerData.toString().trimmed();
    if (!comando.isEmpty()) {
        const QStringList partes = comando.mid(1).split(u';');
        bool okEmpresa = false, okPacote = false, okTotal = false;
        const int empresa = partes.value(0).toInt(&okEmpresa);
        const int pacote = partes.value(1).toInt(&okPacote);
        decimalComando(partes.value(2), &okTotal);
        if (!comando.startsWith(u'A') || partes.size() != 4 || !partes.last().isEmpty() || !okEmpresa || !okPacote
            || !okTotal)
            raiseUserMessage(QStringLiteral("O comando dos itens do pacote não foi reconhecido."));
        if (!pacotes.isEmpty() && !pacotes.contains({empresa, pacote}))
            raiseUserMessage(QStringLiteral("O comando dos itens do pacote não corresponde aos itens gravados."));
    }
    QSqlDatabase& db = s.database(DbRole::Client);
    for (const auto& [empresa, pacote] : pacotes) {
        pgExec(db,
               QStringLiteral("UPDATE Prod_ItensPac SET Vlr_SubTotal = round(Qtde * Vlr_Unitario, 2)"
                              " WHERE ID_Empresa = $1 AND ID_Pacote = $2"),
               {empresa, pacote});
        // The package's value in the company is what its items add up to.
        pgExec(db,
               QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Tipo_Valor, Vlr_Venda)"
                              " SELECT $1, $2, 0, COALESCE(SUM(Vlr_SubTotal), 0) FROM Prod_ItensPac"
                              " WHERE ID_Empresa = $1 AND ID_Pacote = $2"
                              " ON CONFLICT (ID_Empresa, ID_Produto) DO UPDATE SET Vlr_Venda = EXCLUDED.Vlr_Venda"),
               {empresa, pacote});
    }
}

} // namespace

void regraCodigoServico(Session& s, const Delta& delta, const DeltaRow& row)
{
    if (row.state == RowState::Deleted)
        return;
    const LinhaDelta l(delta, row);
    const int tipo = l.inteiro("Tipo_Produto", -1);
    if (tipo != kTipoServico && tipo != kTipoPacote)
        return;
    const QVariant codigo = l.valor("Cod_Produto");
    if (codigo.isNull() || !codigo.isValid())
        return;
    if (row.state == RowState::Modified && !l.alterado("Cod_Produto") && !l.alterado("Tipo_Produto"))
        return;
    const PgResult r = pgExec(s.database(DbRole::Client),
                              QStringLiteral("SELECT Descricao FROM Produtos WHERE Tipo_Produto = 2 AND Cod_Produto = $1"
                                             " AND ID_Produto <> $2 ORDER BY ID_Produto LIMIT 1"),
                              {codigo, l.chave("ID_Produto")});
    if (r.rowCount() > 0)
        raiseUserMessage(QStringLiteral("Código já está cadastrado para o laudo ") + r.value(0, 0).toString());
}

void registerProdutosComerciais(Registry& registry)
{
    const QString produtos = QStringLiteral("TDMProdutos");
    ProviderDef categorias = tableProvider(QStringLiteral("DspCtg_Produtos"), QStringLiteral("Ctg_Produtos"),
                                           QStringLiteral("ID_CtgProduto"), {kModuloCategorias});
    categorias.uniqueFields = {QStringLiteral("Descricao")};
    registry.addProvider(produtos, categorias);
    registry.addProvider(produtos, detailProvider(QStringLiteral("DspSubCtg_Produtos"), QStringLiteral("CtgSub_Produtos"),
                                                  QStringLiteral("SELECT * FROM CtgSub_Produtos"
                                                                 " WHERE ID_CtgProduto = :ID_CtgProduto"
                                                                 " ORDER BY Descricao"),
                                                  {QStringLiteral("ID_SubCtgProduto")}, kModuloCategorias));
    registry.addProvider(produtos, detailProvider(QStringLiteral("DspProd_VlrGR"), QStringLiteral("Prod_VlrGR"),
                                                  QStringLiteral("SELECT * FROM Prod_VlrGR WHERE ID_Empresa = :ID_Empresa"
                                                                 " AND ID_Produto = :ID_Produto ORDER BY Qtde_Func"),
                                                  {QStringLiteral("ID_Empresa"), QStringLiteral("ID_Produto"),
                                                   QStringLiteral("Qtde_Func")},
                                                  kModuloProdutos));
    registry.addProvider(produtos, detailProvider(QStringLiteral("DspProd_GrauRisco"), QStringLiteral("Prod_GrauRisco"),
                                                  QStringLiteral("SELECT * FROM Prod_GrauRisco"
                                                                 " WHERE ID_Produto = :ID_Produto ORDER BY Grau_Risco"),
                                                  {QStringLiteral("ID_Produto"), QStringLiteral("Grau_Risco")},
                                                  kModuloProdutos));
    ProviderDef itens = detailProvider(QStringLiteral("DspProd_ItensPac"), QStringLiteral("Prod_ItensPac"),
                                       QStringLiteral("SELECT * FROM Prod_ItensPac WHERE ID_Empresa = :ID_Empresa"
                                                      " AND ID_Pacote = :ID_Produto ORDER BY DscItem, ID_Produto"),
                                       {QStringLiteral("ID_Empresa"), QStringLiteral("ID_Pacote"),
                                        QStringLiteral("ID_Produto")},
                                       kModuloProdutos);
    itens.applyOperation = opAlterar;
    itens.beforeUpdateRow = regrasItemPacote;
    itens.afterApply = valorPacote;
    registry.addProvider(produtos, itens);

    ProviderDef faqs = detailProvider(QStringLiteral("DspFAQs"), QStringLiteral("FAQs"),
                                      QStringLiteral("SELECT * FROM FAQs ORDER BY Pergunta"), {QStringLiteral("ID_FAQ")},
                                      kModuloComercial);
    faqs.uniqueFields = {QStringLiteral("Pergunta")};
    registry.addProvider(QStringLiteral("TDMComercial"), faqs);
}

} // namespace vemo::server
