// The printed quote and order (rpt_orders): the instalments of the payment
// condition with the rounding on the last one and the discount columns by
// the setting Exibe_Desconto, as tables; the package printed on the real
// server for a quote with and without its discounts shown, to PDF; and the
// quote mailed through the server to the suite's SMTP server, the PDF
// attached and read back.

#include "PacoteFormSupport.h"

#include "packages/commercial/UPedidosImpressaoRegras.h"
#include "platform/mail/MimeReader.h"
#include "platform/mail/SmtpTestServer.h"

#include <QFile>

using namespace packagetest;
using namespace vemo::packs;
using namespace vemo::test;

namespace {

// The suite's SMTP server in plain text, without a login.
SmtpServerOptions fSemTls()
{
    SmtpServerOptions o;
    o.offerStartTls = false;
    return o;
}

TEST(PedidosImpressaoRegras, InstalmentsPutTheRoundingOnTheLast)
{
    struct Caso {
        const char* nome;
        double total;
        QList<double> percentuais;
        QList<double> valores;
    } casos[] = {
        {"30/30/40 of 100,01", 100.01, {30, 30, 40}, {30.00, 30.00, 40.01}},
        {"three thirds of 100", 100, {33.3333, 33.3333, 33.3334}, {33.33, 33.33, 33.34}},
        {"halves away from zero", 0.05, {50, 50}, {0.03, 0.02}},
        {"one instalment", 1234.56, {100}, {1234.56}},
        {"four instalments", 1000, {25, 25, 25, 25}, {250, 250, 250, 250}},
        {"no condition rows", 10, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<double> v = fValoresParcelas(c.total, c.percentuais);
        ASSERT_EQ(v.size(), c.valores.size());
        double soma = 0;
        for (int i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i], c.valores[i], 0.001) << i;
            soma += v[i];
        }
        if (!v.isEmpty()) {
            EXPECT_NEAR(soma, c.total, 0.001);
        }
    }
    EXPECT_EQ(fTextoParcela(1, QStringLiteral("No Ato"), 30, 30), QStringLiteral("1ª - No Ato - 30,00% - R$30,00"));
    EXPECT_EQ(fTextoParcela(3, QStringLiteral("60"), 40, 1040.01), QStringLiteral("3ª - 60 dias - 40,00% - R$1.040,01"));
}

TEST(PedidosImpressaoRegras, DiscountColumnsBySetting)
{
    struct Caso {
        int exibe;
        double desconto;
        int tipoPedido;
        int tipoValor;
        bool linha;
        bool total;
        bool pacote;
    } casos[] = {
        {0, 10, 2, 0, false, false, false}, {1, 10, 2, 0, true, false, true},  {2, 10, 2, 0, false, true, false},
        {3, 10, 2, 0, true, true, true},    {3, 0, 2, 0, false, true, true},   {3, -5, 2, 0, false, true, true},
        {3, 10, 0, 2, false, true, true},   {3, 10, 0, 1, true, true, true},   {1, 10, 1, 2, true, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.exibe << " " << c.desconto << " " << c.tipoPedido << "/" << c.tipoValor);
        EXPECT_EQ(fMostraDescontoLinha(c.exibe, c.desconto, c.tipoPedido, c.tipoValor), c.linha);
        EXPECT_EQ(fMostraTotalDesconto(c.exibe), c.total);
        EXPECT_EQ(fValorPacoteVisivel(c.exibe), c.pacote);
    }
    EXPECT_EQ(fPercentualDesconto(80, 80), QStringLiteral("0,00%"));
    EXPECT_EQ(fPercentualDesconto(80, 70.01), QStringLiteral("12,49 %"));
    EXPECT_EQ(fPercentualDesconto(0, 0), QStringLiteral("0,00%"));
    EXPECT_EQ(fTituloPedido(0), QStringLiteral("ORÇAMENTO / PROPOSTA COMERCIAL"));
    EXPECT_EQ(fTituloPedido(1), QStringLiteral("PEDIDO DE VENDA"));
    EXPECT_EQ(fTituloPedido(3), QStringLiteral("PEDIDO DE VENDA - FATURADO"));
    EXPECT_EQ(fLegendaTipoValor(0, 2, false), QStringLiteral("Per Capta Mensal"));
    EXPECT_EQ(fLegendaTipoValor(0, 4, true), QStringLiteral("Atendimento"));
    EXPECT_EQ(fLegendaTipoValor(2, 2, true), QStringLiteral("Valor Unitário"));
    EXPECT_EQ(fArquivoPedido(0, 1, 8821), QStringLiteral("Orcamento_1_8821.pdf"));
    EXPECT_EQ(fArquivoPedido(1, 1, 8821), QStringLiteral("Pedido_1_8821.pdf"));
}

