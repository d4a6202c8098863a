// The mail sender: its settings and pending errors, the message it writes
// (compared byte for byte), the SMTP conversation against the system's
// aiosmtpd with AUTH LOGIN, and against scripted servers that answer slowly,
// in pieces, with errors or by hanging up; POP3 sign-in; and input that
// tries to add a header or a recipient.
#include "CMail.h"
#include "LibraryState.h"
#include "MailAddress.h"
#include "MailComposer.h"
#include "MailTestSupport.h"
#include "ServicesFixture.h"
#include "SmtpSession.h"

#include <QFile>
#include <QHostInfo>
#include <QJsonArray>
#include <QSslConfiguration>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// GoogleTest looks for PrintTo by argument-dependent lookup, which searches the namespace of the
// printed type. QString and QByteArray live at global scope, so these two must stay outside the
// unnamed namespace below; inside it they would not be found, and a failed comparison would print
// the strings as containers of characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

namespace {

const QString user = QStringLiteral("clinica");
// Several tests search the statuses and failures for this exact text to show that no report
// carries it. It is plain ASCII, so toLatin1() gives the same characters on the wire and in the
// base64 form the tests compare.
const QString password = QStringLiteral("Pw-7f3k9Zq");
// This is a complete pending text with its CR LF already on it. Compare it as it stands: passing
// it through reported() would add a second CR LF that the explanation does not have.
const QString timeoutText = QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request\r\n");

// A server's reply as an explanation reports it: its own text, which ends
// with the reply's CR LF, and the CR LF that follows every pending text.
QString reported(const char* reply)
{
    // Example: "250 x\r\n" becomes "250 x\r\n\r\n", while a piece that came without a line end,
    // such as "25", becomes "25\r\n". A reply must therefore be passed in exactly as the server
    // sent it, line end included.
    return QString::fromLatin1(reply) + QStringLiteral("\r\n");
}

// Builds the expected bytes of a message from its lines, the last one also ended by CR LF.
// toEightBit() picks one encoding for the whole text: accents are single ISO-8859-1 bytes as long
// as each character fits, and one character outside that set would turn the whole expectation into
// UTF-8.
QByteArray crlfJoined(const QStringList& lines)
{
    return MailComposer::toEightBit(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// What a server hands on after undoing the dot-stuffing of the wire.
QByteArray unstuffed(const QByteArray& wire)
{
    // Splitting at LF leaves the CR at the end of each line and an empty last element after the
    // final LF, so join() rebuilds the same line ends.
    QList<QByteArray> lines = wire.split('\n');
    for (QByteArray& line : lines) {
        // One dot is removed and no more: "..línea" on the wire becomes ".línea", the text the
        // sender wrote.
        if (line.startsWith('.'))
            line.remove(0, 1);
    }
    return lines.join('\n');
}

// Creates or overwrites a file in the test's folder and returns its full path. The QFile is closed
// by its destructor when the function returns, so the data is on disk before a caller attaches the
// path. Tests also pass names with accents, CJK characters or a line feed.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return path;
}

// The header lines of a message, folded lines joined to the line they
// continue.
QStringList headerFields(const QByteArray& message)
{
    // The header ends at the first empty line, so the headers of later MIME parts are not looked
    // at; a test that wants those searches the message itself.
    const QString header = MailComposer::fromEightBit(message.left(message.indexOf("\r\n\r\n")));
    QStringList fields;
    for (const QString& line : header.split(QStringLiteral("\r\n"))) {
        // A folded line is appended with its tab: "Content-Type: text/plain;" followed by
        // "\tcharset=..." gives one element. A field that was not folded stays an exact string,
        // which lets a test look for "Content-Transfer-Encoding: 7bit" with contains(). The
        // isEmpty() test keeps last() from being called on an empty list.
        if (line.startsWith(QLatin1Char('\t')) && !fields.isEmpty())
            fields.last() += line;
        else
            fields << line;
    }
    return fields;
}

// Keeps the order and the duplicates of the fields, so a header slipped in through a name or a
// subject shows up as an extra entry in the comparison. The cut is at the first colon, and a colon
// inside the value does no harm.
QStringList fieldNames(const QByteArray& message)
{
    QStringList names;
    for (const QString& field : headerFields(message))
        names << field.section(QLatin1Char(':'), 0, 0);
    return names;
}

// Fixture of the tests that drive a CMail object. newMail() gives an object ready to send one
// short message to a local port, and each test then changes just the settings it is about,
// attaches a MailEvents recorder and calls Send().
class MailTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // LibraryState is one object for the whole process, and a CMail takes its defaults from it
        // when it is constructed. Without this reset the host and the credentials that one test
        // stores there would turn up in the mail objects of the tests that run after it.
        LibraryState::instance().mailDefaults = {};
    }

    // A mail object for the local server on the port, with one recipient.
    std::unique_ptr<CMail> newMail(quint16 port)
    {
        // The server must exist before this call, because its port is needed here. User name and
        // password are filled in for each object, but a test has to switch on
        // setUseAuthentication() or setUsePopAuthentication() before they are used.
        auto mail = std::make_unique<CMail>();
        // The fixed clock makes Message-ID, Date and the MIME boundary the same in each run.
        // Without it the messages could not be compared byte for byte.
        mail->setClock(fixedClock());
        mail->setSMTPHost(QStringLiteral("127.0.0.1"));
        mail->setSMTPPort(port);
        // One attempt is enough against a server that is already listening; the test of an
        // unreachable server raises the number itself.
        mail->setConnectRetry(1);
        // Long enough for a loaded machine; the tests of silence set 1.
        mail->setConnectTimeout(10);
        mail->setMessageTimeout(10);
        mail->setFrom(QStringLiteral("clinica@clinica.es"));
        mail->setRecipient(QStringLiteral("ana@correo.es"));
        mail->setSubject(QStringLiteral("Prueba"));
        mail->setMessage(QStringLiteral("Hola"));
        mail->setUsername(user);
        mail->setPassword(password);
        return mail;
    }

    // GoogleTest makes a new fixture object for each test, so each has its own folder and names
    // such as "informe.txt" do not collide. The folder and its files go when the fixture is
    // destroyed, which is after the test body has finished sending.
    QTemporaryDir m_dir;
};

// The message of the byte-for-byte comparison: sender and recipient names
// with accents, two recipients, a copy and a blind copy, high priority, a
// read receipt, a body with a line that begins with a dot and an attachment.
void fillReferenceMessage(CMail& mail, const QString& attachment)
{
    // Each value set here has its counterpart in referenceWire(); a change in one needs the same
    // change in the other. Two tests share the pair, one against the scripted server and one
    // against aiosmtpd.
    mail.setFromDisplayName(QStringLiteral("Clínica Orvela"));
    mail.setRecipient(QStringLiteral("ana@correo.es;luis@correo.es"));
    // Names belong to the addresses by position. The first has an accent and goes as an encoded
    // word, the second is plain and goes in quotes, so one To: field covers both forms and the
    // folding between two recipients.
    mail.setRecipientDisplayName(QStringLiteral("Ana Pérez;Luis"));
    mail.setCcRecipient(QStringLiteral("vet@clinica.es"));
    // The blind copy must appear in the envelope and nowhere in the message, which is why
    // referenceWire() has no line for it.
    mail.setBccRecipient(QStringLiteral("copia@clinica.es"));
    mail.setSubject(QStringLiteral("Recordatorio de vacunación"));
    mail.setMessage(QStringLiteral("Hola,\r\n.línea con punto\r\nAdiós"));
    mail.setPriority(HIGH_PRIORITY);
    mail.setReceipt(true);
    mail.setAttachment(attachment);
}

// Follows from the moment of fixedClock(), as the Message-ID and the Date in referenceWire() do:
// another moment in the clock needs new values in each of them. The test of the moment texts
// compares it with Boundary() directly.
const QString referenceBoundary = QStringLiteral("----_=_NextPart_000_0000B12C.0243AD03");

QByteArray referenceWire()
{
    // These are the bytes as they cross the connection, with the dot of the second body line
    // doubled. A server that undoes the doubling must be compared with unstuffed(referenceWire())
    // instead. The body is marked 8bit because of its accents, the file's three bytes "ABC" are
    // the line "QUJD", and the Cc address, which was given no name, stands in quotes as its own
    // name.
    return crlfJoined({
        QStringLiteral("Message-ID: <20240305080703045.ABCDEFGHIJKLMNOPQRST@clinica.es>"),
        QStringLiteral("From: =?ISO-8859-1?B?Q2ztbmljYSBPcnZlbGE=?= <clinica@clinica.es>"),
        QStringLiteral("To: =?ISO-8859-1?B?QW5hIFDpcmV6?= <ana@correo.es>, "),
        QStringLiteral("\t\"Luis\" <luis@correo.es>"),
        QStringLiteral("Cc: \"vet@clinica.es\" <vet@clinica.es>"),
        QStringLiteral("Subject: =?ISO-8859-1?B?UmVjb3JkYXRvcmlvIGRlIHZhY3VuYWNp824=?="),
        QStringLiteral("Date: Tue, 5 Mar 2024 09:07:03 +0100"),
        QStringLiteral("MIME-Version: 1.0"),
        QStringLiteral("X-Priority: 1"),
        QStringLiteral("X-MSMail-Priority: High"),
        QStringLiteral("Disposition-Notification-To: =?ISO-8859-1?B?Q2ztbmljYSBPcnZlbGE=?= <clinica@clinica.es>"),
        QStringLiteral("Content-Type: multipart/mixed;"),
        QStringLiteral("\tboundary=\"") + referenceBoundary + QStringLiteral("\""),
        QString(),
        QStringLiteral("This is a multi-part message in MIME format."),
        QString(),
        QStringLiteral("--") + referenceBoundary,
        QStringLiteral("Content-Type: text/plain;"),
        QStringLiteral("\tcharset=\"iso-8859-1\""),
        QStringLiteral("Content-Transfer-Encoding: 8bit"),
        QString(),
        QStringLiteral("Hola,"),
        QStringLiteral("..línea con punto"),
        QStringLiteral("Adiós"),
        QString(),
        QStringLiteral("--") + referenceBoundary,
        QStringLiteral("Content-Type: text/plain;"),
        QStringLiteral("\tname=\"informe.txt\""),
        QStringLiteral("Content-Transfer-Encoding: base64"),
        QStringLiteral("Content-Disposition: attachment;"),
        QStringLiteral("\tfilename=\"informe.txt\""),
        QString(),
        QStringLiteral("QUJD"),
        QString(),
        QStringLiteral("--") + referenceBoundary + QStringLiteral("--"),
    });
}

// --- Encoders and composition ---

TEST(MailComposerTest, Base64LinesAndPadding)
{
    // Three bytes fill one group of four characters, and a single byte leaves two characters of
    // padding. The CR LF belongs to the encoder's result, also after the last line.
    EXPECT_EQ(MailComposer::Base64Encode("ABC"), QByteArray("QUJD\r\n"));
    EXPECT_EQ(MailComposer::Base64Encode("A"), QByteArray("QQ==\r\n"));
    // 57 bytes are 19 groups of three and give 19 * 4 = 76 characters, one full line. One byte
    // more, as in the next case, opens a second line that holds a single byte and so ends in "==".
    const QByteArray line57(57, 'x');
    EXPECT_EQ(MailComposer::Base64Encode(line57), line57.toBase64() + "\r\n");
    const QByteArray twoLines = MailComposer::Base64Encode(QByteArray(58, 'x'));
    EXPECT_EQ(twoLines.indexOf("\r\n"), 76);
    EXPECT_TRUE(twoLines.endsWith("==\r\n"));
    EXPECT_EQ(twoLines.count("\r\n"), 2);
    // The chunk size gives whole lines, so consecutive chunks join cleanly.
    const QByteArray chunk = MailComposer::Base64Encode(QByteArray(11400, 'y'));
    // 11,400 bytes are 200 lines of 57, and each line takes 76 characters and CR LF: 200 * 78 =
    // 15,600. A chunk size that is no multiple of 57 would leave a short or padded line in the
    // middle of a file's data.
    EXPECT_EQ(chunk.size(), 200 * 78);
    EXPECT_EQ(MailComposer::Base64EncodeText(QString()), QString());
    // The text is encoded by its ISO-8859-1 bytes: "ñ" is the one byte F1, hence two characters
    // and two of padding.
    EXPECT_EQ(MailComposer::Base64EncodeText(QStringLiteral("ñ")), QStringLiteral("8Q==\r\n"));
}

