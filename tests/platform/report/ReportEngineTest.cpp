// Small templates laid out from a real database: sections, groups and their
// aggregates, page breaks and page fields, subreports, pictures, growing
// fields and label columns, rendered to text, HTML and PDF.
#include "ReportTestSupport.h"

#include "ReportEngine.h"
#include "ReportError.h"

#include "CAdo.h"
#include "PrintDocument.h"
#include "Q4Error.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Five reports share one file and Load picks one by name. A field with Calculated="True" holds an
// expression, and the XML parser turns its &quot; and &amp; into quotes and the joining operator;
// the other texts print as they stand. Maestro, Lineas and Dibujos name no record source, so the
// tests that need records for Lineas set one after loading. The fields' positions count from their
// section, and the tests add the margins where they compare page coordinates.
const char* salesTemplate = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Reports>
  <Report Name="Ventas">
    <Page Paper="A4" MarginLeft="1000" MarginTop="700" MarginRight="700" MarginBottom="700"/>
    <RecordSource>SELECT * FROM Ventas ORDER BY nId</RecordSource>
    <Group Name="Zona" GroupBy="sZona" Sort="Ascending"/>
    <Section Type="ReportHeader" Height="400" PageBreak="After">
      <Field Name="lblPortada" Text="Portada de ventas" Left="0" Top="0" Width="5000" Height="300"/>
    </Section>
    <Section Type="PageHeader" Height="400">
      <Field Name="lblTitulo" Text="Listado de ventas" Left="0" Top="0" Width="5000" Height="300"/>
    </Section>
    <Section Type="GroupHeader" Group="Zona" Height="300">
      <Field Name="fZona" Calculated="True" Text="&quot;Zona &quot; &amp; sZona" Left="0" Top="0" Width="5000" Height="300"/>
    </Section>
    <Section Type="Detail" Height="300">
      <Field Name="fProducto" Calculated="True" Text="sProducto" Left="400" Top="0" Width="3000" Height="300"/>
      <Field Name="fImporte" Calculated="True" Text="nImporte" Format="0.00" Left="3600" Top="0" Width="1500" Height="300" Align="Right"/>
    </Section>
    <Section Type="GroupFooter" Group="Zona" Height="300">
      <Field Name="fTotalZona" Calculated="True" Text="&quot;Total &quot; &amp; sZona &amp; &quot;: &quot; &amp; Format(Sum(nImporte), &quot;0.00&quot;) &amp; &quot; en &quot; &amp; Count(*)" Left="0" Top="0" Width="8000" Height="300"/>
    </Section>
    <Section Type="ReportFooter" Height="300">
      <Field Name="fTotal" Calculated="True" Text="&quot;Total general &quot; &amp; Format(Sum(nImporte), &quot;0.00&quot;)" Left="0" Top="0" Width="8000" Height="300"/>
    </Section>
    <Section Type="PageFooter" Height="300">
      <Field Name="fPagina" Calculated="True" Text="&quot;Hoja &quot; &amp; Page &amp; &quot;/&quot; &amp; Pages" Left="0" Top="0" Width="8000" Height="300"/>
    </Section>
  </Report>
  <Report Name="Etiquetas">
    <Page Paper="A4" MarginLeft="500" MarginTop="500" MarginRight="500" MarginBottom="500" Columns="3" ColumnWidth="3500" ColumnSpacing="100"/>
    <RecordSource>SELECT * FROM Ventas ORDER BY nId</RecordSource>
    <Section Type="Detail" Height="1400">
      <Field Name="fEtiqueta" Calculated="True" Text="sProducto" Left="100" Top="100" Width="3300" Height="300"/>
    </Section>
  </Report>
  <Report Name="Maestro">
    <Section Type="Detail" Height="1200">
      <Field Name="lblInicio" Text="Inicio" Left="0" Top="0" Width="3000" Height="300"/>
      <Field Name="subLineas" Subreport="Lineas" Left="500" Top="400" Width="8000" Height="300"/>
      <Field Name="lblFin" Text="Fin" Left="0" Top="800" Width="3000" Height="300"/>
    </Section>
  </Report>
  <Report Name="Lineas">
    <Section Type="ReportHeader" Height="300">
      <Field Name="lblLineas" Text="Lineas" Left="0" Top="0" Width="3000" Height="300"/>
    </Section>
    <Section Type="Detail" Height="300">
      <Field Name="fLinea" Calculated="True" Text="sProducto" Left="0" Top="0" Width="3000" Height="300"/>
    </Section>
  </Report>
  <Report Name="Dibujos">
    <Section Type="Detail" Height="3000">
      <Field Name="picExiste" Picture="rojo.png" Left="0" Top="0" Width="1000" Height="500"/>
      <Field Name="picFalta" Picture="no-existe.png" Left="0" Top="600" Width="1000" Height="500"/>
      <Field Name="fLargo" Text="" Left="0" Top="1200" Width="1500" Height="250" CanGrow="True"/>
      <Field Name="fDebajo" Text="Debajo" Left="0" Top="1500" Width="1500" Height="250"/>
      <Field Name="fCorto" Text="" Left="2000" Top="1200" Width="1500" Height="250"/>
    </Section>
  </Report>
