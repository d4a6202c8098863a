/*
 * Turns a record set into rowset XML and such XML back into columns and rows. The writer picks an
 * attribute name per field, emits the schema from the column descriptions, then walks the records
 * and writes each value that is not Null as text. The reader collects schema fields and raw row
 * attributes in one pass, and only then sorts the fields, maps attribute names to positions and
 * converts the texts. The helpers work in pairs, typeNameOf with typeFromNames, valueText with
 * typedValue and numberText with doubleFrom, so a change to one half usually needs its counterpart
 * in the other.
 */
#include "RowsetXml.h"

#include "AdoRecordset.h"
#include "Currency.h"
#include "Q4Error.h"
#include "VbVariant.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString nsSchema = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString nsDataType = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString nsRowset = QStringLiteral("urn:schemas-microsoft-com:rowset");
// The part after '#' is the id that write gives the s:Schema element, so the two must change
// together.
const QString nsRow = QStringLiteral("#RowsetSchema");

const char* const invalidDocument = "Recordset cannot be created. Source XML is incomplete or invalid.";

// How the schema names a field type: dt:type, and rs:dbtype where one
// dt:type stands for several field types.
struct TypeName
{
    DataTypeEnum type;
    const char* dtType;
    const char* dbType;  // nullptr: none
};

// write searches this table by field type, so a type stands in it once. read uses it only for the
// dt:type names that typeFromNames does not settle by hand, and takes the first match; a new row
// that shares its dt:type with another also needs a branch there.
const TypeName typeNames[] = {
    {adSmallInt, "i2", nullptr},
    {adInteger, "int", nullptr},
    {adBigInt, "i8", nullptr},
    {adTinyInt, "i1", nullptr},
    {adUnsignedTinyInt, "ui1", nullptr},
    {adUnsignedSmallInt, "ui2", nullptr},
    {adUnsignedInt, "ui4", nullptr},
    {adSingle, "r4", nullptr},
    {adDouble, "float", nullptr},
    {adCurrency, "number", "currency"},
    {adNumeric, "number", "numeric"},
    {adDecimal, "number", "decimal"},
    {adBoolean, "boolean", nullptr},
    {adDate, "dateTime", "variantdate"},
    {adDBTimeStamp, "dateTime", "timestamp"},
    {adGUID, "uuid", nullptr},
    {adVarBinary, "bin.hex", nullptr},
    {adBinary, "bin.hex", nullptr},
    {adLongVarBinary, "bin.hex", nullptr},
    {adVarWChar, "string", nullptr},
    {adWChar, "string", nullptr},
    {adLongVarWChar, "string", nullptr},
    {adBSTR, "string", "bstr"},
    {adVarChar, "string", "str"},
    {adChar, "string", "str"},
    {adLongVarChar, "string", "str"},
    {adVariant, "string", "variant"},
};

const TypeName& typeNameOf(DataTypeEnum type)
{
    for (const TypeName& t : typeNames) {
        if (t.type == type)
            return t;
    }
    // A type without a row is declared as plain string and comes back as adVarWChar. The entry is
    // static because a reference to it is returned.
    static const TypeName other{adVarWChar, "string", nullptr};
    return other;
}

bool isLongType(DataTypeEnum type)
{
    // write marks these types rs:long; without the mark typeFromNames would turn adLongVarWChar
    // into adVarWChar and adLongVarBinary into adVarBinary.
    return type == adLongVarWChar || type == adLongVarChar || type == adLongVarBinary;
}

bool isFixedText(DataTypeEnum type)
{
    // adBinary belongs here too: it shares bin.hex with adVarBinary, and rs:fixedlength tells the
    // two apart on reading.
    return type == adWChar || type == adChar || type == adBinary;
}

