#include "MailComposer.h"

#include <QMimeDatabase>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr qsizetype base64LineLength = 76;
const QString crlf = QStringLiteral("\r\n");

const char* const weekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString hex8(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

bool needsEncodedWords(const QString& text)
{
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code > 126 || (code < 32 && code != '\t'))
            return true;
    }
    return false;
}

// The length in QChars of the character at the position: two for a
// surrogate pair, so that no cut falls inside one.
qsizetype characterLength(const QString& text, qsizetype at)
{
    return at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

qsizetype utf8Length(const QString& text, qsizetype at, qsizetype length)
{
    if (length == 2)
        return 4;
    const ushort code = text.at(at).unicode();
    return code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
}

// The pieces of a text for its UTF-8 header words.
QStringList utf8Pieces(const QString& text, qsizetype maxChars, qsizetype maxBytes)
{
    QStringList pieces;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        qsizetype chars = 0;
        qsizetype bytes = 0;
        while (end < text.size() && chars < maxChars) {
            const qsizetype length = characterLength(text, end);
            const qsizetype size = utf8Length(text, end, length);
            if (bytes + size > maxBytes)
                break;
            bytes += size;
            end += length;
            ++chars;
        }
        pieces << text.mid(start, end - start);
        start = end;
    }
    return pieces;
}

// How many QChars of the text fit on one line of the wire.
qsizetype fittingLength(const QString& text, bool utf8)
{
    if (!utf8)
        return qMin(text.size(), MailComposer::maxLineLength);
    qsizetype at = 0;
    qsizetype bytes = 0;
    while (at < text.size()) {
        const qsizetype length = characterLength(text, at);
        const qsizetype size = utf8Length(text, at, length);
        if (bytes + size > MailComposer::maxLineLength)
            break;
        bytes += size;
        at += length;
    }
    return at;
}

// The UU character of a 6-bit value.
char uuCharacter(int value)
{
    return value == 0 ? '`' : char(value + 32);
}

// A "." right after a lone CR or LF would begin a line for a server that
// takes a bare line end as one.
QString doubleDotsAfterBareLineEnds(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        out += line.at(i);
        const QChar c = line.at(i);
        if ((c == QLatin1Char('\r') || c == QLatin1Char('\n')) && i + 1 < line.size()
            && line.at(i + 1) == QLatin1Char('.'))
            out += QLatin1Char('.');
    }
    return out;
}

// The separator NormaliseMessage splits the text at: CR LF, else CR; an
// empty one when the text is one line.
QString lineSeparatorOf(const QString& text)
{
    if (text.contains(crlf))
        return crlf;
    if (text.contains(QLatin1Char('\r')))
        return QStringLiteral("\r");
    return QString();
}

QString cutLongLine(QString rest, const QString& joiner, bool utf8)
{
    QString out;
    for (;;) {
        const qsizetype fitting = fittingLength(rest, utf8);
        if (fitting >= rest.size())
            break;
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), fitting - 1);
        const qsizetype length = blank >= 0 ? blank + 1 : fitting;
        out += rest.left(length) + joiner;
        rest = rest.mid(length);
        if (rest.startsWith(QLatin1Char('.')))
            rest.prepend(QLatin1Char('.'));
    }
    return out + rest;
}

} // namespace

MailComposer::Clock MailComposer::Clock::system()
{
    return {[] { return QDateTime::currentDateTime(); },
            [](quint32 bound) { return QRandomGenerator::global()->bounded(bound); }};
}

bool MailComposer::fitsLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 255; });
}

QByteArray MailComposer::toEightBit(const QString& text)
{
    return fitsLatin1(text) ? text.toLatin1() : text.toUtf8();
}

