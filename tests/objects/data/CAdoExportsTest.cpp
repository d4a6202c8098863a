/*
 * Checks CAdo's exports of a record set to XML, HTML, delimited text and spreadsheet files, and
 * the reading of XML back into a record set. Each test fills a fresh SQLite database with four
 * awkward records, opens a record set, exports it into a temporary folder and compares the file's
 * contents. The failure tests also check what stays on disk: an export that cannot run must leave
 * earlier files as they were. Depending on the case, a refusal shows as a notice with a false
 * result or as a Q4Error that starts with the member's name.
 */
#include "CAdo.h"
#include "Currency.h"
#include "NoticeLog.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A file that cannot be opened reads as empty, so a missing file shows up as a mismatch wherever
// contents are expected.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Returns void because ASSERT_TRUE leaves the function with a bare return. A failure therefore
// ends only this helper, and the calling test goes on, already marked as failed. Opening for
// writing drops any earlier contents, and the file is closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QByteArray bom("\xEF\xBB\xBF");

// A table with the kinds of values the exports must carry: Unicode beyond
// the basic plane, quotes and markup, separators and line breaks inside
// texts, Null next to the empty text, yes/no, dates and money.
class CAdoExportsTest : public ::testing::Test
{
protected:
    // Runs before every test, so each has its own folder and database. The identity column numbers
    // the records 1 to 4 in the order of the inserts below, and the tests pick records by those
    // numbers; a new insert belongs after the existing ones, and the expected counts change with
    // it.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ado.setLang(QStringLiteral("es"));
        ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
        ado.Execute(QStringLiteral(
            "CREATE TABLE Fichas (nIdFicha INT IDENTITY(1,1) PRIMARY KEY, sNombre NVARCHAR(100), bActivo BIT, "
            "dAlta DATETIME, cSaldo MONEY, nPeso FLOAT, mNotas NTEXT)"));
        ado.Execute(QString::fromUtf8(
            "INSERT INTO Fichas (sNombre, bActivo, dAlta, cSaldo, nPeso, mNotas) VALUES "
            "('Begoña «Ñandú» 日本 🐾', 1, '2024-03-15 10:30:00', 1234.5678, 10.25, "
            "'línea 1\r\nlínea 2; con | barra\ty tabulador')"));
        // Record 2 names only two columns, so its date, money, weight and notes are Null. Its text
        // already holds "&amp;", which a correct HTML export must escape again to "&amp;amp;".
        ado.Execute(QStringLiteral(
            "INSERT INTO Fichas (sNombre, bActivo) VALUES ('O''Brien \"Rex\" <b>&amp;</b>', 0)"));
        // Record 3 has the empty text as its name, against the Null of record 4. Its notes begin
        // with "ID", the same letters the spreadsheet export changes in its first heading.
        ado.Execute(QStringLiteral(
            "INSERT INTO Fichas (sNombre, bActivo, dAlta, cSaldo, nPeso, mNotas) VALUES "
            "('', 1, '2023-12-01 00:00:00', -0.5, 0, 'ID 7')"));
        ado.Execute(QStringLiteral("INSERT INTO Fichas (sNombre, bActivo, cSaldo) VALUES (NULL, 0, 0)"));
        ado.Execute(QStringLiteral("CREATE TABLE Vacia (nIdVacia INT IDENTITY(1,1) PRIMARY KEY, sNombre NVARCHAR(20))"));
    }

    // Takes a SELECT or a bare table name, as the tests do with "Vacia" and "Fichas". Each call
    // gives a new record set, so its position is not shared with one opened earlier.
    AdoRecordsetPtr open(const QString& sql)
    {
        auto rs = std::make_shared<AdoRecordset>();
        ado.GetRs(sql, rs);
        return rs;
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    // Deleted with the fixture at the end of each test, together with the files exported into it.
    QTemporaryDir folder;
    CAdo ado;
};