</Reports>
)xml";

// The engine works on the connection of ado and on files in folder. Members are destroyed in
// reverse order, so declaring engine last makes it go before both of them.
class ReportEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openTestDatabase(ado, 0));
        ado.Execute(QStringLiteral("CREATE TABLE Ventas (nId INT PRIMARY KEY, sZona NVARCHAR(20), sProducto NVARCHAR(50), nImporte FLOAT)"));
        // The zones are mixed on purpose for the group tests: in nId order they run Norte, Sur,
        // Norte, Sur, Este, so printing them together needs a sort by the engine. The amounts add
        // up to 30.5 for Norte, 10.25 for Sur and 3 for Este, 43.75 in all.
        const char* rows[][3] = {{"Norte", "Pienso", "10.5"}, {"Sur", "Collar", "4"}, {"Norte", "Vacuna", "20"},
                                 {"Sur", "Correa", "6.25"}, {"Este", "Champú", "3"}};
        for (int i = 0; i < 5; ++i)
            insert(i + 1, QString::fromUtf8(rows[i][0]), QString::fromUtf8(rows[i][1]), QString::fromUtf8(rows[i][2]));
        templatePath = folder.write(QStringLiteral("Prueba.xml"), QString::fromUtf8(salesTemplate));
        // The Dibujos report names this file without a path, so it is created in the folder of the
        // template.
        folder.picture(QStringLiteral("rojo.png"), Qt::red);
        engine.setConnection(ado.GetConnection());
    }

    void insert(int id, const QString& zone, const QString& product, const QString& amount)
    {
        // The id is filled in first; the second call replaces the three remaining markers in one
        // pass, so a percent sign in a text is not taken for a marker. The amount arrives as text
        // and enters the statement exactly as written, with its decimal point.
        ado.Execute(QStringLiteral("INSERT INTO Ventas (nId, sZona, sProducto, nImporte) VALUES (%1, '%2', '%3', %4)")
                        .arg(id)
                        .arg(zone, product, amount));
    }

    // Lays the loaded report out again on each call and overwrites the same file, so a test may
    // change records or fields and render once more. In the text format a form feed separates the
    // pages, which is what callers split on.
    QString renderText()
    {
        const QString out = folder.path(QStringLiteral("out.txt"));
        engine.RenderToFile(out, ReportEngine::FormatPlainText);
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    CAdo ado;
    ReportFolder folder;
    QString templatePath;
    ReportEngine engine;
};

