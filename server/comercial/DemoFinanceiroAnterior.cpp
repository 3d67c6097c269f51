/*
 * Builds the older statement in one pass over the sites of a client: a union query loads them with
 * their contract fields, each is charged for services and then for exams, and the summary is
 * worked out from the accumulated totals. The charging object writes into the statement it is
 * given and remembers the prices of the last client or branch row, so the order of the sites is
 * part of the calculation. A remote method checks the arguments, runs the statement on the reader
 * connection and turns it into three packets.
 */
#include "DemoFinanceiroAnterior.h"

#include "RegrasFaturamento.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "core/rules/UValores.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QSet>

namespace vemo::server {

using namespace cobranca;

// The index here is the index of fixos and of m_fixosSede, so the three must keep the same order.
// The header's extern declaration gives this const array external linkage; without it a const at
// namespace scope is local to its source file.
const QString kDscServicosFixos[3] = {QStringLiteral("Coordenação do PCMSO (NR-7)"),
                                      QStringLiteral("Implantação do PPRA (NR-9)"),
                                      QStringLiteral("Perfil Profissiográfico Previdenciário (PPP)")};

namespace {

// The fields of a site row after its own ID_Cliente, ID_Local, Nome_Local and
// Nro_Docto.
const QString kCamposLocal = QStringLiteral(
    ", CAd.RetemISS, CAd.RetemINSS, CAd.Tx_Adm, CAd.Qtde_Func, CAd.Recibo,"
    " CC.ID_Contrato, CC.ServMed, CC.Cobr_ServMed, CC.Vlr_ServMed, CC.ServMed_Periodo,"
    " CC.Tipo_TabDesc, CC.AdExced_TabDesc, CC.Cobr_FuncDem, CC.Cobr_CarenciaFunc, CC.Qtde_MinFunc,"
    " CC.ID_EmpServMed, CC.ID_CtaServMed, CC.ID_EmpServMT,"
    " CC.PCMSO, CC.Cobr_PCMSO, CC.Vlr_PCMSO, CC.PPRA, CC.Cobr_PPRA, CC.Vlr_PPRA, CC.PPP, CC.Cobr_PPP, CC.Vlr_PPP");

// A null column gives 0 here. Fields where null must differ from 0 go through chave or are kept as
// QVariant.
int inteiro(const PgResult& r, int linha, int coluna) { return r.value(linha, coluna).toInt(); }

// A flag of a contract that may be missing: absent means "no".
int chave(const PgResult& r, int linha, int coluna, int ausente)
{
    return r.isNull(linha, coluna) ? ausente : inteiro(r, linha, coluna);
}

double decimal(const PgResult& r, int linha, int coluna)
{
    return r.isNull(linha, coluna) ? 0.0 : r.text(linha, coluna).toDouble();
}

// Loads the sites in charging order. Columns are read by position: 0 to 3 are the site's own, 4 to
// 30 follow kCamposLocal and 31 is Tipo_Local, so a field added to or moved in that list shifts
// the indexes below.
QList<LocalDemonstrativoAnterior> locais(QSqlDatabase& db, const ParametrosDemonstrativo& p)
{
    // These conditions apply to workplaces found through their client or branch. A workplace asked
    // for by number is selected without them.
    const QString postos = QStringLiteral(" AND CLSA.Local_Fatura = 0 AND CLS.Status = 0");
    QString sql;
    // Each part of the union refers to the same $1, so the client is bound once however many parts
    // are joined. Only the single workplace needs a second value.
    QList<QVariant> valores{p.cliente};
    if (p.local != 0) {
        sql = fPartePostoDemonstrativo(4, kCamposLocal, QStringLiteral("CLS.ID_Cliente = $1 AND CLS.ID_Lotacao = $2"));
        valores << p.local;
    } else {
        sql = fParteClienteDemonstrativo(0, kCamposLocal, QString(), QStringLiteral("CAd.ID_Cliente = $1"))
            + QStringLiteral(" UNION ")
            + fPartePostoDemonstrativo(1, kCamposLocal, QStringLiteral("CLS.ID_Cliente = $1") + postos);
        // The branches: every client whose head office is this one, whatever
        // its contract's status.
        if (p.tipoEmpresa == 1)
            sql += QStringLiteral(" UNION ")
                + fParteClienteDemonstrativo(2, kCamposLocal, QString(), QStringLiteral("CAd.ID_Matriz = $1"))
                + QStringLiteral(" UNION ")
                + fPartePostoDemonstrativo(3, kCamposLocal, QStringLiteral("CAd.ID_Matriz = $1") + postos);
    }
    // The sort covers the whole union. Tipo_Local comes first so that the client's own row (0) is
    // charged before its workplaces (1), which take over the prices it leaves.
    sql += QStringLiteral(" ORDER BY Tipo_Local, ID_Local, ID_Cliente");
    const PgResult r = pgExec(db, sql, valores);
    QList<LocalDemonstrativoAnterior> lista;
    for (int i = 0; i < r.rowCount(); ++i) {
        LocalDemonstrativoAnterior l;
        LocalCobranca& c = l.cobranca;
        c.cliente = inteiro(r, i, 0);
        c.local = inteiro(r, i, 1);
        c.nome = r.text(i, 2).trimmed();
        c.nroDocto = r.text(i, 3).trimmed();
        l.cliente.retemISS = chave(r, i, 4, 1);
        l.cliente.retemINSS = chave(r, i, 5, 1);
        l.cliente.txAdm = inteiro(r, i, 6);
        c.qtdeFunc = inteiro(r, i, 7);
        l.cliente.recibo = inteiro(r, i, 8);
        c.contrato = r.value(i, 9);
        // An absent ServMed or Cobr_ServMed reads as 1, while the per-capita charge needs 0 in
        // both. A site without these contract fields therefore gets no per-capita line of its own.
        c.servMed = chave(r, i, 10, 1);
        c.cobrServMed = chave(r, i, 11, 1);
        c.vlrServMed = decimal(r, i, 12);
        c.servMedPeriodo = inteiro(r, i, 13);
        c.tipoTabDesc = inteiro(r, i, 14);
        c.adExcedTabDesc = inteiro(r, i, 15);
        // The order is that of the members being filled, not of the query: Cobr_CarenciaFunc (17),
        // Cobr_FuncDem (16), then Qtde_MinFunc (18).
        c.funcionarios = {inteiro(r, i, 17), inteiro(r, i, 16), inteiro(r, i, 18)};
        // Kept as QVariant so that a missing company stays distinguishable from company 0 when it
        // is compared later.
        c.empServMed = r.value(i, 19);
        l.ctaServMed = r.value(i, 20);
        c.empServMT = r.value(i, 21);
        // Three columns per service starting at 22: for f = 1 (PPRA) they are 25, 26 and 27.
        // Absent flags read as included and not to charge, so a missing contract yields no fixed
        // service.
        for (int f = 0; f < 3; ++f)
            l.fixos[f] = {chave(r, i, 22 + 3 * f, 1), chave(r, i, 23 + 3 * f, 0), decimal(r, i, 24 + 3 * f)};
        c.tipoLocal = inteiro(r, i, 31);
        lista.append(l);
    }
    return lista;
}

// Reads the company's rates for the summary. The left join keeps the row when the company has no
// service code, and the aliquot is then 0.
TaxasAnteriores taxas(QSqlDatabase& db, int iEmpresa)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ECfg.Pct_IR, ECfg.Vlr_IR, ECfg.NF_TxAdm, ECfg.Pct_CSLL, ECfg.Pct_PIS,"
                                             " ECfg.Pct_Cofins, ECfg.Vlr_Contrib, ECfg.Pct_INSS, CS.Pct_Aliquota"
                                             " FROM Emp_Cfg ECfg"
                                             " LEFT JOIN Tab_CodServico CS ON CS.ID_TabCodServico = ECfg.ID_TabCodServico"
                                             " WHERE ECfg.ID_Empresa = $1"),
                              {iEmpresa});
    TaxasAnteriores t;
    // A company without a configuration row gets the default values of TaxasAnteriores instead of
    // an error.
    if (r.rowCount() == 0)
        return t;
    t.pctIR = decimal(r, 0, 0);
    t.vlrIR = decimal(r, 0, 1);
    t.nfTxAdm = inteiro(r, 0, 2);
    t.pctCSLL = decimal(r, 0, 3);
    t.pctPIS = decimal(r, 0, 4);
    t.pctCofins = decimal(r, 0, 5);
    t.vlrContrib = decimal(r, 0, 6);
    t.pctINSS = decimal(r, 0, 7);
    t.pctAliquota = decimal(r, 0, 8);
    return t;
}

