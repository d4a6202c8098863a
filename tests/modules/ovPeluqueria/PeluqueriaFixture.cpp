/*
 * Builds the grooming data on top of the clinic database and drives the sessions window for the
 * tests. SetUp recreates the grooming tables and fills them before each test, and the query
 * helpers then read them through the shared connection G::Ado(). PeluqueriaProgram hosts a real
 * Sesiones list in a Mainform; its methods act on that list's combos, grid and open card. Whatever
 * opens, changes or closes a window ends in settle(), so that a test sees the result of queued
 * events and deferred deletions. A program must be created after SetUp, since its list reads those
 * tables.
 */
#include "PeluqueriaFixture.h"
#include "TestWidgets.h"

#include "Sesion.h"
#include "Sesiones.h"

#include "G.h"
#include "CSearch.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "SchemaDefinition.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>

namespace {

using TestWidgets::child;

// Each name has to be defined in the schema resource, because SetUp dereferences the lookup
// directly.
const char* const groomingTables[] = {"ProductosServicios", "TipoProdServ", "PeluqueriaSesiones",
                                      "PeluqueriaSesionesServicios", "FacturasItems"};

// Ids are not written but follow from the order of the rows, and tests rely on them: Baño is 1,
// Corte 2, Lazo 5, and the next new session is 5. Marta becomes client 4 and her Toby pet 5, after
// the clinic's own rows. Append new rows to a table's group rather than inserting them in between.
const char* const groomingRows[] = {
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Peluquería')",
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Vacunas')",
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Grooming')",
    "INSERT INTO ProductosServicios (bActivo, sProductoServicio, nIdTipoProdServ, nPvp1, nPvp2, nPvp3, nPorcIpto) "
    "VALUES (true, 'Baño', 1, 10, 20, 30, 21)",
    "INSERT INTO ProductosServicios (bActivo, sProductoServicio, nIdTipoProdServ, nPvp1, nPvp2, nPvp3, nPorcIpto) "
    "VALUES (true, 'Corte', 1, 15.5, 14.25, 13.125, 10)",
    "INSERT INTO ProductosServicios (bActivo, sProductoServicio, nIdTipoProdServ, nPvp1, nPorcIpto) "
    "VALUES (true, 'Vacuna Rabia', 2, 25, 21)",
    "INSERT INTO ProductosServicios (bActivo, sProductoServicio, nIdTipoProdServ, nPvp1) VALUES (false, 'Corte Viejo', 1, 9)",
    "INSERT INTO ProductosServicios (bActivo, sProductoServicio, nIdTipoProdServ, nPvp1) VALUES (true, 'Lazo', 3, 2.5)",
    "INSERT INTO ProductosServicios (bActivo, sProductoServicio, nIdTipoProdServ, nPvp1) VALUES (true, '', 1, 1)",
    "INSERT INTO Clientes (sCliente, bActivo, nSaldo) VALUES ('Marta Pazos', 1, 0)",
    "INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo) VALUES ('Toby', 4, 1, 'Macho')",
    "INSERT INTO PeluqueriaSesiones (nIdUsuario, nIdCliente, nIdMascota, dSesion, hSesion, sDescripcion, sStatus, "
    "sCorteCabeza) VALUES (1, 1, 1, 20240310, 1000, 'Baño y corte', 'Hecho', 'Corto')",
    "INSERT INTO PeluqueriaSesiones (nIdUsuario, nIdCliente, nIdMascota, dSesion, hSesion, sDescripcion, sStatus) "
    "VALUES (1, 1, 1, 20240301, 930, 'Primera', 'Hecho')",
    "INSERT INTO PeluqueriaSesiones (nIdUsuario, nIdCliente, nIdMascota, dSesion, hSesion, sDescripcion) "
    "VALUES (1, 1, 1, 20240320, 1130, 'Última')",
    "INSERT INTO PeluqueriaSesiones (nIdUsuario, nIdCliente, nIdMascota, dSesion, hSesion, sDescripcion, sCondPiel) "
    "VALUES (1, 4, 5, 20240305, 1200, 'Del otro Toby', 'Seca')",
    "INSERT INTO PeluqueriaSesionesServicios (nIdSesion, nIdProductoServicio, nPvp1, nPvp2, nPvp3, sNotasServicio) "
    "VALUES (1, 1, 10, 20, 30, '')",
    "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Peluquería', 'Grooming', 'Tosquia')",
};

} // namespace

