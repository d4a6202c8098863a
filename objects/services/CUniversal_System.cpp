#include "CUniversal.h"

#include "CommandLine.h"
#include "LibraryState.h"
#include "MTasks.h"
#include "Notice.h"
#include "SuiteWindows.h"
#include "VbConvert.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageWriter>
#include <QMessageAuthenticationCode>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

#include <sys/statvfs.h>

#include <cmath>
#include <limits>

namespace {

// Numbers of the errors these members raise.
constexpr qint32 errOverflow = 6;
constexpr qint32 errPathFileAccess = 75;
constexpr qint32 errInvalidPicture = 481;

constexpr int kMaxTitleLength = 255;
constexpr int kToolWaitMs = 30000;

// ------------------------------------------------------------ task list

struct TaskEntry
{
    QString title;
    qint64 hwnd = 0;
    qint64 pid = 0;
};

// The task list of the last rebuild; entry 0 stays empty. One per thread,
// as the library keeps its module data.
thread_local QList<TaskEntry> t_tasks;

const QList<TaskEntry>& rebuildTasks()
{
    t_tasks.clear();
    t_tasks << TaskEntry{};
    const QList<SuiteWindowEntry> programs = SuiteWindows::runningPrograms();
    for (const SuiteWindowEntry& program : programs)
        t_tasks << TaskEntry{program.title.left(kMaxTitleLength), program.pid, program.pid};
    return t_tasks;
}

// Entry 0 holds no window and is never a match.
template<typename Predicate>
QList<TaskEntry> tasksWhere(Predicate matches)
{
    QList<TaskEntry> found;
    const QList<TaskEntry>& tasks = rebuildTasks();
    for (qsizetype i = 1; i < tasks.size(); ++i) {
        if (matches(tasks.at(i)))
            found << tasks.at(i);
    }
    return found;
}

// A handle as a number, the way a numeric argument reaches a Long.
qint64 handleFrom(const QVariant& value)
{
    double number = 0;
    bool ok = vbIsNumeric(value);
    if (ok && value.typeId() == QMetaType::QString)
        ok = vbLocaleNumber(value.toString(), number);
    else if (ok)
        number = value.toDouble(&ok);
    if (!ok)
        throw Q4Error(errTypeMismatch, QStringLiteral("No coinciden los tipos"));
    number = std::nearbyint(number);
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        throw Q4Error(errOverflow, QStringLiteral("Overflow"));
    return qint64(number);
}

// ------------------------------------------------------------ programs

// The program as named: a name with "/" is a path (relative to the working
// folder), any other is looked up on PATH; nothing else is tried.
QString resolveProgram(const QString& program)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() ? file.absoluteFilePath() : QString();
    }
    return program.isEmpty() ? QString() : QStandardPaths::findExecutable(program);
}

void prepareStart(QProcess& process, const QString& program, const CommandLine& line, int showState)
{
    process.setProgram(program);
    process.setArguments(line.arguments());
    process.setProcessEnvironment(SuiteWindows::environmentWithShowState(showState));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
}

// ------------------------------------------------------------ the system

// The suite's programs never run inside an interpreter; the development
// environment runs them under its debugger, which the kernel shows as the
// tracer of the process.
bool isTracedByDebugger()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

// The machine id must not leave the machine as it is, so the number comes
// from a keyed hash of it, as the id's own rules ask of applications.
std::optional<quint32> machineNumber()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        return std::nullopt;
    const QByteArray digest = QMessageAuthenticationCode::hash(QByteArrayLiteral("Orvela.OS_UniquePcNumber"), id,
                                                               QCryptographicHash::Sha256);
    return (quint32(quint8(digest[0])) << 24) | (quint32(quint8(digest[1])) << 16)
         | (quint32(quint8(digest[2])) << 8) | quint32(quint8(digest[3]));
}

// The serial of a file system: the first 32 bits of its UUID as the system
// names it ("ABCD-1234" on FAT is exactly the volume serial), else the file
// system id that the kernel reports for it.
std::optional<quint32> volumeSerial(const QString& path)
{
    const QStorageInfo volume(path);
    if (!volume.isValid())
        return std::nullopt;
    const QString device = QFileInfo(QString::fromLocal8Bit(volume.device())).canonicalFilePath();
    const QDir byUuid(QStringLiteral("/dev/disk/by-uuid"));
    const QFileInfoList links = byUuid.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& link : links) {
        if (device.isEmpty() || link.canonicalFilePath() != device)
            continue;
        QString hex = link.fileName();
        hex.remove(QLatin1Char('-'));
        bool ok = false;
        const quint32 serial = hex.left(8).toUInt(&ok, 16);
        if (ok)
            return serial;
    }
    struct statvfs info {};
    if (statvfs(QFile::encodeName(volume.rootPath()).constData(), &info) != 0 || info.f_fsid == 0)
        return std::nullopt;
    return quint32(info.f_fsid ^ (quint64(info.f_fsid) >> 32));
}