QString MailComposer::fromEightBit(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

bool MailComposer::hasEightBitCharacters(const QString& text)
{
    const QByteArray bytes = toEightBit(text);
    for (const char b : bytes) {
        if (quint8(b) > 126)
            return true;
    }
    return false;
}

QString MailComposer::Quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString MailComposer::EncodeHeaderText(const QString& text, bool quoted)
{
    if (!needsEncodedWords(text))
        return quoted ? Quoted(text) : text;
    QStringList words;
    if (fitsLatin1(text)) {
        for (qsizetype at = 0; at < text.size(); at += headerWordChars) {
            const QByteArray piece = text.mid(at, headerWordChars).toLatin1();
            words << QStringLiteral("=?ISO-8859-1?B?") + QString::fromLatin1(piece.toBase64()) + QStringLiteral("?=");
        }
    } else {
        for (const QString& piece : utf8Pieces(text, headerWordChars, headerWordUtf8Bytes))
            words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(piece.toUtf8().toBase64()) + QStringLiteral("?=");
    }
    return words.join(QStringLiteral("\r\n\t"));
}

QString MailComposer::AddressListEntry(const QString& displayName, const QString& address)
{
    const QString name = displayName.isEmpty() ? Quoted(address.trimmed()) : EncodeHeaderText(displayName, true);
    return name + QStringLiteral(" <") + address + QLatin1Char('>');
}

QByteArray MailComposer::Base64Encode(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + (encoded.size() / base64LineLength + 1) * 2);
    for (qsizetype at = 0; at < encoded.size(); at += base64LineLength) {
        out += encoded.mid(at, base64LineLength);
        out += "\r\n";
    }
    if (out.isEmpty())
        out = "\r\n";
    return out;
}

QString MailComposer::Base64EncodeText(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(Base64Encode(toEightBit(text)));
}

QString MailComposer::DecodeBase64String(const QString& text)
{
    static const QString alphabet = QString::fromLatin1(base64Alphabet) + QLatin1Char('=');
    QByteArray out;
    for (qsizetype group = 0; group < text.size(); group += 4) {
        int values[4] = {0, 0, 0, 0};
        int counted = 0;
        for (int i = 0; i < 4; ++i) {
            const qsizetype at = group + i;
            if (at >= text.size()) {
                // Past the end of the text a position counts as the value 0.
                ++counted;
                continue;
            }
            const qsizetype value = alphabet.indexOf(text.at(at));
            if (value < 0)
                return QString();
            if (value == 64)
                break;
            values[i] = int(value);
            ++counted;
        }
        const quint32 bits = quint32(values[0]) << 18 | quint32(values[1]) << 12 | quint32(values[2]) << 6
                             | quint32(values[3]);
        for (int b = 0; b < counted - 1; ++b)
            out += char((bits >> (16 - 8 * b)) & 0xFF);
    }
    return fromEightBit(out);
}

QByteArray MailComposer::UUEncodeLine(const QByteArray& bytes)
{
    if (bytes.size() > 63)
        return QByteArray();
    QByteArray line;
    line += uuCharacter(int(bytes.size()));
    for (qsizetype at = 0; at < bytes.size(); at += 3) {
        const qsizetype inGroup = qMin<qsizetype>(3, bytes.size() - at);
        const quint8 b0 = quint8(bytes.at(at));
        const quint8 b1 = inGroup > 1 ? quint8(bytes.at(at + 1)) : 0;
        const quint8 b2 = inGroup > 2 ? quint8(bytes.at(at + 2)) : 0;
        const int values[4] = {b0 >> 2, ((b0 & 0x03) << 4) | (b1 >> 4), ((b1 & 0x0F) << 2) | (b2 >> 6), b2 & 0x3F};
        for (qsizetype i = 0; i < inGroup + 1; ++i)
            line += uuCharacter(values[i]);
        if (inGroup == 1)
            line += "==";
        else if (inGroup == 2)
            line += "=";
    }
    return line;
}

QString MailComposer::NormaliseMessage(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QString separator = lineSeparatorOf(text);
    const QString joiner = separator.isEmpty() ? crlf : separator;
    const bool utf8 = !fitsLatin1(text);
    QStringList lines = separator.isEmpty() ? QStringList{text} : text.split(separator);
    for (QString& line : lines) {
        if (line.startsWith(QLatin1Char('.')))
            line.prepend(QLatin1Char('.'));
        line = cutLongLine(doubleDotsAfterBareLineEnds(line), joiner, utf8);
    }
    return lines.join(separator);
}

