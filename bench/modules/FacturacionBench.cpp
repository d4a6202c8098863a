// Issuing an invoice of 30 pending lines on the embedded file, over 100,000
// earlier invoices of 1,000 clients (two lines, a payment and a cash entry
// each) beside the same issue on a database with no earlier invoice. The
// print is recorded, not rendered.
#include "FacturacionEmision.h"

#include "G.h"
#include "Viewer.h"

#include "CAdo.h"
#include "Notice.h"
#include "SchemaDefinition.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>

namespace {

constexpr int kEarlierInvoices = 100000;
constexpr int kClients = 1000;
constexpr int kLines = 30;

// Later rows name earlier ones by the id they get from insertion order, so the order matters: Ana
// Ruiz is client 1, 'Pienso' product 1, 'Vacuna' product 2, and 'Efectivo' points at movement type
// 1.
const char* const kRows[] = {
    "INSERT INTO Clientes (sCliente, sPoblacion, bActivo) VALUES ('Ana Ruiz', 'Vigo', true)",
    "INSERT INTO ProductosServicios (sProductoServicio, bProducto, bVacuna, nCadencia, nStockActual, nPorcIpto, bActivo) "
    "VALUES ('Pienso', true, false, 0, 100000, 21, true)",
    "INSERT INTO ProductosServicios (sProductoServicio, bProducto, bVacuna, nCadencia, nStockActual, nPorcIpto, bActivo) "
    "VALUES ('Vacuna', true, true, 365, 100000, 10, true)",
    "INSERT INTO TipoMovimiento (sTipoMovimiento, bEntrada) VALUES ('Cobro', true)",
    "INSERT INTO TipoCobro (sTipoCobro, nIdTipoMovimiento) VALUES ('Efectivo', 1)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (0, 'Mostrador', false)",
    "INSERT INTO Contadores (nIdSucursal, sId, nContador) VALUES (0, 'Factura', 1)",
};

// Calls row with 1 to count and sends the results a thousand to a statement, with the remainder in
// a last shorter one. A count of 0 sends nothing.
void batches(CAdo& ado, int count, const QString& head, const std::function<QString(int)>& row)
{
    QStringList values;
    for (int i = 1; i <= count; ++i) {
        values << row(i);
        if (values.size() == 1000 || i == count) {
            ado.Execute(head + values.join(QLatin1Char(',')));
            values.clear();
        }
    }
}

// Runs after kRows, whose Ana Ruiz already holds client id 1; the 999 clients added here bring the
// total to kClients. The tables are tied together only by computed ids, so the formulas below must
// change together.
void fillEarlierInvoices(CAdo& ado)
{
    batches(ado, kClients - 1, QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES "),
            [](int i) { return QStringLiteral("('Cliente %1', true)").arg(i); });
    batches(ado, kEarlierInvoices,
            QStringLiteral("INSERT INTO Facturas (nIdSucursal, nIdCliente, sFactura, dFactura, nTotal, nDescuento) VALUES "),
            [](int i) {
                // Invoice 1 goes to client 2 and invoice 1000 to client 1, so Ana Ruiz also has
                // earlier invoices. The number is padded to at least four digits: 7 gives
                // '0007/24', 12345 gives '12345/24'.
                return QStringLiteral("(0, %1, '%2/24', 20240101, 24.2, 0)").arg(1 + i % kClients).arg(i, 4, 10, QLatin1Char('0'));
            });
    batches(ado, 2 * kEarlierInvoices,
            QStringLiteral("INSERT INTO FacturasItems (nIdFactura, nIdCliente, nIdMascota, nIdProductoServicio, nUnidades, "
                           "nPvp, nPorcIpto, nBaseImp, nImpuestos, nTotal) VALUES "),
            [](int i) {
                const int invoice = 1 + (i - 1) / 2;
                return QStringLiteral("(%1, %2, 1, 1, 1, 10, 21, 10, 2.1, 12.1)").arg(invoice).arg(1 + invoice % kClients);
            });
    batches(ado, kEarlierInvoices,
            QStringLiteral("INSERT INTO FacturasCobros (nIdFactura, dFactura, nIdCliente, nImporte, nIdTipoCobro, nIdTipoMovimiento) VALUES "),
            [](int i) { return QStringLiteral("(%1, 20240101, %2, 24.2, 1, 1)").arg(i).arg(1 + i % kClients); });
    batches(ado, kEarlierInvoices,
            QStringLiteral("INSERT INTO ApuntesCaja (nIdCaja, dApunte, nImporte, nIdTipoMovimiento, sDocumento) VALUES "),
            [](int i) { return QStringLiteral("(1, 20240101, 24.2, 1, 'Fra.%1/24')").arg(i, 4, 10, QLatin1Char('0')); });
    batches(ado, kEarlierInvoices,
            QStringLiteral("INSERT INTO MascotasProdServ (nIdMascota, dFactura, nIdProductoServicio, nIdFactura) VALUES "),
            [](int i) { return QStringLiteral("(1, 20240101, 1, %1)").arg(i); });
}

struct Clinic
{
    QTemporaryDir dir;
    QString file;

