// The printed service order (rpt_service_order) and its delivery receipt
// (rpt_delivery_receipt) on the real server: the order's boxes, items,
// renewal texts and blank dates, the contact's phone mask; the order mailed
// through the server to the suite's SMTP server with the subject of its
// status and the PDF attached; and the receipt's two copies.

#include "PacoteFormSupport.h"

#include "packages/commercial/UDocumentoComercial.h"
#include "packages/commercial/UPedidosImpressaoRegras.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/UQR_Documento.h"
#include "platform/data/Errors.h"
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
    // Only the STARTTLS offer is changed; the other options keep their defaults.
    SmtpServerOptions o;
    o.offerStartTls = false;
    return o;
}

// The fixture uses this number for the service order and for the order it came from, and the
// client and first product carry the same 8831 as a literal in the SQL.
constexpr int kOS = 8831;

// These rules need no server and no form, so the test uses no fixture and still runs when the
// printing cannot.
TEST(OSImpressaoRegras, RenewalPhoneAndFile)
{
    EXPECT_EQ(fTextoRenova(0), QStringLiteral("NA"));
    EXPECT_EQ(fTextoRenova(1), QStringLiteral("Sim, Sugest."));
    EXPECT_EQ(fTextoRenova(2), QStringLiteral("Sim, Obrig."));
    // The mask follows the count of digits: ten digits get four before the hyphen, eleven get
    // five.
    EXPECT_EQ(fMascaraFoneOS(QStringLiteral("1134567890")), QStringLiteral("(99) 9999-9999;0;_"));
    EXPECT_EQ(fMascaraFoneOS(QStringLiteral("11934567890")), QStringLiteral("(99) 99999-9999;0;_"));
    EXPECT_EQ(fArquivoOS(1, kOS), QStringLiteral("OS_1_8831.pdf"));
    // An empty date leaves ruled blanks to be filled in by hand, and the label stays.
    EXPECT_EQ(fTextoDataEntrega({}), QStringLiteral("Data de Entrega: _______/_______/___________"));
    EXPECT_EQ(fTextoDataEntrega(QStringLiteral("20/12/2026")), QStringLiteral("Data de Entrega: 20/12/2026"));
}

// A service order in progress for a client at its head office, from order
// 8831: two services, one taken from the order's item (with its dates and an
// observation), one from the catalogue without dates.
class OSImpressao : public PacoteServidor {
protected:
    static void SetUpTestSuite() { vemo::testing::TestServer::shared().logIn(); }

