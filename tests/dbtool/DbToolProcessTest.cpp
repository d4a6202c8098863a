// The tool run as the installation runs it: the program in the Exe folder
// of an install root, its ini file in Data, the log in its working folder.

#include "DbToolTestSupport.h"

#include "Ado.h"
#include "DbTool.h"

#include "SchemaDefinition.h"
#include "TranslationRows.h"
#include "TestDatabases.h"

#include "AdoConnection.h"
#include "VbVariant.h"
#include "sqlite/SqliteEngine.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The mail password that InstallRoot puts into the ini. The upgrade copies it into the settings of
// the branches, where a test expects it, and it must not turn up in the log.
const QString kPassword = QStringLiteral("s3cr3t_pw");

// One entry of the tool's log. A failed step takes two lines, the number with the result and then
// the statement indented by six spaces; a note takes one line, and its text goes into statement.
struct LogEntry
{
    int slot = -1;
    QString result;     // empty for a note
    QString statement;  // the note itself for a note
};

using Outcome = DbToolTest::ToolRun;

// A complete installation in a temporary folder: the program in Orvela/Exe, the ini in Orvela/Data
// and a separate working folder for the log. run() starts the program as a process of its own,
// while inspector() opens the same database from within the test. The tests let an inspector go
// before the next run, so that no connection of theirs is open while the tool works.
class InstallRoot
{
public:
    explicit InstallRoot(qint16 engine)
        : m_engine(engine)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Data"));
        QDir(m_dir.path()).mkpath(QStringLiteral("work"));
        // The program is copied into the tree because the tool derives its root, its ini and its
        // database from the Exe folder, as the DbTool constructor does.
        QFile::copy(QStringLiteral(DBUPGRADE_PROGRAM), program());
        // The copy needs the right to be executed, so it takes the permissions of the original.
        QFile::setPermissions(program(), QFile::permissions(QStringLiteral(DBUPGRADE_PROGRAM)));
        QByteArray ini = "[Database]\r\nDataPath=" + dataFolder().toUtf8() + "\r\n";
        if (engine == DbTool::engSqlServer) {
            // Each root on the server gets a new database, so tests do not see each other's
            // tables. Its name goes into the ini for the tool and is kept for inspector().
            m_database = TestDatabases::newPgDatabase();
            const TestDatabases::PgServer s = TestDatabases::pgServer();
            ini += "Engine=1\r\nMdfServer=" + s.serverName().toUtf8() + "\r\nsMdfUsr=" + s.user.toUtf8()
                + "\r\nsMdfPwd=" + s.password.toUtf8() + "\r\nMdfCatalog=" + m_database.toUtf8() + "\r\n";
        } else {
            ini += "Engine=0\r\n";
        }
        ini += "[DefaultMail]\r\nPassword=" + kPassword.toUtf8() + "\r\n[Console]\r\nLang=es\r\n";
        writeIni(ini);
    }

    QString program() const { return m_dir.filePath(QStringLiteral("Orvela/Exe/DbUpgrade")); }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("Orvela/Data")); }
    QString databaseFile() const { return dataFolder() + QStringLiteral("/Orvela.mdb"); }
    QString iniFile() const { return dataFolder() + QStringLiteral("/Orvela.ini"); }
    QString logFile() const { return m_dir.filePath(QStringLiteral("work/DbUpgrade.txt")); }
    QString workFolder() const { return m_dir.filePath(QStringLiteral("work")); }
    qint16 engine() const { return m_engine; }

    // A function of its own that returns void, since ASSERT_TRUE leaves the function it stands in
    // with a plain return and cannot be used in a constructor. A failed open therefore ends this
    // call but not the test. The file is opened for writing from the start, so the text replaces
    // the whole ini and the keys of the constructor are gone.
    void writeIni(const QByteArray& text) const
    {
        QFile f(iniFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // The command line is passed as one single argument, blanks included, and an empty one as no
    // argument at all. The last value is the folder of the original program, the same one that the
    // console test sets as the library path.
    Outcome run(const QString& commandLine) const
    {
        return DbToolTest::runTool(program(), commandLine.isEmpty() ? QStringList() : QStringList{commandLine},
                                   m_dir.filePath(QStringLiteral("work")),
                                   QFileInfo(QStringLiteral(DBUPGRADE_PROGRAM)).absolutePath());
    }

    // A tool of the test's own on the root's database, to prepare and inspect it.
    std::unique_ptr<DbTool> inspector() const
    {
        auto tool = std::make_unique<DbTool>(m_dir.filePath(QStringLiteral("Orvela/Exe")));
        tool->unattended = true;
        // The embedded database may not exist yet when a test wants to prepare it. SQLite takes a
        // file of zero length as an empty database, so one is created; a file that is already
        // there is not touched. A test that wants to know whether the tool created the file has to
        // look before calling this.
        if (m_engine == DbTool::engAccess && !QFileInfo::exists(databaseFile())) {
            QFile f(databaseFile());
            f.open(QIODevice::WriteOnly);
        }
        // The embedded engine is opened by the path of its file, the server by the name of the
        // database.
        DbToolTest::open(*tool, m_engine, m_engine == DbTool::engAccess ? databaseFile() : m_database);
        return tool;
    }

    // Without a log the result is an empty text, the same as for an empty log. Tests that expect
    // no log at all ask for the file instead.
    QString log() const
    {
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The entries after the three header lines.
    QVector<LogEntry> logEntries() const
    {
        QVector<LogEntry> entries;
        const QStringList lines = log().split(QStringLiteral("\r\n"));
        // The number has four digits or more, so a slot above 9999 is still recognised.
        static const QRegularExpression head(QStringLiteral("^(\\d{4,}): (.*)$"));
        for (int i = 3; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = head.match(lines[i]);
            if (!m.hasMatch()) {
                // A log that ends with CRLF leaves one empty piece after the split, and that one
                // is accepted. Any other line without a number is reported, and the parsing goes
                // on with the next.
                EXPECT_TRUE(lines[i].isEmpty() && i == lines.size() - 1) << "stray log line: " << lines[i].toStdString();
                continue;
            }
            LogEntry e;
            e.slot = m.captured(1).toInt();
            // The next line decides what this one is. 0012: followed by an indented line is a
            // failed step with slot 12, its result here and its statement below. Without the
            // indentation it is a note and result stays empty, which is how the tests tell the two
            // apart.
            if (i + 1 < lines.size() && lines[i + 1].startsWith(QStringLiteral("      "))) {
                e.result = m.captured(2);
                // Moves on to the statement's line so that the loop does not meet it again as a
                // stray line, and drops the six spaces.
                e.statement = lines[++i].mid(6);
            } else {
                e.statement = m.captured(2);
            }
            entries.append(e);
        }
        return entries;
    }

private:
    // Deletes the whole tree when the root goes, so the log, the ini and an embedded database have
    // to be read while the root lives.
    QTemporaryDir m_dir;
    qint16 m_engine;
    // Stays empty for the embedded engine, which has a file and no name.
    QString m_database;
};

void expectHeader(const QString& log)
{
    const QStringList lines = log.split(QStringLiteral("\r\n"));
    // Three header lines with their CRLF give at least four pieces. The ASSERT keeps the lines
    // below from reading past the end of a shorter log; it ends this function and not the calling
    // test.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QString(81, QLatin1Char('-')));
    EXPECT_EQ(lines[1], QStringLiteral("Db Actualizada el ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                            + QStringLiteral(" - Listado de Errores"));
    EXPECT_EQ(lines[2], QString(81, QLatin1Char('-')));
}

// Reads a query as one text per row, its fields joined by |, so that expected rows can be written
// as plain strings, such as 2|sEmailUsr|orvela. A null reads NULL, which sets it apart from an
// empty text. The statement goes through SQL_MutateFunctions first, so the tests can use one text
// for both engines.
QStringList column(DbTool& tool, const QString& sql)
{
    QStringList out;
    AdoRecordsetPtr rs = tool.Connection()->Execute(Ado::SQL_MutateFunctions(sql, tool.engine));
    while (!rs->Eof()) {
        QStringList fields;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Fields(i).Value();
            fields << (vbIsNull(v) ? QStringLiteral("NULL") : v.toString());
        }
        out << fields.join(QLatin1Char('|'));
        rs->MoveNext();
    }
    return out;
}

bool isNewTable(const QString& statement)
{
    // The blank after each name is part of the comparison: without it, PeluqueriaSesiones would
    // also match the start of PeluqueriaSesionesServicios, and Email any longer name that begins
    // with it.
    for (const char* t : {"Email ", "PeluqueriaSesiones ", "PeluqueriaSesionesServicios "}) {
        if (statement.startsWith(QStringLiteral("CREATE TABLE ") + QLatin1String(t))
            || statement.startsWith(QStringLiteral("ALTER TABLE ") + QLatin1String(t) + QStringLiteral("ADD ")))
            return true;
    }
    return false;
}

// What a run may log on a database that has every step already: the steps
// that fail because they were applied, and the notes of settings that exist.
bool isAlreadyApplied(const LogEntry& e)
{
    // Matches an update that sets one column to a single bare word and ends there. A statement
    // with a WHERE, a quoted text or a second column does not fit and so counts as a real failure.
    static const QRegularExpression copy(QStringLiteral("^UPDATE \\w+ SET \\w+ = \\w+$"));
    const QString& s = e.statement;
    if (e.result.isEmpty())
        return s.startsWith(QStringLiteral("intentado crear en ConfiguracionSucursales el dato "));
    if (isNewTable(s) || s.startsWith(QStringLiteral("sp_rename ")) || copy.match(s).hasMatch())
        return true;
    // Anchored at the start only, so any column definition may follow. An ALTER COLUMN does not
    // match.
    static const QRegularExpression addOrDrop(QStringLiteral("^ALTER TABLE \\w+ (ADD|DROP COLUMN) "));
    return addOrDrop.match(s).hasMatch();
}

// Runs its tests once for each engine. The parameter is the number the ini holds under Engine.
class ToolProcess : public ::testing::TestWithParam<qint16>
{
protected:
    qint16 engine() const { return GetParam(); }
};

// The names replace the running index in the test names. They have to differ from each other and
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ToolProcess, ::testing::Values(qint16(0), qint16(1)),
                         [](const auto& info) { return info.param == 0 ? std::string("Embedded") : std::string("Server"); });

TEST_P(ToolProcess, NewRootGetsTheWholeSchemaAndRecordsThePackage)
{
    InstallRoot root(engine());
    // The package itself is not created: what the upgrade takes from this path is the identifier
    // U000000001, which it records below.
    const Outcome o = root.run(QStringLiteral("U:/media/Update/U000000001.exe"));
    ASSERT_EQ(o.exitCode, 0) << o.errors.toStdString();
    auto tool = root.inspector();
    // Compares the tables as they are in the database with those of the schema definition. An
    // empty list means that both agree; otherwise the differences become the message of the check.
    const QStringList diff = DbToolTest::differences(DbToolTest::databaseShape(*tool),
                                                     DbToolTest::schemaShape(SchemaDefinition::load()));
    EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
    // Exactly one row, with the identifier cut from the path and today's date as eight digits.
    EXPECT_EQ(column(*tool, QStringLiteral("SELECT sUpdate, dUpdate FROM _Updates")),
              QStringList{QStringLiteral("U000000001|") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))});
    const QStringList accesses = column(*tool, QStringLiteral("SELECT sAcceso FROM Accesos ORDER BY nIdAcceso"));
    const QStringList upgraded{QStringLiteral("ovEstadisticas"), QStringLiteral("ovEmail"), QStringLiteral("ovAlmacen")};
    // The embedded database holds just the three names that the upgrade steps add, in that order.
    // On the server the initial data brings further ones, so there it is only asked whether the
    // three are among them.
    if (engine() == 0) {
        EXPECT_EQ(accesses, upgraded);
    } else {
        // A new server database also gets the initial data set, its users
        // first of all, so that someone can sign in.
        for (const QString& access : upgraded)
            EXPECT_TRUE(accesses.contains(access)) << access.toStdString();
        EXPECT_FALSE(column(*tool, QStringLiteral("SELECT sUsuario FROM Usuarios")).isEmpty());
        EXPECT_FALSE(column(*tool, QStringLiteral("SELECT sTipoEspecie FROM TipoEspecie")).isEmpty());
    }

    expectHeader(root.log());
    // Even the first run may log failures, because the schema is created in its current form and
    // the upgrade steps then meet columns that are already there. Every entry has to be of such a
    // kind.
    for (const LogEntry& e : root.logEntries())
        EXPECT_TRUE(isAlreadyApplied(e)) << e.slot << ": " << e.result.toStdString() << " / " << e.statement.toStdString();
}

