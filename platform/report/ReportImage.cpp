#include "ReportImage.h"

#include "platform/data/ClientDataSet.h"

namespace vemo {

ReportImage::ReportImage(Band* band) : ReportControl(band) {}

bool ReportImage::LoadFromData(const QByteArray& bytes)
{
    m_picture = QImage::fromData(bytes);
    return !m_picture.isNull();
}

QRectF ReportImage::PictureRect(const QRectF& box, const QSizeF& pictureSize) const
{
    if (pictureSize.isEmpty())
        return {};
    QSizeF size = pictureSize;
    if (m_stretch) {
        if (!m_keepAspect)
            return box;
        const double scale = std::min(box.width() / size.width(), box.height() / size.height());
        size *= scale;
    }
    if (!m_center)
        return QRectF(box.topLeft(), size);
    return QRectF(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
                  size.width(), size.height());
}

void ReportImage::Print(PrintContext& ctx, const QRectF& box)
{
    QImage picture = m_picture;
    if (m_dataSet && !m_dataField.isEmpty()) {
        picture = QImage();
        if (m_dataSet->Active() && !m_dataSet->IsEmpty()) {
            const Field* field = m_dataSet->FieldByName(m_dataField);
            if (!field->IsNull())
                picture = QImage::fromData(field->AsBytes());
        }
    }
    if (picture.isNull())
        return;
    const QRectF rect = PictureRect(box, QSizeF(picture.size()));
    const bool overflows = !box.contains(rect.adjusted(0.01, 0.01, -0.01, -0.01));
    ctx.AddImage(rect, picture, overflows ? box : QRectF());
}

} // namespace vemo

#include "moc_ReportImage.cpp"
