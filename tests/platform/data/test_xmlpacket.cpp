// XML form of data packets: the connection file, change-log rows, every type,
// files written by other tools, malformed files.

#include "PacketTestSupport.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Errors.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::testsupport;

namespace {

// If the file can't be opened, the failure is recorded without stopping the test, and the unopened
// QFile yields empty bytes. The reader then gets an empty document, which raises DatabaseError, so
// a missing fixture shows up as two failures in a row.
QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(VEMO_TEST_DATA_DIR) + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read fixture " << f.fileName().toStdString();
    return f.readAll();
}

// Field lookup and row bounds are checked before indexing. A wrong name or a missing row gives a
// marker text that turns up in the failed comparison, instead of an access outside the row.
QVariant valueOf(const DataPacket& p, const char* field, size_t row = 0)
{
    const int i = p.fieldIndex(QString::fromLatin1(field));
    if (i < 0 || row >= p.rows.size())
        return QStringLiteral("<no such field or row>");
    return p.rows[row][i];
}

// Both arguments are pasted in as raw XML, so a caller has to escape its own values. The prolog
// names no encoding; UndeclaredLatin1IsReadAsLatin1 depends on that.
QByteArray packetXml(const QByteArray& fields, const QByteArray& rows)
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields
        + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

} // namespace

// The names are compared as one list, so this pins the order of the fields as well as their
// spelling.
TEST(XmlPacket, ReadsConnectionFile)
{
    const DataPacket p = xmlpacket::read(fixture("Client.Connection"));

    QStringList names;
    for (const FieldDef& f : p.fields) {
        names << f.name;
        EXPECT_EQ(f.type, FieldType::String) << f.name.toStdString();
    }
    EXPECT_EQ(names, QStringList({"Contract", "Host", "Port", "Observacao", "AppUpdate", "ReleaseQ5", "HostPack",
                                  "PortPack"}));
    EXPECT_EQ(p.fields[p.fieldIndex("Host")].size, 60);
    EXPECT_EQ(p.fields[p.fieldIndex("PortPack")].size, 10);

    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(valueOf(p, "Host"), QVariant(QStringLiteral("release.vemo.com.br")));
    EXPECT_EQ(valueOf(p, "Port"), QVariant(QStringLiteral("211")));
    EXPECT_EQ(valueOf(p, "Contract"), QVariant(QStringLiteral("12345678000195")));
    EXPECT_EQ(valueOf(p, "AppUpdate"), QVariant(QStringLiteral("3")));
    EXPECT_EQ(valueOf(p, "ReleaseQ5"), QVariant(QStringLiteral("5.0.118")));
    // The field is declared as "HostPack" and asked for as "hostpack": looking up a field ignores
    // case.
    EXPECT_EQ(valueOf(p, "hostpack"), QVariant(QStringLiteral(" 192.168.0.10 "))); // blanks kept; callers trim
    EXPECT_EQ(valueOf(p, "PortPack"), QVariant(QStringLiteral("212")));
    // Covers entity decoding and accented letters in one value: the ampersand and the quotes must
    // come back as plain characters.
    EXPECT_EQ(valueOf(p, "Observacao"), QVariant(QStringLiteral("Matriz & filial \"Conceição\"")));
}

// Changes one value and clears another, then goes through write, read and write again. The first
// read must give back the edited packet, the second write the same bytes.
TEST(XmlPacket, RewrittenConnectionFileKeepsWhatDidNotChange)
{
    DataPacket p = xmlpacket::read(fixture("Client.Connection"));
    p.rows[0][p.fieldIndex("Contract")] = QStringLiteral("98765432000110");
    // A default-constructed QVariant is invalid, and that is how a row holds NULL.
    p.rows[0][p.fieldIndex("ReleaseQ5")] = QVariant();

    const QByteArray written = xmlpacket::write(p);
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>")) << written.left(60).toStdString();
    // The equals sign matters in this search. The field is still declared as attrname="ReleaseQ5",
    // where a quote follows the name, so only an attribute of a ROW can match.
    EXPECT_FALSE(written.contains("ReleaseQ5=")) << "a NULL is an absent attribute";
    const DataPacket again = xmlpacket::read(written);
    expectSamePacket(p, again);
    EXPECT_EQ(xmlpacket::write(again), written) << "writing is deterministic";
}

