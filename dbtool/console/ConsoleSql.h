#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What one column of a table is, as the console's column boxes and its
// CREATE TABLE generator read it from the record set's fields.
struct ColumnProperties
{
    QString name;
    qint32 type = 0;        // the field's type code
    qint32 definedSize = 0; // characters for the text types
    qint32 precision = 0;
};
using ColumnPropertiesList = QVector<ColumnProperties>;

// The texts the administration console builds: connection strings, the
// queries of its lists and grid, the SQL templates and their rewriting for
// the server, the script files, and the light grid's page arithmetic. Pure
// functions of their arguments.
class ConsoleSql
{
public:
    // ---- connection --------------------------------------------------------
    static QString AccessConnectionString(const QString& accessFile);
    // The login is not part of it: it travels beside the string.
    static QString ServerConnectionString(const QString& database, const QString& server, const QString& portSuffix,
                                          const QString& networkLibrary);
    static QString PortSuffix(const QString& port) { return QLatin1Char(',') + port; }
    static QString TcpNetworkLibrary() { return QStringLiteral("DBMSSOCN"); }
    // The database a server connection opens to list the others: the
    // cluster's own maintenance database.
    static QString ServerListCatalog() { return QStringLiteral("postgres"); }
    static QString DefaultServerUser() { return QStringLiteral("postgres"); }
    static QString DefaultServerPort() { return QStringLiteral("5432"); }
    // Databases of the server that the list leaves out (compared in lower case).
    static bool IsSystemDatabase(const QString& name);

    // ---- lists and grid queries --------------------------------------------
    static qint32 TableViewLimit() { return 100000; }
    // "Select TOP 100000 * from [table]" with the WHERE and ORDER BY typed.
    static QString TableViewQuery(const QString& table, const QString& where, const QString& order);
    // The selected columns after the table's key column.
    static QString ColumnQuery(const QStringList& selected, const QString& keyColumn, const QString& table,
                               const QString& where, const QString& order);

    // ---- the light grid ----------------------------------------------------
    // Records per page step for a grid of that height (in twips).
    static qint16 PageSize(double gridHeightTwips);
    // The first record of page p (from 1).
    static qint32 PageStart(qint32 page, qint16 pageSize) { return qint32(pageSize) * page + 1; }
    // The page box's text as a page number: its leading number, rounded;
    // no leading number reads 0.
    static qint32 PageNumber(const QString& text);
    // "TOP n " after the outer statement's "SELECT " (upper case, exactly);
    // sub-queries, literals and other letter cases are left alone.
    static QString WithPageLimit(const QString& sql, qint16 pageSize);
    // Column width in twips by the field name's first letter; 0 keeps the width.
    static qint32 ColumnWidth(const QString& fieldName);
    // The filter input box: its example and proposed answer.
    static QString FilterExample(const QString& column);
    static QString FilterProposal(const QString& column);
    // An answer of the edit boxes converted for the field by its first
    // letter: numbers with a decimal comma or point, yes/no as 1 or 0.
    static QVariant EditValue(const QString& fieldName, const QString& answer);

    // ---- free SQL ------------------------------------------------------------
    // Whether the text's first word is SELECT, in any letter case.
    static bool IsQuery(const QString& sql);
    // The last piece of a script that is a query; empty when none is.
    static QString LastQuery(const QStringList& pieces);
    // A script file's text: UTF-8 when it is valid UTF-8, else Windows-1252;
    // line breaks as the text box keeps them.
    static QString DecodeScript(const QByteArray& bytes);
    // A script for its file: Windows-1252 when every character has a place
    // there, else UTF-8; CR LF line breaks and one after the text.
    static QByteArray EncodeScript(const QString& text);

    // ---- templates -------------------------------------------------------------
    static QStringList TemplateNames();
    // The template's text; the CREATE TABLE skeleton for "Tabla - Nueva".
    static QString TemplateText(int index);
    static int NewTableTemplate() { return 6; }
    // The Access type words of the text made server words; quoted texts are
    // left alone.
    static QString AdaptarSqlServer(const QString& sql);
    // The CREATE TABLE statement of a table from its columns.
    static QString GenerarCreateTable(const QString& table, const ColumnPropertiesList& columns);
    static QString CreateTableTypeWord(qint32 type);
    // The pattern, then a line for every table with "xx" replaced by its name.
    static QString ReemplazarXX(const QString& pattern, const QStringList& tables);

    // ---- column types -----------------------------------------------------------
    struct TypeItem
    {
        const char* name;
        qint32 defaultSize;
    };
    static QVector<TypeItem> TypeItems();
    // The type box's name of a type code; empty when it has none.
    static QString TypeName(qint32 type);
    static bool TypeTakesSize(const QString& typeName);
    static QString AlterColumnStatement(const QString& table, const QString& column, const QString& typeName,
                                        const QString& size, bool sized);
    static QString DataTypesHelp();
};
