#include "Faturamento.h"
#include "RegrasCobranca.h"
#include "RegrasFaturamento.h"

#include "server/core/DbErrors.h"
#include "server/core/FiltroPesquisa.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QDate>
#include <QSet>

#include <algorithm>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// The access rights of the menu entries that open the screens: order
// invoicing (menu 5, module 340), contract invoicing (5, 341) and the issued
// invoices (7, 365).
struct Direito {
    int menu, modulo;
};
constexpr Direito kFatPedidos{5, 340};
constexpr Direito kFatContratos{5, 341};
constexpr Direito kNFEmitidas{7, 365};

// Raises the refusal unless the user may open one of the screens (naming
// the first one's right).
void exigeAcesso(Session& s, std::initializer_list<Direito> direitos)
{
    for (const Direito& d : direitos) {
        if (fPermissaoServidor(s, d.menu, d.modulo, opAcesso))
            return;
    }
    checkRight(s, direitos.begin()->menu, direitos.begin()->modulo, opAcesso);
}

// The filter of a search; a filter sent as SQL text (older programs) is
// refused.
Params filtroDe(const Args& args, const char* pesquisa)
{
    if (args.isEmpty() || args[0].kind() != remote::ValueKind::Params)
        raiseUserMessage(QStringLiteral("A pesquisa %1 deste programa não é mais aceita pelo servidor. Atualize o "
                                        "programa e tente novamente.")
                             .arg(QString::fromUtf8(pesquisa)));
    return args[0].toParams();
}

qint64 empresaDe(Session& s, const Params& filtro)
{
    const QVariant empresa = fValorFiltro(filtro, "ID_Empresa");
    if (!empresa.isValid() || empresa.toLongLong() <= 0)
        raiseUserMessage(QStringLiteral("A empresa da pesquisa não foi informada."));
    checkCompanyAccess(s, {empresa.toLongLong()});
    return empresa.toLongLong();
}

QVariant inteiroFiltro(const Params& filtro, const char* nome)
{
    const QVariant v = fValorFiltro(filtro, nome);
    if (!v.isValid())
        return {};
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        raiseUserMessage(QStringLiteral("Valor inválido no filtro (%1): %2. Informe um número.")
                             .arg(QString::fromLatin1(nome), v.toString()));
    return n;
}

// A range of whole numbers of the filter: an end alone refuses (semInicio),
// an end before the start refuses (invertida), a start alone is the range of
// that one number; neither: two NULLs.
std::pair<QVariant, QVariant> faixaFiltro(const Params& filtro, const char* ini, const char* fim,
                                          const QString& semInicio, const QString& invertida)
{
    const QVariant a = inteiroFiltro(filtro, ini);
    QVariant b = inteiroFiltro(filtro, fim);
    if (!a.isValid() && b.isValid())
        raiseUserMessage(semInicio);
    if (a.isValid() && b.isValid() && b.toLongLong() < a.toLongLong())
        raiseUserMessage(invertida);
    if (a.isValid() && !b.isValid())
        b = a;
    return {a, b};
}

QVariant dataOuNulo(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The columns of an invoice of a batch (options 0 and 1) and of the issued
// invoices (option 3).
const QString kColunasNF = QStringLiteral(
    "NF.Cod_NF, NF.ID_Pedido, NF.ID_Cliente, CAST(C.Nome AS varchar(100)) AS Nome_Cliente, C.Nro_Docto,"
    " CS.Cod_Servico, NF.Pct_Aliquota, NF.ID_NF, NF.ID_Local, NF.Vlr_ISS, NF.Vlr_PIS, NF.Vlr_Cofins, NF.Vlr_CSLL,"
    " NF.Vlr_IR, NF.Vlr_INSS, NF.Vlr_TxAdm, NF.Vlr_Total, NF.Vlr_Liquido");
const QString kDeNF = QStringLiteral(" FROM NF"
                                     " INNER JOIN Pessoas C ON C.ID_Pessoa = NF.ID_Cliente"
                                     " LEFT JOIN Tab_CodServico CS ON CS.ID_TabCodServico = NF.ID_TabCodServico"
                                     " LEFT JOIN Pedidos P ON P.ID_Empresa = NF.ID_Empresa AND P.ID_Pedido = NF.ID_Pedido");

// A search's rows, read as the reader role.
QByteArray pesquisa(Session& s, const QString& sql, const QList<QVariant>& valores)
{
    return pgAnswerPacket(s, s.connection(DbRole::Reader), sql, valores);
}

// A listing of one batch: the user may open one of the screens, reaches the
// company, and the batch is given; sql takes the company ($1) and the batch
// ($2).
QByteArray pesquisaDoLote(Session& s, const Params& filtro, std::initializer_list<Direito> direitos, const QString& sql)
{
    exigeAcesso(s, direitos);
    const qint64 empresa = empresaDe(s, filtro);
    const QVariant lote = inteiroFiltro(filtro, "ID_LoteFatura");
    if (!lote.isValid())
        raiseUserMessage(QStringLiteral("O lote de fatura da pesquisa não foi informado."));
    return pesquisa(s, sql, {empresa, lote});
}

// Option 0 (an order invoicing, module 61) and 1 (a contract invoicing, 62):
// the batch's invoices.
QByteArray notasDoLote(Session& s, const Params& filtro, Direito direito)
{
    return pesquisaDoLote(s, filtro, {direito},
                          QStringLiteral("SELECT ") + kColunasNF + kDeNF
                              + QStringLiteral(" WHERE NF.ID_Empresa = $1 AND NF.ID_LoteFatura = $2 ORDER BY NF.Cod_NF"));
}

// Option 2: the orders a batch billed by receipt (contract or order
// invoicing).
QByteArray recibosDoLote(Session& s, const Params& filtro)
{
    return pesquisaDoLote(
        s, filtro, {kFatPedidos, kFatContratos},
        QStringLiteral("SELECT Ped.ID_Pedido, Ped.ID_Cliente, Ped.Vlr_Total, Ped.Dta_Aprovacao,"
                       " CAST(C.Nome AS varchar(100)) AS Nome_Cliente, C.Nro_Docto, C.Fone1,"
                       " CAST(V.Nome AS varchar(100)) AS Nome_Vendedor, Ped.Dta_Cad, Ped.Status, Ped.Tipo_Fatura,"
                       " Ped.ID_CondPgto"
                       " FROM Ped_Fatura PF"
                       " INNER JOIN Pedidos Ped ON Ped.ID_Empresa = PF.ID_Empresa AND Ped.ID_Pedido = PF.ID_Pedido"
                       " INNER JOIN Pessoas C ON C.ID_Pessoa = Ped.ID_Cliente"
                       " LEFT JOIN Pessoas V ON V.ID_Pessoa = Ped.ID_Vendedor"
                       " WHERE PF.ID_Empresa = $1 AND PF.ID_LoteFatura = $2 AND PF.Tipo_Fatura = 0"
                       " ORDER BY Ped.ID_Pedido"));
}

// Option 3: the issued invoices (module 69).
QByteArray notasEmitidas(Session& s, const Params& filtro)
{
    exigeAcesso(s, {kNFEmitidas});
    const qint64 empresa = empresaDe(s, filtro);
    const auto periodo = [&](const char* ini, const char* fim) {
        const QDate a = fDataFiltro(filtro, ini);
        const QDate b = fDataFiltro(filtro, fim);
        if (a.isValid() != b.isValid())
            raiseUserMessage(QStringLiteral("Informe as duas datas do período."));
        if (a.isValid() && b < a)
            raiseUserMessage(QStringLiteral("A data início do filtro não pode ser maior que a data final."));
        return std::pair{a, b};
    };
    const auto faixa = [&](const char* ini, const char* fim) {
        return faixaFiltro(filtro, ini, fim, QStringLiteral("É obrigatório o preenchimento dos números."),
                           QStringLiteral("O número inicial não pode ser maior que o número final."));
    };
    const auto [emissaoIni, emissaoFim] = periodo("Dta_EmissaoInicial", "Dta_EmissaoFinal");
    const auto [faturaIni, faturaFim] = periodo("Dta_FaturaInicial", "Dta_FaturaFinal");
    const auto [rpsIni, rpsFim] = faixa("Cod_NFInicial", "Cod_NFFinal");
    const auto [nfeIni, nfeFim] = faixa("Cod_NFeInicial", "Cod_NFeFinal");
    const QVariant cliente = inteiroFiltro(filtro, "ID_Cliente");
    const QVariant canceladas = inteiroFiltro(filtro, "Canceladas");
    if (!emissaoIni.isValid() && !faturaIni.isValid() && !rpsIni.isValid() && !nfeIni.isValid() && !cliente.isValid())
        raiseUserMessage(QStringLiteral("Informe o que deseja pesquisar."));
    return pesquisa(
        s,
        QStringLiteral("SELECT NF.Cod_NF, NF.ID_Pedido, NF.Dta_Fatura, NF.Dta_Emissao, NF.ID_Cliente,"
                       " CAST(C.Nome AS varchar(100)) AS Nome_Cliente, C.Nro_Docto, CS.Cod_Servico, NF.Pct_Aliquota,"
                       " NF.ID_NF, NF.Vlr_ISS, NF.Vlr_PIS, NF.Vlr_Cofins, NF.Vlr_CSLL, NF.Vlr_IR, NF.Vlr_INSS,"
                       " NF.Vlr_TxAdm, NF.Vlr_Total, NF.Vlr_Liquido, NF.Situacao, NF.Enquadramento, NF.Tributacao,"
                       " NF.Deducao_ISS, NF.Deducao_IR, NF.Deducao_PCC, NF.Deducao_INSS, NF.Cod_NFe, NF.ID_Local")
            + kDeNF
            + QStringLiteral(" WHERE NF.ID_Empresa = $1"
                             " AND ($2::date IS NULL OR NF.Dta_Emissao BETWEEN $2::date AND $3::date)"
                             " AND ($4::date IS NULL OR COALESCE(P.Dta_Fatura, NF.Dta_Fatura) BETWEEN $4::date AND $5::date)"
                             " AND ($6::integer IS NULL OR NF.Cod_NF BETWEEN $6::integer AND $7::integer)"
                             " AND ($8::integer IS NULL OR NF.Cod_NFe BETWEEN $8::integer AND $9::integer)"
                             " AND ($10::integer IS NULL OR NF.ID_Cliente = $10::integer)"
                             " AND (COALESCE($11::integer, 0) = 1 OR NF.Situacao = 0)"
                             " ORDER BY NF.Cod_NF"),
        {empresa, dataOuNulo(emissaoIni), dataOuNulo(emissaoFim), dataOuNulo(faturaIni), dataOuNulo(faturaFim), rpsIni,
         rpsFim, nfeIni, nfeFim, cliente, canceladas});
}

Args fPesq_LoteFatura(Session& s, const Args& args)
{
    const qint64 opcao = argInt(args, 1);
    if (opcao < 0 || opcao > 3)
        raiseUserMessage(QStringLiteral("Opção %1 da pesquisa de lotes de fatura desconhecida.").arg(opcao));
    const Params filtro = filtroDe(args, "de lotes de fatura");
    switch (opcao) {
    case 0:
        return {Value::packet(notasDoLote(s, filtro, kFatPedidos))};
    case 1:
        return {Value::packet(notasDoLote(s, filtro, kFatContratos))};
    case 2:
        return {Value::packet(recibosDoLote(s, filtro))};
    default:
        return {Value::packet(notasEmitidas(s, filtro))};
    }
}

} // namespace

