// The cards of the clients and pets program on a clinic of 10,000 clients
// with 15,000 pets, on the embedded file, or with --server on a new database
// of the test cluster (scripts/pg-cluster.sh's ORVELA_TEST_PG_* variables):
// - a new client and its new pet saved through their cards (each save its
//   own transaction, and the paints the saves leave for the event loop, so
//   that the notice and the refreshed grids are on the screen), beside the
//   same statements (the new row born locked with its first values, the row
//   write, the pet's check of its client, the reads of the pet's grids)
//   through CAdo in one explicit transaction; both remove their rows outside
//   the timing, so that every iteration meets the same clinic;
// - the client card opened from the list to its first paint, beside an
//   empty screen opened in the same host window to its first paint.
#include "BenchClinic.h"
#include "BenchMain.h"
#include "BenchServer.h"
#include "Cliente.h"
#include "ClientesMascotas.h"
#include "GClientesMascotas.h"
#include "Mascota.h"
#include "MascotaGrids.h"

#include "CardLock.h"
#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "Q4Controls/CEntry.h"
#include "SqlToken.h"
#include "TransactionScope.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>


#include <functional>
#include <memory>

namespace {

constexpr int kClients = 10000;
constexpr int kPets = 15000;

const char* const kTypes[] = {
    "INSERT INTO TipoCliente (sTipoCliente) VALUES ('Particular')",
    "INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Perro')",
    "INSERT INTO TipoRaza (sTipoRaza, nIdTipoEspecie) VALUES ('Común', 1)",
};

// The paints and other work a save leaves queued for the event loop: the
// user waits for them as for the save.
void flushScreen()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The rows an iteration added go, so that the next meets the same clinic.
void removeClientAndPet(CAdo& ado, qint32 nIdCliente, qint32 nIdMascota)
{
    if (nIdMascota > 0)
        ado.Execute(QStringLiteral("DELETE FROM Mascotas WHERE nIdMascota = ") + QString::number(nIdMascota));
    if (nIdCliente > 0)
        ado.Execute(QStringLiteral("DELETE FROM Clientes WHERE nIdCliente = ") + QString::number(nIdCliente));
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool g_onServer = false;

struct Clinic
{
    QTemporaryDir dir;
    std::unique_ptr<Mainform> host;
    ClientesMascotas* list = nullptr;

    Clinic()
    {
        CAdo& ado = g_onServer ? BenchClinic::CreateOnServer()
                               : BenchClinic::CreateEmbedded(dir.filePath(QStringLiteral("Orvela.mdb")));
        fill(ado);
        G::gnIdSucursal = 1;
        BenchClinic::StartSession(dir);
        host = std::make_unique<Mainform>([]() -> QWidget* { return new ClientesMascotas; });
        host->resize(1200, 800);
        host->show();
        settle();
        list = qobject_cast<ClientesMascotas*>(host->MainScreen());
    }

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
        batches(kClients, QStringLiteral("INSERT INTO Clientes (sCliente, sPoblacion, nIdTipoCliente, bActivo) VALUES "),
                [](int i) {
                    return QStringLiteral("('Cliente %1', 'Vigo', 1, true)").arg(i, 6, 10, QLatin1Char('0'));
                });
        batches(kPets, QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, nIdTipoRaza) VALUES "),
                [](int i) {
                    return QStringLiteral("('Mascota %1', %2, true, 1)")
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(1 + (i - 1) % kClients);
                });
    }
};

std::unique_ptr<Clinic> g_clinic;

Clinic& clinic()
{
    if (!g_clinic)
        g_clinic = std::make_unique<Clinic>();
    return *g_clinic;
}

// What the user types into the new client and its new pet.
void typeClient(Cliente& card, int n)
{
    BenchClinic::Widget<QLineEdit>(&card, "txtPersNombre_TX")->setText(QStringLiteral("Nuevo %1").arg(n));
    BenchClinic::Widget<QLineEdit>(&card, "txtPersDni_TX")->setText(QStringLiteral("D%1").arg(n));
    BenchClinic::Widget<QLineEdit>(&card, "txtPersTelef1_TX")->setText(QStringLiteral("986000000"));
}