constexpr int kPedido = 8821;

// A quote of 100,01 for a client, its contact (a woman) and its seller: one
// line with a discount (80,00 granted at 70,01) and one at the list price;
// the condition 30/30/40 %.
class PedidosImpressao : public PacoteServidor {
protected:
    static void SetUpTestSuite() { vemo::testing::TestServer::shared().logIn(); }

    void SetUp() override
    {
        auto& s = vemo::testing::TestServer::shared();
        s.exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Tipo_Pessoa, Nro_Docto, Fantasia, Endereco,"
                              " End_Nro, Bairro, UF, Email, Status) VALUES"
                              " (8821, 'Metalúrgica Zeta Ltda', 1, 1, '11222333000181', 'Zeta', 'Rua das Forjas', '100',"
                              " 'Centro', 'SP', 'compras@zeta.exemplo.com.br', 0),"
                              " (8822, 'Ana Souza', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, 'ana@zeta.exemplo.com.br', 0),"
                              " (8823, 'Carlos Vendas', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL,"
                              " 'carlos@clinica.exemplo.com.br', 0) ON CONFLICT DO NOTHING"));
        s.exec(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Sexo) VALUES (8822, 1) ON CONFLICT DO NOTHING"));
        s.exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                              " (8821, 'Zeta audiometria', 0, 0), (8822, 'Zeta espirometria', 0, 0) ON CONFLICT DO NOTHING"));
        s.exec(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao) VALUES (882, 'Zeta 30/30/40')"
                              " ON CONFLICT DO NOTHING"));
        s.exec(QStringLiteral("DELETE FROM Cond_PgtoParc WHERE ID_CondPgto = 882"));
        s.exec(QStringLiteral("INSERT INTO Cond_PgtoParc (ID_CondPgto, Qtde_Dias, Percentual) VALUES"
                              " (882, 1, 30), (882, 30, 30), (882, 60, 40)"));
        s.exec(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(kPedido));
        s.exec(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Contato, ID_Vendedor, ID_CondPgto,"
                              " Validade, Vlr_TotalCalc, Dta_Cad, Status, Tipo_Pedido) VALUES"
                              " (1, %1, 8821, 8822, 8823, 882, 15, 100.01, '2026-12-01', 0, 2)")
                   .arg(kPedido));
        s.exec(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Venda,"
                              " Vlr_Unitario, Vlr_SubTotal, Tipo_Item) VALUES"
                              " (1, %1, 1, 8821, 1, 80, 70.01, 70.01, 1), (1, %1, 2, 8822, 2, 15, 15, 30, 1)")
                   .arg(kPedido));
        s.exec(QStringLiteral("INSERT INTO Ped_Obs (ID_Empresa, ID_Pedido, Obs) VALUES (1, %1, 'Visita na primeira"
                              " semana do mês.')")
                   .arg(kPedido));
    }
    void TearDown() override
    {
        auto& s = vemo::testing::TestServer::shared();
        s.exec(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(kPedido));
        s.exec(QStringLiteral("UPDATE Vemo_Cfg SET Exibe_Desconto = 0 WHERE ID_Empresa = 1"));
    }
    static void exibeDesconto(int i)
    {
        vemo::testing::TestServer::shared().exec(
            QStringLiteral("UPDATE Vemo_Cfg SET Exibe_Desconto = %1 WHERE ID_Empresa = 1").arg(i));
    }
    // The order's items replaced by the given rows of (ID_Item, ID_Produto,
    // Qtde, Vlr_Venda, Vlr_Unitario, Vlr_SubTotal, Tipo_Item, ID_ItemPacote,
    // Tipo_Valor), the order's number standing for %1.
    static void itens(const char* linhas)
    {
        auto& s = vemo::testing::TestServer::shared();
        s.exec(QStringLiteral("DELETE FROM Ped_Itens WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(kPedido));
        s.exec(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Venda,"
                              " Vlr_Unitario, Vlr_SubTotal, Tipo_Item, ID_ItemPacote, Tipo_Valor) VALUES ")
                   .append(QString::fromUtf8(linhas).arg(kPedido)));
    }
    // The first page printed with the given discount setting; none when the
    // form is not created or a message was shown.
    QList<ReportPage> imprimeCom(int exibe)
    {
        exibeDesconto(exibe);
        Formulario f("rpt_orders.bpl", "TQRFrm_Pedidos", QStringLiteral("1;%1;").arg(kPedido));
        if (!f.criado())
            return {};
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        return messages.count() == 0 ? paginas : QList<ReportPage>();
    }
};

