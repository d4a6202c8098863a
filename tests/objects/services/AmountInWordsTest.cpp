/*
 * Checks how money amounts are put into words in Spanish, Portuguese and English, mostly through
 * CUniversal::Fmt_AmountToText. The bulk is one table of language, amount, currency word and
 * expected text. For each row the fixture first sets the language and then asks for the words,
 * because the call itself takes no language. The other tests cover what a table can't: that the
 * words for a figure match the words for its two-decimal print, what happens to the caller's
 * currency string, and which inputs raise a Q4Error instead of giving a text.
 */
#include "ServicesFixture.h"

#include "AmountInWords.h"
#include "CUniversal.h"
#include "Currency.h"
#include "Q4Error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Amounts as the receipt hands them over: the text of its money field, in
// the suite's number form (decimal comma).
QVariant amount(const char* text)
{
    // The variant holds a string and not a number, so the code under test has to read the text
    // itself, decimal comma included. Rows with a bare -21.5 or 1e15 go around this helper to
    // cover numeric variants.
    return QString::fromLatin1(text);
}

// One row of the table. The amount is a QVariant so that a row can carry text, an int, a double, a
// Currency or nothing at all. The currency and the expected text are taken as UTF-8, which "dólar"
// and "millón" need.
struct WordsCase
{
    const char* language;
    QVariant amount;
    const char* currency;
    const char* expected;
};

class AmountInWordsTest : public ServicesTest
{
protected:
    // Sets the language anew on each call, so a row doesn't depend on the language that the row
    // before it left behind.
    QString words(const WordsCase& c)
    {
        useLanguage(c.language);
        // A fresh string for each case, because the Spanish wording writes to the currency it is
        // given.
        QString currency = QString::fromUtf8(c.currency);
        return u.Fmt_AmountToText(c.amount, currency);
    }

    CUniversal u;
};

// Names a failing row by its language and amount, for example "es 21,21". The row with an empty
// QVariant shows just the language, as its toString gives an empty string.
std::string traceOf(const WordsCase& c)
{
    return std::string(c.language) + " " + c.amount.toString().toStdString();
}