// The decoder returns text with one character per byte, and toEightBit() turns it back into bytes
// for the comparison.
TEST(MailComposerTest, DecodeBase64String)
{
    struct Case
    {
        QString in;
        QByteArray out;
    };
    // In "QUJDRA" the first four characters give "ABC"; "RA" is then completed with two zero
    // values and gives "D" and two NUL bytes, six bytes in all, whereas "=" marks bytes to be left
    // out. CR and LF count as characters outside the alphabet, so an encoder's result must lose
    // its line ends before it is decoded here.
    const Case cases[] = {
        {QStringLiteral("VXNlcm5hbWU6"), "Username:"},
        {QStringLiteral("UGFzc3dvcmQ6"), "Password:"},
        {QStringLiteral("QQ=="), "A"},
        {QStringLiteral("QUI="), "AB"},
        {QStringLiteral("8Q=="), "\xF1"},
        // Past the end of the text a position counts as the value 0.
        {QStringLiteral("QUJDRA"), QByteArray("ABCD\0\0", 6)},
        // Any character outside the alphabet empties the whole result.
        {QStringLiteral("QUJD!A=="), ""},
        {QStringLiteral("QUJD\r\n"), ""},
        {QString(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailComposer::toEightBit(MailComposer::DecodeBase64String(c.in)), c.out) << c.in.toStdString();
}

TEST(MailComposerTest, UULines)
{
    // The first character is the number of bytes plus 32: 45 + 32 = 77. The 45 bytes follow as 60
    // characters, which makes 61 with the length and no line end.
    const QByteArray line45 = MailComposer::UUEncodeLine(QByteArray(45, 'a'));
    EXPECT_EQ(line45.at(0), char(77));
    EXPECT_EQ(line45.size(), 61);
    // "ABC" has the length sign "#" (3 + 32 = 35). Its 24 bits split into 16, 20, 9 and 3, and
    // each plus 32 gives "0", "4", ")" and "#".
    EXPECT_EQ(MailComposer::UUEncodeLine("ABC"), QByteArray("#04)#"));
    // An incomplete group is filled up with "=". "A" gives the values 16 and 16, so "00" and two
    // signs; "AB" gives 16, 20 and 8, so "04(" and one. The length character still counts the real
    // bytes, 1 and 2.
    EXPECT_EQ(MailComposer::UUEncodeLine("A"), QByteArray("!00=="));
    EXPECT_EQ(MailComposer::UUEncodeLine("AB"), QByteArray("\"04(="));
    // A zero value is the grave accent, not a blank.
    EXPECT_EQ(MailComposer::UUEncodeLine(QByteArray(3, '\0')), QByteArray("#````"));
    // 64 bytes are too many for one line and the result is empty, not a shortened line, so a
    // caller has to cut its data before it calls.
    EXPECT_EQ(MailComposer::UUEncodeLine(QByteArray(64, 'a')), QByteArray());
}

TEST(MailComposerTest, HeaderWords)
{
    // The second argument asks for quotes round a plain text, as a display name needs them and a
    // subject does not. A text that has to be encoded gets no quotes in either case, since an
    // encoded word inside quotes is not decoded by standard readers.
    EXPECT_EQ(MailComposer::EncodeHeaderText(QStringLiteral("Ana Lopez"), true), QStringLiteral("\"Ana Lopez\""));
    EXPECT_EQ(MailComposer::EncodeHeaderText(QStringLiteral("Ana Lopez"), false), QStringLiteral("Ana Lopez"));
    EXPECT_EQ(MailComposer::EncodeHeaderText(QStringLiteral("Ana Pérez"), true),
              QStringLiteral("=?ISO-8859-1?B?QW5hIFDpcmV6?="));
    // Pieces of 42 characters, folded with CR LF and a tab.
    const QString longName = QStringLiteral("é") + QString(99, QLatin1Char('a'));
    // 100 characters make pieces of 42, 42 and 16, so three words. The split string is CR LF and a
    // tab, the same fold that headerFields() joins again.
    const QStringList words = MailComposer::EncodeHeaderText(longName, true).split(QStringLiteral("\r\n\t"));
    ASSERT_EQ(words.size(), 3);
    for (qsizetype i = 0; i < words.size(); ++i) {
        // "=?ISO-8859-1?B?" is 15 characters and the closing "?=" is 2, so the base64 text starts
        // at 15 and is 17 shorter than the word.
        const QString inner = words.at(i).mid(15, words.at(i).size() - 17);
        EXPECT_TRUE(words.at(i).startsWith(QStringLiteral("=?ISO-8859-1?B?")));
        // Each word is decoded on its own and compared with its own 42 characters, which shows
        // that no base64 group runs over from one word into the next.
        EXPECT_EQ(MailComposer::DecodeBase64String(inner), longName.mid(42 * i, 42));
    }
    // A quote inside a quoted name cannot close it early.
    EXPECT_EQ(MailComposer::EncodeHeaderText(QStringLiteral("Ana \"la vet\""), true),
              QStringLiteral("\"Ana \\\"la vet\\\"\""));
}

// One QChar, but three bytes in UTF-8 and outside ISO-8859-1: it separates limits counted in
// characters from limits counted in bytes.
const QChar euro(0x20AC);

// Each copy is one character that takes two QChars and four UTF-8 bytes, so a cut counted in
// QChars could fall inside it.
QString smiles(int n)
{
    return QString::fromUtf8("\xF0\x9F\x98\x80").repeated(n);
}

// Outside ISO-8859-1 a text goes as UTF-8 words: never more than 42
// characters nor 45 bytes each (75 characters of word at most), never a
// character split between two, and together the text as it was.
TEST(MailComposerTest, HeaderWordsOutsideLatin1)
{
    // The texts reach both limits. The third is 40 characters of three bytes and 7 of four: 15 of
    // the first kind already make 45 bytes, and its third word can take 10 of them and 3 of the
    // others, 42 bytes, since a fourth would make 46. The last text is mostly ASCII, where the
    // limit of 42 characters comes first.
    for (const QString& text :
         {QStringLiteral("25 \u20AC"), QStringLiteral("Factura 25 \u20AC \u2014 \u0153uvre"),
          QString::fromUtf8("\xE8\xA8\xBA\xE5\xAF\x9F").repeated(20) + smiles(7),
          QStringLiteral("Recordatorio de la vacuna antirr\u00E1bica anual para su mascota: cita el lunes \u2014 gracias")}) {
        const QString encoded = MailComposer::EncodeHeaderText(text, true);
        QString decoded;
        for (const QString& word : encoded.split(QStringLiteral("\r\n\t"))) {
            ASSERT_TRUE(word.startsWith(QStringLiteral("=?UTF-8?B?")) && word.endsWith(QStringLiteral("?="))) << word.toStdString();
            EXPECT_LE(word.size(), 75);
            // "=?UTF-8?B?" is 10 characters and "?=" is 2. A word of 45 bytes has 60 base64
            // characters and is 72 long, within the 75 that the line above checks.
            const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12).toLatin1());
            const QString piece = QString::fromUtf8(bytes);
            // A character cut in two decodes to the replacement character, whose bytes differ from
            // the ones received. Encoding the piece again therefore finds a split that the joined
            // text might hide.
            EXPECT_EQ(piece.toUtf8(), bytes) << "a character split in " << word.toStdString();
            // toUcs4() counts whole characters; size() would count the two halves of a surrogate
            // pair separately.
            EXPECT_LE(piece.toUcs4().size(), 42);
            decoded += piece;
        }
        EXPECT_EQ(decoded, text);
    }
    // The bytes of a text: ISO-8859-1 when it fits, else UTF-8.
    EXPECT_EQ(MailComposer::toEightBit(QStringLiteral("Adi\u00F3s")), QByteArray("Adi\xF3s"));
    // The choice is made for the whole text: with the euro sign present, the "ó" also becomes the
    // two bytes C3 B3, although it is the single byte F3 in the line above. The two encodings are
    // not mixed in one text, so one charset name describes it.
    EXPECT_EQ(MailComposer::toEightBit(QStringLiteral("Adi\u00F3s 25 \u20AC")), QByteArray("Adi\xC3\xB3s 25 \xE2\x82\xAC"));
    EXPECT_TRUE(MailComposer::hasEightBitCharacters(QStringLiteral("25 \u20AC")));
    EXPECT_FALSE(MailComposer::hasEightBitCharacters(QStringLiteral("25 EUR")));
}

// A file name that is not plain ASCII goes as encoded words in the quoted
// values and as RFC 2231 parameters beside them; a plain one as ever.
TEST(MailComposerTest, AttachmentFileNames)
{
    // Builds an attachment from a path, the name to show and the flag for an embedded picture. The
    // flag is false here, so the header closes after the file name; an embedded picture has a
    // Content-ID line there as well.
    const auto header = [](const QString& name) {
        return MailComposer::AttachmentHeader(true, QStringLiteral("B"), {QStringLiteral("/x/") + name, name, false});
    };
    EXPECT_EQ(header(QStringLiteral("informe.txt")),
              QStringLiteral("--B\r\nContent-Type: text/plain;\r\n\tname=\"informe.txt\"\r\nContent-Transfer-Encoding: base64\r\n"
                             "Content-Disposition: attachment;\r\n\tfilename=\"informe.txt\"\r\n\r\n"));
    // The name is given twice in each place. The quoted value is an encoded word, here in
    // ISO-8859-1 because the name fits, and the starred parameter holds the same name
    // percent-escaped from UTF-8, "ó" as %C3%B3. A reader that knows one of the two forms still
    // gets the name.
    EXPECT_EQ(header(QStringLiteral("vacunaci\u00F3n N\u00FA\u00F1ez.pdf")),
              QStringLiteral("--B\r\nContent-Type: application/pdf;\r\n"
                             "\tname=\"=?ISO-8859-1?B?dmFjdW5hY2nzbiBO+vFlei5wZGY=?=\";\r\n"
                             "\tname*=UTF-8''vacunaci%C3%B3n%20N%C3%BA%C3%B1ez.pdf\r\n"
                             "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
                             "\tfilename=\"=?ISO-8859-1?B?dmFjdW5hY2nzbiBO+vFlei5wZGY=?=\";\r\n"
                             "\tfilename*=UTF-8''vacunaci%C3%B3n%20N%C3%BA%C3%B1ez.pdf\r\n\r\n"));
    // The starred value has no quotes round it, so blanks, semicolons, quotes, apostrophes and
    // parentheses are escaped as well as the non-ASCII bytes. A bare semicolon would end the
    // parameter, and the apostrophe separates charset, language and value.
    EXPECT_EQ(MailComposer::ExtendedParameterValue(QStringLiteral("a b;c\"d'e(1)\u20AC.txt")),
              QStringLiteral("UTF-8''a%20b%3Bc%22d%27e%281%29%E2%82%AC.txt"));
}

TEST(MailComposerTest, HeaderWordsNeverCarryALineBreak)
{
    // The three texts are plain ASCII and would otherwise go as they are. The line break alone, be
    // it CR LF, LF or CR, is what makes the encoder choose an encoded word.
    for (const QString& text : {QStringLiteral("Hola\r\nBcc: intruso@malo.es"), QStringLiteral("Hola\nBcc: x@y.es"),
                                QStringLiteral("Hola\rTo: x@y.es")}) {
        for (const bool quoted : {false, true}) {
            const QString encoded = MailComposer::EncodeHeaderText(text, quoted);
            EXPECT_TRUE(encoded.startsWith(QStringLiteral("=?ISO-8859-1?B?"))) << encoded.toStdString();
            EXPECT_FALSE(encoded.contains(QLatin1Char('\n')));
            EXPECT_FALSE(encoded.contains(QLatin1Char('\r')));
            // The line break is not dropped but carried inside the base64, so the reader gets the
            // subject or name as typed. Each text is well under 42 characters and makes a single
            // word, which is why one cut from 15 is enough.
            EXPECT_EQ(MailComposer::DecodeBase64String(encoded.mid(15, encoded.size() - 17)), text);
        }
    }
}

