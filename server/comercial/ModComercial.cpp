#include "ModComercial.h"
#include "OS.h"

#include "server/core/DbErrors.h"
#include "server/core/FiltroPesquisa.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QDate>
#include <QRegularExpression>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

constexpr int kMenuComercial = 3;
constexpr int kModuloComercial = 305;
constexpr int kModuloOrcamentos = 307;

Args fDet_Cliente(Session& s, const Args& args)
{
    checkRight(s, kMenuComercial, kModuloComercial, opAcesso);
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT CAST(CA.ID_TabPreco AS smallint) AS ID_TabPreco, TP.Descricao AS Dsc_TabPreco,"
                       " C.Nome AS Nome_Contato, CN.Cod_CNAE, CN.Grau_Risco,"
                       " CN.Descricao AS Dsc_CNAE, COALESCE(PJ.Pct_RAT, CN.Pct_RAT) AS Pct_RAT, CA.Qtde_Func"
                       " FROM Pessoas P"
                       " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = P.ID_Pessoa"
                       " LEFT JOIN Tab_Precos TP ON TP.ID_TabPreco = CA.ID_TabPreco"
                       " LEFT JOIN Pessoas C ON C.ID_Pessoa = CA.ID_ContatoCml"
                       " LEFT JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = P.ID_Pessoa"
                       " LEFT JOIN CNAE CN ON CN.ID_CNAE = PJ.ID_CNAE"
                       " WHERE P.ID_Pessoa = $1"),
        {argInt(args, 0)}))};
}

Args fPesq_ProdutosCNAE(Session& s, const Args& args)
{
    checkRight(s, kMenuComercial, kModuloComercial, opAcesso);
    QString codigo = args.size() > 1 && !args[1].isNull() ? args[1].toText() : QString();
    codigo.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const QString grau = args.size() > 2 && !args[2].isNull() ? args[2].toText().trimmed() : QString();
    bool ok = false;
    const int iGrau = grau.toInt(&ok);
    // An obligation given by any row wins over a recommendation.
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT CAST(P.Descricao AS varchar(100)) AS DscProduto, P.ID_Produto,"
                       " CAST(CASE WHEN bool_or(CP.Aplicacao <> 1) THEN 2 ELSE 1 END AS smallint) AS Aplicacao"
                       " FROM CNAE_Produtos CP"
                       " INNER JOIN Produtos P ON P.ID_Produto = CP.ID_Produto AND P.Status = 0"
                       " WHERE (CP.Cod_CNAE IS NULL OR $1::varchar LIKE CP.Cod_CNAE || '%')"
                       " AND (CP.Grau_Risco IS NULL OR CP.Grau_Risco = $2::smallint)"
                       " GROUP BY P.ID_Produto, P.Descricao"
                       " ORDER BY 3 DESC, P.Descricao"),
        {codigo, ok ? QVariant(iGrau) : QVariant(0)}))};
}

Args pesquisaOrcamentos(Session& s, const Params& filtro)
{
    checkRight(s, kMenuComercial, kModuloOrcamentos, opConsultar);
    const QVariant empresa = fValorFiltro(filtro, "ID_Empresa");
    if (!empresa.isValid())
        raiseUserMessage(QStringLiteral("A empresa da pesquisa não foi informada."));
    checkCompanyAccess(s, {empresa.toLongLong()});
    const QDate inicio = fDataFiltro(filtro, "Dta_Inicio");
    const QDate fim = fDataFiltro(filtro, "Dta_Final");
    if (inicio.isValid() && !fim.isValid())
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da data final do filtro"));
    if (fim.isValid() && !inicio.isValid())
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da data do início do filtro"));
    if (inicio.isValid() && fim < inicio)
        raiseUserMessage(QStringLiteral("A data início do filtro não pode ser maior que a data final."));
    const QVariant pedido = fValorFiltro(filtro, "ID_Pedido");
    const QVariant tipo = fValorFiltro(filtro, "Tipo");
    if (tipo.isValid() && tipo.toInt() != 0 && tipo.toInt() != 1)
        raiseUserMessage(QStringLiteral("Tipo de pesquisa de orçamentos e pedidos desconhecido: %1.").arg(tipo.toInt()));
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral(
            // A quote's or an order's value until invoicing is its running
            // total; the invoicing writes Vlr_Total.
            "SELECT PE.ID_Pedido, PE.ID_Cliente,"
            " CASE WHEN PE.Status < 2 THEN PE.Vlr_TotalCalc ELSE PE.Vlr_Total END AS Vlr_Total,"
            " PE.Probabilidade, PE.Dta_Aprovacao,"
            " CAST(C.Nome AS varchar(100)) AS Nome_Cliente, C.Nro_Docto, C.Fone1,"
            " CAST(CASE WHEN PE.Tipo_Contato = 1 THEN PE.Nome_Contato"
            " ELSE CT.Nome END AS varchar(60)) AS Nome_Contato,"
            " CAST(V.Nome AS varchar(100)) AS Nome_Vendedor, PE.Dta_Cad, PE.Status, C.Cliente, PE.Situacao"
            " FROM Pedidos PE"
            " INNER JOIN Pessoas C ON C.ID_Pessoa = PE.ID_Cliente"
            " LEFT JOIN Pessoas CT ON CT.ID_Pessoa = PE.ID_Contato"
            " LEFT JOIN Pessoas V ON V.ID_Pessoa = PE.ID_Vendedor"
            " WHERE PE.ID_Empresa = $1"
            " AND ($2::date IS NULL OR PE.Dta_Cad BETWEEN $2::date AND $3::date)"
            " AND ($4::integer IS NULL OR PE.ID_Pedido = $4::integer)"
            " AND ($5::smallint IS NULL OR ($5::smallint = 0 AND PE.Status = 0) OR ($5::smallint = 1 AND PE.Status > 0))"
            " ORDER BY PE.ID_Pedido DESC"),
        {empresa, inicio.isValid() ? QVariant(inicio) : QVariant(), fim.isValid() ? QVariant(fim) : QVariant(),
         pedido.isValid() ? QVariant(pedido.toLongLong()) : QVariant(),
         tipo.isValid() ? QVariant(tipo.toInt()) : QVariant()}))};
}

