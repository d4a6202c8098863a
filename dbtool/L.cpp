/*
 * Runs the tool from its command line: empty text opens the console, "U:" upgrades the
 * installation's database unattended, and "F:" fills the embedded database file. Main first moves
 * the ini file to its present section and key names, because the connection settings are read
 * under those names. Both command modes then open the connection, create the schema if the
 * database has no tables, and go on to the data. Helpers raise Q4Error for failures on that path;
 * each mode reports it and turns it into an exit code.
 */
#include "L.h"

#include "Ado.h"
#include "DbTool.h"
#include "FileOps.h"
#include "InitialData.h"
#include "MainForm.h"
#include "U_PartialCopy.h"
#include "Updater.h"
#include "WaitCursor.h"

#include "SchemaDefinition.h"

#include "AdoConnection.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbVariant.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QCursor>
#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

namespace {

const QString kDatabase = QStringLiteral("Database");

// Callers take the answer "0" to mean that the key is not there, so they compare with "0" or test
// the length and do not look for an empty text alone.
QString iniRead(const DbTool& tool, const QString& section, const QString& key)
{
    return U_PartialCopy::File_IniRead(tool.iniFile, section, key);
}


// Answers an invalid QVariant when the statement gives no open recordset or no row. A null in the
// row comes back as a null value, which is a different case: callers must test for both.
QVariant firstValue(AdoConnection* conn, const QString& sql)
{
    AdoRecordsetPtr rs = conn->Execute(sql, adCmdText);
    QVariant v;
    if ((rs->State() & adStateOpen) && !rs->Eof())
        v = rs->Fields(0).Value();
    if (rs->State() & adStateOpen)
        rs->Close();
    return v;
}

} // namespace

int L::Main(const QString& commandLine, const QString& programOwnFolder)
{
    DbTool tool(programOwnFolder);
    // The prefix is matched with letter case. The unattended flag has to be set before the first
    // message or question can come up, because an unattended question is answered No without
    // asking.
    const bool upgrade = commandLine.startsWith(QLatin1String("U:"));
    tool.unattended = upgrade;
    if (!tool.rootProblem.isEmpty()) {
        tool.MsgBox(tool.rootProblem, DbTool::msgCritical);
        return exitFailed;
    }
    // A failure here is reported but does not stop the program, which goes on with the ini file as
    // it finds it.
    try {
        ActualizacionIni(tool);
    } catch (const Q4Error& e) {
        tool.MsgBox(e.Description(), DbTool::msgExclamation, QStringLiteral("L::ActualizacionIni"));
    }
    tool.highestBranch = -1;
    tool.ReadEngine();

    if (commandLine.trimmed().isEmpty()) {
        // The console, modeless: closing it ends the program.
        MainForm console(tool);
        console.Form_Load();
        console.show();
        // The console lives on this stack frame, so the event loop must run inside the block;
        // leaving it would destroy the window.
        return QApplication::exec();
    }
    if (upgrade)
        return ActualizacionDesdeU(tool, commandLine);
    if (commandLine.startsWith(QLatin1String("F:")))
        return RellenarBaseDatos(tool);
    // A command that is not empty and has neither prefix ends here with success and touches no
    // database.
    return exitDone;
}

