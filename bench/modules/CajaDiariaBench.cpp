// The cash desk over a box of 100,000 entries on the embedded file: the
// rebuild of the box's running balance beside one running-total update of
// the same rows straight through sqlite3, and the journal's first page for
// a filter over those entries beside the same statement read through CAdo.
#include "BenchClinic.h"
#include "Caja.h"

#include "Conta.h"
#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kEntries = 100000;

const char* const kRows[] = {
    "INSERT INTO Usuarios (sUsuario, nIdUsuarioGrupo, nIdSucursal, nCajaPara_Facturas) VALUES ('Admin', 1, 0, 1)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (0, 'Mostrador', 0)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (0, 'Cajón', 0)",
    "INSERT INTO TipoMovimiento (nIdSucursal, sTipoMovimiento, bEntrada) VALUES (0, 'Entrada', 1)",
    "INSERT INTO TipoMovimiento (nIdSucursal, sTipoMovimiento, bEntrada) VALUES (0, 'Salida', 0)",
};

struct Clinic
{
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Mainform> host;
    Caja* screen = nullptr;

    Clinic()
    {
        file = dir.filePath(QStringLiteral("Orvela.mdb"));
        CAdo& ado = BenchClinic::CreateEmbedded(file);
        for (const char* sql : kRows)
            ado.Execute(QString::fromUtf8(sql));
        // A thousand rows to a statement, over a year of days; a tenth are
        // exits, one in twenty lies in the other box.
        QStringList values;
        for (int i = 1; i <= kEntries; ++i) {
            const bool exit = i % 10 == 0;
            values << QStringLiteral("(%1, 'Fra.', 'Cliente %2', %3, 1, %4, %5, 0)")
                          .arg(i % 20 == 0 ? 2 : 1)
                          .arg(i % 1000)
                          .arg(20240101 + (i * 365 / kEntries) / 31 * 100 + (i * 365 / kEntries) % 28)
                          .arg(exit ? 2 : 1)
                          .arg(exit ? QStringLiteral("-7.5") : QStringLiteral("12.25"));
            if (values.size() == 1000 || i == kEntries) {
                ado.Execute(QStringLiteral("INSERT INTO ApuntesCaja (nIdCaja, sReferencia, sTitular, dApunte, nIdUsuario, "
                                           "nIdTipoMovimiento, nImporte, dCierre) VALUES ")
                            + values.join(QLatin1Char(',')));
                values.clear();
            }
        }
        G::gnIdSucursal = 0;
        G::gnWorkDate = 20241231;
        BenchClinic::StartSession(dir);
        host = std::make_unique<Mainform>([]() -> QWidget* { return new Caja; });
        host->resize(1200, 800);
        host->show();
        QCoreApplication::processEvents();
        screen = qobject_cast<Caja*>(host->MainScreen());
        BenchClinic::Widget<QComboBox>(screen, "cboCaja_TX")->setCurrentIndex(1);
        BenchClinic::Widget<QLineEdit>(screen, "txtFechaDesde_LD")->setText(QStringLiteral("01/01/2024"));
        BenchClinic::Widget<QLineEdit>(screen, "txtFechaHasta_LD")->setText(QStringLiteral("31/12/2024"));
    }
};

std::unique_ptr<Clinic> g_clinic;

Clinic& clinic()
{
    if (!g_clinic)
        g_clinic = std::make_unique<Clinic>();
    return *g_clinic;
}

void BM_ContaRegenerarSaldo(benchmark::State& state)
{
    clinic();
    for (auto _ : state)
        Conta::Regenerar_Saldo(1, 0, false);
}

// The same running total in one statement of the engine, on a connection
// of its own to the same file.
void BM_RawRunningTotal(benchmark::State& state)
{
    Clinic& c = clinic();
    sqlite3* db = nullptr;
    sqlite3_open(c.file.toUtf8().constData(), &db);
    const char* sql = "UPDATE ApuntesCaja SET nSaldo = t.s FROM (SELECT nIdApunte, SUM(nImporte) OVER "
                      "(ORDER BY dApunte, nIdApunte) AS s FROM ApuntesCaja WHERE nIdCaja=1) AS t "
                      "WHERE ApuntesCaja.nIdApunte=t.nIdApunte";
    for (auto _ : state) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
}

void BM_JournalFirstPage(benchmark::State& state)
{
    Clinic& c = clinic();
    for (auto _ : state) {
        c.screen->gd->SendData_Db_To_Grid();
        benchmark::DoNotOptimize(c.screen->gd->RecordsQy());
    }
    state.counters["entries"] = c.screen->gd->RecordsQy();
}

void BM_CAdoJournal(benchmark::State& state)
{
    Clinic& c = clinic();
    c.screen->gd->SendData_Db_To_Grid();
    const QString sql = c.screen->sSQL_Last;
    for (auto _ : state) {
        BenchClinic::ReadWhole(sql);
    }
}

} // namespace

BENCHMARK(BM_ContaRegenerarSaldo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRunningTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoJournal)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchClinic::RunBenchmarks(argc, argv, [] { g_clinic.reset(); });
}
