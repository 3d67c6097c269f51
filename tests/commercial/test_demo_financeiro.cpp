// The financial statement against a real server: the summary's fee and
// taxes by the client's settings, and the statements of listed rows saved as
// PDF (file names, counts, the rows skipped for want of an e-mail, a row whose
// data fails to load left out) and mailed (a recipient the register does not
// keep refused); the contract invoicing screen's statement panel printing,
// saving and mailing them to the suite's SMTP server.

#include "FaturamentoTestSupport.h"
#include "SmtpSuiteSupport.h"

#include "commercial/UDemoFinanceiro.h"
#include "commercial/UFatContratos.h"
#include "commercial/UQR_DemoFinanceiro.h"
#include "platform/data/ClientDataSet.h"
#include "core/UFuncoesForm.h"
#include "core/UPrintSetup.h"
#include "core/UServerClasses.h"
#include "platform/mail/MimeReader.h"
#include "platform/report/Printers.h"
#include "platform/ui/DBGrid.h"
#include "support/ImageTestSupport.h"
#include "support/PdfTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::commercial;

namespace {

constexpr int kConta = 9801;
constexpr int kCarteira = 9801;
constexpr int kCodServico = 9801;

class DemoFinanceiro : public FaturamentoServidor {
protected:
    void SetUp() override
    {
        FaturamentoServidor::SetUp();
        // The wallet's fee 40.00 on the contract's account; ISS 5 %, IR 2.5 %
        // withheld above 10.00, PCC 4.65 % from 400.00, no INSS.
        sql(QStringLiteral("INSERT INTO Bancos (Cod_Banco, Nome) VALUES ('001', 'Banco do Brasil')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("DELETE FROM Cta_Bancarias WHERE ID_CtaBancaria = %1").arg(kConta));
        sql(QStringLiteral("DELETE FROM Banc_Carteiras WHERE ID_Carteira = %1").arg(kCarteira));
        sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao, Vlr_TxAdm)"
                           " VALUES (%1, '001', '17', 'Carteira do demonstrativo', 40.00)")
                .arg(kCarteira));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, ID_Correntista, Cod_Banco, ID_Carteira)"
                           " VALUES (%1, 1, '001', %2)")
                .arg(kConta)
                .arg(kCarteira));
        sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao,"
                           " Pct_Aliquota) VALUES (%1, 1, '4.03', 'Medicina do trabalho', 5)"
                           " ON CONFLICT DO NOTHING")
                .arg(kCodServico));
        sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = %1, Pct_IR = 2.5, Vlr_IR = 10.00, Pct_PIS = 0.65,"
                           " Pct_Cofins = 3, Pct_CSLL = 1, Vlr_Contrib = 400.00, Pct_INSS = 0, Tipo_NF = 0"
                           " WHERE ID_Empresa = 1")
                .arg(kCodServico));
        sql(QStringLiteral("UPDATE Cli_Contratos SET ServMed_Periodo = 1, ID_CtaServMed = %1 WHERE ID_Cliente IN (%2)")
                .arg(kConta)
                .arg(clientes()));
        reconecta();
    }

    static ParametrosDemoFinanceiro parametros(int cliente)
    {
        ParametrosDemoFinanceiro p;
        p.iID_Empresa = 1;
        p.iID_Cliente = cliente;
        p.dDta_Inicio = QDate(2026, 3, 1);
        p.dDta_Cobranca = QDate(2026, 3, 31);
        return p;
    }

    LinhaDemonstrativo linha(int cliente, const QString& nome, const QString& email, int local = 0)
    {
        LinhaDemonstrativo l;
        l.iID_Cliente = cliente;
        l.iID_Local = local;
        l.dDta_Inicio = QDate(2026, 3, 1);
        l.dDta_Cobranca = QDate(2026, 3, 31);
        l.sTipo_Cliente = QStringLiteral("Cliente");
        l.sNome_Cliente = nome;
        l.sNro_Docto = QStringLiteral("11222333000181");
        l.sEmail = email;
        return l;
    }

    OpcoesDemonstrativo opcoes(const QString& pasta)
    {
        OpcoesDemonstrativo o;
        o.iID_Empresa = 1;
        o.sNomeEmpresa = QStringLiteral("Clínica Vemo Matriz");
        o.sPastaPrograma = pasta;
        return o;
    }
};