// Every example of the wordings, through the entry that the cash desk calls.
// Where the figure has more than two decimals the words follow the printed
// figure, rounded half away from zero to cents: "1,999" prints as 2,00 and
// reads as two units, "1,005" prints as 1,01 and reads with one cent.
TEST_F(AmountInWordsTest, EveryExampleInEachLanguage)
{
    // Edges to know before changing a row: Spanish has words up to 999999999999, while
    // 1000000000000 comes back as its own text. Spanish and English drop the minus sign;
    // Portuguese gives an empty string for zero, for -5, for "abc" and for 0,001, which rounds to
    // no cents. Currency::fromRaw counts ten-thousandths, so 12345 is 1,2345 and reads as one euro
    // and twenty-three cents. The plural just adds an "s" to the given word, and English uses it
    // even for one.
    const WordsCase cases[] = {
        // ---- Spanish
        {"es", amount("0"), "euro", "cero euros"},
        {"es", amount("1"), "euro", "un euro"},
        {"es", amount("2"), "euro", "dos euros"},
        {"es", amount("16"), "euro", "dieciseis euros"},
        {"es", amount("21"), "euro", "veintiun euros"},
        {"es", amount("31"), "euro", "treinta y un euros"},
        {"es", amount("100"), "euro", "cien euros"},
        {"es", amount("101"), "euro", "ciento un euros"},
        {"es", amount("500"), "euro", "quinientos euros"},
        {"es", amount("1000"), "euro", "mil euros"},
        {"es", amount("1001"), "euro", "mil un euros"},
        {"es", amount("2000"), "euro", "dos mil euros"},
        {"es", amount("10000"), "euro", "diezmil euros"},
        {"es", amount("21000"), "euro", "veintiun mil euros"},
        {"es", amount("101000"), "euro", "ciento un mil euros"},
        {"es", amount("110000"), "euro", "ciento diezmil euros"},
        {"es", amount("999999"), "euro", "novecientos noventa y nueve mil novecientos noventa y nueve euros"},
        {"es", amount("1000000"), "euro", "un millón euros"},
        {"es", amount("1000001"), "euro", "un millón un euros"},
        {"es", amount("2000000"), "euro", "dos millones euros"},
        {"es", amount("21000000"), "euro", "veintiun millones euros"},
        {"es", amount("101000000"), "euro", "ciento un millones euros"},
        {"es", amount("2500000"), "euro", "dos millones quinientos mil euros"},
        {"es", amount("1000000000"), "euro", "mil millones euros"},
        {"es", amount("1001000000"), "euro", "mil un millones euros"},
        {"es", amount("2000000000"), "euro", "dos mil millones euros"},
        {"es", amount("999999999999"), "euro",
         "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
         "novecientos noventa y nueve euros"},
        {"es", amount("1000000000000"), "euro", "1000000000000"},
        {"es", amount("1000000000000,5"), "euro", "1000000000000,5"},
        {"es", amount("0,01"), "euro", "cero euros con uno"},
        {"es", amount("0,5"), "euro", "cero euros con cincuenta"},
        {"es", amount("1,01"), "euro", "un euro con uno"},
        {"es", amount("1,5"), "euro", "un euro con cincuenta"},
        {"es", amount("21,21"), "euro", "veintiun euros con veintiuno"},
        {"es", amount("2,31"), "euro", "dos euros con treinta y uno"},
        {"es", amount("2,10"), "euro", "dos euros con diez"},
        {"es", amount("2,99"), "euro", "dos euros con noventa y nueve"},
        {"es", amount("-21,5"), "euro", "veintiun euros con cincuenta"},
        {"es", -21.5, "euro", "veintiun euros con cincuenta"},
        {"es", 1000000, "euro", "un millón euros"},
        {"es", QVariant::fromValue(Currency::fromRaw(12345)), "euro", "un euro con veintitres"},
        {"es", amount("1"), "EURO", "un euro"},
        {"es", amount("1,999"), "euro", "dos euros"},
        {"es", amount("1,005"), "euro", "un euro con uno"},
        {"es", amount("1,004"), "euro", "un euro"},
        {"es", amount("1,015"), "euro", "un euro con dos"},
        {"es", amount("2"), "dólar", "dos dólars"},

        // ---- Portuguese
        {"pt", amount("1"), "euro", "um euro"},
        {"pt", amount("2"), "euro", "dois euros"},
        {"pt", amount("16"), "euro", "dezesseis euros"},
        {"pt", amount("21"), "euro", "vinte e um euros"},
        {"pt", amount("100"), "euro", "cem euros"},
        {"pt", amount("101"), "euro", "cento e um euros"},
        {"pt", amount("110"), "euro", "cento e dez euros"},
        {"pt", amount("200"), "euro", "duzentos euros"},
        {"pt", amount("555"), "euro", "quinhentos e cinqüenta e cinco euros"},
        {"pt", amount("1000"), "euro", "um mil, euros"},
        {"pt", amount("1001"), "euro", "um mil e um euros"},
        {"pt", amount("1100"), "euro", "um mil e cem euros"},
        {"pt", amount("1200"), "euro", "um mil e duzentos euros"},
        {"pt", amount("1101"), "euro", "um mil, cento e um euros"},
        {"pt", amount("1999"), "euro", "um mil, novecentos e noventa e nove euros"},
        {"pt", amount("21000"), "euro", "vinte e um mil, euros"},
        {"pt", amount("1000000"), "euro", "um milhão, de euros"},
        {"pt", amount("1000001"), "euro", "um milhão, e um euros"},
        {"pt", amount("1000100"), "euro", "um milhão, e cem euros"},
        {"pt", amount("1001000"), "euro", "um milhão, e um mil, euros"},
        {"pt", amount("1001001"), "euro", "um milhão, um mil e um euros"},
        {"pt", amount("1101101"), "euro", "um milhão, cento e um mil, cento e um euros"},
        {"pt", amount("1200000"), "euro", "um milhão, e duzentos mil, euros"},
        {"pt", amount("1100100"), "euro", "um milhão, cem mil e cem euros"},
        {"pt", amount("2000000"), "euro", "dois milhões, de euros"},
        {"pt", amount("2500000"), "euro", "dois milhões, e quinhentos mil, euros"},
        {"pt", amount("1000000000"), "euro", "um bilhão, de euros"},
        {"pt", amount("1001000000"), "euro", "um bilhão, e um milhão, de euros"},
        {"pt", amount("0,01"), "euro", "um centavo"},
        {"pt", amount("0,5"), "euro", "cinqüenta centavos"},
        {"pt", amount("1,01"), "euro", "um euro e um centavo"},
        {"pt", amount("2,01"), "euro", "dois euros e um centavo"},
        {"pt", amount("21,21"), "euro", "vinte e um euros e vinte e um centavos"},
        {"pt", amount("1000,5"), "euro", "um mil, euros e cinqüenta centavos"},
        {"pt", amount("2"), "real", "dois reals"},
        {"pt", amount("2"), "Euro", "dois Euros"},
        {"pt", amount("0"), "euro", ""},
        {"pt", amount("abc"), "euro", ""},
        {"pt", amount("-5"), "euro", ""},
        {"pt", amount("0,001"), "euro", ""},
        {"pt", amount("1,999"), "euro", "dois euros"},
        {"pt", amount("1,005"), "euro", "um euro e um centavo"},
        {"pt", amount("1,2351"), "euro", "um euro e vinte e quatro centavos"},
        {"pt", amount("1,2349"), "euro", "um euro e vinte e três centavos"},
        {"pt", amount("1,9951"), "euro", "dois euros"},

        // ---- English
        {"en", amount("0"), "euro", "zero euros and zero cents"},
        {"en", amount("1"), "euro", "one euros and zero cents"},
        {"en", amount("21"), "euro", "twenty one euros and zero cents"},
        {"en", amount("100"), "euro", "one hundred euros and zero cents"},
        {"en", amount("101"), "euro", "one hundred one euros and zero cents"},
        {"en", amount("121"), "euro", "one hundred twenty one euros and zero cents"},
        {"en", amount("1000"), "euro", "one thousand euros and zero cents"},
        {"en", amount("1001"), "euro", "one thousand one euros and zero cents"},
        {"en", amount("1000000"), "euro", "one million euros and zero cents"},
        {"en", amount("2000000"), "euro", "two million euros and zero cents"},
        {"en", amount("0,01"), "euro", "zero euros and one cents"},
        {"en", amount("1,5"), "euro", "one euros and fifty cents"},
        {"en", amount("21,21"), "euro", "twenty one euros and twenty one cents"},
        {"en", amount("13,19"), "euro", "thirteen euros and nineteen cents"},
        {"en", 1e15, "euro", "one quadrillion euros and zero cents"},
        {"en", 1234567891011.0, "euro",
         "one trillion two hundred thirty four billion five hundred sixty seven million eight hundred ninety one "
         "thousand eleven euros and zero cents"},
        {"en", amount("1,005"), "euro", "one euros and one cents"},
        {"en", amount("0,015"), "euro", "zero euros and two cents"},
        {"en", amount("1,995"), "euro", "two euros and zero cents"},
        {"en", amount("12abc"), "euro", ""},
        {"en", QVariant(), "euro", ""},
        {"en", amount("-21,5"), "euro", "twenty one euros and fifty cents"},
        {"en", 1.5, "EURO", "one euros and fifty cents"},

        // ---- any other language
        {"fr", amount("1"), "euro", ""},
        {"0", amount("1"), "euro", ""},
    };
    for (const WordsCase& c : cases) {
        // The trace lasts for one pass of the loop, so a mismatch names its own row, and EXPECT_EQ
        // lets the remaining rows run.
        SCOPED_TRACE(traceOf(c));
        // A Q4Error raised here would end the whole table at that row, which is why inputs that
        // raise have their own test, FailuresOfEachWording.
        EXPECT_EQ(words(c).toStdString(), c.expected);
    }
}

