// The printed slip: the texts on the page dump by the bank's rules, the
// barcode read back from the PDF file and from a PDF printer by an
// independent reader (zbar, interleaved 2 of 5), the saved slip read back,
// the preview, the refusals of a title without rows, and the pictures.

#include "BancosTeste.h"
#include "LeituraCodigoBarras.h"
#include "support/PictureTexts.h"

#include "bankcollection/boleto/bkBoleto.h"
#include "bankcollection/boleto/bkBoleto2k10.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Errors.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Printers.h"
#include "platform/report/Units.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Dialogs.h"

#include <QBuffer>
#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::leCodigoBarras;
using vemo::test::leCodigoBarrasImagem;
using vemo::test::u8;

namespace {


// The page of the title's slip, laid out.
ReportPage paginaDe(TbkTitulo& t)
{
    TBoleto boleto;
    PrepararBoleto(t, boleto);
    boleto.SetTitulo(&t);
    EXPECT_EQ(boleto.Prepare(), 1);
    return boleto.Pages().value(0);
}

QString textoDe(const ReportPage& p, const char* campo)
{
    QStringList linhas;
    for (const PageItem* i : p.ItemsOf(QString::fromLatin1(campo))) {
        if (i->kind == PageItemKind::Text)
            linhas << i->text;
    }
    return linhas.join(QLatin1Char('\n'));
}

// The largest difference of grey between two pictures of the same size.
int maiorDiferenca(const QImage& a, const QImage& b)
{
    int maior = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            maior = std::max(maior, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
    }
    return maior;
}

class Boleto : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::pRegistraBancosTeste(); }
    TbkTitulo t;
    QTemporaryDir pasta;
    void SetUp() override { test::pTituloExemplo(t); }
};

TEST_F(Boleto, PageDumpHoldsTheSlipTexts)
{
    t.ValorDesconto = Currency::fromInt(10); // a percentage
    t.ValorAbatimento = Currency::fromInt(25);
    t.UniValorAbatimento = 1;
    t.DataAbatimento = QDate(2007, 11, 20);
    t.Logo = QByteArray(); // no picture: no image item
    ReportPage p = paginaDe(t);
    const QStringList textos = p.Texts();
    for (const char* esperado :
         {"Recibo do Pagador", "Ficha de Compensação", "Corte na linha", "Local de Pagamento", "Beneficiário",
          "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO", "27/11/2007", "00190.50095 40144.816069 06809.350314 8 37030000000100",
          "CLÍNICA EXEMPLO SAÚDE OCUPACIONAL LTDA", "INDÚSTRIA MODELO S.A.", "CNPJ: 44.555.666/0001-99", "001-9",
          "Conceder desconto de 10,00% para pagamento até o vencimento.",
          "Conceder abatimento de R$ 25,00 para pagamento até 20/11/2007", "Exame admissional - 1 x R$ 1,00",
          "Obrigado pela preferência."}) {
        const QString e = u8(esperado);
        EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [&e](const QString& s) { return s.contains(e); }))
            << esperado;
    }
    EXPECT_EQ(textoDe(p, "txtValorDescontoAbatimento2"), QStringLiteral("25,00"));
    EXPECT_EQ(textoDe(p, "txtValorCobrado"), QStringLiteral("1,00"));
    EXPECT_EQ(textoDe(p, "txtValorCobrado2"), QStringLiteral("1,00"));
    EXPECT_EQ(textoDe(p, "lblEspecieDocumento3"), QStringLiteral("PD"));
    EXPECT_EQ(textoDe(p, "txtEspecieDocumento3"), QStringLiteral("DS"));
    // The bars: one filled rectangle per bar, inside the barcode's box.
    const QList<const PageItem*> barras = p.ItemsOf(QStringLiteral("imgCodigoBarras3"));
    EXPECT_EQ(barras.size(), (4 + 44 * 5 + 3 + 1) / 2);
    for (const PageItem* b : barras) {
        EXPECT_EQ(b->kind, PageItemKind::Rect);
        EXPECT_TRUE(b->fill.isValid());
    }

    struct Caso {
        const char* banco;
        const char* codigo;
        const char* rotuloEspecie;
        const char* especie;
        bool logo;
    } casos[] = {
        {"748", "748-X", "PD", "DS", true},
        {"104", "104-0", "Espécie doc", "DS", false},
        {"399", "399-9", "PD", "", true},
    };
    {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QBuffer bytes(&t.Logo);
        bytes.open(QIODevice::WriteOnly);
        logo.save(&bytes, "PNG");
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banco);
        t.Cedente.ContaBancaria.Banco.SetCodigo(QString::fromLatin1(c.banco));
        p = paginaDe(t);
        EXPECT_EQ(textoDe(p, "txtCodigoBanco3"), u8(c.codigo));
        EXPECT_EQ(textoDe(p, "lblEspecieDocumento3"), u8(c.rotuloEspecie));
        EXPECT_EQ(textoDe(p, "txtEspecieDocumento3"), u8(c.especie));
        EXPECT_EQ(p.FindItem(QStringLiteral("imgLogo")) != nullptr, c.logo);
        const PageItem* nome = p.FindItem(QStringLiteral("txtNomeCedente2"));
        ASSERT_NE(nome, nullptr);
        // Bank 104: the beneficiary's name starts at the left edge (8 mm margin + 1.3 mm).
        EXPECT_EQ(nome->rect.left() < FromMm(8 + 40), !c.logo);
    }
}

