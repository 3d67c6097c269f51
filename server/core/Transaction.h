#pragma once
// A unit of work on one connection: rolls back in its destructor unless
// committed. Every server method and every apply runs inside one.

#include <QSqlDatabase>

namespace vemo::server {

class Transaction {
public:
    explicit Transaction(QSqlDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase& m_db;
    bool m_done = false;
};

} // namespace vemo::server
