// The letterhead of the print layouts drawn into a report: where each item
// lands on the page, in which font and colour, with which text, read from
// the page dump's items.

#include "platform/ui/UiTestSupport.h"

#include "core/UCabecalhoImpressao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/TextMeasure.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace vemo;

namespace {

// Draws the letterhead into a report, prepares the page and checks the items found on it by name.
// layout() and empresa() give every test the same starting data, which a test then alters before
// drawing, so an expectation is the shipped position adjusted for that change. desenha() draws and
// prepares in that order, because the page items exist after Prepare. Positions count from the
// page corner, so expected values add the margin to an offset inside the band. The later tests
// cover the report's own bands, an absent layout and the two clinical styles.
constexpr double kMargem = 37.8; // 10 mm
// Width of both the header and the footer band. Centres are taken as kMargem + kLargura / 2 and
// the right edge as kMargem + kLargura.
constexpr double kLargura = 718;

// Builds one layout item with the settings the tests vary. The flags are inverted: 0 in Exibe
// prints the item and 0 in Fonte_Negrito means bold, so negrito = true is stored as 0. Alinhamento
// is 0 for left, 1 for centre and 2 for right.
ItemImpressao item(int id, int alinhamento, const char* fonte, int tamanho, const char* cor, bool negrito)
{
    ItemImpressao i;
    i.ID_Formatacao = id;
    i.Exibe = 0;
    i.Alinhamento = alinhamento;
    i.Fonte_Nome = QLatin1String(fonte);
    i.Fonte_Tamanho = tamanho;
    i.Fonte_Cor = QLatin1String(cor);
    i.Fonte_Negrito = negrito ? 0 : 1;
    return i;
}

// As the system ships layout 3.
LayoutImpressao layout()
{
    LayoutImpressao l;
    // Without this flag the drawing call returns false and adds no bands, as
    // WithoutTheLayoutNothingIsAdded shows.
    l.Existe = true;
    l.ID_Empresa = 1;
    l.ID_Impressao = 3;
    // Zero switches the header on; the "header off" case sets it to 1.
    l.Exibe_Cabecalho = 0;
    l.Largura_Cabecalho = kLargura;
    l.Altura_Cabecalho = 100;
    l.Exibe_Rodape = 0;
    l.Largura_Rodape = kLargura;
    l.Altura_Rodape = 32;
    l.Logo = item(1, 0, "Arial", 8, "000000", false);
    // The box the picture is fitted into. Its width also fixes where the name's column starts: 127
    // + 8 = 135 from the margin.
    l.Logo.Largura = 127;
    l.Logo.Altura = 83;
    l.Titulo = item(2, 1, "Arial", 12, "000000", true);
    // One hides the title, but its box is still filled in below so that a case can show it by
    // changing this flag alone. The box ends at 84 + 16 = 100, the bottom of the header.
    l.Titulo.Exibe = 1;
    l.Titulo.Posicao_Vertical = 84;
    l.Titulo.Largura = kLargura;
    l.Titulo.Altura = 16;
    l.Empresa = item(3, 1, "Times New Roman", 16, "6F6F6F", true);
    l.Endereco = item(4, 1, "Times New Roman", 10, "6F6F6F", false);
    l.Contato = item(5, 1, "Times New Roman", 8, "6F6F6F", false);
    l.Data = item(6, 0, "Arial", 8, "000000", false);
    l.NroPagina = item(7, 2, "Arial", 8, "000000", false);
    // One places an item in the footer, zero in the header. The date keeps the default and is
    // expected in the header.
    l.NroPagina.Posicao = 1;
    // Text put before the page number; its trailing space gives "Página 1".
    l.NroPagina.Descricao = QStringLiteral("Página ");
    return l;
}

EmpresaCabecalho empresa()
{
    EmpresaCabecalho e;
    e.ID_Pessoa = 1;
    e.Nome = QStringLiteral("Clínica São José Ltda");
    e.Tipo_End = QStringLiteral("R");
    e.Endereco = QStringLiteral("Das Flores");
    e.End_Nro = QStringLiteral("100");
    e.Complemento = QStringLiteral("Sala 2");
    e.Bairro = QStringLiteral("Centro");
    e.Municipio = QStringLiteral("São Paulo");
    e.UF = QStringLiteral("SP");
    // Postal code and phones are stored as bare digits, and the drawing code adds the punctuation
    // expected in kEndereco and kContato.
    e.Cep = QStringLiteral("01234567");
    e.Fone1 = QStringLiteral("1133224455");
    e.Fone2 = QStringLiteral("11987654321");
    e.Email = QStringLiteral("contato@clinica.com.br");
    e.Site = QStringLiteral("www.clinica.com.br");
    e.Logotipop = QStringLiteral("0");
    // Exactly twice the 127 x 83 logo box, so the picture fills the box with its proportions kept
    // and the shipped test can expect the full box size.
    e.Logo = QImage(254, 166, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; filling it makes the content defined.
    e.Logo.fill(Qt::red);
    return e;
}

// What empresa() must print as its address with every part shown: the eight digits 01234567 become
// 01234-567, and the town and state are joined by a slash.
const QString kEndereco = QStringLiteral("R Das Flores, Nº 100 - Sala 2 - Centro - São Paulo/SP - CEP: 01234-567");
// Ten digits are split as (11)3322-4455 and eleven as (11)98765-4321, so the two phones cover both
// lengths.
const QString kContato = QStringLiteral("Tel.: (11)3322-4455 - (11)98765-4321 - E-mail: contato@clinica.com.br - "
                                        "Site: www.clinica.com.br");

// Height of one text line in the given font, measured with the platform's own metrics instead of a
// fixed number. The style must match the item's: the name is bold in the layout, so its callers
// pass fsBold.
double linha(const char* fonte, int tamanho, int estilos = 0)
{
    return TextMetrics::LineHeight(ReportFont(QLatin1String(fonte), tamanho, estilos));
}

// Draws with the default style, prepares the report and returns its first page. The caller owns
// the report, so it can add bands beforehand and inspect them afterwards.
ReportPage desenha(const LayoutImpressao& l, const EmpresaCabecalho& e, Report& r)
{
    // EXPECT is needed here because the ASSERT macros return without a value and do not compile in
    // a function that returns a page.
    EXPECT_TRUE(pDesenhaCabecalhoRodape(r, l, e, QStringLiteral("Ficha Clínica")));
    EXPECT_EQ(r.Prepare(), 1);
    return r.Pages().value(0);
}

// Collects the text of the items with this name. A wrapped label yields one item per line, so
// comparing with a list of one entry also proves that the text stayed on one line.
QStringList textos(const ReportPage& p, const char* nome)
{
    QStringList t;
    for (const PageItem* i : p.ItemsOf(QLatin1String(nome)))
        t << i->text;
    return t;
}

} // namespace

TEST(Cabecalho, ShippedLayoutDrawsLogoNameAddressDateContactAndPageNumber)
{
    Report r;
    const ReportPage page = desenha(layout(), empresa(), r);
    // Top of the footer band: it is 32 high and ends at the bottom margin.
    const double rodape = page.size.height() - kMargem - 32;

    const PageItem* logo = page.FindItem(QStringLiteral("imgLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->kind, PageItemKind::Image);
    EXPECT_NEAR(logo->rect.left(), kMargem, 0.1);
    EXPECT_NEAR(logo->rect.top(), kMargem, 0.1);
    EXPECT_NEAR(logo->rect.width(), 127, 0.1);
    EXPECT_NEAR(logo->rect.height(), 83, 0.1);

    // The name centred in the column right of the logo, in its own font.
    const PageItem* nome = page.FindItem(QStringLiteral("QRLbNome_Empresa"));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text, QStringLiteral("Clínica São José Ltda"));
    // The layout asks for Times New Roman and the page reports Liberation Serif; likewise Arial
    // comes out as Liberation Sans. These expectations depend on that substitution.
    EXPECT_EQ(FontDescription(nome->font), QStringLiteral("Liberation Serif 16pt bold"));
    EXPECT_EQ(nome->color, QColor(0x6F, 0x6F, 0x6F));
    // The column starts 135 from the margin (logo 127 plus a gap of 8) and is 718 - 135 = 583
    // wide, so the centre is 37.8 + 135 + 291.5 = 464.3.
    EXPECT_NEAR(nome->rect.center().x(), kMargem + 135 + (kLargura - 135) / 2, 0.5);
    EXPECT_NEAR(nome->rect.top(), kMargem, 0.5);

    const PageItem* endereco = page.FindItem(QStringLiteral("QRLbEndereco_Empresa"));
    ASSERT_NE(endereco, nullptr);
    EXPECT_EQ(endereco->text, kEndereco);
    EXPECT_EQ(FontDescription(endereco->font), QStringLiteral("Liberation Serif 10pt"));
    // The address follows the name's single bold line with a gap of 2.
    EXPECT_NEAR(endereco->rect.top(), kMargem + linha("Times New Roman", 16, fsBold) + 2, 0.5);
    // Centred text narrower than its column starts to the right of the column's left edge;
    // left-aligned text would start on it.
    EXPECT_GT(endereco->rect.left(), kMargem + 135);

    // Date and time on the header's last line, at the left.
    const PageItem* data = page.FindItem(QStringLiteral("QRSysData1"));
    ASSERT_NE(data, nullptr);
    // The value depends on when the test runs, so its shape is checked: date, one space, time with
    // seconds.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(data->text).hasMatch())
        << data->text.toStdString();
    EXPECT_EQ(FontDescription(data->font), QStringLiteral("Liberation Sans 8pt"));
    EXPECT_NEAR(data->rect.left(), kMargem, 0.5);
    // The header is 100 high, so an item on its last line ends 100 below the margin.
    EXPECT_NEAR(data->rect.bottom(), kMargem + 100, 0.5);

    // The footer: contact line at its top, page number on its last line at
    // the right.
    const PageItem* contato = page.FindItem(QStringLiteral("QRLbContato_Empresa"));
    ASSERT_NE(contato, nullptr);
    EXPECT_EQ(contato->text, kContato);
    EXPECT_EQ(FontDescription(contato->font), QStringLiteral("Liberation Serif 8pt"));
    EXPECT_NEAR(contato->rect.top(), rodape, 0.5);
    EXPECT_NEAR(contato->rect.center().x(), kMargem + kLargura / 2, 0.5);

    const PageItem* pagina = page.FindItem(QStringLiteral("QRSysDataNro_Pagina"));
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->text, QStringLiteral("Página 1"));
    EXPECT_NEAR(pagina->rect.right(), kMargem + kLargura, 0.5);
    // Top of the footer plus its height, which is the bottom margin.
    EXPECT_NEAR(pagina->rect.bottom(), rodape + 32, 0.5);

    EXPECT_EQ(page.FindItem(QStringLiteral("QRLbTitulo")), nullptr) << "the title is off in the shipped layouts";
}

TEST(Cabecalho, WhatTheLayoutChangesShowsOnThePage)
{
    // Each case changes the shipped data and then checks the resulting page. An ASSERT that fails
    // inside a check lambda leaves that lambda alone, so the remaining cases still run.
    const struct {
        const char* name;
        std::function<void(LayoutImpressao&, EmpresaCabecalho&)> change;
        std::function<void(const ReportPage&)> check;
    } cases[] = {
        {"logo on the right: the name goes left of it",
         [](LayoutImpressao& l, EmpresaCabecalho&) {
             l.Logo.Alinhamento = 2;
             // For a logo on the right this distance counts from the right edge of the band.
             l.Logo.Posicao_Horizontal = 10;
         },
         [](const ReportPage& p) {
             const PageItem* logo = p.FindItem(QStringLiteral("imgLogo"));
             ASSERT_NE(logo, nullptr);
             // 37.8 + 718 - 127 - 10 = 618.8.
             EXPECT_NEAR(logo->rect.left(), kMargem + kLargura - 127 - 10, 0.1);
             const PageItem* nome = p.FindItem(QStringLiteral("QRLbNome_Empresa"));
             ASSERT_NE(nome, nullptr);
             // The logo and its distance take 127 + 10 = 137 and the gap another 8, which leaves a
             // column 573 wide starting at the margin. Its centre is 37.8 + 286.5 = 324.3.
             EXPECT_NEAR(nome->rect.center().x(), kMargem + (kLargura - 137 - 8) / 2, 0.5);
         }},
        {"larger logo, company name in another font, size and colour",
         [](LayoutImpressao& l, EmpresaCabecalho&) {
             l.Logo.Largura = 200;
             l.Logo.Altura = 90;
             l.Empresa.Fonte_Nome = QStringLiteral("Arial");
             l.Empresa.Fonte_Tamanho = 12;
             l.Empresa.Fonte_Cor = QStringLiteral("FF0000");
             // One turns bold off and zero turns italic on, hence "12pt italic" in the check.
             l.Empresa.Fonte_Negrito = 1;
             l.Empresa.Fonte_Italico = 0;
             l.Empresa.Alinhamento = 0;
         },
         [](const ReportPage& p) {
             const PageItem* logo = p.FindItem(QStringLiteral("imgLogo"));
             ASSERT_NE(logo, nullptr);
             // The picture keeps its proportions inside the larger box.
             EXPECT_NEAR(logo->rect.height(), 90, 0.1);
             // The box of 200 x 90 is limited by its height: the factor is 90 / 166, which gives a
             // width of about 137.7.
             EXPECT_NEAR(logo->rect.width(), 90 * 254.0 / 166.0, 0.2);
             const PageItem* nome = p.FindItem(QStringLiteral("QRLbNome_Empresa"));
             ASSERT_NE(nome, nullptr);
             EXPECT_EQ(FontDescription(nome->font), QStringLiteral("Liberation Sans 12pt italic"));
             EXPECT_EQ(nome->color, QColor(255, 0, 0));
             // The column starts after the box, 200 + 8, and not after the narrower picture drawn
             // inside it.
             EXPECT_NEAR(nome->rect.left(), kMargem + 208, 0.5);
         }},
        {"a name wider than its column takes two lines",
         [](LayoutImpressao&, EmpresaCabecalho& e) {
             e.Nome = QStringLiteral("Clínica de Medicina e Segurança do Trabalho São José dos Campos Ltda");
         },
         [](const ReportPage& p) {
             // Each line of the wrapped name is an item of its own under the same name.
             EXPECT_EQ(p.ItemsOf(QStringLiteral("QRLbNome_Empresa")).size(), 2);
             const PageItem* endereco = p.FindItem(QStringLiteral("QRLbEndereco_Empresa"));
             ASSERT_NE(endereco, nullptr);
             // The address moves down by a whole second line, while the gap of 2 stays the same.
             EXPECT_NEAR(endereco->rect.top(), kMargem + 2 * linha("Times New Roman", 16, fsBold) + 2, 0.5);
         }},
        {"address and contact parts left out",
         [](LayoutImpressao& l, EmpresaCabecalho&) {
             // These flags do not share one meaning: 1 leaves out the district, postal code and
             // complement, but 0 leaves out the second phone and the site. Check the direction for
             // each flag before changing it.
             l.Exibe_Bairro = 1;
             l.Exibe_CEP = 1;
             l.Exibe_Complemento = 1;
             l.Exibe_Fone2 = 0;
             l.Exibe_Site = 0;
         },
         [](const ReportPage& p) {
             // The separators of the omitted parts must go too; the text ends at the state without
             // a trailing dash.
             EXPECT_EQ(textos(p, "QRLbEndereco_Empresa"), QStringList{QStringLiteral("R Das Flores, Nº 100 - São "
                                                                                     "Paulo/SP")});
             EXPECT_EQ(textos(p, "QRLbContato_Empresa"),
                       QStringList{QStringLiteral("Tel.: (11)3322-4455 - E-mail: contato@clinica.com.br")});
         }},
        {"title shown in its box", [](LayoutImpressao& l, EmpresaCabecalho&) { l.Titulo.Exibe = 0; },
         [](const ReportPage& p) {
             const PageItem* titulo = p.FindItem(QStringLiteral("QRLbTitulo"));
             ASSERT_NE(titulo, nullptr);
             EXPECT_EQ(titulo->text, QStringLiteral("Ficha Clínica"));
             EXPECT_EQ(FontDescription(titulo->font), QStringLiteral("Liberation Sans 12pt bold"));
             // The title is placed by its own vertical position, 84 from the top of the header,
             // and not by the lines above it.
             EXPECT_NEAR(titulo->rect.top(), kMargem + 84, 0.5);
             // It is centred on the full width of the band, not on the column beside the logo.
             EXPECT_NEAR(titulo->rect.center().x(), kMargem + kLargura / 2, 0.5);
         }},
        {"date alone in the footer, red page number in the header",
         [](LayoutImpressao& l, EmpresaCabecalho&) {
             l.Data.Posicao = 1;
             // One prints the date without the time.
             l.Data.Formato = 1;
             l.NroPagina.Posicao = 0;
             l.NroPagina.Fonte_Cor = QStringLiteral("FF0000");
             l.NroPagina.Descricao = QStringLiteral("Pág. ");
         },
         [](const ReportPage& p) {
             const PageItem* data = p.FindItem(QStringLiteral("QRSysData1"));
             ASSERT_NE(data, nullptr);
             EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(data->text).hasMatch());
             // With the date moved to the footer, its last line ends at the bottom margin.
             EXPECT_NEAR(data->rect.bottom(), p.size.height() - kMargem, 0.5);
             const PageItem* pagina = p.FindItem(QStringLiteral("QRSysDataNro_Pagina"));
             ASSERT_NE(pagina, nullptr);
             EXPECT_EQ(pagina->text, QStringLiteral("Pág. 1"));
             EXPECT_EQ(pagina->color, QColor(255, 0, 0));
             EXPECT_NEAR(pagina->rect.bottom(), kMargem + 100, 0.5);
         }},
        {"company without a logo: the name takes the whole width",
         [](LayoutImpressao&, EmpresaCabecalho& e) { e.Logo = QImage(); },
         [](const ReportPage& p) {
             EXPECT_EQ(p.FindItem(QStringLiteral("imgLogo")), nullptr);
             const PageItem* nome = p.FindItem(QStringLiteral("QRLbNome_Empresa"));
             ASSERT_NE(nome, nullptr);
             // With no picture no room is reserved for it, even though the layout still has the
             // logo on: the centre is 37.8 + 359 = 396.8.
             EXPECT_NEAR(nome->rect.center().x(), kMargem + kLargura / 2, 0.5);
         }},
        {"header off: only the footer prints", [](LayoutImpressao& l, EmpresaCabecalho&) { l.Exibe_Cabecalho = 1; },
         [](const ReportPage& p) {
             // Each header item is looked up by name, and the name is added to the failure
             // message.
             for (const char* n : {"imgLogo", "QRLbNome_Empresa", "QRLbEndereco_Empresa", "QRSysData1"})
                 EXPECT_EQ(p.FindItem(QLatin1String(n)), nullptr) << n;
             EXPECT_EQ(textos(p, "QRLbContato_Empresa"), QStringList{kContato});
             EXPECT_EQ(textos(p, "QRSysDataNro_Pagina"), QStringList{QStringLiteral("Página 1")});
         }},
        {"name and contact off",
         [](LayoutImpressao& l, EmpresaCabecalho&) {
             l.Empresa.Exibe = 1;
             l.Contato.Exibe = 1;
         },
         [](const ReportPage& p) {
             EXPECT_EQ(p.FindItem(QStringLiteral("QRLbNome_Empresa")), nullptr);
             EXPECT_EQ(p.FindItem(QStringLiteral("QRLbContato_Empresa")), nullptr);
             const PageItem* endereco = p.FindItem(QStringLiteral("QRLbEndereco_Empresa"));
             ASSERT_NE(endereco, nullptr);
             // With the name hidden the address takes its place at the top, without the gap of 2
             // that otherwise separates them.
             EXPECT_NEAR(endereco->rect.top(), kMargem, 0.5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Layout, company and report are built anew for each case, so one case's change cannot
        // reach the next.
        LayoutImpressao l = layout();
        EmpresaCabecalho e = empresa();
        c.change(l, e);
        Report r;
        c.check(desenha(l, e, r));
    }
}

// A report that already has a page header keeps that band. The band grows by the letterhead's
// height and its existing labels are pushed down by the same amount.
TEST(Cabecalho, TheReportsOwnHeaderMovesBelowTheLetterhead)
{
    Report r;
    Band* header = r.AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 20);
    auto* own = header->Add<ReportLabel>(QStringLiteral("QRLbFicha"), 0, 0, 300, 18);
    own->SetCaption(QStringLiteral("FICHA CLÍNICA"));
    const ReportPage page = desenha(layout(), empresa(), r);
    // Its own 20 plus the letterhead's 100.
    EXPECT_DOUBLE_EQ(header->Height(), 120);
    const PageItem* ficha = page.FindItem(QStringLiteral("QRLbFicha"));
    ASSERT_NE(ficha, nullptr);
    // The label stood at 0 in the band, so it now prints 100 below the margin.
    EXPECT_NEAR(ficha->rect.top(), kMargem + 100, 0.5);
    // This report had no footer band; the call creates one with the layout's height.
    EXPECT_EQ(r.PageFooterBand()->Height(), 32);
}

TEST(Cabecalho, WithoutTheLayoutNothingIsAdded)
{
    Report r;
    // Left as constructed, which stands for a layout that was not found.
    LayoutImpressao l;
    EXPECT_FALSE(pDesenhaCabecalhoRodape(r, l, empresa(), QStringLiteral("Ficha")));
    // The refusal must come before any band is created, or the report would print with empty
    // space.
    EXPECT_EQ(r.PageHeaderBand(), nullptr);
    EXPECT_EQ(r.PageFooterBand(), nullptr);

    // A dataset that was never opened and has no fields; reading it must report a missing layout.
    ClientDataSet vazio;
    EXPECT_FALSE(fLeLayoutImpressao(&vazio).Existe);
}

// The clinical forms' letterhead: only the company name takes the layout's
// font; it takes one line 27 high at top 15 or two lines 49 high; address
// and contact keep the forms' grey Times; no title, date or page number.
TEST(Cabecalho, ClinicalFormLetterheadTakesOnlyTheNamesFontAndItsTwoHeights)
{
    // top is where the name starts below the margin and altura the height reserved for it. The
    // address follows directly: at 15 + 27 = 42 for one line, at 0 + 49 = 49 for two.
    struct Caso {
        const char* nome;
        QString empresa;
        double top;
        double altura;
    } casos[] = {
        {"short name: one line", QStringLiteral("Clínica São José Ltda"), 15, 27},
        {"long name: two lines",
         QStringLiteral("Clínica de Medicina e Segurança do Trabalho São José dos Campos e Região Ltda"), 0, 49},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LayoutImpressao l = layout();
        l.Empresa.Fonte_Italico = 0; // bold and italic in the layout
        EmpresaCabecalho e = empresa();
        e.Nome = c.empresa;
        Report r;
        // Both bands exist before the call here, as in a form that has its own header and footer.
        Band* header = r.AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 20);
        header->Add<ReportLabel>(QStringLiteral("QRLbFicha"), 0, 0, 300, 18)->SetCaption(QStringLiteral("FICHA"));
        r.AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 20);
        ASSERT_TRUE(pDesenhaCabecalhoRodape(r, l, e, QStringLiteral("Título"), EstiloCabecalho::Ficha));
        ASSERT_EQ(r.Prepare(), 1);
        const ReportPage page = r.Pages().value(0);

        const PageItem* logo = page.FindItem(QStringLiteral("imgLogo"));
        ASSERT_NE(logo, nullptr);
        EXPECT_NEAR(logo->rect.left(), kMargem, 0.5);
        EXPECT_NEAR(logo->rect.top(), kMargem, 0.5);
        const QList<const PageItem*> nome = page.ItemsOf(QStringLiteral("QRLbNome_Empresa"));
        ASSERT_FALSE(nome.isEmpty());
        // The height of 49 marks the two-line case.
        EXPECT_EQ(nome.size(), c.altura == 49 ? 2 : 1);
        EXPECT_NEAR(nome.first()->rect.top(), kMargem + c.top, 0.5);
        EXPECT_EQ(FontDescription(nome.first()->font), QStringLiteral("Liberation Serif 16pt bold italic"));
        const PageItem* endereco = page.FindItem(QStringLiteral("QRLbEndereco_Empresa"));
        ASSERT_NE(endereco, nullptr);
        EXPECT_EQ(endereco->text, kEndereco);
        // Placed by the fixed heights, not by measured line heights as in the default style.
        EXPECT_NEAR(endereco->rect.top(), kMargem + c.top + c.altura, 0.5);
        EXPECT_EQ(FontDescription(endereco->font), QStringLiteral("Liberation Serif 10pt"));
        EXPECT_EQ(endereco->color, QColor(0x6F, 0x6F, 0x6F));
        const PageItem* contato = page.FindItem(QStringLiteral("QRLbContato_Empresa"));
        ASSERT_NE(contato, nullptr);
        EXPECT_EQ(contato->text, kContato);
        EXPECT_EQ(FontDescription(contato->font), QStringLiteral("Liberation Serif 8pt"));
        // The layout has the date and page number switched on, so their absence comes from the
        // Ficha style.
        for (const char* ausente : {"QRLbTitulo", "QRSysData1", "QRSysDataNro_Pagina"})
            EXPECT_EQ(page.FindItem(QLatin1String(ausente)), nullptr) << ausente;
        const PageItem* ficha = page.FindItem(QStringLiteral("QRLbFicha"));
        ASSERT_NE(ficha, nullptr);
        // The logo is 83 high, so the form's label must start no higher than the logo's lower
        // edge.
        EXPECT_GE(ficha->rect.top(), kMargem + 83) << "the form's own header goes below the letterhead";
    }
}

