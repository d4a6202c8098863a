#pragma once

#include "MailComposer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class SmtpSession;
struct SmtpSettings;

enum VALIDATE_HOST_METHOD : qint32 {
    VALIDATE_HOST_NONE = 0,
    VALIDATE_HOST_SYNTAX = 1,
    VALIDATE_HOST_PING = 2,
    VALIDATE_HOST_DNS = 3,
};

enum VALIDATE_METHOD : qint32 {
    VALIDATE_NONE = 0,
    VALIDATE_SYNTAX = 1,
};

enum ENCODE_METHOD : qint32 {
    MIME_ENCODE = 0,
    UU_ENCODE = 1,
};

enum MAIL_PRIORITY : qint32 {
    HIGH_PRIORITY = 1,
    NORMAL_PRIORITY = 3,
    LOW_PRIORITY = 5,
};

// The object library's mail sender. One object holds one outgoing message
// and the settings of the connection that carries it; Send delivers it over
// SMTP, with an optional POP3 sign-in first and an optional AUTH LOGIN.
//
// No member raises an error. A setting that fails its check leaves a text in
// the pending-error list, and the next Send fails with all of them at once;
// every failure comes out as SendFailed with its explanation and sets
// bSendFail. While Send (or Connect) waits for the network it runs the
// program's event loop, so windows keep painting and may call back into the
// program.
//
// Each object has its own connection, so two objects may be under way at
// once; one object carries one message at a time.
class CMail : public QObject
{
    Q_OBJECT

public:
    explicit CMail(QObject* parent = nullptr);
    ~CMail() override;
    CMail(const CMail&) = delete;
    CMail& operator=(const CMail&) = delete;

    // Set False when Send starts and True by every failure report.
    bool bSendFail = false;

    bool AsHTML() const { return m_asHtml; }
    void setAsHTML(bool value) { m_asHtml = value; }
    // Paths of the files to attach; an entry that names no ordinary file
    // leaves "The file you tried to attach does not exist".
    QString Attachment() const;
    void setAttachment(const QString& value);
    QString BccRecipient() const { return joined(m_bcc); }
    void setBccRecipient(const QString& value);
    QString CcDisplayName() const { return joined(m_ccNames); }
    void setCcDisplayName(const QString& value);
    QString CcRecipient() const { return joined(m_cc); }
    void setCcRecipient(const QString& value);
    // Attempts at opening a connection, 1 to 20; other values are ignored.
    qint32 ConnectRetry() const { return m_connectRetry; }
    void setConnectRetry(qint32 value);
    // Seconds for each connection attempt and each reply while connecting,
    // 1 to 120; other values are ignored.
    qint32 ConnectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(qint32 value);
    // The base URL of an HTML body's relative links: "\" becomes "/",
    // "http://" is put in front and "/" behind where missing.
    QString ContentBase() const { return m_contentBase; }
    void setContentBase(const QString& value);
    // The separator of the list properties: the first character of the
    // value. Set it before the lists it is to split.
    QString Delimiter() const { return m_delimiter; }
    void setDelimiter(const QString& value);
    VALIDATE_METHOD EmailAddressValidation() const { return m_addressValidation; }
    void setEmailAddressValidation(VALIDATE_METHOD value) { m_addressValidation = value; }
    ENCODE_METHOD EncodeType() const { return m_encodeType; }
    void setEncodeType(ENCODE_METHOD value) { m_encodeType = value; }
    QString From() const { return m_from; }
    void setFrom(const QString& value);
    QString FromDisplayName() const { return m_fromDisplayName; }
    void setFromDisplayName(const QString& value);
    qint32 MaxRecipients() const { return m_maxRecipients; }
    void setMaxRecipients(qint32 value);
    // The body as it goes on the wire (lines cut, leading dots doubled);
    // after a send with embedded pictures, with their "cid:" references.
    QString Message() const { return m_message; }
    void setMessage(const QString& value);
    // Seconds for each reply of a send and for the data to drain.
    qint32 MessageTimeout() const { return m_messageTimeout; }
    void setMessageTimeout(qint32 value);
    QString Password() const { return m_password; }
    void setPassword(const QString& value);
    MAIL_PRIORITY Priority() const { return m_priority; }
    void setPriority(MAIL_PRIORITY value);
    bool Receipt() const { return m_receipt; }
    void setReceipt(bool value) { m_receipt = value; }
    QString Recipient() const { return joined(m_recipients); }
    void setRecipient(const QString& value);
    QString RecipientDisplayName() const { return joined(m_recipientNames); }
    void setRecipientDisplayName(const QString& value);
    QString ReplyToAddress() const { return m_replyTo; }
    void setReplyToAddress(const QString& value);
    // The host settings test the value by SMTPHostValidation and write the
    // value they tested (or resolved) back into the caller's variable.
    QString POP3Host() const { return m_pop3Host; }
    void setPOP3Host(QString& value);
    void setPOP3Host(const QString& value);
    // The POP3 server's port: 110 unless a server listens elsewhere.
    qint32 POP3Port() const { return m_pop3Port; }
    void setPOP3Port(qint32 value);
    QString SMTPHost() const { return m_smtpHost; }
    void setSMTPHost(QString& value);
    void setSMTPHost(const QString& value);
    VALIDATE_HOST_METHOD SMTPHostValidation() const { return m_hostValidation; }
    void setSMTPHostValidation(VALIDATE_HOST_METHOD value);
    qint32 SMTPPort() const { return m_smtpPort; }
    void setSMTPPort(qint32 value);
    QString Subject() const { return m_subject; }
    void setSubject(const QString& value) { m_subject = value; }
    bool UseAuthentication() const { return m_useAuthentication; }
    void setUseAuthentication(bool value) { m_useAuthentication = value; }
    bool UsePopAuthentication() const { return m_usePopAuthentication; }
    void setUsePopAuthentication(bool value) { m_usePopAuthentication = value; }
    QString Username() const { return m_username; }
    void setUsername(const QString& value) { m_username = value; }

