/*
 * Drives the picture editor's model without a window and checks the canvas pixel by pixel. A small
 * harness loads a white picture and sends the mouse presses, moves and releases that a user would
 * make; a release completes a simple tool and leaves an undo step. Polygons and curves stay off
 * the canvas until they are finished, and a selection floats until it is placed, which choosing
 * another tool, pasting or saving can bring about. The later tests cover effects, loading and
 * writing, with files in temporary folders.
 */
#include "EditorPictures.h"

#include "ImagenModel.h"
#include "PixelSurface.h"
#include "RasterDraw.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace EditorPictures;

namespace {

constexpr qint32 kWhite = ImagenModel::kBackColor;
// Colours keep red in the low byte and blue in the high one, the reverse of QRgb, so canvas pixels
// are read through at(), which returns this order.
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kBlue = 0xFF0000;

// A model on a white canvas of that size, with a red fore colour.
struct Editor
{
    explicit Editor(int w = 60, int h = 40)
    {
        // Loading is not a step of its own: a fresh Editor has nothing to undo, which the polygon
        // test relies on.
        model.LoadImageFrom(filled(w, h, kWhite));
        model.nForeColor = kRed;
    }
    void drag(qint16 tool, QPoint from, QPoint to, qint16 shift = 0)
    {
        // Choosing a tool has effects of its own: it ends an unfinished curve and returns a zoomed
        // picture to scale 1. Repeated drags therefore leave the current tool alone, or the zoom
        // test could never get past its first step.
        if (model.nTool != tool)
            model.ChooseTool(tool);
        model.MouseDown(from, Qt::LeftButton, shift);
        model.MouseMove(to, shift);
        model.MouseUp(to, shift);
    }
    void click(qint16 tool, QPoint at) { drag(tool, at, at); }
    // Gives the box around everything that is not white, or a null rectangle for an untouched
    // canvas. White drawn on white does not show.
    QRect drawn() const { return boundsOfOther(model.Canvas(), kWhite); }
    qint32 pixel(int x, int y) const { return at(model.Canvas(), x, y); }

    ImagenModel model;
};

} // namespace

// ---------------------------------------------------------------- undo ring

