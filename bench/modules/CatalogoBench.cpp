// The catalogue list over 100,000 products, and the stock list over the
// same products with 300,000 order lines, on the embedded file: the first
// page after a filter change (the "Todos" box of the catalogue, "Bajo
// Mínimos" of the stock list), each beside the same statement read whole
// through CAdo::GetRs.
#include "BenchClinic.h"
#include "Almacen.h"
#include "ProductosServicios.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// Four benchmarks share one Catalogue, built by the first of them to run: a temporary database,
// then one window per list, opened when a benchmark asks for it. The two filter benchmarks time
// clicks on a check box of the open screen. The two CAdo ones click once outside the loop, take
// the statement the screen keeps in sSQL_Last and time only its reading. As the windows are
// reused, the state of a box carries over from one benchmark to the next.
constexpr int kProducts = 100000;
constexpr int kOrderLines = 300000;
constexpr int kDeliveryNotes = 1000;

struct Catalogue
{
    // Declared first so that it is destroyed last: the windows below are gone before the directory
    // with the database is removed.
    QTemporaryDir dir;
    std::unique_ptr<Mainform> productsHost;
    std::unique_ptr<Mainform> stockHost;

    Catalogue()
    {
        const QString file = dir.filePath(QStringLiteral("Orvela.mdb"));
        CAdo& ado = BenchClinic::CreateEmbedded(file);
        fill(ado);
        BenchClinic::StartSession(dir);
    }

    // Products "Producto 000001" ... of three types and ten suppliers, one
    // in ten a service, one in twenty inactive; three order lines a product
    // on average, one in three on a delivery note, half of those notes in
    // stock already.
    static void fill(CAdo& ado)
    {
        // The product rows refer to these types as 1 to 3 and to the suppliers as 1 to 10, which
        // counts on a new database numbering its rows from 1.
        ado.Execute(QStringLiteral("INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Vacunas'), ('Piensos'), ('Servicios')"));
        // Sends the rows in statements of 1000; the test for i == count sends a shorter last
        // batch, such as the ten suppliers. The head must end in VALUES, as the rows are only
        // joined with commas after it.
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
        batches(10, QStringLiteral("INSERT INTO Proveedores (bActivo, sProveedor) VALUES "),
                [](int i) { return QStringLiteral("(true, 'Proveedor %1')").arg(i, 2, 10, QLatin1Char('0')); });
        batches(kProducts,
                QStringLiteral("INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, sCodigo, "
                               "sProductoServicio, nIdTipoProdServ, nIdProveedor, nStockActual, nStockMinimo) VALUES "),
                [](int i) {
                    // %4 fills both the code and the name. Row 60 is inactive, neither product nor
                    // vaccine, with type 1, supplier 1, stock 10 and minimum 20. The remainders by
                    // 50 and 40 put the stock under the minimum in 60 of every 200 rows, 30,000 in
                    // all; another divisor changes that share.
                    return QStringLiteral("(%1, %2, %3, false, 'P%4', 'Producto %4', %5, %6, %7, %8)")
                        .arg(i % 20 ? QStringLiteral("true") : QStringLiteral("false"))
                        .arg(i % 10 ? QStringLiteral("true") : QStringLiteral("false"))
                        .arg(i % 7 ? QStringLiteral("false") : QStringLiteral("true"))
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(1 + i % 3)
                        .arg(1 + i % 10)
                        .arg(i % 50)
                        .arg(i % 40);
                });
        batches(kDeliveryNotes, QStringLiteral("INSERT INTO ProvAlbaranes (bStockActualizado, nIdProveedor) VALUES "),
                [](int i) { return QStringLiteral("(%1, %2)").arg(i % 2 ? QStringLiteral("true") : QStringLiteral("false")).arg(1 + i % 10); });
        batches(kOrderLines,
                QStringLiteral("INSERT INTO ProvCompras (nUnidades, nIdProductoServicio, nIdAlbaran, nIdProveedor) VALUES "),
                [](int i) {
                    return QStringLiteral("(%1, %2, %3, %4)")
                        .arg(1 + i % 9)
                        .arg(1 + (i * 7919) % kProducts)
                        .arg(i % 3 ? 0 : 1 + i % kDeliveryNotes)
                        .arg(1 + i % 10);
                });
    }

    template <class Screen>
    static Screen* open(std::unique_ptr<Mainform>& host)
    {
        // Assigning to host destroys any window it held before. The events are handled once so
        // that the new window has been shown before a benchmark uses it.
        host = std::make_unique<Mainform>([]() -> QWidget* { return new Screen; });
        host->resize(1200, 800);
        host->show();
        QCoreApplication::processEvents();
        return qobject_cast<Screen*>(host->MainScreen());
    }

    ProductosServicios* products()
    {
        // Only the first call opens the window; later ones return the same screen with the filters
        // as the last benchmark left them.
        if (!productsHost)
            open<ProductosServicios>(productsHost);
        return qobject_cast<ProductosServicios*>(productsHost->MainScreen());
    }
    Almacen* stock()
    {
        if (!stockHost)
            open<Almacen>(stockHost);
        return qobject_cast<Almacen*>(stockHost->MainScreen());
    }
};

std::unique_ptr<Catalogue> g_catalogue;

Catalogue& catalogue()
{
    // Each benchmark calls this before its loop, so the filling of the database stays out of the
    // measured time.
    if (!g_catalogue)
        g_catalogue = std::make_unique<Catalogue>();
    return *g_catalogue;
}

void BM_CatalogueFilterChange(benchmark::State& state)
{
    ProductosServicios* list = catalogue().products();
    QCheckBox* all = BenchClinic::Widget<QCheckBox>(list, "ckTodos_TX");
    for (auto _ : state) {
        // Each click flips the box, so successive iterations alternate between its two states.
        all->click();
        benchmark::DoNotOptimize(list->gd->Rows());
    }
    // Read once after the loop: the rows left by the last click, not a sum over the iterations.
    state.counters["shown"] = list->gd->Rows();
}

void BM_CAdoCatalogue(benchmark::State& state)
{
    ProductosServicios* list = catalogue().products();
    BenchClinic::Widget<QCheckBox>(list, "ckTodos_TX")->click();
    // Kept in a local, so that every iteration reads the same text.
    const QString sql = list->sSQL_Last;
    for (auto _ : state)
        BenchClinic::ReadWhole(sql);
}

void BM_StockFilterChange(benchmark::State& state)
{
    Almacen* list = catalogue().stock();
    QCheckBox* belowMinimum = BenchClinic::Widget<QCheckBox>(list, "ckBajoMinimos_TX");
    for (auto _ : state) {
        belowMinimum->click();
        benchmark::DoNotOptimize(list->gd->Rows());
    }
    state.counters["shown"] = list->gd->Rows();
}

void BM_CAdoStock(benchmark::State& state)
{
    Almacen* list = catalogue().stock();
    BenchClinic::Widget<QCheckBox>(list, "ckBajoMinimos_TX")->click();
    const QString sql = list->sSQL_Last;
    for (auto _ : state)
        BenchClinic::ReadWhole(sql);
}

} // namespace

BENCHMARK(BM_CatalogueFilterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockFilterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoStock)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Widgets must be destroyed while the application object exists; left to static destruction,
    // these would go only after main had returned.
    return BenchClinic::RunBenchmarks(argc, argv, [] { g_catalogue.reset(); });
}