// A signed 32-bit number made positive; the one that has no positive form
// overflows.
qint32 positiveSerial(quint32 serial)
{
    const qint32 value = qint32(serial);
    if (value == std::numeric_limits<qint32>::min())
        throw Q4Error(errOverflow, QStringLiteral("Overflow"));
    return value < 0 ? -value : value;
}

struct SettingsTool
{
    const char* desktop; // as XDG_CURRENT_DESKTOP names it
    const char* program;
    const char* argument;
};

// The display settings of the usual desktops, those of the running desktop
// tried first.
const SettingsTool kDisplaySettings[] = {
    {"GNOME", "gnome-control-center", "display"},
    {"KDE", "systemsettings", "kcm_kscreen"},
    {"KDE", "systemsettings5", "kcm_kscreen"},
    {"XFCE", "xfce4-display-settings", nullptr},
    {"MATE", "mate-display-properties", nullptr},
    {"X-Cinnamon", "cinnamon-settings", "display"},
    {"LXQt", "lxqt-config-monitor", nullptr},
    {"", "arandr", nullptr},
    {"", "lxrandr", nullptr},
};

bool startDisplaySettings(bool ofThisDesktop)
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    for (const SettingsTool& tool : kDisplaySettings) {
        const bool isThisDesktop = desktops.contains(QLatin1String(tool.desktop), Qt::CaseInsensitive);
        if (isThisDesktop != ofThisDesktop)
            continue;
        const QString program = QStandardPaths::findExecutable(QLatin1String(tool.program));
        if (program.isEmpty())
            continue;
        const QStringList arguments = tool.argument ? QStringList{QLatin1String(tool.argument)} : QStringList{};
        if (QProcess::startDetached(program, arguments))
            return true;
    }
    return false;
}

// What the telephony of old answered, by the number of its answer.
constexpr int kDialInvalidNumber = -4;
constexpr int kDialNoTelephony = -2;

int dialNumber(const QString& number)
{
    static const QRegularExpression dialable(QStringLiteral("^[0-9+*#().\\-/ ]*[0-9][0-9+*#().\\-/ ]*$"));
    if (!dialable.match(number).hasMatch())
        return kDialInvalidNumber;
    QString digits = number;
    digits.remove(QLatin1Char(' '));
    QUrl address;
    address.setScheme(QStringLiteral("tel"));
    address.setPath(digits, QUrl::DecodedMode);
    return QDesktopServices::openUrl(address) ? 0 : kDialNoTelephony;
}

QString dialFailureText(int answer)
{
    switch (answer) {
    case kDialInvalidNumber:
        return QStringLiteral("El número de teléfono no es válido.");
    case -3:
        return QStringLiteral("La lista de pedidos de llamadas de telefonía windows está llena.");
    case kDialNoTelephony:
        return QStringLiteral("Ninguna aplicación de telefonía windows está ejecutándose ni pudo ser iniciada.");
    default:
        return QStringLiteral("Error desconocido.");
    }
}

QString userFontFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
}

} // namespace

// ================================================================ windows

void CUniversal::Ipc_AppLoadCurrentTasks()
{
    rebuildTasks();
}

QString CUniversal::Ipc_AppGetTitle(const QVariant& nHwnd)
{
    const std::optional<SuiteWindowEntry> program = SuiteWindows::runningProgram(handleFrom(nHwnd));
    return program ? program->title.left(kMaxTitleLength) : QString();
}

void CUniversal::Ipc_AppKill(const QString& sExeName)
{
    if (sExeName.isEmpty())
        return;
    const bool isPattern = sExeName.contains(QLatin1Char('*'));
    const QString prefix = QString(sExeName).remove(QLatin1Char('*'));
    const QList<TaskEntry> matches = tasksWhere([&](const TaskEntry& task) {
        return isPattern ? task.title.startsWith(prefix, Qt::CaseInsensitive) : task.title == sExeName;
    });
    for (const TaskEntry& task : matches)
        SuiteWindows::requestClose(task.hwnd);
}

