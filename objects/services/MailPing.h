#pragma once

#include <QByteArray>
#include <QString>

// The echo behind a mail object's host check. An ICMP echo needs a raw
// socket, which an ordinary user may not open on Linux; the kernel's
// unprivileged ICMP datagram socket serves instead where the system allows
// it (net.ipv4.ping_group_range holds the user's group). Where it does not,
// the echo becomes a TCP connection attempt to the given port: a host that
// accepts or refuses the connection within the time limit has answered.
class MailPing
{
public:
    struct Reply
    {
        bool answered = false;
        QString address = QStringLiteral("0.0.0.0"); // who answered
        qint32 roundTripMs = 0;
        QByteArray data;                              // the echoed payload (ICMP only)
    };

    static constexpr int timeoutMs = 255;

    // Sends one echo with the payload to the dotted IPv4 target (already in
    // network order as MailAddress::ToIPv4Number gives it) and waits at most
    // timeoutMs for the answer. probePort is the port of the connection
    // attempt when the ICMP socket cannot be had.
    static Reply Echo(qint32 targetNumber, const QByteArray& payload, quint16 probePort);

private:
    static bool icmpEcho(qint32 targetNumber, const QByteArray& payload, Reply& reply);
    static Reply tcpProbe(qint32 targetNumber, quint16 probePort);
};
