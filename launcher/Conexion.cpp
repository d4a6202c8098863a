/*
 * Switches the program between Access and SQL Server, each as server or client, by rewriting keys
 * in the database section of the ini file. CambiarConexion checks the user, lets switchTo do the
 * work and restarts the program only when that succeeds. The client modes ask for a folder and
 * derive the server's name from the mount table; the SQL Server mode starts the service and
 * attaches the database before it writes a key. Refusals come back as false and can carry a
 * reason, failed writes come as a Q4Error, and both end in the same error message.
 */
#include "Conexion.h"

#include "G.h"
#include "SignIn.h"
#include "SuiteIni.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "ProtectedValue.h"
#include "Q4Error.h"
#include "SecretRegistry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr qint16 kMasterGroup = 1;

// The names are compared exactly with the type field of the mount table; a type that is not listed
// counts as local and gives no server.
const QStringList& networkFileSystems()
{
    static const QStringList types = {QStringLiteral("nfs"),  QStringLiteral("nfs4"),      QStringLiteral("cifs"),
                                      QStringLiteral("smb3"), QStringLiteral("smbfs"),     QStringLiteral("9p"),
                                      QStringLiteral("ceph"), QStringLiteral("glusterfs"), QStringLiteral("fuse.sshfs"),
                                      QStringLiteral("afs"),  QStringLiteral("coda")};
    return types;
}

// Mount points are written with blanks, tabs, new lines and backslashes as
// octal escapes.
QString unescapeMountField(const QString& field)
{
    // A backslash and three octal digits stand for one character: \040 is 32, a blank.
    static const QRegularExpression octal(QStringLiteral("\\\\([0-7]{3})"));
    QString out;
    qsizetype last = 0;
    for (QRegularExpressionMatchIterator it = octal.globalMatch(field); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += field.mid(last, m.capturedStart() - last);
        out += QChar(m.captured(1).toInt(nullptr, 8));
        last = m.capturedEnd();
    }
    return out + field.mid(last);
}

// The slash added to the mount point keeps the match on whole path parts: /mnt/srv holds
// /mnt/srv/Data but not /mnt/srv2. The root needs its own case, since adding a slash would give
// "//".
bool lies(const QString& folder, const QString& mountPoint)
{
    if (mountPoint == QLatin1String("/"))
        return folder.startsWith(QLatin1Char('/'));
    return folder == mountPoint || folder.startsWith(mountPoint + QLatin1Char('/'));
}

// Gets the host from the forms a mount source takes: //srv/share and user@srv:/data both give srv.
// A source with neither leading slashes nor a host before a colon gives an empty string.
QString hostOfSource(const QString& source)
{
    if (source.startsWith(QLatin1String("//")) || source.startsWith(QLatin1String("\\\\")))
        return source.mid(2).section(QRegularExpression(QStringLiteral("[/\\\\]")), 0, 0);
    // Must come before the colon search, because an IPv6 address has colons of its own:
    // [fe80::1]:/data gives fe80::1.
    if (source.startsWith(QLatin1Char('['))) {
        const qsizetype end = source.indexOf(QLatin1Char(']'));
        return end > 0 ? source.mid(1, end - 1) : QString();
    }
    const qsizetype colon = source.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        QString host = source.left(colon);
        return host.section(QLatin1Char('@'), -1);  // user@host of an sshfs source
    }
    return QString();
}

QString translated(const QString& text)
{
    return G::Ado().Translate(text);
}

} // namespace

Conexion::Conexion()
    : m_chooser([](const QString& title) {
        return G::Universal().File_BrowseForFolder(title, CUniversal::CSIDL_NETWORK, CUniversal::BIF_RETURNONLYFSDIRS);
    })
{
}

// Expects text in the layout of Linux mountinfo and returns the host that serves the folder, or an
// empty string when the folder lies on a local file system.
QString Conexion::ServidorDeCarpeta(const QString& sFolder, const QString& sMountInfo)
{
    const QString folder = QDir::cleanPath(sFolder);
    QString bestPoint;
    QString bestType;
    QString bestSource;
    for (const QString& line : sMountInfo.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '));
        // A varying number of optional fields stands before the lone "-", so type and source are
        // found relative to it. In "36 35 0:30 / /mnt/srv rw shared:1 - cifs //srv/datos rw" the
        // separator is field 7, the type field 8 and the source field 9.
        const qsizetype separator = fields.indexOf(QStringLiteral("-"));
        if (fields.size() < 5 || separator < 5 || separator + 2 >= fields.size())
            continue;
        const QString mountPoint = unescapeMountField(fields.at(4));
        // The longest mount point holding the folder wins; on equal length the later line replaces
        // the earlier one, as a later mount covers the one below it.
        if (!lies(folder, mountPoint) || mountPoint.size() < bestPoint.size())
            continue;
        bestPoint = mountPoint;
        bestType = fields.at(separator + 1);
        bestSource = unescapeMountField(fields.at(separator + 2));
    }
    // The type is tested only after the loop, so that a local disk mounted inside a network share
    // still counts as local.
    if (bestPoint.isEmpty() || !networkFileSystems().contains(bestType))
        return QString();
    return hostOfSource(bestSource);
}

