// The data transfer tool's copy of a clinic of 100,000 clients and 150,000
// pets from the embedded file into the server database (every table of the
// schema, the two large ones holding the rows), beside the same rows read
// from the file with SQLite's own calls and sent by COPY into the same two
// tables, in the same run. The goal: the copy at most 3 times the COPY.
// Needs the test cluster: run it through scripts/pg-cluster.sh's variables
// (ORVELA_TEST_PG_HOST, _PORT, _USER, _PASSWORD). ORVELA_TRASPASO_BENCH_CLIENTS
// sets a smaller clinic (pets one and a half times as many).
#include "MdbOrvela_MdfOrvela.h"

// The database tool's start, not the programs' (framework/L.h).
#include "dbtool/L.h"
#include "Ado.h"
#include "DbTool.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "Q4Error.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

int clients()
{
    // An unset variable or one that is not a number reads as 0, so it falls back to 100,000, as a
    // negative one does.
    const int n = qEnvironmentVariableIntValue("ORVELA_TRASPASO_BENCH_CLIENTS");
    return n > 0 ? n : 100000;
}

int pets()
{
    // Multiplied before dividing, so the half is not lost early: 5 clients give 7 pets. fillFile
    // relies on there being no more than half as many extra pets as clients.
    return clients() * 3 / 2;
}

struct Server
{
    // Only the host has a default. The port is checked in main before a connection is tried.
    QString host = qEnvironmentVariable("ORVELA_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    QString port = qEnvironmentVariable("ORVELA_TEST_PG_PORT");
    QString user = qEnvironmentVariable("ORVELA_TEST_PG_USER");
    QString password = qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD");

    QString serverName() const { return host + QLatin1Char(',') + port; }

    PGconn* connect(const QString& db) const
    {
        // The values array holds bare pointers into these byte arrays, so they have to live until
        // the connect call returns.
        const QByteArray h = host.toUtf8(), p = port.toUtf8(), u = user.toUtf8(), w = password.toUtf8(),
                         d = db.toUtf8();
        const char* keys[] = {"host", "port", "user", "password", "dbname", "sslmode", nullptr};
        const char* values[] = {h.constData(), p.constData(), u.constData(), w.constData(), d.constData(), "disable",
                                nullptr};
        // The 0 makes libpq take the database name literally instead of expanding it as a
        // connection string. A failed attempt still returns an object, so the caller checks
        // PQstatus and releases it with PQfinish.
        return PQconnectdbParams(keys, values, 0);
    }
};

struct Clinic
{
    Server server;
    QTemporaryDir dir;
    QString file;
    QString database;
    // Holds a connection to the server database, so drop() lets go of it first.
    std::unique_ptr<CAdo> target;