TEST_P(ToolProcess, APackageAppliedLastRunsOnce)
{
    InstallRoot root(engine());
    ASSERT_EQ(root.run(QStringLiteral("U:/media/Update/U000000001.exe")).exitCode, 0);
    {
        QFile log(root.logFile());
        ASSERT_TRUE(log.open(QIODevice::Append));
        // The mark tells whether a later run wrote the log: it survives when the log is left alone
        // and is lost when the log is started again.
        log.write("marca\r\n");
    }
    // The same identifier as the last one recorded: the run ends with 0, leaves the log with its
    // mark and adds no row to _Updates.
    const Outcome again = root.run(QStringLiteral("U:/media/Update/U000000001.exe"));
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_TRUE(root.log().endsWith(QStringLiteral("marca\r\n")));
    {
        auto tool = root.inspector();
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT COUNT(*) FROM _Updates")), QStringList{QStringLiteral("1")});
    }
    ASSERT_EQ(root.run(QStringLiteral("U:/media/Update/U000000002.exe")).exitCode, 0);
    // Another identifier is a new upgrade, so the log has been written from the start and the mark
    // is gone.
    EXPECT_FALSE(root.log().contains(QStringLiteral("marca")));
    auto tool = root.inspector();
    EXPECT_EQ(column(*tool, QStringLiteral("SELECT sUpdate FROM _Updates ORDER BY nIdUpdate")),
              (QStringList{QStringLiteral("U000000001"), QStringLiteral("U000000002")}));
}

