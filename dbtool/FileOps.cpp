/*
 * Searches folder trees for files and rewrites text files line by line. A search collects its hits
 * in two parallel lists that grow from call to call. The three rewrites share one path: readLines
 * loads the whole file, the lines are changed in memory, and writeLines replaces the file at the
 * end. An error before that last step leaves the file untouched.
 */
#include "FileOps.h"

#include "IniFile.h"
#include "Q4Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

const QLatin1String kLineBreak("\r\n");

// The lines of a text file as a line input reads them: CR LF, LF and a
// lone CR end a line; a last line without a break is a line too.
QStringList readLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Q4Error(errFileNotFound, QStringLiteral("No se encuentra el archivo ") + file);
    const QString text = IniFile::decode(f.readAll());
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break. In "a\r\nb" the CR at 1 moves the index on to the LF at 2, so
        // the next line starts at 3 and no empty line appears between them.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text that ends in a break has nothing left here, so "a\r\n" is one line, not two.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The new content goes into a file beside the old one that then replaces
// it, so a failure at any point leaves the old file whole.
void writeLines(const QString& file, const QStringList& lines)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw Q4Error(errFileNotFound, QStringLiteral("No se puede escribir el archivo ") + file);
    // Each line gets CR LF, the last one too, and the output is UTF-8, whatever breaks or encoding
    // the file had before.
    for (const QString& line : lines)
        out.write((line + kLineBreak).toUtf8());
    // Failed writes surface here as well: QSaveFile then refuses to commit and keeps the old file.
    if (!out.commit())
        throw Q4Error(errFileNotFound, QStringLiteral("No se puede escribir el archivo ") + file);
}

} // namespace

QString FileOps::QuitarNulos(QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

void FileOps::progress() const
{
    if (m_progress)
        m_progress();
}

// The count rises first, so the first hit lands at index 1 and both lists have size 2. They must
// grow together, since one index serves both.
void FileOps::record(const QString& folder, const QString& name)
{
    ++nEncontrados;
    asRutas.resize(nEncontrados + 1);
    asNombres.resize(nEncontrados + 1);
    asRutas[nEncontrados] = folder;
    asNombres[nEncontrados] = name;
}

void FileOps::BuscarArchivos(QString& folder, const QString& pattern)
{
    // The caller's string is changed here, so that record can store the folder with its separator.
    // An empty folder becomes "/", the root.
    if (folder.isEmpty() || (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))))
        folder += QLatin1Char('/');
    const QDir dir(folder);

    QStringList subfolders;
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (QString name : dir.entryList(all, QDir::Unsorted)) {
        QuitarNulos(name);
        const QFileInfo info(dir.filePath(name));
        // Symbolic links are not followed, so a link to a parent folder cannot make the search run
        // in circles. Skipped folders are compared as cleaned absolute paths and must be given in
        // that form.
        if (info.isDir() && !info.isSymLink() && name != QLatin1String("RECYCLER")
            && !m_skipped.contains(QDir::cleanPath(info.absoluteFilePath())))
            subfolders.append(name);
        progress();
    }

    for (QString name : dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        QuitarNulos(name);
        record(folder, name);
        progress();
    }

    for (const QString& sub : std::as_const(subfolders)) {
        QString path = folder + sub + QLatin1Char('/');
        BuscarArchivos(path, pattern);
    }
}

void FileOps::ReemplazarEnArchivo(const QString& file, const QString& find, const QString& replacement)
{
    QStringList lines = readLines(file);
    // An empty search text would match at every position and spread the replacement through the
    // line. The file is still written again, with its line breaks made uniform.
    if (!find.isEmpty()) {
        for (QString& line : lines)
            line.replace(find, replacement, Qt::CaseSensitive);
    }
    writeLines(file, lines);
}

void FileOps::ReescribirLineas(const QString& file,
                               const std::function<std::optional<QString>(const QString& line)>& rewrite)
{
    QStringList kept;
    for (const QString& line : readLines(file)) {
        // An empty string keeps an empty line; only a missing value drops it.
        if (const std::optional<QString> written = rewrite(line))
            kept.append(*written);
    }
    writeLines(file, kept);
}

void FileOps::BorrarLineasConPalabras(const QString& file, const QString& words, bool stopAtAttribute)
{
    // "Foo, bar,," gives the two words "Foo" and "bar". They match anywhere in a line, so "bar"
    // also drops "Rebar=1".
    QStringList wanted;
    for (const QString& w : words.split(QLatin1Char(','))) {
        const QString word = w.trimmed();
        if (!word.isEmpty())
            wanted.append(word);
    }
    QStringList kept;
    for (const QString& line : readLines(file)) {
        if (stopAtAttribute && line.contains(QLatin1String("ATTRIBUTE"), Qt::CaseInsensitive))
            break;
        const bool drop = std::any_of(wanted.begin(), wanted.end(), [&](const QString& word) {
            return line.contains(word, Qt::CaseInsensitive);
        });
        if (!drop)
            kept.append(line);
    }
    writeLines(file, kept);
}