// One run of the older statement: the sites in their order, a head office's
// or branch's per-capita price, package and fixed-service prices carried to
// the workplaces after it.
class CobrancaAnterior {
public:
    // Keeps references to the connection and the statement, so both must outlive this object.
    // Lines and totals are added straight to the statement.
    CobrancaAnterior(QSqlDatabase& db, int empresa, const PeriodoCobranca& periodo, DemonstrativoAnterior& d)
      : m_db(db), m_empresa(empresa), m_periodo(periodo), m_d(d)
    {
    }

    // Adds the service lines of one site. Rows of kind 0, 2 and 4 set the carried prices, and rows
    // of kind 1 and 3 without a contract use them, so calls must follow the order of the site
    // list.
    void cobraLocal(const LocalDemonstrativoAnterior& l)
    {
        const LocalCobranca& local = l.cobranca;
        // A repeated site leaves here before the carried prices are touched, so it neither bills
        // twice nor resets them.
        if (m_cobrados.contains({local.cliente, local.local}) || temServicos(local))
            return;
        m_cobrados.insert({local.cliente, local.local});
        const bool semServMed = local.servMed == 0 && local.servMedPeriodo == 1 && local.cobrServMed == 0;
        if (local.tipoLocal == 0 || local.tipoLocal == 2 || local.tipoLocal == 4) {
            // Cleared before any condition is tested: a client or branch that charges nothing must
            // not leave the previous one's prices to the workplaces that follow.
            m_unitarioSede = 0;
            m_pacoteSede = 0;
            m_qtdePacote = 0;
            for (double& v : m_fixosSede)
                v = 0;
            // -1 means not counted yet. A count made for the medical services is reused by the
            // fixed services, which saves a query and keeps both on the same number of employees.
            int c = -1;
            // The null tests come first because a null QVariant converts to 0 and could otherwise
            // equal a company number of 0.
            if (local.empServMed.isValid() && !local.empServMed.isNull() && local.empServMed.toInt() == m_empresa
                && semServMed) {
                const PerCapita pc = perCapita(local);
                // The fixed services below use the employees counted, not the quantity billed.
                // With a package of 50 and 42 employees counted, the medical line has 50 and the
                // fixed services have 42.
                c = pc.contagem;
                m_unitarioSede = pc.unitario;
                // With a package, the workplaces are charged its unit price; without one this
                // stays 0 and they fall back to m_unitarioSede.
                m_pacoteSede = pc.desconto.pacote > 0 ? pc.desconto.unitario : 0;
                m_qtdePacote = pc.desconto.pacote > 0 ? pc.desconto.qtdePacote : 0;
                linha(local, pc.quantidade, kDscServicosMedicos, pc.unitario);
            }
            if (local.empServMT.isValid() && !local.empServMT.isNull() && local.empServMT.toInt() == m_empresa) {
                for (int f = 0; f < 3; ++f) {
                    if (l.fixos[f].incluso != 0 || l.fixos[f].cobrar != 1)
                        continue;
                    // Stored before the line is attempted, so a head office with no employees to
                    // count still passes its price on to its workplaces.
                    m_fixosSede[f] = l.fixos[f].valor;
                    if (c == -1)
                        c = fCobrQtdeFuncSEDEAnterior(m_db, local.cliente, local.funcionarios, m_periodo);
                    linha(local, c, kDscServicosFixos[f], m_fixosSede[f]);
                }
            }
            return;
        }
        // A workplace of the client (1) or of a branch (3).
        int c = -1;
        // Counts the workplace's employees on first use and keeps the result, so a site with
        // nothing to charge costs no query.
        auto contaPosto = [&] {
            if (c == -1)
                c = fCobrQtdeFuncSubAnterior(m_db, local.cliente, local.local, local.funcionarios, m_periodo);
            return c;
        };
        // No contract of its own: the carried prices apply to the employees counted at this
        // workplace. For example, 12 employees at a carried 7.25 give a line of 87.00.
        if (local.contrato.isNull()) {
            double u = 0;
            if (m_pacoteSede > 0) {
                if (local.tipoTabDesc == 0) {
                    contaPosto();
                    u = m_pacoteSede;
                }
            } else if (m_unitarioSede > 0) {
                contaPosto();
                u = m_unitarioSede;
            }
            // When no carried price applies, u is 0 and c may still be -1; linha drops the line in
            // that case.
            linha(local, c, kDscServicosMedicos, u);
            for (int f = 0; f < 3; ++f)
                if (m_fixosSede[f] > 0)
                    linha(local, contaPosto(), kDscServicosFixos[f], m_fixosSede[f]);
            return;
        }
        // Its own contract: the head office's per-capita rule on the
        // workplace's prices, then its own fixed services per employee there.
        if (semServMed) {
            const PerCapita pc = perCapita(local);
            linha(local, pc.quantidade, kDscServicosMedicos, pc.unitario);
        }
        for (int f = 0; f < 3; ++f)
            if (l.fixos[f].incluso == 0 && l.fixos[f].cobrar == 1)
                linha(local, contaPosto(), kDscServicosFixos[f], l.fixos[f].valor);
    }