TEST(ImagenModel, UndoRingHoldsTenStepsEachWay)
{
    Editor e;
    // Twelve dots at x = 0 to 11 make twelve steps. Undoing the ten that are kept leaves x = 0 and
    // 1, a box of 2 x 1; redoing them gives back all twelve.
    for (int i = 0; i < 12; ++i)
        e.click(ImagenModel::tl_Lapiz, QPoint(i, 0));
    int undone = 0;
    while (e.model.CanUndo()) {
        e.model.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(e.drawn(), QRect(0, 0, 2, 1)) << "two of twelve dots are older than the ring";
    int redone = 0;
    while (e.model.CanRedo()) {
        e.model.Redo();
        ++redone;
    }
    EXPECT_EQ(redone, 10);
    EXPECT_EQ(e.drawn(), QRect(0, 0, 12, 1));

    e.model.Undo();
    EXPECT_TRUE(e.model.CanRedo());
    e.click(ImagenModel::tl_Lapiz, QPoint(30, 30));
    EXPECT_FALSE(e.model.CanRedo()) << "a new change after an undo ends redo";
}

TEST(ImagenModel, UndoBringsBackTheSizeOfACroppedPicture)
{
    Editor e(120, 80);
    // The frame itself is not part of the selection: between 9 and 60 lie the columns 10 to 59,
    // which are 50, and between 9 and 40 the rows 10 to 39, which are 30.
    e.drag(ImagenModel::tl_Seleccion, QPoint(9, 9), QPoint(60, 40));
    ASSERT_TRUE(e.model.SelectionShown());
    EXPECT_EQ(e.model.SelectionRect(), QRect(10, 10, 50, 30));
    e.model.Crop();
    EXPECT_EQ(e.model.CanvasSize(), QSize(50, 30));
    e.model.Undo();
    EXPECT_EQ(e.model.CanvasSize(), QSize(120, 80));
}

// ---------------------------------------------------------------- tools

TEST(ImagenModel, ShapesCoverTheirBoxesAndFillTheirInsides)
{
    struct Case
    {
        qint16 tool;
        QPoint from, to;
        qint16 shift;
        QRect bounds;  // null: nothing drawn
    };
    // Both corners belong to a shape, so (5, 5) to (25, 15) covers 21 x 11 pixels. A rectangle
    // released where it was pressed and an ellipse without width draw nothing, yet they still
    // leave an undo step.
    const Case cases[] = {
        {ImagenModel::tl_Rectangulo, {5, 5}, {25, 15}, 0, QRect(QPoint(5, 5), QPoint(25, 15))},
        {ImagenModel::tl_Rectangulo, {5, 5}, {5, 5}, 0, QRect()},
        // Shift: 30 right and 10 down becomes a 10 x 10 square
        {ImagenModel::tl_Rectangulo, {5, 5}, {35, 15}, ImagenModel::shf_Shift, QRect(QPoint(5, 5), QPoint(15, 15))},
        // Ctrl does not constrain a rectangle
        {ImagenModel::tl_Rectangulo, {5, 5}, {35, 15}, ImagenModel::shf_Ctrl, QRect(QPoint(5, 5), QPoint(35, 15))},
        // Ctrl makes a line horizontal
        {ImagenModel::tl_Linea, {5, 5}, {35, 15}, ImagenModel::shf_Ctrl, QRect(QPoint(5, 5), QPoint(35, 5))},
        {ImagenModel::tl_Elipse, {10, 5}, {10, 30}, 0, QRect()},
        {ImagenModel::tl_RectanguloRedondeado, {5, 5}, {45, 30}, 0, QRect(QPoint(5, 5), QPoint(45, 30))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " shift " << c.shift);
        Editor e;
        e.drag(c.tool, c.from, c.to, c.shift);
        EXPECT_EQ(e.drawn(), c.bounds);
        EXPECT_TRUE(e.model.CanUndo()) << "every release takes a snapshot";
    }

    Editor e;
    // Fill mode 1 paints the inside. The box runs from 10 to 40 and from 5 to 35, so (25, 20) is
    // its centre and (10, 20) the leftmost point of the outline.
    e.model.nFillMode = 1;
    e.model.nFillColor = kBlue;
    e.drag(ImagenModel::tl_Elipse, QPoint(10, 5), QPoint(40, 35));
    EXPECT_EQ(e.pixel(25, 20), kBlue) << "inside in the fill colour";
    EXPECT_EQ(e.pixel(10, 20), kRed) << "outline in the fore colour";
    EXPECT_EQ(e.drawn(), QRect(QPoint(10, 5), QPoint(40, 35)));
}

TEST(ImagenModel, ArrowHeadsPointAlongTheShaft)
{
    // The shaft runs from (20, 30) up to its tip at (20, 10). The two barbs end 7 pixels back from
    // the tip and 7 to either side, at x = 13 and 27 and y = 17. A shaft without length gives its
    // own point twice, so there is no direction to divide by.
    const auto up = RasterDraw::ArrowHead(20, 30, 20, 10);
    EXPECT_EQ(up[0], QPoint(13, 17));
    EXPECT_EQ(up[1], QPoint(27, 17));
    const auto none = RasterDraw::ArrowHead(5, 5, 5, 5);
    EXPECT_EQ(none[0], QPoint(5, 5));
    EXPECT_EQ(none[1], QPoint(5, 5));
    Editor e;
    e.drag(ImagenModel::tl_Flecha, QPoint(20, 30), QPoint(20, 10));
    EXPECT_EQ(e.drawn(), QRect(QPoint(13, 10), QPoint(27, 30)));
}

TEST(ImagenModel, PenEraserAndBrushStampsUseThePenWidth)
{
    Editor e;
    e.model.setDotSize(2);  // three pixels
    // The pen is 3 wide, so the stamp reaches 3 x 3 = 9 pixels each way from (30, 20): columns 21
    // to 39 and rows 11 to 29, a square of 19.
    e.click(ImagenModel::tl_Pincel, QPoint(30, 20));
    // shape 0: the square of 3 x width either side, filled
    EXPECT_EQ(e.drawn(), QRect(QPoint(21, 11), QPoint(39, 29)));
    EXPECT_EQ(countOf(e.model.Canvas(), kRed), 19 * 19);

    e.model.setDotSize(0);
    // Even at the smallest pen the eraser covers more than the pixel clicked: its neighbour at
    // (26, 19) turns white as well.
    e.click(ImagenModel::tl_Borrador, QPoint(25, 20));
    EXPECT_EQ(e.pixel(25, 20), kWhite);
    EXPECT_EQ(e.pixel(26, 19), kWhite);

    Editor dot;
    dot.click(ImagenModel::tl_Lapiz, QPoint(7, 8));
    EXPECT_EQ(dot.drawn(), QRect(7, 8, 1, 1));
}

// The picker takes the fore colour with the left button and the fill colour
// with the right one; a point off the picture leaves both.
TEST(ImagenModel, ColourPickerReadsTheCanvas)
{
    Editor e;
    e.click(ImagenModel::tl_Lapiz, QPoint(3, 3));
    e.model.nForeColor = kBlue;
    e.click(ImagenModel::tl_SeleccionColor, QPoint(3, 3));
    EXPECT_EQ(e.model.nForeColor, kRed);
    // Pressed directly, because click() sends the left button only; the picker is still the chosen
    // tool.
    e.model.MouseDown(QPoint(10, 10), Qt::RightButton, 0);
    EXPECT_EQ(e.model.nFillColor, kWhite);
    e.model.nFillColor = kBlue;
    // The canvas is 60 wide, so x = 500 lies off its right side, and x = -4 in the next click off
    // its left.
    e.model.MouseDown(QPoint(500, 10), Qt::RightButton, 0);
    e.click(ImagenModel::tl_SeleccionColor, QPoint(-4, 10));
    EXPECT_EQ(e.model.nFillColor, kBlue);
    EXPECT_EQ(e.model.nForeColor, kRed);
}

TEST(ImagenModel, AirbrushSpraysItsCountInsideItsSquare)
{
    for (const qint16 size : {qint16(0), qint16(7)}) {
        Editor e(80, 80);
        // A fixed seed makes the spray the same on every run; it has to be set before the click.
        e.model.AirbrushRandom().setFixedSeed(11);
        e.model.setDotSize(size);
        e.click(ImagenModel::tl_Aerosol, QPoint(40, 40));
        // Size 0 gives a side of 4 and the square 38 to 42; size 7 gives 32 and the square 24 to
        // 56. At most side * side / 4 dots are visible, 4 or 256. Dots may fall on one another, so
        // the lower bound is looser: 1 or 128.
        const int side = 4 * (size + 1);
        const QRect square(40 - side / 2, 40 - side / 2, side + 1, side + 1);
        EXPECT_TRUE(square.contains(e.drawn())) << "pen size " << size;
        EXPECT_GE(countOf(e.model.Canvas(), kRed), side == 4 ? 1 : side * side / 8);
        EXPECT_LE(countOf(e.model.Canvas(), kRed), side * side / 4);
    }
}

// Flood fill colours the four-connected area of the pixel's colour, in the
// pattern chosen; a closed outline keeps it inside.
TEST(ImagenModel, FloodFillStaysInsideAnOutlineInEachPattern)
{
    struct Case
    {
        qint16 pattern;
        int filled;  // of the 20 x 10 inside
    };
    // The outline leaves columns 13 to 32 and rows 11 to 20 inside. Pattern lines lie on canvas
    // coordinates that are multiples of 8, wherever the click falls. The cross has both sets of
    // lines, which share 3 pixels: 20 + 30 - 3 = 47.
    const Case cases[] = {
        {RasterDraw::fs_Solid, 200},
        {RasterDraw::fs_Transparent, 0},
        {RasterDraw::fs_HorizontalLine, 20},  // the row y = 16 of the rows 11 .. 20
        {RasterDraw::fs_VerticalLine, 30},    // the columns 16, 24 and 32 of 13 .. 32
        {RasterDraw::fs_Cross, 47},
    };
    for (const Case& c : cases) {
        Editor e;
        e.drag(ImagenModel::tl_Rectangulo, QPoint(12, 10), QPoint(33, 21));
        // Changed after the outline is drawn in red, so that counting blue counts only what the
        // fill put down. The fill takes the fore colour, not nFillColor.
        e.model.nForeColor = kBlue;
        e.model.nInsideFillStyle = c.pattern;
        e.click(ImagenModel::tl_Relleno, QPoint(20, 15));
        EXPECT_EQ(countOf(e.model.Canvas(), kBlue), c.filled) << "pattern " << c.pattern;
        EXPECT_EQ(e.pixel(5, 5), kWhite) << "outside the outline";
    }
}

TEST(ImagenModel, PolygonAndCurveDrawOnlyWhenFinished)
{
    Editor e;
    e.model.ChooseTool(ImagenModel::tl_Poligono);
    // Each press and release adds one corner. Unlike the simple shapes, a release here leaves no
    // undo step; that comes with FinishPending.
    for (const QPoint p : {QPoint(5, 5), QPoint(40, 5), QPoint(40, 30)}) {
        e.model.MouseDown(p, Qt::LeftButton, 0);
        e.model.MouseUp(p, 0);
    }
    EXPECT_EQ(e.drawn(), QRect()) << "the open polygon is a preview";
    EXPECT_FALSE(e.model.CanUndo());
    e.model.FinishPending();
    EXPECT_EQ(e.drawn(), QRect(QPoint(5, 5), QPoint(40, 30)));
    EXPECT_TRUE(e.model.CanUndo());
    EXPECT_FALSE(e.model.bPolygonOpen);

    Editor curve(200, 200);
    // One click is enough to show the curve with its handles, and the larger canvas leaves room
    // for them. Nothing reaches the picture until the curve is ended.
    curve.click(ImagenModel::tl_Curva, QPoint(100, 100));
    EXPECT_TRUE(curve.model.BezierShown());
    curve.model.nForeColor = kRed;
    EXPECT_EQ(curve.drawn(), QRect());
    curve.model.ChooseTool(ImagenModel::tl_Lapiz);  // choosing a tool ends it
    EXPECT_FALSE(curve.model.BezierShown());
    EXPECT_EQ(curve.pixel(53, 53), kRed) << "the curve starts at handle 0's centre";
}

TEST(ImagenModel, ZoomStepsAndItsLimits)
{
    // 20000 twips wide: four steps in, the fifth refused
    Editor e(1334, 20);
    e.model.ChooseTool(ImagenModel::tl_Zoom);
    for (int i = 0; i < 5; ++i)
        e.click(ImagenModel::tl_Zoom, QPoint(0, 0));
    // Each step multiplies the scale by 1.25, and 1.25 to the fourth is 2.44140625. The width
    // becomes 1334 x 2.44140625 = 3256.8, rounded to 3257.
    EXPECT_FLOAT_EQ(e.model.sngZoom, 2.44140625f);
    EXPECT_EQ(e.model.CanvasSize().width(), 3257);

    // zooming out stops before a side falls below one pixel
    Editor small(2, 2);
    small.model.ChooseTool(ImagenModel::tl_Zoom);
    // Ctrl turns the zoom tool outwards. Twelve requests are more than a picture of 2 x 2 can
    // grant, so the loop runs into the limit and the scale has to stop between 0.2 and 0.3.
    for (int i = 0; i < 12; ++i) {
        small.model.MouseDown(QPoint(0, 0), Qt::LeftButton, ImagenModel::shf_Ctrl);
        small.model.MouseUp(QPoint(0, 0), ImagenModel::shf_Ctrl);
    }
    EXPECT_GE(small.model.CanvasSize().width(), 1);
    EXPECT_GE(small.model.CanvasSize().height(), 1);
    EXPECT_LT(small.model.sngZoom, 0.3f);
    EXPECT_GT(small.model.sngZoom, 0.2f);

    e.model.ChooseTool(ImagenModel::tl_Lapiz);
    EXPECT_EQ(e.model.CanvasSize(), QSize(1334, 20)) << "another tool returns to scale 1";
}

// ---------------------------------------------------------------- selection

TEST(ImagenModel, SelectionCases)
{
    // a frame of 1 x 40 makes no selection
    Editor thin;
    // Columns 5 and 6 are both frame, so no column is left between them to select.
    thin.drag(ImagenModel::tl_Seleccion, QPoint(5, 0), QPoint(6, 39));
    EXPECT_FALSE(thin.model.SelectionShown());

    const auto selected = [](QPoint from, QPoint to) {
        auto e = std::make_unique<Editor>();
        e->model.nForeColor = kRed;
        e->model.ChooseTool(ImagenModel::tl_Lapiz);
        // A pen 8 wide stamps 24 pixels each way from (15, 15). Clipped to the canvas, red covers
        // columns 0 to 39 and all 40 rows, so the target used below, (45, 25), starts out white.
        e->model.setDotSize(7);
        e->click(ImagenModel::tl_Pincel, QPoint(15, 15));  // red 49 x 49 clipped: the canvas's top left
        e->drag(ImagenModel::tl_Seleccion, from, to);
        return e;
    };
    // dragging without Ctrl leaves a white hole; with Ctrl the source stays
    for (const qint16 shift : {qint16(0), qint16(ImagenModel::shf_Ctrl)}) {
        auto e = selected(QPoint(1, 1), QPoint(12, 12));
        ASSERT_TRUE(e->model.SelectionShown());
        // The frame (1, 1) to (12, 12) selects 10 x 10 pixels from (2, 2). Moving the mouse from
        // (5, 5) to (45, 25) shifts them by 40 and 20, so they land at (42, 22).
        e->model.SelectionMouseDown(QPoint(5, 5), shift);
        e->model.SelectionMouseMove(QPoint(45, 25));
        e->model.SelectionMouseUp();
        EXPECT_EQ(e->model.SelectionRect(), QRect(42, 22, 10, 10));
        EXPECT_EQ(e->pixel(5, 5), shift ? kRed : kWhite) << "shift " << shift;
        // The moved pixels float above the canvas until they are placed, so the target is read
        // only after this call.
        e->model.PlaceSelection();
        EXPECT_EQ(e->pixel(45, 25), kRed);
    }
    // deleting right after taking whitens; after moving it only discards
    auto fresh = selected(QPoint(1, 1), QPoint(12, 12));
    fresh->model.Delete();
    EXPECT_EQ(fresh->pixel(5, 5), kWhite);
    EXPECT_EQ(fresh->pixel(0, 0), kRed) << "only the inside of the frame";
    auto moved = selected(QPoint(1, 1), QPoint(12, 12));
    // Ctrl keeps the source red. Deleting afterwards drops the floating copy, so neither its old
    // place nor its new one changes.
    moved->model.SelectionMouseDown(QPoint(5, 5), ImagenModel::shf_Ctrl);
    moved->model.SelectionMouseMove(QPoint(45, 25));
    moved->model.SelectionMouseUp();
    moved->model.Delete();
    EXPECT_EQ(moved->pixel(5, 5), kRed);
    EXPECT_EQ(moved->pixel(45, 25), kWhite);
}

TEST(ImagenModel, PasteFloatsTheClipboardAtTheCorner)
{
    Editor e;
    e.click(ImagenModel::tl_Lapiz, QPoint(20, 20));
    // Selects the 3 x 3 pixels from (19, 19), with the red dot in the middle. After the paste at
    // the corner that dot lies at (1, 1).
    e.drag(ImagenModel::tl_Seleccion, QPoint(18, 18), QPoint(22, 22));
    e.model.Copy();
    // Leaves the selection tool, so that Paste has to switch back to it for the check below to
    // hold.
    e.model.ChooseTool(ImagenModel::tl_Lapiz);
    e.model.Paste();
    EXPECT_EQ(e.model.nTool, ImagenModel::tl_Seleccion) << "paste switches to the selection";
    EXPECT_EQ(e.model.SelectionRect(), QRect(0, 0, 3, 3));
    e.model.SelectionMouseDown(QPoint(1, 1), 0);
    // Moves the pasted piece 30 to the right, which takes its dot from (1, 1) to (31, 1). The
    // second paste has to put it down there before a new piece starts at the corner.
    e.model.SelectionMouseMove(QPoint(31, 1));
    e.model.SelectionMouseUp();
    e.model.Paste();
    EXPECT_EQ(e.pixel(31, 1), kRed) << "the first paste is placed where it lay";
    EXPECT_EQ(e.model.SelectionRect(), QRect(0, 0, 3, 3));
    EXPECT_FALSE(e.model.Clipboard().isNull());
}

TEST(ImagenModel, EffectsOnTheSelectionOrThePicture)
{
    // replace colour works on the selection only when one is shown
    Editor e;
    // Clearing already counts as a step, which is why CanUndo is true before the filter runs.
    e.model.Clean();
    e.model.nForeColor = kWhite;
    e.model.nFillColor = kBlue;
    // The frame from 0 to 11 encloses 10 x 10 pixels. The filter turns the fore colour, white,
    // into the fill colour, blue, so exactly 100 pixels change although the whole canvas is white.
    e.drag(ImagenModel::tl_Seleccion, QPoint(0, 0), QPoint(11, 11));
    const int before = e.model.CanUndo() ? 1 : 0;
    e.model.ImageFilter(10);
    e.model.PlaceSelection();
    EXPECT_EQ(countOf(e.model.Canvas(), kBlue), 100);
    EXPECT_EQ(before, 1);

    // 200% of a picture 30000 twips wide is refused, but still a step
    Editor wide(2000, 4);
    wide.model.ImageEffect(2, 2.0f);
    EXPECT_EQ(wide.model.CanvasSize(), QSize(2000, 4));
    EXPECT_TRUE(wide.model.CanUndo());
    // Doubling 1333 x 4 is accepted and gives 2666 x 8, so the refusal above comes from the size
    // of the result and not from the factor.
    Editor fits(1333, 4);
    fits.model.ImageEffect(2, 2.0f);
    EXPECT_EQ(fits.model.CanvasSize(), QSize(2666, 8));
}

// ---------------------------------------------------------------- files

TEST(ImagenModel, SavesABitmapWithoutExtensionFromAnyPicture)
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("source.jpg"));
    filled(30, 20, 0x00FF00).save(jpeg, "JPEG");
    ImagenModel model;
    ASSERT_EQ(model.LoadImage(jpeg), ImagenModel::ld_Loaded);
    EXPECT_EQ(model.CanvasSize(), QSize(30, 20));
    const QString target = dir.filePath(QStringLiteral("IMG00007"));
    QString reason;
    ASSERT_TRUE(model.WriteImage(target, reason)) << reason.toStdString();
    // The name has no extension to go by, so the reader finds the format from the content: the
    // JPEG source has been written as a bitmap.
    EXPECT_EQ(QImageReader(target).format(), "bmp");

    EXPECT_EQ(model.LoadImage(dir.filePath(QStringLiteral("IMG99999"))), ImagenModel::ld_Missing);
    QFile text(dir.filePath(QStringLiteral("notes")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture here");
    // Closed first, so that the text is on disk when the model tries to read it as a picture.
    text.close();
    EXPECT_EQ(model.LoadImage(text.fileName()), ImagenModel::ld_NotPicture);
    EXPECT_EQ(model.CanvasSize(), QSize(30, 20)) << "the canvas keeps what it showed";
}

// A save while zoomed or with a floating selection writes the picture the
// user sees at scale 1, the selection placed.
TEST(ImagenModel, SaveWritesTheUnscaledPictureWithTheSelectionPlaced)
{
    QTemporaryDir dir;
    Editor e;
    e.click(ImagenModel::tl_Lapiz, QPoint(2, 2));
    // The frame encloses 2 x 2 pixels from (2, 2), the dot among them. The move by 30 and 20 takes
    // the dot to (32, 22) and leaves white behind.
    e.drag(ImagenModel::tl_Seleccion, QPoint(1, 1), QPoint(4, 4));
    e.model.SelectionMouseDown(QPoint(2, 2), 0);
    e.model.SelectionMouseMove(QPoint(32, 22));
    e.model.SelectionMouseUp();
    const QString path = dir.filePath(QStringLiteral("IMG00001"));
    QString reason;
    // The selection is still floating here; WriteImage places it itself, so afterwards no
    // selection is shown.
    ASSERT_TRUE(e.model.WriteImage(path, reason));
    const QImage saved(path);
    EXPECT_EQ(at(saved, 32, 22), kRed);
    EXPECT_EQ(at(saved, 2, 2), kWhite);
    EXPECT_FALSE(e.model.SelectionShown());

    Editor zoomed;
    // One step makes 60 x 40 into 75 x 50, yet the file has to come out at 60 x 40.
    zoomed.click(ImagenModel::tl_Zoom, QPoint(0, 0));
    ASSERT_NE(zoomed.model.CanvasSize(), QSize(60, 40));
    ASSERT_TRUE(zoomed.model.WriteImage(path, reason));
    EXPECT_EQ(QImage(path).size(), QSize(60, 40));
}

TEST(ImagenModel, AFailedWriteSaysSoAndKeepsTheChanges)
{
    QTemporaryDir dir;
    Editor e;
    e.click(ImagenModel::tl_Lapiz, QPoint(2, 2));
    ASSERT_TRUE(e.model.bChanged);
    QString reason;
    // The folder does not exist and is not created by the write. The call returns false with a
    // reason, and bChanged stays set so that the drawing still counts as unsaved.
    EXPECT_FALSE(e.model.WriteImage(dir.filePath(QStringLiteral("missing/IMG00001")), reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(e.model.bChanged);

}
