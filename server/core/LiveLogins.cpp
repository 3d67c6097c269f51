/*
 * Keeps one shared mark per logged-in session, under a mutex, and sets its flag to end it. Ending
 * leaves the mark in the table until its session calls leave.
 */
#include "LiveLogins.h"

namespace vemo::server {

std::shared_ptr<LiveLogins::Mark> LiveLogins::enter(int user, const QByteArray& token)
{
    auto mark = std::make_shared<Mark>();
    mark->user = user;
    mark->token = token;
    QMutexLocker lock(&m_mutex);
    m_marks.insert(user, mark);
    return mark;
}

void LiveLogins::leave(const std::shared_ptr<Mark>& mark)
{
    if (!mark)
        return;
    QMutexLocker lock(&m_mutex);
    m_marks.remove(mark->user, mark);
}

int LiveLogins::endUser(int user)
{
    QMutexLocker lock(&m_mutex);
    int ended = 0;
    for (auto it = m_marks.find(user); it != m_marks.end() && it.key() == user; ++it) {
        (*it)->ended = true;
        ++ended;
    }
    return ended;
}

int LiveLogins::endToken(const QByteArray& token)
{
    // An empty token would match every mark entered without one.
    if (token.isEmpty())
        return 0;
    QMutexLocker lock(&m_mutex);
    int ended = 0;
    // The table is keyed by user, so a token needs a full scan.
    for (const std::shared_ptr<Mark>& mark : std::as_const(m_marks)) {
        if (mark->token == token) {
            mark->ended = true;
            ++ended;
        }
    }
    return ended;
}

} // namespace vemo::server