void L::ActualizacionIni(DbTool& tool)
{
    // The older key tells whether the file still has the older layout. Renaming it makes each
    // later run stop here, which also means that the default language at the end is written only
    // during a conversion.
    if (iniRead(tool, QStringLiteral("Base Datos"), QStringLiteral("Ubicacion")) == QLatin1String("0"))
        return;
    // Only names change: section headers and the keys of the older layout,
    // each in its own section. Values stay as they are, except that the
    // data path loses the database file's name, so that it names the
    // folder alone.
    static const char* const sections[][2] = {
        {"Base Datos", "Database"},
        {"Aplicaciones", "Applications"},
        {"Consola", "Console"},
    };
    struct KeyRename
    {
        const char* section;  // the older section's name
        const char* from;
        const char* to;
    };
    static const KeyRename keys[] = {
        {"Base Datos", "Ubicacion", "DataPath"},
        {"Consola", "ID Usuario", "User"},
        {"Consola", "FormsExpandidos", "ExpandedForms"},
        {"Consola", "WebInicio", "WebHome"},
    };
    // Lives outside the lambda because it is carried from line to line. It keeps the name read
    // from the file, not the new one, so keys are matched against the older section name even
    // after their header was rewritten.
    QString section;
    FileOps::ReescribirLineas(tool.iniFile, [&](const QString& line) -> std::optional<QString> {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            // Takes the text between the brackets without outer blanks, so "[ Consola ]" matches
            // too. A renamed header is written anew, and anything after its bracket is dropped.
            section = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
            for (const auto& rename : sections) {
                if (section.compare(QLatin1String(rename[0]), Qt::CaseInsensitive) == 0)
                    return QLatin1Char('[') + QLatin1String(rename[1]) + QLatin1Char(']');
            }
            return line;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines without "=" and comment lines starting with ";" pass unchanged, so a commented-out
        // key keeps its older name.
        if (equals < 0 || trimmed.startsWith(QLatin1Char(';')))
            return line;
        const QString key = line.left(equals).trimmed();
        // This key gets no replacement line, in whichever section it stands.
        if (key.compare(QLatin1String("MdfDbName"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        for (const KeyRename& rename : keys) {
            if (section.compare(QLatin1String(rename.section), Qt::CaseInsensitive) != 0
                || key.compare(QLatin1String(rename.from), Qt::CaseInsensitive) != 0)
                continue;
            // Everything after the first "=" is the value, further "=" signs and blanks included.
            // Only the data path is trimmed, since blanks at its end would hide the file name from
            // the test below.
            QString value = line.mid(equals + 1);
            if (qstrcmp(rename.to, "DataPath") == 0) {
                value = value.trimmed();
                // Written on either system, the file name follows "\" or "/".
                for (const QLatin1String file : {QLatin1String("\\Orvela.mdb"), QLatin1String("/Orvela.mdb")}) {
                    // The separator goes together with the file name: a path made of D:\datos, a
                    // backslash and the file name becomes D:\datos. A path that already names a
                    // folder stays as it is.
                    if (value.endsWith(file, Qt::CaseInsensitive))
                        value.chop(file.size());
                }
            }
            return QLatin1String(rename.to) + QLatin1Char('=') + value;
        }
        return line;
    });
    // The length test covers a missing key, read as "0", as well as an empty one. It has to follow
    // the rewriting, because only then does the section bear its new name.
    if (iniRead(tool, QStringLiteral("Console"), QStringLiteral("Lang")).size() < 2)
        U_PartialCopy::File_IniWrite(tool.iniFile, QStringLiteral("Console"), QStringLiteral("Lang"),
                                     QStringLiteral("es"));
}

// ---- connection ----------------------------------------------------------------

void L::openEmbedded(DbTool& tool)
{
    // The tool has one connection object that is used again and again. It must be closed before
    // its connection string can be changed and opened anew.
    AdoConnection* conn = tool.Connection();
    if (conn->State() != adStateClosed)
        conn->Close();
    // A new installation has no database yet: an empty file is an empty
    // database, which then receives the schema.
    if (!QFileInfo::exists(tool.databaseFile)) {
        // The result of mkpath is not read, since a folder that could not be made shows as the
        // failure to open the file just below. The file object goes out of scope at the end of
        // this block, which closes the file before the database engine opens it.
        QDir().mkpath(QFileInfo(tool.databaseFile).absolutePath());
        QFile file(tool.databaseFile);
        if (!file.open(QIODevice::WriteOnly))
            throw Q4Error(errUnspecified, QStringLiteral("No se puede crear la base de datos ") + tool.databaseFile);
    }
    conn->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + tool.databaseFile
                              + QStringLiteral(";Persist Security Info=False"));
    conn->Open();
}

void L::openServer(DbTool& tool)
{
    AdoConnection* conn = tool.Connection();
    if (conn->State() != adStateClosed)
        conn->Close();
    QString user;
    QString password;
    tool.ServerLogin(user, password);
    const QString server = iniRead(tool, kDatabase, QStringLiteral("MdfServer"));
    // The suite's database is "Orvela"; an installation may name another.
    QString catalog = iniRead(tool, kDatabase, QStringLiteral("MdfCatalog"));
    // Only a missing key gets the default name; a catalogue named in the ini file is used as
    // written.
    if (catalog == QLatin1String("0"))
        catalog = DbTool::ProductName();
    // The login travels beside the connection string, never inside it.
    conn->setConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;Initial Catalog=")
                              + catalog + QStringLiteral(";Data Source=") + server
                              + QStringLiteral(";Network Library="));
    conn->Open(QString(), user, password);
}

void L::AbrirBaseDatos(DbTool& tool)
{
    // Any engine other than the server one is treated as the embedded file.
    if (tool.engine == DbTool::engSqlServer)
        openServer(tool);
    else
        openEmbedded(tool);
}

// Only reads, and raises when it finds suite tables in another schema. It has to run before the
// schema is created or updated, so that the refusal comes while nothing has been changed.
void L::EsquemaUnicoComprobar(DbTool& tool)
{
    if (tool.engine != DbTool::engSqlServer)
        return;
    AdoConnection* conn = tool.Connection();
    // PostgreSQL answers the first existing schema of the search path, the one in which
    // unqualified new tables are created. If there is none the value is null, the text is empty,
    // and suite tables in any schema count as lying elsewhere.
    const QString own = firstValue(conn, QStringLiteral("SELECT pg_catalog.current_schema()")).toString();
    // Both sides are put in lower case because the server folds unquoted names, so a table may be
    // listed as clientes where the definition says Clientes.
    QSet<QString> suiteTables;
    for (const QString& t : SchemaDefinition::load().tableNames())
        suiteTables.insert(t.toLower());
    // Every schema but the connection's own that holds a table of the suite.
    QMap<QString, QStringList> elsewhere;
    AdoRecordsetPtr rs = conn->Execute(QStringLiteral("SELECT table_schema, table_name FROM information_schema.tables"
                                                      " WHERE table_type = 'BASE TABLE'"
                                                      " AND table_schema NOT IN ('pg_catalog', 'information_schema')"),
                                       adCmdText);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString schema = rs->Fields(0).Value().toString();
        const QString table = rs->Fields(1).Value().toString();
        if (schema != own && suiteTables.contains(table.toLower()))
            elsewhere[schema].append(table);
    }
    rs->Close();
    if (elsewhere.isEmpty())
        return;
    // One entry per schema, such as "copia (3 tablas)", in the sorted order of the map, so the
    // same database gives the same message each time.
    QStringList found;
    for (auto it = elsewhere.cbegin(); it != elsewhere.cend(); ++it)
        found << QStringLiteral("%1 (%2 tablas)").arg(it.key()).arg(it.value().size());
    throw Q4Error(errUnspecified,
                  QStringLiteral("La base de datos tiene tablas del programa fuera del esquema \"%1\", el único que usa: %2. "
                                 "No se ha cambiado nada. Un administrador debe dejar todas las tablas en el esquema "
                                 "\"%1\" (ALTER TABLE ... SET SCHEMA) antes de actualizar.")
                      .arg(own, found.join(QStringLiteral(", "))));
}

