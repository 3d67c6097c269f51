#pragma once
// What a client is charged for in a billing period, site by site: the
// per-capita line "Serviços Médicos Ocupacionais" with its employee count and
// unit price, the contract's discount table, the contract's additional
// items, the exams performed and not yet charged, the next instalment of the
// linked orders and the totals per service code that feed the taxes.
//
// The financial statement (DemoFinanceiro) and the contract invoicing share
// these rules. They read the database through the connection given, every
// value bound; a failing statement raises (DatabaseError) and ends the run.

#include "core/rules/UExamesSistema.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::server::cobranca
{

inline const QString kDscServicosMedicos = QStringLiteral("Serviços Médicos Ocupacionais");
// The system's product that bills the per-capita occupational services: it
// ships at this id.
constexpr int kProdutoPerCapita = kIDServicosPerCapita;

// The system's per-capita product: the row at its id, whatever the
// installation calls it (the update put the system's row there and moved a
// product of the installation out, migration 24300), while it is a service.
// Otherwise a message for the user.
int fProdutoPerCapita(QSqlDatabase& db);

// The per-capita product as a provider company bills it: its id and name,
// whether the company has its row (Prod_Emp), and that row's service code
// and aliquot.
struct PerCapita {
    int produto = kProdutoPerCapita;
    QString descricao = kDscServicosMedicos;
    bool temEmpresa = false;
    QVariant codServico;
    double aliquota = 0;
};
PerCapita fPerCapita(QSqlDatabase& db, int iEmpresa);

// The period billed: start S, end E and the period option P (1 monthly, 2
// bimonthly, 3 quarterly, 6 half-yearly, 12 yearly, 5 exams only).
struct PeriodoCobranca {
    QDate inicio;
    QDate fim;
    int opcao = 1;
};

// One billing window [inicio, fim].
struct Janela {
    QDate inicio;
    QDate fim;
};

// The windows employees are counted over: P monthly windows from S, the last
// ending at E; P = 1 is [S, E]; P <= 0 gives none.
QList<Janela> fJanelasCobranca(const PeriodoCobranca& periodo);

// The contract's employee rules: grace months after a dismissal
// (Cobr_CarenciaFunc), the dismissed switch (Cobr_FuncDem: 0 charges those
// dismissed inside a window) and the minimum count (Qtde_MinFunc).
struct RegraFuncionarios {
    int carenciaMeses = 0;
    int cobrFuncDem = 0;
    int qtdeMinFunc = 0;
};

// Employees of the whole client summed over the windows (no minimum).
int fCobrQtdeFuncDesconto(QSqlDatabase& db, int iCliente, const RegraFuncionarios& regra,
                          const PeriodoCobranca& periodo);
// Employees of the headquarters summed over the windows, at least the minimum.
int fCobrQtdeFuncSEDE(QSqlDatabase& db, int iCliente, const RegraFuncionarios& regra, const PeriodoCobranca& periodo);
// Employees of one workplace summed over the windows, at least the minimum.
int fCobrQtdeFuncSub(QSqlDatabase& db, int iCliente, int iLocal, const RegraFuncionarios& regra,
                     const PeriodoCobranca& periodo);

// A tier of the contract's discount table (Cli_ContrTabDesc): up to qtde
// employees for valor.
struct FaixaDesconto {
    int qtde = 0;
    double valor = 0;
};

// The discount table's answer: unit price, package amount and package
// quantity, all 0 when no tier applied.
struct ResultadoDesconto {
    double unitario = 0;
    double pacote = 0;
    int qtdePacote = 0;
};

// The contract's tiers in ascending quantity (empty: no table).
QList<FaixaDesconto> fFaixasDesconto(QSqlDatabase& db, int iContrato);

// The discount table applied to n employees: the first tier whose quantity
// reaches n (Tipo_TabDesc 1: the tier is a package price, its unit price the
// price over the quantity; else the tier's value is the price per employee);
// past the largest tier of a package table without AdExced_TabDesc the
// largest tier is extended at the contract's per-capita price.
ResultadoDesconto fAplicaTabDesconto(const QList<FaixaDesconto>& faixas, int n, double dVlrServMed, int iTipoTabDesc,
                                     int iAdExcedTabDesc);

// A line of the statement's services or exams.
struct LinhaCobranca {
    int cliente = 0;
    int local = 0;
    int tipoLocal = 0;
    int qtde = 0;
    QString descricao;
    double unitario = 0;
    double subtotal = 0;
    int produto = 0; // the product billed (the per-capita line: ConfigCobranca::perCapita)
};

// The total of one service code.
struct TotalCodigo {
    QVariant codigo; // ID_TabCodServico (NULL: a product without a code)
    double total = 0;
    double aliquota = 0;
};

// Adds an amount to the code's row, creating it with the aliquot when missing
// (an existing row keeps its aliquot).
void pAcumulaCodServico(QList<TotalCodigo>& totais, const QVariant& codigo, double dAliquota, double dValor);

// An additional item of a contract (Cli_ContrItens with its product).
struct ItemContrato {
    int produto = 0;
    QString descricao;
    QString tipoCobr; // "0" free, "1" once per period, "3" in month MesCobr,
                      // other: per employee
    int mesCobr = 0;
    double vlrVenda = 0;
    QVariant codServico;
    double aliquota = 0;
};

// The lines of a contract's items for an employee count c and the month of
// the period start: quantity and unit price by the item's kind; items of no
// positive quantity are left out.
struct LinhaItem {
    const ItemContrato* item = nullptr;
    int qtde = 0;
    double unitario = 0;
};
QList<LinhaItem> fLinhasItens(const QList<ItemContrato>& itens, int c, int iMesPeriodo);

// An item of a linked order: its next instalment.
struct ItemPedido {
    int empresa = 0;
    int cliente = 0;
    int local = 0;
    int pedido = 0;
    int produto = 0;
    QString dscProduto;
    QString nroPedCliente;
    QString parcela; // "2/3"
    double vlrParcela = 0;
    double vlrUnitItem = 0;
    double vlrItem = 0;
    double qtde = 0;
    QVariant codServico;
    double aliquota = 0;
};

// A site billed (a row of the statement's site list).
struct LocalCobranca {
    int cliente = 0;
    int local = 0;
    int tipoLocal = 0; // 0 headquarters, 1 its workplace, 2 branch, 3 a branch's
                       // workplace, 4 one workplace
    QString nome;
    QString nroDocto;
    QVariant contrato; // NULL: no contract of its own
    int servMed = 1;
    int servMedPeriodo = 0;
    int cobrServMed = 1;
    double vlrServMed = 0;
    int qtdeFunc = 0;
    int tipoTabDesc = 0;
    int adExcedTabDesc = 0;
    RegraFuncionarios funcionarios;
    QVariant empServMed; // ID_EmpServMed
    QVariant empServMT;  // ID_EmpServMT
};

// The condition the exam rule (Cobr_ExSemRes) puts on the exams a period
// charges (Atendimentos A, Atend_Exames AE, $3 the period's end): "0"
// Resultado not 1 and entered (Dta_Cad) by the end, "1" Resultado above 1 and
// done (Dta_Exame) by the end, other: as "1" and of an attendance of Status 1.
QString fCondicaoExames(const QString& sRegraExames);

// What the whole run works with: the provider company, the period, the exam
// rule (Cobr_ExSemRes of the first site as text), the per-code switch and the
// per-capita product in the company (fPerCapita). With the per-code totals
// on, the per-capita line needs the company's row of its product, as a
// contract item does: without it the line is left out and the product named
// (produtosSemEmpresa).
struct ConfigCobranca {
    int empresa = 0;
    PeriodoCobranca periodo;
    QString regraExames;
    bool porCodigo = false;
    PerCapita perCapita;
};

// One statement run: the sites are charged in the order of their kind, and
// a headquarters' or branch's per-capita price and package carry to the
// workplaces charged after it.
class Cobranca
{
public:
    Cobranca(QSqlDatabase& db, ConfigCobranca config);

    // Charges a site once: the per-capita line and the contract items, the
    // employee total, and loads the client's linked orders.
    void cobraLocal(const LocalCobranca& local);
    // The site's exam lines (once per site).
    void lancaExames(const LocalCobranca& local);
    // The linked order items of the site (the instalment due next), their
    // amounts added to the orders' total and to the per-code totals.
    QList<ItemPedido> lancaPedidos(const LocalCobranca& local);

    const QList<LinhaCobranca>& servicos() const { return m_servicos; }
    const QList<LinhaCobranca>& exames() const { return m_exames; }
    // The exams the exam lines charge, as (attendance, exam).
    const QList<QPair<int, int>>& examesCobrados() const { return m_examesCobrados; }
    const QList<TotalCodigo>& codigos() const { return m_codigos; }
    double totalServicos() const { return m_totalServicos; }
    double totalExames() const { return m_totalExames; }
    double totalPedidos() const { return m_totalPedidos; }
    int totalFuncionarios() const { return m_totalFuncionarios; }
    // Products charged with per-code totals on that the company has no row of
    // (Prod_Emp): left out of the statement, named here for a warning.
    QStringList produtosSemEmpresa() const { return m_semEmpresa; }

private:
    bool temServicos(const LocalCobranca& local) const;
    void inServicos(const LocalCobranca& local, int produto, int qtde, const QString& descricao, double unitario);
    void perCapita(const LocalCobranca& local, int qtde, double unitario);
    QList<ItemContrato> itensContrato(int contrato);
    void cobrContrItens(const LocalCobranca& local, int c, const QList<ItemContrato>& itens);
    void carregaPedidos(int cliente);
    void semEmpresa(const QString& descricao);

    QSqlDatabase& m_db;
    ConfigCobranca m_cfg;
    QList<LinhaCobranca> m_servicos;
    QList<LinhaCobranca> m_exames;
    QList<QPair<int, int>> m_examesCobrados;
    QList<TotalCodigo> m_codigos;
    QList<ItemPedido> m_pedidos;
    QSet<QPair<int, int>> m_cobrados; // (client, site) charged
    QSet<QPair<int, int>> m_examesLancados;
    int m_clientePedidos = -1;
    double m_totalServicos = 0;
    double m_totalExames = 0;
    double m_totalPedidos = 0;
    int m_totalFuncionarios = 0;
    // Carried from the last headquarters, branch or single workplace charged.
    double m_unitarioSede = 0;
    double m_pacoteSede = 0;
    int m_qtdePacote = 0;
    ResultadoDesconto m_desconto;
    QStringList m_semEmpresa;
};

// The older statement's rules (the statement package): the same billing
// windows; the dismissed are told by the employee's status (1), the charge
// flag is the employee's, and no minimum applies.
//  - whole client: employees at the headquarters or at workplaces billed
//    with the client (Local_Fatura 0), and those without an admission;
//  - headquarters: every employee of the client with an admission there or
//    none (the grace and dismissed counts: admissions at the headquarters);
//  - one workplace: employees placed there and never at the headquarters.
int fCobrQtdeFuncDescontoAnterior(QSqlDatabase& db, int iCliente, const RegraFuncionarios& regra,
                                  const PeriodoCobranca& periodo);
int fCobrQtdeFuncSEDEAnterior(QSqlDatabase& db, int iCliente, const RegraFuncionarios& regra,
                              const PeriodoCobranca& periodo);
int fCobrQtdeFuncSubAnterior(QSqlDatabase& db, int iCliente, int iLocal, const RegraFuncionarios& regra,
                             const PeriodoCobranca& periodo);

// The older statement's summary settings: the company's rates and thresholds,
// where the fee goes (NF_TxAdm: 0 into the tax base, other outside it, added
// to the net) and the client's switches (RetemISS / RetemINSS 0: withheld).
struct TaxasAnteriores {
    double pctAliquota = 0, pctIR = 0, vlrIR = 0, pctPIS = 0, pctCofins = 0, pctCSLL = 0, vlrContrib = 0,
           pctINSS = 0;
    int nfTxAdm = 0;
};
struct ClienteAnterior {
    int recibo = 0; // 1: taxes
    int txAdm = 0;  // 0: the wallet's fee is charged
    int retemISS = 1;
    int retemINSS = 1;
};
struct ResumoAnterior {
    double taxa = 0, bruto = 0, base = 0;
    bool impostos = false;
    double iss = 0, ir = 0, pis = 0, cofins = 0, csll = 0, inss = 0, liquido = 0;
    double pcc() const { return pis + cofins + csll; }
};
// The older summary: base services + exams; the wallet's fee when the
// client's Tx_Adm is 0, in the base when NF_TxAdm is 0, else added to the
// net; taxes (Recibo 1) on the base without rounding: ISS unless RetemISS,
// PIS, COFINS and CSLL from Vlr_Contrib on, IR above Vlr_IR, INSS unless
// RetemINSS.
ResumoAnterior fResumoAnterior(double dServicos, double dExames, double dTaxaCarteira, const ClienteAnterior& cliente,
                               const TaxasAnteriores& taxas);

} // namespace vemo::server::cobranca
