#include "CFtp.h"

#include "FtpSession.h"
#include "SecretRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

constexpr int systemMessageLength = 255;    // the room the message text had
constexpr int responseInfoLength = 2047;    // the room the server's reply had
constexpr int directoryLength = 1023;

QString agentName()
{
    return QStringLiteral("Q4Objects");
}

quint32 localOpenError(const QFile& file)
{
    if (file.exists())
        return FtpSession::ERROR_ACCESS_DENIED;
    return QFileInfo(file.fileName()).absoluteDir().exists() ? FtpSession::ERROR_FILE_NOT_FOUND
                                                               : FtpSession::ERROR_PATH_NOT_FOUND;
}

} // namespace

CFtp::CFtp(QObject* parent) : QObject(parent), m_timeoutMs(FtpSession::defaultTimeoutMs) {}

CFtp::~CFtp()
{
    CloseConnection();
}

QString CFtp::GetLastErrorMessage() const
{
    return m_lastErrorMessage;
}

void CFtp::setTimeoutMs(qint32 ms)
{
    m_timeoutMs = ms > 0 ? ms : FtpSession::defaultTimeoutMs;
    if (m_session)
        m_session->setTimeoutMs(m_timeoutMs);
}

bool CFtp::OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword)
{
    SecretRegistry::Add(sPassword);
    // Called from a window while a transfer of this object is under way, a
    // new connection would pull the old one from under it.
    if (m_session && (m_session->isBusy() || m_session->hasOpenFile())) {
        SetLastErrorMessage(QStringLiteral("InternetConnect"), FtpSession::ERROR_FTP_TRANSFER_IN_PROGRESS);
        return false;
    }
    if (m_session && m_session->isConnected())
        m_session->closeConnection();
    // No dial-up brings the computer on line here: the network is there or
    // the connection fails. The new session replaces the earlier one, which
    // nothing would use any more.
    m_session = std::make_unique<FtpSession>(agentName());
    m_session->setTimeoutMs(m_timeoutMs);
    const bool passive = (m_connectionFlags & INTERNET_FLAG_PASSIVE) != 0;
    if (!m_session->connectToServer(sServer, sUser, sPassword, passive)) {
        SetLastErrorMessage(QStringLiteral("InternetConnect"), m_session->lastError());
        return false;
    }
    m_connectionFlags = 0;
    m_transferType = FTP_TRANSFER_TYPE_BINARY;
    SetFTPDirectory(QStringLiteral("/"));
    return true;
}

bool CFtp::SimpleFTPPutFile(const QString& sLocal, const QString& sRemote)
{
    const auto type = FtpSession::TransferType(m_transferType);
    return call(QStringLiteral("SimpleFtpPutFile"), [&](FtpSession& s) { return s.putFile(sLocal, sRemote, type); });
}

bool CFtp::RenameFTPFile(const QString& sExisting, const QString& sNewName)
{
    return call(QStringLiteral("RenameFTPFile"), [&](FtpSession& s) { return s.renameFile(sExisting, sNewName); });
}

bool CFtp::CreateFTPDirectory(const QString& sDirectory)
{
    return call(QStringLiteral("CreateFTPDirectory"), [&](FtpSession& s) { return s.createDirectory(sDirectory); });
}

bool CFtp::RemoveFTPDirectory(const QString& sDirectory)
{
    return call(QStringLiteral("RemoveFTPDirectory"), [&](FtpSession& s) { return s.removeDirectory(sDirectory); });
}

bool CFtp::DeleteFTPFile(const QString& sRemote)
{
    return call(QStringLiteral("DeleteFTPFile"), [&](FtpSession& s) { return s.deleteFile(sRemote); });
}

