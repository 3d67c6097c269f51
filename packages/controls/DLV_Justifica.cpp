/*
 * Breaks text into lines by measured word widths and prints them with extra space at each blank so
 * that full lines fill the box. Both controls ask justifica() on each call and hand over to their
 * base class when it is false. The memo supplies its lines through LayoutText and prints
 * PrintedLines(); the rich text fills m_lines in PrintHeight and draws them in Print, so
 * PrintHeight has to run first for the same content.
 */
#include "DLV_Justifica.h"

namespace vemo::dlv {

namespace {

bool separador(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Draws the lines from the top of the box for as long as a line's top is not
// below the box's bottom.
void imprimeLinhas(PrintContext& ctx, const QRectF& box, const QList<TextLine>& lines, const QFont& font,
                   const QColor& color)
{
    // One line height serves all lines, so the position depends only on the index. With a box from
    // 0 to 30 and a height of 15, the lines at 0, 15 and 30 print and the one at 45 stops the
    // loop; the 0.01 absorbs rounding.
    const double lineHeight = TextMetrics::LineHeight(font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double top = box.top() + i * lineHeight;
        if (top > box.bottom() + 0.01)
            break;
        const TextLine& line = lines[i];
        // Draws nothing, but the index still advances, so the empty line keeps its height.
        if (line.text.isEmpty())
            continue;
        // A spaced line takes the box's full width, because its natural width leaves out the added
        // spacing.
        const double width = line.wordSpacing != 0 ? box.width() : line.width;
        ctx.AddText(QRectF(box.left(), top, width, lineHeight), line.text, font, color, line.wordSpacing);
    }
}

} // namespace

QList<TextLine> Justifica_Texto(const QStringList& Lines, const QFont& font, double width)
{
    QString texto;
    // The break after the last entry also guarantees that the final paragraph is flushed in the
    // loop.
    for (const QString& l : Lines)
        texto += l + QStringLiteral("\r\n");

    QList<TextLine> result;
    const auto desenha = [&](const QString& linha, bool justificada) {
        TextLine line;
        line.text = linha;
        line.width = TextMetrics::Width(font, linha);
        const qsizetype brancos = linha.count(QLatin1Char(' '));
        // A single word has no blanks to spread over and keeps its natural width; the test also
        // avoids a division by zero. In a box of 200, a line of 170 with 6 blanks gets 5 for each,
        // and one of 203 gets -0.5.
        if (justificada && brancos > 0)
            line.wordSpacing = (width - line.width) / double(brancos);
        line.paragraphEnd = !justificada;
        result.append(line);
    };

    QString linha;
    qsizetype p = 0;
    const qsizetype fim = texto.size();
    while (p < fim) {
        while (p < fim && separador(texto.at(p)))
            ++p;
        const qsizetype inicio = p;
        while (p < fim && !separador(texto.at(p)))
            ++p;
        const QString palavra = texto.mid(inicio, p - inicio);

        // In a box of 200, a line of 120 takes a word of 79 (199), although the joining blank may
        // carry it past 200; the negative spacing then pulls it back.
        if (TextMetrics::Width(font, linha) + TextMetrics::Width(font, palavra) > width) {
            desenha(linha, true);
            linha = palavra;
        } else {
            linha = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
        }
        // The end test comes first because at(p) is not valid at the end of the text. Only the
        // character right after the word is looked at.
        if (p >= fim || texto.at(p) == QLatin1Char('\r') || texto.at(p) == QLatin1Char('\n')) {
            // The separators after the text's last paragraph leave one more,
            // empty, line; it prints nothing and is not kept.
            if (!(p >= fim && linha.isEmpty()))
                desenha(linha, false);
            linha.clear();
        }
    }
    return result;
}

// --- TQRDLV_Memo --------------------------------------------------------------------

TQRDLV_Memo::TQRDLV_Memo(Band* band) : ReportMemo(band)
{
    SetAutoStretch(true);
    // Just above kLarguraMinimaJustifica, so a new memo justifies.
    SetWidth(201);
    SetLines({
        QStringLiteral("Campo Memo Justificado propriedade alignment igual taAllJustify"),
        QStringLiteral("Width maior que 200 se o valor for menor Campo não aparecerá Justificado, pois necessita de "
                       "Espaço maior para Justificar"),
        QStringLiteral("AutoSize igual a False necessário para Justificar"),
        QStringLiteral("AutoStretch igual a True mostra todas as linhas necessárias"),
    });
}

bool TQRDLV_Memo::justifica() const
{
    return m_alin == taAllJustify && Width() >= kLarguraMinimaJustifica;
}

QList<TextLine> TQRDLV_Memo::LayoutText(const QString& text, const QFont& font, double width) const
{
    if (!justifica())
        return ReportMemo::LayoutText(text, font, width);
    // A '\r' left by the split is harmless, since Justifica_Texto treats it as a separator.
    return Justifica_Texto(text.split(QLatin1Char('\n')), font, width);
}

void TQRDLV_Memo::Print(PrintContext& ctx, const QRectF& box)
{
    if (!justifica()) {
        ReportMemo::Print(ctx, box);
        return;
    }
    imprimeLinhas(ctx, box, PrintedLines(), Font(), FontColor());
}

// --- TQRDLV_DBRich ------------------------------------------------------------------

TQRDLV_DBRich::TQRDLV_DBRich(Band* band) : ReportRichText(band) { }

// Same rule as the memo's, but m_alin starts as taRightJustify here, so this control justifies
// only after SetAlignment(taAllJustify).
bool TQRDLV_DBRich::justifica() const
{
    return m_alin == taAllJustify && Width() >= kLarguraMinimaJustifica;
}

double TQRDLV_DBRich::PrintHeight(PrintContext& ctx)
{
    if (!justifica())
        return ReportRichText::PrintHeight(ctx);
    // Laid out even when the height is fixed, because Print draws m_lines and would otherwise show
    // the lines of an earlier call.
    m_lines = Justifica_Texto(Lines(), Font(), Width());
    if (!AutoStretch())
        return Height();
    // Stretching only grows the control: at Height 40, five lines of 15 give 75, while two lines
    // leave 40.
    return std::max(Height(), m_lines.size() * TextMetrics::LineHeight(Font()));
}

void TQRDLV_DBRich::Print(PrintContext& ctx, const QRectF& box)
{
    if (!justifica()) {
        ReportRichText::Print(ctx, box);
        return;
    }
    imprimeLinhas(ctx, box, m_lines, Font(), FontColor());
}

} // namespace vemo::dlv

#include "moc_DLV_Justifica.cpp"
