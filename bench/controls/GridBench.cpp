// A list of 100,000 clients by name through the grid, against CAdo::GetRs
// reading the whole list in the same run: the first page shown, an order by
// a column, Page Down and End on a list just fetched, and a find of the last
// record; a list of 10,000 of them printed to PDF through the grid beside
// the same query laid out and written directly. On the embedded file always; on the server when the test
// cluster's ORVELA_TEST_PG_* variables are set.
#include "ClientesList.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/Forms.h"
#include "PrintDocument.h"
#include "PrintRenderer.h"
#include "PrintTableFormat.h"
#include "VbConvert.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int listRows = 100000;

bool serverAvailable()
{
    return !qEnvironmentVariableIsEmpty("ORVELA_TEST_PG_PORT");
}

PGconn* pgConnect(const QByteArray& database)
{
    const QByteArray host = qEnvironmentVariable("ORVELA_TEST_PG_HOST", QStringLiteral("127.0.0.1")).toUtf8();
    const QByteArray port = qEnvironmentVariable("ORVELA_TEST_PG_PORT").toUtf8();
    const QByteArray user = qEnvironmentVariable("ORVELA_TEST_PG_USER").toUtf8();
    const QByteArray password = qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD").toUtf8();
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(),
                            database.constData(), nullptr};
    return PQconnectdbParams(keys, values, 0);
}

// One database per engine with the list, kept for the whole run.
struct Database
{
    QTemporaryDir dir;
    QByteArray pgName;
    std::unique_ptr<CAdo> ado = std::make_unique<CAdo>();
    Q4Controls::Forms forms;
    QString ini;

    explicit Database(int engine)
    {
        ado->setLang(QStringLiteral("es"));
        if (engine == 0) {
            const QString file = dir.filePath(QStringLiteral("bench.mdb"));
            sqlite3* db = nullptr;
            sqlite3_open(file.toUtf8().constData(), &db);
            sqlite3_close(db);
            ado->Setup(0, file);
        } else {
            pgName = "bench_grid_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toLatin1();
            PGconn* admin = pgConnect("postgres");
            PQclear(PQexec(admin, ("CREATE DATABASE " + pgName).constData()));
            PQfinish(admin);
            const QString server = qEnvironmentVariable("ORVELA_TEST_PG_HOST", QStringLiteral("127.0.0.1")) + QLatin1Char(',')
                + qEnvironmentVariable("ORVELA_TEST_PG_PORT");
            ado->Setup(1, QString::fromLatin1(pgName) + QLatin1Char('|') + server, qEnvironmentVariable("ORVELA_TEST_PG_USER"),
                       qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD"));
        }
        createClientes(*ado, listRows);
        // A clinic's server has the statistics of its tables; a list loaded
        // a moment ago has none until the server's own analysis comes round,
        // and the plans of the run would change halfway through it.
        if (!pgName.isEmpty()) {
            PGconn* own = pgConnect(pgName);
            PQclear(PQexec(own, "ANALYZE"));
            PQfinish(own);
        }
        ini = dir.filePath(QStringLiteral("Orvela.ini"));
    }

    ~Database()
    {
        ado.reset();
        if (!pgName.isEmpty()) {
            PGconn* admin = pgConnect("postgres");
            PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS " + pgName + " WITH (FORCE)").constData()));
            PQfinish(admin);
        }
    }

    void enter() { Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, &forms, ini, ado.get()); }
};

Database& database(int engine)
{
    static std::unique_ptr<Database> dbs[2];
    if (!dbs[engine])
        dbs[engine] = std::make_unique<Database>(engine);
    dbs[engine]->enter();
    return *dbs[engine];
}

bool skipServer(benchmark::State& state, int engine)
{
    if (engine == 1 && !serverAvailable()) {
        state.SkipWithError("no test cluster (ORVELA_TEST_PG_PORT)");
        return true;
    }
    return false;
}

std::unique_ptr<ClientesList> openedList()
{
    auto list = std::make_unique<ClientesList>();
    list->show();
    list->gd_fgClientes->SendData_Db_To_Grid();
    return list;
}

void BM_WholeRead(benchmark::State& state)
{
    const int engine = int(state.range(0));
    if (skipServer(state, engine))
        return;
    Database& db = database(engine);
    for (auto _ : state) {
        auto rs = std::make_shared<AdoRecordset>();
        db.ado->GetRs(ClientesList::defaultSql(), rs);
        benchmark::DoNotOptimize(rs->RecordCount());
    }
}

// The yardstick of an order that no index gives: the whole list read in
// that order, which costs its sort as any display of it does.
void BM_WholeReadByTown(benchmark::State& state)
{
    const int engine = int(state.range(0));
    if (skipServer(state, engine))
        return;
    Database& db = database(engine);
    const QString byTown = QString(ClientesList::defaultSql()).replace(QLatin1String("ORDER BY sCliente"),
                                                                       QLatin1String("ORDER BY sPoblacion"));
    for (auto _ : state) {
        auto rs = std::make_shared<AdoRecordset>();
        db.ado->GetRs(byTown, rs);
        benchmark::DoNotOptimize(rs->RecordCount());
    }
}