    // Clients and products are inserted once and kept, hence ON CONFLICT DO NOTHING. The order and
    // its origin are deleted and written again before each test, so a test may change or empty
    // them without affecting the next.
    void SetUp() override
    {
        auto& s = vemo::testing::TestServer::shared();
        // The client has no phone and the contact has one, so the number on the printed order can
        // come just from the contact.
        s.exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Tipo_Pessoa, Nro_Docto, Fantasia, Endereco,"
                              " End_Nro, Bairro, UF, Email, Fone1, Status) VALUES"
                              " (8831, 'Fundição Ômega S.A.', 1, 1, '44555666000199', 'Ômega', 'Av. do Aço', '2000',"
                              " 'Distrito', 'MG', 'compras@omega.exemplo.com.br', NULL, 0),"
                              " (8832, 'Bruno Lima', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, 'bruno@omega.exemplo.com.br',"
                              " '1134567890', 0),"
                              " (8833, 'Dra. Paula Reis', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL,"
                              " 'paula@clinica.exemplo.com.br', NULL, 0) ON CONFLICT DO NOTHING"));
        s.exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                              " (8831, 'Ômega PCMSO', 0, 0), (8832, 'Ômega LTCAT', 0, 0) ON CONFLICT DO NOTHING"));
        // Rows left by an interrupted run are removed first, because the inserts below use fixed
        // numbers. The service order goes before the order it refers to.
        s.exec(QStringLiteral("DELETE FROM OS WHERE ID_Empresa = 1 AND ID_OS = %1").arg(kOS));
        s.exec(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(kOS));
        s.exec(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, Nro_PedCliente, Status, Dta_Cad)"
                              " VALUES (1, %1, 8831, 'PC-5501', 1, '2026-12-01')")
                   .arg(kOS));
        s.exec(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Venda,"
                              " Vlr_Unitario, Vlr_SubTotal, Tipo_Item) VALUES (1, %1, 1, 8831, 1, 500, 500, 500, 1)")
                   .arg(kOS));
        // The values feed the checks below: site 0 stands for the head office, so the client's own
        // name prints as the site, priority 2 prints as "Alta", and status 1 gives the mail its
        // "Andamento" subject. No visit date is set, so that box prints blanks.
        s.exec(QStringLiteral("INSERT INTO OS (ID_Empresa, ID_OS, ID_Cliente, ID_Local, ID_Pedido, ID_Contato,"
                              " ID_Responsavel, Dta_Cad, Dta_Previsao, Prioridade, Status) VALUES"
                              " (1, %1, 8831, 0, %1, 8832, 8833, '2026-12-02', '2026-12-18', 2, 1)")
                   .arg(kOS));
        // The items differ in what they leave out: the first has its originating order and both
        // dates, the second has neither. A chained arg(kOS) fills every %1 of the statement at
        // once.
        s.exec(QStringLiteral("INSERT INTO OS_Itens (ID_Empresa, ID_OS, ID_Item, ID_Produto, ID_Pedido, ID_ItemPedido, Qtde,"
                              " Dta_Realizacao, Dta_Validade, Renova, Orig_Registro) VALUES"
                              " (1, %1, 1, 8831, %1, 1, 1, '2026-12-10', '2027-12-10', 1, 0),"
                              " (1, %1, 2, 8832, NULL, NULL, 2, NULL, NULL, 2, 1)")
                   .arg(kOS));
        s.exec(QStringLiteral("INSERT INTO OS_ItensObs (ID_Empresa, ID_OS, ID_Item, Obs) VALUES (1, %1, 1,"
                              " 'Levar o cronograma.')")
                   .arg(kOS));
        s.exec(QStringLiteral("INSERT INTO OS_Obs (ID_Empresa, ID_OS, Solicitacao) VALUES (1, %1,"
                              " 'Programa anual da fundição.')")
                   .arg(kOS));
    }
    // Removes what SetUp writes anew; the people and products stay for the next test.
    void TearDown() override
    {
        auto& s = vemo::testing::TestServer::shared();
        s.exec(QStringLiteral("DELETE FROM OS WHERE ID_Empresa = 1 AND ID_OS = %1").arg(kOS));
        s.exec(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(kOS));
    }
};

