#include "CUniversal.h"

#include "CUniversal_p.h"

#include "IniFile.h"
#include "VbConvert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The suite's data and ini files still carry paths written on Windows
// ("Reports\Custom\Caja.xml"): a "\" in a path counts as a separator.
QString localPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

qsizetype lastSeparator(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path.at(i)))
            return i;
    }
    return -1;
}

QString withoutClosingSeparator(QString path)
{
    if (!path.isEmpty() && isSeparator(path.back()))
        path.chop(1);
    return path;
}

QString withClosingSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The lines of a text as Line Input gives them: CR LF, CR and LF each end a
// line, and a break at the very end opens no further line.
QStringList textLines(const QString& text)
{
    QStringList lines;
    QString current;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines.append(current);
            current.clear();
            open = false;
        } else {
            current.append(c);
            open = true;
        }
    }
    if (open)
        lines.append(current);
    return lines;
}

// Every file is opened and closed by the operation that uses it (QFile
// closes on leaving scope), so no operation can close a file that another
// part of the program holds open.
bool readWholeFile(const QString& path, QString& text)
{
    QFile file(localPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = IniFile::decode(bytes);
    return true;
}

constexpr qsizetype kMaxLinesRead = 32768;

} // namespace

QString CUniversal::File_IniRead(const QString& sPath, const QString& sKeySection, const QString& sKeyName)
{
    const QString value = IniFile::readString(localPath(sPath), sKeySection, sKeyName);
    return value.isEmpty() ? QStringLiteral("0") : value;
}

qint16 CUniversal::File_IniWrite(const QVariant& sPath, const QString& sKeySection, const QString& sKeyName,
                                 const QString& sKeyVal)
{
    return IniFile::writeString(localPath(vbText(sPath)), sKeySection, sKeyName, sKeyVal) ? 1 : 0;
}

bool CUniversal::File_Exists(QString sFileName, qint32 sAttr, bool bMessage)
{
    return FileExistsCheck(localPath(sFileName), sAttr, bMessage);
}

// The name is taken as it is: no wildcard is expanded, so a name from data
// deletes at most the one file it names. Like a search for archive entries,
// it leaves folders, hidden files and special files alone.
bool CUniversal::File_Kill(QString sFileName)
{
    const QString path = localPath(sFileName);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.isHidden())
        return false;
    return QFile::remove(path);
}

QString CUniversal::File_DirUp(const QVariant& sPath, const QVariant& sDir)
{
    const QString path = vbText(sPath);
    const QString dir = vbText(sDir);
    // Position counted from 1, 0 when the name does not occur.
    const qsizetype position = path.lastIndexOf(dir, -1, Qt::CaseInsensitive) + 1;
    return withoutClosingSeparator(path.left(position + dir.size()));
}

QString CUniversal::File_DirsUp(QString sPath, qint16 nDirsToGoUp)
{
    qint32 levels = 0;
    for (;;) {
        const qsizetype cut = lastSeparator(sPath);
        if (cut < 0)
            break;
        sPath.truncate(cut);
        if (++levels == nDirsToGoUp)
            break;
    }
    return withoutClosingSeparator(sPath);
}

QString CUniversal::File_FindPath(const QString& sPath)
{
    const qsizetype cut = lastSeparator(sPath);
    return cut < 0 ? QString() : sPath.left(cut);
}

QString CUniversal::File_GetShortPath(const QString& sFileName)
{
    const QFileInfo info(localPath(sFileName));
    if (sFileName.isEmpty() || !info.exists())
        return QString();
    return info.absoluteFilePath();
}

bool CUniversal::File_LineWrite(const QString& sTxtFile, const QString& sLineText)
{
    QFile file(localPath(sTxtFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = (sLineText + QStringLiteral("\r\n")).toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

bool CUniversal::File_LineRead(const QString& sTxtFile, QStringList& sLines)
{
    QString text;
    if (!readWholeFile(sTxtFile, text))
        return false;
    const QStringList lines = textLines(text);
    if (lines.isEmpty())
        return true;
    // The array ends at the last line read, whatever it held before.
    const qsizetype kept = std::min(lines.size(), kMaxLinesRead);
    sLines.resize(kept);
    for (qsizetype k = 0; k < kept; ++k)
        sLines[k] = trimSpaces(lines.at(k));
    return lines.size() <= kMaxLinesRead;
}

QString CUniversal::File_GetInString(const QString& sFilePath)
{
    QString text;
    return readWholeFile(sFilePath, text) ? text : QString();
}

// Programs and libraries of the system: the counterpart of the Windows
// system folder.
QString CUniversal::OS_DirSystem()
{
    return QStringLiteral("/usr/lib/");
}

// The suite used the Windows folder for a library's own settings file when
// no ini file was handed in: the user's configuration folder takes its place,
// writable like the Windows folder was.
QString CUniversal::OS_DirWindows()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString() : withClosingSeparator(folder);
}

QString CUniversal::OS_DirTemp()
{
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    return withClosingSeparator(folder);
}
