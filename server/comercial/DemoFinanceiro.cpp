#include "DemoFinanceiro.h"

#include "RegrasFaturamento.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "core/rules/UValores.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

namespace vemo::server {

using namespace cobranca;

namespace {

constexpr int kModuloFatContratos = 341; // Mensalidades de Contratos (menu 5)

// The fields of a site row, after its own ID_Cliente, ID_Local, Nome_Local
// and Nro_Docto.
const QString kCamposLocal = QStringLiteral(
    ", CAd.Deducao_ISS, CAd.Deducao_IR, CAd.Deducao_PCC, CAd.Deducao_INSS, CAd.Tx_Adm, CAd.Qtde_Func, CAd.Recibo,"
    " CC.Cobr_ExSemRes, CC.ID_Contrato, CC.ServMed, CC.Cobr_ServMed, CC.Vlr_ServMed, CC.ServMed_Periodo,"
    " CC.Tipo_TabDesc, CC.AdExced_TabDesc, CC.Cobr_FuncDem, CC.Cobr_CarenciaFunc, CC.Qtde_MinFunc,"
    " CC.ID_EmpServMed, CC.ID_CtaServMed, CC.ID_EmpServMT");

QString parteCliente(int tipo, const QString& contrato, const QString& condicao)
{
    return fParteClienteDemonstrativo(tipo, kCamposLocal, contrato, condicao);
}

QString partePosto(int tipo, const QString& condicao) { return fPartePostoDemonstrativo(tipo, kCamposLocal, condicao); }

int inteiro(const PgResult& r, int linha, int coluna) { return r.value(linha, coluna).toInt(); }

double decimal(const PgResult& r, int linha, int coluna)
{
    return r.isNull(linha, coluna) ? 0.0 : r.text(linha, coluna).toDouble();
}

QList<LocalDemonstrativo> locais(QSqlDatabase& db, const ParametrosDemonstrativo& p)
{
    QString sql;
    QList<QVariant> valores{p.cliente};
    if (p.local != 0) {
        sql = partePosto(4, QStringLiteral("CLS.ID_Cliente = $1 AND CLS.ID_Lotacao = $2"));
        valores << p.local;
    } else {
        sql = parteCliente(0, QString(), QStringLiteral("CAd.ID_Cliente = $1")) + QStringLiteral(" UNION ")
            + partePosto(1, QStringLiteral("CLS.ID_Cliente = $1 AND CLSA.Local_Fatura = 0 AND CLS.Status = 0"));
        if (p.tipoEmpresa == 1)
            sql += QStringLiteral(" UNION ")
                + parteCliente(2, QStringLiteral(" AND CC.Status = 0"),
                               QStringLiteral("CAd.ID_Matriz = $1 AND CAd.Tipo_Empresa = 3"))
                + QStringLiteral(" UNION ")
                + partePosto(3, QStringLiteral("CAd.ID_Matriz = $1 AND CAd.Tipo_Empresa = 3"
                                               " AND CLSA.Local_Fatura = 0 AND CLS.Status = 0"));
    }
    sql += QStringLiteral(" ORDER BY Tipo_Local, ID_Local, Nro_Docto");
    const PgResult r = pgExec(db, sql, valores);
    QList<LocalDemonstrativo> lista;
    for (int i = 0; i < r.rowCount(); ++i) {
        LocalDemonstrativo l;
        LocalCobranca& c = l.cobranca;
        c.cliente = inteiro(r, i, 0);
        c.local = inteiro(r, i, 1);
        c.nome = r.text(i, 2).trimmed();
        c.nroDocto = r.text(i, 3).trimmed();
        l.deducaoISS = inteiro(r, i, 4);
        l.deducaoIR = inteiro(r, i, 5);
        l.deducaoPCC = inteiro(r, i, 6);
        l.deducaoINSS = inteiro(r, i, 7);
        l.txAdm = inteiro(r, i, 8);
        c.qtdeFunc = inteiro(r, i, 9);
        l.recibo = inteiro(r, i, 10);
        l.regraExames = r.isNull(i, 11) ? QString() : r.text(i, 11);
        c.contrato = r.value(i, 12);
        // A workplace without an active contract of its own charges nothing
        // of its own.
        c.servMed = r.isNull(i, 13) ? 1 : inteiro(r, i, 13);
        c.cobrServMed = r.isNull(i, 14) ? 1 : inteiro(r, i, 14);
        c.vlrServMed = decimal(r, i, 15);
        c.servMedPeriodo = inteiro(r, i, 16);
        c.tipoTabDesc = inteiro(r, i, 17);
        c.adExcedTabDesc = inteiro(r, i, 18);
        c.funcionarios = {inteiro(r, i, 20), inteiro(r, i, 19), inteiro(r, i, 21)};
        c.empServMed = r.value(i, 22);
        l.ctaServMed = r.value(i, 23);
        c.empServMT = r.value(i, 24);
        c.tipoLocal = inteiro(r, i, 25);
        lista.append(l);
    }
    return lista;
}

struct Empresa {
    bool existe = false;
    double pctIR = 0, vlrIR = 0, pctCSLL = 0, pctPIS = 0, pctCofins = 0, vlrContrib = 0, pctINSS = 0;
    double pctAliquota = 0;
    int tipoNF = 0;
};

Empresa empresa(QSqlDatabase& db, int iEmpresa)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ECfg.Pct_IR, ECfg.Vlr_IR, ECfg.Pct_CSLL, ECfg.Pct_PIS, ECfg.Pct_Cofins,"
                                             " ECfg.Vlr_Contrib, ECfg.Pct_INSS, CS.Pct_Aliquota, ECfg.Tipo_NF"
                                             " FROM Emp_Cfg ECfg"
                                             " LEFT JOIN Tab_CodServico CS ON CS.ID_TabCodServico = ECfg.ID_TabCodServico"
                                             " WHERE ECfg.ID_Empresa = $1"),
                              {iEmpresa});
    Empresa e;
    if (r.rowCount() == 0)
        return e;
    e.existe = true;
    e.pctIR = decimal(r, 0, 0);
    e.vlrIR = decimal(r, 0, 1);
    e.pctCSLL = decimal(r, 0, 2);
    e.pctPIS = decimal(r, 0, 3);
    e.pctCofins = decimal(r, 0, 4);
    e.vlrContrib = decimal(r, 0, 5);
    e.pctINSS = decimal(r, 0, 6);
    e.pctAliquota = decimal(r, 0, 7);
    e.tipoNF = inteiro(r, 0, 8);
    return e;
}