    // The steps depend on each other: the database and the file must exist before their schemas,
    // the file's schema before its rows, and the target is connected last. main runs no benchmark
    // if this returns false.
    bool prepare()
    {
        // Twelve hexadecimal digits of a new UUID keep runs apart on a shared cluster and need no
        // escaping inside the quoted name.
        database = QStringLiteral("orvela_b_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        PGconn* admin = server.connect(QStringLiteral("postgres"));
        if (PQstatus(admin) != CONNECTION_OK) {
            std::fprintf(stderr, "cannot reach the test cluster: %s\n", PQerrorMessage(admin));
            PQfinish(admin);
            return false;
        }
        PQclear(PQexec(admin, ("CREATE DATABASE \"" + database.toStdString() + "\"").c_str()));
        PQfinish(admin);

        // makeSchema gives this folder to the tool as its path.
        QDir(dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
        file = dir.filePath(QStringLiteral("Orvela.mdb"));
        // Leaves an empty file for the connection to open; SQLite takes a file of zero length as
        // an empty database.
        QFile(file).open(QIODevice::WriteOnly);
        try {
            // Both sides get their tables from the same routine, so the column names copyTable
            // reads from the file exist on the server too.
            makeSchema(DbTool::engAccess, file);
            makeSchema(DbTool::engSqlServer, database);
        } catch (const Q4Error& e) {
            std::fprintf(stderr, "schema: %s\n", qUtf8Printable(e.Description()));
            return false;
        }
        fillFile();
        target = std::make_unique<CAdo>();
        target->setLang(QStringLiteral("es"));
        return target->Setup(1, database + QLatin1Char('|') + server.serverName(), server.user, server.password);
    }

    void makeSchema(qint16 engine, const QString& fileOrDatabase)
    {
        // A new tool for each engine, so nothing of the file's connection carries over to the
        // server's.
        DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
        tool.unattended = true;
        tool.engine = engine;
        if (engine == DbTool::engAccess)
            tool.Connection()->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + fileOrDatabase);
        else
            tool.Connection()->Open(QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=") + fileOrDatabase
                                        + QStringLiteral(";Server=") + server.serverName(),
                                    server.user, server.password);
        Ado ado(tool);
        L::EsquemaCrearSiNueva(tool, ado);
        // The file is closed here before fillFile opens it through a connection of its own.
        tool.Connection()->Close();
    }

    // The rows go in through the data layer (the schema's checks are its
    // functions), a thousand to a statement.
    void fillFile()
    {
        CAdo ado;
        ado.Setup(0, file);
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
        batches(clients(),
                QStringLiteral("INSERT INTO Clientes (sLock, sCliente, sDomicilio, sPoblacion, sProvincia, sTelefono1, "
                               "nIdTipoCliente, bActivo, dAlta, mNotas, nFacturado, nSaldo) VALUES "),
                [](int i) {
                    // Client 10, for example, becomes 'Cliente 000010', 'Calle 10, 10', Vigo,
                    // 986000010, type 1, inactive, 20000111, 12.5000 and 0.9999. Numbers formatted
                    // by arg take a decimal point whatever the locale; a comma would split the
                    // value in two within the VALUES list. Adding i % 28 keeps the day between 1
                    // and 28.
                    return QStringLiteral("(' ', 'Cliente %1', 'Calle %2, %3', '%4', 'Galicia', '986%5', %6, %7, %8, "
                                          "'Nota del cliente %1', %9, %10)")
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(i % 300)
                        .arg(i % 90)
                        .arg(i % 2 ? QStringLiteral("Lugo") : QStringLiteral("Vigo"))
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(1 + i % 2)
                        .arg(i % 10 ? QStringLiteral("true") : QStringLiteral("false"))
                        .arg(20000101 + i % 28)
                        .arg(i * 1.25, 0, 'f', 4)
                        .arg(i % 7 * 0.3333, 0, 'f', 4);
                });
        batches(pets(),
                QStringLiteral("INSERT INTO Mascotas (sLock, sMascota, nIdCliente, bActivo, sSexo, nIdTipoEspecie, "
                               "nIdTipoRaza, sColor, dNacimiento, nPendiente) VALUES "),
                [](int i) {
                    // The first pets go one to a client and the rest to the even clients: with
                    // 100,000 clients, pet 100,001 belongs to client 2 and pet 150,000 to client
                    // 100,000. No pet points past the last client, at smaller sizes either.
                    return QStringLiteral("(' ', 'Mascota %1', %2, true, '%3', %4, %5, 'Canela', %6, %7)")
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(i <= clients() ? i : (i - clients()) * 2)
                        .arg(i % 2 ? QStringLiteral("Hembra") : QStringLiteral("Macho"))
                        .arg(1 + i % 2)
                        .arg(1 + i % 3)
                        .arg(20100101 + i % 28)
                        .arg(i % 5 * 0.5, 0, 'f', 2);
                });
        // Closed before the benchmarks, which open the file themselves.
        ado.Connection(cn_CloseAndDestroy);
    }

    void drop()
    {
        // The target's own connection goes first. The drop then runs from the postgres database,
        // since a session cannot drop the one it is in, and FORCE ends any other session still
        // there.
        target.reset();
        PGconn* admin = server.connect(QStringLiteral("postgres"));
        PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS \"" + database.toStdString() + "\" WITH (FORCE)").c_str()));
        PQfinish(admin);
    }
};

std::unique_ptr<Clinic> g_clinic;

// One value of COPY's text form.
void appendCopyValue(QByteArray& out, sqlite3_stmt* st, int column)
{
    // The type is asked before the text, because SQLite leaves it undefined once a value has been
    // converted. NULL becomes \N, which keeps it apart from an empty string, written as nothing at
    // all.
    if (sqlite3_column_type(st, column) == SQLITE_NULL) {
        out += "\\N";
        return;
    }
    // SQLite turns numbers into text here. The pointer holds only until the statement steps on, so
    // the bytes are copied at once.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    for (const char* c = text; *c; ++c) {
        // Tab separates the columns and newline ends the row in this format, and backslash starts
        // an escape, so these characters cannot go through raw within a value.
        switch (*c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += *c;
        }
    }
}