TEST_F(DemoFinanceiro, SummaryFeeByTxAdmAndTaxesAtTheirThresholds)
{
    // 12 employees x 30.00 = 360.00 of services; the wallet's fee is 40.00.
    struct Caso {
        int txAdm;
        const char* esperado; // fee bruto ISS IR PCC liquido
    } casos[] = {
        // Fee taxed: base 400.00 = Vlr_Contrib withholds PCC 18.60; IR 10.00
        // equals its threshold and is not withheld.
        {1, "40 400 20 0 18.6 361.4"},
        // No fee: base 360.00, IR 9.00 and no PCC.
        {0, "0 360 18 0 0 342"},
        // Fee added to the net after the taxes of 360.00.
        {2, "40 400 18 0 0 382"},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("UPDATE Cli_AD SET Tx_Adm = %1 WHERE ID_Cliente = %2").arg(c.txAdm).arg(kCliMensal));
        TQRFrm_DemoFinanceiro form;
        form.pCarrega(dm.SQLConn, parametros(kCliMensal));
        ClientDataSet* r = form.CdsResumo;
        auto v = [r](const char* campo) {
            return QString::number(r->FieldByName(QString::fromLatin1(campo))->AsFloat());
        };
        EXPECT_EQ(QStringList({v("Vlr_TxAdm"), v("Vlr_Bruto"), v("Vlr_ISS"), v("Vlr_IR"), v("Vlr_PCC"),
                               v("Vlr_Liquido")})
                      .join(u' '),
                  QString::fromLatin1(c.esperado))
            << "Tx_Adm " << c.txAdm;
        EXPECT_EQ(v("Vlr_Servicos"), QStringLiteral("360"));
        EXPECT_EQ(r->FieldByName(QStringLiteral("Qtde_Func"))->AsInteger(), 12);
        EXPECT_EQ(r->FieldByName(QStringLiteral("Recibo"))->AsInteger(), 1);
    }
}

TEST_F(DemoFinanceiro, ExamsOnlyPeriodChargesNoServicesAndTaxesNone)
{
    // Period option 5 prints exams only: the per-capita line must not reach
    // the lines, the totals or the taxes.
    sql(QStringLiteral("UPDATE Cli_AD SET Tx_Adm = 0 WHERE ID_Cliente = %1").arg(kCliMensal));
    ParametrosDemoFinanceiro p = parametros(kCliMensal);
    p.iPeriodo = 5;
    TQRFrm_DemoFinanceiro form;
    form.pCarrega(dm.SQLConn, p);
    EXPECT_EQ(form.CdsLinhas->RecordCount(), 0);
    for (const char* campo : {"Vlr_Servicos", "Vlr_Bruto", "Vlr_ISS", "Vlr_Liquido"})
        EXPECT_EQ(form.CdsResumo->FieldByName(QString::fromLatin1(campo))->AsFloat(), 0.0) << campo;
}

