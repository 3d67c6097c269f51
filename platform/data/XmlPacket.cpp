// XML form of a data packet, the file format of client-dataset files such as
// Client.Connection:
//
//   <?xml version="1.0" standalone="yes"?>
//   <DATAPACKET Version="2.0">
//     <METADATA>
//       <FIELDS><FIELD attrname="Host" fieldtype="string" WIDTH="60"/>...</FIELDS>
//       <PARAMS/>
//     </METADATA>
//     <ROWDATA><ROW Host="127.0.0.1" Port="211"/>...</ROWDATA>
//   </DATAPACKET>
//
// (written on two lines, without indentation). Field types:
//
//   String    fieldtype="string" WIDTH="n"   (read also: "string.uni")
//   SmallInt  "i2"                           (read also: "i1", "ui1")
//   Integer   "i4"                           (read also: "ui2")
//   LargeInt  "i8"                           (read also: "ui4")
//   Boolean   "boolean"
//   Float     "r8"
//   Currency  "r8" SUBTYPE="Money"           (read also: "fixed", "fixedFMT")
//   Date      "date"
//   Time      "time"
//   DateTime  "dateTime"
//   Memo      "bin.hex" SUBTYPE="Text"
//   Blob      "bin.hex" SUBTYPE="Binary"
//
// Any other field type is read as String, so that a file read and written
// back keeps its field list. FIELD may carry required="true" and
// readonly="true"; attrname is the name of the row attribute, and a field
// whose name is not a valid XML name is written with a made-up attrname and
// its real name in fieldname="...".
//
// Each ROW holds one attribute per non-NULL field; an absent attribute is
// NULL. Values: dates "YYYYMMDD", times "HH:MM:SSsss" (milliseconds right
// after the seconds: "14:05:09000"), date-times "YYYYMMDDTHH:MM:SSsss",
// booleans "TRUE"/"FALSE", floats and money with a decimal point, memos as
// plain text (line breaks become character references), blobs in base64.
// Characters that XML 1.0 cannot carry at all (control characters other
// than tab and line breaks) are left out when writing.
//
// A file that declares no encoding and is not valid UTF-8 is read as Latin-1.
//
// Files saved with a change log mark rows with RowState: deleted rows (2) are
// skipped, a modified row (8) lays its attributes over the row before it (its
// original, 1), and inserted rows (4) are plain rows. Writing never writes a
// change log.

#include "DataPacket.h"

#include "Errors.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>
#include <optional>

