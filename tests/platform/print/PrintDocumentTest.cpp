/*
 * Lays out documents with tables, paragraphs, boxes, headers and footers and checks the result at
 * two levels. Most tests fill a PrintDocument, close it with endDoc and then inspect the items of
 * each page: their text, font, alignment and rectangle in twips. Some also pass the document to
 * PrintRenderer, write a PDF into a temporary folder and read it back with poppler's pdftotext and
 * pdfinfo, which must be installed. The last tests in the unnamed namespace show the same
 * documents in the preview widgets, which need a running QApplication. Positions depend on the
 * fonts present, so the tests mostly compare items with each other and with the margins.
 */
#include "PageBand.h"
#include "PrintDocument.h"
#include "PrintPreview.h"
#include "PrintPreviewDialog.h"
#include "PrintRenderer.h"
#include "PrintTableFormat.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A poppler tool's output for a file; fails the test when the tool fails.
QString runPoppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A tool that cannot be started also ends here, since waitForFinished then answers false.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Records the failure without leaving, because a fatal assertion cannot be used in a
        // function that returns a value. Callers go on with an empty string.
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page of a PDF, as pdftotext gives it.
QStringList pdfPages(const QString& path)
{
    // The final dash sends the text to standard output, where pdftotext ends each page with a form
    // feed.
    QStringList pages = runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // Three pages split into four pieces, the last one empty; that piece is dropped. After a
    // failed run the list ends up empty.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

int pdfPageCount(const QString& path)
{
    const QString info = runPoppler(QStringLiteral("pdfinfo"), {path});
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Answers -1 when no count is found, which no expected page count equals.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Width and height in points of one page of a PDF.
QSizeF pdfPageSize(const QString& path, int page)
{
    const QString number = QString::number(page);
    // First and last page are the same number, so pdfinfo reports the size of that page alone.
    const QString info = runPoppler(QStringLiteral("pdfinfo"),
                                    {QStringLiteral("-f"), number, QStringLiteral("-l"), number, path});
    // Asking for two numbers and "pts" keeps the line with the file's size in bytes from matching.
    const auto match = QRegularExpression(QStringLiteral("size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QFont bandFont()
{
    return QFont(QStringLiteral("Arial"), 8);
}

// The body of a page lies between its margins; only header and footer
// are printed outside.
void expectBodyInsideMargins(const PrintDocument& doc, int index, const QStringList& bandTexts)
{
    // Header and footer items are known only by their text, so the caller has to pass each one as
    // it is printed, with page numbers filled in. Only text items are measured, with half a twip
    // of tolerance for rounding.
    const PrintPage page = doc.page(index);
    const qreal bottom = page.sizeTwips().height() - page.margins.bottom();
    for (const PrintItem& item : page.items) {
        if (item.kind != PrintItem::Text || bandTexts.contains(item.text))
            continue;
        EXPECT_GE(item.rect.top(), page.margins.top() - 0.5) << item.text.toStdString();
        EXPECT_LE(item.rect.bottom(), bottom + 0.5) << item.text.toStdString() << " on page " << index + 1;
    }
}

// A document with a header and footer and a table of `rows` rows after a
// title; rows are "Fila n" with an amount.
void buildListing(PrintDocument& doc, int rows)
{
    // The bars divide a band into left, centre and right. Here the centre is empty; the footer has
    // only a centre, where %d becomes the page number and %c the page count.
    doc.setHeader(PageBand::fromParts(QStringLiteral("Listado de prueba||01/02/2024"), bandFont()));
    doc.setFooter(PageBand::fromParts(QStringLiteral("|Página %d de %c|"), bandFont()));
    doc.startDoc();
    doc.setFontSize(14);
    doc.paragraph(QStringLiteral("Clientes"));
    doc.setFontSize(9);
    doc.setFontBold(true);
    // The header texts are handed over while bold is on, and bold goes off before the rows. The
    // table must keep the font it was begun with to repeat the header in bold on later pages.
    doc.beginTable({{3000, Qt::AlignLeft}, {2000, Qt::AlignRight}}, {QStringLiteral("Nombre"), QStringLiteral("Saldo")},
                   PrintDocument::AllBorders);
    doc.setFontBold(false);
    for (int i = 1; i <= rows; ++i)
        doc.addTableRow({QStringLiteral("Fila %1").arg(i), QStringLiteral("%1,00").arg(i * 10)});
    // Ends the document with the table still open; the tests expect its outline to be complete all
    // the same.
    doc.endDoc();
}

// The number of rows that makes the listing exactly three pages long: the
// rows that fill the first two pages and a few more.
int rowsForThreePages()
{
    PrintDocument doc;
    // 500 rows are meant to run well past two pages. How many fit depends on the font, so they are
    // counted rather than fixed.
    buildListing(doc, 500);
    int rows = 0;
    for (int i = 0; i < 2; ++i)
        for (const QString& text : doc.page(i).texts())
            rows += text.startsWith(QLatin1String("Fila "));
    // The five extra rows spill onto a third page and come nowhere near filling it.
    return rows + 5;
}

TEST(PrintDocumentTest, ThreePageTableRepeatsItsHeaderAndNumbersEveryPage)
{
    const int rows = rowsForThreePages();
    PrintDocument doc;
    buildListing(doc, rows);
    ASSERT_EQ(doc.pageCount(), 3);

    const QStringList bandTexts = {QStringLiteral("Listado de prueba"), QStringLiteral("01/02/2024"),
                                   QStringLiteral("Página 1 de 3"), QStringLiteral("Página 2 de 3"),
                                   QStringLiteral("Página 3 de 3")};
    // Counts on across the pages, so a row lost, doubled or out of order at a page break makes the
    // comparison fail.
    int rowsSeen = 0;
    for (int i = 0; i < 3; ++i) {
        const PrintPage page = doc.page(i);
        EXPECT_EQ(page.textItems(QStringLiteral("Listado de prueba")).size(), 1);
        EXPECT_EQ(page.textItems(QStringLiteral("01/02/2024")).first().alignment, Qt::AlignRight);
        const auto footer = page.textItems(QStringLiteral("Página %1 de 3").arg(i + 1));
        ASSERT_EQ(footer.size(), 1) << "page " << i + 1;
        EXPECT_EQ(footer.first().alignment, Qt::AlignHCenter);
        // The footer starts below the line where the body has to end.
        EXPECT_GT(footer.first().rect.top(), page.sizeTwips().height() - page.margins.bottom());

        // The header row comes first on every page, in the font it was begun in.
        const QStringList texts = page.texts();
        const qsizetype header = texts.indexOf(QStringLiteral("Nombre"));
        // Stops the test when the header is missing, since the next checks use its position and
        // its first item.
        ASSERT_GE(header, 0) << "page " << i + 1;
        EXPECT_TRUE(page.textItems(QStringLiteral("Nombre")).first().font.bold());
        EXPECT_EQ(texts.at(header + 1), QStringLiteral("Saldo"));
        // The rows go on in order from page to page, each printed once.
        for (const QString& text : texts) {
            if (text.startsWith(QLatin1String("Fila "))) {
                // The counter goes up before the comparison: the first row found must be "Fila 1".
                EXPECT_EQ(text, QStringLiteral("Fila %1").arg(++rowsSeen));
            }
        }
        // rowsSeen now names the last row on this page, which must not have taken over the bold of
        // the repeated header.
        EXPECT_FALSE(page.textItems(QStringLiteral("Fila %1").arg(rowsSeen)).first().font.bold());
        // An outline for the table's part on each page.
        int outlines = 0;
        // An outline has a pen and no fill, so shaded backgrounds are not counted.
        for (const PrintItem& rect : page.itemsOfKind(PrintItem::Rect))
            outlines += rect.penWidth > 0 && !rect.fill.isValid();
        EXPECT_EQ(outlines, 1) << "page " << i + 1;
        expectBodyInsideMargins(doc, i, bandTexts);
    }
    EXPECT_EQ(rowsSeen, rows);
    EXPECT_EQ(doc.page(0).textItems(QStringLiteral("Clientes")).size(), 1);
    // The title belongs to the flow of the text and is printed once, unlike the table's header
    // row.
    EXPECT_TRUE(doc.page(1).textItems(QStringLiteral("Clientes")).isEmpty());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));
    ASSERT_TRUE(PrintRenderer(doc).writePdf(pdf));
    EXPECT_EQ(pdfPageCount(pdf), 3);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Página %1 de 3").arg(i + 1))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Listado de prueba")));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Nombre")));
    }
    // The space at the end keeps "Fila 10" and the like from matching.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Fila 1 ")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Fila %1").arg(rows)));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("%1,00").arg(rows * 10)));
}

