#include "MailPing.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

sockaddr_in socketAddress(qint32 targetNumber)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The number's lowest byte is the first part of the address.
    const quint32 inMemoryOrder = qToLittleEndian(quint32(targetNumber));
    std::memcpy(&address.sin_addr, &inMemoryOrder, sizeof inMemoryOrder);
    return address;
}

QHostAddress hostAddress(qint32 targetNumber)
{
    const sockaddr_in address = socketAddress(targetNumber);
    return QHostAddress(ntohl(address.sin_addr.s_addr));
}

} // namespace

MailPing::Reply MailPing::Echo(qint32 targetNumber, const QByteArray& payload, quint16 probePort)
{
    Reply reply;
    if (icmpEcho(targetNumber, payload, reply))
        return reply;
    return tcpProbe(targetNumber, probePort);
}

// False when the ICMP datagram socket cannot be opened or used at all; true
// when the echo went out, answered or not.
bool MailPing::icmpEcho(qint32 targetNumber, const QByteArray& payload, Reply& reply)
{
    Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (!socket.valid())
        return false;

    const quint16 sequence = quint16(QRandomGenerator::global()->bounded(1, 65536));
    QByteArray request(sizeof(icmphdr), '\0');
    auto* header = reinterpret_cast<icmphdr*>(request.data());
    header->type = ICMP_ECHO;
    header->code = 0;
    header->un.echo.sequence = htons(sequence);
    // The kernel fills in the identifier and the checksum of a datagram echo.
    request += payload;

    const sockaddr_in target = socketAddress(targetNumber);
    QElapsedTimer clock;
    clock.start();
    if (::sendto(socket.get(), request.constData(), size_t(request.size()), 0,
                 reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0)
        return false;

    char buffer[sizeof(icmphdr) + 250];
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return true;
        pollfd waiting{socket.get(), POLLIN, 0};
        if (::poll(&waiting, 1, int(left)) <= 0)
            return true;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = ::recvfrom(socket.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                                       &fromLength);
        if (got < ssize_t(sizeof(icmphdr)))
            continue;
        icmphdr answer;
        std::memcpy(&answer, buffer, sizeof answer);
        if (answer.type != ICMP_ECHOREPLY || ntohs(answer.un.echo.sequence) != sequence)
            continue;
        reply.answered = true;
        reply.roundTripMs = qint32(clock.elapsed());
        reply.address = QHostAddress(ntohl(from.sin_addr.s_addr)).toString();
        reply.data = QByteArray(buffer + sizeof(icmphdr), qsizetype(got) - qsizetype(sizeof(icmphdr)));
        return true;
    }
}

MailPing::Reply MailPing::tcpProbe(qint32 targetNumber, quint16 probePort)
{
    Reply reply;
    const QHostAddress target = hostAddress(targetNumber);
    QTcpSocket socket;
    QElapsedTimer clock;
    clock.start();
    socket.connectToHost(target, probePort);
    const bool connected = socket.waitForConnected(timeoutMs);
    // A refusal comes from the host itself, so it has answered as well.
    if (connected || socket.error() == QAbstractSocket::ConnectionRefusedError) {
        reply.answered = true;
        reply.roundTripMs = qint32(clock.elapsed());
        reply.address = target.toString();
    }
    socket.abort();
    return reply;
}