namespace vemo {
namespace xmlpacket {

namespace {

const QString kRowState = QStringLiteral("RowState");

enum RowStateFlag { rsOriginal = 1, rsDeleted = 2, rsInserted = 4, rsModified = 8 };

[[noreturn]] void fail(const QXmlStreamReader& x, const QString& detail)
{
    throw DatabaseError(QStringLiteral("Pacote de dados XML inválido: %1 (linha %2)")
                            .arg(detail)
                            .arg(x.lineNumber()));
}

bool is(QStringView a, QLatin1String b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------
// Field types

FieldType typeFromXml(QStringView fieldType, QStringView subType)
{
    if (is(fieldType, QLatin1String("string")) || is(fieldType, QLatin1String("string.uni")))
        return FieldType::String;
    if (is(fieldType, QLatin1String("i1")) || is(fieldType, QLatin1String("ui1")) || is(fieldType, QLatin1String("i2")))
        return FieldType::SmallInt;
    if (is(fieldType, QLatin1String("ui2")) || is(fieldType, QLatin1String("i4")))
        return FieldType::Integer;
    if (is(fieldType, QLatin1String("ui4")) || is(fieldType, QLatin1String("i8")))
        return FieldType::LargeInt;
    if (is(fieldType, QLatin1String("boolean")))
        return FieldType::Boolean;
    if (is(fieldType, QLatin1String("r8")))
        return is(subType, QLatin1String("Money")) ? FieldType::Currency : FieldType::Float;
    if (is(fieldType, QLatin1String("fixed")) || is(fieldType, QLatin1String("fixedFMT")))
        return FieldType::Currency;
    if (is(fieldType, QLatin1String("date")))
        return FieldType::Date;
    if (is(fieldType, QLatin1String("time")))
        return FieldType::Time;
    if (is(fieldType, QLatin1String("dateTime")))
        return FieldType::DateTime;
    if (is(fieldType, QLatin1String("bin.hex"))) {
        if (is(subType, QLatin1String("Text")) || is(subType, QLatin1String("WideText")))
            return FieldType::Memo;
        return FieldType::Blob;
    }
    return FieldType::String;
}

struct XmlType {
    QLatin1String fieldType;
    QLatin1String subType;
};

XmlType typeToXml(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt: return {QLatin1String("i2"), {}};
    case FieldType::Integer: return {QLatin1String("i4"), {}};
    case FieldType::LargeInt: return {QLatin1String("i8"), {}};
    case FieldType::Boolean: return {QLatin1String("boolean"), {}};
    case FieldType::Float: return {QLatin1String("r8"), {}};
    case FieldType::Currency: return {QLatin1String("r8"), QLatin1String("Money")};
    case FieldType::Date: return {QLatin1String("date"), {}};
    case FieldType::Time: return {QLatin1String("time"), {}};
    case FieldType::DateTime: return {QLatin1String("dateTime"), {}};
    case FieldType::Memo: return {QLatin1String("bin.hex"), QLatin1String("Text")};
    case FieldType::Blob: return {QLatin1String("bin.hex"), QLatin1String("Binary")};
    case FieldType::String:
    case FieldType::Unknown:
        break;
    }
    return {QLatin1String("string"), {}};
}

// ---------------------------------------------------------------------------
// Values

const QString kDateFormat = QStringLiteral("yyyyMMdd");
const QString kTimeFormat = QStringLiteral("HH:mm:sszzz");
const QString kDateTimeFormat = QStringLiteral("yyyyMMdd'T'HH:mm:sszzz");

QDate dateFromXml(QStringView s)
{
    if (s.size() != 8)
        return QDate();
    for (QChar c : s) {
        if (!c.isDigit())
            return QDate();
    }
    return QDate(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
}

// "HH:MM:SS" with optional milliseconds, right after the seconds or after a
// point: "14:05:09000", "14:05:09", "14:05:09.5".
QTime timeFromXml(QStringView s)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.?(\\d{1,3}))?)?$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return QTime();
    QString ms = m.captured(4);
    while (!ms.isEmpty() && ms.size() < 3)
        ms += u'0';
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms.toInt());
}

QDateTime dateTimeFromXml(QStringView s)
{
    const qsizetype t = s.indexOf(u'T');
    const QDate date = dateFromXml(t < 0 ? s : s.left(t));
    if (!date.isValid())
        return QDateTime();
    if (t < 0)
        return makeDateTime(date);
    const QTime time = timeFromXml(s.mid(t + 1));
    return time.isValid() ? makeDateTime(date, time) : QDateTime();
}

std::optional<Currency> moneyFromXml(const QString& s)
{
    // A plain decimal with a point is read exactly; anything else (exponents)
    // goes through a double.
    QString text = s.trimmed();
    text.replace(u'.', u',');
    if (const auto c = Currency::parse(text))
        return c;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) >= double(std::numeric_limits<qint64>::max() / Currency::Scale))
        return std::nullopt;
    return Currency::fromDouble(d);
}

