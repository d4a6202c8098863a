/*
 * Builds a complete small clinic for each test: a new database, a folder tree, fake programs and
 * the session values in G. The database is opened first, then filled, and the paths and session
 * are set before the registered resets run. G and its data object are shared by all tests in the
 * process, so SetUp writes the values again each time and TearDown closes the connection. The
 * remaining helpers let a test look at what a program was given, lock a row or make a table refuse
 * writes.
 */
#include "ClinicFixture.h"

#include "G.h"
#include "Mainform.h"

#include "TestDatabases.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "Notice.h"
#include "Q4Controls/CEntry.h"
#include "VbConvert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <vector>

namespace {

// The list lives inside a function because resets are registered from statics in other source
// files, whose order of initialisation is not fixed. It is created at the first call, whichever
// file makes it.
std::vector<std::function<void()>>& sessionResets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Each statement must begin with CREATE TABLE and the name, parted by single spaces, because
// createClinicTables finds the table by its third word.
const char* const clinicSchema[] = {
    "CREATE TABLE TipoCliente (nIdTipoCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sTipoCliente NVARCHAR(50))",
    "CREATE TABLE TipoEspecie (nIdTipoEspecie INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sTipoEspecie NVARCHAR(50))",
    "CREATE TABLE TipoRaza (nIdTipoRaza INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sTipoRaza NVARCHAR(50), "
    "nIdTipoEspecie INT)",
    "CREATE TABLE TipoCaracter (nIdTipoCaracter INT IDENTITY(1,1) PRIMARY KEY, sTipoCaracter NVARCHAR(50))",
    "CREATE TABLE ClinicasRef (nIdClinica INT IDENTITY(1,1) PRIMARY KEY, sClinica NVARCHAR(50), bActivo BIT)",
    "CREATE TABLE Empleados (nIdEmpleado INT IDENTITY(1,1) PRIMARY KEY, sEmpleado NVARCHAR(50), nIdUsuario INT, bActivo BIT)",
    "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sCliente NVARCHAR(100), "
    "sDni NVARCHAR(50), sCodigoPostal NVARCHAR(10), sDomicilio NVARCHAR(100), sPoblacion NVARCHAR(50), "
    "sProvincia NVARCHAR(50), sTelefono1 NVARCHAR(15), sTelefono2 NVARCHAR(15), sFax NVARCHAR(15), sEMail NVARCHAR(50), "
    "nIdTipoCliente INT, bActivo BIT, bOcasional BIT, dAlta INT, dBaja INT, mNotas NTEXT, nGradoAprecioMascotas INT, "
    "nGradoConfianzaVeterinario INT, nPvpUtilizado INT, sLenguajeCartas NVARCHAR(20), nCartasEnviadas INT, "
    "dUltimaCarta INT, nFacturado MONEY, nPagado MONEY, nSaldo MONEY)",
    "CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sMascota NVARCHAR(50), "
    "nIdCliente INT, bActivo BIT, sSexo NVARCHAR(20), bEsterilizado BIT, bPedigree BIT, nIdTipoRaza INT, "
    "nIdTipoEspecie INT, dNacimiento INT, nIdTipoCaracter INT, sColor NVARCHAR(50), dAlta INT, nIdClinica INT, "
    "dUltimaVisita INT, bRecibeCorreo BIT, dBaja INT, sCausaBaja NVARCHAR(30), sNroRabia NVARCHAR(30), "
    "nIdEmpleado INT, sChip NVARCHAR(50), mAlerta NTEXT, mNotas NTEXT, nPendiente INT)",
    "CREATE TABLE ProductosServicios (nIdProductoServicio INT IDENTITY(1,1) PRIMARY KEY, sProductoServicio NVARCHAR(50))",
    "CREATE TABLE Vacunaciones (nIdVacunacion INT IDENTITY(1,1) PRIMARY KEY, nIdMascota INT, nIdProductoServicio INT, "
    "dVacunado INT, dProximaVacuna INT)",
    "CREATE TABLE Consultas (nIdConsulta INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdCliente INT, "
    "nIdMascota INT, dConsulta INT, sObservaciones NVARCHAR(100))",
    "CREATE TABLE Facturas (nIdFactura INT IDENTITY(1,1) PRIMARY KEY, nIdCliente INT, dFactura INT, "
    "sFactura NVARCHAR(20), nTotal MONEY, nDescuento MONEY)",
    "CREATE TABLE FacturasCobros (nIdFacturaCobro INT IDENTITY(1,1) PRIMARY KEY, nIdFactura INT, nImporte MONEY)",
    "CREATE TABLE ConfiguracionSucursales (nIdSucursal INT, sDato NVARCHAR(50), sValor NVARCHAR(255))",
    "CREATE TABLE Accesos (nIdAcceso INT IDENTITY(1,1) PRIMARY KEY, sAcceso NVARCHAR(50))",
    "CREATE TABLE AccesosGrupos (nIdAcceso INT, nIdUsuarioGrupo INT, bAcceso BIT)",
    "CREATE TABLE Usuarios (nIdUsuario INT IDENTITY(1,1) PRIMARY KEY, sUsuario NVARCHAR(50), nIdUsuarioGrupo INT)",
};

// Keys are given by insertion order and later rows count on them: Ana is client 1, Luis 2 and
// Berta 3; Toby is pet 1, Misi 2, Rex 3 and Tom 4. A row put in the middle would shift the links.
// Ana's balance is what she paid less what she was billed, 87.5 - 100 = -12.5. Rex has neither
// breed nor species, and 'Común' is breed 1 of species 1 and breed 3 of species 2.
const char* const clinicRows[] = {
    "INSERT INTO TipoCliente (sTipoCliente) VALUES ('Particular')",
    "INSERT INTO TipoCliente (sTipoCliente) VALUES ('Criador')",
    "INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Perro')",
    "INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Gato')",
    "INSERT INTO TipoRaza (sTipoRaza, nIdTipoEspecie) VALUES ('Común', 1)",
    "INSERT INTO TipoRaza (sTipoRaza, nIdTipoEspecie) VALUES ('Siamés', 2)",
    "INSERT INTO TipoRaza (sTipoRaza, nIdTipoEspecie) VALUES ('Común', 2)",
    "INSERT INTO Empleados (sEmpleado, nIdUsuario, bActivo) VALUES ('Dra. Vidal', 1, 1)",
    "INSERT INTO Empleados (sEmpleado, nIdUsuario, bActivo) VALUES ('Dr. Mora', 7, 1)",
    "INSERT INTO Usuarios (sUsuario, nIdUsuarioGrupo) VALUES ('Admin', 1)",
    "INSERT INTO Clientes (sCliente, sPoblacion, sProvincia, nIdTipoCliente, bActivo, nSaldo, nFacturado, nPagado) "
    "VALUES ('Ana Ruiz', 'Vigo', 'Pontevedra', 1, 1, -12.5, 100, 87.5)",
    "INSERT INTO Clientes (sCliente, sPoblacion, sProvincia, nIdTipoCliente, bActivo, nSaldo) "
    "VALUES ('Luis O''Neill', 'A Coruña', 'Coruña', 2, 1, 0)",
    "INSERT INTO Clientes (sCliente, sPoblacion, sProvincia, bActivo, nSaldo) VALUES ('Berta Gil', 'Vigo', 'Pontevedra', 0, 0)",
    "INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo, nIdTipoRaza, nIdTipoEspecie) VALUES ('Toby', 1, 1, 'Macho', 1, 1)",
    "INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo, nIdTipoRaza, nIdTipoEspecie) VALUES ('Misi', 1, 1, 'Hembra', 2, 2)",
    "INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo) VALUES ('Rex', 2, 1, 'Macho')",
    "INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo, nIdTipoRaza, nIdTipoEspecie) VALUES ('Tom', 2, 0, 'Macho', 3, 2)",
    "INSERT INTO Consultas (nIdCliente, nIdMascota, dConsulta, sObservaciones) VALUES (1, 2, 20240301, 'Revisión')",
    "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Hembra', 'Female', 'Fêmea')",
    "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Macho', 'Male', 'Macho')",
    "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Sí', 'Yes', 'Sim')",
    "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Mascota', 'Pet', 'Mascote')",
};

} // namespace