bool MailComposer::HasOverlongLines(const QString& text)
{
    const QString separator = lineSeparatorOf(text);
    const bool utf8 = !fitsLatin1(text);
    const QStringList lines = separator.isEmpty() ? QStringList{text} : text.split(separator);
    return std::any_of(lines.cbegin(), lines.cend(),
                       [utf8](const QString& line) { return fittingLength(line, utf8) < line.size(); });
}

QByteArray MailComposer::QuotedPrintable(const QString& text)
{
    static const char* const hex = "0123456789ABCDEF";
    constexpr qsizetype maxLine = 76;
    const QByteArray bytes = toEightBit(text);
    QByteArray out;
    out.reserve(bytes.size() * 11 / 10 + 16);
    qsizetype lineStart = 0;
    auto append = [&](const char* token, qsizetype size) {
        // A soft break ("=" at the end of the line) leaves room for itself.
        if (out.size() - lineStart + size > maxLine - 1) {
            out += "=\r\n";
            lineStart = out.size();
        }
        out.append(token, size);
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes.at(i));
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
            out += "\r\n";
            lineStart = out.size();
            continue;
        }
        const bool lineEnds = i + 1 == bytes.size() || bytes.at(i + 1) == '\r' || bytes.at(i + 1) == '\n';
        const bool blank = b == ' ' || b == '\t';
        const bool literal = (b >= 33 && b <= 126 && b != '=') || (blank && !lineEnds);
        // A soft break may come before this character: a "." is escaped
        // wherever it could begin a line.
        const bool mayBeginLine = out.size() == lineStart || out.size() - lineStart + 1 > maxLine - 1;
        if (literal && !(b == '.' && mayBeginLine)) {
            const char c = char(b);
            append(&c, 1);
        } else {
            const char escaped[3] = {'=', hex[b >> 4], hex[b & 0x0F]};
            append(escaped, 3);
        }
    }
    return out;
}

bool MailComposer::EmbedPictures(QString& message, QList<Attachment>& attachments)
{
    bool related = false;
    for (Attachment& attachment : attachments) {
        const QString& name = attachment.fileName;
        if (name.isEmpty())
            continue;
        const QString reference = QStringLiteral("cid:") + HeaderFileName(name);
        qsizetype from = 0;
        for (;;) {
            const qsizetype p = message.indexOf(name, from, Qt::CaseInsensitive);
            if (p < 0)
                break;
            const qsizetype lt = message.lastIndexOf(QLatin1Char('<'), p);
            const qsizetype gt = lt >= 0 ? message.indexOf(QLatin1Char('>'), lt) : -1;
            const qsizetype eq = message.lastIndexOf(QLatin1Char('='), p);
            // Only a name inside a tag, in the value of an attribute.
            if (lt < 0 || gt < 0 || !(lt < p && p < gt) || eq < 0) {
                from = p + name.size();
                continue;
            }
            const qsizetype quote = message.indexOf(QLatin1Char('"'), eq);
            const qsizetype cut = quote >= 0 && quote < p ? quote : eq;
            message = message.left(cut + 1) + reference + message.mid(p + name.size());
            attachment.embedded = true;
            related = true;
            from = cut + 1 + reference.size();
        }
    }
    return related;
}

QString MailComposer::GetContentType(const QString& file, const QString& defaultType)
{
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return defaultType;
    const QString extension = file.mid(dot);
    if (extension.size() < 2)
        return defaultType;
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return defaultType;
    return type.name();
}

QString MailComposer::Boundary(const QDateTime& now)
{
    const qint64 day = QDate(1899, 12, 30).daysTo(now.date());
    const double fraction = double(now.time().msecsSinceStartOfDay()) / 86400000.0;
    const quint32 timeValue = quint32(std::nearbyint(fraction * 100000000.0));
    return QStringLiteral("----_=_NextPart_000_") + hex8(quint32(day)) + QLatin1Char('.') + hex8(timeValue);
}