// Converts an attribute's text; ok=false when it does not fit the type.
QVariant valueFromXml(const QString& s, FieldType type, bool& ok)
{
    ok = true;
    if (s.isEmpty() && !isTextType(type) && type != FieldType::Blob)
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown:
        return s;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        const qint64 n = s.trimmed().toLongLong(&ok);
        if (!ok)
            break;
        if (type == FieldType::LargeInt)
            return n;
        const qint64 lo = type == FieldType::SmallInt ? -32768 : std::numeric_limits<qint32>::min();
        const qint64 hi = type == FieldType::SmallInt ? 32767 : std::numeric_limits<qint32>::max();
        if (n < lo || n > hi)
            break;
        return int(n);
    }
    case FieldType::Boolean:
        if (is(s, QLatin1String("TRUE")) || s == u"1")
            return true;
        if (is(s, QLatin1String("FALSE")) || s == u"0")
            return false;
        break;
    case FieldType::Float: {
        const double d = s.trimmed().toDouble(&ok);
        if (!ok)
            break;
        return d;
    }
    case FieldType::Currency:
        if (const auto c = moneyFromXml(s))
            return QVariant::fromValue(*c);
        break;
    case FieldType::Date:
        if (const QDate d = dateFromXml(s); d.isValid())
            return d;
        break;
    case FieldType::Time:
        if (const QTime t = timeFromXml(s); t.isValid())
            return t;
        break;
    case FieldType::DateTime:
        if (const QDateTime dt = dateTimeFromXml(s); dt.isValid())
            return dt;
        break;
    case FieldType::Blob: {
        auto decoded = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            break;
        return *decoded;
    }
    }
    ok = false;
    return QVariant();
}

bool isXmlChar(char16_t c)
{
    return c >= 0x20 ? (c != 0xFFFE && c != 0xFFFF) : (c == 0x9 || c == 0xA || c == 0xD);
}

// Drops what XML 1.0 cannot represent (see the note at the top): control
// characters, U+FFFE/U+FFFF and unpaired surrogates.
QString xmlSafe(const QString& s)
{
    QString out;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        bool keep = isXmlChar(c.unicode());
        bool pair = false;
        if (c.isHighSurrogate())
            keep = pair = i + 1 < n && s[i + 1].isLowSurrogate();
        else if (c.isLowSurrogate())
            keep = false;
        if (!keep && out.isNull()) {
            out.reserve(n);
            out.append(QStringView(s).left(i));
        }
        if (!out.isNull() && keep) {
            out.append(c);
            if (pair)
                out.append(s[i + 1]);
        }
        if (pair)
            ++i;
    }
    return out.isNull() ? s : out;
}

// The attribute text of a value; nothing when the value is NULL.
std::optional<QString> valueToXml(const QVariant& value, FieldType type)
{
    bool ok = false;
    const QVariant v = coerceValue(value, type, &ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("Valor '%1' inválido para o tipo %2").arg(value.toString(), fieldTypeName(type)));
    if (!v.isValid())
        return std::nullopt;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown:
        return xmlSafe(v.toString());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(v.toLongLong());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Float:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Currency:
        return v.value<Currency>().toString().replace(u',', u'.');
    case FieldType::Date:
        return v.toDate().toString(kDateFormat);
    case FieldType::Time:
        return v.toTime().toString(kTimeFormat);
    case FieldType::DateTime:
        return v.toDateTime().toString(kDateTimeFormat);
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray().toBase64());
    }
    return QString();
}

// ---------------------------------------------------------------------------
// Names

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}

bool isXmlName(const QString& s)
{
    if (s.isEmpty() || !isNameStart(s.front()))
        return false;
    for (QChar c : s) {
        if (!isNameChar(c))
            return false;
    }
    return s != kRowState;
}

// Row attribute names, one per field, unique.
QStringList attributeNames(const QList<FieldDef>& fields)
{
    QStringList names;
    names.reserve(fields.size());
    for (const FieldDef& f : fields) {
        QString name = f.name;
        if (!isXmlName(name)) {
            for (QChar& c : name) {
                if (!isNameChar(c))
                    c = u'_';
            }
            if (name.isEmpty() || !isNameStart(name.front()))
                name.prepend(u'_');
        }
        QString unique = name;
        for (int n = 1; names.contains(unique) || unique == kRowState; ++n)
            unique = name + QString::number(n);
        names.append(unique);
    }
    return names;
}

// ---------------------------------------------------------------------------
// Reading

struct Metadata {
    QList<FieldDef> fields;
    QHash<QString, int> byAttribute; // row attribute name -> field index
};