// The result is always true; it exists so that the call can initialise a static variable and so
// run before main. Resets are never removed, and they run in the order they were added.
bool ClinicFixture::AddSessionReset(std::function<void()> reset)
{
    sessionResets().push_back(std::move(reset));
    return true;
}

void ClinicFixture::SetUp()
{
    CAdo& ado = G::Ado();
    if (GetParam() == 0) {
        m_dataSource = TestDatabases::newSqliteFile();
        m_dbUser.clear();
        m_dbPassword.clear();
    } else {
        QString why;
        // Without the server the test fails here with the reason, and the rest of SetUp is not
        // run.
        ASSERT_TRUE(TestDatabases::pgAvailable(why)) << why.toStdString();
        const TestDatabases::PgServer server = TestDatabases::pgServer();
        m_dataSource = TestDatabases::newPgDatabase() + QLatin1Char('|') + server.serverName();
        m_dbUser = server.user;
        m_dbPassword = server.password;
    }
    ASSERT_TRUE(ado.Setup(GetParam(), m_dataSource, m_dbUser, m_dbPassword));
    ado.setLang(QStringLiteral("es"));
    // Needs the open database, so it comes after Setup.
    createClinic(ado);
    const QString exe = m_root.filePath(QStringLiteral("Exe"));
    // Exe must exist before the fakes are made in it. mkpath also creates the parents, so Data
    // needs no entry of its own.
    for (const char* folder : {"Exe", "Data/Pics", "Data/Docs", "Data/Reports", "Export"})
        QDir().mkpath(m_root.filePath(QString::fromLatin1(folder)));
    for (const QString& name : Mainform::Programs())
        m_programs[name] = std::make_unique<FakeProgram>(exe, name);
    G::gsRootPath = m_root.path();
    G::gsExePath = exe;
    G::gsDataPath = m_root.filePath(QStringLiteral("Data"));
    G::gsPicsPath = m_root.filePath(QStringLiteral("Data/Pics"));
    G::gsDocsPath = m_root.filePath(QStringLiteral("Data/Docs"));
    G::gsReportsPath = m_root.filePath(QStringLiteral("Data/Reports"));
    G::gsExportPath = m_root.filePath(QStringLiteral("Export"));
    G::gsIniPath = m_root.filePath(QStringLiteral("Data/Orvela.ini"));
    G::gsUser = QStringLiteral("Admin");
    G::gnWorkDate = 20240315;
    // Takes the ini path and the data object, so both must be ready by now.
    G::ControlsEntry().Setup(QCoreApplication::instance(), nullptr, &G::Forms(), G::gsIniPath, &ado);
    // User 1 is the Admin row of Usuarios, and the employee Dra. Vidal is tied to the same number.
    G::gnIdUsuario = 1;
    G::gnIdSucursal = 1;
    G::gnIdMascota = 0;
    // Run after G has its values, so a reset may read them.
    for (const auto& reset : sessionResets())
        reset();
    // The handler throws in place of ending the process, which would take the whole test run with
    // it. The exit code travels in the exception.
    G::setEndHandler([](int code) { throw ProgramEnded{code}; });
    Notice::setUnattendedAnswer(QMessageBox::Yes);
}