TEST(PrintDocumentTest, LongCellWrapsInsideItsColumnAndPushesTheNextRowDown)
{
    PrintDocument doc;
    doc.startDoc();
    // A width of 0 marks an automatic column, which gets what the first one leaves.
    doc.beginTable({{1800, Qt::AlignLeft}, {0, Qt::AlignLeft}});
    const QString longText = QStringLiteral("El paciente acude a consulta con cojera persistente de la pata trasera "
                                            "izquierda desde hace tres semanas");
    doc.addTableRow({longText, QStringLiteral("corto")});
    doc.addTableRow({QStringLiteral("siguiente"), QString()});
    doc.endDoc();

    const PrintPage page = doc.page(0);
    const qreal columnLeft = page.margins.left();
    QStringList pieces;
    qreal lastBottom = 0;
    for (const PrintItem& item : page.items) {
        // Leaves out the two known short texts, so that what remains are the pieces of the long
        // cell from top to bottom.
        if (item.kind != PrintItem::Text || item.text == QLatin1String("corto") || item.text == QLatin1String("siguiente"))
            continue;
        pieces << item.text;
        EXPECT_GE(item.rect.left(), columnLeft);
        EXPECT_LE(item.rect.right(), columnLeft + 1800);
        // Each piece has to start where the one before ended or lower, give or take half a twip.
        EXPECT_GE(item.rect.top(), lastBottom - 0.5);
        lastBottom = item.rect.bottom();
    }
    EXPECT_GE(pieces.size(), 3);
    // Joining with single spaces restores the text, so lines break only at spaces and no word is
    // lost or cut.
    EXPECT_EQ(pieces.join(QLatin1Char(' ')), longText);
    // The short cell stays on the first line; the next row starts below the last piece.
    EXPECT_EQ(page.textItems(QStringLiteral("corto")).first().rect.top(),
              page.textItems(pieces.first()).first().rect.top());
    EXPECT_GT(page.textItems(QStringLiteral("siguiente")).first().rect.top(), lastBottom);
    // The automatic column takes the rest of the width.
    EXPECT_NEAR(page.textItems(QStringLiteral("corto")).first().rect.right(),
                page.sizeTwips().width() - page.margins.right(), 100);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("celda.pdf"));
    ASSERT_TRUE(PrintRenderer(doc).writePdf(pdf));
    // Words are looked up one by one because pdftotext puts the neighbouring cell on the same line
    // as the first piece, which breaks up the long text.
    const QString text = pdfPages(pdf).join(QString()).simplified();
    for (const QString& word : longText.split(QLatin1Char(' ')))
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
}

