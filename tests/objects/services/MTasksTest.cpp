#include "ServicesFixture.h"

#include "MTasks.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

namespace {

QVariant text(const char* s)
{
    return QString::fromUtf8(s);
}

// ------------------------------------------------------------------ Fmt_Nu

struct NuCase
{
    QVariant value;
    float decimals;
    bool sql;
    const char* expected;
};

class FmtNuTest : public ServicesTest {};

const std::vector<NuCase>& nuCases()
{
    static const std::vector<NuCase> cases = {
        // empty values are a currency 0; unreadable ones the integer 0
        {text(""), 0, false, "currency 0"},
        {QVariant(), 0, false, "currency 0"},
        {vbNull(), 0, false, "currency 0"},
        {text("abc"), 0, false, "int 0"},
        {text("abc"), 2, false, "text '0,00'"},
        {text("abc"), 0, true, "text '0'"},
        {text(""), 2, false, "text '0,00'"},
        // a point typed by the user is the decimal comma
        {text("12.5"), 0, false, "currency 12.5"},
        {text("12,5"), 0, false, "currency 12.5"},
        {text("1.234"), 0, false, "currency 1.234"},
        {text("1.234,56"), 0, false, "int 0"},
        {text("1.234,56"), 2, true, "int 0"},
        {text(" 7 "), 0, false, "currency 7"},
        {text("-3"), 0, false, "currency -3"},
        {text("1e3"), 0, false, "currency 1000"},
        // the range of a currency amount
        {1e16, 0, false, "currency 922337203685477"},
        {-1e16, 0, false, "int 0"},
        {text("99999999999999999999"), 0, false, "currency 922337203685477"},
        {text("922337203685478"), 0, false, "currency 922337203685477"},
        {text("922337203685477"), 0, false, "currency 922337203685477"},
        {text("-922337203685477"), 0, false, "currency -922337203685477"},
        // screen and SQL texts
        {12.5, 2, true, "text '12.50'"},
        {12.5, 0, true, "text '12.5'"},
        {12.5, 2, false, "text '12,50'"},
        {7, 3, false, "text '7,000'"},
        {7, 6, false, "text '7,000000'"},
        {0, 0, true, "text '0'"},
        {2.345, 2, false, "text '2,35'"},
        {-2.345, 2, false, "text '-2,35'"},
        {text("0,5"), 0.4f, false, "text '1'"},
        {text("12,5"), -1, false, "currency 12.5"},
        // four decimals, ties to the even digit, no binary noise
        {text("0,00005"), 0, false, "currency 0"},
        {text("0,00015"), 0, false, "currency 0.0002"},
        {text("0,000051"), 0, false, "currency 0.0001"},
        {text("-0,00025"), 0, false, "currency -0.0002"},
        {0.1 + 0.2, 0, false, "currency 0.3"},
        {QVariant::fromValue(Currency::fromRaw(123456)), 0, false, "currency 12.3456"},
        {QVariant::fromValue(Currency::fromRaw(123456)), 2, false, "text '12,35'"},
        {true, 0, false, "currency -1"},
        {qint64(42), 0, true, "text '42'"},
        // whole numbers as their texts would give them
        {qint32(-5), 0, false, "currency -5"},
        {qint64(922337203685478), 0, false, "currency 922337203685477"},
        {qint64(-922337203685477), 0, false, "currency -922337203685477"},
        {qint64(-922337203685478), 0, false, "int 0"},
        {quint64(18446744073709551615ULL), 0, false, "currency 922337203685477"},
        {qint64(7), 2, false, "text '7,00'"},
    };
    return cases;
}

TEST_F(FmtNuTest, ReadsFormatsAndCapsAsTheSuiteExpects)
{
    for (const NuCase& c : nuCases()) {
        SCOPED_TRACE(shown(c.value) + " decimals " + std::to_string(c.decimals) + (c.sql ? " sql" : ""));
        EXPECT_EQ(shown(Fmt_Nu(c.value, c.decimals, c.sql)), c.expected);
    }
}

// The lists write the text of a number straight away: it is the number's
// text for every value, whole numbers of every kind among them.
TEST_F(FmtNuTest, TheTextFormIsTheTextOfTheNumber)
{
    std::vector<QVariant> values;
    for (const NuCase& c : nuCases())
        values.push_back(c.value);
    const QVariant wholes[] = {qint16(-32768), quint16(65535), qint32(0), qint32(-2147483647 - 1), quint32(4294967295U),
                               QVariant::fromValue(long(-7)), QVariant::fromValue(ulong(7)), qint64(0), qint64(-1),
                               qint64(922337203685477), qint64(-922337203685477 - 1), qint64(9223372036854775807LL),
                               quint64(0), QVariant::fromValue(char('7')), QVariant::fromValue(uchar(7)), false};
    values.insert(values.end(), std::begin(wholes), std::end(wholes));
    for (const QVariant& value : values) {
        for (float decimals : {0.0f, -1.0f, 0.4f, 0.5f, 2.0f, 3.0f, 4.0f, 6.0f}) {
            SCOPED_TRACE(shown(value) + " decimals " + std::to_string(decimals));
            EXPECT_EQ(Fmt_NuText(value, decimals), vbText(Fmt_Nu(value, decimals)));
        }
    }
    EXPECT_EQ(Fmt_NuText(qint32(-2147483647 - 1), 2), QStringLiteral("-2147483648,00"));
    EXPECT_EQ(Fmt_NuText(qint64(-922337203685477 - 1), 0), QStringLiteral("0"));
    EXPECT_EQ(Fmt_NuText(quint32(4294967295U), 0), QStringLiteral("4294967295"));
}

TEST_F(FmtNuTest, WritesTheSuitesDecimalSignNotTheDesktops)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(shown(Fmt_Nu(text("1234.5"), 2, false)), "text '1234,50'");
    EXPECT_EQ(shown(Fmt_Nu(text("1234.5"), 2, true)), "text '1234.50'");
}

