#include "FtpSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <cctype>

namespace {

// The data socket reads at most this far ahead of the caller, so a fast
// server cannot fill the memory while the caller writes slowly to disk.
constexpr qint64 dataReadBufferSize = 1 << 20;
// A write returns at once until this much waits to be sent, then waits
// until the socket has drained to the low mark.
constexpr qint64 writeHighWater = 256 * 1024;
constexpr qint64 writeLowWater = 64 * 1024;
constexpr qint64 writeBatch = 64 * 1024;
constexpr qint64 wholeFileBlock = 64 * 1024;
// A control line longer than this is no FTP reply.
constexpr qsizetype maxReplyLine = 64 * 1024;

// Accepts the server's data connection in active mode as a socket that can
// still start TLS, which a plain QTcpServer socket cannot.
class DataListener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

bool splitServer(const QString& server, QString& host, quint16& port)
{
    const QString text = server.trimmed();
    QString portText;
    port = FtpSession::defaultPort;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            portText = rest.mid(1);
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        host = text.section(QLatin1Char(':'), 0, 0);
        portText = text.section(QLatin1Char(':'), 1);
    } else {
        host = text;
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint value = portText.toUInt(&ok);
        if (!ok || value == 0 || value > 65535)
            return false;
        port = quint16(value);
    }
    return !host.isEmpty();
}

// "?" is any one character, "*" any run of characters; everything else
// matches itself, as the server's own names are compared.
bool wildcardMatch(QStringView pattern, QStringView name)
{
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// One line of MLSD: "fact=value;fact=value; name".
bool parseMachineEntry(const QString& line, FtpSession::FindData& entry)
{
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    if (space < 0)
        return false;
    entry = {};
    entry.name = line.mid(space + 1);
    QString type;
    for (const QString& fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = fact.section(QLatin1Char('='), 0, 0).toLower();
        const QString value = fact.section(QLatin1Char('='), 1);
        if (key == QLatin1String("type"))
            type = value.toLower();
        else if (key == QLatin1String("size") || key == QLatin1String("sizd"))
            entry.size = value.toLongLong();
    }
    if (type == QLatin1String("cdir") || type == QLatin1String("pdir"))
        return false;
    entry.directory = type == QLatin1String("dir");
    return !entry.name.isEmpty();
}

// One line of LIST in the Unix form ("-rw-r--r-- 1 owner group 42 Jan  1
// 12:00 name") or the DOS form ("01-01-24  12:00PM  42 name").
bool parseListEntry(const QString& line, FtpSession::FindData& entry)
{
    static const QRegularExpression unixForm(QStringLiteral(
        R"(^([-dlbcps])\S*\s+.*?\s(\d+)\s+[A-Za-z]{3}\s+\d{1,2}\s+(?:\d{1,2}:\d{2}|\d{4})\s(.*)$)"));
    static const QRegularExpression dosForm(QStringLiteral(
        R"(^\d{2}-\d{2}-\d{2,4}\s+\d{1,2}:\d{2}(?:[AaPp][Mm])?\s+(<DIR>|\d+)\s+(.*)$)"));
    entry = {};
    if (const auto m = unixForm.match(line); m.hasMatch()) {
        entry.directory = m.captured(1) == QLatin1String("d");
        entry.size = m.captured(2).toLongLong();
        entry.name = m.captured(3);
        if (m.captured(1) == QLatin1String("l"))
            entry.name = entry.name.section(QLatin1String(" -> "), 0, 0);
    } else if (const auto d = dosForm.match(line); d.hasMatch()) {
        entry.directory = d.captured(1) == QLatin1String("<DIR>");
        entry.size = entry.directory ? 0 : d.captured(1).toLongLong();
        entry.name = d.captured(2);
    } else {
        return false;
    }
    return !entry.name.isEmpty() && entry.name != QLatin1String(".") && entry.name != QLatin1String("..");
}

// The directory of "257 "/a ""quoted"" dir" is current": the text between
// the first quote and the closing one, doubled quotes read as one.
QString quotedDirectory(const QString& reply)
{
    const qsizetype open = reply.indexOf(QLatin1Char('"'));
    if (open < 0)
        return reply.mid(4).trimmed();
    QString directory;
    for (qsizetype i = open + 1; i < reply.size(); ++i) {
        if (reply[i] == QLatin1Char('"')) {
            if (i + 1 < reply.size() && reply[i + 1] == QLatin1Char('"')) {
                directory += QLatin1Char('"');
                ++i;
                continue;
            }
            break;
        }
        directory += reply[i];
    }
    return directory;
}

quint32 certificateErrorCode(const QList<QSslError>& errors)
{
    for (const QSslError& e : errors) {
        switch (e.error()) {
        case QSslError::CertificateExpired:
        case QSslError::CertificateNotYetValid:
            return FtpSession::ERROR_INTERNET_SEC_CERT_DATE_INVALID;
        case QSslError::HostNameMismatch:
            return FtpSession::ERROR_INTERNET_SEC_CERT_CN_INVALID;
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            return FtpSession::ERROR_INTERNET_INVALID_CA;
        default:
            break;
        }
    }
    return FtpSession::ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
}

QString scrubbed(QString text, const QString& secret)
{
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("********"));
    return text;
}

} // namespace

