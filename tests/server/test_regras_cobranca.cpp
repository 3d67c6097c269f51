// The charging rules of a client's billing period: the billing windows, the
// discount table, the contract items by kind, the per-code totals, and on a
// database the employee counts, the per-capita line, exams and linked orders.

#include "InProcessServer.h"

#include "server/comercial/RegrasCobranca.h"

#include "platform/data/Errors.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace vemo::server::cobranca;
using vemo::testing::InProcessServer;

namespace
{

QDate d(const char* texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

QString janelas(const QList<Janela>& js)
{
    QStringList r;
    for (const Janela& j : js)
        r << j.inicio.toString(QStringLiteral("dd/MM")) + QLatin1Char('-') + j.fim.toString(QStringLiteral("dd/MM"));
    return r.join(u' ');
}

TEST(JanelasCobranca, MonthlyWindowsFromTheStartTheLastEndingAtTheEnd)
{
    struct Caso {
        const char* inicio;
        const char* fim;
        int p;
        const char* esperado;
    } casos[] = {
        {"01/01/2026", "28/02/2026", 2, "01/01-01/02 02/02-28/02"},
        {"01/03/2026", "31/03/2026", 1, "01/03-31/03"},
        {"01/01/2026", "31/03/2026", 3, "01/01-01/02 02/02-01/03 02/03-31/03"},
        {"01/01/2026", "31/01/2026", 0, ""},
        {"01/01/2026", "31/01/2026", -1, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(janelas(fJanelasCobranca({d(c.inicio), d(c.fim), c.p})), QString::fromLatin1(c.esperado))
            << c.inicio << " P " << c.p;
}

TEST(TabelaDesconto, TierPackagePricePerEmployeeAndTheLargestTierExtended)
{
    const QList<FaixaDesconto> faixas{{10, 300.00}, {20, 500.00}};
    struct Caso {
        const char* nome;
        int n, tipo, adExced;
        double unitario, pacote;
        int qtdePacote;
    } casos[] = {
        {"15 in the 20 package", 15, 1, 0, 25.00, 500.00, 20},
        {"10 in the 10 package", 10, 1, 0, 30.00, 300.00, 10},
        {"25 past the largest: 590.00 / 25", 25, 1, 0, 23.60, 590.00, 25},
        {"25 with AdExced_TabDesc 1: no tier", 25, 1, 1, 0, 0, 0},
        {"per employee: the tier's value", 15, 0, 0, 500.00, 500.00, 20},
        {"per employee past the largest: no tier", 25, 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        const ResultadoDesconto r = fAplicaTabDesconto(faixas, c.n, 18.00, c.tipo, c.adExced);
        EXPECT_DOUBLE_EQ(r.unitario, c.unitario) << c.nome;
        EXPECT_DOUBLE_EQ(r.pacote, c.pacote) << c.nome;
        EXPECT_EQ(r.qtdePacote, c.qtdePacote) << c.nome;
    }
    EXPECT_EQ(fAplicaTabDesconto({}, 15, 18.00, 1, 0).qtdePacote, 0) << "no table";
}

TEST(ItensContrato, QuantityAndPriceByKind)
{
    QList<ItemContrato> itens(5);
    const char* tipos[] = {"3", "3", "0", "1", "2"};
    const int meses[] = {3, 4, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        itens[i].tipoCobr = QString::fromLatin1(tipos[i]);
        itens[i].mesCobr = meses[i];
        itens[i].vlrVenda = 10.0 * (i + 1);
        itens[i].descricao = QStringLiteral("item %1").arg(i);
    }
    auto texto = [&](int c) {
        QStringList r;
        for (const LinhaItem& l : fLinhasItens(itens, c, 3))
            r << QStringLiteral("%1:%2x%3").arg(l.item->descricao).arg(l.qtde).arg(l.unitario);
        return r.join(u' ');
    };
    // "3" only in its month, "0" free, "1" once, any other per employee.
    EXPECT_EQ(texto(12), QStringLiteral("item 0:1x10 item 2:1x0 item 3:1x40 item 4:12x50"));
    EXPECT_EQ(texto(0), QStringLiteral("item 0:1x10 item 2:1x0 item 3:1x40")) << "no employees: no per-employee line";
}

TEST(TotaisCodigo, OneRowPerCodeKeepingItsFirstAliquot)
{
    QList<TotalCodigo> t;
    pAcumulaCodServico(t, 7, 2.0, 100.0);
    pAcumulaCodServico(t, 8, 5.0, 10.0);
    pAcumulaCodServico(t, 7, 3.0, 50.0);
    pAcumulaCodServico(t, QVariant(), 0, 1.0);
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].codigo.toInt(), 7);
    EXPECT_DOUBLE_EQ(t[0].total, 150.0);
    EXPECT_DOUBLE_EQ(t[0].aliquota, 2.0);
    EXPECT_DOUBLE_EQ(t[1].total, 10.0);
    EXPECT_TRUE(t[2].codigo.isNull());
}

// A client with employees, sites, contracts, exams and orders on a database
// of the test's own; the keys are not checked (the rows stand alone).
class CobrancaBanco : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = new InProcessServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        exec(QStringLiteral("SET session_replication_role = replica"));
        for (const char* t :
             {"Func_Lotacoes", "Func_Admissoes", "Func_Ad", "Cli_Funcionarios", "Cli_ContrTabDesc", "Cli_ContrItens",
              "Atend_Exames", "Atendimentos", "Ped_Itens", "Pedidos", "Prod_Emp", "Cli_LotaSub"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }

    static void exec(const QString& sql) { server->exec(sql); }

    // The client's headquarters on contract 77, its per-capita services
    // billed by company 1 at 30,00 an employee.
    static LocalCobranca sedeServMed()
    {
        LocalCobranca sede;
        sede.cliente = kCliente;
        sede.tipoLocal = 0;
        sede.contrato = 77;
        sede.servMed = 0;
        sede.servMedPeriodo = 1;
        sede.cobrServMed = 0;
        sede.vlrServMed = 30.00;
        sede.empServMed = 1;
        return sede;
    }

    // An employee of the client with his admission (Status 0 active, 1
    // dismissed on demissao) and, when local >= 0, his occupation there.
    static void funcionario(int id, int local, int status = 0, const QString& demissao = QStringLiteral("NULL"),
                            int cliente = kCliente)
    {
        exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, "
                            "ID_Funcionario, Status, Cobrar, ID_Admissao,"
                            " Dta_Cad) VALUES (%1, %2, 0, 0, %2, '2025-01-01')")
                 .arg(cliente)
                 .arg(id));
        exec(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario, Obito) VALUES (%1, 1)").arg(id));
        exec(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, "
                            "ID_Funcionario, Dta_Admissao,"
                            " Matricula, Status, Dta_Demissao, ID_Ocupacao) VALUES "
                            "(%2, %1, %2, '2025-01-01', '%2',"
                            " %3, %4, %5)")
                 .arg(cliente)
                 .arg(id)
                 .arg(status)
                 .arg(demissao == QLatin1String("NULL") ? demissao : QLatin1Char('\'') + demissao + QLatin1Char('\''))
                 .arg(local >= 0 ? QString::number(id) : QStringLiteral("NULL")));
        if (local >= 0)
            exec(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, "
                                "ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                                " Dta_Inicio, Dta_Final, Status) VALUES (%1, %1, %2, "
                                "1, 1, '2025-01-01', %3, %4)")
                     .arg(id)
                     .arg(local)
                     .arg(status == 1 && demissao != QLatin1String("NULL")
                              ? QLatin1Char('\'') + demissao + QLatin1Char('\'')
                              : QStringLiteral("NULL"))
                     .arg(status));
    }

    static constexpr int kCliente = 880001;
    static constexpr int kPosto = 880050;
    static inline InProcessServer* server = nullptr;
};

