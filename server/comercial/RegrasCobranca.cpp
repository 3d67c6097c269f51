#include "RegrasCobranca.h"

#include "core/rules/UValores.h"
#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"

#include <utility>

namespace vemo::server::cobranca
{

namespace
{

// Months between a dismissal and the window's end as month boundaries crossed.
QString mesesDesde(const QString& data, const QString& fimJanela)
{
    return QStringLiteral("((date_part('year', %2) - date_part('year', %1)) * 12"
                          " + date_part('month', %2) - date_part('month', %1))")
        .arg(data, fimJanela);
}

// The employee, his client and his current admission.
const QString kAdmissaoAtual = QStringLiteral(" FA ON FA.ID_Cliente = CF.ID_Cliente AND FA.ID_Funcionario "
                                              "= CF.ID_Funcionario"
                                              " AND FA.ID_Admissao = CF.ID_Admissao");

// Which site the counts are for.
enum class Abrangencia { Cliente, Sede, PostoTrabalho };

// Joins the latest occupation UO (the highest ID_Ocupacao of the rows of
// Func_Lotacoes FL0 that onde keeps) and its row FL.
QString ultimaOcupacaoOnde(const QString& juncao, const QString& onde)
{
    return QStringLiteral(" %1 JOIN LATERAL (SELECT MAX(FL0.ID_Ocupacao) AS ID_Ocupacao FROM Func_Lotacoes FL0%2) UO"
                          " ON TRUE %1 JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = UO.ID_Ocupacao")
        .arg(juncao, onde);
}

// The latest occupation (FL) of the admission: among those at workplaces
// billed by themselves (whole client), among all (headquarters), or among
// those at the workplace (P.Local). Looked up per admission (LATERAL), so
// that a count reads its client's occupations only; the aggregate always
// gives one row, NULL when the admission has none, which the join to FL
// drops or keeps as the join says.
QString ultimaOcupacao(Abrangencia a, const QString& juncao)
{
    QString onde;
    switch (a) {
    case Abrangencia::Cliente:
        onde = QStringLiteral(" INNER JOIN Cli_LotaSub CLS ON CLS.ID_Lotacao = FL0.ID_Local AND CLS.Local_Fatura = 1"
                              " WHERE FL0.ID_Admissao = FA.ID_Admissao");
        break;
    case Abrangencia::Sede:
        onde = QStringLiteral(" WHERE FL0.ID_Admissao = FA.ID_Admissao");
        break;
    case Abrangencia::PostoTrabalho:
        onde = QStringLiteral(" WHERE FL0.ID_Admissao = FA.ID_Admissao AND FL0.ID_Local = P.Local");
        break;
    }
    return ultimaOcupacaoOnde(juncao, onde);
}

// The client's employees (Func_Ad.Obito 1) registered by the window's end
// and charged (Cobrar 0 or none), with their current admission and its latest
// occupation when they have them; onde: which of them the site counts.
QString ativosComOcupacao(Abrangencia a, const QString& onde)
{
    return QStringLiteral("SELECT CF.ID_Funcionario FROM P CROSS JOIN Cli_Funcionarios CF"
                          " INNER JOIN Func_Ad FAd ON FAd.ID_Funcionario = CF.ID_Funcionario AND FAd.Obito = 1"
                          " LEFT OUTER JOIN Func_Admissoes")
        + kAdmissaoAtual + ultimaOcupacao(a, QStringLiteral("LEFT"))
        + QStringLiteral(" WHERE CF.ID_Cliente = P.Cliente AND CF.Status = 0 AND CF.Dta_Cad <= P.Fim"
                         " AND (CF.Cobrar = 0 OR CF.Cobrar IS NULL) AND ")
        + onde + QStringLiteral(" GROUP BY CF.ID_Funcionario");
}

// The three sets of employees of a window, as statements whose rows are the
// employees, over the window's values P (Cliente, Ini, Fim, Local, Carencia).
QString ativos(Abrangencia a)
{
    const QString base = QStringLiteral("SELECT CF.ID_Funcionario FROM P CROSS JOIN Cli_Funcionarios CF");
    switch (a) {
    case Abrangencia::Cliente:
        return ativosComOcupacao(a, QStringLiteral("(((FA.Status = 0 AND (FL.ID_Local IS NOT NULL AND FL.Status = 0))"
                                                   " OR FA.Status IS NULL OR FL.ID_Local IS NULL)"
                                                   " OR (FA.Dta_Demissao > P.Fim AND FL.ID_Local IS NOT NULL))"));
    case Abrangencia::Sede:
        return ativosComOcupacao(a, QStringLiteral("(((FA.Status = 0 AND ((FL.ID_Local = 0 AND FL.Status = 0)"
                                                   " OR FL.ID_Local IS NULL)) OR FA.Status IS NULL)"
                                                   " OR (FL.ID_Local = 0 AND FA.Dta_Demissao > P.Fim))"));
    case Abrangencia::PostoTrabalho:
        return base + QStringLiteral(" INNER JOIN Func_Admissoes") + kAdmissaoAtual +
               QStringLiteral(" AND CF.Cobrar = 0") + ultimaOcupacao(a, QStringLiteral("INNER")) +
               QStringLiteral(" WHERE CF.ID_Cliente = P.Cliente AND CF.Status = 0 "
                              "AND CF.Dta_Cad <= P.Fim"
                              " AND ((FA.Status = 0 AND FL.Status = 0) OR "
                              "(FA.Dta_Demissao > P.Fim))"
                              " GROUP BY CF.ID_Funcionario");
    }
    return {};
}

// The charged employees with their current admission (the dismissed ones'
// sets start here).
QString admitidosCobrados()
{
    return QStringLiteral("SELECT CF.ID_Funcionario FROM P CROSS JOIN Cli_Funcionarios CF INNER JOIN Func_Admissoes")
        + kAdmissaoAtual + QStringLiteral(" AND CF.Cobrar = 0");
}

QString carencia(Abrangencia a)
{
    const QString base = admitidosCobrados();
    switch (a) {
    case Abrangencia::Cliente:
        return base + ultimaOcupacao(a, QStringLiteral("LEFT")) +
               QStringLiteral(" WHERE CF.ID_Cliente = P.Cliente AND CF.Status = 0 "
                              "AND FA.Status = 1 AND ") +
               mesesDesde(QStringLiteral("FA.Dta_Demissao"), QStringLiteral("P.Fim")) +
               QStringLiteral(" <= P.Carencia") + QStringLiteral(" GROUP BY CF.ID_Funcionario");
    case Abrangencia::Sede:
        return base + ultimaOcupacao(a, QStringLiteral("LEFT")) +
               QStringLiteral(" WHERE CF.ID_Cliente = P.Cliente AND CF.Status = 0"
                              " AND (FA.Status = 1 AND (FL.ID_Local = 0 OR "
                              "FA.ID_Ocupacao IS NULL)) AND ") +
               mesesDesde(QStringLiteral("FA.Dta_Demissao"), QStringLiteral("P.Fim")) +
               QStringLiteral(" <= P.Carencia") + QStringLiteral(" GROUP BY CF.ID_Funcionario");
    case Abrangencia::PostoTrabalho:
        return base + ultimaOcupacao(a, QStringLiteral("INNER")) +
               QStringLiteral(" WHERE CF.ID_Cliente = P.Cliente AND FA.Status = 1 AND ") +
               mesesDesde(QStringLiteral("FA.Dta_Demissao"), QStringLiteral("P.Fim")) +
               QStringLiteral(" <= P.Carencia") + QStringLiteral(" GROUP BY CF.ID_Funcionario");
    }
    return {};
}

QString demitidos(Abrangencia a)
{
    const QString base = admitidosCobrados();
    switch (a) {
    case Abrangencia::Cliente:
        return base + ultimaOcupacao(a, QStringLiteral("LEFT")) +
               QStringLiteral(" WHERE CF.ID_Cliente = P.Cliente AND CF.Status = 0 "
                              "AND CF.Dta_Cad <= P.Fim"
                              " AND FA.Status = 1 AND FA.Dta_Demissao >= P.Ini AND "
                              "FA.Dta_Demissao <= P.Fim"
                              " GROUP BY CF.ID_Funcionario");
    case Abrangencia::Sede:
        return base + ultimaOcupacao(a, QStringLiteral("LEFT")) +
               QStringLiteral(" WHERE CF.ID_Cliente = P.Cliente AND CF.Status = 0 AND "
                              "CF.Dta_Cad <= P.Fim"
                              " AND (FA.Status = 1 AND (FL.ID_Local = 0 OR FA.ID_Ocupacao IS "
                              "NULL))"
                              " AND FA.Dta_Demissao >= P.Ini AND FA.Dta_Demissao <= P.Fim"
                              " GROUP BY CF.ID_Funcionario");
    case Abrangencia::PostoTrabalho:
        // The occupation that ended inside the window, at the workplace.
        return base
            + ultimaOcupacaoOnde(QStringLiteral("INNER"),
                                 QStringLiteral(" WHERE FL0.ID_Admissao = FA.ID_Admissao AND FL0.Status = 1"
                                                " AND FL0.Dta_Final >= P.Ini AND FL0.Dta_Final <= P.Fim"))
            + QStringLiteral(" AND FL.ID_Local = P.Local"
                             " WHERE CF.ID_Cliente = P.Cliente AND CF.Dta_Cad <= P.Fim AND FA.Status = 1"
                             " GROUP BY CF.ID_Funcionario");
    }
    return {};
}

int contaJanela(QSqlDatabase& db, Abrangencia a, int iCliente, int iLocal, const RegraFuncionarios& regra,
                const Janela& j)
{
    // P: the values of the window, bound once and typed.
    const QList<QVariant> valores{iCliente, j.inicio, j.fim, iLocal, regra.carenciaMeses};
    auto conta = [&](const QString& conjunto) {
        return pgExec(db,
                      QStringLiteral("WITH P AS (SELECT $1::integer AS Cliente, "
                                     "$2::date AS Ini, $3::date AS Fim,"
                                     " $4::integer AS Local, $5::integer AS Carencia)"
                                     " SELECT COUNT(1) AS Qtde FROM (%1) T")
                          .arg(conjunto),
                      valores)
            .value(0, 0)
            .toInt();
    };
    int n = conta(ativos(a));
    // Dismissed within the grace months and dismissed inside the window:
    // one employee in both counts once.
    QStringList outros;
    if (regra.carenciaMeses > 0)
        outros << carencia(a);
    if (regra.cobrFuncDem == 0)
        outros << demitidos(a);
    if (!outros.isEmpty())
        n += conta(outros.join(QStringLiteral(" UNION ")));
    return n;
}

int somaJanelas(QSqlDatabase& db, Abrangencia a, int iCliente, int iLocal, const RegraFuncionarios& regra,
                const PeriodoCobranca& periodo)
{
    int n = 0;
    for (const Janela& j : fJanelasCobranca(periodo))
        n += contaJanela(db, a, iCliente, iLocal, regra, j);
    return n;
}

double centavos(double v)
{
    return fArredondar(v, 2);
}

// A number of a result (numeric columns come as fixed point); NULL is 0.
double decimal(const PgResult& r, int linha, int coluna)
{
    return r.isNull(linha, coluna) ? 0.0 : r.text(linha, coluna).toDouble();
}

} // namespace

QString fCondicaoExames(const QString& sRegraExames)
{
    if (sRegraExames == QLatin1String("0"))
        return QStringLiteral(" AND AE.Resultado <> 1 AND AE.Dta_Cad <= $3");
    if (sRegraExames == QLatin1String("1"))
        return QStringLiteral(" AND AE.Resultado > 1 AND AE.Dta_Exame <= $3");
    return QStringLiteral(" AND A.Status = 1 AND AE.Resultado > 1 AND AE.Dta_Exame <= $3");
}

QList<Janela> fJanelasCobranca(const PeriodoCobranca& periodo)
{
    QList<Janela> janelas;
    const int p = periodo.opcao;
    QDate d1 = periodo.inicio;
    QDate d2 = p > 1 ? d1.addMonths(1) : periodo.fim;
    for (int i = 1; i <= p; ++i) {
        janelas.append({d1, i < p ? d2 : periodo.fim});
        d1 = d2.addDays(1);
        d2 = d2.addMonths(1);
    }
    return janelas;
}

int fCobrQtdeFuncDesconto(QSqlDatabase& db, int iCliente, const RegraFuncionarios& regra,
                          const PeriodoCobranca& periodo)
{
    return somaJanelas(db, Abrangencia::Cliente, iCliente, 0, regra, periodo);
}

int fCobrQtdeFuncSEDE(QSqlDatabase& db, int iCliente, const RegraFuncionarios& regra, const PeriodoCobranca& periodo)
{
    return std::max(somaJanelas(db, Abrangencia::Sede, iCliente, 0, regra, periodo), regra.qtdeMinFunc);
}

int fCobrQtdeFuncSub(QSqlDatabase& db, int iCliente, int iLocal, const RegraFuncionarios& regra,
                     const PeriodoCobranca& periodo)
{
    return std::max(somaJanelas(db, Abrangencia::PostoTrabalho, iCliente, iLocal, regra, periodo), regra.qtdeMinFunc);
}

QList<FaixaDesconto> fFaixasDesconto(QSqlDatabase& db, int iContrato)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT Qtde, Vlr_ServMed FROM Cli_ContrTabDesc "
                                             "WHERE ID_Contrato = $1"
                                             " ORDER BY Qtde"),
                              {iContrato});
    QList<FaixaDesconto> faixas;
    for (int i = 0; i < r.rowCount(); ++i)
        faixas.append({r.value(i, 0).toInt(), decimal(r, i, 1)});
    return faixas;
}