const QString& sqlContratosAFaturar()
{
    static const QString sql = QStringLiteral(
        // The billed rows: the client's own contract (site 0) and the
        // contracts of its sites billed on their own (Local_Fatura not 0; the
        // others go into the client's statement). A branch whose head office
        // bills its branches is billed there.
        "WITH Contratos AS ("
        " SELECT CAd.ID_Cliente, 0 AS ID_Local, CAST(C.Nome AS varchar(100)) AS Nome_Local, C.Nro_Docto,"
        " CC.ID_Contrato, CC.Dta_IniContrato, CC.Dta_FinContrato, CC.Cobr_Periodo"
        " FROM Cli_AD CAd"
        " INNER JOIN Pessoas C ON C.ID_Pessoa = CAd.ID_Cliente"
        " INNER JOIN Cli_Contratos CC ON CC.ID_Contrato = CAd.ID_Contrato AND CC.ID_Cliente = CAd.ID_Cliente"
        " AND CC.Status = 0"
        " WHERE COALESCE(CC.ID_Local, 0) = 0"
        " UNION ALL"
        " SELECT CLS.ID_Cliente, CLS.ID_Lotacao, CAST(CLS.Descricao AS varchar(100)), CLSA.Nro_Docto,"
        " CC.ID_Contrato, CC.Dta_IniContrato, CC.Dta_FinContrato, CC.Cobr_Periodo"
        " FROM Cli_Lotacoes CLS"
        " INNER JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao"
        " INNER JOIN Cli_Contratos CC ON CC.ID_Contrato = CLSA.ID_Contrato AND CC.ID_Cliente = CLS.ID_Cliente"
        " AND CC.ID_Local = CLS.ID_Lotacao AND CC.Status = 0"
        " WHERE CLS.Status = 0 AND CLSA.Local_Fatura <> 0"
        "), Periodos AS ("
        " SELECT K.*, CT.Dta_UltCobranca,"
        " CASE WHEN $2::smallint = 5 THEN $3::date"
        " WHEN CT.Dta_UltCobranca IS NOT NULL THEN CT.Dta_UltCobranca + 1"
        " ELSE CAST(K.Dta_IniContrato AS date) END AS Dta_Inicio,"
        " CASE WHEN $2::smallint = 5 THEN $4::date"
        " ELSE (SELECT M.Mes + (LEAST(CASE WHEN CAd.Dia_Fechamento BETWEEN 1 AND 31 THEN CAd.Dia_Fechamento"
        " ELSE 31 END, EXTRACT(DAY FROM M.Mes + interval '1 month' - interval '1 day')::integer) - 1)"
        " FROM (SELECT CAST(date_trunc('month', COALESCE(CT.Dta_UltCobranca, CAST(K.Dta_IniContrato AS date) - 1)"
        " + make_interval(months => $5::integer)) AS date) AS Mes) M) END AS Dta_Cobranca"
        " FROM Contratos K"
        " INNER JOIN Cli_AD CAd ON CAd.ID_Cliente = K.ID_Cliente"
        " INNER JOIN Cli_Contratos CC ON CC.ID_Contrato = K.ID_Contrato"
        " LEFT JOIN Cli_Controle CT ON CT.ID_Cliente = K.ID_Cliente AND CT.ID_Local = K.ID_Local"
        " AND CT.ID_Empresa = $1"
        " WHERE (CC.ID_EmpServMed = $1 OR CC.ID_EmpServMT = $1)"
        " AND ($2::smallint = 5 OR COALESCE(CC.Cobr_Periodo, 0) = $2::smallint)"
        ")"
        " SELECT CAST(C.Nome AS varchar(100)) AS Nome_Cliente, C.Fantasia, R.Nome_Local,"
        " CAST(CASE WHEN C.Cliente = 1 THEN 'Cliente' ELSE 'Parceiro' END AS varchar(10)) AS Tipo_Cliente,"
        " C.Cod_Cliente, R.Dta_Inicio, R.Dta_Cobranca, COALESCE(R.Nro_Docto, C.Nro_Docto) AS Nro_Docto, C.Email,"
        " CO.Email_Financeiro AS Email_Copia, C.Fone1, R.ID_Cliente, R.ID_Local, CAd.Tipo_Empresa"
        " FROM Periodos R"
        " INNER JOIN Pessoas C ON C.ID_Pessoa = R.ID_Cliente"
        " INNER JOIN Cli_AD CAd ON CAd.ID_Cliente = R.ID_Cliente"
        " LEFT JOIN Cli_Obs CO ON CO.ID_Cliente = R.ID_Cliente"
        " WHERE R.Dta_Inicio IS NOT NULL AND R.Dta_Cobranca >= R.Dta_Inicio"
        " AND (C.Cliente = 1 OR C.Parceiro = 1) AND C.Status = 0"
        " AND COALESCE(CAd.Recibo, 0) = $6::smallint"
        " AND ($2::smallint = 5 OR R.Dta_Cobranca < CAST(date_trunc('month', CURRENT_DATE) + interval '1 month' AS date))"
        " AND (R.Dta_FinContrato IS NULL OR CAST(R.Dta_FinContrato AS date) >= R.Dta_Inicio)"
        " AND NOT EXISTS (SELECT 1 FROM Cli_Cobrancas CB WHERE CB.ID_Cliente = R.ID_Cliente AND CB.ID_Empresa = $1"
        " AND CB.ID_Local = R.ID_Local AND CB.Dta_Inicio = R.Dta_Inicio)"
        " AND NOT (CAd.Tipo_Empresa = 3 AND EXISTS (SELECT 1 FROM Cli_AD M WHERE M.ID_Cliente = CAd.ID_Matriz"
        " AND M.Tipo_Empresa = 1))"
        " AND ($7::integer IS NULL OR R.ID_Cliente = $7::integer)"
        " AND ($8::integer IS NULL OR CAd.Dia_Fechamento BETWEEN $8::integer AND $9::integer)"
        " AND ($10::integer IS NULL OR CAd.Dia_Vencimento BETWEEN $10::integer AND $11::integer)"
        " ORDER BY C.Nome, R.ID_Cliente, R.ID_Local");
    return sql;
}

