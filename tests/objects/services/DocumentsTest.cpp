/*
 * Tests what the library does outside its own process: merging letters, opening documents and help
 * pages, sending mail, choosing printers and downloading files. Fake programs on a private PATH
 * record the arguments they receive, a local mail server and a small HTTP server stand at the
 * other end of the network calls, and merged packages are unzipped and parsed again. Programs
 * start asynchronously, so tests wait for a recorded call, or pause before they conclude that
 * there was none. The temporary folder, PATH, the message handler and LibraryState belong to the
 * whole process, which is why the fixtures and helpers below set them up around each test.
 */
#include "CAdo.h"
#include "CUniversal.h"
#include "FakeProgram.h"
#include "LibraryState.h"
#include "MailTestSupport.h"
#include "OdtMailMerge.h"
#include "ServicesFixture.h"
#include "TestDatabases.h"
#include "TestWaits.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// readBody compares elements by these addresses and not by prefix, so they must equal the
// declarations in contentXml; otherwise no paragraph, style or table would be recognised.
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kStyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kFoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");

using TestWaits::fileContent;
using TestWaits::waitFor;

// Returns nothing so that ASSERT can be used. A failed ASSERT ends this function alone, and the
// calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

std::string str(const QString& text)
{
    return text.toStdString();
}

// The library's message boxes go to the log as "title - text" under the
// offscreen platform.
class MessageLog
{
public:
    // Clears what an earlier log collected, so a test sees messages from its own scope. Just one
    // log may exist at a time: a second one would store record itself as the previous handler, and
    // a message passed on would then call itself without end.
    MessageLog()
    {
        s_messages.clear();
        s_previous = qInstallMessageHandler(&MessageLog::record);
    }
    ~MessageLog() { qInstallMessageHandler(s_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Warnings are collected and not passed on, while other types go to the handler that was
        // there before.
        if (type == QtWarningMsg)
            s_messages << message;
        else if (s_previous)
            s_previous(type, context, message);
    }
    // Static because Qt takes a plain function pointer as handler, which cannot carry a pointer to
    // an object.
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_messages;
};

// ------------------------------------------------------------ packages

struct ZipEntry
{
    QString name;
    QByteArray data;
    // True for an entry kept without compression, as OpenDocument asks for the mimetype entry.
    bool stored = false;
};

// Entries go into the package in the order of the vector, which matters to callers because the
// mimetype has to come first.
void writeZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const ZipEntry& entry : entries) {
        QuaZipFile file(&zip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name), nullptr, 0,
                              entry.stored ? 0 : Z_DEFLATED));
        file.write(entry.data);
        file.close();
    }
    zip.close();
    // The zip directory is written by close, so an error in that last step can be seen only after
    // it.
    ASSERT_EQ(zip.getZipError(), ZIP_OK);
}

// Gives the entries in package order, so the caller can check which one comes first. A file that
// is no package yields an empty vector, and a test has to check for that before it uses front.
std::vector<ZipEntry> readZip(const QString& path)
{
    std::vector<ZipEntry> entries;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        // Method 0 means the entry was stored without compression.
        entries.push_back({info.name, file.readAll(), info.method == 0});
        file.close();
    }
    return entries;
}

QByteArray entryOf(const std::vector<ZipEntry>& entries, const QString& name)
{
    for (const ZipEntry& entry : entries) {
        if (entry.name == name)
            return entry.data;
    }
    // A missing entry and an empty one both make isEmpty true, so a test for a non-empty result
    // covers the two at once.
    return QByteArray();
}

// Body and styles are inserted as raw XML. Callers must escape text themselves, as with
// &lt;nombre&gt; in the letter below, and may use the prefixes declared here.
QByteArray contentXml(const QString& body, const QString& automaticStyles = QString())
{
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
                " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\">"
                "<office:automatic-styles>")
            + automaticStyles
            + QStringLiteral("</office:automatic-styles><office:body><office:text>") + body
            + QStringLiteral("</office:text></office:body></office:document-content>"))
        .toUtf8();
}

void writeTemplate(const QString& path, const QByteArray& content)
{
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    const QByteArray styles =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" office:version=\"1.3\">"
        "<office:styles><style:style style:name=\"Standard\" style:family=\"paragraph\"/></office:styles>"
        "</office:document-styles>";
    // The mimetype is first and uncompressed, so that the type of the package can be read at a
    // fixed place near the start of the file.
    writeZip(path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", true},
                    {QStringLiteral("content.xml"), content},
                    {QStringLiteral("styles.xml"), styles},
                    {QStringLiteral("META-INF/manifest.xml"), manifest}});
}

// ------------------------------------------------------------ reading a merged body

struct Paragraph
{
    QString style;
    QString text; // line breaks as "\n", tabs as "\t", blanks counted out
};

struct MergedBody
{
    QList<Paragraph> paragraphs;
    QStringList tableNames;
    QStringList elementNames; // every element's local name
    int sequenceDecls = 0;
    // automatic paragraph styles: name -> (break-before, has bold text)
    std::map<QString, std::pair<QString, bool>> styles;
    // Empty when the XML was read to its end without an error. Tests look at it first, since a
    // broken document still delivers the paragraphs before the fault.
    QString error;
};