TEST(MailComposerTest, NormaliseMessage)
{
    // 998 is the most that fits on one line of an SMTP message: the limit is 1,000 bytes with the
    // CR LF.
    const QString line998(998, QLatin1Char('x'));
    struct Case
    {
        const char* what;
        QString in;
        QString out;
    };
    // A text with CR LF is divided there, and one without it at a bare CR; the line end put in by
    // a cut is the same as the text's, as the "\rz" case shows. A bare LF divides nothing, but a
    // dot after it is doubled. The limit counts bytes: 332 euro signs and "ab" are 996 + 2 = 998
    // and stay whole, 333 signs are 999 and are cut after 332; of 250 characters of four bytes,
    // 249 (996 bytes) stay on the first line.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"a leading dot is doubled", QStringLiteral(".uno\r\ndos\r\n.tres"), QStringLiteral("..uno\r\ndos\r\n..tres")},
        {"998 characters stay whole", line998, line998},
        {"999 without blanks are cut after 998", line998 + QLatin1Char('y'), line998 + QStringLiteral("\r\ny")},
        {"cut at the last blank, which stays", QString(990, QLatin1Char('a')) + QStringLiteral(" ") + QString(20, QLatin1Char('b')),
         QString(990, QLatin1Char('a')) + QStringLiteral(" \r\n") + QString(20, QLatin1Char('b'))},
        {"a line of LF only is one line", QStringLiteral("uno\ndos\ntres"), QStringLiteral("uno\ndos\ntres")},
        {"CR alone separates", QStringLiteral("uno\r.dos"), QStringLiteral("uno\r..dos")},
        {"cut pieces with CR separators", QStringLiteral("a\r") + line998 + QLatin1Char('z'),
         QStringLiteral("a\r") + line998 + QStringLiteral("\rz")},
        // A dot that a server could read as the start of a line is doubled:
        // after a cut, and after a bare line end inside a line.
        {"a cut piece that begins with a dot", line998 + QStringLiteral(".\r\nMAIL FROM:<x@y.es>"),
         line998 + QStringLiteral("\r\n..\r\nMAIL FROM:<x@y.es>")},
        {"a dot after a bare LF", QStringLiteral("uno\n.\nRCPT TO:<x@y.es>"), QStringLiteral("uno\n..\nRCPT TO:<x@y.es>")},
        {"a dot after a bare LF in a CR LF text", QStringLiteral("uno\n.\r\ndos"), QStringLiteral("uno\n..\r\ndos")},
        // A text that goes in UTF-8 is cut by its bytes, never inside a
        // character.
        {"998 bytes of UTF-8 stay whole", QString(332, euro) + QStringLiteral("ab"), QString(332, euro) + QStringLiteral("ab")},
        {"999 bytes of UTF-8 are cut", QString(333, euro), QString(332, euro) + QStringLiteral("\r\n") + euro},
        {"UTF-8 cut at the last blank within 998 bytes", QString(300, euro) + QLatin1Char(' ') + QString(100, euro),
         QString(300, euro) + QStringLiteral(" \r\n") + QString(100, euro)},
        {"a surrogate pair is not split", smiles(250), smiles(249) + QStringLiteral("\r\n") + smiles(1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailComposer::NormaliseMessage(c.in), c.out) << c.what;
}

TEST(MailComposerTest, QuotedPrintable)
{
    // 75 characters and the "=" of the soft break fill a line of 76 exactly.
    const QString a75(75, QLatin1Char('a'));
    struct Case
    {
        const char* what;
        QString in;
        QByteArray out;
    };
    // An escape moves to the next line as a whole: 74 letters and "=3D" would make 77, so the
    // break comes after 74. A dot is escaped when it begins an encoded line, be it after a real
    // line end or a soft break, so this form needs no doubling of dots; the dot in "dos." stays.
    // The blank or tab before a line end, or at the end of the text, is escaped because mail
    // servers may strip it.
    const Case cases[] = {
        {"printable text stays", QStringLiteral("Hola, Ana: 2 dosis"), "Hola, Ana: 2 dosis"},
        {"\"=\" and 8-bit bytes are escaped", QStringLiteral("2=2 Adi\u00F3s"), "2=3D2 Adi=F3s"},
        {"UTF-8 text by its bytes", QStringLiteral("25 \u20AC"), "25 =E2=82=AC"},
        {"blanks before a line end are escaped", QStringLiteral("uno \r\ndos\t"), "uno=20\r\ndos=09"},
        {"every line end is CR LF", QStringLiteral("a\nb\rc\r\nd\r\n"), "a\r\nb\r\nc\r\nd\r\n"},
        {"a dot that begins a line is escaped", QStringLiteral(".uno\r\n.\r\ndos."), "=2Euno\r\n=2E\r\ndos."},
        {"lines of 76 with the soft break", a75 + QStringLiteral("bcd"), a75.toLatin1() + "=\r\nbcd"},
        {"a dot after a soft break", a75 + QLatin1Char('.'), a75.toLatin1() + "=\r\n=2E"},
        {"an escape is never split", a75.left(74) + QLatin1Char('='), a75.left(74).toLatin1() + "=\r\n=3D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailComposer::QuotedPrintable(c.in), c.out) << c.what;
}

TEST(MailComposerTest, EmbedPictures)
{
    // The first file's name has a capital that the HTML does not, so the match has to ignore case.
    // Both files are outside the test's folder and need not exist: the function works on names
    // alone.
    QList<MailComposer::Attachment> attachments{{QStringLiteral("/home/u/fotos/Foto.png"), QStringLiteral("Foto.png"), false},
                                                {QStringLiteral("/home/u/informe.pdf"), QStringLiteral("informe.pdf"), false}};
    QString html = QStringLiteral("<p>foto.png</p><img alt=x src=\"file:///home/u/fotos/foto.png\"><img src=foto.png>");
    EXPECT_TRUE(MailComposer::EmbedPictures(html, attachments));
    // The whole value of src is replaced, path and scheme included, whether it was quoted or not,
    // and the reference takes the attachment's own spelling, "Foto.png". The same name in the
    // paragraph's text stays as it was.
    EXPECT_EQ(html, QStringLiteral("<p>foto.png</p><img alt=x src=\"cid:Foto.png\"><img src=cid:Foto.png>"));
    // The flag tells the later steps to send the file as an embedded picture; the report that the
    // page does not mention keeps it false and goes as an ordinary attachment.
    EXPECT_TRUE(attachments.at(0).embedded);
    EXPECT_FALSE(attachments.at(1).embedded);
    // A second run finds the references and leaves them.
    const QString once = html;
    // The result is still true although nothing is left to replace. That matters for an object
    // that sends twice, because Send() keeps the changed HTML as its message and runs over it
    // again.
    EXPECT_TRUE(MailComposer::EmbedPictures(html, attachments));
    EXPECT_EQ(html, once);

    // A name that appears in the text but in no src is no reference: the function returns false
    // and leaves the text alone.
    QList<MailComposer::Attachment> outside{{QStringLiteral("/x/logo.png"), QStringLiteral("logo.png"), false}};
    QString text = QStringLiteral("<p>Adjunto logo.png</p>");
    EXPECT_FALSE(MailComposer::EmbedPictures(text, outside));
    EXPECT_EQ(text, QStringLiteral("<p>Adjunto logo.png</p>"));
}

TEST(MailComposerTest, ContentTypes)
{
    // The fallback is the caller's answer for names that tell nothing: no extension at all, an
    // unknown one, or a dot with nothing after it. The extension is compared without regard to
    // case, as "foto.JPG" shows.
    const QString fallback = QStringLiteral("application/octet-stream");
    EXPECT_EQ(MailComposer::GetContentType(QStringLiteral("foto.JPG"), fallback), QStringLiteral("image/jpeg"));
    EXPECT_EQ(MailComposer::GetContentType(QStringLiteral("informe.pdf"), fallback), QStringLiteral("application/pdf"));
    EXPECT_EQ(MailComposer::GetContentType(QStringLiteral("nota.txt"), fallback), QStringLiteral("text/plain"));
    EXPECT_EQ(MailComposer::GetContentType(QStringLiteral("LEEME"), QStringLiteral("x/y")), QStringLiteral("x/y"));
    EXPECT_EQ(MailComposer::GetContentType(QStringLiteral("datos.zzqq"), fallback), fallback);
    EXPECT_EQ(MailComposer::GetContentType(QStringLiteral("punto."), fallback), fallback);
}

TEST(MailComposerTest, MomentTexts)
{
    // now and random are functions held by the clock, so a test can put fixed ones in their place.
    // The moment is read once and passed on, which keeps the texts made from it consistent with
    // each other.
    const MailComposer::Clock clock = fixedClock();
    const QDateTime now = clock.now();
    EXPECT_EQ(MailComposer::Boundary(now), referenceBoundary);
    // The ID is the moment in UTC to the millisecond (08:07:03.045, one hour behind the 09:07:03
    // +0100 of the Date), a dot, twenty letters drawn through random, and the domain.
    EXPECT_EQ(MailComposer::NewMessageId(now, clock.random, QStringLiteral("clinica.es")),
              QStringLiteral("20240305080703045.ABCDEFGHIJKLMNOPQRST@clinica.es"));
    EXPECT_EQ(MailComposer::DateHeaderText(now, QStringLiteral("+0100")), QStringLiteral("Tue, 5 Mar 2024 09:07:03 +0100"));
    // The offset comes in seconds and goes out as hours and minutes: 7200 is two hours, and -12600
    // is three and a half hours west, -0330. The sign belongs to the whole, not to the minutes.
    EXPECT_EQ(MailComposer::TimeZoneText(0), QStringLiteral("+0000"));
    EXPECT_EQ(MailComposer::TimeZoneText(7200), QStringLiteral("+0200"));
    EXPECT_EQ(MailComposer::TimeZoneText(-12600), QStringLiteral("-0330"));
    const QDateTime midnight(QDate(1899, 12, 31), QTime(0, 0), Qt::UTC);
    // One day after 30 December 1899 gives 1 and midnight gives 0: the first group counts days,
    // the second the part of the day. The reference agrees: 5 March 2024 is day 45356, hex B12C,
    // and 09:07:03.045 is 0.37989635 of a day, which times 100,000,000 is hex 0243AD03.
    EXPECT_EQ(MailComposer::Boundary(midnight), QStringLiteral("----_=_NextPart_000_00000001.00000000"));
}

TEST(MailComposerTest, SizeEstimate)
{
    // The notes beside the settings give the length of each text and the fixed amount added to it,
    // and the sums below list them in the same order. An empty recipient name still costs its
    // fixed 11.
    MailComposer::SizeInputs in;
    in.from = QStringLiteral("a@b.es");                 // 6 + 93, and 6 once more
    in.recipients = {QStringLiteral("c@d.es"), QStringLiteral("ef@d.es")};   // 2*6+15, 2*7+21
    in.recipientNames = {QStringLiteral("Ana"), QString()};                  // 3+11, 0+11
    in.bcc = {QStringLiteral("g@d.es")};                                     // 6+15
    in.subject = QStringLiteral("Hola");                                     // 4
    in.message = QStringLiteral("Mensaje");                                  // 7, MIME 64
    // The terms add up to 288, the figure that the next two expectations start from.
    EXPECT_EQ(MailComposer::EstimateMessageSize(in), 99 + 27 + 35 + 14 + 11 + 21 + 6 + 4 + 7 + 64);
    in.attachmentCount = 2;
    in.attachmentBytes = 1000;
    in.attachmentNameChars = 10;
    // 1,000 bytes of file grow by a third in base64, to 1333, and the ten characters of the names
    // count twice, since a MIME part carries the name in both "name=" and "filename=".
    EXPECT_EQ(MailComposer::EstimateMessageSize(in), 288 + 1333 + 364 + 20 + 34 + 332);
    in.mime = false;
    // Without MIME the 64 added for the body go, and the names count once, as they stand in the
    // "begin" line. The growth of the file data is reckoned the same for both encodings.
    EXPECT_EQ(MailComposer::EstimateMessageSize(in), 288 - 64 + 1333 + 10 + 66 + 40);
}

// --- Settings and pending errors ---

TEST_F(MailTest, DefaultsComeFromTheLibrarysMailSettings)
{
    // Must be set before the object is constructed: the constructor copies the values, and the
    // last check of this test shows that the object does not look at them again.
    LibraryState::instance().mailDefaults = {QStringLiteral("smtp.clinica.es"), user, password};
    CMail mail;
    EXPECT_EQ(mail.SMTPHost(), QStringLiteral("smtp.clinica.es"));
    EXPECT_EQ(mail.Username(), user);
    EXPECT_EQ(mail.Password(), password);
    EXPECT_EQ(mail.ConnectRetry(), 4);
    EXPECT_EQ(mail.ConnectTimeout(), 40);
    EXPECT_EQ(mail.MessageTimeout(), 60);
    EXPECT_EQ(mail.MaxRecipients(), 100);
    EXPECT_EQ(mail.SMTPPort(), 25);
    EXPECT_EQ(mail.POP3Port(), 110);
    EXPECT_EQ(mail.Delimiter(), QStringLiteral(";"));
    EXPECT_EQ(mail.Priority(), NORMAL_PRIORITY);
    EXPECT_EQ(mail.EmailAddressValidation(), VALIDATE_SYNTAX);
    // The default check of a host asks the name service. Tests that must not depend on it choose
    // another method or give an address or "localhost".
    EXPECT_EQ(mail.SMTPHostValidation(), VALIDATE_HOST_DNS);
    EXPECT_EQ(mail.EncodeType(), MIME_ENCODE);
    EXPECT_FALSE(mail.bSendFail);
    // A later change of the library's settings leaves existing objects be.
    LibraryState::instance().mailDefaults = {QStringLiteral("otro.es"), QString(), QString()};
    EXPECT_EQ(mail.SMTPHost(), QStringLiteral("smtp.clinica.es"));
}

TEST_F(MailTest, RangesOfTheNumericSettings)
{
    // Values out of range are ignored and the setting keeps what it had: 0 and 121 leave the
    // default of 40, and 120 is still taken. For the number of tries 20 is the last value that is
    // taken.
    CMail mail;
    mail.setConnectTimeout(0);
    mail.setConnectTimeout(121);
    EXPECT_EQ(mail.ConnectTimeout(), 40);
    mail.setConnectTimeout(120);
    EXPECT_EQ(mail.ConnectTimeout(), 120);
    mail.setConnectRetry(21);
    mail.setConnectRetry(0);
    EXPECT_EQ(mail.ConnectRetry(), 4);
    mail.setConnectRetry(20);
    EXPECT_EQ(mail.ConnectRetry(), 20);
    // Here a negative number is not refused but loses its sign: -5 becomes 5, and the message
    // time-out below goes from -30 to 30.
    mail.setMaxRecipients(-5);
    EXPECT_EQ(mail.MaxRecipients(), 5);
    mail.setMessageTimeout(-30);
    EXPECT_EQ(mail.MessageTimeout(), 30);
    mail.setSMTPPort(70000);
    EXPECT_EQ(mail.SMTPPort(), 25);
    mail.setSMTPPort(587);
    EXPECT_EQ(mail.SMTPPort(), 587);
    // The delimiter is a single character; a text of two leaves the semicolon in force.
    mail.setDelimiter(QStringLiteral("; "));
    EXPECT_EQ(mail.Delimiter(), QStringLiteral(";"));
}

TEST_F(MailTest, ContentBaseIsMadeAnHttpFolder)
{
    CMail mail;
    mail.setContentBase(QStringLiteral("servidor\\web\\fotos"));
    EXPECT_EQ(mail.ContentBase(), QStringLiteral("http://servidor/web/fotos/"));
    mail.setContentBase(QStringLiteral("HTTP://servidor/web/"));
    EXPECT_EQ(mail.ContentBase(), QStringLiteral("HTTP://servidor/web/"));
    mail.setContentBase(QString());
    EXPECT_EQ(mail.ContentBase(), QString());
    // A line break or a quote cannot end the header line it goes into.
    mail.setContentBase(QStringLiteral("http://a/\r\nBcc: x@y.es\""));
    EXPECT_EQ(mail.ContentBase(), QStringLiteral("http://a/%0D%0ABcc: x@y.es%22/"));
}

TEST_F(MailTest, ListsAreSplitCleanedAndJoined)
{
    CMail mail;
    // The checks have to be off here: the list ends with a delimiter and so has an empty last
    // entry, which the syntax check reports as an error.
    mail.setEmailAddressValidation(VALIDATE_NONE);
    mail.setRecipient(QStringLiteral(" ana@correo.es ;\tluis@\r\ncorreo.es;"));
    // Blanks, tabs and the CR LF inside the second address are gone, but the empty entry after the
    // last delimiter is kept, hence the semicolon at the end.
    EXPECT_EQ(mail.Recipient(), QStringLiteral("ana@correo.es;luis@correo.es;"));
    // A new delimiter joins the stored entries; it does not split them again.
    mail.setDelimiter(QStringLiteral(","));
    EXPECT_EQ(mail.Recipient(), QStringLiteral("ana@correo.es,luis@correo.es,"));
    mail.setRecipientDisplayName(QStringLiteral("Ana;Luis"));
    EXPECT_EQ(mail.RecipientDisplayName(), QStringLiteral("Ana;Luis"));
}

TEST_F(MailTest, PendingErrorsAreReportedAllAtOnceByTheNextSend)
{
    CMail mail;
    // The recorder is connected to the object before anything is set or sent, so it sees each
    // signal: failures with their text, statuses, successes and progress.
    MailEvents events(mail);
    // The setters report nothing themselves. Each one that refuses its value leaves a text pending
    // in the object, and Send() hands them over together in a single failure.
    mail.setFrom(QStringLiteral("clinica@clinica"));          // no top-level domain
    mail.setRecipient(QStringLiteral("ana@correo.es;"));      // an empty last entry
    mail.setCcRecipient(QStringLiteral("a@@b.es"));
    mail.setBccRecipient(QStringLiteral("x@y.gb"));
    mail.setAttachment(m_dir.filePath(QStringLiteral("missing.pdf")));
    mail.setSMTPPort(0);
    // With the syntax method the two hosts below are judged by their form alone, so the test needs
    // no name service. "servidor" has no dot and ".gb" is not among the accepted endings.
    mail.setSMTPHostValidation(VALIDATE_HOST_SYNTAX);
    mail.setSMTPHost(QStringLiteral("servidor"));
    mail.setPOP3Host(QStringLiteral("pop.clinica.gb"));
    mail.setAsHTML(true);
    mail.setEncodeType(UU_ENCODE);
    // The four lists' entries count together, the empty and the refused ones too, so this message
    // is over a limit of 2. Like the HTML with UU encoding, it is a conflict between settings that
    // are acceptable on their own.
    mail.setMaxRecipients(2);
    mail.Send();
    ASSERT_EQ(events.failures.size(), 1);
    // Ten texts, each with its own CR LF, joined without anything between them. The exact
    // comparison fixes both the wording and the order.
    EXPECT_EQ(events.failures.at(0), QStringLiteral("Missing or Invalid Sender E-mail Address\r\n"
                                                    "Missing or Invalid Recipient E-mail Address\r\n"
                                                    "Invalid Cc: Recipient E-mail Address\r\n"
                                                    "Invalid Bcc: Recipient E-mail Address\r\n"
                                                    "The file you tried to attach does not exist\r\n"
                                                    "Invalid Remote Port\r\n"
                                                    "Invalid or Missing SMTP Host Name\r\n"
                                                    "Invalid or Missing POP3 Host Name\r\n"
                                                    "Sending HTML requires MIME encoding\r\n"
                                                    "Too many recipients\r\n"));
    EXPECT_TRUE(mail.bSendFail);
    EXPECT_EQ(events.successes, 0);
    // No status means that Send() stopped at the pending texts before it tried to connect.
    EXPECT_TRUE(events.statuses.isEmpty());
    // The host that failed its check was not stored.
    EXPECT_EQ(mail.SMTPHost(), QString());
}

TEST_F(MailTest, ASettingThatPassesRemovesItsError)
{
    CMail mail;
    MailEvents events(mail);
    mail.setRecipient(QStringLiteral("mal"));
    // A value that passes takes away the text that the earlier one left, so a user who corrects a
    // setting does not get the old error. The sender was not set at all and is the one text that
    // remains.
    mail.setRecipient(QStringLiteral("ana@correo.es"));
    mail.setSMTPPort(0);
    mail.setSMTPPort(25);
    mail.setEmailAddressValidation(VALIDATE_NONE);
    mail.setCcRecipient(QStringLiteral("mal"));   // checked no more, so no text
    mail.Send();
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_EQ(events.failures.at(0), QStringLiteral("Missing or Invalid Sender E-mail Address\r\n"));
}

TEST_F(MailTest, NothingToSendTo)
{
    CMail mail;
    MailEvents events(mail);
    // The sender is valid on purpose, so the missing recipient is the sole complaint. It has its
    // own text, different from that of a recipient that was given and refused.
    mail.setFrom(QStringLiteral("clinica@clinica.es"));
    mail.Send();
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_EQ(events.failures.at(0), QStringLiteral("No Recipient E-mail Address Specified\r\n"));
}

TEST_F(MailTest, AttachmentsMustBeOrdinaryFiles)
{
    CMail mail;
    MailEvents events(mail);
    const QString a = writeFile(m_dir, QStringLiteral("a.txt"), "x");
    const QString hidden = writeFile(m_dir, QStringLiteral(".oculto"), "x");
    // The first entry is an ordinary file and the second the folder itself: one bad entry is
    // enough to make the whole list an error.
    mail.setAttachment(a + QLatin1Char(';') + m_dir.path());
    mail.setFrom(QStringLiteral("clinica@clinica.es"));
    mail.setRecipient(QStringLiteral("ana@correo.es"));
    mail.setSMTPPort(0);   // keeps Send from going anywhere
    mail.Send();
    ASSERT_EQ(events.failures.size(), 1);
    // Compared by its beginning, because the text of the invalid port follows in the same
    // explanation.
    EXPECT_TRUE(events.failures.at(0).startsWith(QStringLiteral("The file you tried to attach does not exist\r\n")));
    mail.setAttachment(hidden);
    // The first failure has emptied the pending list, so the text that opens the second one comes
    // from the hidden file set in between.
    mail.Send();
    EXPECT_TRUE(events.failures.at(1).startsWith(QStringLiteral("The file you tried to attach does not exist\r\n")));
    // A refused attachment list is stored all the same, unlike a refused host, which leaves the
    // old value in place.
    EXPECT_EQ(mail.Attachment(), hidden);
}

// --- Address and host checks ---

TEST(MailAddressTest, EmailAddresses)
{
    struct Case
    {
        const char* address;
        bool valid;
    };
    // The table fixes what the check looks at: one "@", and after it a dot and an accepted ending
    // or an IPv4 literal. The part before the "@" may be empty, one final dot is allowed, blanks
    // and case are ignored. An ending of a single letter passes, while "gb" does not, and a
    // literal passes up to 239 in its first number.
    const Case cases[] = {
        {"ana@correo.es", true},        {"@correo.es", true},          {"a@b@correo.es", false},
        {"ana@correo.gb", false},       {"ana@correo.eu", true},       {"ana@correo.me", true},
        {"ana@correo.x", true},         {"ana@correo.es.", true},      {"ana@localhost", false},
        {"ana@192.168.1.10", true},     {"ana@240.1.1.1", false},      {"ana", false},
        {"", false},                    {"ana@ correo.COM ", true},    {"ana@correo.museum", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailAddress::IsValidEmailAddress(QString::fromLatin1(c.address)), c.valid) << c.address;
    CMail mail;
    // The object offers the same check to its callers as a QVariant that holds a bool, so the
    // comparison must be with a QVariant as well.
    EXPECT_EQ(mail.IsValidEmailAddress(QStringLiteral("ana@correo.es")), QVariant(true));
    EXPECT_EQ(mail.IsValidEmailAddress(QStringLiteral("ana")), QVariant(false));
}

TEST(MailAddressTest, IPv4Literals)
{
    // A literal has four numbers, the first at most 239 and the others at most 255. Three parts,
    // or a part that is no number, fail.
    EXPECT_TRUE(MailAddress::IsIPv4Literal(QStringLiteral("239.255.255.255")));
    EXPECT_FALSE(MailAddress::IsIPv4Literal(QStringLiteral("240.0.0.1")));
    EXPECT_FALSE(MailAddress::IsIPv4Literal(QStringLiteral("10.0.256.1")));
    EXPECT_FALSE(MailAddress::IsIPv4Literal(QStringLiteral("10.0.1")));
    EXPECT_FALSE(MailAddress::IsIPv4Literal(QStringLiteral("10.a.1.1")));
    EXPECT_TRUE(MailAddress::IsIPv4Literal(QStringLiteral("-1.0.0.1")));   // no lower bound
    EXPECT_EQ(MailAddress::ToIPv4Number(QStringLiteral("1.2.3.4")), qint32(0x04030201));
    EXPECT_EQ(MailAddress::ToIPv4Number(QStringLiteral("192.168.0.1")), qint32(0x0100A8C0));
    EXPECT_EQ(MailAddress::ToIPv4Number(QStringLiteral("1.2.3")), 0);
}

TEST_F(MailTest, HostSettingsByMethod)
{
    CMail mail;
    mail.setSMTPHostValidation(VALIDATE_HOST_NONE);
    // Without a check even a text with a blank is stored, so the tests of this setter start from
    // the weakest method and go on to the stricter ones.
    mail.setSMTPHost(QStringLiteral("cualquier cosa"));
    EXPECT_EQ(mail.SMTPHost(), QStringLiteral("cualquier cosa"));

    // Changing the method tests the stored host again.
    mail.setSMTPHostValidation(VALIDATE_HOST_SYNTAX);
    mail.setSMTPHost(QStringLiteral("smtp.clinica.es"));
    EXPECT_EQ(mail.SMTPHost(), QStringLiteral("smtp.clinica.es"));
    mail.setSMTPHost(QStringLiteral("smtp.clinica.gb"));
    // The refused name left the earlier host in place; the setter stores a host after it has
    // passed, not before.
    EXPECT_EQ(mail.SMTPHost(), QStringLiteral("smtp.clinica.es"));
    // An address is stored before the method changes, because the change tests the stored host
    // again and "smtp.clinica.es" would then have to be looked up.
    mail.setSMTPHost(QStringLiteral("127.0.0.1"));

    // Look-ups: the name trimmed is stored and written back; NULs go.
    mail.setSMTPHostValidation(VALIDATE_HOST_DNS);
    // A variable and not a literal, because the setter writes the cleaned name back into the
    // caller's string.
    QString host = QStringLiteral("  localhost ") + QChar(0);
    mail.setSMTPHost(host);
    EXPECT_EQ(host, QStringLiteral("localhost"));
    EXPECT_EQ(mail.SMTPHost(), QStringLiteral("localhost"));
    // A name with empty labels between its dots cannot be resolved, so this look-up fails on a
    // computer with or without a network.
    mail.setSMTPHost(QStringLiteral("no..such..host"));
    EXPECT_EQ(mail.SMTPHost(), QStringLiteral("localhost"));

    // The echo stores the address that answered.
    mail.setSMTPHostValidation(VALIDATE_HOST_PING);
    QString pinged = QStringLiteral("localhost");
    // With this method the caller's string and the stored setting both change from the name to the
    // address.
    mail.setSMTPHost(pinged);
    EXPECT_EQ(pinged, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(mail.SMTPHost(), QStringLiteral("127.0.0.1"));

    // An empty host passes and is stored empty.
    mail.setSMTPHost(QString());
    EXPECT_EQ(mail.SMTPHost(), QString());
    // The method chosen for the SMTP host applies to the POP3 host too: "localhost" is stored as
    // the address that answered the echo.
    mail.setPOP3Host(QStringLiteral("localhost"));
    EXPECT_EQ(mail.POP3Host(), QStringLiteral("127.0.0.1"));
}

TEST_F(MailTest, NameLookups)
{
    CMail mail;
    // The name is trimmed in the caller's variable, while the address comes back as the result; a
    // name that cannot be resolved gives an empty string.
    QString name = QStringLiteral(" localhost ");
    EXPECT_EQ(mail.GetIPAddress(name), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(name, QStringLiteral("localhost"));
    // An empty name is the local computer.
    QString local;
    const QString address = mail.GetIPAddress(local);
    // The empty variable has been filled with the computer's own name, the same that GetIPHost()
    // returns. The address itself depends on the computer's network settings, so it is checked
    // just for not being empty.
    EXPECT_EQ(local, QHostInfo::localHostName());
    EXPECT_EQ(local, mail.GetIPHost());
    EXPECT_FALSE(address.isEmpty());
    QString bad = QStringLiteral("no..such..host");
    EXPECT_EQ(mail.GetIPAddress(bad), QString());
}

TEST_F(MailTest, PingTheLocalComputer)
{
    CMail mail;
    QString address = QStringLiteral("127.0.0.1");
    // The pointers are optional: the calls further down leave them out.
    QString roundTrip, dataSize;
    bool match = false;
    EXPECT_TRUE(mail.Ping(address, &roundTrip, &dataSize, &match));
    EXPECT_EQ(address, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(dataSize.endsWith(QStringLiteral(" bytes")));
    bool number = false;
    // The round trip is a bare number in text form. Its value is not compared, since an answer
    // from the same computer can take less than a millisecond.
    roundTrip.toInt(&number);
    EXPECT_TRUE(number);
    // By name too; the target is then the address the name resolves to.
    QString byName = QStringLiteral("localhost");
    EXPECT_TRUE(mail.Ping(byName));
    EXPECT_EQ(byName, QStringLiteral("127.0.0.1"));
    // The host must be reached for a true result; a name without an address returns false and
    // raises nothing.
    QString nothing = QStringLiteral("no..such..host");
    EXPECT_FALSE(mail.Ping(nothing));
}

// --- The message on the wire ---

TEST_F(MailTest, TheReferenceMessageByteForByte)
{
    // The server is created first, as newMail() needs its port, and it outlives the mail object,
    // which is declared after it and so destroyed before it.
    FakeSmtp server;
    auto mail = newMail(server.port());
    fillReferenceMessage(*mail, writeFile(m_dir, QStringLiteral("informe.txt"), "ABC"));
    MailEvents events(*mail);
    mail->Send();
    EXPECT_TRUE(events.failures.isEmpty()) << events.failures.join(QString()).toStdString();
    EXPECT_EQ(events.successes, 1);
    ASSERT_EQ(server.server.messages().size(), 1);
    // The scripted server keeps the message as it came, with the doubled dot, so it is compared
    // with referenceWire() directly.
    EXPECT_EQ(server.server.messages().at(0), referenceWire());
    // Every address once in the envelope, the blind copy only there.
    QList<QByteArray> rcpts;
    for (const QByteArray& line : server.server.lines()) {
        if (line.startsWith("RCPT"))
            rcpts << line;
    }
    // The order is that of the lists: recipients, then copies, then blind copies. The server gets
    // one command for each address.
    EXPECT_EQ(rcpts, (QList<QByteArray>{"RCPT TO: <ana@correo.es>", "RCPT TO: <luis@correo.es>",
                                         "RCPT TO: <vet@clinica.es>", "RCPT TO: <copia@clinica.es>"}));
    // Without a sign-in EHLO is asked only to learn about TLS.
    EXPECT_EQ(server.server.lines().value(0), QByteArray("EHLO clinica.es"));
    EXPECT_EQ(server.server.lines().value(1), QByteArray("MAIL FROM: <clinica@clinica.es>"));
}

TEST_F(MailTest, PlainMessageWithoutAttachments)
{
    FakeSmtp server;
    auto mail = newMail(server.port());
    // A blind copy alone is enough to send. The To: header then stays in the message with nothing
    // after it, and the blind copy's address is not shown.
    mail->setBccRecipient(QStringLiteral("copia@clinica.es"));
    mail->setRecipient(QString());
    mail->Send();
    ASSERT_EQ(server.server.messages().size(), 1);
    // With no attachment there is no boundary and no multipart wrapper: the text's type and
    // encoding stand in the main header. A body of plain ASCII is marked 7bit, though the charset
    // is named as for a text with accents.
    EXPECT_EQ(server.server.messages().at(0), crlfJoined({
        QStringLiteral("Message-ID: <20240305080703045.ABCDEFGHIJKLMNOPQRST@clinica.es>"),
        QStringLiteral("From: \"clinica@clinica.es\" <clinica@clinica.es>"),
        QStringLiteral("To: "),
        QStringLiteral("Subject: Prueba"),
        QStringLiteral("Date: Tue, 5 Mar 2024 09:07:03 +0100"),
        QStringLiteral("MIME-Version: 1.0"),
        QStringLiteral("Content-Type: text/plain;"),
        QStringLiteral("\tcharset=\"iso-8859-1\""),
        QStringLiteral("Content-Transfer-Encoding: 7bit"),
        QString(),
        QStringLiteral("Hola"),
    }));
}

TEST_F(MailTest, UUEncodedMessage)
{
    FakeSmtp server;
    auto mail = newMail(server.port());
    // This form has no MIME headers. Priority and receipt are set below, and the expected message
    // shows that they leave no line in it.
    mail->setEncodeType(UU_ENCODE);
    mail->setReplyToAddress(QStringLiteral(" respuestas@clinica.es "));
    mail->setPriority(LOW_PRIORITY);
    mail->setReceipt(true);
    mail->setAttachment(writeFile(m_dir, QStringLiteral("informe.txt"), "ABC"));
    MailEvents events(*mail);
    mail->Send();
    ASSERT_EQ(server.server.messages().size(), 1);
    // The attachment follows the body after an empty line, between "begin 600" with the file's
    // name and "end". The address for replies has lost its blanks, and its header comes before the
    // Date.
    EXPECT_EQ(server.server.messages().at(0), crlfJoined({
        QStringLiteral("Message-ID: <20240305080703045.ABCDEFGHIJKLMNOPQRST@clinica.es>"),
        QStringLiteral("From: \"clinica@clinica.es\" <clinica@clinica.es>"),
        QStringLiteral("To: \"ana@correo.es\" <ana@correo.es>"),
        QStringLiteral("Subject: Prueba"),
        QStringLiteral("Reply-to: <respuestas@clinica.es>"),
        QStringLiteral("Date: Tue, 5 Mar 2024 09:07:03 +0100"),
        QString(),
        QStringLiteral("Hola"),
        QString(),
        QStringLiteral("begin 600 informe.txt"),
        QStringLiteral("#04)#"),
        QStringLiteral("end"),
    }));
    EXPECT_TRUE(events.statuses.contains(QStringLiteral("Sending Attachment, informe.txt...")));
}

TEST_F(MailTest, HtmlWithAnEmbeddedPicture)
{
    FakeSmtp server;
    auto mail = newMail(server.port());
    // The content is no real picture: the type image/png comes from the file's name.
    const QString picture = writeFile(m_dir, QStringLiteral("foto.png"), QByteArray(100, 'p'));
    mail->setAsHTML(true);
    mail->setContentBase(QStringLiteral("www.clinica.es"));
    // The page names the picture by its full path in src and by its bare name in the text. The
    // first must become a reference to the attached part, the second must not change.
    mail->setMessage(QStringLiteral("<html><body><p>foto.png</p><img src=\"") + picture + QStringLiteral("\"></body></html>"));
    mail->setAttachment(picture);
    MailEvents events(*mail);
    mail->Send();
    ASSERT_EQ(server.server.messages().size(), 1);
    const QByteArray message = server.server.messages().at(0);
    // With an embedded picture the message is multipart/related instead of multipart/mixed, which
    // tells a reader that the parts belong to one page.
    EXPECT_TRUE(message.contains("Content-Type: multipart/related;\r\n"));
    EXPECT_TRUE(message.contains("Content-Type: text/html;\r\n"));
    EXPECT_TRUE(message.contains("Content-Base: \"http://www.clinica.es/\"\r\n"));
    EXPECT_TRUE(message.contains("<html><body><p>foto.png</p><img src=\"cid:foto.png\"></body></html>\r\n"));
    EXPECT_TRUE(message.contains("Content-Type: image/png;\r\n\tname=\"foto.png\"\r\n"));
    // The Content-ID has to equal what follows "cid:" in the page, or the reader could not join
    // the two.
    EXPECT_TRUE(message.contains("\tfilename=\"foto.png\"\r\nContent-ID: <foto.png>\r\n\r\n"));
    EXPECT_TRUE(events.statuses.contains(QStringLiteral("Sending Embedded File, foto.png...")));
    // Send() stores the changed page in the object, so the getter no longer returns what was set.
    // A second send starts from this text.
    EXPECT_EQ(mail->Message(), QStringLiteral("<html><body><p>foto.png</p><img src=\"cid:foto.png\"></body></html>"));
}

TEST_F(MailTest, ALargeAttachmentGoesInWholeLines)
{
    FakeSmtp server;
    auto mail = newMail(server.port());
    QByteArray data(100000, '\0');
    // The pattern repeats every 251 bytes, which divides neither the 57 bytes of a line nor a
    // chunk of 11,400. A chunk that was lost, repeated or out of place therefore changes the
    // decoded data.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 7919) % 251);
    mail->setAttachment(writeFile(m_dir, QStringLiteral("datos.bin"), data));
    MailEvents events(*mail);
    mail->Send();
    ASSERT_EQ(events.successes, 1);
    const QByteArray message = server.server.messages().at(0);
    const QByteArray start = "Content-Disposition: attachment;\r\n\tfilename=\"datos.bin\"\r\n\r\n";
    // The file's data starts after the empty line that ends its part's header, so the length of
    // the searched text is added to its position.
    const qsizetype from = message.indexOf(start) + start.size();
    const qsizetype to = message.indexOf("\r\n\r\n--", from);
    // The search ends at the CR LF of the last data line; the 2 keeps that CR LF in the extract,
    // as the encoder writes it.
    const QByteArray encoded = message.mid(from, to + 2 - from);
    for (const QByteArray& line : encoded.split('\n')) {
        // 76 characters and the CR, which stays because the split is at LF.
        EXPECT_LE(line.size(), 77);
    }
    // replace() changes the array it is called on, hence the temporary copy of the constant one.
    // The line ends go first, so the decoder sees one unbroken text.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(encoded).replace("\r\n", "")), data);
    ASSERT_FALSE(events.progress.isEmpty());
    // The percentages are reckoned while sending and must end at exactly 100 without leaving the
    // range from 0 to 100 on the way, since a progress bar may be fed with them.
    EXPECT_EQ(events.progress.last(), 100);
    for (const qint32 p : events.progress) {
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
    }
}

// --- A real server: aiosmtpd with AUTH LOGIN ---

TEST_F(MailTest, RealServerWithLoginReceivesTheReferenceMessage)
{
    AioSmtpServer server;
    // Stops the test at once if the server process does not start; its own error output is the
    // message.
    ASSERT_TRUE(server.start(user, password)) << server.errors().toStdString();
    auto mail = newMail(server.port());
    mail->setUseAuthentication(true);
    fillReferenceMessage(*mail, writeFile(m_dir, QStringLiteral("informe.txt"), "ABC"));
    MailEvents events(*mail);
    mail->Send();
    EXPECT_TRUE(events.failures.isEmpty()) << events.failures.join(QString()).toStdString();
    EXPECT_EQ(events.successes, 1);
    EXPECT_FALSE(mail->bSendFail);
    // The complete list in its order: the login comes after the greeting and before the sender,
    // the attachment is named after the message has begun, and the connection is closed after the
    // success is known. An extra or a missing status makes the test fail.
    EXPECT_EQ(events.statuses, (QStringList{
        QStringLiteral("Connecting to SMTP Server (127.0.0.1)..."),
        QStringLiteral("Initializing Communications..."),
        QStringLiteral("Sending Login Authentication..."),
        QStringLiteral("Host Login OK!"),
        QStringLiteral("Sending Sender Information..."),
        QStringLiteral("Sending Recipient Information..."),
        QStringLiteral("Sending Message..."),
        QStringLiteral("Sending Attachment, informe.txt..."),
        QStringLiteral("Transmission Complete..."),
        QStringLiteral("Closing Connection..."),
    }));
    // Messages are numbered from 1. This server undoes the dot-stuffing before it hands the
    // message on, so the reference is treated the same way.
    EXPECT_EQ(server.message(1), unstuffed(referenceWire()));
    const QJsonObject envelope = server.envelope(1);
    // The envelope is what the server understood, independent of the client's own account: who
    // signed in, the name given at the greeting, and the addresses, with the blind copy among
    // them.
    EXPECT_EQ(envelope.value(QStringLiteral("login")).toString(), user);
    EXPECT_TRUE(envelope.value(QStringLiteral("esmtp")).toBool());
    EXPECT_EQ(envelope.value(QStringLiteral("helo")).toString(), QStringLiteral("clinica.es"));
    EXPECT_EQ(envelope.value(QStringLiteral("from")).toString(), QStringLiteral("clinica@clinica.es"));
    EXPECT_EQ(envelope.value(QStringLiteral("to")).toVariant().toStringList(),
              (QStringList{QStringLiteral("ana@correo.es"), QStringLiteral("luis@correo.es"),
                           QStringLiteral("vet@clinica.es"), QStringLiteral("copia@clinica.es")}));
    // value() returns a default for an index outside the list, so a run without progress fails
    // here instead of stopping the program.
    EXPECT_EQ(events.progress.value(events.progress.size() - 1), 100);
}

TEST_F(MailTest, RealServerRefusesAWrongPasswordAndNoReportShowsIt)
{
    AioSmtpServer server;
    // The server expects a different password from the one newMail() sets, so the refusal is the
    // server's own and not a scripted one.
    ASSERT_TRUE(server.start(user, QStringLiteral("otra-clave")));
    auto mail = newMail(server.port());
    mail->setUseAuthentication(true);
    MailEvents events(*mail);
    mail->Send();
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_TRUE(events.failures.at(0).startsWith(QStringLiteral("535 5.7.8 Authentication credentials invalid")))
        << events.failures.at(0).toStdString();
    EXPECT_TRUE(mail->bSendFail);
    EXPECT_EQ(events.successes, 0);
    // The status names the server's reply.
    EXPECT_TRUE(events.statuses.contains(QStringLiteral("Host Login Failed! 535 5.7.8 Authentication credentials invalid")))
        << events.statuses.join(QLatin1Char('|')).toStdString();
    // A refused login ends the session: no sender is sent. That differs from a server that offers
    // no login, where the message is tried without one.
    EXPECT_FALSE(events.statuses.contains(QStringLiteral("Sending Sender Information...")));
    EXPECT_TRUE(server.message(1).isEmpty());
    // Both kinds of text are searched, since the server's reply goes into the failure and also
    // into a status.
    for (const QString& text : events.statuses + events.failures)
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
}

TEST_F(MailTest, HeldOpenConnectionCarriesTwoMessages)
{
    AioSmtpServer server;
    ASSERT_TRUE(server.start(user, password));
    auto mail = newMail(server.port());
    mail->setUseAuthentication(true);
    MailEvents events(*mail);
    // A connection opened by Connect() stays open after Send(), whereas a Send() that had to
    // connect for itself also closes. The caller has to end it with Disconnect() or by destroying
    // the object.
    ASSERT_TRUE(mail->Connect());
    EXPECT_TRUE(mail->Connect());   // open already: no exchange
    mail->Send();
    // The list is replaced between the two messages; the second envelope must have the new
    // recipient alone, without the first one left over from the same session.
    mail->setRecipient(QStringLiteral("luis@correo.es"));
    mail->Send();
    EXPECT_EQ(events.successes, 2);
    // One greeting and no closing status so far: the second message used the session of the first,
    // login included.
    EXPECT_EQ(events.statuses.count(QStringLiteral("Initializing Communications...")), 1);
    EXPECT_EQ(events.statuses.count(QStringLiteral("Closing Connection...")), 0);
    mail->Disconnect();
    EXPECT_EQ(events.statuses.last(), QStringLiteral("Closing Connection..."));
    // The envelope of the second message also tells how many connections the server has seen.
    EXPECT_EQ(server.envelope(2).value(QStringLiteral("connections")).toInt(), 1);
    EXPECT_EQ(server.envelope(2).value(QStringLiteral("to")).toVariant().toStringList(),
              QStringList{QStringLiteral("luis@correo.es")});
}

// --- POP3 before SMTP ---

TEST_F(MailTest, Pop3SignInBeforeSmtp)
{
    // Both servers run at the same time; the expected statuses show that the POP3 part is complete
    // before SMTP is contacted.
    FakePop3 pop3;
    FakeSmtp smtp;
    auto mail = newMail(smtp.port());
    mail->setUsePopAuthentication(true);
    mail->setPOP3Host(QStringLiteral("127.0.0.1"));
    mail->setPOP3Port(pop3.port());
    MailEvents events(*mail);
    mail->Send();
    EXPECT_EQ(events.successes, 1);
    // CAPA asks for STLS; a server without CAPA is signed in to as before.
    EXPECT_EQ(pop3.server.lines(), (QList<QByteArray>{"CAPA", "USER clinica", "PASS " + password.toLatin1(), "QUIT"}));
    EXPECT_EQ(events.statuses.mid(0, 3), (QStringList{QStringLiteral("Connecting to POP3 Server (127.0.0.1)..."),
                                                      QStringLiteral("POP3 Authentication Successful..."),
                                                      QStringLiteral("Connecting to SMTP Server (127.0.0.1)...")}));
    EXPECT_EQ(smtp.server.messages().size(), 1);
}

TEST_F(MailTest, Pop3RefusalStopsBeforeSmtp)
{
    FakePop3 pop3;
    // The replies are keyed by command; the steps that are not replaced keep the server's normal
    // answers.
    pop3.replies["PASS"] = say("-ERR invalid password\r\n");
    FakeSmtp smtp;
    auto mail = newMail(smtp.port());
    mail->setUsePopAuthentication(true);
    mail->setPOP3Host(QStringLiteral("127.0.0.1"));
    mail->setPOP3Port(pop3.port());
    MailEvents events(*mail);
    mail->Send();
    // The server's own line is the whole explanation, so the user sees why the sign-in failed.
    EXPECT_EQ(events.failures, QStringList{reported("-ERR invalid password\r\n")});
    EXPECT_TRUE(mail->bSendFail);
    // After a refusal there is no SMTP connection at all.
    EXPECT_EQ(smtp.server.connections(), 0);
    EXPECT_EQ(pop3.server.count("USER"), 1);   // not signed in again after QUIT
}

TEST_F(MailTest, Pop3WithoutAHost)
{
    FakeSmtp smtp;
    auto mail = newMail(smtp.port());
    // The POP3 host has no value and was not set wrongly either, so nothing is pending until
    // Send() sees that the sign-in needs one.
    mail->setUsePopAuthentication(true);
    MailEvents events(*mail);
    mail->Send();
    EXPECT_EQ(events.failures, QStringList{QStringLiteral("Invalid or Missing POP3 Host Name\r\n")});
    EXPECT_EQ(smtp.server.connections(), 0);
}

TEST_F(MailTest, SilentPop3ServerDoesNotStopTheSmtpPart)
{
    FakePop3 pop3;
    // The server takes the password and says nothing. A refusal stops the sending, but silence
    // does not: after the time-out the SMTP part goes on and may succeed.
    pop3.replies["PASS"] = silent();
    FakeSmtp smtp;
    auto mail = newMail(smtp.port());
    // One second, because the test really waits this long for the missing answer.
    mail->setConnectTimeout(1);
    mail->setUsePopAuthentication(true);
    mail->setPOP3Host(QStringLiteral("127.0.0.1"));
    mail->setPOP3Port(pop3.port());
    MailEvents events(*mail);
    mail->Send();
    EXPECT_EQ(events.successes, 1);
}

// --- TLS ---

class MailTlsTest : public MailTest
{
protected:
    // A failed ASSERT here keeps the test body from running, so a missing certificate shows as its
    // own error and not as a failed handshake.
    void SetUp() override
    {
        MailTest::SetUp();
        ASSERT_TRUE(certificates().error.isEmpty()) << certificates().error.toStdString();
        // trust() changes the default TLS configuration of the whole process. The old one is kept
        // here and put back in TearDown(); otherwise a case that expects an untrusted certificate
        // would pass or fail depending on which tests ran before it.
        m_savedTls = QSslConfiguration::defaultConfiguration();
    }

    void TearDown() override
    {
        // Put back before the base class cleans up, and done for each test, whether it called
        // trust() or not.
        QSslConfiguration::setDefaultConfiguration(m_savedTls);
        MailTest::TearDown();
    }

    // One set of certificates serves the whole run, so tests must not change it; each asks it for
    // the server settings of its own mode and port.
    static const TestCertificates& certificates() { return TestCertificates::instance(); }

    // The start of the report of a handshake that failed, naming the host.
    static QString tlsFailure(const QString& host)
    {
        // The reason after the colon is the TLS library's wording. Tests compare this beginning
        // exactly and look for the reason as a short piece.
        return QStringLiteral("TLS handshake with ") + host + QStringLiteral(" failed: ");
    }

private:
    QSslConfiguration m_savedTls;
};

// One row of the SMTP tests under TLS. The row says how the server is set up and what it must have
// seen; a null reason means that the message arrives, any other text that the handshake fails.
struct SmtpTlsCase
{
    // Also becomes the test's name in the instantiation, so it must be unique in its suite and
    // made of letters, digits and underscores. The same holds for the "what" of the other tables.
    const char* what;
    ServerTls::Mode mode;
    quint16 port;        // 0: any free port
    bool trusted;        // the test's authority is trusted
    bool otherHost;      // the certificate names another host
    bool signIn;
    QStringList log;     // the commands the server saw, and whether under TLS
    const char* reason;  // a piece of the report's reason; null: delivered
};

// Without this function GoogleTest would print the row as raw bytes, with addresses that change
// from run to run.
void PrintTo(const SmtpTlsCase& c, std::ostream* os) { *os << c.what; }

class MailSmtpTlsTest : public MailTlsTest, public ::testing::WithParamInterface<SmtpTlsCase>
{
};

TEST_P(MailSmtpTlsTest, SignInOnlyUnderTlsWhereverTheServerOffersIt)
{
    const SmtpTlsCase& c = GetParam();
    // Has to come before Send(), which uses the default configuration of that moment. Rows without
    // trust see the same certificate signed by an authority that the computer does not know.
    if (c.trusted)
        certificates().trust();
    AioSmtpServer server;
    ASSERT_TRUE(server.start(user, password, certificates().server(c.mode, c.port, c.otherHost)))
        << server.errors().toStdString();
    auto mail = newMail(server.port());
    // Replaces the address that newMail() stored, because the certificate is checked against the
    // host name the client was given.
    mail->setSMTPHost(server.host());
    mail->setUseAuthentication(c.signIn);
    MailEvents events(*mail);
    mail->Send();
    // Compared as a whole, so a command sent too early in the clear, or an extra one after a
    // failed handshake, is found even where the report looks right.
    EXPECT_EQ(server.log(), c.log);
    for (const QString& text : events.statuses + events.failures)
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
    if (!c.reason) {
        EXPECT_TRUE(events.failures.isEmpty()) << events.failures.join(QString()).toStdString();
        EXPECT_EQ(events.successes, 1);
        // The server's own view: each delivered message came over TLS, except in the mode that
        // offers none.
        EXPECT_EQ(server.envelope(1).value(QStringLiteral("tls")).toBool(), c.mode != ServerTls::Plain);
        EXPECT_EQ(server.envelope(1).value(QStringLiteral("login")).toString(), c.signIn ? user : QString());
        return;
    }
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_TRUE(events.failures.at(0).startsWith(tlsFailure(server.host()))) << events.failures.at(0).toStdString();
    // The case is ignored and a piece is enough, as the wording belongs to the TLS library.
    EXPECT_TRUE(events.failures.at(0).contains(QString::fromLatin1(c.reason), Qt::CaseInsensitive))
        << events.failures.at(0).toStdString();
    EXPECT_TRUE(mail->bSendFail);
    EXPECT_EQ(events.successes, 0);
    // The failure has to come before the sign-in starts, not merely before the mail is accepted.
    EXPECT_FALSE(events.statuses.contains(QStringLiteral("Sending Login Authentication...")));
    EXPECT_TRUE(server.message(1).isEmpty());
}

// EHLO is asked a second time after the handshake: what a server offered before TLS no longer
// counts and must be asked for again under encryption.
const QStringList throughStartTls{QStringLiteral("EHLO plain"), QStringLiteral("STARTTLS plain"),
                                  QStringLiteral("EHLO tls"), QStringLiteral("AUTH tls"), QStringLiteral("MAIL tls")};
// The list ends with STARTTLS. After a failed handshake there is no AUTH and no MAIL, neither
// encrypted nor in the clear.
const QStringList refusedAtStartTls{QStringLiteral("EHLO plain"), QStringLiteral("STARTTLS plain")};

// On port 465 the handshake comes first, so the log has no STARTTLS and its first EHLO is already
// encrypted; with an untrusted certificate the log there is empty, as no command is sent at all.
// On the other ports TLS starts with the command, and the plain part of the log is the same two
// lines in each row.
INSTANTIATE_TEST_SUITE_P(
    Smtp, MailSmtpTlsTest,
    ::testing::Values(
        SmtpTlsCase{"StartTlsOffered", ServerTls::StartTls, 0, true, false, true, throughStartTls, nullptr},
        // "530 Must issue a STARTTLS command first" to anything else.
        SmtpTlsCase{"StartTlsRequired", ServerTls::StartTlsRequired, 0, true, false, true, throughStartTls, nullptr},
        SmtpTlsCase{"StartTlsWithoutSignIn", ServerTls::StartTlsRequired, 0, true, false, false,
                    {QStringLiteral("EHLO plain"), QStringLiteral("STARTTLS plain"), QStringLiteral("EHLO tls"),
                     QStringLiteral("MAIL tls")},
                    nullptr},
        SmtpTlsCase{"ImplicitOnPort465", ServerTls::Implicit, 465, true, false, true,
                    {QStringLiteral("EHLO tls"), QStringLiteral("AUTH tls"), QStringLiteral("MAIL tls")}, nullptr},
        SmtpTlsCase{"UntrustedCertificate", ServerTls::StartTls, 0, false, false, true, refusedAtStartTls, "issuer"},
        SmtpTlsCase{"WrongHostName", ServerTls::StartTls, 0, true, true, true, refusedAtStartTls, "host name"},
        SmtpTlsCase{"UntrustedOnPort465", ServerTls::Implicit, 465, false, false, true, {}, "issuer"},
        // The one case where the sign-in travels in the clear.
        SmtpTlsCase{"NoTlsOffered", ServerTls::Plain, 0, true, false, true,
                    {QStringLiteral("EHLO plain"), QStringLiteral("AUTH plain"), QStringLiteral("MAIL plain")}, nullptr}),
    [](const ::testing::TestParamInfo<SmtpTlsCase>& info) { return std::string(info.param.what); });

// Debian's aiosmtpd as it comes: its own LOGIN prompts ("User Name",
// "Password"), or PLAIN alone, with the sign-in required before any mail.
// LOGIN is answered prompt by prompt, PLAIN is used where it is all the
// server offers and the connection is encrypted, and never in the clear;
// no line ever reaches the server as a stray command.
struct SignInCase
{
    // Also the name of the test.
    const char* what;
    ServerTls::Mode mode;
    quint16 port;
    AioSmtpServer::Auth auth;
    // False for the one row where PLAIN is the sole method and the connection is not encrypted.
    bool delivered;
};

void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.what; }

class MailSignInTest : public MailTlsTest, public ::testing::WithParamInterface<SignInCase>
{
};

TEST_P(MailSignInTest, SignsInWithTheServersOwnPromptsAndPlainOnlyUnderTls)
{
    const SignInCase& c = GetParam();
    // Trusted in each row: this suite is about the choice of the sign-in method, and a handshake
    // that fails would hide it.
    certificates().trust();
    AioSmtpServer server;
    ASSERT_TRUE(server.start(user, password, certificates().server(c.mode, c.port), true, c.auth))
        << server.errors().toStdString();
    auto mail = newMail(server.port());
    mail->setSMTPHost(server.host());
    mail->setUseAuthentication(true);
    MailEvents events(*mail);
    mail->Send();
    const QStringList log = server.log();
    // The server logs a line it cannot take as a command as STRAY. A user name or password
    // answered at the wrong moment would end up there.
    EXPECT_FALSE(log.contains(QStringLiteral("STRAY plain")) || log.contains(QStringLiteral("STRAY tls")))
        << log.join(QLatin1Char('|')).toStdString();
    for (const QString& text : events.statuses + events.failures)
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
    // Delivered means that the server itself names the user who signed in, beside the client's
    // status.
    if (c.delivered) {
        EXPECT_TRUE(events.failures.isEmpty()) << events.failures.join(QString()).toStdString();
        EXPECT_EQ(events.successes, 1);
        EXPECT_TRUE(events.statuses.contains(QStringLiteral("Host Login OK!")));
        EXPECT_EQ(server.envelope(1).value(QStringLiteral("login")).toString(), user);
        return;
    }
    // PLAIN alone on a plain connection: no sign-in is tried, and the
    // server that wants one refuses the mail.
    EXPECT_FALSE(log.contains(QStringLiteral("AUTH plain"))) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(events.statuses.contains(QStringLiteral("Login Not Supported by Host, Continuing...")));
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_TRUE(events.failures.at(0).startsWith(QStringLiteral("530"))) << events.failures.at(0).toStdString();
    EXPECT_TRUE(server.message(1).isEmpty());
}

// PLAIN sends user name and password in one answer, LOGIN in two. The same offer of PLAIN alone is
// used under STARTTLS and on port 465 and left unused on a plain connection, while LOGIN's prompts
// are answered in each mode.
INSTANTIATE_TEST_SUITE_P(
    Aiosmtpd, MailSignInTest,
    ::testing::Values(
        SignInCase{"OwnPromptsInTheClear", ServerTls::Plain, 0, {true, false, false}, true},
        SignInCase{"OwnPromptsSignInRequired", ServerTls::Plain, 0, {true, false, true}, true},
        SignInCase{"OwnPromptsUnderStartTls", ServerTls::StartTlsRequired, 0, {true, false, true}, true},
        SignInCase{"OwnPromptsOnPort465", ServerTls::Implicit, 465, {true, false, true}, true},
        SignInCase{"PlainOnlyUnderStartTls", ServerTls::StartTls, 0, {true, true, true}, true},
        SignInCase{"PlainOnlyOnPort465", ServerTls::Implicit, 465, {false, true, true}, true},
        SignInCase{"PlainOnlyInTheClearIsNotUsed", ServerTls::Plain, 0, {true, true, true}, false}),
    [](const ::testing::TestParamInfo<SignInCase>& info) { return std::string(info.param.what); });

// STARTTLS named on any line of the EHLO reply, also in its last piece, is
// sent before the sign-in; a server that then refuses it is reported, and
// the session never goes on to sign in in plain text.
TEST_F(MailTlsTest, ARefusedStartTlsEndsTheSessionBeforeTheSignIn)
{
    // The first reply names STARTTLS in the middle of one arrival. The second comes in three
    // pieces and offers the login one piece before STARTTLS, so a client that signed in at the
    // first sight of AUTH would be caught by the count below.
    const QList<QList<QByteArray>> replies{
        {"250-fake.test\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n"},
        {"250-fake.test\r\n", "250-AUTH LOGIN\r\n", "250 STARTTLS\r\n"},
    };
    for (const QList<QByteArray>& ehlo : replies) {
        FakeSmtp server;
        server.replies["EHLO"] = inPieces(ehlo);
        server.replies["STARTTLS"] = say("454 4.7.0 TLS not available due to temporary reason\r\n");
        auto mail = newMail(server.port());
        mail->setUseAuthentication(true);
        MailEvents events(*mail);
        mail->Send();
        EXPECT_EQ(events.failures, QStringList{reported("454 4.7.0 TLS not available due to temporary reason\r\n")});
        EXPECT_EQ(server.server.count("STARTTLS"), 1);
        // No AUTH is the point of the test: a server that offers TLS and then refuses it must not
        // receive the password on the unencrypted connection.
        EXPECT_EQ(server.server.count("AUTH"), 0);
        EXPECT_EQ(server.server.count("MAIL"), 0);
        EXPECT_TRUE(mail->bSendFail);
    }
}

// One row of the POP3 tests under TLS. There is no field for the outcome: in this table a trusted
// certificate means success, also in the row without TLS, and the untrusted one means failure.
struct Pop3TlsCase
{
    const char* what;
    ServerTls::Mode mode;
    quint16 port;
    bool trusted;
    QStringList log;
};

void PrintTo(const Pop3TlsCase& c, std::ostream* os) { *os << c.what; }

class MailPop3TlsTest : public MailTlsTest, public ::testing::WithParamInterface<Pop3TlsCase>
{
};

TEST_P(MailPop3TlsTest, Pop3SignInUnderTlsWhereverTheServerOffersIt)
{
    const Pop3TlsCase& c = GetParam();
    if (c.trusted)
        certificates().trust();
    Pop3TlsServer pop3;
    ASSERT_TRUE(pop3.start(user, password, certificates().server(c.mode, c.port))) << pop3.errors().toStdString();
    // The SMTP side is the scripted server. It shows whether the sending went on after the
    // sign-in.
    FakeSmtp smtp;
    auto mail = newMail(smtp.port());
    mail->setUsePopAuthentication(true);
    mail->setPOP3Host(pop3.host());
    mail->setPOP3Port(pop3.port());
    MailEvents events(*mail);
    mail->Send();
    QStringList commands = pop3.log();
    // The server also logs entries that begin with FAILED, which are no commands. They are taken
    // out so that the rows list just what the client sent.
    commands.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("FAILED")); });
    EXPECT_EQ(commands, c.log);
    if (c.trusted) {
        EXPECT_TRUE(events.failures.isEmpty()) << events.failures.join(QString()).toStdString();
        EXPECT_EQ(events.successes, 1);
        EXPECT_TRUE(events.statuses.contains(QStringLiteral("POP3 Authentication Successful...")));
        return;
    }
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_TRUE(events.failures.at(0).startsWith(tlsFailure(pop3.host()))) << events.failures.at(0).toStdString();
    EXPECT_TRUE(mail->bSendFail);
    // A failed handshake counts as a refusal, not as silence, so the SMTP part is not started.
    EXPECT_EQ(smtp.server.connections(), 0);
}

// After STLS the client goes straight to USER and does not ask for CAPA again. On port 995 the
// connection is encrypted from the start and CAPA is not asked at all. In the untrusted row no
// USER follows, and in the last row the server offers no TLS and is signed in to in the clear.
INSTANTIATE_TEST_SUITE_P(
    Pop3, MailPop3TlsTest,
    ::testing::Values(
        Pop3TlsCase{"Stls", ServerTls::StartTls, 0, true,
                    {QStringLiteral("CAPA plain"), QStringLiteral("STLS plain"), QStringLiteral("USER tls"),
                     QStringLiteral("PASS tls"), QStringLiteral("QUIT tls")}},
        Pop3TlsCase{"ImplicitOnPort995", ServerTls::Implicit, 995, true,
                    {QStringLiteral("USER tls"), QStringLiteral("PASS tls"), QStringLiteral("QUIT tls")}},
        Pop3TlsCase{"StlsUntrusted", ServerTls::StartTls, 0, false, {QStringLiteral("CAPA plain"), QStringLiteral("STLS plain")}},
        Pop3TlsCase{"NoStlsOffered", ServerTls::Plain, 0, true,
                    {QStringLiteral("CAPA plain"), QStringLiteral("USER plain"), QStringLiteral("PASS plain"),
                     QStringLiteral("QUIT plain")}}),
    [](const ::testing::TestParamInfo<Pop3TlsCase>& info) { return std::string(info.param.what); });

// --- Texts in any language, as a reader gets them ---

struct LanguageCase
{
    const char* what;
    bool html;
    QString fromName;
    // Both names in one string, divided by the list delimiter; the test splits it the same way for
    // its comparison.
    QString recipientNames;   // for two recipients
    QString subject;
    QString body;
    QString fileName;
    const char* charset;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.what; }

class MailLanguageTest : public MailTest, public ::testing::WithParamInterface<LanguageCase>
{
};

TEST_P(MailLanguageTest, AReaderGetsEveryTextAsWritten)
{
    const LanguageCase& c = GetParam();
    AioSmtpServer server;
    ASSERT_TRUE(server.start(user, password)) << server.errors().toStdString();
    auto mail = newMail(server.port());
    const QByteArray data = "vacuna: rabia\n\x00\xFF fin";
    // An HTML body travels in a part of another type, but has to come back as written just the
    // same.
    mail->setAsHTML(c.html);
    mail->setFromDisplayName(c.fromName);
    mail->setRecipient(QStringLiteral("ana@correo.es;li@correo.cn"));
    mail->setRecipientDisplayName(c.recipientNames);
    mail->setSubject(c.subject);
    mail->setMessage(c.body);
    mail->setAttachment(writeFile(m_dir, c.fileName, data));
    MailEvents events(*mail);
    mail->Send();
    ASSERT_EQ(events.successes, 1) << events.failures.join(QString()).toStdString();

    // Python's mail parser stands for a mail reader that knows nothing of this composer, so a
    // mistake that the encoder and a decoder of its own shared would still be found.
    const QJsonObject parsed = parsedByPython(server.message(1));
    ASSERT_FALSE(parsed.contains(QStringLiteral("error"))) << parsed.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(parsed.value(QStringLiteral("subject")).toString(), c.subject);
    EXPECT_EQ(parsed.value(QStringLiteral("from_name")).toString(), c.fromName);
    EXPECT_EQ(parsed.value(QStringLiteral("to_names")).toVariant().toStringList(), c.recipientNames.split(QLatin1Char(';')));
    // Line ends are made LF on both sides, and the expected text gets one more because the
    // composer ends the body with a line end of its own.
    EXPECT_EQ(parsed.value(QStringLiteral("body")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QString(c.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n'));
    EXPECT_EQ(parsed.value(QStringLiteral("charset")).toString(), QString::fromLatin1(c.charset));
    const QJsonArray attachments = parsed.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.at(0).toObject().value(QStringLiteral("name")).toString(), c.fileName);
    // The attachment's data comes in base64 inside the JSON, which can carry text but not
    // arbitrary bytes.
    EXPECT_EQ(QByteArray::fromBase64(attachments.at(0).toObject().value(QStringLiteral("data")).toString().toLatin1()), data);
    // The parser lists what it had to tolerate in the structure. An empty list is required, since
    // a lenient reader could show the right texts from a malformed message.
    EXPECT_EQ(parsed.value(QStringLiteral("defects")).toArray().size(), 0)
        << QJsonDocument(parsed.value(QStringLiteral("defects")).toArray()).toJson().toStdString();
}

// The charset follows the body: euro signs and CJK characters make it utf-8. Subject and names are
// encoded each for itself, so a name within ISO-8859-1 may stand in the same message as one in
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, MailLanguageTest,
    ::testing::Values(
        LanguageCase{"OutsideLatin1", false, QStringLiteral("Cl\u00EDnica \u0152il \u2014 \u6771\u4EAC\u52D5\u7269\u75C5\u9662"),
                     QStringLiteral("Ana N\u00FA\u00F1ez;\u674E\u5C0F\u9F99"),
                     QStringLiteral("Factura 25 \u20AC \u2014 \u0153uvre \u4E88\u7D04\u306E\u78BA\u8A8D"),
                     QStringLiteral("Total: 25 \u20AC\r\n\u0153uvre \u2014 fin\r\n\u4E88\u7D04"),
                     QStringLiteral("informe vacunaci\u00F3n N\u00FA\u00F1ez.txt"), "utf-8"},
        // Within ISO-8859-1 the message goes as ever (compared byte for
        // byte in the tests above).
        LanguageCase{"Latin1Only", false, QStringLiteral("Cl\u00EDnica Orvela"), QStringLiteral("Ana P\u00E9rez;Luis"),
                     QStringLiteral("Recordatorio de vacunaci\u00F3n"), QStringLiteral("Hola,\r\nAdi\u00F3s"),
                     QStringLiteral("informe.txt"), "iso-8859-1"},
        LanguageCase{"HtmlWithACjkFileName", true, QStringLiteral("Cl\u00EDnica"), QStringLiteral("Ana;\u674E"),
                     QStringLiteral("Cita \u2014 \u4E88\u7D04"), QStringLiteral("<p>Cita \u2014 \u4E88\u7D04</p>"),
                     QStringLiteral("\u8A3A\u5BDF\u306E\u8A18\u9332.txt"), "utf-8"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.what); });

// --- Bodies a strict server takes only when encoded ---

struct BodyCase
{
    const char* what;
    bool eightBitMime;     // the server offers 8BITMIME
    bool html;
    QString body;
    const char* encoding;  // of the body's part
    const char* charset;
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.what; }

// 2,500 characters of words, blanks, dots and "=" signs.
QString longLine()
{
    // The sentence has 22 characters, so 114 copies make 2,508 and the result is cut to 2,500. It
    // has "=" signs that need escaping, blanks, and dots that can come to stand at the start of an
    // encoded line.
    QString line;
    while (line.size() < 2500)
        line += QStringLiteral("Rabia. Dosis=1,5 ml.. ");
    return line.left(2500);
}

class MailBodyTest : public MailTest, public ::testing::WithParamInterface<BodyCase>
{
};

// The reader gets the body exactly as written (the 2,500-character lines
// compared byte for byte after Python's parser), from a server that refuses
// lines over 1,000 characters and, without 8BITMIME, any 8-bit byte.
TEST_P(MailBodyTest, TheBodyArrivesAsWritten)
{
    const BodyCase& c = GetParam();
    AioSmtpServer server;
    // The empty braces stand for a server without TLS; the last argument says whether it offers
    // 8BITMIME.
    ASSERT_TRUE(server.start(user, password, {}, c.eightBitMime)) << server.errors().toStdString();
    auto mail = newMail(server.port());
    mail->setAsHTML(c.html);
    mail->setMessage(c.body);
    MailEvents events(*mail);
    mail->Send();
    ASSERT_EQ(events.successes, 1) << events.failures.join(QString()).toStdString();

    const QByteArray received = server.message(1);
    // The main header names the encoding, because a message without attachments has no parts of
    // its own.
    EXPECT_TRUE(headerFields(received).contains(QStringLiteral("Content-Transfer-Encoding: ") + QString::fromLatin1(c.encoding)))
        << headerFields(received).join(QLatin1Char('|')).toStdString();
    const QByteArray body = received.mid(received.indexOf("\r\n\r\n") + 4);
    // 76 is the limit of quoted-printable, 998 that of an SMTP line without its CR LF.
    const qsizetype limit = QByteArray(c.encoding) == "quoted-printable" ? 76 : 998;
    for (const QByteArray& line : body.split('\n'))
        EXPECT_LE(line.size() - (line.endsWith('\r') ? 1 : 0), limit);

    const QJsonObject parsed = parsedByPython(received);
    ASSERT_FALSE(parsed.contains(QStringLiteral("error"))) << parsed.value(QStringLiteral("error")).toString().toStdString();
    const QString expected = QString(c.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n');
    // Compared as UTF-8 bytes, so a character replaced while decoding cannot pass as equal and a
    // failure prints in a readable form.
    EXPECT_EQ(parsed.value(QStringLiteral("body")).toString().toUtf8(), expected.toUtf8());
    EXPECT_EQ(parsed.value(QStringLiteral("charset")).toString(), QString::fromLatin1(c.charset));
    EXPECT_EQ(parsed.value(QStringLiteral("defects")).toArray().size(), 0);
}

// Quoted-printable is chosen for a line longer than SMTP allows, or for 8-bit text where the
// server offers no 8BITMIME. Otherwise the body goes unencoded, as 8bit or 7bit by its content.
// The row with "Tobías" also ends a line with a blank and begins one with a dot, two things that
// are easily lost on the way.
INSTANTIATE_TEST_SUITE_P(
    Bodies, MailBodyTest,
    ::testing::Values(
        BodyCase{"ALongLine", true, false, QStringLiteral("Hola,\r\n") + longLine() + QStringLiteral("\r\nFin"),
                 "quoted-printable", "iso-8859-1"},
        BodyCase{"ALongLineWithoutBlanks", true, false, QString(2500, QLatin1Char('x')), "quoted-printable", "iso-8859-1"},
        BodyCase{"ALongLineOfDots", true, false, QString(2500, QLatin1Char('.')), "quoted-printable", "iso-8859-1"},
        BodyCase{"ALongHtmlLine", false, true, QStringLiteral("<p>") + longLine() + QStringLiteral("</p>"),
                 "quoted-printable", "iso-8859-1"},
        BodyCase{"EightBitWithout8BitMime", false, false, QStringLiteral("Vacunaci\u00F3n de Tob\u00EDas\r\n.Adi\u00F3s \r\n"),
                 "quoted-printable", "iso-8859-1"},
        BodyCase{"Utf8Without8BitMime", false, false, QStringLiteral("Total: 25 \u20AC\r\n\u0153uvre \u2014 fin"),
                 "quoted-printable", "utf-8"},
        // What a server takes as it is goes as ever.
        BodyCase{"EightBitWith8BitMime", true, false, QStringLiteral("Vacunaci\u00F3n\r\nAdi\u00F3s"), "8bit", "iso-8859-1"},
        BodyCase{"SevenBitWithout8BitMime", false, false, QStringLiteral("Hola\r\nAdios"), "7bit", "iso-8859-1"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.what); });

// --- Servers that misbehave ---

struct StepCase
{
    // The command whose reply is replaced, or a name in angle brackets for a moment that is no
    // command: the greeting after the connection and the reply after the message's final dot.
    // PASSWORD stands for the second answer of the login.
    const char* step;
    Reply reply;
    QStringList failures;   // the explanations, in order
};

// Prints the step alone; a Reply is a script for the server and has no readable form.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.step; }

class MailStepTest : public MailTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(MailStepTest, FailureAtAStepIsReportedAndNothingCountsAsSent)
{
    const StepCase& c = GetParam();
    FakeSmtp server;
    server.replies[c.step] = c.reply;
    auto mail = newMail(server.port());
    // Both time-outs are one second, because the silent rows wait until one of them runs out.
    mail->setConnectTimeout(1);
    mail->setMessageTimeout(1);
    // The login is switched on so that the PASSWORD row reaches its step; in the other rows it
    // succeeds or is not reached.
    mail->setUseAuthentication(true);
    // Two recipients, so that a client going on to the second after the first was refused shows in
    // the count.
    mail->setRecipient(QStringLiteral("ana@correo.es;luis@correo.es"));
    MailEvents events(*mail);
    mail->Send();
    EXPECT_EQ(events.failures, c.failures);
    EXPECT_TRUE(mail->bSendFail);
    EXPECT_EQ(events.successes, 0);
    EXPECT_FALSE(events.statuses.contains(QStringLiteral("Transmission Complete...")));
    // A rejected recipient ends the message: the next one is not tried.
    EXPECT_LE(server.server.count("RCPT"), 2);
    if (QByteArray(c.step) == "RCPT") {
        EXPECT_EQ(server.server.count("RCPT"), 1);
    }
    for (const QString& text : events.statuses + events.failures)
        EXPECT_FALSE(text.contains(password));
}

// The same report for silence and for a hang-up without an answer: the client does not tell the
// two apart in its text.
const QStringList timedOut{timeoutText};

// With the login asked for, a refused EHLO ends the session, whereas a session without login falls
// back to HELO. In each row but the first, the server's reply alone is the report.
INSTANTIATE_TEST_SUITE_P(
    Refusals, MailStepTest,
    ::testing::Values(
        // A bad greeting is reported, and the wait for a good one then ends
        // at once with the time-out as well.
        StepCase{"<CONNECT>", say("554 5.3.2 Service unavailable\r\n"),
                 {reported("554 5.3.2 Service unavailable\r\n"), timeoutText}},
        // No fall-back to HELO.
        StepCase{"EHLO", say("500 5.5.1 Command unrecognized\r\n"), {reported("500 5.5.1 Command unrecognized\r\n")}},
        StepCase{"PASSWORD", say("535 5.7.8 Bad credentials\r\n"), {reported("535 5.7.8 Bad credentials\r\n")}},
        StepCase{"MAIL", say("451 4.3.0 Try again later\r\n"), {reported("451 4.3.0 Try again later\r\n")}},
        StepCase{"RCPT", say("550 5.1.1 No such user\r\n"), {reported("550 5.1.1 No such user\r\n")}},
        StepCase{"DATA", say("554 5.5.1 No valid recipients\r\n"), {reported("554 5.5.1 No valid recipients\r\n")}},
        StepCase{"<DATA-END>", say("552 5.3.4 Message too big\r\n"), {reported("552 5.3.4 Message too big\r\n")}}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        // GoogleTest takes letters, digits and underscores in a test's name, so the brackets and
        // the hyphen go: "<DATA-END>" becomes "DATAEND". The names must also differ within the
        // suite, which here means one row for each step.
        return QString::fromLatin1(info.param.step).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))).toStdString();
    });

INSTANTIATE_TEST_SUITE_P(
    Silence, MailStepTest,
    ::testing::Values(StepCase{"<CONNECT>", silent(), timedOut}, StepCase{"EHLO", silent(), timedOut},
                      StepCase{"MAIL", silent(), timedOut}, StepCase{"RCPT", silent(), timedOut},
                      StepCase{"DATA", silent(), timedOut}, StepCase{"<DATA-END>", silent(), timedOut}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        return QString::fromLatin1(info.param.step).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))).toStdString();
    });

