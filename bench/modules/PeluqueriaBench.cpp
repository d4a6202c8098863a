// The grooming sessions list over 100,000 sessions of 5,000 pets on the
// embedded file: the grid after the pet is typed in the combo (its owner
// found, the sessions' first page shown), for a pet with the usual twenty
// sessions typed again, for one with 3,000, and for two usual pets of
// different owners typed in turn, each beside the same statement read whole
// through CAdo::GetRs after the two reads that find the pet and its owner.
#include "BenchClinic.h"
#include "Sesiones.h"

#include "CSearch.h"
#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

int envCount(const char* name, int fallback)
{
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

const int kPets = envCount("ORVELA_PELUQUERIA_BENCH_PETS", 5000);
const int kSessions = envCount("ORVELA_PELUQUERIA_BENCH_SESSIONS", 100000);
// The pet with many sessions: 3% of them.
const int kBusyPet = 2;
const int kBusySessions = kSessions * 3 / 100;

QString petName(int i)
{
    return QStringLiteral("Mascota %1").arg(i, 5, 10, QLatin1Char('0'));
}

QString clientName(int i)
{
    return QStringLiteral("Cliente %1").arg(i, 5, 10, QLatin1Char('0'));
}

struct Clinic
{
    QTemporaryDir dir;
    std::unique_ptr<Mainform> host;
    // The list's pet and client combos, found once by name.
    QComboBox* petCombo = nullptr;
    QComboBox* clientCombo = nullptr;

    Clinic()
    {
        const QString file = dir.filePath(QStringLiteral("Orvela.mdb"));
        CAdo& ado = BenchClinic::CreateEmbedded(file);
        fill(ado);
        BenchClinic::StartSession(dir);
        host = std::make_unique<Mainform>([]() -> QWidget* { return new Sesiones; });
        host->resize(1200, 800);
        host->show();
        QCoreApplication::processEvents();
        petCombo = BenchClinic::Widget<QComboBox>(list(), "cboMascota_SN");
        clientCombo = BenchClinic::Widget<QComboBox>(list(), "cboCliente_SN");
    }

    // One client a pet; the sessions spread over the pets, 20 each on
    // average, over four years of dates.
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
        ado.Execute(QStringLiteral("INSERT INTO Usuarios (sUsuario, nIdUsuarioGrupo) VALUES ('Admin', 1)"));
        batches(kPets, QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES "),
                [](int i) { return QStringLiteral("('%1', true)").arg(clientName(i)); });
        batches(kPets, QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo) VALUES "),
                [](int i) { return QStringLiteral("('%1', %2, true)").arg(petName(i)).arg(i); });
        batches(kSessions,
                QStringLiteral("INSERT INTO PeluqueriaSesiones (nIdUsuario, nIdCliente, nIdMascota, dSesion, hSesion, "
                               "sDescripcion, sStatus) VALUES "),
                [](int i) {
                    const int pet = i <= kBusySessions ? kBusyPet : 1 + (i * 7919) % kPets;
                    return QStringLiteral("(1, %1, %1, %2, %3, 'Sesión %4', 'Hecho')")
                        .arg(pet)
                        .arg(20200101 + (i % 4) * 10000 + (i % 12) * 100 + i % 28)
                        .arg(900 + i % 9 * 100)
                        .arg(i);
                });
    }

    Sesiones* list() const { return qobject_cast<Sesiones*>(host->MainScreen()); }

    // Pet i typed in the pet combo: its one owner is chosen with it.
    void pick(int i) const
    {
        petCombo->setEditText(petName(i));
        list()->dm->RedefinirClientes();
    }
};

std::unique_ptr<Clinic> g_clinic;

Clinic& clinic()
{
    if (!g_clinic)
        g_clinic = std::make_unique<Clinic>();
    return *g_clinic;
}

void BM_SesionesPetChange(benchmark::State& state)
{
    Clinic& c = clinic();
    for (auto _ : state) {
        c.pick(int(state.range(0)));
        benchmark::DoNotOptimize(c.list()->gd->Rows());
    }
    state.counters["records"] = c.list()->gd->RecordsQy();
}

// The reads a pet change cannot do without, each once: the owners of the
// typed pet for the client combo, the pet's row for its id and client, and
// the list's statement read whole.
struct BareChange
{
    QString pet, client, sql;

    // As the list holds them after pet i was chosen.
    static BareChange of(int i)
    {
        Clinic& c = clinic();
        c.pick(i);
        return {petName(i), c.clientCombo->currentText(), c.list()->sSQL_Last};
    }

    void read() const
    {
        AdoConnection* connection = G::Ado().GetConnection();
        qint64 affected = 0;
        AdoRecordsetPtr owners = connection->Execute(
            QStringLiteral("SELECT DISTINCT Clientes.sCliente FROM Clientes INNER JOIN Mascotas ON Clientes.nIdCliente = "
                           "Mascotas.nIdCliente WHERE Mascotas.sMascota = ? ORDER BY Clientes.sCliente"),
            {pet}, affected);
        benchmark::DoNotOptimize(owners->Eof());
        AdoRecordsetPtr row = connection->Execute(
            QStringLiteral("SELECT Mascotas.nIdMascota, Mascotas.sMascota, TipoEspecie.sTipoEspecie, Clientes.nIdCliente, "
                           "Clientes.sCliente, Mascotas.nIdEmpleado FROM (Mascotas LEFT JOIN Clientes ON "
                           "Mascotas.nIdCliente = Clientes.nIdCliente) LEFT JOIN TipoEspecie ON Mascotas.nIdTipoEspecie = "
                           "TipoEspecie.nIdTipoEspecie WHERE Mascotas.sMascota = ? AND Clientes.sCliente = ?"),
            {pet, client}, affected);
        benchmark::DoNotOptimize(row->Eof());
        BenchClinic::ReadWhole(sql);
    }
};

void BM_CAdoSesiones(benchmark::State& state)
{
    const BareChange change = BareChange::of(int(state.range(0)));
    for (auto _ : state)
        change.read();
}

// Two usual pets of different owners chosen in turn, so that every change
// brings another owner and other sessions.
constexpr int kOtherUsualPet = 3;

void BM_SesionesTwoPetsInTurn(benchmark::State& state)
{
    Clinic& c = clinic();
    int n = 0;
    for (auto _ : state) {
        c.pick(n++ % 2 == 0 ? 1 : kOtherUsualPet);
        benchmark::DoNotOptimize(c.list()->gd->Rows());
    }
    state.counters["records"] = c.list()->gd->RecordsQy();
}

void BM_CAdoTwoPetsInTurn(benchmark::State& state)
{
    const BareChange changes[] = {BareChange::of(1), BareChange::of(kOtherUsualPet)};
    int n = 0;
    for (auto _ : state)
        changes[n++ % 2].read();
}

} // namespace

BENCHMARK(BM_SesionesPetChange)->Arg(1)->Arg(kBusyPet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoSesiones)->Arg(1)->Arg(kBusyPet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SesionesTwoPetsInTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoTwoPetsInTurn)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchClinic::RunBenchmarks(argc, argv, [] { g_clinic.reset(); });
}
