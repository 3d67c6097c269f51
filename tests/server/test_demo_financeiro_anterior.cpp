// The older financial statement (the statement package's server method): its
// summary (the fee by NF_TxAdm, taxes without rounding, RetemISS and
// RetemINSS), and on a database the sites charged by the older rules: a
// workplace with its own contract counted as the head office with the whole
// client's table, the fixed services a workplace without a contract takes
// from the head office, the fee by Tx_Adm, and the exams of every branch.

#include "InProcessServer.h"

#include "server/comercial/DemoFinanceiroAnterior.h"

#include <gtest/gtest.h>

using namespace vemo::server;
using namespace vemo::server::cobranca;
using vemo::testing::InProcessServer;

namespace {

TEST(ResumoAnterior, FeeByNfTxAdmTaxesUnroundedAndTheClientsWithholdings)
{
    // ISS 5 %, IR 2.5 % above 10.00, PCC 4.65 % from 400.00, INSS 11 %.
    TaxasAnteriores taxas;
    taxas.pctAliquota = 5;
    taxas.pctIR = 2.5;
    taxas.vlrIR = 10;
    taxas.pctPIS = 0.65;
    taxas.pctCofins = 3;
    taxas.pctCSLL = 1;
    taxas.vlrContrib = 400;
    taxas.pctINSS = 11;
    struct Caso {
        const char* nome;
        double servicos;
        int nfTxAdm, txAdm, recibo, retemISS, retemINSS;
        double taxa, bruto, iss, ir, pcc, inss, liquido;
    } casos[] = {
        {"fee in the base: 400.00 withholds PCC, IR 10.00 is not above its threshold", 360, 0, 0, 1, 0, 1,
         40, 400, 20, 0, 18.6, 0, 361.4},
        {"fee outside the base, added to the net", 360, 1, 0, 1, 0, 1, 40, 400, 18, 0, 0, 0, 382},
        {"IR above its threshold, kept unrounded", 401, 1, 0, 1, 0, 1, 40, 441, 20.05, 10.025, 18.6465, 0,
         401 - 20.05 - 10.025 - 18.6465 + 40},
        {"ISS not withheld, INSS withheld", 360, 1, 0, 1, 1, 0, 40, 400, 0, 0, 0, 39.6, 360.4},
        {"Tx_Adm 1: no fee", 360, 0, 1, 1, 0, 1, 0, 360, 18, 0, 0, 0, 342},
        {"Tx_Adm 2: no fee", 360, 0, 2, 1, 0, 1, 0, 360, 18, 0, 0, 0, 342},
        {"no service invoice: no taxes", 360, 1, 0, 0, 0, 0, 40, 400, 0, 0, 0, 0, 400},
    };
    for (const Caso& c : casos) {
        taxas.nfTxAdm = c.nfTxAdm;
        const ResumoAnterior r =
            fResumoAnterior(c.servicos, 0, 40, {c.recibo, c.txAdm, c.retemISS, c.retemINSS}, taxas);
        EXPECT_DOUBLE_EQ(r.taxa, c.taxa) << c.nome;
        EXPECT_DOUBLE_EQ(r.bruto, c.bruto) << c.nome;
        EXPECT_NEAR(r.iss, c.iss, 1e-9) << c.nome;
        EXPECT_NEAR(r.ir, c.ir, 1e-9) << c.nome;
        EXPECT_NEAR(r.pcc(), c.pcc, 1e-9) << c.nome;
        EXPECT_NEAR(r.inss, c.inss, 1e-9) << c.nome;
        EXPECT_NEAR(r.liquido, c.liquido, 1e-9) << c.nome;
        EXPECT_EQ(r.impostos, c.recibo == 1) << c.nome;
    }
}

// A client (head office) with two workplaces billed with it, one without a
// contract and one with its own, on a database of the test's own; the keys
// are not checked.
class DemoAnteriorBanco : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new InProcessServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    static void exec(const QString& sql) { server->exec(sql); }

