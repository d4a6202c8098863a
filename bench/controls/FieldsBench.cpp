/*
 * Times a screen's timer tick over 50 and 200 untouched fields, and one typed digit passing
 * through the money filter. The tick needs the control library set up first, then a screen whose
 * fields exist and which has been shown; only then is its frame's timer method called directly,
 * with no event loop. The key benchmarks work on a lone line edit instead.
 */
#include "CBox.h"
#include "Frm.h"
#include "MControls.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/Forms.h"
#include "ScreenForm.h"
#include "TextControl.h"

#include "CAdo.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

// The frame's tick reads the pending event of every data-entry field of its
// screen every 10 ms; typing runs a filter per key. Each is measured beside
// the bare work underneath: reading as many empty texts, and inserting the
// character into the line edit with no filter.
namespace {

struct Library
{
    Library()
    {
        ado.setLang(QStringLiteral("es"));
        Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, &forms, QString(), &ado);
    }
    CAdo ado;
    Q4Controls::Forms forms;
};

class FieldsScreen : public ScreenWidget
{
public:
    explicit FieldsScreen(int count)
    {
        const char* suffixes[] = {"_TX", "_MN", "_LD", "_NU", "_HR"};
        for (int i = 0; i < count; ++i) {
            auto* field = new QLineEdit(this);
            // The five endings take turns, so field 7 is txtCampo7_LD.
            field->setObjectName(QStringLiteral("txtCampo%1").arg(i) + QLatin1String(suffixes[i % 5]));
            field->setGeometry(0, i * 2, 50, 2);
        }
        resize(400, count * 2 + 10);
    }
};

void BM_TickOverIdleFields(benchmark::State& state)
{
    // The set-up hands out pointers to this object's members, so it is declared before the screen
    // and outlives it.
    Library library;
    FieldsScreen screen(int(state.range(0)));
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.show();
    for (auto _ : state)
        screen.frm()->TimerFrm_Timer();
    state.counters["fields"] = double(screen.frm()->CBoxes().size());
}
BENCHMARK(BM_TickOverIdleFields)->Arg(50)->Arg(200);

void BM_BareSlotScan(benchmark::State& state)
{
    QVector<QString> texts(state.range(0));
    for (auto _ : state) {
        int pending = 0;
        for (const QString& text : texts)
            pending += text.isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(pending);
    }
}
BENCHMARK(BM_BareSlotScan)->Arg(50)->Arg(200);

void BM_MoneyFilterPerKey(benchmark::State& state)
{
    QLineEdit edit;
    TextControl field(&edit);
    for (auto _ : state) {
        // Starting from the same four digits keeps the text from growing with every pass.
        edit.setText(QStringLiteral("1234"));
        qint16 key = '5';
        KeyFilterMoney(field, true, key);
        // The key is read back after the filter has had it, not taken from the literal.
        edit.insert(QString(QChar(ushort(key))));
    }
}
BENCHMARK(BM_MoneyFilterPerKey);

void BM_BareInsertPerKey(benchmark::State& state)
{
    QLineEdit edit;
    for (auto _ : state) {
        edit.setText(QStringLiteral("1234"));
        edit.insert(QStringLiteral("5"));
    }
}
BENCHMARK(BM_BareInsertPerKey);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
