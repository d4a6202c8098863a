#pragma once

#include <QString>

class Ado;
class DbTool;

// The start of the database tool and its run modes, chosen by the command
// line: "U:" and a package runs the unattended upgrade, "F:" fills the
// installation's embedded database, an empty line opens the administration
// console, anything else ends the tool at once.
class L
{
public:
    enum ExitStatus { exitDone = 0, exitFailed = 1 };

    // The whole start; answers the process exit status: non-zero when the
    // database could not be opened or a run could not complete.
    static int Main(const QString& commandLine, const QString& programOwnFolder);

    // The unattended upgrade by the package the command line names. A new
    // server database first receives the schema and the initial data set.
    static int ActualizacionDesdeU(DbTool& tool, const QString& commandLine);
    // True when the package is the last one recorded in _Updates. Sets
    // `failed` (after its message) when _Updates cannot be read.
    static bool BaseDatosYaActualizada(DbTool& tool, Ado& ado, const QString& commandLine, bool& failed);
    // Records the package in _Updates once its upgrade has run through.
    static bool PaqueteRegistrar(DbTool& tool, Ado& ado, const QString& commandLine);
    // The package's identifier: the command line without "U:", its last 14
    // characters, without ".exe".
    static QString PaqueteIdentificador(const QString& commandLine);

    // Fills the installation's embedded database: a new one gets the whole
    // schema, then the initial data set of the user's language.
    // A database that holds the clinic's own clients or invoices is
    // emptied only when the user confirms it.
    static int RellenarBaseDatos(DbTool& tool);
    // True when the database holds no clinic data, or the user agreed to
    // lose it; otherwise says why nothing was loaded. Unattended, nobody
    // can agree.
    static bool RellenarConfirmado(DbTool& tool, Ado& ado);

    // Rewrites an ini file of the older Spanish layout to the current names.
    static void ActualizacionIni(DbTool& tool);

    // Opens the tool's connection on the engine of the ini file; a database
    // file that does not exist yet is created empty. Raises on failure.
    static void AbrirBaseDatos(DbTool& tool);
    // On the server, stops (raising, before anything is written) when tables
    // of the suite lie in a schema other than the one the connection uses:
    // an earlier build placed them by the login's name, and upgrading would
    // build a second, empty set beside them.
    static void EsquemaUnicoComprobar(DbTool& tool);
    // A database without any table is new: it receives the whole schema,
    // so that the upgrade finds what it expects. True when it was new.
    static bool EsquemaCrearSiNueva(DbTool& tool, Ado& ado);

private:
    static void openEmbedded(DbTool& tool);
    static void openServer(DbTool& tool);
};