namespace {

// The contracts due for billing. Periodicity option 0..4 (monthly to
// yearly): the period after the last charge of the client, site and billing
// company (Cli_Controle; none: from the contract's start), ending on the
// client's closing day of the month the periodicity reaches (capped at its
// last day), listed when that day falls in the current month or before.
// Option 5: the period of the two dates, for every active contract.
Args fPesq_CliCobrancas(Session& s, const Args& args)
{
    exigeAcesso(s, {kFatContratos});
    const Params filtro = filtroDe(args, "de contratos a faturar");
    const qint64 empresa = argInt(args, 1);
    if (empresa <= 0)
        raiseUserMessage(QStringLiteral("A empresa da pesquisa não foi informada."));
    checkCompanyAccess(s, {empresa});
    const qint64 opcao = argInt(args, 4);
    static const int meses[] = {1, 2, 3, 6, 12};
    if (opcao < 0 || opcao > 5)
        raiseUserMessage(QStringLiteral("Periodicidade de cobrança %1 desconhecida.").arg(opcao));
    QDate inicio, fim;
    if (opcao == 5) {
        inicio = QDate::fromString(argText(args, 2).trimmed(), QStringLiteral("dd/MM/yyyy"));
        fim = QDate::fromString(argText(args, 3).trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!inicio.isValid() || !fim.isValid())
            raiseUserMessage(QStringLiteral("Informe as datas inicial e final do período no formato dd/mm/aaaa."));
        if (fim < inicio)
            raiseUserMessage(QStringLiteral("A data início do filtro não pode ser maior que a data final."));
    }
    const QVariant recibo = inteiroFiltro(filtro, "Recibo");
    if (!recibo.isValid() || (recibo.toInt() != 0 && recibo.toInt() != 1))
        raiseUserMessage(QStringLiteral("Informe o tipo de fatura da pesquisa (recibo ou nota fiscal)."));
    const QVariant cliente = inteiroFiltro(filtro, "ID_Cliente");
    // A day range filters only without a client.
    const auto dias = [&](const char* ini, const char* fim) {
        if (cliente.isValid())
            return std::pair{QVariant(), QVariant()};
        return faixaFiltro(filtro, ini, fim, QStringLiteral("Informe o dia inicial do filtro."),
                           QStringLiteral("O dia inicial do filtro não pode ser maior que o dia final."));
    };
    const auto [fechIni, fechFim] = dias("Dia_Fechamento", "Dia_FechamentoFinal");
    const auto [vencIni, vencFim] = dias("Dia_Vencimento", "Dia_VencimentoFinal");

    const QString& sql = sqlContratosAFaturar();
    return {Value::packet(pesquisa(
        s, sql,
        {empresa, opcao, dataOuNulo(inicio), dataOuNulo(fim), opcao < 5 ? meses[opcao] : 0, recibo, cliente, fechIni,
         fechFim, vencIni, vencFim}))};
}


// --- Invoicing ---------------------------------------------------------------------------

QDate hojeNoBanco(QSqlDatabase& db)
{
    return pgExec(db, QStringLiteral("SELECT CURRENT_DATE")).value(0, 0).toDate();
}

// The packet of rows an invoicing sends; empty refuses the batch.
DataPacket lotePedido(const Args& args, int i)
{
    if (args.size() <= i || args[i].isNull() || args[i].toPacketBytes().isEmpty())
        raiseUserMessage(QStringLiteral("Nenhum registro foi enviado para faturar. Pesquise de novo e fature."));
    DataPacket p = args[i].toPacket();
    if (p.rows.empty())
        raiseUserMessage(QStringLiteral("Nenhum registro foi enviado para faturar. Pesquise de novo e fature."));
    return p;
}

QVariant campo(const DataPacket& p, const Row& row, const char* nome)
{
    const int i = p.fieldIndex(QString::fromLatin1(nome));
    if (i < 0)
        raiseUserMessage(QStringLiteral("O lote enviado para faturar não tem o campo %1. Atualize o programa e tente "
                                        "novamente.")
                             .arg(QString::fromLatin1(nome)));
    return row[i];
}

// The empresa of a batch: the user reaches it and the company is set up.
EmpresaFaturamento empresaDoLote(Session& s, QSqlDatabase& db, qint64 empresa)
{
    if (empresa <= 0)
        raiseUserMessage(QStringLiteral("A empresa do faturamento não foi informada."));
    checkCompanyAccess(s, {empresa});
    return fLeEmpresaFaturamento(db, empresa);
}

// The payment condition's instalments (days, percent) by due day.
QList<QPair<int, double>> condicaoPagamento(QSqlDatabase& db, const QVariant& condicao)
{
    QList<QPair<int, double>> l;
    if (!condicao.isValid() || condicao.isNull())
        return l;
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT Qtde_Dias, Percentual FROM Cond_PgtoParc WHERE ID_CondPgto = $1"
                                             " ORDER BY Qtde_Dias"),
                              {condicao});
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.value(i, 0).toInt(), r.text(i, 1).toDouble()});
    return l;
}

// An order of the batch, read under its row's lock.
struct PedidoFaturar {
    int pedido = 0;
    qint64 cliente = 0;
    int local = 0;
    int tipoFatura = 0;
    QVariant condicao;
    Currency total;
};