TEST_F(CobrancaBanco, HeadquartersCountsOverTheWindowsWithDismissedAndGrace)
{
    for (int i = 1; i <= 5; ++i)
        funcionario(100 + i, 0);
    funcionario(110, kPosto); // at a workplace: not the headquarters'
    funcionario(111, 0, 1,
                QStringLiteral("2026-02-10")); // dismissed inside the second window
    funcionario(112, 0, 1,
                QStringLiteral("2025-12-20")); // dismissed before, within 2 grace months
    const PeriodoCobranca bimestral{d("01/01/2026"), d("28/02/2026"), 2};
    struct Caso {
        const char* nome;
        RegraFuncionarios regra;
        int esperado;
    } casos[] = {
        // 111 is active in the first window (dismissed later) and counted in
        // the second as dismissed inside it.
        {"dismissed charged, no grace", {0, 0, 0}, 5 + 1 + 5 + 1},
        {"dismissed not charged", {0, 1, 0}, 5 + 1 + 5},
        {"grace 2 months, dismissed charged: 111 once per window", {2, 0, 0}, (5 + 1 + 2) + (5 + 2)},
        {"minimum above the count", {0, 1, 30}, 30},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fCobrQtdeFuncSEDE(server->direct(), kCliente, c.regra, bimestral), c.esperado) << c.nome;
    EXPECT_EQ(fCobrQtdeFuncSub(server->direct(), kCliente, kPosto, {0, 1, 0}, bimestral), 2) << "one per window";
    EXPECT_EQ(fCobrQtdeFuncSEDE(server->direct(), kCliente, {0, 1, 0}, {d("01/01/2026"), d("31/01/2026"), 0}), 0)
        << "no window";
}

