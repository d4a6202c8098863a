// The invoicing screen's items grid over a client of 100,000 items on the
// embedded file (1,000 pending, the rest on 990 invoices), its invoice
// history shown: the grid's display with its totals beside the same
// statement read whole through CAdo::GetRs.
#include "BenchClinic.h"
#include "Facturacion.h"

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

constexpr int kItems = 100000;
constexpr int kPending = 1000;
constexpr int kInvoices = 990;

// Ids follow insertion order: Ana Ruiz is client 1 and Luis Mora client 2, and 'Toby' is pet 1,
// belonging to client 1 and employee 1. The constructor and fill rely on these numbers.
const char* const kRows[] = {
    "INSERT INTO Usuarios (sUsuario, nIdUsuarioGrupo, nIdSucursal, nCajaPara_Facturas) VALUES ('Admin', 1, 0, 1)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (0, 'Clínica', 0)",
    "INSERT INTO Empleados (sEmpleado, bActivo) VALUES ('Dra. Vidal', 1)",
    "INSERT INTO Clientes (sCliente, bActivo, nPvpUtilizado) VALUES ('Ana Ruiz', 1, 1)",
    "INSERT INTO Clientes (sCliente, bActivo, nPvpUtilizado) VALUES ('Luis Mora', 1, 2)",
    "INSERT INTO Mascotas (sMascota, nIdCliente, nIdEmpleado, bActivo) VALUES ('Toby', 1, 1, 1)",
};

struct Clinic
{
    QTemporaryDir dir;
    std::unique_ptr<Mainform> host;
    // Borrowed from host, which must outlive it; null if the main screen is of another type.
    FacturacionScreen* screen = nullptr;

    Clinic()
    {
        const QString file = dir.filePath(QStringLiteral("Orvela.mdb"));
        CAdo& ado = BenchClinic::CreateEmbedded(file);
        fill(ado);
        // Chooses Toby, and so the client with the many items, before the screen is made.
        G::gnIdMascota = 1;
        BenchClinic::StartSession(dir);
        host = std::make_unique<Mainform>([]() -> QWidget* { return new FacturacionScreen; });
        host->resize(1200, 800);
        host->show();
        QCoreApplication::processEvents();
        screen = qobject_cast<FacturacionScreen*>(host->MainScreen());
    }

    // The schema's checks call the engine functions of the data layer, so
    // the rows go in through it, a thousand to a statement. Another
    // client's items lie between, as they do in a clinic.
    static void fill(CAdo& ado)
    {
        for (const char* sql : kRows)
            ado.Execute(QString::fromUtf8(sql));
        // The one value given for %3 fills all three prices. Product 3 gets 21 percent and a price
        // of 9 three times, product 4 gets 10 percent and 12.
        for (int p = 1; p <= 10; ++p)
            ado.Execute(QStringLiteral("INSERT INTO ProductosServicios (sProductoServicio, bActivo, bLuzAguaTelefono, "
                                       "nPorcIpto, nPvp1, nPvp2, nPvp3) VALUES ('Producto %1', 1, 0, %2, %3, %3, %3)")
                            .arg(p)
                            .arg(p % 2 ? 21 : 10)
                            .arg(p * 3));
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
        batches(kInvoices, QStringLiteral("INSERT INTO Facturas (nIdSucursal, nIdCliente, sFactura, dFactura) VALUES "),
                [](int i) {
                    // The remainder keeps the day between 1 and 28, so every number is a real
                    // date: invoice 27 is dated 20250128 and invoice 28 goes back to 20250101.
                    return QStringLiteral("(0, 1, '%1/25', %2)").arg(i, 4, 10, QLatin1Char('0')).arg(20250101 + i % 28);
                });
        // Twice kItems, since every second row belongs to the other client.
        batches(2 * kItems,
                QStringLiteral("INSERT INTO FacturasItems (nIdFactura, nIdCliente, nIdMascota, nIdProductoServicio, "
                               "nPvp, nPorcIpto, nUnidades, nBaseImp, nImpuestos, nTotal) VALUES "),
                [](int i) {
                    // Rows 1 and 2 both give n = 1, the odd row for client 1 and the even one for
                    // client 2, so n counts each client's items from 1 to 100000.
                    const int n = (i + 1) / 2;
                    const bool ours = i % 2 == 1;
                    // Client 1's items up to n = 1000 stay pending on invoice 0; n = 1001 goes on
                    // invoice 1, n = 1990 on 990, and n = 1991 on 1 again, which puts 100 items on
                    // each invoice. All of client 2's items are on invoice 0.
                    const int invoice = !ours || n <= kPending ? 0 : 1 + (n - kPending - 1) % kInvoices;
                    return QStringLiteral("(%1, %2, 1, %3, 10, 21, 2, 20, 4.2, 24.2)")
                        .arg(invoice)
                        .arg(ours ? 1 : 2)
                        .arg(1 + n % 10);
                });
    }
};

std::unique_ptr<Clinic> g_clinic;

Clinic& clinic()
{
    if (!g_clinic)
        g_clinic = std::make_unique<Clinic>();
    return *g_clinic;
}

QCheckBox* historyBox(Clinic& c)
{
    return BenchClinic::Widget<QCheckBox>(c.screen, "ckHistorial_TX");
}

// Clicks only when the box is clear, because a click on a checked box would hide the history
// again. The box may be in either state, depending on which benchmarks ran before.
void showHistory(Clinic& c)
{
    if (!historyBox(c)->isChecked())
        historyBox(c)->click();
}

void BM_GridItemsHistory(benchmark::State& state)
{
    Clinic& c = clinic();
    QCheckBox* history = historyBox(c);
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the box off the clock, so that the timed click always turns the history on and
        // never off. setChecked does not emit clicked, while click() does, as when a user presses
        // it.
        history->setChecked(false);
        state.ResumeTiming();
        history->click();
        benchmark::DoNotOptimize(c.screen->gd->RecordsQy());
    }
    // Read after the loop, while the history is still shown, so the count covers pending and
    // invoiced items together.
    state.counters["items"] = c.screen->gd->RecordsQy();
}

void BM_CAdoItemsHistory(benchmark::State& state)
{
    Clinic& c = clinic();
    showHistory(c);
    // Taken once the history is shown, since sSQL_Last follows what the screen displayed last;
    // read earlier, it could be a statement without the history.
    const QString sql = c.screen->sSQL_Last;
    for (auto _ : state) {
        BenchClinic::ReadWhole(sql);
    }
}

} // namespace

BENCHMARK(BM_GridItemsHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoItemsHistory)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchClinic::RunBenchmarks(argc, argv, [] { g_clinic.reset(); });
}