// ------------------------------------------------------------ Fmt_DateTime

struct DateCase
{
    const char* language;
    eFmtDate operation;
    QVariant value;
    const char* expected;
};

class FmtDateTimeTest : public ServicesTest {};

const std::vector<DateCase>& dateCases()
{
    static const std::vector<DateCase> cases = {
        // times
        {"es", efd_Time_NumToStr, 930, "text '09:30'"},
        {"es", efd_Time_NumToStr, 5, "text '00:05'"},
        {"es", efd_Time_NumToStr, 1230, "text '12:30'"},
        {"es", efd_Time_NumToStr, 12345, "text '12:45'"},
        {"es", efd_Time_NumToStr, 0, "text ''"},
        {"es", efd_Time_NumToStr, text("930"), "text '09:30'"},
        {"es", efd_Time_NumToStr, text(""), "text ''"},
        {"es", efd_Time_StrToNum, text("09:30"), "double 930"},
        {"es", efd_Time_StrToNum, text("23:59"), "double 2359"},
        {"es", efd_Time_StrToNum, text("12.30"), "double 1230"},
        {"es", efd_Time_StrToNum, text("9:30"), "int 0"},
        {"es", efd_Time_StrToNum, text(""), "int 0"},
        // stored date to text
        {"es", efd_Date_NumToStr, 20030512, "text '12/05/2003'"},
        {"en", efd_Date_NumToStr, 20030512, "text '05/12/2003'"},
        {"es", efd_Date_NumToStr, text("20030512"), "text '12/05/2003'"},
        {"es", efd_Date_NumToStr, 20.030512e6, "text '12/05/2003'"},
        {"es", efd_Date_NumToStr, 200305, "text '05/2003'"},
        {"en", efd_Date_NumToStr, 200305, "text '05/2003'"},
        {"es", efd_Date_NumToStr, 20040229, "text '29/02/2004'"},
        {"es", efd_Date_NumToStr, 20031305, "text ''"},
        {"en", efd_Date_NumToStr, 20031305, "text ''"},
        {"es", efd_Date_NumToStr, 20030229, "text ''"},
        {"es", efd_Date_NumToStr, 20030500, "text ''"},
        {"en", efd_Date_NumToStr, 20030012, "text ''"},
        {"es", efd_Date_NumToStr, text("00991231"), "text ''"},
        {"es", efd_Date_NumToStr, text("01000101"), "text '01/01/0100'"},
        {"es", efd_Date_NumToStr, 200313, "text ''"},
        {"es", efd_Date_NumToStr, 0, "text ''"},
        {"es", efd_Date_NumToStr, vbNull(), "text ''"},
        // text to stored date
        {"es", efd_Date_StrToNum, text("12/05/2003"), "double 20030512"},
        {"es", efd_Date_StrToNum, text("12/05/03"), "double 20030512"},
        {"es", efd_Date_StrToNum, text("12/05/51"), "double 19510512"},
        {"es", efd_Date_StrToNum, text("12/05/50"), "double 20500512"},
        {"es", efd_Date_StrToNum, text("29/02/52"), "double 19520229"},
        {"es", efd_Date_StrToNum, text("29/02/53"), "double 0"},
        {"es", efd_Date_StrToNum, text("05/03"), "double 200305"},
        {"es", efd_Date_StrToNum, text("05/2003"), "double 200305"},
        {"es", efd_Date_StrToNum, text("13/03"), "double 0"},
        {"es", efd_Date_StrToNum, text("31/02/2003"), "double 0"},
        {"es", efd_Date_StrToNum, text(""), "double 0"},
        {"es", efd_Date_StrToNum, text("1/1/2003"), "double 20030101"},
        {"es", efd_Date_StrToNum, text("05/13/2003"), "double 0"},
        {"es", efd_Date_StrToNum, text("ab/cd/efgh"), "double 0"},
        {"es", efd_Date_StrToNum, text("12/05/2003 10:00"), "double 0"},
        {"en", efd_Date_StrToNum, text("05/12/2003"), "double 20030512"},
        {"en", efd_Date_StrToNum, text("12/31/03"), "double 20031231"},
        {"en", efd_Date_StrToNum, text("05/03"), "double 200305"},
        // month 13 in English is no date: neither 20031305 nor a swapped day
        {"en", efd_Date_StrToNum, text("13/05/2003"), "double 0"},
        // long and short years
        {"es", efd_Date_Str10ToStr8, text("12/05/2003"), "text '12/05/03'"},
        {"en", efd_Date_Str10ToStr8, text("05/12/2003"), "text '05/12/03'"},
        {"es", efd_Date_Str10ToStr8, text("31/02/2003"), "text ''"},
        {"es", efd_Date_Str8ToStr10, text("12/05/03"), "text '12/05/2003'"},
        {"es", efd_Date_Str8ToStr10, text("12/05/51"), "text '12/05/1951'"},
        {"es", efd_Date_Str8ToStr10, text("12/05/2003"), "text '12/05/2003'"},
        {"es", efd_Date_Str8ToStr10, text("31/02/03"), "text ''"},
        // parts of a stored date are texts
        {"es", efd_Date_Num_GetDay, 20030512, "text '12'"},
        {"es", efd_Date_Num_GetMonth, 20030512, "text '05'"},
        {"es", efd_Date_Num_GetYear, 20030512, "text '2003'"},
        {"es", efd_Date_Num_GetDay, text("20030512"), "text '12'"},
        {"es", efd_Date_Num_GetDay, 18991231, "int 0"},
        {"es", efd_Date_Num_GetYear, vbNull(), "int 0"},
        // no such conversion
        {"es", eFmtDate(9), 20030512, "<empty>"},
    };
    return cases;
}