// Reads the XML once from start to end and collects what the tests compare. Inside a paragraph,
// text and the elements for breaks, tabs and blanks are appended in document order, so
// a<text:line-break/>b becomes "a\nb". Spans add nothing of their own, which makes a sentence
// split over several spans come out as one text.
MergedBody readBody(const QByteArray& xml)
{
    MergedBody body;
    QXmlStreamReader reader(xml);
    // A stack, because a paragraph may contain another one, for example in a note; text then
    // belongs to the innermost. Indices are kept instead of pointers because the list may move its
    // items when it grows.
    QList<int> openParagraphs; // indices into paragraphs
    QString currentStyle;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            body.elementNames << reader.name().toString();
            const QString ns = reader.namespaceUri().toString();
            const QString name = reader.name().toString();
            // This test comes before the general one for text elements. In the other order, a
            // paragraph nested in an open one would be taken for inline content and get no entry,
            // and its end tag would then remove the outer one from the stack.
            if (ns == kTextNs && (name == QLatin1String("p") || name == QLatin1String("h"))) {
                body.paragraphs << Paragraph{reader.attributes().value(kTextNs, QStringLiteral("style-name")).toString(), {}};
                openParagraphs << int(body.paragraphs.size() - 1);
            } else if (ns == kTextNs && !openParagraphs.isEmpty()) {
                QString& text = body.paragraphs[openParagraphs.back()].text;
                if (name == QLatin1String("line-break"))
                    text += QLatin1Char('\n');
                else if (name == QLatin1String("tab"))
                    text += QLatin1Char('\t');
                else if (name == QLatin1String("s"))
                    text += QString(reader.attributes().value(kTextNs, QStringLiteral("c")).toInt(), QLatin1Char(' '));
            } else if (ns == kTableNs && name == QLatin1String("table")) {
                body.tableNames << reader.attributes().value(kTableNs, QStringLiteral("name")).toString();
            } else if (ns == kTextNs && name == QLatin1String("sequence-decls")) {
                ++body.sequenceDecls;
            } else if (ns == kStyleNs && name == QLatin1String("style")) {
                // Remembered because the properties arrive as separate elements after this one and
                // have to be filed under the style that contains them.
                currentStyle = reader.attributes().value(kStyleNs, QStringLiteral("name")).toString();
                body.styles[currentStyle] = {QString(), false};
            } else if (ns == kStyleNs && name == QLatin1String("paragraph-properties")) {
                body.styles[currentStyle].first = reader.attributes().value(kFoNs, QStringLiteral("break-before")).toString();
            } else if (ns == kStyleNs && name == QLatin1String("text-properties")) {
                body.styles[currentStyle].second =
                    reader.attributes().value(kFoNs, QStringLiteral("font-weight")) == QLatin1String("bold");
            }
        } else if (reader.isEndElement()) {
            const QString name = reader.name().toString();
            if (reader.namespaceUri() == kTextNs && (name == QLatin1String("p") || name == QLatin1String("h")))
                openParagraphs.removeLast();
        } else if (reader.isCharacters() && !openParagraphs.isEmpty()) {
            // Characters may arrive in several parts, hence the appending. Text outside a
            // paragraph is ignored.
            body.paragraphs[openParagraphs.back()].text += reader.text();
        }
    }
    if (reader.hasError())
        body.error = reader.errorString();
    return body;
}

QStringList textsOf(const MergedBody& body)
{
    QStringList texts;
    for (const Paragraph& paragraph : body.paragraphs)
        texts << paragraph.text;
    return texts;
}

// ------------------------------------------------------------ fixture

