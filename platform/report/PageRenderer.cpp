#include "PageRenderer.h"

#include "Printers.h"
#include "TextMeasure.h"
#include "Units.h"

#include "platform/data/Errors.h"

#include <QDataStream>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLayout>

namespace vemo {

namespace {

std::shared_ptr<QTextLayout> lineLayout(const PageItem& item)
{
    QFont font = item.font;
    if (item.wordSpacing != 0)
        font.setWordSpacing(item.wordSpacing * kLayoutScale);
    auto layout = std::make_shared<QTextLayout>(item.text, LayoutFont(font), TextLayoutDevice());
    layout->setTextOption(LayoutTextOption());
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

void drawText(QPainter& painter, const PageItem& item, const QTransform& base)
{
    painter.setPen(item.color);
    const QTransform toLayout = QTransform::fromScale(1 / kLayoutScale, 1 / kLayoutScale);
    if (item.rich.layout) {
        painter.setTransform(toLayout * QTransform::fromTranslate(item.rich.origin.x(), item.rich.origin.y()) * base);
        const QTextLine line = item.rich.layout->lineAt(item.rich.line);
        if (line.isValid())
            line.draw(&painter, QPointF(0, 0));
    } else {
        if (item.text.isEmpty())
            return;
        if (!item.cache)
            item.cache = lineLayout(item);
        painter.setTransform(toLayout * QTransform::fromTranslate(item.rect.x(), item.rect.y()) * base);
        item.cache->draw(&painter, QPointF(0, 0));
    }
    painter.setTransform(base);
}

QPen itemPen(const PageItem& item)
{
    if (item.penWidth <= 0 || item.penStyle == Qt::NoPen)
        return Qt::NoPen;
    QPen pen(item.color, item.penWidth, item.penStyle);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPageLayout layoutOf(const ReportPage& page)
{
    return QPageLayout(page.pageSize, page.orientation, QMarginsF(0, 0, 0, 0));
}

} // namespace

void RenderPage(QPainter& painter, const ReportPage& page, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    const QTransform base = painter.transform();
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItemKind::Text: drawText(painter, item, base); break;
        case PageItemKind::Line:
            painter.setPen(itemPen(item));
            painter.drawLine(item.p1, item.p2);
            break;
        case PageItemKind::Rect:
        case PageItemKind::Ellipse:
            painter.setPen(itemPen(item));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.kind == PageItemKind::Rect)
                painter.drawRect(item.rect);
            else
                painter.drawEllipse(item.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageItemKind::Image:
            if (item.image.isNull())
                break;
            if (!item.clip.isEmpty()) {
                painter.save();
                painter.setClipRect(item.clip, Qt::IntersectClip);
                painter.drawImage(item.rect, item.image);
                painter.restore();
            } else {
                painter.drawImage(item.rect, item.image);
            }
            break;
        }
    }
    painter.restore();
}

QImage RenderPageImage(const ReportPage& page, double dpi)
{
    const double scale = dpi / kReportDpi;
    QImage image(qRound(page.size.width() * scale), qRound(page.size.height() * scale), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(painter, page, scale);
    return image;
}

namespace {

// Draws the pages on a printer or PDF writer whose painter is active, giving
// each page its own size and orientation.
void paintPages(QPagedPaintDevice& device, QPainter& painter, const QList<ReportPage>& pages, double scale)
{
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutOf(pages[i]));
            device.newPage();
        }
        RenderPage(painter, pages[i], scale);
    }
}

Exception createError(const QString& path, const QFileDevice& file)
{
    return Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace

void WritePdf(const QList<ReportPage>& pages, const QString& path, const QString& title, int dpi)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw createError(path, file);
    {
        QPdfWriter writer(&file);
        writer.setResolution(dpi);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vemo® q5"));
        writer.setPageLayout(pages.isEmpty() ? QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {})
                                             : layoutOf(pages.first()));
        QPainter painter(&writer);
        paintPages(writer, painter, pages, dpi / kReportDpi);
    }
    if (!file.commit())
        throw createError(path, file);
}

void PrintPages(const QList<ReportPage>& pages, QPrinter& printer, const QString& title)
{
    if (pages.isEmpty())
        return;
    printer.setDocName(title);
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(pages.first()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(PrinterUnavailableMessage(printer.printerName()));
    paintPages(printer, painter, pages, printer.resolution() / kReportDpi);
}

namespace {

// The saved-report file, in big-endian QDataStream (Qt 6.0 encoding):
//   quint32 magic "VRPT", quint16 format version, quint32 page count,
//   then per page: qint32 number, double width and height in mm, QPicture.
constexpr quint32 kSavedReportMagic = 0x56525054;
constexpr quint16 kSavedReportVersion = 1;

} // namespace

void SaveReportPages(const QList<ReportPage>& pages, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw createError(path, file);
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kSavedReportMagic << kSavedReportVersion << quint32(pages.size());
    for (const ReportPage& page : pages) {
        QPicture picture;
        {
            QPainter painter(&picture);
            RenderPage(painter, page, 1);
        }
        out << qint32(page.number) << ToMm(page.size.width()) << ToMm(page.size.height()) << picture;
    }
    if (out.status() != QDataStream::Ok || !file.commit())
        throw createError(path, file);
}

QList<SavedPage> LoadReportPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const Exception notSaved(
        QStringLiteral("O arquivo \"%1\" não é um relatório salvo por este sistema ou está danificado.").arg(path));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != kSavedReportMagic || version != kSavedReportVersion)
        throw notSaved;
    QList<SavedPage> pages;
    for (quint32 i = 0; i < count; ++i) {
        SavedPage page;
        qint32 number = 0;
        double width = 0;
        double height = 0;
        in >> number >> width >> height >> page.picture;
        if (in.status() != QDataStream::Ok || !(width > 0) || !(height > 0))
            throw notSaved;
        page.number = number;
        page.sizeMm = QSizeF(width, height);
        pages << page;
    }
    if (!in.atEnd())
        throw notSaved;
    return pages;
}

QImage RenderSavedPage(const SavedPage& page, double dpi)
{
    const double scale = dpi / kReportDpi;
    QImage image(qRound(FromMm(page.sizeMm.width()) * scale), qRound(FromMm(page.sizeMm.height()) * scale),
                 QImage::Format_RGB32);
    // A picture replays scaled by the device's resolution over its own; the
    // image takes the picture's while it is drawn, so only our scale applies.
    image.setDotsPerMeterX(qRound(page.picture.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(page.picture.logicalDpiY() / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.drawPicture(QPointF(0, 0), page.picture);
    }
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

} // namespace vemo
