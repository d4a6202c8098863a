/*
 * Checks both ways of showing a chart: filling a control the caller already has, and opening the
 * chart window from a screen's frame. The window tests click, resize and recolour while it is
 * modal and close it with Escape. Colour choices are answered by a preset value in place of a
 * dialog. The last test builds the window without showing it and follows its picture into a print
 * document and a PDF.
 */
#include "Chart.h"
#include "ChartFill.h"
#include "FrameFixture.h"
#include "PopupTestSupport.h"

#include "ColorChoice.h"
#include "ImageBox.h"
#include "PrintDocument.h"
#include "PrintRenderer.h"
#include "Twips.h"

#include <QBarSeries>
#include <QBarSet>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {

class ChartTest : public FrameFixture
{
protected:
    void TearDown() override
    {
        // The preset colour is set through a static call and would otherwise answer the next
        // test's colour question.
        ColorChoice::setUnattendedColor(std::nullopt);
        FrameFixture::TearDown();
    }
    ScreenWidget screen;
};

TEST_F(ChartTest, AChartOfTheCallersIsFilledAndNoWindowOpens)
{
    // The screen owns the control, and the QPointer turns null if it is deleted.
    QPointer<ChartControl> own = new ChartControl(&screen);
    const ChartTable table{{QStringLiteral("Ene"), 10}, {QStringLiteral("Feb"), 20}};
    ChartFill(table, QStringLiteral("Ventas"), 3, own);
    EXPECT_EQ(own->titleText(), QStringLiteral("Ventas"));
    EXPECT_EQ(own->chartType(), 3);
    EXPECT_EQ(own->seriesValues(1), QList<double>({10, 20}));
    EXPECT_EQ(own->chart()->titleFont().pointSize(), 16);
    // With a chart passed in, the call must come back without a modal window and without a Chart
    // left under the screen.
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_FALSE(screen.findChild<Chart*>());
}

TEST_F(ChartTest, ShowChartOpensTheWindowOnTheListsWithTheTypeCycleResizeAndRecolouring)
{
    screen.show();
    whileModal<Chart>(
        [&](Chart* window) {
            ChartControl* chart = window->Chart1();
            EXPECT_EQ(window->titleLabel()->text(), QStringLiteral("Compras"));
            // The text "A,B,C" is split at its commas. The values are split the same way, so their
            // decimals need a point: "1.5,2,3" gives 1.5, 2 and 3.
            EXPECT_EQ(chart->categories(), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
            EXPECT_EQ(chart->seriesValues(1), QList<double>({1.5, 2, 3}));
            EXPECT_EQ(chart->chartType(), 16);

            auto* nextType = window->findChild<ImageBox*>(QStringLiteral("imTitle_NN"));
            // Starts at 16, the end of the type cycle, so the first click wraps to 0 and the
            // second goes on to 1.
            QTest::mouseClick(nextType, Qt::LeftButton);
            EXPECT_EQ(chart->chartType(), 0);
            QTest::mouseClick(nextType, Qt::LeftButton);
            EXPECT_EQ(chart->chartType(), 1);

            window->resize(Twips::toPixelsX(window, 8000), window->height());
            // Lets the pending resize events run before the label size is read.
            QCoreApplication::processEvents();
            EXPECT_EQ(chart->axisLabelSize(), 24);
            // The large size needs a width above 7900 twips. One pixel is taken off so that
            // rounding to pixels can't end up above the limit.
            window->resize(Twips::toPixelsX(window, 7900) - 1, window->height()); // at most 7900 twips
            QCoreApplication::processEvents();
            EXPECT_EQ(chart->axisLabelSize(), 10);

            // a double click on the bars: the dialog cancelled, then a colour chosen
            auto* bars = qobject_cast<QBarSeries*>(chart->chart()->series().first());
            const QColor before = bars->barSets().first()->color();
            // No colour is preset yet, which stands for a cancelled dialog, so the bars must keep
            // theirs.
            emit bars->barSets().first()->doubleClicked(0);
            // Fetched again after each double click, because a recolouring may have drawn new
            // series.
            bars = qobject_cast<QBarSeries*>(chart->chart()->series().first());
            EXPECT_EQ(bars->barSets().first()->color(), before);
            ColorChoice::setUnattendedColor(QColor(Qt::darkGreen));
            // The click is on the second bar, but the colour belongs to the series and so to its
            // whole bar set.
            emit bars->barSets().first()->doubleClicked(1);
            bars = qobject_cast<QBarSeries*>(chart->chart()->series().first());
            EXPECT_EQ(bars->barSets().first()->color(), QColor(Qt::darkGreen));

            QTest::keyClick(window, Qt::Key_Escape);
        },
        [&] { screen.frm()->Show_Chart(QStringLiteral("A,B,C"), QStringLiteral("1.5,2,3"), QStringLiteral("Compras"), 16); });
}

// "Piensos, S.L." has a comma of its own and would be cut in two as text, so labels like it are
// passed as a list.
TEST_F(ChartTest, LabelsWithCommasGoAsListsAndMissingValuesAreAnError)
{
    screen.show();
    whileModal<Chart>(
        [&](Chart* window) {
            EXPECT_EQ(window->Chart1()->categories(),
                      QStringList({QStringLiteral("Piensos, S.L."), QStringLiteral("Vacunas y Cía")}));
            // A value that is no number, here "n/d", is charted as 0 and keeps its category.
            EXPECT_EQ(window->Chart1()->seriesValues(1), QList<double>({1200.5, 0}));
            QTest::keyClick(window, Qt::Key_Escape);
        },
        [&] {
            screen.frm()->Show_Chart(QStringList{QStringLiteral("Piensos, S.L."), QStringLiteral("Vacunas y Cía")},
                                     QStringList{QStringLiteral("1200.5"), QStringLiteral("n/d")});
        });
    // Two labels with one value: the missing value raises an error, unlike one that can't be read
    // as a number.
    EXPECT_THROW(screen.frm()->Show_Chart(QStringLiteral("A,B"), QStringLiteral("1")), Q4Error);
}

TEST_F(ChartTest, PrintingPutsTheChartsPictureAtThePagesTopLeft)
{
    Chart window;
    // The window is not shown, so its size is set here to give the chart an area to be drawn in.
    window.resize(400, 300);
    window.Chart1()->setChartData({{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}});
    const PrintDocument document = window.chartPrintDocument();
    ASSERT_EQ(document.pageCount(), 1);
    const QVector<PrintItem> images = document.page(0).itemsOfKind(PrintItem::Image);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images.first().rect.topLeft(), QPointF(0, 0));
    // Checked apart from the item count, since an image item could be there with an empty picture.
    EXPECT_FALSE(images.first().image.isNull());
    const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
    ASSERT_TRUE(PrintRenderer(document).writePdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Red is the lowest byte: 0x0A1464 splits into red 0x64 (100), green 0x14 (20) and blue 0x0A
    // (10).
    EXPECT_EQ(Chart::RedFromRGB(0x0A1464), 0x64);
    EXPECT_EQ(Chart::GreenFromRGB(0x0A1464), 0x14);
    EXPECT_EQ(Chart::BlueFromRGB(0x0A1464), 0x0A);
}

} // namespace
