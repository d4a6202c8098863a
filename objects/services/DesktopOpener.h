#pragma once

#include <QString>
#include <QStringList>

// Hands files and addresses to other programs of the desktop. The desktop's
// default application is reached through its opener, xdg-open, found on
// PATH; without one, through Qt's desktop services. Everything is started
// with an argument list, never through a shell, so a name with blanks,
// quotes or other characters a shell would read reaches the program as the
// one argument it is. Nothing waits for the program started.
class DesktopOpener
{
public:
    // Opens the file (a path, made absolute) with its default application.
    static bool openFile(const QString& path);
    // Opens the address (a "file:", "http:", "mailto:" ... URL as text)
    // with the application the desktop has for its kind.
    static bool openAddress(const QString& address);
    // Starts the program with those arguments; false when it cannot start.
    static bool startProgram(const QString& program, const QStringList& arguments);
};
