#pragma once
// For tests: answers every message box while it lives and records each
// request. Scripted answers are used in order; when they run out a box is
// answered with its default button (as a user pressing Enter). The responder
// that was installed before comes back when the log goes.

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QStringList>

namespace vemo::testing {

class MessageLog {
public:
    explicit MessageLog(QList<int> answers = {});
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // Queues the answer to a later box.
    void answer(int button) { m_answers.append(button); }

    const QList<MessageRequest>& requests() const { return m_requests; }
    int count() const { return int(m_requests.size()); }
    // The last request (a default one when there was none).
    MessageRequest last() const { return m_requests.isEmpty() ? MessageRequest() : m_requests.last(); }
    QStringList texts() const;
    void clear() { m_requests.clear(); }

private:
    QList<int> m_answers;
    QList<MessageRequest> m_requests;
    MessageResponder m_previous;
};

} // namespace vemo::testing