// Each test has a folder of its own: the temporary folder of the merge, a
// PATH whose "xdg-open" records what it was handed, and a fake program.
class DocumentsTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        // The base class is set up first and torn down last, so its state is there for the whole
        // life of what is added here.
        ServicesTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tmp")));
        // bin with an empty name gives the folder itself. The fake xdg-open must be found before a
        // real one, or the tests would start desktop programs and record nothing.
        m_opener = std::make_unique<FakeProgram>(bin(QString()), QStringLiteral("xdg-open"), FakeProgram::FirstOnPath);
        // The name contains blanks on purpose: a command line put together without care would
        // break it into three words.
        m_interpreter = std::make_unique<FakeProgram>(bin(QString()), QStringLiteral("procesador de textos"));
        m_savedTmp = qgetenv("TMPDIR");
        // From here on, temporary files created through TMPDIR land in this test's folder, where
        // mergedFiles can look for them.
        qputenv("TMPDIR", QFile::encodeName(tmp()));
    }

    void TearDown() override
    {
        // The fakes are released while m_dir still exists, as their programs live inside that
        // folder.
        m_opener.reset();
        m_interpreter.reset();
        // qgetenv gives a null array for a variable that was not set. That case has to be unset
        // again, because an empty TMPDIR is not the same as none.
        if (m_savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmp);
        ServicesTest::TearDown();
    }

    QString bin(const QString& name) const { return m_dir.filePath(QStringLiteral("bin/") + name); }
    QString tmp() const { return m_dir.filePath(QStringLiteral("tmp")); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The argument lists recorded for that program so far: the desktop's
    // opener ("xdg-open") or the fake word processor ("interpreter").
    QList<QStringList> calls(const QString& tag) const
    {
        // A tag other than "xdg-open" selects the fake word processor, so a misspelt tag is not
        // reported.
        return (tag == QLatin1String("xdg-open") ? m_opener : m_interpreter)->calls();
    }

    void clearCalls() const
    {
        m_opener->clear();
        m_interpreter->clear();
    }

    // Waits until the started process has written its record and returns the oldest call. After an
    // earlier call of the same program, clearCalls is needed first, or the old arguments come back
    // at once. On a timeout the placeholder is returned; it too is a list of one entry, so a check
    // of the size does not notice it, but the comparison of the content does.
    QStringList waitForCall(const QString& tag = QStringLiteral("xdg-open"))
    {
        if (!waitFor([&] { return !calls(tag).isEmpty(); }))
            return {QStringLiteral("<no call>")};
        return calls(tag).first();
    }

    QStringList mergedFiles() const
    {
        return QDir(tmp()).entryList({QStringLiteral("*.odt")}, QDir::Files);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<FakeProgram> m_opener;
    std::unique_ptr<FakeProgram> m_interpreter;
    QByteArray m_savedTmp;
};

// ------------------------------------------------------------ mail merge

class MailMergeTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        // Before the test's own temporary folder is set: the database
        // files live in the process's folder.
        const QString database = TestDatabases::newSqliteFile();
        DocumentsTest::SetUp();
        ASSERT_TRUE(m_ado.Setup(0, database));
        // App_MailMerge is given no connection and takes the current data object from
        // LibraryState. Setup has to have entered this one there, or the merge tests would run
        // without data.
        ASSERT_EQ(LibraryState::instance().currentDataObject, &m_ado);
        m_ado.Execute(QStringLiteral("CREATE TABLE Clientes (Id INTEGER PRIMARY KEY, Nombre TEXT, Direccion TEXT, "
                                     "Saldo TEXT)"));
        // In SQL a doubled quote stands for one, so the name ends in 'x' in single quotes. The row
        // brings markup characters, a ready-made entity, two blanks in a row and a line end of two
        // characters.
        m_ado.Execute(QStringLiteral("INSERT INTO Clientes VALUES (1, 'Ana <b>&amp; \"Co\" ''x''', "
                                     "'Calle Mayor  7' || char(13) || char(10) || 'Madrid', '10,50')"));
        // This row has letters outside ASCII, a character that takes two UTF-16 units, a tab and a
        // NULL.
        m_ado.Execute(QStringLiteral("INSERT INTO Clientes VALUES (2, 'Muñoz Ñandú 中文 🐕', 'Rúa\tNova', NULL)"));
        // Blanks around the name and an empty address: the letter is expected to show "Luis"
        // without them and nothing after "Dirección: ".
        m_ado.Execute(QStringLiteral("INSERT INTO Clientes VALUES (3, '  Luis  ', '', '0')"));
    }

    CAdo m_ado;
};

// P1 is bold so that the test can see whether the style made for the page break keeps the
// formatting of the one it replaces.
const QString kLetterStyles = QStringLiteral(
    "<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"Standard\">"
    "<style:text-properties fo:font-weight=\"bold\"/></style:style>");

// The letter holds real database fields and typed ones in « » and { }, with names in other cases
// than the columns and with blanks inside the braces. {desconocido}, «Otro» and <fin> match no
// column and must stay as typed. The sequence declarations may appear once in a document and table
// names should not repeat, so both need care when the body is copied for each row.
const QString kLetterBody = QStringLiteral(
    "<text:sequence-decls><text:sequence-decl text:display-outline-level=\"0\" text:name=\"Illustration\"/></text:sequence-decls>"
    "<text:p text:style-name=\"P1\">Estimado <text:database-display text:table-name=\"Clientes\" text:table-type=\"table\""
    " text:column-name=\"nombre\" text:database-name=\"Orvela\">&lt;nombre&gt;</text:database-display>:</text:p>"
    "<text:p text:style-name=\"Standard\">Dirección: «Direccion»</text:p>"
    "<text:p><text:span>Saldo</text:span> <text:span>{ SALDO }</text:span> {desconocido} «Otro» &amp; &lt;fin&gt;</text:p>"
    "<table:table table:name=\"Tabla1\"><table:table-column/><table:table-row><table:table-cell>"
    "<text:p>{Nombre}</text:p></table:table-cell></table:table-row></table:table>");