TEST_F(CAdoExportsTest, XmlRoundTripGivesBackTheSameFieldsAndValues)
{
    // sNombre is selected twice, the second time under an alias with blanks, which cannot serve as
    // an XML attribute name and so forces the writer to carry the real name separately.
    const AdoRecordsetPtr rs = open(QStringLiteral(
        "SELECT nIdFicha, sNombre, sNombre AS [Nombre y apellidos], bActivo, dAlta, cSaldo, nPeso, mNotas "
        "FROM Fichas ORDER BY nIdFicha"));
    ASSERT_EQ(rs->RecordCount(), 4);
    // The fixture holds the kinds of values it means to.
    EXPECT_EQ(rs->Fields(QStringLiteral("dAlta")).Value().metaType(), QMetaType::fromType<QDateTime>());
    // Currency is a type of the program's own, so it is recognised by its registered type id.
    EXPECT_EQ(rs->Fields(QStringLiteral("cSaldo")).Value().userType(), qMetaTypeId<Currency>());
    EXPECT_EQ(rs->Fields(QStringLiteral("bActivo")).Value().metaType(), QMetaType::fromType<bool>());
    EXPECT_EQ(rs->Fields(QStringLiteral("nPeso")).Value().metaType(), QMetaType::fromType<double>());
    const QString file = path(QStringLiteral("fichas.xml"));
    ASSERT_TRUE(ado.SendData_Rs_To_Xml(rs, file));
    // The export walks the record set and leaves it at the end, which is why the comparison below
    // has to go back to the first record.
    EXPECT_TRUE(rs->Eof());

    const QString xml = QString::fromUtf8(readFile(file));
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<xml xmlns:s=")));
    for (const char* part : {"xmlns:dt=", "xmlns:rs=", "xmlns:z=", "<s:Schema id='RowsetSchema'>", "<rs:data>"})
        EXPECT_TRUE(xml.contains(QLatin1String(part))) << part;
    EXPECT_EQ(xml.count(QStringLiteral("<z:row")), 4);
    // Eight selected fields give eight definitions. Closing tags start with "</s:" and so are not
    // counted.
    EXPECT_EQ(xml.count(QStringLiteral("<s:AttributeType")), 8);
    // A field name that is no attribute name is carried beside a made-up one.
    EXPECT_TRUE(xml.contains(QStringLiteral("rs:name='Nombre y apellidos'")));

    const AdoRecordsetPtr back = ado.SendData_Xml_To_Rs(file);
    // These two must stop the test on failure: the loops below index both sets by the field count
    // of one and step through both by the end of one.
    ASSERT_EQ(back->FieldCount(), rs->FieldCount());
    ASSERT_EQ(back->RecordCount(), rs->RecordCount());
    for (int i = 0; i < rs->FieldCount(); ++i) {
        EXPECT_EQ(back->Fields(i).Name(), rs->Fields(i).Name());
        EXPECT_EQ(back->Fields(i).Type(), rs->Fields(i).Type()) << rs->Fields(i).Name().toStdString();
    }
    rs->MoveFirst();
    back->MoveFirst();
    // Both sets advance together, and only the original is asked for its end; the equal record
    // counts checked above keep the copy from running past its own.
    while (!rs->Eof()) {
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant want = rs->Fields(i).Value();
            const QVariant got = back->Fields(i).Value();
            const std::string where = rs->Fields(i).Name().toStdString() + " of record "
                + std::to_string(rs->AbsolutePosition());
            // The type is checked apart from the value because QVariant can find numbers of
            // different types equal, so a whole number that came back as a double would pass on
            // its value alone.
            EXPECT_EQ(got.metaType(), want.metaType()) << where;
            // Money is compared by its raw value, so even the last stored digit of 1234.5678 must
            // survive the trip.
            if (want.userType() == qMetaTypeId<Currency>())
                EXPECT_EQ(got.value<Currency>().raw(), want.value<Currency>().raw()) << where;
            else
                EXPECT_EQ(got, want) << where;
        }
        rs->MoveNext();
        back->MoveNext();
    }
    // The values that are easiest to lose.
    back->MoveFirst();
    EXPECT_EQ(back->Fields(QStringLiteral("sNombre")).Value(), QVariant(QString::fromUtf8("Begoña «Ñandú» 日本 🐾")));
    // XML parsers turn a bare line break or tab inside an attribute into a blank, so this text
    // comes back whole only if the writer puts them down as character references.
    EXPECT_EQ(back->Fields(QStringLiteral("mNotas")).Value(),
              QVariant(QString::fromUtf8("línea 1\r\nlínea 2; con | barra\ty tabulador")));
    // Positions count from 1, so this is the record with the empty name. QVariant(QString()) alone
    // would not settle the matter, hence the separate check that the value is not Null.
    back->setAbsolutePosition(3);
    EXPECT_EQ(back->Fields(QStringLiteral("sNombre")).Value(), QVariant(QString()));
    EXPECT_FALSE(vbIsNull(back->Fields(QStringLiteral("sNombre")).Value()));
    back->setAbsolutePosition(4);
    EXPECT_TRUE(vbIsNull(back->Fields(QStringLiteral("sNombre")).Value()));
    EXPECT_TRUE(vbIsNull(back->Fields(QStringLiteral("dAlta")).Value()));
}

