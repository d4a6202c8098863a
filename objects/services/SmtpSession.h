#pragma once

#include "MailSocket.h"

#include <QObject>
#include <QString>

#include <functional>

// The connection settings of the mail object a session belongs to, as they
// stand when the session reads them.
struct SmtpSettings
{
    QString SMTPHost;
    qint32 SMTPPort = 0;
    QString POP3Host;
    qint32 POP3Port = 0;
    QString From;
    QString Username;
    QString Password;
    bool UseAuthentication = false;
    bool UsePopAuthentication = false;
    qint32 ConnectRetry = 0;
    qint32 ConnectTimeout = 0;
};

// The conversation of a mail object with its servers: the optional POP3
// sign-in, the SMTP greeting, EHLO or HELO, TLS, AUTH LOGIN, the waits with
// their time limits, the reply handling on every arrival of data, the
// attachment data with its pacing, and QUIT.
//
// The connection goes under TLS before any sign-in wherever the server
// allows it: STARTTLS after EHLO, STLS after CAPA, or from the first byte on
// the standard ports of implicit TLS (SMTP 465, POP3 995). A server that
// offers no TLS on a plain port is spoken to in plain text; one whose
// handshake fails ends the session with the reason, never in plain text. It reads the connection settings from the
// mail object it belongs to and reports every failure through failure(),
// which the mail object turns into its SendFailed event.
//
// Every wait runs a local event loop until its flag is set, a failure is
// reported, the server hangs up or the deadline passes, so the program's
// windows keep painting while mail goes out. The deadline is a monotonic
// one: it lasts its full time across midnight and clock changes.
class SmtpSession : public QObject
{
    Q_OBJECT

public:
    // What the reply handling and the socket's events set, and the commands
    // of a send clear before they wait.
    struct Flags
    {
        bool failure = false;
        bool connected = false;
        bool heldOpen = false;
        bool reply = false;
        bool dataReady = false;
        // The server offers a sign-in the session may use: LOGIN (named in
        // authLogin), or PLAIN on an encrypted connection.
        bool loginOffered = false;
        bool authLogin = false;
        bool loginAccepted = false;
        bool pop3Done = false;
        int pop3Step = 0;
        bool progressSeen = false;
        // The last 250 reply has come whole (its final line arrived).
        bool replyComplete = false;
        bool tlsOffered = false;
        // The server takes 8-bit message data (its EHLO reply names 8BITMIME).
        bool eightBitMime = false;
        bool encrypted = false;
        // A server refused the EHLO that a session without sign-in sends
        // only to learn whether it offers TLS.
        bool ehloRefused = false;
    };

    static constexpr quint16 implicitTlsSmtpPort = 465;
    static constexpr quint16 implicitTlsPop3Port = 995;

    static constexpr qint64 pacingThreshold = 4096;
    static constexpr qint64 base64Chunk = 11400;   // 200 lines of 76 characters
    static constexpr qint64 uuChunk = 45;

    // settings is asked at every use, so a change made on the mail object
    // while the session waits is seen as it was before.
    explicit SmtpSession(std::function<SmtpSettings()> settings, QObject* parent = nullptr);

    Flags flags;

    MailSocket::State state() const { return m_socket->state(); }
    bool isClosed() const { return state() == MailSocket::sckClosed; }
    bool isConnected() const { return state() == MailSocket::sckConnected; }

    bool OpenSession();
    void CloseSession();
    bool WaitForFlag(const bool& flag, qint32 seconds, bool failOnTimeout);
    void FailOnTimeout();

    void SendText(const QString& text);
    void SendBytes(const QByteArray& bytes);
    // Reports the failure itself and returns false.
    bool SendFile(const QString& path, bool uuEncode);
    // Waits, after an attachment, until the socket has drained below the
    // threshold or goes on draining; false (reported) when it stands still
    // for the whole time limit.
    bool PaceAfterAttachment(qint32 seconds);

    // The progress figures of one send.
    void startCounting(qint32 sizeEstimate);
    void resetBytesSent() { m_bytesSent = 0; }

    static QStringList repliesOf(const QString& text);
    static QString timeoutText() { return QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request"); }

signals:
    void Status(const QString& text);
    void Progress(qint32 percentComplete);
    // A failure to report: the mail object adds the text to its pending
    // errors and raises them.
    void failure(const QString& text);
    // Anything a wait may be waiting for has happened.
    void changed();

private:
    void onDataArrival(const QByteArray& data);
    void onSendProgress(qint64 bytesSent, qint64 bytesRemaining);
    void handleReply(const QString& text);
    void answerLoginPrompt();
    void takeAuthMechanisms(const QString& text);
    void answerPop3();
    bool signInToPop3();
    void askPop3Capabilities();
    void takePop3Capabilities(const QString& text);
    void sendPop3User();
    bool connectSmtp();
    bool greet();
    bool sayHello(bool ehlo, bool probe);
    QString loginFailedText() const;
    bool waitForEndOfReply();
    bool startTls();
    bool tlsPossible() const;
    bool tryToConnect(bool clearConnectedEachTime);
    void startConnecting();
    void closeSocket();
    static void processPendingEvents();

    std::function<SmtpSettings()> m_settings;
    MailSocket* m_socket;   // child of this object
    bool m_peerClosed = false;
    bool m_quitting = false;
    bool m_ehloProbe = false;
    // The last reply that was reported as a failure, for the status of a
    // sign-in that failed.
    QString m_lastRefusal;
    // Where the sign-in stands: which answer the next "334" prompt gets.
    enum class AuthStep { None, LoginUser, LoginPassword, Plain };
    AuthStep m_authStep = AuthStep::None;
    quint64 m_arrivals = 0;
    // Where the POP3 dialogue stands on its way to TLS.
    enum class Pop3Tls { None, Capabilities, Starting, Handshake };
    Pop3Tls m_pop3Tls = Pop3Tls::None;
    QString m_pop3Capabilities;   // the CAPA reply as far as it came
    qint64 m_bytesSent = 0;
    qint64 m_bytesPending = 0;
    qint32 m_sizeEstimate = 0;
    qint32 m_lastPercent = 0;
};
