// The scheduling programs over a large clinic, on the embedded file (/0) or,
// with --server, on the test cluster (/1; ORVELA_TEST_PG_PORT names it),
// one engine a run: the diary's
// week of one employee among 100,000 appointments and the reminders list of
// 100,000 reminders, each beside the same statement read whole through
// CAdo::GetRs; the launcher's reminder poll with nothing due over those
// reminders, beside the same poll over an empty table.
#include "BenchClinic.h"
#include "BenchMain.h"
#include "BenchServer.h"
#include "Dietario.h"
#include "Menu.h"
#include "Recordatorios.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

namespace {

// Times two screens and a reminder poll against a generated clinic that is built on first use and
// then kept for the run. A benchmark asks clinic() for it, leaves on null, and gets its window
// ready before the timed loop. The bare reads take their SQL from the screen's sSQL_Last after one
// fill, so both sides of a pair run the same statement. G's shared data object holds the
// connection, and g_engine, set before the benchmarks start, decides which engine's half runs. The
// poll over the empty table must stay last, because it deletes the reminders.
constexpr int kAppointments = 100000;
constexpr int kReminders = 100000;
constexpr int kEmployees = 10;
constexpr int kClients = 1000;

// Handling one round of events can post more, hence three rounds. DeferredDelete is sent by hand
// because processEvents() called outside a running event loop leaves objects given to
// deleteLater() standing.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Calls row with 1 to count and joins the results into multi-row inserts, so 100,000 rows take 100
// statements. head must end where the first row's bracket goes, since nothing is put between them.
void batches(CAdo& ado, int count, const QString& head, const std::function<QString(int)>& row)
{
    QStringList values;
    for (int i = 1; i <= count; ++i) {
        values << row(i);
        // The second test sends the last, shorter batch: with a count of 10 it is the one that
        // fires. A count of 0 never enters the loop, so no statement without rows is sent.
        if (values.size() == 1000 || i == count) {
            ado.Execute(head + values.join(QLatin1Char(',')));
            values.clear();
        }
    }
}

// Employees who use the diary, clients with one pet each, three subject
// kinds; appointments spread over the employees and three years from
// 2023; reminders over the same years, all of them already past.
void fill(CAdo& ado)
{
    ado.Execute(QStringLiteral("INSERT INTO TipoAsunto (sTipoAsunto) VALUES ('Consulta'), ('Vacunación'), ('Peluquería')"));
    batches(ado, kEmployees, QStringLiteral("INSERT INTO Empleados (sEmpleado, bActivo, bUsaDietario) VALUES "),
            [](int i) { return QStringLiteral("('Empleado %1', true, true)").arg(i, 2, 10, QLatin1Char('0')); });
    batches(ado, kClients, QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES "),
            [](int i) { return QStringLiteral("('Cliente %1', true)").arg(i, 4, 10, QLatin1Char('0')); });
    // Pet i belongs to client i, which counts on the clients being numbered from 1 in the order
    // they were inserted.
    batches(ado, kClients, QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo) VALUES "),
            [](int i) { return QStringLiteral("('Mascota %1', %1, true)").arg(i); });
    const QDate first(2023, 1, 1);
    batches(ado, kAppointments,
            QStringLiteral("INSERT INTO Dietario (dAsunto, hAsunto, sAsunto, bAvisado, nIdEmpleado, nIdCliente, "
                           "nIdMascota, nIdTipoAsunto) VALUES "),
            [&first](int i) {
                // Offsets run from 0 to 1094, so the days go from 2023-01-01 to 2025-12-30 and
                // then start over, about 91 appointments a day.
                const QDate day = first.addDays(i % 1095);
                const int client = 1 + i % kClients;
                // For i = 7 the row gets day 20230108, time 800 + 700 + 45 = 1545, employee 1 + 1
                // % 10 = 2, client and pet 8, and kind 1 + 7 % 3 = 2. %5 stands twice, so one
                // arg() fills both client and pet.
                return QStringLiteral("(%1, %2, 'Cita %3', false, %4, %5, %5, %6)")
                    .arg(day.toString(QStringLiteral("yyyyMMdd")))
                    .arg(800 + (i % 10) * 100 + (i % 4) * 15)
                    .arg(i)
                    .arg(1 + (i / 7) % kEmployees)
                    .arg(client)
                    .arg(1 + i % 3);
            });
    batches(ado, kReminders, QStringLiteral("INSERT INTO Recordatorios (sRecordatorio, dAviso, hAviso, bAvisado) VALUES "),
            [&first](int i) {
                return QStringLiteral("('Recordatorio %1', %2, %3, false)")
                    .arg(i)
                    .arg(first.addDays(i % 1095).toString(QStringLiteral("yyyyMMdd")))
                    .arg(800 + i % 600);
            });
}