// Rebuilds the field type from what the schema gives. Where several types share a dt:type, dbType
// and the two flags decide, and isLong outweighs fixed: 'string' with 'str' gives adLongVarChar
// when long, adChar when only fixed, adVarChar when neither.
DataTypeEnum typeFromNames(const QString& dtType, const QString& dbType, bool fixed, bool isLong)
{
    const QString dt = dtType.toLower();
    const QString db = dbType.toLower();
    if (dt == QLatin1String("string") || dt.isEmpty()) {
        if (db == QLatin1String("bstr"))
            return adBSTR;
        if (db == QLatin1String("variant"))
            return adVariant;
        const bool narrow = db == QLatin1String("str");
        if (isLong)
            return narrow ? adLongVarChar : adLongVarWChar;
        if (fixed)
            return narrow ? adChar : adWChar;
        return narrow ? adVarChar : adVarWChar;
    }
    if (dt == QLatin1String("bin.hex") || dt == QLatin1String("bin.base64"))
        return isLong ? adLongVarBinary : fixed ? adBinary : adVarBinary;
    if (dt == QLatin1String("number")) {
        if (db == QLatin1String("currency"))
            return adCurrency;
        if (db == QLatin1String("decimal"))
            return adDecimal;
        return adNumeric;
    }
    if (dt == QLatin1String("datetime") || dt == QLatin1String("date") || dt == QLatin1String("time")
        || dt == QLatin1String("datetime.tz"))
        return db == QLatin1String("timestamp") ? adDBTimeStamp : adDate;
    for (const TypeName& t : typeNames) {
        if (dt == QLatin1String(t.dtType))
            return t.type;
    }
    // An unknown dt:type is no error: the field becomes text, and typedValue then leaves its
    // values as they stand.
    return adVarWChar;
}

// Text in an attribute value: besides markup, the white space that the
// reader would otherwise fold into blanks. Characters that XML cannot carry
// at all (controls other than tab and line breaks, lone surrogates) are left out.
QString attributeText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        switch (u) {
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        case '\'': out += QLatin1String("&apos;"); continue;
        case '"': out += QLatin1String("&quot;"); continue;
        case '\t': out += QLatin1String("&#x9;"); continue;
        case '\n': out += QLatin1String("&#xA;"); continue;
        case '\r': out += QLatin1String("&#xD;"); continue;
        default: break;
        }
        if (u < 0x20 || u == 0xFFFE || u == 0xFFFF)
            continue;
        // A pair is copied whole and i steps over its low half, which the check below would
        // otherwise drop. A high half without a partner vanishes: 'A', a lone half and 'B' give
        // 'AB'.
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        out += c;
    }
    return out;
}

bool isXmlName(const QString& name)
{
    // Names that begin with xml, in any case, are reserved by the XML standard. An empty name must
    // be refused here, since the loop below would let it pass.
    if (name.isEmpty() || name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Stricter than XML itself: a colon is refused, as it would read as a prefix, and so are
        // letters outside the basic plane, whose surrogate halves are not letters to QChar.
        const bool start = c.isLetter() || c == QLatin1Char('_');
        const bool inner = start || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
        if (i == 0 ? !start : !inner)
            return false;
    }
    return true;
}

// One attribute name per field: the field's own where it can be one and is
// not taken, else "c" and the field's position.
QStringList attributeNames(const QVector<AdoColumn>& columns)
{
    // The names that fields can keep are gathered before any is generated, so that an early field
    // cannot take the name of a later one.
    QStringList names;
    QSet<QString> taken;
    for (const AdoColumn& c : columns) {
        if (isXmlName(c.name) && !taken.contains(c.name))
            taken.insert(c.name);
    }
    QSet<QString> used;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString& name = columns[i].name;
        // Of several fields with the same name the first keeps it; a second 'Name' at position 1
        // becomes 'c1'. Case counts, so 'Name' and 'NAME' both stay.
        if (isXmlName(name) && !used.contains(name)) {
            names << name;
            used.insert(name);
            continue;
        }
        // The position counts from 0, unlike rs:number. With the fields '1st' and 'c0', field 0
        // would become 'c0', finds that taken by field 1 and ends as 'c0_'.
        QString generated = QStringLiteral("c%1").arg(i);
        while (taken.contains(generated) || used.contains(generated))
            generated += QLatin1Char('_');
        names << generated;
        used.insert(generated);
    }
    return names;
}

