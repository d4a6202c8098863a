#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>

#include <functional>
#include <memory>

class QSslSocket;

// A TCP connection with the states and events a mail session is written
// against: a state number, Connect and Close, data handed over as it comes
// (each arrival one event), the bytes written and still pending, and an
// error with its description. A remote end that hangs up is a close, not an
// error.
//
// The connection may go under TLS: from the first byte (Connect then reports
// the connection once the handshake is done), or later on the open
// connection (StartTls, then encrypted). Certificates are checked against
// what the system trusts and against the host name; a handshake that fails
// for any reason is an error naming the host and the reason, and the
// connection never goes on in plain text after it.
//
// The events reach the receiver through the event queue, in the order the
// network produced them, and the state follows them: a reply that arrived
// just before the server hung up is seen while the socket still reads as
// connected. Nothing of a connection is delivered after Close or a new
// Connect.
class MailSocket : public QObject
{
    Q_OBJECT

public:
    enum State : qint32 {
        sckClosed = 0,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,   // the remote end hung up; Close has not been called yet
        sckError = 9,
    };

    explicit MailSocket(QObject* parent = nullptr);
    ~MailSocket() override;

    QString RemoteHost() const { return m_remoteHost; }
    void setRemoteHost(const QString& host) { m_remoteHost = host; }
    quint16 RemotePort() const { return m_remotePort; }
    void setRemotePort(quint16 port) { m_remotePort = port; }
    // Whether the next Connect encrypts from the first byte.
    void setEncryptFromStart(bool on) { m_encryptFromStart = on; }

    // Whether this build can speak TLS at all.
    static bool tlsAvailable();

    State state() const { return m_state; }
    bool isEncrypted() const { return m_encrypted; }
    void Connect();
    void Close();
    // Starts the TLS handshake on the open connection.
    void StartTls();
    // False when the connection is not open.
    bool SendData(const QByteArray& data);

signals:
    void connected();
    void encrypted();
    void closed();
    void dataArrival(const QByteArray& data);
    void error(const QString& description);
    void sendProgress(qint64 bytesSent, qint64 bytesRemaining);

private:
    void post(const std::function<void()>& deliver);
    void watch(QSslSocket* socket);
    void reportProgress(qint64 written);
    QString tlsFailure(const QString& reason) const;
    QString errorDescription() const;

    std::unique_ptr<QSslSocket> m_socket;   // one per connection
    QString m_remoteHost;
    quint16 m_remotePort = 0;
    bool m_encryptFromStart = false;
    State m_state = sckClosed;
    bool m_encrypted = false;
    bool m_handshaking = false;   // a handshake has started and not ended
    QList<QSslError> m_certificateErrors;   // of the handshake under way
    quint64 m_generation = 0;   // the connection whose events are still wanted
};
