#pragma once
// A data-aware multi-line text edit bound to a memo or string field. Every
// change the user makes is stored at once (the dataset goes into edit first;
// a refusal puts the field's text back).

#include "DataAwareControl.h"

#include <QPlainTextEdit>

namespace vemo {

class DBMemo : public QPlainTextEdit, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

private:
    void refresh();
    void onTextChanged();

    bool m_loading = false;
};

} // namespace vemo