QString MailComposer::NewMessageId(const QDateTime& now, const std::function<quint32(quint32)>& random,
                                   const QString& rightPart)
{
    const QDateTime utc = now.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    QString id = QString::number(d.year()) + twoDigits(d.month()) + twoDigits(d.day()) + twoDigits(t.hour())
                 + twoDigits(t.minute()) + twoDigits(t.second())
                 + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) + QLatin1Char('.');
    for (int i = 0; i < 20; ++i)
        id += QLatin1Char(base64Alphabet[random(61)]);
    return id + QLatin1Char('@') + rightPart;
}

QString MailComposer::TimeZoneText(qint32 offsetSeconds)
{
    const qint32 minutes = offsetSeconds / 60;
    const qint32 magnitude = qAbs(minutes);
    return QLatin1Char(minutes < 0 ? '-' : '+') + twoDigits(magnitude / 60) + twoDigits(magnitude % 60);
}

QString MailComposer::DateHeaderText(const QDateTime& now, const QString& timeZone)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::fromLatin1(weekdayNames[d.dayOfWeek() % 7]) + QStringLiteral(", ") + QString::number(d.day())
           + QLatin1Char(' ') + QString::fromLatin1(monthNames[d.month() - 1]) + QLatin1Char(' ')
           + QString::number(d.year()) + QLatin1Char(' ') + twoDigits(t.hour()) + QLatin1Char(':')
           + twoDigits(t.minute()) + QLatin1Char(':') + twoDigits(t.second()) + QLatin1Char(' ') + timeZone;
}

QByteArray MailComposer::HeaderAndBody(const Content& c)
{
    const QString fromName = c.fromDisplayName.isEmpty() ? Quoted(c.from) : EncodeHeaderText(c.fromDisplayName, true);
    const QString fromValue = fromName + QStringLiteral(" <") + c.from + QLatin1Char('>');
    QStringList lines;
    lines << QStringLiteral("Message-ID: <") + c.messageId + QLatin1Char('>');
    lines << QStringLiteral("From: ") + fromValue;
    lines << QStringLiteral("To: ") + c.toList;
    if (!c.ccList.isEmpty())
        lines << QStringLiteral("Cc: ") + c.ccList;
    lines << QStringLiteral("Subject: ") + EncodeHeaderText(c.subject, false);
    if (!c.replyTo.isEmpty())
        lines << QStringLiteral("Reply-to: <") + c.replyTo + QLatin1Char('>');
    lines << QStringLiteral("Date: ") + c.date;
    if (c.mime) {
        lines << QStringLiteral("MIME-Version: 1.0");
        if (c.priority != 3) {
            lines << QStringLiteral("X-Priority: ") + QString::number(c.priority);
            lines << QStringLiteral("X-MSMail-Priority: ") + c.priorityWord;
        }
        if (c.receipt)
            lines << QStringLiteral("Disposition-Notification-To: ") + fromValue;
        if (c.multipart) {
            lines << (c.related ? QStringLiteral("Content-Type: multipart/related;")
                                : QStringLiteral("Content-Type: multipart/mixed;"));
            lines << QStringLiteral("\tboundary=\"") + c.boundary + QLatin1Char('"');
            lines << QString();
            lines << QStringLiteral("This is a multi-part message in MIME format.");
            lines << QString();
            lines << QStringLiteral("--") + c.boundary;
        }
        lines << (c.html ? QStringLiteral("Content-Type: text/html;") : QStringLiteral("Content-Type: text/plain;"));
        lines << (fitsLatin1(c.message) ? QStringLiteral("\tcharset=\"iso-8859-1\"") : QStringLiteral("\tcharset=\"utf-8\""));
        lines << QStringLiteral("Content-Transfer-Encoding: ")
                     + (c.quotedPrintable ? QStringLiteral("quoted-printable")
                        : c.eightBit      ? QStringLiteral("8bit")
                                          : QStringLiteral("7bit"));
        if (c.html && !c.contentBase.isEmpty())
            lines << QStringLiteral("Content-Base: \"") + c.contentBase + QLatin1Char('"');
    }
    lines << QString();
    const QByteArray body = c.quotedPrintable ? QuotedPrintable(c.message) : toEightBit(c.message);
    return toEightBit(lines.join(crlf) + crlf) + body + "\r\n";
}

QString MailComposer::HeaderFileName(const QString& fileName)
{
    QString name = fileName;
    for (QChar& c : name) {
        if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('"'))
            c = QLatin1Char('_');
    }
    return name;
}