// Marks the session busy for one call, so that a call made from the
// program's windows while this one waits is refused instead of mixing its
// commands into the conversation.
class FtpSession::BusyScope
{
public:
    explicit BusyScope(FtpSession& session) : m_session(session), m_entered(!session.m_busy)
    {
        if (m_entered)
            m_session.m_busy = true;
    }
    ~BusyScope()
    {
        if (m_entered)
            m_session.m_busy = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    bool entered() const { return m_entered; }

private:
    FtpSession& m_session;
    bool m_entered;
};

FtpSession::FtpSession(const QString& agent) : m_agent(agent) {}

FtpSession::~FtpSession()
{
    closeConnection();
}

QString FtpSession::errorText(quint32 code)
{
    switch (code) {
    case ERROR_SUCCESS: return QStringLiteral("The operation completed.");
    case ERROR_FILE_NOT_FOUND: return QStringLiteral("The local file was not found.");
    case ERROR_PATH_NOT_FOUND: return QStringLiteral("The local folder was not found.");
    case ERROR_ACCESS_DENIED: return QStringLiteral("Access to the local file was denied.");
    case ERROR_INVALID_HANDLE: return QStringLiteral("There is no connection to an FTP server.");
    case ERROR_NO_MORE_FILES: return QStringLiteral("No remote file matches the name.");
    case ERROR_WRITE_FAULT: return QStringLiteral("The local file could not be written.");
    case ERROR_READ_FAULT: return QStringLiteral("The local file could not be read.");
    case ERROR_INVALID_NAME: return QStringLiteral("The name holds a line break.");
    case ERROR_INTERNET_TIMEOUT: return QStringLiteral("The server did not answer in time.");
    case ERROR_INTERNET_EXTENDED_ERROR: return QStringLiteral("The server refused the request.");
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return QStringLiteral("The server name could not be resolved.");
    case ERROR_INTERNET_INCORRECT_HANDLE_STATE:
        return QStringLiteral("The request does not fit the state of the transfer.");
    case ERROR_INTERNET_CANNOT_CONNECT: return QStringLiteral("A connection with the server could not be established.");
    case ERROR_INTERNET_CONNECTION_ABORTED: return QStringLiteral("The connection with the server was closed.");
    case ERROR_INTERNET_CONNECTION_RESET: return QStringLiteral("The connection with the server was reset.");
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
        return QStringLiteral("The server's certificate has expired or is not valid yet.");
    case ERROR_INTERNET_SEC_CERT_CN_INVALID: return QStringLiteral("The server's certificate is made out to another host.");
    case ERROR_INTERNET_INVALID_CA: return QStringLiteral("The server's certificate is not signed by a trusted authority.");
    case ERROR_FTP_TRANSFER_IN_PROGRESS: return QStringLiteral("Another request on this connection is in progress.");
    case ERROR_FTP_DROPPED: return QStringLiteral("The data connection was dropped.");
    case ERROR_INTERNET_INVALID_SERVER_RESPONSE: return QStringLiteral("The server's reply could not be understood.");
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
        return QStringLiteral("The secure channel with the server could not be established.");
    default: return QStringLiteral("Unknown error.");
    }
}

bool FtpSession::fail(quint32 code)
{
    m_lastError = code;
    return false;
}

bool FtpSession::failWithReply(const Reply& reply)
{
    m_lastResponse = reply.text;
    return fail(ERROR_INTERNET_EXTENDED_ERROR);
}

// Runs a local event loop until the step is done or fails, re-checking it
// whenever one of the session's sockets reports something. The deadline
// starts again whenever the step reports progress, so a long transfer is
// bounded by its silences, not by its length.
bool FtpSession::waitFor(const std::function<Step()>& step)
{
    QDeadlineTimer deadline(m_timeoutMs);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QEventLoop* const outer = m_loop;
    m_loop = &loop;
    const auto restore = qScopeGuard([&] { m_loop = outer; });
    for (;;) {
        switch (step()) {
        case Step::Done:
            return true;
        case Step::Failed:
            return false;
        case Step::Progress:
            deadline.setRemainingTime(m_timeoutMs);
            break;
        case Step::Pending:
            break;
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return fail(ERROR_INTERNET_TIMEOUT);
        timer.start(int(left));
        loop.exec();
    }
}

void FtpSession::wake()
{
    if (m_loop)
        m_loop->quit();
}

std::unique_ptr<QSslSocket> FtpSession::newSocket()
{
    auto socket = std::make_unique<QSslSocket>();
    socket->setProxy(QNetworkProxy::NoProxy);
    watch(socket.get());
    return socket;
}

void FtpSession::watch(QSslSocket* socket)
{
    const auto wakeUp = [this] { wake(); };
    QObject::connect(socket, &QAbstractSocket::connected, socket, wakeUp);
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, wakeUp);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, wakeUp);
    QObject::connect(socket, &QIODevice::readyRead, socket, wakeUp);
    QObject::connect(socket, &QIODevice::bytesWritten, socket, wakeUp);
    QObject::connect(socket, &QSslSocket::encrypted, socket, wakeUp);
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, wakeUp);
    QObject::connect(socket, &QSslSocket::sslErrors, socket, [this](const QList<QSslError>& errors) {
        m_sslErrorCode = certificateErrorCode(errors);
        wake();
    });
}