// With no rows, the names can come only from the schema part of the file, so the schema has to be
// written and read on its own account. The record set read back is at its end at once.
TEST_F(CAdoExportsTest, XmlOfAnEmptyRecordSetKeepsItsFields)
{
    const AdoRecordsetPtr rs = open(QStringLiteral("Vacia"));
    const QString file = path(QStringLiteral("vacia.xml"));
    ASSERT_TRUE(ado.SendData_Rs_To_Xml(rs, file));
    const AdoRecordsetPtr back = ado.SendData_Xml_To_Rs(file);
    EXPECT_EQ(back->FieldCount(), 2);
    EXPECT_EQ(back->Fields(1).Name(), QStringLiteral("sNombre"));
    EXPECT_TRUE(back->Eof());
}

// A file of the same schema written by another program: other prefixes, the
// type on the field itself, a field without a number, a row that leaves a
// field out.
TEST_F(CAdoExportsTest, XmlReadsTheSchemaWhateverItsPrefixes)
{
    const QString file = path(QStringLiteral("ajeno.xml"));
    // The prefixes sc, t, r and row are bound to the namespaces that usually go with s, dt, rs and
    // z, so a reader that looked for the usual prefixes would find nothing here.
    writeFile(file, QByteArray(
        "<?xml version='1.0' encoding='UTF-8'?>\n"
        "<xml xmlns:sc='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:t='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
        "     xmlns:r='urn:schemas-microsoft-com:rowset' xmlns:row='#RowsetSchema'>\n"
        "<sc:Schema id='RowsetSchema'><sc:ElementType name='row' content='eltOnly'>\n"
        "  <sc:AttributeType name='Cantidad' r:number='2' t:type='int'/>\n"
        "  <sc:AttributeType name='c0' r:name='Fecha alta' r:number='1'>\n"
        "    <sc:datatype t:type='dateTime' r:dbtype='variantdate'/></sc:AttributeType>\n"
        "  <sc:AttributeType name='Pagado'><sc:datatype t:type='boolean'/></sc:AttributeType>\n"
        "</sc:ElementType></sc:Schema>\n"
        "<r:data><row:row c0='2024-02-29T08:05:00' Cantidad='-3' Pagado='True'/>\n"
        "<row:row Cantidad='7' Pagado='0'/></r:data></xml>\n"));
    const AdoRecordsetPtr rs = ado.SendData_Xml_To_Rs(file);
    // Fields follow their numbers, not their place in the file: c0 has number 1 and comes first,
    // under its r:name "Fecha alta"; Cantidad has number 2 and comes second although it is defined
    // first; Pagado has none and ends up last.
    ASSERT_EQ(rs->FieldCount(), 3);
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("Fecha alta"));
    EXPECT_EQ(rs->Fields(1).Name(), QStringLiteral("Cantidad"));
    EXPECT_EQ(rs->Fields(2).Type(), adBoolean);
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields(0).Value(), QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 5))));
    EXPECT_EQ(rs->Fields(1).Value(), QVariant(qint32(-3)));
    // Yes/no values are read both as words and as digits: 'True' in this row gives true, and '0'
    // in the next gives false.
    EXPECT_EQ(rs->Fields(2).Value(), QVariant(true));
    rs->MoveNext();
    // The second row has no c0 attribute. A field left out is Null, which is how the format tells
    // it from an empty text.
    EXPECT_TRUE(vbIsNull(rs->Fields(0).Value()));
    EXPECT_EQ(rs->Fields(2).Value(), QVariant(false));
}

