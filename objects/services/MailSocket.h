#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QTcpSocket;

// A TCP connection with the states and events a mail session is written
// against: a state number, Connect and Close, data handed over as it comes
// (each arrival one event), the bytes written and still pending, and an
// error with its description. A remote end that hangs up is a close, not an
// error.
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

    State state() const { return m_state; }
    void Connect();
    void Close();
    // False when the connection is not open.
    bool SendData(const QByteArray& data);

signals:
    void connected();
    void closed();
    void dataArrival(const QByteArray& data);
    void error(const QString& description);
    void sendProgress(qint64 bytesSent, qint64 bytesRemaining);

private:
    void post(const std::function<void()>& deliver);

    QTcpSocket* m_socket;   // child of this object
    QString m_remoteHost;
    quint16 m_remotePort = 0;
    State m_state = sckClosed;
    quint64 m_generation = 0;   // the connection whose events are still wanted
};
