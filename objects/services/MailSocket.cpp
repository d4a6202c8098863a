#include "MailSocket.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringList>

MailSocket::MailSocket(QObject* parent) : QObject(parent) {}

MailSocket::~MailSocket()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool MailSocket::tlsAvailable()
{
    return QSslSocket::supportsSsl();
}

void MailSocket::post(const std::function<void()>& deliver)
{
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, deliver] {
            if (generation == m_generation)
                deliver();
        },
        Qt::QueuedConnection);
}

QString MailSocket::tlsFailure(const QString& reason) const
{
    return QStringLiteral("TLS handshake with %1 failed: %2").arg(m_remoteHost, reason);
}

QString MailSocket::errorDescription() const
{
    if (!m_handshaking)
        return m_socket->errorString();
    QStringList reasons;
    for (const QSslError& e : m_certificateErrors) {
        if (!reasons.contains(e.errorString()))
            reasons << e.errorString();
    }
    return tlsFailure(reasons.isEmpty() ? m_socket->errorString() : reasons.join(QStringLiteral("; ")));
}

void MailSocket::watch(QSslSocket* socket)
{
    connect(socket, &QSslSocket::connected, this, [this] {
        // Commands are short lines that wait for their answer: held back
        // until the last segment is acknowledged, each would cost the
        // server's delayed acknowledgement.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Encrypted from the first byte, the connection counts once the
        // handshake is done.
        if (m_encryptFromStart)
            return;
        post([this] {
            m_state = sckConnected;
            emit connected();
        });
    });
    connect(socket, &QSslSocket::encrypted, this, [this] {
        m_handshaking = false;
        post([this] {
            m_encrypted = true;
            if (m_state == sckConnecting) {
                m_state = sckConnected;
                emit connected();
            }
            emit encrypted();
        });
    });
    connect(socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        // Not ignored: the handshake fails right after with these reasons.
        m_certificateErrors = errors;
    });
    connect(socket, &QSslSocket::disconnected, this, [this] {
        post([this] {
            m_state = sckClosing;
            emit closed();
        });
    });
    // Read at once, so that the socket goes on signalling new data while the
    // receiver waits inside its handling of this piece.
    connect(socket, &QSslSocket::readyRead, this, [this] {
        const QByteArray data = m_socket->readAll();
        if (!data.isEmpty())
            post([this, data] { emit dataArrival(data); });
    });
    // Under TLS the text is taken in at once and the encrypted bytes drain
    // later: both count, so that the pending figure is what the network has
    // still to carry.
    connect(socket, &QSslSocket::bytesWritten, this, [this](qint64 written) { reportProgress(written); });
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [this](qint64) { reportProgress(0); });
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError code) {
        // The server hanging up arrives as the disconnected signal as well;
        // in the middle of a handshake it is the reason the handshake failed.
        if (code == QAbstractSocket::RemoteHostClosedError && !m_handshaking)
            return;
        const QString description = errorDescription();
        m_handshaking = false;
        post([this, description] {
            m_state = sckError;
            emit error(description);
        });
    });
}

void MailSocket::reportProgress(qint64 written)
{
    const qint64 pending = m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite();
    post([this, written, pending] { emit sendProgress(written, pending); });
}

void MailSocket::Connect()
{
    Close();
    m_state = sckConnecting;
    m_socket = std::make_unique<QSslSocket>();
    // Taken afresh for every connection, so that certificates the program
    // came to trust meanwhile count.
    m_socket->setSslConfiguration(QSslConfiguration::defaultConfiguration());
    m_socket->setPeerVerifyMode(QSslSocket::VerifyPeer);
    watch(m_socket.get());
    if (m_encryptFromStart) {
        m_handshaking = true;
        m_socket->connectToHostEncrypted(m_remoteHost, m_remotePort);
    } else {
        m_socket->connectToHost(m_remoteHost, m_remotePort);
    }
}

void MailSocket::Close()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.reset();
    }
    ++m_generation;
    m_state = sckClosed;
    m_encrypted = false;
    m_handshaking = false;
    m_certificateErrors.clear();
}

void MailSocket::StartTls()
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_certificateErrors.clear();
    m_handshaking = true;
    m_socket->startClientEncryption();
}

bool MailSocket::SendData(const QByteArray& data)
{
    if (m_state != sckConnected || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    return m_socket->write(data) == data.size();
}
