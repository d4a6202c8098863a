#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The suite's ini files, read and written the way the Windows profile
// functions treat them: section and key names match without regard to case,
// the first of two equal sections or keys wins, blanks around names and
// values do not count and one pair of quotes around a value is dropped.
// Every other line of the file (comments, blank lines, lines before the
// first section) stays where it was: a changed value is rewritten in its own
// line, a new key goes after the last entry of its section and a new section
// at the end of the file.
//
// Files are read as UTF-8, or as Windows-1252 when they are not valid UTF-8
// (files written on Windows). They are written as UTF-8 into a new file of
// the same folder that then replaces the old one, so a failed write (full
// disk, a crash) leaves the previous file whole. A path that is a symbolic
// link is written through: the file it names is replaced and the link
// stays. The static writers hold a lock on the file's folder while they
// change the file, so that programs writing the same file at once never
// drop each other's keys; the lock dies with its process, and the next
// writer removes the temporary file that a killed writer left. A writer
// waits for a lock held by another program only as long as that program's
// writes go on landing, and at most lockWaitSeconds for one that has
// stopped; it then fails, and lastError() says why.
class IniFile
{
public:
    // Reads the file. A missing, unreadable or empty file gives an empty
    // ini; an unreadable one also refuses to be saved over.
    explicit IniFile(const QString& path);

    QString path() const { return m_path; }
    // The file existed and was read.
    bool isRead() const { return m_read; }
    // The file was not valid UTF-8 and was read as Windows-1252.
    bool wasWindows1252() const { return m_windows1252; }

    // The key's value, or nothing when the section or the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Section names in file order (the first spelling of each).
    QStringList sectionNames() const;
    // Key names of the section in file order.
    QStringList keys(const QString& section) const;

    // Sets the key, creating the section when needed. False (and nothing
    // changed) for names and values that cannot stand in one line of an
    // ini file: an empty section or key name, a line break anywhere, a "]"
    // in a section name, a "=" in a key name, a key name that would read
    // as a comment or a section line.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // True when there was such a key or section to remove.
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    bool isModified() const { return m_modified; }
    // Writes the file when it was changed; true when the file on disk now
    // holds what this object holds.
    bool save();

    // How long a writer waits for a lock that another program keeps without
    // writing.
    static constexpr int lockWaitSeconds = 5;

    // The profile functions. readString gives the default when the file,
    // the section or the key is missing; an empty value is an empty text.
    static QString readString(const QString& path, const QString& section, const QString& key,
                              const QString& defaultValue = QString());
    // No value deletes the key.
    static bool writeString(const QString& path, const QString& section, const QString& key,
                            const std::optional<QString>& value);
    static bool deleteSection(const QString& path, const QString& section);
    // Why the last write of this thread that failed was refused (the file,
    // and the program that holds its lock where that was the reason);
    // emptied by each static write.
    static QString lastError();

    // Bytes decoded as UTF-8 when valid, else as Windows-1252.
    static QString decode(const QByteArray& bytes, bool* windows1252 = nullptr);

private:
    enum LineKind { OtherLine, SectionLine, KeyLine };
    struct ParsedLine
    {
        LineKind kind = OtherLine;
        QString name;   // section or key name, trimmed
        QString value;  // key value as read
    };
    struct SectionSpan
    {
        int header = -1;  // index of the section line
        int end = 0;      // one past its last line
    };

    static ParsedLine parse(const QString& line);
    std::optional<SectionSpan> findSection(const QString& section) const;
    int findKey(const SectionSpan& span, const QString& key) const;
    int lastEntryOf(const SectionSpan& span) const;

    QString m_path;
    QStringList m_lines;
    QString m_lineBreak = QStringLiteral("\n");
    bool m_endsWithLineBreak = true;
    bool m_bom = false;
    bool m_read = false;
    bool m_readFailed = false;
    bool m_windows1252 = false;
    bool m_modified = false;
};
