// A grid's list printed into a print document, written as PDF and read back;
// the current row as a chart.
#include "GridFixture.h"
#include "NoticeLog.h"

#include "ChartControl.h"
#include "PrintDocument.h"
#include "PrintRenderer.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives a grid's list through its whole printing path and checks what a reader of the paper would
// see. print() sends the list into a PrintDocument, readBack() renders that document to a PDF in
// the fixture's folder, and run() calls the command-line tools that turn the PDF into text and a
// page count. The tests then search the text for titles, cells and their order. Signal spies and
// handlers must be attached before print(), because the messages and percentages are emitted while
// it runs. The last test leaves paper aside and compares a chart's data with the cells of one row.
class GridPrint : public GridFixture
{
protected:
    // The two fields come from different tools, so the count does not depend on how the text was
    // split.
    struct Printed
    {
        QStringList pages;  // pdftotext's text of each page
        int pdfPages = 0;
    };

    // The list printed with the callers' usual arguments.
    void print(CGrid& gd, PrintDocument& vp, const QString& sColsExcepted = QStringLiteral("1"),
               bool bAllowLandscape = false, const QString& previ = QString(), const QString& final = QString())
    {
        QString title = QStringLiteral("Listado de clientes");
        gd.SendData_Grid_To_VsPrinter(vp, QString(), title, QStringLiteral("Clínica Central"), previ, final, false, false,
                                      bAllowLandscape, QStringLiteral("Arial Narrow"), 8, sColsExcepted, 10000, 4);
    }

    Printed readBack(const PrintDocument& vp)
    {
        Printed result;
        const QString pdf = folder.filePath(QStringLiteral("list.pdf"));
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
        // void. After a failed write the tools still run and report failures of their own.
        EXPECT_TRUE(PrintRenderer(vp).writePdf(pdf));
        // With -layout the cells of a row stay on one text line, which the row patterns in the
        // tests rely on. The final "-" sends the text to standard output, with a form feed closing
        // each page.
        result.pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                           .split(QLatin1Char('\f'));
        // Two pages arrive as "A\fB\f" and split into three pieces, the last one empty. A failed
        // run gives a single empty piece, which is dropped too, so pages is then empty and
        // value(0) yields an empty string.
        if (!result.pages.isEmpty() && result.pages.last().trimmed().isEmpty())
            result.pages.removeLast();
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(run(QStringLiteral("pdfinfo"), {pdf}));
        // -1 can never equal a real page count, so a missing count fails the comparisons instead
        // of passing as 0.
        result.pdfPages = match.hasMatch() ? match.captured(1).toInt() : -1;
        return result;
    }