quint32 FtpSession::socketErrorCode(const QSslSocket& socket) const
{
    switch (socket.error()) {
    case QAbstractSocket::HostNotFoundError:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case QAbstractSocket::ConnectionRefusedError:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case QAbstractSocket::SocketTimeoutError:
        return ERROR_INTERNET_TIMEOUT;
    case QAbstractSocket::NetworkError:
        return ERROR_INTERNET_CONNECTION_RESET;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return m_sslErrorCode ? m_sslErrorCode : quint32(ERROR_INTERNET_SECURITY_CHANNEL_ERROR);
    default:
        return ERROR_INTERNET_CONNECTION_ABORTED;
    }
}

// --- control connection ------------------------------------------------

bool FtpSession::connectToServer(const QString& server, const QString& user, const QString& password,
                                 bool passive)
{
    BusyScope busy(*this);
    if (!busy.entered())
        return fail(ERROR_FTP_TRANSFER_IN_PROGRESS);
    closeConnection();
    QString host;
    quint16 port = defaultPort;
    if (!splitServer(server, host, port))
        return fail(ERROR_INTERNET_NAME_NOT_RESOLVED);
    m_host = host;
    m_passive = passive;
    m_lastResponse.clear();
    const bool ok = connectControl(host, port) && readGreeting() && startControlTls() && logIn(user, password);
    if (!ok) {
        dropControl();
        return false;
    }
    protectDataChannels();
    m_connected = true;
    return true;
}

bool FtpSession::connectControl(const QString& host, quint16 port)
{
    m_control = newSocket();
    QObject::connect(m_control.get(), &QIODevice::readyRead, m_control.get(), [this] { takeControlInput(); });
    m_control->connectToHost(host, port);
    return waitFor([this] {
        switch (m_control->state()) {
        case QAbstractSocket::ConnectedState:
            return Step::Done;
        case QAbstractSocket::UnconnectedState: {
            const quint32 code = socketErrorCode(*m_control);
            fail(code == ERROR_INTERNET_CONNECTION_ABORTED ? quint32(ERROR_INTERNET_CANNOT_CONNECT) : code);
            return Step::Failed;
        }
        default:
            return Step::Pending;
        }
    });
}

bool FtpSession::readGreeting()
{
    Reply reply;
    do {
        if (!readReply(reply))
            return false;
    } while (reply.kind() == 1);   // 120: ready in a few minutes, 220 follows
    return reply.kind() == 2 || failWithReply(reply);
}

// The password goes under TLS whenever the server offers it; a server
// that does not know AUTH TLS is spoken to in plain FTP.
bool FtpSession::startControlTls()
{
    if (!QSslSocket::supportsSsl())
        return true;
    Reply reply;
    if (!command(QStringLiteral("AUTH TLS"), reply))
        return false;
    if (reply.code != 234)
        return true;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Keep the session so data connections can resume it: some servers
    // accept a protected data connection only from the control's session.
    configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    m_control->setSslConfiguration(configuration);
    m_sslErrorCode = 0;
    m_control->startClientEncryption();
    return waitFor([this] {
        if (m_control->isEncrypted())
            return Step::Done;
        if (m_control->state() == QAbstractSocket::UnconnectedState
            || m_control->error() == QAbstractSocket::SslHandshakeFailedError) {
            fail(socketErrorCode(*m_control));
            return Step::Failed;
        }
        return Step::Pending;
    });
}

bool FtpSession::logIn(const QString& user, const QString& password)
{
    const bool anonymous = user.isEmpty();
    const QString account = anonymous ? QStringLiteral("anonymous") : user;
    const QString secret = anonymous && password.isEmpty() ? QStringLiteral("guest@") : password;
    // Replies during the sign-in may echo what was sent; none of them keeps
    // the password.
    m_secret = secret;
    const auto forget = qScopeGuard([this] { m_secret.clear(); });
    Reply reply;
    if (!command(QStringLiteral("USER ") + account, reply))
        return false;
    if (reply.kind() == 2)
        return true;
    if (reply.code != 331)
        return failWithReply(reply);
    if (!command(QStringLiteral("PASS ") + secret, reply))
        return false;
    return reply.kind() == 2 || failWithReply(reply);
}