QString MailComposer::ExtendedParameterValue(const QString& text)
{
    // What RFC 2231 lets stand unescaped in a value.
    return QStringLiteral("UTF-8''") + QString::fromLatin1(text.toUtf8().toPercentEncoding("!#$&+^`|"));
}

QString MailComposer::AttachmentHeader(bool mime, const QString& boundary, const Attachment& attachment)
{
    const QString name = HeaderFileName(attachment.fileName);
    if (!mime)
        return QStringLiteral("begin 600 ") + name + crlf;
    // A name that is not plain ASCII goes in both forms readers know: encoded
    // words in the quoted value, and the UTF-8 form of RFC 2231 beside it.
    const bool plain = !needsEncodedWords(name);
    auto parameter = [&](const QString& key) {
        if (plain)
            return QStringList{QLatin1Char('\t') + key + QStringLiteral("=\"") + name + QLatin1Char('"')};
        return QStringList{QLatin1Char('\t') + key + QStringLiteral("=\"") + EncodeHeaderText(name, false) + QStringLiteral("\";"),
                           QLatin1Char('\t') + key + QStringLiteral("*=") + ExtendedParameterValue(name)};
    };
    QStringList lines;
    lines << QStringLiteral("--") + boundary;
    lines << QStringLiteral("Content-Type: ") + GetContentType(name, QStringLiteral("application/octet-stream"))
                 + QLatin1Char(';');
    lines << parameter(QStringLiteral("name"));
    lines << QStringLiteral("Content-Transfer-Encoding: base64");
    lines << QStringLiteral("Content-Disposition: attachment;");
    lines << parameter(QStringLiteral("filename"));
    if (attachment.embedded)
        lines << QStringLiteral("Content-ID: <") + name + QLatin1Char('>');
    lines << QString();
    return lines.join(crlf) + crlf;
}

QString MailComposer::AttachmentTrailer(bool mime)
{
    return mime ? crlf : QStringLiteral("end") + crlf;
}

QString MailComposer::ClosingBoundary(const QString& boundary)
{
    return QStringLiteral("--") + boundary + QStringLiteral("--") + crlf;
}

qint32 MailComposer::EstimateMessageSize(const SizeInputs& in)
{
    auto len = [](const QString& s) { return qint64(s.size()); };
    qint64 size = 0;
    if (in.useAuthentication) {
        size += 2 * len(in.from) + 118;
        if (!in.username.isEmpty())
            size += 4 * len(in.username) / 3;
        if (!in.password.isEmpty())
            size += 4 * len(in.password) / 3;
    } else {
        size += len(in.from) + 93;
    }
    auto addresses = [&](const QStringList& list, qint64 factor) {
        for (qsizetype i = 0; i < list.size(); ++i)
            size += factor * len(list.at(i)) + (i == 0 ? 15 : 21);
    };
    auto names = [&](const QStringList& list) {
        for (const QString& name : list)
            size += len(name) + 11;
    };
    addresses(in.recipients, 2);
    names(in.recipientNames);
    addresses(in.cc, 2);
    names(in.ccNames);
    addresses(in.bcc, 1);
    if (!in.fromDisplayName.isEmpty())
        size += len(in.fromDisplayName) + 3;
    size += len(in.from);
    if (!in.replyTo.isEmpty())
        size += len(in.replyTo) + 14;
    size += len(in.subject) + len(in.message);
    if (in.mime) {
        size += !in.contentBase.isEmpty() && in.html ? len(in.contentBase) + 82 : 64;
        if (in.receipt)
            size += len(in.fromDisplayName) + len(in.from) + 36;
    }
    if (in.attachmentCount > 0) {
        const qint64 n = in.attachmentCount, t = in.attachmentBytes, names = in.attachmentNameChars;
        size += 4 * t / 3;
        if (in.mime)
            size += 182 * n + 2 * names + 2 * (t / 57) + 332;
        else
            size += names + 3 * (t / 45) + 20 * n;
    }
    return qint32(qMin<qint64>(size, std::numeric_limits<qint32>::max()));
}
