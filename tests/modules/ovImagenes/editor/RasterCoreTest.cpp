#include "EditorPictures.h"

#include "PixelSurface.h"
#include "mdlEffect.h"
#include "mdlFilter.h"

#include <gtest/gtest.h>

using namespace EditorPictures;

namespace {

constexpr qint32 kWhite = 0xFFFFFF;

QImage applied(qint32 filter, QImage image, qint32 x1 = -1, qint32 y1 = -1, qint32 x2 = -1, qint32 y2 = -1)
{
    mdlFilter filters;
    filters.ApplyFilter(filter, image, x1, y1, x2, y2);
    return image;
}

} // namespace

TEST(RasterCore, ColourNumbersDecomposeWithTheInvalidColourAsRedMinusOne)
{
    qint32 r = 0, g = 0, b = 0;
    mdlFilter::GetRGBColor(PixelSurface::RGB(10, 20, 30), r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(10, 20, 30));
    mdlFilter::GetRGBColor(-1, r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(-1, 0, 0));
    EXPECT_EQ(PixelSurface::RGB(300, 256, 255), 0xFFFFFF);
    QImage image = filled(2, 2, 0x123456);
    PixelSurface surface(image);
    EXPECT_EQ(surface.Point(1, 1), 0x123456);
    EXPECT_EQ(surface.Point(2, 0), -1);
    surface.PSet(5, 5, 0);  // outside: nothing
    surface.PSet(0, 0, -1); // the invalid colour draws nothing
    EXPECT_EQ(surface.Point(0, 0), 0x123456);
}

// One pixel in, one pixel out, for the filters that read the live picture.
TEST(RasterCore, PointFiltersFollowTheirRules)
{
    struct Case
    {
        qint32 filter;
        qint32 in;
        qint32 out;
        bool small;  // a brush square rather than the whole picture
    };
    const Case cases[] = {
        {mdlFilter::flt_BlancoNegro, grey(191), 0x000000, false},
        {mdlFilter::flt_BlancoNegro, PixelSurface::RGB(192, 0, 0), kWhite, false},
        {mdlFilter::flt_Brillo, PixelSurface::RGB(250, 10, 0), PixelSurface::RGB(255, 42, 32), false},
        {mdlFilter::flt_Brillo, PixelSurface::RGB(250, 10, 0), PixelSurface::RGB(252, 12, 2), true},
        {mdlFilter::flt_Oscurecimiento, 0x000000, grey(32), false},
        {mdlFilter::flt_Oscurecimiento, grey(100), grey(98), true},
        {mdlFilter::flt_EscalaGrises, kWhite, grey(245), false},
        // 0.32 x (50 + 100 + 25) = 56
        {mdlFilter::flt_EscalaGrises, PixelSurface::RGB(100, 50, 25), grey(56), false},
        // 100*175/256 = 68.4 -> 68; 68*68/256 = 18.1 -> 18; 18*100/256 = 7.0 -> 7; (68+18+7)/3 = 31
        {mdlFilter::flt_BlancoNegroClaro, PixelSurface::RGB(100, 50, 25), grey(31), false},
        // the channels pass 255 on the way and count as 255 when composed
        {mdlFilter::flt_BlancoNegroClaro, kWhite, grey(255), false},
        {mdlFilter::flt_Ninguno, 0x123456, 0x123456, false},
        {99, 0x123456, 0x123456, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << " on " << std::hex << c.in);
        const QImage image = filled(20, 20, c.in);
        const QImage out = c.small ? applied(c.filter, image, 2, 2, 6, 6) : applied(c.filter, image);
        EXPECT_EQ(at(out, 4, 4), c.out);
        if (c.small) {
            EXPECT_EQ(at(out, 10, 10), c.in);
        }
    }
}

// The step of brighten and darken changes where the area product of the
// region's corners reaches 256.
TEST(RasterCore, BrightenStepsByTheRegionsAreaProduct)
{
    EXPECT_EQ(at(applied(mdlFilter::flt_Brillo, filled(20, 20, 0), 0, 0, 16, 16), 3, 3), grey(32));
    EXPECT_EQ(at(applied(mdlFilter::flt_Brillo, filled(20, 20, 0), 0, 0, 15, 17), 3, 3), grey(2));
}

TEST(RasterCore, ReplaceColourTakesOnlyTheExactColour)
{
    QImage image = filled(4, 1, 0x102030);
    PixelSurface(image).PSet(1, 0, 0x102031);
    mdlFilter filters;
    filters.nColorToReplace = 0x102030;
    filters.nReplacementColor = 0x0000FF;
    filters.ApplyFilter(mdlFilter::flt_ReemplazarColor, image);
    EXPECT_EQ(at(image, 0, 0), 0x0000FF);
    EXPECT_EQ(at(image, 1, 0), 0x102031);
}

