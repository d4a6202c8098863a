// The server engine: the rewriting of the programs' SQL (SQL_Mutate and the
// PostgreSQL layer beneath it) on a 2 KB and a 20 KB statement, and a
// 10,000-row GetRs beside the same query sent straight through libpq, and
// 100,000 inserts in one transaction beside bare PQexec.
// Needs the test cluster: run it through scripts/pg-cluster.sh's variables
// (ORVELA_TEST_PG_HOST, _PORT, _USER, _PASSWORD).
#include "CAdo.h"

#include <QCoreApplication>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Server
{
    QString host = qEnvironmentVariable("ORVELA_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    QString port = qEnvironmentVariable("ORVELA_TEST_PG_PORT");
    QString user = qEnvironmentVariable("ORVELA_TEST_PG_USER");
    QString password = qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD");
    // Empty until prepareDatabase fills it in; openAdo and the raw benchmarks read it from the
    // shared instance.
    QString database;

    PGconn* connect(const QString& db) const
    {
        // Named locals keep the UTF-8 bytes alive while the pointer arrays are in use. TLS is
        // switched off, so the raw figures carry no encryption cost. The caller frees the
        // connection with PQfinish.
        const QByteArray h = host.toUtf8(), p = port.toUtf8(), u = user.toUtf8(), w = password.toUtf8(),
                         d = db.toUtf8();
        const char* keys[] = {"host", "port", "user", "password", "dbname", "sslmode", nullptr};
        const char* values[] = {h.constData(), p.constData(), u.constData(), w.constData(), d.constData(), "disable",
                                nullptr};
        return PQconnectdbParams(keys, values, 0);
    }
};

Server& server()
{
    static Server s;
    return s;
}

std::unique_ptr<CAdo> openAdo()
{
    auto ado = std::make_unique<CAdo>();
    ado->setLang(QStringLiteral("0"));
    const Server& s = server();
    ado->Setup(1, s.database + QLatin1Char('|') + s.host + QLatin1Char(',') + s.port, s.user, s.password);
    return ado;
}

// A statement of about `size` characters in the programs' Access SQL.
QString statementOfSize(int size)
{
    QString sql = QStringLiteral("SELECT DISTINCTROW IIF(bActivo=TRUE,'Sí','No') AS Estado, sCliente FROM Clientes WHERE ");
    int n = 0;
    // Stops once a condition brings the text to the size, and the tail comes on top, so the result
    // is somewhat longer than asked. One arg call fills both %1 places with the same number, so
    // the conditions differ from each other: A0* with = 0, then A1* with = 1.
    while (sql.size() < size) {
        sql += QStringLiteral("(UCASE(sCliente) LIKE 'A%1*' OR ISNULL(sNif) OR VAL(MID(sNif,2,3)) = %1) AND ").arg(n++);
    }
    // Each condition ends in AND, so the WHERE clause is complete only once this last comparison
    // closes it.
    return sql + QStringLiteral("bActivo = TRUE ORDER BY sCliente");
}

void Mutate(benchmark::State& state)
{
    auto ado = openAdo();
    AdoEngine* engine = ado->GetConnection()->engine();
    const QString sql = statementOfSize(int(state.range(0)));
    for (auto _ : state) {
        // Two passes in a chain: nativeSql works on the text that SQL_Mutate returns, and the
        // figure is their sum.
        const QString server = engine->nativeSql(ado->SQL_Mutate(sql));
        benchmark::DoNotOptimize(server);
    }
    state.counters["chars"] = double(sql.size());
}
BENCHMARK(Mutate)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void GetRs10000_CAdo(benchmark::State& state)
{
    auto ado = openAdo();
    for (auto _ : state) {
        auto rs = std::make_shared<AdoRecordset>();
        ado->GetRs(QStringLiteral("SELECT * FROM Clientes"), rs);
        benchmark::DoNotOptimize(rs->RecordCount());
        rs->Close();
    }
}
BENCHMARK(GetRs10000_CAdo)->Unit(benchmark::kMillisecond);

void GetRs10000_RawLibpq(benchmark::State& state)
{
    PGconn* c = server().connect(server().database);
    for (auto _ : state) {
        PGresult* r = PQexec(c, "SELECT * FROM \"Clientes\"");
        const int rows = PQntuples(r), fields = PQnfields(r);
        // Rows are copied into variants, so the figure includes building a result in memory and
        // not the query alone. PQexec returns values as text, so each non-null field becomes a
        // string, whatever its column type; a null becomes an invalid QVariant.
        std::vector<std::vector<QVariant>> out;
        out.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            std::vector<QVariant> row;
            row.reserve(fields);
            for (int f = 0; f < fields; ++f)
                row.push_back(PQgetisnull(r, i, f) ? QVariant() : QVariant(QString::fromUtf8(PQgetvalue(r, i, f), PQgetlength(r, i, f))));
            out.push_back(std::move(row));
        }
        // Frees the memory that PQgetvalue pointed into, so it has to come after the copying.
        PQclear(r);
        benchmark::DoNotOptimize(out.size());
    }
    PQfinish(c);
}
BENCHMARK(GetRs10000_RawLibpq)->Unit(benchmark::kMillisecond);