// FichaEstilizada keeps the fixed heights of the name but takes font, colour and alignment of the
// address and contact from the layout. Both items are replaced with values unlike the shipped
// ones, so a style that ignored them would fail.
TEST(Cabecalho, StyledClinicalLetterheadGivesTheAddressAndContactTheirItemsStyle)
{
    LayoutImpressao l = layout();
    l.Endereco = item(4, 2, "Arial", 9, "0000FF", true); // right, blue, bold
    // Zero switches the style on, as for bold; the same holds for the underline below.
    l.Endereco.Fonte_Italico = 0;
    l.Contato = item(5, 0, "Courier New", 7, "FF0000", false); // left, red
    l.Contato.Fonte_Sublinhado = 0;
    Report r;
    r.AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 20);
    r.AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 20);
    ASSERT_TRUE(pDesenhaCabecalhoRodape(r, l, empresa(), {}, EstiloCabecalho::FichaEstilizada));
    ASSERT_EQ(r.Prepare(), 1);
    const ReportPage page = r.Pages().value(0);
    const PageItem* nome = page.FindItem(QStringLiteral("QRLbNome_Empresa"));
    const PageItem* endereco = page.FindItem(QStringLiteral("QRLbEndereco_Empresa"));
    const PageItem* contato = page.FindItem(QStringLiteral("QRLbContato_Empresa"));
    // All three are checked before the first use, since the lines below dereference them.
    ASSERT_TRUE(nome && endereco && contato);
    EXPECT_NEAR(nome->rect.top(), kMargem + 15, 0.5) << "the name's heights as the clinical forms'";
    EXPECT_EQ(endereco->text, kEndereco);
    EXPECT_EQ(FontDescription(endereco->font), QStringLiteral("Liberation Sans 9pt bold italic"));
    EXPECT_EQ(endereco->color, QColor(0, 0, 0xFF));
    // Alignment is read from the label in the band, which the drawing call added under the same
    // name as the page item.
    const auto* banda = r.PageHeaderBand()->findChild<ReportLabel*>(QStringLiteral("QRLbEndereco_Empresa"));
    ASSERT_NE(banda, nullptr);
    // The mask drops the vertical flags, so the comparison does not depend on them.
    EXPECT_EQ(banda->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(contato->text, kContato);
    // Compares the end of the description and leaves open which family stands in for Courier New.
    EXPECT_TRUE(FontDescription(contato->font).endsWith(QStringLiteral("7pt underline")))
        << FontDescription(contato->font).toStdString();
    EXPECT_EQ(contato->color, QColor(0xFF, 0, 0));
    const auto* rodape = r.PageFooterBand()->findChild<ReportLabel*>(QStringLiteral("QRLbContato_Empresa"));
    ASSERT_NE(rodape, nullptr);
    EXPECT_EQ(rodape->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}
