#include "OdfPackage.h"

#include "Q4Error.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

#include <QFileInfo>

namespace {

constexpr qint32 errPathFileAccess = 75;
constexpr int kStored = 0;
const QString kMimetypeEntry = QStringLiteral("mimetype");

[[noreturn]] void raiseZipError(const QString& what, const QString& path, int code)
{
    throw Q4Error(errPathFileAccess,
                  QStringLiteral("Path/File access error: %1 %2 (zip error %3)").arg(what, path).arg(code));
}

QByteArray readCurrentEntry(QuaZip& zip, const QString& path, const QString& name)
{
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly))
        raiseZipError(QStringLiteral("cannot read entry ") + name + QStringLiteral(" of"), path, entry.getZipError());
    const QByteArray data = entry.readAll();
    entry.close();
    // Closing checks the entry's CRC: a damaged entry is an error, not data.
    if (entry.getZipError() != UNZ_OK)
        raiseZipError(QStringLiteral("damaged entry ") + name + QStringLiteral(" in"), path, entry.getZipError());
    return data;
}

void writeEntry(QuaZip& zip, const OdfPackage::Entry& entry)
{
    QuaZipNewInfo info(entry.name);
    if (entry.modified.isValid())
        info.dateTime = entry.modified;
    QuaZipFile file(&zip);
    const int method = entry.compressed ? Z_DEFLATED : kStored;
    const int level = entry.compressed ? Z_DEFAULT_COMPRESSION : 0;
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, method, level))
        raiseZipError(QStringLiteral("cannot add entry ") + entry.name + QStringLiteral(" to"), QString(),
                      file.getZipError());
    if (!entry.data.isEmpty() && file.write(entry.data) != entry.data.size())
        raiseZipError(QStringLiteral("cannot write entry ") + entry.name + QStringLiteral(" to"), QString(),
                      file.getZipError());
    file.close();
    if (file.getZipError() != ZIP_OK)
        raiseZipError(QStringLiteral("cannot finish entry ") + entry.name + QStringLiteral(" in"), QString(),
                      file.getZipError());
}

} // namespace

OdfPackage OdfPackage::read(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw Q4Error(errFileNotFound, QStringLiteral("File not found: ") + path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        raiseZipError(QStringLiteral("cannot open"), path, zip.getZipError());

    OdfPackage package;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            raiseZipError(QStringLiteral("cannot list"), path, zip.getZipError());
        Entry entry;
        entry.name = info.name;
        entry.compressed = info.method != kStored;
        entry.modified = info.dateTime;
        entry.data = readCurrentEntry(zip, path, info.name);
        package.m_entries.append(entry);
    }
    if (zip.getZipError() != UNZ_OK)
        raiseZipError(QStringLiteral("cannot list"), path, zip.getZipError());
    zip.close();
    return package;
}

bool OdfPackage::contains(const QString& name) const
{
    for (const Entry& entry : m_entries) {
        if (entry.name == name)
            return true;
    }
    return false;
}

QByteArray OdfPackage::file(const QString& name) const
{
    for (const Entry& entry : m_entries) {
        if (entry.name == name)
            return entry.data;
    }
    return QByteArray();
}

void OdfPackage::setFile(const QString& name, const QByteArray& data)
{
    for (Entry& entry : m_entries) {
        if (entry.name == name) {
            entry.data = data;
            return;
        }
    }
    m_entries.append(Entry{name, data, name != kMimetypeEntry, QDateTime::currentDateTime()});
}

void OdfPackage::write(QIODevice& device) const
{
    QuaZip zip(&device);
    // The device belongs to the caller, who decides when it is finished.
    zip.setAutoClose(false);
    if (!zip.open(QuaZip::mdCreate))
        raiseZipError(QStringLiteral("cannot create"), QString(), zip.getZipError());

    // Readers identify the format by the first bytes of the file: the
    // uncompressed "mimetype" entry must come first.
    for (const Entry& entry : m_entries) {
        if (entry.name == kMimetypeEntry) {
            Entry stored = entry;
            stored.compressed = false;
            writeEntry(zip, stored);
        }
    }
    for (const Entry& entry : m_entries) {
        if (entry.name != kMimetypeEntry)
            writeEntry(zip, entry);
    }
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        raiseZipError(QStringLiteral("cannot finish"), QString(), zip.getZipError());
}