bool CUniversal::Ipc_AppIsRunning(const QString& sExeName, bool bSearchInString)
{
    return !tasksWhere([&](const TaskEntry& task) {
                return bSearchInString ? task.title.contains(sExeName, Qt::CaseInsensitive)
                                       : task.title.compare(sExeName, Qt::CaseInsensitive) == 0;
            }).isEmpty();
}

void CUniversal::Ipc_AppActivate(QString sWndTitleOrHandle)
{
    qint64 hwnd = 0;
    if (vbIsNumeric(sWndTitleOrHandle)) {
        hwnd = handleFrom(sWndTitleOrHandle);
    } else {
        const QList<TaskEntry> matches = tasksWhere([&](const TaskEntry& task) { return task.title == sWndTitleOrHandle; });
        if (!matches.isEmpty())
            hwnd = matches.first().hwnd;
    }
    if (hwnd != 0)
        SuiteWindows::requestActivation(hwnd);
}

// ================================================================ programs

qint32 CUniversal::Ipc_ShellApp(const QString& sExePath, qint16 WStyle)
{
    const CommandLine line = CommandLine::parse(sExePath);
    const QString program = resolveProgram(line.program());
    if (program.isEmpty())
        throw Q4Error(errFileNotFound, QStringLiteral("File not found: ") + line.program());

    QProcess process;
    prepareStart(process, program, line, WStyle);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        throw Q4Error(errInvalidProcedureCall, QStringLiteral("Invalid procedure call or argument: ")
                                                   + line.program() + QStringLiteral(" - ") + process.errorString());
    }
    // The new program has hardly had time to show a window: usually 0.
    const QList<TaskEntry> windows = tasksWhere([pid](const TaskEntry& task) {
        return task.pid == pid && !task.title.isEmpty();
    });
    return windows.isEmpty() ? 0 : qint32(windows.first().hwnd);
}

void CUniversal::Ipc_ShellAndWait(QWidget* oForm, QString sExePath)
{
    const CommandLine line = CommandLine::parse(sExePath);
    QProcess process;
    prepareStart(process, line.program(), line, 1);
    process.start();
    if (!process.waitForStarted(-1)) {
        Notice::show(QMessageBox::NoIcon, QStringLiteral("Ipc_ShellAndWait"),
                     translateText(QStringLiteral("Error iniciando tarea ")) + sExePath + QLatin1Char('\n')
                         + process.errorString());
        return;
    }
    if (oForm)
        oForm->hide();
    // Timers and painting go on; what the user does meanwhile is held back
    // until the program has ended, as it was while the wait blocked.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (oForm)
        oForm->show();
}

bool CUniversal::App_Wait(double nSeconds)
{
    WaitSeconds(nSeconds);
    return false;
}

// ================================================================ system

QString CUniversal::OS_ComputerName()
{
    return ComputerNameRead();
}

