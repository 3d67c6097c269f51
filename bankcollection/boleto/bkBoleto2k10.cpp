/*
 * Lays out the bank slip as one detail band, with the payer's receipt above and the compensation
 * part below, and draws its barcode. The constructor creates the controls once, with the fields
 * empty. In each pass QuickRepNeedData has PrepararBoleto fill them and then hands out a single
 * record. PrepararBoleto finds the controls by name through Campo, so the names are a contract
 * with the code that supplies the texts: after a renaming here, the field stays blank without an
 * error.
 */
#include "bkBoleto2k10.h"

#include "bkBoleto.h"

#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportShape.h"
#include "platform/report/TextMeasure.h"

namespace vemo::cobranca {

// Stretches the pattern in Padrao over the full width of the box. Elements alternate between bar
// and space, and '1' marks a wide one, three times the narrow.
void TbkBarras::Print(PrintContext& ctx, const QRectF& box)
{
    // This also catches a form that was never filled, and it keeps the division below from meeting
    // zero units.
    if (Padrao.isEmpty() || Padrao == QLatin1String("Erro")) {
        ctx.AddText(QRectF(box.left(), box.top(), box.width(), TextMetrics::LineHeight(Font())),
                    QStringLiteral("Erro"), Font());
        return;
    }
    int unidades = 0;
    for (QChar c : Padrao)
        unidades += c == QLatin1Char('1') ? 3 : 1;
    // The width of a narrow element, kept as a fraction so that rounding does not add up along the
    // code. The form's box of 102.9 mm and a code of 405 units give about 0.254 mm.
    const double modulo = box.width() / unidades;
    double x = box.left();
    for (int i = 0; i < Padrao.size(); ++i) {
        const double largura = (Padrao.at(i) == QLatin1Char('1') ? 3 : 1) * modulo;
        // The bar is filled without an outline, since a pen would widen it and eat into the spaces
        // beside it.
        if (i % 2 == 0)
            ctx.AddRect(QRectF(x, box.top(), largura, box.height()), 0, Qt::black, Qt::black, Qt::NoPen);
        x += largura;
    }
}

namespace {

// Builders of the form's controls; positions and sizes in millimetres
// inside the band.
struct Desenho {
    // Borrowed from the form. The controls are created through the band's Add, and this struct is
    // needed only while the constructor runs.
    Band* band;

