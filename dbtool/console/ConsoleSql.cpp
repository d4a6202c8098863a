#include "ConsoleSql.h"

#include "U_PartialCopy.h"

#include "SqlToken.h"

#include <QStringDecoder>
#include <QVariant>

#include <cmath>

namespace {

const QLatin1String kCrLf("\r\n");

// The characters 0x80 to 0x9F of Windows-1252; the rest of its upper half
// is Latin-1. Unassigned places read as the C1 control of that number.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar cp1252Char(uchar byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

// The Windows-1252 byte of a character; -1 when it has none.
int cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == u)
            return 0x80 + i;
    }
    return -1;
}

// The type codes the console names: the word of its CREATE TABLE text and
// the item of its type box.
struct TypeCode
{
    qint32 code;
    const char* createWord;
    const char* boxName;
};
const TypeCode kTypeCodes[] = {
    {3, "LONG", "Int"},        {2, "SHORT", "SmallInt"}, {5, "DOUBLE", "Float"}, {202, "CHAR", "nVarchar"},
    {129, "CHAR", "Char"},     {11, "BIT", "Bit"},       {203, "MEMO", "nText"},
};

const TypeCode* typeCode(qint32 code)
{
    for (const TypeCode& t : kTypeCodes) {
        if (t.code == code)
            return &t;
    }
    return nullptr;
}

QString firstLetter(const QString& name)
{
    return name.left(1).toLower();
}

QString condition(const QString& where, const QString& order)
{
    QString text;
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        text += QStringLiteral(" ORDER BY ") + order;
    return text;
}

} // namespace

// ---- connection --------------------------------------------------------------

QString ConsoleSql::AccessConnectionString(const QString& accessFile)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + accessFile
        + QStringLiteral(";Persist Security Info=False");
}

QString ConsoleSql::ServerConnectionString(const QString& database, const QString& server, const QString& portSuffix,
                                           const QString& networkLibrary)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;Initial Catalog=") + database
        + QStringLiteral(";Data Source=") + server + portSuffix + QStringLiteral(";Network Library=")
        + networkLibrary;
}

bool ConsoleSql::IsSystemDatabase(const QString& name)
{
    static const QStringList names = {
        QStringLiteral("master"), QStringLiteral("model"),     QStringLiteral("tempdb"),
        QStringLiteral("msdb"),   QStringLiteral("northwind"), QStringLiteral("pubs"),
        ServerListCatalog(),
    };
    return names.contains(name.toLower());
}

// ---- lists and grid queries --------------------------------------------------

QString ConsoleSql::TableViewQuery(const QString& table, const QString& where, const QString& order)
{
    return QStringLiteral("Select TOP ") + QString::number(TableViewLimit()) + QStringLiteral(" * from [") + table
        + QLatin1Char(']') + condition(where, order);
}