void BM_FirstPage(benchmark::State& state)
{
    const int engine = int(state.range(0));
    if (skipServer(state, engine))
        return;
    database(engine);
    auto list = std::make_unique<ClientesList>();
    list->show();
    for (auto _ : state) {
        list->gd_fgClientes->SendData_Db_To_Grid();
        benchmark::DoNotOptimize(list->fgClientes->Rows());
    }
}

// A click on a title: the list ordered by that column, one way and then the
// other, and the selected record found again.
void orderBy(benchmark::State& state, qint32 col)
{
    const int engine = int(state.range(0));
    if (skipServer(state, engine))
        return;
    database(engine);
    auto list = openedList();
    for (auto _ : state) {
        list->gd_fgClientes->FFO_OrderBy(col);
        benchmark::DoNotOptimize(list->fgClientes->Rows());
    }
}

// The name, the list's own order, has an index.
void BM_OrderByName(benchmark::State& state)
{
    orderBy(state, 2);
}

// The town has none: every order is a sort of the whole list.
void BM_OrderByTown(benchmark::State& state)
{
    orderBy(state, 3);
}

// A move on a list just fetched: its pages are not read yet.
void pagingKey(benchmark::State& state, qint32 key)
{
    const int engine = int(state.range(0));
    if (skipServer(state, engine))
        return;
    database(engine);
    auto list = openedList();
    for (auto _ : state) {
        state.PauseTiming();
        list->gd_fgClientes->SendData_Db_To_Grid();
        state.ResumeTiming();
        list->gd_fgClientes->Page_Movement(key);
        benchmark::DoNotOptimize(list->fgClientes->RowData(1));
    }
}

void BM_PageDown(benchmark::State& state)
{
    pagingKey(state, 34);
}

void BM_End(benchmark::State& state)
{
    pagingKey(state, 35);
}

void BM_FindLast(benchmark::State& state)
{
    const int engine = int(state.range(0));
    if (skipServer(state, engine))
        return;
    database(engine);
    auto list = openedList();
    const QString last = QStringLiteral("Cliente %1").arg(listRows, 6, 10, QLatin1Char('0'));
    for (auto _ : state) {
        state.PauseTiming();
        list->gd_fgClientes->Page_Movement(36);
        state.ResumeTiming();
        benchmark::DoNotOptimize(list->gd_fgClientes->FFO_Find(2, last));
    }
}

const QString printedSql = QStringLiteral(
    "SELECT nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población], nSaldo AS [Saldo], "
    "bActivo AS [Activo], dAlta AS [Alta] FROM Clientes WHERE nIdCliente <= 10000 ORDER BY sCliente");

// The grid's print of the list, as a list screen's print button runs it.
void BM_PrintList(benchmark::State& state)
{
    const int engine = int(state.range(0));
    if (skipServer(state, engine))
        return;
    Database& db = database(engine);
    auto list = std::make_unique<ClientesList>();
    list->sql = printedSql;
    list->show();
    list->gd_fgClientes->SendData_Db_To_Grid();
    const QString pdf = db.dir.filePath(QStringLiteral("list.pdf"));
    for (auto _ : state) {
        PrintDocument vp;
        QString title = QStringLiteral("Clientes");
        list->gd_fgClientes->SendData_Grid_To_VsPrinter(vp, QString(), title, QStringLiteral("Clínica"), QString(),
                                                        QString(), false, false, false, QStringLiteral("Arial Narrow"),
                                                        8, QStringLiteral("1"), 10000, 4);
        PrintRenderer(vp).writePdf(pdf);
        benchmark::DoNotOptimize(vp.pageCount());
    }
}

// The same records read, laid out as a table and written, with nothing of the grid.
void BM_PrintDirect(benchmark::State& state)
{
    const int engine = int(state.range(0));
    if (skipServer(state, engine))
        return;
    Database& db = database(engine);
    const QString pdf = db.dir.filePath(QStringLiteral("direct.pdf"));
    for (auto _ : state) {
        auto rs = std::make_shared<AdoRecordset>();
        db.ado->GetRs(printedSql, rs);
        PrintDocument vp;
        vp.startDoc();
        vp.setFontSize(8);
        vp.beginTable(PrintTableFormat::columns(QStringLiteral("~<3500|~<2000|~>1500|~^1000|~>1000;")),
                      {QStringLiteral("Cliente"), QStringLiteral("Población"), QStringLiteral("Saldo"),
                       QStringLiteral("Activo"), QStringLiteral("Alta")});
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int f = 1; f < rs->FieldCount(); ++f)
                cells << vbText(rs->Fields(f).Value());
            vp.addTableRow(cells);
        }
        vp.endDoc();
        PrintRenderer(vp).writePdf(pdf);
        benchmark::DoNotOptimize(vp.pageCount());
    }
}

BENCHMARK(BM_WholeRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeReadByTown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderByName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderByTown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_End)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindLast)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
