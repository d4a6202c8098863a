#pragma once

#include "Currency.h"
#include "LibraryState.h"
#include "LocaleSettings.h"

#include <QLocale>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <string>

// Every test starts from the suite's default number and date settings and
// leaves the library's state and the default locale as it found them.
class ServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedState = LibraryState::instance();
        m_savedLocale = QLocale();
        LocaleSettings::resetToDefaults();
        LibraryState::instance().languageCode = QStringLiteral("es");
    }

    void TearDown() override
    {
        LibraryState::instance() = m_savedState;
        QLocale::setDefault(m_savedLocale);
        LocaleSettings::resetToDefaults();
    }

    static void useLanguage(const char* code)
    {
        LibraryState::instance().languageCode = QString::fromLatin1(code);
        LocaleSettings::applyLanguage(QString::fromLatin1(code));
    }

private:
    LibraryState m_savedState;
    QLocale m_savedLocale;
};

// A value with its kind, so that a table can tell the text "0" from the
// number 0 and a currency amount from a double.
inline std::string shown(const QVariant& v)
{
    if (!v.isValid())
        return "<empty>";
    if (v.metaType() == QMetaType::fromType<Currency>())
        return "currency " + v.value<Currency>().toShortString(QLatin1Char('.')).toStdString();
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return "text '" + v.toString().toStdString() + "'";
    case QMetaType::Double:
        return "double " + QString::number(v.toDouble(), 'g', 17).toStdString();
    case QMetaType::Int:
        return "int " + std::to_string(v.toInt());
    default:
        return std::string(v.typeName()) + " " + v.toString().toStdString();
    }
}