TEST_F(PedidosImpressao, AQuotePrintsItsDiscountsAsTheSettingSays)
{
    struct Caso {
        int exibe;
        bool linha; // the discount column of the discounted line
        bool total; // the discount total
    } casos[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exibe);
        exibeDesconto(c.exibe);
        Formulario f("rpt_orders.bpl", "TQRFrm_Pedidos", QStringLiteral("1;%1;").arg(kPedido));
        ASSERT_TRUE(f.criado());
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        const ReportPage& p = paginas[0];
        EXPECT_EQ(texto(p, "QRLbTitulo"), QStringLiteral("ORÇAMENTO / PROPOSTA COMERCIAL"));
        EXPECT_EQ(texto(p, "QRLbNroPedido"), QStringLiteral("Nº 0008821"));
        EXPECT_EQ(texto(p, "QRLbCapData"), QStringLiteral("Data de Validade"));
        EXPECT_EQ(texto(p, "QRLbData"), QStringLiteral("16/12/2026"));
        EXPECT_EQ(texto(p, "QRLbCnpj"), QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(texto(p, "QRLbNome_Local"), QStringLiteral("Metalúrgica Zeta Ltda"));
        EXPECT_EQ(texto(p, "QRLbContato"), QStringLiteral("Ana Souza"));
        EXPECT_EQ(texto(p, "QRLbVendedor"), QStringLiteral("Carlos Vendas"));
        EXPECT_EQ(textos(p, "QRLbDescricao"), (QStringList{"Zeta audiometria", "Zeta espirometria"}));
        EXPECT_EQ(textos(p, "QRLbSubTotal"), (QStringList{"70,01", "30,00"}));
        // Only the discounted line shows its discount, and only when the setting shows them per line.
        EXPECT_EQ(textos(p, "QRLbDesconto"), c.linha ? QStringList{"12,49 %"} : QStringList{});
        EXPECT_EQ(textos(p, "QRLbCapDesconto"), c.linha ? QStringList{"Desconto"} : QStringList{});
        EXPECT_EQ(texto(p, "QRLbTotalDesconto"), c.total ? QStringLiteral("9,99") : QStringLiteral("<nada>"));
        EXPECT_EQ(texto(p, "QRLbVlrTotal"), QStringLiteral("100,01"));
        EXPECT_EQ(texto(p, "QRLbCondPgto"), QStringLiteral("Zeta 30/30/40"));
        EXPECT_EQ(texto(p, "QRLbParcela1"), QStringLiteral("1ª - No Ato - 30,00% - R$30,00"));
        EXPECT_EQ(texto(p, "QRLbParcela2"), QStringLiteral("2ª - 30 dias - 30,00% - R$30,00"));
        EXPECT_EQ(texto(p, "QRLbParcela3"), QStringLiteral("3ª - 60 dias - 40,00% - R$40,01"));
        EXPECT_EQ(texto(p, "QRLbCapAprovacao"), QStringLiteral("Ciência e Aprovação do Cliente"));
        EXPECT_EQ(textos(p, "QRMemoObs"), QStringList{"Visita na primeira semana do mês."});
        // A second pass (the preview's after the prepare) sums the discounts afresh.
        if (c.exibe == 3) {
            const QString pdf = textoPdf(*f.relatorio(), "orcamento").join(u' ');
            for (const char* e : {"ORÇAMENTO / PROPOSTA COMERCIAL", "Zeta audiometria", "Valor Total dos Descontos",
                                  "9,99", "3ª - 60 dias - 40,00% - R$40,01", "Página 1 de 1"})
                EXPECT_TRUE(pdf.contains(QString::fromUtf8(e))) << e << "\n" << pdf.toStdString();
        }
    }
}

