#include "CMail.h"

#include "LibraryState.h"
#include "MailAddress.h"
#include "MailPing.h"
#include "SecretRegistry.h"
#include "SmtpSession.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString senderError = QStringLiteral("Missing or Invalid Sender E-mail Address");
const QString recipientError = QStringLiteral("Missing or Invalid Recipient E-mail Address");
const QString ccError = QStringLiteral("Invalid Cc: Recipient E-mail Address");
const QString bccError = QStringLiteral("Invalid Bcc: Recipient E-mail Address");
const QString attachmentError = QStringLiteral("The file you tried to attach does not exist");
const QString smtpHostError = QStringLiteral("Invalid or Missing SMTP Host Name");
const QString pop3HostError = QStringLiteral("Invalid or Missing POP3 Host Name");
const QString portError = QStringLiteral("Invalid Remote Port");
const QString crlf = QStringLiteral("\r\n");

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The file name of a path: what follows its last "/" or "\".
QString fileNameOf(const QString& path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

qint32 absolute(qint32 value)
{
    return value == std::numeric_limits<qint32>::min() ? std::numeric_limits<qint32>::max() : qAbs(value);
}

// A URL cannot hold a line break, a control character or a double quote
// literally; written as escapes they cannot end the header line either.
QString escapedForHeader(const QString& url)
{
    QString out;
    for (const QChar c : url) {
        if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('"'))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

} // namespace

SmtpSettings CMail::smtpSettings() const
{
    return SmtpSettings{.SMTPHost = m_smtpHost,
                        .SMTPPort = m_smtpPort,
                        .POP3Host = m_pop3Host,
                        .POP3Port = m_pop3Port,
                        .From = m_from,
                        .Username = m_username,
                        .Password = m_password,
                        .UseAuthentication = m_useAuthentication,
                        .UsePopAuthentication = m_usePopAuthentication,
                        .ConnectRetry = m_connectRetry,
                        .ConnectTimeout = m_connectTimeout};
}

CMail::CMail(QObject* parent) : QObject(parent), m_clock(MailComposer::Clock::system()), m_session(new SmtpSession([this] { return smtpSettings(); }, this))
{
    const LibraryState::MailDefaults& defaults = LibraryState::instance().mailDefaults;
    m_smtpHost = defaults.server;
    m_username = defaults.user;
    setPassword(defaults.password);
    m_timeZone = MailComposer::TimeZoneText(m_clock.now().offsetFromUtc());

    // A status may quote a server's reply, and a server may echo what it
    // was sent.
    connect(m_session, &SmtpSession::Status, this, [this](const QString& text) { emit Status(scrubbed(text)); });
    connect(m_session, &SmtpSession::Progress, this, &CMail::Progress);
    connect(m_session, &SmtpSession::failure, this, &CMail::reportFailure);
}

CMail::~CMail()
{
    if (!m_session->isClosed())
        m_session->CloseSession();
}

void CMail::setClock(const MailComposer::Clock& clock)
{
    m_clock = clock;
    m_timeZone = MailComposer::TimeZoneText(m_clock.now().offsetFromUtc());
}

// --- Pending errors ---

void CMail::AddError(const QString& text)
{
    if (!m_errors.contains(text))
        m_errors << text;
}

void CMail::RemoveError(const QString& text)
{
    for (qsizetype i = 0; i < m_errors.size(); ++i) {
        if (m_errors.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            m_errors.removeAt(i);
            return;
        }
    }
}

void CMail::RaiseFailure()
{
    QString explanation;
    for (const QString& text : std::as_const(m_errors))
        explanation += text + crlf;
    // Emptied before the connection is closed, so that anything reported
    // while it closes is reported on its own, not together with these.
    m_errors.clear();
    bSendFail = true;
    emit SendFailed(scrubbed(explanation));
    if (!m_session->isClosed())
        m_session->CloseSession();
    m_session->flags.failure = true;
}

void CMail::reportFailure(const QString& text)
{
    AddError(text);
    RaiseFailure();
}

void CMail::setPassword(const QString& value)
{
    m_password = value;
    SecretRegistry::Add(value);
}

// A server may echo what it was sent; the password goes into no report.
QString CMail::scrubbed(QString text) const
{
    if (m_password.isEmpty())
        return SecretRegistry::Mask(text);
    const QString hidden = QStringLiteral("********");
    text.replace(m_password, hidden);
    const QString encoded = MailComposer::Base64EncodeText(m_password).remove(crlf);
    if (!encoded.isEmpty())
        text.replace(encoded, hidden);
    return SecretRegistry::Mask(text);
}

// --- Lists ---

QString CMail::joined(const QStringList& list) const
{
    return list.join(m_delimiter);
}

QStringList CMail::splitList(const QString& value) const
{
    if (value.isEmpty())
        return {};
    if (m_delimiter.isEmpty())
        return {value};
    return value.split(m_delimiter);
}

QStringList CMail::CleanList(const QStringList& entries)
{
    QStringList cleaned;
    cleaned.reserve(entries.size());
    for (const QString& entry : entries) {
        QString text = MailAddress::TrimBlanks(entry);
        text.remove(crlf);
        text.remove(QLatin1Char('\t'));
        cleaned << text;
    }
    return cleaned;
}

void CMail::ValidateAddressList(const QString& value, const QString& checkText)
{
    RemoveError(checkText);
    if (m_addressValidation == VALIDATE_SYNTAX) {
        for (const QString& entry : splitList(value)) {
            if (!MailAddress::IsValidEmailAddress(entry)) {
                AddError(checkText);
                return;
            }
        }
    }
}

// An address with a line break in it would start a command or a header
// line of its own, whatever the validation method.
bool CMail::checkNoLineBreaks(const QStringList& addresses, const QString& checkText)
{
    for (const QString& address : addresses) {
        if (holdsLineBreak(address)) {
            AddError(checkText);
            return false;
        }
    }
    return true;
}

void CMail::setRecipient(const QString& value)
{
    m_recipients = CleanList(splitList(value));
    ValidateAddressList(value, recipientError);
    checkNoLineBreaks(m_recipients, recipientError);
}

void CMail::setCcRecipient(const QString& value)
{
    m_cc = CleanList(splitList(value));
    ValidateAddressList(value, ccError);
    checkNoLineBreaks(m_cc, ccError);
}

void CMail::setBccRecipient(const QString& value)
{
    m_bcc = CleanList(splitList(value));
    ValidateAddressList(value, bccError);
    checkNoLineBreaks(m_bcc, bccError);
}

void CMail::setRecipientDisplayName(const QString& value)
{
    m_recipientNames = CleanList(splitList(value));
}

void CMail::setCcDisplayName(const QString& value)
{
    m_ccNames = CleanList(splitList(value));
}

void CMail::setFrom(const QString& value)
{
    m_from = MailAddress::TrimBlanks(value);
    ValidateAddressList(m_from, senderError);
    checkNoLineBreaks({m_from}, senderError);
}

void CMail::setFromDisplayName(const QString& value)
{
    m_fromDisplayName = MailAddress::TrimBlanks(value);
}

void CMail::setReplyToAddress(const QString& value)
{
    m_replyTo = MailAddress::TrimBlanks(value);
}

QString CMail::Attachment() const
{
    QStringList paths;
    for (const MailComposer::Attachment& a : m_attachments)
        paths << a.path;
    return joined(paths);
}

void CMail::setAttachment(const QString& value)
{
    m_attachments.clear();
    m_attachmentBytes = 0;
    m_attachmentNameChars = 0;
    RemoveError(attachmentError);
    const QStringList paths = splitList(value);
    for (const QString& path : paths)
        m_attachments.append({path, QString(), false});
    for (MailComposer::Attachment& attachment : m_attachments) {
        const QFileInfo info(attachment.path);
        if (!info.isFile() || info.isHidden()) {
            AddError(attachmentError);
            break;
        }
        attachment.fileName = fileNameOf(attachment.path);
        m_attachmentBytes += info.size();
        m_attachmentNameChars += attachment.fileName.size();
    }
}

// --- Simple settings ---

void CMail::setConnectRetry(qint32 value)
{
    if (value >= 1 && value <= 20)
        m_connectRetry = value;
}

void CMail::setConnectTimeout(qint32 value)
{
    if (value >= 1 && value <= 120)
        m_connectTimeout = value;
}

void CMail::setContentBase(const QString& value)
{
    QString base = value;
    if (!base.isEmpty()) {
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!base.contains(QLatin1String("http://"), Qt::CaseInsensitive))
            base.prepend(QLatin1String("http://"));
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
    }
    m_contentBase = escapedForHeader(base);
}