TEST_F(OSImpressao, TheServiceOrderPrintsItsBoxesAndItems)
{
    // The parameters are the company and the order, each closed by a semicolon: "1;8831;".
    Formulario f("rpt_service_order.bpl", "TQRFrm_OS", QStringLiteral("1;%1;").arg(kOS));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    // Asserted because the page is taken by index just below.
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    // The service order's number is padded to seven digits, while the originating order's prints
    // as it is.
    EXPECT_EQ(texto(p, "QRLbNroOS"), QStringLiteral("Nº 0008831"));
    EXPECT_EQ(texto(p, "QRLbPedido"), QStringLiteral("Nº 8831"));
    EXPECT_EQ(texto(p, "QRLbPrioridade"), QStringLiteral("Alta"));
    EXPECT_EQ(texto(p, "QRLbDta_Previsao"), QStringLiteral("18/12/2026"));
    EXPECT_EQ(texto(p, "QRLbDta_Visita"), QStringLiteral("____/____/______"));
    // The stored digits 44555666000199 get their punctuation in the print.
    EXPECT_EQ(texto(p, "QRLbCnpj"), QStringLiteral("44.555.666/0001-99"));
    EXPECT_EQ(texto(p, "QRLbNome_Local"), QStringLiteral("Fundição Ômega S.A."));
    EXPECT_EQ(texto(p, "QRLbTelefone"), QStringLiteral("(11) 3456-7890"));
    // Services print by description and not by item number, so item 2 comes before item 1. The
    // lists of renewal and dates below follow the same order: the first value of each belongs to
    // item 2, which has renewal code 2 and no dates.
    EXPECT_EQ(textos(p, "QRLbServico"), (QStringList{"Ômega LTCAT", "Ômega PCMSO"}));
    EXPECT_EQ(textos(p, "QRLbRenova"), (QStringList{"Sim, Obrig.", "Sim, Sugest."}));
    EXPECT_EQ(textos(p, "QRLbDta_Validade"), (QStringList{"___/___/_____", "10/12/2027"}));
    EXPECT_EQ(textos(p, "QRLbDta_Realizacao"), (QStringList{"___/___/_____", "10/12/2026"}));
    // One entry for two items, since just item 1 comes from an order with a client's number.
    EXPECT_EQ(textos(p, "QRLbPedCompra"), (QStringList{"PC-5501"}));
    EXPECT_EQ(textos(p, "QRLbObsItem").join(u'|').trimmed(), QStringLiteral("Levar o cronograma."));
    EXPECT_EQ(texto(p, "QRLbResponsavel"), QStringLiteral("Dra. Paula Reis"));
    EXPECT_EQ(texto(p, "QRLbConclusao"), QStringLiteral("Data da Conclusão: ____/____/______"));
    const QString pdf = textoPdf(*f.relatorio(), "ordem_servico").join(u' ');
    for (const char* e : {"ORDEM DE SERVIÇO", "Solicitação", "Programa anual da fundição.", "Providências",
                          "Carimbo/Assinatura do Cliente", "Página 1 de 1"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(e))) << e << "\n" << pdf.toStdString();

    // Without an originating order the box goes and the forecast moves left.
    vemo::testing::TestServer::shared().exec(
        QStringLiteral("UPDATE OS SET ID_Pedido = 0 WHERE ID_Empresa = 1 AND ID_OS = %1").arg(kOS));
    // The changed order needs a new form, while the pages of the first print are kept to compare
    // the two layouts.
    Formulario g("rpt_service_order.bpl", "TQRFrm_OS", QStringLiteral("1;%1;").arg(kOS));
    const QList<ReportPage> sem = g.imprime();
    ASSERT_EQ(sem.size(), 1);
    EXPECT_EQ(texto(sem[0], "QRLbPedido"), QStringLiteral("<nada>"));
    const PageItem* previsao = sem[0].FindItem(QStringLiteral("QRLbDta_Previsao"));
    const PageItem* antes = p.FindItem(QStringLiteral("QRLbDta_Previsao"));
    // Both items are checked before their rectangles are read, as FindItem gives a pointer.
    ASSERT_TRUE(previsao && antes);
    // The positions are floating-point, so half a unit of difference is accepted around the shift
    // of 88.
    EXPECT_NEAR(antes->rect.left() - previsao->rect.left(), 88, 0.5);
}