// Each figure is worded twice, once from the Currency with its three decimals and once from the
// printed text with two, and both must agree. For 1995 thousandths the figure is 1,995, the print
// is 2,00, and both sides have to say two euros. Wording that cut the third decimal off would say
// ninety-nine cents and fail.
TEST_F(AmountInWordsTest, WordsAgreeWithThePrintedFigure)
{
    // For every figure of three decimals the words say the cents that the
    // receipt prints beside them.
    useLanguage("es");
    // Steps of 7 take in 429 figures, from 0 to 2,996. As 7 shares no factor with 10, the last
    // digit runs through all its values, the half cent included.
    for (int thousandths = 0; thousandths < 3000; thousandths += 7) {
        // One thousandth is ten raw units: 1995 becomes raw 19950, which is 1,995.
        const Currency figure = Currency::fromRaw(qint64(thousandths) * 10);
        const QString printed = u.Fmt_Nu(QVariant::fromValue(figure), 2).toString();
        // Both wordings are called by name from here on, past the language switch of
        // Fmt_AmountToText. For figure 0 the Portuguese text is empty on both sides.
        const QString printedWords = AmountInWords::Fmt_AmountToTextPt(printed, "euro");
        EXPECT_EQ(AmountInWords::Fmt_AmountToTextPt(QVariant::fromValue(figure), "euro"), printedWords)
            << printed.toStdString();
        // Two strings, because the Spanish wording changes the one it gets and C++ doesn't fix
        // which argument of the comparison is worked out first. With a shared string one call
        // could feed the other.
        QString currency = QStringLiteral("euro");
        QString currencyAgain = currency;
        EXPECT_EQ(AmountInWords::Fmt_AmountToTextEs(QVariant::fromValue(figure), currency),
                  AmountInWords::Fmt_AmountToTextEs(printed, currencyAgain))
            << printed.toStdString();
    }
}