    static QString run(const QString& tool, const QStringList& arguments)
    {
        QProcess process;
        process.start(tool, arguments);
        // waitForFinished also returns false when the tool could not be started, so a computer
        // without pdftotext or pdfinfo fails here with the tool's name. The limit is 30 seconds.
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            ADD_FAILURE() << tool.toStdString() << " failed";
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

// A computer without a printer still previews and exports its lists: only
// printing needs a printer, and the preview asks for one then.
TEST_P(GridPrint, AListIsPreviewedWithoutAPrinter)
{
    // With a printer installed the situation under test does not exist, so the test is skipped
    // rather than passed.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    auto list = openList();
    NoticeLog notices;
    PrintDocument vp;
    print(*list->gd_fgClientes, vp);
    EXPECT_FALSE(notices.contains(QStringLiteral("instale una impresora"))) << notices.text().toStdString();
    EXPECT_GT(vp.pageCount(), 0);
}

TEST_P(GridPrint, TheListPrintsTitleCommentsAndTheVisibleColumns)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    // Both spies record from here on, so they have to exist before print() to catch the first
    // message and percentage.
    QSignalSpy messages(&gd, &CGrid::evtMessageToParent);
    QSignalSpy progress(&gd, &CGrid::evtProgressPercent);
    // Width 0 is what hides the column. Unlike column 1, it is not named in the excepted columns,
    // so this checks a second way of leaving a column out.
    gd.setColWidth(3, 0);  // Población hidden
    PrintDocument vp;
    print(gd, vp, QStringLiteral("1"), false, QStringLiteral("Antes de la tabla"), QStringLiteral("Después de la tabla"));

    EXPECT_EQ(vp.tag(), QStringLiteral("List"));
    EXPECT_EQ(vp.orientation(), QPageLayout::Portrait);
    EXPECT_FALSE(gd.bPrintGrid);
    const Printed printed = readBack(vp);
    ASSERT_EQ(printed.pdfPages, 1);
    const QString page = printed.pages.value(0);
    for (const char* text : {"Listado de clientes", "Clínica Central", "Página 1", "Antes de la tabla",
                             "Después de la tabla", "Cliente", "Saldo", "Activo", "Alta", "Cliente 000023"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(page.contains(QStringLiteral("Id"))) << "the excepted id column";
    EXPECT_FALSE(page.contains(QStringLiteral("Población"))) << "a hidden column";
    EXPECT_FALSE(page.contains(QStringLiteral("Vigo")));
    EXPECT_TRUE(page.indexOf(QStringLiteral("Antes de la tabla")) < page.indexOf(QStringLiteral("Cliente 000001")));
    // indexOf gives -1 for a text it cannot find, which would satisfy this comparison. It holds
    // only because the loop above has already required "Cliente 000023" to be on the page.
    EXPECT_TRUE(page.indexOf(QStringLiteral("Cliente 000023")) < page.indexOf(QStringLiteral("Después de la tabla")));
    // Client 4: balance 5 with two decimals, active, registered 2024-01-05.
    const auto row4 = QRegularExpression(QStringLiteral("Cliente 000004\\s+5,00\\s+Sí\\s+05/01/2024")).match(page);
    // The balance comes from the fixture's rule of 1.25 per client number: 4 * 1.25 = 5, printed
    // as "5,00". The hidden town leaves nothing between name and balance, so the pattern allows
    // only spaces there.
    EXPECT_TRUE(row4.hasMatch()) << page.toStdString();

    ASSERT_GE(messages.size(), 1);
    EXPECT_TRUE(messages.contains(QVariantList{QStringLiteral("Cancelar Impresion")}));
    // 23 records: one report per whole ten percent, the last one 0.
    QList<int> reported;
    for (const auto& args : progress)
        reported << args.at(0).toInt();
    EXPECT_EQ(reported, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0}));
}

TEST_P(GridPrint, WideColumnsTurnThePageOnlyWhenAllowed)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        // The screen's pending resize has put the designed widths back.
        QCoreApplication::processEvents();
        // Column 0 is left alone. The other six columns at 2500 add up to 15000, the width that
        // has to turn the page when turning is allowed.
        for (int c = 1; c < list->fgClientes->Cols(); ++c)
            gd.setColWidth(c, 2500);
        PrintDocument vp;
        // No column is excepted here, so the id column adds its width as well.
        print(gd, vp, QString(), allowed);
        EXPECT_EQ(vp.orientation(), allowed ? QPageLayout::Landscape : QPageLayout::Portrait);
        const Printed printed = readBack(vp);
        // Checked in both passes: on an upright page the wide columns must still leave Población
        // on the first page.
        EXPECT_TRUE(printed.pages.value(0).contains(QStringLiteral("Población")));
    }
}

TEST_P(GridPrint, AQueryWithoutRecordsPrintsItsTitleAndTheNoDataLine)
{
    auto list = openList();
    // Deleted after the grid was filled, so the screen still shows the old rows. The no-data line
    // can only appear if printing runs the query again.
    ado.Execute(QStringLiteral("DELETE FROM Clientes"));
    PrintDocument vp;
    print(*list->gd_fgClientes, vp);
    const Printed printed = readBack(vp);
    ASSERT_EQ(printed.pdfPages, 1);
    EXPECT_TRUE(printed.pages.value(0).contains(QStringLiteral("Listado de clientes")));
    EXPECT_TRUE(printed.pages.value(0).contains(QStringLiteral("No existen datos disponibles.")));
}

TEST_P(GridPrint, AnEmptyGridPrintsNothingAndRaisesNothing)
{
    // Built directly and only shown, without openList(), so the grid has never been filled when
    // print() is called.
    ClientesList list;
    list.show();
    QSignalSpy messages(list.gd_fgClientes, &CGrid::evtMessageToParent);
    PrintDocument vp;
    print(*list.gd_fgClientes, vp);
    EXPECT_FALSE(vp.isOpen());
    EXPECT_EQ(vp.pageCount(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(GridPrint, EscapeEndsThePrintWithoutTheFinalComments)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    QSignalSpy messages(&gd, &CGrid::evtMessageToParent);
    // The handler runs inside print(), at the moment the percentage is emitted, so the key reaches
    // the grid in the middle of the printing.
    QObject::connect(&gd, &CGrid::evtProgressPercent, list.get(), [&](qint32 n) {
        // With 23 records, ten percent is first passed at the third: 2 of 23 is 8 percent, 3 of 23
        // is 13. That is why client 3 is expected on the page and client 4 is not.
        if (n == 10)
            QTest::keyClick(list->fgClientes, Qt::Key_Escape);
    });
    PrintDocument vp;
    print(gd, vp, QStringLiteral("1"), false, QString(), QStringLiteral("Después de la tabla"));
    EXPECT_TRUE(messages.contains(QVariantList{QStringLiteral("Fin Impresion")}));
    const QString page = readBack(vp).pages.value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("Cliente 000003")));
    EXPECT_FALSE(page.contains(QStringLiteral("Cliente 000004"))) << "the record after the Escape";
    EXPECT_FALSE(page.contains(QStringLiteral("Después de la tabla")));
}

