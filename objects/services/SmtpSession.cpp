#include "SmtpSession.h"

#include "MailComposer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cmath>

namespace {

const QString crlf = QStringLiteral("\r\n");

// Whether the last line of a reply has come: it ends with CR LF and its
// fourth character is not "-".
bool isWholeReply(const QString& text)
{
    if (!text.endsWith(crlf))
        return false;
    const qsizetype previous = text.lastIndexOf(crlf, text.size() - 3);
    const qsizetype lineStart = previous < 0 ? 0 : previous + 2;
    return !(text.size() - 2 - lineStart > 3 && text.at(lineStart + 3) == QLatin1Char('-'));
}

// Whether a line of the text names the keyword as its first word, after a
// reply code ("250-STARTTLS") or alone ("STLS").
bool namesKeyword(const QString& text, qsizetype skip, const QString& keyword)
{
    for (const QString& line : text.split(crlf)) {
        const QString word = line.mid(skip).trimmed().section(QLatin1Char(' '), 0, 0);
        if (word.compare(keyword, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether the text may still grow into the start of the reply.
bool couldBecome(const QString& text, const QString& start)
{
    return text.size() < start.size() && start.startsWith(text, Qt::CaseInsensitive);
}

} // namespace

SmtpSession::SmtpSession(std::function<SmtpSettings()> settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_socket(new MailSocket(this))
{
    connect(m_socket, &MailSocket::connected, this, [this] {
        flags.connected = true;
        emit changed();
    });
    connect(m_socket, &MailSocket::closed, this, [this] {
        flags.connected = false;
        m_peerClosed = true;
        emit changed();
    });
    connect(m_socket, &MailSocket::encrypted, this, [this] {
        flags.encrypted = true;
        if (m_pop3Tls == Pop3Tls::Handshake) {
            m_pop3Tls = Pop3Tls::None;
            sendPop3User();
        }
        emit changed();
    });
    connect(m_socket, &MailSocket::dataArrival, this, &SmtpSession::onDataArrival);
    connect(m_socket, &MailSocket::sendProgress, this, &SmtpSession::onSendProgress);
    connect(m_socket, &MailSocket::error, this, [this](const QString& description) {
        emit failure(description);
        emit changed();
    });
}

void SmtpSession::processPendingEvents()
{
    QCoreApplication::processEvents();
}

bool SmtpSession::WaitForFlag(const bool& flag, qint32 seconds, bool failOnTimeout)
{
    if (seconds <= 0)
        return false;
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &SmtpSession::changed, &loop, &QEventLoop::quit);
    for (;;) {
        // A failure ends every wait, also one whose flag the closing of the
        // connection after that failure has set (QUIT is answered too).
        if (flags.failure)
            return false;
        if (flag)
            return true;
        // A server that hung up will not answer any more: the wait ends as
        // if its time had run out.
        if (deadline.hasExpired() || m_peerClosed) {
            if (failOnTimeout)
                FailOnTimeout();
            return false;
        }
        timer.start(int(qMax<qint64>(1, deadline.remainingTime())));
        loop.exec();
    }
}

void SmtpSession::FailOnTimeout()
{
    emit failure(timeoutText());
}

void SmtpSession::SendText(const QString& text)
{
    m_socket->SendData(MailComposer::toEightBit(text));
}

void SmtpSession::SendBytes(const QByteArray& bytes)
{
    m_socket->SendData(bytes);
}

// --- Reply handling ---

// The replies an arrival holds: a reply ends with a line whose fourth
// character is not "-", so a server's last line of one reply and the first
// of the next, read together, are still two replies. Text after the last
// complete reply is the start of one more, judged as it is.
QStringList SmtpSession::repliesOf(const QString& text)
{
    QStringList replies;
    qsizetype start = 0;
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        const qsizetype end = text.indexOf(crlf, lineStart);
        if (end < 0)
            break;
        const bool continued = end - lineStart > 3 && text.at(lineStart + 3) == QLatin1Char('-');
        lineStart = end + 2;
        if (!continued) {
            replies << text.mid(start, lineStart - start);
            start = lineStart;
        }
    }
    if (start < text.size())
        replies << text.mid(start);
    return replies;
}

void SmtpSession::onDataArrival(const QByteArray& data)
{
    ++m_arrivals;
    const QString text = MailComposer::fromEightBit(data);
    // A CAPA reply is a list of lines ended by "."; it is gathered whole.
    if (m_pop3Tls == Pop3Tls::Capabilities) {
        if (isConnected())
            takePop3Capabilities(text);
        emit changed();
        return;
    }
    for (const QString& reply : repliesOf(text)) {
        if (isConnected())
            handleReply(reply);
    }
    emit changed();
}

void SmtpSession::handleReply(const QString& text)
{
    const QString code = text.left(3).toUpper();
    if (m_quitting) {
        // What a server says to QUIT cannot undo a message it accepted, nor
        // start a sign-in again.
        if (code == QLatin1String("220") || code == QLatin1String("221") || code == QLatin1String("250")
            || code == QLatin1String("251") || code == QLatin1String("+OK"))
            flags.reply = true;
        return;
    }
    // A session without sign-in asks EHLO only to learn whether the server
    // offers TLS; a server that refuses it gets the HELO it would have had.
    if (m_ehloProbe && code.startsWith(QLatin1Char('5'))) {
        flags.ehloRefused = true;
        flags.reply = true;
        return;
    }
    if (code == QLatin1String("220") || code == QLatin1String("221") || code == QLatin1String("251")) {
        flags.reply = true;
    } else if (code == QLatin1String("250")) {
        flags.reply = true;
        takeAuthMechanisms(text);
        if (namesKeyword(text, 4, QStringLiteral("STARTTLS")))
            flags.tlsOffered = true;
        if (namesKeyword(text, 4, QStringLiteral("8BITMIME")))
            flags.eightBitMime = true;
        if (isWholeReply(text))
            flags.replyComplete = true;
    } else if (code == QLatin1String("235")) {
        m_authStep = AuthStep::None;
        flags.loginAccepted = true;
    } else if (code == QLatin1String("334")) {
        answerLoginPrompt();
    } else if (code == QLatin1String("354")) {
        flags.dataReady = true;
    } else if (code == QLatin1String("211") || code == QLatin1String("214")) {
        // Help and status texts ask for nothing.
    } else if (code == QLatin1String("+OK")) {
        answerPop3();
    } else if (code == QLatin1String("-ER")) {
        flags.pop3Done = false;
        flags.pop3Step = 0;
        flags.failure = true;
        emit failure(text);
    } else {
        m_lastRefusal = text;
        emit failure(text);
    }
}

// The mechanisms of the AUTH line of an EHLO reply ("250-AUTH LOGIN PLAIN",
// or the older "250-AUTH=LOGIN"). PLAIN counts only on an encrypted
// connection: it carries the password in one piece.
void SmtpSession::takeAuthMechanisms(const QString& text)
{
    for (const QString& line : text.split(crlf)) {
        QStringList words = line.mid(4).simplified().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString first = words.takeFirst();
        if (first.startsWith(QLatin1String("AUTH=")))
            words.prepend(first.mid(5));
        else if (first != QLatin1String("AUTH"))
            continue;
        if (words.contains(QLatin1String("LOGIN")))
            flags.authLogin = true;
        if (flags.authLogin || (words.contains(QLatin1String("PLAIN")) && m_socket->isEncrypted()))
            flags.loginOffered = true;
    }
}

namespace {

// One base64 line, however long the text: a line break inside would reach
// the server as a command of its own.
QString base64Line(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64()) + crlf;
}

} // namespace

// The prompts of LOGIN are answered in their order, the user name first and
// the password second, whatever their text says; PLAIN's one prompt gets
// both. A prompt outside the exchange cancels it ("*"), so that a password
// never goes out but as the answer it was asked for.
void SmtpSession::answerLoginPrompt()
{
    const AuthStep step = m_authStep;
    m_authStep = AuthStep::None;
    switch (step) {
    case AuthStep::LoginUser:
        m_authStep = AuthStep::LoginPassword;
        SendText(base64Line(MailComposer::toEightBit(m_settings().Username)));
        break;
    case AuthStep::LoginPassword:
        SendText(base64Line(MailComposer::toEightBit(m_settings().Password)));
        break;
    case AuthStep::Plain:
        SendText(base64Line(QByteArray(1, '\0') + MailComposer::toEightBit(m_settings().Username) + QByteArray(1, '\0')
                            + MailComposer::toEightBit(m_settings().Password)));
        break;
    case AuthStep::None:
        SendText(QStringLiteral("*") + crlf);
        break;
    }
}

bool SmtpSession::tlsPossible() const
{
    return MailSocket::tlsAvailable() && !m_socket->isEncrypted();
}

void SmtpSession::sendPop3User()
{
    SendText(QStringLiteral("USER ") + m_settings().Username + crlf);
    flags.pop3Step = 1;
}

void SmtpSession::askPop3Capabilities()
{
    m_pop3Tls = Pop3Tls::Capabilities;
    m_pop3Capabilities.clear();
    SendText(QStringLiteral("CAPA") + crlf);
}

void SmtpSession::takePop3Capabilities(const QString& text)
{
    m_pop3Capabilities += text;
    const QString& reply = m_pop3Capabilities;
    if (couldBecome(reply, QStringLiteral("+OK")) || couldBecome(reply, QStringLiteral("-ER")))
        return;
    if (reply.startsWith(QLatin1String("-ER"), Qt::CaseInsensitive)) {
        // A server without CAPA is signed in to as before.
        if (reply.contains(crlf)) {
            m_pop3Tls = Pop3Tls::None;
            sendPop3User();
        }
        return;
    }
    if (!reply.startsWith(QLatin1String("+OK"), Qt::CaseInsensitive)) {
        m_pop3Tls = Pop3Tls::None;
        emit failure(reply);
        return;
    }
    if (!reply.endsWith(QStringLiteral("\r\n.\r\n")))
        return;
    if (namesKeyword(reply.section(crlf, 1), 0, QStringLiteral("STLS"))) {
        m_pop3Tls = Pop3Tls::Starting;
        SendText(QStringLiteral("STLS") + crlf);
    } else {
        m_pop3Tls = Pop3Tls::None;
        sendPop3User();
    }
}

void SmtpSession::answerPop3()
{
    if (m_pop3Tls == Pop3Tls::Starting) {
        // The server waits for the handshake; USER follows it.
        m_pop3Tls = Pop3Tls::Handshake;
        m_socket->StartTls();
        return;
    }
    switch (flags.pop3Step) {
    case 0:
        if (tlsPossible())
            askPop3Capabilities();
        else
            sendPop3User();
        break;
    case 1:
        SendText(QStringLiteral("PASS ") + m_settings().Password + crlf);
        flags.pop3Step = 2;
        break;
    case 2:
        SendText(QStringLiteral("QUIT") + crlf);
        flags.pop3Step = 3;
        break;
    default:
        flags.pop3Done = true;
        flags.pop3Step = 0;
        break;
    }
}

void SmtpSession::onSendProgress(qint64 bytesSent, qint64 bytesRemaining)
{
    m_bytesSent += bytesSent;
    flags.progressSeen = true;
    m_bytesPending = bytesRemaining;
    qint32 percent = 0;
    if (m_sizeEstimate > 0)
        percent = qint32(qMin(100.0, std::nearbyint(double(m_bytesSent) / double(m_sizeEstimate) * 100.0)));
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        if (isConnected())
            emit Progress(percent);
    }
    emit changed();
}

void SmtpSession::startCounting(qint32 sizeEstimate)
{
    m_sizeEstimate = sizeEstimate;
}

// --- Opening and closing ---

void SmtpSession::startConnecting()
{
    m_peerClosed = false;
    m_socket->Connect();
}

void SmtpSession::closeSocket()
{
    m_socket->Close();
    processPendingEvents();
}

// Up to ConnectRetry attempts; false when a failure was reported meanwhile.
bool SmtpSession::tryToConnect(bool clearConnectedEachTime)
{
    for (qint32 attempt = 0; attempt < m_settings().ConnectRetry; ++attempt) {
        if (state() == MailSocket::sckConnected) {
            flags.connected = true;
            break;
        }
        if (clearConnectedEachTime)
            flags.connected = false;
        if (state() == MailSocket::sckClosed)
            startConnecting();
        if (WaitForFlag(flags.connected, m_settings().ConnectTimeout, false))
            break;
        if (flags.failure)
            return false;
        if (state() == MailSocket::sckError)
            m_socket->Close();
        if (clearConnectedEachTime)
            processPendingEvents();
    }
    return true;
}

bool SmtpSession::signInToPop3()
{
    emit Status(QStringLiteral("Connecting to POP3 Server (") + m_settings().POP3Host + QStringLiteral(")..."));
    flags.failure = false;
    flags.connected = false;
    flags.pop3Done = false;
    flags.pop3Step = 0;
    flags.encrypted = false;
    m_pop3Tls = Pop3Tls::None;
    if (m_settings().POP3Host.isEmpty()) {
        emit failure(QStringLiteral("Invalid or Missing POP3 Host Name"));
        return false;
    }
    // USER and PASS go out as plain lines: a line break in either would
    // start a command of its own.
    if (m_settings().Username.contains(QLatin1Char('\r')) || m_settings().Username.contains(QLatin1Char('\n'))
        || m_settings().Password.contains(QLatin1Char('\r')) || m_settings().Password.contains(QLatin1Char('\n'))) {
        emit failure(QStringLiteral("Invalid POP3 user name or password: it holds a line break"));
        return false;
    }
    m_socket->setRemoteHost(m_settings().POP3Host);
    m_socket->setRemotePort(quint16(m_settings().POP3Port));
    m_socket->setEncryptFromStart(m_settings().POP3Port == implicitTlsPop3Port);
    if (!tryToConnect(false))
        return false;
    // A POP3 server that does not finish in time does not stop the SMTP part.
    WaitForFlag(flags.pop3Done, m_settings().ConnectTimeout, false);
    flags.pop3Step = 0;
    m_pop3Tls = Pop3Tls::None;
    closeSocket();
    if (flags.failure)
        return false;
    emit Status(QStringLiteral("POP3 Authentication Successful..."));
    return true;
}

bool SmtpSession::connectSmtp()
{
    flags.reply = false;
    flags.dataReady = false;
    flags.loginOffered = false;
    flags.authLogin = false;
    flags.loginAccepted = false;
    flags.failure = false;
    flags.connected = false;
    flags.encrypted = false;
    flags.eightBitMime = false;
    m_authStep = AuthStep::None;
    if (!isClosed())
        closeSocket();
    m_socket->setRemoteHost(m_settings().SMTPHost);
    m_socket->setRemotePort(quint16(m_settings().SMTPPort));
    m_socket->setEncryptFromStart(m_settings().SMTPPort == implicitTlsSmtpPort);
    processPendingEvents();
    emit Status(QStringLiteral("Connecting to SMTP Server (") + m_settings().SMTPHost + QStringLiteral(")..."));
    if (!tryToConnect(true))
        return false;

    processPendingEvents();
    const bool greeted = WaitForFlag(flags.reply, m_settings().ConnectTimeout, false);
    if (!(isConnected() && flags.connected && greeted && !flags.failure)) {
        FailOnTimeout();
        return false;
    }

    emit Status(QStringLiteral("Initializing Communications..."));
    if (!greet())
        return false;

    if (m_settings().UseAuthentication) {
        WaitForFlag(flags.loginOffered, 5, false);
        if (flags.loginOffered) {
            emit Status(QStringLiteral("Sending Login Authentication..."));
            m_lastRefusal.clear();
            // Mechanism names are registered in upper case, and strict
            // servers take them only so. LOGIN where offered, as ever.
            const bool plain = !flags.authLogin;
            m_authStep = plain ? AuthStep::Plain : AuthStep::LoginUser;
            SendText((plain ? QStringLiteral("AUTH PLAIN") : QStringLiteral("AUTH LOGIN")) + crlf);
            WaitForFlag(flags.loginAccepted, 5, false);
            if (!flags.loginAccepted) {
                emit Status(loginFailedText());
                // A server that goes silent during the sign-in must not
                // leave the message looking sent: report it as the
                // silence it is.
                if (!flags.failure)
                    FailOnTimeout();
                flags.failure = true;
                return false;
            }
            emit Status(QStringLiteral("Host Login OK!"));
            if (flags.failure)
                return false;
        } else {
            emit Status(QStringLiteral("Login Not Supported by Host, Continuing..."));
        }
    }
    return true;
}

// "Host Login Failed!" with the server's refusal on one line, when there
// was one.
QString SmtpSession::loginFailedText() const
{
    const QString status = QStringLiteral("Host Login Failed!");
    QString reply = m_lastRefusal;
    reply.replace(crlf, QStringLiteral(" "));
    reply = reply.simplified();
    return reply.isEmpty() ? status : status + QLatin1Char(' ') + reply;
}

bool SmtpSession::sayHello(bool ehlo, bool probe)
{
    flags.reply = false;
    flags.replyComplete = false;
    flags.tlsOffered = false;
    flags.eightBitMime = false;
    flags.ehloRefused = false;
    const QString from = m_settings().From;
    const qsizetype at = from.indexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? from.mid(at + 1) : from;
    m_ehloProbe = probe;
    SendText((ehlo ? QStringLiteral("EHLO ") : QStringLiteral("HELO ")) + domain + crlf);
    const bool answered = WaitForFlag(flags.reply, m_settings().ConnectTimeout, true);
    m_ehloProbe = false;
    return answered;
}

// STARTTLS may be named on any line of the EHLO reply, and must not be sent
// before the reply's last line: a reply that comes in pieces is waited for
// as long as its pieces keep coming.
bool SmtpSession::waitForEndOfReply()
{
    const QDeadlineTimer deadline(qint64(m_settings().ConnectTimeout) * 1000);
    while (!flags.replyComplete && !flags.failure && !deadline.hasExpired()) {
        const quint64 seen = m_arrivals;
        WaitForFlag(flags.replyComplete, 1, false);
        if (m_arrivals == seen)
            break;
    }
    return !flags.failure;
}

bool SmtpSession::startTls()
{
    flags.reply = false;
    SendText(QStringLiteral("STARTTLS") + crlf);
    if (!WaitForFlag(flags.reply, m_settings().ConnectTimeout, true))
        return false;
    flags.encrypted = false;
    m_socket->StartTls();
    if (!WaitForFlag(flags.encrypted, m_settings().ConnectTimeout, true))
        return false;
    // What the server offered in plain text no longer counts.
    flags.loginOffered = false;
    flags.authLogin = false;
    return true;
}

// EHLO or HELO, and TLS when the server offers it. With the sign-in the
// greeting is EHLO, as ever; without it, EHLO is asked too, so that TLS is
// seen, and HELO follows where the server refuses EHLO.
bool SmtpSession::greet()
{
    const bool tls = tlsPossible();
    const bool signIn = m_settings().UseAuthentication;
    if (!signIn && !tls)
        return sayHello(false, false);
    if (!sayHello(true, !signIn))
        return false;
    if (flags.ehloRefused)
        return sayHello(false, false);
    if (!tls)
        return true;
    if (!waitForEndOfReply())
        return false;
    if (!flags.tlsOffered)
        return true;
    return startTls() && sayHello(true, false);
}

bool SmtpSession::OpenSession()
{
    if (isConnected())
        return true;
    if (!isClosed())
        closeSocket();
    if (m_settings().UsePopAuthentication && !signInToPop3())
        return false;
    return connectSmtp();
}

void SmtpSession::CloseSession()
{
    if (!isClosed())
        emit Status(QStringLiteral("Closing Connection..."));
    if (isConnected() && !m_quitting) {
        flags.reply = false;
        m_quitting = true;
        SendText(QStringLiteral("QUIT") + crlf);
        WaitForFlag(flags.reply, 2, false);
        m_quitting = false;
    }
    closeSocket();
}

// --- Attachment data ---

bool SmtpSession::SendFile(const QString& path, bool uuEncode)
{
    auto fail = [this](const QString& description) {
        emit failure(description);
        flags.failure = true;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    qint64 remaining = file.size();
    qint64 lines = 0;
    while (remaining > 0) {
        const qint64 wanted = qMin(remaining, uuEncode ? uuChunk : base64Chunk);
        if (!uuEncode)
            flags.progressSeen = false;
        const QByteArray bytes = file.read(wanted);
        if (bytes.size() != wanted)
            return fail(file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("Input past end of file"));
        if (!isConnected())
            return fail(QStringLiteral("Socket not Open"));
        if (uuEncode)
            m_socket->SendData(MailComposer::UUEncodeLine(bytes) + "\r\n");
        else
            m_socket->SendData(MailComposer::Base64Encode(bytes));
        remaining -= wanted;
        if (uuEncode) {
            if (++lines % 50 == 0)
                processPendingEvents();
        } else {
            WaitForFlag(flags.progressSeen, 2, false);
        }
        // A failure reported meanwhile has closed the connection already.
        if (flags.failure)
            return false;
    }
    return true;
}

bool SmtpSession::PaceAfterAttachment(qint32 seconds)
{
    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &SmtpSession::changed, &loop, &QEventLoop::quit);
    while (m_bytesPending > pacingThreshold) {
        const qint64 noted = m_bytesPending;
        const QDeadlineTimer deadline(qint64(seconds) * 1000);
        while (m_bytesPending == noted && m_bytesPending >= pacingThreshold) {
            if (deadline.hasExpired() || m_peerClosed) {
                FailOnTimeout();
                return false;
            }
            tick.start(10);
            loop.exec();
        }
    }
    return true;
}