void CMail::setDelimiter(const QString& value)
{
    m_delimiter = value.left(1);
}

void CMail::setMaxRecipients(qint32 value)
{
    m_maxRecipients = absolute(value);
}

void CMail::setMessage(const QString& value)
{
    m_messageAsWritten = value;
    m_message = MailComposer::NormaliseMessage(value);
    m_eightBitBody = MailComposer::hasEightBitCharacters(value);
}

void CMail::setMessageTimeout(qint32 value)
{
    m_messageTimeout = absolute(value);
}

void CMail::setPriority(MAIL_PRIORITY value)
{
    m_priority = value;
    switch (value) {
    case HIGH_PRIORITY:
        m_priorityWord = QStringLiteral("High");
        break;
    case NORMAL_PRIORITY:
        m_priorityWord = QStringLiteral("Normal");
        break;
    case LOW_PRIORITY:
        m_priorityWord = QStringLiteral("Low");
        break;
    default:
        break;
    }
}

void CMail::setSMTPPort(qint32 value)
{
    if (value >= 1 && value <= 65535) {
        m_smtpPort = value;
        RemoveError(portError);
    } else {
        AddError(portError);
    }
}

void CMail::setPOP3Port(qint32 value)
{
    if (value >= 1 && value <= 65535)
        m_pop3Port = value;
}

