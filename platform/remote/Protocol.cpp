/*
 * Turns requests, answers and apply results into CBOR and back, and cuts a byte stream into
 * frames. Each encoder has a decoder that reads the same fields in the same order, so both must
 * change together. The small read helpers check an item's type, take it and step past it; a
 * mismatch ends in bad(), which raises. On the receiving side takeFrame yields whole messages, and
 * AnswerReader joins packet parts with the answer that follows them.
 */
#include "Protocol.h"

#include "platform/data/Errors.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QtEndian>

#include <limits>
#include <utility>

namespace vemo::remote {

namespace {

// Does not return, so the helpers below can go straight on after a failed check without an else.
[[noreturn]] void bad(const QString& detail)
{
    RaiseDatabaseError(QStringLiteral("Mensagem inválida: %1").arg(detail));
}

// Has no default case, so a compiler can warn about a kind without a name; the last line serves a
// number outside the enumeration.
QString kindName(ValueKind k)
{
    switch (k) {
    case ValueKind::Null: return QStringLiteral("null");
    case ValueKind::Int16: return QStringLiteral("int16");
    case ValueKind::Int32: return QStringLiteral("int32");
    case ValueKind::Int64: return QStringLiteral("int64");
    case ValueKind::Boolean: return QStringLiteral("boolean");
    case ValueKind::Text: return QStringLiteral("text");
    case ValueKind::DateTime: return QStringLiteral("date-time");
    case ValueKind::DataPacket: return QStringLiteral("data packet");
    case ValueKind::Bytes: return QStringLiteral("stream");
    case ValueKind::Double: return QStringLiteral("double");
    case ValueKind::Delta: return QStringLiteral("delta");
    case ValueKind::Params: return QStringLiteral("params");
    }
    return QStringLiteral("unknown");
}

[[noreturn]] void wrongKind(ValueKind have, const char* want)
{
    RaiseDatabaseError(QStringLiteral("Parâmetro do tipo %1 onde se esperava %2")
                           .arg(kindName(have), QString::fromLatin1(want)));
}

// --- Reading helpers: every read checks what it finds. ----------------------

void next(QCborStreamReader& r)
{
    // Reading a number, boolean or null leaves the reader on that item, so those helpers must call
    // this to move on.
    if (!r.next())
        bad(QStringLiteral("item ilegível"));
}

// Refuses negative numbers, which CBOR stores as a separate type.
quint64 readUInt(QCborStreamReader& r)
{
    if (!r.isUnsignedInteger())
        bad(QStringLiteral("inteiro esperado"));
    const quint64 v = r.toUnsignedInteger();
    next(r);
    return v;
}

qint64 readInt(QCborStreamReader& r)
{
    if (!r.isInteger())
        bad(QStringLiteral("inteiro esperado"));
    const qint64 v = qint64(r.toInteger());
    next(r);
    return v;
}

bool readBool(QCborStreamReader& r)
{
    if (!r.isBool())
        bad(QStringLiteral("booleano esperado"));
    const bool v = r.toBool();
    next(r);
    return v;
}

// CBOR text may come in several chunks, which are joined here. The read that reports the end of
// the string also moves to the next item, so calling next() as well would skip one.
QString readText(QCborStreamReader& r)
{
    if (!r.isString())
        bad(QStringLiteral("texto esperado"));
    QString out;
    auto chunk = r.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        out += chunk.data;
        chunk = r.readString();
    }
    if (chunk.status == QCborStreamReader::Error)
        bad(QStringLiteral("texto ilegível"));
    return out;
}

// Works in chunks as readText does, and likewise needs no next() afterwards.
QByteArray readBytes(QCborStreamReader& r)
{
    if (!r.isByteArray())
        bad(QStringLiteral("bytes esperados"));
    QByteArray out;
    auto chunk = r.readByteArray();
    while (chunk.status == QCborStreamReader::Ok) {
        out += chunk.data;
        chunk = r.readByteArray();
    }
    if (chunk.status == QCborStreamReader::Error)
        bad(QStringLiteral("bytes ilegíveis"));
    return out;
}

void enterArray(QCborStreamReader& r)
{
    if (!r.isArray() || !r.enterContainer())
        bad(QStringLiteral("lista esperada"));
}

// The reader must stand behind the last expected item. An item left over is an error, so a sender
// cannot append a field that this side does not know.
void leaveArray(QCborStreamReader& r)
{
    if (r.hasNext())
        bad(QStringLiteral("itens a mais"));
    if (!r.leaveContainer())
        bad(QStringLiteral("lista mal terminada"));
}

void checkEnd(QCborStreamReader& r, qsizetype size)
{
    // Having nothing more to read is normal after the outer array, so EndOfFile is let through.
    if (r.lastError() != QCborError::NoError && r.lastError() != QCborError::EndOfFile)
        bad(r.lastError().toString());
    // Catches bytes that follow a complete message: a 20-byte message in a 23-byte buffer stops at
    // offset 20 and is refused.
    if (r.currentOffset() != size)
        bad(QStringLiteral("bytes após o fim da mensagem"));
}

// --- Values -----------------------------------------------------------------

void writeValue(QCborStreamWriter& w, const Value& v)
{
    // Each value travels as a pair of kind and content, so the reader knows which type to expect
    // before it reads the content.
    w.startArray(2);
    w.append(quint64(v.kind()));
    const QVariant& x = v.variant();
    switch (v.kind()) {
    case ValueKind::Null:
        w.appendNull();
        break;
    // The three integer kinds share one encoding; only the kind number tells them apart, and
    // readValue checks the range again.
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
        w.append(qint64(x.toLongLong()));
        break;
    case ValueKind::Boolean:
        w.append(x.toBool());
        break;
    case ValueKind::Text:
        w.append(x.toString());
        break;
    case ValueKind::DateTime: {
        const QDateTime dt = x.toDateTime();
        // An invalid date is sent as null under the DateTime kind, so it comes back as an empty
        // date and not as a Null value.
        if (dt.isValid())
            w.append(qint64(toWallClock(dt).toMSecsSinceEpoch()));
        else
            w.appendNull();
        break;
    }
    case ValueKind::Double:
        w.append(x.toDouble());
        break;
    // These kinds already hold their wire bytes, so they are written without encoding them again.
    // Rows kept beside a packet are not sent.
    case ValueKind::DataPacket:
    case ValueKind::Bytes:
    case ValueKind::Delta:
    case ValueKind::Params:
        w.append(x.toByteArray());
        break;
    }
    w.endArray();
}

Value readValue(QCborStreamReader& r)
{
    enterArray(r);
    const quint64 k = readUInt(r);
    // Params is the highest kind, so 12 is refused before the cast. A kind added after it must
    // move this limit.
    if (k > quint64(ValueKind::Params))
        bad(QStringLiteral("tipo de valor %1").arg(k));
    const auto kind = ValueKind(k);
    Value out;
    switch (kind) {
    case ValueKind::Null:
        if (!r.isNull())
            bad(QStringLiteral("nulo esperado"));
        next(r);
        break;
    case ValueKind::Int16: {
        const qint64 v = readInt(r);
        // Checked before narrowing: 40000 would otherwise turn into -25536.
        if (v < -32768 || v > 32767)
            bad(QStringLiteral("inteiro de 16 bits fora da faixa"));
        out = Value::int16(qint16(v));
        break;
    }
    case ValueKind::Int32: {
        const qint64 v = readInt(r);
        // The same check for 32 bits: 2147483648 would otherwise turn negative.
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            bad(QStringLiteral("inteiro de 32 bits fora da faixa"));
        out = Value::int32(qint32(v));
        break;
    }
    case ValueKind::Int64:
        out = Value::int64(readInt(r));
        break;
    case ValueKind::Boolean:
        out = Value::boolean(readBool(r));
        break;
    case ValueKind::Text:
        out = Value::text(readText(r));
        break;
    case ValueKind::DateTime:
        // The counterpart of the null that writeValue sends for an invalid date.
        if (r.isNull()) {
            next(r);
            out = Value::dateTime(QDateTime());
        } else {
            // The number counts milliseconds from 1970 in UTC: 1000 reads as 00:00:01 on 1 January
            // 1970, with no shift to the local zone.
            out = Value::dateTime(QDateTime::fromMSecsSinceEpoch(readInt(r), Qt::UTC));
        }
        break;
    // Takes an integer as well, so a sender may write 3 where 3.0 is meant.
    case ValueKind::Double:
        if (r.isDouble()) {
            out = Value::number(r.toDouble());
            next(r);
        } else if (r.isInteger()) {
            out = Value::number(double(readInt(r)));
        } else {
            bad(QStringLiteral("número esperado"));
        }
        break;
    case ValueKind::DataPacket:
    case ValueKind::Bytes:
    case ValueKind::Delta:
    case ValueKind::Params:
        // The bytes are not looked into here. Damaged content shows only when toPacket, toDelta or
        // toParams decodes it.
        out = Value::fromWire(kind, readBytes(r));
        break;
    }
    leaveArray(r);
    return out;
}

void writeValues(QCborStreamWriter& w, const QList<Value>& values)
{
    w.startArray(quint64(values.size()));
    for (const Value& v : values)
        writeValue(w, v);
    w.endArray();
}

// Reads until the array ends, so an empty list gives an empty result.
QList<Value> readValues(QCborStreamReader& r)
{
    QList<Value> out;
    enterArray(r);
    while (r.hasNext()) {
        if (out.size() > 4096)
            bad(QStringLiteral("parâmetros demais"));
        out << readValue(r);
    }
    leaveArray(r);
    return out;
}

} // namespace

