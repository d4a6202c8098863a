#pragma once

#include <QStringList>

struct sqlite3;

// Files made before the embedded engine wrote its column checks
// (JetColumnCheck) have tables that take any value, and files of the next
// versions have checks that call the suite's function JET_FITS, which plain
// SQLite tools lack. Each such table is made again from its own definition
// with the checks of this version, its rows copied and counted, its indexes,
// triggers and counter kept, in one transaction per table. A table whose
// rows the checks refuse stays as it was.
class SqliteCheckUpgrade
{
public:
    struct Outcome
    {
        QStringList rebuilt;
        QStringList refused;  // "table: reason"
    };
    static Outcome run(sqlite3* db);
};
