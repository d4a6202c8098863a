#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// The reason the last write of this thread failed, as the platform's
// last-error value of a thread.
thread_local QString t_lastError;

bool failWith(const QString& reason)
{
    t_lastError = reason;
    return false;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A write goes to the file a symbolic link names, link by link, so that
// the link stays a link; a link without a target gets its target made.
QString resolvedTarget(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QByteArray name = QFile::encodeName(current);
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return current;
        target.truncate(n);
        current = QDir::cleanPath(info.absoluteDir().absoluteFilePath(QFile::decodeName(target)));
    }
    return current;
}

// What a write that landed changes: the file is replaced, so its inode and
// times move on.
struct FileIdentity
{
    bool exists = false;
    ino_t inode = 0;
    struct timespec changed = {};

    static FileIdentity of(const QString& path)
    {
        struct stat st = {};
        FileIdentity identity;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return identity;
        identity.exists = true;
        identity.inode = st.st_ino;
        identity.changed = st.st_ctim;
        return identity;
    }

    bool operator==(const FileIdentity& o) const
    {
        return exists == o.exists && inode == o.inode && changed.tv_sec == o.changed.tv_sec
               && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The program that holds a lock on the file open as fd, as the kernel's
// list of locks names it: "ovClientesMascotas (process 1234)", or empty.
QString lockHolder(int fd)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        return QString();
    const QString device = QStringLiteral("%1:%2:%3")
                               .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                               .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                               .arg(quint64(st.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString myself = QString::number(::getpid());
    for (const QByteArray& raw : locks.readAll().split('\n')) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters are
        // listed with "->" and do not hold it.
        const QStringList fields = QString::fromLatin1(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 6 || fields.at(1) == QLatin1String("->") || fields.at(5) != device
            || fields.at(4) == myself)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(fields.at(4)));
        const QString program =
            comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
        return program.isEmpty() ? QStringLiteral("process %1").arg(fields.at(4))
                                 : QStringLiteral("%1 (process %2)").arg(program, fields.at(4));
    }
    return QString();
}

// Two programs of the suite may write the same ini file at once: each
// read-change-replace holds an exclusive lock on the ini's folder (the file
// itself is replaced, so its own lock would not outlast the write). The
// kernel drops the lock with the process that holds it, so a writer killed
// mid-write blocks nobody. A writer that stops while it holds the lock (a
// debugger, a hung network share) would block every other for good: a
// waiter gives up once the lock has stayed with the same holder for
// lockWaitSeconds, that is, when no write of the file has landed meanwhile,
// and says who holds it.
class FolderLock
{
public:
    explicit FolderLock(const QString& path) : m_path(path)
    {
        const QFileInfo info(path);
        m_fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int error = 0;
        if (m_fd >= 0) {
            if (lockExclusive(m_fd, error)) {
                m_locked = true;
                return;
            }
            if (error == EWOULDBLOCK) {
                refuseAsHeld(info.absolutePath());
                return;
            }
            ::close(m_fd);
        }
        // A network file system locks only files open for writing: there a
        // lock file beside the ini stands in for the folder (and stays).
        const QString lockFile = info.absoluteFilePath() + QStringLiteral(".lock");
        m_fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0)
            error = errno;
        if (m_fd >= 0 && lockExclusive(m_fd, error))
            m_locked = true;
        else if (error == EWOULDBLOCK)
            refuseAsHeld(lockFile);
        else
            failWith(QStringLiteral("%1 was not written: it cannot be locked (%2)").arg(path, systemError(error)));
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
    // Tries the lock until it is taken, fails for another reason, or the
    // holder has kept it for the whole wait; EWOULDBLOCK in the last case.
    bool lockExclusive(int fd, int& error) const
    {
        using Clock = std::chrono::steady_clock;
        const auto wait = std::chrono::seconds(IniFile::lockWaitSeconds);
        FileIdentity seen = FileIdentity::of(m_path);
        auto deadline = Clock::now() + wait;
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            error = errno;
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK)
                return false;
            // Another writer's write landing means the lock changes hands:
            // the wait is for one holder that does not let go.
            const FileIdentity now = FileIdentity::of(m_path);
            if (!(now == seen)) {
                seen = now;
                deadline = Clock::now() + wait;
            } else if (Clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(16));
        }
    }

    void refuseAsHeld(const QString& locked)
    {
        const QString holder = lockHolder(m_fd);
        failWith(QStringLiteral("%1 was not written: %2 has kept %3 locked for %4 seconds")
                     .arg(m_path, holder.isEmpty() ? QStringLiteral("another program") : holder, locked)
                     .arg(IniFile::lockWaitSeconds));
    }

    QString m_path;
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
    t_lastError.clear();
    const QString target = resolvedTarget(path);
    const FolderLock lock(target);
    if (!lock.isLocked())
        return false;
    removeLeftoverTemporaries(target);
    return change(target);
}

// Writes the bytes into a new file beside the file that `path` names and
// renames it over the old one, with the old file's permissions.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    const QString target = resolvedTarget(path);
    const QFileInfo info(target);
    if (info.isDir())
        return failWith(QStringLiteral("%1 was not written: it is a folder").arg(path));
    QByteArray temporary =
        QFile::encodeName(info.absoluteDir().filePath(temporaryPrefix(target) + QStringLiteral("XXXXXX")));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failWith(QStringLiteral("%1 was not written: %2").arg(path, systemError(errno)));
    struct stat old = {};
    const QByteArray finalName = QFile::encodeName(info.absoluteFilePath());
    const mode_t mode = ::stat(finalName.constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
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
    ok = ok && ::rename(temporary.constData(), finalName.constData()) == 0;
    if (!ok) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failWith(QStringLiteral("%1 was not written: %2").arg(path, systemError(error)));
    }
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString IniFile::lastError()
{
    return t_lastError;
}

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
    if (m_readFailed)
        return failWith(QStringLiteral("%1 was not written: it cannot be read, and would be lost").arg(m_path));
    if (!m_modified)
        return true;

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
    return changeLocked(path, [&](const QString& target) {
        IniFile ini(target);
        if (!value) {
            ini.removeKey(section, key);
            return ini.save();
        }
        if (!ini.setValue(section, key, *value))
            return failWith(QStringLiteral("%1 was not written: the section, key or value cannot stand in one line "
                                           "of an ini file")
                                .arg(path));
        return ini.save();
    });
}

bool IniFile::deleteSection(const QString& path, const QString& section)
{
    return changeLocked(path, [&](const QString& target) {
        IniFile ini(target);
        ini.removeSection(section);
        return ini.save();
    });
}