TEST(PrintDocumentTest, LandscapeTurnsThePaperAndMayChangeFromPageToPage)
{
    PrintDocument doc;
    doc.setOrientation(QPageLayout::Landscape);
    doc.startDoc();
    EXPECT_GT(doc.pageWidth(), doc.pageHeight());
    // Together 12000 twips: more than the 11906 of an upright A4 sheet, but within the 16838 of
    // one on its side.
    doc.beginTable({{6000, Qt::AlignLeft}, {6000, Qt::AlignRight}});
    doc.addTableRow({QStringLiteral("ancho"), QStringLiteral("derecha")});
    // A change with content on the page waits for the next one.
    doc.setOrientation(QPageLayout::Portrait);
    EXPECT_GT(doc.pageWidth(), doc.pageHeight());
    // The pending orientation takes effect here, with the first page that starts after the change.
    doc.newPage();
    doc.paragraph(QStringLiteral("vertical"));
    doc.endDoc();

    ASSERT_EQ(doc.pageCount(), 2);
    const PrintPage first = doc.page(0);
    EXPECT_GT(first.sizeTwips().width(), first.sizeTwips().height());
    // Both columns fit sideways at the widths given.
    EXPECT_NEAR(first.textItems(QStringLiteral("derecha")).first().rect.right(), first.margins.left() + 12000 - 60, 1);
    EXPECT_LT(doc.page(1).sizeTwips().width(), doc.page(1).sizeTwips().height());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("apaisado.pdf"));
    ASSERT_TRUE(PrintRenderer(doc).writePdf(pdf));
    const QSizeF landscape = pdfPageSize(pdf, 1);
    const QSizeF portrait = pdfPageSize(pdf, 2);
    // A4 measures 297 by 210 mm, which is 841.9 by 595.3 points; on its side the longer edge is
    // the width.
    EXPECT_NEAR(landscape.width(), 841.9, 1);
    EXPECT_NEAR(landscape.height(), 595.3, 1);
    EXPECT_NEAR(portrait.width(), 595.3, 1);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("derecha")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("vertical")));
}