// 100,000 inserts in one transaction, each a statement of its own with its
// own literals: through CAdo.Execute (which keeps a failed statement from
// ending the transaction), and sent bare through libpq without savepoints.
constexpr int kInserts = 100000;

void Inserts100000_CAdoExecute(benchmark::State& state)
{
    auto ado = openAdo();
    // Created outside the timed loop and dropped after it, which leaves the name free for a later
    // run of the same benchmark.
    ado->Execute(QStringLiteral("CREATE TABLE Movimientos (nIdMovimiento INT IDENTITY(1,1) PRIMARY KEY, "
                                "nIdCliente INT, sConcepto NVARCHAR(50), nImporte FLOAT)"));
    for (auto _ : state) {
        ado->Transaction(db_BeginTrans);
        // Row 3 becomes (3, 'Cuota 3', 1.5). Building the text is timed here and in the raw
        // version alike.
        for (int i = 0; i < kInserts; ++i)
            ado->Execute(QStringLiteral("INSERT INTO Movimientos (nIdCliente, sConcepto, nImporte) VALUES (%1, 'Cuota %1', %2)")
                             .arg(i)
                             .arg(i * 0.5));
        ado->Transaction(db_CommitTrans);
    }
    ado->Execute(QStringLiteral("DROP TABLE Movimientos"));
}
// Fixed at one iteration, which already stands for 100,000 statements; the library would otherwise
// choose the count itself.
BENCHMARK(Inserts100000_CAdoExecute)->Unit(benchmark::kMillisecond)->Iterations(1);

void Inserts100000_RawLibpq(benchmark::State& state)
{
    PGconn* c = server().connect(server().database);
    PQclear(PQexec(c, "CREATE TABLE movimientos_raw (id serial PRIMARY KEY, cliente int, concepto text, importe float8)"));
    for (auto _ : state) {
        PQclear(PQexec(c, "BEGIN"));
        for (int i = 0; i < kInserts; ++i) {
            const QByteArray sql = QStringLiteral("INSERT INTO movimientos_raw (cliente, concepto, importe) VALUES (%1, 'Cuota %1', %2)")
                                       .arg(i)
                                       .arg(i * 0.5)
                                       .toUtf8();
            PQclear(PQexec(c, sql.constData()));
        }
        PQclear(PQexec(c, "COMMIT"));
    }
    PQclear(PQexec(c, "DROP TABLE movimientos_raw"));
    PQfinish(c);
}
BENCHMARK(Inserts100000_RawLibpq)->Unit(benchmark::kMillisecond)->Iterations(1);

bool prepareDatabase()
{
    Server& s = server();
    // The one case that returns false; main then exits with 1 before a database has been created.
    if (s.port.isEmpty()) {
        std::fprintf(stderr, "ORVELA_TEST_PG_PORT is not set: start the test cluster first (scripts/pg-cluster.sh)\n");
        return false;
    }
    // Set before openAdo below, which builds its connection string from it. The random part keeps
    // runs apart on one cluster.
    s.database = QStringLiteral("orvela_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    PGconn* admin = s.connect(QStringLiteral("postgres"));
    PQclear(PQexec(admin, ("CREATE DATABASE \"" + s.database.toStdString() + "\" TEMPLATE template0 ENCODING 'UTF8'").c_str()));
    PQfinish(admin);
    auto ado = openAdo();
    ado->Execute(QStringLiteral("CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                "sCliente NVARCHAR(100), sNif NVARCHAR(20), sPoblacion NVARCHAR(50), nSaldo FLOAT, "
                                "bActivo BIT, dAlta INT)"));
    // The server makes all 10,000 rows from one statement. For g = 5 that is 'Cliente 5',
    // '10000005X', nSaldo 1.25, bActivo 1 and dAlta 20200106. g % 28 stays within 0 to 27, so the
    // dates run from 20200101 to 20200128 and remain real days of January.
    ado->Execute(QStringLiteral("INSERT INTO Clientes (sCliente, sNif, sPoblacion, nSaldo, bActivo, dAlta) "
                                "SELECT 'Cliente ' + CAST(g AS NVARCHAR(10)), CAST(10000000 + g AS NVARCHAR(10)) + 'X', "
                                "'Madrid', g * 0.25, g % 2, 20200101 + g % 28 FROM generate_series(1, 10000) AS g"));
    return true;
}

void dropDatabase()
{
    PGconn* admin = server().connect(QStringLiteral("postgres"));
    // FORCE ends sessions that are still connected, which would otherwise block the DROP.
    PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS \"" + server().database.toStdString() + "\" WITH (FORCE)").c_str()));
    PQfinish(admin);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Comes after Initialize, which ends the program itself for --help, so that no database is
    // made for it, and before the run, because the benchmarks expect Clientes to be filled.
    if (!prepareDatabase())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dropDatabase();
    return 0;
}
