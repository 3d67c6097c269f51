#pragma once
// An image: a picture set by the code (an image, or the bytes of a JPEG, PNG
// or BMP file) or read from a blob field of the current row.
//
// Without Stretch the picture prints at its size (one image pixel per report
// pixel), cut to the control, at the top left or centred (Center). With
// Stretch it fills the control; with KeepAspect as well it keeps its
// proportions, as large as fits, at the top left or centred.

#include "ReportControl.h"

#include <QImage>

namespace vemo {

class ClientDataSet;

class ReportImage : public ReportControl {
    Q_OBJECT
public:
    explicit ReportImage(Band* band);

    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture) { m_picture = picture; }
    // False (and no picture) when the bytes are not an image.
    bool LoadFromData(const QByteArray& bytes);
    void Clear() { m_picture = QImage(); }

    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on) { m_stretch = on; }
    bool KeepAspect() const { return m_keepAspect; }
    void SetKeepAspect(bool on) { m_keepAspect = on; }
    bool Center() const { return m_center; }
    void SetCenter(bool on) { m_center = on; }

    // A blob field with the picture's bytes; while set, it is the picture.
    ClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(ClientDataSet* dataSet) { m_dataSet = dataSet; }
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& field) { m_dataField = field; }

    // Where the picture prints inside a box.
    QRectF PictureRect(const QRectF& box, const QSizeF& pictureSize) const;

    void Print(PrintContext& ctx, const QRectF& box) override;

private:
    QImage m_picture;
    bool m_stretch = false;
    bool m_keepAspect = false;
    bool m_center = false;
    ClientDataSet* m_dataSet = nullptr;
    QString m_dataField;
};

} // namespace vemo