// The same rows of one table read with SQLite's calls and sent by COPY,
// after the same DELETE, in one transaction, the key numbering set after.
void copyTable(PGconn* pg, sqlite3* db, const char* table)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + table).c_str(), -1, &st, nullptr);
    // Builds a quoted list such as "nIdCliente","sCliente". Naming the columns in the file's order
    // means the server table may have them in another order, and the quotes keep their capitals.
    QByteArray columns;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
        columns += (c ? ",\"" : "\"") + QByteArray(sqlite3_column_name(st, c)) + '"';
    // From the second repetition on the table holds the rows of the last one, and their keys would
    // clash with the same keys copied again.
    PQclear(PQexec(pg, (std::string("DELETE FROM \"") + table + "\"").c_str()));
    PQclear(PQexec(pg, (std::string("COPY \"") + table + "\" (" + columns.toStdString() + ") FROM STDIN").c_str()));
    QByteArray chunk;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (c)
                chunk += '\t';
            appendCopyValue(chunk, st, c);
        }
        chunk += '\n';
        // Checked after a whole row, so a buffer goes out once it passes 1,048,576 bytes and
        // memory stays bounded however large the table is.
        if (chunk.size() > (1 << 20)) {
            PQputCopyData(pg, chunk.constData(), int(chunk.size()));
            chunk.clear();
        }
    }
    sqlite3_finalize(st);
    // Sends the rows left since the last full buffer; a small table goes entirely through here.
    PQputCopyData(pg, chunk.constData(), int(chunk.size()));
    // A null message ends the COPY normally; a text would make the server abort it.
    PQputCopyEnd(pg, nullptr);
    // The results must be read until null before the connection takes another command. The COPY's
    // own success or error arrives here.
    while (PGresult* r = PQgetResult(pg)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "COPY %s: %s\n", table, PQresultErrorMessage(r));
        PQclear(r);
    }
    // The rows bring their keys with them, which does not advance the identity numbering. The
    // inner double quotes keep the capitals of the table name.
    PQclear(PQexec(pg, (std::string("SELECT orvela.identity_reset('\"") + table + "\"')").c_str()));
}

void BM_Traspaso(benchmark::State& state)
{
    // main has prepared the clinic before any benchmark runs, so the pointer is not null here.
    Clinic& c = *g_clinic;
    MdbOrvela_MdfOrvela engine(*c.target);
    // From the second run on, the server holds the clinic's clients.
    engine.setPregunta([](const QString&) { return true; });
    // An optional batch size for trying other values; unset, zero or negative leaves the engine's
    // own.
    if (const int batch = qEnvironmentVariableIntValue("ORVELA_TRASPASO_BENCH_BATCH"); batch > 0)
        engine.setFilasPorLote(batch);
    for (auto _ : state) {
        const MdbOrvela_MdfOrvela::Resultado r = engine.Traspasar(c.file);
        if (r.estado != MdbOrvela_MdfOrvela::Resultado::Traspasado)
            state.SkipWithError(qUtf8Printable(engine.Mensaje(r)));
    }
    // Counts the two large tables only, as BM_SameRowsByCopy does, so both report the same number.
    state.counters["rows"] = clients() + pets();
}

void BM_SameRowsByCopy(benchmark::State& state)
{
    Clinic& c = *g_clinic;
    PGconn* pg = c.server.connect(c.database);
    // Names without a schema are looked up in public first, then in orvela.
    PQclear(PQexec(pg, "SET search_path = public, orvela"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(c.file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        // Each table has its own transaction, so its delete and its copy are committed together.
        PQclear(PQexec(pg, "BEGIN"));
        copyTable(pg, db, "Clientes");
        PQclear(PQexec(pg, "COMMIT"));
        PQclear(PQexec(pg, "BEGIN"));
        copyTable(pg, db, "Mascotas");
        PQclear(PQexec(pg, "COMMIT"));
    }
    // Can close because copyTable has finalized its statements; sqlite3_close refuses while one is
    // open.
    sqlite3_close(db);
    PQfinish(pg);
    state.counters["rows"] = clients() + pets();
}

// One pass is long enough to time by itself, so the count is fixed at one and repeated three times
// to show the spread.
BENCHMARK(BM_Traspaso)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_SameRowsByCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Checked before the clinic is made, so a run without the cluster ends at once and leaves
    // nothing behind.
    if (qEnvironmentVariableIsEmpty("ORVELA_TEST_PG_PORT")) {
        std::fprintf(stderr, "ORVELA_TEST_PG_PORT is not set: start the test cluster first (scripts/pg-cluster.sh)\n");
        return 1;
    }
    g_clinic = std::make_unique<Clinic>();
    if (!g_clinic->prepare())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The database is dropped while the object still holds its name and server; the reset then
    // removes the temporary folder, before the application object goes.
    g_clinic->drop();
    g_clinic.reset();
    return 0;
}
