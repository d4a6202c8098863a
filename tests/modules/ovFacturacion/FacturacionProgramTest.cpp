/*
 * Runs the real program as a separate process and checks that it opens its window and closes in
 * good order. SetUp prepares a root folder with a database and a copy of the executable, and must
 * let go of the database before the program is started. From then on the test knows the program
 * only through its process id, its exit result and the files it leaves.
 */
#include "FrameworkTestSupport.h"
#include "TestWaits.h"

#include "CAdo.h"
#include "SchemaDefinition.h"
#include "SuiteWindows.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The installed program in a root of its own, on the embedded file, with
// the suite's sale tables and one pending item of the pet it opens.
class FacturacionProgram : public ::testing::Test
{
protected:
    // A failed ASSERT here makes the test framework skip the test body, so the program is never
    // started on a half-built database.
    void SetUp() override
    {
        m_root.createDatabase(0);
        CAdo ado;
        ASSERT_TRUE(ado.Setup(0, m_root.data() + QStringLiteral("/Orvela.mdb")));
        static const SchemaDefinition schema = SchemaDefinition::fromResources();
        // Usuarios is not in this list, so it keeps the form createDatabase gave it; that is why
        // its box column is added by hand below.
        for (const char* name : {"Clientes", "Mascotas", "Empleados", "ProductosServicios", "Facturas", "FacturasItems",
                                 "TipoCaja"}) {
            if (ado.TableExists(QString::fromLatin1(name)))
                ado.Execute(QStringLiteral("DROP TABLE ") + QString::fromLatin1(name));
            for (const SchemaTable& table : schema.tables()) {
                if (table.name == QLatin1String(name))
                    ado.Execute(SchemaDefinition::createTableStatement(table));
            }
        }
        // The column must be added before it is updated, and the client, vet, pet and product come
        // before the rows that name them as id 1. The item is one unit of 20 at 21 %: tax 4.2,
        // total 24.2.
        for (const char* sql : {
                 "ALTER TABLE Usuarios ADD COLUMN nCajaPara_Facturas INT",
                 "UPDATE Usuarios SET nCajaPara_Facturas=1",
                 "INSERT INTO Clientes (sCliente, bActivo, nPvpUtilizado) VALUES ('Ana Pérez', 1, 1)",
                 "INSERT INTO Empleados (sEmpleado, bActivo) VALUES ('Dra. Vidal', 1)",
                 "INSERT INTO Mascotas (nIdCliente, nIdEmpleado, sMascota, bActivo) VALUES (1, 1, 'Toby', 1)",
                 "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (0, 'Clínica', 0)",
                 "INSERT INTO ProductosServicios (sProductoServicio, bActivo, bLuzAguaTelefono, nPorcIpto, nPvp1) "
                 "VALUES ('Consulta', 1, 0, 21, 20)",
                 "INSERT INTO FacturasItems (nIdFactura, nIdCliente, nIdMascota, nIdProductoServicio, nPvp, nPorcIpto, "
                 "nUnidades, nBaseImp, nImpuestos, nTotal) VALUES (0, 1, 1, 1, 20, 21, 1, 20, 4.2, 24.2)",
             })
            ASSERT_TRUE(ado.Execute(QString::fromUtf8(sql))) << sql;
        // Closes this process's connection before the program opens the same file.
        ado.Connection(cn_CloseAndDestroy);

        const QString target = m_root.exe() + QStringLiteral("/ovFacturacion");
        // The copy places the program inside the test's own root. QFile::copy does not overwrite,
        // so a file already there would fail the assertion.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_FACTURACION_PROGRAM), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This changes the test process itself, which looks for the running window; the program
        // gets its environment from m_root.environment().
        qputenv("XDG_RUNTIME_DIR", (m_root.root() + QStringLiteral("/run")).toUtf8());
    }

    FrameworkRoot m_root;
};

// Started for a pet as the launcher and the cards start it, the program
// shows its invoicing window and, asked to close, ends cleanly with no error
// report.
TEST_F(FacturacionProgram, StartsForAPetShowsItsWindowAndEndsCleanly)
{
    // If an assertion returns early, the destructor of QProcess kills the program, so it does not
    // outlive the test.
    QProcess program;
    program.setProcessEnvironment(m_root.environment());
    const QString stderrPath = m_root.root() + QStringLiteral("/stderr.txt");
    // Sent to a file so that the messages below can quote it even while the program is still
    // running.
    program.setStandardErrorFile(stderrPath);
    // One single argument, passed without a shell, so the bars reach the program as they are.
    program.start(m_root.exe() + QStringLiteral("/ovFacturacion"), {QStringLiteral("Admin:|20240315||1|||1")});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();

    // waitForStarted only says that the process exists; its window is registered some time later,
    // so it is waited for.
    ASSERT_TRUE(TestWaits::waitFor([&] { return SuiteWindows::runningProgram(pid).has_value(); }))
        << TestWaits::fileContent(stderrPath).toStdString();
    const auto entry = SuiteWindows::runningProgram(pid);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->program, QStringLiteral("ovFacturacion"));
    EXPECT_TRUE(entry->title.startsWith(QStringLiteral("Facturación"))) << entry->title.toStdString();

    EXPECT_TRUE(SuiteWindows::requestClose(pid));
    ASSERT_TRUE(program.waitForFinished(20000));
    // An exit code means something only after a normal exit, so the status is checked first.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << TestWaits::fileContent(stderrPath).toStdString();
    for (const QString& folder : {m_root.root(), m_root.data()})
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/ErrorReport.txt")))
            << TestWaits::fileContent(folder + QStringLiteral("/ErrorReport.txt")).toStdString();
}

} // namespace