PedidoFaturar lePedidoFaturar(QSqlDatabase& db, qint64 empresa, int pedido, int opcao)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_Cliente, ID_Local, Tipo_Fatura, ID_CondPgto, Vlr_TotalCalc, Status,"
                                             " Situacao, Tipo_Pedido FROM Pedidos WHERE ID_Empresa = $1 AND ID_Pedido = $2"
                                             " FOR UPDATE"),
                              {empresa, pedido});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O pedido %1 não existe nesta empresa. Pesquise de novo e fature.").arg(pedido));
    PedidoFaturar p;
    p.pedido = pedido;
    p.cliente = r.value(0, 0).toLongLong();
    p.local = r.value(0, 1).toInt();
    p.tipoFatura = r.value(0, 2).toInt();
    p.condicao = r.isNull(0, 3) ? QVariant() : r.value(0, 3);
    p.total = Currency::parse(r.text(0, 4)).value_or(Currency());
    const int status = r.value(0, 5).toInt();
    const int situacao = r.value(0, 6).toInt();
    const int tipoPedido = r.value(0, 7).toInt();
    if (situacao != 0 || status != 1 || (tipoPedido != 1 && tipoPedido != 2))
        raiseUserMessage(QStringLiteral("O pedido %1 não está aprovado para faturamento (já faturado, cancelado ou em "
                                        "faturamento por outra estação). Pesquise de novo e fature.")
                             .arg(pedido));
    if ((opcao == 0) != (p.tipoFatura == 0))
        raiseUserMessage(QStringLiteral("O pedido %1 não é faturado como %2. Pesquise de novo e fature.")
                             .arg(pedido)
                             .arg(opcao == 0 ? QStringLiteral("recibo") : QStringLiteral("nota fiscal")));
    if (p.total <= Currency())
        raiseUserMessage(QStringLiteral("O pedido %1 não tem valor a faturar.").arg(pedido));
    return p;
}

QList<ItemFatura> itensDoPedido(QSqlDatabase& db, qint64 empresa, int pedido)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT PI.ID_Produto, PI.Qtde, PI.Vlr_Unitario, PI.Vlr_SubTotal, P.Descricao"
                                             " FROM Ped_Itens PI INNER JOIN Produtos P ON P.ID_Produto = PI.ID_Produto"
                                             " WHERE PI.ID_Empresa = $1 AND PI.ID_Pedido = $2 AND PI.Tipo_Item IN (1, 2)"
                                             " ORDER BY PI.ID_Item"),
                              {empresa, pedido});
    QList<ItemFatura> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.value(i, 0).toInt(), r.value(i, 1).toInt(), Currency::parse(r.text(i, 2)).value_or(Currency()),
                  Currency::parse(r.text(i, 3)).value_or(Currency()), r.text(i, 4)});
    return l;
}

// The company's accounts of a payment condition: for a receipt the
// receipts' account when it has one.
QVariant contaDaCondicao(QSqlDatabase& db, qint64 empresa, const QVariant& condicao, bool recibo)
{
    if (!condicao.isValid() || condicao.isNull())
        return {};
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_CtaBancaria, ID_CtaRecibo FROM Cond_PgtoEmp"
                                             " WHERE ID_Empresa = $1 AND ID_CondPgto = $2"),
                              {empresa, condicao});
    if (r.rowCount() == 0)
        return {};
    if (recibo && !r.isNull(0, 1))
        return r.value(0, 1);
    return r.isNull(0, 0) ? QVariant() : r.value(0, 0);
}

void pedidoFaturado(QSqlDatabase& db, qint64 empresa, int pedido, int fatura, int status, Currency total,
                    const QVariant& parcelas)
{
    pgExec(db,
           QStringLiteral("UPDATE Pedidos SET Status = $3, ID_Fatura = $4, Dta_Fatura = CURRENT_DATE, Vlr_Total = $5,"
                          " Parcelas = COALESCE($6::smallint, Parcelas), Parc_Faturada = CASE WHEN $6::smallint IS NULL"
                          " THEN Parc_Faturada ELSE 0 END WHERE ID_Empresa = $1 AND ID_Pedido = $2"),
           {empresa, pedido, status, fatura, QVariant::fromValue(total), parcelas});
}

// The totals per service code of an order's lines, each product at the code
// the company gives it (Prod_Emp) and that code's aliquot, as a contract's
// bill is taxed when the company charges per service code (Tipo_NF 1). A
// product the company has no row for would leave the invoice's taxes short:
// the order is refused, naming it.
QList<TotalCodServico> totaisPorCodigoPedido(QSqlDatabase& db, qint64 empresa, int pedido,
                                             const QList<ItemFatura>& itens)
{
    QList<TotalCodServico> totais;
    QStringList semEmpresa;
    for (const ItemFatura& i : itens) {
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT PEmp.ID_TabCodServico, CS.Pct_Aliquota FROM Prod_Emp PEmp"
                                                 " LEFT JOIN Tab_CodServico CS ON CS.ID_TabCodServico = PEmp.ID_TabCodServico"
                                                 " WHERE PEmp.ID_Empresa = $1 AND PEmp.ID_Produto = $2"),
                                  {empresa, i.ID_Produto});
        if (r.rowCount() == 0) {
            if (!semEmpresa.contains(i.descricao))
                semEmpresa << i.descricao;
            continue;
        }
        const int codigo = r.isNull(0, 0) ? 0 : r.value(0, 0).toInt();
        const auto t = std::find_if(totais.begin(), totais.end(),
                                    [codigo](const TotalCodServico& x) { return x.ID_TabCodServico == codigo; });
        if (t != totais.end())
            t->Vlr_Total += i.Vlr_SubTotal;
        else
            totais.append({codigo, i.Vlr_SubTotal, r.isNull(0, 1) ? 0.0 : r.text(0, 1).toDouble()});
    }
    if (!semEmpresa.isEmpty())
        raiseUserMessage(QStringLiteral("Os produtos abaixo não têm cadastro na empresa e ficariam fora dos impostos da "
                                        "nota fiscal do pedido %1. Cadastre-os na empresa e fature de novo:\n%2")
                             .arg(pedido)
                             .arg(semEmpresa.join(u'\n')));
    return totais;
}

// The taxes of an order's invoice: per service code when the company charges
// so, else at the company's rate.
Impostos impostosDoPedido(QSqlDatabase& db, const EmpresaFaturamento& empresa, int pedido, Currency base,
                          const ImpostosCliente& cliente, const QList<ItemFatura>& itens)
{
    return fCalculaImpostos(base, {}, cliente, empresa.taxas,
                            empresa.Tipo_NF == 1 ? totaisPorCodigoPedido(db, empresa.ID_Empresa, pedido, itens)
                                                 : QList<TotalCodServico>());
}

void gravaPedFatura(QSqlDatabase& db, qint64 empresa, int fatura, int pedido, int lote, const QVariant& nf, int tipo,
                    const QVariant& parcela, int usuario)
{
    pgExec(db,
           QStringLiteral("INSERT INTO Ped_Fatura (ID_Empresa, ID_Fatura, ID_Pedido, ID_LoteFatura, ID_NF, Tipo_Fatura,"
                          " Parcela, Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6, $7, CURRENT_DATE,"
                          " LOCALTIME(0), $8)"),
           {empresa, fatura, pedido, lote, nf, tipo, parcela, usuario});
}