    // Builds a database from the schema definition, then the basic rows, then the earlier invoices
    // if asked for. It leaves the shared G::Ado() connected to the new file.
    explicit Clinic(bool earlier)
    {
        file = dir.filePath(QStringLiteral("Orvela.mdb"));
        sqlite3* empty = nullptr;
        sqlite3_open(file.toUtf8().constData(), &empty);
        sqlite3_close(empty);
        CAdo& ado = G::Ado();
        ado.Setup(0, file);
        // The connection may have made some tables of its own already.
        QStringList made;
        // For a table the name is the third word; for an index it is what stands between " ON "
        // and the bracket. A table that exists already is noted in made and its indexes are
        // skipped with it, which relies on a table's statement coming before those of its indexes.
        for (const QString& sql : SchemaDefinition::load().createStatements()) {
            const bool table = sql.startsWith(QLatin1String("CREATE TABLE "));
            const QString name = table ? sql.section(QLatin1Char(' '), 2, 2)
                                       : sql.section(QLatin1String(" ON "), 1).section(QLatin1Char('('), 0, 0).trimmed();
            if ((table && ado.TableExists(name)) || (!table && made.contains(name)))
                made << name;
            else
                ado.Execute(sql);
        }
        for (const char* sql : kRows)
            ado.Execute(QString::fromUtf8(sql));
        if (earlier)
            fillEarlierInvoices(ado);
    }
    // Both databases are reached through the one G::Ado(), so it has to be pointed back at this
    // file whenever the other may have been used since.
    void use() const { G::Ado().Setup(0, file); }
};

std::map<bool, std::unique_ptr<Clinic>> g_clinics;

// Builds each of the two databases on its first request and keeps it, so repeated runs of a
// benchmark go on with the same file.
Clinic& clinic(bool earlier)
{
    auto& c = g_clinics[earlier];
    if (!c)
        c = std::make_unique<Clinic>(earlier);
    c->use();
    return *c;
}

void addPendingLines()
{
    batches(G::Ado(), kLines,
            QStringLiteral("INSERT INTO FacturasItems (nIdFactura, nIdCliente, nIdMascota, nIdProductoServicio, nUnidades, "
                           "nPvp, nPorcIpto, nBaseImp, nImpuestos, nTotal) VALUES "),
            [](int i) {
                return i % 2 ? QStringLiteral("(0, 1, 1, 1, 2, 10, 21, 20, 4.2, 24.2)")
                             : QStringLiteral("(0, 1, 1, 2, 1, 5, 10, 5, 0.5, 5.5)");
            });
}

// Passed to Generar_Factura as the callback that settles the payment. It pays the whole total in
// one entry, under a name that must match the 'Efectivo' row of TipoCobro.
Facturacion::EleccionCobro confirmed(Currency total)
{
    Facturacion::EleccionCobro e;
    e.nPresentarFactura = 1;
    e.nTotal = total;
    e.sCliente = QStringLiteral("Ana Ruiz");
    e.cobros[0] = {QStringLiteral("Efectivo"), total};
    return e;
}

void issue(benchmark::State& state, bool earlier)
{
    // Connects the right database before the context is made or any line is added. The session
    // values below match the rows: branch 0 is the one with the cash box and the invoice counter.
    clinic(earlier);
    G::gnIdUsuario = 1;
    G::gnIdSucursal = 0;
    G::gnWorkDate = 20250131;
    Facturacion::ContextoFactura ctx = Facturacion::ContextoSesion(1, QStringLiteral("Ana Ruiz"), 1, 1);
    // The date is fixed to the same day as gnWorkDate, so the result does not depend on when the
    // benchmark is run.
    ctx.hoy = [] { return QDate(2025, 1, 31); };
    for (auto _ : state) {
        // Each iteration needs its own pending lines; they go in with the clock stopped, so that
        // only the issue is measured.
        state.PauseTiming();
        addPendingLines();
        state.ResumeTiming();
        const Facturacion::Emitida f = Facturacion::Generar_Factura(ctx, confirmed);
        // Without this check an issue that gave up early would be reported as a very fast one.
        if (f.nIdFactura <= 0)
            state.SkipWithError("nothing was issued");
    }
}

void BM_IssueOnEmptyDatabase(benchmark::State& state)
{
    issue(state, false);
}

void BM_IssueOver100000Invoices(benchmark::State& state)
{
    issue(state, true);
}

} // namespace

BENCHMARK(BM_IssueOnEmptyDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssueOver100000Invoices)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    Viewer::setShowXmlSeam([](const Viewer::ShowXmlCall&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Removes the temporary databases while the application still exists; the map itself would
    // otherwise last until after main returns.
    g_clinics.clear();
    benchmark::Shutdown();
    return 0;
}
