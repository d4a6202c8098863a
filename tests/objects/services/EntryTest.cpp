// The object library's entry: the state it leaves for the rest of the
// library, the debug level of the ini file, and the language and number and
// date forms it takes from the user's locale.
#include "CEntry.h"

#include "ServicesFixture.h"

#include "IniFile.h"
#include "LibraryState.h"
#include "LocaleSettings.h"
#include "MTasks.h"
#include "Q4Error.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Googletest builds a new fixture object for each test, so the directory and the entry object
// start fresh, but the library's state is a process-wide singleton that outlives them. SetUp
// therefore resets it by hand, and the tests hand Setup an ini path from the helper and read the
// results back from that singleton and from LocaleSettings. Tests that depend on the locale set
// the default QLocale themselves before calling Setup.
class EntryTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // A fatal failure here leaves SetUp at once and googletest then skips the test body, so no
        // test writes to a directory that was never created.
        ASSERT_TRUE(m_dir.isValid());
        LibraryState::instance() = LibraryState();
    }

    // An ini file whose [Console] Debug holds the value (no key without one).
    QString iniWithDebug(const std::optional<QString>& debug)
    {
        // The path is the same on every call within a test, so a later call works on the file an
        // earlier one left.
        const QString path = m_dir.filePath(QStringLiteral("Orvela.ini"));
        IniFile ini(path);
        ini.setValue(QStringLiteral("Database"), QStringLiteral("Engine"), QStringLiteral("0"));
        // An empty optional means no key at all, while an optional holding an empty string writes
        // a key without text; the level table tests both. Removing the key matters because an
        // earlier call may have saved one in this same file.
        if (debug)
            ini.setValue(QStringLiteral("Console"), QStringLiteral("Debug"), *debug);
        else
            ini.removeKey(QStringLiteral("Console"), QStringLiteral("Debug"));
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a QString.
        EXPECT_TRUE(ini.save());
        return path;
    }

    QTemporaryDir m_dir;
    CEntry m_entry;
};

TEST_F(EntryTest, SetupLeavesTheProgramAndItsIniFileToTheLibrary)
{
    const QString ini = iniWithDebug(QStringLiteral("1"));
    m_entry.Setup(QCoreApplication::instance(), ini);

    const LibraryState& state = LibraryState::instance();
    EXPECT_TRUE(state.entrySetUp);
    EXPECT_EQ(state.iniPath, ini);
    EXPECT_EQ(state.application, QCoreApplication::instance());
    EXPECT_EQ(state.debugLevel, 1);

    // Without the program's application the library counts as not set up.
    m_entry.Setup(nullptr, ini);
    EXPECT_FALSE(LibraryState::instance().entrySetUp);
    EXPECT_EQ(LibraryState::instance().iniPath, ini);
}

// The text is cut down to its leading number first and rounded afterwards: "2 y mas palabras"
// gives 2, "letras" has no number and gives 0, and 1.6 gives 2. Exact halves go to the even
// neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
TEST_F(EntryTest, DebugLevelIsTheLeadingNumberOfTheKeyRounded)
{
    const struct
    {
        std::optional<QString> key;
        quint8 level;
    } cases[] = {
        {std::nullopt, 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("2"), 2},
        {QStringLiteral("2 y mas palabras"), 2},
        {QStringLiteral("  1"), 1},
        {QStringLiteral("letras"), 0},
        {QStringLiteral("1.6"), 2},
        {QStringLiteral("2.5"), 2},  // half to even, as a byte takes it
        {QStringLiteral("3.5"), 4},
        {QStringLiteral("255"), 255},
    };
    for (const auto& c : cases) {
        // No row expects 99, so the rows that expect 0 pass only if Setup really writes the level.
        LibraryState::instance().debugLevel = 99;
        m_entry.Setup(QCoreApplication::instance(), iniWithDebug(c.key));
        EXPECT_EQ(LibraryState::instance().debugLevel, c.level) << c.key.value_or(QStringLiteral("<no key>")).toStdString();
    }
}

TEST_F(EntryTest, ADebugLevelOutsideAByteFailsAfterKeepingTheProgramAndTheIniFile)
{
    // The range applies to the rounded value: 255.6 becomes 256, one past the largest byte,
    // whereas a plain 255 is accepted.
    for (const QString& key : {QStringLiteral("300"), QStringLiteral("-1"), QStringLiteral("255.6")}) {
        // An en_US locale would give "en" and month-first dates if Setup got as far as the locale.
        // Starting from "pt" and the default day-first pattern makes an early stop visible.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        LibraryState::instance() = LibraryState();
        LibraryState::instance().languageCode = QStringLiteral("pt");
        LocaleSettings::resetToDefaults();
        const QString ini = iniWithDebug(key);

        try {
            m_entry.Setup(QCoreApplication::instance(), ini);
            // This records the failure without leaving the test, so the state checks below still
            // run for the key.
            ADD_FAILURE() << "no error for " << key.toStdString();
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), 6) << key.toStdString();
        }
        const LibraryState& state = LibraryState::instance();
        EXPECT_TRUE(state.entrySetUp);
        EXPECT_EQ(state.iniPath, ini);
        EXPECT_EQ(state.languageCode, QStringLiteral("pt")) << "language left as it was";
        EXPECT_EQ(LocaleSettings::shortDatePattern(), QStringLiteral("dd/MM/yyyy")) << "locale left as it was";
    }
}

