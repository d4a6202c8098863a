// A table click of the administration console on a table of 100,000 rows,
// up to its first grid page shown, on either engine. Beside it, in the same
// run, the two record-set runs of the same statement that the click makes
// (the table view and the grid) and a plain table widget filled with the
// same page: the click should cost at most twice their sum.

#include "Ado.h"
#include "ConsoleSql.h"
#include "DbTool.h"
#include "MainForm.h"

#include "AdoConnection.h"
#include "VbVariant.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>

namespace {

// Times three things per engine: a table click on MainForm, the same statement run twice through
// Ado, and a plain QTableWidget filled with the same page. The three share one Console per engine,
// which console() builds on first use, so the fill of the big table is paid once and stays out of
// the timed loops. Each benchmark tests ready() first and skips itself if the setup did not end
// with a table chosen. main registers the server runs only when a server port is set, and destroys
// the consoles while the application still exists.
constexpr int kRows = 100000;
const char* const kTable = "Mascotas";
const char* const kCreate = "CREATE TABLE Mascotas (nIdMascota int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
                            "sNombre nvarchar(50), nPeso float, bActivo bit NOT NULL DEFAULT 0, sRaza nvarchar(30))";

QByteArray env(const char* name)
{
    return qgetenv(name);
}

QByteArray pgHost()
{
    return env("ORVELA_TEST_PG_HOST").isEmpty() ? QByteArray("127.0.0.1") : env("ORVELA_TEST_PG_HOST");
}

// Opens and closes a connection of its own, so each call can name another database: "postgres" to
// create or drop, the new one to fill. Only PGRES_COMMAND_OK counts as success, so a statement
// that returns rows would yield false.
bool pgExec(const QByteArray& database, const QByteArray& sql)
{
    // These named arrays must outlive the connect call, because values[] below holds bare pointers
    // into them.
    const QByteArray host = pgHost(), port = env("ORVELA_TEST_PG_PORT"), user = env("ORVELA_TEST_PG_USER"),
                     password = env("ORVELA_TEST_PG_PASSWORD");
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(),
                            database.constData(), nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.constData());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            fprintf(stderr, "%s\n", PQerrorMessage(c));
        PQclear(r);
    }
    // PQfinish is due after a failed connect too, since libpq hands back an object that holds the
    // error.
    PQfinish(c);
    return ok;
}

// An install root whose database holds the big table, and the console on it
// with the table chosen.
class Console
{
public:
    explicit Console(qint16 engine)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Data"));
        tool = std::make_unique<DbTool>(m_dir.filePath(QStringLiteral("Orvela/Exe")));
        QByteArray ini = "[Database]\r\n";
        if (engine == DbTool::engAccess) {
            ini += "Engine=0\r\n";
            QFile(tool->databaseFile).open(QIODevice::WriteOnly);
            fillEmbedded();
        } else {
            // Nine characters of prefix and 16 hex digits give a 25-character name, well within
            // PostgreSQL's 63 bytes. The random part keeps two runs on one server from meeting in
            // the same database.
            m_database = "orvela_b_" + QUuid::createUuid().toString(QUuid::Id128).left(16).toUtf8();
            // Sent through "postgres" because the new database cannot be connected to yet.
            // template0 allows an encoding that differs from that of the default template.
            pgExec("postgres", "CREATE DATABASE \"" + m_database + "\" TEMPLATE template0 ENCODING 'UTF8'");
            ini += "Engine=1\r\nMdfServer=" + pgHost() + "," + env("ORVELA_TEST_PG_PORT") + "\r\n";
            fillServer();
        }
        QFile f(tool->iniFile);
        f.open(QIODevice::WriteOnly);
        f.write(ini);
        // The file stays in scope until the constructor ends, so without this close the text could
        // still sit in its buffer while the form loads.
        f.close();

