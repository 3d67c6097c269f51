#pragma once
// A CBOR (RFC 8949) writer straight into one growing buffer, for the places
// that write many small items: the rows of a data packet. It writes the same
// bytes as QCborStreamWriter (shortest heads, definite lengths, doubles as
// 64-bit floats), without going through a QIODevice for every item.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

namespace vemo::wire {

class CborWriter {
public:
    // reserve: the expected size of the output; the buffer grows past it
    // when needed.
    explicit CborWriter(qsizetype reserve = 256)
    {
        m_buf.resize(std::max<qsizetype>(reserve, 64));
        m_p = m_buf.data();
        m_end = m_p + m_buf.size();
    }

    CborWriter(CborWriter&&) = default;
    CborWriter& operator=(CborWriter&&) = default;
    CborWriter(const CborWriter&) = delete;
    CborWriter& operator=(const CborWriter&) = delete;

    void startArray(quint64 count) { head(4, count); }
    void endArray() { } // the length was written up front
    // An array whose items are followed by a break instead of counted.
    void startIndefiniteArray() { byte(0x9f); }
    void endIndefiniteArray() { byte(0xff); }
    void append(quint64 v) { head(0, v); }
    void append(qint64 v)
    {
        if (v < 0)
            head(1, quint64(-1 - v));
        else
            head(0, quint64(v));
    }
    void append(bool b) { byte(b ? 0xf5 : 0xf4); }
    void appendNull() { byte(0xf6); }
    void append(double d)
    {
        room(9);
        *m_p++ = char(0xfb);
        qToBigEndian(std::bit_cast<quint64>(d), m_p);
        m_p += 8;
    }
    // UTF-8 text as it is (the caller vouches for the encoding).
    void appendTextString(const char* utf8, qsizetype size)
    {
        head(3, quint64(size));
        bytes(utf8, size);
    }
    void append(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        appendTextString(utf8.constData(), utf8.size());
    }
    void appendByteString(const char* data, qsizetype size)
    {
        head(2, quint64(size));
        bytes(data, size);
    }
    void append(const QByteArray& data) { appendByteString(data.constData(), data.size()); }

    const char* data() const { return m_buf.constData(); }
    qsizetype size() const { return m_p - m_buf.constData(); }
    // Starts again from nothing, keeping the buffer.
    void clear() { m_p = m_buf.data(); }
    // The bytes written; the writer is empty afterwards.
    QByteArray take()
    {
        m_buf.truncate(size());
        m_p = m_end = nullptr;
        return std::move(m_buf);
    }

private:
    void room(qsizetype n)
    {
        if (m_end - m_p >= n)
            return;
        const qsizetype used = size();
        m_buf.resize(std::max(used + n, m_buf.size() * 2));
        m_p = m_buf.data() + used;
        m_end = m_buf.data() + m_buf.size();
    }
    void byte(quint8 b)
    {
        room(1);
        *m_p++ = char(b);
    }
    void bytes(const char* data, qsizetype n)
    {
        room(n);
        if (n > 0)
            std::memcpy(m_p, data, size_t(n));
        m_p += n;
    }
    void head(quint8 major, quint64 v)
    {
        room(9);
        const char m = char(major << 5);
        if (v < 24) {
            *m_p++ = char(m | char(v));
        } else if (v <= 0xff) {
            *m_p++ = char(m | 24);
            *m_p++ = char(v);
        } else if (v <= 0xffff) {
            *m_p++ = char(m | 25);
            qToBigEndian(quint16(v), m_p);
            m_p += 2;
        } else if (v <= 0xffffffffu) {
            *m_p++ = char(m | 26);
            qToBigEndian(quint32(v), m_p);
            m_p += 4;
        } else {
            *m_p++ = char(m | 27);
            qToBigEndian(v, m_p);
            m_p += 8;
        }
    }

    QByteArray m_buf;
    char* m_p = nullptr;
    char* m_end = nullptr;
};

} // namespace vemo::wire