// In these rows the date order goes with the language, not the country: en_GB expects month first
// just as en_US does.
TEST_F(EntryTest, LanguageAndDateOrderFollowTheUserLocale)
{
    const struct
    {
        const char* locale;
        const char* language;
        const char* shortDate;
    } cases[] = {
        {"en_US", "en", "MM/dd/yyyy"},
        {"en_GB", "en", "MM/dd/yyyy"},
        {"es_ES", "es", "dd/MM/yyyy"},
        {"es_MX", "es", "dd/MM/yyyy"},
        {"pt_BR", "pt", "dd/MM/yyyy"},
        {"de_DE", "de", "dd/MM/yyyy"},
    };
    const QString ini = iniWithDebug(std::nullopt);
    for (const auto& c : cases) {
        // The default locale belongs to the whole process and Setup reads it when called, so it
        // has to be set before each call.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        m_entry.Setup(QCoreApplication::instance(), ini);
        EXPECT_EQ(LibraryState::instance().languageCode, QString::fromLatin1(c.language)) << c.locale;
        EXPECT_EQ(LocaleSettings::shortDatePattern(), QString::fromLatin1(c.shortDate)) << c.locale;
    }
}

// The rule lands in the suite's own settings: the desktop's locale (here the
// process's default QLocale) reads numbers as it did before.
TEST_F(EntryTest, DecimalCommaIsTheSuitesOwnSettingNotTheDesktops)
{
    const QString ini = iniWithDebug(std::nullopt);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // The separators start as the reverse of what Setup should leave, so both must change: '.' and
    // ',' become ',' and '.'.
    LocaleSettings::setDecimalSeparator(QLatin1Char('.'));
    LocaleSettings::setThousandsSeparator(QLatin1Char(','));

    m_entry.Setup(QCoreApplication::instance(), ini);
    EXPECT_EQ(LocaleSettings::decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(LocaleSettings::thousandsSeparator(), QLatin1Char('.'));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
    EXPECT_EQ(QLocale().groupSeparator(), QStringLiteral(","));

    // A decimal comma already: the thousands separator keeps what it was.
    LocaleSettings::setThousandsSeparator(QLatin1Char(' '));
    // A Setup that always wrote both separators would turn the space back into '.'; the exchange
    // happens only when the decimal separator is not yet a comma.
    m_entry.Setup(QCoreApplication::instance(), ini);
    EXPECT_EQ(LocaleSettings::decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(LocaleSettings::thousandsSeparator(), QLatin1Char(' '));
}

TEST_F(EntryTest, LocaleItemsWrittenAreTheSuitesOwn)
{
    LocaleInfoSet(LOCALE_SDECIMAL, QStringLiteral("."));
    LocaleInfoSet(LOCALE_STHOUSAND, QStringLiteral("'"));
    LocaleInfoSet(LOCALE_SSHORTDATE, QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SDECIMAL), QStringLiteral("."));
    EXPECT_EQ(LocaleInfoGet(LOCALE_STHOUSAND), QStringLiteral("'"));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SSHORTDATE), QStringLiteral("MM/dd/yyyy"));

    // What cannot be such a setting, and items the suite does not keep,
    // change nothing.
    LocaleInfoSet(LOCALE_SDECIMAL, QStringLiteral(",,"));
    LocaleInfoSet(LOCALE_SSHORTDATE, QString());
    LocaleInfoSet(LOCALE_SABBREVLANGNAME, QStringLiteral("PTB"));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SDECIMAL), QStringLiteral("."));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SSHORTDATE), QStringLiteral("MM/dd/yyyy"));
    // Only the rejection of the written value is checked, without fixing which name is returned
    // instead.
    EXPECT_NE(LocaleInfoGet(LOCALE_SABBREVLANGNAME), QStringLiteral("PTB"));
}

TEST_F(EntryTest, AccountsAreKeptAsGiven)
{
    m_entry.Settings_Ftp(QStringLiteral("sin separadores"));
    EXPECT_EQ(LibraryState::instance().ftpForErrors, QStringLiteral("sin separadores"));
    // With a colon and two @ signs, this account would show any splitting or rejoining that
    // altered the text.
    m_entry.Settings_Ftp(QStringLiteral("informes:cl@ve@ftp.example.org"));
    EXPECT_EQ(LibraryState::instance().ftpForErrors, QStringLiteral("informes:cl@ve@ftp.example.org"));

    m_entry.Settings_Email(QStringLiteral("smtp.clinica.test"), QStringLiteral("recepcion"), QStringLiteral("m41l-pw"));
    const LibraryState::MailDefaults& mail = LibraryState::instance().mailDefaults;
    EXPECT_EQ(mail.server, QStringLiteral("smtp.clinica.test"));
    EXPECT_EQ(mail.user, QStringLiteral("recepcion"));
    EXPECT_EQ(mail.password, QStringLiteral("m41l-pw"));
}

} // namespace

// The buttons the toolkit draws itself (Yes, No, Cancel of every message box)
// speak the session's language, and a later set-up in another language
// replaces the earlier translation instead of stacking on it.
TEST_F(EntryTest, SetupGivesTheToolkitsOwnTextsTheSessionsLanguage)
{
    const QString ini = iniWithDebug(std::nullopt);
    // The lookup runs at each call, so it sees the translation in force after the latest Setup.
    // QCoreApplication::translate returns the source text when no translator knows it, which is
    // how the English row can get "&Yes".
    const auto yes = []() { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    const struct
    {
        QLocale locale;
        const char* yes;
    } cases[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain), "&S\u00ed"},
        {QLocale(QLocale::Portuguese, QLocale::Portugal), "&Sim"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "&Yes"},
        {QLocale(QLocale::Spanish, QLocale::Spain), "&S\u00ed"},
    };
    // The order of the rows matters: a Portuguese translation left installed would still answer
    // "&Sim" in the English row, and the last row shows that Spanish can be loaded again after
    // being replaced.
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        m_entry.Setup(QCoreApplication::instance(), ini);
        EXPECT_EQ(yes(), QString::fromUtf8(c.yes)) << c.locale.name().toStdString();
    }
}
