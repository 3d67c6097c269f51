// The payment receipt (rpt_payment_receipt): its statement by the payer's
// kind of document, head office or client site and service invoice, with its
// bold runs, as a table; and the package printed on the real server for a
// settled instalment, to PDF.

#include "PacoteFormSupport.h"

#include "packages/financial/UReciboPagamentoRegras.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/RichTextCodec.h"

using namespace packagetest;
using namespace vemo::packs;

namespace {

// Checks the receipt's wording twice: first the pure text rules, fed with hand-filled data and no
// server, then the whole package printed from rows in the test database. The printing tests share
// title 8391 with its settled instalment 2, which the fixture rebuilds before each of them. They
// read labels from the page, runs from the rich text and plain text from the PDF. One test also
// attaches an order and an invoice to that title and removes them when it ends.
TEST(TextoRecibo, ByKindOfDocumentSiteAndInvoice)
{
    // The cases vary the payer's kind, the site flag and the invoice number. contem is a fragment
    // the text must contain, and negritos lists runs that must be bold; an empty list leaves the
    // bold runs to the general checks in the loop.
    struct Caso {
        const char* nome;
        int tipo;
        bool sublocacao;
        int nf;
        const char* contem;
        QStringList negritos;
    } casos[] = {
        {"a company at its head office", 1, false, 0,
         "Recebemos no dia 16/12/2026 da empresa Metalúrgica D'Ávila, inscrita sob o CNPJ nº 11.222.333/0001-81 o"
         " pagamento da quantia de R$ 346,67 (TREZENTOS E QUARENTA E  SEIS REAIS) na sua própria Sede  que estão"
         " mencionados nesse recibo.",
         {"16/12/2026", "Metalúrgica D'Ávila", "11.222.333/0001-81", "R$ 346,67", "TREZENTOS E QUARENTA E  SEIS REAIS",
          "Sede"}},
        {"a person by CPF", 0, false, 0, ", inscrita sob o CPF nº ", {}},
        {"a rural producer by CAEPF", 2, false, 0, ", inscrita sob o CAEPF nº ", {}},
        {"another kind names no document", 7, false, 0, ", inscrita sob o  nº ", {}},
        {"a client site", 1, true, 0,
         " na Sublocação Filial Norte, incrita sob o CNPJ nº 11.222.333/0002-62 que estão mencionados nesse recibo.",
         {"Filial Norte", "11.222.333/0002-62"}},
        {"a service invoice", 1, false, 1542, "nesse recibo. Conforme nota fiscal emitida, RPS Nº 1542", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosRecibo d;
        d.dData = QDate(2026, 12, 16);
        d.sCliente = QStringLiteral("Metalúrgica D'Ávila");
        d.iTipoPessoa = c.tipo;
        // The number is the same for each kind of payer and arrives already formatted, so the
        // label before it (CNPJ, CPF, CAEPF or none) is what the kind changes.
        d.sDocumento = QStringLiteral("11.222.333/0001-81");
        d.sTotal = QStringLiteral("R$ 346,67");
        d.sExtenso = QStringLiteral("TREZENTOS E QUARENTA E  SEIS REAIS");
        d.bSublocacao = c.sublocacao;
        // The site's data is filled in even for the head office cases, so the flag alone decides
        // whether the text names the site.
        d.sLocal = QStringLiteral("Filial Norte");
        d.sDocumentoLocal = QStringLiteral("11.222.333/0002-62");
        d.iCod_NF = c.nf;
        const TextoRecibo t = fTextoRecibo(d);
        EXPECT_TRUE(t.texto.contains(QString::fromUtf8(c.contem))) << t.texto.toStdString();
        for (const QString& n : c.negritos)
            EXPECT_TRUE(t.negritos.contains(n)) << n.toStdString();
        // "Sede" is a bold run exactly when the receipt is not for a site.
        EXPECT_EQ(t.negritos.contains(QStringLiteral("Sede")), !c.sublocacao);
        // An invoice number of 0 means no invoice, and then the text must not mention an RPS at
        // all.
        EXPECT_EQ(t.texto.contains(QStringLiteral("RPS")), c.nf > 0);
    }
    // The C++ literal's double backslash is a single one in the mask, so kind 2 expects an escaped
    // slash where kind 1 has a plain one. Kinds 2 and 1 take 14 digits, kind 0 takes 11.
    EXPECT_EQ(fMascaraDocumentoRecibo(2), QStringLiteral("999.999.999\\/999-99;0;_"));
    EXPECT_EQ(fMascaraDocumentoRecibo(1), QStringLiteral("99.999.999/9999-99;0;_"));
    EXPECT_EQ(fMascaraDocumentoRecibo(0), QStringLiteral("999.999.999-99;0;_"));
}

// The heading's name by the site's kind of establishment: own (1) alone,
// another company's (2), services on third-party premises (3) or a kind
// not given marked " (Sublocação)"; no site: the client's " (Sede)".
TEST(TextoRecibo, TheHeadingMarksOnlyASiteThatIsNotTheClientsOwn)
{
    const QString cliente = QStringLiteral("Fundição Atlas Ltda");
    const QString local = QStringLiteral("Filial Norte");
    // A site id of 0 means no site, so the client's own name is used. The calls below pass 7, and
    // there the client's name no longer appears.
    EXPECT_EQ(fNomeClienteRecibo(cliente, 0, QString(), 0), QStringLiteral("Fundição Atlas Ltda (Sede)"));
    EXPECT_EQ(fNomeClienteRecibo(cliente, 7, local, 1), QStringLiteral("Filial Norte"));
    // Kind 0, not given, is treated like 2 and 3: a site counts as the client's own only when it
    // says so with 1.
    for (int tipo : {0, 2, 3})
        EXPECT_EQ(fNomeClienteRecibo(cliente, 7, local, tipo), QStringLiteral("Filial Norte (Sublocação)")) << tipo;
}

// Supplies a title of 1000 and its instalment 2 of 346.67, already settled and not tied to any
// order. A test that needs billing adds it to these rows.
class ReciboPagamento : public PacoteServidor {
protected:
    static void SetUpTestSuite() { vemo::testing::TestServer::shared().logIn(); }

    void SetUp() override
    {
        auto& s = vemo::testing::TestServer::shared();
        s.exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Tipo_Pessoa, Nro_Docto, Fantasia, Endereco,"
                              " End_Nro, Bairro, UF, Status) VALUES (8391, 'Metalúrgica D''Ávila Ltda', 1, 1,"
                              " '11222333000181', 'D''Ávila', 'Rua das Forjas', '100', 'Centro', 'SP', 0)"
                              " ON CONFLICT DO NOTHING"));
        // The client is kept between tests but the title is replaced, because the billing test
        // changes its document number and the batch of its instalment.
        s.exec(QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo = 8391"));
        s.exec(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo,"
                              " Tipo_Titulo) VALUES (1, 8391, 8391, 4512, '2026-11-02', 1000, 1)"));
        // The instalment falls due on 12/12 and is settled on 16/12; the statement must show the
        // settlement date, 16/12/2026.
        s.exec(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Vencimento, Vlr_Parcela, Vlr_Liquido,"
                              " Vlr_Operacao, Dta_Baixa, Status) VALUES (8391, 2, '2026-12-12', 346.67, 346.67, 346.67,"
                              " '2026-12-16', 1)"));
    }
};

