#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows-1252 in 0x80-0x9F; the five undefined bytes keep their C1 code,
// as the Windows conversion gives them. The rest is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only blanks and tabs surround names and values: other white space (a
// no-break space, for instance) belongs to the value.
QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool isCommentStart(QChar c)
{
    return c == QLatin1Char(';') || c == QLatin1Char('#');
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// One pair of equal quotes around a value does not belong to it.
QString unquoted(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// The new text of a file is written into a temporary file beside it that
// then replaces it; a writer killed on the way leaves one of these behind.
QString temporaryPrefix(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(".new-");
}

// Two programs of the suite may write the same ini file at once: each
// read-change-replace holds an exclusive lock on the ini's folder (the file
// itself is replaced, so its own lock would not outlast the write). The
// kernel drops the lock with the process that holds it, so a writer killed
// mid-write blocks nobody; waiters sleep in the kernel until the lock is
// free, so every writer lands however many write at once.
class FolderLock
{
public:
    explicit FolderLock(const QString& path)
    {
        const QFileInfo info(path);
        m_fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0 && lockExclusive(m_fd)) {
            m_locked = true;
            return;
        }
        // A network file system locks only files open for writing: there a
        // lock file beside the ini stands in for the folder (and stays).
        if (m_fd >= 0)
            ::close(m_fd);
        const QByteArray lockFile = QFile::encodeName(info.absoluteFilePath() + QStringLiteral(".lock"));
        m_fd = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        m_locked = m_fd >= 0 && lockExclusive(m_fd);
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool isLocked() const { return m_locked; }

private:
    static bool lockExclusive(int fd)
    {
        int rc;
        while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        return rc == 0;
    }

    int m_fd = -1;
    bool m_locked = false;
};

// Under the lock no other writer is half way, so every temporary file of
// this ini is one that a killed writer left.
void removeLeftoverTemporaries(const QString& path)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    const QStringList leftovers =
        folder.entryList({temporaryPrefix(path) + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : leftovers)
        folder.remove(name);
}

template <typename Change>
bool changeLocked(const QString& path, Change change)
{
    const FolderLock lock(path);
    if (!lock.isLocked())
        return false;
    removeLeftoverTemporaries(path);
    return change();
}

// Writes the bytes into a new file beside `path` and renames it over the
// old one, with the old file's permissions.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    QByteArray temporary =
        QFile::encodeName(info.absoluteDir().filePath(temporaryPrefix(path) + QStringLiteral("XXXXXX")));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat old = {};
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(temporary.constData());
    return ok;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString IniFile::decode(const QByteArray& bytes, bool* windows1252)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    const bool fallBack = utf8.hasError();
    if (windows1252)
        *windows1252 = fallBack;
    return fallBack ? fromWindows1252(bytes) : text;
}

IniFile::IniFile(const QString& path)
    : m_path(path)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        m_readFailed = true;
        return;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readFailed = true;
        return;
    }
    m_read = true;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_bom = true;
        bytes.remove(0, 3);
    }
    if (bytes.contains("\r\n"))
        m_lineBreak = QStringLiteral("\r\n");
    const QString text = decode(bytes, &m_windows1252);
    if (text.isEmpty())
        return;
    m_endsWithLineBreak = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lines = normalized.split(QLatin1Char('\n'));
    if (m_endsWithLineBreak)
        m_lines.removeLast();
}

IniFile::ParsedLine IniFile::parse(const QString& line)
{
    ParsedLine parsed;
    const QString trimmed = trimBlanks(line);
    if (trimmed.isEmpty() || isCommentStart(trimmed.front()))
        return parsed;
    if (trimmed.front() == QLatin1Char('[')) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        parsed.kind = SectionLine;
        parsed.name = trimBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1));
        return parsed;
    }
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals < 0) {
        // A line without "=" is an entry without a value.
        parsed.kind = KeyLine;
        parsed.name = trimmed;
        return parsed;
    }
    parsed.kind = KeyLine;
    parsed.name = trimBlanks(trimmed.left(equals));
    parsed.value = unquoted(trimBlanks(trimmed.mid(equals + 1)));
    return parsed;
}

std::optional<IniFile::SectionSpan> IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const ParsedLine line = parse(m_lines.at(i));
        if (line.kind != SectionLine || !sameName(line.name, trimBlanks(section)))
            continue;
        SectionSpan span;
        span.header = i;
        span.end = i + 1;
        while (span.end < m_lines.size() && parse(m_lines.at(span.end)).kind != SectionLine)
            ++span.end;
        return span;
    }
    return std::nullopt;
}