TEST_F(DemoFinanceiro, StatementsSavedAsPdfCountedApartFromTheOnesThatFailed)
{
    QTemporaryDir programa;
    ASSERT_TRUE(programa.isValid());
    LinhaDemonstrativo falha = linha(kCliRecibo, QStringLiteral("Padaria Recibo ME"), QString());
    falha.dDta_Inicio = QDate(); // the server refuses the period: nothing is output
    const QList<LinhaDemonstrativo> linhas{
        linha(kCliMensal, QStringLiteral("Construtora/Mensal: \"Ltda\""), QStringLiteral("financeiro990901@cliente.com.br")),
        linha(kCliMensal, QStringLiteral("Construtora Mensal Ltda"), QString(), kLocalSede), falha};
    const ResultadoDemonstrativos r = fSaidaDemonstrativos(dm.SQLConn, linhas, opcoes(programa.path()),
                                                           SaidaDemonstrativo::Pdf);
    EXPECT_EQ(r.iSalvos, 2);
    EXPECT_EQ(r.iEnviados, 0);
    ASSERT_EQ(r.falhas.size(), 1) << r.falhas.join(u'|').toStdString();
    EXPECT_TRUE(r.falhas[0].startsWith(QStringLiteral("Padaria Recibo ME: O período de cobrança"))) << r.falhas[0].toStdString();
    const QString pasta = programa.path() + QStringLiteral("/BOLETOS/032026/");
    EXPECT_EQ(r.arquivos, (QStringList{pasta + QStringLiteral("ConstrutoraMensal Ltda_11222333000181_032026_Demonstrativo.pdf"),
                                       pasta + QStringLiteral("Construtora Mensal Ltda_11222333000181_032026_SubLotacao_")
                                           + QStringLiteral("%1_Demonstrativo.pdf").arg(kLocalSede)}));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 2) << "the failed row wrote nothing";
    const QString texto = PaginasPdf(r.arquivos.value(0)).join(u' ');
    for (const char* t : {"DEMONSTRATIVO FINANCEIRO - 01/03/2026 à 31/03/2026", "Serviços Médicos Ocupacionais",
                          "TOTAL: R$ 360,00", "QTD. GERAL DE FUNCIONÁRIOS: 12", "IMPOSTOS", "Valor Liquido: R$"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << " in " << texto.toStdString();
    EXPECT_EQ(fMensagemDemonstrativos(r, SaidaDemonstrativo::Pdf).section(u'\n', 0, 0),
              QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 2"));
    // For a look: VEMO_CAPTURAS names a folder for the picture of the page.
    const QString capturas = qEnvironmentVariable("VEMO_CAPTURAS");
    if (!capturas.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       r.arquivos.value(0), capturas + QStringLiteral("/demonstrativo")});
}

TEST_F(DemoFinanceiro, MailSkipsRowsWithoutAddressAndRefusesAddressesNotInTheRegister)
{
    QTemporaryDir programa;
    const QList<LinhaDemonstrativo> linhas{
        linha(kCliRecibo, QStringLiteral("Padaria Recibo ME"), QString()),
        linha(kCliMensal, QStringLiteral("Construtora Mensal Ltda"), QStringLiteral("alguem@fora.com.br"))};
    const ResultadoDemonstrativos r = fSaidaDemonstrativos(dm.SQLConn, linhas, opcoes(programa.path()),
                                                           SaidaDemonstrativo::Email);
    EXPECT_EQ(r.iSalvos, 2);
    EXPECT_EQ(r.iEnviados, 0);
    EXPECT_EQ(r.semEmail, QStringList{QStringLiteral("Padaria Recibo ME")});
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_TRUE(r.falhas[0].contains(QStringLiteral("alguem@fora.com.br não é um e-mail do cliente no cadastro")))
        << r.falhas[0].toStdString();
    const QString m = fMensagemDemonstrativos(r, SaidaDemonstrativo::Email);
    EXPECT_TRUE(m.startsWith(QStringLiteral("E-mail enviado com sucesso!. Quantidade: 0"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("sem e-mail no cadastro (1): Padaria Recibo ME"))) << m.toStdString();
}

TEST(DemoFinanceiroArquivos, FileNamesKeepOnlySafeCharacters)
{
    struct Caso {
        const char* nome;
        int local;
        const char* esperado;
    } casos[] = {
        {"Clínica São José", 0, "Clínica São José_11222333000181_072024_Demonstrativo.pdf"},
        {"A/B\\C", 7, "ABC_11222333000181_072024_SubLotacao_007_Demonstrativo.pdf"},
        {"..\\..\\etc:*?<>|", 0, "etc_11222333000181_072024_Demonstrativo.pdf"},
        {"///", 0, "Cliente_11222333000181_072024_Demonstrativo.pdf"},
    };
    for (const Caso& c : casos) {
        LinhaDemonstrativo l;
        l.sNome_Cliente = QString::fromUtf8(c.nome);
        l.sNro_Docto = QStringLiteral("11.222.333/0001-81");
        l.iID_Local = c.local;
        l.dDta_Cobranca = QDate(2024, 7, 15);
        EXPECT_EQ(fArquivoDemonstrativo(l), QString::fromUtf8(c.esperado)) << c.nome;
    }
    LinhaDemonstrativo l;
    l.sEmail = QStringLiteral("a@x.com.br");
    l.sEmail_Copia = QStringLiteral("b@x.com.br;c@x.com.br");
    EXPECT_EQ(fDestinatariosDemonstrativo(l), QStringLiteral("a@x.com.br;b@x.com.br;c@x.com.br"));
    // Without the client's own e-mail nothing is mailed, not even the copies.
    l.sEmail = QStringLiteral("  ");
    EXPECT_EQ(fDestinatariosDemonstrativo(l), QString());
    EXPECT_EQ(fPastaDemonstrativos(QStringLiteral("/opt/vemo/"), QDate(2024, 7, 15)),
              QStringLiteral("/opt/vemo/BOLETOS/072024"));
}

// The statement panel of the contract invoicing screen on the monthly
// client's two rows (the client and its site billed on its own), listed by
// its code: "Imprimir", "Salvar em PDF" and "Enviar por E-mail".
class PainelDemonstrativo : public DemoFinanceiro {
protected:
    void SetUp() override
    {
        DemoFinanceiro::SetUp();
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 100}};
        empresa.rows = {{1, QStringLiteral("Clínica Vemo Matriz")}};
        dm.CdsEmpConn->SetData(empresa);
        f.show();
        QCoreApplication::processEvents();
        f.EdCod_Cliente->setText(QString::number(kCliMensal - 990000));
        Q_EMIT f.EdCod_Cliente->editingFinished();
        f.BtnPesquisa->click();
        ASSERT_EQ(f.CdsCli_Cobrancas->RecordCount(), 2) << log.texts().join(u'|').toStdString();
        ASSERT_TRUE(f.PnlDemonstrativo->isVisible());
        ASSERT_TRUE(f.CdsCli_Cobrancas->Locate(QStringLiteral("ID_Local"), 0));
        log.clear();
    }
    // The statement files of the listed rows, where the screen saves them.
    QStringList arquivos()
    {
        QStringList l;
        const ClientDataSet* c = f.CdsCli_Cobrancas;
        if (!c->Active())
            return l;
        for (int i = 0; i < c->RecordCount(); ++i) {
            LinhaDemonstrativo x;
            x.sNome_Cliente = c->valueAt(i, c->FindField(QStringLiteral("Nome_Cliente"))->Index()).toString();
            x.sNro_Docto = c->valueAt(i, c->FindField(QStringLiteral("Nro_Docto"))->Index()).toString();
            x.iID_Local = c->valueAt(i, c->FindField(QStringLiteral("ID_Local"))->Index()).toInt();
            x.dDta_Cobranca = c->valueAt(i, c->FindField(QStringLiteral("Dta_Cobranca"))->Index()).toDate();
            l << QDir(fPastaDemonstrativos(programa.path(), x.dDta_Cobranca))
                     .filePath(fArquivoDemonstrativo(x));
        }
        return l;
    }

    PastaProgramaScope programa;
    TFrmFatContratos f;
};