// The wallet's administrative fee of the contract's account (0 without one).
double taxaAdministrativa(QSqlDatabase& db, const QVariant& conta)
{
    if (conta.isNull() || !conta.isValid())
        return 0;
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT BC.Vlr_TxAdm FROM Cta_Bancarias CB"
                                             " LEFT OUTER JOIN Banc_Carteiras BC ON CB.ID_Carteira = BC.ID_Carteira"
                                             " WHERE CB.ID_CtaBancaria = $1"),
                              {conta});
    return r.rowCount() ? decimal(r, 0, 0) : 0;
}

} // namespace

QString fParteClienteDemonstrativo(int tipo, const QString& campos, const QString& contrato, const QString& condicao)
{
    return QStringLiteral("SELECT P.ID_Pessoa AS ID_Cliente, CC.ID_Local, CAST(P.Nome AS varchar(100)) AS Nome_Local,"
                          " CAST(P.Nro_Docto AS varchar(15)) AS Nro_Docto")
        + campos + QStringLiteral(", %1 AS Tipo_Local").arg(tipo)
        + QStringLiteral(" FROM Pessoas P INNER JOIN Cli_Ad CAd ON CAd.ID_Cliente = P.ID_Pessoa"
                         " INNER JOIN Cli_Contratos CC ON CC.ID_Cliente = CAd.ID_Cliente"
                         " AND CC.ID_Contrato = CAd.ID_Contrato")
        + contrato + QStringLiteral(" WHERE ") + condicao;
}

QString fPartePostoDemonstrativo(int tipo, const QString& campos, const QString& condicao)
{
    return QStringLiteral("SELECT CLS.ID_Cliente, CLS.ID_Lotacao AS ID_Local, CAST(CLS.Descricao AS varchar(100)),"
                          " CAST(CLSA.Nro_Docto AS varchar(15))")
        + campos + QStringLiteral(", %1 AS Tipo_Local").arg(tipo)
        + QStringLiteral(" FROM Cli_Lotacoes CLS INNER JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao"
                         " INNER JOIN Cli_Ad CAd ON CAd.ID_Cliente = CLS.ID_Cliente"
                         " LEFT OUTER JOIN Cli_Contratos CC ON CLS.ID_Cliente = CC.ID_Cliente"
                         " AND CLS.ID_Lotacao = CC.ID_Local AND CLSA.ID_Contrato = CC.ID_Contrato AND CC.Status = 0"
                         " WHERE ")
        + condicao;
}