// Blur divides the 3 x 3 sum by 10 and rounds halves to even; over the whole
// picture the snapshot's column and row one past the edge hold the invalid
// colour, whose red counts -1.
TEST(RasterCore, BlurSumsTheBlockByTenWithTheEdgesInvalidColour)
{
    const QImage out = applied(mdlFilter::flt_Blur, filled(4, 4, grey(100)));
    EXPECT_EQ(at(out, 1, 1), grey(90));
    EXPECT_EQ(at(out, 0, 0), grey(100)) << "the first column and row are not written";
    // right edge: red (600 - 3) / 10 = 59.7; green and blue 600 / 10
    EXPECT_EQ(at(out, 3, 1), PixelSurface::RGB(60, 60, 60));
    // corner: red (400 - 5) / 10 = 39.5 gives 40, green 40
    EXPECT_EQ(at(out, 3, 3), PixelSurface::RGB(40, 40, 40));

    struct Sum
    {
        int centre;
        int expected;
    };
    for (const Sum s : {Sum{25, 2}, Sum{35, 4}, Sum{15, 2}}) {
        QImage image = filled(5, 5, 0);
        PixelSurface(image).PSet(2, 2, PixelSurface::RGB(s.centre, 0, 0));
        const QImage blurred = applied(mdlFilter::flt_Blur, image, 0, 0, 4, 4);
        EXPECT_EQ(at(blurred, 2, 2), PixelSurface::RGB(s.expected, 0, 0)) << "sum " << s.centre;
    }
}

TEST(RasterCore, EmbossAndSharpenCompareWithTheDiagonalNeighbour)
{
    const QImage flat = applied(mdlFilter::flt_Empotrado, filled(6, 6, grey(77)), 0, 0, 4, 4);
    EXPECT_EQ(at(flat, 0, 0), grey(128));
    EXPECT_EQ(at(flat, 3, 3), grey(128));
    EXPECT_EQ(at(flat, 4, 2), grey(77)) << "the region's last column is not written";
    EXPECT_EQ(at(flat, 2, 4), grey(77)) << "nor its last row";

    struct Case
    {
        qint32 filter;
        int a, b, expected;
    };
    const Case cases[] = {
        {mdlFilter::flt_ResaltarBordes, 100, 50, 125},
        {mdlFilter::flt_ResaltarBordes, 51, 50, 52},  // 51.5 to even
        {mdlFilter::flt_ResaltarBordes, 53, 50, 54},  // 54.5 to even
        {mdlFilter::flt_ResaltarBordes, 0, 100, 50},  // |0 - 50|
        {mdlFilter::flt_Nieve, 100, 50, 255},
        {mdlFilter::flt_Nieve, 50, 51, 26},  // |50 - 24|
    };
    for (const Case& c : cases) {
        QImage image = filled(3, 3, grey(c.b));
        PixelSurface(image).PSet(1, 1, grey(c.a));
        const QImage out = applied(c.filter, image, 0, 0, 2, 2);
        EXPECT_EQ(at(out, 1, 1), grey(c.expected)) << "filter " << c.filter << " a " << c.a << " b " << c.b;
        EXPECT_EQ(at(out, 0, 0), grey(c.b)) << "the first column and row stay";
    }
}

// The waves move each point of column x by 4 sin(x) rows; column 0 stays.
TEST(RasterCore, WavesDisplaceColumnsBySine)
{
    QImage image = filled(3, 16, kWhite);
    PixelSurface(image).PSet(0, 5, 0x0000FF);
    PixelSurface(image).PSet(1, 5, 0x00FF00);
    const QImage out = applied(mdlFilter::flt_Ondas, image, 0, 0, 2, 15);
    EXPECT_EQ(at(out, 0, 5), 0x0000FF);
    // 4 sin 1 = 3.37: row 5 lands on row 8
    EXPECT_EQ(at(out, 1, 8), 0x00FF00);
    EXPECT_EQ(at(out, 1, 5), kWhite) << "row 2 moved onto row 5";
}

TEST(RasterCore, DiffuseKeepsAFlatAreaAndItsBorder)
{
    QImage image = filled(12, 12, 0x405060);
    PixelSurface(image).PSet(0, 0, 0x000000);
    mdlFilter filters;
    filters.Random().setFixedSeed(7);
    filters.ApplyFilter(mdlFilter::flt_Difuso, image);
    EXPECT_EQ(at(image, 0, 0), 0x000000) << "the border is not written";
    EXPECT_EQ(countOf(image, 0x405060), 12 * 12 - 1);
}