// --- Value accessors --------------------------------------------------------

qint64 Value::toInt() const
{
    // A Null value is refused too and does not read as 0; callers that expect nulls must ask
    // isNull first.
    if (m_kind != ValueKind::Int16 && m_kind != ValueKind::Int32 && m_kind != ValueKind::Int64)
        wrongKind(m_kind, "inteiro");
    return m_value.toLongLong();
}

bool Value::toBool() const
{
    if (m_kind != ValueKind::Boolean)
        wrongKind(m_kind, "booleano");
    return m_value.toBool();
}

QString Value::toText() const
{
    if (m_kind != ValueKind::Text)
        wrongKind(m_kind, "texto");
    return m_value.toString();
}

QDateTime Value::toDateTime() const
{
    if (m_kind != ValueKind::DateTime)
        wrongKind(m_kind, "data e hora");
    return m_value.toDateTime();
}

// Integer kinds are widened; beyond 2^53 a double no longer holds every integer exactly.
double Value::toDouble() const
{
    if (m_kind == ValueKind::Double)
        return m_value.toDouble();
    if (m_kind == ValueKind::Int16 || m_kind == ValueKind::Int32 || m_kind == ValueKind::Int64)
        return double(m_value.toLongLong());
    wrongKind(m_kind, "número");
}