void typePet(Mascota& card, qint32 nIdCliente, int n)
{
    QComboBox* owner = BenchClinic::Widget<QComboBox>(&card, "cboCliente_SN");
    owner->addItem(QStringLiteral("Nuevo %1").arg(n), nIdCliente);
    owner->setCurrentIndex(owner->count() - 1);
    BenchClinic::Widget<QLineEdit>(&card, "txtMascotaNombre_TX")->setText(QStringLiteral("Nueva %1").arg(n));
}

// The client's and the pet's columns as their cards write them.
const char* const kClientFields =
    "sCliente,sDni,sCodigoPostal,sDomicilio,sPoblacion,sProvincia,sTelefono1,sTelefono2,sFax,sEMail,nIdTipoCliente,"
    "bActivo,bOcasional,dAlta,dBaja,mNotas,nGradoAprecioMascotas,nGradoConfianzaVeterinario,nPvpUtilizado,"
    "sLenguajeCartas,nCartasEnviadas,dUltimaCarta";
const char* const kPetFields =
    "sMascota,nIdCliente,bActivo,sSexo,bEsterilizado,bPedigree,nIdTipoRaza,nIdTipoEspecie,dNacimiento,"
    "nIdTipoCaracter,sColor,dAlta,nIdClinica,dUltimaVisita,bRecibeCorreo,dBaja,sCausaBaja,sNroRabia,nIdEmpleado,"
    "sChip,mAlerta,mNotas";

QString clientValues(int n)
{
    return sqlQuote(QStringLiteral("Nuevo %1").arg(n)) + QLatin1Char(',') + sqlQuote(QStringLiteral("D%1").arg(n))
        + QStringLiteral(",'','','Vigo','','986000000','','','',0,true,false,0,0,'',0,0,1,'Español',0,0");
}

QString petValues(qint32 nIdCliente, int n)
{
    return sqlQuote(QStringLiteral("Nueva %1").arg(n)) + QLatin1Char(',') + QString::number(nIdCliente)
        + QStringLiteral(",true,'Macho',false,false,0,0,0,0,'',0,0,0,false,0,'','',0,'','',''");
}

void BM_NewClientAndPetSavedThroughTheirCards(benchmark::State& state)
{
    Clinic& c = clinic();
    auto* client = new Cliente(0, cm_New);
    auto* pet = new Mascota(0, cm_New);
    c.host->ShowScreen(client);
    c.host->ShowScreen(pet);
    settle();
    int n = 0;
    const auto cleanUp = [&]() {
        const qint32 savedClient = client->IdCliente();
        const qint32 savedPet = pet->IdMascota();
        client->CleanFields();
        pet->CleanFields();
        removeClientAndPet(G::Ado(), savedClient, savedPet);
    };
    for (auto _ : state) {
        state.PauseTiming();
        cleanUp();
        typeClient(*client, ++n);
        // The typing is on the screen before the user saves.
        settle();
        state.ResumeTiming();
        if (!client->Save())
            state.SkipWithError("the client was not saved");
        flushScreen();
        state.PauseTiming();
        typePet(*pet, client->IdCliente(), n);
        settle();
        state.ResumeTiming();
        if (!pet->Save())
            state.SkipWithError("the pet was not saved");
        flushScreen();
    }
    cleanUp();
    delete client->parentWidget();
    delete pet->parentWidget();
    settle();
}

// The pet's grids read again after its save, as the card shows them.
QStringList petGridQueries()
{
    Clinic& c = clinic();
    auto* pet = new Mascota(1, cm_Edit);
    c.host->ShowScreen(pet);
    settle();
    pet->Grids()->Display();
    const QStringList queries{pet->Grids()->gd_Peso->SQL(), pet->Grids()->gd_ProdServ->SQL()};
    G::Ado().RecLock(QStringLiteral("Mascotas"), qint32(1), false, false);
    delete pet->parentWidget();
    settle();
    return queries;
}

// A new row born under this computer's lock with its first values, as a
// card adds its new record.
qint32 newLockedRow(CAdo& ado, const QString& table, const QString& key, const QString& fields,
                    const QString& values)
{
    qint32 id = -1;
    ado.RecLock(table, id, true, false);
    ado.RecUpdate(table, fields, values, key + QStringLiteral(" = ") + QString::number(id));
    return id;
}