// An employee moved between the headquarters and a workplace is counted where
// his admission's latest occupation is; a workplace's dismissed employee by
// the occupation that ended there inside the window.
TEST_F(CobrancaBanco, CountsFollowTheAdmissionsLatestOccupation)
{
    exec(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Local_Fatura) VALUES (%1, 1)").arg(kPosto));
    const auto ocupacao = [](int admissao, int ocupacao, int local, int status, const char* fim) {
        exec(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                            " Dta_Inicio, Dta_Final, Status) VALUES (%1, %2, %3, 1, 1, '2025-01-01', %4, %5)")
                 .arg(admissao)
                 .arg(ocupacao)
                 .arg(local)
                 .arg(QString::fromLatin1(fim))
                 .arg(status));
    };
    funcionario(201, 0); // headquarters, then the workplace
    ocupacao(201, 900201, kPosto, 0, "NULL");
    funcionario(203, -1); // the workplace (ended), then the headquarters
    ocupacao(203, 203, kPosto, 1, "'2025-06-30'");
    ocupacao(203, 900203, 0, 0, "NULL");
    funcionario(205, kPosto, 1, QStringLiteral("2026-01-15")); // dismissed at the workplace in the window
    funcionario(207, -1); // no occupation at all
    const PeriodoCobranca janeiro{d("01/01/2026"), d("31/01/2026"), 1};
    struct Caso {
        const char* nome;
        int contagem;
        int esperado;
    } casos[] = {
        {"headquarters: 203 and 207 (no occupation)", fCobrQtdeFuncSEDE(server->direct(), kCliente, {0, 1, 0}, janeiro), 2},
        {"workplace: 201", fCobrQtdeFuncSub(server->direct(), kCliente, kPosto, {0, 1, 0}, janeiro), 1},
        {"workplace with its dismissed: 201 and 205",
         fCobrQtdeFuncSub(server->direct(), kCliente, kPosto, {0, 0, 0}, janeiro), 2},
        {"whole client by its billed workplaces: 201 and 207",
         fCobrQtdeFuncDesconto(server->direct(), kCliente, {0, 1, 0}, janeiro), 2},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.contagem, c.esperado) << c.nome;
}