// --- Hosts ---

void CMail::setHost(QString& value, QString& stored, const QString& message)
{
    value.remove(QChar(0));
    bool passes = true;
    if (!value.isEmpty()) {
        switch (m_hostValidation) {
        case VALIDATE_HOST_NONE:
            break;
        case VALIDATE_HOST_SYNTAX:
            passes = MailAddress::IsValidHostName(value);
            break;
        case VALIDATE_HOST_PING:
            passes = Ping(value);
            break;
        case VALIDATE_HOST_DNS:
        default:
            passes = !MailAddress::GetIPAddress(value).isEmpty();
            break;
        }
    }
    if (passes) {
        RemoveError(message);
        stored = value;
    } else {
        AddError(message);
    }
}

void CMail::setSMTPHost(QString& value)
{
    setHost(value, m_smtpHost, smtpHostError);
}

void CMail::setSMTPHost(const QString& value)
{
    QString copy = value;
    setSMTPHost(copy);
}

void CMail::setPOP3Host(QString& value)
{
    setHost(value, m_pop3Host, pop3HostError);
}

void CMail::setPOP3Host(const QString& value)
{
    QString copy = value;
    setPOP3Host(copy);
}

void CMail::setSMTPHostValidation(VALIDATE_HOST_METHOD value)
{
    m_hostValidation = value;
    if (!m_smtpHost.isEmpty()) {
        QString host = m_smtpHost;
        setSMTPHost(host);
    }
}

// --- Checks and look-ups ---

QString CMail::GetContentType(const QString& strFile, const QString& strDefault)
{
    return MailComposer::GetContentType(strFile, strDefault);
}

QString CMail::GetIPAddress(QString& sHostName)
{
    return MailAddress::GetIPAddress(sHostName);
}

QString CMail::GetIPHost()
{
    return MailAddress::GetIPHost();
}

QVariant CMail::IsValidEmailAddress(const QString& AddressString)
{
    return QVariant(MailAddress::IsValidEmailAddress(AddressString));
}

QString CMail::DecodeBase64String(const QString& str2Decode)
{
    return MailComposer::DecodeBase64String(str2Decode);
}

bool CMail::Ping(QString& Address, QString* RoundTripTime, QString* DataSize, bool* DataMatch)
{
    const QString target = MailAddress::IsIPv4Literal(Address) ? Address : MailAddress::GetIPAddress(Address);
    if (target.isEmpty())
        return false;
    QByteArray payload;
    for (int i = 0; i < 32; ++i)
        payload += char(quint8(std::nearbyint(QRandomGenerator::global()->generateDouble() * 254.0 + 1.0)));

    const MailPing::Reply reply = MailPing::Echo(MailAddress::ToIPv4Number(target), payload, quint16(m_smtpPort));
    if (RoundTripTime)
        *RoundTripTime = QString::number(reply.roundTripMs);
    Address = reply.address;
    if (DataSize)
        *DataSize = QString::number(reply.data.size()) + QStringLiteral(" bytes");
    const qsizetype nul = reply.data.indexOf('\0');
    const QByteArray echoed = nul >= 0 ? reply.data.left(nul) : reply.data;
    if (DataMatch && !echoed.isEmpty())
        *DataMatch = QString::fromLatin1(echoed).compare(QString::fromLatin1(payload), Qt::CaseInsensitive) == 0;
    return reply.answered && reply.address == target;
}

