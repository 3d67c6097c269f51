#pragma once
// A data-aware multi-line text edit bound to a memo or string field. Every
// change the user makes is stored at once (the dataset goes into edit first;
// a refusal puts the field's text back). With a maximum length (the one set,
// and never more than the size of a string field), text typed or pasted past
// it is not taken; a stored text already longer is kept as it is.

#include "DataAwareControl.h"

#include <QPlainTextEdit>

namespace vemo {

class DBMemo : public QPlainTextEdit, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    // The most characters the memo takes: the limit set (0: none) within the
    // size of a string field; 0: no limit.
    int MaxLength() const;
    void SetMaxLength(int iMax) { m_maxLength = iMax; }

private:
    void refresh();
    void onTextChanged();

    bool m_loading = false;
    int m_maxLength = 0;
    qsizetype m_size = 0; // the text's length before the last change
};

} // namespace vemo