// A brush square past the left or top edge reads and writes only the picture.
TEST(RasterCore, SnapshotFiltersStayInsideForABrushPastTheEdge)
{
    for (const qint32 filter : {1, 3, 5, 6, 11, 12, 13}) {
        QImage image = filled(6, 6, grey(100));
        mdlFilter filters;
        filters.ApplyFilter(filter, image, -3, -3, 2, 2);
        EXPECT_EQ(image.size(), QSize(6, 6)) << "filter " << filter;
    }
}

TEST(RasterCore, MirrorsAndInversionUndoThemselves)
{
    QImage picture = filled(5, 3, kWhite);
    PixelSurface(picture).PSet(0, 0, 0x0A141E);
    const QImage original = picture;
    mdlEffect effects;
    QImage work;
    effects.ApplyEffect(mdlEffect::eff_MirrorLeftRight, picture, work);
    EXPECT_EQ(at(picture, 4, 0), 0x0A141E);
    effects.ApplyEffect(mdlEffect::eff_MirrorLeftRight, picture, work);
    EXPECT_EQ(picture, original);
    effects.ApplyEffect(mdlEffect::eff_MirrorTopBottom, picture, work);
    EXPECT_EQ(at(picture, 0, 2), 0x0A141E);
    effects.ApplyEffect(mdlEffect::eff_MirrorTopBottom, picture, work);
    effects.ApplyEffect(mdlEffect::eff_Invert, picture, work);
    EXPECT_EQ(at(picture, 0, 0), PixelSurface::RGB(225, 235, 245));
    EXPECT_EQ(at(picture, 1, 0), 0x000000);
    effects.ApplyEffect(mdlEffect::eff_Invert, picture, work);
    EXPECT_EQ(picture, original);
}

TEST(RasterCore, ResizeStretchesOverTheNewSize)
{
    QImage picture = filled(4, 3, kWhite);
    PixelSurface(picture).PSet(3, 2, 0x0000FF);
    mdlEffect effects;
    effects.sngResizeFactorX = effects.sngResizeFactorY = 2.0f;
    QImage work;
    effects.ApplyEffect(mdlEffect::eff_Resize, picture, work);
    ASSERT_EQ(picture.size(), QSize(8, 6));
    EXPECT_EQ(boundsOfOther(picture, kWhite), QRect(6, 4, 2, 2));
}

TEST(RasterCore, RotationByQuadrants)
{
    mdlEffect effects;
    QImage work;
    QImage picture = filled(9, 5, kWhite);
    PixelSurface(picture).PSet(0, 0, 0x0000FF);
    // 180 degrees: a point mirror of the same size
    effects.sngRotateAngle = 180.0f;
    QImage half = picture;
    effects.ApplyEffect(mdlEffect::eff_Rotate, half, work);
    EXPECT_EQ(half.size(), picture.size());
    EXPECT_EQ(at(half, 8, 4), 0x0000FF);

    // 45 degrees keeps the size; the corners get no source pixel
    QImage black = filled(20, 20, 0);
    effects.sngRotateAngle = 45.0f;
    effects.bReverseRotation = true;
    effects.ApplyEffect(mdlEffect::eff_Rotate, black, work);
    EXPECT_EQ(black.size(), QSize(20, 20));
    EXPECT_EQ(at(black, 0, 0), kWhite);
    EXPECT_EQ(at(black, 19, 19), kWhite);
    EXPECT_EQ(at(black, 10, 10), 0);
    EXPECT_NEAR(effects.sngRotateAngle, 315.0 * 3.14159265358979 / 180.0, 1e-5) << "the angle comes back in radians";

    // the reversed 90 and 270 exchange width and height
    for (const float angle : {90.0f, 270.0f}) {
        QImage turned = picture;
        effects.sngRotateAngle = angle;
        effects.ApplyEffect(mdlEffect::eff_Rotate, turned, work);
        EXPECT_EQ(turned.size(), QSize(5, 9)) << angle;
    }
}

// The quadrant walk of the reversed 90 (angle 270) on a square: the centre
// (6, 6) and a mark three right of it turn a quarter clockwise, shifted two
// columns left by the quarter turn's offset.
TEST(RasterCore, QuarterTurnMovesAMarkAroundTheCentre)
{
    QImage picture = filled(11, 11, kWhite);
    PixelSurface(picture).PSet(6, 6, 0x00FF00);
    PixelSurface(picture).PSet(9, 6, 0x0000FF);
    mdlEffect effects;
    effects.sngRotateAngle = 90.0f;
    effects.bReverseRotation = true;
    QImage work;
    effects.ApplyEffect(mdlEffect::eff_Rotate, picture, work);
    ASSERT_EQ(picture.size(), QSize(11, 11));
    EXPECT_EQ(at(picture, 4, 6), 0x00FF00);
    EXPECT_EQ(at(picture, 4, 9), 0x0000FF);
    EXPECT_EQ(countOf(picture, 0x0000FF), 1);
}
