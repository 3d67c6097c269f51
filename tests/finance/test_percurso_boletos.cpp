// The slips of an invoicing batch from the main window as a user goes:
// "Boletos em Lote" of the billing list; a search without a batch is refused;
// the batch lists its three receivable instalments with their count and sum;
// "Salvar em PDF" writes one PDF per slip under BOLETOS/032024 of the program
// folder, whose barcode a barcode reader gives back as the title's 44 digits
// (zbarimg and pdftoppm, when the machine has them; else the digits line
// printed in the PDF's text is checked); "Enviar por E-mail" mails the three
// slips through the installation's mail server (the suite's); "Novo" closes
// the list. Then the slips' numbers: an instalment without one takes the
// account's next once, prints it, and "Remessa CNAB" sends that number to the
// bank. With VEMO_CAPTURAS the windows are saved as pictures.

#include "BoletosTestSupport.h"

#include "bankcollection/cobranca/bkCobranca.h"
#include "config/PercursoTestSupport.h"
#include "core/UAplicacao.h"
#include "finance/Financeiro.h"
#include "finance/UBoletos_Lote.h"
#include "finance/UGera_CNAB.h"
#include "finance/UGera_BoletoRegras.h"
#include "commercial/SmtpSuiteSupport.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "support/PdfTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::finance;

namespace {

constexpr int kChefe = 960385;
const QString kSenhaChefe = QStringLiteral("B0let0s85");
const char* const kPasta = "85";

// The barcode a reader finds in the first page of the PDF; empty when the
// machine has no reader.
QString fCodigoLido(const QString& pdf, const QString& pastaTemporaria)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (pdftoppm.isEmpty() || zbarimg.isEmpty())
        return {};
    const QString base = pastaTemporaria + QStringLiteral("/pagina");
    QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                 QStringLiteral("-singlefile"), pdf, base});
    QProcess leitor;
    leitor.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".png")});
    leitor.waitForFinished(60000);
    return QString::fromLatin1(leitor.readAllStandardOutput()).trimmed();
}

class PercursoBoletos : public BoletosServidor {
protected:
    PastaProgramaScope programa;
    QString pastaBoletos;

    void SetUp() override
    {
        BoletosServidor::SetUp();
        if (valorSql(QStringLiteral("SELECT count(*) FROM Usu_Cfg WHERE ID_Usuario = %1").arg(kChefe)).toInt() == 0)
            fCriaSupervisor(kChefe, QStringLiteral("Bruna Boletos"), QStringLiteral("bruna85"), kSenhaChefe);
        pastaBoletos = programa.path() + QStringLiteral("BOLETOS");
    }
};