    // The site's exams charged and not yet billed, once per client and
    // workplace.
    void lancaExames(const LocalCobranca& local)
    {
        if (m_examesLancados.contains({local.cliente, local.local}))
            return;
        // Recorded before the query, so a site with no exams is not queried again either.
        m_examesLancados.insert({local.cliente, local.local});
        // Grouping includes the price, so one exam charged at two prices gives two lines, each
        // with its own count.
        const PgResult r = pgExec(m_db,
                                  QStringLiteral("SELECT COUNT(1) AS Qtde, AE.Vlr_Exame, Prd.Descricao, AE.ID_Exame"
                                                 " FROM Atendimentos A"
                                                 " INNER JOIN Atend_Exames AE ON A.ID_Atendimento = AE.ID_Atendimento"
                                                 " INNER JOIN Produtos Prd ON Prd.ID_Produto = AE.ID_Exame"
                                                 " WHERE A.ID_Cliente = $1 AND A.ID_Local = $2 AND AE.Status < 2"
                                                 " AND AE.Pgto = 2 AND AE.Cobrado = 1"
                                                 " GROUP BY AE.ID_Exame, AE.Vlr_Exame, Prd.Descricao"
                                                 " ORDER BY Prd.Descricao, AE.Vlr_Exame"),
                                  {local.cliente, local.local});
        for (int i = 0; i < r.rowCount(); ++i) {
            const int qtde = inteiro(r, i, 0);
            const double unitario = decimal(r, i, 1);
            // Each line is rounded before it is added, so the total equals the sum of the
            // subtotals shown. Unlike services, an exam line with a zero price is kept.
            const double subtotal = fArredondar(qtde * unitario, 2);
            m_d.exames.append({local.cliente, local.local, local.tipoLocal, qtde, r.text(i, 2), unitario, subtotal,
                               inteiro(r, i, 3)});
            m_d.totalExames += subtotal;
        }
    }

private:
    struct PerCapita {
        int contagem = -1;   // the employees counted (or the fixed number)
        int quantidade = 0;  // the line's quantity
        double unitario = 0; // the line's price
        ResultadoDesconto desconto;
    };

