#pragma once

#include <QString>

struct sqlite3;

// SQLite stores any value in any column; the server refuses what does not
// fit the column's type. The embedded engine writes CHECK constraints beside
// every column whose type the server checks, so it refuses the same values
// with the same errors: a text longer than its size ("field too small"), a
// number outside its type's range or not finite, a date outside the years
// 100 to 9999 (numeric field overflow), a text where a number or a date
// belongs (data type mismatch). Null always fits.
//
// The checks use SQLite's own functions only, so that any SQLite tool can
// write the file within the same limits. Each is named after its column and
// the fault ("sCliente: too long"): the name is what SQLite reports, and
// what the engine turns back into the suite's error (errorFor).
//
// Files of older versions name the function JET_FITS in their checks; it
// stays registered so that they work until the upgrade rewrites them.
class JetColumnCheck
{
public:
    // The clause for a column (as written in the definition: bare, "quoted"
    // or [bracketed]) of the engine's declared type ("INTEGER",
    // "VARCHAR(50)", ...), empty for a type that takes every value.
    static QString clauseFor(const QString& column, const QString& declared);

    // The suite's error for the message of a failed CHECK, when it is one of
    // these checks: the number and description the server gives.
    struct Refusal
    {
        qint32 number = 0;
        const char* description = nullptr;
    };
    static bool errorFor(const QString& message, Refusal& refusal);

    // A definition with every JET_FITS check of an older file replaced by
    // the checks of clauseFor.
    static QString rewriteLegacyChecks(const QString& definition);
    static bool hasLegacyChecks(const QString& definition);
    // True when the definition holds checks of clauseFor.
    static bool hasChecks(const QString& definition);

    static int registerOn(sqlite3* db);
};
