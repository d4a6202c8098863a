#pragma once

#include "AdoEnums.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class Ado;
class AdoField;
class DbTool;

// The utilities of the embedded database: empty it, fill it with one of the
// initial data sets, and write such a data set from what a database holds.
// A data set is a data file of the tool (see schema/README-data.txt): one
// INSERT statement per row, in the tool's neutral dialect.
//
// Emptying and filling are one transaction each: a statement the database
// refuses undoes all of it, and the user is told how many statements were
// refused and the first error. The operations report their failures
// themselves and answer false; opening the file and writing a data set raise.
class AccessUtils_helper
{
public:
    AccessUtils_helper(DbTool& tool, Ado& ado);

    // Opens the tool's connection on the embedded database file.
    void AbrirMdb();
    // Deletes every row of every table; new keys start again from 1.
    bool LimpiarMdb();
    // Empties the database and loads the initial data set of the language
    // ("es" and "pt" the Spanish set, anything else the English one).
    bool UsarData(const QString& languageCode);
    // Empties the database and loads the data set of any data file.
    bool UsarDataArchivo(const QString& dataFile);

    // Writes the data set of the code ("ES" or "EN") from the open
    // database to the file that the tool loads in place of the set it
    // carries, tells the user and answers the file's path.
    QString Create_DataXX(const QString& code);
    // Writes the data set to `file`, replacing it. The code names the set in
    // the file's header.
    void WriteDataSet(const QString& file, const QString& code);
    // Where Create_DataXX writes the set of the code.
    static QString DataSetTarget(const QString& code);
    // The lines of one table: an INSERT per record, in the order of the key.
    QStringList Create_DataTable(const QString& table);
    // The tables of the database, in the order a data set holds them.
    QStringList TableNames();

    // A value as a literal of the data format, by the column's type. A
    // value that does not fit the type (a text in a number column of a
    // file made elsewhere) is written as what it is. Raises for a type that
    // has no literal: no value is ever dropped.
    static QString Fmt_FieldValue(const AdoField& field);
    static QString Fmt_Value(const QVariant& value, DataTypeEnum type);
    static QString Fmt_Bytes(const QByteArray& bytes);
    static QString Fmt_Guid(const QString& guid);
    static QString Str_CleanName(const QString& name);

private:
    bool runStatements(const QStringList& statements, const QString& procedure);
    void report(const QString& procedure, const QString& text);

    DbTool& m_tool;
    Ado& m_ado;
};
