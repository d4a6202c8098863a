// The database screen's lock clearing and data transfer, and the clean-up
// dialog: what it empties on both engines, what it makes again, its refusals
// and a statement refused part-way.
#include "ConfiguracionFixture.h"

#include "BaseDatos.h"
#include "BaseDatos_Limpiar.h"
#include "Configuracion.h"

#include "G.h"

#include "CAdo.h"
#include "Notice.h"
#include "PasswordHash.h"
#include "SchemaDefinition.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Works the database screen and its clean-up dialog against real tables on both engines.
// BaseDatosScreen reaches the screen through the program's tree and checks lock clearing and the
// transfer button; Limpieza builds on it with tables made from the schema, known rows and real
// files. A clean-up that succeeds leaves Aceptar by throwing ProgramEnded, while a refused or
// failed one returns false, so each test first settles which of the two happened. It then reads
// rows, next keys and files to see what went and what stayed.
class BaseDatosScreen : public ConfiguracionFixture
{
protected:
    // The node is chosen by its caption, and the screen is then fetched by its own name once the
    // events have run. The result is null if that screen is not a BaseDatos, so callers assert it
    // before use.
    BaseDatos* open()
    {
        openProgram();
        m_tree->MuestraNodo(QStringLiteral("Base de Datos"));
        settle();
        return qobject_cast<BaseDatos*>(m_tree->Pantalla(QStringLiteral("BaseDatos")));
    }
    // Finds a widget by object name and type; the result is null when no child fits both.
    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
};

struct LockCase
{
    const char* name;
    const char* table;     // as typed in the list's box
    const char* computer;
    const char* released;  // "Clientes 1" ...: the rows whose lock goes
};

// Each case tells an exact match from a looser one. "PC1" must not release PC10, and "P_1" used as
// a LIKE pattern would also match PC1, yet only Clientes 3 may go. "clientes" shows that the table
// is found whatever its case. Text that is not an entry of the list, even if it begins with one,
// releases nothing.
const LockCase kLocks[] = {
    {"one table, every computer", "Clientes", "", "Clientes 1,Clientes 2,Clientes 3"},
    {"all tables, one computer", "TODAS LAS TABLAS", "PC1", "Clientes 1,Consultas 1"},
    {"a name that begins another", "Clientes", "PC1", "Clientes 1"},
    {"a name with a wildcard", "clientes", "P_1", "Clientes 3"},
    {"a table not listed", "Clientes WHERE 1=0; UPDATE Clientes SET sLock=''", "", ""},
    {"no table", "", "", ""},
};

TEST_P(BaseDatosScreen, LocksGoOnlyForTheListedTableAndTheComputerNamedExactly)
{
    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->Tablas().contains(QStringLiteral("Accesos"), Qt::CaseInsensitive));
    EXPECT_FALSE(b->Tablas().contains(QStringLiteral("AccesosGrupos"), Qt::CaseInsensitive));
    EXPECT_TRUE(b->Tablas().contains(QStringLiteral("Clientes"), Qt::CaseInsensitive));
    EXPECT_EQ(child<QComboBox>(b, "cboTablaBloqueada_SN")->itemText(0), QStringLiteral("TODAS LAS TABLAS"));
    const QStringList rows = {QStringLiteral("Clientes 1"), QStringLiteral("Clientes 2"), QStringLiteral("Clientes 3"),
                              QStringLiteral("Consultas 1")};
    // Paired with rows by position. The computer's name is the part before the first bar.
    const QStringList stamps = {QStringLiteral("PC1|20240315|0930|7"), QStringLiteral("PC10|20240315|0930|7"),
                                QStringLiteral("P_1|20240315|0930|7"), QStringLiteral("PC1|20240315|0931|8")};
    for (const LockCase& c : kLocks) {
        SCOPED_TRACE(c.name);
        // All four locks are written again for each case, so no case depends on what the one
        // before released.
        for (int i = 0; i < rows.size(); ++i) {
            const QString table = rows[i].section(QLatin1Char(' '), 0, 0);
            // Entries such as "Clientes 2" are split at the space into the table and the key
            // value; the key column depends on the table.
            const QString key = table == QLatin1String("Clientes") ? QStringLiteral("nIdCliente") : QStringLiteral("nIdConsulta");
            exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET sLock='") + stamps[i] + QStringLiteral("' WHERE ")
                 + key + QStringLiteral("=") + rows[i].section(QLatin1Char(' '), 1));
        }
        // The text is typed instead of picked, which is how a name outside the list can reach the
        // screen.
        child<QComboBox>(b, "cboTablaBloqueada_SN")->setEditText(QString::fromUtf8(c.table));
        child<QLineEdit>(b, "txtUsuarioBloqueador_TX")->setText(QString::fromUtf8(c.computer));
        NoticeLog log;
        b->QuitarBloqueos();
        // Skipping empty parts turns "" into an empty list, which means that all four locks must
        // stay and the panel must ask for a table.
        const QStringList released = QString::fromUtf8(c.released).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = 0; i < rows.size(); ++i) {
            const QString table = rows[i].section(QLatin1Char(' '), 0, 0);
            const QString key = table == QLatin1String("Clientes") ? QStringLiteral("nIdCliente") : QStringLiteral("nIdConsulta");
            // A released lock is an empty string; any other must still hold its whole stamp, not
            // just the computer's name.
            EXPECT_EQ(lockOf(table, key, rows[i].section(QLatin1Char(' '), 1).toInt()),
                      released.contains(rows[i]) ? QString() : stamps[i])
                << rows[i].toStdString();
        }
        EXPECT_EQ(b->frm()->Sb_PanelText_Get(1).trimmed(),
                  released.isEmpty() ? QStringLiteral("Debe elegir una tabla!")
                                     : QStringLiteral("Se han eliminado los bloqueos correspondientes."));
    }
}