QStringList trimmedLines(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Besides the ends, simplified() also shrinks inner runs of spaces to one, so "Champú" and
        // "3.00" compare as "Champú 3.00" however far apart the columns are printed.
        const QString t = line.simplified();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

TEST_F(ReportEngineTest, GroupsSortBreakAndSumTheirRecords)
{
    engine.Load(templatePath, QStringLiteral("Ventas"));
    const QString text = renderText();
    const QStringList pages = text.split(QLatin1Char('\f'));
    // An assertion rather than an expectation, because the code below reads pages[1].
    ASSERT_EQ(pages.size(), 2);  // the cover goes alone on the first page
    // The page header stands above the report header even on the cover. The footer already says
    // 1/2, so the number of pages must be known before the first footer gets its final text.
    EXPECT_EQ(trimmedLines(pages[0]),
              QStringList({QStringLiteral("Listado de ventas"), QStringLiteral("Portada de ventas"),
                           QStringLiteral("Hoja 1/2")}));
    // Groups come out by zone, while records inside a zone keep the order of the query: Pienso (1)
    // before Vacuna (3). The same Sum covers one zone in the group footer and starts again for the
    // next, but covers all five records in the report footer.
    EXPECT_EQ(trimmedLines(pages[1]),
              QStringList({QStringLiteral("Listado de ventas"), QStringLiteral("Zona Este"),
                           QStringLiteral("Champú 3.00"), QStringLiteral("Total Este: 3.00 en 1"),
                           QStringLiteral("Zona Norte"), QStringLiteral("Pienso 10.50"), QStringLiteral("Vacuna 20.00"),
                           QStringLiteral("Total Norte: 30.50 en 2"), QStringLiteral("Zona Sur"),
                           QStringLiteral("Collar 4.00"), QStringLiteral("Correa 6.25"),
                           QStringLiteral("Total Sur: 10.25 en 2"), QStringLiteral("Total general 43.75"),
                           QStringLiteral("Hoja 2/2")}));
}

TEST_F(ReportEngineTest, LongReportsBreakPagesAndThePdfHoldsThemAll)
{
    // Ids 6 to 130 are 125 records with an amount of 1 each, which gives the "125.00 en 125"
    // expected further down. With the five of SetUp there are 130 detail lines of height 300, or
    // 39000 in total.
    for (int i = 6; i <= 130; ++i)
        insert(i, QStringLiteral("Oeste"), QStringLiteral("Articulo%1").arg(i), QStringLiteral("1"));
    engine.Load(templatePath, QStringLiteral("Ventas"));
    PrintDocument document;
    engine.Render(document);
    const int pages = document.pageCount();
    EXPECT_GE(pages, 4);
    // The PDF is a second rendering of the same loaded report, so its page count must agree with
    // the document's.
    const PdfText pdf = renderPdf(engine, folder.path(QStringLiteral("ventas.pdf")));
    EXPECT_EQ(pdf.pages, pages);
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Articulo130")));
    // Page and Pages are equal only on the last page, so this text shows that the last footer
    // reached the PDF.
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Hoja %1/%1").arg(pages)));
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Total Oeste: 125.00 en 125")));
    // Every record sits above the page footer of its page.
    for (int p = 0; p < pages; ++p) {
        // The cover has no records, so lowestRecord stays 0 there and the check holds. On a page
        // with records a missing footer would leave footerTop at 0 and fail. The 0.5 allows for
        // rounding.
        const PrintPage page = document.page(p);
        qreal footerTop = 0;
        qreal lowestRecord = 0;
        for (const PrintItem& item : page.items) {
            if (item.text.startsWith(QLatin1String("Hoja ")))
                footerTop = item.rect.top();
            else if (item.text.startsWith(QLatin1String("Articulo")))
                lowestRecord = qMax(lowestRecord, item.rect.bottom());
        }
        EXPECT_LE(lowestRecord, footerTop + 0.5) << "page " << p + 1;
    }
}

TEST_F(ReportEngineTest, ASubreportShowsItsOwnRecordsInsideItsSection)
{
    engine.Load(templatePath, QStringLiteral("Maestro"));
    ReportField& sub = engine.Fields().Item(QStringLiteral("subLineas"));
    ASSERT_NE(sub.Subreport(), nullptr);
    EXPECT_EQ(sub.Subreport()->Name(), QStringLiteral("Lineas"));
    // The query is set on the report object that the field owns, after Load and before rendering.
    // Maestro itself has no records, and its detail section still prints once.
    sub.Subreport()->DataSource().RecordSource = QStringLiteral("SELECT sProducto FROM Ventas WHERE sZona = 'Norte' ORDER BY nId");
    // The subreport starts at 400 and needs 300 for its header and 2 x 300 for its records, so it
    // ends at 1300. That is past the 800 where the template puts lblFin, which therefore has to
    // move down to stay last.
    EXPECT_EQ(trimmedLines(renderText()),
              QStringList({QStringLiteral("Inicio"), QStringLiteral("Lineas"), QStringLiteral("Pienso"),
                           QStringLiteral("Vacuna"), QStringLiteral("Fin")}));

    // Many records carry the subreport over the page, and the rest follows.
    for (int i = 6; i <= 90; ++i)
        insert(i, QStringLiteral("Norte"), QStringLiteral("Linea%1").arg(i), QStringLiteral("1"));
    // Now 87 records match the query, the two from before and ids 6 to 90. Maestro has no page
    // footer, so "Fin" must be the very last line of the second page.
    const QStringList pages = renderText().split(QLatin1Char('\f'));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Linea90")));
    EXPECT_TRUE(trimmedLines(pages[1]).endsWith(QStringLiteral("Fin")));
}

TEST_F(ReportEngineTest, PicturesPrintOnlyFromPictureFilesAndFieldsGrow)
{
    engine.Load(templatePath, QStringLiteral("Dibujos"));
    const QString longText = QStringLiteral("una observación larga que no cabe en una sola línea del campo");
    // Both fields get the same text and have the same width, so any difference in the result comes
    // from CanGrow alone.
    engine.Fields().Item(QStringLiteral("fLargo")).setText(longText);
    engine.Fields().Item(QStringLiteral("fCorto")).setText(longText);
    const QVector<PrintPage> pages = engine.layoutPages();
    ASSERT_EQ(pages.size(), 1);
    const PrintPage& page = pages[0];
    const auto images = page.itemsOfKind(PrintItem::Image);
    ASSERT_EQ(images.size(), 1);  // the missing picture prints nothing
    EXPECT_EQ(images[0].image.pixelColor(0, 0), QColor(Qt::red));
    for (const QString& t : page.texts())
        EXPECT_FALSE(t.contains(QStringLiteral("no-existe")));
    // The growing field pushes the one below it; the fixed one is cut.
    qreal grownBottom = 0, shortLines = 0, below = 0;
    // "Debajo" is known by its text, the others by their left edge. fCorto stands at 2000 plus a
    // left margin of 1000, less 1 for rounding; whatever lies further left is a line of fLargo, of
    // which the lowest bottom is kept.
    for (const PrintItem& item : page.itemsOfKind(PrintItem::Text)) {
        if (item.text == QLatin1String("Debajo"))
            below = item.rect.top();
        else if (item.rect.left() >= 2000 + 1000 - 1)
            ++shortLines;
        else
            grownBottom = qMax(grownBottom, item.rect.bottom());
    }
    // Text items are counted per printed line: the fixed field has room for the first line and
    // drops the rest.
    EXPECT_EQ(shortLines, 1);
    // A top margin of 700, the field's top at 1200 and its height of 250 give 2150, where it would
    // end without growing.
    EXPECT_GT(grownBottom, 700 + 1200 + 250);
    // The template alone would start "Debajo" at 700 + 1500 = 2200; what counts is that it starts
    // no higher than the grown field ends.
    EXPECT_GE(below, grownBottom - 0.5);

    // A text file is no picture, whatever it is called.
    const QString notPicture = folder.write(QStringLiteral("foto.png"), QStringLiteral("texto"));
    ReportField& field = engine.Fields().Item(QStringLiteral("picExiste"));
    field.setPicture(notPicture);
    // The field held rojo.png until now, so an empty picture means that a refused file also
    // removes the former one.
    EXPECT_TRUE(field.Picture().isNull());
    EXPECT_FALSE(ReportField::isPictureFile(notPicture));
    // A picture without an extension is one.
    QFile::copy(folder.path(QStringLiteral("rojo.png")), folder.path(QStringLiteral("MAS00042")));
    EXPECT_TRUE(ReportField::isPictureFile(folder.path(QStringLiteral("MAS00042"))));
}

TEST_F(ReportEngineTest, LabelColumnsGoAcrossBeforeDown)
{
    engine.Load(templatePath, QStringLiteral("Etiquetas"));
    const QVector<PrintPage> pages = engine.layoutPages();
    ASSERT_EQ(pages.size(), 1);
    // value(0) gives an empty item when the text is not on the page, so a lost label shows up as a
    // wrong distance below and not as a crash.
    const auto at = [&](const char* text) { return pages[0].textItems(QString::fromUtf8(text)).value(0).rect; };
    // Records 1 to 3 fill the first row of the three columns, so their tops are equal.
    EXPECT_EQ(at("Pienso").top(), at("Collar").top());
    EXPECT_EQ(at("Pienso").top(), at("Vacuna").top());
    // One column step is the column width plus the spacing: 3500 + 100 = 3600.
    EXPECT_NEAR(at("Collar").left() - at("Pienso").left(), 3600, 0.5);
    // Correa is the fourth record and opens the second row: one section height of 1400 lower, back
    // in the first column.
    EXPECT_NEAR(at("Correa").top() - at("Pienso").top(), 1400, 0.5);
    EXPECT_EQ(at("Correa").left(), at("Pienso").left());
}

TEST_F(ReportEngineTest, HtmlHoldsTheEscapedTextsAndFailedFilesRaise75)
{
    engine.Load(templatePath, QStringLiteral("Maestro"));
    // The text holds all three characters that have a meaning in HTML markup, so each needs its
    // own replacement.
    engine.Fields().Item(QStringLiteral("lblInicio")).setText(QStringLiteral("<Inicio & fin>"));
    // This query takes all zones, which brings in "Champú" and so also tests a letter outside
    // ASCII in the UTF-8 file.
    engine.Fields().Item(QStringLiteral("subLineas")).Subreport()->DataSource().RecordSource =
        QStringLiteral("SELECT sProducto FROM Ventas ORDER BY nId");
    const QString html = folder.path(QStringLiteral("out.htm"));
    engine.RenderToFile(html, ReportEngine::FormatHtml);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("&lt;Inicio &amp; fin&gt;")));
    EXPECT_TRUE(content.contains(QStringLiteral("Champú")));
    try {
        // The parent folders do not exist and are not created for the caller. ADD_FAILURE is
        // reached only if no error is raised; it records the failure without throwing.
        engine.RenderToFile(folder.path(QStringLiteral("no/such/folder/out.txt")), ReportEngine::FormatPlainText);
        ADD_FAILURE() << "wrote";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), reportErrFileWrite);
    }
}

