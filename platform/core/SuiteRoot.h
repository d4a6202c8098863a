#pragma once

#include <QString>

// The install root of the suite: the folder that holds the programs' "Exe"
// folder, whatever the root itself is called. Data/, Reports/ and the ini
// file are found below it, so every program takes its root from here and
// never guesses it from the product's name in the path.
class SuiteRoot
{
public:
    // The root of a program installed in `programFolder` (the folder of its
    // executable). Raises errPathNotFound, before anything is written, when
    // that folder is not an "Exe" folder: a program run from elsewhere would
    // otherwise read and write data outside any install root.
    static QString FromProgramFolder(const QString& programFolder);

    // The root of the running program (the application object must exist).
    static QString OfRunningProgram();

    // The name of the programs' folder below the root.
    static QString ExeFolderName() { return QStringLiteral("Exe"); }
};