QString ConsoleSql::ColumnQuery(const QStringList& selected, const QString& keyColumn, const QString& table,
                                const QString& where, const QString& order)
{
    QString columns = selected.join(QStringLiteral(", "));
    if (!columns.isEmpty())
        columns = keyColumn + QLatin1Char(',') + columns;
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM [") + table + QLatin1Char(']')
        + condition(where, order);
}

// ---- the light grid ------------------------------------------------------------

qint16 ConsoleSql::PageSize(double gridHeightTwips)
{
    return qint16(std::nearbyint(gridHeightTwips / 240.0) - 3);
}

qint32 ConsoleSql::PageNumber(const QString& text)
{
    return qint32(std::nearbyint(U_PartialCopy::Val(text)));
}

QString ConsoleSql::WithPageLimit(const QString& sql, qint16 pageSize)
{
    const SqlTokens tokens = tokenizeSql(sql);
    qsizetype offset = 0;
    for (const SqlToken& t : tokens) {
        offset += t.text.size();
        if (t.isSpace())
            continue;
        // Only the outer statement's own SELECT, written as the grid's
        // callers write the queries it is to page.
        if (t.kind == SqlToken::Word && t.text == QLatin1String("SELECT") && offset < sql.size()
            && sql[offset] == QLatin1Char(' '))
            return sql.left(offset + 1) + QStringLiteral("TOP ") + QString::number(pageSize) + QLatin1Char(' ')
                + sql.mid(offset + 1);
        break;
    }
    return sql;
}

qint32 ConsoleSql::ColumnWidth(const QString& fieldName)
{
    const QString letter = firstLetter(fieldName);
    if (letter == QLatin1String("b"))
        return 600;
    if (letter == QLatin1String("n"))
        return 700;
    if (letter == QLatin1String("d"))
        return 1000;
    if (letter == QLatin1String("s"))
        return 2000;
    return 0;
}

QString ConsoleSql::FilterExample(const QString& column)
{
    const QString letter = firstLetter(column);
    if (letter == QLatin1String("s"))
        return QStringLiteral("BETWEEN 'F%' AND 'ZZZ%'");
    if (letter == QLatin1String("n"))
        return QStringLiteral("> 5.71");
    if (letter == QLatin1String("b"))
        return QStringLiteral("=1");
    return QString();
}

QString ConsoleSql::FilterProposal(const QString& column)
{
    const QString letter = firstLetter(column);
    if (letter == QLatin1String("s"))
        return QStringLiteral("BETWEEN '%' AND '%'");
    if (letter == QLatin1String("n"))
        return QStringLiteral("=");
    if (letter == QLatin1String("b"))
        return QStringLiteral("=1");
    return QString();
}

QVariant ConsoleSql::EditValue(const QString& fieldName, const QString& answer)
{
    const QString letter = firstLetter(fieldName);
    const QString text = answer.trimmed();
    if (letter == QLatin1String("n"))
        return U_PartialCopy::Val(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    if (letter == QLatin1String("b"))
        return U_PartialCopy::Val(text) >= 1 ? 1 : 0;
    return text;
}

// ---- free SQL ----------------------------------------------------------------------

bool ConsoleSql::IsQuery(const QString& sql)
{
    for (const SqlToken& t : tokenizeSql(sql)) {
        if (!t.isSpace())
            return t.isWord(u"SELECT");
    }
    return false;
}

QString ConsoleSql::LastQuery(const QStringList& pieces)
{
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        if (IsQuery(pieces[i]))
            return pieces[i];
    }
    return QString();
}

QString ConsoleSql::DecodeScript(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text.clear();
        text.reserve(bytes.size());
        for (const char b : bytes)
            text += cp1252Char(uchar(b));
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.replace(kCrLf, QStringLiteral("\n"));
}

QByteArray ConsoleSql::EncodeScript(const QString& text)
{
    const QString written = QString(text).replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf)
        + kCrLf;
    QByteArray bytes;
    bytes.reserve(written.size());
    for (const QChar c : written) {
        const int b = cp1252Byte(c);
        if (b < 0)
            return written.toUtf8();
        bytes += char(b);
    }
    return bytes;
}

// ---- templates ---------------------------------------------------------------------

QStringList ConsoleSql::TemplateNames()
{
    return {QStringLiteral("Campos - Nuevos"),     QStringLiteral("Campos - Modificar"),
            QStringLiteral("Campos - Eliminar"),   QStringLiteral("Registros - Nuevos"),
            QStringLiteral("Registros - Modificar"), QStringLiteral("Registros - Eliminar"),
            QStringLiteral("Tabla - Nueva"),       QStringLiteral("Tabla - Modificar"),
            QStringLiteral("Tabla - Eliminar")};
}

QString ConsoleSql::TemplateText(int index)
{
    static const char* const lines[][6] = {
        {"ALTER TABLE ", "xx ", "ADD COLUMN ccc CHAR(50);"},
        {"ALTER TABLE ", "xx ", "DROP COLUMN ccc0;", "ALTER TABLE ", "xx ", "ADD COLUMN ccc1 CURRENCY;"},
        {"ALTER TABLE ", "xx ", "DROP COLUMN ccc;"},
        {" INSERT INTO xx ", " (ccc0,ccc1,ccc2) ", " VALUES (0,'aaaa','1');"},
        {"UPDATE ", "xx ", "SET ccc='nuevo nombre' WHERE ccc1=8;"},
        {"DELETE * FROM xx;"},
        {"CREATE TABLE xxx ", "( ccc0 INTEGER IDENTITY(1,1) PRIMARY KEY, ", "ccc1 CHAR(50), ", "ccc2 DOUBLE, ",
         "ccc3 LONG );"},
        {},
        {"DROP TABLE xx;"},
    };
    if (index < 0 || index >= int(std::size(lines)))
        return QString();
    QStringList text;
    for (const char* line : lines[index]) {
        if (line)
            text << QString::fromUtf8(line);
    }
    return text.join(kCrLf);
}