void readField(QXmlStreamReader& x, Metadata& meta)
{
    QString attrName, fieldName, fieldType, subType, width;
    bool required = false, readOnly = false;
    for (const QXmlStreamAttribute& a : x.attributes()) {
        const QStringView n = a.name();
        if (is(n, QLatin1String("attrname")))
            attrName = a.value().toString();
        else if (is(n, QLatin1String("fieldname")))
            fieldName = a.value().toString();
        else if (is(n, QLatin1String("fieldtype")))
            fieldType = a.value().toString();
        else if (is(n, QLatin1String("SUBTYPE")))
            subType = a.value().toString();
        else if (is(n, QLatin1String("WIDTH")))
            width = a.value().toString();
        else if (is(n, QLatin1String("required")))
            required = is(a.value(), QLatin1String("true"));
        else if (is(n, QLatin1String("readonly")))
            readOnly = is(a.value(), QLatin1String("true"));
    }
    if (attrName.isEmpty())
        fail(x, QStringLiteral("campo sem attrname"));
    if (meta.byAttribute.contains(attrName))
        fail(x, QStringLiteral("campo '%1' repetido").arg(attrName));

    FieldDef f;
    f.name = fieldName.isEmpty() ? attrName : fieldName;
    f.type = typeFromXml(fieldType, subType);
    f.required = required;
    f.readOnly = readOnly;
    if (f.type == FieldType::String && !width.isEmpty()) {
        bool ok = false;
        f.size = width.toInt(&ok);
        if (!ok || f.size < 0)
            fail(x, QStringLiteral("WIDTH inválido no campo '%1'").arg(f.name));
    }
    meta.byAttribute.insert(attrName, int(meta.fields.size()));
    meta.fields.append(std::move(f));
    // Nested definitions and field parameters are not kept.
    x.skipCurrentElement();
}

void readMetadata(QXmlStreamReader& x, Metadata& meta)
{
    while (x.readNextStartElement()) {
        if (is(x.name(), QLatin1String("FIELDS"))) {
            while (x.readNextStartElement()) {
                if (is(x.name(), QLatin1String("FIELD")))
                    readField(x, meta);
                else
                    x.skipCurrentElement();
            }
        } else {
            x.skipCurrentElement();
        }
    }
}

void readRowData(QXmlStreamReader& x, const Metadata& meta, std::vector<Row>& rows)
{
    const qsizetype n = meta.fields.size();
    QList<bool> present(n);
    while (x.readNextStartElement()) {
        if (!is(x.name(), QLatin1String("ROW"))) {
            x.skipCurrentElement();
            continue;
        }
        Row row(n);
        present.fill(false);
        int state = 0;
        for (const QXmlStreamAttribute& a : x.attributes()) {
            const QString name = a.name().toString();
            if (name == kRowState) {
                bool ok = false;
                state = a.value().toInt(&ok);
                if (!ok)
                    fail(x, QStringLiteral("RowState inválido"));
                continue;
            }
            const auto it = meta.byAttribute.constFind(name);
            if (it == meta.byAttribute.constEnd())
                continue;
            const int i = it.value();
            bool ok = false;
            row[i] = valueFromXml(a.value().toString(), meta.fields[i].type, ok);
            if (!ok)
                fail(x, QStringLiteral("valor '%1' inválido para o campo '%2' (%3)")
                            .arg(a.value().toString(), meta.fields[i].name, fieldTypeName(meta.fields[i].type)));
            present[i] = true;
        }
        x.skipCurrentElement();

        if (state & rsDeleted)
            continue;
        if ((state & rsModified) && !rows.empty()) {
            Row& original = rows.back();
            for (qsizetype i = 0; i < n; ++i) {
                if (present[i])
                    original[i] = row[i];
            }
            continue;
        }
        rows.push_back(std::move(row));
    }
}

// Some writers put Latin-1 bytes in files that declare no encoding (which
// means UTF-8). Such a file is not valid UTF-8; it is read as Latin-1.
bool isUndeclaredLatin1(const QByteArray& xml)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(xml);
    if (!utf8.hasError())
        return false;
    if (xml.startsWith("<?xml")) {
        const qsizetype end = xml.indexOf("?>");
        if (end > 0 && xml.left(end).contains("encoding"))
            return false;
    }
    return true;
}

} // namespace