QByteArray Value::toBytes() const
{
    if (m_kind != ValueKind::Bytes)
        wrongKind(m_kind, "stream");
    return m_value.toByteArray();
}

QByteArray Value::toPacketBytes() const
{
    if (m_kind != ValueKind::DataPacket)
        wrongKind(m_kind, "pacote de dados");
    return m_value.toByteArray();
}

// The bytes and the rows must describe the same packet, which is not checked here. Copies of the
// value share the rows through the pointer.
Value Value::packet(const QByteArray& wireBytes, DataPacket read)
{
    Value v(ValueKind::DataPacket, wireBytes);
    v.m_read = std::make_shared<DataPacket>(std::move(read));
    return v;
}

DataPacket Value::toPacket() const&
{
    // Returns a copy of the rows, since other values may share them. Without rows the bytes are
    // decoded anew on each call, and toPacketBytes refuses other kinds.
    if (m_read && m_kind == ValueKind::DataPacket)
        return *m_read;
    return wire::decodePacket(toPacketBytes());
}

DataPacket Value::toPacket() &&
{
    // Moving the rows out is allowed only for the sole holder; a copy of the value, or a pointer
    // taken from readPacket, raises the count and leads to the copying overload.
    if (m_read && m_kind == ValueKind::DataPacket && m_read.use_count() == 1) {
        DataPacket out = std::move(*m_read);
        // Drops the emptied packet, so that a later toPacket decodes the bytes and does not return
        // moved-from rows.
        m_read.reset();
        return out;
    }
    return std::as_const(*this).toPacket();
}

Delta Value::toDelta() const
{
    if (m_kind != ValueKind::Delta)
        wrongKind(m_kind, "delta");
    return wire::decodeDelta(m_value.toByteArray());
}

Params Value::toParams() const
{
    if (m_kind != ValueKind::Params)
        wrongKind(m_kind, "parâmetros");
    return wire::decodeParams(m_value.toByteArray());
}

// --- Requests and answers ---------------------------------------------------

QByteArray encodeRequest(const Request& req)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    // The five items are read back by position in decodeRequest; the count must match the appends
    // below.
    w.startArray(5);
    w.append(quint64(req.kind));
    w.append(quint64(req.id));
    w.append(req.className);
    w.append(req.method);
    writeValues(w, req.params);
    w.endArray();
    return out;
}

