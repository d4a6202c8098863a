#include "MailAddress.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QStringList>

namespace {

// Generic codes first, then the country codes; "GB" and "EU" are not among
// them.
const char* const topLevelDomains =
    "AERO BIZ COM COOP EDU GOV INFO INT MIL MUSEUM NAME NET ORG PRO AC AD AE AF AG AI AL AM AN AO AQ AR AS AT AU "
    "AW AZ BA BB BD BE BF BG BH BI BJ BM BN BO BR BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV "
    "CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GD GE GF GG GH GI GL GM GN GP GQ GR GS "
    "GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA "
    "LB LC LI LK LR LS LT LU LV LY MA MC MD MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG "
    "NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE RO RU RW SA SB SC SD SE SG SH SI SJ "
    "SK SL SM SN SO SR ST SV SY SZ TC TD TF TG TH TJ TK TM TN TO TP TR TT TV TW TZ UA UG UK UM US UY UZ VA VC VE "
    "VG VI VN VU WF WS YE YT YU ZA ZM ZW";

} // namespace

QString MailAddress::TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

bool MailAddress::IsValidEmailAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    const QStringList parts = address.split(QLatin1Char('@'));
    return parts.size() == 2 && IsValidHostName(parts.at(1));
}

bool MailAddress::IsValidHostName(const QString& host)
{
    const QString name = TrimBlanks(host).toUpper();
    if (name.isEmpty())
        return false;
    if (IsIPv4Literal(name))
        return true;
    const QStringList labels = name.split(QLatin1Char('.'));
    return labels.size() >= 2 && QString::fromLatin1(topLevelDomains).contains(labels.last(), Qt::CaseInsensitive);
}

// Blanks around, an optional sign and decimal digits.
bool MailAddress::isNumericPart(const QString& part, qint64& value)
{
    const QString text = TrimBlanks(part);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return false;
    value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Anything this long is out of every range the callers test.
        if (value < 100000000000LL)
            value = value * 10 + (c.unicode() - '0');
    }
    if (negative)
        value = -value;
    return true;
}

bool MailAddress::IsIPv4Literal(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        qint64 value = 0;
        if (!isNumericPart(parts.at(i), value) || value > (i == 0 ? 239 : 255))
            return false;
    }
    return true;
}

qint32 MailAddress::ToIPv4Number(const QString& dotted)
{
    const QStringList parts = dotted.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return 0;
    quint32 number = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        qint64 value = 0;
        isNumericPart(parts.at(i), value);
        // The last two hexadecimal digits of the part: its low byte, also for
        // a negative part written in two's complement.
        number |= quint32(value & 0xFF) << (8 * i);
    }
    return qint32(number);
}

QString MailAddress::GetIPHost()
{
    return QHostInfo::localHostName();
}

QString MailAddress::GetIPAddress(QString& hostName)
{
    if (hostName.isEmpty())
        hostName = GetIPHost();
    hostName = TrimBlanks(hostName);
    if (hostName.isEmpty())
        return QString();
    const QHostInfo info = QHostInfo::fromName(hostName);
    if (info.error() != QHostInfo::NoError)
        return QString();
    for (const QHostAddress& address : info.addresses()) {
        bool isIPv4 = false;
        const quint32 ipv4 = address.toIPv4Address(&isIPv4);
        if (isIPv4 && address.protocol() == QAbstractSocket::IPv4Protocol)
            return QHostAddress(ipv4).toString();
    }
    return QString();
}