// One file breaks off in the middle of a tag and the other does not exist. Both must raise, and
// not give back an empty record set that a caller could take for an export without rows.
TEST_F(CAdoExportsTest, XmlThatIsNoRecordSetRaisesWithTheMembersName)
{
    const QString broken = path(QStringLiteral("roto.xml"));
    writeFile(broken, QByteArray("<xml><rs:data><z:row a='1'"));
    const QString missing = path(QStringLiteral("no-existe.xml"));
    for (const QString& file : {broken, missing}) {
        try {
            ado.SendData_Xml_To_Rs(file);
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const Q4Error& e) {
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::SendData_Xml_To_Rs"))) << e.what();
        }
    }
}

TEST_F(CAdoExportsTest, HtmlEscapesValuesAndPutsFieldNamesInAHeaderRow)
{
    // The alias carries angle brackets and quotes, so the heading needs escaping as much as the
    // values do. Records 2 and 4 bring a text full of markup and a Null.
    const AdoRecordsetPtr rs = open(QStringLiteral(
        "SELECT sNombre AS [Nombre <y> \"alias\"], bActivo FROM Fichas WHERE nIdFicha IN (2, 4) ORDER BY nIdFicha"));
    const QString file = path(QStringLiteral("fichas.html"));
    ASSERT_TRUE(ado.SendData_Rs_To_Html(rs, file));
    EXPECT_TRUE(rs->Eof());
    // The bytes are compared exactly, tabs and CR LF included. The single quote becomes &#39; and
    // the double one &quot;, the Null name becomes &nbsp; by default, and yes/no values are
    // written as True and False.
    const QByteArray table =
        "<TABLE border='1' width='100%'>\r\n"
        "\t<THEAD>\r\n"
        "\t<TR>\r\n"
        "\t\t<TH>Nombre &lt;y&gt; &quot;alias&quot;</TH>\r\n"
        "\t\t<TH>bActivo</TH>\r\n"
        "\t</TR>\r\n"
        "\t</THEAD>\r\n"
        "\t<TR>\r\n"
        "\t\t<TD>O&#39;Brien &quot;Rex&quot; &lt;b&gt;&amp;amp;&lt;/b&gt;</TD>\r\n"
        "\t\t<TD>False</TD>\r\n"
        "\t</TR>\r\n"
        "\t<TR>\r\n"
        "\t\t<TD>&nbsp;</TD>\r\n"
        "\t\t<TD>False</TD>\r\n"
        "\t</TR>\r\n"
        "</TABLE>\r\n";
    EXPECT_EQ(readFile(file), bom + table);

    // A second export adds its table; Null in the caller's words; no header.
    ASSERT_TRUE(ado.SendData_Rs_To_Html(rs, file, QStringLiteral("class='x'"), QStringLiteral("-"), false));
    // The record set was left at its end by the first export, yet both records are expected again,
    // so the writer returns to the first record by itself.
    const QByteArray second =
        "<TABLE class='x'>\r\n"
        "\t<TR>\r\n"
        "\t\t<TD>O&#39;Brien &quot;Rex&quot; &lt;b&gt;&amp;amp;&lt;/b&gt;</TD>\r\n"
        "\t\t<TD>False</TD>\r\n"
        "\t</TR>\r\n"
        "\t<TR>\r\n"
        "\t\t<TD>-</TD>\r\n"
        "\t\t<TD>False</TD>\r\n"
        "\t</TR>\r\n"
        "</TABLE>\r\n";
    // The byte order mark stands once, at the start of the file; the appended table must not bring
    // a second one into the middle.
    EXPECT_EQ(readFile(file), bom + table + second);
}