bool L::EsquemaCrearSiNueva(DbTool& tool, Ado& ado)
{
    AdoRecordsetPtr tables = tool.Connection()->OpenSchema(
        adSchemaTables, {QVariant(), QVariant(), QVariant(), QStringLiteral("TABLE")});
    // New means no table at all. A single table, even one foreign to the suite, makes the database
    // count as existing, and nothing is created.
    const bool isNew = tables->Eof();
    tables->Close();
    if (!isNew)
        return false;
    const SchemaDefinition schema = SchemaDefinition::load();
    // All of it or nothing: a half-made schema would not read as new again.
    AdoConnection* conn = tool.Connection();
    conn->BeginTrans();
    try {
        for (const QString& statement : schema.createStatements()) {
            QString sql = statement;
            if (tool.engine == DbTool::engAccess)
                ado.SQL_MutateTypes(sql);
            // ExecuteScript reports a failure as text, a number and a message parted by ": ".
            // Raising it leads to the rollback below: "-5: table T: exists" becomes number -5 with
            // the message "table T: exists", since only the first separator splits.
            const QString result = ado.ExecuteScript(sql);
            if (result != Ado::SuccessText())
                throw Q4Error(qint32(U_PartialCopy::Val(result)), result.section(QStringLiteral(": "), 1));
        }
        conn->CommitTrans();
    } catch (const Q4Error&) {
        // Undoes the tables made so far and passes the same error on, so the next run finds no
        // tables and starts again.
        conn->RollbackTrans();
        throw;
    }
    return true;
}

