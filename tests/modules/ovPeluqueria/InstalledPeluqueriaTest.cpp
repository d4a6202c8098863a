// The installed grooming program in a root of its own on the embedded file:
// started from Exe/ for a pet, it shows its window and, asked to close,
// ends cleanly with no error report.
#include "FrameworkTestSupport.h"
#include "TestWaits.h"

#include "CAdo.h"
#include "SchemaDefinition.h"
#include "SuiteWindows.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class InstalledPeluqueria : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Engine 0 is the one kept in the file Orvela.mdb, which the connection below opens.
        m_root.createDatabase(0);
        CAdo ado;
        ASSERT_TRUE(ado.Setup(0, m_root.data() + QStringLiteral("/Orvela.mdb")));
        const SchemaDefinition schema = SchemaDefinition::fromResources();
        // Dropping a table that is already there and creating it from the schema gives empty
        // tables with the current columns, whatever the new root came with.
        for (const char* name : {"ProductosServicios", "TipoProdServ", "PeluqueriaSesiones", "PeluqueriaSesionesServicios"}) {
            const QString table = QString::fromLatin1(name);
            if (ado.TableExists(table))
                ado.Execute(QStringLiteral("DROP TABLE ") + table);
            ado.Execute(SchemaDefinition::createTableStatement(*schema.table(table)));
        }
        // The session belongs to pet 1, the pet named on the command line, so the list has a row
        // to load.
        ado.Execute(QStringLiteral("INSERT INTO PeluqueriaSesiones (nIdUsuario, nIdCliente, nIdMascota, dSesion, "
                                   "sDescripcion) VALUES (1, 1, 1, 20240310, 'Baño')"));
        // The test lets go of the database file before the program, a separate process, opens it.
        ado.Connection(cn_CloseAndDestroy);
        const QString target = m_root.exe() + QStringLiteral("/ovPeluqueria");
        // QFile::copy never overwrites and returns false when the target exists, so this also
        // requires a root without the program.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_PROGRAM), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Set on the test process itself, before the test takes the environment for the child and
        // looks for its window.
        qputenv("XDG_RUNTIME_DIR", (m_root.root() + QStringLiteral("/run")).toUtf8());
    }

    FrameworkRoot m_root;
};

TEST_F(InstalledPeluqueria, StartsForAPetShowsItsWindowAndEndsCleanly)
{
    QProcess program;
    program.setProcessEnvironment(m_root.environment());
    // Standard error goes to a file so that its text can be quoted in a failure message even while
    // the program is still running.
    const QString errors = m_root.root() + QStringLiteral("/stderr.txt");
    program.setStandardErrorFile(errors);
    // The fields are separated by "|"; the last one, 1, is the pet.
    program.start(m_root.exe() + QStringLiteral("/ovPeluqueria"), {QStringLiteral("Admin:|20240315||1")});
    ASSERT_TRUE(program.waitForStarted());
    // Read while the program runs, because QProcess reports 0 once it has ended.
    const qint64 pid = program.processId();
    ASSERT_TRUE(TestWaits::waitFor([&] { return SuiteWindows::runningProgram(pid).has_value(); }))
        << TestWaits::fileContent(errors).toStdString();

    EXPECT_TRUE(SuiteWindows::requestClose(pid));
    // A timeout is fatal here because the exit status and code mean nothing until the process has
    // ended.
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << TestWaits::fileContent(errors).toStdString();
    // An error may be written to the report without changing the exit code, so the file is checked
    // as well.
    EXPECT_FALSE(QFile::exists(m_root.data() + QStringLiteral("/ErrorReport.txt")))
        << TestWaits::fileContent(m_root.data() + QStringLiteral("/ErrorReport.txt")).toStdString();
}

} // namespace