// The last row has text to show, so the reply is reported and no time-out is added, although the
// connection is gone as in the others.
INSTANTIATE_TEST_SUITE_P(
    HangUp, MailStepTest,
    ::testing::Values(StepCase{"<CONNECT>", hangUp(), timedOut}, StepCase{"EHLO", hangUp(), timedOut},
                      StepCase{"MAIL", hangUp(), timedOut}, StepCase{"RCPT", hangUp(), timedOut},
                      StepCase{"DATA", hangUp(), timedOut}, StepCase{"<DATA-END>", hangUp(), timedOut},
                      // An answer, then the server hangs up: the answer is the report.
                      StepCase{"MAIL", sayAndClose("421 4.3.2 Shutting down\r\n"),
                               {reported("421 4.3.2 Shutting down\r\n")}}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        // The index is added because MAIL appears twice in this table and two tests of a suite
        // must not have the same name.
        return QString::fromLatin1(info.param.step).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))).toStdString()
               + std::to_string(info.index);
    });

// Each arrival is one reply: a reply split so that a piece does not begin
// with its code is a failure with that piece's text.
INSTANTIATE_TEST_SUITE_P(
    Pieces, MailStepTest,
    ::testing::Values(StepCase{"MAIL", inPieces({"25", "0 2.1.0 Ok\r\n"}), {reported("25")}},
                      StepCase{"<CONNECT>", inPieces({"2", "20 fake.test\r\n"}), {reported("2"), timeoutText}}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        return QString::fromLatin1(info.param.step).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))).toStdString();
    });