// fFaturarPedidos(iID_Empresa, iID_Usu_Cad, dPedAprov, iOpc): the approved
// orders of the packet (ID_Pedido; the rest of each row is the screen's and
// the server reads the order itself) in one batch.
Args fFaturarPedidos(Session& s, const Args& args)
{
    exigeAcesso(s, {kFatPedidos});
    const qint64 opcao = argInt(args, 3);
    if (opcao != 0 && opcao != 1)
        raiseUserMessage(QStringLiteral("Opção %1 do faturamento de pedidos desconhecida.").arg(opcao));
    QSqlDatabase& db = s.database(DbRole::Server);
    const EmpresaFaturamento empresa = empresaDoLote(s, db, argInt(args, 0));
    const DataPacket lote = lotePedido(args, 2);
    const int usuario = s.user().id;
    const QDate hoje = hojeNoBanco(db);
    const int numLote = fProximoNumero(db, empresa.ID_Empresa, QStringLiteral("ID_LoteFatura"));
    QSet<int> vistos;
    for (const Row& row : lote.rows) {
        const int numero = campo(lote, row, "ID_Pedido").toInt();
        if (vistos.contains(numero))
            continue;
        vistos.insert(numero);
        const PedidoFaturar p = lePedidoFaturar(db, empresa.ID_Empresa, numero, int(opcao));
        const int fatura = fProximoNumero(db, empresa.ID_Empresa, QStringLiteral("ID_Fatura"));
        const QList<ItemFatura> itens = itensDoPedido(db, empresa.ID_Empresa, p.pedido);
        ClienteFaturamento cliente = fLeClienteFaturamento(db, p.cliente);
        const bool porParcela = p.tipoFatura == 2;
        QVariant nf;
        Currency valorTitulo = p.total;
        double documento = p.pedido;
        if (opcao == 1 && !porParcela) {
            cliente.impostos.Recibo = 1;
            NotaFiscal n;
            n.ID_LoteFatura = numLote;
            n.ID_Fatura = fatura;
            n.ID_Pedido = p.pedido;
            n.ID_Cliente = p.cliente;
            n.ID_Local = p.local;
            n.Dta_Fatura = hoje;
            n.impostos = impostosDoPedido(db, empresa, p.pedido, p.total, cliente.impostos, itens);
            n.cliente = cliente;
            n.itens = itens;
            const NotaGravada g = fGravaNF(db, empresa, n, usuario);
            nf = g.ID_NF;
            valorTitulo = n.impostos.Vlr_Liquido;
            documento = g.Cod_NF;
        }
        TituloReceber t;
        t.ID_Empresa = empresa.ID_Empresa;
        t.ID_Cliente = p.cliente;
        t.ID_Local = p.local;
        t.Nro_Docto = documento;
        t.Dta_Emissao = hoje;
        t.ID_PlaConta = empresa.ID_PlaContaContratos;
        t.ID_CtaBancaria = contaDaCondicao(db, empresa.ID_Empresa, p.condicao, opcao == 0);
        t.ID_LoteFatura = numLote;
        t.parcelas = fParcelasCondicao(valorTitulo, hoje, condicaoPagamento(db, p.condicao), empresa.Cobr_DiaNaoUtil);
        fGravaTituloReceber(db, t, usuario);
        gravaPedFatura(db, empresa.ID_Empresa, fatura, p.pedido, numLote, nf, p.tipoFatura, {}, usuario);
        // An order invoiced per instalment stays in invoicing until its last
        // instalment's invoice.
        pedidoFaturado(db, empresa.ID_Empresa, p.pedido, fatura, porParcela && opcao == 1 ? 2 : 3, p.total,
                       porParcela ? QVariant(int(t.parcelas.size())) : QVariant());
    }
    return {Value::int32(numLote)};
}

// fFaturarNFParciais(iID_Empresa, iID_Usu_Cad, dNFParciais, iOpc 0): one
// invoice per open instalment of an order invoiced per instalment (ID_Pedido,
// ID_Titulo, Parcela of each row; the amounts are read from the instalment).
Args fFaturarNFParciais(Session& s, const Args& args)
{
    exigeAcesso(s, {kFatPedidos});
    if (argInt(args, 3) != 0)
        raiseUserMessage(QStringLiteral("Opção %1 do faturamento de notas parciais desconhecida.").arg(argInt(args, 3)));
    QSqlDatabase& db = s.database(DbRole::Server);
    const EmpresaFaturamento empresa = empresaDoLote(s, db, argInt(args, 0));
    const DataPacket lote = lotePedido(args, 2);
    const int usuario = s.user().id;
    const QDate hoje = hojeNoBanco(db);
    const int numLote = fProximoNumero(db, empresa.ID_Empresa, QStringLiteral("ID_LoteFatura"));
    for (const Row& row : lote.rows) {
        const int pedido = campo(lote, row, "ID_Pedido").toInt();
        const int titulo = campo(lote, row, "ID_Titulo").toInt();
        const int parcela = campo(lote, row, "Parcela").toInt();
        const PgResult r = pgExec(
            db,
            QStringLiteral("SELECT Ped.ID_Cliente, Ped.ID_Local, TP.Vlr_Parcela, Ped.Parcelas,"
                           " COALESCE(Ped.Parc_Faturada, 0), TP.Status"
                           " FROM Pedidos Ped"
                           " INNER JOIN Ped_Fatura PF ON PF.ID_Empresa = Ped.ID_Empresa AND PF.ID_Pedido = Ped.ID_Pedido"
                           " AND PF.Tipo_Fatura = 2 AND PF.Parcela IS NULL"
                           " INNER JOIN Titulos T ON T.ID_Empresa = Ped.ID_Empresa AND T.ID_Titulo = $3"
                           " AND T.ID_Pessoa = Ped.ID_Cliente AND T.Tipo_Titulo = 1 AND T.Nro_Docto = Ped.ID_Pedido"
                           " INNER JOIN Tit_Parcelas TP ON TP.ID_Titulo = T.ID_Titulo AND TP.Parcela = $4"
                           " AND TP.ID_LoteFatura = PF.ID_LoteFatura"
                           " WHERE Ped.ID_Empresa = $1 AND Ped.ID_Pedido = $2 AND Ped.Situacao = 0 AND Ped.Status = 2"
                           " AND Ped.Tipo_Fatura = 2"
                           // The order's own title: not the title of another
                           // order of the client billed in the same batch,
                           // whose invoice may carry this order's number.
                           " AND NOT EXISTS (SELECT 1 FROM NF WHERE NF.ID_Empresa = Ped.ID_Empresa"
                           " AND NF.ID_LoteFatura = PF.ID_LoteFatura AND NF.ID_Cliente = Ped.ID_Cliente"
                           " AND NF.Cod_NF = T.Nro_Docto)"
                           " FOR UPDATE OF Ped"),
            {empresa.ID_Empresa, pedido, titulo, parcela});
        if (r.rowCount() == 0 || r.value(0, 5).toInt() == 2)
            raiseUserMessage(QStringLiteral("A parcela %1 do pedido %2 não está em aberto para faturamento. Pesquise de "
                                            "novo e fature.")
                                 .arg(parcela)
                                 .arg(pedido));
        if (pgExec(db,
                   QStringLiteral("SELECT 1 FROM Ped_Fatura WHERE ID_Empresa = $1 AND ID_Pedido = $2 AND Parcela = $3"),
                   {empresa.ID_Empresa, pedido, parcela})
                .rowCount()
            > 0)
            raiseUserMessage(QStringLiteral("A parcela %1 do pedido %2 já foi faturada.").arg(parcela).arg(pedido));
        const qint64 cliente = r.value(0, 0).toLongLong();
        ClienteFaturamento cf = fLeClienteFaturamento(db, cliente);
        cf.impostos.Recibo = 1;
        const int fatura = fProximoNumero(db, empresa.ID_Empresa, QStringLiteral("ID_Fatura"));
        NotaFiscal n;
        n.ID_LoteFatura = numLote;
        n.ID_Fatura = fatura;
        n.ID_Pedido = pedido;
        n.ID_Cliente = cliente;
        n.ID_Local = r.value(0, 1).toInt();
        n.Dta_Fatura = hoje;
        const Currency vParcela = Currency::parse(r.text(0, 2)).value_or(Currency());
        n.cliente = cf;
        // The invoice describes the order's services, each with its share of
        // the instalment.
        n.itens = fItensDaParcela(itensDoPedido(db, empresa.ID_Empresa, pedido), vParcela);
        n.impostos = impostosDoPedido(db, empresa, pedido, vParcela, cf.impostos, n.itens);
        const NotaGravada g = fGravaNF(db, empresa, n, usuario);
        gravaPedFatura(db, empresa.ID_Empresa, fatura, pedido, numLote, g.ID_NF, 2, parcela, usuario);
        // The instalment collects what its invoice says is due: the invoice's
        // net, the taxes the client withholds off (as the order invoiced
        // whole collects its invoice's net). An instalment already settled
        // keeps what its settlement booked.
        const Currency retido = vParcela - n.impostos.Vlr_Liquido;
        const bool aberta = r.value(0, 5).toInt() == 0;
        pgExec(db,
               QStringLiteral("UPDATE Tit_Parcelas SET ID_LoteFatura = $3,"
                              " Vlr_Parcela = CASE WHEN $5 THEN Vlr_Parcela - $4 ELSE Vlr_Parcela END,"
                              " Vlr_Liquido = CASE WHEN $5 THEN Vlr_Liquido - $4 ELSE Vlr_Liquido END"
                              " WHERE ID_Titulo = $1 AND Parcela = $2"),
               {titulo, parcela, numLote, QVariant::fromValue(retido), aberta});
        if (aberta && retido != Currency())
            pgExec(db, QStringLiteral("UPDATE Titulos SET Vlr_Titulo = Vlr_Titulo - $2 WHERE ID_Titulo = $1"),
                   {titulo, QVariant::fromValue(retido)});
        pgExec(db,
               QStringLiteral("UPDATE Pedidos SET Parc_Faturada = COALESCE(Parc_Faturada, 0) + 1,"
                              " Status = CASE WHEN COALESCE(Parc_Faturada, 0) + 1 >= COALESCE(Parcelas, 1) THEN 3"
                              " ELSE Status END WHERE ID_Empresa = $1 AND ID_Pedido = $2"),
               {empresa.ID_Empresa, pedido});
    }
    return {Value::int32(numLote)};
}