// --- Connection ---

bool CMail::Connect()
{
    m_session->flags.heldOpen = true;
    if (m_sending)
        return m_session->isConnected();
    m_sending = true;
    const bool opened = m_session->OpenSession();
    m_sending = false;
    return opened;
}

void CMail::Disconnect()
{
    m_session->flags.heldOpen = false;
    m_session->CloseSession();
}

// --- Send ---

void CMail::checkStoredAddresses()
{
    checkNoLineBreaks({m_from, m_replyTo}, senderError);
    checkNoLineBreaks(m_recipients, recipientError);
    checkNoLineBreaks(m_cc, ccError);
    checkNoLineBreaks(m_bcc, bccError);
}

void CMail::fitDisplayNames()
{
    auto fit = [](QStringList& names, const QStringList& addresses) {
        if (addresses.isEmpty())
            return;
        while (names.size() > addresses.size())
            names.removeLast();
        while (names.size() < addresses.size())
            names << QString();
    };
    fit(m_recipientNames, m_recipients);
    fit(m_ccNames, m_cc);
}

MailComposer::SizeInputs CMail::sizeInputs() const
{
    MailComposer::SizeInputs in;
    in.useAuthentication = m_useAuthentication;
    in.from = m_from;
    in.username = m_username;
    in.password = m_password;
    in.fromDisplayName = m_fromDisplayName;
    in.replyTo = m_replyTo;
    in.subject = m_subject;
    in.message = m_message;
    in.contentBase = m_contentBase;
    in.recipients = m_recipients;
    in.recipientNames = m_recipientNames;
    in.cc = m_cc;
    in.ccNames = m_ccNames;
    in.bcc = m_bcc;
    in.mime = m_encodeType == MIME_ENCODE;
    in.html = m_asHtml;
    in.receipt = m_receipt;
    in.attachmentCount = m_attachments.size();
    in.attachmentBytes = m_attachmentBytes;
    in.attachmentNameChars = m_attachmentNameChars;
    return in;
}

// Sends one command and waits for the flag its answer sets.
bool CMail::sendCommand(const QString& command, bool& flag)
{
    flag = false;
    m_session->SendText(command + crlf);
    return m_session->WaitForFlag(flag, m_messageTimeout, true) && !m_session->flags.failure;
}

bool CMail::sendRecipients(QString& toList, QString& ccList)
{
    QStringList to, cc;
    for (qsizetype i = 0; i < m_recipients.size(); ++i) {
        if (!sendCommand(QStringLiteral("RCPT TO: <") + m_recipients.at(i) + QLatin1Char('>'), m_session->flags.reply))
            return false;
        to << MailComposer::AddressListEntry(m_recipientNames.value(i), m_recipients.at(i));
    }
    for (qsizetype i = 0; i < m_cc.size(); ++i) {
        if (!sendCommand(QStringLiteral("RCPT TO: <") + m_cc.at(i) + QLatin1Char('>'), m_session->flags.reply))
            return false;
        cc << MailComposer::AddressListEntry(m_ccNames.value(i), m_cc.at(i));
    }
    for (const QString& bcc : std::as_const(m_bcc)) {
        const QString address = MailAddress::TrimBlanks(bcc);
        if (!sendCommand(QStringLiteral("RCPT TO: <") + address + QLatin1Char('>'), m_session->flags.reply))
            return false;
    }
    toList = to.join(MailComposer::AddressListSeparator());
    ccList = cc.join(MailComposer::AddressListSeparator());
    return true;
}

bool CMail::sendAttachments(bool mime, const QString& boundary)
{
    m_session->SendText(crlf);
    for (const MailComposer::Attachment& attachment : std::as_const(m_attachments)) {
        emit Status((attachment.embedded ? QStringLiteral("Sending Embedded File, ") : QStringLiteral("Sending Attachment, "))
                    + attachment.fileName + QStringLiteral("..."));
        m_session->SendText(MailComposer::AttachmentHeader(mime, boundary, attachment));
        if (!m_session->SendFile(attachment.path, !mime) || m_session->flags.failure)
            return false;
        m_session->SendText(MailComposer::AttachmentTrailer(mime));
        if (!m_session->PaceAfterAttachment(m_messageTimeout))
            return false;
    }
    return true;
}