// Undoes what would reach past this test: the handler that throws, the automatic Yes, and the
// connection to this test's database.
void ClinicFixture::TearDown()
{
    G::setEndHandler({});
    Notice::setUnattendedAnswer(QMessageBox::No);
    AdoConnection* connection = G::Ado().GetConnection();
    // A test may have closed the connection itself, so it is closed only if still open.
    if (connection->State() != adStateClosed)
        connection->Close();
    connection->setConnectionString(QString());
}

// Names must match exactly, case included, and a name that is not in the schema is passed over
// silently. Translator is one of those, as createClinic makes it separately. The tables are made
// in schema order, not in the order of the list.
void createClinicTables(CAdo& ado, const QStringList& tables)
{
    for (const char* sql : clinicSchema) {
        const QString statement = QString::fromUtf8(sql);
        // Words are counted from 0, so word 2 of "CREATE TABLE Clientes (nIdCliente ..." is
        // Clientes.
        if (tables.contains(statement.section(QLatin1Char(' '), 2, 2)))
            ado.Execute(statement);
    }
}

void ClinicFixture::createClinic(CAdo& ado)
{
    for (const char* sql : clinicSchema)
        ado.Execute(QString::fromUtf8(sql));
    // The table may be there already, and a second CREATE would fail. It must exist before the
    // rows go in, since the last of them are translations.
    if (!ado.TableExists(QStringLiteral("Translator")))
        ado.Execute(QStringLiteral("CREATE TABLE Translator (sEspanol NVARCHAR(255), sEnglish NVARCHAR(255), "
                                   "sPortugues NVARCHAR(255))"));
    for (const char* sql : clinicRows)
        ado.Execute(QString::fromUtf8(sql));
}