    // Holds the connection open across Send calls and opens it.
    bool Connect();
    // Ends the connection (QUIT) and stops holding it open.
    void Disconnect();
    QString GetContentType(const QString& strFile,
                           const QString& strDefault = QStringLiteral("application/octet-stream"));
    QString GetIPAddress(QString& sHostName);
    QString GetIPHost();
    QVariant IsValidEmailAddress(const QString& AddressString);
    // An echo to the host (see MailPing for how it is sent on Linux; a TCP
    // probe goes to SMTPPort). The answering address is written into
    // Address, "0.0.0.0" when none answered.
    bool Ping(QString& Address, QString* RoundTripTime = nullptr, QString* DataSize = nullptr,
              bool* DataMatch = nullptr);
    // Does nothing when called again while this object is sending.
    void Send();
    void Shutdown() {}
    QString DecodeBase64String(const QString& str2Decode);

    // Fixes the moment and the random letters of the messages, for tests
    // and for reproducing a message; the time zone of the Date header is
    // taken from the clock's moment at once.
    void setClock(const MailComposer::Clock& clock);

signals:
    void SendSuccesful();
    void SendFailed(const QString& Explanation);
    void Status(const QString& Status);
    void Progress(qint32 PercentComplete);

private:
    // What the session reads of this object's settings.
    SmtpSettings smtpSettings() const;
    void AddError(const QString& text);
    void RemoveError(const QString& text);
    void RaiseFailure();
    void reportFailure(const QString& text);

    QString joined(const QStringList& list) const;
    QStringList splitList(const QString& value) const;
    static QStringList CleanList(const QStringList& entries);
    void ValidateAddressList(const QString& value, const QString& checkText);
    void setHost(QString& value, QString& stored, const QString& message);
    bool checkNoLineBreaks(const QStringList& addresses, const QString& checkText);
    void checkStoredAddresses();
    void fitDisplayNames();
    MailComposer::SizeInputs sizeInputs() const;
    void sendMessage();
    bool sendCommand(const QString& command, bool& flag);
    bool sendRecipients(QString& toList, QString& ccList);
    bool sendContent(const QString& toList, const QString& ccList);
    bool sendAttachments(bool mime, const QString& boundary);
    QString scrubbed(QString text) const;

    bool m_asHtml = false;
    QList<MailComposer::Attachment> m_attachments;
    qint64 m_attachmentBytes = 0;
    qint64 m_attachmentNameChars = 0;
    QStringList m_bcc;
    QStringList m_ccNames;
    QStringList m_cc;
    qint32 m_connectRetry = 4;
    qint32 m_connectTimeout = 40;
    QString m_contentBase;
    QString m_delimiter = QStringLiteral(";");
    VALIDATE_METHOD m_addressValidation = VALIDATE_SYNTAX;
    ENCODE_METHOD m_encodeType = MIME_ENCODE;
    QString m_from;
    QString m_fromDisplayName;
    qint32 m_maxRecipients = 100;
    QString m_message;
    // The message as it was set, for a body that goes quoted-printable.
    QString m_messageAsWritten;
    bool m_eightBitBody = false;
    qint32 m_messageTimeout = 60;
    QString m_password;
    MAIL_PRIORITY m_priority = NORMAL_PRIORITY;
    QString m_priorityWord;
    bool m_receipt = false;
    QStringList m_recipients;
    QStringList m_recipientNames;
    QString m_replyTo;
    QString m_pop3Host;
    qint32 m_pop3Port = 110;
    QString m_smtpHost;
    VALIDATE_HOST_METHOD m_hostValidation = VALIDATE_HOST_DNS;
    qint32 m_smtpPort = 25;
    QString m_subject;
    bool m_useAuthentication = false;
    bool m_usePopAuthentication = false;
    QString m_username;

    QStringList m_errors;   // pending, each text at most once, in the order added
    MailComposer::Clock m_clock;
    QString m_timeZone;     // of the Date header, fixed when the object is made
    SmtpSession* m_session; // child of this object
    bool m_sending = false; // a Send or Connect is under way
};