// A CR LF inside a value becomes a single <BR>, while the tab and characters beyond the basic
// plane pass through as they are.
TEST_F(CAdoExportsTest, HtmlKeepsUnicodeAndLineBreaksOfValues)
{
    const AdoRecordsetPtr rs = open(QStringLiteral("SELECT sNombre, mNotas FROM Fichas WHERE nIdFicha = 1"));
    const QString file = path(QStringLiteral("uno.html"));
    ASSERT_TRUE(ado.SendData_Rs_To_Html(rs, file));
    const QString html = QString::fromUtf8(readFile(file));
    EXPECT_TRUE(html.contains(QString::fromUtf8("<TD>Begoña «Ñandú» 日本 🐾</TD>")));
    EXPECT_TRUE(html.contains(QString::fromUtf8("<TD>línea 1<BR>línea 2; con | barra\ty tabulador</TD>")));
}

TEST_F(CAdoExportsTest, TextJoinsValuesBySeparatorAndQuotesThoseThatHoldOne)
{
    const AdoRecordsetPtr rs = open(QStringLiteral(
        "SELECT nIdFicha, sNombre, bActivo, dAlta, cSaldo, mNotas FROM Fichas ORDER BY nIdFicha"));
    const QString file = path(QStringLiteral("fichas.txt"));
    ASSERT_TRUE(ado.SendData_Rs_To_Txt(rs, file));
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    // Dates and money are expected in whatever form vbText gives them, so the test fixes the
    // layout of the file and not the format of those values. Records 1 and 3 have both, record 2
    // neither, and record 4 only money.
    const QString date1 = vbText(rs->Fields(QStringLiteral("dAlta")).Value());
    const QString money1 = vbText(rs->Fields(QStringLiteral("cSaldo")).Value());
    rs->setAbsolutePosition(3);
    const QString date3 = vbText(rs->Fields(QStringLiteral("dAlta")).Value());
    const QString money3 = vbText(rs->Fields(QStringLiteral("cSaldo")).Value());
    rs->setAbsolutePosition(4);
    const QString money4 = vbText(rs->Fields(QStringLiteral("cSaldo")).Value());
    // Values with the separator, a quote or a line break are quoted, so each
    // record stays one record of the file.
    const QString expected = QStringLiteral("nIdFicha;sNombre;bActivo;dAlta;cSaldo;mNotas\r\n")
        + QString::fromUtf8("1;Begoña «Ñandú» 日本 🐾;True;") + date1 + QLatin1Char(';') + money1
        + QString::fromUtf8(";\"línea 1\r\nlínea 2; con | barra\ty tabulador\"\r\n")
        + QStringLiteral("2;\"O'Brien \"\"Rex\"\" <b>&amp;</b>\";False;;;\r\n")
        + QStringLiteral("3;;True;") + date3 + QLatin1Char(';') + money3 + QStringLiteral(";ID 7\r\n")
        + QStringLiteral("4;;False;;") + money4 + QStringLiteral(";\r\n");
    // A quoted value doubles its inner quotes, so "Rex" becomes ""Rex"". Null and the empty text
    // both leave nothing between separators, so records 3 and 4 show the same empty name and this
    // format cannot tell them apart.
    EXPECT_EQ(QString::fromUtf8(readFile(file)), expected);

    // The mail merge's tab: texts with a tab are quoted, the rest are not.
    ASSERT_TRUE(ado.SendData_Rs_To_Txt(rs, file, QStringLiteral("\t")));
    // Splitting at CR LF also cuts record 1 in two, because its notes hold a line break. It takes
    // up entries 1 and 2, and record 2 is therefore found at entry 3.
    const QStringList lines = QString::fromUtf8(readFile(file)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("nIdFicha\tsNombre\tbActivo\tdAlta\tcSaldo\tmNotas"));
    EXPECT_EQ(lines.value(3), QStringLiteral("2\t\"O'Brien \"\"Rex\"\" <b>&amp;</b>\"\tFalse\t\t\t"));
}

