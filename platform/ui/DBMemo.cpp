#include "DBMemo.h"

#include "FieldLink.h"
#include "platform/data/ClientDataSet.h"

#include <utility>

namespace vemo {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), DataAwareControl(this)
{
    connect(link(), &FieldLink::dataChanged, this, &DBMemo::refresh);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::onTextChanged);
}

void DBMemo::refresh()
{
    const Field* f = field();
    const QString text = f ? f->AsString() : QString();
    if (text == toPlainText())
        return;
    const bool wasLoading = std::exchange(m_loading, true);
    setPlainText(text);
    m_loading = wasLoading;
}

void DBMemo::onTextChanged()
{
    if (m_loading)
        return;
    const QString text = toPlainText();
    if (!link()->write([&](Field& f) { f.SetAsString(text); }))
        refresh();
}

} // namespace vemo
