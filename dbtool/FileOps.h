#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The tool's file services: a recursive search for files of a pattern (the
// console looks for database files with it) and two line-by-line rewrites
// of a text file (the ini migration at start uses them).
class FileOps
{
public:
    // Results of the searches made with this object. Entries run from
    // index 1; index 0 is never filled. Searches accumulate.
    qint32 nEncontrados = 0;
    QStringList asRutas{QString()};    // folder of each file, ending in "/"
    QStringList asNombres{QString()};  // file name with its extension

    // The text up to its first NUL character; the argument is cut too.
    static QString QuitarNulos(QString& text);

    // Appends the files below `folder` that match `pattern` to the
    // results: the folder's own first, then each subfolder in the order the
    // file system lists them. A subfolder named exactly RECYCLER is
    // skipped. The folder gets a trailing separator when it has none.
    void BuscarArchivos(QString& folder, const QString& pattern);

    // Replaces every occurrence of `find` (case-sensitive) on every line.
    // Raises when the file cannot be read or rewritten.
    static void ReemplazarEnArchivo(const QString& file, const QString& find, const QString& replacement);
    // Drops every line that holds one of the words (separated by ",",
    // trimmed, compared without regard to case; empty words match nothing).
    // With `stopAtAttribute` the line holding ATTRIBUTE (in any case) and
    // all after it are dropped too. Raises like ReemplazarEnArchivo.
    static void BorrarLineasConPalabras(const QString& file, const QString& words, bool stopAtAttribute);

    // Gives every line to `rewrite` and writes what it returns in its place;
    // nothing drops the line. Raises like ReemplazarEnArchivo.
    static void ReescribirLineas(const QString& file,
                                 const std::function<std::optional<QString>(const QString& line)>& rewrite);

    // Called for each entry of a search, so that a window stays responsive.
    void setProgress(void (*callback)()) { m_progress = callback; }
    // Folders (absolute, without a trailing separator) a search does not
    // enter, such as the mount points of file systems the kernel makes up.
    void setSkippedFolders(const QStringList& folders) { m_skipped = folders; }

private:
    void record(const QString& folder, const QString& name);
    void progress() const;

    void (*m_progress)() = nullptr;
    QStringList m_skipped;
};