ResultadoDesconto fAplicaTabDesconto(const QList<FaixaDesconto>& faixas, int n, double dVlrServMed, int iTipoTabDesc,
                                     int iAdExcedTabDesc)
{
    ResultadoDesconto r;
    for (const FaixaDesconto& f : faixas) {
        if (f.qtde >= n) {
            r.unitario = iTipoTabDesc == 1 && f.qtde != 0 ? f.valor / f.qtde : f.valor;
            r.pacote = f.valor;
            r.qtdePacote = f.qtde;
            break;
        }
    }
    if (r.pacote == 0 && iTipoTabDesc == 1 && iAdExcedTabDesc == 0 && !faixas.isEmpty() && n > 0) {
        const FaixaDesconto& maior = faixas.last();
        const double valor = maior.valor + (n - maior.qtde) * dVlrServMed;
        r.unitario = centavos(valor / n);
        r.pacote = n * r.unitario;
        r.qtdePacote = n;
    }
    return r;
}

void pAcumulaCodServico(QList<TotalCodigo>& totais, const QVariant& codigo, double dAliquota, double dValor)
{
    for (TotalCodigo& t : totais) {
        if (t.codigo.isNull() == codigo.isNull() && (codigo.isNull() || t.codigo.toInt() == codigo.toInt())) {
            t.total += dValor;
            return;
        }
    }
    totais.append({codigo.isNull() ? QVariant() : QVariant(codigo.toInt()), dValor, dAliquota});
}

