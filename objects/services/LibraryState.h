#pragma once

#include <QCoreApplication>
#include <QPointer>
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

    // The program that set the entry object up; the error report writes its
    // name and version.
    QPointer<QCoreApplication> application;
    // Section Console, key Debug: 0 reports into the file only, any other
    // value offers to send each report, 2 also writes trace lines.
    quint8 debugLevel = 0;
    // The error-report upload account: a user, ":", a password, "@" and a
    // host (optionally with ":" and a port).
    QString ftpForErrors;
    // What every new mail object starts with.
    struct MailDefaults
    {
        QString server;
        QString user;
        QString password;
    };
    MailDefaults mailDefaults;
    // The printer that the library's own print jobs go to, as
    // Print_SetPrinterDefault chose it; empty for the system's default. The
    // desktop's default printer is never changed.
    QString printerName;

    static LibraryState& instance();
};