Demonstrativo fDemonstrativo(QSqlDatabase& db, const ParametrosDemonstrativo& p)
{
    if (!p.inicio.isValid() || !p.fim.isValid())
        raiseUserMessage(QStringLiteral("O período de cobrança do demonstrativo não é válido. Informe as datas no "
                                        "formato dd/mm/aaaa."));
    Demonstrativo d;
    d.locais = locais(db, p);
    if (d.locais.isEmpty())
        return d;
    const LocalDemonstrativo& primeiro = d.locais.first();
    ConfigCobranca cfg;
    cfg.perCapita = fPerCapita(db, p.empresa);
    const Empresa emp = empresa(db, p.empresa);
    cfg.empresa = p.empresa;
    cfg.periodo = {p.inicio, p.fim, p.periodo};
    cfg.regraExames = primeiro.regraExames;
    cfg.porCodigo = primeiro.recibo == 1 && emp.tipoNF == 1;
    Cobranca cob(db, cfg);
    // Exams only: no services or linked orders, in the lines or the totals.
    const bool soExames = p.periodo == 5;
    for (const LocalDemonstrativo& l : std::as_const(d.locais)) {
        if (!soExames) {
            cob.cobraLocal(l.cobranca);
        }
        cob.lancaExames(l.cobranca);
        if (!soExames) {
            for (const ItemPedido& item : cob.lancaPedidos(l.cobranca))
                d.pedidos.append({item, l.cobranca.tipoLocal});
        }
    }
    d.servicos = cob.servicos();
    d.exames = cob.exames();
    if (!cob.produtosSemEmpresa().isEmpty())
        d.avisos << QStringLiteral("Produtos sem cadastro na empresa (código de serviço), fora do demonstrativo: %1. "
                                   "Cadastre-os na empresa e gere o demonstrativo de novo.")
                        .arg(cob.produtosSemEmpresa().join(QStringLiteral(", ")));

    ResumoDemonstrativo& r = d.resumo;
    r.qtdeFunc = cob.totalFuncionarios();
    r.servicos = cob.totalServicos();
    r.exames = cob.totalExames();
    r.pedidos = cob.totalPedidos();
    // Fee and taxes are the invoice's: the same computation bills them.
    ImpostosCliente cliente;
    cliente.Recibo = primeiro.recibo;
    cliente.Tx_Adm = primeiro.txAdm;
    cliente.Deducao_ISS = primeiro.deducaoISS;
    cliente.Deducao_IR = primeiro.deducaoIR;
    cliente.Deducao_PCC = primeiro.deducaoPCC;
    cliente.Deducao_INSS = primeiro.deducaoINSS;
    TaxasEmpresa taxas;
    taxas.Pct_Aliquota = emp.pctAliquota;
    taxas.Pct_IR = emp.pctIR;
    taxas.Vlr_IR = Currency::fromDouble(emp.vlrIR);
    taxas.Pct_PIS = emp.pctPIS;
    taxas.Pct_Cofins = emp.pctCofins;
    taxas.Pct_CSLL = emp.pctCSLL;
    taxas.Vlr_Contrib = Currency::fromDouble(emp.vlrContrib);
    taxas.Pct_INSS = emp.pctINSS;
    QList<TotalCodServico> porCodigo;
    if (cfg.porCodigo) {
        for (const TotalCodigo& t : cob.codigos())
            porCodigo.append({t.codigo.toInt(), Currency::fromDouble(t.total), t.aliquota});
    }
    const Impostos i = fCalculaImpostos(Currency::fromDouble(r.servicos + r.exames + r.pedidos),
                                        Currency::fromDouble(taxaAdministrativa(db, primeiro.ctaServMed)), cliente,
                                        taxas, porCodigo);
    r.taxa = i.Vlr_TxAdm.toDouble();
    r.bruto = i.Vlr_Bruto.toDouble();
    r.impostos = i.comImpostos;
    r.iss = i.Vlr_ISS.toDouble();
    r.ir = i.Vlr_IR.toDouble();
    r.pcc = i.pcc().toDouble();
    r.inss = i.Vlr_INSS.toDouble();
    r.liquido = i.Vlr_Liquido.toDouble();
    return d;
}