// The first piece of the last reply already accepts the message; what
// follows it arrives while the connection closes and changes nothing.
TEST_F(MailTest, TheRestOfASplitFinalReplyChangesNothing)
{
    FakeSmtp server;
    // Differs from a reply split inside its code: here the first piece already begins with the
    // full "250", so it can be judged, and it is a success.
    server.replies["<DATA-END>"] = inPieces({"250 2.0.0 Ok: ", "queued\r\n"});
    auto mail = newMail(server.port());
    MailEvents events(*mail);
    mail->Send();
    EXPECT_EQ(events.successes, 1);
    EXPECT_TRUE(events.failures.isEmpty());
    EXPECT_FALSE(mail->bSendFail);
}

TEST(SmtpSessionTest, AnArrivalIsSplitAtTheEndsOfCompleteReplies)
{
    // A line whose code is followed by a hyphen is continued by the next; one with a blank after
    // the code ends the reply. Three lines of one EHLO reply therefore stay together, and the
    // prompt after a finished reply becomes a second element.
    EXPECT_EQ(SmtpSession::repliesOf(QStringLiteral("250-a\r\n250-AUTH LOGIN\r\n250 HELP\r\n")),
              QStringList{QStringLiteral("250-a\r\n250-AUTH LOGIN\r\n250 HELP\r\n")});
    EXPECT_EQ(SmtpSession::repliesOf(QStringLiteral("250 HELP\r\n334 VXNlcm5hbWU6\r\n")),
              (QStringList{QStringLiteral("250 HELP\r\n"), QStringLiteral("334 VXNlcm5hbWU6\r\n")}));
    // An arrival that ends before the reply does is still returned, as it is. The function judges
    // nothing and drops nothing: the elements joined give the text that came in.
    EXPECT_EQ(SmtpSession::repliesOf(QStringLiteral("250-a\r\n")), QStringList{QStringLiteral("250-a\r\n")});
    EXPECT_EQ(SmtpSession::repliesOf(QStringLiteral("25")), QStringList{QStringLiteral("25")});
    // POP3's "-ERR" and "+OK" have no code and no continuation, so each line is a reply of its
    // own.
    EXPECT_EQ(SmtpSession::repliesOf(QStringLiteral("-ERR no\r\n+OK\r\n")),
              (QStringList{QStringLiteral("-ERR no\r\n"), QStringLiteral("+OK\r\n")}));
    EXPECT_EQ(SmtpSession::repliesOf(QStringLiteral("250 ok\r\n0 more")),
              (QStringList{QStringLiteral("250 ok\r\n"), QStringLiteral("0 more")}));
}