    // The per-capita rule of a head office, branch, single workplace or a
    // workplace with its own contract: the fixed number of employees, else
    // the head office's count with the whole client's discount table.
    PerCapita perCapita(const LocalCobranca& local)
    {
        PerCapita pc;
        pc.unitario = local.vlrServMed;
        // A fixed number of employees settles the line at the contract price: nobody is counted
        // and the discount table is not read.
        if (local.qtdeFunc > 0) {
            pc.contagem = local.qtdeFunc;
            pc.quantidade = pc.contagem;
            return pc;
        }
        const QList<FaixaDesconto> faixas =
            local.contrato.isNull() ? QList<FaixaDesconto>() : fFaixasDesconto(m_db, local.contrato.toInt());
        if (!faixas.isEmpty()) {
            // This count only selects the discount band. The employees billed are counted
            // separately below, by a different function.
            const int n = fCobrQtdeFuncDescontoAnterior(m_db, local.cliente, local.funcionarios, m_periodo);
            pc.desconto = fAplicaTabDesconto(faixas, n, local.vlrServMed, local.tipoTabDesc, local.adExcedTabDesc);
        }
        pc.contagem = fCobrQtdeFuncSEDEAnterior(m_db, local.cliente, local.funcionarios, m_periodo);
        pc.quantidade = pc.contagem;
        // Only a package replaces price and quantity, and contagem keeps the real count. With 42
        // employees and a package of 50 at 6.00, the line is 50 at 6.00, or 300.00.
        if (pc.desconto.pacote > 0) {
            pc.unitario = pc.desconto.unitario;
            pc.quantidade = pc.desconto.qtdePacote;
        }
        return pc;
    }