// Every row marked, the current among them: two statements saved; the
// current row alone when the marked rows leave it out.
TEST_F(PainelDemonstrativo, SaveAsPdfTheMarkedRowsOrTheCurrentOne)
{
    const QStringList esperados = arquivos();
    pSelecionaTodos(f.DBGridCli);
    f.BtnSal_PDF->click();
    EXPECT_EQ(log.texts().value(0).section(u'\n', 0, 0), QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 2"))
        << log.texts().join(u'|').toStdString();
    for (const QString& a : esperados) {
        EXPECT_TRUE(QFile::exists(a)) << a.toStdString();
        QFile::remove(a);
    }

    f.DBGridCli->SelectAll();
    f.DBGridCli->clearSelection();
    log.clear();
    f.BtnSal_PDF->click();
    EXPECT_EQ(log.texts().value(0).section(u'\n', 0, 0), QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 1"));
    const int atual = f.CdsCli_Cobrancas->RecNo() - 1;
    for (int i = 0; i < esperados.size(); ++i)
        EXPECT_EQ(QFile::exists(esperados[i]), i == atual) << esperados[i].toStdString();
    EXPECT_TRUE(PaginasPdf(esperados.value(atual)).join(u' ').contains(QStringLiteral("DEMONSTRATIVO FINANCEIRO")));
}

// The pictures of a PDF as poppler's pdfimages lists them: "width x height"
// of each.
QStringList ImagensPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arquivo});
    p.waitForFinished(60000);
    QStringList imagens;
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Two header lines, then one line a picture: page num type width height ...
    for (int i = 2; i < linhas.size(); ++i) {
        const QStringList c = linhas[i].simplified().split(u' ');
        if (c.size() > 4)
            imagens << c[3] + QStringLiteral("x") + c[4];
    }
    return imagens;
}