TEST_F(FmtDateTimeTest, ConvertsStoredFormsAndTextsInBothLanguages)
{
    for (const DateCase& c : dateCases()) {
        useLanguage(c.language);
        SCOPED_TRACE(std::string(c.language) + " operation " + std::to_string(int(c.operation)) + " of "
                     + shown(c.value));
        EXPECT_EQ(shown(Fmt_DateTime(c.operation, c.value)), c.expected);
    }
}

// The lists write a stored day's text straight away: it is the text of the
// conversion for every value, numbers of every kind and width among them.
TEST_F(FmtDateTimeTest, TheTextOfAStoredDayIsTheConversionsText)
{
    std::vector<QVariant> values;
    for (const DateCase& c : dateCases())
        values.push_back(c.value);
    const QVariant more[] = {qint64(20240229), qint64(20230229), qint64(10000101), qint64(99991231), qint64(99999999),
                             qint64(10000000), qint64(9999999), qint64(100000000), qint64(-1000000), qint64(-9999999),
                             qint32(-20030512), qint16(2003), quint32(20030512U), QVariant::fromValue(long(20030512)),
                             QVariant::fromValue(ulong(20030512)), quint64(20030512), text("2003051"), text("200305120"),
                             text("-2003051"), text(" 2003051"), text(""), QVariant(), 20030512.5, true};
    values.insert(values.end(), std::begin(more), std::end(more));
    for (const char* language : {"es", "en"}) {
        useLanguage(language);
        for (const QVariant& value : values) {
            SCOPED_TRACE(std::string(language) + " " + shown(value));
            EXPECT_EQ(Fmt_DateNumText(value, QString::fromLatin1(language)),
                      vbText(Fmt_DateTime(efd_Date_NumToStr, value, QString::fromLatin1(language))));
        }
    }
    EXPECT_EQ(Fmt_DateNumText(qint64(10000101), QStringLiteral("es")), QStringLiteral("01/01/1000"));
    EXPECT_EQ(Fmt_DateNumText(qint64(99991231), QStringLiteral("en")), QStringLiteral("12/31/9999"));
    EXPECT_EQ(Fmt_DateNumText(qint64(20230229), QStringLiteral("es")), QString());
}

