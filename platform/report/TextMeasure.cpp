/*
 * Measures text on a virtual 288 dpi device and divides the results by kLayoutScale, which gives
 * report pixels. Fonts pass through measureOf, which finds or builds the cached metrics that
 * Width, LineHeight, Ascent and BreakText share. BreakText turns text into lines with their
 * natural widths; AlignLines then sets x and wordSpacing from those widths, so it has to run
 * second.
 */
#include "TextMeasure.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>

#include <memory>

namespace vemo {

namespace {

// Exists to answer metric queries: fonts and font metrics built on it take their resolution from
// here. It has no paint engine, so nothing can be drawn on it.
class LayoutDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return kLayoutDpi;
        // The millimetre sizes below in device pixels, truncated: 210 / 25.4 * 288 gives 2381 and
        // 297 / 25.4 * 288 gives 3367.
        case PdmWidth: return int(210 / 25.4 * kLayoutDpi);
        case PdmHeight: return int(297 / 25.4 * kLayoutDpi);
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }
};

// Metrics of one font with the widths measured so far.
struct FontMeasure {
    explicit FontMeasure(const QFont& font)
        : metrics(LayoutFont(font), TextLayoutDevice()), lineHeight(metrics.height() / kLayoutScale),
          ascent(metrics.ascent() / kLayoutScale)
    {
    }

    double width(const QString& text)
    {
        if (text.isEmpty())
            return 0;
        auto it = widths.constFind(text);
        if (it != widths.constEnd())
            return it.value();
        // Bounds the memory of one font. The whole table is dropped rather than single entries,
        // and widths asked for later are simply measured again.
        if (widths.size() > 50000)
            widths.clear();
        const double w = metrics.horizontalAdvance(text) / kLayoutScale;
        widths.insert(text, w);
        return w;
    }

    // Must stay declared before lineHeight and ascent: members are initialised in declaration
    // order, and those two read it.
    QFontMetricsF metrics;
    double lineHeight;
    double ascent;
    QHash<QString, double> widths;
};

// The measured fonts. They go when the application object does, while the
// font system is still there.
struct MeasureCache {
    // Held by pointer so that a FontMeasure keeps its address when the hash grows; last and the
    // references measureOf returns depend on that.
    QHash<QString, std::shared_ptr<FontMeasure>> fonts;
    QFont lastFont;
    FontMeasure* last = nullptr;
};

MeasureCache*& cacheSlot()
{
    static MeasureCache* cache = nullptr;
    return cache;
}

MeasureCache& measureCache()
{
    MeasureCache*& cache = cacheSlot();
    if (!cache) {
        cache = new MeasureCache;
        // Registered together with the cache it deletes. The lambda captures nothing, as a post
        // routine is a plain function pointer, so it reaches the cache through cacheSlot. The
        // reset to null lets a later call build a new cache.
        qAddPostRoutine([] {
            delete cacheSlot();
            cacheSlot() = nullptr;
        });
    }
    return *cache;
}

FontMeasure& measureOf(const QFont& font)
{
    MeasureCache& cache = measureCache();
    // Shortcut for runs of calls with one font: no key string is built and no hash lookup is made.
    if (cache.last && font == cache.lastFont && font.wordSpacing() == cache.lastFont.wordSpacing())
        return *cache.last;
    // Keyed by QFont::key plus the spacing, which the key leaves out.
    const QString key = font.key() + QLatin1Char('|') + QString::number(font.wordSpacing());
    // For a new key operator[] inserts a null pointer, which the next step fills through the
    // reference.
    auto& slot = cache.fonts[key];
    if (!slot)
        slot = std::make_shared<FontMeasure>(font);
    cache.lastFont = font;
    cache.last = slot.get();
    return *slot;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int countBlanks(const QString& s)
{
    // Spaces only: a tab is a place to break in BreakText but gets no share of the spare width in
    // AlignLines.
    int n = 0;
    for (QChar c : s)
        n += c == QLatin1Char(' ');
    return n;
}

} // namespace