QList<LinhaItem> fLinhasItens(const QList<ItemContrato>& itens, int c, int iMesPeriodo)
{
    QList<LinhaItem> linhas;
    for (const ItemContrato& item : itens) {
        LinhaItem l{&item, 0, item.vlrVenda};
        if (item.tipoCobr == QLatin1String("3")) {
            if (item.mesCobr != iMesPeriodo)
                continue;
            l.qtde = 1;
        } else if (item.tipoCobr == QLatin1String("0")) {
            l.qtde = 1;
            l.unitario = 0;
        } else if (item.tipoCobr == QLatin1String("1")) {
            l.qtde = 1;
        } else {
            l.qtde = c;
        }
        if (l.qtde > 0)
            linhas.append(l);
    }
    return linhas;
}

int fProdutoPerCapita(QSqlDatabase& db)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_Produto FROM Produtos WHERE ID_Produto = $1"
                                             " AND COALESCE(Tipo_Produto, 0) = 2"),
                              {kProdutoPerCapita});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O produto \"%1\" do sistema, que cobra os serviços per capita, não está cadastrado"
                                        " (código %2). Cadastre-o como serviço em Produtos e tente novamente.")
                             .arg(kDscServicosMedicos)
                             .arg(kProdutoPerCapita));
    return r.value(0, 0).toInt();
}