    ReportLabel* rotulo(const QString& nome, const QString& texto, double x, double y, double w, double h,
                        const QFont& fonte, Qt::Alignment alinha = Qt::AlignLeft)
    {
        auto* l = band->Add<ReportLabel>(nome, FromMm(x), FromMm(y), FromMm(w), FromMm(h));
        l->SetCaption(texto);
        l->SetFont(fonte);
        l->SetAlignment(alinha);
        return l;
    }
    // A label with no caption yet. Its name is the key by which PrepararBoleto later finds it, so
    // it must be unique in the band.
    ReportLabel* campo(const QString& nome, double x, double y, double w, double h, const QFont& fonte,
                       Qt::Alignment alinha = Qt::AlignLeft)
    {
        return rotulo(nome, QString(), x, y, w, h, fonte, alinha);
    }
    ReportMemo* memo(const QString& nome, double x, double y, double w, double h, const QFont& fonte)
    {
        auto* m = band->Add<ReportMemo>(nome, FromMm(x), FromMm(y), FromMm(w), FromMm(h));
        m->SetFont(fonte);
        // Wrapping lets a long line of the message, items or instructions continue below instead
        // of running out of its box.
        m->SetWordWrap(true);
        return m;
    }
    // Draws a rule centred on y: half the thickness goes above and half below. A 2 pt rule at 49.7
    // mm covers about 49.35 to 50.05 mm, so changing pt does not shift the grid.
    void linhaH(double y, double x1, double x2, double pt = 1)
    {
        auto* s = band->Add<ReportShape>(QString(), FromMm(x1), FromMm(y) - FromPt(pt) / 2, FromMm(x2 - x1), FromPt(pt));
        s->SetShape(ShapeType::HorLine);
        s->SetPenWidth(FromPt(pt));
    }
    // The same centring as linhaH, applied to x.
    void linhaV(double x, double y1, double y2, double pt = 1)
    {
        auto* s = band->Add<ReportShape>(QString(), FromMm(x) - FromPt(pt) / 2, FromMm(y1), FromPt(pt), FromMm(y2 - y1));
        s->SetShape(ShapeType::VertLine);
        s->SetPenWidth(FromPt(pt));
    }
    // Here x and y are the top left corner of the shape, not the centre of its border as in linhaH
    // and linhaV.
    void caixa(double x, double y, double w, double h, double pt)
    {
        auto* s = band->Add<ReportShape>(QString(), FromMm(x), FromMm(y), FromMm(w), FromMm(h));
        s->SetShape(ShapeType::Rectangle);
        s->SetPenWidth(FromPt(pt));
    }
};

} // namespace

TBoleto::TBoleto(QObject* parent) : Report(parent)
{
    setObjectName(QStringLiteral("TBoleto"));
    // The margins of 10 mm above and 4 mm below, with the band's 283 mm, add up to the 297 mm of
    // an A4 page. A larger margin there needs a shorter band.
    SetMargins(FromMm(8), FromMm(10), FromMm(10), FromMm(4));
    SetFont(ReportFontPx(QStringLiteral("Arial"), 13, fsItalic));
    SetPrintIfEmpty(true);
    PreviewOptions().maximized = true;
    PreviewOptions().zoom = 100;
    // The form's band is 285.2 mm high, 2.2 mm more than the page keeps
    // between the margins; nothing is drawn below 284.2 mm, so the band
    // takes the free height and the page holds it.
    bandDetalhe = AddBand(BandType::Detail, QStringLiteral("bandDetalhe"), FromMm(283.0));
    bandDetalhe->SetForceNewPage(true);
    // The form has no data source of its own: this hook answers whether there is another record,
    // and fills the controls at the same time.
    OnNeedData = [this](Report&, bool& moreData) { QuickRepNeedData(moreData); };
    // Starts every pass with the slip not yet handed out. Without this, a second pass over the
    // same form, such as printing after the preview, would find no record.
    BeforePrint = [this](Report&, bool&) { m_entregue = false; };

    const QString arial = QStringLiteral("Arial");
    const QString tahoma = QStringLiteral("Tahoma");
    // The font names give the face (a for Arial, t for Tahoma), the size in pixels and b for bold.
    const QFont a8b = ReportFontPx(arial, 8, fsBold);
    const QFont a8 = ReportFontPx(arial, 8);
    const QFont a9 = ReportFontPx(arial, 9);
    const QFont a9b = ReportFontPx(arial, 9, fsBold);
    const QFont a11 = ReportFontPx(arial, 11);
    const QFont a11b = ReportFontPx(arial, 11, fsBold);
    const QFont a12b = ReportFontPx(arial, 12, fsBold);
    const QFont t9b = ReportFontPx(tahoma, 9, fsBold);
    const QFont t11b = ReportFontPx(tahoma, 11, fsBold);
    const QFont t13b = ReportFontPx(tahoma, 13, fsBold);
    const Qt::Alignment dir = Qt::AlignRight;
    const Qt::Alignment centro = Qt::AlignHCenter;
    Desenho d{bandDetalhe};

    // --- Receipt -------------------------------------------------------------------------
    {
        auto* moldura = bandDetalhe->Add<ReportShape>(QStringLiteral("shpMolduraRecibo"), FromMm(0.5), FromMm(0.3),
                                                      FromMm(188.6), FromMm(25.7));
        moldura->SetShape(ShapeType::TopAndBottom);
        moldura->SetPenWidth(FromPt(2));
    }
    auto* logo = bandDetalhe->Add<ReportImage>(QStringLiteral("imgLogo"), FromMm(1.3), FromMm(2.1), FromMm(33.6),
                                               FromMm(22.0));
    logo->SetStretch(true);
    // The place, width and alignment of these three fields and of lblFichaCaixa are set again by
    // arrumaCabecalho at each filling, so a change made only here is lost when the slip is filled.
    d.campo(QStringLiteral("txtNomeCedente2"), 40.2, 0.3, 146.8, 13.0, ReportFontPx(tahoma, 20, fsBold), dir);
    d.campo(QStringLiteral("txtCpfCnpjCedente"), 40.2, 13.2, 146.8, 4.0, a11, dir);
    d.campo(QStringLiteral("txtEnderecoCedente"), 40.2, 16.9, 146.8, 4.0, a11, dir);
    d.rotulo(QStringLiteral("lblFichaCaixa"), QStringLiteral("Recibo do Pagador"), 59.5, 20.6, 127.3, 5.3,
             ReportFontPx(tahoma, 16, fsBold), dir);

    // The payer's grid has three rows of about 7.9 mm, split at 136.5 mm. In each cell the caption
    // sits just under the rule and the value about 3.4 mm below the caption.
    d.linhaH(33.9, 0.5, 189.1);
    d.linhaH(41.8, 0.5, 189.1);
    d.linhaV(136.5, 25.9, 49.7);
    d.linhaH(49.7, 0.5, 189.1, 2);
    // These captions carry names, so a text supplied under one of them would replace the wording
    // given here.
    d.rotulo(QStringLiteral("lblPagador"), QStringLiteral("Pagador"), 2.1, 26.5, 40, 3.2, a9b);
    d.rotulo(QStringLiteral("lblCpfCnpj"), QStringLiteral("CPF/CNPJ"), 137.6, 26.5, 40, 3.2, a9b);
    d.rotulo(QStringLiteral("lblEndereco"), QStringLiteral("Endereço"), 2.1, 34.4, 40, 3.2, a9b);
    d.rotulo(QStringLiteral("lblBairro"), QStringLiteral("Bairro"), 137.6, 34.4, 40, 3.2, a9b);
    d.rotulo(QStringLiteral("lblMunicipio"), QStringLiteral("Município"), 2.1, 42.1, 40, 3.2, a9b);
    d.rotulo(QStringLiteral("lblUF"), QStringLiteral("UF"), 137.6, 42.1, 10, 3.2, a9b);
    d.rotulo(QStringLiteral("lblCEP"), QStringLiteral("CEP"), 150.3, 42.1, 20, 3.2, a9b);
    d.campo(QStringLiteral("txtNomeSacado3"), 4.2, 29.9, 130.7, 3.8, a11);
    d.campo(QStringLiteral("txtDocumento3"), 139.7, 29.9, 45.0, 3.8, a11);
    d.campo(QStringLiteral("txtEnderecoSacado3"), 4.2, 37.8, 130.7, 3.8, a11);
    d.campo(QStringLiteral("txtBairro3"), 139.7, 37.8, 45.0, 3.8, a11);
    d.campo(QStringLiteral("txtMunicipio3"), 4.2, 45.5, 130.7, 3.8, a11);
    d.campo(QStringLiteral("txtUF3"), 139.7, 45.5, 8.7, 3.8, a11);
    d.campo(QStringLiteral("txtCEP3"), 152.4, 45.5, 32.3, 3.8, a11);

    // Three equal boxes, 66.7 mm apart and 55.6 mm wide, which leaves 11.1 mm between them; the
    // last one ends at 189.5 mm.
    const struct {
        double x;
        const char* rotulo;
        const char* campo;
    } caixas3[] = {{0.5, "Vencimento", "txtDataVencimento2"},
                   {67.2, "Nosso Número", "txtNossoNumero2"},
                   {133.9, "Valor Cobrado", "txtValorCobrado2"}};
    for (const auto& c : caixas3) {
        d.caixa(c.x, 52.1, 55.6, 18.0, 2);
        // The captions hold accented letters and are read as UTF-8. The control names are plain
        // ASCII, so Latin-1 is enough for them.
        d.rotulo(QString(), QString::fromUtf8(c.rotulo), c.x + 1.5, 53.0, 52.0, 5.0, t13b);
        d.campo(QString::fromLatin1(c.campo), c.x + 1.5, 63.5, 52.0, 5.0, t13b, dir);
    }
    // The currency sign stands at the left of the third box, on the row of its value. The value is
    // aligned right, which keeps the two apart unless the amount is very long.
    d.rotulo(QString(), QStringLiteral("R$"), 135.4, 64.5, 6.0, 3.2, t9b);

    d.caixa(0.8, 72.0, 46.3, 78.8, 1);
    d.caixa(48.7, 72.0, 140.8, 78.8, 1);
    d.rotulo(QString(), QStringLiteral("Mensagens:"), 2.1, 72.8, 43.7, 3.5, a9b);
    d.rotulo(QString(), QStringLiteral("Resumo do(s) Serviço(s) Prestado(s):"), 50.3, 72.8, 138.1, 3.5, a9b, centro);
    // Both memos end at 150.3 mm, half a millimetre above the bottom of their boxes (72.0 + 78.8 =
    // 150.8). A change to a box's height needs the same change in its memo.
    d.memo(QStringLiteral("txtMensagem"), 2.1, 76.7, 43.7, 73.6, a9);
    d.memo(QStringLiteral("txtItens"), 50.3, 76.7, 138.1, 73.6, a9);

    // The boxes under the messages. reais marks the ones that hold an amount and get the "R$"
    // sign; the document number goes without it.
    const struct {
        double x;
        const char* rotulo;
        const char* campo;
        bool reais;
    } caixas4[] = {{0.8, "Número do Documento", "txtNumeroDocumento2", false},
                   {48.9, "Valor do Documento", "txtValorDocumento2", true},
                   {96.8, "(-) Desconto/Abatimento", "txtValorDescontoAbatimento2", true},
                   {145.0, "(=) Valor Cobrado", "txtValorCobrado", true}};
    for (const auto& c : caixas4) {
        d.caixa(c.x, 152.4, 44.5, 13.2, 1);
        d.rotulo(QString(), QString::fromUtf8(c.rotulo), c.x + 1.0, 153.2, 42.5, 4.0, t11b);
        // txtValorCobrado in this row and txtValorCobrado2 in the row of boxes above are separate
        // controls, each filled by its own name.
        d.campo(QString::fromLatin1(c.campo), c.x + 1.0, 160.0, 42.5, 4.0, a11, dir);
        if (c.reais)
            d.rotulo(QString(), QStringLiteral("R$"), c.x + 1.0, 160.4, 6.0, 3.2, t9b);
    }
    d.rotulo(QString(), QStringLiteral("Autenticação mecânica"), 136.5, 165.9, 50.0, 3.0, a8b);
    d.rotulo(QString(), QStringLiteral("Data de Emissão:"), 2.1, 167.0, 29.0, 4.0, a11b);
    d.campo(QStringLiteral("txtDataDocumento2"), 31.2, 167.0, 30.0, 4.0, a11);

    {
        // The shape is 2 units high and starts 1 unit above, which centres the line on 174.1 mm.
        // It ends at 165.5 mm, short of the words "Corte na linha" that start at 167.0 mm.
        auto* corte = bandDetalhe->Add<ReportShape>(QStringLiteral("shpCorte"), FromMm(0.5), FromMm(174.1) - 1,
                                                    FromMm(165.0), 2);
        corte->SetShape(ShapeType::HorLine);
        corte->SetPenStyle(Qt::DashDotLine);
        auto* pontos = bandDetalhe->Add<ReportShape>(QStringLiteral("shpPontilhado"), FromMm(0.5), FromMm(177.8) - 1,
                                                     FromMm(188.6), 2);
        pontos->SetShape(ShapeType::HorLine);
        pontos->SetPenStyle(Qt::DotLine);
    }
    d.rotulo(QString(), QStringLiteral("Corte na linha"), 167.0, 172.6, 22.0, 3.0, a8, dir);

    // --- Compensation part -----------------------------------------------------------------
    auto* logoBanco = bandDetalhe->Add<ReportImage>(QStringLiteral("imgLogoBanco3"), FromMm(0.5), FromMm(178.3),
                                                    FromMm(32.8), FromMm(7.9));
    // Bank logos come in different sizes, and stretching fits each one to this box.
    // ImagemFichaCompensacao cuts the page at a fixed pixel row, so moving this part up or down
    // changes what that picture shows.
    logoBanco->SetStretch(true);
    d.campo(QStringLiteral("txtNomeBanco3"), 1.1, 180.4, 28.3, 4.0, a11b, centro);
    d.campo(QStringLiteral("txtCodigoBanco3"), 33.9, 178.3, 22.2, 7.9, ReportFontPx(arial, 24, fsBold), centro);
    // The two thick rules enclose the bank's code, whose field runs from 33.9 to 56.1 mm.
    d.linhaV(33.6, 178.3, 186.5, 2);
    d.linhaV(56.4, 178.3, 186.5, 2);
    d.campo(QStringLiteral("txtLinhaDigitavel3"), 59.3, 180.4, 127.3, 5.0, ReportFontPx(arial, 16), centro);

    for (double y : {186.5, 193.4, 200.0, 206.6, 213.3, 219.6})
        d.linhaH(y, 0.5, 189.1);
    // Separates the wide left side from the right column of due date, amounts and payer's number,
    // down to the closing rule at 267.0 mm.
    d.linhaV(134.7, 186.5, 267.0);

    // A small caption of the compensation part. It has no name, since nothing looks it up, and its
    // height and font are fixed so that the rows look alike.
    const auto legenda = [&](const char* texto, double x, double y, double w) {
        d.rotulo(QString(), QString::fromUtf8(texto), x, y, w, 2.8, a8);
    };
    // Row 1.
    legenda("Local de Pagamento", 0.8, 186.8, 130);
    d.campo(QStringLiteral("txtLocalPagamento3"), 2.1, 189.4, 131.0, 3.8, a11);
    legenda("Vencimento", 136.5, 186.8, 50);
    d.campo(QStringLiteral("txtDataVencimento3"), 136.5, 189.4, 50.3, 3.8, a12b, dir);
    // Row 2.
    legenda("Beneficiário", 0.8, 193.7, 130);
    d.campo(QStringLiteral("txtNomeCedente3"), 2.1, 196.2, 131.0, 3.8, a11);
    legenda("Agência/Código Beneficiário", 136.5, 193.7, 50);
    d.campo(QStringLiteral("txtAgenciaCodigoCedente3"), 136.5, 196.2, 50.3, 3.8, a11, dir);
    // Row 3.
    legenda("Endereço do Beneficiário", 0.8, 200.3, 130);
    d.campo(QStringLiteral("txtEnderecoCedente3"), 2.1, 202.8, 186.0, 3.8, a11);
    // Row 4.
    for (double x : {33.1, 60.3, 80.2, 99.2})
        d.linhaV(x, 206.6, 213.3);
    // In this row and the next, each caption starts 0.3 mm below its rule, and each field after
    // the first begins about half a millimetre to the right of its column line. Moving a line
    // means moving the caption and the field with it.
    legenda("Data do Documento", 0.8, 206.9, 32);
    d.campo(QStringLiteral("txtDataDocumento3"), 0.8, 209.4, 32.0, 3.8, a11, centro);
    legenda("Número do Documento", 33.6, 206.9, 26);
    d.campo(QStringLiteral("txtNumeroDocumento3"), 33.6, 209.4, 26.4, 3.8, a11, centro);
    d.rotulo(QStringLiteral("lblEspecieDocumento3"), QStringLiteral("PD"), 60.8, 206.9, 19.0, 2.8, a8);
    d.campo(QStringLiteral("txtEspecieDocumento3"), 60.8, 209.4, 19.0, 3.8, a11, centro);
    legenda("Aceite", 80.7, 206.9, 18);
    d.campo(QStringLiteral("txtAceite3"), 80.7, 209.4, 18.0, 3.8, a11, centro);
    legenda("Data do Processamento", 99.7, 206.9, 34);
    d.campo(QStringLiteral("txtDataProcessamento3"), 99.7, 209.4, 34.5, 3.8, a11, centro);
    legenda("Nosso Número", 136.5, 206.9, 50);
    d.campo(QStringLiteral("txtNossoNumero3"), 136.5, 209.4, 50.3, 3.8, a11, dir);
    // Row 5.
    for (double x : {33.1, 47.4, 60.3, 99.2})
        d.linhaV(x, 213.3, 219.6);
    // This row has its own column lines: 47.4 mm replaces the 80.2 mm of the row above, so the
    // fields of the two rows do not line up throughout.
    legenda("Uso do Banco", 0.8, 213.6, 32);
    d.campo(QStringLiteral("txtUsoBanco3"), 0.8, 215.8, 32.0, 3.8, a11, centro);
    legenda("Carteira", 33.6, 213.6, 13);
    d.campo(QStringLiteral("txtCarteira3"), 33.6, 215.8, 13.5, 3.8, a11, centro);
    legenda("Espécie", 47.9, 213.6, 12);
    d.campo(QStringLiteral("txtEspecieMoeda3"), 47.9, 215.8, 12.0, 3.8, a11, centro);
    legenda("Quantidade", 60.8, 213.6, 38);
    d.campo(QStringLiteral("txtQuantidadeMoeda3"), 60.8, 215.8, 38.0, 3.8, a11, centro);
    legenda("Valor", 99.7, 213.6, 34);
    d.campo(QStringLiteral("txtValorMoeda3"), 99.7, 215.8, 34.5, 3.8, a11, centro);
    legenda("(=) Valor do Documento", 136.5, 213.6, 50);
    d.campo(QStringLiteral("txtValorDocumento3"), 136.5, 215.8, 50.3, 3.8, a12b, dir);
    // Instructions and the right column.
    legenda("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)",
            0.5, 220.1, 134);
    // The memo ends at 250.3 mm, just above the payer's rule at 250.6 mm. There is no room to make
    // it taller without moving the payer's block.
    d.memo(QStringLiteral("txtInstrucoes3"), 2.1, 222.5, 132.8, 27.8, a9);
    // The amounts of the right column. y is the top of the caption, and the value goes 2.3 mm
    // lower.
    const struct {
        double y;
        const char* rotulo;
        const char* campo;
    } direita[] = {{219.9, "(-) Desconto/Abatimento", "txtValorDescontoAbatimento3"},
                   {226.0, "(-) Outras deduções", "txtValorDescontoAbatimentoB3"},
                   {232.3, "(+) Mora/Multa", "txtValorMoraMulta3"},
                   {238.7, "(+) Outros acréscimos", "txtValorMoraMultaB3"},
                   {245.0, "(=) Valor Cobrado", "txtValorCobrado3"}};
    for (const auto& c : direita) {
        legenda(c.rotulo, 136.5, c.y, 50);
        d.campo(QString::fromLatin1(c.campo), 136.5, c.y + 2.3, 50.3, 3.6, a11, dir);
    }
    // Each rule lies 0.3 mm above the next caption in the table above, so these numbers must
    // follow any change to its y values. The last row is closed by the payer's rule.
    for (double y : {225.7, 232.0, 238.4, 244.7})
        d.linhaH(y, 134.7, 189.1);
    // Payer.
    d.linhaH(250.6, 0.5, 189.1);
    legenda("Pagador", 0.8, 250.9, 30);
    d.campo(QStringLiteral("txtSacadoNome3"), 2.1, 252.9, 131.0, 3.8, a11);
    d.campo(QStringLiteral("txtSacadoRuaNumeroComplemento3"), 2.1, 256.9, 131.0, 3.8, a11);
    d.campo(QStringLiteral("txtSacadoCEPBairroCidadeEstado3"), 2.1, 260.9, 131.0, 3.8, a11);
    legenda("CPF/CNPJ do Pagador", 136.5, 250.9, 50);
    d.campo(QStringLiteral("txtSacadoCPFCGC3"), 139.7, 254.3, 47.9, 6.6, a11);
    legenda("Código de Baixa", 136.5, 259.6, 50);
    d.campo(QStringLiteral("txtCodigoBaixa3"), 139.7, 262.2, 47.9, 3.8, a11);
    legenda("Sacador/Avalista", 0.0, 264.1, 40);
    d.linhaH(267.0, 0.5, 189.1);
    d.rotulo(QString(), QStringLiteral("Autenticação mecânica - Ficha de Compensação"), 136.5, 267.2, 52.0, 2.8, a8);
    // The width of this box sets the width of the bars, as Print divides it by the units of the
    // pattern: a narrower box gives thinner bars that are harder to scan. PrepararBoleto finds the
    // control by this name and gives it the pattern.
    bandDetalhe->Add<TbkBarras>(QStringLiteral("imgCodigoBarras3"), FromMm(2.1), FromMm(271.2), FromMm(102.9),
                                FromMm(13.0));
}

// Searches the band's controls one by one and returns the first with that name, or null when there
// is none. Callers must allow for null; PrepararBoleto and its helpers do so by testing the result
// or its cast.
ReportControl* TBoleto::Campo(const QString& nome) const
{
    for (ReportControl* c : bandDetalhe->Controls()) {
        if (c->objectName() == nome)
            return c;
    }
    return nullptr;
}

// Answers the report's request for a record. In a pass the first call finds m_entregue false,
// fills the form and says yes; the second says no, which ends the pass after one slip.
void TBoleto::QuickRepNeedData(bool& moreData)
{
    moreData = !m_entregue;
    // A form without a title is not filled here but still gives its record, which is how GerarQRP
    // gets the page it filled beforehand. An exception from the filling leaves before m_entregue
    // is set, so the slip does not count as handed out.
    if (moreData && m_titulo)
        PrepararBoleto(*m_titulo, *this);
    m_entregue = true;
}

} // namespace vemo::cobranca

#include "moc_bkBoleto2k10.cpp"