int IniFile::findKey(const SectionSpan& span, const QString& key) const
{
    for (int i = span.header + 1; i < span.end; ++i) {
        const ParsedLine line = parse(m_lines.at(i));
        if (line.kind == KeyLine && sameName(line.name, trimBlanks(key)))
            return i;
    }
    return -1;
}

// The section's last key line (or its header), so that a new key goes
// before the blank lines and comments that lead to the next section.
int IniFile::lastEntryOf(const SectionSpan& span) const
{
    int last = span.header;
    for (int i = span.header + 1; i < span.end; ++i) {
        if (parse(m_lines.at(i)).kind == KeyLine)
            last = i;
    }
    return last;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const std::optional<SectionSpan> span = findSection(section);
    if (!span)
        return std::nullopt;
    const int index = findKey(*span, key);
    if (index < 0)
        return std::nullopt;
    return parse(m_lines.at(index)).value;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const QString& text : m_lines) {
        const ParsedLine line = parse(text);
        if (line.kind != SectionLine)
            continue;
        const bool seen = std::any_of(names.cbegin(), names.cend(),
                                      [&](const QString& n) { return sameName(n, line.name); });
        if (!seen)
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const std::optional<SectionSpan> span = findSection(section);
    if (!span)
        return names;
    for (int i = span->header + 1; i < span->end; ++i) {
        const ParsedLine line = parse(m_lines.at(i));
        if (line.kind != KeyLine)
            continue;
        const bool seen = std::any_of(names.cbegin(), names.cend(),
                                      [&](const QString& n) { return sameName(n, line.name); });
        if (!seen)
            names.append(line.name);
    }
    return names;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty() || hasLineBreak(section) || hasLineBreak(key)
        || hasLineBreak(value) || sectionName.contains(QLatin1Char(']')) || keyName.contains(QLatin1Char('='))
        || isCommentStart(keyName.front()) || keyName.front() == QLatin1Char('['))
        return false;

    const std::optional<SectionSpan> span = findSection(sectionName);
    if (!span) {
        m_lines.append(QLatin1Char('[') + sectionName + QLatin1Char(']'));
        m_lines.append(keyName + QLatin1Char('=') + value);
        m_modified = true;
        return true;
    }
    const int index = findKey(*span, keyName);
    if (index >= 0) {
        // The line keeps the key's spelling and its indentation.
        const QString& old = m_lines.at(index);
        const qsizetype equals = old.indexOf(QLatin1Char('='));
        const QString head = trimBlanks(equals < 0 ? old : old.left(equals));
        const qsizetype indent = old.indexOf(head);
        const QString line = old.left(indent) + head + QLatin1Char('=') + value;
        if (line != old) {
            m_lines[index] = line;
            m_modified = true;
        }
        return true;
    }
    m_lines.insert(lastEntryOf(*span) + 1, keyName + QLatin1Char('=') + value);
    m_modified = true;
    return true;
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    const std::optional<SectionSpan> span = findSection(trimBlanks(section));
    if (!span)
        return false;
    const int index = findKey(*span, trimBlanks(key));
    if (index < 0)
        return false;
    m_lines.removeAt(index);
    m_modified = true;
    return true;
}

bool IniFile::removeSection(const QString& section)
{
    const std::optional<SectionSpan> span = findSection(trimBlanks(section));
    if (!span)
        return false;
    m_lines.remove(span->header, span->end - span->header);
    m_modified = true;
    return true;
}

bool IniFile::save()
{
    if (!m_modified)
        return !m_readFailed;
    if (m_readFailed)
        return false;

    QString text = m_lines.join(m_lineBreak);
    if (m_endsWithLineBreak && !m_lines.isEmpty())
        text += m_lineBreak;
    QByteArray bytes = text.toUtf8();
    if (m_bom)
        bytes.prepend("\xEF\xBB\xBF");

    if (!replaceFile(m_path, bytes))
        return false;
    m_modified = false;
    m_read = true;
    m_windows1252 = false;
    return true;
}

QString IniFile::readString(const QString& path, const QString& section, const QString& key,
                            const QString& defaultValue)
{
    const IniFile ini(path);
    return ini.value(trimBlanks(section), trimBlanks(key)).value_or(defaultValue);
}

bool IniFile::writeString(const QString& path, const QString& section, const QString& key,
                          const std::optional<QString>& value)
{
    return changeLocked(path, [&] {
        IniFile ini(path);
        if (!value) {
            ini.removeKey(section, key);
            return ini.save();
        }
        return ini.setValue(section, key, *value) && ini.save();
    });
}

bool IniFile::deleteSection(const QString& path, const QString& section)
{
    return changeLocked(path, [&] {
        IniFile ini(path);
        ini.removeSection(section);
        return ini.save();
    });
}
