#include "ReportFont.h"

#include "Units.h"

#include <QHash>

namespace vemo {

QString MapFontFamily(const QString& family)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    const auto it = map.constFind(family.trimmed().toLower());
    return it == map.constEnd() ? family : it.value();
}

static void applyStyles(QFont& font, int styles)
{
    font.setBold(styles & fsBold);
    font.setItalic(styles & fsItalic);
    font.setUnderline(styles & fsUnderline);
    font.setStrikeOut(styles & fsStrikeOut);
}

QFont ReportFont(const QString& family, double pointSize, int styles)
{
    QFont font(MapFontFamily(family));
    font.setPointSizeF(pointSize);
    applyStyles(font, styles);
    return font;
}

QFont ReportFontPx(const QString& family, double pixelSize, int styles)
{
    return ReportFont(family, pixelSize * 72.0 / kReportDpi, styles);
}

QFont NormalizeReportFont(const QFont& font)
{
    QFont result(font);
    result.setFamily(MapFontFamily(font.family()));
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0)
        result.setPointSizeF(font.pixelSize() * 72.0 / kReportDpi);
    return result;
}

QString FontDescription(const QFont& font)
{
    QString s = font.family() + QLatin1Char(' ') + QString::number(font.pointSizeF(), 'g', 4) + QStringLiteral("pt");
    if (font.bold())
        s += QStringLiteral(" bold");
    if (font.italic())
        s += QStringLiteral(" italic");
    if (font.underline())
        s += QStringLiteral(" underline");
    if (font.strikeOut())
        s += QStringLiteral(" strikeout");
    return s;
}

} // namespace vemo