QString numberText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString dateTimeText(const QDateTime& d)
{
    // Milliseconds appear only when they are not 0: 08:30:00 stays short, a quarter second later
    // gives 08:30:00.250. typedValue reads both forms.
    return d.toString(d.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// The value as the schema writes it: numbers with a point, dates in ISO
// form, yes/no as True/False, binary data in hexadecimal.
QString valueText(const QVariant& v)
{
    // The type id of Currency is registered at run time and cannot be a case label, so it is
    // tested before the switch.
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toShortString(QLatin1Char('.'));
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return numberText(v.toDouble());
    case QMetaType::Float:
        // A float 0.1 is written with the longer digits of its double value; typedValue narrows
        // them to the same float again.
        return numberText(double(v.toFloat()));
    case QMetaType::QDateTime:
        return dateTimeText(v.toDateTime());
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::QUuid:
        return v.toUuid().toString(QUuid::WithBraces).toUpper();
    default:
        return v.toString();
    }
}

// Reads back what numberText writes. Each branch sets ok, on which typedValue relies to choose
// between the number and the text.
double doubleFrom(const QString& text, bool* ok)
{
    if (text == QLatin1String("NaN")) {
        *ok = true;
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == QLatin1String("INF") || text == QLatin1String("-INF")) {
        *ok = true;
        return text.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                 : std::numeric_limits<double>::infinity();
    }
    return text.toDouble(ok);
}

// The value of a row's attribute, of the type its field declares.
QVariant typedValue(const QString& text, DataTypeEnum type)
{
    // Stays false until a conversion succeeds; otherwise the last line hands back the original
    // text instead of v. So '40000' in an adSmallInt field, too large for a short, is kept as text
    // rather than cut.
    bool ok = false;
    QVariant v;
    switch (type) {
    case adBoolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        break;
    }
    // Unsigned types go into a wider signed type so that their whole range fits: 255 into qint16,
    // 65535 into qint32, 4294967295 into qint64.
    case adSmallInt:
    case adTinyInt:
    case adUnsignedTinyInt: {
        const short n = text.toShort(&ok);
        v = QVariant::fromValue(qint16(n));
        break;
    }
    case adInteger:
    case adUnsignedSmallInt: {
        const int n = text.toInt(&ok);
        v = QVariant::fromValue(qint32(n));
        break;
    }
    case adBigInt:
    case adUnsignedInt: {
        const qlonglong n = text.toLongLong(&ok);
        v = QVariant::fromValue(qint64(n));
        break;
    }
    case adSingle: {
        const double d = doubleFrom(text, &ok);
        v = QVariant(float(d));
        break;
    }
    case adDouble:
    case adNumeric:
    case adDecimal: {
        const double d = doubleFrom(text, &ok);
        v = QVariant(d);
        break;
    }
    case adCurrency: {
        Currency c;
        ok = Currency::tryParse(text, QLatin1Char('.'), c);
        v = QVariant::fromValue(c);
        break;
    }
    case adDate:
    case adDBTimeStamp: {
        const QDateTime d = QDateTime::fromString(text, Qt::ISODateWithMs);
        ok = d.isValid();
        v = d;
        break;
    }
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: {
        const QByteArray bytes = text.toLatin1();
        return QByteArray::fromHex(bytes);
    }
    default:
        // Besides the text types this covers adGUID and adVariant: a number written from an
        // adVariant field comes back as its text.
        return text;
    }
    return ok ? v : QVariant(text);
}

// An absent attribute arrives as an empty view and counts as false, so read can test optional
// flags without asking whether they are there.
bool isTrue(QStringView value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1")
        || value == QLatin1String("-1");
}

// A field as the schema describes it; attribute is the key under which the rows carry its value,
// column.name its real name.
struct SchemaField
{
    AdoColumn column;
    QString attribute;
    // From rs:number, which counts from 1; 0 means the field has no usable number, and the sort in
    // read puts such fields last.
    int number = 0;
    int order = 0;
};

