/*
 * Returns the library's ini path, first filling an empty one from WindowsFolder() and the
 * executable's name without its last extension, so calc.exe gives calc.ini.
 */
#include "LibraryIniPath.h"

#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"

#include <QCoreApplication>
#include <QFileInfo>

QString LibraryIniPathOrOwn()
{
    if (Q4Controls::CEntry::IniPath().isEmpty()) {
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        Q4Controls::CEntry::setIniPath(Q4Controls::MTasks::WindowsFolder() + QLatin1Char('/') + program
                                       + QStringLiteral(".ini"));
    }
    return Q4Controls::CEntry::IniPath();
}