// A failing conversion tells the user (in the log under the test platform)
// and hands back what it had built.
TEST_F(FmtDateTimeTest, FailureReturnsTheValueBuiltSoFar)
{
    EXPECT_EQ(shown(Fmt_DateTime(efd_Time_NumToStr, vbNull())), "<empty>");
    EXPECT_EQ(shown(Fmt_DateTime(efd_Date_Num_GetDay, text("abc"))), "<empty>");
    EXPECT_EQ(shown(Fmt_DateTime(efd_Date_NumToStr, text("2003ab12"))), "text '12/ab/2003'");
}

// Without a language of its own the library takes the user locale's.
TEST_F(FmtDateTimeTest, DefaultLanguageComesFromTheUserLocale)
{
    LibraryState::instance().languageCode.clear();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(LanguageCodeInUse(), QStringLiteral("en"));
    EXPECT_EQ(shown(Fmt_DateTime(efd_Date_NumToStr, 20030512)), "text '05/12/2003'");

    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(LanguageCodeInUse(), QStringLiteral("es"));
    EXPECT_EQ(shown(Fmt_DateTime(efd_Date_NumToStr, 20030512)), "text '12/05/2003'");
}

// ------------------------------------------------------------- error chain

Q4Error caught(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Q4Error& e) {
        return e;
    }
    ADD_FAILURE() << "nothing was raised";
    return Q4Error(0, QString());
}

TEST(RaiseWithContextTest, EachProcedureAddsItsEntryInFrontOfTheChain)
{
    const Q4Error provider(errUnspecified, QStringLiteral("Could not find file 'x'."), QStringLiteral("Provider"));

    const Q4Error first = caught([&] { RaiseWithContext(QStringLiteral("CAdo::Connection"), provider.Description(), provider); });
    EXPECT_TRUE(first.isTraced());
    EXPECT_EQ(first.Number(), errUnspecified);
    EXPECT_EQ(first.Source(), QStringLiteral("Provider"));
    EXPECT_EQ(first.Description(), QStringLiteral("CAdo::Connection Could not find file 'x'. -> "));

    const Q4Error second = caught([&] { RaiseWithContext(QStringLiteral("CAdo::Setup"), QString(), first); });
    EXPECT_EQ(second.Number(), errUnspecified);
    EXPECT_EQ(second.Source(), QStringLiteral("Provider"));
    EXPECT_EQ(second.Description(), QStringLiteral("CAdo::Setup  -> CAdo::Connection Could not find file 'x'. -> "));
}

// The reason of an error that arose below keeps its place at the end of the
// chain, once, whether the first handler's detail names it or not.
TEST(RaiseWithContextTest, AFreshErrorStartsAChainThatEndsWithItsOwnReason)
{
    const Q4Error fresh(errNoTable, QStringLiteral("no such table: Foo"));
    const Q4Error raised = caught([&] { RaiseWithContext(QStringLiteral("CAdo::GetRows"), QStringLiteral("SQL=SELECT 1"), fresh); });
    EXPECT_EQ(raised.Description(), QStringLiteral("CAdo::GetRows SQL=SELECT 1 -> no such table: Foo"));
    const Q4Error outer = caught([&] { RaiseWithContext(QStringLiteral("Cliente::Load"), QString(), raised); });
    EXPECT_EQ(outer.Description(), QStringLiteral("Cliente::Load  -> CAdo::GetRows SQL=SELECT 1 -> no such table: Foo"));

    const Q4Error named = caught([&] {
        RaiseWithContext(QStringLiteral("CAdo::GetRs"), fresh.Description() + QStringLiteral("  SQL=SELECT 1"), fresh);
    });
    EXPECT_EQ(named.Description(), QStringLiteral("CAdo::GetRs no such table: Foo  SQL=SELECT 1 -> "));
}

// ------------------------------------------------------------ error report

class ErrorReportTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        LibraryState::instance().iniPath = m_dir.filePath(QStringLiteral("Orvela.ini"));
        LibraryState::instance().entrySetUp = true;
    }

    QString reportPath() const { return m_dir.filePath(QStringLiteral("ErrorReport.txt")); }

    QString reportText() const
    {
        QFile f(reportPath());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    QTemporaryDir m_dir;
};