// Called for the AttributeType element and again for its datatype element. Only attributes that
// are present change anything, so the second call adds to or overrides the first without resetting
// what it found.
void readTypeAttributes(const QXmlStreamAttributes& a, SchemaField& f, QString& dtType, QString& dbType,
                        bool& fixed, bool& isLong)
{
    if (a.hasAttribute(nsDataType, QStringLiteral("type")))
        dtType = a.value(nsDataType, QStringLiteral("type")).toString();
    if (a.hasAttribute(nsRowset, QStringLiteral("dbtype")))
        dbType = a.value(nsRowset, QStringLiteral("dbtype")).toString();
    if (a.hasAttribute(nsDataType, QStringLiteral("maxLength")))
        f.column.definedSize = a.value(nsDataType, QStringLiteral("maxLength")).toInt();
    if (a.hasAttribute(nsRowset, QStringLiteral("precision")))
        f.column.precision = quint8(a.value(nsRowset, QStringLiteral("precision")).toUInt());
    if (a.hasAttribute(nsRowset, QStringLiteral("scale")))
        f.column.numericScale = quint8(a.value(nsRowset, QStringLiteral("scale")).toUInt());
    if (a.hasAttribute(nsRowset, QStringLiteral("fixedlength")))
        fixed = isTrue(a.value(nsRowset, QStringLiteral("fixedlength")));
    if (a.hasAttribute(nsRowset, QStringLiteral("long")))
        isLong = isTrue(a.value(nsRowset, QStringLiteral("long")));
    // read starts each field as one that may be Null, so a stated false has to clear the bit, not
    // just leave it unset.
    if (a.hasAttribute(nsRowset, QStringLiteral("maybenull"))) {
        if (isTrue(a.value(nsRowset, QStringLiteral("maybenull"))))
            f.column.attributes |= adFldMayBeNull;
        else
            f.column.attributes &= ~qint32(adFldMayBeNull);
    }
}

} // namespace

