/*
 * Empties the embedded database, loads data sets into it and writes its rows out as INSERT
 * statements. A data file is parsed first and its statements then go to runStatements, which
 * deletes the rows of the tables and runs them in one StatementBatch; a built-in set goes through
 * InitialData instead. Writing runs the other way: WriteDataSet walks TableNames, Create_DataTable
 * turns each record into a line, and Fmt_Value picks the literal from the column's type and the
 * value held. All of this uses the tool's connection, which has to be open by then.
 */
#include "AccessUtils_helper.h"

#include "Ado.h"
#include "DbTool.h"
#include "InitialData.h"
#include "MailDefaults.h"
#include "StatementBatch.h"
#include "WaitCursor.h"

#include "SchemaDefinition.h"

#include "AdoConnection.h"
#include "Currency.h"
#include "Q4Error.h"
#include "VbVariant.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <charconv>
#include <cmath>

namespace {

const char* const generatedLine = "-- **** Archivo generado por la función AccessUtils_helper:Create_DataXX ****";

// A closing bracket inside the name would end it early, so it is doubled: a]b becomes [a]]b]. The
// statements that read or delete use this form, because they need the name exactly as the database
// spells it.
QString bracketed(const QString& name)
{
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

// Doubling the inner quote keeps the text one literal: O'Neil becomes 'O''Neil', and an empty text
// becomes two quotes.
QString quotedText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// ADO's numbers of the types, also those no engine here delivers.
bool isWholeNumberType(DataTypeEnum type)
{
    // The type is compared as a plain number so that the bare 21 can stand as a case beside the
    // named types.
    switch (qint32(type)) {
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case 21:  // unsigned big integer
        return true;
    default:
        return false;
    }
}

// Together with isWholeNumberType this decides how a number is spelled: 5 is written as 5 in a
// whole-number column, but with a leading blank and as 5.0 in a column of these types.
bool isDecimalType(DataTypeEnum type)
{
    switch (qint32(type)) {
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adNumeric:
    case 139:  // variable-length numeric
        return true;
    default:
        return false;
    }
}

bool isTextType(DataTypeEnum type)
{
    switch (type) {
    case adBSTR:
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar:
        return true;
    default:
        return false;
    }
}

// adDBTimeStamp is not among these: Fmt_Value tests for it separately, because its literal has
// neither quotes nor separators.
bool isDateType(DataTypeEnum type)
{
    // date, date only (133), time only (134)
    return type == adDate || qint32(type) == 133 || qint32(type) == 134;
}


// Looks at the value and not at the column, since a column may hold a value of another kind than
// its type says.
bool holdsDecimal(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
        || v.metaType() == QMetaType::fromType<Currency>();
}

// A decimal: "." as separator, at least one decimal digit, a leading blank
// when not negative; written out in full (no exponent), as short as reads
// back to the same number.
QString decimalLiteral(const QVariant& v)
{
    QString text;
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        // Four decimals are written first and the surplus zeros cut off, but one digit always
        // stays after the point: 12.5000 ends as 12.5 and 3.0000 as 3.0.
        text = v.value<Currency>().toString(4, QLatin1Char('.'));
        while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
            text.chop(1);
    } else {
        // Without an exponent the largest double needs 309 digits and the smallest ones more than
        // 320 decimals, so the buffer has to be this long.
        char buffer[400];
        std::to_chars_result r{};
        // A float is converted as a float. Widened to double first, 0.1 would be written with the
        // digits of its rounding error, as 0.10000000149011612.
        if (v.typeId() == QMetaType::Float) {
            const float f = v.toFloat();
            if (!std::isfinite(f))
                throw Q4Error(errTypeMismatch, QStringLiteral("A number that is not finite has no literal."));
            r = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed);
        } else {
            const double d = v.toDouble();
            if (!std::isfinite(d))
                throw Q4Error(errTypeMismatch, QStringLiteral("A number that is not finite has no literal."));
            r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
        }
        if (r.ec != std::errc())
            throw Q4Error(errTypeMismatch, QStringLiteral("The number cannot be written."));
        text = QString::fromLatin1(buffer, int(r.ptr - buffer));
    }
    // A negative zero comes out of the conversion as -0; it is written like any other zero and
    // ends as 0.0 with the leading blank.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // The shortest form of a whole value has no point, so 5 gets its decimal digit here and
    // becomes 5.0.
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    if (!text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char(' '));
    return text;
}