bool CMail::sendContent(const QString& toList, const QString& ccList)
{
    const QDateTime now = m_clock.now();
    const qsizetype at = m_from.indexOf(QLatin1Char('@'));
    const QString idDomain = at >= 0 && at + 1 < m_from.size() ? m_from.mid(at + 1) : QStringLiteral("localhost");

    MailComposer::Content content;
    content.messageId = MailComposer::NewMessageId(now, m_clock.random, idDomain);
    content.from = m_from;
    content.fromDisplayName = m_fromDisplayName;
    content.toList = toList;
    content.ccList = ccList;
    content.subject = m_subject;
    content.replyTo = m_replyTo;
    content.date = MailComposer::DateHeaderText(now, m_timeZone);
    content.mime = m_encodeType == MIME_ENCODE;
    content.priority = m_priority;
    content.priorityWord = m_priorityWord;
    content.receipt = m_receipt;
    content.multipart = content.mime && !m_attachments.isEmpty();
    content.related = std::any_of(m_attachments.cbegin(), m_attachments.cend(),
                                  [](const MailComposer::Attachment& a) { return a.embedded; });
    content.boundary = MailComposer::Boundary(now);
    content.html = m_asHtml;
    content.eightBit = m_eightBitBody;
    // A line longer than a server must take, or 8-bit text for a server
    // that did not offer to take it, would arrive changed: such a body goes
    // quoted-printable, which carries it exactly as written.
    content.quotedPrintable =
        content.mime
        && (MailComposer::HasOverlongLines(m_messageAsWritten) || (m_eightBitBody && !m_session->flags.eightBitMime));
    content.contentBase = m_contentBase;
    content.message = content.quotedPrintable ? m_messageAsWritten : m_message;
    m_session->SendBytes(MailComposer::HeaderAndBody(content));

    if (!m_attachments.isEmpty() && !sendAttachments(content.mime, content.boundary))
        return false;
    if (content.multipart)
        m_session->SendText(MailComposer::ClosingBoundary(content.boundary));
    return true;
}

void CMail::Send()
{
    // A window that calls back into the program while this object waits
    // must not start a second conversation inside the first.
    if (m_sending)
        return;
    m_sending = true;
    try {
        sendMessage();
    } catch (const std::exception& e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
    }
    m_sending = false;
}

void CMail::sendMessage()
{
    bSendFail = false;
    if (m_from.isEmpty())
        AddError(senderError);
    if (m_asHtml && m_encodeType == UU_ENCODE)
        AddError(QStringLiteral("Sending HTML requires MIME encoding"));
    const qsizetype recipients = m_recipients.size() + m_cc.size() + m_bcc.size();
    if (recipients == 0)
        AddError(QStringLiteral("No Recipient E-mail Address Specified"));
    if (recipients > m_maxRecipients)
        AddError(QStringLiteral("Too many recipients"));
    checkStoredAddresses();
    fitDisplayNames();
    if (!m_errors.isEmpty()) {
        RaiseFailure();
        return;
    }

    if (!m_attachments.isEmpty() && m_asHtml && MailComposer::EmbedPictures(m_messageAsWritten, m_attachments))
        m_message = MailComposer::NormaliseMessage(m_messageAsWritten);
    m_session->startCounting(MailComposer::EstimateMessageSize(sizeInputs()));
    m_session->flags.failure = false;

    if (!m_session->isConnected() && !m_session->OpenSession())
        return;

    m_session->resetBytesSent();
    emit Status(QStringLiteral("Sending Sender Information..."));
    if (!sendCommand(QStringLiteral("MAIL FROM: <") + m_from + QLatin1Char('>'), m_session->flags.reply))
        return;

    emit Status(QStringLiteral("Sending Recipient Information..."));
    QString toList, ccList;
    if (!sendRecipients(toList, ccList))
        return;

    emit Status(QStringLiteral("Sending Message..."));
    if (!sendCommand(QStringLiteral("DATA"), m_session->flags.dataReady))
        return;

    m_session->flags.reply = false;
    if (!sendContent(toList, ccList))
        return;

    m_session->flags.reply = false;
    m_session->SendText(QStringLiteral(".") + crlf);
    if (!m_session->WaitForFlag(m_session->flags.reply, m_messageTimeout, true))
        return;

    emit Progress(100);
    emit Status(QStringLiteral("Transmission Complete..."));
    if (!m_session->flags.heldOpen)
        m_session->CloseSession();
    emit SendSuccesful();
}