QByteArray RowsetXml::write(AdoRecordset& recordset)
{
    const QVector<AdoColumn> columns = recordset.columns();
    // Names and columns share one index, which also addresses the values of a record through
    // Fields(i).
    const QStringList names = attributeNames(columns);
    const QLatin1String crlf("\r\n");
    QString out;
    out += QStringLiteral("<xml xmlns:s='") + nsSchema + QLatin1Char('\'') + crlf;
    out += QStringLiteral("\txmlns:dt='") + nsDataType + QLatin1Char('\'') + crlf;
    out += QStringLiteral("\txmlns:rs='") + nsRowset + QLatin1Char('\'') + crlf;
    out += QStringLiteral("\txmlns:z='") + nsRow + QStringLiteral("'>") + crlf;
    out += QStringLiteral("<s:Schema id='RowsetSchema'>") + crlf;
    out += QStringLiteral("\t<s:ElementType name='row' content='eltOnly'>") + crlf;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const AdoColumn& c = columns[i];
        out += QStringLiteral("\t\t<s:AttributeType name='") + attributeText(names[i]) + QLatin1Char('\'');
        if (names[i] != c.name)
            out += QStringLiteral(" rs:name='") + attributeText(c.name) + QLatin1Char('\'');
        out += QStringLiteral(" rs:number='") + QString::number(i + 1) + QLatin1Char('\'');
        // Flags that are off are left out, since read takes a missing one as false.
        if (c.attributes & adFldIsNullable)
            out += QStringLiteral(" rs:nullable='true'");
        if (c.attributes & adFldUnknownUpdatable)
            out += QStringLiteral(" rs:writeunknown='true'");
        if (!c.baseTable.isEmpty())
            out += QStringLiteral(" rs:basetable='") + attributeText(c.baseTable) + QLatin1Char('\'');
        if (!c.baseColumn.isEmpty())
            out += QStringLiteral(" rs:basecolumn='") + attributeText(c.baseColumn) + QLatin1Char('\'');
        if (c.attributes & adFldKeyColumn)
            out += QStringLiteral(" rs:keycolumn='true'");
        if (c.autoIncrement)
            out += QStringLiteral(" rs:autoincrement='true'");
        out += QLatin1Char('>') + crlf;

        const TypeName& t = typeNameOf(c.type);
        out += QStringLiteral("\t\t\t<s:datatype dt:type='") + QLatin1String(t.dtType) + QLatin1Char('\'');
        if (t.dbType)
            out += QStringLiteral(" rs:dbtype='") + QLatin1String(t.dbType) + QLatin1Char('\'');
        out += QStringLiteral(" dt:maxLength='") + QString::number(c.definedSize) + QLatin1Char('\'');
        if (c.precision)
            out += QStringLiteral(" rs:precision='") + QString::number(c.precision) + QLatin1Char('\'');
        if (c.numericScale)
            out += QStringLiteral(" rs:scale='") + QString::number(c.numericScale) + QLatin1Char('\'');
        // Either the type or the column's flag is enough. read sets adFldFixed and adFldLong from
        // these marks, so an adWChar column without adFldFixed comes back with it.
        if (isFixedText(c.type) || (c.attributes & adFldFixed))
            out += QStringLiteral(" rs:fixedlength='true'");
        if (isLongType(c.type) || (c.attributes & adFldLong))
            out += QStringLiteral(" rs:long='true'");
        // Here only the false case is written, the opposite of the flags above, because read
        // assumes that a field may be Null.
        if (!(c.attributes & adFldMayBeNull))
            out += QStringLiteral(" rs:maybenull='false'");
        out += QStringLiteral("/>") + crlf;
        out += QStringLiteral("\t\t</s:AttributeType>") + crlf;
    }
    out += QStringLiteral("\t\t<s:extends type='rs:rowbase'/>") + crlf;
    out += QStringLiteral("\t</s:ElementType>") + crlf;
    out += QStringLiteral("</s:Schema>") + crlf;
    out += QStringLiteral("<rs:data>") + crlf;
    recordset.MoveFirst();
    while (!recordset.Eof()) {
        out += QStringLiteral("\t<z:row");
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = recordset.Fields(i).Value();
            if (!v.isValid() || vbIsNull(v))
                continue;
            // The name needs no escaping: attributeNames yields only letters, digits, '_', '-' and
            // '.'. The value does.
            out += QLatin1Char(' ') + names[i] + QStringLiteral("='") + attributeText(valueText(v)) + QLatin1Char('\'');
        }
        out += QStringLiteral("/>") + crlf;
        recordset.MoveNext();
    }
    out += QStringLiteral("</rs:data>") + crlf;
    out += QStringLiteral("</xml>") + crlf;
    return out.toUtf8();
}

