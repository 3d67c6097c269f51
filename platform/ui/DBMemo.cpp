#include "DBMemo.h"

#include "FieldLink.h"
#include "platform/data/ClientDataSet.h"

#include <QTextCursor>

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
    m_size = text.size();
}

int DBMemo::MaxLength() const
{
    const Field* f = field();
    if (!f || f->DataType() != FieldType::String || f->Size() <= 0)
        return m_maxLength;
    return m_maxLength > 0 ? qMin(m_maxLength, f->Size()) : f->Size();
}

void DBMemo::onTextChanged()
{
    if (m_loading)
        return;
    QString text = toPlainText();
    const int maximo = MaxLength();
    if (maximo > 0 && text.size() > maximo && text.size() > m_size) {
        // What went past the limit is what was just typed or pasted, before
        // the cursor: it is taken away again. Never more than what came in: a
        // stored text longer than the limit loses nothing of its own.
        const int excess = int(qMin(text.size() - maximo, text.size() - m_size));
        const int cursor = textCursor().position();
        const int from = cursor >= excess ? cursor - excess : maximo;
        text.remove(from, excess);
        const bool wasLoading = std::exchange(m_loading, true);
        setPlainText(text);
        QTextCursor c = textCursor();
        c.setPosition(qMin(from, int(text.size())));
        setTextCursor(c);
        m_loading = wasLoading;
    }
    m_size = text.size();
    if (!link()->write([&](Field& f) { f.SetAsString(text); }))
        refresh();
}

} // namespace vemo

#include "moc_DBMemo.cpp"
