#pragma once
// A data-aware picture: shows the image held in a Blob field, scaled to fit
// the control with its proportions kept. LoadFromFile stores a file's bytes
// in the field (the dataset goes into edit first).

#include "DataAwareControl.h"

#include <QLabel>
#include <QPixmap>

namespace vemo {

class DBImage : public QLabel, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBImage(QWidget* parent = nullptr);

    // The picture as stored (not scaled); null when the field holds none.
    QPixmap Picture() const { return m_picture; }

    // Puts the dataset in edit and stores the file's bytes in the field. Raises
    // a DatabaseError when the file cannot be read; a refusal of the edit
    // (the silent abort) propagates to the caller.
    void LoadFromFile(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void showScaled();

    QPixmap m_picture;
};

} // namespace vemo
