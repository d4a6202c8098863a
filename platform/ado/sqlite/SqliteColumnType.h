#pragma once

#include "AdoEnums.h"

#include <QStringView>

// The ADO type, size and precision that a column declared with a given type
// name reports. The table definitions of the suite declare the names that the
// dialect writes for the Access types; a file made elsewhere may declare
// anything, and then SQLite's own affinity rules give the best guess.
struct SqliteColumnType
{
    // adEmpty: nothing declared (an expression, or a column without a type);
    // the stored values decide.
    DataTypeEnum type = adEmpty;
    qint32 definedSize = 0;
    quint8 precision = 0;
    quint8 numericScale = 0;

    static SqliteColumnType fromDeclared(QStringView declaredType);
    // The type a value of one of SQLite's storage classes reports when no
    // declaration says more.
    static SqliteColumnType fromStorageClass(int sqliteType);
    static SqliteColumnType of(DataTypeEnum type);

    bool isLong() const { return type == adLongVarWChar || type == adLongVarBinary; }
    bool isFixedSize() const;
};
