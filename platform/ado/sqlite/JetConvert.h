#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// The conversions of the Jet engine between texts, numbers and dates, as the
// SQL functions and the value reading of the embedded engine need them.
// Dates are stored as ISO text "yyyy-MM-dd HH:mm:ss"; a date given as a
// number is Jet's serial date (days since 30 December 1899, the time as the
// fraction of a day).
class JetConvert
{
public:
    // "2024-01-15 10:30:00", "2024-01-15", "2024-01-15T10:30:00.000";
    // an invalid QDateTime for anything else.
    static QDateTime parseIsoDateTime(const char* utf8, qsizetype length);
    static QDateTime parseIsoDateTime(QStringView text);
    // The same test without building the date (a column check runs it on
    // every write).
    static bool isIsoDateTime(const char* utf8, qsizetype length);
    static QString isoText(const QDateTime& dateTime);

    static QDateTime fromSerial(double serial, bool* ok = nullptr);
    static double toSerial(const QDateTime& dateTime);

    // A number as Jet writes it in a text: integers in full, others with up
    // to 15 significant digits and no trailing zeros ("0.1", "1E+20").
    static QString numberText(double value);

    // Rounds half to even, as CInt, CLng and Round do.
    static double roundHalfEven(double value);

    // A text read as a number the way CDbl reads it: blanks around it,
    // a sign, "." (or "," when there is no ".") as the decimal mark, an
    // exponent, &H and &O prefixes.
    static bool parseNumber(QStringView text, double& value);

    // Jet's Val: the number at the start of a text, blanks anywhere ignored,
    // 0 when there is none.
    static double val(QStringView text);

private:
    static bool parseIsoParts(const char* utf8, qsizetype length, QDate& date, QTime& time);
};