TEST(PrintDocumentTest, TooWideTablesAreNarrowedToThePage)
{
    PrintDocument doc;
    doc.startDoc();
    // The fixed columns alone ask for 18000 twips, more than the page has, and the automatic one
    // still needs a place.
    doc.beginTable({{9000, Qt::AlignLeft}, {9000, Qt::AlignRight}, {0, Qt::AlignLeft}}, {}, PrintDocument::OuterBorder);
    doc.addTableRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    doc.endDoc();
    const PrintPage page = doc.page(0);
    const auto rects = page.itemsOfKind(PrintItem::Rect);
    ASSERT_EQ(rects.size(), 1);
    // The outline ends exactly at the right margin, so the columns were narrowed rather than cut
    // off at the edge.
    EXPECT_NEAR(rects.first().rect.right(), page.sizeTwips().width() - page.margins.right(), 0.5);
    EXPECT_LT(page.textItems(QStringLiteral("b")).first().rect.right(), rects.first().rect.right());
    // The automatic column still lies to the right of the second one.
    EXPECT_LT(page.textItems(QStringLiteral("b")).first().rect.left(), page.textItems(QStringLiteral("c")).first().rect.left());
}

TEST(PrintDocumentTest, RowTallerThanAPageContinuesOnTheNextUnderTheHeader)
{
    PrintDocument doc;
    doc.startDoc();
    doc.beginTable({{2500, Qt::AlignLeft}}, {QStringLiteral("Historia")});
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("linea %1").arg(i);
    // One single cell of 120 lines; line breaks in the text are kept as breaks in the cell.
    doc.addTableRow({lines.join(QLatin1Char('\n'))});
    doc.endDoc();

    ASSERT_GE(doc.pageCount(), 2);
    QStringList seen;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QStringList texts = doc.page(i).texts();
        EXPECT_EQ(texts.first(), QStringLiteral("Historia"));
        // Drops the repeated header so that only the cell's lines are collected.
        seen << texts.mid(1);
        expectBodyInsideMargins(doc, i, {});
    }
    // Equal lists mean that the row was split between lines, with none lost, repeated or moved at
    // the page break.
    EXPECT_EQ(seen, lines);
}

