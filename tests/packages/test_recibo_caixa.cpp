// The cash receipt (rpt_cash_receipt) and the cash closing
// (rpt_cash_closing) on the real server: a card payment in 3 instalments
// printed as its receipt by a cashier who holds only the cash desk, to PDF;
// the day's closing with the issued and the cancelled receipts in sections of
// their own; a receipt whose data cannot be read is not printed.

#include "PacoteFormSupport.h"

#include "core/UServerClasses.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/RichTextCodec.h"

#include <QSqlQuery>
#include <utility>
#include <QTextEdit>

using namespace packagetest;

namespace {

// Pays attendances through the server's cash desk call, then loads the receipt and closing
// packages and compares the printed labels, the statement and the text of the exported PDF. The
// fixture rebuilds the orders, attendances and receipt counter before each test, so receipt
// numbers and amounts are predictable. Each test pays first under the full login, and most of them
// then narrow the user to one module before the form is created. The messages collected while
// printing decide whether the report counts as loaded.
constexpr int kCliente = 8701;
constexpr int kFuncionario = 8702;

// Holds one company client with one employee and two attendances: 8721 with two exams and 8722
// with one. Tests may change these rows freely, since SetUp puts back what they rely on.
class ReciboCaixa : public PacoteServidor {
protected:
    static void SetUpTestSuite() { vemo::testing::TestServer::shared().logIn(); }

    void SetUp() override
    {
        auto& s = vemo::testing::TestServer::shared();
        // Leftovers of earlier payments are cleared from the dependent tables first: cash and
        // invoice rows go, and exams let go of their order, before the orders themselves are
        // deleted.
        s.exec(QStringLiteral("DELETE FROM Ped_Caixa"));
        s.exec(QStringLiteral("DELETE FROM Ped_Fatura"));
        s.exec(QStringLiteral("UPDATE Atend_Exames SET ID_Pedido = NULL WHERE ID_Pedido IS NOT NULL"));
        s.exec(QStringLiteral("DELETE FROM Pedidos WHERE Orig_Registro = 2"));
        s.exec(QStringLiteral("DELETE FROM Titulos WHERE ID_Pessoa = %1").arg(kCliente));
        // Without its counter row the receipt numbering starts again, which is why the tests can
        // expect 0000001 and 0000002.
        s.exec(QStringLiteral("DELETE FROM Nro_Seq WHERE Campo = 'ID_ReciboCaixa'"));
        // The company's cash account, where the desk's money enters.
        s.exec(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, ID_Correntista) VALUES (88, 0, 1)"
                              " ON CONFLICT DO NOTHING"));
        // The doubled quotes are SQL escapes, so the stored name is Metalúrgica D'Ávila Ltda. ON
        // CONFLICT DO NOTHING lets the insert run before each test without failing on a person who
        // is already there.
        s.exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Tipo_Pessoa, Nro_Docto, Fantasia, Endereco,"
                              " End_Nro, Bairro, UF, Status) VALUES (%1, 'Metalúrgica D''Ávila Ltda', 1, 1,"
                              " '11222333000181', 'D''Ávila', 'Rua das Forjas', '100', 'Centro', 'SP', 0),"
                              " (%2, 'Ana Souza', 0, 0, '52998224725', NULL, NULL, NULL, NULL, NULL, 0)"
                              " ON CONFLICT DO NOTHING")
                   .arg(kCliente)
                   .arg(kFuncionario));
        s.exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)"
                              " ON CONFLICT DO NOTHING")
                   .arg(kCliente)
                   .arg(kFuncionario));
        s.exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES"
                              " (8711, 'Audiometria Tonal', 0), (8712, 'Hemograma Completo', 0) ON CONFLICT DO NOTHING"));
        // The attendances are replaced, not kept, because one test moves them to client sites.
        // Fresh rows bring ID_Local back to 0, which the receipt prints as the head office.
        s.exec(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Atendimento IN (8721, 8722)"));
        s.exec(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Cod_Senha,"
                              " Tipo_Exame, Atendimento, ID_Local) VALUES (8721, 1, %1, %2, 'A012', 2, 1, 0),"
                              " (8722, 1, %1, %2, NULL, 3, 1, 0)")
                   .arg(kCliente)
                   .arg(kFuncionario));
        // The exam prices add up to the amounts the tests pay: 45.50 + 80.00 = 125.50 for
        // attendance 8721, and 60.00 for 8722.
        s.exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Pgto, Vlr_Exame) VALUES"
                              " (8721, 8711, 1, 45.50), (8721, 8712, 1, 80.00), (8722, 8711, 1, 60.00)"));
    }

    // The payment through the server, as the desk sends it.
    static int paga(int atendimento, const char* valor, qint16 tipo, const char* texto, qint16 fatura = 0, int local = 0)
    {
        vemo::testing::TestServer& server = vemo::testing::TestServer::shared();
        // Logging in comes before the credentials are loaded below, so a payment is made under the
        // full login.
        server.logIn();
        remote::RemoteConnection conexao;
        remote::ApplySettings(conexao, remote::TransportCredentials::load(), remote::TransportSettings::load());
        // Host and port are set after ApplySettings, so the test server's address replaces
        // whatever the loaded settings gave, and before Open, which needs them.
        conexao.SetHostName(server.host());
        conexao.SetPort(server.port());
        conexao.SetApp(QStringLiteral("Local"));
        conexao.Open();
        // The result is the order number, which callers require to be above zero before they
        // print. Both texts go through fromLatin1, so callers must not pass UTF-8 accents here.
        return TDMComercialClient(&conexao).fPgto_Caixa(1, kCliente, atendimento, local, 1, QString::fromLatin1(valor),
                                                        QString::fromLatin1(texto), fatura, tipo, 0);
    }
};

