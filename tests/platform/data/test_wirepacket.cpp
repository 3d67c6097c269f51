// Wire form of packets, deltas and parameters; value conversion; the small
// lookups of DataPacket.h.

#include "PacketTestSupport.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Errors.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

using namespace vemo;
using namespace vemo::testsupport;

// Checks binary CBOR encoding by writing values, reading them back and comparing, and by feeding
// hand-built bytes that must be refused. Sample data comes from everyTypePacket(), so the expected
// and decoded sides share one source. The cbor() helper and the packet builders on top of it glue
// fragments into whole packets, which the WireMalformed and WireRead tables then run through both
// decodePacket and the incremental PacketReader. The two report failure differently: decodePacket
// throws DatabaseError, while PacketReader::finish() returns an empty optional. The last part
// leaves the wire and tests coerceValue from a table, then name lookups in packets, deltas and
// parameters.
TEST(WirePacket, EveryTypeRoundTrips)
{
    const DataPacket p = everyTypePacket();
    const DataPacket decoded = wire::decodePacket(wire::encodePacket(p));
    expectSamePacket(p, decoded);
    // QDateTime equality compares the instant, not the time spec, so the packet comparison could
    // pass with a local time. The spec is therefore checked on its own.
    EXPECT_EQ(decoded.rows[1][9].toDateTime().timeSpec(), Qt::UTC);
}

TEST(WirePacket, EmptyPacketsRoundTrip)
{
    DataPacket noRows;
    // Fields without rows must survive as such: a client still needs the columns of an empty
    // result. The default packet below goes further and has neither.
    noRows.fields = {field("ID", FieldType::Integer)};
    EXPECT_EQ(wire::decodePacket(wire::encodePacket(noRows)), noRows);
    EXPECT_EQ(wire::decodePacket(wire::encodePacket(DataPacket())), DataPacket());
}

TEST(WirePacket, ValuesOfOtherKindsAreWrittenInTheFieldsRepresentation)
{
    DataPacket p;
    p.fields = {field("A", FieldType::LargeInt), field("B", FieldType::Currency), field("C", FieldType::DateTime),
                field("D", FieldType::Float)};
    // None of these values has the kind its field holds: an int for LargeInt, a double for
    // Currency, a date for DateTime and an int for Float. Encoding has to convert each one, as the
    // expectations below show.
    p.rows.push_back({7, 2.5, QDate(2026, 1, 2), 3});
    const DataPacket decoded = wire::decodePacket(wire::encodePacket(p));
    ASSERT_EQ(decoded.rows.size(), 1u);
    EXPECT_EQ(decoded.rows[0][0], QVariant(qint64(7)));
    // Currency is held in ten-thousandths, so 2.5 becomes 2.5 * 10000 = 25000.
    EXPECT_EQ(decoded.rows[0][1], money(25000));
    EXPECT_EQ(decoded.rows[0][2], QVariant(makeDateTime(QDate(2026, 1, 2))));
    EXPECT_EQ(decoded.rows[0][3], QVariant(3.0));

    // Text that cannot become a number must stop the encoding with an error, not travel as NULL or
    // as text.
    p.rows[0][0] = QStringLiteral("sete");
    EXPECT_THROW(wire::encodePacket(p), DatabaseError);
}

TEST(WirePacket, ValuesEncodeCompactly)
{
    // The documented encodings, seen from a plain CBOR reader.
    DataPacket p;
    p.fields = {field("V", FieldType::Currency), field("D", FieldType::Date), field("T", FieldType::Time),
                field("M", FieldType::DateTime)};
    p.rows.push_back({money(-12345), QDate(1970, 1, 1), QTime(0, 0, 1, 5),
                      makeDateTime(QDate(1970, 1, 2), QTime(0, 0))});
    QCborStreamReader r(wire::encodePacket(p));
    // Walks the packet by hand: enter the outer array, step over the whole field list with one
    // next(), then enter the row list and its first row. The reader then stands on the first
    // value.
    ASSERT_TRUE(r.enterContainer());
    ASSERT_TRUE(r.next()); // fields
    ASSERT_TRUE(r.enterContainer());
    ASSERT_TRUE(r.enterContainer());
    ASSERT_TRUE(r.isInteger());
    // The raw count of ten-thousandths, so -1.2345 travels as an exact integer and no floating
    // point is involved.
    EXPECT_EQ(r.toInteger(), -12345);
    r.next();
    EXPECT_EQ(r.toInteger(), 2440588); // Julian day of 1970-01-01
    r.next();
    // Milliseconds since midnight: 1 second and 5 milliseconds give 1005.
    EXPECT_EQ(r.toInteger(), 1005);
    r.next();
    // Milliseconds since 1970-01-01 00:00 UTC: one full day is 24 * 60 * 60 * 1000 = 86400000.
    EXPECT_EQ(r.toInteger(), 86400000);
}