// The e-mail of the client block: the contact's; without one (a name typed
// in the quote, or a contact with no e-mail) the client's own, as a
// prospect's record holds it.
TEST_F(PedidosImpressao, TheQuotePrintsTheContactsEmailOrElseTheProspectsOwn)
{
    auto& s = vemo::testing::TestServer::shared();
    s.exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Prospect, Cliente, Tipo_Pessoa, Nro_Docto, Email, Status)"
                          " VALUES (8824, 'Padaria Prospecto Ltda', 1, 0, 1, '11222333000262',"
                          " 'compras@padaria.exemplo.com.br', 0), (8825, 'Bruno Sem E-mail', 0, 0, 0, NULL, NULL, 0)"
                          " ON CONFLICT DO NOTHING"));
    const struct {
        const char* caso;
        const char* pedido; // the order's client and contact
        const char* email;
    } casos[] = {
        {"the contact's e-mail", "ID_Contato = 8822", "ana@zeta.exemplo.com.br"},
        {"a prospect with a typed contact", "ID_Cliente = 8824, ID_Contato = NULL, Tipo_Contato = 1,"
                                            " Nome_Contato = 'Joana da Padaria'",
         "compras@padaria.exemplo.com.br"},
        {"a contact without e-mail", "ID_Cliente = 8824, ID_Contato = 8825, Tipo_Contato = 0",
         "compras@padaria.exemplo.com.br"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        s.exec(QStringLiteral("UPDATE Pedidos SET %2 WHERE ID_Empresa = 1 AND ID_Pedido = %1")
                   .arg(kPedido)
                   .arg(QString::fromUtf8(c.pedido)));
        Formulario f("rpt_orders.bpl", "TQRFrm_Pedidos", QStringLiteral("1;%1;").arg(kPedido));
        ASSERT_TRUE(f.criado());
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_EQ(texto(paginas[0], "QRLbEmail"), QString::fromUtf8(c.email));
        const QString pdf = textoPdf(*f.relatorio(), "orcamento_email").join(u' ');
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(c.email))) << pdf.toStdString();
    }
}

// An approved order: its title and approval block, four instalments on two lines.
TEST_F(PedidosImpressao, AnApprovedOrderShowsItsApproval)
{
    auto& s = vemo::testing::TestServer::shared();
    s.exec(QStringLiteral("UPDATE Pedidos SET Status = 1, Dta_Aprovacao = '2026-12-10', Nro_PedCliente = 'PC-77'"
                          " WHERE ID_Empresa = 1 AND ID_Pedido = %1")
               .arg(kPedido));
    s.exec(QStringLiteral("DELETE FROM Cond_PgtoParc WHERE ID_CondPgto = 882"));
    s.exec(QStringLiteral("INSERT INTO Cond_PgtoParc (ID_CondPgto, Qtde_Dias, Percentual) VALUES"
                          " (882, 30, 25), (882, 60, 25), (882, 90, 25), (882, 120, 25)"));
    Formulario f("rpt_orders.bpl", "TQRFrm_Pedidos", QStringLiteral("1;%1;").arg(kPedido));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(texto(p, "QRLbTitulo"), QStringLiteral("PEDIDO DE VENDA"));
    EXPECT_EQ(texto(p, "QRLbCapData"), QStringLiteral("Data de Aprovação"));
    EXPECT_EQ(texto(p, "QRLbPedCompra"), QStringLiteral("Nº PC-77"));
    EXPECT_EQ(texto(p, "QRLbFaturamento"), QStringLiteral("Faturamento do Pedido de Venda"));
    EXPECT_EQ(texto(p, "QRLbCapAprovacao"), QStringLiteral("Aprovado pelo Cliente"));
    EXPECT_EQ(texto(p, "QRLbDtaAprovacao"), QStringLiteral("Data de Aprovação: 10/12/2026"));
    EXPECT_EQ(texto(p, "QRLbAssinatura"), QStringLiteral("<nada>"));
    EXPECT_EQ(textos(p, "QRLbParcela1"), (QStringList{"1ª - 30 dias - 25,00% - R$25,00", "4ª - 120 dias - 25,00% - R$25,01"}));
    EXPECT_EQ(textos(p, "QRLbParcela3"), (QStringList{"3ª - 90 dias - 25,00% - R$25,00"}));
}