TEST_F(ReciboCaixa, ACardPaymentInThreeInstalmentsPrintsItsReceiptToPdf)
{
    // Kind 2 with this text is what the statement below words as a credit card payment in 3
    // instalments.
    const int pedido = paga(8721, "125.50", 2, "6;0;3;004512;");
    ASSERT_GT(pedido, 0);
    // Declared after the payment, so the payment itself does not depend on the cashier's rights;
    // from here on the report has to load its data with that one module.
    SoModulo caixa(4, 327);  // a cashier: the desk's module alone
    // The form takes its parameters as one text, each value closed by a semicolon: the company,
    // then the order.
    Formulario f("rpt_cash_receipt.bpl", "TQRFrm_ReciboCaixa", QStringLiteral("1;%1;").arg(pedido));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    // A failed load shows up as a message, so this is asserted before the pages. The page count is
    // asserted too, because paginas[0] must exist for the lines that follow.
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(texto(paginas[0], "QRLbRecibo"), QStringLiteral("Nº 0000001"));
    EXPECT_EQ(texto(paginas[0], "QRLbSenha"), QStringLiteral("A012"));
    // The attendance has no site, so the client's name carries " (Sede)".
    EXPECT_EQ(texto(paginas[0], "QRLbEmpresa"), QStringLiteral("Metalúrgica D'Ávila Ltda (Sede)"));
    EXPECT_EQ(texto(paginas[0], "QRLbCNPJ"), QStringLiteral("CNPJ: 11.222.333/0001-81"));
    EXPECT_EQ(textos(paginas[0], "QRLbExame"),
              QStringList({QStringLiteral("Audiometria Tonal"), QStringLiteral("Hemograma Completo")}));
    EXPECT_EQ(texto(paginas[0], "QRLbTotalTitulo"), QStringLiteral("Total:"));
    EXPECT_EQ(texto(paginas[0], "QRLbTotal"), QStringLiteral("R$ 125,50"));
    // The statement is read from the form's text editor, where its exact wording, double blank
    // included, can be compared without the line breaks of the printed page.
    const QString declaracao = f.form()->findChild<QTextEdit*>(QStringLiteral("RichEdit1"))->toPlainText();
    EXPECT_TRUE(declaracao.contains(QStringLiteral(" no Cartão de Crédito em 3 parcela(s)  referente ao Exame Admissional"
                                                   " e aos exames complementares realizados")))
        << declaracao.toStdString();
    // The date after these words changes with the day of the run, so the opening alone is
    // compared.
    EXPECT_TRUE(declaracao.startsWith(QStringLiteral("Recebemos no dia ")));
    // The extracted pieces of text are joined with blanks so that a phrase can be searched across
    // them.
    const QString pdf = textoPdf(*f.relatorio(), "recibo_caixa").join(u' ');
    for (const char* esperado : {"RECIBO DO CAIXA", "Recebemos", "Recepção/Caixa", "CENTO E VINTE E CINCO REAIS"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();
}

// A billed payment's receipt: the gross amount, the withheld ISS, the net in
// the statement and the invoice's RPS number.
TEST_F(ReciboCaixa, ABilledReceiptShowsItsTaxesAndTheInvoice)
{
    auto& s = vemo::testing::TestServer::shared();
    // The insert makes sure the row exists and the update further down sets its values, so the
    // outcome is the same whether or not another test had already created it.
    s.exec(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING"));
    s.exec(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                          " VALUES (8701, 1, '4.03', 'Medicina do trabalho', 5) ON CONFLICT DO NOTHING"));
    s.exec(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 8701, Vlr_IR = 10, Vlr_Contrib = 5000 WHERE ID_Empresa = 1"));
    s.exec(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente) VALUES (%1) ON CONFLICT DO NOTHING").arg(kCliente));
    // Here 0 means the tax is withheld and 1 that it is not, so ISS alone is deducted. At 5
    // percent, 125.50 gives 6.275, printed as 6,28, and 125.50 - 6.28 leaves the net 119,22.
    s.exec(QStringLiteral("UPDATE Cli_AD SET Deducao_ISS = 0, Deducao_IR = 1, Deducao_PCC = 1, Deducao_INSS = 1"
                          " WHERE ID_Cliente = %1")
               .arg(kCliente));
    // The last argument, fatura = 1, asks for the payment to be invoiced; the other payments leave
    // it at 0.
    const int pedido = paga(8721, "125.50", 0, "", 1);
    ASSERT_GT(pedido, 0);
    QSqlQuery q(s.database());
    // The server assigns the invoice number, so it is read back by order and not fixed in the
    // test.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Cod_NF FROM NF WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(pedido)));
    ASSERT_TRUE(q.next());
    const int rps = q.value(0).toInt();
    Formulario f("rpt_cash_receipt.bpl", "TQRFrm_ReciboCaixa", QStringLiteral("1;%1;").arg(pedido));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(texto(paginas[0], "QRLbTotalTitulo"), QStringLiteral("Valor Bruto:"));
    EXPECT_EQ(texto(paginas[0], "QRLbLiquido"), QStringLiteral("Valor Liquido: R$ 119,22"));
    EXPECT_TRUE(texto(paginas[0], "QRLbImpostos").startsWith(QStringLiteral("ISS: R$ 6,28   IR: R$ 0.00")))
        << texto(paginas[0], "QRLbImpostos").toStdString();
    const QString declaracao = f.form()->findChild<QTextEdit*>(QStringLiteral("RichEdit1"))->toPlainText();
    EXPECT_TRUE(declaracao.contains(QStringLiteral("a quantia de R$ 119,22 (CENTO E DEZENOVE REAIS")))
        << declaracao.toStdString();
    // endsWith also pins the place of the invoice sentence: nothing may follow it in the
    // statement.
    EXPECT_TRUE(declaracao.endsWith(QStringLiteral(" Conforme nota fiscal emitida, RPS Nº %1").arg(rps)))
        << declaracao.toStdString();
}

// Receipt 1 issued (two exams), receipt 2 cancelled: two sections, each
// with its own count and total.
TEST_F(ReciboCaixa, TheClosingPrintsIssuedAndCancelledReceiptsApart)
{
    // Paid first, so it takes receipt number 1; the one cancelled below takes number 2.
    ASSERT_GT(paga(8721, "125.50", 0, ""), 0);
    const int cancelado = paga(8722, "60.00", 3, "237;850011;");
    ASSERT_GT(cancelado, 0);
    // The cancellation is written straight to the tables. It bears today's date, the same day the
    // closing is asked for.
    vemo::testing::TestServer::shared().exec(
        QStringLiteral("UPDATE Pedidos SET Situacao = 1, Dta_Canc = CURRENT_DATE WHERE ID_Empresa = 1 AND ID_Pedido = %1")
            .arg(cancelado));
    SoModulo caixa(4, 327);
    // The closing is chosen by company and day, with the day written as dd/MM/yyyy.
    Formulario f("rpt_cash_closing.bpl", "TQRFrm_FechaCaixa",
                 QStringLiteral("1;%1;").arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    // textos gives the labels of one name in printed order, so each list reads as the issued
    // section followed by the cancelled one.
    EXPECT_EQ(textos(paginas[0], "QRLbRecibo"), QStringList({QStringLiteral("0000001"), QStringLiteral("0000002")}));
    EXPECT_EQ(textos(paginas[0], "QRLbQtdeTitulo"),
              QStringList({QStringLiteral("Total de Recibos:"), QStringLiteral("Total de Recibos Cancelados:")}));
    EXPECT_EQ(textos(paginas[0], "QRLbQtde"), QStringList({QStringLiteral("1"), QStringLiteral("1")}));
    // Each total stays within its section. If the cancelled receipt were counted as issued, the
    // first would read 185,50 instead of 125,50.
    EXPECT_EQ(textos(paginas[0], "QRLbValor"), QStringList({QStringLiteral("R$ 125,50"), QStringLiteral("R$ 60,00")}));
    EXPECT_EQ(textos(paginas[0], "QRLbVlrRecibo"),
              QStringList({QStringLiteral("Valor do Recibo: R$ 125,50"), QStringLiteral("Valor do Recibo: R$ 60,00")}));
    const QString pdf = textoPdf(*f.relatorio(), "fechamento_caixa").join(u' ');
    for (const char* esperado : {"FECHAMENTO DO CAIXA DA RECEPÇÃO", "Recibos Cancelados", "Valor Total do Caixa:",
                                 "Valor Total de Recibos Cancelados:", "Hemograma Completo"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();
}

// The heading's name: a site of the client's own establishment prints its
// name alone, a site on another company's premises " (Sublocação)" after
// it; on the receipt and in the closing.
TEST_F(ReciboCaixa, OnlyASiteOnAnotherCompanysPremisesPrintsSublocacao)
{
    auto& s = vemo::testing::TestServer::shared();
    s.exec(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Lotacao IN (8731, 8732)"));
    // The two sites differ in localAmb, 1 for the client's own and 2 for another company's;
    // Tipo_Lotacao is the same in both, so the suffix cannot come from it.
    s.exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status)"
                          " VALUES (8731, %1, 1, 1, 'Filial Própria', 0), (8732, %1, 1, 2, 'Usina do Tomador', 0)")
               .arg(kCliente));
    // The site is set on the attendance and also passed to the payment below, so both agree on
    // where the exam took place.
    s.exec(QStringLiteral("UPDATE Atendimentos SET ID_Local = 8731 WHERE ID_Atendimento = 8721"));
    s.exec(QStringLiteral("UPDATE Atendimentos SET ID_Local = 8732 WHERE ID_Atendimento = 8722"));
    const int propria = paga(8721, "125.50", 0, "", 0, 8731);
    const int terceiros = paga(8722, "60.00", 0, "", 0, 8732);
    ASSERT_GT(propria, 0);
    ASSERT_GT(terceiros, 0);
    SoModulo caixa(4, 327);
    // Both pairs deduce to int and const char*, which the braced list needs, as its elements must
    // share one type. The accented names are decoded as UTF-8 when compared.
    for (const auto& [pedido, esperado] : {std::pair{propria, "Filial Própria"},
                                           std::pair{terceiros, "Usina do Tomador (Sublocação)"}}) {
        Formulario f("rpt_cash_receipt.bpl", "TQRFrm_ReciboCaixa", QStringLiteral("1;%1;").arg(pedido));
        ASSERT_TRUE(f.criado());
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_EQ(texto(paginas[0], "QRLbEmpresa"), QString::fromUtf8(esperado));
    }
    Formulario f("rpt_cash_closing.bpl", "TQRFrm_FechaCaixa",
                 QStringLiteral("1;%1;").arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    // The closing must apply the same naming rule as the receipt, one heading for each payment in
    // the order they were made.
    EXPECT_EQ(textos(paginas[0], "QRLbCliente"),
              QStringList({QStringLiteral("Filial Própria"), QStringLiteral("Usina do Tomador (Sublocação)")}));
}

// A receipt whose data cannot be read (a user without the cash desk) says so
// and prints no page.
TEST_F(ReciboCaixa, AReceiptWhoseDataFailsToLoadIsNotPrinted)
{
    // The payment goes through under the full login, so what fails afterwards is the reading of
    // the receipt and not its creation.
    const int pedido = paga(8721, "125.50", 0, "");
    ASSERT_GT(pedido, 0);
    // A module other than the cash desk's: the form is still created, and the refusal surfaces
    // when the report asks for its data.
    SoModulo outro(3, 305);
    Formulario f("rpt_cash_receipt.bpl", "TQRFrm_ReciboCaixa", QStringLiteral("1;%1;").arg(pedido));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_TRUE(messages.texts().join(u'|').contains(QStringLiteral("Ocorreu um erro ao gerar o relatório.")));
    // Exactly one message: the failure must not be reported again for each dataset or band.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(paginas.isEmpty());
}

} // namespace
