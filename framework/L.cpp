/*
 * Takes a program from its arguments to its exit code, filling the global command line before
 * G::Init and the program's own reader run, and keeping the window registered while the event loop
 * runs.
 */
#include "L.h"

#include "G.h"

#include "SuiteProgram.h"

#include <QApplication>

namespace L {

QString CommandLineOf(const QStringList& arguments)
{
    // The first argument is the program's name: {"prog", "a", "b"} gives "a b".
    return arguments.mid(1).join(QLatin1Char(' '));
}

int Main(int argc, char** argv, Mainform::ScreenFactory mainScreen, const std::function<void()>& readArguments)
{
    QApplication app(argc, argv);
    G::gsCommandLine = CommandLineOf(QCoreApplication::arguments());
    G::Init();
    if (readArguments)
        readArguments();
    Mainform mainform(std::move(mainScreen));
    SuiteProgram::registerThisProgram(mainform.windowTitle(), &mainform);
    mainform.show();
    const int code = app.exec();
    SuiteProgram::unregisterThisProgram();
    return code;
}

} // namespace L
