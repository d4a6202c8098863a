/*
 * Gives the tool its own helpers for paths, ini values, log lines, the screen, the locale and
 * numbers. They keep no state between calls. The path functions accept both slash and backslash
 * and share the small separator helpers, while the ini functions pass through to IniFile.
 */
#include "U_PartialCopy.h"

#include "IniFile.h"
#include "Q4Error.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int kIniValueLimit = 126;
constexpr qint32 kLocaleAbbrevLangName = 3;

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

qsizetype lastSeparator(const QString& path)
{
    // lastIndexOf answers -1 when nothing is found, so the larger result is the last separator of
    // either kind, or -1 when there is none.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString withoutTrailingSeparator(QString path)
{
    // Removes one separator at most: "C:/" becomes "C:" and "a//" becomes "a/".
    if (!path.isEmpty() && isSeparator(path.back()))
        path.chop(1);
    return path;
}

} // namespace

bool U_PartialCopy::File_Exists(const QString& fileName, int attributes)
{
    if (fileName.isEmpty())
        return false;
    const qsizetype cut = lastSeparator(fileName);
    // The folder keeps its separator, so "/x" searches "/" and not an empty path. A bare name has
    // cut -1, which searches the current folder for the whole name.
    const QString folder = cut < 0 ? QStringLiteral(".") : fileName.left(cut + 1);
    const QString pattern = fileName.mid(cut + 1);
    // A path that ends in a separator names no entry and reads as not found, even when the folder
    // exists.
    if (pattern.isEmpty())
        return false;
    QDir dir(folder);
    if (!dir.exists())
        return false;
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    if (attributes & faDirectory)
        filters |= QDir::Dirs;
    // Either bit admits both hidden and system entries. The archive bit has no effect here.
    if (attributes & (faHidden | faSystem))
        filters |= QDir::Hidden | QDir::System;
    // Names match without regard to case, as on the file systems the
    // suite's paths come from.
    const QStringList found = dir.entryList({pattern}, filters);
    return !found.isEmpty();
}

QString U_PartialCopy::File_DirUp(const QString& path, const QString& folderName)
{
    const qsizetype at = path.indexOf(folderName, 0, Qt::CaseInsensitive);
    // The extra character takes in the separator after the name, which is then stripped:
    // "C:/Orvela/Data" with "Orvela" keeps 3 + 6 + 1 = 10 characters, "C:/Orvela/", and gives
    // "C:/Orvela".
    const qsizetype keep = at < 0 ? folderName.size() : at + folderName.size() + 1;
    return withoutTrailingSeparator(path.left(keep));
}

QString U_PartialCopy::File_DirsUp(const QString& path, int levels)
{
    QString p = path;
    int cuts = 0;
    // Cuts from the right: "a/b/c/d" with 2 levels becomes "a/b/c" and then "a/b". With 0 levels
    // the counter is already 1 at the first test and never equals it, so cutting goes on down to
    // "a".
    do {
        const qsizetype cut = lastSeparator(p);
        if (cut < 0)
            break;
        p.truncate(cut);
        ++cuts;
    } while (cuts != levels && lastSeparator(p) >= 0);
    return withoutTrailingSeparator(p);
}

QString U_PartialCopy::File_GetShortPath(const QString& path)
{
    return QFileInfo::exists(path) ? path : QString();
}

qint16 U_PartialCopy::File_IniWrite(const QString& iniFile, const QString& section, const QString& key,
                                    const QString& value)
{
    return IniFile::writeString(iniFile, section, key, value) ? 1 : 0;
}

QString U_PartialCopy::File_IniRead(const QString& iniFile, const QString& section, const QString& key)
{
    // Longer values are cut to the limit without notice. An empty text becomes "0", so callers
    // cannot tell a missing key from a stored 0.
    const QString value = IniFile::readString(iniFile, section, key).left(kIniValueLimit);
    return value.isEmpty() ? QStringLiteral("0") : value;
}

bool U_PartialCopy::File_LineWrite(const QString& file, const QString& line)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // The size is compared in bytes of UTF-8, where an accented letter takes more than one, so a
    // short write is reported as false.
    const bool written = f.write(bytes) == bytes.size();
    f.close();
    return written;
}

void U_PartialCopy::OS_SaveScreen(const QString& pictureFile)
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        throw Q4Error(errInvalidProcedureCall, QStringLiteral("No hay ninguna ventana activa."));
    if (!window->grab().save(pictureFile, "BMP"))
        throw Q4Error(errFileNotFound, QStringLiteral("No se ha podido guardar la imagen ") + pictureFile);
}

QString U_PartialCopy::OS_LocaleInfoGet(qint32 item)
{
    if (item != kLocaleAbbrevLangName)
        return QString();
    // Two letters of the language and one of the country, as ESP or ENU.
    const QLocale locale = QLocale::system();
    QString language = locale.name().section(QLatin1Char('_'), 0, 0).toUpper();
    // A system locale without a two-letter language falls back to EN: "C" has no territory either
    // and gives "ENX", while "en_US" gives "ENU".
    if (language.size() != 2)
        language = QStringLiteral("EN");
    const QString territory = locale.name().section(QLatin1Char('_'), 1, 1);
    return language + (territory.isEmpty() ? QStringLiteral("X") : territory.left(1).toUpper());
}

double U_PartialCopy::Val(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    while (i < text.size() && text[i].isDigit())
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i].isDigit())
            ++i;
    }
    // Only the scanned part is converted: " 12.5kg" gives 12.5, "1,5" gives 1 and "1e3" gives 1. A
    // lone sign or point fails to convert and gives 0.
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}