bool CFtp::FTPUploadFile(const QString& sLocal, const QString& sRemote)
{
    const QString local = sLocal.trimmed();
    const QString remote = sRemote.trimmed();
    if (local.isEmpty() || remote.isEmpty())
        return false;
    // The local file is opened first, so that a missing one leaves no
    // empty file behind on the server.
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        SetLastErrorMessage(QStringLiteral("FtpOpenFile:PutFile"), localOpenError(file));
        return false;
    }
    const auto type = FtpSession::TransferType(m_transferType);
    if (!call(QStringLiteral("FtpOpenFile:PutFile"),
              [&](FtpSession& s) { return s.openFile(remote, FtpSession::WriteAccess, type); }))
        return false;
    FtpSession& session = *m_session;
    const qint64 total = file.size();
    qint64 current = 0;
    char chunk[chunkSize];
    for (qint64 i = 0; i < total / chunkSize; ++i) {
        if (file.read(chunk, chunkSize) != chunkSize)
            return failTransfer(QStringLiteral("InternetWriteFile"), FtpSession::ERROR_READ_FAULT);
        if (!session.writeFile(chunk, chunkSize))
            return failTransfer(QStringLiteral("InternetWriteFile"), session.lastError());
        current += chunkSize;
        if (!progressed(current, total))
            return false;
    }
    const qint64 rest = total % chunkSize;
    if (rest != 0) {
        if (file.read(chunk, rest) != rest)
            return failTransfer(QStringLiteral("InternetWriteFile2"), FtpSession::ERROR_READ_FAULT);
        if (!session.writeFile(chunk, rest))
            return failTransfer(QStringLiteral("InternetWriteFile2"), session.lastError());
    }
    current = total;
    file.close();
    QPointer<CFtp> self(this);
    emit FileTransferProgress(qint32(current), qint32(total));
    if (!self)
        return false;
    // The server confirms the file only once the data connection is closed;
    // a refusal or a silence then is a failed upload.
    if (!session.closeFile()) {
        SetLastErrorMessage(rest != 0 ? QStringLiteral("InternetWriteFile2") : QStringLiteral("InternetWriteFile"),
                            session.lastError());
        return false;
    }
    return true;
}

bool CFtp::FTPDownloadFile(const QString& sLocal, const QString& sRemote)
{
    const QString local = sLocal.trimmed();
    const QString remote = sRemote.trimmed();
    if (local.isEmpty() || remote.isEmpty())
        return false;
    const qint32 size = GetFTPFileSize(remote);
    if (size <= 0)
        return false;
    const auto type = FtpSession::TransferType(m_transferType);
    if (!call(QStringLiteral("FtpOpenFile:GetFile"),
              [&](FtpSession& s) { return s.openFile(remote, FtpSession::ReadAccess, type); }))
        return false;
    FtpSession& session = *m_session;
    QFile file(local);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failTransfer(QStringLiteral("FtpOpenFile:GetFile"), localOpenError(file));
    qint64 current = 0;
    bool ended = false;   // the server's data ran out before the listed size
    char chunk[chunkSize];
    const auto readChunk = [&](qint64 wanted, const QString& operation) {
        qint64 got = 0;
        if (!session.readFile(chunk, wanted, got))
            return failTransfer(operation, session.lastError());
        if (file.write(chunk, got) != got)
            return failTransfer(operation, FtpSession::ERROR_WRITE_FAULT);
        ended = got < wanted;
        return true;
    };
    for (qint64 i = 0; i < size / chunkSize && !ended; ++i) {
        if (!readChunk(chunkSize, QStringLiteral("InternetReadFile")))
            return false;
        current += chunkSize;
        if (!progressed(current, size))
            return false;
    }
    const qint64 rest = size % chunkSize;
    if (rest != 0 && !ended && !readChunk(rest, QStringLiteral("InternetReadFile2")))
        return false;
    // In ASCII the server turns line ends into CR LF, so its data can run
    // on past the size it listed; the rest belongs to the file too.
    while (type == FtpSession::TransferAscii && !ended) {
        if (!readChunk(chunkSize, QStringLiteral("InternetReadFile2")))
            return false;
    }
    file.close();
    current = size;
    QPointer<CFtp> self(this);
    emit FileTransferProgress(qint32(current), qint32(size));
    if (!self)
        return false;
    if (!session.closeFile()) {
        SetLastErrorMessage(QStringLiteral("InternetReadFile"), session.lastError());
        return false;
    }
    return true;
}

bool CFtp::SimpleFTPGetFile(const QString& sLocal, const QString& sRemote)
{
    const auto type = FtpSession::TransferType(m_transferType);
    return call(QStringLiteral("SimpleFtpGetFile"), [&](FtpSession& s) { return s.getFile(sRemote, sLocal, type); });
}

