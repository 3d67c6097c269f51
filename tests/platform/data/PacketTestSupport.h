/*
 * Builds the packet values that the data tests compare and makes their failures readable.
 * GoogleTest picks up the PrintTo overloads by argument lookup, so each one must stay in the
 * namespace of the type it prints. The small builders feed everyTypePacket, whose result a test
 * can send through a conversion and hand to expectSamePacket together with what came back.
 * caseName serves parameterised tests whose case type has a name member.
 */
#pragma once
// Shared by the data-packet tests: GoogleTest printers for values and field
// definitions (so failed comparisons show readable values) and a packet
// holding every field type.

#include "platform/data/DataPacket.h"
#include "support/PrintTexts.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    // NULL is an invalid QVariant. It is handled first because it has no type name to print.
    if (!v.isValid()) {
        *os << "NULL";
        return;
    }
    // Long values are cut to 64 bytes or 200 characters for printing only, so two values that
    // differ after the cut look alike in a failure message. Date-times also show their time spec,
    // which the ISO text alone may not make clear.
    QString text;
    if (v.metaType().id() == qMetaTypeId<vemo::Currency>())
        text = v.value<vemo::Currency>().toString();
    else if (v.metaType().id() == QMetaType::QByteArray)
        text = QString::fromLatin1(v.toByteArray().left(64).toHex(' '));
    else if (v.metaType().id() == QMetaType::QDateTime)
        text = v.toDateTime().toString(Qt::ISODateWithMs) + QStringLiteral(" timeSpec ")
            + QString::number(int(v.toDateTime().timeSpec()));
    else if (v.metaType().id() == QMetaType::QTime)
        text = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    else
        text = v.toString().left(200);
    *os << v.typeName() << "(" << text.toStdString() << ")";
}

namespace vemo {

inline void PrintTo(const FieldDef& f, std::ostream* os)
{
    *os << "{" << f.name.toStdString() << " " << fieldTypeName(f.type).toStdString() << " size " << f.size
        << (f.required ? " required" : "") << (f.readOnly ? " readOnly" : "") << " flags "
        << int(f.providerFlags) << "}";
}

namespace testsupport {

// The raw number counts ten-thousandths: money(12345600) is 1234.56.
inline QVariant money(qint64 raw)
{
    return QVariant::fromValue(Currency::fromRaw(raw));
}

inline FieldDef field(const QString& name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// A packet with one field of each type and four rows: ordinary values (with
// accents, line breaks and zero bytes), the smallest values and empty texts,
// the largest values and long texts, and NULLs.
inline DataPacket everyTypePacket()
{
    DataPacket p;
    p.fields = {
        field("Nome", FieldType::String, 60),   field("Pequeno", FieldType::SmallInt),
        field("Numero", FieldType::Integer),     field("Grande", FieldType::LargeInt),
        field("Ativo", FieldType::Boolean),      field("Taxa", FieldType::Float),
        field("Valor", FieldType::Currency),     field("Data", FieldType::Date),
        field("Hora", FieldType::Time),          field("Momento", FieldType::DateTime),
        field("Obs", FieldType::Memo),           field("Foto", FieldType::Blob),
    };
    // These attributes are set on single fields so that a conversion that drops or mixes them up
    // shows in the comparison of the field lists.
    p.fields[0].required = true;
    p.fields[2].readOnly = true;
    p.fields[3].providerFlags = pfInUpdate | pfInWhere | pfInKey | pfHidden;
    p.fields[4].providerFlags = 0;

    // 1 << 40 does not fit in 32 bits, which exposes a narrowed LargeInt. The byte array is given
    // its length of 4 because its zero bytes would otherwise end it early.
    p.rows.push_back({QStringLiteral("José da Conceição"), 12, 123456, qint64(1) << 40, true, 0.1, money(12345600),
                      QDate(2026, 12, 13), QTime(10, 0, 5, 250), makeDateTime(QDate(2026, 12, 13), QTime(23, 59, 59, 999)),
                      QStringLiteral("linha 1\r\nlinha 2 — ção"), QByteArray("\x00\x01\xff\x00", 4)});
    p.rows.push_back({QString(""), -32768, std::numeric_limits<qint32>::min(), std::numeric_limits<qint64>::min(),
                      false, -1.5e300, money(-1), QDate(1, 1, 1), QTime(0, 0), makeDateTime(QDate(1899, 12, 30)),
                      QString(""), QByteArray("")});
    p.rows.push_back({QStringLiteral("😀 ação ").repeated(300), 32767, std::numeric_limits<qint32>::max(),
                      std::numeric_limits<qint64>::max(), true, 0.0, money(std::numeric_limits<qint64>::min() + 1),
                      QDate(9999, 12, 31), QTime(23, 59, 59, 999), makeDateTime(QDate(1970, 1, 1)),
                      QString(100000, u'x'), QByteArray(70000, '\0')});
    // A row of default-constructed variants, one for each field, and so all NULL.
    p.rows.push_back(Row(p.fields.size()));
    return p;
}

inline void expectSamePacket(const DataPacket& expected, const DataPacket& actual)
{
    EXPECT_EQ(expected.fields, actual.fields);
    // The sizes are asserted, not just expected, because the loops index both packets with the
    // bounds of the expected one.
    ASSERT_EQ(expected.rows.size(), actual.rows.size());
    for (size_t r = 0; r < expected.rows.size(); ++r) {
        ASSERT_EQ(expected.rows[r].size(), actual.rows[r].size()) << "row " << r;
        for (qsizetype i = 0; i < expected.rows[r].size(); ++i) {
            const QVariant& e = expected.rows[r][i];
            const QVariant& a = actual.rows[r][i];
            EXPECT_EQ(e, a) << "row " << r << " field " << expected.fields[i].name.toStdString();
            // QVariant can call an int and a qint64 of the same value equal, so the type names are
            // compared as well. A NULL has no type to compare.
            if (e.isValid()) {
                EXPECT_STREQ(e.typeName(), a.typeName()) << "row " << r << " field " << i;
            }
        }
    }
}

// Test name of a table row: its name with every other character than a
// letter or digit made '_'.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    // Names must stay distinct after the replacement: "a b" and "a-b" both become "a_b", and
    // GoogleTest refuses duplicate test names.
    std::string n = info.param.name;
    for (char& c : n) {
        // isalnum is undefined for negative values, which a plain char holding a byte of an
        // accented letter can have.
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return n;
}

} // namespace testsupport
} // namespace vemo
