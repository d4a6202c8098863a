#include "LocaleSettings.h"

namespace {

struct Settings
{
    QChar decimal = QLatin1Char(',');
    QChar thousands = QLatin1Char('.');
    QString shortDate = QStringLiteral("dd/MM/yyyy");
};

Settings& settings()
{
    static Settings s;
    return s;
}

} // namespace

QChar LocaleSettings::decimalSeparator()
{
    return settings().decimal;
}

QChar LocaleSettings::thousandsSeparator()
{
    return settings().thousands;
}

QString LocaleSettings::shortDatePattern()
{
    return settings().shortDate;
}

bool LocaleSettings::monthFirst()
{
    const QString& p = settings().shortDate;
    const qsizetype m = p.indexOf(QLatin1Char('M'));
    const qsizetype d = p.indexOf(QLatin1Char('d'));
    return m >= 0 && (d < 0 || m < d);
}

void LocaleSettings::setDecimalSeparator(QChar separator)
{
    settings().decimal = separator;
}

void LocaleSettings::setThousandsSeparator(QChar separator)
{
    settings().thousands = separator;
}

void LocaleSettings::setShortDatePattern(const QString& pattern)
{
    settings().shortDate = pattern;
}

void LocaleSettings::applyLanguage(const QString& languageCode)
{
    Settings& s = settings();
    s.shortDate = languageCode == QLatin1String("en") ? QStringLiteral("MM/dd/yyyy")
                                                      : QStringLiteral("dd/MM/yyyy");
    if (s.decimal != QLatin1Char(',')) {
        s.decimal = QLatin1Char(',');
        s.thousands = QLatin1Char('.');
    }
}

void LocaleSettings::resetToDefaults()
{
    settings() = Settings();
}