// A server that writes each line of its EHLO reply on its own: the client
// asks for the login as soon as it is offered, and the reply's last line may
// then be read together with the first prompt.
TEST_F(MailTest, TheLastLineOfOneReplyReadTogetherWithTheNext)
{
    FakeSmtp server;
    server.replies["EHLO"] = say("250-fake.test\r\n250-AUTH LOGIN\r\n");
    // The end of the EHLO reply comes in front of the first prompt, "Username:" in base64. Taken
    // as one reply it would begin with 250 and look like an answer to AUTH, and the user name
    // would not be sent.
    server.replies["AUTH"] = say("250 HELP\r\n334 VXNlcm5hbWU6\r\n");
    auto mail = newMail(server.port());
    mail->setUseAuthentication(true);
    MailEvents events(*mail);
    mail->Send();
    EXPECT_EQ(events.successes, 1);
    EXPECT_TRUE(events.statuses.contains(QStringLiteral("Host Login OK!")));
}

TEST_F(MailTest, EhloReplyInPiecesStillOffersTheLogin)
{
    FakeSmtp server;
    // The login stands in the second of three pieces. The client must put the pieces together,
    // since a look at the first alone would find no login offered and the mail would go without
    // it.
    server.replies["EHLO"] = inPieces({"250-fake.test\r\n", "250-AUTH LOGIN\r\n", "250 8BITMIME\r\n"});
    auto mail = newMail(server.port());
    mail->setUseAuthentication(true);
    MailEvents events(*mail);
    mail->Send();
    EXPECT_EQ(events.successes, 1);
    EXPECT_TRUE(events.statuses.contains(QStringLiteral("Host Login OK!")));
}

