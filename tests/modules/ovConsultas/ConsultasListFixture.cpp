/*
 * Builds a clinic with a known set of consultations and drives the list window over it as a user
 * would. The fixture's SetUp recreates the tables, inserts the rows and makes HojaPrueba the sheet
 * of the specialty codes; TearDown takes that back. ConsultasProgram hosts the list in a Mainform;
 * pick and doubleClick act on its widgets and then call settle(), so a test can read the result at
 * once. Session ids the list should start from must be set before a ConsultasProgram is built.
 */
#include "ConsultasListFixture.h"
#include "TestWidgets.h"

#include "Consultas.h"
#include "ConsultasSql.h"
#include "GConsultas.h"
#include "UltimaVisita.h"

#include "CSearch.h"
#include "G.h"
#include "Mainform.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "MTasks.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using TestWidgets::child;

// The constant exists for its initializer, which registers the reset while statics are set up,
// before a test runs. Both ids are globals, so without it a start id set by one test would steer
// the list of the next.
const bool kConsultasReset = ClinicFixture::AddSessionReset([] {
    G::gnIdConsulta = 0;
    G::gnIdConsultaInicio = 0;
});

// The plain DROP needs the Consultas table that the base fixture leaves; the CREATE then gives it
// the columns these tests use. The IDENTITY keys number rows from 1 in insertion order, so
// 'Hemograma' is 1 and 'Dermatitis' is 6. Tests name those ids directly, so a new consultation row
// belongs after the existing ones.
const char* const kSchema[] = {
    "DROP TABLE Consultas",
    "CREATE TABLE Consultas (nIdConsulta INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdMascota INT, "
    "nIdCliente INT, dConsulta INT, sObservaciones NVARCHAR(255), nEspecialidad INT)",
    "CREATE TABLE CnsAnalisisConsulta (nIdAnalisisConsulta INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
    "nIdConsulta INT, nIdAnalisis INT, sResultado NVARCHAR(50))",
    "CREATE TABLE CnsHospitalizacion (nIdHospitalizacion INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
    "nIdConsulta INT)",
    "CREATE TABLE CnsHospitalizacionTratamiento (nIdHospitalizacionTratamiento INT IDENTITY(1,1) PRIMARY KEY, "
    "sLock NVARCHAR(50), nIdConsulta INT)",
    "CREATE TABLE CnsCardiologia (nIdCardiologia INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdConsulta INT)",
    "CREATE TABLE CnsDermatologia (nIdDermatologia INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdConsulta INT)",
    "CREATE TABLE CnsOdontologia (nIdOdontologia INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdConsulta INT)",
    "CREATE TABLE CnsOftalmologia (nIdOftalmologia INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdConsulta INT)",
};

// Toby (1) and Misi (2) are Ana Ruiz's, Rex (3) Luis Otero's.
const char* const kRows[] = {
    "UPDATE Clientes SET sCliente='Luis Otero' WHERE nIdCliente=2",
    "INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta, sObservaciones, nEspecialidad) "
    "VALUES (1, 1, 20240301, 'Hemograma', 0)",
    "INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta, sObservaciones, nEspecialidad) "
    "VALUES (1, 1, 20240302, 'Soplo', 2)",
    "INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta, sObservaciones, nEspecialidad) "
    "VALUES (1, 1, 20240303, 'Control', 2)",
    "INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta, sObservaciones, nEspecialidad) "
    "VALUES (2, 1, 20240304, 'Misi', 2)",
    "INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta, sObservaciones, nEspecialidad) "
    "VALUES (1, 1, 20240305, 'Ingreso', 1)",
    "INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta, sObservaciones, nEspecialidad) "
    "VALUES (3, 2, 20240306, 'Dermatitis', 3)",
    "INSERT INTO CnsAnalisisConsulta (nIdConsulta, nIdAnalisis, sResultado) VALUES (1, 1, '12')",
    "INSERT INTO CnsAnalisisConsulta (nIdConsulta, nIdAnalisis, sResultado) VALUES (1, 2, '7')",
    "INSERT INTO CnsCardiologia (nIdConsulta) VALUES (2)",
    "INSERT INTO CnsCardiologia (nIdConsulta) VALUES (3)",
    "INSERT INTO CnsHospitalizacion (nIdConsulta) VALUES (5)",
    "INSERT INTO CnsHospitalizacionTratamiento (nIdConsulta) VALUES (5)",
};

} // namespace