QPaintDevice* TextLayoutDevice()
{
    static LayoutDevice device;
    return &device;
}

QTextOption LayoutTextOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

QFont LayoutFont(const QFont& font)
{
    // Binding the font to the device resolves its point size at 288 dpi: 10 pt becomes 10 * 288 /
    // 72 = 40 device pixels.
    QFont f(font, TextLayoutDevice());
    // Advances as the font designs them, not fitted to a pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace TextMetrics {

double Width(const QFont& font, const QString& text)
{
    return measureOf(font).width(text);
}

double LineHeight(const QFont& font)
{
    return measureOf(font).lineHeight;
}

double Ascent(const QFont& font)
{
    return measureOf(font).ascent;
}

} // namespace TextMetrics

QList<TextLine> BreakText(const QString& text, const QFont& font, double width, bool wordWrap)
{
    FontMeasure& fm = measureOf(font);
    QString normalized = text;
    // CR LF goes first; replacing CR alone before it would turn one line break into two.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));

    QList<TextLine> lines;
    auto emitLine = [&](const QString& s, bool end) {
        TextLine line;
        line.text = s;
        // The finished line is measured as a whole. The running sum in lineWidth only decides
        // where to break.
        line.width = fm.width(s);
        line.paragraphEnd = end;
        lines << line;
    };

    for (const QString& para : paragraphs) {
        if (!wordWrap) {
            emitLine(para, true);
            continue;
        }
        QString line;
        double lineWidth = 0;
        bool firstLine = true;
        qsizetype pos = 0;
        const qsizetype n = para.size();
        while (pos < n) {
            // A run of blanks, then a word.
            const qsizetype blankStart = pos;
            while (pos < n && isBlank(para[pos]))
                ++pos;
            const QString blanks = para.mid(blankStart, pos - blankStart);
            const qsizetype wordStart = pos;
            while (pos < n && !isBlank(para[pos]))
                ++pos;
            const QString word = para.mid(wordStart, pos - wordStart);
            if (word.isEmpty())
                break; // trailing blanks
            const double wordWidth = fm.width(word);
            // The first word is taken without a width test, so a word wider than the box still
            // gets a line.
            if (line.isEmpty()) {
                // Blanks that open a paragraph are kept; those at a break go.
                line = firstLine ? blanks + word : word;
                lineWidth = firstLine ? fm.width(blanks) + wordWidth : wordWidth;
                continue;
            }
            const double candidate = lineWidth + fm.width(blanks) + wordWidth;
            // The small tolerance lets a line that exactly fills the box fit despite rounding. In
            // a box of 100, a line of 60 with blanks of 5 takes a word of 35 but not one of 40,
            // which starts the next line.
            if (candidate > width + 1e-6) {
                emitLine(line, false);
                firstLine = false;
                line = word;
                lineWidth = wordWidth;
            } else {
                line += blanks + word;
                lineWidth = candidate;
            }
        }
        // Runs for an empty paragraph too, so blank lines in the text keep their place.
        emitLine(line, true);
    }
    return lines;
}

void AlignLines(QList<TextLine>& lines, double width, Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    for (TextLine& line : lines) {
        line.wordSpacing = 0;
        if (h & Qt::AlignJustify) {
            line.x = 0;
            const int blanks = line.paragraphEnd ? 0 : countBlanks(line.text);
            // With a box of 300 and a line of 270 holding 6 blanks, each blank grows by 5.
            if (blanks > 0)
                line.wordSpacing = (width - line.width) / blanks;
        } else if (h & Qt::AlignRight) {
            // A line wider than the box gets a negative x and sticks out on the left.
            line.x = width - line.width;
        } else if (h & Qt::AlignHCenter) {
            line.x = (width - line.width) / 2;
        } else {
            line.x = 0;
        }
    }
}

} // namespace vemo
