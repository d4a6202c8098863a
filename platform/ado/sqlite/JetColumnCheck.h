#pragma once

#include <QString>

struct sqlite3;

// SQLite stores any value in any column; the server refuses what does not
// fit the column's type. The embedded engine writes a CHECK with the
// function JET_FITS beside every column whose type the server checks, so it
// refuses the same values with the same errors: a text longer than its size
// ("field too small"), a number outside its type's range or not finite
// (numeric field overflow), a text where a number or a date belongs (data
// type mismatch). Null always fits.
class JetColumnCheck
{
public:
    // The clause for a column of the engine's declared type ("INTEGER",
    // "VARCHAR(50)", ...), empty for a type that takes every value.
    static QString clauseFor(const QString& column, const QString& declared);
    static int registerOn(sqlite3* db);
};