// "Salvar em PDF" draws the logged company's logo on the statement: the
// stored logo file when the company's flag says it has one, none otherwise.
TEST_F(PainelDemonstrativo, StatementCarriesTheLoggedCompanysLogo)
{
    TServerMethodsClient(dm.SQLConn)
        .fUpLoadFileServer(QStringLiteral("Documentos\\IMG"), QStringLiteral("LogoTipo1.jpg"), JpegBytes(254, 166));
    const auto salva = [&](const QString& logotipop) {
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 100},
                          FieldDef{"Logotipop", FieldType::String, 1}};
        empresa.rows = {{1, QStringLiteral("Clínica Vemo Matriz"), logotipop}};
        dm.CdsEmpConn->SetData(empresa);
        f.DBGridCli->clearSelection();
        log.clear();
        f.BtnSal_PDF->click();
        EXPECT_EQ(log.texts().value(0).section(u'\n', 0, 0), QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 1"))
            << log.texts().join(u'|').toStdString();
        const QString arquivo = arquivos().value(f.CdsCli_Cobrancas->RecNo() - 1);
        EXPECT_TRUE(PaginasPdf(arquivo).join(u' ').contains(QStringLiteral("DEMONSTRATIVO FINANCEIRO")));
        const QStringList imagens = ImagensPdf(arquivo);
        QFile::remove(arquivo);
        return imagens;
    };
    // "0" is the flag of a company with its logo stored.
    EXPECT_EQ(salva(QStringLiteral("0")), QStringList{QStringLiteral("254x166")});
    EXPECT_EQ(salva(QStringLiteral("1")), QStringList{});
}

// The current row's statement mailed through the server to the suite's SMTP
// server; an SMTP server out of reach sends nothing and says so.
TEST_F(PainelDemonstrativo, MailTheStatementOrSayTheMailServerIsOutOfReach)
{
    SmtpTestServer smtp(fSmtpSemTls());
    ASSERT_TRUE(smtp.Start());
    pConfiguraSmtp(smtp.Port());
    f.BtnSal_Email->click();
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail enviado com sucesso!. Quantidade: 1")});
    const QList<ReceivedMail> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].recipients.contains(QStringLiteral("financeiro%1@cliente.com.br").arg(kCliMensal)))
        << mails[0].recipients.join(u',').toStdString();
    const MimePart m = ParseMime(mails[0].data);
    EXPECT_EQ(DecodeWords(m.Header("subject")),
              QStringLiteral("Demonstrativo Financeiro - Medicina e Segurança do Trabalho"));
    ASSERT_EQ(m.parts.size(), 2);
    EXPECT_EQ(QFileInfo(QString::fromUtf8(m.parts[1].Param("content-disposition", "filename"))).fileName(),
              QFileInfo(arquivos().value(f.CdsCli_Cobrancas->RecNo() - 1)).fileName());
    EXPECT_TRUE(m.parts[1].Decoded().startsWith("%PDF"));

    // Nobody listens on the port any more.
    quint16 porta = 0;
    {
        SmtpTestServer fechado(fSmtpSemTls());
        ASSERT_TRUE(fechado.Start());
        porta = fechado.Port();
    }
    pConfiguraSmtp(porta);
    log.clear();
    f.BtnSal_Email->click();
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts()[0].startsWith(QStringLiteral("E-mail enviado com sucesso!. Quantidade: 0")));
    EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("Não foi possivel conectar ao servidor de envio")))
        << log.texts()[0].toStdString();
}

// "Imprimir": the printer chooser refused prints nothing; accepted, the
// statement goes to the printer chosen (here a printer whose output is a PDF).
TEST_F(PainelDemonstrativo, PrintOnlyAfterThePrinterIsChosen)
{
    QTemporaryDir saida;
    const QString impresso = saida.filePath(QStringLiteral("impressora.pdf"));
    SetPrinterSource({[] { return QStringList{QStringLiteral("Impressora Teste")}; },
                      [] { return QStringLiteral("Impressora Teste"); },
                      [impresso](QPrinter& p, const QString&) {
                          p.setOutputFormat(QPrinter::PdfFormat);
                          p.setOutputFileName(impresso);
                      }});
    const auto restaura = qScopeGuard([] { SetPrinterSource({}); });
    int resposta = mrCancel;
    int escolhas = 0;
    ModalScope escolha([&](QDialog* d) {
        escolhas += dynamic_cast<TFrmPrintSetup*>(d) ? 1 : 0;
        return resposta;
    });
    f.BtnSal_Imprimir->click();
    EXPECT_EQ(escolhas, 1);
    EXPECT_FALSE(QFile::exists(impresso));
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();

    resposta = mrOk;
    f.BtnSal_Imprimir->click();
    EXPECT_EQ(escolhas, 2);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(QFile::exists(impresso));
    EXPECT_TRUE(PaginasPdf(impresso).join(u' ').contains(QStringLiteral("DEMONSTRATIVO FINANCEIRO")));
}

} // namespace