QString wholeNumberLiteral(const QVariant& v)
{
    // Unsigned values are converted on their own path because those above 9223372036854775807 do
    // not fit a signed 64-bit number.
    if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong)
        return QString::number(v.toULongLong());
    return QString::number(v.toLongLong());
}

QDateTime asDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());  // a time alone lies on the day the dates count from
    return v.toDateTime();
}

// The rows of a data set that carry a setting of the installation: the
// data file holds the setting's placeholder, never the value (the password
// of the default mail account above all).
QString placeholderForSetting(const QString& key)
{
    // The key is compared without regard to case. An empty answer means that the row is no mail
    // setting and keeps its own value.
    if (key.compare(QLatin1String("sEmailSvr"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("${DefaultMail.Server}");
    if (key.compare(QLatin1String("sEmailUsr"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("${DefaultMail.User}");
    if (key.compare(QLatin1String("sEmailPwd"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("${DefaultMail.Password}");
    return QString();
}

} // namespace

AccessUtils_helper::AccessUtils_helper(DbTool& tool, Ado& ado)
    : m_tool(tool)
    , m_ado(ado)
{
}

void AccessUtils_helper::report(const QString& procedure, const QString& text)
{
    m_tool.MsgBox(text, DbTool::msgExclamation, procedure);
}

// ---- opening ----------------------------------------------------------------------

void AccessUtils_helper::AbrirMdb()
{
    AdoConnection* conn = m_tool.Connection();
    AdoRecordsetPtr& rs = m_tool.Recordset();
    // The recordset is closed before the connection it may depend on, and the tool gets a fresh
    // one; rs is a reference, so the assignment replaces the tool's own recordset.
    if (rs && (rs->State() & adStateOpen))
        rs->Close();
    rs = std::make_shared<AdoRecordset>();
    // The connection string can only be changed while the connection is closed, so an open
    // connection is closed first.
    if (conn->State() != adStateClosed)
        conn->Close();
    conn->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + m_tool.databaseFile
                              + QStringLiteral(";Persist Security Info=False"));
    conn->Open(QString(), QString(), QString());
}

// ---- emptying and filling ---------------------------------------------------------

QStringList AccessUtils_helper::TableNames()
{
    // The fourth restriction is the table type: TABLE keeps views and system tables out of the
    // list, and so out of emptying and of data sets.
    AdoRecordsetPtr rs = m_tool.Connection()->OpenSchema(
        adSchemaTables, {QVariant(), QVariant(), QVariant(), QStringLiteral("TABLE")});
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        names.append(rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString());
    rs->Close();
    // Sorting without regard to case gives a data set a fixed table order, whatever order the
    // engine lists the tables in.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Common path of LimpiarMdb and UsarDataArchivo. Refused statements are reported from the batch
// once Finish answers false; an error raised along the way is reported with its number. Both end
// in false.
bool AccessUtils_helper::runStatements(const QStringList& statements, const QString& procedure)
{
    WaitCursor wait;
    try {
        const QStringList tables = TableNames();
        StatementBatch batch(m_tool, m_ado);
        for (const QString& table : tables) {
            // The key sequence is reset only where the delete went through. The table is empty
            // then, so its highest key reads as 0 and the next row gets key 1.
            if (batch.Execute(QStringLiteral("DELETE FROM ") + bracketed(table)))
                m_ado.IdentityReset(table);
        }
        for (const QString& statement : statements)
            batch.Execute(statement);
        if (batch.Finish())
            return true;
        report(procedure, batch.FailureReport());
    } catch (const Q4Error& e) {
        report(procedure, QString::number(e.Number()) + QStringLiteral(" - ") + e.Description());
    }
    return false;
}

bool AccessUtils_helper::LimpiarMdb()
{
    // With no statements to run after the deletes, the batch does nothing but empty the tables.
    return runStatements(QStringList(), QStringLiteral("AccessUtils_helper::LimpiarMdb"));
}

bool AccessUtils_helper::UsarData(const QString& languageCode)
{
    WaitCursor wait;
    try {
        // Empties and loads in one transaction of its own.
        InitialData::Fill(m_tool, m_ado, languageCode);
        return true;
    } catch (const Q4Error& e) {
        report(QStringLiteral("AccessUtils_helper::UsarData"),
               QString::number(e.Number()) + QStringLiteral(" - ") + e.Description());
    }
    return false;
}

bool AccessUtils_helper::UsarDataArchivo(const QString& dataFile)
{
    const QString procedure = QStringLiteral("AccessUtils_helper::UsarData");
    QStringList statements;
    // The file is read and parsed before anything is deleted, so a file that cannot be opened or
    // parsed leaves the database as it was.
    try {
        QFile file(dataFile);
        if (!file.open(QIODevice::ReadOnly))
            throw Q4Error(errFileNotFound, dataFile + QStringLiteral(": ") + file.errorString());
        statements = InitialData::Parse(QString::fromUtf8(file.readAll()), dataFile);
    } catch (const Q4Error& e) {
        report(procedure, QString::number(e.Number()) + QStringLiteral(" - ") + e.Description());
        return false;
    }
    // The installation's mail account in place of its placeholders, as a
    // built-in set gets it.
    const MailDefaults mail = MailDefaults::Read(m_tool.iniFile);
    // Settings go in after the text has been split into statements, so a value from the ini file
    // takes no part in finding where a statement ends.
    for (QString& statement : statements)
        statement = InitialData::WithSettings(statement, mail);
    return runStatements(statements, procedure);
}

// ---- writing a data set -------------------------------------------------------------

QString AccessUtils_helper::DataSetTarget(const QString& code)
{
    return QDir(SchemaDefinition::installedFolder())
        .filePath(InitialData::FileName(InitialData::DataSetCode(code)));
}

QString AccessUtils_helper::Create_DataXX(const QString& code)
{
    const QString target = DataSetTarget(code);
    // QSaveFile does not create folders. If the folder cannot be made, opening the file in
    // WriteDataSet fails and raises the error.
    QDir().mkpath(QFileInfo(target).absolutePath());
    WriteDataSet(target, code);
    // Reached only after the file has been committed, since WriteDataSet raises on failure; the
    // success message is therefore never shown for a file that was not written.
    m_tool.MsgBox(QStringLiteral("Ha sido creado:\n") + target
                      + QStringLiteral("\nDbUpgrade lo usará en lugar del conjunto que lleva consigo."),
                  DbTool::msgInformation, QStringLiteral("Operación Exitosa"));
    return target;
}

// All lines are collected in memory before the file is opened, so an error while reading a table
// or formatting a value is raised before any output starts.
void AccessUtils_helper::WriteDataSet(const QString& file, const QString& code)
{
    const QString upper = code.toUpper();
    QStringList lines{
        QString::fromUtf8(generatedLine),
        QStringLiteral("-- Initial data set %1, written from the rows of a database: one INSERT per row, the tables")
            .arg(upper),
        QStringLiteral("-- in the order of their names and the rows in the order of their key. Texts in single"),
        QStringLiteral("-- quotes (an inner quote doubled), decimals with \".\" and a leading blank, yes/no 1 or 0;"),
        QStringLiteral("-- the format is described in README-data.txt beside the schema files."),
    };
    for (const QString& table : TableNames())
        lines += Create_DataTable(table);

    // Written whole or not at all: a failure keeps the previous file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw Q4Error(errFileNotFound, file + QStringLiteral(": ") + out.errorString());
    // The file is written as UTF-8, the encoding UsarDataArchivo reads, and in binary mode, so
    // line ends stay a single newline on every platform.
    for (const QString& line : std::as_const(lines)) {
        out.write(line.toUtf8());
        out.write("\n");
    }
    // The single writes are not checked one by one: QSaveFile remembers a write error, and commit
    // then answers false and leaves the previous file in place.
    if (!out.commit())
        throw Q4Error(errFileNotFound, file + QStringLiteral(": ") + out.errorString());
}

QStringList AccessUtils_helper::Create_DataTable(const QString& table)
{
    AdoConnection* conn = m_tool.Connection();
    // A query that matches no row still delivers the columns. The first column is taken as the
    // key, so the order of the lines depends on the key standing first in the table.
    AdoRecordsetPtr shape = conn->Execute(QStringLiteral("SELECT * FROM ") + bracketed(table) + QStringLiteral(" WHERE 1=0"));
    const QString key = shape->Fields(0).Name();
    shape->Close();
    AdoRecordsetPtr rs = conn->Execute(QStringLiteral("SELECT * FROM ") + bracketed(table) + QStringLiteral(" ORDER BY ")
                                       + bracketed(key));

    QStringList columns;
    // The INSERT names the columns in their cleaned spelling, while the queries above use the real
    // names in brackets.
    for (int i = 0; i < rs->FieldCount(); ++i)
        columns.append(Str_CleanName(rs->Fields(i).Name()));
    const QString head = QStringLiteral("INSERT INTO ") + Str_CleanName(table) + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(") ");

    const bool settings = table.compare(QLatin1String("ConfiguracionSucursales"), Qt::CaseInsensitive) == 0;
    const bool users = table.compare(QLatin1String("Usuarios"), Qt::CaseInsensitive) == 0;
    // An index of -1 switches the replacement off, so in other tables no column is touched even if
    // it has one of these names.
    const int settingKey = settings ? rs->fieldIndex(u"sDato") : -1;
    const int settingValue = settings ? rs->fieldIndex(u"sValor") : -1;
    const int password = users ? rs->fieldIndex(u"sClave") : -1;

    QStringList lines;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList values;
        // One value is appended per field, so positions in values match field indexes; the
        // replacements below rely on that.
        for (int i = 0; i < rs->FieldCount(); ++i)
            values.append(Fmt_FieldValue(rs->Fields(i)));
        // The replacement needs both columns. A row named sEmailPwd gets '${DefaultMail.Password}'
        // whatever its value was, even NULL; a row without a name is left alone.
        if (settingKey >= 0 && settingValue >= 0) {
            const QVariant name = rs->Fields(settingKey).Value();
            const QString placeholder = vbIsNull(name) ? QString() : placeholderForSetting(name.toString());
            if (!placeholder.isEmpty())
                values[settingValue] = quotedText(placeholder);
        }
        // A new installation's users choose their own passwords: a data set
        // carries none, in whatever form the database keeps them.
        if (password >= 0 && values[password] != QLatin1String("NULL"))
            values[password] = QStringLiteral("''");
        lines.append(head + QStringLiteral(" VALUES(") + values.join(QStringLiteral(", ")) + QStringLiteral(");"));
    }
    // A table without rows adds no lines at all to the data set.
    rs->Close();
    return lines;
}

// ---- literals ----------------------------------------------------------------------

QString AccessUtils_helper::Fmt_FieldValue(const AdoField& field)
{
    // Fmt_Value knows only a value and a type; the column's name is added here so that the error
    // tells where the value stands. The error number is kept.
    try {
        return Fmt_Value(field.Value(), field.Type());
    } catch (const Q4Error& e) {
        throw Q4Error(e.Number(), QStringLiteral("AccessUtils_helper::Fmt_FieldValue ") + field.Name()
                                      + QStringLiteral(" -> ") + e.Description());
    }
}

// The order of the tests matters: NULL and bytes are settled from the value alone, then the
// column's type picks a branch, and within it the value's own kind decides the spelling.
QString AccessUtils_helper::Fmt_Value(const QVariant& value, DataTypeEnum type)
{
    if (!value.isValid() || vbIsNull(value))
        return QStringLiteral("NULL");
    // Bytes are bytes whatever the column says.
    if (value.typeId() == QMetaType::QByteArray)
        return Fmt_Bytes(value.toByteArray());

    if (isWholeNumberType(type) || isDecimalType(type)) {
        if (vbIsWholeNumberType(value))
            return isWholeNumberType(type) ? wholeNumberLiteral(value) : decimalLiteral(value.toDouble());
        // Yes is written as 1 in a number column, as in a yes/no column.
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (holdsDecimal(value)) {
            // A whole-number column may hold a decimal: 7.0 is written as 7, while 7.5 keeps its
            // fraction and takes the decimal form. The limit of 9.2e18 lies just below the largest
            // qint64, so the conversion cannot overflow.
            if (isWholeNumberType(type)) {
                const double d = value.toDouble();
                if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
                    return QString::number(qint64(d));
            }
            return decimalLiteral(value);
        }
        if (value.typeId() == QMetaType::QString)
            return quotedText(value.toString());
    }
    if (type == adBoolean) {
        if (value.typeId() == QMetaType::QString)
            return quotedText(value.toString());
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (isDateType(type) || type == adDBTimeStamp) {
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate
            || value.typeId() == QMetaType::QTime) {
            // A time of 08:30 alone becomes '1899-12-30 08:30:00' in a date column and
            // 18991230083000, without quotes, in an adDBTimeStamp column.
            const QDateTime d = asDateTime(value);
            if (type == adDBTimeStamp)
                return d.toString(QStringLiteral("yyyyMMddHHmmss"));
            return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
        }
        if (vbIsWholeNumberType(value))
            return wholeNumberLiteral(value);
        if (holdsDecimal(value))
            return decimalLiteral(value);
        return quotedText(value.toString());
    }
    if (isTextType(type)) {
        if (vbIsWholeNumberType(value))
            return wholeNumberLiteral(value);
        if (holdsDecimal(value))
            return decimalLiteral(value);
        return quotedText(value.toString());
    }
    if (type == adGUID) {
        // The form with braces has the 38 characters that Fmt_Guid expects.
        if (value.typeId() == QMetaType::QUuid)
            return Fmt_Guid(value.toUuid().toString(QUuid::WithBraces));
        return Fmt_Guid(value.toString());
    }
    if (type == adBinary || type == adVarBinary || type == adLongVarBinary)
        return Fmt_Bytes(value.toByteArray());
    // Also reached by a value that its number column has no branch for, such as a date: it raises
    // instead of writing a guess.
    throw Q4Error(errTypeMismatch, QStringLiteral("A value of type %1 has no literal in a data set.").arg(qint32(type)));
}

// Two upper-case hex digits per byte: the bytes 10 and 255 give 0x0AFF. No bytes give a bare 0x,
// which differs from NULL.
QString AccessUtils_helper::Fmt_Bytes(const QByteArray& bytes)
{
    return QStringLiteral("0x") + QString::fromLatin1(bytes.toHex().toUpper());
}

QString AccessUtils_helper::Fmt_Guid(const QString& guid)
{
    // 38 characters are two braces, four hyphens and 32 digits. The pieces start at 1, 10, 15, 20
    // and 25, just past the brace and each hyphen, and keep the digits in the order of the text. A
    // text of another length gives 0x00.
    if (guid.size() != 38)
        return QStringLiteral("0x00");
    return QStringLiteral("0x") + guid.mid(1, 8) + guid.mid(10, 4) + guid.mid(15, 4) + guid.mid(20, 4)
        + guid.mid(25, 12);
}

// Each of the four characters is replaced singly, so the length stays the same: Precio (USD)
// becomes Precio__USD_.
QString AccessUtils_helper::Str_CleanName(const QString& name)
{
    QString clean = name;
    for (QChar& ch : clean) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('-') || ch == QLatin1Char('(') || ch == QLatin1Char(')'))
            ch = QLatin1Char('_');
    }
    return clean;
}