TEST(WirePacket, DeltaRoundTrips)
{
    Delta d;
    d.fields = everyTypePacket().fields;
    const DataPacket p = everyTypePacket();
    // An inserted row has no old values and a deleted one no new values; the empty side must come
    // back empty. The two modified rows carry both sides.
    d.rows.append(DeltaRow{RowState::Inserted, {}, p.rows[0]});
    d.rows.append(DeltaRow{RowState::Modified, p.rows[0], p.rows[1]});
    d.rows.append(DeltaRow{RowState::Deleted, p.rows[3], {}});
    d.rows.append(DeltaRow{RowState::Modified, p.rows[1], p.rows[3]});

    const Delta decoded = wire::decodeDelta(wire::encodeDelta(d));
    EXPECT_EQ(decoded.fields, d.fields);
    // Asserted, not just expected, because the loop below indexes decoded.rows by the size of the
    // original.
    ASSERT_EQ(decoded.rows.size(), d.rows.size());
    for (qsizetype i = 0; i < d.rows.size(); ++i) {
        EXPECT_EQ(decoded.rows[i].state, d.rows[i].state) << "row " << i;
        EXPECT_EQ(decoded.rows[i].oldValues, d.rows[i].oldValues) << "row " << i;
        EXPECT_EQ(decoded.rows[i].newValues, d.rows[i].newValues) << "row " << i;
    }
    EXPECT_TRUE(wire::decodeDelta(wire::encodeDelta(Delta())).isEmpty());
}

TEST(WirePacket, ParamsRoundTrip)
{
    Params params;
    params.add("ID_Pessoa", FieldType::Integer, 42);
    params.add("Nome", FieldType::String, QStringLiteral("Conceição"));
    // Added without a value, so a typed parameter that is NULL is covered; SemTipo below has
    // neither a type nor a value.
    params.add("Nulo", FieldType::Date);
    params.add("Valor", FieldType::Currency, money(-5));
    params.add("SemTipo");
    // With an Unknown type the declared type cannot tell the decoder how to read the value, so the
    // wire form must carry the value's own kind. Text, a date, a large integer and money are each
    // tried.
    params.add("SemTipoTexto", FieldType::Unknown, QStringLiteral("abc"));
    params.add("SemTipoData", FieldType::Unknown, QDate(2026, 12, 13));
    // 2^50 does not fit in 32 bits, so a decoder that narrowed untyped integers would fail here.
    params.add("SemTipoGrande", FieldType::Unknown, qint64(1) << 50);
    params.add("SemTipoDinheiro", FieldType::Unknown, money(15));

    const Params decoded = wire::decodeParams(wire::encodeParams(params));
    ASSERT_EQ(decoded.count(), params.count());
    for (int i = 0; i < params.count(); ++i) {
        EXPECT_EQ(decoded[i].name, params[i].name);
        // Unknown must stay Unknown: the decoder may not replace it with a type taken from the
        // value.
        EXPECT_EQ(decoded[i].type, params[i].type) << params[i].name.toStdString();
        EXPECT_EQ(decoded[i].value, params[i].value) << params[i].name.toStdString();
    }
    EXPECT_TRUE(wire::decodeParams(wire::encodeParams(Params())).isEmpty());
}

// ---------------------------------------------------------------------------
// Malformed input

