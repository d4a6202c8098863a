#include "DesktopOpener.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The desktop's opener, looked up on every call: PATH is the user's and may
// change while the program runs.
QString desktopOpener()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

bool openWithDesktop(const QString& argument, const QUrl& url)
{
    const QString opener = desktopOpener();
    if (!opener.isEmpty())
        return DesktopOpener::startProgram(opener, {argument});
    // Qt's services need a display of their own; without one they answer false.
    return QDesktopServices::openUrl(url);
}

} // namespace

bool DesktopOpener::openFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return openWithDesktop(absolute, QUrl::fromLocalFile(absolute));
}

bool DesktopOpener::openAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    return openWithDesktop(address, QUrl(address, QUrl::TolerantMode));
}

bool DesktopOpener::startProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    qWarning().noquote() << "Cannot start" << program << "-" << process.errorString();
    return false;
}