// The filter of the order invoicing's lists: ID_Empresa (required),
// Dta_Inicio and Dta_Final, ID_PedidoIni and ID_PedidoFin; each missing value
// is NULL and filters nothing.
struct FiltroFatPedidos {
    QVariant empresa, inicio, fim, pedidoIni, pedidoFin;
};

FiltroFatPedidos filtroFatPedidos(Session& s, const Params& filtro)
{
    checkRight(s, 5, 340, opAcesso);
    FiltroFatPedidos f;
    f.empresa = fValorFiltro(filtro, "ID_Empresa");
    if (!f.empresa.isValid())
        raiseUserMessage(QStringLiteral("A empresa da pesquisa não foi informada."));
    checkCompanyAccess(s, {f.empresa.toLongLong()});
    auto data = [&](const char* nome) {
        const QDate d = fDataFiltro(filtro, nome);
        return d.isValid() ? QVariant(d) : QVariant();
    };
    auto inteiro = [&](const char* nome) {
        const QVariant v = fValorFiltro(filtro, nome);
        return v.isValid() ? QVariant(v.toLongLong()) : QVariant();
    };
    f.inicio = data("Dta_Inicio");
    f.fim = data("Dta_Final");
    f.pedidoIni = inteiro("ID_PedidoIni");
    f.pedidoFin = inteiro("ID_PedidoFin");
    return f;
}

// The approved orders of the company to invoice (option 1): the filter above
// on the approval date, and Tipo_Fatura (0 receipts, 1 invoices).
Args pesquisaPedidosFaturar(Session& s, const Params& filtro)
{
    const FiltroFatPedidos f = filtroFatPedidos(s, filtro);
    const QVariant tipo = fValorFiltro(filtro, "Tipo_Fatura");
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT P.ID_Pedido, P.ID_Cliente, P.Vlr_TotalCalc AS Vlr_Total, P.Dta_Aprovacao,"
                       " CAST(CP.Descricao AS varchar(60)) AS Dsc_CondPgto, CAST(C.Nome AS varchar(60)) AS Nome_Cliente,"
                       " C.Nro_Docto, C.Fone1, CAST(V.Nome AS varchar(60)) AS Nome_Vendedor, P.Dta_Cad, P.Status,"
                       " P.Tipo_Fatura, P.ID_CondPgto"
                       " FROM Pedidos P"
                       " INNER JOIN Pessoas C ON C.ID_Pessoa = P.ID_Cliente"
                       " LEFT JOIN Pessoas V ON V.ID_Pessoa = P.ID_Vendedor"
                       " LEFT JOIN Cond_Pgto CP ON CP.ID_CondPgto = P.ID_CondPgto"
                       " WHERE P.ID_Empresa = $1 AND P.Tipo_Pedido IN (1, 2) AND P.Situacao = 0 AND P.Status = 1"
                       " AND ($2::smallint IS NULL OR ($2::smallint = 0 AND P.Tipo_Fatura = 0)"
                       " OR ($2::smallint <> 0 AND P.Tipo_Fatura > 0))"
                       " AND ($3::date IS NULL OR P.Dta_Aprovacao >= $3::date)"
                       " AND ($4::date IS NULL OR P.Dta_Aprovacao <= $4::date)"
                       " AND ($5::integer IS NULL OR P.ID_Pedido >= $5::integer)"
                       " AND ($6::integer IS NULL OR P.ID_Pedido <= $6::integer)"
                       " ORDER BY P.ID_Pedido"),
        {f.empresa, tipo.isValid() ? QVariant(tipo.toInt()) : QVariant(), f.inicio, f.fim, f.pedidoIni,
         f.pedidoFin}))};
}

