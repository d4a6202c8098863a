// One tick of the waiting room (the day's queue of 200 turns read again and
// shown, the user's row and scroll kept) on a clinic of 100,000 clients with
// a pet each and 100,000 turns of earlier days, beside the bare queue query
// read through CAdo::GetRs in the same run. On the embedded file, or with
// --server on a new database of the test cluster (scripts/pg-cluster.sh's
// ORVELA_TEST_PG_* variables).
#include "BenchClinic.h"
#include "BenchMain.h"
#include "BenchServer.h"
#include "SalaEspera.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "Frm.h"
#include "Q4Controls/CEntry.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <functional>
#include <memory>

namespace {

// The filler numbers clients and pets from 1 and uses these numbers as foreign keys, so it counts
// on new, empty tables.
constexpr int kClients = 100000;
constexpr int kTurnsOfTheDay = 200;
constexpr int kEarlierTurns = 100000;
constexpr int kVets = 10;
constexpr qint32 kDay = 20240315;

// Set by the callback main hands over for the server case. The Clinic constructor reads it, so it
// must be set before the first call of clinic().
bool g_onServer = false;

// Plain event processing can leave deferred deletes waiting, so they are sent by hand. One round
// may post events for the next, hence three.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct Clinic
{
    // Declared before host so that it is destroyed after it: the window goes first, then the
    // folder with the database file.
    QTemporaryDir dir;
    std::unique_ptr<Mainform> host;
    SalaEspera* screen = nullptr;
    // The screen's clock in milliseconds. Only tick() moves it, and the clock lambda captures
    // this, so a Clinic must stay at one address.
    qint64 now = 1000000;

    Clinic()
    {
        CAdo& ado = g_onServer ? BenchClinic::CreateOnServer()
                               : BenchClinic::CreateEmbedded(dir.filePath(QStringLiteral("Orvela.mdb")));
        fill(ado);
        // A clinic's server has its statistics (autovacuum keeps them); a
        // database filled a moment ago has none yet.
        if (g_onServer)
            ado.Execute(QStringLiteral("ANALYZE"));
        G::gnIdSucursal = 1;
        G::gnWorkDate = kDay;
        G::gbAccesoInterUsr = true;
        BenchClinic::StartSession(dir);
        host = std::make_unique<Mainform>([]() -> QWidget* { return new SalaEspera; });
        host->resize(1200, 800);
        host->show();
        settle();
        screen = qobject_cast<SalaEspera*>(host->MainScreen());
        screen->frm()->setTickClock([this] { return now; });
        // One tick is spent here, so the first refresh on the substituted clock falls outside the
        // timings.
        tick();
    }

    void tick()
    {
        // Steps just past one interval, so a tick is due without any real waiting.
        now += SalaEspera::kIntervaloMs + 1;
        screen->frm()->TimerFrm_Timer();
    }

    static void fill(CAdo& ado)
    {
        ado.Execute(QStringLiteral("INSERT INTO TipoEstadoSalaEspera (sTipoEstadoSalaEspera) VALUES ('Pendiente')"));
        ado.Execute(QStringLiteral("INSERT INTO TipoEstadoSalaEspera (sTipoEstadoSalaEspera) VALUES ('Finalizado')"));
        // Sends 1000 rows to a statement and whatever is left at i == count: the 200 turns of the
        // day go as a single INSERT. A count of 0 sends nothing.
        const auto batches = [&ado](int count, const QString& head, const std::function<QString(int)>& row) {
            QStringList values;
            for (int i = 1; i <= count; ++i) {
                values << row(i);
                if (values.size() == 1000 || i == count) {
                    ado.Execute(head + values.join(QLatin1Char(',')));
                    values.clear();
                }
            }
        };
        batches(kVets, QStringLiteral("INSERT INTO Empleados (sEmpleado, nIdUsuario, bActivo) VALUES "),
                [](int i) { return QStringLiteral("('Veterinario %1', %1, true)").arg(i); });
        batches(kClients, QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES "),
                [](int i) { return QStringLiteral("('Cliente %1', true)").arg(i, 6, 10, QLatin1Char('0')); });
        batches(kClients, QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, nIdEmpleado) VALUES "),
                [](int i) {
                    // Pet i belongs to client i, and the vets take turns: pet 9 gets vet 10, pet
                    // 10 gets vet 1.
                    return QStringLiteral("('Mascota %1', %2, true, %3)").arg(i, 6, 10, QLatin1Char('0')).arg(i).arg(1 + i % kVets);
                });
        const QString turns = QStringLiteral("INSERT INTO SalaEspera (dAsunto, hAsunto, nIdMascota, nIdCliente, nIdUsuario, "
                                             "sAsunto, nIdTipoEstadoSalaEspera) VALUES ");
        auto turn = [](int day, int i) {
            // Spreads the turns over the pets: i = 1 gives 7920, i = 13 gives 2948. As 7919 shares
            // no factor with 100,000, the earlier turns reach each pet once. The largest product,
            // 791,900,000, still fits an int. The result serves as client too, since pet and owner
            // have the same number.
            const int pet = 1 + (i * 7919) % kClients;
            return QStringLiteral("(%1, %2, %3, %3, %4, 'Asunto %5', %6)")
                .arg(day)
                .arg(800 + (i % 12) * 100 + i % 60)
                .arg(pet)
                .arg(1 + i % kVets)
                .arg(i)
                .arg(1 + i % 2);
        };
        // The days run from 20230101 to 20230400, all below kDay, so none of these rows joins the
        // day's queue.
        batches(kEarlierTurns, turns, [turn](int i) { return turn(20230101 + (i % 300), i); });
        batches(kTurnsOfTheDay, turns, [turn](int i) { return turn(kDay, i); });
    }
};

std::unique_ptr<Clinic> g_clinic;

Clinic& clinic()
{
    // Built on the first call and shared by both benchmarks. They call it before their loops, so
    // the filling is not timed.
    if (!g_clinic)
        g_clinic = std::make_unique<Clinic>();
    return *g_clinic;
}

void BM_SalaEsperaTick(benchmark::State& state)
{
    Clinic& c = clinic();
    for (auto _ : state) {
        c.tick();
        benchmark::DoNotOptimize(c.screen->gd->RecordsQy());
    }
    state.counters["turns"] = c.screen->gd->RecordsQy();
    if (c.screen->RefreshFailed())
        state.SkipWithError("the refresh failed");
}

void BM_BareQueueQuery(benchmark::State& state)
{
    Clinic& c = clinic();
    // The text comes from the screen, which has already ticked once, so the bare reading runs the
    // screen's own query.
    const QString sql = c.screen->sSQL_Last;
    for (auto _ : state) {
        BenchClinic::ReadWhole(sql);
    }
}

} // namespace

// Wall time, because work done by a database server does not show in this process's CPU time.
BENCHMARK(BM_SalaEsperaTick)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_BareQueueQuery)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

int main(int argc, char** argv)
{
    // The last callback destroys the window and the database folder explicitly, not during static
    // destruction after main.
    return RunModuleBenchmarks(
        argc, argv, [] { g_onServer = true; },
        [] { g_clinic.reset(); });
}
