// The commercial documents printed and mailed from their windows, as a user
// goes: from the desk the client's service order in progress is previewed
// and mailed to its contact (the suite's SMTP server receives it with the
// PDF, which the test opens); once concluded, the same window's button
// previews its delivery receipt; the client's quote is previewed and mailed
// from the order window. The previews are saved as PDFs with their "Salvar"
// and read back (VEMO_CAPTURAS: a folder for the pictures and the PDFs).

#include "../packages/PastaPacotesSupport.h"
#include "ComercialTestSupport.h"
#include "PreviaDocumentoSupport.h"
#include "SmtpSuiteSupport.h"

#include "commercial/UModComercial.h"
#include "commercial/UOS.h"
#include "config/PercursoTestSupport.h"
#include "core/UManutencao.h"
#include "commercial/UPedidos.h"
#include "platform/ui/DBGrid.h"
#include "platform/mail/MimeReader.h"
#include "platform/report/PageRenderer.h"
#include "support/PdfTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vemo;
using namespace vemo::test;

namespace {

// The rows are tied together by these IDs: the service order 990981 comes from the order 990971,
// both belong to client 990951, and the service 990961 is the item in each of them and in the
// quote.
constexpr int kChefe = 990950;
// Used both to create the user and to log in, so the two cannot drift apart.
const QString kSenha = QStringLiteral("D0cum3ntos");
constexpr int kCliente = 990951;
constexpr int kContato = 990952;
constexpr int kServico = 990961;
constexpr int kPedido = 990971;
constexpr int kOrcamento = 990972;
constexpr int kOS = 990981;
const char* const kPasta = "82";

// Stores one client with an order, a service order made from it and a separate quote, then offers
// the steps the test repeats: naMesa opens the desk on that client, previa saves and reads a
// preview, and anexo reads the PDF of a received mail.
class PercursoDocumentos : public ComercialServidor {
protected:
    // Can run over rows left by an earlier run: the user is created only if absent, people and
    // product are inserted with ON CONFLICT, and the client's orders are deleted and made anew.
    void SetUp() override
    {
        ComercialServidor::SetUp();
        if (valorSql(QStringLiteral("SELECT count(*) FROM Usu_Cfg WHERE ID_Usuario = %1").arg(kChefe)).toInt() == 0)
            fCriaSupervisor(kChefe, QStringLiteral("Dora Documentos"), QStringLiteral("dora82"), kSenha);
        // This address is expected later among the recipients of the service order's mail.
        sql(QStringLiteral("UPDATE Pessoas SET Email = 'dora@clinica.exemplo.com.br' WHERE ID_Pessoa = %1").arg(kChefe));
        // Service orders go before the orders they refer to through ID_Pedido. The inserts further
        // down have no ON CONFLICT, so leftovers with the same IDs would make them fail.
        sql(QStringLiteral("DELETE FROM OS WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Cliente = %1").arg(kCliente));
        // The company and its contact have different addresses on purpose: the mails are expected
        // at the contact's, so a mix-up of the two would show.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Endereco, Email, Cliente, Status)"
                           " VALUES (%1, 'Construtora Aurora Ltda', 1, '33444555000181', 'Rua das Obras',"
                           " 'compras@aurora.exemplo.com.br', 1, 0),"
                           " (%2, 'Paulo Almoxarifado', 0, NULL, NULL, 'paulo@aurora.exemplo.com.br', 0, 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(kCliente)
                .arg(kContato));
        sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato, Nome_Contato) VALUES (%1, %2,"
                           " 'Paulo Almoxarifado') ON CONFLICT DO NOTHING")
                .arg(kCliente)
                .arg(kContato));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (%1, 'Laudo PPRA Aurora', 2, 0) ON CONFLICT DO NOTHING").arg(kServico));
        // The approved order the service order comes from, and a quote.
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, ID_Contato, ID_Vendedor,"
                           " ID_TabPreco, Vlr_TotalCalc, Dta_Cad, Status, Situacao) VALUES"
                           " (1, %1, %3, 0, %4, %5, 1, 900, CURRENT_DATE, 1, 0),"
                           " (1, %2, %3, 0, %4, %5, 1, 450, CURRENT_DATE, 0, 0)")
                .arg(kPedido)
                .arg(kOrcamento)
                .arg(kCliente)
                .arg(kContato)
                .arg(kChefe));
        // The subtotals agree with the totals stored above: 2 x 450 = 900 for the order and 1 x
        // 450 = 450 for the quote.
        for (const auto& [pedido, qtde, valor] : {std::tuple{kPedido, 2, 900}, std::tuple{kOrcamento, 1, 450}})
            sql(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Venda,"
                               " Vlr_Unitario, Vlr_SubTotal, Tipo_Item) VALUES (1, %1, 1, %2, %3, 450, 450, %4, 1)")
                    .arg(pedido)
                    .arg(kServico)
                    .arg(qtde)
                    .arg(valor));
        // Status 1 is the order still in progress; the test itself moves it to 2 between its first
        // and second visit to the desk.
        sql(QStringLiteral("INSERT INTO OS (ID_Empresa, ID_OS, ID_Cliente, ID_Local, ID_Pedido, ID_Contato, ID_Responsavel,"
                           " Dta_Cad, Prioridade, Status) VALUES (1, %1, %2, 0, %3, %4, %5, CURRENT_DATE, 1, 1)")
                .arg(kOS)
                .arg(kCliente)
                .arg(kPedido)
                .arg(kContato)
                .arg(kChefe));
        // ID_ItemPedido 1 points to item 1 of the order stored above, with the same quantity of 2.
        sql(QStringLiteral("INSERT INTO OS_Itens (ID_Empresa, ID_OS, ID_Item, ID_Produto, ID_Pedido, ID_ItemPedido, Qtde,"
                           " Dta_Realizacao, Orig_Registro) VALUES (1, %1, 1, %2, %3, 1, 2, CURRENT_DATE, 0)")
                .arg(kOS)
                .arg(kServico)
                .arg(kPedido));
    }

    // Deletes in the same sequence as SetUp, service orders first. People, user and product are
    // not deleted here, which SetUp allows for.
    void TearDown() override
    {
        sql(QStringLiteral("DELETE FROM OS WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Cliente = %1").arg(kCliente));
        ComercialServidor::TearDown();
    }

    // Removed together with the fixture, so the PDFs survive the test only when VEMO_CAPTURAS
    // names a folder.
    QTemporaryDir m_dir;

    // With VEMO_CAPTURAS set to /tmp/fotos the result is /tmp/fotos/82, otherwise the temporary
    // folder. mkpath also succeeds when the folder exists, so calling this for every preview does
    // no harm.
    QString saida() const
    {
        const QString raiz = qEnvironmentVariable("VEMO_CAPTURAS");
        const QString d = raiz.isEmpty() ? m_dir.path() : raiz + u'/' + QLatin1String(kPasta);
        QDir().mkpath(d);
        return d;
    }

    // The preview a button shows, saved as sNome.pdf: its text.
    QString previa(QPushButton* Botao, const char* sNome)
    {
        return fPreviaSalva(Botao, saida() + u'/' + QLatin1String(sNome) + QStringLiteral(".pdf"), kPasta, sNome, log);
    }

    // The text of a received mail's PDF attachment, and its name.
    static std::pair<QString, QByteArray> anexo(const MimePart& m)
    {
        // Exactly two parts are expected, the second being the attachment. Any other shape gives
        // an empty pair, and the caller's check of the file name then fails instead of reading
        // past the list.
        if (m.parts.size() != 2)
            return {};
        QTemporaryDir d;
        QFile arq(d.filePath(QStringLiteral("anexo.pdf")));
        if (!arq.open(QIODevice::WriteOnly))
            return {};
        arq.write(m.parts[1].Decoded());
        // Closing writes out what is still buffered; PaginasPdf opens the file by its name and
        // could otherwise find it incomplete.
        arq.close();
        // The pages are joined into one text, so callers can search without knowing the page. The
        // text is taken before the temporary folder goes away on return.
        return {PaginasPdf(arq.fileName()).join(u' '), m.parts[1].Param("content-disposition", "filename")};
    }

    // The desk on the client; fn on its window.
    void naMesa(const std::function<void(TFrmModComercial&)>& fn)
    {
        // The checks in fn run only if the desk really opens. Without this flag a desk that never
        // appeared would skip them silently.
        bool visto = false;
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmModComercial*>(d);
            if (!f)
                return int(mrCancel);
            visto = true;
            digita(f->EdTextoPesquisa, QStringLiteral("construtora aurora"));
            f->BtnPesquisa->click();
            f->DBGridPesquisaDblClick();
            // Everything fn does applies to the desk's current client, so it is confirmed before
            // fn is called.
            EXPECT_EQ(f->IdParte(), kCliente);
            fn(*f);
            f->reject();
            return int(mrCancel);
        });
        // Opens the desk directly, without the main window's list, and returns once the handler
        // has closed it. Whatever fn stored in the caller's variables can be read after that.
        Guard([&] { pManutencaoModulo(41, acEditar); });
        EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }
};