TEST_F(CAdoExportsTest, SpreadsheetCleansCellsAndRenamesOnlyTheFirstHeaderCell)
{
    // The first field is named ID on purpose, and the constant column is there to be left out of
    // the export.
    const AdoRecordsetPtr rs = open(QStringLiteral(
        "SELECT nIdFicha AS ID, 'x' AS sOculta, sNombre, bActivo, mNotas FROM Fichas ORDER BY nIdFicha"));
    const QString file = path(QStringLiteral("fichas.xls"));
    // "|02|" leaves out the second field: neither the heading sOculta nor its value 'x' appears in
    // the lines below.
    ASSERT_TRUE(ado.SendData_Rs_To_Xls(rs, file, QStringLiteral("|02|")));
    EXPECT_TRUE(rs->Eof());
    const QByteArray bytes = readFile(file);
    ASSERT_TRUE(bytes.startsWith(bom));
    // Skips the three bytes of the mark just checked, so that the first heading compares without
    // it.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // Six entries also prove that the line break in record 1's notes was taken out; left in, it
    // would add a seventh, as it does in the text export.
    ASSERT_EQ(lines.size(), 6);  // header, four records, the end of the last line
    EXPECT_EQ(lines[0], QStringLiteral("Id\tsNombre\tbActivo\tmNotas"));
    // The line break vanishes without a blank in its place, giving "línea 1línea 2", while the
    // tab, which would open a new cell, becomes a blank. Yes/no values read Sí and No here, not
    // True and False.
    EXPECT_EQ(lines[1], QString::fromUtf8("1\tBegoña «Ñandú» 日本 🐾\tSí\tlínea 1línea 2; con | barra y tabulador"));
    EXPECT_EQ(lines[2], QStringLiteral("2\t\"O'Brien \"\"Rex\"\" <b>&amp;</b>\"\tNo\t"));
    // Only the heading turns from ID into Id; a value that begins with the same letters stays "ID
    // 7".
    EXPECT_EQ(lines[3], QString::fromUtf8("3\t\tSí\tID 7"));
    EXPECT_EQ(lines[4], QStringLiteral("4\t\tNo\t"));
    EXPECT_EQ(lines[5], QString());
}

TEST_F(CAdoExportsTest, SpreadsheetOfAnEmptyRecordSetSaysSoAndKeepsTheFile)
{
    const QString file = path(QStringLiteral("vacia.xls"));
    // Known contents put in beforehand show whether the refused export touched the file.
    writeFile(file, "anterior");
    NoticeLog log;
    // Unlike the text and HTML exports, this one does not raise without records: it gives a notice
    // and returns false, so a caller has to look at the result.
    EXPECT_FALSE(ado.SendData_Rs_To_Xls(open(QStringLiteral("Vacia")), file));
    EXPECT_TRUE(log.contains(QString::fromUtf8("Aviso - Tabla vacía."))) << log.lines().join('\n').toStdString();
    EXPECT_EQ(readFile(file), QByteArray("anterior"));
}

