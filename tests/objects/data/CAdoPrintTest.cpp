/*
 * Prints query results through CAdo into an in-memory PrintDocument and compares the finished page
 * with what a reader would see: texts, fonts, positions in twips, shading, lines and orientation.
 * The fixture first fills a new SQLite file with three records; a test then passes a document, the
 * page texts, an SQL text and a column layout to FillVsPrinterWithData and reads page 0 back. The
 * last test follows the error path instead, where a query on a missing table has to raise a
 * Q4Error.
 */
#include "CAdo.h"
#include "MTasks.h"
#include "PrintDocument.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbConvert.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Ordering by the key keeps Toby, Luna and Kira in insertion order; the shading check counts on
// Luna being the second record. The five fields pair up with the five columns of the layouts
// below.
const QString listSql = QStringLiteral(
    "SELECT sNombre, FechaAlta, nPeso, bVacunado, nVisitas FROM Mascotas ORDER BY nIdMascota");

class CAdoPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected words (Sí, Página 1, the notice without data) are Spanish, so they depend
        // on this language.
        ado.setLang(QStringLiteral("es"));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a database
        // that did not open.
        ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
        ado.Execute(QStringLiteral("CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, "
                                   "sNombre NVARCHAR(50), FechaAlta INT, nPeso FLOAT, bVacunado BIT, nVisitas INT)"));
        // Luna has the same number, 20231201, in FechaAlta and nVisitas: it must print as a date
        // in the first and stay a plain number in the second, so the field's name decides and not
        // the value. Kira supplies the Nulls.
        const char* rows[] = {
            "INSERT INTO Mascotas (sNombre, FechaAlta, nPeso, bVacunado, nVisitas) VALUES ('Toby', 20240315, 12.5, 1, 3)",
            "INSERT INTO Mascotas (sNombre, FechaAlta, nPeso, bVacunado, nVisitas) VALUES ('Luna', 20231201, 3.25, 0, 20231201)",
            "INSERT INTO Mascotas (sNombre, FechaAlta, nPeso, bVacunado, nVisitas) VALUES ('Kira', NULL, NULL, 1, NULL)",
        };
        for (const char* sql : rows)
            ado.Execute(QString::fromUtf8(sql));
    }

    CAdo ado;
};

// A wrong count is reported without stopping the test. With no match, value(0) gives a default
// item instead of reading past the end, so the caller's own checks still run.
PrintItem only(const QVector<PrintItem>& items, const char* what)
{
    EXPECT_EQ(items.size(), 1) << what;
    return items.value(0);
}