// The per-capita line bills the system's service at its id, whatever the
// installation calls it (the update put the system's row there); a row
// there that is no service, or none, is refused with the reason. In a
// company, with its name, company row and service code.
TEST_F(CobrancaBanco, ThePerCapitaProductIsTheServiceAtItsId)
{
    auto volta = qScopeGuard([] {
        exec(QStringLiteral("DELETE FROM Tab_CodServico WHERE ID_TabCodServico = 881"));
        exec(QStringLiteral("UPDATE Produtos SET Descricao = 'Serviços Médicos Ocupacionais', Tipo_Produto = 2"
                            " WHERE ID_Produto = 30"));
    });
    struct Caso {
        const char* nome;
        const char* produto30; // Descricao|Tipo_Produto of the row at 30
        bool aceito;
    } casos[] = {
        {"the shipped row", "Serviços Médicos Ocupacionais|2", true},
        {"renamed by the installation", "Mensalidade Medicina Ocupacional|2", true},
        {"turned into an exam", "Serviços Médicos Ocupacionais|0", false},
    };
    for (const Caso& c : casos) {
        const QStringList p30 = QString::fromUtf8(c.produto30).split(u'|');
        exec(QStringLiteral("UPDATE Produtos SET Descricao = '%1', Tipo_Produto = %2 WHERE ID_Produto = 30")
                 .arg(p30[0], p30[1]));
        if (c.aceito)
            EXPECT_EQ(fProdutoPerCapita(server->direct()), 30) << c.nome;
        else
            EXPECT_THROW(fProdutoPerCapita(server->direct()), vemo::Exception) << c.nome;
    }

    exec(QStringLiteral("UPDATE Produtos SET Descricao = 'Mensalidade Medicina Ocupacional', Tipo_Produto = 2"
                        " WHERE ID_Produto = 30"));
    PerCapita pc = fPerCapita(server->direct(), 1);
    EXPECT_EQ(pc.produto, 30);
    EXPECT_EQ(pc.descricao, QStringLiteral("Mensalidade Medicina Ocupacional"));
    EXPECT_FALSE(pc.temEmpresa) << "no company row";
    EXPECT_FALSE(pc.codServico.isValid());
    exec(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                        " VALUES (881, 1, '4.03', 'Serviços médicos', 2.5);"
                        "INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, ID_TabCodServico) VALUES (1, 30, 881)"));
    pc = fPerCapita(server->direct(), 1);
    EXPECT_TRUE(pc.temEmpresa);
    EXPECT_EQ(pc.codServico.toInt(), 881);
    EXPECT_DOUBLE_EQ(pc.aliquota, 2.5);
}

TEST_F(CobrancaBanco, PerCapitaLineWithTheDiscountTableItemsAndTheEmployeeTotal)
{
    for (int i = 1; i <= 15; ++i)
        funcionario(200 + i, 0);
    exec(QStringLiteral("INSERT INTO Cli_ContrTabDesc (ID_Contrato, Qtde, "
                        "Vlr_ServMed) VALUES (77, 10, 300.00),"
                        " (77, 20, 500.00)"));
    exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, "
                        "Tipo_Produto, Status) VALUES"
                        " (880101, 'Laudo anual', 2, 0), (880102, 'Visita "
                        "técnica', 2, 0) ON CONFLICT DO NOTHING"));
    exec(QStringLiteral("INSERT INTO Cli_ContrItens (ID_Contrato, ID_Produto, "
                        "Tipo_Cobr, Vlr_Venda) VALUES"
                        " (77, 880101, 1, 120.00), (77, 880102, 2, 3.00)"));
    exec(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto) VALUES (1, 880101)"));
    LocalCobranca sede = sedeServMed();
    sede.tipoTabDesc = 1;
    sede.funcionarios = {0, 1, 0};
    sede.empServMT = 1;
    struct Caso {
        const char* nome;
        int qtdeFunc;
        bool porCodigo;
        QStringList linhas;
        int funcionarios;
    } casos[] = {
        {"15 employees in the 20 package",
         0,
         false,
         {"20 Serviços Médicos Ocupacionais 25 500", "1 Laudo anual 120 120", "15 Visita técnica 3 45"},
         20},
        {"a fixed number of employees skips the table",
         12,
         false,
         {"12 Serviços Médicos Ocupacionais 30 360", "1 Laudo anual 120 120", "12 Visita técnica 3 36"},
         12},
        {"per-code totals leave out a product without a company row",
         12,
         true,
         {"12 Serviços Médicos Ocupacionais 30 360", "1 Laudo anual 120 120"},
         12},
    };
    exec(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto) VALUES (1, 30)"));
    for (const Caso& c : casos) {
        ConfigCobranca cfg;
        cfg.empresa = 1;
        cfg.periodo = {d("01/03/2026"), d("31/03/2026"), 1};
        cfg.porCodigo = c.porCodigo;
        cfg.perCapita = fPerCapita(server->direct(), 1);
        Cobranca cob(server->direct(), cfg);
        sede.qtdeFunc = c.qtdeFunc;
        cob.cobraLocal(sede);
        cob.cobraLocal(sede); // a site is charged once
        QStringList linhas;
        for (const LinhaCobranca& l : cob.servicos())
            linhas << QStringLiteral("%1 %2 %3 %4").arg(l.qtde).arg(l.descricao).arg(l.unitario).arg(l.subtotal);
        EXPECT_EQ(linhas.join(QStringLiteral(" | ")).toStdString(), c.linhas.join(QStringLiteral(" | ")).toStdString())
            << c.nome;
        EXPECT_EQ(cob.totalFuncionarios(), c.funcionarios) << c.nome;
        EXPECT_EQ(cob.produtosSemEmpresa(), c.porCodigo ? QStringList{QStringLiteral("Visita técnica")} : QStringList())
            << c.nome;
    }
}