TEST_F(Boleto, BarsAreReadBackFromThePdfFileAndFromAPdfPrinter)
{
    const QString esperado = QStringLiteral("I2/5:") + t.CodigoBarra().Codigo;

    const QString arquivo = pasta.filePath(QStringLiteral("boleto.pdf"));
    GerarPDF(t, arquivo);
    EXPECT_EQ(leCodigoBarras(arquivo), esperado);

    // The printer index in Tag: the second printer of the list prints to a file.
    const QString impresso = pasta.filePath(QStringLiteral("impressora.pdf"));
    QString escolhida;
    PrinterSource fonte;
    fonte.names = [] { return QStringList{QStringLiteral("Laser"), QStringLiteral("PDF")}; };
    fonte.defaultName = [] { return QStringLiteral("Laser"); };
    fonte.select = [&](QPrinter& printer, const QString& nome) {
        escolhida = nome;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(impresso);
    };
    SetPrinterSource(fonte);
    t.Tag = 1;
    Imprimir(t);
    SetPrinterSource(PrinterSource{});
    EXPECT_EQ(escolhida, QStringLiteral("PDF"));
    EXPECT_EQ(leCodigoBarras(impresso), esperado);
}

// The saved slip replays as the prepared page: every text of the page dump,
// in order, and the bars as drawn, which zbar reads.
TEST_F(Boleto, SavedSlipReplaysThePreparedPage)
{
    const ReportPage preparada = paginaDe(t);
    t.ArqNome = pasta.filePath(QStringLiteral("boleto.qrp"));
    GerarQRP(t);
    const QList<SavedPage> paginas = LoadReportPages(t.ArqNome);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(paginas[0].number, 1);
    EXPECT_NEAR(paginas[0].sizeMm.width(), 210, 0.01);
    EXPECT_NEAR(paginas[0].sizeMm.height(), 297, 0.01);

    const QStringList textos = test::PictureTexts(paginas[0].picture);
    EXPECT_EQ(textos, preparada.Texts());
    EXPECT_TRUE(textos.contains(QStringLiteral("00190.50095 40144.816069 06809.350314 8 37030000000100")));

    const QImage original = RenderPageImage(preparada, 300);
    const QImage salva = RenderSavedPage(paginas[0], 300);
    ASSERT_EQ(salva.size(), original.size());
    QRectF barras;
    for (const PageItem* b : preparada.ItemsOf(QStringLiteral("imgCodigoBarras3")))
        barras |= b->rect;
    ASSERT_FALSE(barras.isEmpty());
    const QRect caixa = QTransform::fromScale(300 / kReportDpi, 300 / kReportDpi).mapRect(barras).toAlignedRect();
    // The same bars, up to the rounding of their anti-aliased edges.
    EXPECT_LE(maiorDiferenca(salva.copy(caixa), original.copy(caixa)), 8);

    const QString png = pasta.filePath(QStringLiteral("boleto-salvo.png"));
    ASSERT_TRUE(salva.save(png));
    EXPECT_EQ(leCodigoBarrasImagem(png), QStringLiteral("I2/5:") + t.CodigoBarra().Codigo);
}