// A package and its two components: the package prints its value; its
// components print "Qtde: " only when the setting shows values inside
// packages (1 or 3), and never a subtotal of their own.
TEST_F(PedidosImpressao, APackagesComponentsShowTheirQuantityBySetting)
{
    auto& s = vemo::testing::TestServer::shared();
    s.exec(QStringLiteral("DELETE FROM Ped_Itens WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(kPedido));
    s.exec(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Venda,"
                          " Vlr_Unitario, Vlr_SubTotal, Tipo_Item, ID_ItemPacote) VALUES"
                          " (1, %1, 1, 8821, 1, 100.01, 100.01, 100.01, 2, 1),"
                          " (1, %1, 2, 8821, 1, 60, 60, 60, 0, 1), (1, %1, 3, 8822, 3, 13.34, 13.34, 40.01, 0, 1)")
               .arg(kPedido));
    for (const int exibe : {0, 1, 2, 3}) {
        SCOPED_TRACE(exibe);
        exibeDesconto(exibe);
        Formulario f("rpt_orders.bpl", "TQRFrm_Pedidos", QStringLiteral("1;%1;").arg(kPedido));
        ASSERT_TRUE(f.criado());
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_FALSE(paginas.isEmpty());
        const ReportPage& p = paginas[0];
        const bool dentro = exibe == 1 || exibe == 3;
        EXPECT_EQ(textos(p, "QRLbVlrUnitario"),
                  dentro ? (QStringList{"100,01", "Qtde: 1", "Qtde: 3"}) : QStringList{"100,01"});
        EXPECT_EQ(textos(p, "QRLbSubTotal"), QStringList{"100,01"});
        EXPECT_EQ(textos(p, "QRLbPacote"), QStringList{"Itens do Pacote"});
    }
}

// A plain priced line after a package prints as any plain line: its value-type
// caption, its unit value and its "Subtotal:" line, whatever the setting.
TEST_F(PedidosImpressao, APlainLineAfterAPackagePrintsItsSubtotal)
{
    itens("(1, %1, 1, 8821, 1, 100.01, 100.01, 100.01, 2, 1, 0),"
          " (1, %1, 2, 8821, 1, 100.01, 100.01, 100.01, 0, 1, 0),"
          " (1, %1, 3, 8822, 2, 25, 25, 50, 1, NULL, 1)");
    for (const int exibe : {0, 1, 2, 3}) {
        SCOPED_TRACE(exibe);
        const QList<ReportPage> paginas = imprimeCom(exibe);
        ASSERT_FALSE(paginas.isEmpty());
        const ReportPage& p = paginas[0];
        EXPECT_EQ(textos(p, "QRLbDescricao"), (QStringList{"Zeta audiometria", "Zeta audiometria", "Zeta espirometria"}));
        EXPECT_EQ(textos(p, "QRLbSubTotal"), (QStringList{"100,01", "50,00"}));
        EXPECT_EQ(textos(p, "QRLbVlrUnitario").last(), QStringLiteral("25,00"));
        EXPECT_EQ(textos(p, "QRLbTipoValor").count(QStringLiteral("Valor Unitário")), 2)
            << textos(p, "QRLbTipoValor").join(" | ").toStdString();
    }
}

class PedidosEmail : public PedidosImpressao {
protected:
    void configura(const SmtpTestServer& smtp)
    {
        vemo::testing::TestServer::shared().exec(
            QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = '127.0.0.1', Porta_SMTP = %1, Autent_SMTP = 1,"
                           " Login_SMTP = 'clinica@exemplo.com.br', Nro_AcessoCred = 1 WHERE ID_Empresa = 1")
                .arg(smtp.Port()));
    }
    void envia()
    {
        Formulario f("rpt_orders.bpl", "TQRFrm_Pedidos", QStringLiteral("1;%1;").arg(kPedido));
        ASSERT_TRUE(f.criado());
        try {
            static_cast<PackageForm*>(f.form())->RunFormShow();
        } catch (const vemo::AbortException&) {
        }
    }
};

