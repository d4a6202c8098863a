// Cost per call of the conversions every screen runs through CUniversal: a
// number to its screen text and its SQL text, a stored date to its text and
// back, and an amount in words in each language, each against the bare Qt
// conversion of the same value where there is one.
#include "CUniversal.h"
#include "Currency.h"
#include "LibraryState.h"
#include "LocaleSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

void useLanguage(const char* code)
{
    LibraryState::instance().languageCode = QString::fromLatin1(code);
    LocaleSettings::applyLanguage(QString::fromLatin1(code));
}

const QVariant kAmounts[] = {QString("1234,5"), 12.5, QString("0,01"), QString("987654,321"), 7};
constexpr int kAmountCount = int(std::size(kAmounts));

void BM_FmtNu_ScreenText(benchmark::State& state)
{
    useLanguage("es");
    CUniversal u;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(u.Fmt_Nu(kAmounts[i++ % kAmountCount], 2));
}
BENCHMARK(BM_FmtNu_ScreenText);

void BM_FmtNu_SqlText(benchmark::State& state)
{
    useLanguage("es");
    CUniversal u;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(u.Fmt_Nu(kAmounts[i++ % kAmountCount], 0, true));
}
BENCHMARK(BM_FmtNu_SqlText);

void BM_FmtNu_CurrencyNumber(benchmark::State& state)
{
    useLanguage("es");
    CUniversal u;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(u.Fmt_Nu(kAmounts[i++ % kAmountCount]));
}
BENCHMARK(BM_FmtNu_CurrencyNumber);

// The floor: Qt's own text of a double with two decimals.
void BM_Qt_NumberText(benchmark::State& state)
{
    double value = 1234.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QString::number(value, 'f', 2));
        value += 0.01;
    }
}
BENCHMARK(BM_Qt_NumberText);

void BM_FmtDateTime_NumToStr(benchmark::State& state)
{
    useLanguage("es");
    CUniversal u;
    qint32 date = 20030512;
    for (auto _ : state)
        benchmark::DoNotOptimize(u.Fmt_DateTime(efd_Date_NumToStr, date));
}
BENCHMARK(BM_FmtDateTime_NumToStr);

void BM_FmtDateTime_StrToNum(benchmark::State& state)
{
    useLanguage("es");
    CUniversal u;
    const QVariant text = QStringLiteral("12/05/2003");
    for (auto _ : state)
        benchmark::DoNotOptimize(u.Fmt_DateTime(efd_Date_StrToNum, text));
}
BENCHMARK(BM_FmtDateTime_StrToNum);

void BM_FmtDateTime_TimeNumToStr(benchmark::State& state)
{
    useLanguage("es");
    CUniversal u;
    for (auto _ : state)
        benchmark::DoNotOptimize(u.Fmt_DateTime(efd_Time_NumToStr, 930));
}
BENCHMARK(BM_FmtDateTime_TimeNumToStr);

// The floor: Qt's reading and writing of the same date.
void BM_Qt_DateText(benchmark::State& state)
{
    const QString text = QStringLiteral("12/05/2003");
    for (auto _ : state) {
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        benchmark::DoNotOptimize(d.toString(QStringLiteral("yyyyMMdd")));
    }
}
BENCHMARK(BM_Qt_DateText);

void BM_AmountToText(benchmark::State& state, const char* language)
{
    useLanguage(language);
    CUniversal u;
    const QVariant amounts[] = {QString("1234,56"), QString("21,21"), QString("2500000"), QString("0,5"),
                                QString("999999,99")};
    int i = 0;
    for (auto _ : state) {
        QString currency = QStringLiteral("euro");
        benchmark::DoNotOptimize(u.Fmt_AmountToText(amounts[i++ % 5], currency));
    }
}
BENCHMARK_CAPTURE(BM_AmountToText, Spanish, "es");
BENCHMARK_CAPTURE(BM_AmountToText, Portuguese, "pt");
BENCHMARK_CAPTURE(BM_AmountToText, English, "en");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
