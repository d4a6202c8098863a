#pragma once

#include <QString>

class Ado;

// The initial data set that fills a new database (Spanish, or English for
// every other language code).
class InitialData
{
public:
    // Whether this version carries the data set.
    static bool Available();
    // Empties every table and loads the data set of the language; raises
    // when the data set is not available.
    static void Fill(Ado& ado, const QString& languageCode);
};
