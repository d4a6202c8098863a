// Opening a cardiology sheet over 100,000 sheet rows on the embedded file:
// the sheet made and shown on one consultation (its four combos filled with
// the distinct values of their columns, its row read into its fields),
// beside the same five statements read whole through CAdo::GetRs.
#include "BenchClinic.h"
#include "CnsCardiologia.h"


#include "G.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kConsulta = 54321;

const char* const distinctSql[] = {
    "SELECT DISTINCT sTos FROM CnsCardiologia",
    "SELECT DISTINCT sMucosas FROM CnsCardiologia",
    "SELECT DISTINCT sRespiracion FROM CnsCardiologia",
    "SELECT DISTINCT sPostura FROM CnsCardiologia",
};

struct Clinic
{
    QTemporaryDir dir;

    Clinic()
    {
        const QString file = dir.filePath(QStringLiteral("Orvela.mdb"));
        CAdo& ado = BenchClinic::CreateEmbedded(file);
        fill(ado);
        G::gsPicsPath = dir.filePath(QStringLiteral("Pics"));
        G::gnWorkDate = 20240315;
        BenchClinic::StartSession(dir);
    }

    // A few dozen different words in each combo's column, as a clinic's
    // sheets gather them; every row its own consultation.
    static void fill(CAdo& ado)
    {
        QStringList values;
        for (int i = 1; i <= kRows; ++i) {
            values << QStringLiteral("(%1, 'Tos %2', 'Mucosas %3', 'Respiración %4', 'Postura %5', 'Ritmo %6', "
                                     "'Observaciones de la consulta %1')")
                          .arg(i)
                          .arg(i % 40)
                          .arg(i % 25)
                          .arg(i % 12)
                          .arg(i % 9)
                          .arg(i % 100);
            if (values.size() == 1000 || i == kRows) {
                ado.Execute(QStringLiteral("INSERT INTO CnsCardiologia (nIdConsulta, sTos, sMucosas, sRespiracion, "
                                           "sPostura, sRitmo, mObservaciones) VALUES ")
                            + values.join(QLatin1Char(',')));
                values.clear();
            }
        }
    }
};

// Made by the first benchmark that runs and ended by main while the
// application still stands.
std::unique_ptr<Clinic> g_clinic;

Clinic& clinic()
{
    if (!g_clinic)
        g_clinic = std::make_unique<Clinic>();
    return *g_clinic;
}

void BM_OpenCardiologySheet(benchmark::State& state)
{
    clinic();
    for (auto _ : state) {
        ConsultaContexto consulta;
        consulta.nIdConsulta = kConsulta;
        consulta.nEspecialidad = 2;
        consulta.operacion = rop_Edit;
        auto sheet = std::make_unique<CnsCardiologia>(consulta);
        sheet->show();
        benchmark::DoNotOptimize(sheet->IdConsulta());
    }
}

void BM_CAdoSameStatements(benchmark::State& state)
{
    clinic();
    QStringList statements;
    for (const char* sql : distinctSql)
        statements << QString::fromLatin1(sql);
    statements << QStringLiteral("SELECT * FROM CnsCardiologia WHERE nIdConsulta=") + QString::number(kConsulta);
    for (auto _ : state) {
        for (const QString& sql : statements) {
            BenchClinic::ReadWhole(sql);
        }
    }
}

} // namespace

BENCHMARK(BM_OpenCardiologySheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoSameStatements)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchClinic::RunBenchmarks(argc, argv, [] { g_clinic.reset(); });
}