DataPacket read(const QByteArray& xml)
{
    QXmlStreamReader x;
    if (isUndeclaredLatin1(xml))
        x.addData(QString::fromLatin1(xml));
    else
        x.addData(xml);
    DataPacket packet;
    Metadata meta;
    bool haveMetadata = false;

    if (!x.readNextStartElement()) {
        if (x.hasError())
            fail(x, x.errorString());
        fail(x, QStringLiteral("documento vazio"));
    }
    if (!is(x.name(), QLatin1String("DATAPACKET")))
        fail(x, QStringLiteral("o elemento raiz é '%1' e não DATAPACKET").arg(x.name().toString()));
    while (x.readNextStartElement()) {
        if (is(x.name(), QLatin1String("METADATA"))) {
            if (haveMetadata)
                fail(x, QStringLiteral("METADATA repetido"));
            readMetadata(x, meta);
            haveMetadata = true;
        } else if (is(x.name(), QLatin1String("ROWDATA"))) {
            if (!haveMetadata)
                fail(x, QStringLiteral("ROWDATA antes de METADATA"));
            readRowData(x, meta, packet.rows);
        } else {
            x.skipCurrentElement();
        }
    }
    // Whatever follows the root element must still be well-formed.
    while (!x.hasError() && !x.atEnd())
        x.readNext();
    if (x.hasError())
        fail(x, x.errorString());
    if (!haveMetadata)
        fail(x, QStringLiteral("METADATA ausente"));
    packet.fields = std::move(meta.fields);
    return packet;
}

QByteArray write(const DataPacket& packet)
{
    const QStringList attrs = attributeNames(packet.fields);
    QByteArray body;
    {
        QXmlStreamWriter w(&body);
        w.setAutoFormatting(false);
        w.writeStartElement(QStringLiteral("DATAPACKET"));
        w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
        w.writeStartElement(QStringLiteral("METADATA"));
        w.writeStartElement(QStringLiteral("FIELDS"));
        for (qsizetype i = 0; i < packet.fields.size(); ++i) {
            const FieldDef& f = packet.fields[i];
            const XmlType t = typeToXml(f.type);
            w.writeEmptyElement(QStringLiteral("FIELD"));
            w.writeAttribute(QStringLiteral("attrname"), attrs[i]);
            if (attrs[i] != f.name)
                w.writeAttribute(QStringLiteral("fieldname"), xmlSafe(f.name));
            w.writeAttribute(QStringLiteral("fieldtype"), t.fieldType);
            if (!t.subType.isEmpty())
                w.writeAttribute(QStringLiteral("SUBTYPE"), t.subType);
            if (f.type == FieldType::String && f.size > 0)
                w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.size));
            if (f.required)
                w.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
            if (f.readOnly)
                w.writeAttribute(QStringLiteral("readonly"), QStringLiteral("true"));
        }
        w.writeEndElement(); // FIELDS
        w.writeEmptyElement(QStringLiteral("PARAMS"));
        w.writeEndElement(); // METADATA
        w.writeStartElement(QStringLiteral("ROWDATA"));
        for (const Row& row : packet.rows) {
            if (row.size() != packet.fields.size())
                throw DatabaseError(QStringLiteral("Linha com %1 valores para %2 campos")
                                        .arg(row.size())
                                        .arg(packet.fields.size()));
            w.writeEmptyElement(QStringLiteral("ROW"));
            for (qsizetype i = 0; i < row.size(); ++i) {
                if (const auto text = valueToXml(row[i], packet.fields[i].type))
                    w.writeAttribute(attrs[i], *text);
            }
        }
        w.writeEndElement(); // ROWDATA
        w.writeEndElement(); // DATAPACKET
    }
    return QByteArrayLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\n") + body;
}

} // namespace xmlpacket
} // namespace vemo
