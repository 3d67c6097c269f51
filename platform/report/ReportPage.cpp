#include "ReportPage.h"

#include "ReportFont.h"

namespace vemo {

QStringList ReportPage::Texts() const
{
    QStringList texts;
    for (const PageItem& item : items)
        if (item.kind == PageItemKind::Text)
            texts << item.text;
    return texts;
}

const PageItem* ReportPage::FindItem(const QString& name) const
{
    for (const PageItem& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

QList<const PageItem*> ReportPage::ItemsOf(const QString& name) const
{
    QList<const PageItem*> found;
    for (const PageItem& item : items)
        if (item.name == name)
            found << &item;
    return found;
}

namespace {

QString num(double v)
{
    return QString::number(v, 'f', 1);
}

QString box(const QRectF& r)
{
    return QStringLiteral("@ %1,%2 %3x%4").arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()));
}

} // namespace

QString DumpPage(const ReportPage& page)
{
    QString out = QStringLiteral("page %1 (%2 x %3)\n").arg(page.number).arg(num(page.size.width()), num(page.size.height()));
    for (const PageItem& item : page.items) {
        const QString name = item.name.isEmpty() ? QStringLiteral("-") : item.name;
        switch (item.kind) {
        case PageItemKind::Text:
            out += QStringLiteral("  text  %1 %2 \"%3\" [%4]\n")
                       .arg(name, box(item.rect), item.text, FontDescription(item.font));
            break;
        case PageItemKind::Line:
            out += QStringLiteral("  line  %1 %2,%3 - %4,%5 w%6\n")
                       .arg(name, num(item.p1.x()), num(item.p1.y()), num(item.p2.x()), num(item.p2.y()),
                            num(item.penWidth));
            break;
        case PageItemKind::Rect:
        case PageItemKind::Ellipse:
            out += QStringLiteral("  %1 %2 %3%4\n")
                       .arg(item.kind == PageItemKind::Rect ? QStringLiteral("rect ") : QStringLiteral("oval "), name,
                            box(item.rect),
                            item.fill.isValid() ? QStringLiteral(" fill ") + item.fill.name() : QString());
            break;
        case PageItemKind::Image:
            out += QStringLiteral("  image %1 %2 %3x%4\n")
                       .arg(name, box(item.rect))
                       .arg(item.image.width())
                       .arg(item.image.height());
            break;
        }
    }
    return out;
}

QString DumpPages(const QList<ReportPage>& pages)
{
    QString out;
    for (const ReportPage& page : pages)
        out += DumpPage(page);
    return out;
}

} // namespace vemo