    void SetUp() override
    {
        exec(QStringLiteral("SET session_replication_role = replica"));
        for (const char* t : {"Func_Lotacoes", "Func_Admissoes", "Cli_Funcionarios", "Cli_ContrTabDesc",
                              "Atend_Exames", "Atendimentos", "Cli_LotaSub", "Cli_Lotacoes", "Cli_Contratos",
                              "Cli_AD", "Cta_Bancarias", "Banc_Carteiras"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        exec(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa BETWEEN 870001 AND 870003"));
        exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Cliente, Status) VALUES"
                            " (870001, 'Construtora Sede Ltda', '11222333000181', 1, 0),"
                            " (870002, 'Filial Norte Ltda', '11222333000262', 1, 0),"
                            " (870003, 'Filial Sul Ltda', '11222333000343', 1, 0)"));
        exec(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, Recibo, Tx_Adm, Qtde_Func, Tipo_Empresa,"
                            " RetemISS, RetemINSS) VALUES (870001, 870001, 1, 0, 0, 1, 0, 1)"));
        // The head office: 30.00 per employee and the PCMSO at 5.00, the
        // fee's account 8701.
        exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Local, Status, ID_EmpServMed,"
                            " ServMed, Cobr_ServMed, ServMed_Periodo, Vlr_ServMed, ID_EmpServMT, PCMSO, Cobr_PCMSO,"
                            " Vlr_PCMSO, ID_CtaServMed, Cobr_FuncDem) VALUES"
                            " (870001, 870001, 0, 0, 1, 0, 0, 1, 30.00, 1, 0, 1, 5.00, 8701, 1)"));
        // Workplace 870051 without a contract, 870052 with its own: 20.00 per
        // employee, a package of 20 for 300.00, the PCMSO at 7.00.
        exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, Status) VALUES"
                            " (870051, 870001, 1, 'Obra Centro', 0), (870052, 870001, 1, 'Obra Porto', 0)"));
        exec(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Nro_Docto, Local_Fatura, ID_Contrato) VALUES"
                            " (870051, '99888777000166', 0, NULL), (870052, '99888777000247', 0, 870052)"));
        exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Local, Status, ServMed,"
                            " Cobr_ServMed, ServMed_Periodo, Vlr_ServMed, Tipo_TabDesc, PCMSO, Cobr_PCMSO, Vlr_PCMSO,"
                            " Cobr_FuncDem) VALUES (870052, 870001, 870052, 0, 0, 0, 1, 20.00, 1, 0, 1, 7.00, 1)"));
        exec(QStringLiteral("INSERT INTO Cli_ContrTabDesc (ID_Contrato, Qtde, Vlr_ServMed) VALUES (870052, 20, 300.00)"));
        // 6 employees at the head office, 2 at 870051, 3 at 870052.
        int id = 870100;
        for (const auto& [local, n] : {std::pair{0, 6}, std::pair{870051, 2}, std::pair{870052, 3}})
            for (int i = 0; i < n; ++i)
                funcionario(++id, local);
        exec(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao, Vlr_TxAdm)"
                            " VALUES (8701, '001', '17', 'Carteira', 40.00)"));
        exec(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, ID_Correntista, Cod_Banco, ID_Carteira)"
                            " VALUES (8701, 1, '001', 8701)"));
    }

    static void funcionario(int id, int local, int cliente = 870001)
    {
        exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Status, Cobrar, ID_Admissao,"
                            " Dta_Cad) VALUES (%1, %2, 0, 0, %2, '2025-01-01')")
                 .arg(cliente)
                 .arg(id));
        exec(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao,"
                            " Matricula, Status, ID_Ocupacao) VALUES (%2, %1, %2, '2025-01-01', '%2', 0, %2)")
                 .arg(cliente)
                 .arg(id));
        exec(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                            " Dta_Inicio, Status) VALUES (%1, %1, %2, 1, 1, '2025-01-01', 0)")
                 .arg(id)
                 .arg(local));
    }

    static ParametrosDemonstrativo parametros(int tipoEmpresa = 0)
    {
        ParametrosDemonstrativo p;
        p.empresa = 1;
        p.cliente = 870001;
        p.tipoEmpresa = tipoEmpresa;
        p.inicio = QDate(2026, 3, 1);
        p.fim = QDate(2026, 3, 31);
        return p;
    }

    // The lines of one site ("qtde descricao unitario subtotal", " | ").
    static QString linhas(const QList<LinhaCobranca>& ls, int cliente, int local)
    {
        QStringList r;
        for (const LinhaCobranca& l : ls)
            if (l.cliente == cliente && l.local == local)
                r << QStringLiteral("%1 %2 %3 %4").arg(l.qtde).arg(l.descricao).arg(l.unitario).arg(l.subtotal);
        return r.join(QStringLiteral(" | "));
    }

    static inline InProcessServer* server = nullptr;
};