QString ConsoleSql::AdaptarSqlServer(const QString& sql)
{
    static const char* const replacements[][2] = {
        {"DOUBLE", "FLOAT"},   {"BIT", "SMALLINT"},        {"SHORT", "INTEGER"}, {"LONG", "INTEGER"},
        {"TEXT", "SQL_VARIANT"}, {"ADD COLUMN", "ADD"}, {"DELETE *", "DELETE"}, {"MEMO", "NTEXT"},
    };
    const auto rewrite = [](QString run) {
        for (const auto& r : replacements)
            run.replace(QLatin1String(r[0]), QLatin1String(r[1]), Qt::CaseInsensitive);
        return run;
    };
    // The words are replaced in the runs of text between quoted texts, so
    // that a word spanning several tokens ("ADD COLUMN") is found too.
    QString result;
    QString run;
    for (const SqlToken& t : tokenizeSql(sql)) {
        if (t.kind == SqlToken::String) {
            result += rewrite(run) + t.text;
            run.clear();
        } else {
            run += t.text;
        }
    }
    return result + rewrite(run);
}

QString ConsoleSql::CreateTableTypeWord(qint32 type)
{
    const TypeCode* known = typeCode(type);
    return known ? QLatin1String(known->createWord) : QString::number(type);
}

QString ConsoleSql::GenerarCreateTable(const QString& table, const ColumnPropertiesList& columns)
{
    if (columns.isEmpty())
        return QString();
    QString text = QStringLiteral("CREATE TABLE ") + table + QStringLiteral("( ") + columns.first().name
        + QStringLiteral(" INTEGER IDENTITY(1,1) PRIMARY KEY");
    for (qsizetype i = 1; i < columns.size(); ++i) {
        const QString word = CreateTableTypeWord(columns[i].type);
        text += QStringLiteral(", ") + kCrLf + columns[i].name + QLatin1Char(' ') + word;
        if (word == QLatin1String("CHAR"))
            text += QStringLiteral(" (") + QString::number(columns[i].definedSize) + QLatin1Char(')');
    }
    return text + QStringLiteral(");");
}

QString ConsoleSql::ReemplazarXX(const QString& pattern, const QStringList& tables)
{
    QString text = pattern;
    for (const QString& table : tables)
        text += kCrLf + QString(pattern).replace(QStringLiteral("xx"), table, Qt::CaseSensitive);
    return text;
}

// ---- column types ----------------------------------------------------------------------

QVector<ConsoleSql::TypeItem> ConsoleSql::TypeItems()
{
    return {{"Int", 4}, {"SmallInt", 2}, {"Float", 8}, {"nVarchar", 50}, {"Char", 50}, {"Bit", 1},
            {"nText", 1073741823}, {" ", 0}};
}

QString ConsoleSql::TypeName(qint32 type)
{
    const TypeCode* known = typeCode(type);
    return known ? QLatin1String(known->boxName) : QString();
}

bool ConsoleSql::TypeTakesSize(const QString& typeName)
{
    const QString upper = typeName.toUpper();
    return upper == QLatin1String("CHAR") || upper == QLatin1String("NVARCHAR");
}

QString ConsoleSql::AlterColumnStatement(const QString& table, const QString& column, const QString& typeName,
                                         const QString& size, bool sized)
{
    QString statement = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + column
        + QLatin1Char(' ') + typeName.toLower();
    if (sized)
        statement += QLatin1Char('(') + size + QLatin1Char(')');
    return statement;
}

QString ConsoleSql::DataTypesHelp()
{
    return QStringList{QStringLiteral("CHAR(50) ->Para texto"), QStringLiteral("CURRENCY"),
                       QStringLiteral("DOUBLE (FLOAT PARA SQLSERVER)"),
                       QStringLiteral("SHORT (INTEGER PARA SQLSERVER)->Enteros"),
                       QStringLiteral("LONG (INTEGER PARA SQLSERVER)"), QStringLiteral("MEMO (NTEXT PARA SQLSERVER)"),
                       QStringLiteral("BIT (SMALLINT PARA SQLSERVER)->Booleans")}
        .join(kCrLf);
}