Request decodeRequest(const QByteArray& bytes)
{
    QCborStreamReader r(bytes);
    Request req;
    enterArray(r);
    const quint64 kind = readUInt(r);
    // Checked against the last request kind before the cast, as in readValue.
    if (kind > quint64(RequestKind::Bye))
        bad(QStringLiteral("tipo de pedido %1").arg(kind));
    req.kind = RequestKind(kind);
    const quint64 id = readUInt(r);
    // An identifier above 32 bits is refused, not cut: 4294967296 would otherwise become 0 and
    // could match another request.
    if (id > std::numeric_limits<quint32>::max())
        bad(QStringLiteral("identificador fora da faixa"));
    req.id = quint32(id);
    req.className = readText(r);
    req.method = readText(r);
    req.params = readValues(r);
    leaveArray(r);
    checkEnd(r, bytes.size());
    return req;
}

QByteArray encodeAnswer(const Answer& a)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    // The ok flag goes ahead of the third item because it decides its form: a list of values or
    // one text.
    w.startArray(3);
    w.append(quint64(a.id));
    w.append(a.ok);
    if (a.ok)
        writeValues(w, a.results);
    else
        w.append(a.message);
    w.endArray();
    return out;
}

Answer decodeAnswer(const QByteArray& bytes)
{
    QCborStreamReader r(bytes);
    Answer a;
    enterArray(r);
    const quint64 id = readUInt(r);
    if (id > std::numeric_limits<quint32>::max())
        bad(QStringLiteral("identificador fora da faixa"));
    a.id = quint32(id);
    a.ok = readBool(r);
    // Depends on ok having been read first; a text under a true flag, or a list under a false one,
    // is refused.
    if (a.ok)
        a.results = readValues(r);
    else
        a.message = readText(r);
    leaveArray(r);
    checkEnd(r, bytes.size());
    return a;
}

QByteArray encodeApplyResult(const ApplyResult& res)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    // The stored rows, when there are any, follow the errors: their indexes
    // and the delta of their values.
    const bool stored = !res.storedRows.isEmpty();
    // The array length tells the two forms apart: two items without stored rows, four with them.
    w.startArray(stored ? 4 : 2);
    w.append(res.committed);
    w.startArray(quint64(res.errors.size()));
    // Each error is its own array of three, so decodeApplyResult can check that none of its fields
    // is missing or extra.
    for (const ReconcileError& e : res.errors) {
        w.startArray(3);
        w.append(qint64(e.row));
        w.append(e.message);
        w.append(qint64(e.errorCode));
        w.endArray();
    }
    w.endArray();
    if (stored) {
        w.startArray(quint64(res.storedRows.size()));
        for (int i : res.storedRows)
            w.append(qint64(i));
        w.endArray();
        w.append(wire::encodeDelta(res.stored));
    }
    w.endArray();
    return out;
}

ApplyResult decodeApplyResult(const QByteArray& bytes)
{
    QCborStreamReader r(bytes);
    ApplyResult res;
    enterArray(r);
    res.committed = readBool(r);
    enterArray(r);
    while (r.hasNext()) {
        ReconcileError e;
        enterArray(r);
        e.row = int(readInt(r));
        e.message = readText(r);
        e.errorCode = int(readInt(r));
        leaveArray(r);
        res.errors << e;
    }
    leaveArray(r);
    // A result of two items ends here, leaving storedRows and stored empty.
    if (r.hasNext()) {
        enterArray(r);
        while (r.hasNext())
            res.storedRows << int(readInt(r));
        leaveArray(r);
        res.stored = wire::decodeDelta(readBytes(r));
        // The two lists pair up by position: with indexes 2 and 5, the first delta row belongs to
        // row 2 and the second to row 5. Unequal lengths would leave an index without values.
        if (res.stored.rows.size() != res.storedRows.size())
            bad(QStringLiteral("linhas gravadas sem os seus valores"));
    }
    leaveArray(r);
    checkEnd(r, bytes.size());
    return res;
}

// --- Frames -----------------------------------------------------------------

QByteArray frame(const QByteArray& message)
{
    QByteArray out;
    out.reserve(message.size() + 4);
    char len[4];
    // The length counts the message without its own four bytes: five bytes of message give 00 00
    // 00 05 and a frame of nine.
    qToBigEndian(quint32(message.size()), len);
    out.append(len, 4);
    out.append(message);
    return out;
}

