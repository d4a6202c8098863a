/*
 * Brings a program of the suite up to a working session. Init finds the installation root and the
 * ini file, derives the folders, sets up the controls, opens the database, loads the user's
 * session and hands over the FTP and mail settings. The steps pass their results on through the
 * globals of G, so their order is fixed: later ones read paths, a connection or ids that earlier
 * ones have set. A step that cannot go on shows or logs the reason and calls EndProgram.
 */
#include "G.h"

#include "SuiteIni.h"

#include "CAdo.h"
#include "CEntry.h"
#include "CUniversal.h"
#include "Notice.h"
#include "PasswordHash.h"
#include "ProgramStart.h"
#include "ProtectedValue.h"
#include "SecretRegistry.h"
#include "SuiteRoot.h"

#include "Q4Controls/CEntry.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr qint32 errUserRefused = 5;

// Compared with ProgramName() to the letter. The launcher takes its user from the ini file; every
// other program takes it from the command line and must pass the user and permission checks of
// Load_Gi.
const QString kLauncher = QStringLiteral("Orvela");

// Paths of the ini file use "/" here; a file written on the other system
// may still hold "\".
QString localPath(QString path)
{
    // Backslashes go first so that the loop also strips a trailing one: "D:\Data\" becomes
    // "D:/Data". The size test keeps a lone "/" as the root.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString under(const QString& folder, const char* name)
{
    return folder + QLatin1Char('/') + QLatin1String(name);
}

// A command line without "|" is the path itself; with two bars or more the path is the third
// field. "ana:|45000||x", the form ShellCommandLine builds, has an empty third field and gets the
// default under the root, as does a line with a single bar.
QString iniPathFromCommandLine(const QString& commandLine)
{
    QString path;
    if (!commandLine.isEmpty()) {
        if (!commandLine.contains(QLatin1Char('|')))
            path = commandLine;
        else if (commandLine.count(QLatin1Char('|')) >= 2)
            path = commandLine.section(QLatin1Char('|'), 2, 2);
    }
    return path.isEmpty() ? G::gsRootPath + QStringLiteral("/Data/") + SuiteIni::kFileName : localPath(path);
}

// The data folders hang from the path in the ini file and the last four from the root, so the data
// may live apart from the programs. openDatabase needs gsMdbPath from here, and ShellMod needs
// gsExePath.
void deriveFolders()
{
    using namespace G;
    gsDataPath = localPath(SuiteIni::Read(Universal(), gsIniPath, SuiteIni::kDatabase, SuiteIni::kDataPath));
    gsMdbPath = under(gsDataPath, "Orvela.mdb");
    gsReportsPath = under(gsDataPath, "Reports");
    gsDocsPath = under(gsDataPath, "Docs");
    gsMailingsPath = under(gsDataPath, "Mailings");
    gsPicsPath = under(gsDataPath, "Pics");
    gsVideosPath = under(gsDataPath, "Videos");
    gsHistoryPath = under(gsDataPath, "History");
    gsFaxEnvPath = under(gsDataPath, "FaxEnv");
    gsFaxRecPath = under(gsDataPath, "FaxRec");
    gsHelpPath = under(gsRootPath, "Help");
    gsUpdatePath = under(gsRootPath, "Update");
    gsExePath = under(gsRootPath, "Exe");
    gsExportPath = under(gsRootPath, "Export");
}

// The server login: the protected keys of the ini file, "0" standing for the
// installation's administrator account. The administrator's password has
// no default: without it the start fails rather than try an empty one.
void serverLogin(QString& user, QString& password)
{
    using namespace G;
    const QString keyFile = KeyFilePath();
    // User and password fall back separately: an ini file with only one of them set takes just the
    // other from the administrator's keys.
    user = SuiteIni::ReadSecret(Universal(), gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfUsr, keyFile,
                                SuiteIni::OlderScrambled);
    password = SuiteIni::ReadSecret(Universal(), gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfPwd, keyFile,
                                    SuiteIni::OlderScrambled);
    if (user == SuiteIni::kNotSet) {
        user = SuiteIni::ReadSecret(Universal(), gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfAdminUsr, keyFile,
                                    SuiteIni::OlderClear);
        if (user == SuiteIni::kNotSet)
            user = SuiteIni::kDefaultAdminUsr;
    }
    if (password == SuiteIni::kNotSet) {
        const QString stored = SuiteIni::Read(Universal(), gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfAdminPwd);
        // The raw text is tested before it is decoded, so a value that is not in protected form
        // throws here and never reaches the connection; Init logs the error and ends.
        if (!ProtectedValue::isProtected(stored))
            throw Q4Error(errUserRefused,
                          QStringLiteral("The server password is not set and the installation has no protected "
                                         "administrator password ([Database] MdfAdminPwd)"));
        password = SuiteIni::ReadSecret(Universal(), gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfAdminPwd, keyFile,
                                        SuiteIni::OlderClear);
    }
}

// Engine 0 opens the mdb file and needs no login. Any other number goes to the server and passes 1
// to Setup, with catalog and server joined in one argument, such as "Base|SRV1"; only the catalog
// has a default name.
bool openDatabase()
{
    using namespace G;
    const double engine = SuiteIni::Number(SuiteIni::Read(Universal(), gsIniPath, SuiteIni::kDatabase, SuiteIni::kEngine));
    if (engine == 0)
        return Ado().Setup(0, gsMdbPath);
    QString user;
    QString password;
    serverLogin(user, password);
    SecretRegistry::Add(password);
    QString catalog = SuiteIni::Read(Universal(), gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfCatalog);
    if (catalog == SuiteIni::kNotSet)
        catalog = SuiteIni::kDefaultCatalog;
    const QString server = SuiteIni::Read(Universal(), gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfServer);
    return Ado().Setup(1, catalog + QLatin1Char('|') + server, user, password);
}

void endWithMessage(qint16 kind, const QString& text)
{
    G::Msg(kind, text);
    G::EndProgram(1);
}

// One bound look-up of the user's row; every field the session takes.
struct UserRow
{
    bool found = false;
    QString sClave;
    bool bClave = false;
    qint32 nIdUsuario = 0;
    qint16 nIdSucursal = 0;
    qint16 nIdUsuarioGrupo = 0;
    bool bAccesoInterSuc = false;
    bool bAccesoInterUsr = false;
};

qint32 asInt(const QVariant& value)
{
    return vbIsNull(value) ? 0 : value.toInt();
}

bool asBool(const QVariant& value)
{
    return !vbIsNull(value) && vbToBool(value);
}

UserRow readUser(const QString& user)
{
    UserRow row;
    qint64 affected = 0;
    // The name is bound to the "?" and not pasted into the SQL, so a quote in it stays data. Only
    // the first row is read.
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(
        QStringLiteral("SELECT nIdUsuario, nIdSucursal, bAccesoInterSuc, bAccesoInterUsr, nIdUsuarioGrupo, sClave, "
                       "bClave FROM Usuarios WHERE sUsuario = ?"),
        {user}, affected);
    if (!rs->Eof()) {
        row.found = true;
        row.nIdUsuario = asInt(rs->Fields(QStringLiteral("nIdUsuario")).Value());
        // Branch and group ids are narrowed to 16 bits and must not exceed 32767; 40000 would turn
        // into -25536.
        row.nIdSucursal = qint16(asInt(rs->Fields(QStringLiteral("nIdSucursal")).Value()));
        row.bAccesoInterSuc = asBool(rs->Fields(QStringLiteral("bAccesoInterSuc")).Value());
        row.bAccesoInterUsr = asBool(rs->Fields(QStringLiteral("bAccesoInterUsr")).Value());
        row.nIdUsuarioGrupo = qint16(asInt(rs->Fields(QStringLiteral("nIdUsuarioGrupo")).Value()));
        const QVariant clave = rs->Fields(QStringLiteral("sClave")).Value();
        row.sClave = vbIsNull(clave) ? QString() : clave.toString();
        row.bClave = asBool(rs->Fields(QStringLiteral("bClave")).Value());
    }
    rs->Close();
    return row;
}

// Who may go on: a user of the table, and when the row asks for a password,
// the password handed over matching its stored form. The user "0" (a start
// without a command line) and a name without a row never pass.
bool userPasses(const UserRow& row)
{
    // "0" is refused even if the table has a row of that name. A row whose bClave is false passes
    // without a look at the password.
    if (G::gsUser == QLatin1String("0") || !row.found)
        return false;
    return !row.bClave || PasswordHash::verify(row.sClave, G::gsPassword);
}

void takeUserFromCommandLine()
{
    using namespace G;
    // "ana:|45123||x" gives the user "ana" and the work date 45123; with the second field empty
    // the date is today's. The password is not in the command line: ShellMod of the starting
    // program hands it over through ProgramStart, and it is empty when none came.
    gsUser = CommandField(0).section(QLatin1Char(':'), 0, 0);
    const QString date = CommandField(1);
    gnWorkDate = date.isEmpty() ? qint32(vbVal(Universal().Time_Today(true))) : qint32(vbVal(date));
    const std::optional<QByteArray> secret = ProgramStart::takeHandedSecret();
    gsPassword = secret ? QString::fromUtf8(*secret) : QString();
    SecretRegistry::Add(gsPassword);
}

// A program outside the Exe folder of an installation has no root: it says
// so and ends before it reads or writes anything.
QString installRoot()
{
    try {
        return SuiteRoot::OfRunningProgram();
    } catch (const Q4Error& e) {
        Notice::show(QMessageBox::Critical, QStringLiteral("Init"), e.Description());
        // No value is returned after this call, so the function relies on EndProgram not coming
        // back.
        G::EndProgram(1);
    }
}

} // namespace

