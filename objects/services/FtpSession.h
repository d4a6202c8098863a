#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QEventLoop;
class QIODevice;
class QSslSocket;
class QTcpServer;

// One FTP connection over TCP: what CFtp expects of the platform's internet
// session functions. Every call waits for the server on the caller's thread
// in a local event loop, so the program's windows keep painting, and gives up
// after the time-out. A failing call returns false and leaves an error code
// (numbered as the internet functions number theirs) and, for a refused
// command, the server's reply text.
//
// Where the server answers AUTH TLS with 234 the control connection, and
// with PROT P the data connections, run under TLS before the password is
// sent; otherwise the session speaks plain FTP. The server's certificate is
// checked against the system's certificate store and the host name.
class FtpSession
{
public:
    enum Error : quint32 {
        ERROR_SUCCESS = 0,
        ERROR_FILE_NOT_FOUND = 2,
        ERROR_PATH_NOT_FOUND = 3,
        ERROR_ACCESS_DENIED = 5,
        ERROR_INVALID_HANDLE = 6,
        ERROR_NO_MORE_FILES = 18,
        ERROR_WRITE_FAULT = 29,
        ERROR_READ_FAULT = 30,
        ERROR_INVALID_NAME = 123,
        ERROR_INTERNET_TIMEOUT = 12002,
        ERROR_INTERNET_EXTENDED_ERROR = 12003,
        ERROR_INTERNET_NAME_NOT_RESOLVED = 12007,
        ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019,
        ERROR_INTERNET_CANNOT_CONNECT = 12029,
        ERROR_INTERNET_CONNECTION_ABORTED = 12030,
        ERROR_INTERNET_CONNECTION_RESET = 12031,
        ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037,
        ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038,
        ERROR_INTERNET_INVALID_CA = 12045,
        ERROR_FTP_TRANSFER_IN_PROGRESS = 12110,
        ERROR_FTP_DROPPED = 12111,
        ERROR_INTERNET_INVALID_SERVER_RESPONSE = 12152,
        ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157,
    };

    enum TransferType : quint32 { TransferAscii = 1, TransferBinary = 2 };
    enum FileAccess { ReadAccess, WriteAccess };

    struct FindData
    {
        QString name;
        qint64 size = 0;
        bool directory = false;
    };

    static constexpr int defaultTimeoutMs = 30000;
    static constexpr quint16 defaultPort = 21;

    explicit FtpSession(const QString& agent);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    QString agent() const { return m_agent; }
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms > 0 ? ms : defaultTimeoutMs; }

    // sServer is a host name or address, optionally followed by ":" and a
    // port ("[...]:port" for an IPv6 address); without one the port is 21.
    bool connectToServer(const QString& server, const QString& user, const QString& password, bool passive);
    void closeConnection();
    bool isConnected() const;
    bool isControlEncrypted() const;

    bool putFile(const QString& local, const QString& remote, TransferType type);
    bool getFile(const QString& remote, const QString& local, TransferType type);
    bool renameFile(const QString& existing, const QString& newName);
    bool createDirectory(const QString& directory);
    bool removeDirectory(const QString& directory);
    bool deleteFile(const QString& remote);
    bool currentDirectory(QString& directory);
    bool setCurrentDirectory(const QString& directory);
    // The first entry whose name matches the pattern's last component, in
    // which "?" stands for any one character and "*" for any run of them.
    // None found: false with ERROR_NO_MORE_FILES.
    bool findFirstFile(const QString& pattern, FindData& found);

    // A remote file open for a transfer in pieces; no other command runs
    // while it is open. A read that returns fewer bytes than wanted has
    // reached the end of the file.
    bool openFile(const QString& remote, FileAccess access, TransferType type);
    bool writeFile(const char* data, qint64 length);
    bool readFile(char* buffer, qint64 wanted, qint64& read);
    bool closeFile();
    // Ends a transfer that failed part-way and keeps the error that made it
    // fail. After a silence of the server the whole connection is given up,
    // since its state is unknown; otherwise it stays usable.
    void abandonFile();
    bool hasOpenFile() const { return m_fileOpen; }
    // A call of this session is waiting for the server.
    bool isBusy() const { return m_busy; }

    quint32 lastError() const { return m_lastError; }
    // The server's last reply, every line of it.
    QString lastResponseInfo() const { return m_lastResponse; }
    static QString errorText(quint32 code);

private:
    struct Reply
    {
        int code = 0;
        QString text;
        int kind() const { return code / 100; }
    };
    enum class Step { Pending, Progress, Done, Failed };
    class BusyScope;

    bool fail(quint32 code);
    bool failWithReply(const Reply& reply);
    bool waitFor(const std::function<Step()>& step);
    void wake();
    bool begin(const BusyScope& busy);

    std::unique_ptr<QSslSocket> newSocket();
    void watch(QSslSocket* socket);
    bool connectControl(const QString& host, quint16 port);
    bool readGreeting();
    bool startControlTls();
    bool logIn(const QString& user, const QString& password);
    void protectDataChannels();
    void takeControlInput();
    void takeReplyLine(const QByteArray& line);
    void dropControl();

    bool sendCommand(const QString& command);
    bool readReply(Reply& reply);
    bool command(const QString& command, Reply& reply);
    bool commandExpecting(const QString& command, int kind);
    bool setType(TransferType type);

    bool prepareDataChannel();
    bool preparePassive();
    bool prepareActive();
    bool startTransfer(const QString& command);
    bool takeActiveConnection();
    bool protectDataSocket();
    void limitReadAhead();
    void discardData();
    qint64 dataWaitingToBeSent() const;
    bool pushOutgoing();
    bool flushData();
    bool dataEndsHere();

    bool doOpenFile(const QString& remote, FileAccess access, TransferType type);
    bool doWriteFile(const char* data, qint64 length);
    bool doReadFile(char* buffer, qint64 wanted, qint64& read);
    bool doCloseFile();
    void doAbandonFile();
    bool listDirectory(const QString& directory, bool machine, QByteArray& listing, bool& unknownCommand);

    quint32 socketErrorCode(const QSslSocket& socket) const;

    QString m_agent;
    int m_timeoutMs = defaultTimeoutMs;
    std::unique_ptr<QSslSocket> m_control;
    std::unique_ptr<QSslSocket> m_data;
    std::unique_ptr<QTcpServer> m_listener;
    QByteArray m_outgoing;   // upload data not yet handed to the socket
    QString m_host;
    QByteArray m_controlInput;
    QList<Reply> m_replies;
    int m_openReplyCode = 0;
    QStringList m_openReplyLines;
    bool m_connected = false;
    bool m_passive = false;
    bool m_protectData = false;
    bool m_machineListRefused = false;
    quint32 m_serverType = 0;
    bool m_fileOpen = false;
    FileAccess m_fileAccess = ReadAccess;
    bool m_finalReplyPending = false;
    bool m_busy = false;
    bool m_controlGarbled = false;
    QString m_secret;
    quint32 m_sslErrorCode = 0;
    QEventLoop* m_loop = nullptr;
    quint32 m_lastError = ERROR_SUCCESS;
    QString m_lastResponse;
};
