#include "MessageLog.h"

namespace vemo::testing {

MessageLog::MessageLog(QList<int> answers) : m_answers(std::move(answers))
{
    m_previous = SetMessageResponder([this](const MessageRequest& request) {
        m_requests.append(request);
        return m_answers.isEmpty() ? request.defaultButton : m_answers.takeFirst();
    });
}

MessageLog::~MessageLog()
{
    SetMessageResponder(std::move(m_previous));
}

QStringList MessageLog::texts() const
{
    QStringList result;
    for (const MessageRequest& request : m_requests)
        result << request.text;
    return result;
}

} // namespace vemo::testing