// Owns one engine's database and the windows opened over it. Members are destroyed in reverse
// order, so the menu and both windows go before dir removes its folder.
struct Clinic
{
    qint16 engine = 0;
    QString dataSource;
    QTemporaryDir dir;
    std::unique_ptr<Mainform> diaryHost;
    std::unique_ptr<Mainform> remindersHost;
    std::unique_ptr<Menu> menu;
    // Kept with the clinic because the library may call a benchmark function several times while
    // it settles on an iteration count.
    bool emptied = false;

    explicit Clinic(qint16 nEngine) : engine(nEngine)
    {
        if (engine == 1) {
            BenchServer& s = server();
            // admin() works from the postgres database, as the new one cannot be connected to
            // before it exists. template0 allows UTF8 whatever encoding template1 has.
            s.admin(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(s.database));
            s.created = true;
            dataSource = s.database + QLatin1Char('|') + s.host + QLatin1Char(',') + s.port;
        } else {
            dataSource = dir.filePath(QStringLiteral("Orvela.mdb"));
            sqlite3* empty = nullptr;
            // Opening and closing leaves a zero-length file, which SQLite takes for an empty
            // database, so the path exists before Setup is given it.
            sqlite3_open(dataSource.toUtf8().constData(), &empty);
            sqlite3_close(empty);
        }
        // The connection comes first, because the schema and the rows are written through G's data
        // object.
        connect();
        CAdo& ado = G::Ado();
        BenchClinic::CreateSchema(ado);
        fill(ado);
    }

    void connect() const
    {
        CAdo& ado = G::Ado();
        ado.setLang(QStringLiteral("es"));
        const bool ok = engine == 1 ? ado.Setup(1, dataSource, server().user, server().password)
                                    : ado.Setup(0, dataSource);
        // Ends the process, since without a database there is nothing to fill or measure.
        if (!ok)
            qFatal("no connection to %s", qPrintable(dataSource));
        G::gnIdSucursal = 1;
        BenchClinic::StartSession(dir);
    }

    // Makes the window on the first call and returns the same screen afterwards. Callers fetch it
    // before their loop, which keeps its creation and the setting of the filters out of the
    // timing.
    Dietario* diary()
    {
        if (!diaryHost) {
            diaryHost = std::make_unique<Mainform>([]() -> QWidget* { return new Dietario; });
            diaryHost->resize(1200, 800);
            diaryHost->show();
            // Events posted while the window was made and shown are handled here, before the
            // filters are set rather than after.
            settle();
            auto* screen = qobject_cast<Dietario*>(diaryHost->MainScreen());
            screen->findChild<QComboBox*>(QStringLiteral("cboEmpleado_SN"))->setCurrentIndex(3);
            // Day first: 5 to 11 June 2024, seven days inside the generated years. At 91
            // appointments a day over ten employees, that is about 64 for an employee on average.
            screen->findChild<QLineEdit*>(QStringLiteral("FechaDesde_LD"))->setText(QStringLiteral("05/06/2024"));
            screen->findChild<QLineEdit*>(QStringLiteral("FechaHasta_LD"))->setText(QStringLiteral("11/06/2024"));
        }
        return qobject_cast<Dietario*>(diaryHost->MainScreen());
    }
    // Cached like the diary, but no filter is set, so the list keeps the ones it opens with.
    Recordatorios* reminders()
    {
        if (!remindersHost) {
            remindersHost = std::make_unique<Mainform>([]() -> QWidget* { return new Recordatorios; });
            remindersHost->resize(1200, 800);
            remindersHost->show();
            settle();
        }
        return qobject_cast<Recordatorios*>(remindersHost->MainScreen());
    }
    Menu* launcherMenu()
    {
        if (!menu) {
            menu = std::make_unique<Menu>();
            // A fixed clock keeps the poll independent of the day of the run. It stands after the
            // last generated reminder, which falls on 2025-12-30.
            menu->setClock([] { return QDateTime(QDate(2026, 6, 1), QTime(10, 15)); });
        }
        return menu.get();
    }
};