// ---- the unattended upgrade --------------------------------------------------------

QString L::PaqueteIdentificador(const QString& commandLine)
{
    // Taking the last 14 characters drops the folder and keeps a file name of ten characters with
    // its ending: "U:C:\tmp\pack000042.exe" gives "pack000042.exe" and then "pack000042". A longer
    // name loses its beginning. The check and the registration both use this method, so they
    // compare like with like.
    QString id = QString(commandLine).remove(QStringLiteral("U:"), Qt::CaseSensitive).right(14);
    return id.remove(QStringLiteral(".exe"), Qt::CaseSensitive);
}

// False has two meanings, not yet applied and could not be found out; the failed flag tells them
// apart, and the caller must look at it before it upgrades.
bool L::BaseDatosYaActualizada(DbTool& tool, Ado& ado, const QString& commandLine, bool& failed)
{
    failed = false;
    const QString id = PaqueteIdentificador(commandLine);
    try {
        AdoConnection* conn = tool.Connection();
        const QVariant last = firstValue(conn, ado.SQL_MutateFunctions(QStringLiteral("SELECT MAX(nIdUpdate) FROM _Updates")));
        // MAX over an empty table gives one row holding null, which becomes 0 here and keeps the
        // next query well formed.
        const qint64 lastId = (last.isValid() && !vbIsNull(last)) ? last.toLongLong() : 0;
        const QVariant applied = firstValue(
            conn, ado.SQL_MutateFunctions(QStringLiteral("SELECT sUpdate FROM _Updates WHERE nIdUpdate=")
                                          + QString::number(lastId)));
        const QString lastPackage = (applied.isValid() && !vbIsNull(applied)) ? applied.toString() : QString();
        // Only the package recorded last is compared. One that was applied earlier, with another
        // after it, answers false.
        return lastPackage == id;
    } catch (const Q4Error& e) {
        tool.MsgBox(QString::number(e.Number()) + QStringLiteral(" - ") + e.Description(), DbTool::msgExclamation,
                    QStringLiteral("Error en DbUpgrade::BaseDatosYaActualizada"));
        failed = true;
        return false;
    }
}

bool L::PaqueteRegistrar(DbTool& tool, Ado& ado, const QString& commandLine)
{
    // The date goes in as eight bare digits, a number and not a quoted text. nIdUpdate is left to
    // the database, and the check for the last package relies on that number growing with each
    // row.
    const QString statement = QStringLiteral("INSERT INTO _Updates(dUpdate,sUpdate) VALUES(")
        + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(',')
        + sqlQuote(PaqueteIdentificador(commandLine)) + QLatin1Char(')');
    const QString result = ado.ExecuteScript(statement);
    if (result == Ado::SuccessText())
        return true;
    tool.MsgBox(result.section(QStringLiteral(": "), 0, 0) + QStringLiteral(" - ") + result.section(QStringLiteral(": "), 1),
                DbTool::msgExclamation, QStringLiteral("Error en DbUpgrade::BaseDatosYaActualizada"));
    return false;
}