void FtpSession::protectDataChannels()
{
    m_protectData = false;
    if (!isControlEncrypted())
        return;
    Reply reply;
    if (command(QStringLiteral("PBSZ 0"), reply) && reply.kind() == 2 && command(QStringLiteral("PROT P"), reply))
        m_protectData = reply.kind() == 2;
}

void FtpSession::takeControlInput()
{
    if (!m_control)
        return;
    m_controlInput += m_control->readAll();
    qsizetype newline;
    while ((newline = m_controlInput.indexOf('\n')) >= 0) {
        QByteArray line = m_controlInput.left(newline);
        m_controlInput.remove(0, newline + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        takeReplyLine(line);
    }
    if (m_controlInput.size() > maxReplyLine) {
        m_controlGarbled = true;
        m_controlInput.clear();
    }
    wake();
}

// A reply is "ddd text", or "ddd-text" followed by any lines up to one
// that starts with the same "ddd ".
void FtpSession::takeReplyLine(const QByteArray& line)
{
    const bool numbered = line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
                          && std::isdigit(uchar(line[2]));
    const QString text = scrubbed(QString::fromUtf8(line), m_secret);
    if (m_openReplyCode == 0) {
        if (!numbered)
            return;   // nothing a reply can start with
        const int code = line.left(3).toInt();
        if (line.size() > 3 && line[3] == '-') {
            m_openReplyCode = code;
            m_openReplyLines = QStringList{text};
            return;
        }
        m_replies.append({code, text});
        return;
    }
    m_openReplyLines.append(text);
    if (numbered && line.left(3).toInt() == m_openReplyCode && (line.size() == 3 || line[3] == ' ')) {
        m_replies.append({m_openReplyCode, m_openReplyLines.join(QStringLiteral("\r\n"))});
        m_openReplyCode = 0;
        m_openReplyLines.clear();
    }
}

// After a silence or a broken reply the conversation cannot be trusted to
// be in step any more: the connection is given up, and later calls say so.
void FtpSession::dropControl()
{
    discardData();
    if (m_control)
        m_control->abort();
    m_finalReplyPending = false;
}

void FtpSession::closeConnection()
{
    discardData();
    if (m_control && m_control->state() == QAbstractSocket::ConnectedState) {
        m_control->write("QUIT\r\n");
        m_control->flush();
        m_control->disconnectFromHost();
    }
    m_control.reset();
    m_connected = false;
    m_fileOpen = false;
    m_finalReplyPending = false;
    m_protectData = false;
    m_controlGarbled = false;
    m_serverType = 0;
    m_replies.clear();
    m_controlInput.clear();
    m_openReplyCode = 0;
    m_openReplyLines.clear();
}

bool FtpSession::isConnected() const
{
    return m_connected;
}

bool FtpSession::isControlEncrypted() const
{
    return m_control && m_control->isEncrypted();
}

bool FtpSession::sendCommand(const QString& command)
{
    if (command.contains(QLatin1Char('\r')) || command.contains(QLatin1Char('\n')) || command.contains(QChar(0)))
        return fail(ERROR_INVALID_NAME);
    if (!m_control || m_control->state() != QAbstractSocket::ConnectedState)
        return fail(ERROR_INTERNET_CONNECTION_ABORTED);
    m_control->write(command.toUtf8() + "\r\n");
    return true;
}

bool FtpSession::readReply(Reply& reply)
{
    const bool ok = waitFor([this] {
        if (m_control && m_control->bytesAvailable() > 0)
            takeControlInput();
        if (!m_replies.isEmpty())
            return Step::Done;
        if (m_controlGarbled) {
            fail(ERROR_INTERNET_INVALID_SERVER_RESPONSE);
            return Step::Failed;
        }
        if (!m_control || m_control->state() != QAbstractSocket::ConnectedState) {
            fail(ERROR_INTERNET_CONNECTION_ABORTED);
            return Step::Failed;
        }
        return Step::Pending;
    });
    if (!ok) {
        dropControl();
        return false;
    }
    reply = m_replies.takeFirst();
    m_lastResponse = reply.text;
    return true;
}

// A command with its final reply; a preliminary reply on the way is read
// past.
bool FtpSession::command(const QString& text, Reply& reply)
{
    if (!sendCommand(text))
        return false;
    do {
        if (!readReply(reply))
            return false;
    } while (reply.kind() == 1);
    return true;
}

bool FtpSession::commandExpecting(const QString& text, int kind)
{
    Reply reply;
    if (!command(text, reply))
        return false;
    return reply.kind() == kind || failWithReply(reply);
}

// Whether a new command may go out now: connected, no file open, and the
// final reply of an earlier transfer read.
bool FtpSession::begin(const BusyScope& busy)
{
    if (!busy.entered())
        return fail(ERROR_FTP_TRANSFER_IN_PROGRESS);
    if (!m_connected)
        return fail(ERROR_INVALID_HANDLE);
    if (m_fileOpen)
        return fail(ERROR_FTP_TRANSFER_IN_PROGRESS);
    if (!m_control || m_control->state() != QAbstractSocket::ConnectedState)
        return fail(ERROR_INTERNET_CONNECTION_ABORTED);
    if (m_finalReplyPending) {
        Reply reply;
        if (!readReply(reply))
            return false;
        m_finalReplyPending = false;
    }
    // What came unasked belongs to no command; a 421 is the server going
    // away (an idle time-out, a shutdown).
    while (!m_replies.isEmpty()) {
        const Reply unasked = m_replies.takeFirst();
        if (unasked.code == 421) {
            dropControl();
            return failWithReply(unasked);
        }
    }
    return true;
}

// --- simple commands ---------------------------------------------------

bool FtpSession::renameFile(const QString& existing, const QString& newName)
{
    BusyScope busy(*this);
    return begin(busy) && commandExpecting(QStringLiteral("RNFR ") + existing, 3)
           && commandExpecting(QStringLiteral("RNTO ") + newName, 2);
}

bool FtpSession::createDirectory(const QString& directory)
{
    BusyScope busy(*this);
    return begin(busy) && commandExpecting(QStringLiteral("MKD ") + directory, 2);
}

bool FtpSession::removeDirectory(const QString& directory)
{
    BusyScope busy(*this);
    return begin(busy) && commandExpecting(QStringLiteral("RMD ") + directory, 2);
}

bool FtpSession::deleteFile(const QString& remote)
{
    BusyScope busy(*this);
    return begin(busy) && commandExpecting(QStringLiteral("DELE ") + remote, 2);
}

bool FtpSession::setCurrentDirectory(const QString& directory)
{
    BusyScope busy(*this);
    return begin(busy) && commandExpecting(QStringLiteral("CWD ") + directory, 2);
}

bool FtpSession::currentDirectory(QString& directory)
{
    BusyScope busy(*this);
    Reply reply;
    if (!begin(busy) || !command(QStringLiteral("PWD"), reply))
        return false;
    if (reply.kind() != 2)
        return failWithReply(reply);
    directory = quotedDirectory(reply.text.section(QStringLiteral("\r\n"), 0, 0));
    return true;
}

bool FtpSession::setType(TransferType type)
{
    if (m_serverType == type)
        return true;
    if (!commandExpecting(type == TransferAscii ? QStringLiteral("TYPE A") : QStringLiteral("TYPE I"), 2))
        return false;
    m_serverType = type;
    return true;
}

// --- data connections --------------------------------------------------

bool FtpSession::prepareDataChannel()
{
    discardData();
    return m_passive ? preparePassive() : prepareActive();
}

// The address in the server's reply is not used: the data connection goes
// to the host of the control connection, which also works when the server
// sits behind address translation and cannot send the data elsewhere.
bool FtpSession::preparePassive()
{
    const QHostAddress peer = m_control->peerAddress();
    bool ipv4 = false;
    peer.toIPv4Address(&ipv4);
    Reply reply;
    quint16 port = 0;
    if (ipv4) {
        if (!command(QStringLiteral("PASV"), reply))
            return false;
        static const QRegularExpression address(QStringLiteral(R"((\d+),(\d+),(\d+),(\d+),(\d+),(\d+))"));
        const auto m = address.match(reply.text);
        if (reply.code != 227)
            return failWithReply(reply);
        if (!m.hasMatch())
            return fail(ERROR_INTERNET_INVALID_SERVER_RESPONSE);
        port = quint16(m.captured(5).toUInt() * 256 + m.captured(6).toUInt());
    } else {
        if (!command(QStringLiteral("EPSV"), reply))
            return false;
        static const QRegularExpression extended(QStringLiteral(R"(\|\|\|(\d+)\|)"));
        const auto m = extended.match(reply.text);
        if (reply.code != 229)
            return failWithReply(reply);
        if (!m.hasMatch())
            return fail(ERROR_INTERNET_INVALID_SERVER_RESPONSE);
        port = quint16(m.captured(1).toUInt());
    }
    m_data = newSocket();
    limitReadAhead();
    m_data->connectToHost(peer, port);
    return waitFor([this] {
        switch (m_data->state()) {
        case QAbstractSocket::ConnectedState:
            return Step::Done;
        case QAbstractSocket::UnconnectedState:
            fail(ERROR_INTERNET_CANNOT_CONNECT);
            return Step::Failed;
        default:
            return Step::Pending;
        }
    });
}

bool FtpSession::prepareActive()
{
    const QHostAddress local = m_control->localAddress();
    m_listener = std::make_unique<DataListener>();
    QObject::connect(m_listener.get(), &QTcpServer::newConnection, m_listener.get(), [this] { wake(); });
    if (!m_listener->listen(local, 0))
        return fail(ERROR_INTERNET_CANNOT_CONNECT);
    const quint16 port = m_listener->serverPort();
    bool ipv4 = false;
    const quint32 a = local.toIPv4Address(&ipv4);
    const QString text = ipv4 ? QStringLiteral("PORT %1,%2,%3,%4,%5,%6")
                                    .arg(a >> 24)
                                    .arg((a >> 16) & 0xFF)
                                    .arg((a >> 8) & 0xFF)
                                    .arg(a & 0xFF)
                                    .arg(port >> 8)
                                    .arg(port & 0xFF)
                              : QStringLiteral("EPRT |2|%1|%2|").arg(local.toString()).arg(port);
    return commandExpecting(text, 2);
}

// Sends the transfer command and, on its preliminary reply, takes the data
// connection (and its TLS) into use. The final reply is read when the
// transfer ends.
bool FtpSession::startTransfer(const QString& text)
{
    Reply reply;
    if (!sendCommand(text) || !readReply(reply)) {
        discardData();
        return false;
    }
    if (reply.kind() != 1) {
        discardData();
        return failWithReply(reply);
    }
    m_finalReplyPending = true;
    if ((!m_passive && !takeActiveConnection()) || (m_protectData && !protectDataSocket())) {
        discardData();
        return false;
    }
    return true;
}

bool FtpSession::takeActiveConnection()
{
    const bool arrived = waitFor([this] {
        // The server's reply may be read before the connection that came
        // ahead of it has been taken: look for one before judging.
        if (m_listener->hasPendingConnections() || m_listener->waitForNewConnection(0))
            return Step::Done;
        if (!m_replies.isEmpty() && m_replies.front().kind() >= 4) {   // the server could not connect
            failWithReply(m_replies.takeFirst());
            m_finalReplyPending = false;
            return Step::Failed;
        }
        return Step::Pending;
    });
    if (!arrived)
        return false;
    QTcpSocket* socket = m_listener->nextPendingConnection();
    socket->setParent(nullptr);
    m_data.reset(static_cast<QSslSocket*>(socket));
    m_listener.reset();
    m_data->setProxy(QNetworkProxy::NoProxy);
    limitReadAhead();
    watch(m_data.get());
    return true;
}

// The FTP client is the TLS client of every data connection, whichever
// side opened it.
bool FtpSession::protectDataSocket()
{
    m_data->setSslConfiguration(m_control->sslConfiguration());
    m_data->setPeerVerifyName(m_host);
    m_sslErrorCode = 0;
    m_data->startClientEncryption();
    return waitFor([this] {
        if (m_data->isEncrypted())
            return Step::Done;
        if (m_data->state() == QAbstractSocket::UnconnectedState
            || m_data->error() == QAbstractSocket::SslHandshakeFailedError) {
            fail(socketErrorCode(*m_data));
            return Step::Failed;
        }
        return Step::Pending;
    });
}

// A plain data socket reads at most so far ahead of the caller. A TLS one
// is left unlimited: with a limit, Qt's TLS socket stops announcing data
// that it has already decrypted, and the download stalls.
void FtpSession::limitReadAhead()
{
    m_data->setReadBufferSize(m_protectData ? 0 : dataReadBufferSize);
}

void FtpSession::discardData()
{
    m_outgoing.clear();
    m_data.reset();
    m_listener.reset();
}

qint64 FtpSession::dataWaitingToBeSent() const
{
    return m_data ? m_data->bytesToWrite() + m_data->encryptedBytesToWrite() : 0;
}

// Closes our side of an upload once everything is sent: the server takes
// the end of the data connection for the end of the file.
bool FtpSession::flushData()
{
    if (!m_data || (!m_outgoing.isEmpty() && !pushOutgoing()))
        return fail(ERROR_FTP_DROPPED);
    m_data->disconnectFromHost();
    qint64 waiting = dataWaitingToBeSent();
    return waitFor([&] {
        if (m_data->state() == QAbstractSocket::UnconnectedState) {
            if (dataWaitingToBeSent() > 0) {
                fail(ERROR_FTP_DROPPED);
                return Step::Failed;
            }
            return Step::Done;
        }
        const qint64 now = dataWaitingToBeSent();
        if (now < waiting) {
            waiting = now;
            return Step::Progress;
        }
        return Step::Pending;
    });
}

// Whether the server has ended a download: it closes the data connection
// after the last byte. Bytes that still come mean the caller stopped
// early.
bool FtpSession::dataEndsHere()
{
    if (!m_data || m_data->bytesAvailable() > 0)
        return false;
    const bool ended = waitFor([this] {
        if (m_data->bytesAvailable() > 0)
            return Step::Failed;
        return m_data->state() == QAbstractSocket::UnconnectedState ? Step::Done : Step::Pending;
    });
    return ended;
}

// --- transfers in pieces -----------------------------------------------

bool FtpSession::openFile(const QString& remote, FileAccess access, TransferType type)
{
    BusyScope busy(*this);
    return begin(busy) && doOpenFile(remote, access, type);
}

bool FtpSession::doOpenFile(const QString& remote, FileAccess access, TransferType type)
{
    if (!setType(type) || !prepareDataChannel())
        return false;
    if (!startTransfer((access == WriteAccess ? QStringLiteral("STOR ") : QStringLiteral("RETR ")) + remote))
        return false;
    m_fileOpen = true;
    m_fileAccess = access;
    return true;
}

bool FtpSession::writeFile(const char* data, qint64 length)
{
    BusyScope busy(*this);
    if (!busy.entered())
        return fail(ERROR_FTP_TRANSFER_IN_PROGRESS);
    return doWriteFile(data, length);
}

// Small writes gather into batches before they reach the socket: one
// system call and one segment per caller's chunk would cost far more than
// the data.
bool FtpSession::doWriteFile(const char* data, qint64 length)
{
    if (!m_fileOpen || m_fileAccess != WriteAccess)
        return fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    if (!m_data || m_data->state() != QAbstractSocket::ConnectedState)
        return fail(ERROR_FTP_DROPPED);
    m_outgoing.append(data, length);
    return m_outgoing.size() < writeBatch || pushOutgoing();
}

// Hands the gathered data to the socket and, when too much waits to be
// sent, waits until the socket has drained to the low mark.
bool FtpSession::pushOutgoing()
{
    if (!m_data || m_data->state() != QAbstractSocket::ConnectedState
        || m_data->write(m_outgoing) != m_outgoing.size())
        return fail(ERROR_FTP_DROPPED);
    m_outgoing.clear();
    qint64 waiting = dataWaitingToBeSent();
    if (waiting < writeHighWater)
        return true;
    return waitFor([&] {
        const qint64 now = dataWaitingToBeSent();
        if (now <= writeLowWater)
            return Step::Done;
        if (m_data->state() != QAbstractSocket::ConnectedState) {
            fail(ERROR_FTP_DROPPED);
            return Step::Failed;
        }
        if (now < waiting) {
            waiting = now;
            return Step::Progress;
        }
        return Step::Pending;
    });
}

bool FtpSession::readFile(char* buffer, qint64 wanted, qint64& read)
{
    BusyScope busy(*this);
    read = 0;
    if (!busy.entered())
        return fail(ERROR_FTP_TRANSFER_IN_PROGRESS);
    return doReadFile(buffer, wanted, read);
}

bool FtpSession::doReadFile(char* buffer, qint64 wanted, qint64& read)
{
    read = 0;
    if (!m_fileOpen || m_fileAccess != ReadAccess)
        return fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    if (!m_data)
        return fail(ERROR_FTP_DROPPED);
    qint64 available = m_data->bytesAvailable();
    const bool ok = waitFor([&] {
        const qint64 now = m_data->bytesAvailable();
        if (now >= wanted || m_data->state() == QAbstractSocket::UnconnectedState)
            return Step::Done;
        if (now > available) {
            available = now;
            return Step::Progress;
        }
        return Step::Pending;
    });
    if (!ok)
        return false;
    read = qMax<qint64>(0, m_data->read(buffer, wanted));
    return true;
}

bool FtpSession::closeFile()
{
    BusyScope busy(*this);
    if (!busy.entered())
        return fail(ERROR_FTP_TRANSFER_IN_PROGRESS);
    return doCloseFile();
}

// Ends the transfer and reads the server's final reply. An upload counts
// when the server confirms it; a download that the caller stopped early
// counts whatever the server says about the abort.
bool FtpSession::doCloseFile()
{
    if (!m_fileOpen)
        return fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    m_fileOpen = false;
    bool dataOk = true;
    bool stoppedEarly = false;
    if (m_fileAccess == WriteAccess)
        dataOk = flushData();
    else
        stoppedEarly = !dataEndsHere();
    const quint32 dataError = m_lastError;
    discardData();
    if (!m_finalReplyPending)
        return dataOk;
    Reply reply;
    if (!readReply(reply))
        return false;
    m_finalReplyPending = false;
    if (!dataOk)
        return fail(dataError);
    return reply.kind() == 2 || stoppedEarly || failWithReply(reply);
}

// --- whole files -------------------------------------------------------

bool FtpSession::putFile(const QString& local, const QString& remote, TransferType type)
{
    BusyScope busy(*this);
    if (!begin(busy))
        return false;
    QFile file(local);
    if (local.isEmpty() || !file.open(QIODevice::ReadOnly))
        return fail(file.exists() ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    if (!doOpenFile(remote, WriteAccess, type))
        return false;
    QByteArray block(wholeFileBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0) {
            fail(ERROR_READ_FAULT);
            doAbandonFile();
            return false;
        }
        if (got == 0)
            break;
        if (!doWriteFile(block.constData(), got)) {
            doAbandonFile();
            return false;
        }
    }
    return doCloseFile();
}

bool FtpSession::getFile(const QString& remote, const QString& local, TransferType type)
{
    BusyScope busy(*this);
    if (!begin(busy))
        return false;
    // The local file is replaced only once the whole download is in.
    QSaveFile file(local);
    if (local.isEmpty())
        return fail(ERROR_PATH_NOT_FOUND);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QFileInfo(local).absoluteDir().exists() ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    if (!doOpenFile(remote, ReadAccess, type))
        return false;
    QByteArray block(wholeFileBlock, Qt::Uninitialized);
    for (;;) {
        qint64 got = 0;
        if (!doReadFile(block.data(), block.size(), got)) {
            doAbandonFile();
            return false;
        }
        if (got == 0)
            break;
        if (file.write(block.constData(), got) != got) {
            fail(ERROR_WRITE_FAULT);
            doAbandonFile();
            return false;
        }
    }
    if (!doCloseFile())
        return false;
    return file.commit() || fail(ERROR_WRITE_FAULT);
}

void FtpSession::abandonFile()
{
    BusyScope busy(*this);
    if (busy.entered())
        doAbandonFile();
}

void FtpSession::doAbandonFile()
{
    if (!m_fileOpen)
        return;
    const quint32 error = m_lastError;
    const QString response = m_lastResponse;
    if (error == ERROR_INTERNET_TIMEOUT) {
        m_fileOpen = false;
        dropControl();
    } else {
        doCloseFile();
    }
    m_lastError = error;
    m_lastResponse = response;
}

// --- listings ----------------------------------------------------------

bool FtpSession::findFirstFile(const QString& pattern, FindData& found)
{
    BusyScope busy(*this);
    if (!begin(busy))
        return false;
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    const QString directory = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : pattern.left(slash);
    const QString name = pattern.mid(slash + 1);
    if (name.isEmpty())
        return fail(ERROR_NO_MORE_FILES);
    QByteArray listing;
    bool unknownCommand = false;
    bool machine = !m_machineListRefused;
    if (!listDirectory(directory, machine, listing, unknownCommand)) {
        if (!machine || !unknownCommand)
            return false;
        m_machineListRefused = true;   // an older server: read its LIST instead
        machine = false;
        if (!listDirectory(directory, machine, listing, unknownCommand))
            return false;
    }
    for (const QByteArray& raw : listing.split('\n')) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        FindData entry;
        if ((machine ? parseMachineEntry(line, entry) : parseListEntry(line, entry))
            && wildcardMatch(name, entry.name)) {
            found = entry;
            return true;
        }
    }
    return fail(ERROR_NO_MORE_FILES);
}

