/*
 * Turns the translations data file into rows, checking every statement before its values are used.
 * One statement that does not fit raises, so a caller gets the complete list or none.
 */
#include "TranslationRows.h"

#include "InitialData.h"

#include "Q4Error.h"

QVector<TranslationRow> TranslationRows::All()
{
    const QString file = InitialData::TranslationsFileName();
    const QStringList statements = InitialData::Parse(InitialData::ReadDataFile(file), file);
    QVector<TranslationRow> rows;
    rows.reserve(statements.size());
    for (const QString& statement : statements) {
        InitialData::Row row;
        // ParseInsert must succeed before the row is looked at. The table name may differ in case,
        // but the columns must match exactly and in this order, because the values below are taken
        // by position.
        if (!InitialData::ParseInsert(statement, row)
            || row.table.compare(QLatin1String("Translator"), Qt::CaseInsensitive) != 0
            || row.columns != QStringList{QStringLiteral("sEspanol"), QStringLiteral("sEnglish"), QStringLiteral("sPortugues")})
            throw Q4Error(errInvalidProcedureCall,
                          QStringLiteral("TranslationRows::All ") + file + QStringLiteral(": not a row of Translator: ")
                              + statement.left(200));
        rows.append(TranslationRow{row.values[0].toString(), row.values[1].toString(), row.values[2].toString()});
    }
    return rows;
}