TEST_P(ToolProcess, OlderLayoutReachesTheCurrentSchemaWithItsValues)
{
    InstallRoot root(engine());
    {
        // The block ends the inspector, and with it the connection, before the tool is started on
        // the same database.
        auto tool = root.inspector();
        Ado ado(*tool);
        DbToolTest::createOlderLayout(*tool, ado);
    }
    const Outcome o = root.run(QStringLiteral("U:/media/Update/U000000003.exe"));
    ASSERT_EQ(o.exitCode, 0) << o.errors.toStdString();

    // Kept outside the block, because the content after the first run is compared with that after
    // the second one, when this inspector is long gone.
    QMap<QString, QStringList> afterFirst;
    {
        auto tool = root.inspector();
        // An upgraded database has to end up with the same shape as a new one: the comparison is
        // the one used for a new root.
        const QStringList diff = DbToolTest::differences(DbToolTest::databaseShape(*tool),
                                                         DbToolTest::schemaShape(SchemaDefinition::load()));
        EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();

        EXPECT_EQ(column(*tool, QStringLiteral("SELECT sCliente, sLenguajeCartas, sTelefono1 FROM Clientes ORDER BY nIdCliente")),
                  (QStringList{QStringLiteral("Ana|3|600111222"), QStringLiteral("Luis|NULL|NULL")}));
        // The three tables hold the same figures, so one expected row serves all of them. 0.4725
        // shows that no decimals are lost on the way, and NULL that an absent value does not
        // become 0.
        for (const char* table : {"Facturas", "ProvFacturas", "ProvAlbaranes"}) {
            EXPECT_EQ(column(*tool, QStringLiteral("SELECT nBi_1, nIm_1, nBi_2, nIm_2, nBi_3, nIm_3, nPo_1 FROM ") + QLatin1String(table)),
                      QStringList{QStringLiteral("10.5|0.4725|100|7|20|3.2|NULL")})
                << table;
        }
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT bStockActualizado FROM ProvAlbaranes")), QStringList{QStringLiteral("false")});
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT sEmpleado, sDomicilio, sCodigoPostal, sDni, bUsaDietario FROM Empleados "
                                               "ORDER BY nIdEmpleado")),
                  (QStringList{QStringLiteral("Eva|Calle Mayor 1|28001|12345678Z|true"), QStringLiteral("Juan|NULL|NULL|NULL|false")}));
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT sClinica, sDomicilio, sCodigoPostal FROM ClinicasRef")),
                  QStringList{QStringLiteral("Norte|Av. Sol 2|08002")});
        // The name holds accented letters, so a wrong conversion of the text on either engine
        // would show here.
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT sNombre, sCodigoPostal FROM ConfiguracionEmpresa")),
                  QStringList{QStringLiteral("Clínica Ñandú|28001")});
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT sDocumento FROM ApuntesCaja")), QStringList{QStringLiteral("F-2024-0001")});
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT sUsuarioGrupo FROM UsuariosGrupos ORDER BY nIdUsuarioGrupo")),
                  (QStringList{QStringLiteral("Master"), QStringLiteral("Recepcion")}));
        // Every access name carries its module's name, each once.
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT sAcceso FROM Accesos ORDER BY nIdAcceso")),
                  (QStringList{QStringLiteral("ovFacturacion"), QStringLiteral("ovClientesMascotas"),
                               QStringLiteral("ovEstadisticas"), QStringLiteral("ovEmail"), QStringLiteral("ovAlmacen")}));
        // The two modules added last, ovEmail and ovAlmacen, are open to both groups, with one row
        // for each. The rows with false show that what a group is denied stays denied.
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT a.sAcceso, g.nIdUsuarioGrupo, g.bAcceso FROM AccesosGrupos g "
                                               "INNER JOIN Accesos a ON a.nIdAcceso = g.nIdAcceso ORDER BY g.nIdAccesoGrupo")),
                  (QStringList{QStringLiteral("ovFacturacion|1|true"), QStringLiteral("ovFacturacion|2|false"),
                               QStringLiteral("ovEstadisticas|2|false"), QStringLiteral("ovEmail|1|true"),
                               QStringLiteral("ovEmail|2|true"), QStringLiteral("ovAlmacen|1|true"),
                               QStringLiteral("ovAlmacen|2|true")}));
        // Both branches, 0 and 2, end with the same five settings. Branch 0 keeps a mail server of
        // its own, mail.clinica.es, while branch 2 gets the default smtp.orvela.net; the password
        // comes from the ini.
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT nIdSucursal, sDato, sValor FROM ConfiguracionSucursales "
                                               "ORDER BY nIdSucursal, sDato")),
                  (QStringList{QStringLiteral("0|sEmailPwd|") + kPassword, QStringLiteral("0|sEmailSvr|mail.clinica.es"),
                               QStringLiteral("0|sEmailUsr|orvela"), QStringLiteral("0|sMonedaPorDefecto|euro"),
                               QStringLiteral("0|sNombreSucursal|Centro"), QStringLiteral("2|sEmailPwd|") + kPassword,
                               QStringLiteral("2|sEmailSvr|smtp.orvela.net"), QStringLiteral("2|sEmailUsr|orvela"),
                               QStringLiteral("2|sMonedaPorDefecto|euro"), QStringLiteral("2|sNombreSucursal|Norte")}));
        EXPECT_EQ(column(*tool, QStringLiteral("SELECT COUNT(*) FROM Translator")), QStringList{QString::number(TranslationRows::All().size())});
        afterFirst = DbToolTest::databaseContent(*tool);
    }

    // The first run logs the note of the setting that was there and, on the
    // server, the columns that the new tables have from their creation.
    expectHeader(root.log());
    int notes = 0, newTableColumns = 0;
    for (const LogEntry& e : root.logEntries()) {
        if (e.result.isEmpty()) {
            ++notes;
            // The one setting that could not be added is the default mail server for branch 0,
            // which has its own already. The note names the value that was tried, not the one that
            // stayed.
            EXPECT_EQ(e.statement, QStringLiteral("intentado crear en ConfiguracionSucursales el dato sEmailSvr smtp.orvela.net"));
        } else if (engine() == DbTool::engSqlServer && isNewTable(e.statement)) {
            ++newTableColumns;
        } else {
            // Anything else is a step that failed on an older layout, where each step still has
            // its work to do. On the embedded engine this takes in the columns of the new tables
            // too.
            ADD_FAILURE() << e.slot << ": " << e.result.toStdString() << " / " << e.statement.toStdString();
        }
    }
    EXPECT_EQ(notes, 1);
    // On the server 31 entries for columns that the three new tables already had when the step
    // came to add them; on the embedded engine none.
    EXPECT_EQ(newTableColumns, engine() == DbTool::engSqlServer ? 7 + 17 + 7 : 0);

    // A second run changes nothing and logs only the steps already applied.
    const Outcome second = root.run(QStringLiteral("U:/media/Update/U000000004.exe"));
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    {
        auto tool = root.inspector();
        QMap<QString, QStringList> afterSecond = DbToolTest::databaseContent(*tool);
        // The record of updates is the one table that has to grow, from one row to two. It is
        // checked here and then taken out of both contents, so that all the others can be compared
        // as a whole.
        ASSERT_EQ(afterSecond.value(QStringLiteral("_updates")).size(), 2);
        afterSecond.remove(QStringLiteral("_updates"));
        afterFirst.remove(QStringLiteral("_updates"));
        EXPECT_EQ(afterSecond, afterFirst);
        const QStringList diff = DbToolTest::differences(DbToolTest::databaseShape(*tool),
                                                         DbToolTest::schemaShape(SchemaDefinition::load()));
        EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
    }
    const QString log = root.log();
    expectHeader(log);
    // The password stands in the settings of both branches by now, but a note about it may not
    // show it.
    EXPECT_FALSE(log.contains(kPassword));
    int secondNotes = 0;
    for (const LogEntry& e : root.logEntries()) {
        EXPECT_TRUE(isAlreadyApplied(e)) << e.slot << ": " << e.result.toStdString() << " / " << e.statement.toStdString();
        if (e.result.isEmpty())
            ++secondNotes;
    }
    // The first run noted one setting as present. The seven it added exist now as well, which
    // makes 8.
    EXPECT_EQ(secondNotes, 8);
    // The line has to end right after the name sEmailPwd. Other notes, like the one for sEmailSvr
    // above, carry the value behind the name.
    EXPECT_TRUE(log.contains(QStringLiteral(": intentado crear en ConfiguracionSucursales el dato sEmailPwd\r\n")));
}

