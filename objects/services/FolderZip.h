#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QuaZip;

// A zip archive written entry by entry, each file streamed from disk in
// small pieces (archives of a whole data folder do not fit in memory). The
// archive is written under a temporary name and takes its own name only
// when Close finished it whole; an archive not closed is removed.
class FolderZip
{
public:
    explicit FolderZip(const QString& zipPath);
    ~FolderZip();
    FolderZip(const FolderZip&) = delete;
    FolderZip& operator=(const FolderZip&) = delete;

    // Each returns False on a failure, with the reason in ErrorString.
    bool Open();
    bool AddFile(const QString& sourcePath, const QString& entryName);
    bool Close();
    QString ErrorString() const { return m_error; }

    // The entry names of an archive; False when it cannot be read.
    static bool Entries(const QString& zipPath, QStringList& names, QString& error);
    // Writes every entry of the archive under destFolder, by its name; the
    // caller checked the names first.
    static bool ExtractAll(const QString& zipPath, const QString& destFolder, QString& error);

private:
    bool fail(const QString& why);

    QString m_path;
    QString m_partPath;
    std::unique_ptr<QuaZip> m_zip;
    QString m_error;
    bool m_closed = false;
};
