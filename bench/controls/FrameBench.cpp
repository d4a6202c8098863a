// A screen of 80 served controls (the frame's set-up at load: captions and
// tool tips translated, a data-entry object per field, the status bar and
// the resizer) from its creation to its first paint, beside a plain widget
// with the same 80 controls and no frame, in the same run. The served
// screen runs in Spanish (no lookups, as most clinics run) and in English
// (one translation lookup per caption and tool tip on the embedded engine).
#include "ScreenForm.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/Forms.h"

#include "CAdo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int controlCount = 80;

// 20 rows of a label, a text field, a combo and a check box.
void addControls(QWidget* form)
{
    const char* suffixes[] = {"_TX", "_MN", "_LD", "_NU", "_HR"};
    auto* grid = new QGridLayout(form);
    for (int row = 0; row < controlCount / 4; ++row) {
        auto* label = new QLabel(QStringLiteral("Nombre"), form);
        label->setObjectName(QStringLiteral("lblCampo%1").arg(row));
        auto* field = new QLineEdit(form);
        field->setObjectName(QStringLiteral("txtCampo%1").arg(row) + QLatin1String(suffixes[row % 5]));
        field->setToolTip(QStringLiteral("Fecha"));
        auto* combo = new QComboBox(form);
        combo->setObjectName(QStringLiteral("cboCampo%1_SN").arg(row));
        combo->addItems({QStringLiteral("Uno"), QStringLiteral("Dos")});
        auto* check = new QCheckBox(QStringLiteral("Activo"), form);
        check->setObjectName(QStringLiteral("chkCampo%1_TX").arg(row));
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(combo, row, 2);
        grid->addWidget(check, row, 3);
    }
}

class ServedScreen : public ScreenWidget
{
public:
    ServedScreen() { addControls(this); }
};

struct Library
{
    explicit Library(const char* lang)
    {
        // A new, empty file: the data object makes the database in it.
        const QString file = folder.filePath(QStringLiteral("Orvela.mdb"));
        QFile(file).open(QIODevice::WriteOnly);
        ado.Setup(0, file);
        ado.Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES "
                                   "('Nombre', 'Name', 'Nome')"));
        ado.setLang(QString::fromLatin1(lang));
        Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, &forms, QString(), &ado);
    }
    ~Library() { Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, nullptr, QString(), nullptr); }
    QTemporaryDir folder;
    CAdo ado;
    Q4Controls::Forms forms;
};

void firstPaint(QWidget& form)
{
    form.resize(640, 700);
    form.show();
    benchmark::DoNotOptimize(form.grab());
}

void BM_ServedScreenToFirstPaint(benchmark::State& state, const char* lang)
{
    Library library(lang);
    for (auto _ : state) {
        ServedScreen screen;
        firstPaint(screen);
    }
}
BENCHMARK_CAPTURE(BM_ServedScreenToFirstPaint, spanish, "es")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ServedScreenToFirstPaint, english, "en")->Unit(benchmark::kMillisecond);

void BM_PlainWidgetToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget form;
        addControls(&form);
        firstPaint(form);
    }
}
BENCHMARK(BM_PlainWidgetToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
