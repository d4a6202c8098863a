#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What a mail object writes between the server's go-ahead for the data and
// the end-of-data line, and the text encoders behind it. Every function here
// is pure: the mail object hands in its properties and the moment, and puts
// what comes back on the wire.
//
// Texts travel in ISO-8859-1, the 8-bit code page the message declares,
// byte for byte as ever; a text that holds a character outside it travels
// in UTF-8 instead (encoded header words and a body declared as such), so
// that nothing is lost.
class MailComposer
{
public:
    // Where a message takes its moment and its random letters from. The
    // system clock and generator unless a test or a caller that must
    // reproduce a message fixes them.
    struct Clock
    {
        std::function<QDateTime()> now;              // local time, with its offset from UTC
        std::function<quint32(quint32 bound)> random; // a number from 0 to bound - 1
        static Clock system();
    };

    struct Attachment
    {
        QString path;
        QString fileName;   // the part after the last "/" or "\"
        bool embedded = false;
    };

    // The header lines up to the end of the body: everything of the message
    // that comes before the attachments.
    struct Content
    {
        QString messageId;
        QString from;
        QString fromDisplayName;
        QString toList;
        QString ccList;
        QString subject;
        QString replyTo;
        QString date;
        bool mime = true;
        qint32 priority = 3;
        QString priorityWord;
        bool receipt = false;
        bool multipart = false;
        bool related = false;
        QString boundary;
        bool html = false;
        bool eightBit = false;
        // The body goes quoted-printable: message is then the text as it
        // was written, not normalised.
        bool quotedPrintable = false;
        QString contentBase;
        QString message;    // already normalised
    };

    // What the size estimate of the progress figures counts.
    struct SizeInputs
    {
        bool useAuthentication = false;
        QString from, username, password, fromDisplayName, replyTo, subject, message, contentBase;
        QStringList recipients, recipientNames, cc, ccNames, bcc;
        bool mime = true, html = false, receipt = false;
        qint64 attachmentCount = 0, attachmentBytes = 0, attachmentNameChars = 0;
    };

    static constexpr qsizetype maxLineLength = 998;
    static constexpr qsizetype headerWordChars = 42;
    static constexpr qsizetype headerWordUtf8Bytes = 45;

    // The bytes of a text: ISO-8859-1 when every character fits, else UTF-8.
    static QByteArray toEightBit(const QString& text);
    static QString fromEightBit(const QByteArray& bytes);
    static bool fitsLatin1(const QString& text);
    // Whether any byte of the text, as toEightBit makes it, is above 126.
    static bool hasEightBitCharacters(const QString& text);

    // The text as it may stand in a header: unchanged (or in double quotes
    // when quoted is asked for) when it is plain ASCII; otherwise encoded
    // words "=?ISO-8859-1?B?...?=" of at most 42 characters each, folded with
    // CR LF and a tab. A text with a character outside ISO-8859-1 becomes
    // "=?UTF-8?B?...?=" words of at most 42 characters and 45 bytes, so that
    // no word passes the 75 characters a reader must take; a character is
    // never split between words. A line break or another control character
    // is encoded as well, so it can never start a header line of its own.
    static QString EncodeHeaderText(const QString& text, bool quoted);
    // The text in double quotes, with a quote or a backslash inside escaped.
    static QString Quoted(const QString& text);
    // One entry of the To or Cc list: the name (or the address in quotes)
    // and the address in angle brackets.
    static QString AddressListEntry(const QString& displayName, const QString& address);
    static QString AddressListSeparator() { return QStringLiteral(", \r\n\t"); }

    // Base64 with a CR LF after every 76 characters and at the end.
    static QByteArray Base64Encode(const QByteArray& bytes);
    // The base64 of the text's 8-bit form; an empty text gives an empty text.
    static QString Base64EncodeText(const QString& text);
    // Groups of four; "=" ends a group; a character outside the alphabet
    // makes the whole result empty.
    static QString DecodeBase64String(const QString& text);
    // One UU line of up to 45 bytes: the length character, then four
    // characters for every three bytes; a short last group is padded with
    // "=" ("==" for one byte). More than 63 bytes give an empty result.
    static QByteArray UUEncodeLine(const QByteArray& bytes);

    // The body as it goes on the wire: lines kept with their separator (CR LF,
    // else CR; a text with neither is one line), a leading "." doubled, lines
    // longer than 998 characters cut at the last blank (998 bytes for a text
    // that goes in UTF-8, where a character may take several). A "." that would
    // begin a line for the server after a cut or after a lone CR or LF is
    // doubled too, so that no text can end the data early.
    static QString NormaliseMessage(const QString& text);

    // Whether NormaliseMessage would cut a line of the text.
    static bool HasOverlongLines(const QString& text);
    // The text's bytes (as toEightBit makes them) in quoted-printable lines
    // of at most 76 characters, each CR LF, lone CR or lone LF of the text
    // a line break. A "." that would begin a line is written "=2E", so the
    // result needs no dot-stuffing.
    static QByteArray QuotedPrintable(const QString& text);

    // Replaces, inside the tags of an HTML body, each attachment's path in an
    // attribute value with "cid:" and its file name, and marks it embedded.
    // True when any attachment was marked.
    static bool EmbedPictures(QString& message, QList<Attachment>& attachments);

    // The MIME type of the file's extension (from its last "."), or the
    // default for a name without one or an extension of no known type.
    static QString GetContentType(const QString& file, const QString& defaultType);

    // "----_=_NextPart_000_" with the day number and the time of day in hex.
    static QString Boundary(const QDateTime& now);
    static QString NewMessageId(const QDateTime& now, const std::function<quint32(quint32)>& random,
                                const QString& rightPart);
    static QString DateHeaderText(const QDateTime& now, const QString& timeZone);
    // "+hhmm" or "-hhmm" of an offset from UTC in seconds.
    static QString TimeZoneText(qint32 offsetSeconds);

    // The header and the body, every line ended with CR LF, as bytes: the
    // body in the character set its Content-Type line declares.
    static QByteArray HeaderAndBody(const Content& content);
    // The lines in front of one attachment's data. A file name that is not
    // plain ASCII goes as encoded words in name= and filename=, and as the
    // UTF-8 parameters name*= and filename*= beside them.
    static QString AttachmentHeader(bool mime, const QString& boundary, const Attachment& attachment);
    // The lines after one attachment's data.
    static QString AttachmentTrailer(bool mime);
    static QString ClosingBoundary(const QString& boundary);
    // The file name as it may stand in a header: a control character or a
    // double quote becomes "_".
    static QString HeaderFileName(const QString& fileName);
    // A parameter value in the extended form "UTF-8''" + percent-escapes.
    static QString ExtendedParameterValue(const QString& text);

    static qint32 EstimateMessageSize(const SizeInputs& in);
};