TEST_F(ErrorReportTest, AppendsABlockBesideTheIniFile)
{
    ErrorReportBuild(QStringLiteral("Cliente::Save"), QStringLiteral("nIdCliente=12"), QString(),
                     Q4Error(errObjectNotSet, QStringLiteral("Object variable not set")));
    const QString report = reportText();
    EXPECT_TRUE(report.contains(QStringLiteral("Máquina: ") + ComputerNameRead() + QStringLiteral("\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Proced: Cliente::Save\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Error: 91 Object variable not set\r\nnIdCliente=12\r\n")));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(report.contains(QStringLiteral("Fecha: ") + stamp + QLatin1Char(' '))) << report.toStdString();
    EXPECT_TRUE(report.startsWith(QStringLiteral("[EXE: ")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("\r\n\r\n")));

    ErrorReportBuild(QStringLiteral("Mascota::Load"), QString(), QString(), Q4Error(errFileNotFound, QStringLiteral("File not found")));
    const QString both = reportText();
    EXPECT_TRUE(both.startsWith(report)) << "the file only grows";
    EXPECT_EQ(both.count(QStringLiteral("[EXE: ")), 2);
    EXPECT_TRUE(both.contains(QStringLiteral("Proced: Mascota::Load\r\n")));
}

TEST_F(ErrorReportTest, NeverWritesAPassword)
{
    ErrorReportBuild(QStringLiteral("CAdo::Setup"),
                     QStringLiteral("Provider=SQLOLEDB;User ID=sa;Password=s3cr3t;Data Source=srv"),
                     QStringLiteral("Clinica"),
                     Q4Error::traced(errSyntax, QStringLiteral("CAdo::Connection host=srv;PWD=hunter2 -> "),
                                     QStringLiteral("uid=sa;pwd=other")));
    const QString report = reportText();
    ASSERT_FALSE(report.isEmpty());
    EXPECT_FALSE(report.contains(QStringLiteral("s3cr3t")));
    EXPECT_FALSE(report.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(report.contains(QStringLiteral("other")));
    EXPECT_TRUE(report.contains(QStringLiteral("User ID=sa;Password=****;Data Source=srv")));
    EXPECT_TRUE(report.contains(QStringLiteral("host=srv;PWD=****\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Origen: uid=sa;pwd=****")));
}

TEST_F(ErrorReportTest, WritesNothingBeforeTheEntryIsSetUp)
{
    LibraryState::instance().entrySetUp = false;
    ErrorReportBuild(QStringLiteral("Cliente::Save"), QString(), QString(), Q4Error(errObjectNotSet, QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(reportPath()));
}

TEST_F(ErrorReportTest, IgnoresACancelledAutomationCall)
{
    ErrorReportBuild(QStringLiteral("Cliente::Save"), QString(), QString(), Q4Error(-2147352560, QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(reportPath()));
}

// ------------------------------------------------------------------ locale

class LocaleInfoTest : public ServicesTest {};

TEST_F(LocaleInfoTest, AbbreviatedLanguageNameOfTheUserLocale)
{
    const struct
    {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"es_ES", "ESP"}, {"es_MX", "ESM"}, {"en_US", "ENU"}, {"en_GB", "ENG"}, {"pt_BR", "PTB"},
        {"pt_PT", "PTG"}, {"fr_FR", "FRA"}, {"fr_CA", "FRC"}, {"de_DE", "DEU"}, {"de_AT", "DEA"},
        {"it_IT", "ITA"}, {"ca_ES", "CAT"}, {"eu_ES", "EUQ"}, {"gl_ES", "GLC"}, {"nl_NL", "NLN"},
        {"es", "ESP"},    {"pt", "PTB"},    {"C", "ENU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(LocaleInfoGet(LOCALE_SABBREVLANGNAME), QString::fromLatin1(c.expected));
    }
}

TEST_F(LocaleInfoTest, NumberAndDateItemsAreTheSuitesOwn)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SDECIMAL), QStringLiteral(","));
    EXPECT_EQ(LocaleInfoGet(LOCALE_STHOUSAND), QStringLiteral("."));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SSHORTDATE), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SDATE), QStringLiteral("/"));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SISO639LANGNAME), QStringLiteral("en"));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SISO3166CTRYNAME), QStringLiteral("US"));
    LocaleSettings::applyLanguage(QStringLiteral("en"));
    EXPECT_EQ(LocaleInfoGet(LOCALE_SSHORTDATE), QStringLiteral("MM/dd/yyyy"));
    EXPECT_TRUE(LocaleInfoGet(0x7777).isEmpty());
}