TEST_F(ReportEngineTest, TemplateAndFieldErrorsCarryTheirNumbers)
{
    // Four ways for a template to be unusable, all with one error number: no such file, a file
    // without the report asked for, XML that breaks off, and a group header whose group is
    // declared nowhere.
    const struct
    {
        QString path;
        QString report;
    } bad[] = {
        {folder.path(QStringLiteral("missing.xml")), QStringLiteral("Ventas")},
        {templatePath, QStringLiteral("NoHay")},
        {folder.write(QStringLiteral("roto.xml"), QStringLiteral("<Reports><Report Name=\"x\"><Section")), QStringLiteral("x")},
        {folder.write(QStringLiteral("grupo.xml"),
                      QStringLiteral("<Reports><Report Name=\"x\"><Section Type=\"GroupHeader\" Group=\"g\"/></Report></Reports>")),
         QStringLiteral("x")},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.path.toStdString());
        try {
            engine.Load(b.path, b.report);
            ADD_FAILURE() << "loaded";
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), reportErrTemplate);
        }
    }
    // The lower-case name finds the report "Ventas", so names are compared without regard to case.
    // It also shows that the engine can still load after the failed attempts above.
    engine.Load(templatePath, QStringLiteral("ventas"));
    try {
        engine.Fields().Item(QStringLiteral("Logo"));
        ADD_FAILURE() << "found";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), reportErrUnknownField);
    }
    // Changing the record source runs no query yet; the unknown table comes to light when the
    // pages are laid out.
    engine.DataSource().RecordSource = QStringLiteral("SELECT * FROM NoExiste");
    EXPECT_THROW(engine.layoutPages(), Q4Error);
}

} // namespace
