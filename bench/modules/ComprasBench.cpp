// The automatic preparation of orders over 100,000 listed items, 5,000 of
// them under their minimum, on the embedded file: the preparation beside
// the same statements through CAdo in the same run (the list's statement
// read by GetRs, per line under its minimum the same GetValue of the
// item's supplier and RecInsert of the line, in one TransactionScope).
#include "BenchClinic.h"
#include "ComprasOperaciones.h"
#include "ComprasSql.h"

#include "G.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "TransactionScope.h"

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// Both benchmarks work on one Purchasing, built on first use, and start from the same list
// statement in its sql. One hands it to PrepararPedidos; the other walks the rows itself and
// inserts a line for each item short of stock. Each pass adds its lines to ProvCompras, and
// clearLines empties the table with the timer stopped, so every pass starts without lines. The
// "lines" counters let the two be compared: equal counts mean equal work.
constexpr int kItems = 100000;
// fill puts every (kItems / kUnderMinimum)th item under its minimum, here every 20th. The count is
// exact only if this divides kItems, and a value above kItems would make the step 0 and the
// remainder a division by zero.
constexpr int kUnderMinimum = 5000;
// Holds an apostrophe, which an SQL literal must double. BM_CAdoSameStatements has its own quoted
// copy, so change both together.
const QString kSender = QStringLiteral("Dra. O'Neill  986 111 222");

struct Purchasing
{
    // Destroyed after sql and, like it, only when main's callback or the end of the program
    // releases g_purchasing.
    QTemporaryDir dir;
    QString sql;

    Purchasing()
    {
        CAdo& ado = BenchClinic::CreateEmbedded(dir.filePath(QStringLiteral("Orvela.mdb")));
        fill(ado);
        BenchClinic::StartSession(dir);
        sql = ComprasSql::Build(ComprasFiltro());
    }

    // Items "Producto 000001" ... of ten suppliers, every twentieth under
    // its minimum by 1 to 9 units.
    static void fill(CAdo& ado)
    {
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
        batches(kItems,
                QStringLiteral("INSERT INTO ProductosServicios (bActivo, bProducto, bLuzAguaTelefono, sCodigo, "
                               "sProductoServicio, nIdProveedor, nStockActual, nStockMinimo, nPvd, nPorcIpto) VALUES "),
                [](int i) {
                    const bool under = i % (kItems / kUnderMinimum) == 0;
                    // Item 20 has stock 10 and minimum 11 + 20 % 9 = 13, so 3 units are missing;
                    // item 21 has minimum 5 and needs none. As 20 is a multiple of both 10 and 2,
                    // all items under their minimum have supplier 1 and rate 10.
                    return QStringLiteral("(true, true, false, 'P%1', 'Producto %1', %2, %3, %4, %5, %6)")
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(1 + i % 10)
                        .arg(10)
                        .arg(under ? 11 + i % 9 : 5)
                        .arg(1.256 + i % 7)
                        .arg(i % 2 ? 21 : 10);
                });
    }

    static void clearLines()
    {
        // Deletes without a condition, which fits only because fill puts no rows of its own in
        // this table.
        G::Ado().Execute(QStringLiteral("DELETE FROM ProvCompras"));
    }
};

std::unique_ptr<Purchasing> g_purchasing;

Purchasing& purchasing()
{
    if (!g_purchasing)
        g_purchasing = std::make_unique<Purchasing>();
    return *g_purchasing;
}

void BM_PreparacionAutomaticaPedidos(benchmark::State& state)
{
    Purchasing& p = purchasing();
    qint32 lines = 0;
    for (auto _ : state) {
        // Returns the number of lines for this pass; the counter below shows that of the last
        // pass.
        lines = ComprasOperaciones::PrepararPedidos(p.sql, kSender);
        state.PauseTiming();
        Purchasing::clearLines();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

// The same statements with nothing between them: the amounts as the rows
// give them, the sender quoted once.
void BM_CAdoSameStatements(benchmark::State& state)
{
    Purchasing& p = purchasing();
    CAdo& ado = G::Ado();
    const QString fields = ComprasSql::CamposLinea();
    const QString sender = QStringLiteral("'Dra. O''Neill  986 111 222'");
    qint32 lines = 0;
    for (auto _ : state) {
        // Reset in each pass, so that the counter gives the lines of one pass and not their sum.
        lines = 0;
        TransactionScope scope(ado);
        auto rs = std::make_shared<AdoRecordset>();
        ado.GetRs(p.sql, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const double minimum = rs->Fields(QStringLiteral("Mínimo")).Value().toDouble();
            const double stock = rs->Fields(QStringLiteral("Stock")).Value().toDouble();
            // The statement also returns items with enough stock, so the choice is made here;
            // stock equal to the minimum orders nothing.
            if (stock >= minimum)
                continue;
            const QString item = rs->Fields(QStringLiteral("IdProdServ")).Value().toString();
            const QString supplier =
                ado.GetValue(QStringLiteral("ProductosServicios"), QStringLiteral("nIdProductoServicio=") + item,
                             QVariant(QStringLiteral("nIdProveedor")))
                    .toString();
            const QString units = QString::number(minimum - stock);
            // Cost and rate go into the statement as unquoted text. An empty one would leave two
            // commas side by side, but fill gives every item both.
            const QString cost = rs->Fields(QStringLiteral("Pvd")).Value().toString();
            const QString rate = rs->Fields(QStringLiteral("Ipto")).Value().toString();
            // The values must follow the order of CamposLinea: supplier, item, units, cost, rate,
            // three zeros and the sender.
            ado.RecInsert(QStringLiteral("ProvCompras"), fields,
                          supplier + QLatin1Char(',') + item + QLatin1Char(',') + units + QLatin1Char(',') + cost
                              + QLatin1Char(',') + rate + QStringLiteral(",0,0,0,") + sender);
            ++lines;
        }
        rs->Close();
        scope.Commit();
        state.PauseTiming();
        Purchasing::clearLines();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

// A fixed five passes, so the library does not choose the number from the measured time.
BENCHMARK(BM_PreparacionAutomaticaPedidos)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CAdoSameStatements)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Releases the database and its directory through the callback instead of leaving them to
    // static destruction after main.
    return BenchClinic::RunBenchmarks(argc, argv, [] { g_purchasing.reset(); });
}
