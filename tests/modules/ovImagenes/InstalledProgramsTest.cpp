// The installed pictures and video programs, each in a root of its own on
// the embedded file: started on their command lines, they show their window
// and, asked to close, end cleanly; the pictures program without a pet says
// so and ends.
#include "FrameworkTestSupport.h"
#include "TestWaits.h"

#include "CAdo.h"
#include "SchemaDefinition.h"
#include "SuiteWindows.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One program to start: the name is both its file name in the root and the suffix of its test, the
// path is the built binary, and the arguments are passed as one single argument whose fields are
// split by bars.
struct ProgramCase
{
    const char* name;
    const char* path;
    const char* arguments;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

const ProgramCase kPrograms[] = {
    {"ovImagenes", ORVELA_IMAGENES, "Admin:|20240315||1"},
    {"ovVideos", ORVELA_VIDEOS, "Admin:|20240315||"},
};

class InstalledPrograms : public ::testing::TestWithParam<ProgramCase>
{
protected:
    void SetUp() override
    {
        m_root.createDatabase(0);
        CAdo ado;
        ASSERT_TRUE(ado.Setup(0, m_root.data() + QStringLiteral("/Orvela.mdb")));
        const SchemaDefinition schema = SchemaDefinition::fromResources();
        // The tables are dropped and made again from the program's own schema, so the insert below
        // meets empty tables with the columns the program expects.
        for (const char* name : {"TipoImagen", "Imagenes"}) {
            const QString table = QString::fromLatin1(name);
            if (ado.TableExists(table))
                ado.Execute(QStringLiteral("DROP TABLE ") + table);
            ado.Execute(SchemaDefinition::createTableStatement(*schema.table(table)));
        }
        ado.Execute(QStringLiteral("INSERT INTO Imagenes (dImagen, nIdMascota, sImagen) VALUES (20240301, 1, 'Cadera')"));
        // The connection is closed before the started program opens the same database file from
        // its own process.
        ado.Connection(cn_CloseAndDestroy);
        // With an old report gone, whatever the test reads at its end was written during this run.
        QFile::remove(m_root.data() + QStringLiteral("/ErrorReport.txt"));
        // This changes the test process itself and outlasts the test; the started program gets its
        // variables from m_root.environment().
        qputenv("XDG_RUNTIME_DIR", (m_root.root() + QStringLiteral("/run")).toUtf8());
    }

    QString install(const ProgramCase& program)
    {
        const QString target = m_root.exe() + QLatin1Char('/') + QString::fromLatin1(program.name);
        // ASSERT_TRUE needs a function returning void, so a failed copy is only recorded here and
        // then shows up again when the start fails.
        EXPECT_TRUE(QFile::copy(QString::fromLatin1(program.path), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return target;
    }
    QString errorReport() const
    {
        return TestWaits::fileContent(m_root.data() + QStringLiteral("/ErrorReport.txt"));
    }

    FrameworkRoot m_root;
};

TEST_P(InstalledPrograms, StartsShowsItsWindowAndEndsCleanly)
{
    const ProgramCase& c = GetParam();
    QProcess program;
    program.setProcessEnvironment(m_root.environment());
    const QString errors = m_root.root() + QStringLiteral("/stderr.txt");
    // Standard error goes to a file so that it can be quoted in a failure message while the
    // program is still running.
    program.setStandardErrorFile(errors);
    program.start(install(c), {QString::fromLatin1(c.arguments)});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();
    // A started process need not have its window yet, so the close request waits until the program
    // is found under its process id.
    ASSERT_TRUE(TestWaits::waitFor([&] { return SuiteWindows::runningProgram(pid).has_value(); }))
        << TestWaits::fileContent(errors).toStdString();

    EXPECT_TRUE(SuiteWindows::requestClose(pid));
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << TestWaits::fileContent(errors).toStdString();
    EXPECT_EQ(errorReport(), QString()) << errorReport().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, InstalledPrograms, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstalledImagenes, WithoutAPetItSaysSoAndEnds)
{
    FrameworkRoot root;
    root.createDatabase(0);
    const QString target = root.exe() + QStringLiteral("/ovImagenes");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_IMAGENES), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An empty last field, a zero and a field left out altogether must all count as no pet, and
    // the program still ends with code 0.
    for (const char* line : {"Admin:|20240315||", "Admin:|20240315||0", "Admin:|20240315"}) {
        const FrameworkRoot::Run run = root.run(QStringLiteral("ovImagenes"), QString::fromLatin1(line));
        EXPECT_EQ(run.exitCode, 0) << line;
        EXPECT_TRUE(run.errors.contains(QStringLiteral("sin haber guardado previamente la ficha de la mascota")))
            << line << ": " << run.errors.toStdString();
    }
}

} // namespace