PerCapita fPerCapita(QSqlDatabase& db, int iEmpresa)
{
    PerCapita pc;
    pc.produto = fProdutoPerCapita(db);
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT rtrim(P.Descricao), PEmp.ID_Produto IS NOT NULL, PEmp.ID_TabCodServico,"
                                             " CS.Pct_Aliquota FROM Produtos P"
                                             " LEFT JOIN Prod_Emp PEmp ON PEmp.ID_Empresa = $1 AND PEmp.ID_Produto = P.ID_Produto"
                                             " LEFT JOIN Tab_CodServico CS ON CS.ID_TabCodServico = PEmp.ID_TabCodServico"
                                             " WHERE P.ID_Produto = $2"),
                              {iEmpresa, pc.produto});
    if (r.rowCount() == 0)
        return pc;
    pc.descricao = r.text(0, 0);
    pc.temEmpresa = r.value(0, 1).toBool();
    pc.codServico = r.isNull(0, 2) ? QVariant() : r.value(0, 2);
    pc.aliquota = decimal(r, 0, 3);
    return pc;
}

Cobranca::Cobranca(QSqlDatabase& db, ConfigCobranca config)
    : m_db(db)
    , m_cfg(std::move(config))
{
}

bool Cobranca::temServicos(const LocalCobranca& local) const
{
    for (const LinhaCobranca& l : m_servicos)
        if (l.cliente == local.cliente && l.local == local.local && l.tipoLocal == local.tipoLocal)
            return true;
    return false;
}

void Cobranca::inServicos(const LocalCobranca& local, int produto, int qtde, const QString& descricao, double unitario)
{
    const double subtotal = centavos(qtde * unitario);
    m_servicos.append({local.cliente, local.local, local.tipoLocal, qtde, descricao, unitario, subtotal, produto});
    m_totalServicos += subtotal;
}

void Cobranca::perCapita(const LocalCobranca& local, int qtde, double unitario)
{
    const PerCapita& pc = m_cfg.perCapita;
    if (m_cfg.porCodigo && !pc.temEmpresa) {
        semEmpresa(pc.descricao);
        return;
    }
    inServicos(local, pc.produto, qtde, kDscServicosMedicos, unitario);
    if (m_cfg.porCodigo)
        pAcumulaCodServico(m_codigos, pc.codServico, pc.aliquota, centavos(qtde * unitario));
}

void Cobranca::semEmpresa(const QString& descricao)
{
    if (!m_semEmpresa.contains(descricao))
        m_semEmpresa.append(descricao);
}

QList<ItemContrato> Cobranca::itensContrato(int contrato)
{
    // With the per-code totals on, an item whose product the company has no
    // row of is left out and named for the warning.
    const PgResult r = pgExec(m_db,
                              QStringLiteral("SELECT CCI.ID_Produto, CCI.Vlr_Venda, CCI.Tipo_Cobr, CCI.MesCobr,"
                                             " P.Descricao, PEmp.ID_TabCodServico, CS2.Pct_Aliquota,"
                                             " PEmp.ID_Produto IS NULL AS Sem_Empresa"
                                             " FROM Cli_ContrItens CCI"
                                             " INNER JOIN Produtos P ON P.ID_Produto = CCI.ID_Produto"
                                             " LEFT JOIN Prod_Emp PEmp ON PEmp.ID_Empresa = $2"
                                             " AND PEmp.ID_Produto = CCI.ID_Produto"
                                             " LEFT JOIN Tab_CodServico CS2 ON CS2.ID_TabCodServico = "
                                             "PEmp.ID_TabCodServico"
                                             " WHERE CCI.ID_Contrato = $1 ORDER BY CCI.ID_Produto"),
                              {contrato, m_cfg.empresa});
    QList<ItemContrato> itens;
    for (int i = 0; i < r.rowCount(); ++i) {
        if (m_cfg.porCodigo && r.value(i, 7).toBool()) {
            semEmpresa(r.text(i, 4));
            continue;
        }
        ItemContrato item;
        item.produto = r.value(i, 0).toInt();
        item.vlrVenda = decimal(r, i, 1);
        item.tipoCobr = r.text(i, 2);
        item.mesCobr = r.value(i, 3).toInt();
        item.descricao = r.text(i, 4);
        item.codServico = r.value(i, 5);
        item.aliquota = decimal(r, i, 6);
        itens.append(item);
    }
    return itens;
}