TEST_P(ToolProcess, DatabaseWithoutUpdateRecordIsLeftAsItIs)
{
    InstallRoot root(engine());
    {
        auto tool = root.inspector();
        Ado ado(*tool);
        // A table but no _Updates: neither an empty database, which would get the whole schema,
        // nor one whose state is recorded.
        DbToolTest::run(ado, {QStringLiteral("CREATE TABLE Clientes (nIdCliente int IDENTITY(1,1) NOT NULL, sCliente nvarchar(50))")});
    }
    const Outcome o = root.run(QStringLiteral("U:/media/Update/U000000001.exe"));
    // The run is refused with an error that names the check, and it stops before the log is begun.
    EXPECT_NE(o.exitCode, 0);
    EXPECT_TRUE(o.errors.contains(QStringLiteral("Error en DbUpgrade::BaseDatosYaActualizada: "))) << o.errors.toStdString();
    EXPECT_FALSE(QFile::exists(root.logFile()));
}

TEST(ToolExitStatus, DatabaseThatCannotBeOpened)
{
    InstallRoot embedded(DbTool::engAccess);
    {
        QFile f(embedded.databaseFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes that do not begin with the header of an SQLite file, so the engine cannot
        // take it for a database. An empty file would not do, as that counts as a new one.
        f.write(QByteArray(4096, 'x'));
    }
    Outcome o = embedded.run(QStringLiteral("U:/media/Update/U000000001.exe"));
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.errors.contains(QStringLiteral("L::ActualizacionDesdeU: "))) << o.errors.toStdString();
    EXPECT_FALSE(QFile::exists(embedded.logFile()));

    InstallRoot server(DbTool::engSqlServer);
    const TestDatabases::PgServer s = TestDatabases::pgServer();
    // Replaces the ini of the root: the server and the user are real, the password and the
    // database are not.
    server.writeIni("[Database]\r\nEngine=1\r\nMdfServer=" + s.serverName().toUtf8() + "\r\nsMdfUsr=" + s.user.toUtf8()
                    + "\r\nsMdfPwd=wrong-" + s.password.toUtf8() + "\r\nMdfCatalog=orvela_none\r\n");
    o = server.run(QStringLiteral("U:/media/Update/U000000001.exe"));
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.errors.contains(QStringLiteral("L::ActualizacionDesdeU: "))) << o.errors.toStdString();
    // The password sent is the real one with wrong- before it, so a message that quoted it would
    // contain the real one and be found here.
    EXPECT_FALSE(o.errors.contains(s.password)) << "a password in a message";
}

