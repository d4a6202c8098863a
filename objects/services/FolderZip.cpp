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
        return fail(QStringLiteral("zip %1: %2").arg(m_partPath).arg(m_zip->getZipError()));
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
        return fail(entryName + QStringLiteral(": ") + QString::number(entry.getZipError()));
    QString error;
    const bool copied = copyStream(source, entry, error);
    entry.close();
    if (!copied)
        return fail(entryName + QStringLiteral(": ") + error);
    if (entry.getZipError() != ZIP_OK)
        return fail(entryName + QStringLiteral(": ") + QString::number(entry.getZipError()));
    return true;
}

bool FolderZip::Close()
{
    m_zip->close();
    if (m_zip->getZipError() != ZIP_OK)
        return fail(QStringLiteral("zip %1: %2").arg(m_partPath).arg(m_zip->getZipError()));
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
        error = QStringLiteral("zip %1: %2").arg(zipPath).arg(zip.getZipError());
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
        error = QStringLiteral("zip %1: %2").arg(zipPath).arg(zip.getZipError());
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
        if (!entry.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            error = name + QStringLiteral(": ") + out.errorString();
            return false;
        }
        if (!copyStream(entry, out, error))
            return false;
        entry.close();
        if (entry.getZipError() != UNZ_OK) {
            error = name + QStringLiteral(": ") + QString::number(entry.getZipError());
            return false;
        }
    }
    return true;
}
