#include "Faturamento.h"

#include "server/core/DbErrors.h"
#include "server/core/FiltroPesquisa.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QDate>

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

// Raises the program's refusal unless the user may open one of the screens.
void exigeAcesso(Session& s, std::initializer_list<Direito> direitos)
{
    for (const Direito& d : direitos) {
        if (fPermissaoServidor(s, d.menu, d.modulo, opAcesso))
            return;
    }
    raiseUserMessage(fMsgSemPermissao());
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

// Option 0 (an order invoicing, module 61) and 1 (a contract invoicing, 62):
// the batch's invoices.
QByteArray notasDoLote(Session& s, const Params& filtro, Direito direito)
{
    exigeAcesso(s, {direito});
    const qint64 empresa = empresaDe(s, filtro);
    const QVariant lote = inteiroFiltro(filtro, "ID_LoteFatura");
    if (!lote.isValid())
        raiseUserMessage(QStringLiteral("O lote de fatura da pesquisa não foi informado."));
    return pgAnswerPacket(s, s.connection(DbRole::Reader),
                          QStringLiteral("SELECT ") + kColunasNF + kDeNF
                              + QStringLiteral(" WHERE NF.ID_Empresa = $1 AND NF.ID_LoteFatura = $2 ORDER BY NF.Cod_NF"),
                          {empresa, lote});
}

// Option 2: the orders a batch billed by receipt (contract or order
// invoicing).
QByteArray recibosDoLote(Session& s, const Params& filtro)
{
    exigeAcesso(s, {kFatPedidos, kFatContratos});
    const qint64 empresa = empresaDe(s, filtro);
    const QVariant lote = inteiroFiltro(filtro, "ID_LoteFatura");
    if (!lote.isValid())
        raiseUserMessage(QStringLiteral("O lote de fatura da pesquisa não foi informado."));
    return pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT Ped.ID_Pedido, Ped.ID_Cliente, Ped.Vlr_Total, Ped.Dta_Aprovacao,"
                       " CAST(C.Nome AS varchar(100)) AS Nome_Cliente, C.Nro_Docto, C.Fone1,"
                       " CAST(V.Nome AS varchar(100)) AS Nome_Vendedor, Ped.Dta_Cad, Ped.Status, Ped.Tipo_Fatura,"
                       " Ped.ID_CondPgto"
                       " FROM Ped_Fatura PF"
                       " INNER JOIN Pedidos Ped ON Ped.ID_Empresa = PF.ID_Empresa AND Ped.ID_Pedido = PF.ID_Pedido"
                       " INNER JOIN Pessoas C ON C.ID_Pessoa = Ped.ID_Cliente"
                       " LEFT JOIN Pessoas V ON V.ID_Pessoa = Ped.ID_Vendedor"
                       " WHERE PF.ID_Empresa = $1 AND PF.ID_LoteFatura = $2 AND PF.ID_NF IS NULL"
                       " ORDER BY Ped.ID_Pedido"),
        {empresa, lote});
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
        const QVariant a = inteiroFiltro(filtro, ini);
        QVariant b = inteiroFiltro(filtro, fim);
        if (!a.isValid() && b.isValid())
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento dos números."));
        if (a.isValid() && b.isValid() && b.toLongLong() < a.toLongLong())
            raiseUserMessage(QStringLiteral("O número inicial não pode ser maior que o número final."));
        if (a.isValid() && !b.isValid())
            b = a;
        return std::pair{a, b};
    };
    const auto [emissaoIni, emissaoFim] = periodo("Dta_EmissaoInicial", "Dta_EmissaoFinal");
    const auto [faturaIni, faturaFim] = periodo("Dta_FaturaInicial", "Dta_FaturaFinal");
    const auto [rpsIni, rpsFim] = faixa("Cod_NFInicial", "Cod_NFFinal");
    const auto [nfeIni, nfeFim] = faixa("Cod_NFeInicial", "Cod_NFeFinal");
    const QVariant cliente = inteiroFiltro(filtro, "ID_Cliente");
    const QVariant canceladas = inteiroFiltro(filtro, "Canceladas");
    if (!emissaoIni.isValid() && !faturaIni.isValid() && !rpsIni.isValid() && !nfeIni.isValid() && !cliente.isValid())
        raiseUserMessage(QStringLiteral("Informe o que deseja pesquisar."));
    return pgAnswerPacket(
        s, s.connection(DbRole::Reader),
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
        const QVariant a = inteiroFiltro(filtro, ini);
        QVariant b = inteiroFiltro(filtro, fim);
        if (!a.isValid() && b.isValid())
            raiseUserMessage(QStringLiteral("Informe o dia inicial do filtro."));
        if (a.isValid() && b.isValid() && b.toLongLong() < a.toLongLong())
            raiseUserMessage(QStringLiteral("O dia inicial do filtro não pode ser maior que o dia final."));
        if (a.isValid() && !b.isValid())
            b = a;
        return std::pair{a, b};
    };
    const auto [fechIni, fechFim] = dias("Dia_Fechamento", "Dia_FechamentoFinal");
    const auto [vencIni, vencFim] = dias("Dia_Vencimento", "Dia_VencimentoFinal");

    const QString sql = QStringLiteral(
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
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader), sql,
        {empresa, opcao, dataOuNulo(inicio), dataOuNulo(fim), opcao < 5 ? meses[opcao] : 0, recibo, cliente, fechIni,
         fechFim, vencIni, vencFim}))};
}

} // namespace

void registerFaturamento(Registry& registry)
{
    const QString comercial = QStringLiteral("TDMComercial");
    registry.addMethod(comercial, QStringLiteral("fPesq_LoteFatura"), fPesq_LoteFatura);
    registry.addMethod(comercial, QStringLiteral("fPesq_CliCobrancas"), fPesq_CliCobrancas);
}

} // namespace vemo::server