TEST_F(CAdoPrintTest, PrintsTheQueryAsATitledTable)
{
    PrintDocument doc;
    QString sql = listSql;
    // The widths add up to 2000 + 1500 + 1200 + 1000 + 1000 = 6700 twips, which stays upright. The
    // mark before a width sets the alignment: ^ centres the date and > puts the weight at the
    // right, as checked below.
    const QVariant result = ado.FillVsPrinterWithData(doc, QStringLiteral("Clínica Orvela"),
                                                      QStringLiteral("Fin del listado"),
                                                      QStringLiteral("Listado de mascotas"), true, sql, true,
                                                      QStringLiteral("<2000|^1500|>1200|^1000|>1000;"));
    EXPECT_FALSE(result.isValid());
    EXPECT_EQ(sql, listSql);  // the embedded engine runs Access SQL as written
    EXPECT_FALSE(doc.isOpen());
    ASSERT_EQ(doc.pageCount(), 1);
    const PrintPage page = doc.page(0);
    EXPECT_EQ(page.orientation, QPageLayout::Portrait);

    // Title first, underlined in 14 points, at the 800-twip margin.
    const QStringList texts = page.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("Listado de mascotas"));
    const PrintItem title = only(page.textItems(QStringLiteral("Listado de mascotas")), "title");
    EXPECT_TRUE(title.font.underline());
    EXPECT_EQ(title.font.pointSizeF(), 14);
    EXPECT_EQ(title.font.family(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(title.rect.left(), 800);
    EXPECT_DOUBLE_EQ(page.margins.right(), 800);

    // The header row: the field names, bold and underlined in 8 points.
    for (const char* name : {"sNombre", "FechaAlta", "nPeso", "bVacunado", "nVisitas"}) {
        const PrintItem cell = only(page.textItems(QString::fromLatin1(name)), name);
        EXPECT_TRUE(cell.font.bold()) << name;
        EXPECT_TRUE(cell.font.underline()) << name;
        EXPECT_EQ(cell.font.pointSizeF(), 8) << name;
    }

    // One line per record: dates of "Fec..." numbers, doubles with two
    // decimals, yes/no words; other numbers as they are, Null as nothing.
    const QString expected = QStringLiteral(
        "sNombre\tFechaAlta\tnPeso\tbVacunado\tnVisitas\n"
        "Toby\t15/03/2024\t12,50\tSí\t3\n"
        "Luna\t01/12/2023\t3,25\tNo\t20231201\n"
        "Kira\tSí");
    // Null cells add no text at all, not even an empty place between tabs, which is why Kira's
    // line is just her name and Sí.
    EXPECT_TRUE(doc.toPlainText().contains(expected)) << doc.toPlainText().toStdString();
    const PrintItem toby = only(page.textItems(QStringLiteral("Toby")), "Toby");
    EXPECT_FALSE(toby.font.bold());
    EXPECT_FALSE(toby.font.underline());
    EXPECT_EQ(only(page.textItems(QStringLiteral("12,50")), "weight").alignment, Qt::AlignRight);
    EXPECT_EQ(only(page.textItems(QStringLiteral("15/03/2024")), "date").alignment, Qt::AlignHCenter);

    // The second record alone is shaded; the table has its outline.
    QVector<PrintItem> shades;
    int outlines = 0;
    // A filled rectangle is a shade. One without a fill counts as an outline if its pen has a
    // width, otherwise it is passed over.
    for (const PrintItem& rect : page.itemsOfKind(PrintItem::Rect)) {
        if (rect.fill.isValid())
            shades << rect;
        else
            outlines += rect.penWidth > 0;
    }
    ASSERT_EQ(shades.size(), 1);
    EXPECT_EQ(shades.first().fill, QColor(0xFF, 0xFF, 0xC0));
    EXPECT_TRUE(shades.first().rect.contains(only(page.textItems(QStringLiteral("Luna")), "Luna").rect.center()));
    EXPECT_EQ(outlines, 1);

    // The final comments between two lines 10000 twips long.
    const PrintItem comments = only(page.textItems(QStringLiteral("Fin del listado")), "comments");
    QVector<QLineF> rules;
    // Picking by length leaves out other lines on the page. The two checks below also expect the
    // upper rule to have been drawn first.
    for (const PrintItem& line : page.itemsOfKind(PrintItem::Line))
        if (qFuzzyCompare(line.line.length(), 10000.0))
            rules << line.line;
    ASSERT_EQ(rules.size(), 2);
    EXPECT_LT(rules[0].y1(), comments.rect.top());
    EXPECT_GT(rules[1].y1(), comments.rect.bottom() - 1);

    // Header: the left part and today's date; footer: the page number.
    const QString today = vbText(Fmt_DateTime(efd_Date_NumToStr, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt()));
    EXPECT_EQ(only(page.textItems(QStringLiteral("Clínica Orvela")), "header").font.pointSizeF(), 7.5);
    EXPECT_EQ(only(page.textItems(today), "date").alignment, Qt::AlignRight);
    EXPECT_EQ(only(page.textItems(QStringLiteral("Página 1")), "footer").alignment, Qt::AlignHCenter);
}

TEST_F(CAdoPrintTest, NoRecordsPrintsTheNoticeWithoutATable)
{
    PrintDocument doc;
    // The identity numbers the three records 1 to 3, so 99 gives a valid but empty result.
    QString sql = QStringLiteral("SELECT sNombre FROM Mascotas WHERE nIdMascota = 99");
    ado.FillVsPrinterWithData(doc, QStringLiteral("Clínica"), QString(), QStringLiteral("Vacío"), false, sql, false,
                              QStringLiteral("<2000;"));
    ASSERT_EQ(doc.pageCount(), 1);
    const PrintPage page = doc.page(0);
    const QStringList texts = page.texts();
    EXPECT_EQ(texts.value(0), QStringLiteral("Vacío"));
    EXPECT_EQ(texts.value(1), QStringLiteral("No existen datos disponibles."));
    EXPECT_FALSE(texts.contains(QStringLiteral("sNombre")));
    EXPECT_TRUE(page.itemsOfKind(PrintItem::Line).isEmpty());
    EXPECT_TRUE(page.itemsOfKind(PrintItem::Rect).isEmpty());
}

TEST_F(CAdoPrintTest, ColumnsWiderThanAnUprightPageTurnItAndUnshadedRowsStayPlain)
{
    PrintDocument doc;
    QString sql = listSql;
    // These widths add up to 14000 twips against 6700 in the first test, enough to turn the page.
    // Text begins 60 twips inside its cell, hence the extra 60 in the position checked at the end.
    ado.FillVsPrinterWithData(doc, QString(), QString(), QStringLiteral("Ancho"), false, sql, false,
                              QStringLiteral("<4000|<4000|<4000|<1000|<1000;"));
    ASSERT_EQ(doc.pageCount(), 1);
    const PrintPage page = doc.page(0);
    EXPECT_EQ(page.orientation, QPageLayout::Landscape);
    EXPECT_TRUE(page.itemsOfKind(PrintItem::Rect).isEmpty());
    EXPECT_TRUE(page.itemsOfKind(PrintItem::Line).isEmpty());
    // The widths fit sideways as given: the fourth column starts at 800 + 12000.
    EXPECT_NEAR(only(page.textItems(QStringLiteral("bVacunado")), "column").rect.left(), 800 + 12000 + 60, 1);
}

TEST_F(CAdoPrintTest, AFailingQueryRaisesWithTheMembersName)
{
    PrintDocument doc;
    QString sql = QStringLiteral("SELECT * FROM NoExiste");
    try {
        ado.FillVsPrinterWithData(doc, QString(), QString(), QStringLiteral("T"), false, sql, false, QString());
        FAIL() << "no error raised";
    } catch (const Q4Error& e) {
        // The engine's error number survives while the description gains the member's name in
        // front, so callers can still tell errors apart by number.
        EXPECT_EQ(e.Number(), errNoTable);
        EXPECT_TRUE(e.Description().startsWith(QLatin1String("CAdo::FillVsPrinterWithData"))) << e.Description().toStdString();
    }
}

} // namespace
