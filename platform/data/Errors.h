#pragma once
// Exceptions shared by every layer.
//
// AbortException is the silent abort: it unwinds the current action without
// any further message (the event guard swallows it; inside a dataset's
// before-insert/edit/delete/post handler it cancels that operation).
// DatabaseError carries a message for the user, worded by whoever raised it
// (the dataset, the server, a form).

#include <QString>
#include <exception>

namespace vemo {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class AbortException : public Exception {
public:
    AbortException() : Exception(QStringLiteral("Operation aborted")) {}
};

class DatabaseError : public Exception {
public:
    using Exception::Exception;
};

// Raises the silent abort. Never returns.
[[noreturn]] void Abort();

// Raises a DatabaseError with the given message. Never returns.
[[noreturn]] void RaiseDatabaseError(const QString& message);

} // namespace vemo