TEST_P(GridPrint, AYesNoCellPrintsAsTheScreenShowsIt)
{
    // True as the suite writes it on the embedded engine.
    ado.Execute(QStringLiteral("UPDATE Clientes SET bActivo = -1 WHERE nIdCliente = 1"));
    // Opened after the update, so that the row fetched already holds -1.
    auto list = openList();
    EXPECT_EQ(list->fgClientes->TextMatrix(1, 5), QStringLiteral("Sí"));
    PrintDocument vp;
    print(*list->gd_fgClientes, vp);
    const QString page = readBack(vp).pages.value(0);
    // Población is visible in this test, so \S+ stands for its one-word town between the name and
    // the balance.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Cliente 000001\\s+\\S+\\s+1,25\\s+Sí")).match(page).hasMatch()) << page.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Cliente 000003\\s+\\S+\\s+3,75\\s+No")).match(page).hasMatch());
}

class GridLongPrint : public GridPrint
{
protected:
    // GoogleTest runs the constructor before SetUp, so the larger count is in place by the time
    // SetUp runs.
    GridLongPrint() { clients = 150; }
};

TEST_P(GridLongPrint, ALongListRunsOverPagesWithTheirNumbers)
{
    auto list = openList();
    PrintDocument vp;
    print(*list->gd_fgClientes, vp);
    const Printed printed = readBack(vp);
    ASSERT_GE(printed.pdfPages, 2);
    // Compares the document's own page count with the one pdfinfo finds in the file, so a page
    // lost or added in rendering shows up.
    EXPECT_EQ(printed.pdfPages, vp.pageCount());
    EXPECT_TRUE(printed.pages.last().contains(QStringLiteral("Página %1").arg(printed.pdfPages)));
    EXPECT_TRUE(printed.pages.last().contains(QStringLiteral("Cliente 000150")));
    EXPECT_TRUE(printed.pages.last().contains(QStringLiteral("Saldo"))) << "the title row on every page";
}

using GridChart = GridFixture;

TEST_P(GridChart, EachColumnOfTheRowIsACategoryWithASeriesOfItsOwn)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    gd.Page_RowSelect(2);
    // The decimal comma matters: the value expected below is 12, not 12.5, because reading stops
    // at the comma.
    fg.setTextMatrix(2, 3, QStringLiteral("12,5"));
    fg.setTextMatrix(2, 5, QString());
    // A last column of 0 means up to the grid's last one. From column 3 of seven columns (0 to 6)
    // this gives four categories.
    const ChartTable table = gd.RowChartTable(3, 0);
    ASSERT_EQ(table.size(), fg.Cols() - 3);
    const QList<double> values{12, vbVal(fg.TextMatrix(2, 4)), 0, vbVal(fg.TextMatrix(2, 6))};
    for (int k = 0; k < table.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(table[k].size(), fg.Cols());
        EXPECT_EQ(table[k][0].toString(), fg.TextMatrix(0, 3 + k));
        for (int s = 1; s < table[k].size(); ++s) {
            // The values form a diagonal. Column 3 (k = 0) has its value at position 1, and column
            // 5 (k = 2) at position 3. The other positions must be invalid variants and not 0,
            // while the emptied cell of column 5 does count as 0.
            if (s == k + 1)
                EXPECT_DOUBLE_EQ(table[k][s].toDouble(), values[k]);
            else
                EXPECT_FALSE(table[k][s].isValid());
        }
    }
    // A range that ends before the last column leaves the rows beyond it empty.
    const ChartTable part = gd.RowChartTable(2, 3);
    EXPECT_EQ(part[1][0].toString(), fg.TextMatrix(0, 3));
    // Columns 2 and 3 fill rows 0 and 1. Row 2 still exists, but even its title is unset.
    EXPECT_FALSE(part[2][0].isValid());

    try {
        // Column 0 is no valid start. If nothing is thrown, the next line records the failure, as
        // the catch block would never run.
        gd.RowChartTable(0, 0);
        ADD_FAILURE() << "a range from column 0";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errSubscriptOutOfRange);
    }

    // The list is the chart's parent and deletes it, so the test does not.
    QPointer<ChartControl> chart = new ChartControl(list.get());
    gd.SendData_GridRow_To_Chart(3, 0, QStringLiteral("Cliente 000002"), ChartControl::ct_2dBar, chart);
    EXPECT_EQ(chart->chartData(), table);
    EXPECT_EQ(chart->chartType(), ChartControl::ct_2dBar);
}

// TEST_P tests run only for the values listed here, so these three suites run once each, with
// parameter 0.
INSTANTIATE_TEST_SUITE_P(Engines, GridPrint, ::testing::Values(0), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, GridLongPrint, ::testing::Values(0), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, GridChart, ::testing::Values(0), engineName);

} // namespace