bool FtpSession::listDirectory(const QString& directory, bool machine, QByteArray& listing, bool& unknownCommand)
{
    listing.clear();
    unknownCommand = false;
    if (!prepareDataChannel())
        return false;
    QString text = machine ? QStringLiteral("MLSD") : QStringLiteral("LIST");
    if (!directory.isEmpty())
        text += QLatin1Char(' ') + directory;
    Reply reply;
    if (!sendCommand(text) || !readReply(reply)) {
        discardData();
        return false;
    }
    if (reply.kind() != 1) {
        discardData();
        m_lastResponse = reply.text;
        unknownCommand = reply.code == 500 || reply.code == 502;
        // A folder that is not there holds no file of the name.
        if (reply.code == 550 || reply.code == 450 || (machine && reply.code == 501))
            return fail(ERROR_NO_MORE_FILES);
        return failWithReply(reply);
    }
    m_finalReplyPending = true;
    if ((!m_passive && !takeActiveConnection()) || (m_protectData && !protectDataSocket())) {
        discardData();
        return false;
    }
    const bool read = waitFor([&] {
        const QByteArray more = m_data->readAll();
        listing += more;
        if (m_data->state() == QAbstractSocket::UnconnectedState && m_data->bytesAvailable() == 0)
            return Step::Done;
        return more.isEmpty() ? Step::Pending : Step::Progress;
    });
    discardData();
    if (!read)
        return false;
    if (!readReply(reply))
        return false;
    m_finalReplyPending = false;
    return reply.kind() == 2 || failWithReply(reply);
}
