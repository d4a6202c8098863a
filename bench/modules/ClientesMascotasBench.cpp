// The list of the clients and pets program over 100,000 clients with
// 150,000 pets on the embedded file: the list rebuilt after a typed client
// prefix and after a quick filter (the species of the selected row), each
// beside the same statement read whole through CAdo::GetRs.
#include "BenchClinic.h"
#include "ClientesMascotas.h"
#include "GClientesMascotas.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int kClients = 100000;

constexpr int kPets = 150000;

// Clients "Cliente 000001" ... of two types and two towns, one in ten
// inactive; pets, one for every client and a second for every other one,
// of two species and three breeds.
const char* const kTypes[] = {
    "INSERT INTO TipoCliente (sTipoCliente) VALUES ('Particular')",
    "INSERT INTO TipoCliente (sTipoCliente) VALUES ('Criador')",
    "INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Perro')",
    "INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Gato')",
    "INSERT INTO TipoRaza (sTipoRaza, nIdTipoEspecie) VALUES ('Común', 1)",
    "INSERT INTO TipoRaza (sTipoRaza, nIdTipoEspecie) VALUES ('Siamés', 2)",
    "INSERT INTO TipoRaza (sTipoRaza, nIdTipoEspecie) VALUES ('Común', 2)",
};

struct Clinic
{
    QTemporaryDir dir;
    std::unique_ptr<Mainform> host;
    ClientesMascotas* list = nullptr;
    // The list's client name box and its species filter, found once by name.
    QLineEdit* clientBox = nullptr;
    QCheckBox* speciesFilter = nullptr;

    Clinic()
    {
        const QString file = dir.filePath(QStringLiteral("Orvela.mdb"));
        CAdo& ado = BenchClinic::CreateEmbedded(file);
        fill(ado);
        BenchClinic::StartSession(dir);
        host = std::make_unique<Mainform>([]() -> QWidget* { return new ClientesMascotas; });
        host->resize(1200, 800);
        host->show();
        QCoreApplication::processEvents();
        list = qobject_cast<ClientesMascotas*>(host->MainScreen());
        clientBox = BenchClinic::Widget<QLineEdit>(list, "txtFiltroCliente_TX");
        speciesFilter = BenchClinic::Widget<QCheckBox>(list, "ckEspecieMascota_TX");
    }

    // The schema's checks call the engine functions of the data layer, so
    // the rows go in through it, a thousand to a statement.
    static void fill(CAdo& ado)
    {
        for (const char* sql : kTypes)
            ado.Execute(QString::fromUtf8(sql));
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
        batches(kClients,
                QStringLiteral("INSERT INTO Clientes (sCliente, sPoblacion, sProvincia, nIdTipoCliente, bActivo, nSaldo) VALUES "),
                [](int i) {
                    return QStringLiteral("('Cliente %1', '%2', 'Galicia', %3, %4, 0)")
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(i % 2 ? QStringLiteral("Lugo") : QStringLiteral("Vigo"))
                        .arg(1 + i % 2)
                        .arg(i % 10 ? QStringLiteral("true") : QStringLiteral("false"));
                });
        batches(kPets,
                QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo, nIdTipoEspecie, nIdTipoRaza) VALUES "),
                [](int i) {
                    return QStringLiteral("('Mascota %1', %2, true, '%3', %4, %5)")
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(i <= kClients ? i : (i - kClients) * 2)
                        .arg(i % 2 ? QStringLiteral("Hembra") : QStringLiteral("Macho"))
                        .arg(1 + i % 2)
                        .arg(1 + i % 3);
                });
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

const QString kPrefix = QStringLiteral("Cliente 0999");

void BM_ListTypedPrefix(benchmark::State& state)
{
    Clinic& c = clinic();
    for (auto _ : state) {
        state.PauseTiming();
        c.clientBox->clear();
        state.ResumeTiming();
        c.clientBox->setText(kPrefix);
        benchmark::DoNotOptimize(c.list->gd->Rows());
    }
    state.counters["shown"] = c.list->gd->Rows() - 2;
}

void BM_CAdoTypedPrefix(benchmark::State& state)
{
    Clinic& c = clinic();
    c.clientBox->clear();
    c.clientBox->setText(kPrefix);
    const QString sql = c.list->sSQL_Last;
    for (auto _ : state) {
        BenchClinic::ReadWhole(sql);
    }
}

// A quick filter on a full list: the species of the selected row.
void selectFirstOfFullList(Clinic& c)
{
    c.speciesFilter->setChecked(false);
    c.clientBox->setText(QStringLiteral("Cliente"));
}

void BM_ListQuickFilter(benchmark::State& state)
{
    Clinic& c = clinic();
    for (auto _ : state) {
        state.PauseTiming();
        selectFirstOfFullList(c);
        state.ResumeTiming();
        c.speciesFilter->click();
        benchmark::DoNotOptimize(c.list->gd->Rows());
    }
}

void BM_CAdoQuickFilter(benchmark::State& state)
{
    Clinic& c = clinic();
    selectFirstOfFullList(c);
    c.speciesFilter->click();
    const QString sql = c.list->sSQL_Last;
    for (auto _ : state) {
        BenchClinic::ReadWhole(sql);
    }
}

} // namespace

BENCHMARK(BM_ListTypedPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoTypedPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListQuickFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CAdoQuickFilter)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchClinic::RunBenchmarks(argc, argv, [] { g_clinic.reset(); });
}