// The instalments still to invoice of the orders invoiced per instalment
// (option 2): the filter above on the instalment's due date. An order
// invoiced per instalment is in invoicing (Status 2) and its billing
// (Ped_Fatura without instalment) wrote one title of the order's number whose
// instalments carry that billing's batch; an instalment is listed until its
// own invoice (Ped_Fatura with its number) and never when cancelled.
Args pesquisaParcelasFaturar(Session& s, const Params& filtro)
{
    const FiltroFatPedidos f = filtroFatPedidos(s, filtro);
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT P.ID_Pedido, P.ID_Cliente, TP.Parcela, TP.Dta_Vencimento, TP.Dta_Emissao,"
                       " TP.Vlr_Liquido, TP.Vlr_TxAdm, CAST(TP.Nosso_Numero AS double precision) AS Nosso_Numero,"
                       " CAST(C.Nome AS varchar(60)) AS Nome_Cliente, C.Nro_Docto, C.Fone1, P.ID_CondPgto, T.ID_Titulo,"
                       " P.Vlr_Total, PF.ID_Fatura, BC.Impr_Boleto, TP.ID_CtaOrigem"
                       " FROM Pedidos P"
                       " INNER JOIN Pessoas C ON C.ID_Pessoa = P.ID_Cliente"
                       " INNER JOIN Ped_Fatura PF ON PF.ID_Empresa = P.ID_Empresa AND PF.ID_Pedido = P.ID_Pedido"
                       " AND PF.Tipo_Fatura = 2 AND PF.Parcela IS NULL"
                       " INNER JOIN Titulos T ON T.ID_Empresa = P.ID_Empresa AND T.ID_Pessoa = P.ID_Cliente"
                       " AND T.Tipo_Titulo = 1 AND T.Nro_Docto = P.ID_Pedido"
                       " INNER JOIN Tit_Parcelas TP ON TP.ID_Titulo = T.ID_Titulo AND TP.ID_LoteFatura = PF.ID_LoteFatura"
                       " LEFT JOIN Banc_Carteiras BC ON BC.ID_Carteira = TP.ID_Carteira"
                       " WHERE P.ID_Empresa = $1 AND P.Situacao = 0 AND P.Status = 2 AND P.Tipo_Fatura = 2"
                       " AND TP.Status <> 2"
                       // The title of an invoice of the same batch may carry
                       // the order's number as its invoice's number.
                       " AND NOT EXISTS (SELECT 1 FROM NF WHERE NF.ID_Empresa = P.ID_Empresa"
                       " AND NF.ID_LoteFatura = PF.ID_LoteFatura AND NF.ID_Cliente = P.ID_Cliente"
                       " AND NF.Cod_NF = T.Nro_Docto)"
                       " AND NOT EXISTS (SELECT 1 FROM Ped_Fatura X WHERE X.ID_Empresa = P.ID_Empresa"
                       " AND X.ID_Pedido = P.ID_Pedido AND X.Parcela = TP.Parcela)"
                       " AND ($2::date IS NULL OR TP.Dta_Vencimento >= $2::date)"
                       " AND ($3::date IS NULL OR TP.Dta_Vencimento <= $3::date)"
                       " AND ($4::integer IS NULL OR P.ID_Pedido >= $4::integer)"
                       " AND ($5::integer IS NULL OR P.ID_Pedido <= $5::integer)"
                       " ORDER BY TP.Dta_Vencimento, P.ID_Pedido, TP.Parcela"),
        {f.empresa, f.inicio, f.fim, f.pedidoIni, f.pedidoFin}))};
}

Args fPesq_Pedidos(Session& s, const Args& args)
{
    const qint64 opcao = argInt(args, 1);
    if (opcao != 0 && opcao != 1 && opcao != 2 && opcao != 11)
        raiseUserMessage(QStringLiteral("Método TDMComercial.fPesq_Pedidos, opção %1, ainda não disponível neste "
                                        "servidor")
                             .arg(opcao));
    if (args.isEmpty() || args[0].kind() != remote::ValueKind::Params)
        raiseUserMessage(QStringLiteral("A pesquisa de orçamentos e pedidos deste programa não é mais aceita pelo "
                                        "servidor. Atualize o programa e tente novamente."));
    if (opcao == 11)
        return {Value::packet(fServicosSemOS(s, args[0].toParams()))};
    if (opcao == 1)
        return pesquisaPedidosFaturar(s, args[0].toParams());
    if (opcao == 2)
        return pesquisaParcelasFaturar(s, args[0].toParams());
    return pesquisaOrcamentos(s, args[0].toParams());
}

} // namespace

void registerModComercial(Registry& registry)
{
    const QString comercial = QStringLiteral("TDMComercial");
    registry.addMethod(comercial, QStringLiteral("fDet_Cliente"), fDet_Cliente);
    registry.addMethod(comercial, QStringLiteral("fPesq_Pedidos"), fPesq_Pedidos);
    registry.addMethod(comercial, QStringLiteral("fPesq_ProdutosCNAE"), fPesq_ProdutosCNAE);
}

} // namespace vemo::server