namespace {

// One input that must be refused by both ways of reading a packet.
struct MalformedCase {
    const char* name;
    QByteArray bytes;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Returns the bytes that body writes through a fresh writer. Each call knows nothing of any
// enclosing array, so the callers below add the array headers themselves as raw bytes.
template <typename Body>
QByteArray cbor(Body body)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    body(w);
    return out;
}

// The start of a packet with one field of the given type: "[fields, ".
QByteArray packetStart(FieldType type)
{
    // 0x82 opens an array of two items; the field list is the first, and the caller must append
    // exactly one more item to complete a valid packet.
    return QByteArray("\x82") + cbor([&](QCborStreamWriter& w) { wire::writeFieldDefs(w, {field("F", type)}); });
}

// [fields, rows] with one field of the given type and the given rows.
template <typename Rows>
QByteArray packetWith(FieldType type, Rows rows)
{
    return packetStart(type) + cbor(rows);
}

// A packet of one field of the given type and one row holding one value.
template <typename Value>
QByteArray packetWithValue(FieldType type, Value value)
{
    // The first 0x81 is a list of one row, the second a row of one value, so only the value itself
    // is left to be wrong.
    return packetStart(type) + "\x81\x81" + cbor(value);
}

// A packet without rows whose only field definition is written by def.
template <typename Def>
QByteArray packetWithFieldDef(Def def)
{
    // 0x82 opens the packet, 0x81 a list of one field definition, and the closing 0x80 is the
    // empty row list.
    return QByteArray("\x82\x81") + cbor(def) + QByteArray("\x80");
}

// Most cases spoil one thing in an otherwise well-formed packet, so a refusal points at that one
// rule. Where the bytes are written as a literal the length is passed explicitly, because the data
// may contain zero bytes that would end a C string.
std::vector<MalformedCase> malformedCases()
{
    const QByteArray valid = wire::encodePacket(everyTypePacket());
    std::vector<MalformedCase> cases;
    cases.push_back({"empty input", QByteArray()});
    cases.push_back({"garbage bytes", QByteArray("\xff\xfe\x13\x00garbage", 11)});
    cases.push_back({"text instead of a packet", cbor([](QCborStreamWriter& w) { w.append(QStringLiteral("x")); })});
    cases.push_back({"map instead of a packet", cbor([](QCborStreamWriter& w) { w.startMap(0); w.endMap(); })});
    cases.push_back({"truncated packet", valid.left(valid.size() / 2)});
    // A zero byte is a complete CBOR integer, so this is a valid packet followed by another valid
    // item. Only a check that the input ends with the packet can refuse it.
    cases.push_back({"trailing bytes", valid + QByteArray(1, '\0')});
    cases.push_back({"packet with three items", cbor([](QCborStreamWriter& w) {
                         w.startArray(3);
                         wire::writeFieldDefs(w, {});
                         w.startArray(0);
                         w.endArray();
                         w.append(1);
                         w.endArray();
                     })});
    cases.push_back({"row shorter than the fields", packetWith(FieldType::Integer, [](QCborStreamWriter& w) {
                         w.startArray(1);
                         w.startArray(0);
                         w.endArray();
                         w.endArray();
                     })});
    cases.push_back({"row longer than the fields", packetWith(FieldType::Integer, [](QCborStreamWriter& w) {
                         w.startArray(1);
                         w.startArray(2);
                         w.append(1);
                         w.append(2);
                         w.endArray();
                         w.endArray();
                     })});
    // Without a declared count the reader cannot compare lengths up front; the surplus value shows
    // only when the row should have ended.
    cases.push_back({"indefinite row longer than the fields", packetWith(FieldType::Integer, [](QCborStreamWriter& w) {
                         w.startArray(1);
                         w.startArray();
                         w.append(1);
                         w.append(2);
                         w.endArray();
                         w.endArray();
                     })});
    cases.push_back({"row that is not an array", packetWith(FieldType::Integer, [](QCborStreamWriter& w) {
                         w.startArray(1);
                         w.append(1);
                         w.endArray();
                     })});
    cases.push_back({"text in an integer field", packetWithValue(FieldType::Integer, [](QCborStreamWriter& w) { w.append(QStringLiteral("1")); })});
    cases.push_back({"integer in a text field", packetWithValue(FieldType::String, [](QCborStreamWriter& w) { w.append(1); })});
    cases.push_back({"array in a blob field", packetWithValue(FieldType::Blob, [](QCborStreamWriter& w) { w.startArray(0); w.endArray(); })});
    // 40000 is a valid CBOR integer but exceeds 32767, the top of the 16-bit range.
    cases.push_back({"small integer out of range", packetWithValue(FieldType::SmallInt, [](QCborStreamWriter& w) { w.append(40000); })});
    // The largest unsigned 64-bit value is legal in CBOR but has no signed 64-bit counterpart, so
    // a plain cast would turn it into -1.
    cases.push_back({"large integer beyond 64 bits", packetWithValue(FieldType::LargeInt, [](QCborStreamWriter& w) { w.append(std::numeric_limits<quint64>::max()); })});
    // 86400000 ms is exactly 24:00, one past the last valid time of day, 86399999.
    cases.push_back({"time past midnight", packetWithValue(FieldType::Time, [](QCborStreamWriter& w) { w.append(86400000); })});
    cases.push_back({"date-time beyond year 9999", packetWithValue(FieldType::DateTime, [](QCborStreamWriter& w) { w.append(std::numeric_limits<qint64>::max()); })});
    // appendTextString writes the bytes as given without checking them, which lets this case
    // produce text that is not UTF-8.
    cases.push_back({"invalid UTF-8 text", packetWithValue(FieldType::String, [](QCborStreamWriter& w) { w.appendTextString("\xff\xfe", 2); })});
    // Declared lengths far beyond the data that follows them.
    cases.push_back({"huge declared text length",
                     packetStart(FieldType::String) + QByteArray("\x81\x81\x7b\x10\0\0\0\0\0\0\0abc", 14)});
    // 0x5a announces a byte string with a four-byte length, here 0x7fffffff = 2147483647, yet
    // three bytes follow. The literal is split before abc because those letters are hex digits and
    // would otherwise extend the last escape.
    cases.push_back({"huge declared byte string length",
                     packetStart(FieldType::Blob) + QByteArray("\x81\x81\x5a\x7f\xff\xff\xff" "abc", 10)});
    // 0x9a declares 2147483647 rows but one follows. Reserving memory from the declared count
    // before seeing the data would be ruinous here.
    cases.push_back({"huge declared row count",
                     packetStart(FieldType::Integer) + QByteArray("\x9a\x7f\xff\xff\xff\x81\x01", 7)});
    cases.push_back({"huge declared field count", QByteArray("\x82\x9a\x7f\xff\xff\xff", 6)});
    // 0x9b takes an eight-byte count, here 2^62 rows.
    cases.push_back({"declared length beyond what the reader supports",
                     packetStart(FieldType::Integer) + QByteArray("\x9b\x40\0\0\0\0\0\0\0\x81\x01", 11)});
    // Field definitions: [name, type, size, required, readOnly, providerFlags].
    cases.push_back({"unknown field type code", packetWithFieldDef([](QCborStreamWriter& w) {
                         w.startArray(6);
                         w.append(QStringLiteral("F"));
                         w.append(99);
                         w.append(0);
                         w.append(false);
                         w.append(false);
                         w.append(3);
                         w.endArray();
                     })});
    // The provider flags are left out, so the definition ends one item early.
    cases.push_back({"field definition with five items", packetWithFieldDef([](QCborStreamWriter& w) {
                         w.startArray(5);
                         w.append(QStringLiteral("F"));
                         w.append(1);
                         w.append(0);
                         w.append(false);
                         w.append(false);
                         w.endArray();
                     })});
    cases.push_back({"negative field size", packetWithFieldDef([](QCborStreamWriter& w) {
                         w.startArray(6);
                         w.append(QStringLiteral("F"));
                         w.append(1);
                         w.append(-1);
                         w.append(false);
                         w.append(false);
                         w.append(3);
                         w.endArray();
                     })});
    return cases;
}

class WireMalformed : public testing::TestWithParam<MalformedCase> {};

} // namespace

