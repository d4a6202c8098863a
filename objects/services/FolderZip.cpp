#include "FolderZip.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kChunk = 1 << 20;

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

bool copyStream(QIODevice& from, QIODevice& to, QString& error)
{
    QByteArray buffer;
    while (!from.atEnd()) {
        buffer = from.read(kChunk);
        if (buffer.isEmpty() && !from.atEnd()) {
            error = from.errorString();
            return false;
        }
        if (to.write(buffer) != buffer.size()) {
            error = to.errorString();
            return false;
        }
    }
    return true;
}

// The zip library's result codes in words.
QString zipErrorText(int code)
{
    switch (code) {
    case UNZ_OPENERROR:
        return QStringLiteral("the file cannot be opened (it does not exist or cannot be read)");
    case UNZ_ERRNO:
        return QStringLiteral("the file cannot be read or written");
    case UNZ_END_OF_LIST_OF_FILE:
        return QStringLiteral("the archive ends before the entry");
    case UNZ_PARAMERROR:
        return QStringLiteral("invalid request to the zip library");
    case UNZ_BADZIPFILE:
        return QStringLiteral("not a zip archive, or a damaged one");
    case UNZ_INTERNALERROR:
        return QStringLiteral("internal error of the zip library");
    case UNZ_CRCERROR:
        return QStringLiteral("the entry's data is damaged (checksum mismatch)");
    case Z_STREAM_ERROR:
    case Z_DATA_ERROR:
        return QStringLiteral("the compressed data is damaged");
    case Z_MEM_ERROR:
        return QStringLiteral("out of memory");
    case Z_BUF_ERROR:
        return QStringLiteral("the compressed data is cut short");
    default:
        return QStringLiteral("zip library error %1").arg(code);
    }
}

QString zipFailure(const QString& file, int code)
{
    return file + QStringLiteral(": ") + zipErrorText(code);
}

} // namespace

FolderZip::FolderZip(const QString& zipPath) : m_path(zipPath), m_partPath(zipPath + QStringLiteral(".part")) {}

FolderZip::~FolderZip()
{
    if (m_zip && m_zip->isOpen())
        m_zip->close();
    if (!m_closed)
        QFile::remove(m_partPath);
}

bool FolderZip::fail(const QString& why)
{
    m_error = why;
    return false;
}

bool FolderZip::Open()
{
    QFile::remove(m_partPath);
    // The archive is this user's only from its first byte.
    QFile part(m_partPath);
    if (!part.open(QIODevice::WriteOnly) || !part.setPermissions(kOwnerOnly))
        return fail(part.errorString());
    part.close();
    m_zip = std::make_unique<QuaZip>(m_partPath);
    m_zip->setZip64Enabled(true);
    if (!m_zip->open(QuaZip::mdCreate))
        return fail(zipFailure(m_partPath, m_zip->getZipError()));
    return true;
}

bool FolderZip::AddFile(const QString& sourcePath, const QString& entryName)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(sourcePath + QStringLiteral(": ") + source.errorString());
    QuaZipFile entry(m_zip.get());
    QuaZipNewInfo info(entryName, sourcePath);
    if (!entry.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION))
        return fail(zipFailure(entryName, entry.getZipError()));
    QString error;
    const bool copied = copyStream(source, entry, error);
    entry.close();
    if (!copied)
        return fail(entryName + QStringLiteral(": ") + error);
    if (entry.getZipError() != ZIP_OK)
        return fail(zipFailure(entryName, entry.getZipError()));
    return true;
}

bool FolderZip::Close()
{
    m_zip->close();
    if (m_zip->getZipError() != ZIP_OK)
        return fail(zipFailure(m_partPath, m_zip->getZipError()));
    QFile::remove(m_path);
    if (!QFile::rename(m_partPath, m_path))
        return fail(m_path + QStringLiteral(": ") + QStringLiteral("cannot be written"));
    QFile::setPermissions(m_path, kOwnerOnly);
    m_closed = true;
    return true;
}

bool FolderZip::Entries(const QString& zipPath, QStringList& names, QString& error)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip)) {
        error = zipFailure(zipPath, zip.getZipError());
        return false;
    }
    names = zip.getFileNameList();
    zip.close();
    return true;
}

bool FolderZip::ExtractAll(const QString& zipPath, const QString& destFolder, QString& error)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip)) {
        error = zipFailure(zipPath, zip.getZipError());
        return false;
    }
    const QDir dest(destFolder);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        const QString target = dest.filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            dest.mkpath(name);
            continue;
        }
        dest.mkpath(QFileInfo(target).path());
        QuaZipFile entry(&zip);
        QFile out(target);
        if (!entry.open(QIODevice::ReadOnly)) {
            error = zipFailure(name, entry.getZipError());
            return false;
        }
        if (!out.open(QIODevice::WriteOnly)) {
            error = target + QStringLiteral(": ") + out.errorString();
            return false;
        }
        if (!copyStream(entry, out, error)) {
            error = name + QStringLiteral(": ") + (entry.getZipError() != UNZ_OK ? zipErrorText(entry.getZipError()) : error);
            return false;
        }
        entry.close();
        if (entry.getZipError() != UNZ_OK) {
            error = zipFailure(name, entry.getZipError());
            return false;
        }
    }
    return true;
}