// The text and HTML exports have nothing to start from without a record:
// the error climbs with the member's name, and the file stays as it was.
TEST_F(CAdoExportsTest, TextAndHtmlOfAnEmptyRecordSetRaiseAndLeaveTheFile)
{
    const QString file = path(QStringLiteral("vacia.txt"));
    writeFile(file, "anterior");
    // The record set is opened inside exportIt, so an error from opening it would be caught here
    // too; the check on the member's name tells it from the error of the export itself.
    const auto expectRaise = [&](const std::function<void()>& exportIt, const char* member) {
        try {
            exportIt();
            ADD_FAILURE() << member << " raised nothing";
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), errNoCurrentRecord);
            EXPECT_TRUE(e.Description().startsWith(QLatin1String(member))) << e.what();
        }
    };
    // Both exports aim at the same file, one after the other, so a single comparison at the end
    // covers them.
    expectRaise([&] { ado.SendData_Rs_To_Txt(open(QStringLiteral("Vacia")), file); }, "CAdo::SendData_Rs_To_Txt");
    expectRaise([&] { ado.SendData_Rs_To_Html(open(QStringLiteral("Vacia")), file); }, "CAdo::SendData_Rs_To_Html");
    EXPECT_EQ(readFile(file), QByteArray("anterior"));
}

// A folder that is missing, a "folder" that is a file, a target that is a
// folder, no path at all: the message, False, and nothing written anywhere.
TEST_F(CAdoExportsTest, UnwritablePathsGiveTheMessageAndWriteNothing)
{
    // The plain file "archivo" stands where the second target needs a folder, and "carpeta" is a
    // folder where the third needs a file.
    writeFile(path(QStringLiteral("archivo")), "x");
    QDir(folder.path()).mkdir(QStringLiteral("carpeta"));
    const QStringList targets{path(QStringLiteral("no/existe/salida")), path(QStringLiteral("archivo/salida")),
                              path(QStringLiteral("carpeta")), QString()};
    // Hidden entries are listed as well, so a leftover working file in the folder would show up in
    // the comparison at the end.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& target : targets) {
        for (int writer = 0; writer < 4; ++writer) {
            // A fresh record set for each writer, so none starts from the position where another
            // stopped.
            const AdoRecordsetPtr rs = open(QStringLiteral("Fichas"));
            NoticeLog log;
            // Starts as true so that a writer number without a case in the switch fails the check
            // below, and does not pass for a refusal.
            bool ok = true;
            switch (writer) {
            case 0: ok = ado.SendData_Rs_To_Xml(rs, target); break;
            case 1: ok = ado.SendData_Rs_To_Html(rs, target); break;
            case 2: ok = ado.SendData_Rs_To_Txt(rs, target); break;
            case 3: ok = ado.SendData_Rs_To_Xls(rs, target); break;
            }
            const std::string where = "writer " + std::to_string(writer) + " to '" + target.toStdString() + "'";
            EXPECT_FALSE(ok) << where;
            EXPECT_TRUE(log.contains(QStringLiteral("Aviso - Archivo no encontrado."))) << where;
        }
    }
    // The listing compares names in the top folder only. The two checks after it make sure that
    // the folder is still a folder and that the plain file kept its contents.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("carpeta"))).isDir());
    EXPECT_EQ(readFile(path(QStringLiteral("archivo"))), QByteArray("x"));
}

// The old files are far longer than the new contents, so writing over them without cutting them
// off would leave a tail of z's. The HTML export is not among these, since it adds to an existing
// file.
TEST_F(CAdoExportsTest, ExportsReplaceTheFileWhole)
{
    const QString file = path(QStringLiteral("fichas.txt"));
    writeFile(file, QByteArray(10000, 'z'));
    ASSERT_TRUE(ado.SendData_Rs_To_Txt(open(QStringLiteral("SELECT nIdFicha FROM Fichas")), file));
    // The raw bytes show that the text export writes no byte order mark, while the spreadsheet
    // export below starts with one.
    EXPECT_EQ(readFile(file), QByteArray("nIdFicha\r\n1\r\n2\r\n3\r\n4\r\n"));
    const QString xls = path(QStringLiteral("fichas.xls"));
    writeFile(xls, QByteArray(10000, 'z'));
    ASSERT_TRUE(ado.SendData_Rs_To_Xls(open(QStringLiteral("SELECT nIdFicha FROM Fichas")), xls));
    EXPECT_EQ(readFile(xls), bom + QByteArray("nIdFicha\r\n1\r\n2\r\n3\r\n4\r\n"));
}

} // namespace
