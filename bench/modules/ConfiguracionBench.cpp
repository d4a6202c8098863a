// The type tables editor on the breeds (table 2, each breed with its
// species) over 100,000 breeds on the embedded file: the grid shown again,
// beside the same statement read whole through CAdo::GetRs.
#include "BenchClinic.h"
#include "GConfiguracion.h"
#include "Tipo.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBreeds = 100000;
constexpr int kSpecies = 40;

// The benchmarks in this program share one object of this type. Members are destroyed in reverse
// order, so host goes before dir and the window is gone by the time the temporary directory and
// its database file are removed.
struct Breeds
{
    QTemporaryDir dir;
    std::unique_ptr<Mainform> host;

    Breeds()
    {
        const QString file = dir.filePath(QStringLiteral("Orvela.mdb"));
        CAdo& ado = BenchClinic::CreateEmbedded(file);
        fill(ado);
        G::gnIdUsuarioGrupo = 1;
        BenchClinic::StartSession(dir);
    }

    // Species "Especie 01" ...; breeds "Raza 000001" ... spread over them.
    static void fill(CAdo& ado)
    {
        ado.Execute(QStringLiteral("INSERT INTO UsuariosGrupos (sUsuarioGrupo) VALUES ('Master')"));
        QStringList values;
        for (int i = 1; i <= kSpecies; ++i)
            values << QStringLiteral("('Especie %1')").arg(i, 2, 10, QLatin1Char('0'));
        ado.Execute(QStringLiteral("INSERT INTO TipoEspecie (sTipoEspecie) VALUES ") + values.join(QLatin1Char(',')));
        values.clear();
        // Species ids are taken to run from 1 to 40 in insertion order. Breed 1 becomes 'Raza
        // 000001' of species 2, height 21, weight 3; breed 40 wraps round to species 1.
        for (int i = 1; i <= kBreeds; ++i) {
            values << QStringLiteral("('Raza %1', %2, %3, %4)")
                          .arg(i, 6, 10, QLatin1Char('0'))
                          .arg(1 + i % kSpecies)
                          .arg(20 + i % 60)
                          .arg(2 + i % 70);
            // The second condition sends the last batch even when it is short, and no statement
            // goes out with an empty value list.
            if (values.size() == 1000 || i == kBreeds) {
                ado.Execute(QStringLiteral("INSERT INTO TipoRaza (sTipoRaza, nIdTipoEspecie, nAltura, nPeso) VALUES ")
                            + values.join(QLatin1Char(',')));
                values.clear();
            }
        }
    }

    // Makes the window on the first call and returns the same screen afterwards, or null if the
    // main screen is not a Tipo. The table number is set before the window exists, so the editor
    // finds it when it is made.
    Tipo* editor()
    {
        if (!host) {
            G::nTipoTabla = 2;
            host = std::make_unique<Mainform>([]() -> QWidget* { return new Tipo; });
            host->resize(1200, 800);
            host->show();
            QCoreApplication::processEvents();
        }
        return qobject_cast<Tipo*>(host->MainScreen());
    }
};

std::unique_ptr<Breeds> g_breeds;

Breeds& breeds()
{
    if (!g_breeds)
        g_breeds = std::make_unique<Breeds>();
    return *g_breeds;
}

void BM_TipoBreedsShown(benchmark::State& state)
{
    Tipo* tipo = breeds().editor();
    for (auto _ : state) {
        tipo->gd->SendData_Db_To_Grid();
        benchmark::DoNotOptimize(tipo->gd->Rows());
    }
    state.counters["records"] = tipo->gd->RecordsQy();
}

void BM_CAdoBreeds(benchmark::State& state)
{
    // The statement comes from the editor itself, so the baseline reads what the grid shows.
    // Building the data and the window happens here, before the timed loop.
    const QString sql = breeds().editor()->Tabla().sSQL;
    for (auto _ : state) {
        BenchClinic::ReadWhole(sql);
    }
}

} // namespace

BENCHMARK(BM_TipoBreedsShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoBreeds)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The callback drops the shared window and its data while RunBenchmarks is still running, not
    // during static destruction after main.
    return BenchClinic::RunBenchmarks(argc, argv, [] { g_breeds.reset(); });
}
