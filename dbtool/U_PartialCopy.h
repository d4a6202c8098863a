#pragma once

#include <QString>

// The few file, ini, screen and locale services the database tool needs.
// The tool links neither of the suite's libraries, so it keeps its own
// copies; the ini functions sit on the suite's one ini implementation.
class U_PartialCopy
{
public:
    // Attribute bits as the directory search takes them.
    enum FileAttribute { faHidden = 2, faSystem = 4, faDirectory = 16, faArchive = 32 };

    // True when a directory search finds the name (wildcards allowed in the
    // file part). Normal files are always admitted; hidden entries and
    // folders only with their bit in the mask. Every failure reads false.
    static bool File_Exists(const QString& fileName, int attributes = 0);
    // The path cut after the first occurrence of the folder name (found
    // without regard to case) and one more character, without a trailing
    // separator.
    static QString File_DirUp(const QString& path, const QString& folderName);
    // The path cut before its last separator as many times as asked (at
    // least once; a count of 0 or less cuts until no separator is left).
    static QString File_DirsUp(const QString& path, int levels);
    // There are no short paths here: an existing path is its own short
    // form, anything else gives an empty text.
    static QString File_GetShortPath(const QString& path);
    // Non-zero when the value was written.
    static qint16 File_IniWrite(const QString& iniFile, const QString& section, const QString& key,
                                const QString& value);
    // The value, at most 126 characters of it; a missing or empty value
    // reads as the text 0, and every caller takes 0 for "not set".
    static QString File_IniRead(const QString& iniFile, const QString& section, const QString& key);
    // Appends the line and a CR LF (the file is created when missing).
    static bool File_LineWrite(const QString& file, const QString& line);
    // Saves a picture of the active window; raises when there is none.
    static void OS_SaveScreen(const QString& pictureFile);
    // A user-locale item; only item 3, the abbreviated language name (such
    // as ESP), is known. Anything else answers the empty text.
    static QString OS_LocaleInfoGet(qint32 item);

    // The leading number of a text, as the tool reads numbers from ini
    // values: blanks skipped, digits up to the first other character, 0
    // when there are none.
    static double Val(const QString& text);
};