void Cobranca::cobrContrItens(const LocalCobranca& local, int c, const QList<ItemContrato>& itens)
{
    for (const LinhaItem& l : fLinhasItens(itens, c, m_cfg.periodo.inicio.month())) {
        inServicos(local, l.item->produto, l.qtde, l.item->descricao, l.unitario);
        if (m_cfg.porCodigo)
            pAcumulaCodServico(m_codigos, l.item->codServico, l.item->aliquota, centavos(l.qtde * l.unitario));
    }
}

void Cobranca::cobraLocal(const LocalCobranca& local)
{
    const QPair<int, int> chave{local.cliente, local.local};
    if (m_cobrados.contains(chave) || temServicos(local))
        return;
    m_cobrados.insert(chave);
    if (local.cliente != m_clientePedidos)
        carregaPedidos(local.cliente);

    const PeriodoCobranca& periodo = m_cfg.periodo;
    const bool semServMed = local.servMed == 0 && local.servMedPeriodo == 1 && local.cobrServMed == 0;
    int c = -1;
    double u = 0;
    // The contract's items; the employees are counted for them (conta) when
    // the per-capita line did not count them.
    const auto cobraItens = [&](const auto& conta) {
        const QList<ItemContrato> itens = itensContrato(local.contrato.toInt());
        if (itens.isEmpty())
            return;
        if (c == -1)
            c = conta();
        cobrContrItens(local, c, itens);
    };
    if (local.tipoLocal == 0 || local.tipoLocal == 2 || local.tipoLocal == 4) {
        m_qtdePacote = 0;
        m_unitarioSede = 0;
        m_pacoteSede = 0;
        int qtdeTotal = 0;
        auto contaLocal = [&] {
            return local.tipoLocal == 4
                       ? fCobrQtdeFuncSub(m_db, local.cliente, local.local, local.funcionarios, periodo)
                       : fCobrQtdeFuncSEDE(m_db, local.cliente, local.funcionarios, periodo);
        };
        if (!local.empServMed.isNull() && local.empServMed.toInt() == m_cfg.empresa && semServMed) {
            m_unitarioSede = local.vlrServMed;
            if (local.qtdeFunc > 0 && local.tipoLocal != 4) {
                // A fixed number of employees: no counting, no discount table.
                c = local.qtdeFunc;
                qtdeTotal = c;
            } else {
                m_desconto = {};
                const QList<FaixaDesconto> faixas =
                    local.contrato.isNull() ? QList<FaixaDesconto>() : fFaixasDesconto(m_db, local.contrato.toInt());
                if (local.tipoLocal == 4) {
                    c = contaLocal();
                    qtdeTotal = c;
                    if (!faixas.isEmpty())
                        m_desconto =
                            fAplicaTabDesconto(faixas, c, local.vlrServMed, local.tipoTabDesc, local.adExcedTabDesc);
                } else {
                    if (!faixas.isEmpty()) {
                        const int n = fCobrQtdeFuncDesconto(m_db, local.cliente, local.funcionarios, periodo);
                        m_desconto =
                            fAplicaTabDesconto(faixas, n, local.vlrServMed, local.tipoTabDesc, local.adExcedTabDesc);
                    }
                    c = contaLocal();
                }
                if (m_desconto.pacote > 0) {
                    m_pacoteSede = m_desconto.unitario;
                    m_unitarioSede = m_desconto.unitario;
                    m_qtdePacote = m_desconto.qtdePacote;
                    qtdeTotal = m_desconto.qtdePacote;
                } else {
                    m_unitarioSede = local.vlrServMed;
                    qtdeTotal = c;
                }
            }
            if (m_unitarioSede > 0 && qtdeTotal > 0) {
                u = m_unitarioSede;
                perCapita(local, qtdeTotal, u);
            }
        }
        if (!local.empServMT.isNull() && local.empServMT.toInt() == m_cfg.empresa && !local.contrato.isNull())
            cobraItens(contaLocal);
        if (m_qtdePacote > 0)
            c = m_qtdePacote;
    } else {
        // A workplace: of the headquarters (1) or of a branch (3).
        auto contaPosto = [&] {
            return fCobrQtdeFuncSub(m_db, local.cliente, local.local, local.funcionarios, periodo);
        };
        if (local.contrato.isNull()) {
            if (m_qtdePacote > 0) {
                if (local.tipoTabDesc == 0) {
                    c = contaPosto();
                    u = m_pacoteSede;
                }
            } else if (m_unitarioSede > 0) {
                c = contaPosto();
                u = m_unitarioSede;
            }
        } else {
            if (semServMed) {
                c = contaPosto();
                u = m_qtdePacote > 0 ? m_desconto.unitario : local.vlrServMed;
            }
        }
        if (m_qtdePacote == 0 && u > 0 && c > 0)
            perCapita(local, c, u);
        if (!local.contrato.isNull())
            cobraItens(contaPosto);
        if (m_qtdePacote > 0)
            c = 0;
    }
    if (u > 0 && c > 0)
        m_totalFuncionarios += c;
}