TEST(ToolModes, FillModeCreatesTheEmbeddedSchemaWhateverTheEngine)
{
    InstallRoot root(DbTool::engAccess);
    // The ini asks for the server engine and gives no usable one, and it has no DataPath either.
    // The fill mode still has to create the embedded file in the root's own Data folder.
    root.writeIni("[Database]\r\nEngine=1\r\nMdfServer=127.0.0.1,1\r\n");
    const Outcome o = root.run(QStringLiteral("F:"));
    EXPECT_EQ(o.exitCode, 0) << o.errors.toStdString();
    // Has to come before inspector(), which would create an empty file itself and so hide that the
    // tool had made none.
    ASSERT_TRUE(QFileInfo::exists(root.databaseFile()));
    auto tool = root.inspector();
    const QStringList diff = DbToolTest::differences(DbToolTest::databaseShape(*tool),
                                                     DbToolTest::schemaShape(SchemaDefinition::load()));
    EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
}

TEST(ToolModes, ConsoleAndUnknownModes)
{
    InstallRoot root(DbTool::engAccess);
    {
        // A blank line opens the console, which waits for its administrator.
        QProcess console;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The console is a window; offscreen lets it open on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QFileInfo(QStringLiteral(DBUPGRADE_PROGRAM)).absolutePath());
        console.setProcessEnvironment(environment);
        console.setWorkingDirectory(root.workFolder());
        // The three blanks have to reach the program as one argument, which is why they are passed
        // in a list.
        console.start(root.program(), {QStringLiteral("   ")});
        ASSERT_TRUE(console.waitForStarted());
        // False is the good result here: after 1.5 seconds the program is still running, as it
        // waits for someone to sign in. Had it ended, its error output would be the message.
        EXPECT_FALSE(console.waitForFinished(1500)) << console.readAllStandardError().toStdString();
        console.kill();
        // Waits until the killed process is really gone, so that it neither outlives its QProcess
        // nor still uses the root when the runs below start.
        console.waitForFinished();
    }
    Outcome o;
    // The mode letter counts only in upper case and as the very first character. A small u, a
    // blank before the U and an unknown letter all end with 0, without a message, a database or a
    // log.
    for (const char* line : {"u:/media/U000000001.exe", " U:/media/U000000001.exe", "X"}) {
        o = root.run(QString::fromLatin1(line));
        EXPECT_EQ(o.exitCode, 0) << line;
        EXPECT_FALSE(o.errors.contains(QStringLiteral("DbUpgrade"))) << o.errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(root.databaseFile()));
    EXPECT_FALSE(QFileInfo::exists(root.logFile()));
}

