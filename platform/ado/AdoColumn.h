#pragma once

#include "AdoEnums.h"

#include <QString>
#include <QVariant>
#include <QVector>

// What an engine tells about one column of a result.
struct AdoColumn
{
    QString name;
    DataTypeEnum type = adVarWChar;
    qint32 definedSize = 0;
    quint8 precision = 0;
    quint8 numericScale = 0;
    qint32 attributes = adFldIsNullable | adFldMayBeNull;
    QString baseTable;   // table the column comes from, when the engine knows it
    QString baseColumn;  // its name in that table
    bool autoIncrement = false;
};

using AdoRow = QVector<QVariant>;

// A whole result as an engine delivers it: the client-side cursor holds all rows.
struct AdoResult
{
    QVector<AdoColumn> columns;
    QVector<AdoRow> rows;
    qint64 recordsAffected = -1;  // -1 for a statement that returns rows
    bool returnsRows = false;
};