void Cobranca::lancaExames(const LocalCobranca& local)
{
    const QPair<int, int> chave{local.cliente, local.local};
    if (m_examesLancados.contains(chave))
        return;
    m_examesLancados.insert(chave);
    const QString regra = fCondicaoExames(m_cfg.regraExames);
    const PgResult r = pgExec(m_db,
                              QStringLiteral("SELECT AE.ID_Exame, COUNT(1) AS Qtde, AE.Vlr_Exame AS "
                                             "Vlr_Unitario, Prd.Descricao,"
                                             " PEmp.ID_TabCodServico, CS2.Pct_Aliquota, "
                                             "PEmp.ID_Produto IS NULL AS Sem_Empresa,"
                                             " string_agg(CAST(AE.ID_Atendimento AS text), ',') AS Atendimentos"
                                             " FROM Atendimentos A"
                                             " INNER JOIN Atend_Exames AE ON AE.Tipo_UnidAtend < 3 AND "
                                             "A.ID_Atendimento = AE.ID_Atendimento"
                                             " INNER JOIN Produtos Prd ON Prd.ID_Produto = AE.ID_Exame"
                                             " LEFT JOIN Prod_Emp PEmp ON PEmp.ID_Empresa = $4 AND "
                                             "PEmp.ID_Produto = AE.ID_Exame"
                                             " LEFT JOIN Tab_CodServico CS2 ON CS2.ID_TabCodServico = "
                                             "PEmp.ID_TabCodServico"
                                             " WHERE A.ID_Cliente = $1 AND A.ID_Local = $2 AND "
                                             "A.Atendimento <> 2 AND AE.Status = 0"
                                             " AND AE.Pgto = 2 AND AE.Cobrado = 1") +
                                  regra +
                                  QStringLiteral(" GROUP BY AE.ID_Exame, AE.Vlr_Exame, Prd.Descricao, "
                                                 "PEmp.ID_TabCodServico,"
                                                 " CS2.Pct_Aliquota, PEmp.ID_Produto ORDER BY "
                                                 "Prd.Descricao, AE.Vlr_Exame"),
                              {local.cliente, local.local, m_cfg.periodo.fim, m_cfg.empresa});
    for (int i = 0; i < r.rowCount(); ++i) {
        if (m_cfg.porCodigo && r.value(i, 6).toBool()) {
            semEmpresa(r.text(i, 3));
            continue;
        }
        const int qtde = r.value(i, 1).toInt();
        const double unitario = decimal(r, i, 2);
        const double subtotal = centavos(qtde * unitario);
        m_exames.append({local.cliente, local.local, local.tipoLocal, qtde, r.text(i, 3), unitario, subtotal, r.value(i, 0).toInt()});
        for (const QString& atendimento : r.text(i, 7).split(u',', Qt::SkipEmptyParts))
            m_examesCobrados.append({atendimento.toInt(), r.value(i, 0).toInt()});
        m_totalExames += subtotal;
        if (m_cfg.porCodigo)
            pAcumulaCodServico(m_codigos, r.value(i, 4), decimal(r, i, 5), subtotal);
    }
}

void Cobranca::carregaPedidos(int cliente)
{
    m_clientePedidos = cliente;
    m_pedidos.clear();
    // One row per item of the approved contract orders (Tipo_Pedido 3), for
    // the instalment due next of the order's payment condition.
    const PgResult r = pgExec(m_db,
                              QStringLiteral("SELECT Ped.ID_Empresa, Ped.ID_Cliente, Ped.ID_Local, Ped.ID_Pedido, "
                                             "PEI.ID_Produto,"
                                             " Prod.Descricao AS Dsc_Produto, Ped.Nro_PedCliente,"
                                             " CPP.Parc_AFaturar::text || '/' || CPP.Qtde_Parc::text AS Parcela,"
                                             " ROUND(Ped.Vlr_Total * CPP.Percentual / 100, 2) AS Vlr_Parcela,"
                                             " ROUND((PEI.Vlr_Unitario * CPP.Percentual / 100) / NULLIF(PEI.Qtde, "
                                             "0), 2) AS Vlr_UnitItem,"
                                             " ROUND(PEI.Vlr_Unitario * CPP.Percentual / 100, 2) AS Vlr_Item, "
                                             "PEI.Qtde,"
                                             " PEmp.ID_TabCodServico, CS2.Pct_Aliquota, PEmp.ID_Produto IS NULL "
                                             "AS Sem_Empresa"
                                             " FROM Pedidos Ped"
                                             " INNER JOIN Ped_Itens PEI ON PEI.ID_Empresa = Ped.ID_Empresa AND "
                                             "PEI.ID_Pedido = Ped.ID_Pedido"
                                             " AND Ped.Tipo_Pedido = 3 AND PEI.Tipo_Item > 0 AND Ped.Situacao = 0 "
                                             "AND Ped.Status IN (1, 2)"
                                             " AND Ped.Dta_Aprovacao <= $3"
                                             " INNER JOIN Produtos Prod ON Prod.ID_Produto = PEI.ID_Produto"
                                             " LEFT JOIN Prod_Emp PEmp ON PEmp.ID_Empresa = Ped.ID_Empresa AND "
                                             "PEmp.ID_Produto = PEI.ID_Produto"
                                             " LEFT JOIN Tab_CodServico CS2 ON CS2.ID_TabCodServico = "
                                             "PEmp.ID_TabCodServico"
                                             " INNER JOIN Cond_PgtoEmp CPE ON CPE.ID_Empresa = Ped.ID_Empresa AND "
                                             "CPE.ID_CondPgto = Ped.ID_CondPgto"
                                             " INNER JOIN (SELECT CPP0.ID_CondPgto, CPP0.Percentual,"
                                             " ROW_NUMBER() OVER (PARTITION BY CPP0.ID_CondPgto ORDER BY "
                                             "CPP0.Qtde_Dias) AS Parc_AFaturar,"
                                             " COUNT(1) OVER (PARTITION BY CPP0.ID_CondPgto) AS Qtde_Parc FROM "
                                             "Cond_PgtoParc CPP0) CPP"
                                             " ON CPP.ID_CondPgto = Ped.ID_CondPgto"
                                             " AND ((Ped.Parcelas IS NOT NULL AND COALESCE(Ped.Parc_Faturada, 0) "
                                             "+ 1 = CPP.Parc_AFaturar)"
                                             " OR (Ped.Parcelas IS NULL AND CPP.Parc_AFaturar = 1))"
                                             " WHERE Ped.ID_Empresa = $1 AND Ped.ID_Cliente = $2 ORDER BY "
                                             "Dsc_Produto, Ped.ID_Pedido, PEI.ID_Item"),
                              {m_cfg.empresa, cliente, m_cfg.periodo.fim});
    for (int i = 0; i < r.rowCount(); ++i) {
        if (m_cfg.porCodigo && r.value(i, 14).toBool()) {
            semEmpresa(r.text(i, 5));
            continue;
        }
        ItemPedido p;
        p.empresa = r.value(i, 0).toInt();
        p.cliente = r.value(i, 1).toInt();
        p.local = r.value(i, 2).toInt();
        p.pedido = r.value(i, 3).toInt();
        p.produto = r.value(i, 4).toInt();
        p.dscProduto = r.text(i, 5);
        p.nroPedCliente = r.text(i, 6);
        p.parcela = r.text(i, 7);
        p.vlrParcela = decimal(r, i, 8);
        p.vlrUnitItem = decimal(r, i, 9);
        p.vlrItem = decimal(r, i, 10);
        p.qtde = decimal(r, i, 11);
        p.codServico = r.value(i, 12);
        p.aliquota = decimal(r, i, 13);
        m_pedidos.append(p);
    }
}