QString CUniversal::OS_WindowsVersion()
{
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

// The figure came from the resource meter of two systems of the past; every
// other system, this one too, has none and answers -1 without a message.
qint32 CUniversal::OS_SystemResourcesW98(bool bShowMessage)
{
    return -1;
}

bool CUniversal::OS_InIDE(const QCoreApplication* oApp)
{
    return isTracedByDebugger();
}

qint32 CUniversal::OS_UniquePcNumber(const QString& sUnidad)
{
    static const QRegularExpression driveRoot(QStringLiteral("^([A-Za-z]):\\\\?$"));
    const QRegularExpressionMatch drive = driveRoot.match(sUnidad);
    std::optional<quint32> serial;
    if (drive.hasMatch()) {
        // Only the system drive has a counterpart here: the machine itself.
        if (drive.captured(1).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
            serial = machineNumber();
    } else {
        serial = volumeSerial(sUnidad.isEmpty() ? QDir::currentPath() : QString(sUnidad).replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
    return serial ? positiveSerial(*serial) : 0;
}

// A user share carries no password of its own (access follows the users of
// the file server, as it does on every system that shares by users), so
// sSharePw has nothing to go into.
qint32 CUniversal::OS_DirShare(const QString& sSharePath, QString sShareName, const QString& sShareRemark,
                               const QString& sSharePw)
{
    const QString path = QString(sSharePath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (sShareName.isEmpty())
        sShareName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString net = QStandardPaths::findExecutable(QStringLiteral("net"));
    if (net.isEmpty()) {
        qWarning().noquote() << "OS_DirShare: no file sharing tool (net) on this computer;" << path << "not shared";
        return 0;
    }
    QProcess share;
    share.setStandardInputFile(QProcess::nullDevice());
    share.start(net, {QStringLiteral("usershare"), QStringLiteral("add"), sShareName, path, sShareRemark,
                      QStringLiteral("Everyone:F"), QStringLiteral("guest_ok=n")});
    if (!share.waitForStarted(kToolWaitMs) || !share.waitForFinished(kToolWaitMs)
        || share.exitStatus() != QProcess::NormalExit) {
        share.kill();
        share.waitForFinished();
        return 0;
    }
    return share.exitCode();
}

// The desktop owns the keyboard layouts and lets no program switch them for
// itself; changing the layout of the whole desktop under the user would do
// more than was asked, so nothing changes.
qint32 CUniversal::OS_KbLangSet(KBLANG LangKey)
{
    qInfo().noquote() << "OS_KbLangSet: the keyboard layout"
                      << (LangKey == KB_ENGLISH ? "00000409" : "0000040D") << "is left to the desktop";
    return 0;
}

void CUniversal::OS_SaveScreen(const QString& sPath)
{
    QPixmap picture;
    if (QWidget* active = QApplication::activeWindow())
        picture = active->grab();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        picture = screen->grabWindow(0);
    if (picture.isNull())
        throw Q4Error(errInvalidPicture, QStringLiteral("Invalid picture"));

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setPixmap(picture);
    QCoreApplication::processEvents();
    const QImage image = clipboard->image();
    if (image.isNull())
        throw Q4Error(errInvalidPicture, QStringLiteral("Invalid picture"));

    const QByteArray suffix = QFileInfo(sPath).suffix().toLower().toLatin1();
    const QByteArray format = QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray("bmp");
    if (!image.save(sPath, format.constData()))
        throw Q4Error(errPathFileAccess, QStringLiteral("Path/File access error: ") + sPath);
}

// The panels of Linux desktops belong to the desktop's shell, which takes
// no orders from programs: like a system without that task bar, nothing
// happens.
void CUniversal::OS_StartMenu(eStartMenu ShowHide)
{
}

// Whether windows are dragged whole is the window manager's setting, which
// programs can neither read nor change; it is never found on, so nothing is
// turned off and nothing needs turning back on.
void CUniversal::OS_DragQuick(bool bTurnOn)
{
}

void CUniversal::OS_DisplayPropertiesShow()
{
    if (!startDisplaySettings(true) && !startDisplaySettings(false))
        qWarning("OS_DisplayPropertiesShow: no display settings program found on this desktop");
}

QString CUniversal::OS_DisplayResolutionGet()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("0x0");
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    return QString::number(pixels.width()) + QLatin1Char('x') + QString::number(pixels.height());
}

// A "tel:" address names no called party, so sCalledParty goes nowhere.
void CUniversal::OS_Dial(const QString& sNumber, QString sCalledParty)
{
    if (!LibraryState::instance().entrySetUp) {
        Notice::show(QMessageBox::Warning, QStringLiteral("U::OS_Dial"),
                     QStringLiteral("La función no puede utilizarse porque carece de las variables necesarias. "
                                    "Debe utilizar Q4Objects.Setup"));
        return;
    }
    const int answer = dialNumber(sNumber.trimmed());
    if (answer != 0)
        Notice::show(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                     QStringLiteral("Error discando número: ") + dialFailureText(answer));
}

// The font goes into the user's font folder, where every program of the
// desktop finds it from its next start, and into this program's fonts at
// once. There is no font register to write: the folder is the record, so
// sFontName names nothing.
bool CUniversal::OS_InstallFont(QString sFontName, QString sFileName)
{
    try {
        const QString source = QDir::isAbsolutePath(sFileName) ? sFileName : OS_DirSystem() + sFileName;
        const QFileInfo sourceFile(source);
        if (!sourceFile.isFile() || sourceFile.isHidden())
            return false;
        const QString folder = userFontFolder();
        if (!QDir().mkpath(folder))
            return false;
        const QString target = folder + QLatin1Char('/') + sourceFile.fileName();
        const bool copied = QFileInfo(target).canonicalFilePath() != sourceFile.canonicalFilePath();
        if (copied) {
            QFile::remove(target);
            if (!QFile::copy(source, target))
                return false;
        }
        const int id = QFontDatabase::addApplicationFont(target);
        if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty()) {
            if (id >= 0)
                QFontDatabase::removeApplicationFont(id);
            if (copied)
                QFile::remove(target);
            return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
