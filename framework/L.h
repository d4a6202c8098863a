#pragma once

#include "Mainform.h"

#include <functional>

// The start routine of a program of the suite.
namespace L {

// The default start: G.Init, the program's own reading of its command-line
// fields (3 and on), then the host window with the main screen, registered
// in the suite's window list under its caption. Returns the exit code of
// the event loop.
int Main(int argc, char** argv, Mainform::ScreenFactory mainScreen,
         const std::function<void()>& readArguments = {});

// The argument text of the program, as the suite's command line reads it:
// the arguments after the program's name, joined by blanks.
QString CommandLineOf(const QStringList& arguments);

} // namespace L
