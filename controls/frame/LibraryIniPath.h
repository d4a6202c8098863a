#pragma once

#include <QString>

// The control library's ini file for the calculator and the text macros:
// the one the program handed in, else (set as the library's from then on)
// a file named after the program in the system's folder.
QString LibraryIniPathOrOwn();