TEST_F(MailMergeTest, EveryRowBecomesALetterOnItsOwnPageWithItsValuesAsText)
{
    const QString templatePath = path(QStringLiteral("Carta.odt"));
    writeTemplate(templatePath, contentXml(kLetterBody, kLetterStyles));
    // Kept to prove later that the merge wrote to a file of its own and not into the template.
    const QByteArray templateBefore = fileContent(templatePath);

    CUniversal u;
    // The suite names its templates as Word files; the OpenDocument one of
    // the same name is merged.
    ASSERT_TRUE(u.App_MailMerge(path(QStringLiteral("Carta.doc")),
                                QStringLiteral("SELECT Nombre, Direccion, Saldo FROM Clientes ORDER BY Id")));
    // The wait cursor is a stack shared by the whole application; a null pointer shows that
    // whatever was set during the merge has been taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const QStringList opened = waitForCall();
    ASSERT_EQ(opened.size(), 1) << str(opened.join(QLatin1Char('|')));
    const QString merged = opened.first();
    // The merged letter belongs in the temporary folder, not beside the template.
    EXPECT_EQ(QFileInfo(merged).absolutePath(), QFileInfo(tmp()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(merged).fileName().startsWith(QLatin1String("Carta_"))) << str(merged);
    EXPECT_EQ(fileContent(templatePath), templateBefore) << "the template must stay as it was";

    const std::vector<ZipEntry> entries = readZip(merged);
    ASSERT_FALSE(entries.empty());
    // The result must keep the rule of the format that the mimetype is the first entry and
    // uncompressed, although the package was written anew.
    EXPECT_EQ(entries.front().name, QStringLiteral("mimetype"));
    EXPECT_TRUE(entries.front().stored);
    EXPECT_EQ(entries.front().data, QByteArray("application/vnd.oasis.opendocument.text"));
    EXPECT_FALSE(entryOf(entries, QStringLiteral("styles.xml")).isEmpty());
    EXPECT_FALSE(entryOf(entries, QStringLiteral("META-INF/manifest.xml")).isEmpty());

    const MergedBody body = readBody(entryOf(entries, QStringLiteral("content.xml")));
    ASSERT_TRUE(body.error.isEmpty()) << str(body.error);
    // Four paragraphs for each of three rows, the fourth from the table cell. The NULL in row 2
    // leaves the two blanks around the field next to each other: "Saldo", blank, nothing, blank,
    // "{desconocido}". The \r\n in the first address becomes a single line break, and the entity
    // in the name appears as typed instead of being decoded.
    const QStringList expected = {
        QStringLiteral("Estimado Ana <b>&amp; \"Co\" 'x':"),
        QStringLiteral("Dirección: Calle Mayor  7\nMadrid"),
        QStringLiteral("Saldo 10,50 {desconocido} «Otro» & <fin>"),
        QStringLiteral("Ana <b>&amp; \"Co\" 'x'"),
        QStringLiteral("Estimado Muñoz Ñandú 中文 🐕:"),
        QStringLiteral("Dirección: Rúa\tNova"),
        QStringLiteral("Saldo  {desconocido} «Otro» & <fin>"),
        QStringLiteral("Muñoz Ñandú 中文 🐕"),
        QStringLiteral("Estimado Luis:"),
        QStringLiteral("Dirección: "),
        QStringLiteral("Saldo 0 {desconocido} «Otro» & <fin>"),
        QStringLiteral("Luis"),
    };
    EXPECT_EQ(textsOf(body), expected) << str(textsOf(body).join(QStringLiteral(" | ")));
    EXPECT_FALSE(body.elementNames.contains(QStringLiteral("b"))) << "a value came out as markup";
    EXPECT_FALSE(body.elementNames.contains(QStringLiteral("database-display")));

    // The first letter as written, the others each on a new page with the
    // formatting of the first paragraph kept.
    ASSERT_EQ(body.paragraphs.size(), expected.size());
    EXPECT_EQ(body.paragraphs[0].style, QStringLiteral("P1"));
    // With four paragraphs a letter, those at 0, 4 and 8 open a letter. The first keeps P1, while
    // the other two share one new style.
    const QString breakStyle = body.paragraphs[4].style;
    EXPECT_NE(breakStyle, QStringLiteral("P1"));
    EXPECT_EQ(body.paragraphs[8].style, breakStyle);
    // Checked first, because at would throw if the style used by the paragraph had not been
    // declared.
    ASSERT_EQ(body.styles.count(breakStyle), 1u);
    EXPECT_EQ(body.styles.at(breakStyle).first, QStringLiteral("page"));
    // The bold text shows that the break style carries over the formatting of P1 and does not
    // start from nothing.
    EXPECT_TRUE(body.styles.at(breakStyle).second);
    // The second paragraph of the second letter keeps its style: the break may change the opening
    // paragraph alone, or every paragraph would start a page.
    EXPECT_EQ(body.paragraphs[5].style, QStringLiteral("Standard"));

    EXPECT_EQ(body.sequenceDecls, 1);
    // The first copy keeps its name and later ones get the number of their letter, which keeps the
    // names unique.
    EXPECT_EQ(body.tableNames, (QStringList{QStringLiteral("Tabla1"), QStringLiteral("Tabla1_2"),
                                             QStringLiteral("Tabla1_3")}));
}

TEST_F(MailMergeTest, NothingIsMergedOrOpenedWhenTheQueryOrTheTemplateFails)
{
    writeTemplate(path(QStringLiteral("Carta.odt")), contentXml(kLetterBody, kLetterStyles));
    writeFile(path(QStringLiteral("Hoja.odt")), "no zip at all");
    struct Case
    {
        const char* label;
        QString templatePath;
        QString sql;
    };
    // Two cases fail in the query and two in the template, among them a file with the right ending
    // that is no zip. In each the result is false, the cursor is restored and no half-written
    // letter stays behind.
    const Case cases[] = {
        {"no rows", path(QStringLiteral("Carta.odt")), QStringLiteral("SELECT Nombre FROM Clientes WHERE Id = 99")},
        {"bad SQL", path(QStringLiteral("Carta.odt")), QStringLiteral("SELECT Nombre FROM NoSuchTable")},
        {"missing template", path(QStringLiteral("Falta.doc")), QStringLiteral("SELECT Nombre FROM Clientes")},
        {"not a package", path(QStringLiteral("Hoja.odt")), QStringLiteral("SELECT Nombre FROM Clientes")},
    };
    CUniversal u;
    for (const Case& c : cases) {
        MessageLog log;
        EXPECT_FALSE(u.App_MailMerge(c.templatePath, c.sql)) << c.label;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.label;
        EXPECT_TRUE(mergedFiles().isEmpty()) << c.label << ": " << str(mergedFiles().join(QLatin1Char(' ')));
    }
    // An opener started by mistake would be a separate process and need a moment to record its
    // call, so the check waits before it looks.
    QThread::msleep(200);
    EXPECT_TRUE(calls(QStringLiteral("xdg-open")).isEmpty());

    // Template and query are good this time, so the missing data object is what makes the merge
    // fail.
    LibraryState::instance().currentDataObject = nullptr;
    EXPECT_FALSE(u.App_MailMerge(path(QStringLiteral("Carta.odt")), QStringLiteral("SELECT Nombre FROM Clientes")));
}

// Works on the XML bytes directly, so neither a database nor a package nor the fixture's folder is
// needed.
TEST(OdtMailMergeTest, NextRecordFieldsPutSeveralRecordsInOneLetterAndATableFirstGetsABreakParagraph)
{
    // The text:database-next in the second cell moves on to the next record within the same
    // letter, so one copy of the table uses up two records.
    const QByteArray content = contentXml(QStringLiteral(
        "<table:table table:name=\"Etiquetas\"><table:table-row>"
        "<table:table-cell><text:p><text:database-row-number text:num-format=\"1\"/>. {Nombre}</text:p></table:table-cell>"
        "<table:table-cell><text:p><text:database-next/><text:database-row-number text:num-format=\"1\"/>. {Nombre}</text:p>"
        "</table:table-cell></table:table-row></table:table>"));
    OdtMailMerge::Records records;
    // The column is in capitals while the field says {Nombre}; the match ignores case here too.
    records.columns = QStringList{QStringLiteral("NOMBRE")};
    records.rows = {{QStringLiteral("Ana")}, {QStringLiteral("Berto")}, {QStringLiteral("Carla")}};

    const MergedBody body = readBody(OdtMailMerge::mergeContent(content, records));
    ASSERT_TRUE(body.error.isEmpty()) << str(body.error);
    // Two labels a page: Ana and Berto, then Carla and an empty one; the
    // second page opens with an empty paragraph that breaks the page.
    ASSERT_EQ(body.paragraphs.size(), 5);
    EXPECT_EQ(body.paragraphs[0].text, QStringLiteral("1. Ana"));
    EXPECT_EQ(body.paragraphs[1].text, QStringLiteral("2. Berto"));
    // A table comes first in this letter, so there is no opening paragraph whose style could take
    // the page break; an empty one is put before it.
    EXPECT_EQ(body.paragraphs[2].text, QString());
    EXPECT_EQ(body.styles.at(body.paragraphs[2].style).first, QStringLiteral("page"));
    EXPECT_EQ(body.paragraphs[3].text, QStringLiteral("3. Carla"));
    // The row number keeps counting after the records have run out, while the name stays empty.
    EXPECT_EQ(body.paragraphs[4].text, QStringLiteral("4. "));
    EXPECT_EQ(body.tableNames, (QStringList{QStringLiteral("Etiquetas"), QStringLiteral("Etiquetas_2")}));
}

// ------------------------------------------------------------ opening documents

TEST_F(DocumentsTest, ADocumentReachesItsProgramAsOneArgumentWhateverItsName)
{
    // Quotes, $, backquotes, a semicolon and a pipe all mean something to a shell. The name
    // arrives unchanged, and as a single argument, only if no shell takes the line apart.
    const QString document = path(QStringLiteral("Informe \"final\" de 'Ana'; $HOME & `x` | más.pdf"));
    writeFile(document, "%PDF-1.4");
    CUniversal u;

    u.App_Open_Pdf(document);
    EXPECT_EQ(waitForCall(), QStringList{document});

    const QString letter = path(QStringLiteral("Carta de \"Ana\".doc"));
    writeFile(letter, "letter");
    // Here the interpreter is a full path with blanks in it, which must not be split either.
    ASSERT_TRUE(u.App_Open_Document(CUniversal::es_Word, letter, bin(QStringLiteral("procesador de textos"))));
    EXPECT_EQ(waitForCall(QStringLiteral("interpreter")), QStringList{letter});

    // An interpreter given by name is looked up on PATH.
    clearCalls();
    ASSERT_TRUE(u.App_Open_Document(CUniversal::es_IExplorer, QStringLiteral("https://example.org/a b?x=1&y=2"),
                                    QStringLiteral("procesador de textos")));
    EXPECT_EQ(waitForCall(QStringLiteral("interpreter")), QStringList{QStringLiteral("https://example.org/a b?x=1&y=2")});

    // Without an interpreter the desktop's default application opens it.
    ASSERT_TRUE(u.App_Open_Document(CUniversal::es_Excel, letter));
    // The records were cleared before the previous call, so the first entry for xdg-open comes
    // from this one.
    EXPECT_EQ(waitForCall(QStringLiteral("xdg-open")), QStringList{letter});

    clearCalls();
    EXPECT_TRUE(u.App_Open_OfficeFile(letter));
    EXPECT_EQ(waitForCall(QStringLiteral("xdg-open")), QStringList{letter});
    // An office file that does not exist gives false, whereas the next line expects true for a
    // document of another kind.
    EXPECT_FALSE(u.App_Open_OfficeFile(path(QStringLiteral("Falta.xls"))));
    EXPECT_TRUE(u.App_Open_OfficeFile(document)); // not an office file: left alone
}

TEST_F(DocumentsTest, AMissingFileOrProgramIsShownAndNothingStarts)
{
    const QString letter = path(QStringLiteral("Carta.doc"));
    writeFile(letter, "letter");
    // Neither the file nor its folder exists, so the path cannot be started by any route.
    const QString noProgram = path(QStringLiteral("no/winword"));
    CUniversal u;
    struct Case
    {
        CUniversal::eShell shell;
        QString file;
        QString interpreter;
        QString message;
    };
    // The first case has a good interpreter and a missing file, the others a good file and a
    // missing interpreter. Each thus has one cause, and the message must name that cause with the
    // program that belongs to the shell value.
    const Case cases[] = {
        {CUniversal::es_Word, path(QStringLiteral("Falta.doc")), bin(QStringLiteral("procesador de textos")),
         QStringLiteral("Aviso - Archivo no encontrado.")},
        {CUniversal::es_Word, letter, noProgram, QStringLiteral("Aviso - La ruta de Word es incorrecta:\n") + noProgram},
        {CUniversal::es_Excel, letter, noProgram, QStringLiteral("Aviso - La ruta de Excel es incorrecta:\n") + noProgram},
        {CUniversal::es_IExplorer, letter, noProgram,
         QStringLiteral("Aviso - La ruta de Internet Explorer es incorrecta:\n") + noProgram},
    };
    for (const Case& c : cases) {
        // A new log for each case, so that a message from the case before cannot satisfy the
        // check.
        MessageLog log;
        EXPECT_FALSE(u.App_Open_Document(c.shell, c.file, c.interpreter)) << str(c.message);
        EXPECT_TRUE(log.messages().contains(c.message)) << str(log.messages().join(QLatin1Char('|')));
    }
    // Another interpreter value starts nothing and answers for the file.
    EXPECT_TRUE(u.App_Open_Document(CUniversal::eShell(5), letter, bin(QStringLiteral("procesador de textos"))));
    // Gives a wrongly started program time to record itself before its absence is taken as proof.
    QThread::msleep(200);
    EXPECT_TRUE(calls(QStringLiteral("interpreter")).isEmpty());
    EXPECT_TRUE(calls(QStringLiteral("xdg-open")).isEmpty());
}

TEST_F(DocumentsTest, HelpOpensItsPageAtTheTopic)
{
    const QString help = path(QStringLiteral("Orvela/Help"));
    ASSERT_TRUE(QDir().mkpath(help));
    writeFile(help + QStringLiteral("/Ayuda.html"), "<html>ayuda</html>");
    writeFile(help + QStringLiteral("/Primeros pasos.html"), "<html>pasos</html>");
    CUniversal u;

    // A variable rather than a literal, because the call changes it: "::" is put in front, and the
    // next check reads it back.
    QString topic = QStringLiteral("/Primeros pasos.html#inicio");
    // There is no Ayuda.chm in the folder. The name serves to find the folder, and the page comes
    // from the topic: the part before # is the file, the part after it the place within the page.
    u.App_HtmlHelp(nullptr, help + QStringLiteral("/Ayuda.chm"), topic);
    EXPECT_EQ(topic, QStringLiteral("::/Primeros pasos.html#inicio"));
    QStringList opened = waitForCall();
    ASSERT_EQ(opened.size(), 1);
    QUrl expected = QUrl::fromLocalFile(help + QStringLiteral("/Primeros pasos.html"));
    expected.setFragment(QStringLiteral("inicio"));
    // Compared as QUrl, so the test does not depend on whether the blank in the file name was
    // written as %20.
    EXPECT_EQ(QUrl(opened.first()), expected) << str(opened.first());

    struct Case
    {
        QString topic;
        QString page;
        QString fragment;
    };
    // Without a topic the page with the help file's own name opens. A bare word is taken as a
    // place within that page, and a leading # makes no difference.
    const Case cases[] = {
        {QString(), QStringLiteral("Ayuda.html"), QString()},
        {QStringLiteral("clientes"), QStringLiteral("Ayuda.html"), QStringLiteral("clientes")},
        {QStringLiteral("#facturas"), QStringLiteral("Ayuda.html"), QStringLiteral("facturas")},
    };
    for (const Case& c : cases) {
        // Necessary in each round, because waitForCall returns the oldest record and would
        // otherwise repeat the first page.
        clearCalls();
        u.App_HtmlHelp(nullptr, help + QStringLiteral("/Ayuda.html"), c.topic);
        opened = waitForCall();
        ASSERT_EQ(opened.size(), 1);
        QUrl want = QUrl::fromLocalFile(help + QLatin1Char('/') + c.page);
        if (!c.fragment.isEmpty())
            want.setFragment(c.fragment);
        EXPECT_EQ(QUrl(opened.first()), want) << str(c.topic);
    }

    MessageLog log;
    u.App_HtmlHelp(nullptr, path(QStringLiteral("Falta.chm")), QStringLiteral("x"));
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Aviso - Archivo no disponible actualmente.")))
        << str(log.messages().join(QLatin1Char('|')));
}

TEST_F(DocumentsTest, AComposedMailIsOneMailtoAddressWithItsTextsEncoded)
{
    CUniversal u;
    u.App_MailOutlook(0, QStringLiteral("ana@vet.es;luis@vet.es"), QStringLiteral("Vacuna & revisión #2"),
                      QStringLiteral("Línea uno\r\nLínea dos"), QString(), QStringLiteral("caja@vet.es"));
    // & and # inside a text must be encoded, or they would start a new field or cut the address
    // off. Accents become their UTF-8 bytes, so ó is %C3%B3, and the line end becomes %0D%0A. An
    // empty copy field is still written as "cc=", and the semicolon between the recipients stays.
    EXPECT_EQ(waitForCall(),
              QStringList{QStringLiteral("mailto:ana@vet.es;luis@vet.es?cc=&bcc=caja@vet.es"
                                         "&subject=Vacuna%20%26%20revisi%C3%B3n%20%232"
                                         "&body=L%C3%ADnea%20uno%0D%0AL%C3%ADnea%20dos")});
}

// ------------------------------------------------------------ mail

TEST_F(DocumentsTest, AppMailSendsAnHtmlMailWithAttachmentsToSeveralRecipients)
{
    AioSmtpServer server; // Debian's aiosmtpd on 127.0.0.1, with AUTH LOGIN
    ASSERT_TRUE(server.start(QStringLiteral("clinica"), QStringLiteral("secreto"))) << str(server.errors());
    const QString attachment = path(QStringLiteral("Factura 7.pdf"));
    writeFile(attachment, "%PDF-1.4 factura");
    // The server and its login come from the library's defaults, not from the arguments of
    // App_Mail. The port is joined to the host because the server picks its own for each run.
    LibraryState::instance().mailDefaults = {QStringLiteral("127.0.0.1:") + QString::number(server.port()),
                                             QStringLiteral("clinica"), QStringLiteral("secreto")};

    CUniversal u;
    ASSERT_TRUE(u.App_Mail(QStringLiteral("recepcion@vet.es"), QStringLiteral("ana@cliente.es;luis@cliente.es"),
                           QStringLiteral("Recordatorio"), QStringLiteral("<p>Su mascota tiene cita</p>"), attachment));
    // Mails are counted from 1. The envelope shows what was said in the SMTP dialogue, so it
    // proves that the list was split at the semicolon into two real recipients, which the message
    // text alone would not.
    const QJsonObject envelope = server.envelope(1);
    EXPECT_EQ(envelope.value(QStringLiteral("login")).toString(), QStringLiteral("clinica"));
    EXPECT_EQ(envelope.value(QStringLiteral("from")).toString(), QStringLiteral("recepcion@vet.es"));
    EXPECT_EQ(envelope.value(QStringLiteral("to")).toVariant().toStringList(),
              (QStringList{QStringLiteral("ana@cliente.es"), QStringLiteral("luis@cliente.es")}));
    const QString message = QString::fromUtf8(server.message(1));
    EXPECT_TRUE(message.contains(QStringLiteral("Subject: Recordatorio"))) << str(message);
    EXPECT_TRUE(message.contains(QStringLiteral("text/html"), Qt::CaseInsensitive)) << str(message);
    EXPECT_TRUE(message.contains(QStringLiteral("Factura 7.pdf"))) << str(message);

    // A recipient that is no address fails before anything is sent.
    EXPECT_FALSE(u.App_Mail(QStringLiteral("recepcion@vet.es"), QStringLiteral("ana en cliente.es"),
                            QStringLiteral("Otra"), QStringLiteral("<p>x</p>")));
    // A second mail would have the number 2; an empty text shows that none reached the server.
    EXPECT_TRUE(server.message(2).isEmpty());
}

// ------------------------------------------------------------ printers, downloads, helpers

TEST_F(DocumentsTest, ThePrinterChoiceTakesOnlyAPrinterOfExactlyThatName)
{
    CUniversal u;
    const QStringList printers = QPrinterInfo::availablePrinterNames(); // none without a print server
    // Without a name the call fails rather than picking a printer, and the failures must leave the
    // stored name empty.
    EXPECT_FALSE(u.Print_SetPrinterDefault());
    EXPECT_FALSE(u.Print_SetPrinterDefault(QStringLiteral("Impresora que no existe")));
    EXPECT_EQ(LibraryState::instance().printerName, QString());
    for (const QString& printer : printers) {
        // The capitals are tried only if no printer bears that name. For a printer already called
        // LASER, toUpper gives the same text, and the call would rightly succeed.
        if (!printers.contains(printer.toUpper())) {
            EXPECT_FALSE(u.Print_SetPrinterDefault(printer.toUpper())) << str(printer);
        }
        EXPECT_TRUE(u.Print_SetPrinterDefault(printer)) << str(printer);
        EXPECT_EQ(LibraryState::instance().printerName, printer);
    }
}

// An HTTP server on 127.0.0.1 that answers /ok with the body and anything
// else with 404.
class HttpServer
{
public:
    explicit HttpServer(const QByteArray& body) : m_body(body)
    {
        // The server lives in the test's own thread and works through signals, so it can answer
        // only while that thread runs an event loop. The download has to run one while it waits,
        // or both sides would stand still.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free one, so parallel runs do not collide; url asks for
        // the number afterwards.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    void answer(QTcpSocket* socket)
    {
        QByteArray& received = m_requests[socket];
        // A request may arrive in several parts. They are collected for each socket until the
        // blank line that ends the headers is there; before that nothing is answered.
        received += socket->readAll();
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray request = received.left(end);
        received.remove(0, end + 4);
        // The blank after /ok belongs to the test: without it /okay would match as well.
        const bool ok = request.startsWith("GET /ok ");
        const QByteArray body = ok ? m_body : QByteArray("not here");
        // The Content-Length tells the client how many bytes a whole body has. disconnectFromHost
        // sends what is still waiting to be written before it closes.
        socket->write((ok ? QByteArray("HTTP/1.1 200 OK\r\n") : QByteArray("HTTP/1.1 404 Not Found\r\n"))
                      + "Content-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_body;
    std::map<QTcpSocket*, QByteArray> m_requests;
};

TEST_F(DocumentsTest, ADownloadReplacesTheFileOnlyWhenItHasArrivedWhole)
{
    QByteArray body;
    for (int i = 0; i < 50000; ++i)
        body += char(i % 251);
    HttpServer server(body);
    const QString target = path(QStringLiteral("Actualización 2.zip"));
    CUniversal u;

    ASSERT_TRUE(u.Ipc_DownloadFile(server.url(QStringLiteral("/ok")), target));
    EXPECT_EQ(fileContent(target), body);

    // The target now holds known content, which each failing download has to leave as it is.
    writeFile(target, "previous");
    struct Case
    {
        const char* label;
        QString url;
    };
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    // Listening for a moment yields a port that was free, and closing it makes a connection there
    // fail at once instead of running into a time limit.
    const quint16 closedPort = closed.serverPort();
    closed.close();
    // One case gets an error answer, one no connection, two use other kinds of address, and one is
    // no address. The 404 comes with a body of its own, "not here", which must not end up in the
    // target. The file address names the target itself, so it does exist and is refused for its
    // scheme.
    const Case cases[] = {
        {"HTTP 404", server.url(QStringLiteral("/missing"))},
        {"refused", QStringLiteral("http://127.0.0.1:%1/ok").arg(closedPort)},
        {"ftp", QStringLiteral("ftp://127.0.0.1/ok")},
        {"file", QStringLiteral("file://") + target},
        {"no address", QStringLiteral("not an address")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(u.Ipc_DownloadFile(c.url, target)) << c.label;
        EXPECT_EQ(fileContent(target), QByteArray("previous")) << c.label;
    }
    // The address is good here; the missing folder alone makes the download fail.
    EXPECT_FALSE(u.Ipc_DownloadFile(server.url(QStringLiteral("/ok")), path(QStringLiteral("no/such/folder/x.zip"))));
}

TEST_F(DocumentsTest, BrowsingForAFolderWithoutADisplayAnswersCancelled)
{
    QWidget form;
    form.show();
    CUniversal u;
    // An empty path is how the call reports a cancelled choice, and it has to return without
    // waiting for input nobody can give.
    EXPECT_EQ(u.File_BrowseForFolder(QStringLiteral("Carpeta de vídeos"), CUniversal::CSIDL_PERSONAL), QString());
}

TEST(DocumentsHelpers, EnumHoldsColoursAndObjectsByName)
{
    CUniversal u;
    struct Case
    {
        qint32 total;
        qint32 option;
        bool holds;
    };
    // The total is read as a sum of powers of two: 13 is 8 + 4 + 1, so it holds 4 but not 2, and
    // 516 is 512 + 4. A total of 0 holds nothing, and 512 does not hold the larger 1024.
    const Case cases[] = {
        {13, 4, true}, {13, 2, false}, {13, 1, true}, {13, 8, true}, {1024, 512, true}, {516, 4, true},
        {516, 2, false}, {0, 1, false}, {1025, 1, true}, {512, 1024, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u.App_EnumHolds(c.total, c.option), c.holds) << c.total << " " << c.option;

    EXPECT_EQ(u.App_Color(CUniversal::GrisClaro), 14737632);
    // Some colours are negative numbers, so the sign of the result cannot be used to detect a
    // failure.
    EXPECT_EQ(u.App_Color(CUniversal::Gris), -2147483638);
    EXPECT_EQ(u.App_Color(CUniversal::Blanco), -2147483643);
    EXPECT_EQ(u.App_Color(CUniversal::Celeste), -32645);
    EXPECT_EQ(u.App_Color(CUniversal::RojoOscuro), 192);

    QWidget first;
    first.setObjectName(QStringLiteral("frmClientes"));
    QWidget second;
    second.setObjectName(QStringLiteral("frmMascotas"));
    // The field belongs to the second form, which finds it by searching its children and deletes
    // it at the end.
    auto* field = new QLineEdit(&second);
    field->setObjectName(QStringLiteral("txtNombre_TX"));
    // Inside a form the name is matched without regard to case, while an unknown or empty name
    // gives a null pointer that callers must expect.
    EXPECT_EQ(u.App_ObjByName(&second, QStringLiteral("TXTNOMBRE_tx")), field);
    EXPECT_EQ(u.App_ObjByName(&second, QStringLiteral("txtOtro")), nullptr);
    EXPECT_EQ(u.App_ObjByName(&second, QString()), nullptr);
    const QList<QWidget*> forms = {&first, &second};
    EXPECT_EQ(u.App_ObjByName(forms, QStringLiteral("frmMascotas")), &second);
    // In a list of forms the case does count, so the same method follows two rules depending on
    // what it searches.
    EXPECT_EQ(u.App_ObjByName(forms, QStringLiteral("FRMMASCOTAS")), nullptr);
}

} // namespace
