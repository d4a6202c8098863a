#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVariant>

// Jet's Format(value, format) for the forms that statements use: the named
// formats ("Standard", "Fixed", "Percent", "Short Date", "Yes/No", ...),
// number formats with 0 # . , % E+ and up to four sections, date formats
// (d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss AM/PM), and text formats
// with @ & < >. Separators and names come from the locale, as in Jet.
class JetFormat
{
public:
    explicit JetFormat(const QLocale& locale = QLocale());

    // `value` holds a number (qint64 or double), a text, a QDateTime or
    // vbNull(); the result is a text, or Null for a Null that the format
    // gives no text for.
    QVariant format(const QVariant& value, QStringView format) const;

private:
    QString formatNumber(double value, QStringView format, bool isNull, bool& produced) const;
    QString formatSection(double value, QStringView section, bool withSign) const;
    QString formatDate(const QDateTime& value, QStringView format) const;
    QString formatText(const QString& value, QStringView format) const;
    QString namedNumber(double value, QStringView name, bool& known) const;
    QString namedDate(const QDateTime& value, QStringView name, bool& known) const;
    QString generalDate(const QDateTime& value) const;

    QLocale m_locale;
};
