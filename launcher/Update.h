#pragma once

#include <QString>

// Update packages: installer programs copied into the folder Update of the
// install root, named "U" and the package number in ten digits (with or
// without an extension). The launcher starts the highest one once per PC,
// before anything else, and ends so that it can replace the suite's files.
namespace Update {

// Lower bound of the package numbers that count.
constexpr qint64 kPrimerPaquete = 101011200;

struct Paths
{
    QString root;         // install root
    QString packages;     // root/Update
    QString versionFile;  // root/Data/Version.ini
};

// The paths for an install root.
Paths GetPaths(const QString& root);
// The highest valid package number of the folder, 0 when none. A package
// is a regular file with its owner's execute bit, "U" and ten digits, with
// or without an extension, in a folder and a file that no other user can
// write; the file itself is given in *file.
qint64 UltimoPaquete(const QString& packageFolder, QString* file = nullptr);
// Key Ultima of Version.ini as a number, 0 when missing.
qint64 Ultima(const QString& versionFile);
// The package's command: its own path, "/SILENT" and "/DIR=" + the root.
QStringList PackageArguments(const QString& root);

// Called first of all by the launcher: returns when there is nothing to
// install; otherwise tells the user, starts the package, records it in
// Version.ini once started, and ends the program. A package that cannot
// start ends the program after the error report, unrecorded, so that the
// next start tries it again.
void VerifyUpdate(const QString& root);

} // namespace Update