// --- Contract invoicing ----------------------------------------------------------------------

// The client's name for a message (its id when it has none).
QString nomeCliente(QSqlDatabase& db, qint64 cliente)
{
    const PgResult r = pgExec(db, QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = $1"), {cliente});
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QString::number(cliente);
}

// The sites one billing row charges, as its statement lists them: the
// client, its workplaces billed with it and, for a head office that bills
// its branches (Tipo_Empresa 1), the branches and their workplaces; or the
// one workplace billed on its own.
QList<cobranca::LocalCobranca> locaisDaCobranca(QSqlDatabase& db, qint64 cliente, int local, QString* regraExames,
                                                 QVariant* contaServMed, QVariant* vendedor, QVariant* contrato)
{
    const QString colunas = QStringLiteral(
        " CC.ID_Contrato, COALESCE(CC.ServMed, 1), COALESCE(CC.ServMed_Periodo, 0), COALESCE(CC.Cobr_ServMed, 1),"
        " COALESCE(CC.Vlr_ServMed, 0), COALESCE(CAd.Qtde_Func, 0), COALESCE(CC.Tipo_TabDesc, 0),"
        " COALESCE(CC.AdExced_TabDesc, 0), COALESCE(CC.Cobr_CarenciaFunc, 0), COALESCE(CC.Cobr_FuncDem, 0),"
        " COALESCE(CC.Qtde_MinFunc, 0), CC.ID_EmpServMed, CC.ID_EmpServMT, CC.Cobr_ExSemRes, CC.ID_CtaServMed,"
        " CC.ID_Vendedor");
    const QString sede = QStringLiteral(
        "SELECT CAd.ID_Cliente, 0 AS ID_Local, %1 AS Tipo_Local, CAST(P.Nome AS varchar(100)), P.Nro_Docto,")
        + colunas
        + QStringLiteral(" FROM Pessoas P INNER JOIN Cli_AD CAd ON CAd.ID_Cliente = P.ID_Pessoa"
                         " INNER JOIN Cli_Contratos CC ON CC.ID_Cliente = CAd.ID_Cliente AND CC.ID_Contrato = CAd.ID_Contrato"
                         " AND CC.Status = 0 WHERE %2");
    const QString obra = QStringLiteral(
        "SELECT CLS.ID_Cliente, CLS.ID_Lotacao, %1, CAST(CLS.Descricao AS varchar(100)), CLSA.Nro_Docto,")
        + colunas
        + QStringLiteral(" FROM Cli_Lotacoes CLS INNER JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao"
                         " INNER JOIN Cli_AD CAd ON CAd.ID_Cliente = CLS.ID_Cliente"
                         " LEFT JOIN Cli_Contratos CC ON CC.ID_Cliente = CLS.ID_Cliente AND CC.ID_Local = CLS.ID_Lotacao"
                         " AND CC.ID_Contrato = CLSA.ID_Contrato AND CC.Status = 0 WHERE %2");
    QString sql;
    if (local != 0) {
        sql = obra.arg(QStringLiteral("4"), QStringLiteral("CLS.ID_Cliente = $1 AND CLS.ID_Lotacao = $2"));
    } else {
        sql = sede.arg(QStringLiteral("0"), QStringLiteral("CAd.ID_Cliente = $1 AND $2::integer = 0")) + QStringLiteral(" UNION ALL ")
            + obra.arg(QStringLiteral("1"), QStringLiteral("CLS.ID_Cliente = $1 AND CLSA.Local_Fatura = 0 AND CLS.Status = 0"))
            + QStringLiteral(" UNION ALL ")
            + sede.arg(QStringLiteral("2"),
                       QStringLiteral("CAd.ID_Matriz = $1 AND CAd.Tipo_Empresa = 3 AND EXISTS (SELECT 1 FROM Cli_AD M"
                                      " WHERE M.ID_Cliente = $1 AND M.Tipo_Empresa = 1)"))
            + QStringLiteral(" UNION ALL ")
            + obra.arg(QStringLiteral("3"),
                       QStringLiteral("CAd.ID_Matriz = $1 AND CAd.Tipo_Empresa = 3 AND CLSA.Local_Fatura = 0"
                                      " AND CLS.Status = 0 AND EXISTS (SELECT 1 FROM Cli_AD M WHERE M.ID_Cliente = $1"
                                      " AND M.Tipo_Empresa = 1)"));
    }
    sql += QStringLiteral(" ORDER BY 3, 2, 5");
    const PgResult r = pgExec(db, sql, {cliente, local});
    QList<cobranca::LocalCobranca> locais;
    for (int i = 0; i < r.rowCount(); ++i) {
        cobranca::LocalCobranca l;
        l.cliente = r.value(i, 0).toInt();
        l.local = r.value(i, 1).toInt();
        l.tipoLocal = r.value(i, 2).toInt();
        l.nome = r.text(i, 3);
        l.nroDocto = r.text(i, 4);
        l.contrato = r.isNull(i, 5) ? QVariant() : r.value(i, 5);
        l.servMed = r.value(i, 6).toInt();
        l.servMedPeriodo = r.value(i, 7).toInt();
        l.cobrServMed = r.value(i, 8).toInt();
        l.vlrServMed = r.text(i, 9).toDouble();
        l.qtdeFunc = r.value(i, 10).toInt();
        l.tipoTabDesc = r.value(i, 11).toInt();
        l.adExcedTabDesc = r.value(i, 12).toInt();
        l.funcionarios = {r.value(i, 13).toInt(), r.value(i, 14).toInt(), r.value(i, 15).toInt()};
        l.empServMed = r.isNull(i, 16) ? QVariant() : r.value(i, 16);
        l.empServMT = r.isNull(i, 17) ? QVariant() : r.value(i, 17);
        if (i == 0) {
            *regraExames = r.isNull(i, 18) ? QString() : r.text(i, 18);
            *contaServMed = r.isNull(i, 19) ? QVariant() : r.value(i, 19);
            *vendedor = r.isNull(i, 20) ? QVariant() : r.value(i, 20);
            *contrato = l.contrato;
        }
        locais.append(l);
    }
    return locais;
}

// The exams a bill charged become charged (Cobrado 0) so that the next
// period does not charge them again: exactly those its exam lines counted
// (an exam saved meanwhile waits for the next bill), recorded with the
// billing so that cancelling its invoice frees them.
void marcaExamesCobrados(QSqlDatabase& db, qint64 empresa, int fatura, const QList<QPair<int, int>>& exames)
{
    if (exames.isEmpty())
        return;
    QStringList atendimentos, ids;
    for (const auto& [atendimento, exame] : exames) {
        atendimentos << QString::number(atendimento);
        ids << QString::number(exame);
    }
    pgExec(db,
           QStringLiteral("WITH M AS (UPDATE Atend_Exames AE SET Cobrado = 0"
                          " FROM unnest(CAST(string_to_array($3, ',') AS integer[]),"
                          " CAST(string_to_array($4, ',') AS integer[])) AS K(ID_Atendimento, ID_Exame)"
                          " WHERE AE.ID_Atendimento = K.ID_Atendimento AND AE.ID_Exame = K.ID_Exame AND AE.Cobrado = 1"
                          " RETURNING AE.ID_Atendimento, AE.ID_Exame)"
                          " INSERT INTO Cli_CobrExames (ID_Empresa, ID_Fatura, ID_Atendimento, ID_Exame)"
                          " SELECT $1, $2, M.ID_Atendimento, M.ID_Exame FROM M ON CONFLICT DO NOTHING"),
           {empresa, fatura, atendimentos.join(u','), ids.join(u',')});
}

// An order linked to the contract billed its instalment due next: the
// instalment is counted (the order takes its condition's number of
// instalments the first time), the order is invoiced once the last one is,
// and the billing keeps which instalment it billed.
void faturaParcelaVinculada(QSqlDatabase& db, qint64 empresa, int pedido, int fatura)
{
    const PgResult r = pgExec(
        db,
        QStringLiteral("UPDATE Pedidos P SET Parcelas = COALESCE(P.Parcelas, Q.Qtde), Parc_Faturada = COALESCE(P.Parc_Faturada, 0) + 1,"
                       " Status = CASE WHEN COALESCE(P.Parc_Faturada, 0) + 1 >= COALESCE(P.Parcelas, Q.Qtde) THEN 3"
                       " ELSE 2 END"
                       " FROM (SELECT GREATEST(COUNT(CPP.ID_CondPgto), 1) AS Qtde FROM Pedidos P0"
                       " LEFT JOIN Cond_PgtoParc CPP ON CPP.ID_CondPgto = P0.ID_CondPgto"
                       " WHERE P0.ID_Empresa = $1 AND P0.ID_Pedido = $2) Q"
                       " WHERE P.ID_Empresa = $1 AND P.ID_Pedido = $2 RETURNING P.Parc_Faturada"),
        {empresa, pedido});
    if (r.rowCount() == 0)
        return;
    pgExec(db,
           QStringLiteral("INSERT INTO Cli_CobrPedidos (ID_Empresa, ID_Fatura, ID_Pedido, Parcela) VALUES ($1, $2, $3, $4)"),
           {empresa, fatura, pedido, r.value(0, 0)});
}

Currency moedaDeDouble(double v)
{
    return Currency::fromDouble(v).rounded(2);
}

// fFaturarContratos(iID_Empresa, iID_Usu_Cad, dCliCobrancas, iDiasVencimento,
// iOpc): every row of the packet (ID_Cliente, ID_Local, Dta_Inicio,
// Dta_Cobranca) billed in one batch; see docs/faturamento.md.
Args fFaturarContratos(Session& s, const Args& args)
{
    exigeAcesso(s, {kFatContratos});
    const qint64 opcao = argInt(args, 4);
    if (opcao != 1 && opcao != 2 && opcao != 3 && opcao != 5 && opcao != 6 && opcao != 12)
        raiseUserMessage(QStringLiteral("Periodicidade de cobrança %1 desconhecida.").arg(opcao));
    const int diasVencimento = int(argInt(args, 3));
    if (opcao == 5 && diasVencimento <= 1)
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento correto da quantidade de dias para o vencimento "
                                        "da fatura a partir da data de emissão."));
    QSqlDatabase& db = s.database(DbRole::Server);
    const EmpresaFaturamento empresa = empresaDoLote(s, db, argInt(args, 0));
    const DataPacket lote = lotePedido(args, 2);
    const int usuario = s.user().id;
    const QDate hoje = hojeNoBanco(db);
    const int numLote = fProximoNumero(db, empresa.ID_Empresa, QStringLiteral("ID_LoteFatura"));
    const cobranca::PerCapita perCapita = cobranca::fPerCapita(db, int(empresa.ID_Empresa));
    int faturados = 0;
    for (const Row& row : lote.rows) {
        const qint64 cliente = campo(lote, row, "ID_Cliente").toLongLong();
        const int local = campo(lote, row, "ID_Local").toInt();
        const QDate inicio = campo(lote, row, "Dta_Inicio").toDate();
        const QDate fim = campo(lote, row, "Dta_Cobranca").toDate();
        const QString nome = nomeCliente(db, cliente);
        if (!inicio.isValid() || !fim.isValid() || fim < inicio)
            raiseUserMessage(QStringLiteral("O período de cobrança do cliente %1 não é válido. Pesquise de novo e fature.")
                                 .arg(nome));
        QString regraExames;
        QVariant conta, vendedor, contrato;
        const QList<cobranca::LocalCobranca> locais =
            locaisDaCobranca(db, cliente, local, &regraExames, &conta, &vendedor, &contrato);
        const bool doContrato = !locais.isEmpty() && !contrato.isNull()
            && ((!locais.first().empServMed.isNull() && locais.first().empServMed.toLongLong() == empresa.ID_Empresa)
                || (!locais.first().empServMT.isNull() && locais.first().empServMT.toLongLong() == empresa.ID_Empresa));
        if (!doContrato)
            raiseUserMessage(QStringLiteral("O cliente %1 não tem contrato ativo faturado por esta empresa. Pesquise de "
                                            "novo e fature.")
                                 .arg(nome));
        // The period is taken first: of two workstations billing it at once,
        // the second waits here for the first and then finds it billed.
        if (pgExec(db,
                   QStringLiteral("INSERT INTO Cli_Cobrancas (ID_Cliente, ID_Empresa, ID_Local, Dta_Inicio, Dta_Cobranca,"
                                  " ID_Contrato, ID_Usu_Cad, Dta_Cad, Hora_Cad) VALUES ($1, $2, $3, $4, $5, $6, $7,"
                                  " CURRENT_DATE, LOCALTIME(0)) ON CONFLICT DO NOTHING RETURNING 1"),
                   {cliente, empresa.ID_Empresa, local, inicio, fim, contrato, usuario})
                .rowCount()
            == 0)
            raiseUserMessage(QStringLiteral("O período de %1 a %2 do cliente %3 já foi faturado. Pesquise de novo e "
                                            "fature.")
                                 .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                      fim.toString(QStringLiteral("dd/MM/yyyy")), nome));
        // The last charge moves on only for a periodicity (not by period).
        if (opcao != 5)
            pgExec(db,
                   QStringLiteral("INSERT INTO Cli_Controle (ID_Cliente, ID_Local, ID_Empresa, Dta_UltCobranca)"
                                  " VALUES ($1, $2, $3, $4) ON CONFLICT (ID_Cliente, ID_Local, ID_Empresa) DO UPDATE"
                                  " SET Dta_UltCobranca = GREATEST(Cli_Controle.Dta_UltCobranca, EXCLUDED.Dta_UltCobranca)"),
                   {cliente, local, empresa.ID_Empresa, fim});
        ClienteFaturamento cf = fLeClienteFaturamento(db, cliente);
        cobranca::ConfigCobranca cfg;
        cfg.empresa = int(empresa.ID_Empresa);
        cfg.periodo = {inicio, fim, int(opcao)};
        cfg.regraExames = regraExames;
        cfg.porCodigo = cf.impostos.Recibo == 1 && empresa.Tipo_NF == 1;
        cfg.perCapita = perCapita;
        cobranca::Cobranca cob(db, cfg);
        QList<ItemFatura> itens;
        QSet<int> pedidosVinculados;
        for (const cobranca::LocalCobranca& l : locais) {
            cob.cobraLocal(l);
            cob.lancaExames(l);
            if (opcao != 5) {
                for (const cobranca::ItemPedido& p : cob.lancaPedidos(l)) {
                    itens.append({p.produto, qMax(1, int(p.qtde)), moedaDeDouble(p.vlrItem),
                                  moedaDeDouble(p.qtde * p.vlrItem), p.dscProduto});
                    pedidosVinculados.insert(p.pedido);
                }
            }
        }
        if (!cob.produtosSemEmpresa().isEmpty())
            raiseUserMessage(QStringLiteral("Os produtos abaixo não têm cadastro na empresa e ficariam fora da fatura do "
                                            "cliente %1. Cadastre-os na empresa e fature de novo:\n%2")
                                 .arg(nome, cob.produtosSemEmpresa().join(u'\n')));
        QList<ItemFatura> linhas;
        if (opcao != 5) {
            for (const cobranca::LinhaCobranca& l : cob.servicos())
                linhas.append({l.produto, l.qtde, moedaDeDouble(l.unitario), moedaDeDouble(l.subtotal), l.descricao});
        }
        for (const cobranca::LinhaCobranca& l : cob.exames())
            linhas.append({l.produto, l.qtde, moedaDeDouble(l.unitario), moedaDeDouble(l.subtotal), l.descricao});
        linhas += itens;
        Currency cobrado;
        for (const ItemFatura& i : linhas)
            cobrado += i.Vlr_SubTotal;
        if (cobrado <= Currency())
            continue; // nothing charged this period: the period is recorded, no bill
        QList<TotalCodServico> porCodigo;
        if (cfg.porCodigo) {
            for (const cobranca::TotalCodigo& t : cob.codigos())
                porCodigo.append({t.codigo.toInt(), moedaDeDouble(t.total), t.aliquota});
        }
        const Impostos impostos =
            fCalculaImpostos(cobrado, fTaxaCarteira(db, conta), cf.impostos, empresa.taxas, porCodigo);
        const int pedido = fProximoNumero(db, empresa.ID_Empresa, QStringLiteral("ID_Pedido"));
        const int fatura = fProximoNumero(db, empresa.ID_Empresa, QStringLiteral("ID_Fatura"));
        pgExec(db,
               QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, ID_Vendedor, Probabilidade,"
                              " Vlr_Total, Vlr_TotalCalc, Dta_Aprovacao, Tipo_Pedido, Tipo_Fatura, ID_Fatura, Dta_Fatura,"
                              " Situacao, Status, Orig_Registro, Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5,"
                              " 100, $6, $6, CURRENT_DATE, 1, $7, $8, CURRENT_DATE, 0, 3, 1, CURRENT_DATE, LOCALTIME(0), $9)"),
               {empresa.ID_Empresa, pedido, cliente, local, vendedor, QVariant::fromValue(cobrado),
                cf.impostos.Recibo == 1 ? 1 : 0, fatura, usuario});
        pGravaItensPedido(db, empresa.ID_Empresa, pedido, linhas);
        QVariant nf;
        double documento = pedido;
        if (cf.impostos.Recibo == 1) {
            NotaFiscal n;
            n.ID_LoteFatura = numLote;
            n.ID_Fatura = fatura;
            n.ID_Pedido = pedido;
            n.ID_Cliente = cliente;
            n.ID_Local = local;
            n.Dta_Fatura = hoje;
            n.impostos = impostos;
            n.cliente = cf;
            n.itens = linhas;
            const NotaGravada g = fGravaNF(db, empresa, n, usuario);
            nf = g.ID_NF;
            documento = g.Cod_NF;
        }
        gravaPedFatura(db, empresa.ID_Empresa, fatura, pedido, numLote, nf, cf.impostos.Recibo == 1 ? 1 : 0, {},
                       usuario);
        TituloReceber t;
        t.ID_Empresa = empresa.ID_Empresa;
        t.ID_Cliente = cliente;
        t.ID_Local = local;
        t.Nro_Docto = documento;
        t.Dta_Emissao = hoje;
        t.ID_PlaConta = empresa.ID_PlaContaContratos;
        t.ID_CtaBancaria = conta;
        t.ID_LoteFatura = numLote;
        t.Vlr_TxAdm = impostos.Vlr_TxAdm;
        t.parcelas = {{1,
                       fVencimentoContrato(fim, cf.Dia_Vencimento, hoje, opcao == 5 ? diasVencimento : 0,
                                           empresa.Cobr_DiaNaoUtil),
                       impostos.Vlr_Liquido}};
        const int titulo = fGravaTituloReceber(db, t, usuario);
        pgExec(db,
               QStringLiteral("UPDATE Cli_Cobrancas SET ID_Fatura = $5, ID_Titulo = $6, ServMedCalc = $7"
                              " WHERE ID_Cliente = $1 AND ID_Empresa = $2 AND ID_Local = $3 AND Dta_Inicio = $4"),
               {cliente, empresa.ID_Empresa, local, inicio, fatura, titulo, cob.servicos().isEmpty() ? 1 : 0});
        for (int p : std::as_const(pedidosVinculados))
            faturaParcelaVinculada(db, empresa.ID_Empresa, p, fatura);
        marcaExamesCobrados(db, empresa.ID_Empresa, fatura, cob.examesCobrados());
        ++faturados;
    }
    if (faturados == 0)
        raiseUserMessage(QStringLiteral("Nenhum dos contratos listados tem valor a faturar no período. Nada foi "
                                        "faturado."));
    return {Value::int32(numLote)};
}

} // namespace

void registerFaturamento(Registry& registry)
{
    const QString comercial = QStringLiteral("TDMComercial");
    registry.addMethod(comercial, QStringLiteral("fPesq_LoteFatura"), fPesq_LoteFatura);
    registry.addMethod(comercial, QStringLiteral("fPesq_CliCobrancas"), fPesq_CliCobrancas);
    registry.addMethod(comercial, QStringLiteral("fFaturarPedidos"), fFaturarPedidos);
    registry.addMethod(comercial, QStringLiteral("fFaturarNFParciais"), fFaturarNFParciais);
    registry.addMethod(comercial, QStringLiteral("fFaturarContratos"), fFaturarContratos);
}

} // namespace vemo::server