        form = std::make_unique<MainForm>(*tool);
        form->Form_Load();
        if (engine != DbTool::engAccess) {
            form->txtCon[0]->setText(QString::fromUtf8(env("ORVELA_TEST_PG_USER")));
            form->txtCon[1]->setText(QString::fromUtf8(env("ORVELA_TEST_PG_PASSWORD")));
            form->cmdCon_Click();
            // MatchFixedString ignores case. If the name is not listed, nothing is clicked here,
            // and ready() later tells whether a table could be chosen all the same.
            const auto found = form->lstDatBas->findItems(QString::fromUtf8(m_database), Qt::MatchFixedString);
            if (!found.isEmpty()) {
                form->lstDatBas->setCurrentItem(found.first());
                form->lstDatBas_Click();
            }
        }
        // The table is only made current; the call of LsTables_Click is left to the benchmarks.
        const auto table = form->LsTables->findItems(QString::fromLatin1(kTable), Qt::MatchFixedString);
        if (!table.isEmpty())
            form->LsTables->setCurrentItem(table.first());
    }
    // The explicit resets matter: m_dir is declared after form and tool, so by default it would be
    // destroyed first and delete the folder under them. The form goes before the tool it refers
    // to, and the database is dropped last, with FORCE ending sessions still open on it. For the
    // embedded engine m_database is empty and the folder's removal is enough.
    ~Console()
    {
        form.reset();
        tool.reset();
        if (!m_database.isEmpty())
            pgExec("postgres", "DROP DATABASE IF EXISTS \"" + m_database + "\" WITH (FORCE)");
    }
    bool ready() const { return form && form->LsTables->currentItem(); }

    std::unique_ptr<DbTool> tool;
    std::unique_ptr<MainForm> form;

private:
    // Works on a DbTool of its own, so the engine and connection of the member tool are not
    // touched by the setup. The source is a file path for the embedded engine and a database name
    // for the server.
    void createTable(qint16 engine, const QString& source)
    {
        DbTool setup(m_dir.filePath(QStringLiteral("Orvela/Exe")));
        setup.engine = engine;
        if (engine == DbTool::engAccess)
            setup.Connection()->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + source);
        else
            setup.Connection()->Open(QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=") + source
                                         + QStringLiteral(";Data Source=") + QString::fromUtf8(pgHost()) + QLatin1Char(',')
                                         + QString::fromUtf8(env("ORVELA_TEST_PG_PORT")),
                                     QString::fromUtf8(env("ORVELA_TEST_PG_USER")),
                                     QString::fromUtf8(env("ORVELA_TEST_PG_PASSWORD")));
        Ado ado(setup);
        ado.ExecuteScript(QString::fromLatin1(kCreate));
    }
    void fillEmbedded()
    {
        createTable(DbTool::engAccess, tool->databaseFile);
        sqlite3* db = nullptr;
        sqlite3_open(tool->databaseFile.toUtf8().constData(), &db);
        // One transaction around all inserts; otherwise each of the 100,000 rows would be
        // committed on its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Mascotas (sNombre, nPeso, bActivo, sRaza) VALUES (?, ?, ?, ?)", -1, &insert,
                           nullptr);
        for (int i = 1; i <= kRows; ++i) {
            const QByteArray name = "Mascota " + QByteArray::number(i);
            // SQLITE_TRANSIENT makes SQLite copy the text, as name dies at the end of each pass.
            // The literal bound below lives as long as the program and needs no copy.
            sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, i * 0.25);
            // Odd rows get -1 and even rows 0, so row 7 holds -1 here, while fillServer stores 1
            // for the same row.
            sqlite3_bind_int(insert, 3, i % 2 ? -1 : 0);
            sqlite3_bind_text(insert, 4, "Mestizo", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        // The statement has to go before sqlite3_close, which refuses to close a connection with
        // live statements.
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    void fillServer()
    {
        createTable(DbTool::engSqlServer, QString::fromUtf8(m_database));
        pgExec(m_database, "INSERT INTO \"Mascotas\" (\"sNombre\", \"nPeso\", \"bActivo\", \"sRaza\") "
                           "SELECT 'Mascota ' || i, i * 0.25, (i % 2)::smallint, 'Mestizo' FROM generate_series(1, "
                               + QByteArray::number(kRows) + ") AS i");
        // Gives the planner statistics on the new rows at once instead of whenever autovacuum
        // comes by.
        pgExec(m_database, "ANALYZE \"Mascotas\"");
    }

    QTemporaryDir m_dir;
    QByteArray m_database;
};

// Made at the first run of an engine, gone before the application.
std::unique_ptr<Console> consoles[2];

// The engine number is the index into a two-slot array, so only 0 and 1 are valid. A console whose
// setup failed is kept as well, and the later benchmarks of that engine skip without a second
// attempt.
Console& console(qint16 engine)
{
    if (!consoles[engine])
        consoles[engine] = std::make_unique<Console>(engine);
    return *consoles[engine];
}