bool Conexion::CambiarConexion(qint16 nModo, const QString& sUsuario, const QString& sClave)
{
    // The credentials must be accepted and also belong to the master group; otherwise nothing is
    // written.
    const L::UsuarioCheck check = L::ComprobarUsuario(sUsuario, sClave);
    if (check.result != L::uc_Accepted || check.nIdUsuarioGrupo != kMasterGroup) {
        G::Msg(G::msg_Info, QStringLiteral("No tiene permiso para realizar esta operación."));
        return false;
    }
    QString motivo;
    bool done = false;
    try {
        done = switchTo(nModo, motivo);
    } catch (const Q4Error&) {
        done = false;
    }
    if (!done) {
        G::Msg(G::msg_Error, translated(QStringLiteral("No se ha podido cambiar la conexión!//Motivo: ")) + motivo);
        return false;
    }
    G::Reiniciar(true, true);
    return true;
}

bool Conexion::chooseServerFolder(QString& sFolder, QString& sMotivo)
{
    sFolder = m_chooser(translated(QStringLiteral("Busque la carpeta Orvela EN EL ORDENADOR SERVIDOR.")));
    if (sFolder.isEmpty()) {
        sMotivo = translated(QStringLiteral("El usuario ha cancelado la acción."));
        return false;
    }
    // Cleaning drops a trailing slash, which would otherwise shift the six characters compared
    // next.
    sFolder = QDir::cleanPath(sFolder);
    if (sFolder.right(6).toUpper() != QLatin1String("ORVELA")) {
        sMotivo = translated(QStringLiteral("La carpeta seleccionada no es Orvela."));
        return false;
    }
    return true;
}

// Turns a failed write into an exception, so that switchTo stops there and CambiarConexion reports
// the failure instead of restarting.
void Conexion::writeKey(const QString& key, const QString& value)
{
    if (!G::Universal().File_IniWrite(G::gsIniPath, SuiteIni::kDatabase, key, value))
        throw Q4Error(75, QStringLiteral("Path/File access error"));
}

bool Conexion::switchTo(qint16 nModo, QString& sMotivo)
{
    const QString computer = G::Universal().OS_ComputerName();
    switch (nModo) {
    case cm_AccessServer:
        writeKey(SuiteIni::kDataPath, G::gsDataPath);
        writeKey(SuiteIni::kEngine, QStringLiteral("0"));
        writeKey(SuiteIni::kMdfServer, computer);
        return true;
    case cm_AccessClient:
    case cm_SqlClient: {
        QString folder;
        if (!chooseServerFolder(folder, sMotivo))
            return false;
        // Read after the folder is chosen; a table that cannot be opened counts as empty text.
        QFile mounts(m_mountInfo);
        const QString table = mounts.open(QIODevice::ReadOnly) ? QString::fromUtf8(mounts.readAll()) : QString();
        const QString server = ServidorDeCarpeta(folder, table);
        if (nModo == cm_AccessClient) {
            // Only the Access client stores a data path, the Data folder below the chosen one; the
            // SQL client leaves that key as it is.
            writeKey(SuiteIni::kDataPath, folder + QStringLiteral("/Data"));
            writeKey(SuiteIni::kMdfServer, server);
            writeKey(SuiteIni::kEngine, QStringLiteral("0"));
        } else {
            writeKey(SuiteIni::kMdfServer, server);
            writeKey(SuiteIni::kEngine, QStringLiteral("1"));
        }
        return true;
    }
    case cm_SqlServer: {
        QString user = SuiteIni::ReadSecret(G::Universal(), G::gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfAdminUsr,
                                            G::KeyFilePath(), SuiteIni::OlderClear);
        if (user == SuiteIni::kNotSet)
            user = SuiteIni::kDefaultAdminUsr;
        const QString stored = SuiteIni::Read(G::Universal(), G::gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfAdminPwd);
        QString password;
        // A stored value that is not in protected form leaves the password empty, and the test
        // below then ends the case before the service is called.
        if (ProtectedValue::isProtected(stored))
            password = SuiteIni::ReadSecret(G::Universal(), G::gsIniPath, SuiteIni::kDatabase,
                                            SuiteIni::kMdfAdminPwd, G::KeyFilePath(), SuiteIni::OlderClear);
        SecretRegistry::Add(password);
        if (password.isEmpty() || !G::Ado().SqlService(ss_Start, QString(), QString(), QString(), QString(),
                                                        QString(), user, password)) {
            sMotivo = translated(QStringLiteral("No se ha podido iniciar Sql-Server."));
            return false;
        }
        // Attaching needs the running service, and the ini keys follow only after both steps, so a
        // failure in either leaves the previous connection settings in place.
        if (!G::Ado().SqlService(ss_Attach, QString(), SuiteIni::kDefaultCatalog,
                                 G::gsDataPath + QStringLiteral("/Orvela_Data.mdf"),
                                 G::gsDataPath + QStringLiteral("/Orvela_Log.ldf"), QString(), user, password)) {
            sMotivo = translated(QStringLiteral("No se ha podido adjuntar la base de datos a Sql-Server."));
            return false;
        }
        writeKey(SuiteIni::kMdfServer, computer);
        writeKey(SuiteIni::kEngine, QStringLiteral("1"));
        return true;
    }
    default:
        return false;
    }
}
