#include "Update.h"

#include "G.h"
#include "SuiteIni.h"

#include "IniFile.h"
#include "ProgramStart.h"
#include "Q4Error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPackageDigits = 10;

// "U", ten digits, and at most an extension: the one name a package can
// carry, so that the number read is the package that starts.
const QRegularExpression& packageName()
{
    static const QRegularExpression pattern(QStringLiteral("^U(\\d{10})(\\.[^.]+)?$"));
    return pattern;
}

// Nobody but its owner may write it, and its owner is this user or the
// system: a file or folder another user can change could run as anyone who
// starts the launcher.
bool onlyOwnerWrites(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return false;
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

bool isStartablePackage(const QFileInfo& entry)
{
    if (!entry.isFile() || entry.isSymLink())
        return false;
    if (!(entry.permissions() & QFile::ExeOwner))
        return false;
    return onlyOwnerWrites(entry.absoluteFilePath());
}

QString tenDigits(qint64 number)
{
    return QStringLiteral("%1").arg(number, kPackageDigits, 10, QLatin1Char('0'));
}

} // namespace

namespace Update {

Paths GetPaths(const QString& root)
{
    Paths paths;
    paths.root = root;
    paths.packages = root + QStringLiteral("/Update");
    paths.versionFile = root + QStringLiteral("/Data/") + SuiteIni::kVersionFileName;
    return paths;
}

qint64 UltimoPaquete(const QString& packageFolder, QString* file)
{
    const QFileInfo folder(packageFolder);
    if (!folder.isDir() || !onlyOwnerWrites(folder.absoluteFilePath()))
        return 0;
    qint64 highest = 0;
    QString highestFile;
    const QFileInfoList entries = QDir(packageFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = packageName().match(entry.fileName());
        if (!match.hasMatch() || !isStartablePackage(entry))
            continue;
        const qint64 number = match.captured(1).toLongLong();
        if (number >= kPrimerPaquete && number > highest) {
            highest = number;
            highestFile = entry.absoluteFilePath();
        }
    }
    if (file)
        *file = highestFile;
    return highest;
}

qint64 Ultima(const QString& versionFile)
{
    bool ok = false;
    const qint64 value =
        IniFile::readString(versionFile, SuiteIni::kActualizacion, SuiteIni::kUltima).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

QStringList PackageArguments(const QString& root)
{
    return {QStringLiteral("/SILENT"), QStringLiteral("/DIR=") + root};
}

void VerifyUpdate(const QString& root)
{
    const Paths paths = GetPaths(root);
    QString package;
    const qint64 number = UltimoPaquete(paths.packages, &package);
    if (number == 0 || Ultima(paths.versionFile) >= number)
        return;
    G::Msg(G::msg_Info, QStringLiteral("Existe una actualización disponible. Se procederá a instalarla en el sistema."));
    const ProgramStart::Result started =
        ProgramStart::startDetached(package, PackageArguments(root), QProcessEnvironment::systemEnvironment());
    if (!started.started()) {
        try {
            throw Q4Error(errFileNotFound, QStringLiteral("Update::VerifyUpdate ") + started.errorText);
        } catch (const Q4Error&) {
            G::ErrorLog(QStringLiteral("Update::VerifyUpdate"));
        }
        G::EndProgram(1);
    }
    // Recorded only once it runs: a package that could not start is tried
    // again at the next start.
    IniFile::writeString(paths.versionFile, SuiteIni::kActualizacion, SuiteIni::kUltima, tenDigits(number));
    G::EndProgram(0);
}

} // namespace Update