TEST(PrintDocumentTest, ParagraphsFlowOntoNewPagesAndKeepTheirAlignment)
{
    PrintDocument doc;
    doc.startDoc();
    doc.setTextAlign(Qt::AlignHCenter);
    doc.paragraph(QStringLiteral("Centrado"));
    doc.setTextAlign(Qt::AlignLeft);
    doc.paragraph(QString());
    // Taken after an empty paragraph, to be compared with the bottom of the line above it.
    const qreal afterEmpty = doc.currentY();
    QStringList words;
    // Each word carries its number, so any loss or swap at a line or page break shows in the
    // comparison.
    for (int i = 0; i < 1500; ++i)
        words << QStringLiteral("palabra%1").arg(i);
    doc.paragraph(words.join(QLatin1Char(' ')));
    doc.endDoc();

    ASSERT_GE(doc.pageCount(), 2);
    const PrintPage first = doc.page(0);
    EXPECT_EQ(first.textItems(QStringLiteral("Centrado")).first().alignment, Qt::AlignHCenter);
    EXPECT_GT(afterEmpty, first.textItems(QStringLiteral("Centrado")).first().rect.bottom());
    QStringList lines;
    for (int i = 0; i < doc.pageCount(); ++i) {
        lines << doc.page(i).texts();
        expectBodyInsideMargins(doc, i, {});
    }
    // Takes away "Centrado". The rest must match the words exactly, so the empty paragraph may not
    // leave a text item of its own.
    lines.removeFirst();
    EXPECT_EQ(lines.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
}

TEST(PrintDocumentTest, ShadedRowsAndRulesAreMarksOfTheirOwn)
{
    PrintDocument doc;
    doc.startDoc();
    doc.beginTable({{2000, Qt::AlignLeft}, {2000, Qt::AlignRight}}, {}, PrintDocument::RowBorders);
    doc.addTableRow({QStringLiteral("uno"), QStringLiteral("1")});
    doc.addTableRow({QStringLiteral("dos"), QStringLiteral("2")}, QColor(255, 255, 192));
    doc.horizontalRule(5000);
    doc.paragraph(QStringLiteral("nota"));
    doc.endDoc();

    const PrintPage page = doc.page(0);
    const auto rects = page.itemsOfKind(PrintItem::Rect);
    // Row borders are drawn as lines, so the only rectangle is the shading of the second row.
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects.first().fill, QColor(255, 255, 192));
    const PrintItem dos = page.textItems(QStringLiteral("dos")).first();
    EXPECT_TRUE(rects.first().rect.contains(dos.rect.center()));
    EXPECT_FALSE(rects.first().rect.contains(page.textItems(QStringLiteral("uno")).first().rect.center()));
    EXPECT_EQ(page.textItems(QStringLiteral("1")).first().alignment, Qt::AlignRight);

    // Row borders: a line above the table and one under each row, then the rule.
    const auto lines = page.itemsOfKind(PrintItem::Line);
    // One line above the table, two for its two rows and one for the rule.
    ASSERT_EQ(lines.size(), 4);
    // Items keep the order in which they were drawn, which makes the rule the last line.
    const QLineF rule = lines.last().line;
    EXPECT_DOUBLE_EQ(rule.length(), 5000);
    EXPECT_GT(rule.y1(), dos.rect.bottom());
    EXPECT_LT(rule.y1(), page.textItems(QStringLiteral("nota")).first().rect.top());

    // Cells are parted by tabs, rows and paragraphs by line breaks; the shading and the rule add
    // nothing.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("uno\t1\ndos\t2\nnota"));
}

TEST(PrintDocumentTest, PositionedTextStaysInsideItsBox)
{
    PrintDocument doc;
    doc.startDoc();
    // Left, top, width and height in twips: the box spans 2000 to 3500 across and 3000 to 3500
    // down.
    const QRectF box(2000, 3000, 1500, 500);
    doc.drawText(box, QStringLiteral("uno dos tres cuatro cinco seis siete ocho nueve diez once doce trece"),
                 Qt::AlignRight | Qt::AlignTop);
    doc.drawImage(QRectF(0, 0, 9800, 1155), QImage(20, 20, QImage::Format_RGB32));
    doc.endDoc();
    const PrintPage page = doc.page(0);
    const QStringList texts = page.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first().section(QLatin1Char(' '), 0, 0), QStringLiteral("uno"));
    for (const PrintItem& item : page.itemsOfKind(PrintItem::Text)) {
        EXPECT_TRUE(box.contains(item.rect)) << item.text.toStdString();
        // The items carry only the horizontal part of the alignment, without the AlignTop given
        // above.
        EXPECT_EQ(item.alignment, Qt::AlignRight);
    }
    // The full text has 68 characters: 56 letters and 12 spaces.
    EXPECT_LT(texts.join(QLatin1Char(' ')).size(), 68);  // what does not fit is left out
    EXPECT_EQ(page.itemsOfKind(PrintItem::Image).size(), 1);
}

