#pragma once
// Pictures for the suites that store and print logos: a plain JPEG of the
// given size.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace vemo::test {

inline QByteArray JpegBytes(int width, int height, const QColor& color = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace vemo::test