int L::ActualizacionDesdeU(DbTool& tool, const QString& commandLine)
{
    WaitCursor wait;
    Ado ado(tool);
    try {
        AbrirBaseDatos(tool);
        EsquemaUnicoComprobar(tool);
        // A new server database gets the initial data set as well, as the
        // fill mode gives a new embedded file: its users and settings,
        // without which nobody could sign in. The set is the language of
        // the installation's settings, not of whatever shell runs the tool,
        // and the tool says which it loaded.
        if (EsquemaCrearSiNueva(tool, ado) && tool.engine == DbTool::engSqlServer) {
            // A setting shorter than two characters, "0" for a missing key included, gives way to
            // the first two letters of the system's locale.
            QString language = iniRead(tool, QStringLiteral("Console"), QStringLiteral("Lang"));
            if (language.size() < 2)
                language = U_PartialCopy::OS_LocaleInfoGet(3).left(2).toLower();
            InitialData::Fill(tool, ado, language);
            std::printf("%s\n", qUtf8Printable(QStringLiteral("Datos iniciales cargados: ")
                                               + InitialData::FileName(InitialData::DataSetCode(language))));
            // Output sent to a pipe or a file is buffered, so the line is pushed out before the
            // long upgrade begins.
            std::fflush(stdout);
        }
    } catch (const Q4Error& e) {
        tool.MsgBox(e.Description(), DbTool::msgExclamation, QStringLiteral("L::ActualizacionDesdeU"));
        return exitFailed;
    }
    bool failed = false;
    // A true answer ends the run with success before the updater is made, so repeating the command
    // for the package applied last changes nothing.
    if (BaseDatosYaActualizada(tool, ado, commandLine, failed))
        return exitDone;
    if (failed)
        return exitFailed;
    Updater updater(tool, ado);
    if (!updater.Actualizar())
        return exitFailed;
    // The package is recorded only after the updater has succeeded. A run that failed leaves no
    // record, and the same command then tries the upgrade again.
    return PaqueteRegistrar(tool, ado, commandLine) ? exitDone : exitFailed;
}

// ---- the fill mode -------------------------------------------------------------------

int L::RellenarBaseDatos(DbTool& tool)
{
    WaitCursor wait;
    // The fill mode always works on the embedded database file.
    tool.engine = DbTool::engAccess;
    Ado ado(tool);
    try {
        openEmbedded(tool);
        // The answer is not needed: a new file and an existing one both go on to the confirmation,
        // and a new one holds no rows to ask about.
        EsquemaCrearSiNueva(tool, ado);
        if (!RellenarConfirmado(tool, ado))
            return exitFailed;
        // The language comes from the system's locale, not from the ini file as in the upgrade. A
        // locale starting with "ESP" gives "es", and DataSetCode settles any other pair of
        // letters.
        InitialData::Fill(tool, ado, U_PartialCopy::OS_LocaleInfoGet(3).left(2).toLower());
    } catch (const Q4Error& e) {
        tool.MsgBox(e.Description(), DbTool::msgExclamation, DbTool::ToolName());
        return exitFailed;
    }
    return exitDone;
}

bool L::RellenarConfirmado(DbTool& tool, Ado& ado)
{
    const InitialData::ClinicData found = InitialData::Find(tool, ado);
    // A database with nothing but unchanged sample clients and no invoices is emptied and refilled
    // without a question.
    if (!found.any())
        return true;
    const QString held = QStringLiteral("La base de datos %1 contiene datos de la clínica: %2 clientes y %3 facturas.")
                             .arg(tool.databaseFile)
                             .arg(found.clients)
                             .arg(found.invoices);
    if (tool.Question(held + QStringLiteral("\nCargar los datos iniciales borra todos los datos de la base de datos."
                                            "\n¿Desea vaciarla y cargar los datos iniciales?"),
                      DbTool::ToolName() + QStringLiteral(" F:")))
        return true;
    // Reached only when the user declines. The claim that nothing was modified holds because a
    // schema created in this run has no clients or invoices, and so never leads to the question.
    tool.MsgBox(held + QStringLiteral("\nNo se han cargado los datos iniciales: la base de datos no se ha modificado."),
                DbTool::msgExclamation, DbTool::ToolName() + QStringLiteral(" F:"));
    return false;
}
