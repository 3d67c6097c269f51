#pragma once
// The messages between the client and VemoServer.
//
// One request, one answer, on one connection. Each message is a frame: a
// 4-byte big-endian length, then that many bytes of CBOR. A session opens with
// a Hello request carrying the transport credentials and the connection
// properties; every later request names a server class and a method (server
// methods) or a server class, a provider and an operation (providers), with
// its parameters by position, each with its kind. The answer carries the out
// parameters followed by the result, or the server's error message.
//
//   request = [kind: uint, id: uint, class: text, method: text, params]
//   answer  = [id: uint, ok: bool, results-or-message]
//   params  = [[valueKind: uint, value], ...]
//
// Provider operations travel as requests of kind Provider whose method is
// "<provider>.<operation>" (GetData, FetchParams, ApplyUpdates).
//
// Packet parts: an answer whose last value is a large data packet may be
// preceded by part frames (the high bit of the length set) carrying the
// leading bytes of that packet, sent while the server still reads the rest
// from the database; the answer's value then carries the remaining bytes.
// The client reads the rows of each part as it arrives (AnswerReader), and
// the caller gets one packet. An error answer after parts discards them.

#include "platform/data/DataPacket.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QIODevice;

namespace vemo::remote {

// The Hello's connection property that carries the token of a user's login
// session, so that a new connection (a reconnection, a package's own
// connection) belongs to the user logged in.
inline const QString kSessionTokenProperty = QStringLiteral("Sessao");
// The server's refusal of a Hello whose login session is over (logged out,
// expired, or the user may no longer log in).
inline const QString kSessionEnded = QStringLiteral("Sessão encerrada no servidor. Entre no sistema novamente.");

// Largest frame either side accepts; a longer declared length closes the
// session.
constexpr quint32 kMaxFrameSize = 256u * 1024u * 1024u;
// Largest frame the server accepts until a user logs in on the session (a
// Hello with the credentials and the connection properties, or a login,
// needs far less); the release gateway's sessions, which log no user in,
// until the session is open.
constexpr quint32 kMaxFrameSizeBeforeLogin = 8u * 1024u;

enum class ValueKind : quint8 {
    Null = 0,
    Int16 = 1,
    Int32 = 2,
    Int64 = 3,
    Boolean = 4,
    Text = 5,
    DateTime = 6,   // wall-clock date-time (QDateTime in UTC, see makeDateTime)
    DataPacket = 7, // a data packet in its wire form
    Bytes = 8,      // a stream's bytes
    Double = 9,
    Delta = 10,     // a delta in its wire form
    Params = 11,    // parameters in their wire form
};

// A typed parameter or result. Packets, deltas and parameter lists stay in
// their wire form (bytes) so that they are encoded once and decoded by whoever
// needs them (a client dataset loads a packet straight from its bytes).
class Value {
public:
    Value() = default;
    static Value int16(qint16 v) { return Value(ValueKind::Int16, int(v)); }
    static Value int32(qint32 v) { return Value(ValueKind::Int32, v); }
    static Value int64(qint64 v) { return Value(ValueKind::Int64, v); }
    static Value boolean(bool v) { return Value(ValueKind::Boolean, v); }
    static Value text(const QString& v) { return Value(ValueKind::Text, v); }
    static Value dateTime(const QDateTime& v) { return Value(ValueKind::DateTime, v); }
    static Value number(double v) { return Value(ValueKind::Double, v); }
    static Value bytes(const QByteArray& v) { return Value(ValueKind::Bytes, v); }
    static Value packet(const QByteArray& wireBytes) { return Value(ValueKind::DataPacket, wireBytes); }
    static Value packet(const DataPacket& p) { return packet(wire::encodePacket(p)); }
    // A packet in its wire form together with the rows already read from
    // those bytes (toPacket returns them without reading the bytes again).
    static Value packet(const QByteArray& wireBytes, DataPacket read);
    static Value delta(const Delta& d) { return Value(ValueKind::Delta, wire::encodeDelta(d)); }
    static Value params(const Params& p) { return Value(ValueKind::Params, wire::encodeParams(p)); }
    static Value null() { return Value(); }
    // A value in wire form (DataPacket, Bytes, Delta or Params) as read off
    // a message.
    static Value fromWire(ValueKind kind, const QByteArray& bytes) { return Value(kind, bytes); }