QList<ItemPedido> Cobranca::lancaPedidos(const LocalCobranca& local)
{
    if (local.cliente != m_clientePedidos)
        carregaPedidos(local.cliente);
    QList<ItemPedido> doLocal;
    for (const ItemPedido& p : std::as_const(m_pedidos)) {
        if (p.cliente != local.cliente || p.local != local.local)
            continue;
        doLocal.append(p);
        const double subtotal = centavos(p.qtde * p.vlrItem);
        m_totalPedidos += subtotal;
        if (m_cfg.porCodigo)
            pAcumulaCodServico(m_codigos, p.codServico, p.aliquota, subtotal);
    }
    return doLocal;
}

namespace
{

// The older counts' three sets of a window, as statements whose rows are the
// employees, over the window's values P.
struct ConjuntosAnteriores {
    QString ativos;
    QString carencia;
    QString demitidos;
};

ConjuntosAnteriores conjuntosAnteriores(Abrangencia a)
{
    const QString base = QStringLiteral("SELECT CF.ID_Funcionario FROM P CROSS JOIN Cli_Funcionarios CF");
    const QString admissao = QStringLiteral(" JOIN Func_Admissoes FA ON FA.ID_Cliente = CF.ID_Cliente"
                                            " AND FA.ID_Funcionario = CF.ID_Funcionario");
    const QString cobrado = QStringLiteral(" WHERE CF.ID_Cliente = P.Cliente AND (CF.Cobrar = 0 OR CF.Cobrar IS NULL)");
    const QString ativo = QStringLiteral(" AND CF.Dta_Cad <= P.Fim AND (CF.Status = 0 OR FA.Dta_Demissao > P.Fim)");
    const QString graca = QStringLiteral(" AND CF.Status = 1 AND ")
        + mesesDesde(QStringLiteral("FA.Dta_Demissao"), QStringLiteral("P.Fim")) + QStringLiteral(" <= P.Carencia");
    const QString dentro = QStringLiteral(" AND CF.Dta_Cad <= P.Fim AND CF.Status = 1"
                                          " AND FA.Dta_Demissao >= P.Ini AND FA.Dta_Demissao <= P.Fim");
    const QString grupo = QStringLiteral(" GROUP BY CF.ID_Funcionario");
    switch (a) {
    case Abrangencia::Cliente: {
        // Workplaces billed with the client count as the client's.
        const QString posto = QStringLiteral(" LEFT OUTER JOIN Cli_LotaSub CLS ON CLS.ID_Lotacao = FL.ID_Local"
                                             " AND CLS.Local_Fatura = 0");
        const QString doCliente = QStringLiteral(" AND (FL.ID_Local = 0 OR CLS.ID_Lotacao IS NOT NULL)");
        const QString juncoes = QStringLiteral(" INNER") + admissao
            + QStringLiteral(" LEFT OUTER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao") + posto + cobrado
            + doCliente;
        return {base + QStringLiteral(" LEFT OUTER") + admissao
                    + QStringLiteral(" LEFT OUTER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao"
                                     " AND FL.Status = 0")
                    + posto + cobrado + QStringLiteral(" AND ((") + ativo.mid(5)
                    + QStringLiteral(") OR FA.ID_Admissao IS NULL)") + grupo,
                base + juncoes + graca + grupo, base + juncoes + dentro + grupo};
    }
    case Abrangencia::Sede: {
        const QString juncoes = QStringLiteral(" INNER") + admissao
            + QStringLiteral(" INNER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao AND FL.ID_Local = 0")
            + cobrado;
        return {base + QStringLiteral(" LEFT OUTER") + admissao
                    + QStringLiteral(" LEFT OUTER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao"
                                     " AND FL.ID_Local = 0")
                    + cobrado + QStringLiteral(" AND ((") + ativo.mid(5)
                    + QStringLiteral(") OR FA.ID_Admissao IS NULL)") + grupo,
                base + juncoes + graca + grupo, base + juncoes + dentro + grupo};
    }
    case Abrangencia::PostoTrabalho: {
        // Placed at the workplace and never at the headquarters.
        const QString juncoes = QStringLiteral(" INNER") + admissao
            + QStringLiteral(" INNER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao AND FL.ID_Local = P.Local"
                             " LEFT OUTER JOIN Func_Lotacoes FLS ON FLS.ID_Admissao = FA.ID_Admissao"
                             " AND FLS.ID_Local = 0")
            + cobrado + QStringLiteral(" AND FLS.ID_Admissao IS NULL");
        return {base + juncoes + ativo + grupo, base + juncoes + graca + grupo, base + juncoes + dentro + grupo};
    }
    }
    return {};
}

int somaJanelasAnterior(QSqlDatabase& db, Abrangencia a, int iCliente, int iLocal, const RegraFuncionarios& regra,
                        const PeriodoCobranca& periodo)
{
    const ConjuntosAnteriores c = conjuntosAnteriores(a);
    QStringList outros;
    if (regra.carenciaMeses > 0)
        outros << c.carencia;
    if (regra.cobrFuncDem == 0)
        outros << c.demitidos;
    int n = 0;
    for (const Janela& j : fJanelasCobranca(periodo)) {
        const QList<QVariant> valores{iCliente, j.inicio, j.fim, iLocal, regra.carenciaMeses};
        auto conta = [&](const QString& conjunto) {
            return pgExec(db,
                          QStringLiteral("WITH P AS (SELECT $1::integer AS Cliente, $2::date AS Ini, $3::date AS Fim,"
                                         " $4::integer AS Local, $5::integer AS Carencia)"
                                         " SELECT COUNT(1) AS Qtde FROM (%1) T")
                              .arg(conjunto),
                          valores)
                .value(0, 0)
                .toInt();
        };
        n += conta(c.ativos);
        // One employee dismissed inside the window and within the grace
        // months counts once.
        if (!outros.isEmpty())
            n += conta(outros.join(QStringLiteral(" UNION ")));
    }
    return n;
}

} // namespace