// Pins the written bytes exactly: attribute order, the line break after the prolog and no white
// space anywhere else. A change in the writer's formatting fails here even if the reader would
// still accept the result.
TEST(XmlPacket, WritesTheDataPacketLayout)
{
    DataPacket p;
    p.fields = {field("Host", FieldType::String, 60), field("Port", FieldType::Integer), field("Obs", FieldType::Memo),
                field("Valor", FieldType::Currency), field("Quando", FieldType::DateTime)};
    // The two flags sit on different fields, so the expected text also shows that a flag which is
    // false is left out.
    p.fields[0].required = true;
    p.fields[1].readOnly = true;
    // Currency counts in ten-thousandths: raw -12345000 is -1234.5, written without trailing
    // zeros. The memo has every character that needs care in an attribute; its CR and LF must go
    // out as character references, because an XML parser turns literal line breaks in attribute
    // values into blanks.
    p.rows.push_back({QStringLiteral("127.0.0.1"), 211, QStringLiteral("a<b & \"c\"\r\nfim"),
                      QVariant::fromValue(Currency::fromRaw(-12345000)),
                      makeDateTime(QDate(2026, 12, 13), QTime(14, 5, 9))});
    // A row of nothing but NULLs must still be written, as an empty ROW element, or the packet
    // would lose a row on the way.
    p.rows.push_back({QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});

    // The memo is declared bin.hex but its text is written escaped, not in base64. In the
    // date-time the last three digits are milliseconds with no separator: 14:05:09 becomes
    // 14:05:09000.
    const QByteArray expected =
        "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"Host\" fieldtype=\"string\" WIDTH=\"60\" required=\"true\"/>"
        "<FIELD attrname=\"Port\" fieldtype=\"i4\" readonly=\"true\"/>"
        "<FIELD attrname=\"Obs\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
        "<FIELD attrname=\"Valor\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
        "<FIELD attrname=\"Quando\" fieldtype=\"dateTime\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW Host=\"127.0.0.1\" Port=\"211\" Obs=\"a&lt;b &amp; &quot;c&quot;&#13;&#10;fim\" Valor=\"-1234.5\" "
        "Quando=\"20261213T14:05:09000\"/>"
        "<ROW/>"
        "</ROWDATA></DATAPACKET>";
    // Compared as std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(xmlpacket::write(p).toStdString(), expected.toStdString());
}

// Covers just the types that everyTypePacket puts into its packet; a new field type has to be
// added there to be tested here.
TEST(XmlPacket, EveryTypeRoundTrips)
{
    DataPacket p = everyTypePacket();
    // The XML form carries no provider flags.
    for (FieldDef& f : p.fields)
        f.providerFlags = FieldDef().providerFlags;
    expectSamePacket(p, xmlpacket::read(xmlpacket::write(p)));
}

// Row values are attributes named after their field, so a name with a blank or a leading digit has
// to be encoded. "Nome_da_Empresa" stands beside "Nome da Empresa" to catch an encoding that
// merely swaps blanks for underscores: both columns would end up with one name.
TEST(XmlPacket, NamesThatAreNoXmlNamesSurvive)
{
    DataPacket p;
    p.fields = {field("Nome da Empresa", FieldType::String, 10), field("Nome_da_Empresa", FieldType::String, 10),
                field("1a", FieldType::Integer), field("RowState", FieldType::Integer)};
    // The field named RowState gets the value 8, which marks a modification in a change log. Were
    // it taken for the row's state, this row would be treated as an edit and not as data.
    p.rows.push_back({QStringLiteral("x"), QStringLiteral("y"), 1, 8});
    expectSamePacket(p, xmlpacket::read(xmlpacket::write(p)));
}