TEST_P(BaseDatosScreen, TheTransferButtonStartsTheTransferTool)
{
    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    QString name = QStringLiteral("TraspasoDatos_BT");
    emit b->frm()->evtButtonPressed(name);
    EXPECT_EQ(program(QStringLiteral("ovTraspasoDatos")).waitForCalls(1).size(), 1);
}

// The clean-up over the schema's own tables: two branches, a clinic with its
// activity, counters at 57 and files of every kind the clean-up knows.
class Limpieza : public BaseDatosScreen
{
protected:
    // Usuarios, UsuariosGrupos and TipoCaja are not in kTables, so they stay as the base fixture
    // left them while the tables listed there are rebuilt.
    void SetUp() override
    {
        BaseDatosScreen::SetUp();
        if (HasFatalFailure())
            return;
        // Static, so the schema is read from the resources once and shared by the tests; it is
        // const and none of them can alter it.
        static const SchemaDefinition schema = SchemaDefinition::fromResources();
        CAdo& ado = G::Ado();
        for (const char* name : kTables) {
            const QString table = QString::fromLatin1(name);
            // Dropping and creating, rather than deleting rows, also starts the automatic keys
            // afresh. The checks on the next key rely on that.
            if (ado.TableExists(table))
                ado.Execute(QStringLiteral("DROP TABLE ") + table);
            ado.Execute(SchemaDefinition::createTableStatement(*schema.table(table)));
        }
        // Three branches with three counters each make the 9 counters and 3 settings rows that the
        // tests count.
        for (int branch : {0, 1, 2}) {
            const QString b = QString::number(branch);
            exec(QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (") + b
                 + QStringLiteral(", 'sNombreSucursal', 'Sucursal ") + b + QStringLiteral("')"));
            for (const char* id : {"Factura", "ProvAlbaran", "ProvFactura"})
                exec(QStringLiteral("INSERT INTO Contadores (nIdSucursal, sId, nContador) VALUES (") + b
                     + QStringLiteral(", '") + QString::fromLatin1(id) + QStringLiteral("', 57)"));
        }
        // The amounts are not zero, so that resetting them can be seen while the row itself stays.
        exec(QStringLiteral("INSERT INTO Clientes (sCliente, nSaldo, nFacturado, nPagado) VALUES ('Ana', -12.5, 100, 87.5)"));
        exec(QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente) VALUES ('Toby', 1)"));
        exec(QStringLiteral("INSERT INTO ProductosServicios (sProductoServicio, nStockActual) VALUES ('Vacuna', 5)"));
        // Three rows use up the keys 1 to 3. A table that was emptied without restarting its keys
        // would give 4 next.
        for (int i = 0; i < 3; ++i) {
            exec(QStringLiteral("INSERT INTO Consultas (nIdCliente, nIdMascota) VALUES (1, 1)"));
            exec(QStringLiteral("INSERT INTO Facturas (nIdCliente) VALUES (1)"));
        }
        QDir data(G::gsDataPath);
        data.mkpath(QStringLiteral("History"));
        data.mkpath(QStringLiteral("FaxEnv"));
        // Beside the files that go with the activity there are some that must outlast it: the
        // pet's picture, the logo and a text file lying in the same folder as a history file.
        for (const char* f : {"Pics/MAS1.jpg", "Pics/IMG2.jpg", "Pics/OFa3.png", "Pics/Logo.png", "History/h1.rtf",
                              "History/notas.txt", "FaxEnv/f1.tif"}) {
            QFile file(data.filePath(QString::fromLatin1(f)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }

    static bool exists(const char* file) { return QFile::exists(QDir(G::gsDataPath).filePath(QString::fromLatin1(file))); }
    static int count(const char* table, const QString& where = QString())
    {
        return G::Ado().GetCount(QString::fromLatin1(table), where);
    }
    // The dialog with the boxes as given ("" keeps a box as it starts).
    std::unique_ptr<BaseDatos_Limpiar> dialog(const QString& sucursal = QStringLiteral("0"))
    {
        auto d = std::make_unique<BaseDatos_Limpiar>();
        d->Setup(G::Ado().GetConnection(), G::Ado().Engine());
        d->show();
        settle();
        // The boxes are filled after showing and settling, so the defaults set while loading
        // cannot overwrite them. Both passwords match here; a test that needs them to differ
        // changes the second.
        child<QLineEdit>(d.get(), "txtSucActiva")->setText(sucursal);
        child<QLineEdit>(d.get(), "txtClaveAdmin")->setText(QStringLiteral("Nueva clave"));
        child<QLineEdit>(d.get(), "txtClaveAdmin2")->setText(QStringLiteral("Nueva clave"));
        return d;
    }
    static void tick(QWidget* d, const char* box, bool on) { child<QCheckBox>(d, box)->setChecked(on); }
    // The next key a new row of the table gets.
    static int nextKey(const char* table, const char* key)
    {
        // The key is found by using it up: each call adds a row, so rows have to be counted before
        // calling this.
        exec(QStringLiteral("INSERT INTO ") + QString::fromLatin1(table) + QStringLiteral(" (sLock) VALUES ('n')"));
        return value(QStringLiteral("SELECT MAX(") + QString::fromLatin1(key) + QStringLiteral(") FROM ")
                     + QString::fromLatin1(table)).toInt();
    }

    // Each name must exist in the schema, because SetUp dereferences what schema.table() returns
    // for it.
    static constexpr const char* kTables[] = {
        "Clientes", "Mascotas", "MascotasPesos", "Proveedores", "ProductosServicios", "ClinicasRef", "Empleados",
        "ConfiguracionSucursales", "Contadores", "CnsAnalisisConsulta", "CnsCardiologia", "CnsDermatologia",
        "CnsHospitalizacion", "CnsHospitalizacionTratamiento", "CnsOdontologia", "CnsOftalmologia", "Consultas",
        "Dietario", "Facturas", "FacturasItems", "Imagenes", "ProvAlbaranes", "ProvAlbaranesItems", "ProvCompras",
        "ProvFacturas", "ProvFacturasItems", "Recordatorios", "SalaEspera", "Vacunaciones", "FacturasCobros",
        "ApuntesCaja", "ProvFacturasPagos", "MascotasProdServ", "Fax", "Sms", "Email", "PeluqueriaSesiones",
        "PeluqueriaSesionesServicios"};
};

TEST_P(Limpieza, TheDefaultBoxesEmptyTheActivityAndLeaveOneAdminOfTheMasterGroup)
{
    auto d = dialog();
    {
        NoticeLog log;
        // Success is recognised by the exception, since the dialog ends the program once it is
        // done.
        EXPECT_THROW(d->Aceptar(), ProgramEnded);
        EXPECT_TRUE(log.contains(QString::fromUtf8("Deberá reiniciar la aplicación para su correcto funcionamiento.")));
    }
    EXPECT_EQ(count("Consultas"), 0);
    EXPECT_EQ(count("Facturas"), 0);
    EXPECT_EQ(count("Clientes"), 1);
    EXPECT_EQ(count("Mascotas"), 1);
    // The client is kept but the balance is not: -12.5 becomes 0, and so does the product's stock
    // of 5.
    EXPECT_EQ(value(QStringLiteral("SELECT nSaldo FROM Clientes")).toDouble(), 0.0);
    EXPECT_EQ(value(QStringLiteral("SELECT nStockActual FROM ProductosServicios")).toDouble(), 0.0);
    // The counters are set from 57 back to 1, and none of the nine is removed.
    EXPECT_EQ(count("Contadores", QStringLiteral("nContador=1")), 9);
    EXPECT_EQ(count("ConfiguracionSucursales"), 3);
    // Of the four users only Admin is left, in group 1 and with key 1.
    EXPECT_EQ(column(QStringLiteral("SELECT sUsuario FROM Usuarios")), QStringList{QStringLiteral("Admin")});
    EXPECT_EQ(value(QStringLiteral("SELECT nIdUsuarioGrupo FROM Usuarios")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdUsuario FROM Usuarios")), QStringLiteral("1"));
    EXPECT_EQ(column(QStringLiteral("SELECT nCajaPara_Facturas, nCajaPara_PagosClientes FROM Usuarios")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(count("Usuarios", QStringLiteral("nCajaPara_SalidasCaja=1 AND nCajaPara_EntradasCaja=1 AND bClave<>0")), 1);
    const QString stored = value(QStringLiteral("SELECT sClave FROM Usuarios"));
    // The password must not be stored as typed; what is stored has to pass PasswordHash::verify
    // with the typed text.
    EXPECT_NE(stored, QStringLiteral("Nueva clave"));
    EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("Nueva clave")));
    // The inserted row gets key 1 although keys 1 to 3 had been used, so the numbering was
    // restarted too.
    EXPECT_EQ(nextKey("Consultas", "nIdConsulta"), 1);
    EXPECT_EQ(nextKey("Facturas", "nIdFactura"), 1);
    // Files follow their tables: the pet stays and so does MAS1.jpg, whereas the pictures, history
    // and fax files that go with the activity are deleted.
    EXPECT_TRUE(exists("Pics/MAS1.jpg"));
    EXPECT_TRUE(exists("Pics/Logo.png"));
    EXPECT_TRUE(exists("History/notas.txt"));
    for (const char* gone : {"Pics/IMG2.jpg", "Pics/OFa3.png", "History/h1.rtf", "FaxEnv/f1.tif"})
        EXPECT_FALSE(exists(gone)) << gone;
}

TEST_P(Limpieza, TheOtherBoxesEmptyTheSampleTablesAndTheOtherBranchesAndMakeTheGroupAndTheBox)
{
    // Without the Master group and without a single cash box, the clean-up has to create both
    // before Admin can point at them.
    exec(QStringLiteral("DELETE FROM UsuariosGrupos WHERE sUsuarioGrupo='Master'"));
    exec(QStringLiteral("DELETE FROM TipoCaja"));
    auto d = dialog(QStringLiteral("1"));
    // This box starts ticked, as the test above relies on. Clearing it keeps the activity, hence
    // the 3 Consultas further down.
    tick(d.get(), "ckRestoTablas", false);
    tick(d.get(), "ckClientes", true);
    tick(d.get(), "ckSucursalesAdicionales", true);
    {
        NoticeLog log;
        EXPECT_THROW(d->Aceptar(), ProgramEnded);
    }
    EXPECT_EQ(count("Clientes"), 0);
    EXPECT_EQ(count("Mascotas"), 0);
    EXPECT_EQ(count("ProductosServicios"), 1);
    EXPECT_EQ(count("Consultas"), 3);
    // Branch 1 is the active one, so 0 and 2 go, and with them six of the nine counters.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT nIdSucursal FROM ConfiguracionSucursales")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(count("Contadores"), 3);
    EXPECT_EQ(count("Usuarios"), 1);
    EXPECT_EQ(count("Usuarios", QStringLiteral("nIdSucursal=1")), 1);
    // The key of the new group is read back instead of assumed, because the deleted group may
    // already have used the first one.
    const QString master = value(QStringLiteral("SELECT nIdUsuarioGrupo FROM UsuariosGrupos WHERE sUsuarioGrupo='Master'"));
    EXPECT_FALSE(master.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT nIdUsuarioGrupo FROM Usuarios")), master);
    EXPECT_EQ(column(QStringLiteral("SELECT nIdTipoCaja FROM TipoCaja")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(value(QStringLiteral("SELECT sTipoCaja FROM TipoCaja")), QString::fromUtf8("Clínica"));
    EXPECT_EQ(value(QStringLiteral("SELECT nCajaPara_Facturas FROM Usuarios")), QStringLiteral("1"));
    EXPECT_EQ(nextKey("Clientes", "nIdCliente"), 1);
    // The reverse of the default run: the pets are gone and their picture with them, while the
    // pictures of the activity stay.
    EXPECT_FALSE(exists("Pics/MAS1.jpg"));
    EXPECT_TRUE(exists("Pics/IMG2.jpg"));
}

// One reason for refusing per case: the branch typed, the second password, the answer given to the
// question, and a part of the message that must appear.
struct RefusalCase
{
    const char* name;
    const char* sucursal;
    const char* clave2;
    QMessageBox::StandardButton answer;
    const char* message;
};

// Branch 5 is not among 0, 1 and 2. The second password differs only in a capital C, so the
// comparison heeds case. In the last case the expected message is the question itself, which is
// logged even when the answer is No.
const RefusalCase kRefusals[] = {
    {"an active branch without settings", "5", "Nueva clave", QMessageBox::Yes, "La sucursal activa no tiene datos"},
    {"the two passwords differ", "0", "Nueva Clave", QMessageBox::Yes, "Las dos claves escritas no coinciden."},
    {"the question answered No", "0", "Nueva clave", QMessageBox::No, "Esta operación no se puede deshacer."},
};

TEST_P(Limpieza, ARefusedCleanUpChangesNothing)
{
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        auto d = dialog(QString::fromUtf8(c.sucursal));
        // With the other branches ticked as well, a clean-up that started too early would also
        // show in the settings rows.
        tick(d.get(), "ckSucursalesAdicionales", true);
        child<QLineEdit>(d.get(), "txtClaveAdmin2")->setText(QString::fromUtf8(c.clave2));
        Notice::setUnattendedAnswer(c.answer);
        NoticeLog log;
        EXPECT_FALSE(d->Aceptar());
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.message))) << log.text().toStdString();
        // The data is not rebuilt between cases, so these counts also show that the earlier
        // refusals left nothing behind.
        EXPECT_EQ(count("Consultas"), 3);
        EXPECT_EQ(count("Usuarios"), 4);
        EXPECT_EQ(count("ConfiguracionSucursales"), 3);
    }
}

// A statement the database refuses after the counters, the branches, the
// users and Admin were written: all of it is rolled back, the files stay and
// no program is closed.
TEST_P(Limpieza, AStatementRefusedPartWayLeavesEverythingAsItWas)
{
    // The table comes back without nStockActual, the column that the stock reset writes, so that
    // statement is the one refused.
    exec(QStringLiteral("DROP TABLE ProductosServicios"));
    exec(QStringLiteral("CREATE TABLE ProductosServicios (nIdProductoServicio INT IDENTITY(1,1) PRIMARY KEY, "
                        "sProductoServicio NVARCHAR(50))"));
    auto d = dialog(QStringLiteral("1"));
    tick(d.get(), "ckSucursalesAdicionales", true);
    NoticeLog log;
    // It returns false instead of throwing ProgramEnded, so the program goes on running.
    EXPECT_FALSE(d->Aceptar());
    EXPECT_TRUE(log.contains(QStringLiteral("No se ha limpiado la base de datos"))) << log.text().toStdString();
    EXPECT_EQ(count("Contadores", QStringLiteral("nContador=57")), 9);
    EXPECT_EQ(count("ConfiguracionSucursales"), 3);
    EXPECT_EQ(count("Usuarios"), 4);
    EXPECT_EQ(count("Consultas"), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT sClave FROM Usuarios WHERE sUsuario='Admin'")), QString());
    // Four users held the keys 1 to 4, so 5 shows that the numbering was neither restarted nor
    // moved on by the Admin that was rolled back.
    EXPECT_EQ(nextKey("Usuarios", "nIdUsuario"), 5);
    // A deleted file cannot be rolled back, so files may only go once the database work has
    // succeeded.
    EXPECT_TRUE(exists("Pics/IMG2.jpg"));
    EXPECT_TRUE(exists("FaxEnv/f1.tif"));
}

INSTANTIATE_TEST_SUITE_P(Engines, BaseDatosScreen, ::testing::Values(qint16(0), qint16(1)));
INSTANTIATE_TEST_SUITE_P(Engines, Limpieza, ::testing::Values(qint16(0), qint16(1)));

} // namespace