// Indexed by engine: 0 for the file, 1 for the server.
std::unique_ptr<Clinic> g_clinics[2];
// The engine G's data object is connected to, or -1 before the first clinic is made.
qint16 g_connected = -1;
qint16 g_engine = 0;

// The clinic of the engine, its connection the data object's.
Clinic* clinic(benchmark::State& state)
{
    const auto engine = qint16(state.range(0));
    // SkipWithError marks the run but does not leave the function, so null tells the caller to
    // return before its loop.
    if (engine != g_engine) {
        state.SkipWithError(engine == 1 ? "the server's half runs with --server" : "the file's half runs without --server");
        return nullptr;
    }
    if (engine == 1 && server().port.isEmpty()) {
        state.SkipWithError("ORVELA_TEST_PG_PORT is not set: the server half needs the test cluster");
        return nullptr;
    }
    // Filling waits until the checks above have passed, so a skipped benchmark does not pay for
    // it. The constructor connects too, hence g_connected is set without another connect().
    if (!g_clinics[engine]) {
        g_clinics[engine] = std::make_unique<Clinic>(engine);
        g_connected = engine;
    }
    if (g_connected != engine) {
        g_clinics[engine]->connect();
        g_connected = engine;
    }
    return g_clinics[engine].get();
}

void BM_DiaryWeek(benchmark::State& state)
{
    Clinic* c = clinic(state);
    if (!c)
        return;
    Dietario* diary = c->diary();
    for (auto _ : state) {
        diary->gd->SendData_Db_To_Grid();
        benchmark::DoNotOptimize(diary->gd->Rows());
    }
    state.counters["shown"] = diary->gd->RecordsQy();
}

void BM_CAdoDiaryWeek(benchmark::State& state)
{
    Clinic* c = clinic(state);
    if (!c)
        return;
    Dietario* diary = c->diary();
    // One untimed fill makes the screen build its statement. The text is then copied, and the loop
    // measures the read without the grid.
    diary->gd->SendData_Db_To_Grid();
    const QString sql = diary->sSQL_Last;
    for (auto _ : state)
        BenchClinic::ReadWhole(sql);
}

void BM_RemindersList(benchmark::State& state)
{
    Clinic* c = clinic(state);
    if (!c)
        return;
    Recordatorios* list = c->reminders();
    for (auto _ : state) {
        list->gd->SendData_Db_To_Grid();
        benchmark::DoNotOptimize(list->gd->Rows());
    }
    state.counters["records"] = list->gd->RecordsQy();
}

void BM_CAdoReminders(benchmark::State& state)
{
    Clinic* c = clinic(state);
    if (!c)
        return;
    Recordatorios* list = c->reminders();
    list->gd->SendData_Db_To_Grid();
    const QString sql = list->sSQL_Last;
    for (auto _ : state)
        BenchClinic::ReadWhole(sql);
}

void BM_LauncherPoll(benchmark::State& state)
{
    Clinic* c = clinic(state);
    if (!c)
        return;
    Menu* menu = c->launcherMenu();
    for (auto _ : state)
        menu->ChequearRecordatorios();
}

// Runs last of the clinic: the reminders are gone after it.
void BM_LauncherPollEmptyTable(benchmark::State& state)
{
    Clinic* c = clinic(state);
    if (!c)
        return;
    // Later calls find the table already empty, so the delete runs once and stays outside the
    // timed loop.
    if (!c->emptied) {
        G::Ado().Execute(QStringLiteral("DELETE FROM Recordatorios"));
        c->emptied = true;
    }
    Menu* menu = c->launcherMenu();
    for (auto _ : state)
        menu->ChequearRecordatorios();
}

} // namespace

// Both engines are registered in every run, and clinic() skips the one that was not chosen.
BENCHMARK(BM_DiaryWeek)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoDiaryWeek)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemindersList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoReminders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LauncherPoll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LauncherPollEmptyTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The second function empties g_clinics while the application exists; as globals they would
// otherwise outlive it, and widgets must not.
int main(int argc, char** argv)
{
    return RunModuleBenchmarks(
        argc, argv, [] { g_engine = 1; },
        [] {
            for (auto& c : g_clinics)
                c.reset();
        });
}