TEST_F(OSImpressao, AnOrderInProgressIsMailedToItsContact)
{
    // The server has to be started before the settings are written, because its port is stored in
    // them.
    SmtpTestServer smtp(fSemTls());
    ASSERT_TRUE(smtp.Start());
    vemo::testing::TestServer::shared().exec(
        QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = '127.0.0.1', Porta_SMTP = %1, Autent_SMTP = 1,"
                       " Login_SMTP = 'clinica@exemplo.com.br', Nro_AcessoCred = 1 WHERE ID_Empresa = 1")
            .arg(smtp.Port()));
    Formulario f("rpt_service_order.bpl", "TQRFrm_OS", QStringLiteral("1;%1;").arg(kOS));
    ASSERT_TRUE(f.criado());
    // Showing this form sends the mail and may end in an AbortException, which is expected and
    // swallowed. An exception of another type is not caught here and fails the test.
    try {
        static_cast<PackageForm*>(f.form())->RunFormShow();
    } catch (const vemo::AbortException&) {
    }
    // The whole list is compared, so a second message or an error beside the success would fail.
    EXPECT_EQ(messages.texts(), QStringList{"E-mail enviado com sucesso!"});
    const QList<ReceivedMail> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1);
    // The mail goes to the configured login, the order's responsible and its contact, in this
    // order.
    EXPECT_EQ(mails[0].recipients, (QStringList{"clinica@exemplo.com.br", "paula@clinica.exemplo.com.br",
                                                "bruno@omega.exemplo.com.br"}));
    const MimePart m = ParseMime(mails[0].data);
    // The subject has accents and travels as encoded words, so it is decoded before the
    // comparison.
    EXPECT_EQ(DecodeWords(m.Header("subject")), QStringLiteral("Andamento - Ordem de Serviço nº 0008831"));
    // Answers are directed to the responsible and not to the account that sends.
    EXPECT_TRUE(m.Header("reply-to").contains("paula@clinica.exemplo.com.br"));
    // Part 0 is the letter and part 1 the PDF; both are read by index below.
    ASSERT_EQ(m.parts.size(), 2);
    const QString corpo = QString::fromUtf8(m.parts[0].Decoded());
    EXPECT_TRUE(corpo.startsWith(QStringLiteral("Prezado Sr(a). Bruno Lima,"))) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(QStringLiteral("Temos a satisfação de apresentar nossa OS nº 0008831")));
    EXPECT_EQ(m.parts[1].Param("content-disposition", "filename"), QByteArray("OS_1_8831.pdf"));
    // PaginasPdf takes a file's path, so the decoded attachment is written to disk first. Reading
    // its text shows that the PDF arrived whole and not just under the right name.
    QTemporaryDir d;
    QFile arq(d.filePath(QStringLiteral("anexo.pdf")));
    ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
    arq.write(m.parts[1].Decoded());
    // Closing writes out what is still buffered; reading earlier could find an incomplete file.
    arq.close();
    const QString lido = PaginasPdf(arq.fileName()).join(u' ');
    EXPECT_TRUE(lido.contains(QStringLiteral("ORDEM DE SERVIÇO"))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(QStringLiteral("Ômega PCMSO")));
}

// The server mails no attachment that is not a PDF under a plain PDF name.
TEST_F(OSImpressao, TheServerRefusesAnAttachmentThatIsNoPdf)
{
    Formulario f("rpt_service_order.bpl", "TQRFrm_OS", QStringLiteral("1;%1;").arg(kOS));
    ASSERT_TRUE(f.criado());
    // The proxy is built on the connection held by DM1, so the test cannot go on without it.
    ASSERT_NE(DM1, nullptr);
    TDMComercialEmailClient proxy(DM1->SQLConn);
    const QByteArray pdf("%PDF-1.4 ...");
    // Runs the call and gives back the message of its exception, or "<nenhuma>" when nothing was
    // thrown. A refusal that does not happen then fails the check on the text.
    const auto falha = [](const std::function<void()>& chamada) {
        try {
            chamada();
        } catch (const vemo::Exception& e) {
            return e.message();
        }
        return QStringLiteral("<nenhuma>");
    };
    // Each call breaks one rule and keeps the other: here the content starts like a PDF and the
    // name does not end like one, and in the next the name is right and the content is not. So
    // neither test on the server can stand in for the other.
    EXPECT_TRUE(falha([&] { proxy.fEnviaEmailOS(1, kOS, QStringLiteral("OS_1_8831.exe"), pdf); })
                    .contains(QStringLiteral("não é o PDF do documento")));
    EXPECT_TRUE(falha([&] { proxy.fEnviaEmailOS(1, kOS, QStringLiteral("OS_1_8831.pdf"), QByteArray("MZ")); })
                    .contains(QStringLiteral("não é o PDF do documento")));
}