// The public fields copy what the list handed over so a test can compare them, while m_contexto
// keeps the whole context for the later saves. m_id must exist before SetupRecord, which receives
// it as the holder of the record's id.
HojaPrueba::HojaPrueba(const ConsultaContexto& contexto, QWidget* parent)
    : CardScreen(contexto.nIdConsulta, contexto.Modo(), parent), nIdConsulta(contexto.nIdConsulta),
      operacion(contexto.operacion), nIdMascota(contexto.nIdMascota), sEspecie(contexto.sEspecie),
      nIdCliente(contexto.nIdCliente), m_contexto(contexto)
{
    setObjectName(QStringLiteral("HojaPrueba"));
    setWindowTitle(QStringLiteral("Hoja"));
    auto* layout = new QVBoxLayout(this);
    m_id = new QLabel(this);
    m_id->setObjectName(QStringLiteral("nIdConsulta_Hidden"));
    layout->addWidget(m_id);
    SetupRecord(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta"), m_id);
}

// The record to start on was already given to CardScreen by the constructor, so no id is passed
// here.
void HojaPrueba::Form_Load()
{
    ShowStartRecord();
}

// The context supplies the column and value lists of the insert, so the pet and client stored are
// those the list handed over.
void HojaPrueba::NewRecordValues(QString& sFlds, QString& sVals)
{
    m_contexto.ValoresNuevos(sFlds, sVals);
}

// The sheet has no data widgets to fill, so displaying a record succeeds without reading it.
bool HojaPrueba::DisplayInForm(qint32)
{
    return true;
}

void HojaPrueba::CleanFields() {}

// The pet comes from the stored context, so neither the connection nor the saved id is needed.
void HojaPrueba::SaveExtra(CAdo&, qint32)
{
    UltimaVisita::ActualizarFechaUltimaVisitaEnFichaMascota(m_contexto.nIdMascota);
}

void ConsultasListFixture::SetUp()
{
    ClinicFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so this one must stop
    // by itself before it touches the database.
    if (HasFatalFailure())
        return;
    CAdo& ado = G::Ado();
    for (const char* sql : kSchema)
        ado.Execute(QString::fromUtf8(sql));
    for (const char* sql : kRows)
        ado.Execute(QString::fromUtf8(sql));
    // The replacements stay in m_sheets for the length of the test, one per code from 0 to
    // kEspecialidades - 1, so whichever specialty is pressed opens a HojaPrueba.
    for (qint16 code = 0; code < ConsultasSql::kEspecialidades; ++code)
        m_sheets.push_back(std::make_unique<ConsultaSheets::Replacement>(
            code, [](const ConsultaContexto& contexto, QWidget* parent) -> CardScreen* {
                return new HojaPrueba(contexto, parent);
            }));
}

void ConsultasListFixture::TearDown()
{
    // The replacements go before the base fixture is taken down, the reverse of the order in
    // SetUp.
    m_sheets.clear();
    ClinicFixture::TearDown();
}

// An empty condition counts the whole table, which is how tests check that no consultation was
// added.
qint64 ConsultasListFixture::count(const QString& table, const QString& where)
{
    return G::Ado().GetCount(table, where);
}

QString ConsultasListFixture::observaciones(int nIdConsulta)
{
    return vbText(G::Ado().GetValue(QStringLiteral("Consultas"), ConsultasSql::ConsultaWhere(nIdConsulta),
                                    QStringLiteral("sObservaciones")));
}

// The bar is part of the comparison so that a computer name which merely begins with this one does
// not match: for PC1, a lock starting PC10| is not its own.
bool ConsultasListFixture::ownLock(int nIdConsulta)
{
    return lockOf(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta"), nIdConsulta)
        .startsWith(ComputerNameRead() + QLatin1Char('|'));
}

// The seeded rows have no sLock value and count as free too.
bool ConsultasListFixture::freeLock(int nIdConsulta)
{
    return lockOf(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta"), nIdConsulta).isEmpty();
}

ConsultasProgram::ConsultasProgram()
    : m_host(std::make_unique<Mainform>([]() -> QWidget* { return new Consultas; }))
{
    // The window is shown and its events run before the constructor returns, so the first
    // activation has already used the start ids when a test looks at the pickers.
    m_host->resize(1000, 650);
    m_host->show();
    settle();
    m_list = qobject_cast<Consultas*>(m_host->MainScreen());
    Q_ASSERT(m_list);
}

ConsultasProgram::~ConsultasProgram()
{
    // The window is destroyed here and its pending deletions are run at once, while the fixture's
    // database is still up.
    m_host.reset();
    settle();
}

// The client is typed after RedefinirClientes, so that call cannot undo it. Setting edit text does
// not emit activated, which Qt sends for a user's choice, so the signal is emitted by hand.
void ConsultasProgram::pick(const QString& sMascota, const QString& sCliente)
{
    child<QComboBox>(m_list, "cboMascota_SN")->setEditText(sMascota);
    m_list->dm->RedefinirClientes();
    child<QComboBox>(m_list, "cboCliente_SN")->setEditText(sCliente);
    emit child<QComboBox>(m_list, "cboCliente_SN")->activated(0);
    settle();
}

// The id is remembered even when the row is not found, because doubleClick looks it up again.
bool ConsultasProgram::select(int nIdConsulta)
{
    m_selected = nIdConsulta;
    return m_list->gd->FFO_Find(QStringLiteral("Id"), QString::number(nIdConsulta)) != 0;
}

// A negative nRow means the empty last row; other values are not used as an index but mean the row
// of m_selected. With two consultations listed, Rows() is 4: the search covers rows 1 and 2, and
// -1 clicks row 3.
void ConsultasProgram::doubleClick(int nGridCol, int nRow)
{
    FlexGrid& fg = *child<FlexGrid>(m_list, "gdConsultas");
    qint32 row = nRow < 0 ? fg.Rows() - 1 : m_list->gd->Row();
    // The row the list shows the selected consultation on now: a page shown
    // again may hold its rows in another order.
    for (qint32 r = 1; nRow >= 0 && r < fg.Rows() - 1; ++r)
        if (m_list->gd->CellText(r, 1).toInt() == m_selected)
            row = r;
    const QPoint at = fg.cellRect(row, nGridCol).center();
    QTest::mouseClick(&fg, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&fg, Qt::LeftButton, {}, at);
    settle();
}

// Null means that no sheet is open or that the open one is not a HojaPrueba.
HojaPrueba* ConsultasProgram::sheet() const
{
    return qobject_cast<HojaPrueba*>(m_list->Sheet());
}

// The QPointer turns null when the sheet is really destroyed, so the wait covers deferred deletion
// and not just hiding. With no sheet open it is null from the start and the check passes.
void ConsultasProgram::closeSheet()
{
    QPointer<QWidget> watched(m_list->Sheet());
    if (watched)
        m_list->Sheet()->frm()->FormUnload();
    QTest::qWaitFor([&watched]() {
        settle();
        return watched.isNull();
    });
    EXPECT_TRUE(watched.isNull()) << "the sheet closed";
}

void ConsultasProgram::settle()
{
    // processEvents alone can leave deleteLater objects waiting, so their deletion is sent
    // explicitly. Handling one event may post another, hence the repeated passes.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