// Walks the elements with two states: inField spans an AttributeType, inData the rs:data part. The
// result is built only after the document has been read to its end, so a broken tail raises an
// error and yields no partial rows.
AdoResult RowsetXml::read(const QByteArray& document)
{
    QXmlStreamReader xml(document);
    QVector<SchemaField> fields;
    SchemaField current;
    QString dtType, dbType;
    bool fixed = false, isLong = false, inField = false, inData = false, sawSchema = false, sawData = false;
    // Rows are kept as raw attributes, because the positions of their fields are settled only by
    // the sort below.
    QVector<QXmlStreamAttributes> rowAttributes;

    // atEnd also turns true at a parse error, so a broken document ends the loop and is caught by
    // the check after it.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView ns = xml.namespaceUri();
            const QStringView name = xml.name();
            const QXmlStreamAttributes a = xml.attributes();
            if (ns == nsSchema && name == QLatin1String("Schema")) {
                sawSchema = true;
            } else if (ns == nsSchema && name == QLatin1String("AttributeType")) {
                // Everything gathered for the previous field must go, type names and flags
                // included, or a field without its own dt:type would inherit the last one's.
                current = SchemaField();
                current.order = int(fields.size());
                current.attribute = a.value(QStringLiteral("name")).toString();
                current.column.name = a.hasAttribute(nsRowset, QStringLiteral("name"))
                                          ? a.value(nsRowset, QStringLiteral("name")).toString()
                                          : current.attribute;
                current.number = a.value(nsRowset, QStringLiteral("number")).toInt();
                current.column.attributes = adFldMayBeNull;
                if (isTrue(a.value(nsRowset, QStringLiteral("nullable"))))
                    current.column.attributes |= adFldIsNullable;
                if (isTrue(a.value(nsRowset, QStringLiteral("writeunknown"))))
                    current.column.attributes |= adFldUnknownUpdatable;
                if (isTrue(a.value(nsRowset, QStringLiteral("keycolumn"))))
                    current.column.attributes |= adFldKeyColumn;
                current.column.baseTable = a.value(nsRowset, QStringLiteral("basetable")).toString();
                current.column.baseColumn = a.value(nsRowset, QStringLiteral("basecolumn")).toString();
                current.column.autoIncrement = isTrue(a.value(nsRowset, QStringLiteral("autoincrement")));
                dtType.clear();
                dbType.clear();
                fixed = false;
                isLong = false;
                // The type may stand on the field itself instead of a datatype element.
                readTypeAttributes(a, current, dtType, dbType, fixed, isLong);
                inField = true;
            } else if (ns == nsSchema && name == QLatin1String("datatype") && inField) {
                readTypeAttributes(a, current, dtType, dbType, fixed, isLong);
            } else if (ns == nsRowset && name == QLatin1String("data")) {
                inData = true;
                // Unlike inData this stays set after the element closes: an rs:data without rows
                // gives an empty result, while a document without rs:data is refused.
                sawData = true;
            } else if (inData && ns == nsRow && name == QLatin1String("row")) {
                rowAttributes.append(a);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView ns = xml.namespaceUri();
            const QStringView name = xml.name();
            if (ns == nsSchema && name == QLatin1String("AttributeType") && inField) {
                // The type can be settled only at the closing tag, once a datatype element inside
                // has been seen. An AttributeType written as an empty element arrives here too,
                // since the reader reports an end for it.
                current.column.type = typeFromNames(dtType, dbType, fixed, isLong);
                if (fixed)
                    current.column.attributes |= adFldFixed;
                if (isLong)
                    current.column.attributes |= adFldLong;
                fields.append(current);
                inField = false;
            } else if (ns == nsRowset && name == QLatin1String("data")) {
                inData = false;
            }
        }
    }
    if (xml.hasError() || !sawSchema || !sawData) {
        QString detail;
        if (xml.hasError())
            detail = QStringLiteral(" (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString());
        throw Q4Error(errUnspecified, QLatin1String(invalidDocument) + detail);
    }

    // Fields in their numbered order; unnumbered ones where they stand.
    std::stable_sort(fields.begin(), fields.end(), [](const SchemaField& a, const SchemaField& b) {
        // Fields without a number sort after the numbered ones, and the stable sort keeps equal
        // keys in document order: the numbers 2, none, 1 come out as 1, 2, none.
        const int na = a.number > 0 ? a.number : std::numeric_limits<int>::max();
        const int nb = b.number > 0 ? b.number : std::numeric_limits<int>::max();
        return na < nb;
    });
    AdoResult result;
    result.returnsRows = true;
    for (const SchemaField& f : fields)
        result.columns.append(f.column);
    // Built after the sort, so that its positions match result.columns and the cells of each row.
    QHash<QString, int> fieldByAttribute;
    for (int i = 0; i < fields.size(); ++i)
        fieldByAttribute.insert(fields[i].attribute, i);
    result.rows.reserve(rowAttributes.size());
    for (const QXmlStreamAttributes& a : rowAttributes) {
        // An attribute that is missing is a Null.
        AdoRow row(fields.size(), vbNull());
        for (const QXmlStreamAttribute& attr : a) {
            // The values stand in attributes without a prefix, so one that belongs to a namespace
            // is not a field.
            if (!attr.namespaceUri().isEmpty())
                continue;
            const int i = fieldByAttribute.value(attr.name().toString(), -1);
            if (i >= 0)
                row[i] = typedValue(attr.value().toString(), fields[i].column.type);
        }
        result.rows.append(row);
    }
    return result;
}