// RowState 1 is a row before its edit and the 8 that follows holds only the changed fields, so the
// two merge into (1, Ana Maria, Recife). The row without a state stays as it is, 2 is a deletion
// and drops Carla, 4 is an insertion and keeps Davi with a NULL city. Five ROW elements thus leave
// three rows, in file order.
TEST(XmlPacket, ChangeLogRowsAreMerged)
{
    const QByteArray xml = packetXml(
        "<FIELD attrname=\"ID\" fieldtype=\"i4\"/><FIELD attrname=\"Nome\" fieldtype=\"string\" WIDTH=\"20\"/>"
        "<FIELD attrname=\"Cidade\" fieldtype=\"string\" WIDTH=\"20\"/>",
        "<ROW RowState=\"1\" ID=\"1\" Nome=\"Ana\" Cidade=\"Recife\"/>"
        "<ROW RowState=\"8\" Nome=\"Ana Maria\"/>"
        "<ROW ID=\"2\" Nome=\"Bruno\" Cidade=\"Natal\"/>"
        "<ROW RowState=\"2\" ID=\"3\" Nome=\"Carla\"/>"
        "<ROW RowState=\"4\" ID=\"4\" Nome=\"Davi\"/>");
    const DataPacket p = xmlpacket::read(xml);
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(p.rows[0], Row({1, QStringLiteral("Ana Maria"), QStringLiteral("Recife")}));
    EXPECT_EQ(p.rows[1], Row({2, QStringLiteral("Bruno"), QStringLiteral("Natal")}));
    EXPECT_EQ(p.rows[2], Row({4, QStringLiteral("Davi"), QVariant()}));
    // Once merged, the rows are plain data: writing the packet again must not bring the change log
    // back.
    EXPECT_FALSE(xmlpacket::write(p).contains("RowState"));
}

// Puts many harmless differences into one document: a byte order mark, indentation, attributes in
// another order, an unknown attribute and a nested PARAM on a field, attributes on PARAMS, and a
// ROW attribute that no field declares.
TEST(XmlPacket, ToleratesWhatOtherWritersDo)
{
    const QByteArray xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                           "<DATAPACKET Version=\"2.0\">\r\n <METADATA>\r\n  <FIELDS>\r\n"
                           "   <FIELD WIDTH=\"8\" fieldtype=\"string.uni\" attrname=\"Nome\" Origem=\"X\">"
                           "<PARAM Name=\"ORIGIN\" Value=\"P.Nome\"/></FIELD>\r\n"
                           "   <FIELD attrname=\"Qtd\" fieldtype=\"i4\" required=\"true\"/>\r\n"
                           "  </FIELDS>\r\n  <PARAMS CHANGE_LOG=\"\" LCID=\"1046\"/>\r\n </METADATA>\r\n"
                           " <ROWDATA>\r\n  <ROW Extra=\"1\" Nome=\"açaí\"/>\r\n  <ROW Qtd=\"\" Nome=\"\"/>\r\n"
                           " </ROWDATA>\r\n</DATAPACKET>\r\n";
    const DataPacket p = xmlpacket::read(xml);
    ASSERT_EQ(p.fields.size(), 2);
    // Comparing the whole definition shows that Origem and the nested PARAM leave no trace in the
    // field, and that string.uni keeps its width of 8.
    EXPECT_EQ(p.fields[0], field("Nome", FieldType::String, 8));
    EXPECT_TRUE(p.fields[1].required);
    ASSERT_EQ(p.rows.size(), 2u);
    // Extra belongs to no field and is dropped. Qtd is declared required yet absent here, and
    // reads as NULL: the reader does not enforce the flag.
    EXPECT_EQ(p.rows[0], Row({QStringLiteral("açaí"), QVariant()}));
    EXPECT_EQ(p.rows[1], Row({QString(""), QVariant()})) << "empty number is NULL, empty text is text";
    // Asks for validity directly, since only an invalid QVariant is NULL and an empty text must
    // not become one.
    EXPECT_TRUE(p.rows[1][0].isValid());
}