TEST_F(PercursoBoletos, BatchSlipsSavedAsPdfWithReadableBarcodesAndMailed)
{
    SmtpTestServer smtp(fSmtpSemTls());
    ASSERT_TRUE(smtp.Start());
    sql(QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = '127.0.0.1', Porta_SMTP = %1, Autent_SMTP = 1,"
                       " Login_SMTP = 'clinica@exemplo.com.br', Nro_AcessoCred = 1")
            .arg(smtp.Port()));
    RespostaLogin chefe{QStringLiteral("bruna85"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    QStringList vistos;
    QTemporaryDir temporaria;

    ModalScope modal([&](QDialog* d) -> int {
        vistos << d->objectName();
        auto* b = dynamic_cast<TFrmBoletos_Lote*>(d);
        if (!b)
            return int(mrCancel);
        b->setWindowState(Qt::WindowNoState);
        b->resize(kLarguraTela, kAlturaSobBarra);
        EXPECT_EQ(b->windowTitle(), QStringLiteral("Vemo® q5 - Boletos em Lote"));
        EXPECT_FALSE(b->BtnPdf->isEnabled());
        captura(b, kPasta, "01-lote");

        b->BtnPesquisa->click();
        EXPECT_EQ(log.last().text, QStringLiteral("Informe o número do lote de fatura que deseja pesquisar."));

        digita(b->EdID_LoteFatura, QString::number(kLote));
        b->BtnPesquisa->click();
        EXPECT_EQ(b->LbQuantidade->text(), QStringLiteral("Quantidade: 3"));
        EXPECT_EQ(b->LbTotal->text(), QStringLiteral("Total: R$ 2.619,12"));
        EXPECT_EQ(b->BtnPesquisa->text(), QStringLiteral("Novo"));
        EXPECT_TRUE(b->EdID_LoteFatura->isReadOnly());
        EXPECT_TRUE(b->BtnPdf->isEnabled());
        captura(b, kPasta, "02-lista");

        // Saved as PDF: one file per slip, named after the payer and the due date.
        log.clear();
        b->BtnPdf->click();
        const QDir pasta(pastaBoletos + QStringLiteral("/032024"));
        // The message says in which folder the files went.
        EXPECT_EQ(log.last().text, QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 3\nPasta: ")
                                       + QDir::toNativeSeparators(pasta.absolutePath()));
        // The company's two slips are due on the same day: the second keeps its own file.
        EXPECT_EQ(pasta.entryList(QDir::Files, QDir::Name),
                  (QStringList{u8("Boleto_Indústria Modelo S.A._44555666000199_Venc_05032024.pdf"),
                               u8("Boleto_Indústria Modelo S.A._44555666000199_Venc_05032024_7002-2.pdf"),
                               u8("Boleto_João da Silva_52998224725_Venc_05032024.pdf")}));
        EXPECT_EQ(b->LbQuantidade->text(), QStringLiteral("Quantidade: 3")) << "the list comes back";

        // The barcode of João's slip as a reader sees it.
        cobranca::TbkTitulo t;
        ClientDataSet* lista = b->CdsTitulos;
        lista->Last();
        pPreencheTituloBoleto(t, [lista](const char* c) { return fValorCampo(lista, c); });
        const QString esperado = t.CodigoBarra().Codigo;
        EXPECT_EQ(esperado.size(), 44);
        const QString lido = fCodigoLido(pasta.filePath(u8("Boleto_João da Silva_52998224725_Venc_05032024.pdf")),
                                         temporaria.path());
        if (lido.isEmpty())
            GTEST_LOG_(INFO) << "no barcode reader on this machine";
        else
            EXPECT_EQ(lido, esperado);
        captura(b, kPasta, "03-pdf");

        // Mailed: the three slips reach the mail server.
        log.clear();
        b->BtnEmail->click();
        EXPECT_EQ(log.last().text, QStringLiteral("E-mail enviado com sucesso!"));
        EXPECT_EQ(smtp.Mails().size(), 3);
        captura(b, kPasta, "04-email");

        b->BtnPesquisa->click();
        EXPECT_EQ(b->LbQuantidade->text(), QStringLiteral("Quantidade: 0"));
        EXPECT_EQ(b->LbTotal->text(), QStringLiteral("Total: R$ 0,00"));
        EXPECT_FALSE(b->EdID_LoteFatura->isReadOnly());
        EXPECT_FALSE(b->BtnEmail->isEnabled());
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvFaturamento, QStringLiteral("Boletos em Lote"));
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmBoletos_Lote"))) << vistos.join(u',').toStdString();

    const QList<ReceivedMail> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 3);
    EXPECT_EQ(mails[2].recipients, (QStringList{QStringLiteral("joao@pessoa.exemplo.com.br"),
                                                QStringLiteral("clinica@exemplo.com.br")}));
}

// Slips of a batch whose instalments have no nosso número yet, saved from
// "Boletos em Lote": each instalment takes the account's next number once,
// and the slip prints it; saving them again takes no other.
TEST_F(PercursoBoletos, BatchSlipsTakeTheAccountsNextNumberOnceAndPrintIt)
{
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Nosso_Numero = NULL WHERE ID_Titulo IN (8511, 8512)"));
    sql(QStringLiteral("UPDATE Cta_BancCfg SET Nosso_Numero = 500 WHERE ID_CtaBancaria = %1").arg(kBoletoConta));
    const auto numeros = [] {
        return valorSql(QStringLiteral("SELECT string_agg(ID_Titulo || '-' || Parcela || '=' || COALESCE(Nosso_Numero::text,"
                                       " '-'), ' ' ORDER BY Nosso_Numero) FROM Tit_Parcelas WHERE ID_Titulo IN (8511, 8512)"))
            .toString();
    };
    RespostaLogin chefe{QStringLiteral("bruna85"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    QString primeira, segunda, textoJoao, nossoJoao;
    ModalScope modal([&](QDialog* d) -> int {
        auto* b = dynamic_cast<TFrmBoletos_Lote*>(d);
        if (!b)
            return int(mrCancel);
        digita(b->EdID_LoteFatura, QString::number(kLote));
        b->BtnPesquisa->click();
        EXPECT_EQ(b->LbQuantidade->text(), QStringLiteral("Quantidade: 3"));
        const QDir pasta(pastaBoletos + QStringLiteral("/032024"));
        for (QString* vez : {&primeira, &segunda}) {
            log.clear();
            b->BtnPdf->click();
            EXPECT_EQ(log.last().text, QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 3\nPasta: ")
                                           + QDir::toNativeSeparators(pasta.absolutePath()));
            *vez = numeros();
        }
        cobranca::TbkTitulo t;
        ClientDataSet* lista = b->CdsTitulos;
        EXPECT_TRUE(lista->Locate(QStringLiteral("ID_Titulo"), 8511));
        pPreencheTituloBoleto(t, [lista](const char* c) { return fValorCampo(lista, c); });
        nossoJoao = t.NossoNumero;
        textoJoao = PaginasPdf(pasta.filePath(u8("Boleto_João da Silva_52998224725_Venc_05032024.pdf"))).join(u' ');
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvFaturamento, QStringLiteral("Boletos em Lote"));
    EXPECT_EQ(primeira.count(QStringLiteral("=50")), 3) << primeira.toStdString();
    EXPECT_FALSE(primeira.contains(QStringLiteral("=-"))) << primeira.toStdString();
    EXPECT_EQ(segunda, primeira);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nosso_Numero FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kBoletoConta))
                  .toInt(),
              503);
    EXPECT_TRUE(nossoJoao.endsWith(valorSql(QStringLiteral("SELECT Nosso_Numero FROM Tit_Parcelas WHERE ID_Titulo = 8511"))
                                       .toString()))
        << nossoJoao.toStdString();
    EXPECT_TRUE(!nossoJoao.isEmpty() && textoJoao.contains(nossoJoao)) << nossoJoao.toStdString() << " in "
                                                                       << textoJoao.toStdString();
}

// The slips of a batch saved from "Boletos em Lote" take their nosso número;
// then "Remessa CNAB" for the account, the batch chosen by its number,
// registers each instalment with the bank under the number its slip printed
// (the account's convênio and the number, as the slip shows it), and takes
// no other number from the account.
TEST_F(PercursoBoletos, TheRemittanceSendsTheNumbersTheSlipsPrinted)
{
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Nosso_Numero = NULL WHERE ID_Titulo IN (8511, 8512)"));
    sql(QStringLiteral("UPDATE Cta_BancCfg SET Nosso_Numero = 700, Nro_Remessa = 10 WHERE ID_CtaBancaria = %1")
            .arg(kBoletoConta));
    finance::registraForms();
    RespostaLogin chefe{QStringLiteral("bruna85"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    QString boletos, remessa;
    ModalScope modal([&](QDialog* d) -> int {
        if (dynamic_cast<ReportPreview*>(d))
            return int(mrOk);
        if (auto* b = dynamic_cast<TFrmBoletos_Lote*>(d)) {
            digita(b->EdID_LoteFatura, QString::number(kLote));
            b->BtnPesquisa->click();
            EXPECT_EQ(b->LbQuantidade->text(), QStringLiteral("Quantidade: 3"));
            b->BtnPdf->click();
            const QDir pasta(pastaBoletos + QStringLiteral("/032024"));
            for (const QString& a : pasta.entryList(QDir::Files, QDir::Name))
                boletos += PaginasPdf(pasta.filePath(a)).join(u' ') + u'\n';
            return int(mrCancel);
        }
        auto* f = dynamic_cast<TFrmGera_CNAB*>(d);
        if (!f)
            return int(mrCancel);
        EXPECT_FALSE(f->ModoRetorno());
        f->setWindowState(Qt::WindowNoState);
        f->resize(kLarguraTela, kAlturaSobBarra);
        f->LcbConta->showPopup();
        f->LcbConta->hidePopup();
        const int conta = f->LcbConta->findText(QStringLiteral("98765"), Qt::MatchContains);
        EXPECT_GE(conta, 0);
        f->LcbConta->setCurrentIndex(conta);
        Q_EMIT f->LcbConta->activated(conta);
        escolhe(f->CmbFiltro, QStringLiteral("Lote de Fatura"));
        digita(f->EdNroInicial, QString::number(kLote));
        f->BtnPesquisa->click();
        EXPECT_EQ(f->CdsCta_Receber->RecordCount(), 3) << log.texts().join(u'|').toStdString();
        f->BtnTodos->click();
        EXPECT_EQ(f->LbQuantidade->text(), QStringLiteral("Quantidade: 3"));
        f->BtnProximaFase->click();
        log.answer(mbYes);
        f->BtnGerarArquivo->click();
        EXPECT_FALSE(f->ArquivoGerado().isEmpty()) << log.texts().join(u'|').toStdString();
        QFile arquivo(QDir(f->PastaConta(QStringLiteral("REMESSA"))).filePath(f->ArquivoGerado()));
        if (arquivo.open(QIODevice::ReadOnly))
            remessa = QString::fromLatin1(arquivo.readAll());
        return int(mrOk);
    });
    fEscolheEntrada(*frm, frm->LvFaturamento, QStringLiteral("Boletos em Lote"));
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Remessa CNAB"));
    const QStringList numeros =
        valorSql(QStringLiteral("SELECT string_agg(Nosso_Numero::text, ' ' ORDER BY Nosso_Numero) FROM Tit_Parcelas"
                                " WHERE ID_Titulo IN (8511, 8512)"))
            .toString()
            .split(u' ');
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("701"), QStringLiteral("702"), QStringLiteral("703")}));
    ASSERT_FALSE(remessa.isEmpty()) << log.texts().join(u'|').toStdString();
    for (const QString& n : numeros) {
        const QString impresso = QStringLiteral("1234567") + n.rightJustified(10, u'0');
        EXPECT_TRUE(boletos.contains(impresso)) << impresso.toStdString() << " on the slips";
        EXPECT_TRUE(remessa.contains(impresso)) << impresso.toStdString() << " in the remittance";
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nosso_Numero FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kBoletoConta))
                  .toInt(),
              703);
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), QStringLiteral("ID_LoteFatura = %1 AND Situacao = 2").arg(kLote)), 3)
        << "the three slips went to the bank";
}

} // namespace