void PeluqueriaFixture::SetUp()
{
    ClinicFixture::SetUp();
    if (HasFatalFailure())
        return;
    CAdo& ado = G::Ado();
    // Static, so the resource is read once and shared by all tests in the process.
    static const SchemaDefinition schema = SchemaDefinition::fromResources();
    for (const char* name : groomingTables) {
        const QString table = QString::fromLatin1(name);
        if (ado.TableExists(table))
            ado.Execute(QStringLiteral("DROP TABLE ") + table);
        // A new table also starts its ids at 1 again, which the rows below depend on.
        ado.Execute(SchemaDefinition::createTableStatement(*schema.table(table)));
    }
    for (const char* sql : groomingRows)
        ado.Execute(QString::fromUtf8(sql));
}

void PeluqueriaFixture::exec(const QString& sql)
{
    G::Ado().Execute(sql);
}

QStringList PeluqueriaFixture::rows(const QString& sql)
{
    // The result is indexed by column first and row second, so the loops below turn it round: two
    // columns of three values become three strings.
    const AdoRows columns = G::Ado().GetRows(sql);
    QStringList out;
    if (columns.isEmpty())
        return out;
    for (int r = 0; r < columns.first().size(); ++r) {
        QStringList values;
        // Values take the text form of vbText, with a decimal comma: a price of 15.5 reads "15,5",
        // and an empty last column leaves a trailing "|".
        for (const QVector<QVariant>& column : columns)
            values << vbText(column[r]);
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QString PeluqueriaFixture::value(const QString& sql)
{
    const QStringList all = rows(sql);
    // Gives the whole first row, so several columns come back joined by "|". No row and an empty
    // value both give an empty string.
    return all.isEmpty() ? QString() : all.first();
}

PeluqueriaProgram::PeluqueriaProgram()
    : m_host(std::make_unique<Mainform>([]() -> QWidget* { return new Sesiones; }))
{
    m_host->resize(1100, 700);
    m_host->show();
    settle();
    m_list = qobject_cast<Sesiones*>(m_host->MainScreen());
    // The cast gives null if the host's main screen is not a Sesiones; the assertion is checked in
    // debug builds only.
    Q_ASSERT(m_list);
}

PeluqueriaProgram::~PeluqueriaProgram()
{
    // The host is destroyed here rather than with the members, so that settle() can still run the
    // deletions it leaves queued.
    m_host.reset();
    settle();
}

void PeluqueriaProgram::pick(const QString& sMascota, const QString& sCliente)
{
    // Two pets are called Toby, so the client list is rebuilt for the typed pet before the client
    // name settles which one is meant. Setting the text does not emit activated, so the choice is
    // signalled by hand.
    child<QComboBox>(m_list, "cboMascota_SN")->setEditText(sMascota);
    m_list->dm->RedefinirClientes();
    child<QComboBox>(m_list, "cboCliente_SN")->setEditText(sCliente);
    emit child<QComboBox>(m_list, "cboCliente_SN")->activated(0);
    settle();
}

QList<int> PeluqueriaProgram::listed() const
{
    QList<int> ids;
    if (m_list->gd->EmptyGrid())
        return ids;
    // Skips the first and the last grid row: with three sessions Rows() is 5 and rows 1 to 3 are
    // read.
    for (qint32 row = 1; row < m_list->gd->Rows() - 1; ++row)
        ids << m_list->gd->CellText(row, 1).toInt();
    return ids;
}

bool PeluqueriaProgram::select(int nIdSesion)
{
    // Searches the column headed "Id", the alias the sessions statement gives to nIdSesion; 0
    // means not found.
    return m_list->gd->FFO_Find(QStringLiteral("Id"), QString::number(nIdSesion), true) != 0;
}

void PeluqueriaProgram::action(int nAction)
{
    m_list->gd->DoAction(CGrid::eGridAction(nAction));
    settle();
}

Sesion* PeluqueriaProgram::card() const
{
    // Null when no card is open or the open one is not a Sesion, so callers check it first.
    return qobject_cast<Sesion*>(m_list->Card());
}

void PeluqueriaProgram::closeCard()
{
    QPointer<QWidget> watched(m_list->Card());
    // With no card open the cast gives null and only the events are run.
    if (auto* screen = dynamic_cast<FormEvents*>(watched.data()))
        screen->frm()->FormUnload();
    settle();
}

void PeluqueriaProgram::settle()
{
    // processEvents alone does not carry out deleteLater from here, so those events are sent
    // explicitly. Handling one round may queue more work, hence three passes.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
