#include "SuiteRoot.h"

#include "Q4Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString SuiteRoot::FromProgramFolder(const QString& programFolder)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(programFolder));
    const QFileInfo info(folder);
    // The folder name is compared without regard to case, as installations
    // copied from case-blind file systems may carry "EXE" or "exe".
    const bool inExe = !programFolder.trimmed().isEmpty() && info.isAbsolute()
        && info.fileName().compare(ExeFolderName(), Qt::CaseInsensitive) == 0;
    if (!inExe)
        throw Q4Error(errPathNotFound,
                      QStringLiteral("The program must run from the Exe folder of an installation; "
                                     "its folder %1 is not an Exe folder, so no install root can be found.")
                          .arg(QDir::toNativeSeparators(programFolder)),
                      QStringLiteral("SuiteRoot::FromProgramFolder"));
    return info.path();
}

QString SuiteRoot::OfRunningProgram()
{
    return FromProgramFolder(QCoreApplication::applicationDirPath());
}
