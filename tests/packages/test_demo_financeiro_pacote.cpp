// The older financial statement package (rpt_financial_statement) loaded by
// the launcher and created by its class name, on the real server: a client's
// statement printed to PDF with its services, exams and taxes; a user whose
// rights do not reach the statement gets the error and no page.

#include "PacoteFormSupport.h"

#include <QProcess>

using namespace packagetest;

namespace {

constexpr int kCliente = 8751;
constexpr int kFuncionario = 8752;
const char* const kParametros = "1;8751;0;0;01/03/2026;31/03/2026;1;0;";

class DemoFinanceiroPacote : public PacoteServidor {
protected:
    static void SetUpTestSuite() { vemo::testing::TestServer::shared().logIn(); }

    void SetUp() override
    {
        auto& s = vemo::testing::TestServer::shared();
        s.exec(QStringLiteral("DELETE FROM Atend_Exames WHERE ID_Atendimento = 8761"));
        s.exec(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Atendimento = 8761"));
        s.exec(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente = %1").arg(kCliente));
        s.exec(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        s.exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Tipo_Pessoa, Nro_Docto, Status) VALUES"
                              " (%1, 'Construtora Horizonte Ltda', 1, 1, '11222333000181', 0),"
                              " (%2, 'Ana Souza', 0, 0, '52998224725', 0) ON CONFLICT DO NOTHING")
                   .arg(kCliente)
                   .arg(kFuncionario));
        s.exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)"
                              " ON CONFLICT DO NOTHING")
                   .arg(kCliente)
                   .arg(kFuncionario));
        // 12 employees at 30.00 on the contract; a service invoice: ISS 5 %
        // withheld, IR and PCC below their thresholds.
        s.exec(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, Recibo, Tx_Adm, Qtde_Func, RetemISS,"
                              " RetemINSS) VALUES (%1, %1, 1, 0, 12, 0, 1)")
                   .arg(kCliente));
        s.exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, ID_Local, Status,"
                              " ID_EmpServMed, ServMed, Cobr_ServMed, ServMed_Periodo, Vlr_ServMed)"
                              " VALUES (%1, %1, 1, 0, 0, 1, 0, 0, 1, 30.00)")
                   .arg(kCliente));
        s.exec(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING"));
        s.exec(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao,"
                              " Pct_Aliquota) VALUES (8751, 1, '4.03', 'Medicina do trabalho', 5) ON CONFLICT DO NOTHING"));
        s.exec(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 8751, Pct_IR = 1.5, Vlr_IR = 10, Pct_PIS = 0.65,"
                              " Pct_Cofins = 3, Pct_CSLL = 1, Vlr_Contrib = 5000, Pct_INSS = 0, NF_TxAdm = 0"
                              " WHERE ID_Empresa = 1"));
        s.exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES"
                              " (8711, 'Audiometria Tonal', 0) ON CONFLICT DO NOTHING"));
        s.exec(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                              " Tipo_Exame, Atendimento, ID_Local) VALUES (8761, 1, %1, %2, 3, 0, 0)")
                   .arg(kCliente)
                   .arg(kFuncionario));
        s.exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Pgto, Cobrado, Vlr_Exame)"
                              " VALUES (8761, 8711, 2, 1, 25.00)"));
    }
};

TEST_F(DemoFinanceiroPacote, TheLauncherCreatesItByItsClassAndItPrintsToPdf)
{
    Formulario f("rpt_financial_statement.bpl", "TQRFrm_DemoFinanceiro", QString::fromLatin1(kParametros));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(texto(p, "QRLbTitulo2"), QStringLiteral("Período de Cobrança: 01/03/2026 à 31/03/2026"));
    EXPECT_EQ(texto(p, "QRLbNome_Cliente"), QStringLiteral("Construtora Horizonte Ltda"));
    EXPECT_EQ(texto(p, "QRLbCNPJ_Cliente"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(textos(p, "QRLbDescricao"),
              QStringList({QStringLiteral("Serviços Médicos Ocupacionais"), QStringLiteral("Audiometria Tonal")}));
    EXPECT_EQ(textos(p, "QRLbTotalSecao"), QStringList({QStringLiteral("TOTAL: R$ 360,00"), QStringLiteral("TOTAL: R$ 25,00")}));
    EXPECT_EQ(texto(p, "QRLbVlr_Bruto"), QStringLiteral("Total Bruto: R$ 385,00"));
    EXPECT_EQ(texto(p, "QRLbVlr_ISS"), QStringLiteral("Valor ISS: R$ 19,25"));
    EXPECT_EQ(texto(p, "QRLbVlr_Liquido"), QStringLiteral("Valor Liquido: R$ 365,75"));
    const QString pdf = textoPdf(*f.relatorio(), "demonstrativo_pacote").join(u' ');
    for (const char* esperado : {"Demonstrativo Financeiro", "Serviços Médicos Ocupacionais", "TOTAL GERAL", "IMPOSTOS",
                                 "Página 1 de 1"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();
    // For a look: VEMO_CAPTURAS names a folder for the picture of the page.
    const QString capturas = qEnvironmentVariable("VEMO_CAPTURAS");
    if (!capturas.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       capturas + QStringLiteral("/demonstrativo_pacote.pdf"),
                                                       capturas + QStringLiteral("/demonstrativo_pacote")});
}

// The server refuses the statement to a user without the contract invoicing:
// the error is shown and nothing is printed.
TEST_F(DemoFinanceiroPacote, AStatementWhoseDataFailsToLoadIsNotPrinted)
{
    SoModulo outro(3, 305);
    Formulario f("rpt_financial_statement.bpl", "TQRFrm_DemoFinanceiro", QString::fromLatin1(kParametros));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_TRUE(messages.texts().join(u'|').contains(QStringLiteral("Ocorreu um erro ao gerar o relatório.")));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(paginas.isEmpty());
}

} // namespace