// Kept apart from the bytes so that a sender can write the header first and a large part after it
// without joining them. A part of 16 bytes gives 80 00 00 10.
QByteArray packetPartHeader(qsizetype size)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(quint32(size) | kPacketPartFlag, out.data());
    return out;
}

QByteArray framePacketPart(const QByteArray& bytes)
{
    return packetPartHeader(bytes.size()) + bytes;
}

bool takeFrame(QByteArray& buffer, QByteArray& message, quint32 maxSize)
{
    // Requests never come in parts: a length with the high bit is too long.
    if (buffer.size() >= 4) {
        // The declared length is judged as soon as four bytes are in, so an oversized message is
        // refused before its body gathers in the buffer.
        const quint32 header = qFromBigEndian<quint32>(buffer.constData());
        if (header > maxSize)
            RaiseDatabaseError(QStringLiteral("Mensagem grande demais: %1 bytes").arg(header & ~kPacketPartFlag));
    }
    bool part = false;
    return takeFrame(buffer, message, part);
}

// Until a whole frame is in, buffer and message stay as they are and the caller tries again with
// more bytes. The part flag may already be set by then, so it counts only after a true result.
bool takeFrame(QByteArray& buffer, QByteArray& message, bool& part)
{
    if (buffer.size() < 4)
        return false;
    const quint32 header = qFromBigEndian<quint32>(buffer.constData());
    part = (header & kPacketPartFlag) != 0;
    // The flag is removed before the length is used, so a part and a plain frame meet the same
    // size limit.
    const quint32 len = header & ~kPacketPartFlag;
    if (len > kMaxFrameSize)
        RaiseDatabaseError(QStringLiteral("Mensagem grande demais: %1 bytes").arg(len));
    // Compared in 64 bits, so adding the four header bytes cannot wrap around.
    if (quint64(buffer.size()) < quint64(len) + 4)
        return false;
    if (quint64(buffer.size()) == quint64(len) + 4) {
        // The usual case, one whole frame: take the buffer itself.
        message = std::move(buffer);
        message.remove(0, 4);
        // Leaves the caller a plainly empty buffer to fill again, whatever the move left behind.
        buffer = QByteArray();
        return true;
    }
    // More bytes follow: with a frame of nine in a buffer of twelve, the message gets five and the
    // next frame's first three stay.
    message = buffer.mid(4, qsizetype(len));
    buffer.remove(0, qsizetype(len) + 4);
    return true;
}

// --- Answers with packet parts ---------------------------------------------------

AnswerReader::AnswerReader() = default;

AnswerReader::~AnswerReader() = default;

// May be called again and again as bytes arrive; an unfinished frame waits in buffer. The loop
// stops at the first frame that is not a part, so bytes after the answer are left alone.
bool AnswerReader::take(QByteArray& buffer)
{
    QByteArray message;
    bool part = false;
    while (!m_complete && takeFrame(buffer, message, part)) {
        if (!part) {
            m_message = std::move(message);
            m_complete = true;
            break;
        }
        // Made at the first part only, so answer() can tell from it whether there were parts.
        if (!m_rows)
            m_rows = std::make_unique<wire::PacketReader>();
        // Feeds the rows reader at once, and keeps the raw bytes too, because the finished value
        // needs the packet's full wire form.
        m_rows->feed(message.constData(), message.size());
        m_parts += message;
        ++m_partCount;
    }
    return m_complete;
}

// To be called once: the joining below uses up the collected parts, and a second call would give
// only the packet's tail.
Answer AnswerReader::answer()
{
    Answer a = decodeAnswer(m_message);
    if (!m_rows || !a.ok)
        return a; // an error answer discards the parts
    // The parts are the start of the last result, so without a packet there they belong to
    // nothing.
    if (a.results.isEmpty() || a.results.last().kind() != ValueKind::DataPacket)
        bad(QStringLiteral("partes de pacote sem o pacote"));
    // The answer carries only the tail: parts of 100 and 50 bytes with a rest of 20 make a packet
    // of 170.
    const QByteArray rest = a.results.last().toPacketBytes();
    m_rows->feed(rest.constData(), rest.size());
    m_parts += rest;
    // When finish gives no packet, the value keeps just the bytes and toPacket decodes them later.
    std::optional<DataPacket> read = m_rows->finish();
    a.results.last() = read ? Value::packet(m_parts, std::move(*read)) : Value::packet(m_parts);
    m_parts = QByteArray();
    m_rows.reset();
    return a;
}

} // namespace vemo::remote