// A file that cannot be written: the error reaches the caller and nothing is
// left behind (no partial file, no temporary one).
TEST_F(Boleto, SavedSlipFileErrorsReachTheCaller)
{
    QFile arquivo(pasta.filePath(QStringLiteral("arquivo.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("boleto.qrp")));
    const QStringList antes = QDir(pasta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    for (const char* nome : {"sem/pasta.qrp", "arquivo.txt/boleto.qrp", "boleto.qrp"}) {
        SCOPED_TRACE(nome);
        t.ArqNome = pasta.filePath(QString::fromLatin1(nome));
        const QString erro = erroDe([&] { GerarQRP(t); });
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Cannot create file \"") + t.ArqNome + QStringLiteral("\"."))) << erro.toStdString();
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), antes);
        EXPECT_TRUE(QFileInfo(pasta.filePath(QStringLiteral("boleto.qrp"))).isDir());
    }
}

TEST_F(Boleto, PreviewShowsTheSlipAndATitleWithoutRowsIsRefused)
{
    QString titulo;
    int paginas = 0;
    SetModalResponder([&](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreview*>(d)) {
            titulo = p->windowTitle();
            paginas = int(p->Pages().size());
        }
        return mrCancel;
    });
    Visualizar(t);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(titulo.contains(u8("Cobrança - Banco do Brasil - Sacado: Indústria Modelo S.A."))) << titulo.toStdString();

    ClientDataSet vazio;
    DataPacket p;
    p.fields = {FieldDef{QStringLiteral("Nome"), FieldType::String, 20}};
    vazio.SetData(p);
    t.DataSet = &vazio;
    paginas = 0;
    EXPECT_EQ(erroDe([&] { Visualizar(t); }), u8("Não existe nenhum boleto a ser impresso."));
    EXPECT_EQ(erroDe([&] { Imprimir(t); }), u8("Não existe nenhum boleto a ser impresso."));
    EXPECT_EQ(paginas, 0);
    const QString pdf = pasta.filePath(QStringLiteral("vazio.pdf"));
    EXPECT_EQ(erroDe([&] { GerarPDF(t, pdf); }),
              u8("O DataSet deve conter pelo menos um registro para poder executar este procedimento."));
    EXPECT_FALSE(QFile::exists(pdf));
    SetModalResponder(nullptr);
}

TEST_F(Boleto, Pictures)
{
    const QImage barras = ImagemCodigoBarras(t.CodigoBarra());
    EXPECT_EQ(barras.size(), QSize(405, 50));
    // Start pattern: four narrow elements, bar, space, bar, space.
    EXPECT_EQ(QColor(barras.pixel(0, 10)), QColor(Qt::black));
    EXPECT_EQ(QColor(barras.pixel(1, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(barras.pixel(2, 49)), QColor(Qt::black));
    EXPECT_EQ(QColor(barras.pixel(404, 0)), QColor(Qt::black)); // stop: wide bar, narrow space, narrow bar
    TbkCobCodBar erro;
    erro.Codigo = QStringLiteral("12X");
    EXPECT_FALSE(ImagemCodigoBarras(erro).isNull());

    const QImage pagina = ImagemBoleto(t);
    EXPECT_EQ(pagina.size(), QSize(794, 1123));
    EXPECT_EQ(pagina.format(), QImage::Format_Mono);
    const QImage ficha = ImagemFichaCompensacao(t);
    EXPECT_EQ(ficha.size(), QSize(794, 1123 - 719));
}

} // namespace
