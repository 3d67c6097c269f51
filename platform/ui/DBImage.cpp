/*
 * Keeps the decoded picture at full size and shows only a scaled copy, so each resize scales from
 * the original rather than from an already shrunken image.
 */
#include "DBImage.h"

#include "FieldLink.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"

#include <QFile>

namespace vemo {

DBImage::DBImage(QWidget* parent) : QLabel(parent), DataAwareControl(this)
{
    setAlignment(Qt::AlignCenter);
    // A label's minimum size otherwise follows its pixmap, which would stop a layout from
    // shrinking the control again.
    setMinimumSize(1, 1);
    connect(link(), &FieldLink::dataChanged, this, &DBImage::refresh);
}

void DBImage::refresh()
{
    const Field* f = field();
    // Emptied first, so a null field or undecodable bytes end as a cleared label.
    m_picture = QPixmap();
    if (f && !f->IsNull())
        m_picture.loadFromData(f->AsBytes());
    showScaled();
}

void DBImage::showScaled()
{
    if (m_picture.isNull()) {
        clear();
        return;
    }
    setPixmap(m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void DBImage::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showScaled();
}

void DBImage::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseDatabaseError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    ClientDataSet* ds = link()->dataSet();
    Field* f = link()->field();
    if (!ds || !f)
        RaiseDatabaseError(QStringLiteral("Field '%1' not found").arg(link()->dataField()));
    // Reached only once the file has opened and the field is found.
    ds->Edit();
    f->SetAsBytes(bytes);
}

} // namespace vemo

#include "moc_DBImage.cpp"