namespace G {

QString KeyFilePath()
{
    return ProtectedValue::keyFilePath(gsRootPath);
}

bool Init()
{
    try {
        gsRootPath = installRoot();
        gsIniPath = iniPathFromCommandLine(gsCommandLine);
        if (!QFileInfo(gsIniPath).isFile()) {
            Notice::show(QMessageBox::Critical, QStringLiteral("Init"),
                         QStringLiteral("No se encuentra Orvela.ini - Orvela.ini Not Found"));
            EndProgram(1);
        }
        deriveFolders();
        ControlsEntry().Setup(QCoreApplication::instance(), QGuiApplication::primaryScreen(), &Forms(), gsIniPath,
                              &Ado());
        Entry().Setup(QCoreApplication::instance(), gsIniPath);
        if (!openDatabase())
            EndProgram(1);
        // Needs the open database for the user's row, and must come before the mail settings,
        // which are looked up for the branch it loads.
        Load_Gi();
        Entry().Settings_Ftp(SuiteIni::ReadFtpAccount(Universal(), gsIniPath, KeyFilePath()));
        // -1 asks for the user's own branch. The first call writes gnIdSucursal into the variable,
        // say 3, and the next two look up branch 3 directly.
        qint16 branch = -1;
        const QString server = vbText(ConfigSucursal(QStringLiteral("sEmailSvr"), branch));
        const QString user = vbText(ConfigSucursal(QStringLiteral("sEmailUsr"), branch));
        const QString password = vbText(ConfigSucursal(QStringLiteral("sEmailPwd"), branch));
        Entry().Settings_Email(server, user, password);
        return true;
    } catch (const Q4Error&) {
        ErrorLog(QStringLiteral("G::Init"));
        EndProgram(1);
    }
}

void Load_Gi()
{
    try {
        if (ProgramName() != kLauncher)
            takeUserFromCommandLine();
        else
            gsUser = SuiteIni::Read(Universal(), gsIniPath, SuiteIni::kConsole, SuiteIni::kUser);
        const UserRow row = readUser(gsUser);
        if (ProgramName() != kLauncher && !userPasses(row))
            endWithMessage(msg_Info, QStringLiteral("Este modulo sólo puede ser iniciado desde el menú."));

        gbExpandedForms = SuiteIni::ReadBoolean(Universal(), gsIniPath, SuiteIni::kConsole, SuiteIni::kExpandedForms);
        gbGridDblClickForEdit =
            SuiteIni::ReadBoolean(Universal(), gsIniPath, SuiteIni::kConsole, SuiteIni::kGridDblClickForEdit);
        gbReturnIsTab = SuiteIni::ReadBoolean(Universal(), gsIniPath, SuiteIni::kConsole, SuiteIni::kReturnIsTab);
        gbColsToGdSize = SuiteIni::ReadBoolean(Universal(), gsIniPath, SuiteIni::kConsole, SuiteIni::kColsToGdSize);

        gsCompany = vbText(Ado().GetValue(QStringLiteral("ConfiguracionEmpresa"), QString(), QStringLiteral("sNombre")));

        // These ids must be in place before the look-ups below: ConfigSucursal takes the branch,
        // and Permiso reads the user from gnIdUsuario.
        gnIdUsuario = row.nIdUsuario;
        gnIdSucursal = row.nIdSucursal;
        gbAccesoInterSuc = row.bAccesoInterSuc;
        gbAccesoInterUsr = row.bAccesoInterUsr;
        gnIdUsuarioGrupo = row.nIdUsuarioGrupo;
        gsSucursal = vbText(ConfigSucursal(QStringLiteral("sNombreSucursal"), gnIdSucursal));
        // A program started without the launcher (a command line typed or
        // forged) gets the same refusal the menu would give.
        if (ProgramName() != kLauncher && !Permiso(ProgramName()))
            endWithMessage(msg_Info, QStringLiteral("No tiene permiso para realizar esta operación."));
    } catch (const Q4Error&) {
        // Caught here, the error no longer reaches the handler of Init, so the log names this step
        // and adds the likely cause.
        ErrorLog(QStringLiteral("G::Load_Gi"),
                 QStringLiteral("El ini no está en el path adecuado, no tiene el nombre correcto, o sus datos son "
                                "inexactos"));
        EndProgram(1);
    }
}

} // namespace G