TEST_P(WireMalformed, RaisesDatabaseError)
{
    // PacketReader is fed the whole input at once and must report failure through an empty result.
    // An exception escaping from it would fail the test, since this part stands outside the try
    // block.
    wire::PacketReader direct;
    direct.feed(GetParam().bytes.constData(), GetParam().bytes.size());
    EXPECT_FALSE(direct.finish().has_value());
    try {
        wire::decodePacket(GetParam().bytes);
        // FAIL() records the failure and returns from the test; it does not throw, so the catch
        // below cannot swallow it.
        FAIL() << "decoded without error";
    } catch (const DatabaseError& e) {
        // The message is checked as well as the type, so that errors from every malformed input
        // share the prefix shown to the user.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Pacote de dados inválido: "))) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WireMalformed, testing::ValuesIn(malformedCases()), caseName<MalformedCase>);

TEST(WirePacket, MalformedDeltasAndParamsRaise)
{
    Delta d;
    d.fields = {field("F", FieldType::Integer)};
    d.rows.append(DeltaRow{RowState::Inserted, {}, {1}});
    const QByteArray delta = wire::encodeDelta(d);
    QByteArray badState = delta;
    // Each delta row starts with 0x83, an array of three, and the state is the byte after it.
    // Searching from the end finds the header of the only row, and the assertion below confirms
    // the position before the byte is overwritten.
    const qsizetype statePos = badState.lastIndexOf(char(0x83)) + 1; // [state, old, new]
    ASSERT_EQ(badState[statePos], char(RowState::Inserted));
    badState[statePos] = char(7);
    EXPECT_THROW(wire::decodeDelta(badState), DatabaseError);
    // A packet is also a two-item array starting with fields, so the difference shows only in the
    // rows.
    EXPECT_THROW(wire::decodeDelta(wire::encodePacket(everyTypePacket())), DatabaseError);

    Params params;
    params.add("P", FieldType::Integer, 1);
    const QByteArray encoded = wire::encodeParams(params);
    EXPECT_THROW(wire::decodeParams(encoded.left(encoded.size() - 1)), DatabaseError);
    // By hand: a list of one parameter, an array of three, the name P, type code 3 and the
    // one-letter text x.
    EXPECT_THROW(wire::decodeParams(QByteArray("\x81\x83\x61P\x03\x61x", 7)), DatabaseError); // text for an integer
    try {
        // 0x9f opens a parameter of indefinite length, closed by 0xff. After the name, the type
        // and the value 1 comes a surplus 2, which no declared count gives away.
        wire::decodeParams(QByteArray("\x81\x9f\x61P\x03\x01\x02\xff", 8)); // a value too many
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pacote de dados inválido: itens a mais em um parâmetro"));
    }
}

TEST(WirePacket, EveryTruncationRaises)
{
    DataPacket small;
    small.fields = everyTypePacket().fields;
    // Two rows keep the encoding short, since the loop below decodes once for each byte of it.
    small.rows = {everyTypePacket().rows[0], everyTypePacket().rows[1]};
    const QByteArray bytes = wire::encodePacket(small);
    // Starts at the empty prefix and stops one byte short of the full length, the only length that
    // must decode.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(wire::decodePacket(bytes.left(n)), DatabaseError) << "prefix of " << n << " bytes";
}

TEST(WirePacket, CorruptedBytesNeverCrash)
{
    DataPacket small;
    small.fields = everyTypePacket().fields;
    small.rows = {everyTypePacket().rows[0], everyTypePacket().rows[1], everyTypePacket().rows[3]};
    const QByteArray bytes = wire::encodePacket(small);
    // A fixed seed makes a failing mutation repeat on the next run.
    QRandomGenerator rng(20261213);
    int rejected = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray mutated = bytes;
        // One to four bytes are replaced. A position may be drawn twice, and a new byte may equal
        // the old one, so some rounds change less than asked.
        const int flips = 1 + rng.bounded(4);
        for (int k = 0; k < flips; ++k)
            mutated[rng.bounded(int(mutated.size()))] = char(rng.bounded(256));
        try {
            // Decoding may succeed, since a changed digit or letter can still form a valid packet.
            // Only DatabaseError is caught; any other exception escapes and fails the test.
            wire::decodePacket(mutated);
        } catch (const DatabaseError&) {
            ++rejected;
        }
    }
    // Guards against a decoder that accepts everything, for which the loop alone would pass.
    EXPECT_GT(rejected, 0);
}

// ---------------------------------------------------------------------------
// Building blocks

TEST(WirePacket, BuildingBlocksReadWhatTheyWrite)
{
    const QList<FieldDef> fields = everyTypePacket().fields;
    const Row row = everyTypePacket().rows[0];
    QByteArray bytes;
    {
        QCborStreamWriter w(&bytes);
        // Opened without a count, so items can be added to the test freely; endArray() then closes
        // it with a break.
        w.startArray();
        wire::writeFieldDefs(w, fields);
        wire::writeRow(w, fields, row);
        wire::writeValue(w, FieldType::Date, QDate(2000, 2, 29));
        wire::writeValue(w, FieldType::String, QVariant());
        w.endArray();
    }
    QCborStreamReader r(bytes);
    ASSERT_TRUE(r.enterContainer());
    // The reads must follow the order of the writes: each call has to leave the reader on the item
    // after its own, or the next one fails.
    EXPECT_EQ(wire::readFieldDefs(r), fields);
    EXPECT_EQ(wire::readRow(r, fields), row);
    EXPECT_EQ(wire::readValue(r, FieldType::Date), QVariant(QDate(2000, 2, 29)));
    // NULL in a text column must return as an invalid variant, not as an empty string.
    EXPECT_FALSE(wire::readValue(r, FieldType::String).isValid());
    EXPECT_FALSE(r.hasNext());
    QByteArray scratch;
    QCborStreamWriter w(&scratch);
    // One value against the full field list: the writer must refuse a row that does not match its
    // fields, as it would produce a packet the reader rejects.
    EXPECT_THROW(wire::writeRow(w, fields, Row{1}), DatabaseError);
}

// ---------------------------------------------------------------------------
// Reading a packet as it arrives

namespace {

// The wire form written item by item through QCborStreamWriter, with the row
// list counted or (as the server streams it) ended by a break.
QByteArray streamWritten(const DataPacket& p, bool countedRows = true)
{
    return cbor([&](QCborStreamWriter& w) {
        w.startArray(2);
        wire::writeFieldDefs(w, p.fields);
        if (countedRows)
            w.startArray(quint64(p.rows.size()));
        else
            w.startArray();
        for (const Row& row : p.rows)
            wire::writeRow(w, p.fields, row);
        // Writes a break byte only if the list was opened without a count; a counted list just
        // closes.
        w.endArray();
        w.endArray();
    });
}

DataPacket smallEveryTypePacket()
{
    DataPacket p = everyTypePacket();
    // The braced list copies the three rows before the assignment replaces p.rows, so reading from
    // the target is fine. Fewer rows matter because WireRead reads the bytes again for every
    // possible cut.
    p.rows = {p.rows[0], p.rows[1], p.rows[3]};
    return p;
}

struct ReadCase {
    const char* name;
    QByteArray bytes;
    // What decodePacket must return for bytes, and PacketReader too where direct is set.
    DataPacket expected;
    bool direct; // read by PacketReader (else only by decodePacket)
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<ReadCase> readCases()
{
    DataPacket noRows;
    noRows.fields = everyTypePacket().fields;
    DataPacket text;
    text.fields = {field("T", FieldType::Memo), field("F", FieldType::Float)};
    // The expected result of the three hand-written cases below, which spell these same two values
    // in different CBOR forms.
    text.rows.push_back({QStringLiteral("ação"), 1.5});
    std::vector<ReadCase> cases;
    cases.push_back({"every type with NULLs, rows counted", streamWritten(smallEveryTypePacket()),
                     smallEveryTypePacket(), true});
    cases.push_back({"every type with NULLs, rows until a break", streamWritten(smallEveryTypePacket(), false),
                     smallEveryTypePacket(), true});
    cases.push_back({"no rows until a break", streamWritten(noRows, false), noRows, true});
    cases.push_back({"no fields", streamWritten(DataPacket()), DataPacket(), true});
    // A column repeating its text, changing it to another of the same
    // length, to NULL and to empty, and coming back.
    DataPacket repeated;
    // Both ação and açõe take six bytes in UTF-8, so a reader that reuses the previous text of a
    // column must compare content, not just length. The second column also goes through NULL,
    // which must not bring back the old text.
    repeated.fields = {field("T", FieldType::Memo), field("S", FieldType::String, 2)};
    for (const auto& [t, uf] : std::vector<std::pair<QVariant, QVariant>>{
             {QStringLiteral("ação"), QStringLiteral("SP")}, {QStringLiteral("ação"), QStringLiteral("SP")},
             {QStringLiteral("açõe"), QVariant()}, {QString(), QStringLiteral("SP")},
             {QStringLiteral("ação"), QStringLiteral("RJ")}, {QStringLiteral("ação"), QStringLiteral("SP")}})
        repeated.rows.push_back({t, uf});
    cases.push_back({"texts repeated down a column", streamWritten(repeated), repeated, true});
    // Forms the writers never produce: read by the stream reader alone.
    cases.push_back({"text in chunks", QByteArray("\x82") + cbor([](QCborStreamWriter& w) {
                         // After the row headers, 0x7f opens a text in chunks: three bytes for aç,
                         // three for ão, then the break 0xff. The float follows as the eight-byte
                         // form of 1.5.
                         wire::writeFieldDefs(w, {field("T", FieldType::Memo), field("F", FieldType::Float)});
                     }) + QByteArray("\x81\x82\x7f\x63\x61\xc3\xa7\x63\xc3\xa3\x6f\xff\xfb\x3f\xf8\0\0\0\0\0\0", 21),
                     text, false});
    // 0xf9 marks a two-byte float. In 0x3e00 the exponent bits give 2^0 and the top fraction bit
    // adds one half, hence 1.5.
    cases.push_back({"half-precision float", QByteArray("\x82") + cbor([](QCborStreamWriter& w) {
                         wire::writeFieldDefs(w, {field("T", FieldType::Memo), field("F", FieldType::Float)});
                     }) + QByteArray("\x81\x82\x66\x61\xc3\xa7\xc3\xa3\x6f\xf9\x3e\x00", 12),
                     text, false});
    // The row opens with 0x9f and ends with the break 0xff, so its length is known only at the
    // end.
    cases.push_back({"a row counted with indefinite length", QByteArray("\x82") + cbor([](QCborStreamWriter& w) {
                         wire::writeFieldDefs(w, {field("T", FieldType::Memo), field("F", FieldType::Float)});
                     }) + QByteArray("\x81\x9f\x66\x61\xc3\xa7\xc3\xa3\x6f\xfb\x3f\xf8\0\0\0\0\0\0\xff", 19),
                     text, false});
    return cases;
}

class WireRead : public testing::TestWithParam<ReadCase> {};

} // namespace

TEST(WirePacket, EncodingWritesWhatTheStreamWriterWrites)
{
    DataPacket noRows;
    noRows.fields = everyTypePacket().fields;
    // Compared as hex text so that a failure shows the differing bytes in readable form.
    for (const DataPacket& p : {everyTypePacket(), noRows, DataPacket()})
        EXPECT_EQ(wire::encodePacket(p).toHex().toStdString(), streamWritten(p).toHex().toStdString());
}

// The bytes cut at every place, and whole: the rows read as they come
// are the packet decodePacket reads.
TEST_P(WireRead, InChunksAsWhole)
{
    const ReadCase& c = GetParam();
    expectSamePacket(c.expected, wire::decodePacket(c.bytes));
    // Both ends are included, so one of the two feeds is empty at the first and last cut; an empty
    // feed must change nothing.
    for (qsizetype cut = 0; cut <= c.bytes.size(); ++cut) {
        wire::PacketReader r;
        r.feed(c.bytes.constData(), cut);
        r.feed(c.bytes.constData() + cut, c.bytes.size() - cut);
        const std::optional<DataPacket> read = r.finish();
        // Whether the reader handles a form may not depend on where the bytes were split: it gives
        // a packet at every cut or at none.
        ASSERT_EQ(read.has_value(), c.direct) << "cut at " << cut;
        if (read)
            ASSERT_TRUE(*read == c.expected) << "cut at " << cut;
    }
    // The loop above makes a single split per run; here every byte boundary is a split, so state
    // must carry over many feeds in a row.
    wire::PacketReader byteByByte;
    for (const char& b : c.bytes)
        byteByByte.feed(&b, 1);
    const std::optional<DataPacket> read = byteByByte.finish();
    ASSERT_EQ(read.has_value(), c.direct);
    if (read)
        expectSamePacket(c.expected, *read);
}

INSTANTIATE_TEST_SUITE_P(Cases, WireRead, testing::ValuesIn(readCases()), caseName<ReadCase>);

// Rows that repeat a text share it; a change to one row's text leaves the
// others as they were.
TEST(WirePacket, RepeatedTextsStayApart)
{
    DataPacket p;
    p.fields = {field("T", FieldType::String, 20)};
    p.rows = {{QStringLiteral("Metalúrgica")}, {QStringLiteral("Metalúrgica")}};
    DataPacket read = wire::decodePacket(wire::encodePacket(p));
    ASSERT_EQ(read.rows.size(), 2u);
    // Edits the string in place through data(). Assigning a new value would merely replace the
    // variant and show nothing about sharing. The cast relies on the decoded value being a
    // QString.
    static_cast<QString*>(read.rows[0][0].data())->append(QStringLiteral(" Sul"));
    EXPECT_EQ(read.rows[0][0].toString(), QStringLiteral("Metalúrgica Sul"));
    EXPECT_EQ(read.rows[1][0].toString(), QStringLiteral("Metalúrgica"));
}

TEST(WirePacket, LongValuesReadInChunks)
{
    const DataPacket p = everyTypePacket(); // texts of 100,000 characters, a blob of 70,000 bytes
    const QByteArray bytes = wire::encodePacket(p);
    // Even the largest chunk, 65536 bytes, is smaller than the 70,000-byte blob, so at every size
    // some value spans several feeds.
    for (qsizetype chunk : {1000, 4096, 65536}) {
        wire::PacketReader r;
        // The last chunk is cut down to the bytes that remain.
        for (qsizetype at = 0; at < bytes.size(); at += chunk)
            r.feed(bytes.constData() + at, std::min(chunk, bytes.size() - at));
        const std::optional<DataPacket> read = r.finish();
        ASSERT_TRUE(read.has_value()) << "chunks of " << chunk;
        expectSamePacket(p, *read);
    }
}

// ---------------------------------------------------------------------------
// Value conversion

namespace {

struct CoerceCase {
    const char* name;
    QVariant input;
    FieldType type;
    // False means the conversion is refused, and then expected is an invalid variant. A null input
    // or blank text also gives an invalid variant, but with ok true, so the result alone does not
    // tell the two apart.
    bool ok;
    QVariant expected;
};

void PrintTo(const CoerceCase& c, std::ostream* os)
{
    *os << c.name;
}

class Coerce : public testing::TestWithParam<CoerceCase> {};

// Expected values are written in the exact C++ type the field stores, since the test compares type
// names too. Rounding goes half away from zero: -0.00005 is -0.5 ten-thousandths and becomes
// money(-1). Range cases sit right at the edge, such as 32768 for SmallInt and 2^31 for Integer.
const CoerceCase kCoerceCases[] = {
    {"null stays null", QVariant(), FieldType::Integer, true, QVariant()},
    {"text with comma decimals to float", QStringLiteral("1.234,56"), FieldType::Float, true, 1234.56},
    {"text with point decimals to float", QStringLiteral("1234.5"), FieldType::Float, true, 1234.5},
    {"text with comma decimals to currency", QStringLiteral("-1.234,5678"), FieldType::Currency, true, money(-12345678)},
    {"blank text clears a number", QStringLiteral("  "), FieldType::Integer, true, QVariant()},
    {"text to small integer", QStringLiteral(" -32768 "), FieldType::SmallInt, true, -32768},
    {"out of range small integer", 32768, FieldType::SmallInt, false, QVariant()},
    {"out of range integer", qint64(1) << 31, FieldType::Integer, false, QVariant()},
    {"text that is no number", QStringLiteral("12a"), FieldType::Integer, false, QVariant()},
    {"large integer from text", QStringLiteral("9223372036854775807"), FieldType::LargeInt, true,
     std::numeric_limits<qint64>::max()},
    {"unsigned beyond large integer", std::numeric_limits<quint64>::max(), FieldType::LargeInt, false, QVariant()},
    {"float to integer rounds half away from zero", 2.5, FieldType::Integer, true, 3},
    {"negative float to integer rounds half away from zero", -2.5, FieldType::Integer, true, -3},
    {"float beyond large integer", 1e19, FieldType::LargeInt, false, QVariant()},
    {"currency to integer rounds half away from zero", money(-25000), FieldType::Integer, true, -3},
    {"float to currency rounds half away from zero", -0.00005, FieldType::Currency, true, money(-1)},
    {"integer to currency", 7, FieldType::Currency, true, money(70000)},
    {"currency to float", money(15000), FieldType::Float, true, 1.5},
    {"integer to large integer", 7, FieldType::LargeInt, true, qint64(7)},
    {"boolean to integer", true, FieldType::Integer, true, 1},
    {"True text to boolean", QStringLiteral("True"), FieldType::Boolean, true, true},
    {"0 text to boolean", QStringLiteral("0"), FieldType::Boolean, true, false},
    {"integer to boolean", 5, FieldType::Boolean, true, true},
    {"unknown text to boolean", QStringLiteral("talvez"), FieldType::Boolean, false, QVariant()},
    {"text to date", QStringLiteral("13/12/2026"), FieldType::Date, true, QDate(2026, 12, 13)},
    {"bad date", QStringLiteral("31/02/2026"), FieldType::Date, false, QVariant()},
    {"text to time", QStringLiteral("10:00"), FieldType::Time, true, QTime(10, 0)},
    {"bad time", QStringLiteral("25:00"), FieldType::Time, false, QVariant()},
    {"text to date-time", QStringLiteral("13/12/2026 10:00:00"), FieldType::DateTime, true,
     makeDateTime(QDate(2026, 12, 13), QTime(10, 0))},
    {"date to date-time", QDate(2026, 12, 13), FieldType::DateTime, true, makeDateTime(QDate(2026, 12, 13))},
    {"date-time to date", makeDateTime(QDate(2026, 12, 13), QTime(23, 0)), FieldType::Date, true, QDate(2026, 12, 13)},
    {"local date-time keeps its reading", QDateTime(QDate(2026, 12, 13), QTime(8, 30), Qt::LocalTime),
     FieldType::DateTime, true, makeDateTime(QDate(2026, 12, 13), QTime(8, 30))},
    {"invalid date is null", QDate(), FieldType::Date, true, QVariant()},
    {"number to text", 42, FieldType::String, true, QStringLiteral("42")},
    {"currency to text", money(12345000), FieldType::String, true, QStringLiteral("1234,5")},
    {"date to text", QDate(2026, 12, 3), FieldType::String, true, QStringLiteral("03/12/2026")},
    {"long text is not truncated", QString(500, u'a'), FieldType::String, true, QString(500, u'a')},
    {"text to blob", QStringLiteral("ção"), FieldType::Blob, true, QByteArray("\xc3\xa7\xc3\xa3o")},
    {"date to integer", QDate(2026, 1, 1), FieldType::Integer, false, QVariant()},
};

} // namespace

TEST_P(Coerce, Converts)
{
    const CoerceCase& c = GetParam();
    // Starts as the opposite of the expected answer, so the test fails if coerceValue leaves the
    // flag untouched.
    bool ok = !c.ok;
    const QVariant result = coerceValue(c.input, c.type, &ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(result.isValid(), c.expected.isValid());
    if (c.expected.isValid()) {
        // QVariant equality converts between numeric types, so an int 7 equals a qint64 7.
        // Comparing type names catches a result of the wrong width.
        EXPECT_STREQ(result.typeName(), c.expected.typeName());
    }
    if (c.expected.metaType().id() == QMetaType::QDateTime) {
        // Needed for the local date-time case: 08:30 local must come back as 08:30 marked UTC,
        // with the clock reading kept instead of shifted.
        EXPECT_EQ(result.toDateTime().timeSpec(), Qt::UTC);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Coerce, testing::ValuesIn(kCoerceCases), caseName<CoerceCase>);

// ---------------------------------------------------------------------------
// Lookups

TEST(DataPacket, FieldLookupIgnoresCase)
{
    DataPacket p;
    p.fields = {field("ID_Pessoa", FieldType::Integer), field("Nome", FieldType::String, 10)};
    EXPECT_EQ(p.fieldIndex("nome"), 1);
    EXPECT_EQ(p.fieldIndex("id_pessoa"), 0);
    // A missing name gives -1, which callers must test before using it as an index.
    EXPECT_EQ(p.fieldIndex("Outro"), -1);
    Delta d;
    d.fields = p.fields;
    EXPECT_EQ(d.fieldIndex("NOME"), 1);
}

TEST(DataPacket, DeltaRowChanged)
{
    const DeltaRow modified{RowState::Modified, {1, QStringLiteral("a"), QVariant()}, {1, QStringLiteral("b"), 0}};
    EXPECT_FALSE(modified.changed(0));
    EXPECT_TRUE(modified.changed(1));
    EXPECT_TRUE(modified.changed(2)); // NULL to 0
    // Index 3 is past the end of both value lists and must answer false instead of reading out of
    // range.
    EXPECT_FALSE(modified.changed(3));
    // A deleted row has no new values to compare, so its columns do not count as changed.
    const DeltaRow deleted{RowState::Deleted, {1}, {}};
    EXPECT_FALSE(deleted.changed(0));
}

TEST(DataPacket, ParamsByName)
{
    Params params;
    params.add("ID_Pessoa", FieldType::Integer, 1);
    // Compares addresses: the lookup must return the stored parameter itself, not a copy.
    EXPECT_EQ(params.FindParam("id_pessoa"), &params[0]);
    EXPECT_EQ(params.FindParam("Outro"), nullptr);
    // ParamByName returns a reference, so the assignment has to show up in params[0] on the next
    // line. For a missing name it throws, where FindParam returns nullptr.
    params.ParamByName("ID_PESSOA").value = 2;
    EXPECT_EQ(params[0].value, QVariant(2));
    try {
        params.ParamByName("Outro");
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        // The message must quote the missing name, so that the error tells which parameter was
        // asked for.
        EXPECT_TRUE(e.message().contains(QStringLiteral("'Outro'"))) << e.what();
    }
}
