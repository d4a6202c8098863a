#include "MailSocket.h"

#include <QTcpSocket>

MailSocket::MailSocket(QObject* parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        post([this] {
            m_state = sckConnected;
            emit connected();
        });
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        post([this] {
            m_state = sckClosing;
            emit closed();
        });
    });
    // Read at once, so that the socket goes on signalling new data while the
    // receiver waits inside its handling of this piece.
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        const QByteArray data = m_socket->readAll();
        if (!data.isEmpty())
            post([this, data] { emit dataArrival(data); });
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
        const qint64 pending = m_socket->bytesToWrite();
        post([this, written, pending] { emit sendProgress(written, pending); });
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError code) {
        // The server hanging up arrives as the disconnected signal as well.
        if (code == QAbstractSocket::RemoteHostClosedError)
            return;
        const QString description = m_socket->errorString();
        post([this, description] {
            m_state = sckError;
            emit error(description);
        });
    });
}

MailSocket::~MailSocket()
{
    m_socket->disconnect(this);
    m_socket->abort();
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

void MailSocket::Connect()
{
    m_socket->abort();
    ++m_generation;
    m_state = sckConnecting;
    m_socket->connectToHost(m_remoteHost, m_remotePort);
}

void MailSocket::Close()
{
    m_socket->abort();
    ++m_generation;
    m_state = sckClosed;
}

bool MailSocket::SendData(const QByteArray& data)
{
    if (m_state != sckConnected || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    return m_socket->write(data) == data.size();
}