TEST(PrintDocumentTest, TableTextsAndPageFields)
{
    // The sign in front gives the alignment: < left, > right, ^ centred, = justified and ~ left to
    // the default. Widths take a decimal comma, and a semicolon ends the list.
    const auto columns = PrintTableFormat::columns(QStringLiteral("<1500|>1200,5|^800|~=|~;"));
    ASSERT_EQ(columns.size(), 5);
    EXPECT_EQ(columns[0].alignment, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(columns[0].width, 1500);
    EXPECT_EQ(columns[1].alignment, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(columns[1].width, 1200.5);
    EXPECT_EQ(columns[2].alignment, Qt::AlignHCenter);
    EXPECT_EQ(columns[3].alignment, Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(columns[4].width, 0);
    // 1500 + 1200.5 + 800; the two columns without a number add nothing.
    EXPECT_DOUBLE_EQ(PrintTableFormat::totalWidth(columns), 3500.5);
    EXPECT_TRUE(PrintTableFormat::columns(QStringLiteral(";")).isEmpty());
    // An empty cell between two bars is kept, while the text after the semicolon is dropped.
    EXPECT_EQ(PrintTableFormat::cells(QStringLiteral("Ana||Sí;resto")),
              (QStringList{QStringLiteral("Ana"), QString(), QStringLiteral("Sí")}));

    const PageBand band = PageBand::fromParts(QStringLiteral("|\nPágina %d de %c|"), bandFont());
    EXPECT_TRUE(band.left.isEmpty());
    EXPECT_TRUE(band.right.isEmpty());
    // The line break at the start of the centre part survives both the split and the filling in of
    // the numbers.
    EXPECT_EQ(band.resolved(2, 7).center, QStringLiteral("\nPágina 2 de 7"));
    EXPECT_TRUE(PageBand::fromParts(QString(), bandFont()).isEmpty());
}

TEST(PrintDocumentTest, ContentWithoutStartDocOpensADocument)
{
    PrintDocument doc;
    EXPECT_EQ(doc.pageCount(), 0);
    // A document without pages gives no PDF, and writePdf answers false.
    EXPECT_FALSE(PrintRenderer(doc).writePdf(QTemporaryDir().filePath(QStringLiteral("nada.pdf"))));
    doc.paragraph(QStringLiteral("hola"));
    EXPECT_TRUE(doc.isOpen());
    EXPECT_EQ(doc.pageCount(), 1);
    doc.endDoc();
    // The next document starts afresh.
    doc.startDoc();
    // The new document has an empty first page; the paragraph of the previous one is gone.
    EXPECT_TRUE(doc.page(0).items.isEmpty());
}

TEST(PrintDocumentTest, PreviewShowsEveryPage)
{
    PrintDocument doc;
    buildListing(doc, rowsForThreePages());
    PrintPreview preview(doc);
    // The widget gets a size, is shown and has its events handled before the preview is built and
    // its pages are counted.
    preview.resize(800, 600);
    preview.show();
    QApplication::processEvents();
    preview.updatePreview();
    EXPECT_EQ(preview.pageCount(), 3);
    preview.setCurrentPage(2);
    EXPECT_EQ(preview.currentPage(), 2);
    preview.setZoomPercent(75);
    // Zoom is a floating-point factor inside, so the percentage is compared with a small
    // tolerance.
    EXPECT_NEAR(preview.zoomPercent(), 75, 0.01);

    PrintPreviewDialog dialog(doc);
    // Uses show and not exec, which would wait for a user to close the dialog.
    dialog.show();
    QApplication::processEvents();
    // Reaches into the dialog for Qt's own preview widget, to count the pages it really shows.
    const auto* view = dialog.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pageCount(), 3);
    dialog.close();
}

} // namespace

// A document takes the paper of the user's country before any printer is
// chosen: letter where the country measures in inches, A4 elsewhere.
TEST(PrintDocumentTest, ANewDocumentTakesThePaperOfTheUsersCountry)
{
    // A QLocale made without arguments is a copy of the current default. It is put back at the end
    // because the default holds for the whole process and would change the paper of documents in
    // later tests.
    const QLocale saved;
    const struct
    {
        QLocale locale;
        QPageSize::PageSizeId paper;
    } cases[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain), QPageSize::A4},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), QPageSize::A4},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QPageSize::A4},
        {QLocale(QLocale::English, QLocale::UnitedStates), QPageSize::Letter},
        {QLocale(QLocale::Spanish, QLocale::UnitedStates), QPageSize::Letter},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        // The document is created after the default is set, since it takes its paper when it is
        // made. The check is not fatal, so a wrong paper does not skip the restoring below.
        // Spanish gives A4 with Spain and letter with the United States: the country decides, not
        // the language.
        EXPECT_EQ(PrintDocument().pageSize().id(), c.paper) << c.locale.name().toStdString();
    }
    QLocale::setDefault(saved);
}
