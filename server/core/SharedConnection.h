#pragma once
// One database connection that every session shares, for short statements
// of the server's own that would otherwise open a connection of their own
// for a single call: taking a login session up for a new connection
// (docs/server.md, "Login sessions"). Opening a connection starts a
// PostgreSQL backend, which costs more than the statements themselves; with
// a connection of the server's role opened and closed for each taking up,
// 50 sessions starting together spent most of their start there.
//
// A connection belongs to the thread that opened it, so the statements run on
// a thread of this object's own, one piece of work at a time, in the order
// the callers asked; each caller waits for its own.

#include "ServerSettings.h"

#include <QSqlDatabase>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace vemo::server {

class SharedConnection {
public:
    // database: where, and as which role; statementTimeout: seconds one
    // statement may run (0: no limit); unreachable: told when the database
    // cannot be reached.
    SharedConnection(DatabaseSettings database, int statementTimeout, std::function<void()> unreachable = {});
    ~SharedConnection(); // waits for the work under way, then closes the connection
    SharedConnection(const SharedConnection&) = delete;
    SharedConnection& operator=(const SharedConnection&) = delete;

    // Runs work on the connection inside a transaction, committed when work
    // returns and rolled back when it raises (the exception reaches the
    // caller). The connection opens on first use, and again when the
    // database ended it meanwhile.
    void run(const std::function<void(QSqlDatabase&)>& work);

private:
    struct Job {
        const std::function<void(QSqlDatabase&)>* work;
        std::exception_ptr error;
        bool done = false;
    };
    void serve();
    void runJob(Job& job);

    DatabaseSettings m_database;
    int m_statementTimeout;
    std::function<void()> m_unreachable;
    QSqlDatabase m_db; // used on m_thread only
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job*> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace vemo::server