TEST(ToolModes, EveryStartMigratesAnOlderIni)
{
    InstallRoot root(DbTool::engAccess);
    root.writeIni("[Base Datos]\r\nUbicacion=C:\\Orvela\\Data\\Orvela.mdb\r\nMdfDbName=Orvela\r\n");
    // X is an unknown mode that does nothing, as the test above shows, so the change in the ini
    // comes from the start itself and not from an upgrade.
    EXPECT_EQ(root.run(QStringLiteral("X")).exitCode, 0);
    QFile f(root.iniFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old file has no console section at all, so the migration adds one at the end to hold
    // Lang=es.
    EXPECT_EQ(f.readAll(), QByteArray("[Database]\r\nDataPath=C:\\Orvela\\Data\r\n[Console]\r\nLang=es\r\n"));
}

} // namespace

namespace {

// Gives the CREATE statement that SQLite stores for a table, or an empty text if there is none of
// that name. The name is compared with its case, so it has to be written as it was when the table
// was created.
QString definitionOf(sqlite3* db, const char* table)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into a
    // QString first.
    const QString sql = sqlite3_step(st) == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
        : QString();
    sqlite3_finalize(st);
    return sql;
}

} // namespace

TEST(ToolProcessEmbedded, AFileOfAnOlderVersionGetsItsColumnChecksOnTheNextUpgrade)
{
    InstallRoot root(DbTool::engAccess);
    ASSERT_EQ(root.run(QStringLiteral("U:/media/Update/U000000001.exe")).exitCode, 0);
    {
        // Accesos as a file of an older version holds it: no checks, so a
        // text longer than its column went in.
        auto tool = root.inspector();
        // Goes past the connection to the SQLite handle, since the table's stored definition and a
        // script of several statements are needed here.
        auto* engine = dynamic_cast<SqliteEngine*>(tool->Connection()->engine());
        ASSERT_NE(engine, nullptr);
        sqlite3* db = engine->handle();
        QString unchecked = definitionOf(db, "Accesos");
        // Takes out each named check with its expression. The pattern follows one level of
        // parentheses inside the outer pair, as in CHECK (length(x) <= 50); deeper nesting would
        // be left over, which the next line would report.
        unchecked.remove(QRegularExpression(QStringLiteral(" CONSTRAINT \"[^\"]*\" CHECK \\((?:[^()]|\\([^()]*\\))*\\)")));
        ASSERT_FALSE(unchecked.contains(QLatin1String("CHECK")));
        // The order matters: the table is renamed first, because the definition creates it again
        // under its own name, and Viejo is dropped once its rows are copied. SELECT * fits because
        // both tables have the same columns in the same order.
        const QByteArray script = "ALTER TABLE Accesos RENAME TO Viejo; " + unchecked.toUtf8()
            + "; INSERT INTO Accesos SELECT * FROM Viejo; DROP TABLE Viejo; "
              "INSERT INTO Accesos (sAcceso) VALUES ('ovNuevo')";
        ASSERT_EQ(sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    // A new identifier again, so that the upgrade does run and reaches the table.
    ASSERT_EQ(root.run(QStringLiteral("U:/media/Update/U000000002.exe")).exitCode, 0);
    auto tool = root.inspector();
    auto* engine = dynamic_cast<SqliteEngine*>(tool->Connection()->engine());
    ASSERT_NE(engine, nullptr);
    // The check is back under its name, so the upgrade has built the table again.
    EXPECT_TRUE(definitionOf(engine->handle(), "Accesos").contains(QLatin1String("CONSTRAINT \"sAcceso: too long\" CHECK")));
    // All rows are still there in their old order, the one added by the script included, and the
    // upgrade has not added its three names a second time.
    EXPECT_EQ(column(*tool, QStringLiteral("SELECT sAcceso FROM Accesos ORDER BY nIdAcceso")),
              (QStringList{QStringLiteral("ovEstadisticas"), QStringLiteral("ovEmail"), QStringLiteral("ovAlmacen"),
                           QStringLiteral("ovNuevo")}));
    EXPECT_FALSE(root.log().contains(QStringLiteral("Tabla sin comprobaciones"))) << root.log().toStdString();
}