    bool temServicos(const LocalCobranca& local) const
    {
        for (const LinhaCobranca& l : m_d.servicos)
            if (l.cliente == local.cliente && l.local == local.local && l.tipoLocal == local.tipoLocal)
                return true;
        return false;
    }

    // A services line when its quantity and price are positive.
    void linha(const LocalCobranca& local, int qtde, const QString& descricao, double unitario)
    {
        // Also drops the -1 of a count never made, so callers can pass quantity and price without
        // testing them first.
        if (qtde <= 0 || unitario <= 0)
            return;
        const double subtotal = fArredondar(qtde * unitario, 2);
        // The last value is where exam lines hold the exam's number; service lines have none and
        // put 0.
        m_d.servicos.append({local.cliente, local.local, local.tipoLocal, qtde, descricao, unitario, subtotal, 0});
        m_d.totalServicos += subtotal;
    }

    QSqlDatabase& m_db;
    int m_empresa;
    PeriodoCobranca m_periodo;
    DemonstrativoAnterior& m_d;
    // Keyed by client and workplace without the kind, so a site listed under two kinds is charged
    // once, under the first.
    QSet<QPair<int, int>> m_cobrados;
    QSet<QPair<int, int>> m_examesLancados;
    // The prices carried from the last row of kind 0, 2 or 4 to the workplaces charged after it; 0
    // means there is none to carry.
    double m_unitarioSede = 0;
    double m_pacoteSede = 0;
    int m_qtdePacote = 0;
    double m_fixosSede[3] = {0, 0, 0};
};

} // namespace

