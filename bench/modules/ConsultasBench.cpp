// The consultation list over 100,000 consultations of 2,000 pets on the
// embedded file: one pet's consultations of one specialty listed after a
// press of the specialty's button (the pickers' pet looked up, the list's
// first page shown), for a pet with the usual few consultations of it and
// for one with 3,000, each beside the same reads through CAdo: the pet's
// row and the list's statement read whole.
#include "BenchClinic.h"
#include "Consultas.h"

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

#include <functional>
#include <memory>

namespace {

constexpr int kClients = 1000;
constexpr int kPets = 2000;
constexpr int kConsultas = 100000;
// Pet 1's consultations of specialty 2, out of the total.
constexpr int kBusyPet = 3000;

struct Clinic
{
    QTemporaryDir dir;
    std::unique_ptr<Mainform> host;
    Consultas* list = nullptr;

    Clinic()
    {
        const QString file = dir.filePath(QStringLiteral("Orvela.mdb"));
        CAdo& ado = BenchClinic::CreateEmbedded(file);
        fill(ado);
        G::gnWorkDate = 20240315;
        BenchClinic::StartSession(dir);
        host = std::make_unique<Mainform>([]() -> QWidget* { return new Consultas; });
        host->resize(1200, 800);
        host->show();
        QCoreApplication::processEvents();
        list = qobject_cast<Consultas*>(host->MainScreen());
    }

    // The schema's checks call the engine functions of the data layer, so
    // the rows go in through it, a thousand to a statement.
    static void fill(CAdo& ado)
    {
        ado.Execute(QStringLiteral("INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Perro')"));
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
        batches(kClients, QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES "),
                [](int i) { return QStringLiteral("('Cliente %1', true)").arg(i, 6, 10, QLatin1Char('0')); });
        batches(kPets, QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, nIdTipoEspecie) VALUES "),
                [](int i) {
                    return QStringLiteral("('Mascota %1', %2, true, 1)")
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(1 + (i - 1) % kClients);
                });
        batches(kConsultas,
                QStringLiteral("INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta, sObservaciones, "
                               "nEspecialidad) VALUES "),
                [](int i) {
                    const int pet = i <= kBusyPet ? 1 : 2 + (i - kBusyPet) % (kPets - 1);
                    const int especialidad = i <= kBusyPet ? 2 : i % 6;
                    return QStringLiteral("(%1, %2, %3, 'Observación %4', %5)")
                        .arg(pet)
                        .arg(1 + (pet - 1) % kClients)
                        .arg(20200101 + i % 28)
                        .arg(i)
                        .arg(especialidad);
                });
    }

    void pick(int pet)
    {
        BenchClinic::Widget<QComboBox>(list, "cboMascota_SN")
            ->setEditText(QStringLiteral("Mascota %1").arg(pet, 6, 10, QLatin1Char('0')));
        BenchClinic::Widget<QComboBox>(list, "cboCliente_SN")->setEditText(
            QStringLiteral("Cliente %1").arg(1 + (pet - 1) % kClients, 6, 10, QLatin1Char('0')));
    }
};

// Made by the first benchmark that runs and ended by main while the
// application still stands: its windows cannot outlive it.
std::unique_ptr<Clinic> g_clinic;

Clinic& clinic()
{
    if (!g_clinic)
        g_clinic = std::make_unique<Clinic>();
    return *g_clinic;
}

// args: the pet.
void BM_ListOfPetAndSpecialty(benchmark::State& state)
{
    Clinic& c = clinic();
    c.pick(int(state.range(0)));
    for (auto _ : state) {
        c.list->opEsp_Click(2);
        benchmark::DoNotOptimize(c.list->gd->Rows());
    }
    state.counters["records"] = c.list->gd->RecordsQy();
}

// The list reads the picked pet's row at every display to know whose
// consultations to show, so the baseline reads it too, with the pickers'
// own statement, before the list's statement.
void BM_CAdoOfPetAndSpecialty(benchmark::State& state)
{
    Clinic& c = clinic();
    c.pick(int(state.range(0)));
    c.list->opEsp_Click(2);
    const QString sql = c.list->sSQL_Last;
    const QString petSql = QStringLiteral(
        "SELECT Mascotas.nIdMascota, Mascotas.sMascota, TipoEspecie.sTipoEspecie, Clientes.nIdCliente, "
        "Clientes.sCliente, Mascotas.nIdEmpleado FROM (Mascotas LEFT JOIN Clientes ON "
        "Mascotas.nIdCliente = Clientes.nIdCliente) LEFT JOIN TipoEspecie ON Mascotas.nIdTipoEspecie = "
        "TipoEspecie.nIdTipoEspecie WHERE Mascotas.sMascota = ? AND Clientes.sCliente = ?");
    const QVector<QVariant> picked = {BenchClinic::Widget<QComboBox>(c.list, "cboMascota_SN")->currentText(),
                                      BenchClinic::Widget<QComboBox>(c.list, "cboCliente_SN")->currentText()};
    for (auto _ : state) {
        qint64 affected = 0;
        AdoRecordsetPtr pet = G::Ado().GetConnection()->Execute(petSql, picked, affected);
        benchmark::DoNotOptimize(pet->Eof());
        pet->Close();
        BenchClinic::ReadWhole(sql);
    }
}

} // namespace

BENCHMARK(BM_ListOfPetAndSpecialty)->Arg(7)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoOfPetAndSpecialty)->Arg(7)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchClinic::RunBenchmarks(argc, argv, [] { g_clinic.reset(); });
}