TEST_F(OSImpressao, TheDeliveryReceiptPrintsTwoCopies)
{
    Formulario f("rpt_delivery_receipt.bpl", "TQRFrm_ProtocoloEntregaDoc", QStringLiteral("1;%1;").arg(kOS));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    // The page is wider than it is high, and both copies are on this single page.
    EXPECT_GT(p.size.width(), p.size.height());
    // The items of the second copy carry the names of the first with a 2 at the end, so one loop
    // checks both against the same values.
    for (const char* s : {"", "2"}) {
        SCOPED_TRACE(s);
        // The joined name is a temporary, and its c_str() is used within the same expression,
        // while it still exists.
        const auto n = [s](const char* c) { return std::string(c) + s; };
        EXPECT_EQ(texto(p, n("QRLbNroOS").c_str()), QStringLiteral("0008831"));
        EXPECT_EQ(texto(p, n("QRLbNome_Cliente").c_str()), QStringLiteral("Fundição Ômega S.A."));
        EXPECT_EQ(texto(p, n("QRLbEndereco").c_str()), QStringLiteral("Av. do Aço"));
        EXPECT_EQ(texto(p, n("QRLbComplemento").c_str()), QStringLiteral("<nada>"));
        // The receipt lists the services by item number, unlike the service order, which sorts
        // them by description.
        EXPECT_EQ(textos(p, n("QRLbDscProd").c_str()), (QStringList{"Ômega PCMSO", "Ômega LTCAT"}));
        // Just the first item comes from an order, so one number is printed for two services.
        EXPECT_EQ(textos(p, n("QRLbPedCliOrig").c_str()), (QStringList{"8831"}));
        EXPECT_EQ(texto(p, n("QRlbDtaEntrega").c_str()), QStringLiteral("Data de Entrega: _______/_______/___________"));
    }
    const QString pdf = textoPdf(*f.relatorio(), "protocolo_entrega").join(u' ');
    // The title is counted in the PDF as well, once for each copy.
    EXPECT_EQ(pdf.count(QStringLiteral("PROTOCOLO DE ENTREGA DE DOCUMENTO")), 2) << pdf.toStdString();
    EXPECT_EQ(pdf.count(QStringLiteral("Responsável pelo Recebimento - Nome legível")), 2);
}

// An order with no items is refused with a message by both prints, never
// printed as a blank receipt.
TEST_F(OSImpressao, AnOrderWithNoItemsIsRefusedByBothPrints)
{
    // SetUp has already written the items, so they are removed here to leave an order with its
    // header alone.
    vemo::testing::TestServer::shared().exec(
        QStringLiteral("DELETE FROM OS_Itens WHERE ID_Empresa = 1 AND ID_OS = %1").arg(kOS));
    const struct {
        const char* pacote;
        const char* classe;
    } prints[] = {{"rpt_service_order.bpl", "TQRFrm_OS"}, {"rpt_delivery_receipt.bpl", "TQRFrm_ProtocoloEntregaDoc"}};
    for (const auto& pr : prints) {
        SCOPED_TRACE(pr.classe);
        // The log is emptied for each print, so that the count of 1 below refers to this one.
        messages.clear();
        Formulario f(pr.pacote, pr.classe, QStringLiteral("1;%1;").arg(kOS));
        ASSERT_TRUE(f.criado());
        // An empty list of pages is what keeps a preview or a file from being made out of nothing.
        EXPECT_TRUE(f.imprime().isEmpty());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith(kErroRelatorio)) << messages.texts()[0].toStdString();
    }
}

// A print its user may not read (the server refuses its statements) tells
// him why, once, and stops: no page is laid out for a preview or a PDF.
TEST_F(OSImpressao, APrintTheServerRefusesShowsTheReasonAndNoPages)
{
    // The restriction lasts as long as this object, so it is created before the form and has a
    // name to keep it until the test ends.
    const SoModulo soUnidades(1, 9);
    messages.clear();
    Formulario f("rpt_service_order.bpl", "TQRFrm_OS", QStringLiteral("1;%1;").arg(kOS));
    ASSERT_TRUE(f.criado());
    EXPECT_TRUE(f.imprime().isEmpty());
    // A print runs several statements and the server may refuse more than one, yet the user must
    // be told once.
    ASSERT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
    // The usual heading is followed by a colon and a new line, then the server's reason, which
    // must mention the permission.
    EXPECT_TRUE(messages.texts()[0].startsWith(kErroRelatorio + QStringLiteral(":\n"))) << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("permissão"))) << messages.texts()[0].toStdString();
}

} // namespace