// Visits the desk three times. Each visit opens it afresh, so a change made in the database
// between two visits is seen by the next one. The mail server keeps what it received, so its count
// grows over the whole test: 1 after the service order, still 1 after the receipt, 2 after the
// quote.
TEST_F(PercursoDocumentos, AServiceOrderAndAQuoteArePrintedAndMailedFromTheirWindows)
{
    SmtpTestServer smtp(fSmtpSemTls());
    // The server has to be running before its port is written to the mail settings.
    ASSERT_TRUE(smtp.Start());
    pConfiguraSmtp(smtp.Port());
    // The packages load from the build's Packages folder and connect to the test server.
    const packagetest::PastaPacotesServidor pastaPacotes;
    RespostaLogin chefe{QStringLiteral("dora82"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
    // Pads the number with zeros to seven digits, as the mail's subject shows it: 990981 becomes
    // 0990981.
    const QString numeroOS = QStringLiteral("%1").arg(kOS, 7, 10, QLatin1Char('0'));

    // The service order in progress: previewed, then mailed to its contact.
    QString os;
    // The texts are collected in a variable outside and checked after the desk has closed.
    naMesa([&](TFrmModComercial& mesa) {
        mesa.PgcComercial->setCurrentWidget(mesa.TbsOS);
        // Inside a lambda ASSERT leaves only the lambda. naMesa still closes the desk, and the
        // checks after it fail on the empty text.
        ASSERT_EQ(mesa.CdsOS->RecordCount(), 1);
        ModalScope form([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmOS*>(d);
            if (!f)
                return int(mrCancel);
            EXPECT_EQ(f->BtnEmail->text(), QStringLiteral("Enviar por E-mail"));
            captura(f, kPasta, "01-os");
            os = previa(f->BtnImprimir, "02-os-previa");
            // Drops what the preview may have logged, so the comparison below sees only the
            // messages of the mail button.
            log.clear();
            f->BtnEmail->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail enviado com sucesso!")});
            // Ctrl+Del in the item grid deletes nothing.
            const int itens = f->CdsOS_Itens->RecordCount();
            // sendEvent delivers the key at once and leaves ownership here, so the event can live
            // on the stack and the count can be compared on the next line.
            QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
            QApplication::sendEvent(f->DBGridItens, &ctrlDel);
            EXPECT_EQ(f->CdsOS_Itens->RecordCount(), itens);
            // The percentage's arrows, and the arrow keys in its box, step it by one.
            EXPECT_TRUE(f->BtnConcluidoMais->isEnabled());
            // Three steps up and one down with the arrow key leave 2, which covers both ways of
            // stepping in one result.
            for (int i = 0; i < 3; ++i)
                f->BtnConcluidoMais->click();
            QKeyEvent baixo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(f->EdConcluido, &baixo);
            EXPECT_EQ(f->EdConcluido->text(), QStringLiteral("2"));
            // Stepping the percentage puts the record in edit mode. Cancel below drops that change
            // before the window closes, so the service order remains as SetUp stored it.
            EXPECT_TRUE(f->OS()->IsEditing());
            captura(f, kPasta, "01b-os-percentual");
            f->OS()->Cancel();
            f->reject();
            return int(mrCancel);
        });
        // Opens the service order window and waits there until the handler above has closed it.
        mesa.BtnEditarOS->click();
    });
    EXPECT_TRUE(os.contains(QStringLiteral("ORDEM DE SERVIÇO"))) << os.toStdString();
    EXPECT_TRUE(os.contains(QStringLiteral("Laudo PPRA Aurora")));
    QList<ReceivedMail> mails = smtp.Mails();
    // An ASSERT, because mails[0] is read right below.
    ASSERT_EQ(mails.size(), 1);
    // The list is compared in sequence: the clinic, the user's address from SetUp and the contact.
    // The client's own address must not appear.
    EXPECT_EQ(mails[0].recipients, (QStringList{"clinica@exemplo.com.br", "dora@clinica.exemplo.com.br",
                                                "paulo@aurora.exemplo.com.br"}));
    MimePart m = ParseMime(mails[0].data);
    // The subject has accented letters and therefore travels encoded; DecodeWords makes it plain
    // text before the comparison.
    EXPECT_EQ(DecodeWords(m.Header("subject")), QStringLiteral("Andamento - Ordem de Serviço nº ") + numeroOS);
    auto [textoOS, nomeOS] = anexo(m);
    // Unlike the subject, the file name carries the number without padding: OS_1_990981.pdf.
    EXPECT_EQ(nomeOS, QStringLiteral("OS_1_%1.pdf").arg(kOS).toLatin1());
    EXPECT_TRUE(textoOS.contains(QStringLiteral("ORDEM DE SERVIÇO"))) << textoOS.toStdString();

    // Concluded, the same button gives the delivery receipt: two copies.
    sql(QStringLiteral("UPDATE OS SET Status = 2, Concluido = 100, Dta_Conclusao = CURRENT_DATE, Dta_Entrega = CURRENT_DATE"
                       " WHERE ID_OS = %1").arg(kOS));
    QString protocolo;
    naMesa([&](TFrmModComercial& mesa) {
        mesa.PgcComercial->setCurrentWidget(mesa.TbsOS);
        ModalScope form([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmOS*>(d);
            if (!f)
                return int(mrCancel);
            // The caption shows that the button has changed its role, so it is now passed to
            // previa as a preview button rather than clicked to send.
            EXPECT_EQ(f->BtnEmail->text(), QStringLiteral("Protocolo de Entrega"));
            protocolo = previa(f->BtnEmail, "03-protocolo-previa");
            f->reject();
            return int(mrCancel);
        });
        mesa.BtnEditarOS->click();
    });
    // The title stands once on each copy, so two hits mean two copies.
    EXPECT_EQ(protocolo.count(QStringLiteral("PROTOCOLO DE ENTREGA DE DOCUMENTO")), 2) << protocolo.toStdString();
    EXPECT_EQ(smtp.Mails().size(), 1) << "the receipt is not mailed";

    // The quote from the order window: previewed, then mailed.
    QString orcamento;
    naMesa([&](TFrmModComercial& mesa) {
        mesa.PgcComercial->setCurrentWidget(mesa.TbsOrcamentos);
        // The approved order of the same client must not be listed here, which leaves only the
        // quote to be opened.
        ASSERT_EQ(mesa.CdsOrcamentos->RecordCount(), 1);
        ModalScope form([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmPedidos*>(d);
            if (!f)
                return int(mrCancel);
            captura(f, kPasta, "04-orcamento");
            orcamento = previa(f->BtnImprimir, "05-orcamento-previa");
            log.clear();
            f->BtnEmail->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail enviado com sucesso!")});
            f->reject();
            return int(mrCancel);
        });
        mesa.BtnEditarOrc->click();
    });
    EXPECT_TRUE(orcamento.contains(QStringLiteral("ORÇAMENTO / PROPOSTA COMERCIAL"))) << orcamento.toStdString();
    // Fetched again, as the earlier list was a copy taken before this mail. The quote's mail is
    // the second, at index 1.
    mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 2);
    m = ParseMime(mails[1].data);
    // Only the beginning is compared, up to the padded number 0990972; the subject may go on after
    // it.
    EXPECT_TRUE(DecodeWords(m.Header("subject")).startsWith(QStringLiteral("Proposta Comercial nº %1").arg(kOrcamento, 7, 10, QLatin1Char('0'))))
        << DecodeWords(m.Header("subject")).toStdString();
    EXPECT_TRUE(mails[1].recipients.contains(QStringLiteral("paulo@aurora.exemplo.com.br")));
    auto [textoOrc, nomeOrc] = anexo(m);
    // Again the number without padding, giving Orcamento_1_990972.pdf.
    EXPECT_EQ(nomeOrc, QStringLiteral("Orcamento_1_%1.pdf").arg(kOrcamento).toLatin1());
    EXPECT_TRUE(textoOrc.contains(QStringLiteral("Laudo PPRA Aurora"))) << textoOrc.toStdString();
}

} // namespace