int fCobrQtdeFuncDescontoAnterior(QSqlDatabase& db, int iCliente, const RegraFuncionarios& regra,
                                  const PeriodoCobranca& periodo)
{
    return somaJanelasAnterior(db, Abrangencia::Cliente, iCliente, 0, regra, periodo);
}

int fCobrQtdeFuncSEDEAnterior(QSqlDatabase& db, int iCliente, const RegraFuncionarios& regra,
                              const PeriodoCobranca& periodo)
{
    return somaJanelasAnterior(db, Abrangencia::Sede, iCliente, 0, regra, periodo);
}

int fCobrQtdeFuncSubAnterior(QSqlDatabase& db, int iCliente, int iLocal, const RegraFuncionarios& regra,
                             const PeriodoCobranca& periodo)
{
    return somaJanelasAnterior(db, Abrangencia::PostoTrabalho, iCliente, iLocal, regra, periodo);
}

ResumoAnterior fResumoAnterior(double dServicos, double dExames, double dTaxaCarteira, const ClienteAnterior& cliente,
                               const TaxasAnteriores& taxas)
{
    ResumoAnterior r;
    r.base = dServicos + dExames;
    r.taxa = cliente.txAdm == 0 && dTaxaCarteira > 0 ? dTaxaCarteira : 0;
    if (taxas.nfTxAdm == 0)
        r.base += r.taxa;
    r.bruto = dServicos + r.taxa + dExames;
    r.impostos = cliente.recibo == 1;
    double deducoes = 0;
    if (r.impostos) {
        const double b = r.base;
        r.iss = cliente.retemISS == 0 ? b * taxas.pctAliquota / 100 : 0;
        if (b >= taxas.vlrContrib) {
            r.pis = b * taxas.pctPIS / 100;
            r.cofins = b * taxas.pctCofins / 100;
            r.csll = b * taxas.pctCSLL / 100;
        }
        const double ir = b * taxas.pctIR / 100;
        r.ir = ir > taxas.vlrIR ? ir : 0;
        r.inss = cliente.retemINSS == 0 ? b * taxas.pctINSS / 100 : 0;
        deducoes = r.iss + r.pcc() + r.ir + r.inss;
    }
    r.liquido = r.base - deducoes + (taxas.nfTxAdm != 0 ? r.taxa : 0);
    return r;
}

} // namespace vemo::server::cobranca