// Looking up an unknown name adds an empty entry to the map, which is then filled with a new fake
// in Exe. Later calls for that name return the same fake, and the reference holds as long as the
// fixture does.
FakeProgram& ClinicFixture::program(const QString& name)
{
    auto& fake = m_programs[name];
    if (!fake)
        fake = std::make_unique<FakeProgram>(G::gsExePath, name);
    return *fake;
}

// Uses find, not the index operator, which would add an entry. An unknown name fails the test,
// since an empty text alone would look like a program that did not run.
QString ClinicFixture::commandLineOf(const QString& name) const
{
    const auto fake = m_programs.find(name);
    if (fake == m_programs.end() || !fake->second) {
        ADD_FAILURE() << name.toStdString() << " is no program of the suite";
        return QString();
    }
    return fake->second->argumentText();
}

// The stamp carries the day the session works on, 20240315. Table and key are put into the SQL as
// they are, so they must be plain names, and an id that matches no row changes nothing.
void ClinicFixture::lockElsewhere(const QString& table, const QString& key, int id)
{
    G::Ado().Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET sLock='OTRO-PC|20240315|0930' WHERE ")
                     + key + QStringLiteral("=") + QString::number(id));
}

// The text is trimmed, so a lock made only of spaces reads as empty.
QString ClinicFixture::lockOf(const QString& table, const QString& key, int id)
{
    return vbText(G::Ado().GetValue(table, key + QStringLiteral("=") + QString::number(id), QStringLiteral("sLock")))
        .trimmed();
}

void ClinicFixture::refuseWritesTo(const QString& table)
{
    AdoConnection* conn = G::Ado().GetConnection();
    // The DELETE is only translated, never run. What follows FROM in the result is the table's
    // name as the engine itself writes it, which the triggers need because executeNative is given
    // SQL in the engine's own dialect.
    const QString native = conn->nativeSql(QStringLiteral("DELETE FROM ") + table);
    const QString name = native.mid(native.indexOf(QLatin1String("FROM ")) + 5).trimmed();
    if (GetParam() == 0) {
        // A SQLite trigger answers to one kind of write, so three are made, named for example
        // refuse_Mascotas_INSERT. ABORT undoes the refused statement but leaves earlier changes of
        // the same transaction in place.
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            conn->executeNative(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(table, QLatin1String(op), name));
    } else {
        // PostgreSQL triggers call a function, so it has to exist first. OR REPLACE lets a test
        // refuse writes to a second table in the same database.
        conn->executeNative(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
                                           "$$BEGIN RAISE EXCEPTION 'refused'; END$$"));
        // One trigger covers the three kinds of write here. It fires for each row, so a statement
        // that touches no row still succeeds.
        conn->executeNative(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT OR UPDATE OR DELETE ON %2 "
                                           "FOR EACH ROW EXECUTE FUNCTION refuse_row()")
                                .arg(table.toLower(), name));
    }
}