TEST_F(MailTest, UnreachableServer)
{
    quint16 closedPort = 0;
    {
        // Listening on port 0 makes the system choose a free port. The probe is closed at the end
        // of this block, so a connection to that port is refused at once.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    auto mail = newMail(closedPort);
    // Three tries, and still a single failure at the end: the tries before the last one are not
    // reported.
    mail->setConnectRetry(3);
    MailEvents events(*mail);
    mail->Send();
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_EQ(events.failures.at(0), QStringLiteral("Connection refused\r\n"));
    EXPECT_TRUE(mail->bSendFail);
    EXPECT_EQ(events.successes, 0);
}

// Without authentication EHLO is asked only to see whether the server
// offers TLS; a server that refuses it gets HELO, and no AUTH is tried.
TEST_F(MailTest, WithoutAuthenticationEhloIsAskedAndHeloFollowsARefusal)
{
    for (const bool refused : {false, true}) {
        FakeSmtp server;
        // The refusal is scripted for the second round; in the first the server answers EHLO as
        // usual and HELO must not appear.
        if (refused)
            server.replies["EHLO"] = say("502 5.5.2 Error: command not recognized\r\n");
        auto mail = newMail(server.port());
        MailEvents events(*mail);
        mail->Send();
        EXPECT_EQ(events.successes, 1) << refused;
        EXPECT_TRUE(events.failures.isEmpty()) << refused;
        EXPECT_EQ(server.server.lines().value(0), QByteArray("EHLO clinica.es")) << refused;
        EXPECT_EQ(server.server.count("HELO"), refused ? 1 : 0);
        EXPECT_EQ(server.server.count("AUTH"), 0);
    }
}

TEST_F(MailTest, LoginNotOfferedGoesOnWithoutIt)
{
    FakeSmtp server;
    // The reply is complete and names no AUTH. Authentication was asked for, but its absence is a
    // status and no failure, so the message is delivered without a login.
    server.replies["EHLO"] = say("250 fake.test\r\n");
    auto mail = newMail(server.port());
    mail->setUseAuthentication(true);
    MailEvents events(*mail);
    mail->Send();
    EXPECT_EQ(events.successes, 1);
    EXPECT_TRUE(events.statuses.contains(QStringLiteral("Login Not Supported by Host, Continuing...")));
    EXPECT_EQ(server.server.count("AUTH"), 0);
}

// LOGIN's two prompts get the user name and the password in that order,
// whatever they say; a third prompt is no part of the exchange and is
// answered with a "*", which cancels it.
TEST_F(MailTest, LoginPromptsAreAnsweredInOrderAndAThirdWithAStar)
{
    FakeSmtp server;
    // None of the prompts says "Username:" or "Password:", so a client that chose its answer by
    // the wording would not know what to send. USERNAME and PASSWORD below name the server's
    // steps, not a text on the wire.
    server.replies["AUTH"] = say("334 " + QByteArray("Challenge:").toBase64() + "\r\n");
    server.replies["USERNAME"] = say("334 " + QByteArray("Otra cosa").toBase64() + "\r\n");
    // The server asks once more after the password instead of accepting or refusing it.
    server.replies["PASSWORD"] = say("334 " + QByteArray("Y otra").toBase64() + "\r\n");
    server.replies["*"] = say("501 5.7.0 Authentication aborted\r\n");
    auto mail = newMail(server.port());
    mail->setUseAuthentication(true);
    MailEvents events(*mail);
    mail->Send();
    const QList<QByteArray>& lines = server.server.lines();
    const qsizetype auth = lines.indexOf("AUTH LOGIN");
    // Needed before the lines after it are read: with -1 for "not found", the next positions would
    // start at the beginning of the conversation and the comparisons would mislead.
    ASSERT_GE(auth, 0);
    EXPECT_EQ(lines.value(auth + 1), user.toLatin1().toBase64());
    EXPECT_EQ(lines.value(auth + 2), password.toLatin1().toBase64());
    EXPECT_EQ(lines.value(auth + 3), QByteArray("*"));
    // The report is the server's answer to the "*", not the third prompt.
    EXPECT_EQ(events.failures, QStringList{reported("501 5.7.0 Authentication aborted\r\n")});
}

TEST_F(MailTest, ASilentLoginIsReportedAsATimeout)
{
    FakeSmtp server;
    server.replies["PASSWORD"] = silent();
    auto mail = newMail(server.port());
    mail->setUseAuthentication(true);
    MailEvents events(*mail);
    mail->Send();
    // This status has no text after the exclamation mark, because there is no reply to name; a
    // refusal by the server is quoted in that place.
    EXPECT_TRUE(events.statuses.contains(QStringLiteral("Host Login Failed!")));
    EXPECT_EQ(events.failures, QStringList{timeoutText});
    EXPECT_TRUE(mail->bSendFail);
    EXPECT_EQ(server.server.count("MAIL"), 0);
}

TEST_F(MailTest, AServerThatEchoesThePasswordDoesNotGetItIntoTheReport)
{
    FakeSmtp server;
    // The reply contains the password as it is and also in base64, the form in which AUTH LOGIN
    // sends it. Both have to be masked in the report, since base64 can be read back by anyone.
    server.replies["PASSWORD"] = say("535 5.7.8 Rejected " + password.toLatin1() + " ("
                                     + password.toLatin1().toBase64() + ")\r\n");
    auto mail = newMail(server.port());
    mail->setUseAuthentication(true);
    MailEvents events(*mail);
    mail->Send();
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_FALSE(events.failures.at(0).contains(password));
    EXPECT_FALSE(events.failures.at(0).contains(QString::fromLatin1(password.toLatin1().toBase64())));
    // The rest of the reply is kept, with eight asterisks in place of the password, so the report
    // still tells the reason.
    EXPECT_TRUE(events.failures.at(0).startsWith(QStringLiteral("535 5.7.8 Rejected ********")));
}

TEST_F(MailTest, ZeroMessageTimeoutStopsAfterMailFromWithoutAnyEvent)
{
    FakeSmtp server;
    auto mail = newMail(server.port());
    // Zero is accepted as a value, and the session then ends after the sender was sent. There is
    // neither a failure nor a success event and bSendFail stays false, so a caller that waits for
    // one of the two events gets none in this case.
    mail->setMessageTimeout(0);
    MailEvents events(*mail);
    mail->Send();
    EXPECT_EQ(events.statuses.last(), QStringLiteral("Sending Sender Information..."));
    EXPECT_TRUE(events.failures.isEmpty());
    EXPECT_EQ(events.successes, 0);
    EXPECT_FALSE(mail->bSendFail);
}

TEST_F(MailTest, AfterAFailedSendTheStoredRecipientsStay)
{
    FakeSmtp server;
    auto mail = newMail(server.port());
    MailEvents events(*mail);
    // The second entry fails the syntax check, but the whole list is stored with it.
    mail->setRecipient(QStringLiteral("ana@correo.es;mal"));
    mail->Send();
    EXPECT_EQ(events.failures.size(), 1);
    // The first send stopped at the pending text, without a connection.
    EXPECT_EQ(server.server.connections(), 0);
    // The list was emptied: a second send goes to the stored entries.
    mail->Send();
    EXPECT_EQ(events.successes, 1);
    // The entry that had been refused is now sent to, as the server's count shows. The searched
    // text is in capitals, though the entry was set as "mal". An entry with a line break is
    // treated differently and stays refused.
    EXPECT_EQ(server.server.count("RCPT TO: <MAL>"), 1);
}

TEST_F(MailTest, DestroyingAConnectedObjectSaysQuit)
{
    FakeSmtp server;
    {
        // The object is destroyed at the end of this block while the server still runs, so the
        // QUIT of the destructor can be seen before the test ends.
        auto mail = newMail(server.port());
        ASSERT_TRUE(mail->Connect());
    }
    EXPECT_EQ(server.server.count("QUIT"), 1);
}

// --- Input that tries to add a header or a recipient ---

TEST_F(MailTest, LineBreaksInNamesAndSubjectAreEncoded)
{
    FakeSmtp server;
    auto mail = newMail(server.port());
    // Each field gets a different kind of line break, CR LF, LF or CR, with a header line after
    // it. The names and the subject must reach the reader as texts, not as headers.
    mail->setSubject(QStringLiteral("Hola\r\nBcc: intruso@malo.es"));
    mail->setFromDisplayName(QStringLiteral("Clinica\r\nBcc: intruso@malo.es"));
    mail->setRecipientDisplayName(QStringLiteral("Ana\nBcc: intruso@malo.es"));
    mail->setCcRecipient(QStringLiteral("vet@clinica.es"));
    mail->setCcDisplayName(QStringLiteral("Vet\rTo: intruso@malo.es"));
    // The line feed is part of the file's real name, which Linux file systems allow.
    mail->setAttachment(writeFile(m_dir, QStringLiteral("a\nBcc: x.txt"), "x"));
    mail->Send();
    ASSERT_EQ(server.server.messages().size(), 1);
    const QByteArray message = server.server.messages().at(0);
    // The complete list of fields in order: an injected Bcc or a second To would appear in it as
    // an extra name.
    EXPECT_EQ(fieldNames(message), (QStringList{QStringLiteral("Message-ID"), QStringLiteral("From"), QStringLiteral("To"),
                                                QStringLiteral("Cc"), QStringLiteral("Subject"), QStringLiteral("Date"),
                                                QStringLiteral("MIME-Version"), QStringLiteral("Content-Type")}));
    EXPECT_FALSE(message.contains("\nBcc"));
    EXPECT_FALSE(message.contains("\rTo"));
    // In a file name the line feed becomes an underscore and is not encoded, unlike in a subject
    // or a display name.
    EXPECT_TRUE(message.contains("\tname=\"a_Bcc: x.txt\"\r\n"));
    // One recipient and one copy, so two commands; the address hidden in the texts gets none.
    EXPECT_EQ(server.server.count("RCPT"), 2);
    EXPECT_FALSE(server.server.lines().contains("RCPT TO: <intruso@malo.es>"));
}

struct AddressCase
{
    // Chooses the setter in the test's body and is also the name of the test.
    const char* property;
    QString expected;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.property; }

class MailAddressInjectionTest : public MailTest, public ::testing::WithParamInterface<AddressCase>
{
};

// An address with a line break is refused whatever the validation method,
// with the text of its list, and also by a later send that reuses it.
TEST_P(MailAddressInjectionTest, AnAddressWithALineBreakIsRefused)
{
    const AddressCase& c = GetParam();
    // Both methods are tried because VALIDATE_NONE switches off the check of the form, as other
    // tests show, but must not let a line break through.
    for (const VALIDATE_METHOD method : {VALIDATE_NONE, VALIDATE_SYNTAX}) {
        FakeSmtp server;
        auto mail = newMail(server.port());
        mail->setEmailAddressValidation(method);
        MailEvents events(*mail);
        // Written between the angle brackets of RCPT TO, this text would close the first address
        // and add a command of its own with a second recipient.
        const QString evil = QStringLiteral("ana@correo.es>\nRCPT TO: <intruso@malo.es");
        const QByteArray property(c.property);
        if (property == "Recipient")
            mail->setRecipient(evil);
        else if (property == "CcRecipient")
            mail->setCcRecipient(evil);
        else if (property == "BccRecipient")
            mail->setBccRecipient(evil);
        else if (property == "From")
            mail->setFrom(evil);
        else
            mail->setReplyToAddress(QStringLiteral("r@clinica.es>\r\nBcc: intruso@malo.es"));
        // Sent twice on purpose: an entry that merely has a bad form is sent to by the second
        // call, once the pending list is empty. With a line break the second send must fail again
        // with the same text.
        mail->Send();
        mail->Send();
        EXPECT_EQ(events.failures, (QStringList{c.expected, c.expected})) << int(method);
        EXPECT_EQ(server.server.connections(), 0);
        EXPECT_EQ(events.successes, 0);
    }
}

// The address for replies has no text of its own and is reported with the sender's.
INSTANTIATE_TEST_SUITE_P(
    Lists, MailAddressInjectionTest,
    ::testing::Values(AddressCase{"Recipient", QStringLiteral("Missing or Invalid Recipient E-mail Address\r\n")},
                      AddressCase{"CcRecipient", QStringLiteral("Invalid Cc: Recipient E-mail Address\r\n")},
                      AddressCase{"BccRecipient", QStringLiteral("Invalid Bcc: Recipient E-mail Address\r\n")},
                      AddressCase{"From", QStringLiteral("Missing or Invalid Sender E-mail Address\r\n")},
                      AddressCase{"ReplyToAddress", QStringLiteral("Missing or Invalid Sender E-mail Address\r\n")}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.property); });

