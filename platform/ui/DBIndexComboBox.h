#pragma once
// A data-aware combo box over a fixed list whose field holds the position of
// the item chosen, plus an offset (a byte column such as Tipo_Unidade).
//
// Only a choice the user makes stores anything: it puts the dataset in edit
// (a refusal puts the box back) and writes the item's index plus the offset.
// A value set by code or by the dataset only moves the box. Typing and the
// Delete key are ignored, so a value can only be chosen from the list.

#include "DataAwareControl.h"

#include <QComboBox>

namespace vemo {

class DBIndexComboBox : public QComboBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBIndexComboBox(QWidget* parent = nullptr);

    int Offset() const { return m_offset; }
    void SetOffset(int offset);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void chosen(int index);

    int m_offset = 0;
};

} // namespace vemo