// The currency goes in by reference. Spanish lowers it in the caller's own string and uses the
// lowered word; Portuguese uses the word as it stands and leaves the string alone.
TEST_F(AmountInWordsTest, SpanishLowersTheCallersCurrencyWord)
{
    useLanguage("es");
    QString currency = QStringLiteral("EURO");
    EXPECT_EQ(u.Fmt_AmountToText(amount("1"), currency), "un euro");
    EXPECT_EQ(currency, "euro");

    // The amount 2 asks for the plural, so the text gets "EUROs" while the caller's string stays
    // "EURO": the "s" is added to a copy.
    useLanguage("pt");
    QString kept = QStringLiteral("EURO");
    EXPECT_EQ(u.Fmt_AmountToText(amount("2"), kept), "dois EUROs");
    EXPECT_EQ(kept, "EURO");
}

// Bad input ends differently by language. "abc" raises in Spanish, whereas the table above expects
// an empty text for it in Portuguese, and the same for "12abc" in English.
TEST_F(AmountInWordsTest, FailuresOfEachWording)
{
    useLanguage("es");
    try {
        u.Fmt_AmountToText(amount("abc"), QStringLiteral("euro"));
        // Reached when the call returns normally. Without this line a missing error would let the
        // test pass unnoticed.
        ADD_FAILURE() << "a text that is no number raises";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errTypeMismatch);
    }

    useLanguage("en");
    try {
        // 1e18 has 19 digits and so needs a seventh group of three, one past the quadrillions, for
        // which the wording has no name.
        u.Fmt_AmountToText(1e18, QStringLiteral("euro"));
        ADD_FAILURE() << "a whole part beyond the quadrillions raises";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errSubscriptOutOfRange);
    }
    // The other side of that limit: 99 quadrillion still fits the sixth group, and a double holds
    // this value exactly.
    EXPECT_EQ(u.Fmt_AmountToText(9.9e16, QStringLiteral("euro")), "ninety nine quadrillion euros and zero cents");
}

} // namespace