void TableClick(benchmark::State& state, qint16 engine)
{
    Console& c = console(engine);
    if (!c.ready()) {
        state.SkipWithError("the console did not open the table");
        return;
    }
    for (auto _ : state) {
        c.form->LsTables_Click();
        benchmark::DoNotOptimize(c.form->flexgd->rowCount());
    }
    // The grid has one row more than its data, as PlainTableWidget also assumes, so a count of 1
    // means an empty page.
    if (c.form->flexgd->rowCount() < 2)
        state.SkipWithError("the grid shows no rows");
}

// The two runs of the click's statement: the table view's and the grid's.
void TwoGetRs(benchmark::State& state, qint16 engine)
{
    Console& c = console(engine);
    if (!c.ready()) {
        state.SkipWithError("the console did not open the table");
        return;
    }
    Ado ado(*c.tool);
    const QString sql = ConsoleSql::TableViewQuery(QString::fromLatin1(kTable), QString(), QString());
    for (auto _ : state) {
        // Each pass starts from a fresh copy, so sql stays as built. The second run takes the text
        // as the first GetRs left it.
        QString view = sql;
        benchmark::DoNotOptimize(ado.GetRs(view));
        QString grid = view;
        benchmark::DoNotOptimize(ado.GetRs(grid));
    }
}

// The page the click shows, put into a plain table widget.
void PlainTableWidget(benchmark::State& state, qint16 engine)
{
    Console& c = console(engine);
    if (!c.ready()) {
        state.SkipWithError("the console did not open the table");
        return;
    }
    // Needed even if TableClick ran before: a filter may have left it out, and the size and row
    // count of the grid are read below.
    c.form->LsTables_Click();
    const QTableWidget* shown = c.form->flexgd;
    QStringList header;
    QVector<QVector<QVariant>> page;
    {
        Ado ado(*c.tool);
        QString sql = ConsoleSql::TableViewQuery(QString::fromLatin1(kTable), QString(), QString());
        ado.GetRs(sql);
        AdoRecordsetPtr rs = c.tool->Recordset();
        for (int f = 0; f < rs->FieldCount(); ++f)
            header << rs->Fields(f).Name();
        // The last grid row is not data: a grid of 101 rows makes this read 100 records, or fewer
        // if the record set ends first.
        for (int r = 0; r < shown->rowCount() - 1 && !rs->Eof(); ++r, rs->MoveNext()) {
            QVector<QVariant> row;
            // Values are kept as variants, so that turning them into text is part of the timed
            // loop.
            for (int f = 0; f < rs->FieldCount(); ++f)
                row << rs->Fields(f).Value();
            page << row;
        }
    }
    QTableWidget plain;
    plain.resize(shown->size());
    for (auto _ : state) {
        // Deletes the items of the previous pass, so each pass fills an empty table.
        plain.clearContents();
        plain.setRowCount(0);
        plain.setColumnCount(int(header.size()));
        plain.setHorizontalHeaderLabels(header);
        plain.setRowCount(int(page.size()) + 1);
        for (int r = 0; r < page.size(); ++r) {
            for (int f = 0; f < page[r].size(); ++f)
                plain.setItem(r, f, new QTableWidgetItem(vbIsNull(page[r][f]) ? QString() : page[r][f].toString()));
        }
        benchmark::DoNotOptimize(plain.rowCount());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is made; a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto add = [](const char* name, void (*run)(benchmark::State&, qint16), qint16 engine) {
        // Both captures are by value, because the lambda runs long after add has returned.
        benchmark::RegisterBenchmark(name, [run, engine](benchmark::State& s) { run(s, engine); })
            ->Unit(benchmark::kMillisecond);
    };
    add("TableClick_Embedded", TableClick, DbTool::engAccess);
    add("TwoGetRs_Embedded", TwoGetRs, DbTool::engAccess);
    add("PlainTableWidget_Embedded", PlainTableWidget, DbTool::engAccess);
    if (!qEnvironmentVariableIsEmpty("ORVELA_TEST_PG_PORT")) {
        add("TableClick_Server", TableClick, DbTool::engSqlServer);
        add("TwoGetRs_Server", TwoGetRs, DbTool::engSqlServer);
        add("PlainTableWidget_Server", PlainTableWidget, DbTool::engSqlServer);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& c : consoles)
        c.reset();
    return 0;
}