    ValueKind kind() const { return m_kind; }
    bool isNull() const { return m_kind == ValueKind::Null; }
    const QVariant& variant() const { return m_value; }

    // Typed reads; a value of another kind raises DatabaseError naming both.
    qint64 toInt() const;       // any integer kind
    bool toBool() const;
    QString toText() const;
    QDateTime toDateTime() const;
    double toDouble() const;
    QByteArray toBytes() const;       // Bytes
    QByteArray toPacketBytes() const; // DataPacket (wire form)
    DataPacket toPacket() const&;
    // The same; the rows move out when no other copy of this value holds them.
    DataPacket toPacket() &&;
    // The rows read as the packet arrived in parts; null otherwise.
    std::shared_ptr<DataPacket> readPacket() const { return m_kind == ValueKind::DataPacket ? m_read : nullptr; }
    Delta toDelta() const;
    Params toParams() const;

    bool operator==(const Value& o) const { return m_kind == o.m_kind && m_value == o.m_value; }

private:
    Value(ValueKind k, QVariant v) : m_kind(k), m_value(std::move(v)) {}
    ValueKind m_kind = ValueKind::Null;
    QVariant m_value;
    std::shared_ptr<DataPacket> m_read; // a DataPacket's rows, when read as they arrived
};

enum class RequestKind : quint8 {
    Hello = 0,    // class: user; method: password; params: Text pairs name, value
    Method = 1,   // class.method
    Provider = 2, // class, "provider.operation"
    Bye = 3,
};

struct Request {
    RequestKind kind = RequestKind::Method;
    quint32 id = 0;
    QString className;
    QString method;
    QList<Value> params;
};

struct Answer {
    quint32 id = 0;
    bool ok = true;
    QString message;      // when !ok: the server's message, as the user reads it
    QList<Value> results; // out parameters, then the result
};

QByteArray encodeRequest(const Request& r);
Request decodeRequest(const QByteArray& bytes);   // raises DatabaseError on bad input
QByteArray encodeAnswer(const Answer& a);
Answer decodeAnswer(const QByteArray& bytes);     // raises DatabaseError on bad input

// The apply result of a provider, in its wire form.
QByteArray encodeApplyResult(const ApplyResult& r);
ApplyResult decodeApplyResult(const QByteArray& bytes);

// Frames: a 4-byte big-endian length, then the message. A packet part sets
// the length's high bit.
constexpr quint32 kPacketPartFlag = 0x80000000u;
QByteArray frame(const QByteArray& message);
QByteArray framePacketPart(const QByteArray& bytes);
QByteArray packetPartHeader(qsizetype size); // the 4 bytes before a part's bytes
// Takes one complete frame off the front of buffer. Returns false while the
// frame is incomplete; raises DatabaseError when the declared length exceeds
// maxSize (a packet part included: requests never have parts).
bool takeFrame(QByteArray& buffer, QByteArray& message, quint32 maxSize = kMaxFrameSize);
// The same for the frames of an answer: part tells a packet part.
bool takeFrame(QByteArray& buffer, QByteArray& message, bool& part);

// Reads one answer as its frames arrive: the rows of each packet part are
// read as soon as the part is in, then the answer, whose last value the
// parts lead.
class AnswerReader {
public:
    AnswerReader();
    ~AnswerReader();
    AnswerReader(const AnswerReader&) = delete;
    AnswerReader& operator=(const AnswerReader&) = delete;

    // Takes the frames buffer holds, up to the answer; true once the answer
    // is in. Raises DatabaseError for a frame longer than kMaxFrameSize.
    bool take(QByteArray& buffer);
    // The answer, once take returned true; raises DatabaseError on bad
    // input (as decodeAnswer, and parts not followed by a packet).
    Answer answer();
    // The packet parts that came ahead of the answer.
    int partCount() const { return m_partCount; }

private:
    QByteArray m_message;
    bool m_complete = false;
    int m_partCount = 0;
    QByteArray m_parts;
    std::unique_ptr<wire::PacketReader> m_rows;
};

} // namespace vemo::remote
