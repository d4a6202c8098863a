#pragma once

#include <QString>

class QCoreApplication;

// How a program introduces itself to the object library, once at start-up:
// Setup with its application and the suite's ini file, then the error-report
// account and the branch's mail account. The values land in LibraryState,
// where every part of the library reads them.
//
// The screen of the original (the active form, its active control, the
// mouse pointer) is the widget application's own state in Qt, reached
// through the application object, so Setup takes no screen of its own.
class CEntry
{
public:
    // Keeps the ini path and the application (nullptr leaves the library
    // not set up, so the error report writes nothing), reads the debug
    // level (section Console, key Debug: its leading number, rounded; a
    // number outside 0-255 raises error 6 and leaves the language and the
    // number and date forms as they were), sets the library's language from
    // the user locale and applies its number and date forms to the suite's
    // own settings (LocaleSettings), never to the desktop's.
    void Setup(QCoreApplication* oApp, const QString& sPathIni);

    // The error-report upload account: a user, ":", a password, "@" and a
    // host, kept as given. Until a program hands one over, the report uses
    // the installation's account of the ini file (section Console, key
    // ErrorReportFtp; "0" is none).
    void Settings_Ftp(const QString& sFtpForErrors);

    // The server and account that every new mail object starts with.
    void Settings_Email(const QString& SmptServer, const QString& Username, const QString& Password);
};
