#pragma once

#include <QString>

class CAdo;

// What the object library keeps once per process and every class of it
// shares: the current data object (the CAdo that was set up last), the
// language code of translations, and the entry object's settings.
struct LibraryState
{
    CAdo* currentDataObject = nullptr;
    QString languageCode;   // empty until set; Lang gives the locale's default then
    bool entrySetUp = false;
    QString iniPath;        // the suite's ini file, as the entry object received it

    static LibraryState& instance();
};