namespace {

QDate data(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

ParametrosDemonstrativo fParametrosDemonstrativo(Session& s, const QList<remote::Value>& args)
{
    ParametrosDemonstrativo p;
    p.empresa = int(argInt(args, 0));
    p.cliente = int(argInt(args, 1));
    p.local = int(argInt(args, 2));
    p.tipoEmpresa = int(argInt(args, 3));
    p.inicio = data(argText(args, 4));
    p.fim = data(argText(args, 5));
    p.periodo = int(argInt(args, 6));
    checkCompanyAccess(s, {p.empresa});
    checkModuleRights(s, {kModuloFatContratos}, {opConsultar});
    return p;
}

DataPacket fPacoteLocais(const QList<const LocalCobranca*>& sitios)
{
    DataPacket locais;
    locais.fields = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"ID_Local", FieldType::Integer},
                     FieldDef{"Tipo_Local", FieldType::SmallInt}, FieldDef{"Nome_Local", FieldType::String, 100},
                     FieldDef{"Nro_Docto", FieldType::String, 15}};
    for (const LocalCobranca* l : sitios)
        locais.rows.push_back({l->cliente, l->local, l->tipoLocal, l->nome, l->nroDocto});
    return locais;
}

namespace {

QList<remote::Value> fDemoFinanceiro(Session& s, const QList<remote::Value>& args)
{
    const Demonstrativo d = fDemonstrativo(s.connection(DbRole::Reader), fParametrosDemonstrativo(s, args));
    QList<const LocalCobranca*> sitios;
    for (const LocalDemonstrativo& l : d.locais)
        sitios.append(&l.cobranca);
    const DataPacket locais = fPacoteLocais(sitios);

    DataPacket linhas;
    linhas.fields = {FieldDef{"Secao", FieldType::String, 1},      FieldDef{"ID_Cliente", FieldType::Integer},
                     FieldDef{"ID_Local", FieldType::Integer},     FieldDef{"Tipo_Local", FieldType::SmallInt},
                     FieldDef{"ID_Pedido", FieldType::Integer},    FieldDef{"Parcela", FieldType::String, 10},
                     FieldDef{"Qtde", FieldType::Float},           FieldDef{"Descricao", FieldType::String, 100},
                     FieldDef{"Vlr_Unitario", FieldType::Float},   FieldDef{"Vlr_SubTotal", FieldType::Float}};
    auto linha = [&](const QString& secao, const LinhaCobranca& l) {
        linhas.rows.push_back({secao, l.cliente, l.local, l.tipoLocal, QVariant(), QVariant(), double(l.qtde),
                               l.descricao, l.unitario, l.subtotal});
    };
    for (const LinhaCobranca& l : d.servicos)
        linha(QStringLiteral("S"), l);
    for (const LinhaCobranca& l : d.exames)
        linha(QStringLiteral("E"), l);
    for (const LinhaPedidoDemonstrativo& p : d.pedidos)
        linhas.rows.push_back({QStringLiteral("P"), p.item.cliente, p.item.local, p.tipoLocal, p.item.pedido,
                               p.item.parcela, p.item.qtde, p.item.dscProduto, p.item.vlrItem,
                               fArredondar(p.item.qtde * p.item.vlrItem, 2)});

    const ResumoDemonstrativo& r = d.resumo;
    DataPacket resumo;
    for (const char* nome : {"Vlr_Servicos", "Vlr_Exames", "Vlr_Pedidos", "Vlr_TxAdm", "Vlr_Bruto", "Vlr_ISS",
                             "Vlr_IR", "Vlr_PCC", "Vlr_INSS", "Vlr_Liquido"})
        resumo.fields.append(FieldDef{QString::fromLatin1(nome), FieldType::Float});
    resumo.fields.append(FieldDef{"Qtde_Func", FieldType::Integer});
    resumo.fields.append(FieldDef{"Recibo", FieldType::SmallInt});
    resumo.fields.append(FieldDef{"Avisos", FieldType::Memo});
    resumo.rows.push_back({r.servicos, r.exames, r.pedidos, r.taxa, r.bruto, r.iss, r.ir, r.pcc, r.inss, r.liquido,
                           r.qtdeFunc, r.impostos ? 1 : 0, d.avisos.join(u'\n')});
    return {remote::Value::packet(locais), remote::Value::packet(resumo), remote::Value::packet(linhas)};
}

} // namespace

void registerDemoFinanceiro(Registry& registry)
{
    registry.addMethod(QStringLiteral("TDMComercial"), QStringLiteral("fDemoFinanceiro"), fDemoFinanceiro);
}

} // namespace vemo::server