TEST_F(PedidosEmail, AQuoteGoesToTheContactWithItsPdf)
{
    SmtpTestServer smtp(fSemTls());
    ASSERT_TRUE(smtp.Start());
    configura(smtp);
    envia();
    EXPECT_EQ(messages.texts(), QStringList{"E-mail enviado com sucesso!"});
    const QList<ReceivedMail> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1);
    // Sent from the installation's account; the seller signs and gets the replies.
    EXPECT_EQ(mails[0].mailFrom, QStringLiteral("clinica@exemplo.com.br"));
    EXPECT_EQ(mails[0].recipients, (QStringList{"clinica@exemplo.com.br", "carlos@clinica.exemplo.com.br",
                                                "ana@zeta.exemplo.com.br"}));
    const MimePart m = ParseMime(mails[0].data);
    const QString assunto = DecodeWords(m.Header("subject"));
    EXPECT_TRUE(assunto.startsWith(QStringLiteral("Proposta Comercial nº 0008821 - "))) << assunto.toStdString();
    EXPECT_TRUE(m.Header("reply-to").contains("carlos@clinica.exemplo.com.br"));
    ASSERT_EQ(m.parts.size(), 2);
    const QString corpo = QString::fromUtf8(m.parts[0].Decoded());
    EXPECT_TRUE(corpo.startsWith(QStringLiteral("Prezada Sra. Ana Souza,"))) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(QStringLiteral("Temos a satisfação de apresentar nosso orçamento nº 0008821")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("Carlos Vendas\nSales Department")) || corpo.contains(QStringLiteral("Carlos Vendas\r\nSales Department")));
    EXPECT_EQ(m.parts[1].Param("content-disposition", "filename"), QByteArray("Orcamento_1_8821.pdf"));
    // The attachment opens as the quote, and its copy stays in the program's TMP folder.
    const QByteArray pdf = m.parts[1].Decoded();
    QTemporaryDir d;
    QFile arq(d.filePath(QStringLiteral("anexo.pdf")));
    ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
    arq.write(pdf);
    arq.close();
    const QString lido = PaginasPdf(arq.fileName()).join(u' ');
    EXPECT_TRUE(lido.contains(QStringLiteral("ORÇAMENTO / PROPOSTA COMERCIAL"))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(QStringLiteral("3ª - 60 dias - 40,00% - R$40,01")));
    EXPECT_TRUE(QFile::exists(vemo::packs::gsAppPath + QStringLiteral("TMP/Orcamento_1_8821.pdf")));
}

// Neither the contact nor the client has an e-mail: nothing is sent. An
// order that does not exist is not mailed either.
TEST_F(PedidosEmail, WithoutRecipientOrDataNothingIsSent)
{
    SmtpTestServer smtp(fSemTls());
    ASSERT_TRUE(smtp.Start());
    configura(smtp);
    auto& s = vemo::testing::TestServer::shared();
    s.exec(QStringLiteral("UPDATE Pessoas SET Email = NULL WHERE ID_Pessoa IN (8821, 8822)"));
    EXPECT_THROW(envia(), vemo::Exception);
    s.exec(QStringLiteral("UPDATE Pessoas SET Email = 'compras@zeta.exemplo.com.br' WHERE ID_Pessoa = 8821"));
    s.exec(QStringLiteral("UPDATE Pessoas SET Email = 'ana@zeta.exemplo.com.br' WHERE ID_Pessoa = 8822"));
    EXPECT_TRUE(smtp.Mails().isEmpty());

    messages.clear();
    s.exec(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(kPedido));
    envia();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Ocorreu um erro ao gerar o relatório.:\n")));
    EXPECT_TRUE(smtp.Mails().isEmpty());
}

} // namespace
