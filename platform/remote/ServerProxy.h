#pragma once
// The client side of a server class's methods.
//
// A proxy class derives from ServerProxy and gives each server method one
// line that names it and passes its arguments in the method's order:
//
//     bool SetSQLClientes(qint16 iSQLDataSet, const QString& sSQL, const QString& sJoin)
//     { return call<bool>("SetSQLClientes", iSQLDataSet, sSQL, sJoin); }
//
// The C++ type of an argument fixes its kind on the wire: qint16, qint32,
// qint64, bool, QString (text), QDateTime, WirePacket (a data packet) and
// QByteArray (a stream's bytes). A method's command ("<Class>.<method>") is
// created on its first call and reused by later calls on the same proxy.
// Out parameters come back before the result and are filled before the
// result is returned (callOut).
//
// A proxy catches nothing: a closed connection, a transport failure or the
// server's error reaches the caller unchanged.

#include "RemoteConnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

namespace vemo::remote {

// A data packet in its wire form, as server methods take and return it.
struct WirePacket {
    QByteArray bytes;
    // The rows, when they were already read as the packet arrived in parts.
    std::shared_ptr<DataPacket> read;

    static WirePacket of(const DataPacket& packet) { return {wire::encodePacket(packet), nullptr}; }
    DataPacket decode() const& { return read ? *read : wire::decodePacket(bytes); }
    // The same; the rows move out when no other copy holds them.
    DataPacket decode() &&
    {
        if (read && read.use_count() == 1)
            return std::move(*read);
        return std::as_const(*this).decode();
    }
};

// One server method of a proxy.
class ServerCommand {
public:
    ServerCommand(const QString& className, const QString& method) : m_className(className), m_method(method) { }
    const QString& className() const { return m_className; }
    const QString& method() const { return m_method; }
    QString text() const { return m_className + u'.' + m_method; }

private:
    QString m_className;
    QString m_method;
};

namespace detail {

template <typename T>
inline constexpr bool kUnsupported = false;

template <typename T>
Value toValue(const T& v)
{
    if constexpr (std::is_same_v<T, qint16>)
        return Value::int16(v);
    else if constexpr (std::is_same_v<T, qint32>)
        return Value::int32(v);
    else if constexpr (std::is_same_v<T, qint64>)
        return Value::int64(v);
    else if constexpr (std::is_same_v<T, bool>)
        return Value::boolean(v);
    else if constexpr (std::is_same_v<T, QString>)
        return Value::text(v);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return Value::dateTime(v);
    else if constexpr (std::is_same_v<T, WirePacket>)
        return Value::packet(v.bytes);
    else if constexpr (std::is_same_v<T, QByteArray>)
        return Value::bytes(v);
    else if constexpr (std::is_same_v<T, Params>)
        return Value::params(v);
    else
        static_assert(kUnsupported<T>, "no wire kind for this argument type");
}

// A NULL travels as the type's empty value.
template <typename T>
T fromValue(const Value& v)
{
    if (v.isNull())
        return T{};
    if constexpr (std::is_same_v<T, qint16> || std::is_same_v<T, qint32> || std::is_same_v<T, qint64>)
        return T(v.toInt());
    else if constexpr (std::is_same_v<T, bool>)
        return v.toBool();
    else if constexpr (std::is_same_v<T, QString>)
        return v.toText();
    else if constexpr (std::is_same_v<T, QDateTime>)
        return v.toDateTime();
    else if constexpr (std::is_same_v<T, WirePacket>)
        return WirePacket{v.toPacketBytes(), v.readPacket()};
    else if constexpr (std::is_same_v<T, QByteArray>)
        return v.toBytes();
    else
        static_assert(kUnsupported<T>, "no wire kind for this result type");
}

} // namespace detail

class ServerProxy {
public:
    // Raises InvalidOperation when connection is null.
    ServerProxy(RemoteConnection* connection, const QString& serverClassName);
    virtual ~ServerProxy();
    ServerProxy(const ServerProxy&) = delete;
    ServerProxy& operator=(const ServerProxy&) = delete;

    RemoteConnection* connection() const { return m_connection; }
    const QString& serverClassName() const { return m_serverClassName; }
    // The commands created so far, in the order of their first calls.
    int commandCount() const { return int(m_commands.size()); }
    const ServerCommand& commandAt(int i) const { return *m_commands[size_t(i)]; }

protected:
    template <typename R, typename... A>
    R call(const char* method, const A&... args)
    {
        return resultAt<R>(execute(method, {detail::toValue(args)...}), 0, method);
    }

    // outs: std::tie of the caller's out variables, filled in order from the
    // front of the answer; the result follows them.
    template <typename R, typename... O, typename... A>
    R callOut(const char* method, std::tuple<O&...> outs, const A&... args)
    {
        const QList<Value> results = execute(method, {detail::toValue(args)...});
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            ((std::get<I>(outs) = resultAt<std::remove_cvref_t<O>>(results, int(I), method)), ...);
        }
        (std::index_sequence_for<O...>{});
        return resultAt<R>(results, int(sizeof...(O)), method);
    }

    // The whole answer, for a method whose later results an older program
    // does not read.
    template <typename... A>
    QList<Value> callResults(const char* method, const A&... args)
    {
        return execute(method, {detail::toValue(args)...});
    }

private:
    QList<Value> execute(const char* method, const QList<Value>& params);
    ServerCommand& command(const QString& method);

    template <typename T>
    T resultAt(const QList<Value>& results, int index, const char* method) const
    {
        checkResult(results, index, method);
        return detail::fromValue<T>(results[index]);
    }
    void checkResult(const QList<Value>& results, int index, const char* method) const;

    RemoteConnection* m_connection;
    QString m_serverClassName;
    std::vector<std::unique_ptr<ServerCommand>> m_commands;
};

} // namespace vemo::remote