void BM_NewClientAndPetSameStatementsThroughCAdo(benchmark::State& state)
{
    clinic();
    CAdo& ado = G::Ado();
    const QStringList gridQueries = petGridQueries();
    int n = 0;
    for (auto _ : state) {
        ++n;
        TransactionScope scope(ado);
        const qint32 client = newLockedRow(ado, QStringLiteral("Clientes"), QStringLiteral("nIdCliente"),
                                           QStringLiteral("sCliente"), sqlQuote(QStringLiteral("Nuevo %1").arg(n)));
        ado.RecUpdate(QStringLiteral("Clientes"), QString::fromLatin1(kClientFields), clientValues(n),
                      QStringLiteral("nIdCliente = ") + QString::number(client));
        benchmark::DoNotOptimize(ado.GetValue(QStringLiteral("Clientes"),
                                              QStringLiteral("nIdCliente=") + QString::number(client),
                                              QStringLiteral("bActivo")));
        const qint32 pet = newLockedRow(ado, QStringLiteral("Mascotas"), QStringLiteral("nIdMascota"),
                                        QStringLiteral("sMascota,nIdCliente"),
                                        sqlQuote(QStringLiteral("Nueva %1").arg(n)) + QLatin1Char(',')
                                            + QString::number(client));
        ado.RecUpdate(QStringLiteral("Mascotas"), QString::fromLatin1(kPetFields), petValues(client, n),
                      QStringLiteral("nIdMascota = ") + QString::number(pet));
        scope.Commit();
        for (const QString& query : gridQueries)
            BenchClinic::ReadWhole(query);
        state.PauseTiming();
        ado.RecLock(QStringLiteral("Clientes"), client, false, false);
        ado.RecLock(QStringLiteral("Mascotas"), pet, false, false);
        removeClientAndPet(ado, client, pet);
        state.ResumeTiming();
    }
}

// Waits for the first paint of a screen that the call opens: until the
// paints of the screen and of its children have covered the whole screen
// (a child's early repaint draws only a part of it, and the screen's own
// paints leave out its opaque children).
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<bool(QObject*)> isScreen) : m_isScreen(std::move(isScreen))
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* painted = static_cast<QWidget*>(watched);
        for (QWidget* w = painted; w; w = w->parentWidget()) {
            if (!m_isScreen(w))
                continue;
            m_region += static_cast<QPaintEvent*>(event)->region().translated(painted->mapTo(w, QPoint(0, 0)));
            m_painted = (QRegion(w->rect()) - m_region).isEmpty();
            break;
        }
        return false;
    }
    void wait()
    {
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    std::function<bool(QObject*)> m_isScreen;
    QRegion m_region;
    bool m_painted = false;
};

void closeScreen(QWidget* screen)
{
    QPointer<QWidget> watched(screen);
    if (auto* form = dynamic_cast<FormEvents*>(screen))
        form->frm()->FormUnload();
    settle();
    delete watched.data();
    settle();
}

void BM_ClientCardFromTheListToFirstPaint(benchmark::State& state)
{
    Clinic& c = clinic();
    BenchClinic::Widget<QLineEdit>(c.list, "txtFiltroCliente_TX")->setText(QStringLiteral("Cliente 00012"));
    settle();
    c.list->gd->FFO_Find(QStringLiteral("IdC"), QStringLiteral("123"));
    for (auto _ : state) {
        FirstPaint paint([](QObject* o) { return qobject_cast<Cliente*>(o) != nullptr; });
        QString tool = QStringLiteral("C");
        emit c.list->frm()->evtToolClick(tool);
        paint.wait();
        state.PauseTiming();
        QWidget* card = c.list->Cards()->Card(QStringLiteral("Cliente"));
        if (!card)
            state.SkipWithError("the card did not open");
        else
            closeScreen(card);
        state.ResumeTiming();
    }
}

void BM_EmptyScreenInTheHostToFirstPaint(benchmark::State& state)
{
    Clinic& c = clinic();
    for (auto _ : state) {
        // An empty screen of the program, the least a screen in the host costs.
        auto* screen = new ScreenWidget;
        FirstPaint paint([screen](QObject* o) { return o == screen; });
        c.host->ShowScreen(screen);
        paint.wait();
        state.PauseTiming();
        closeScreen(screen);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_NewClientAndPetSavedThroughTheirCards)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_NewClientAndPetSameStatementsThroughCAdo)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ClientCardFromTheListToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_EmptyScreenInTheHostToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    return RunModuleBenchmarks(
        argc, argv, [] { g_onServer = true; },
        [] { g_clinic.reset(); });
}
