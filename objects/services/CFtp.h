#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class FtpSession;

// The object library's FTP client: one connection at a time, whole-file
// and chunked transfers, renames, deletes, folders and file sizes. No
// member raises an error: each gives True or False (or a size, or a text)
// and keeps the text of its last failure for GetLastErrorMessage. Every
// wait for the server runs the program's event loop, so its windows keep
// painting (and may call back into the program) while a file is on its way.
class CFtp : public QObject
{
    Q_OBJECT

public:
    explicit CFtp(QObject* parent = nullptr);
    ~CFtp() override;

    QString GetLastErrorMessage() const;
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword);
    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);
    bool FTPUploadFile(const QString& sLocal, const QString& sRemote);
    bool FTPDownloadFile(const QString& sLocal, const QString& sRemote);
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    QString GetFTPDirectory();
    QVariant SetFTPDirectory(const QString& sDir);
    qint32 GetFTPFileSize(const QString& sFile);
    void SetTransferASCII();
    void SetTransferBinary();
    void SetModeActive();
    void SetModePassive();

    // How long any wait for the server may last without a sign of it, in
    // milliseconds.
    qint32 TimeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(qint32 ms);

signals:
    void FileTransferProgress(qint32 lCurrentBytes, qint32 lTotalBytes);

private:
    enum : quint32 {
        FTP_TRANSFER_TYPE_ASCII = 1,
        FTP_TRANSFER_TYPE_BINARY = 2,
        INTERNET_FLAG_PASSIVE = 0x08000000,
    };
    static constexpr qint64 chunkSize = 255;
    static constexpr qint64 eventsIntervalMs = 5;

    void CloseConnection();
    void SetLastErrorMessage(const QString& operation, quint32 code);
    bool call(const QString& operation, const std::function<bool(FtpSession&)>& action);
    bool failTransfer(const QString& operation, quint32 code);
    bool progressed(qint64 current, qint64 total);

    std::unique_ptr<FtpSession> m_session;   // the internet session; null when none
    quint32 m_transferType = FTP_TRANSFER_TYPE_ASCII;
    quint32 m_connectionFlags = 0;
    qint32 m_timeoutMs;
    QString m_lastErrorMessage;
    QElapsedTimer m_eventsClock;  // since the event loop last turned during a transfer
};
