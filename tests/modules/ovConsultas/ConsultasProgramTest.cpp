/*
 * Runs the consultations program as a separate process on a database of its own and checks that it
 * starts, shows its window and ends cleanly. SetUp fills the embedded file, closes it and copies
 * the executable into a temporary root; the test then starts that copy, finds its window by
 * process id and asks it to close. Because the program is another process, the test sees just its
 * window entry, exit state and error output.
 */
#include "ClinicFixture.h"

#include "FrameworkTestSupport.h"
#include "TestWaits.h"

#include "CAdo.h"
#include "SuiteWindows.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The installed program in a root of its own, on the embedded file.
class ConsultasProgramRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root.createDatabase(0);
        CAdo ado;
        ASSERT_TRUE(ado.Setup(0, m_root.data() + QStringLiteral("/Orvela.mdb")));
        // The created database may already hold these tables, so they are dropped where present
        // and rebuilt with known columns, making the single pet, client and consultation id 1.
        for (const char* table : {"Clientes", "Mascotas", "TipoEspecie", "Consultas"})
            if (ado.TableExists(QString::fromLatin1(table)))
                ado.Execute(QStringLiteral("DROP TABLE ") + QString::fromLatin1(table));
        createClinicTables(ado, {QStringLiteral("TipoEspecie"), QStringLiteral("Clientes"), QStringLiteral("Mascotas")});
        ado.Execute(QStringLiteral("CREATE TABLE Consultas (nIdConsulta INT IDENTITY(1,1) PRIMARY KEY, "
                                   "sLock NVARCHAR(50), nIdMascota INT, nIdCliente INT, dConsulta INT, "
                                   "sObservaciones NVARCHAR(255), nEspecialidad INT)"));
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Ana Ruiz', 1)"));
        ado.Execute(QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo) VALUES ('Rex', 1, 1)"));
        ado.Execute(QStringLiteral("INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta, sObservaciones, "
                                   "nEspecialidad) VALUES (1, 1, 20240310, 'Control', 2)"));
        // The connection is closed before the program starts, so the test does not keep the file
        // open beside it.
        ado.Connection(cn_CloseAndDestroy);

        const QString target = m_root.exe() + QStringLiteral("/ovConsultas");
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_CONSULTAS_PROGRAM), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This sets the variable in the test process, which does the window lookup; the child
        // takes its environment from m_root.environment().
        qputenv("XDG_RUNTIME_DIR", (m_root.root() + QStringLiteral("/run")).toUtf8());
    }

    FrameworkRoot m_root;
};

// Started as the client card's history starts it (a pet and one of its
// consultations), the program shows its list and, asked to close, ends
// cleanly.
TEST_F(ConsultasProgramRun, StartsOnThePetsConsultationAndEndsCleanly)
{
    QProcess program;
    program.setProcessEnvironment(m_root.environment());
    const QString errors = m_root.root() + QStringLiteral("/stderr.txt");
    program.setStandardErrorFile(errors);
    // Split at the bars and counted from 0, field 3 is the pet and field 4 the consultation, both
    // 1 here.
    program.start(m_root.exe() + QStringLiteral("/ovConsultas"), {QStringLiteral("Admin:|20240315||1|1")});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();

    std::optional<SuiteWindowEntry> entry;
    // The assignment inside the condition keeps the entry found by the last poll for the title
    // check. On failure the program's error output is printed.
    ASSERT_TRUE(TestWaits::waitFor([&] { return (entry = SuiteWindows::runningProgram(pid)).has_value(); }))
        << TestWaits::fileContent(errors).toStdString();
    EXPECT_EQ(entry->title, QStringLiteral("Consultas"));

    EXPECT_TRUE(SuiteWindows::requestClose(pid));
    ASSERT_TRUE(program.waitForFinished(20000));
    // The exit status is checked apart from the code, since after a crash the code says nothing
    // useful.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << TestWaits::fileContent(errors).toStdString();
}

} // namespace