TEST_F(MailTest, ABodyCannotEndTheDataEarly)
{
    // The text holds three places where a server might see the lone dot that ends a message: a
    // line that is one dot, a dot that would begin a new line after the cut at 998 characters, and
    // a dot between two bare line feeds. Commands follow the dots, so a message ended early would
    // have them carried out.
    const QString text = QStringLiteral("uno\r\n.\r\nMAIL FROM: <x@malo.es>\r\n") + QString(998, QLatin1Char('x'))
                         + QStringLiteral(".\r\nRCPT TO: <y@malo.es>\r\nfin\n.\nDATA");
    // In MIME form the long line sends the body quoted-printable; in UU
    // form, which has no encodings, it is cut, and the dots doubled.
    for (const ENCODE_METHOD encoding : {MIME_ENCODE, UU_ENCODE}) {
        FakeSmtp server;
        auto mail = newMail(server.port());
        mail->setEncodeType(encoding);
        mail->setMessage(text);
        MailEvents events(*mail);
        mail->Send();
        EXPECT_EQ(events.successes, 1);
        ASSERT_EQ(server.server.messages().size(), 1);
        // One MAIL and one RCPT are the client's own; a higher count would mean that the server
        // had read lines of the body as commands.
        EXPECT_EQ(server.server.count("MAIL"), 1);
        EXPECT_EQ(server.server.count("RCPT"), 1);
        const QByteArray data = server.server.messages().at(0);
        if (encoding == UU_ENCODE) {
            // Each of the three dots is doubled, and the long line is cut after 998 characters.
            // Compared by its end, since the headers before it are not the subject here.
            EXPECT_TRUE(data.endsWith("uno\r\n..\r\nMAIL FROM: <x@malo.es>\r\n" + QByteArray(998, 'x')
                                      + "\r\n..\r\nRCPT TO: <y@malo.es>\r\nfin\n..\nDATA\r\n"));
            continue;
        }
        // In the quoted-printable form such dots are escaped, so no line begins with one and
        // nothing had to be doubled.
        for (const QByteArray& line : data.split('\n'))
            EXPECT_FALSE(line.startsWith('.')) << line.toStdString();
        // The data can go to the parser as it came, because with no doubled dots there is nothing
        // to undo first.
        const QJsonObject parsed = parsedByPython(data);
        EXPECT_EQ(parsed.value(QStringLiteral("body")).toString(),
                  QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n'));
    }
}

TEST_F(MailTest, PopCredentialsWithALineBreakAreRefused)
{
    FakePop3 pop3;
    FakeSmtp smtp;
    auto mail = newMail(smtp.port());
    mail->setUsePopAuthentication(true);
    mail->setPOP3Host(QStringLiteral("127.0.0.1"));
    mail->setPOP3Port(pop3.port());
    // POP3 sends the user name as the argument of a command line. With the line break, "DELE 1"
    // would reach the server as a command of its own.
    mail->setUsername(QStringLiteral("clinica\r\nDELE 1"));
    MailEvents events(*mail);
    mail->Send();
    ASSERT_EQ(events.failures.size(), 1);
    // Refused before the connection is opened, for POP3 and for SMTP alike, so not even the first
    // part of the name is sent.
    EXPECT_EQ(pop3.server.connections(), 0);
    EXPECT_EQ(smtp.server.connections(), 0);
}

} // namespace