// With the per-code totals on, the per-capita line needs its product's row
// in the company, as a contract item does: without it the line is left out
// (never put under no code at 0 %) and the product named for the refusal.
TEST_F(CobrancaBanco, PerCodeTotalsLeaveOutThePerCapitaLineWithoutItsCompanyRow)
{
    exec(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                        " VALUES (882, 1, '4.03', 'Serviços médicos', 2) ON CONFLICT DO NOTHING"));
    LocalCobranca sede = sedeServMed();
    sede.qtdeFunc = 10;
    for (const bool comLinha : {false, true}) {
        SCOPED_TRACE(comLinha ? "with its company row" : "without its company row");
        exec(comLinha ? QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, ID_TabCodServico) VALUES (1, 30, 882)")
                      : QStringLiteral("DELETE FROM Prod_Emp"));
        ConfigCobranca cfg;
        cfg.empresa = 1;
        cfg.periodo = {d("01/03/2026"), d("31/03/2026"), 1};
        cfg.porCodigo = true;
        cfg.perCapita = fPerCapita(server->direct(), 1);
        Cobranca cob(server->direct(), cfg);
        cob.cobraLocal(sede);
        QStringList codigos;
        for (const TotalCodigo& t : cob.codigos())
            codigos << QStringLiteral("%1:%2:%3").arg(t.codigo.toString()).arg(t.total).arg(t.aliquota);
        if (comLinha) {
            EXPECT_EQ(cob.servicos().size(), 1);
            EXPECT_EQ(codigos, QStringList{"882:300:2"});
            EXPECT_EQ(cob.produtosSemEmpresa(), QStringList());
        } else {
            EXPECT_TRUE(cob.servicos().isEmpty());
            EXPECT_TRUE(codigos.isEmpty()) << codigos.join(u' ').toStdString();
            EXPECT_EQ(cob.produtosSemEmpresa(), QStringList{QStringLiteral("Serviços Médicos Ocupacionais")});
        }
    }
}