TEST_F(LocaleInfoTest, LanguageRuleOfTheLibraryEntry)
{
    LocaleSettings::applyLanguage(QStringLiteral("en"));
    EXPECT_EQ(LocaleSettings::shortDatePattern(), QStringLiteral("MM/dd/yyyy"));
    EXPECT_TRUE(LocaleSettings::monthFirst());
    for (const char* other : {"es", "pt", "fr", ""}) {
        LocaleSettings::applyLanguage(QString::fromLatin1(other));
        EXPECT_EQ(LocaleSettings::shortDatePattern(), QStringLiteral("dd/MM/yyyy")) << other;
        EXPECT_FALSE(LocaleSettings::monthFirst());
    }

    // A point as decimal sign becomes the comma, with the point for thousands.
    LocaleSettings::setDecimalSeparator(QLatin1Char('.'));
    LocaleSettings::setThousandsSeparator(QLatin1Char(','));
    LocaleSettings::applyLanguage(QStringLiteral("es"));
    EXPECT_EQ(LocaleSettings::decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(LocaleSettings::thousandsSeparator(), QLatin1Char('.'));

    // A comma already: the thousands separator keeps what it was.
    LocaleSettings::setThousandsSeparator(QLatin1Char(' '));
    LocaleSettings::applyLanguage(QStringLiteral("es"));
    EXPECT_EQ(LocaleSettings::thousandsSeparator(), QLatin1Char(' '));
}

TEST(ComputerNameTest, IsTheHostNameWithinTheLimit)
{
    const QString name = ComputerNameRead();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 255);
    EXPECT_FALSE(name.contains(QChar(0)));
    EXPECT_EQ(name, QSysInfo::machineHostName().left(255));
}

// ------------------------------------------------------------------- files

TEST(FileExistsCheckTest, FindsWhatADirectorySearchWithThoseAttributesFinds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("export.xml"));
    const QString hidden = dir.filePath(QStringLiteral(".oculto"));
    const QString folder = dir.filePath(QStringLiteral("Reports"));
    for (const QString& p : {file, hidden}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkdir(folder));

    EXPECT_TRUE(FileExistsCheck(file, 0, true));
    EXPECT_TRUE(FileExistsCheck(file, 32, true));
    EXPECT_FALSE(FileExistsCheck(dir.filePath(QStringLiteral("missing.xml")), 32, true));
    EXPECT_FALSE(FileExistsCheck(QString(), 32, true));
    EXPECT_FALSE(FileExistsCheck(folder, 0, true));
    EXPECT_TRUE(FileExistsCheck(folder, 16, true));
    EXPECT_FALSE(FileExistsCheck(hidden, 0, true));
    EXPECT_TRUE(FileExistsCheck(hidden, 2, true));
    EXPECT_TRUE(FileExistsCheck(dir.filePath(QStringLiteral("*.xml")), 0, true));
    EXPECT_FALSE(FileExistsCheck(dir.filePath(QStringLiteral("*.txt")), 0, true));
    EXPECT_FALSE(FileExistsCheck(dir.filePath(QStringLiteral("Rep*")), 0, true));
    EXPECT_TRUE(FileExistsCheck(dir.filePath(QStringLiteral("Rep*")), 16, true));
}

TEST(TranslateTextTest, GivesTheSpanishTextUntilADataObjectTranslates)
{
    EXPECT_EQ(translateText(QStringLiteral("Aviso")), QStringLiteral("Aviso"));
}

// -------------------------------------------------------------------- wait

TEST(WaitSecondsTest, KeepsTheEventLoopTurning)
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    int ticks = 0;
    QTimer repeating;
    QObject::connect(&repeating, &QTimer::timeout, [&ticks] { ++ticks; });
    repeating.start(10);

    QElapsedTimer clock;
    clock.start();
    WaitSeconds(0.1);
    const qint64 waited = clock.elapsed();
    repeating.stop();

    EXPECT_TRUE(fired);
    EXPECT_GE(ticks, 2);
    EXPECT_GE(waited, 100) << "returns only once the time has passed";
}

TEST(WaitSecondsTest, NoTimeStillProcessesPendingEvents)
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    WaitSeconds(0);
    EXPECT_TRUE(fired);
}

} // namespace
