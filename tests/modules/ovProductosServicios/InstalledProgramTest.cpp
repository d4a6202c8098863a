// The installed program (ORVELA_PROGRAM_NAME, built as ORVELA_PROGRAM) in
// a root of its own on the embedded file with the catalogue tables: it
// starts on its command line's arguments, shows its window and, asked to
// close, ends cleanly giving back what it holds.
#include "FrameworkTestSupport.h"
#include "TestWaits.h"

#include "CAdo.h"
#include "SchemaDefinition.h"
#include "SuiteWindows.h"
#include "VbConvert.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Starts the program as a separate process, so the test can judge it only from outside: its
// window, its exit, the database and the files it leaves.
class InstalledProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root.createDatabase(0);
        CAdo ado;
        // A connection of the test's own on the embedded file, used to prepare the tables before
        // the program exists.
        ASSERT_TRUE(ado.Setup(0, database()));
        const SchemaDefinition schema = SchemaDefinition::fromResources();
        for (const char* name : {"ProductosServicios", "Proveedores", "TipoProdServ", "TipoEspecie", "ProvCompras",
                                 "ProvAlbaranes"}) {
            const QString table = QString::fromLatin1(name);
            if (ado.TableExists(table))
                ado.Execute(QStringLiteral("DROP TABLE ") + table);
            ado.Execute(SchemaDefinition::createTableStatement(*schema.table(table)));
        }
        // The first row of a new table, hence product 1, the one whose lock is read by
        // lockOfProduct().
        ado.Execute(QStringLiteral("INSERT INTO ProductosServicios (bActivo, bProducto, sCodigo, sProductoServicio, "
                                   "nStockActual) VALUES (true, true, 'VR1', 'Vacuna Rabia', 4)"));
        // Admin's group may start the program under test: a program checks
        // the right to itself at its start.
        ado.Execute(QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) SELECT 1, nIdAcceso, 1 "
                                   "FROM Accesos WHERE sAcceso = '" ORVELA_PROGRAM_NAME "' AND nIdAcceso NOT IN "
                                   "(SELECT nIdAcceso FROM AccesosGrupos WHERE nIdUsuarioGrupo = 1)"));
        // The test lets go of the database file here, before the program opens it.
        ado.Connection(cn_CloseAndDestroy);

        m_program = QStringLiteral(ORVELA_PROGRAM_NAME);
        // The program is copied into the exe folder of the test's root and started from there, not
        // from where it was built.
        const QString target = m_root.exe() + QLatin1Char('/') + m_program;
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_PROGRAM), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Changes the environment of the test process itself, where the SuiteWindows calls run;
        // the program gets its own from m_root.environment().
        qputenv("XDG_RUNTIME_DIR", (m_root.root() + QStringLiteral("/run")).toUtf8());
    }

    QString database() const { return m_root.data() + QStringLiteral("/Orvela.mdb"); }
    // Opens a connection just for the reading. A database that cannot be opened gives "?", so that
    // this failure is not taken for a released lock, which reads as an empty text.
    QString lockOfProduct()
    {
        CAdo ado;
        if (!ado.Setup(0, database()))
            return QStringLiteral("?");
        const QString lock = vbText(ado.GetValue(QStringLiteral("ProductosServicios"), QStringLiteral("nIdProductoServicio=1"),
                                                 QStringLiteral("sLock")))
                                 .trimmed();
        ado.Connection(cn_CloseAndDestroy);
        return lock;
    }

    FrameworkRoot m_root;
    QString m_program;
};

TEST_F(InstalledProgram, StartsShowsItsWindowAndEndsCleanly)
{
    QProcess program;
    program.setProcessEnvironment(m_root.environment());
    const QString errors = m_root.root() + QStringLiteral("/stderr.txt");
    // Sends the program's error output to a file, whose content is shown when a later check fails.
    program.setStandardErrorFile(errors);
    program.start(m_root.exe() + QLatin1Char('/') + m_program, {QStringLiteral(ORVELA_PROGRAM_ARGS)});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();
    // waitForStarted() only tells that the process exists. The program is ready for a close
    // request once SuiteWindows finds it by its process id.
    ASSERT_TRUE(TestWaits::waitFor([&] { return SuiteWindows::runningProgram(pid).has_value(); }))
        << TestWaits::fileContent(errors).toStdString();

    EXPECT_TRUE(SuiteWindows::requestClose(pid));
    // The request only asks the program to close, so up to 20 seconds are given for it. A program
    // still running has no exit code to check, hence ASSERT.
    ASSERT_TRUE(program.waitForFinished(20000));
    // Tells a crash from an ordinary end; the exit code below has a meaning only after an ordinary
    // end.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << TestWaits::fileContent(errors).toStdString();
    // Read after the process has ended, so a lock still found here would stay on the product with
    // nobody to release it.
    EXPECT_EQ(lockOfProduct(), QString());
    EXPECT_FALSE(QFile::exists(m_root.data() + QStringLiteral("/ErrorReport.txt")))
        << TestWaits::fileContent(m_root.data() + QStringLiteral("/ErrorReport.txt")).toStdString();
}

} // namespace