TEST_F(CobrancaBanco, ExamsByTheExamRuleAndTheNextInstalmentOfLinkedOrders)
{
    exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                        " (880111, 'Audiometria', 0, 0), (880112, 'Hemograma', 0, 0), (880113, 'Glicemia', 0, 0),"
                        " (880121, 'Laudo ergonômico', 2, 0) ON CONFLICT DO NOTHING"));
    // Attendance 1 closed (Status 1), attendance 2 open; results: 2 altered,
    // 1 normal, 0 none yet.
    exec(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame, ID_Local,"
                        " Atendimento, Status) VALUES (880301, %1, 101, 3, 0, 0, 1), (880302, %1, 102, 3, 0, 0, 0)")
             .arg(kCliente));
    exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Tipo_UnidAtend, Status, Pgto, Cobrado,"
                        " Resultado, Vlr_Exame, Dta_Exame, Dta_Cad) VALUES"
                        " (880301, 880111, 1, 0, 2, 1, 2, 40.00, '2026-03-10', '2026-03-10'),"
                        " (880301, 880112, 1, 0, 2, 1, 1, 25.00, '2026-03-10', '2026-03-10'),"
                        " (880301, 880113, 1, 0, 2, 1, 0, 10.00, '2026-03-10', '2026-03-10'),"
                        " (880302, 880111, 1, 0, 2, 1, 2, 40.00, '2026-03-12', '2026-03-12'),"
                        " (880302, 880112, 1, 0, 2, 1, 2, 25.00, '2026-04-02', '2026-04-02')"));
    LocalCobranca sede;
    sede.cliente = kCliente;
    struct Caso {
        const char* regra;
        const char* linhas;
    } casos[] = {
        {"0", "2 Audiometria 40 80 | 1 Glicemia 10 10"},
        {"1", "2 Audiometria 40 80"},
        {"", "1 Audiometria 40 40"},
    };
    for (const Caso& c : casos) {
        ConfigCobranca cfg;
        cfg.empresa = 1;
        cfg.periodo = {d("01/03/2026"), d("31/03/2026"), 1};
        cfg.regraExames = QString::fromLatin1(c.regra);
        Cobranca cob(server->direct(), cfg);
        cob.lancaExames(sede);
        cob.lancaExames(sede); // once per site
        QStringList l;
        for (const LinhaCobranca& e : cob.exames())
            l << QStringLiteral("%1 %2 %3 %4").arg(e.qtde).arg(e.descricao).arg(e.unitario).arg(e.subtotal);
        EXPECT_EQ(l.join(QStringLiteral(" | ")).toStdString(), c.linhas) << "rule '" << c.regra << "'";
    }

    // A payment condition of three instalments (30 %, 30 %, 40 %): an order
    // with one billed gets the second; one without a count the first; one
    // approved after the period is not linked yet.
    exec(QStringLiteral("DELETE FROM Cond_PgtoParc WHERE ID_CondPgto = 91"));
    exec(QStringLiteral("DELETE FROM Cond_PgtoEmp WHERE ID_CondPgto = 91"));
    exec(QStringLiteral(
        "INSERT INTO Cond_PgtoParc (ID_CondPgto, Qtde_Dias, Percentual) VALUES (91, 60, 30), (91, 30, 30),"
        " (91, 90, 40)"));
    exec(QStringLiteral("INSERT INTO Cond_PgtoEmp (ID_Empresa, ID_CondPgto) VALUES (1, 91)"));
    exec(QStringLiteral(
             "INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Tipo_Pedido, Situacao, Status,"
             " Dta_Aprovacao, ID_CondPgto, Parcelas, Parc_Faturada, Vlr_Total) VALUES"
             " (1, 880201, %1, 0, 3, 0, 1, '2026-02-01', 91, 3, 1, 1000.00),"
             " (1, 880202, %1, 0, 3, 0, 2, '2026-02-01', 91, NULL, 0, 500.00),"
             " (1, 880203, %1, 0, 3, 0, 1, '2026-04-01', 91, 3, 0, 500.00)")
             .arg(kCliente));
    exec(QStringLiteral(
        "INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Unitario, Tipo_Item)"
        " VALUES (1, 880201, 1, 880121, 2, 500.00, 1), (1, 880202, 1, 880121, 1, 500.00, 1),"
        " (1, 880203, 1, 880121, 1, 500.00, 1)"));
    ConfigCobranca cfg;
    cfg.empresa = 1;
    cfg.periodo = {d("01/03/2026"), d("31/03/2026"), 1};
    Cobranca cob(server->direct(), cfg);
    QStringList l;
    for (const ItemPedido& p : cob.lancaPedidos(sede))
        l << QStringLiteral("%1 %2 %3x%4").arg(p.pedido).arg(p.parcela).arg(p.qtde).arg(p.vlrItem);
    EXPECT_EQ(l.join(QStringLiteral(" | ")).toStdString(), "880201 2/3 2x150 | 880202 1/3 1x150");
    EXPECT_DOUBLE_EQ(cob.totalPedidos(), 450.0);
}

} // namespace
