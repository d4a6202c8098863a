#pragma once

#include <QChar>
#include <QString>

// The number and date forms that every text of the suite is written and read
// in: decimal sign, thousands separator and short date pattern. They belong
// to the suite, not to the desktop: the desktop's locale never decides how a
// stored amount or date reads, so two programs of the suite on one computer
// always agree. One set per process; the library entry applies the rule of
// the session language at start.
class LocaleSettings
{
public:
    static QChar decimalSeparator();
    static QChar thousandsSeparator();
    // A QDate/QDateTime pattern: "dd/MM/yyyy" or "MM/dd/yyyy".
    static QString shortDatePattern();
    // True when the short date pattern puts the month before the day.
    static bool monthFirst();

    static void setDecimalSeparator(QChar separator);
    static void setThousandsSeparator(QChar separator);
    static void setShortDatePattern(const QString& pattern);

    // The start-up rule of the library entry: short date month first for
    // English ("en"), day first for every other code; a decimal sign other
    // than "," becomes "," with "." as thousands separator, while a decimal
    // sign that already is "," leaves the thousands separator as it was.
    static void applyLanguage(const QString& languageCode);

    // Back to "," "." and "dd/MM/yyyy".
    static void resetToDefaults();
};