TEST_F(DemoAnteriorBanco, WorkplacesAndTheFeeByTheOlderRules)
{
    struct Caso {
        const char* nome;
        const char* ajuste; // SQL run before the statement, or ""
        int local;
        const char* esperado;
        double taxa;
    } casos[] = {
        {"a workplace with its own contract and Qtde_Func 0: the head office's count (11) with its own package",
         "", 870052, "20 Serviços Médicos Ocupacionais 15 300 | 3 Coordenação do PCMSO (NR-7) 7 21", 40},
        {"a fixed number of employees on the client: no counting, no table", "UPDATE Cli_AD SET Qtde_Func = 4",
         870052, "4 Serviços Médicos Ocupacionais 20 80 | 3 Coordenação do PCMSO (NR-7) 7 21", 40},
        {"the head office counts every employee of the client", "", 0,
         "11 Serviços Médicos Ocupacionais 30 330 | 11 Coordenação do PCMSO (NR-7) 5 55", 40},
        {"a workplace without a contract takes the head office's prices", "", 870051,
         "2 Serviços Médicos Ocupacionais 30 60 | 2 Coordenação do PCMSO (NR-7) 5 10", 40},
        {"... whatever the head office's prices are",
         "UPDATE Cli_Contratos SET Vlr_ServMed = 32.00, Vlr_PCMSO = 6.00 WHERE ID_Contrato = 870001", 870051,
         "2 Serviços Médicos Ocupacionais 32 64 | 2 Coordenação do PCMSO (NR-7) 6 12", 40},
        {"a PCMSO the head office does not charge reaches no workplace without a contract",
         "UPDATE Cli_Contratos SET Cobr_PCMSO = 0 WHERE ID_Contrato = 870001", 870051,
         "2 Serviços Médicos Ocupacionais 30 60", 40},
        {"Tx_Adm 1: no fee", "UPDATE Cli_AD SET Tx_Adm = 1", 0,
         "11 Serviços Médicos Ocupacionais 30 330 | 11 Coordenação do PCMSO (NR-7) 5 55", 0},
        {"Tx_Adm 2: no fee", "UPDATE Cli_AD SET Tx_Adm = 2", 0,
         "11 Serviços Médicos Ocupacionais 30 330 | 11 Coordenação do PCMSO (NR-7) 5 55", 0},
    };
    for (const Caso& c : casos) {
        SetUp();
        if (*c.ajuste)
            exec(QString::fromUtf8(c.ajuste));
        const DemonstrativoAnterior d = fDemonstrativoAnterior(server->direct(), parametros());
        ASSERT_EQ(d.locais.size(), 3) << c.nome;
        EXPECT_EQ(linhas(d.servicos, 870001, c.local).toStdString(), std::string(c.esperado)) << c.nome;
        EXPECT_DOUBLE_EQ(d.resumo.taxa, c.taxa) << c.nome;
    }
}

// Two branches billed at their head office (ID_Local 0) follow each other:
// each one's exams are its own; an exam cancelled (Status 2) is left out and
// no date limits the exams charged.
TEST_F(DemoAnteriorBanco, EveryBranchListsItsOwnExams)
{
    exec(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, ID_Matriz, Recibo, Tipo_Empresa) VALUES"
                        " (870002, 870002, 870001, 0, 3), (870003, 870003, 870001, 0, 3)"));
    exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Local, Status, ServMed) VALUES"
                        " (870002, 870002, 0, 0, 1), (870003, 870003, 0, 0, 1)"));
    exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                        " (870201, 'Audiometria Tonal', 0, 0) ON CONFLICT DO NOTHING"));
    exec(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                        " ID_Local) VALUES (870301, 1, 870002, 1, 3, 0), (870302, 1, 870003, 1, 3, 0),"
                        " (870303, 1, 870003, 2, 3, 0)"));
    exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Pgto, Cobrado, Status, Vlr_Exame,"
                        " Dta_Exame) VALUES (870301, 870201, 2, 1, 1, 45.00, '2027-01-10'),"
                        " (870302, 870201, 2, 1, 0, 45.00, '2020-01-10'), (870303, 870201, 2, 1, 2, 45.00, NULL)"));
    const DemonstrativoAnterior d = fDemonstrativoAnterior(server->direct(), parametros(1));
    ASSERT_EQ(d.locais.size(), 5);
    EXPECT_EQ(linhas(d.exames, 870002, 0), QStringLiteral("1 Audiometria Tonal 45 45"));
    EXPECT_EQ(linhas(d.exames, 870003, 0), QStringLiteral("1 Audiometria Tonal 45 45"));
    EXPECT_DOUBLE_EQ(d.totalExames, 90);
}

} // namespace