// Produces the whole statement. The dates are checked before any query, and the summary comes last
// because it needs the final totals.
DemonstrativoAnterior fDemonstrativoAnterior(QSqlDatabase& db, const ParametrosDemonstrativo& p)
{
    if (!p.inicio.isValid() || !p.fim.isValid())
        raiseUserMessage(QStringLiteral("O período de cobrança do demonstrativo não é válido. Informe as datas no "
                                        "formato dd/mm/aaaa."));
    DemonstrativoAnterior d;
    d.locais = locais(db, p);
    // With no sites the statement stays empty with a default summary. The return is also needed
    // because first() below requires a non-empty list.
    if (d.locais.isEmpty())
        return d;
    CobrancaAnterior cob(db, p.empresa, {p.inicio, p.fim, p.periodo}, d);
    // The loop reads d.locais while the calls append to d.servicos and d.exames, so the list being
    // walked does not change.
    for (const LocalDemonstrativoAnterior& l : std::as_const(d.locais)) {
        cob.cobraLocal(l);
        cob.lancaExames(l.cobranca);
    }
    // The fee and tax settings of the first site apply to the whole statement. By the sort order
    // that is the client's own row when it is present, or the one workplace asked for.
    const LocalDemonstrativoAnterior& primeiro = d.locais.first();
    d.resumo = fResumoAnterior(d.totalServicos, d.totalExames, fTaxaCarteira(db, primeiro.ctaServMed).toDouble(),
                               primeiro.cliente, taxas(db, p.empresa));
    return d;
}

namespace {

QList<remote::Value> fDemoFinanceiroAnterior(Session& s, const QList<remote::Value>& args)
{
    // The parameters, with their access checks, are evaluated before the function body runs, so a
    // refused user causes no statement query.
    const DemonstrativoAnterior d =
        fDemonstrativoAnterior(s.connection(DbRole::Reader), fParametrosDemonstrativo(s, args));
    // Points into d.locais without copying. The pointers hold because d is const and lives until
    // the function returns.
    QList<const LocalCobranca*> sitios;
    for (const LocalDemonstrativoAnterior& l : d.locais)
        sitios.append(&l.cobranca);
    const DataPacket locais = fPacoteLocais(sitios);

    // Values are matched to fields by position, so each row below must list them in the order of
    // this definition.
    DataPacket linhas;
    linhas.fields = {FieldDef{"Secao", FieldType::String, 1},     FieldDef{"ID_Cliente", FieldType::Integer},
                     FieldDef{"ID_Local", FieldType::Integer},    FieldDef{"Tipo_Local", FieldType::SmallInt},
                     FieldDef{"Qtde", FieldType::Integer},        FieldDef{"Descricao", FieldType::String, 100},
                     FieldDef{"Vlr_Unitario", FieldType::Float},  FieldDef{"Vlr_SubTotal", FieldType::Float}};
    for (const LinhaCobranca& l : d.servicos)
        linhas.rows.push_back({QStringLiteral("S"), l.cliente, l.local, l.tipoLocal, l.qtde, l.descricao, l.unitario,
                               l.subtotal});
    // Exams go after all the services, in the same columns; the Secao letter is what tells them
    // apart. The exam's number is not sent.
    for (const LinhaCobranca& l : d.exames)
        linhas.rows.push_back({QStringLiteral("E"), l.cliente, l.local, l.tipoLocal, l.qtde, l.descricao, l.unitario,
                               l.subtotal});

    const ResumoAnterior& r = d.resumo;
    DataPacket resumo;
    // Defines the nine amounts in the order in which the row below fills them; Recibo is added
    // last because it is an integer flag.
    for (const char* nome : {"Vlr_Servicos", "Vlr_Exames", "Vlr_TxAdm", "Vlr_Bruto", "Vlr_ISS", "Vlr_IR", "Vlr_PCC",
                             "Vlr_INSS", "Vlr_Liquido"})
        resumo.fields.append(FieldDef{QString::fromLatin1(nome), FieldType::Float});
    resumo.fields.append(FieldDef{"Recibo", FieldType::SmallInt});
    resumo.rows.push_back({d.totalServicos, d.totalExames, r.taxa, r.bruto, r.iss, r.ir, r.pcc(), r.inss, r.liquido,
                           r.impostos ? 1 : 0});
    // The two out parameters come first and the method's result, the lines, comes last.
    return {remote::Value::packet(locais), remote::Value::packet(resumo), remote::Value::packet(linhas)};
}

} // namespace

void registerDemoFinanceiroAnterior(Registry& registry)
{
    registry.addMethod(QStringLiteral("TDMComercial"), QStringLiteral("fDemoFinanceiroAnterior"),
                       fDemoFinanceiroAnterior);
}

} // namespace vemo::server