QString CFtp::GetFTPDirectory()
{
    QString directory;
    if (!call(QStringLiteral("FtpGetCurrentDirectory"), [&](FtpSession& s) { return s.currentDirectory(directory); }))
        return QString();
    directory.truncate(directoryLength);
    const qsizetype nul = directory.indexOf(QChar(0));
    return nul < 0 ? directory : directory.left(nul);
}

QVariant CFtp::SetFTPDirectory(const QString& sDir)
{
    return QVariant(
        call(QStringLiteral("FtpSetCurrentDirectory"), [&](FtpSession& s) { return s.setCurrentDirectory(sDir); }));
}

qint32 CFtp::GetFTPFileSize(const QString& sFile)
{
    // Blanks become one-character wildcards of the search. Only the name
    // is searched that way; the folder part is listed as it is written.
    const qsizetype slash = sFile.lastIndexOf(QLatin1Char('/'));
    QString name = sFile.mid(slash + 1);
    name.replace(QLatin1Char(' '), QLatin1Char('?'));
    const QString pattern = sFile.left(slash + 1) + name;
    FtpSession::FindData found;
    if (m_session && m_session->findFirstFile(pattern, found))
        return qint32(quint32(quint64(found.size) & 0xFFFFFFFFu));
    const quint32 code = m_session ? m_session->lastError() : quint32(FtpSession::ERROR_INVALID_HANDLE);
    if (code == FtpSession::ERROR_NO_MORE_FILES)
        return -1;
    SetLastErrorMessage(QStringLiteral("FtpFindFirstFile"), code);
    return -2;
}

void CFtp::SetTransferASCII()
{
    m_transferType = FTP_TRANSFER_TYPE_ASCII;
}

void CFtp::SetTransferBinary()
{
    m_transferType = FTP_TRANSFER_TYPE_BINARY;
}

void CFtp::SetModeActive()
{
    m_connectionFlags = 0;
}

void CFtp::SetModePassive()
{
    m_connectionFlags = INTERNET_FLAG_PASSIVE;
}

void CFtp::CloseConnection()
{
    if (m_session)
        m_session->closeConnection();
    m_session.reset();
}

// "Operation error code: n Message: text"; a request the server refused
// is told in the server's own words instead.
void CFtp::SetLastErrorMessage(const QString& operation, quint32 code)
{
    if (code == FtpSession::ERROR_INTERNET_EXTENDED_ERROR && m_session) {
        m_lastErrorMessage = SecretRegistry::Mask(m_session->lastResponseInfo().left(responseInfoLength));
        return;
    }
    m_lastErrorMessage = operation + QStringLiteral(" error code: ") + QString::number(code)
                         + QStringLiteral(" Message: ") + FtpSession::errorText(code).left(systemMessageLength);
}

bool CFtp::call(const QString& operation, const std::function<bool(FtpSession&)>& action)
{
    if (m_session && action(*m_session))
        return true;
    SetLastErrorMessage(operation, m_session ? m_session->lastError() : quint32(FtpSession::ERROR_INVALID_HANDLE));
    return false;
}

// A chunked transfer that fails part-way closes the remote file, so the
// connection is ready for the next request.
bool CFtp::failTransfer(const QString& operation, quint32 code)
{
    SetLastErrorMessage(operation, code);
    m_session->abandonFile();
    return false;
}

// The pass of the event loop after each chunk, then the progress event.
// False when a window or a handler of the event destroyed this object
// meanwhile: the caller must then leave without touching it.
bool CFtp::progressed(qint64 current, qint64 total)
{
    QPointer<CFtp> self(this);
    // The window keeps painting between chunks; turning the event loop a few
    // hundred times a second is enough for that, and a pass per 255-byte
    // chunk would cost more than the transfer.
    if (!m_eventsClock.isValid() || m_eventsClock.elapsed() >= eventsIntervalMs) {
        QCoreApplication::processEvents();
        if (!self)
            return false;
        m_eventsClock.restart();
    }
    emit FileTransferProgress(qint32(current), qint32(total));
    return !self.isNull();
}
