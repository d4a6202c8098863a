/*
 * Runs the built program as a separate process in a directory root of its own and watches it from
 * outside, through the lock field in the database and the registry of running programs. SetUp
 * builds the tables and rows, closes its connection and copies the executable into place; the test
 * then starts it, waits for the lock, asks for the close and reads the lock again.
 */
#include "ClinicFixture.h"

#include "FrameworkTestSupport.h"
#include "TestWaits.h"

#include "CAdo.h"
#include "SuiteWindows.h"
#include "VbConvert.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The installed program in a root of its own, on the embedded file.
class ClientesMascotasProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root.createDatabase(0);
        CAdo ado;
        ASSERT_TRUE(ado.Setup(0, database()));
        // The list needs the clinic's columns of the client and pet tables.
        for (const char* table : {"Clientes", "Mascotas", "TipoEspecie"})
            ado.Execute(QStringLiteral("DROP TABLE ") + QString::fromLatin1(table));
        createClinicTables(ado, {QStringLiteral("TipoCliente"), QStringLiteral("TipoEspecie"), QStringLiteral("TipoRaza"),
                                 QStringLiteral("Clientes"), QStringLiteral("Mascotas")});
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Ana Ruiz', 1)"));
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Luis Mora', 1)"));
        ado.Execute(QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo) VALUES ('Rex', 2, 1)"));
        // The connection is closed here so that the program started later does not share the
        // database file with one still held by the fixture.
        ado.Connection(cn_CloseAndDestroy);

        const QString target = m_root.exe() + QStringLiteral("/ovClientesMascotas");
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_CLIENTES_PROGRAM), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The registry of running programs is the root's own.
        qputenv("XDG_RUNTIME_DIR", (m_root.root() + QStringLiteral("/run")).toUtf8());
    }

    QString database() const { return m_root.data() + QStringLiteral("/Orvela.mdb"); }

    // Connects anew for each call, so every poll reads what the other process has stored by then.
    // When the file cannot be opened the answer is "?", which is neither empty nor contains a bar
    // and so passes neither for a free record nor for a held one.
    QString lockOfClient(int id)
    {
        CAdo ado;
        if (!ado.Setup(0, database()))
            return QStringLiteral("?");
        const QString lock = vbText(ado.GetValue(QStringLiteral("Clientes"),
                                                 QStringLiteral("nIdCliente=") + QString::number(id),
                                                 QStringLiteral("sLock")))
                                 .trimmed();
        ado.Connection(cn_CloseAndDestroy);
        return lock;
    }

    FrameworkRoot m_root;
};

// Started with a client id, the program shows its list with that client's
// card open under its lock; asked to close, it ends cleanly and gives the
// lock back.
TEST_F(ClientesMascotasProgram, StartsWithTheClientsCardAndEndsCleanlyGivingBackItsLock)
{
    QProcess program;
    program.setProcessEnvironment(m_root.environment());
    program.setStandardErrorFile(m_root.root() + QStringLiteral("/stderr.txt"));
    // The last two fields are the pet and client ids: no pet, client 2.
    program.start(m_root.exe() + QStringLiteral("/ovClientesMascotas"),
                  {QStringLiteral("Admin:|20240315||0|2")});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();

    EXPECT_TRUE(TestWaits::waitFor([&] { return lockOfClient(2).contains(QLatin1Char('|')); }))
        << TestWaits::fileContent(m_root.root() + QStringLiteral("/stderr.txt")).toStdString();
    // Only the client named at the start may be locked; the other one stays free.
    EXPECT_EQ(lockOfClient(1), QString());
    // The close request finds the program by its process id, so the test waits until it is
    // registered under that id.
    ASSERT_TRUE(TestWaits::waitFor([&] { return SuiteWindows::runningProgram(pid).has_value(); }));

    EXPECT_TRUE(SuiteWindows::requestClose(pid));
    ASSERT_TRUE(program.waitForFinished(20000));
    // Checked besides the exit code, because the code means something only when the process ended
    // normally and did not crash.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0)
        << TestWaits::fileContent(m_root.root() + QStringLiteral("/stderr.txt")).toStdString();
    EXPECT_EQ(lockOfClient(2), QString());
}

} // namespace