// The bytes E7 E3 can't be UTF-8, because E7 must be followed by a continuation byte between 80
// and BF. With no encoding declared the reader falls back to Latin-1, where they are the two
// accented letters.
TEST(XmlPacket, UndeclaredLatin1IsReadAsLatin1)
{
    const DataPacket p = xmlpacket::read(packetXml("<FIELD attrname=\"Nome\" fieldtype=\"string\" WIDTH=\"20\"/>",
                                                   "<ROW Nome=\"Concei\xe7\xe3o\"/>"));
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0][0], QVariant(QStringLiteral("Conceição")));

    // With a declared encoding the same bytes are an error.
    const QByteArray declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET><METADATA><FIELDS>"
                                "<FIELD attrname=\"Nome\" fieldtype=\"string\"/></FIELDS></METADATA>"
                                "<ROWDATA><ROW Nome=\"Concei\xe7\xe3o\"/></ROWDATA></DATAPACKET>";
    EXPECT_THROW(xmlpacket::read(declared), DatabaseError);
}

namespace {

// One field with one value: Reads builds a packet around it and checks the field type and the
// value that come out. The value goes into the XML unescaped, so it must be written as it would
// stand in an attribute, as the memo case does.
struct XmlTypeCase {
    const char* name;
    QByteArray fieldAttributes; // after attrname="F"
    QByteArray value;
    FieldType type;
    QVariant expected;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as a dump of its bytes.
void PrintTo(const XmlTypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlFieldTypes : public testing::TestWithParam<XmlTypeCase> {};

// Unsigned types are read into the next wider signed one, as 65535 does not fit 16 signed bits nor
// 4294967295 32. Money and the fixed types count ten-thousandths: "1.234" is raw 12340 and
// "0.0001" is raw 1. Digits after the seconds are milliseconds, so 14:05:09250 is 9 seconds and
// 250 ms. The blob AAH/AA== decodes to 00 01 FF 00; its expected value gives the length 4 because
// the zero bytes would otherwise end the literal.
const XmlTypeCase kXmlTypeCases[] = {
    {"string with width", "fieldtype=\"string\" WIDTH=\"5\"", "abc", FieldType::String, QStringLiteral("abc")},
    {"unicode string", "fieldtype=\"string.uni\" WIDTH=\"10\"", "ação", FieldType::String, QStringLiteral("ação")},
    {"small integer", "fieldtype=\"i2\"", "-7", FieldType::SmallInt, -7},
    {"unsigned small integer", "fieldtype=\"ui2\"", "65535", FieldType::Integer, 65535},
    {"integer", "fieldtype=\"i4\"", "-2147483648", FieldType::Integer, std::numeric_limits<qint32>::min()},
    {"unsigned integer", "fieldtype=\"ui4\"", "4294967295", FieldType::LargeInt, qint64(4294967295LL)},
    {"large integer", "fieldtype=\"i8\"", "-9223372036854775808", FieldType::LargeInt,
     std::numeric_limits<qint64>::min()},
    {"boolean true", "fieldtype=\"boolean\"", "TRUE", FieldType::Boolean, true},
    {"boolean false lower case", "fieldtype=\"boolean\"", "false", FieldType::Boolean, false},
    {"float", "fieldtype=\"r8\"", "1234.5", FieldType::Float, 1234.5},
    {"float with exponent", "fieldtype=\"r8\"", "1.5E-3", FieldType::Float, 0.0015},
    {"money", "fieldtype=\"r8\" SUBTYPE=\"Money\"", "1.234", FieldType::Currency,
     QVariant::fromValue(Currency::fromRaw(12340))},
    {"fixed", "fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"", "-1234.56", FieldType::Currency,
     QVariant::fromValue(Currency::fromRaw(-12345600))},
    {"fixedFMT", "fieldtype=\"fixedFMT\" DECIMALS=\"4\" WIDTH=\"19\"", "0.0001", FieldType::Currency,
     QVariant::fromValue(Currency::fromRaw(1))},
    {"date", "fieldtype=\"date\"", "20261213", FieldType::Date, QDate(2026, 12, 13)},
    {"time with milliseconds", "fieldtype=\"time\"", "14:05:09250", FieldType::Time, QTime(14, 5, 9, 250)},
    {"time without milliseconds", "fieldtype=\"time\"", "14:05:09", FieldType::Time, QTime(14, 5, 9)},
    {"date-time", "fieldtype=\"dateTime\"", "20261213T14:05:09000", FieldType::DateTime,
     makeDateTime(QDate(2026, 12, 13), QTime(14, 5, 9))},
    {"memo", "fieldtype=\"bin.hex\" SUBTYPE=\"Text\"", "l1&#013;&#010;l2", FieldType::Memo, QStringLiteral("l1\r\nl2")},
    {"blob", "fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"", "AAH/AA==", FieldType::Blob, QByteArray("\x00\x01\xff\x00", 4)},
    {"unknown type reads as text", "fieldtype=\"nested\"", "qualquer", FieldType::String, QStringLiteral("qualquer")},
};

} // namespace

TEST_P(XmlFieldTypes, Reads)
{
    const XmlTypeCase& c = GetParam();
    const DataPacket p = xmlpacket::read(packetXml("<FIELD attrname=\"F\" " + c.fieldAttributes + "/>",
                                                   "<ROW F=\"" + c.value + "\"/>"));
    ASSERT_EQ(p.fields.size(), 1);
    EXPECT_EQ(p.fields[0].type, c.type) << fieldTypeName(p.fields[0].type).toStdString();
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0][0], c.expected);
    // QVariant compares numbers across types, so an int and a qint64 of equal value pass the check
    // above. The type name pins how the value is stored, which matters to code that inspects the
    // variant.
    EXPECT_STREQ(p.rows[0][0].typeName(), c.expected.typeName());
}

// googletest rejects duplicate test names within a suite, so each case in the table needs a name
// that stays distinct after caseName.
INSTANTIATE_TEST_SUITE_P(Cases, XmlFieldTypes, testing::ValuesIn(kXmlTypeCases), caseName<XmlTypeCase>);

namespace {

struct BadXmlCase {
    const char* name;
    QByteArray xml;
};

void PrintTo(const BadXmlCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlMalformed : public testing::TestWithParam<BadXmlCase> {};

// The first cases break the document itself; the later ones go through packetXml, so that a single
// declaration or value is wrong in a sound frame. 40000 is above the 32767 that i2 can hold,
// 20260230 is a 30th of February, and nbsp is not one of the five entities XML predefines. Row
// data ahead of the metadata must fail too, as no fields are known at that point.
const BadXmlCase kBadXmlCases[] = {
    {"empty document", ""},
    {"not XML", "Host=127.0.0.1\nPort=211\n"},
    {"unclosed root", "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS/></METADATA><ROWDATA>"},
    {"mismatched tags", "<DATAPACKET><METADATA></FIELDS></DATAPACKET>"},
    {"other root element", "<?xml version=\"1.0\"?><PACOTE/>"},
    {"second root element", packetXml("", "") + "<DATAPACKET/>"},
    {"no metadata", "<DATAPACKET Version=\"2.0\"/>"},
    {"row data before metadata", "<DATAPACKET><ROWDATA/><METADATA/></DATAPACKET>"},
    {"field without attrname", packetXml("<FIELD fieldtype=\"i4\"/>", "")},
    {"repeated field", packetXml("<FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"A\" fieldtype=\"i4\"/>", "")},
    {"bad width", packetXml("<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"x\"/>", "")},
    {"text in an integer", packetXml("<FIELD attrname=\"A\" fieldtype=\"i4\"/>", "<ROW A=\"abc\"/>")},
    {"small integer out of range", packetXml("<FIELD attrname=\"A\" fieldtype=\"i2\"/>", "<ROW A=\"40000\"/>")},
    {"impossible date", packetXml("<FIELD attrname=\"A\" fieldtype=\"date\"/>", "<ROW A=\"20260230\"/>")},
    {"bad boolean", packetXml("<FIELD attrname=\"A\" fieldtype=\"boolean\"/>", "<ROW A=\"sim\"/>")},
    {"bad base64", packetXml("<FIELD attrname=\"A\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>", "<ROW A=\"@@@\"/>")},
    {"undefined entity", packetXml("<FIELD attrname=\"A\" fieldtype=\"string\"/>", "<ROW A=\"&nbsp;\"/>")},
};

} // namespace

// Syntax errors, bad declarations and bad values must all surface as DatabaseError, so that a
// caller has one exception type to catch.
TEST_P(XmlMalformed, RaisesDatabaseError)
{
    EXPECT_THROW(xmlpacket::read(GetParam().xml), DatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlMalformed, testing::ValuesIn(kBadXmlCases), caseName<BadXmlCase>);
