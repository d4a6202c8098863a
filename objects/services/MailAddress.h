#pragma once

#include <QString>

// The checks a mail object makes on addresses and server names when they are
// set, and the name look-ups behind them. They keep no state.
class MailAddress
{
public:
    // One "@" with a valid host name after it; the part before it is not
    // examined and may be empty.
    static bool IsValidEmailAddress(const QString& address);

    // A dotted IPv4 address, or at least two labels whose last one occurs
    // anywhere within the text of the built-in top-level domain list. The
    // test is one of containment, so a single letter, an empty last label and
    // parts of longer codes pass as well.
    static bool IsValidHostName(const QString& host);

    // Four numeric parts, the first at most 239 and the others at most 255.
    static bool IsIPv4Literal(const QString& text);

    // The dotted address as a 32-bit number whose lowest byte is the first
    // part, the way the address lies in memory in network order on a
    // little-endian machine; anything but four parts gives 0.
    static qint32 ToIPv4Number(const QString& dotted);

    // The local computer's host name, or empty.
    static QString GetIPHost();

    // The first IPv4 address of the host as dotted decimal, or empty when the
    // name does not resolve to one. An empty name stands for the local
    // computer; the name looked up (trimmed of blanks) is written back.
    static QString GetIPAddress(QString& hostName);

    // Removes blanks (spaces only) at both ends; tabs and line breaks stay.
    static QString TrimBlanks(const QString& text);

private:
    static bool isNumericPart(const QString& part, qint64& value);
};