TEST_F(ReciboPagamento, TheReceiptOfASettledInstalmentPrintsToPdf)
{
    // The parameters are the title and then the instalment, each closed by a semicolon.
    Formulario f("rpt_payment_receipt.bpl", "TQRFrm_ReciboPagamento", QStringLiteral("8391;2;"));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(texto(paginas[0], "QRLbNome_Cliente"), QStringLiteral("Metalúrgica D'Ávila Ltda (Sede)"));
    EXPECT_EQ(texto(paginas[0], "QRLbDocumento"), QStringLiteral("CNPJ: 11.222.333/0001-81"));
    EXPECT_EQ(texto(paginas[0], "QRLbTotalGeral"), QStringLiteral("R$ 346,67"));
    auto* rich = f.form()->findChild<ReportRichText*>(QStringLiteral("QRRichText1"));
    ASSERT_NE(rich, nullptr);
    // Bold runs are gathered with a bar after each, so text split between two runs cannot pass as
    // one bold phrase. declaracao joins all runs without a separator and gives the statement as it
    // reads.
    QString negrito;
    QString declaracao;
    for (const RichParagraph& par : rich->Content().paragraphs) {
        // Justified alignment is required of each paragraph, not just of the first.
        EXPECT_EQ(par.alignment, RichAlign::Justify);
        for (const RichRun& r : par.runs) {
            declaracao += r.text;
            if (r.format.bold)
                negrito += r.text + u'|';
        }
    }
    for (const char* b : {"16/12/2026", "Metalúrgica D'Ávila Ltda", "11.222.333/0001-81", "R$ 346,67", "Sede"})
        EXPECT_TRUE(negrito.contains(QString::fromUtf8(b))) << b << " in " << negrito.toStdString();
    // The amount in words as a sentence: one blank between its words.
    EXPECT_TRUE(declaracao.contains(
        QStringLiteral("R$ 346,67 (TREZENTOS E QUARENTA E SEIS REAIS E SESSENTA E SETE CENTAVOS)")))
        << declaracao.toStdString();
    const QString pdf = textoPdf(*f.relatorio(), "recibo_pagamento").join(u' ');
    for (const char* esperado : {"RECIBO", "Recebemos", "Total Geral:", "Para maior clareza firmamos o presente.",
                                 "TREZENTOS E QUARENTA"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();
}

// One pass of the report prints the client block: it is filled before the
// title band that prints it, not by the summary band after it.
TEST_F(ReciboPagamento, TheClientBlockPrintsInASinglePass)
{
    Formulario f("rpt_payment_receipt.bpl", "TQRFrm_ReciboPagamento", QStringLiteral("8391;2;"));
    ASSERT_TRUE(f.criado());
    // Prepare is called directly, once, and the pages are read straight after it, so a label
    // filled too late in the pass would still be empty here.
    f.relatorio()->Prepare();
    const QList<ReportPage> paginas = f.relatorio()->Pages();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(texto(paginas[0], "QRLbNome_Cliente"), QStringLiteral("Metalúrgica D'Ávila Ltda (Sede)"));
    EXPECT_EQ(texto(paginas[0], "QRLbDocumento"), QStringLiteral("CNPJ: 11.222.333/0001-81"));
    EXPECT_EQ(texto(paginas[0], "QRLbFantasia"), QStringLiteral("Fantasia: D'Ávila"));
    EXPECT_TRUE(texto(paginas[0], "QRLbEndereco").contains(QStringLiteral("Rua das Forjas")));
    // With no order behind the title the number of instalments is unknown, so the label is a bare
    // 2; the billed receipts print 2/3.
    EXPECT_EQ(texto(paginas[0], "QRLbParcela"), QStringLiteral("Parcela: 2"));
}

// An instalment billed by invoicing: the order with its items when the
// billing issued no invoice, else the invoice with its items and taxes (a tax
// the payer does not withhold prints as zero, PIS, COFINS and CSLL under one
// flag). Either way the statement and "Total Geral" state the instalment
// paid (2 of 3), not the order's total nor the invoice's net value.
TEST_F(ReciboPagamento, TheBilledOrderOrItsInvoiceWithTaxes)
{
    auto& s = vemo::testing::TestServer::shared();
    // The order will hold product 83910 and the invoice 83911, so the description printed tells
    // which of the two the items were read from.
    s.exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (83910, 'Audiometria', 1),"
                          " (83911, 'Acuidade visual', 1) ON CONFLICT DO NOTHING"));
    s.exec(QStringLiteral("DELETE FROM Tab_CodServico WHERE ID_TabCodServico = 8391"));
    s.exec(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao)"
                          " VALUES (8391, 1, '04391', 'Medicina do trabalho')"));
    // Each rotulos entry is a label's name, an equals sign and the text it must print.
    struct Caso {
        const char* nome;
        bool comNF;
        QStringList rotulos;   // label name = text
        const char* total;     // in the statement
    } casos[] = {
        {"an order billed by receipt", false,
         {"QRLbPedido=Pedido: 8391", "QRLbFatura=Nº 0000042", "QRLbDscProduto=Audiometria"}, "R$ 346,67"},
        {"an order billed with an invoice", true,
         {"QRLbNF=Nota Fiscal: 1542", "QRLbCodServico=Codigo de Serviço: 04391", "QRLbDscProduto=Acuidade visual",
          "QRLbTotalNF=R$ 1.040,01", "QRLbImposto0=R$ 20,80", "QRLbImposto1=R$ 15,60", "QRLbImposto3=R$ 0.00",
          "QRLbImposto5=R$ 0.00", "QRLbVlr_Liquido=R$ 1.003,61"},
         "R$ 346,67"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows go before the rows they name: the billing link points to invoice and order, and the
        // invoice points to the order. This also clears what the previous case left.
        s.exec(QStringLiteral("DELETE FROM Ped_Fatura WHERE ID_Empresa = 1 AND ID_Pedido = 8391"));
        s.exec(QStringLiteral("DELETE FROM NF WHERE ID_NF = 83910"));
        s.exec(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = 8391"));
        // Three instalments of 346.67 make exactly 1040.01, so the order's total and the
        // instalment paid cannot be mistaken for each other on the receipt.
        s.exec(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, Vlr_Total, Parcelas, Tipo_Pedido,"
                              " Status) VALUES (1, 8391, 8391, 1040.01, 3, 1, 2)"));
        s.exec(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Unitario,"
                              " Vlr_SubTotal) VALUES (1, 8391, 1, 83910, 1, 1040.01, 1040.01)"));
        // Holds the SQL text for the invoice column: the word NULL or the id, put into the
        // statement unquoted.
        QString nf = QStringLiteral("NULL");
        if (c.comNF) {
            // ISS and IR have flag 0 and are withheld: 1040.01 - 20.80 - 15.60 = 1003.61, the net
            // stored. PIS, COFINS and CSLL have amounts too, but Deducao_PCC is 1, so the receipt
            // must print them as zero and not copy the columns.
            s.exec(QStringLiteral(
                "INSERT INTO NF (ID_NF, ID_Empresa, ID_LoteFatura, ID_Fatura, ID_Pedido, ID_Cliente, Cod_NF, ID_TabCodServico,"
                " Pct_Aliquota, Vlr_ISS, Vlr_IR, Vlr_PIS, Vlr_Cofins, Vlr_CSLL, Vlr_Total, Vlr_Liquido, Dta_Fatura,"
                " Deducao_ISS, Deducao_IR, Deducao_INSS, Deducao_PCC) VALUES (83910, 1, 77, 42, 8391, 8391, 1542, 8391, 2,"
                " 20.80, 15.60, 6.76, 31.20, 10.40, 1040.01, 1003.61, '2026-11-02', 0, 0, 1, 1)"));
            nf = QStringLiteral("83910");
            s.exec(QStringLiteral("INSERT INTO NF_Itens (ID_NF, ID_Item, ID_Pedido, ID_Produto, Qtde, Vlr_Unitario,"
                                  " Vlr_SubTotal) VALUES (%1, 1, 8391, 83911, 1, 1040.01, 1040.01)").arg(nf));
        }
        s.exec(QStringLiteral("INSERT INTO Ped_Fatura (ID_Empresa, ID_Fatura, ID_Pedido, ID_LoteFatura, ID_NF,"
                              " Tipo_Fatura) VALUES (1, 42, 8391, 77, %1, %2)").arg(nf).arg(c.comNF ? 1 : 0));
        // These two updates tie the instalment to the billing: document number 42 matches
        // ID_Fatura, and batch 77 matches ID_LoteFatura in the row just inserted.
        s.exec(QStringLiteral("UPDATE Titulos SET Nro_Docto = 42 WHERE ID_Titulo = 8391"));
        s.exec(QStringLiteral("UPDATE Tit_Parcelas SET ID_LoteFatura = 77 WHERE ID_Titulo = 8391"));

        Formulario f("rpt_payment_receipt.bpl", "TQRFrm_ReciboPagamento", QStringLiteral("8391;2;"));
        ASSERT_TRUE(f.criado());
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        for (const QString& r : c.rotulos) {
            const QString nome = r.section(u'=', 0, 0);
            // The label's text is everything after the first equals sign, so it could itself
            // contain another.
            EXPECT_EQ(texto(paginas[0], nome.toLatin1().constData()), r.section(u'=', 1)) << nome.toStdString();
        }
        const QString pdf = textoPdf(*f.relatorio(), "recibo_faturado").join(u' ');
        // Both cases expect 346,67 here, although the order totals 1.040,01 and the invoice nets
        // 1.003,61.
        EXPECT_TRUE(pdf.contains(QStringLiteral("o pagamento da quantia de ") + QString::fromUtf8(c.total))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("TREZENTOS E QUARENTA E SEIS REAIS E SESSENTA E SETE CENTAVOS")))
            << pdf.toStdString();
        EXPECT_EQ(texto(paginas[0], "QRLbTotalGeral"), QStringLiteral("R$ 346,67"));
        // Compared with comNF and not just expected to be true, so the receipt without an invoice
        // is also checked for the absence of the invoice sentence and the gross amount.
        EXPECT_EQ(pdf.contains(QStringLiteral("Conforme nota fiscal emitida, RPS Nº 1542")), c.comNF);
        EXPECT_EQ(pdf.contains(QStringLiteral("Valor Bruto:")), c.comNF);
        // The 3 comes from the order's Parcelas column; the title itself has a single instalment
        // row.
        EXPECT_TRUE(pdf.contains(QStringLiteral("Parcela: 2/3"))) << pdf.toStdString();
    }
    // SetUp does not touch these tables, so the billing rows are removed here for the tests that
    // expect a title without an order.
    s.exec(QStringLiteral("DELETE FROM Ped_Fatura WHERE ID_Empresa = 1 AND ID_Pedido = 8391"));
    s.exec(QStringLiteral("DELETE FROM NF WHERE ID_NF = 83910"));
    s.exec(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = 8391"));
}

// Parameters that name no instalment print the frame only, without a message.
TEST_F(ReciboPagamento, AnInstalmentThatDoesNotExistPrintsNoStatement)
{
    // Title 8391 exists but has no instalment 9.
    Formulario f("rpt_payment_receipt.bpl", "TQRFrm_ReciboPagamento", QStringLiteral("8391;9;"));
    ASSERT_TRUE(f.criado());
    f.imprime();
    EXPECT_EQ(messages.count(), 0);
    // The dataset was read and came back empty, which is not a load error, and that is why no
    // message is expected.
    EXPECT_TRUE(f.dados("CdsReciboPagamento")->IsEmpty());
}

} // namespace
