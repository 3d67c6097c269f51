// The slips of the banks' library: each bank's texts on the page (its
// FormatarBoleto), its preview, and its barcode read back from the PDF file
// by an independent reader (zbar), equal to the 44 digits the bank's free
// field makes.

#include "BancosTeste.h"
#include "LeituraCodigoBarras.h"

#include "bankcollection/bancos/bkRegistraBancos.h"
#include "bankcollection/boleto/bkBoleto.h"
#include "bankcollection/boleto/bkBoleto2k10.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Dialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::u8;

namespace {

QString textoDe(const ReportPage& p, const char* campo)
{
    QStringList linhas;
    for (const PageItem* i : p.ItemsOf(QString::fromLatin1(campo))) {
        if (i->kind == PageItemKind::Text)
            linhas << i->text;
    }
    return linhas.join(QLatin1Char('\n'));
}

struct CasoBoleto {
    const char* banco;
    const char* campoLivre;
    const char* agencia;
    const char* nossoNumero;
    const char* carteira = nullptr; // not checked when null
};

// What a bank's slip gives for its own checks: the barcode, the first page
// and the preview's window title.
struct BoletoLido {
    QString codigo;
    ReportPage pagina;
    QString janela;
};

// Checks what every bank's slip shows: the barcode ends in the bank's free
// field, the page carries its texts and the typeable line, the preview shows
// one page, and the barcode reads back from the PDF file; a slip that does
// not prepare one page stops the test.
void pConfereBoleto(TbkTitulo& t, const CasoBoleto& c, const QTemporaryDir& pasta, BoletoLido& lido)
{
    lido.codigo = t.CodigoBarra().Codigo;
    EXPECT_EQ(lido.codigo.left(3), c.banco);
    EXPECT_EQ(lido.codigo.mid(19), c.campoLivre);

    TBoleto boleto;
    PrepararBoleto(t, boleto);
    boleto.SetTitulo(&t);
    ASSERT_EQ(boleto.Prepare(), 1);
    lido.pagina = boleto.Pages().value(0);
    EXPECT_EQ(textoDe(lido.pagina, "txtAgenciaCodigoCedente3"), u8(c.agencia));
    EXPECT_EQ(textoDe(lido.pagina, "txtNossoNumero3"), u8(c.nossoNumero));
    if (c.carteira)
        EXPECT_EQ(textoDe(lido.pagina, "txtCarteira3"), u8(c.carteira));
    EXPECT_EQ(textoDe(lido.pagina, "txtLinhaDigitavel3"), t.CodigoBarra().LinhaDigitavel());

    int paginas = 0;
    SetModalResponder([&](QDialog* d) {
        if (auto* v = qobject_cast<ReportPreview*>(d)) {
            lido.janela = v->windowTitle();
            paginas = int(v->Pages().size());
        }
        return mrCancel;
    });
    Visualizar(t);
    SetModalResponder({});
    EXPECT_EQ(paginas, 1);

    const QString pdf = pasta.filePath(QStringLiteral("boleto-%1.pdf").arg(QLatin1String(c.banco)));
    GerarPDF(t, pdf);
    EXPECT_EQ(test::leCodigoBarras(pdf), QStringLiteral("I2/5:") + lido.codigo);
}

TEST(BoletoBancos, EachBanksSlipCarriesItsTextsAndItsBarcodeReadsBack)
{
    registraBancos();
    const CasoBoleto casos[] = {
        {"001", "0000001234567000000001218", "0094-6/01448-1", "12345670000000012", "18"},
        {"104", "2004569000100040000001231", "1234/200456-9", "14000000000000123-1", "RG"},
        {"237", "1234090000000000200014480", "1234-6/0001448-1", "009/00000000002-P", "009"},
        {"341", "1091234567800057123457000", "0057/12345-7", "109/12345678-0", "109"},
        {"748", "1107200123301010212345100", "0101.02.12345", "07/200123-3", "01"},
        {"756", "1432101012345700000468001", "4321/0000123457", "0000046-8", "01"},
        {"041", "2112300123450000026404106", "0123/0012345-7", "001/123/00000264.25", "001"},
        {"399", "1234567000000001234533172", "1234567", "0000000012345-542", "CNR"},
        {"409", "5012345700000000000012345", "0094/12345", "000000000012345-5", "18 "},
        {"422", "7009400001234570000123452", "0094/12345", "000012345-5", "1"},
        {"479", "0000123450000000000123459", "0094/12345-7", "00000000012345-5", "18 "},
        {"033", "9001234500000123456790101", "0094/0012345", "1234567-9", "101"},
        {"353", "0094000014481234567900000", "0094/00001448-1", "1234567-9", "101"},
        {"151", "9123456780094312345615134", "0094 12345", "12345678 8", "COBSIM"},
        {"021", "1234567801234567890202138", "0094/00000012345-7", "12345678-90", "2"},
    };
    QTemporaryDir pasta;
    for (const CasoBoleto& c : casos) {
        SCOPED_TRACE(c.banco);
        TbkTitulo t;
        test::pTituloExemplo(t);
        test::pTituloDoBanco(t, QString::fromLatin1(c.banco));
        BoletoLido lido;
        ASSERT_NO_FATAL_FAILURE(pConfereBoleto(t, c, pasta, lido));
        EXPECT_EQ(lido.codigo.size(), 44);
        // Bank 151 names its own agencies as the payment place.
        EXPECT_EQ(textoDe(lido.pagina, "txtLocalPagamento3"), QString::fromLatin1(c.banco) == QLatin1String("151")
                                                                  ? u8("PAGUE PREFERENCIALMENTE NA NOSSA CAIXA")
                                                                  : u8("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
        // Bank 104 names the kind's box in full.
        EXPECT_EQ(textoDe(lido.pagina, "lblEspecieDocumento3"),
                  QString::fromLatin1(c.banco) == QLatin1String("104") ? u8("Espécie doc") : QStringLiteral("PD"));
        EXPECT_TRUE(lido.janela.contains(t.Cedente.ContaBancaria.Banco.Nome())) << lido.janela.toStdString();
    }
}

// Banks 038, 244, 275, 291, 320, 347, 356, 389, 394 and 745: each slip's
// texts, its preview and its barcode read back from the PDF.
TEST(BoletoBancos, TheRemainingBanksSlipsReadBack)
{
    registraBancos();
    const CasoBoleto casos[] = {
        {"038", "1057001448100000000123600", "057/001448-1", "00000000123-6"},
        {"244", "0571234567010000001236000", "0057.00000123456.7", "0000000123.6"},
        {"275", "0057000144810000000000123", "0057/0001448-1", "000000000000123-4"},
        {"291", "0570123456000000000012317", "057/123456-7", "0000123-6"},
        {"320", "5123456700000000000000123", "0057/123456", "000000000000123-6"},
        {"347", "0570012345600000012300000", "0057.00000123456.7", "0000000123.9"},
        {"356", "0057000144810000000000123", "0057/0001448-1", "000000000000123-4"},
        {"389", "0057000000012380001234562", "0057 / 000123456", "00000001238"},
        {"394", "5123456700000000000000123", "0057/123456", "000000000000123-6"},
        {"745", "5123456700000000000000123", "0057/123456", "000000000000123-6"},
    };
    QTemporaryDir pasta;
    for (const CasoBoleto& c : casos) {
        SCOPED_TRACE(c.banco);
        TbkTitulo t;
        test::pTituloExemplo(t);
        test::pTituloDosBancosRestantes(t, QString::fromLatin1(c.banco));
        BoletoLido lido;
        ASSERT_NO_FATAL_FAILURE(pConfereBoleto(t, c, pasta, lido));
    }
}

} // namespace
