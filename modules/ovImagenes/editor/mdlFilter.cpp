/*
 * Runs one numbered filter over a rectangle of a picture, both corners included, writing in place.
 * Filters that need only the point itself read it live from the surface; those that look at
 * neighbours or move points first take a Snapshot through RetrieveColorInformation, so that they
 * see the colours from before their own writes. Results pass through PixelSurface, which bounds
 * composed channels to 0 to 255 and drops writes outside the picture. The surface points into the
 * picture's pixels, so the picture must not be replaced while a filter runs.
 */
#include "mdlFilter.h"

#include "PixelSurface.h"

#include <cmath>
#include <cstdlib>

namespace {

// A region of fewer than this many points (the area product of its
// corners) is a brush square: brighten and darken step by 2, not 32.
constexpr qint64 kSmallRegion = 256;

// Red is the lowest byte: 0x336699 splits into 153, 102 and 51. The invalid colour -1 splits into
// -1, 0 and 0, so callers can meet a negative red.
qint32 red(qint32 c) { return c % 256; }
qint32 green(qint32 c) { return (c / 256) % 256; }
qint32 blue(qint32 c) { return c / 65536; }

// Filters whose pixels depend only on their own source point visit the
// region row by row, which gives the same picture as the column order and
// reads memory in its order. The displacing filters and the diffusing one,
// where the order shows (overlapping writes, the random sequence), keep the
// columns outside.
template <class PerPoint>
void eachPointByRows(qint32 x1, qint32 y1, qint32 x2, qint32 y2, PerPoint&& perPoint)
{
    for (qint32 y = y1; y <= y2; ++y)
        for (qint32 x = x1; x <= x2; ++x)
            perPoint(x, y);
}

template <class PerPoint>
void eachPointByColumns(qint32 x1, qint32 y1, qint32 x2, qint32 y2, PerPoint&& perPoint)
{
    for (qint32 x = x1; x <= x2; ++x)
        for (qint32 y = y1; y <= y2; ++y)
            perPoint(x, y);
}

// A live filter: each point read once, just before it is written.
template <class NewColour>
void liveFilter(PixelSurface& surface, qint32 x1, qint32 y1, qint32 x2, qint32 y2, NewColour&& newColour)
{
    eachPointByRows(x1, y1, x2, y2, [&](qint32 x, qint32 y) {
        qint32 r = 0, g = 0, b = 0;
        // A point outside the picture still reaches newColour, with red -1, but its write is
        // dropped.
        mdlFilter::GetRGBColor(surface.Point(x, y), r, g, b);
        surface.PSet(x, y, newColour(r, g, b));
    });
}

// Each step uses the result of the one before, so the order matters. For 100, 100, 100 the steps
// give 78, 54 and 47, whose mean rounds to 60. Composing and splitting again cuts each value to
// 255 before the mean is taken.
qint32 greyOfMix(qint32 r, qint32 g, qint32 b)
{
    const qint32 r1 = RoundEven(std::fabs(double(r) * (2.0 * g - b + r)) / 256.0);
    const qint32 g1 = RoundEven(std::fabs(double(r1) * (2.0 * b - g + r1)) / 256.0);
    const qint32 b1 = RoundEven(std::fabs(double(g1) * (2.0 * b - g1 + r1)) / 256.0);
    qint32 r2 = 0, g2 = 0, b2 = 0;
    mdlFilter::GetRGBColor(PixelSurface::RGB(r1, g1, b1), r2, g2, b2);
    const qint32 grey = RoundEven((r2 + g2 + b2) / 3.0);
    return PixelSurface::RGB(grey, grey, grey);
}

void displace(PixelSurface& surface, const mdlFilter::Snapshot& shot, double amplitude)
{
    eachPointByColumns(shot.x1, shot.y1, shot.x2, shot.y2, [&](qint32 x, qint32 y) {
        // The shift depends on the column alone, with x taken as radians: at amplitude 4, column 0
        // stays and column 1 moves down by about 3.4, so row 10 lands on 13. The target row may
        // lie outside the region, and points that receive nothing keep their colour.
        const qint32 target = RoundEven(amplitude * std::sin(double(x)) + y);
        surface.PSet(x, target, shot.Colour(x, y));
    });
}

// The sharpening rule of filters 11 and 12: A plus factor times the step from
// the point above-left.
void sharpen(PixelSurface& surface, const mdlFilter::Snapshot& shot, double factor)
{
    // Starts one point in, as each point needs its neighbour above-left.
    eachPointByRows(shot.x1 + 1, shot.y1 + 1, shot.x2, shot.y2, [&](qint32 x, qint32 y) {
        qint32 c[3];
        for (int k = 0; k < 3; ++k) {
            const double a = shot.Channel(k, x, y);
            const double b = shot.Channel(k, x - 1, y - 1);
            // Equal neighbours leave the value alone. With 100 against 80, factor 0.5 gives 110
            // and factor 24 gives 580, later bounded to 255. The absolute value turns a steep fall
            // bright as well: 80 against 100 at factor 24 gives 400.
            c[k] = RoundEven(std::fabs(a + factor * (a - b)));
        }
        surface.PSet(x, y, PixelSurface::RGB(c[0], c[1], c[2]));
    });
}

void blur(PixelSurface& surface, const mdlFilter::Snapshot& shot)
{
    const qint32 columns = shot.columns();
    for (qint32 y = shot.y1 + 1; y <= shot.y2 - 1; ++y) {
        // Three running rows of the snapshot, three numbers per point. Offsets 0, 3 and 6 from i
        // are the same channel of the left, middle and right points.
        const qint32* above = shot.values.constData() + shot.index(shot.x1, y - 1) * 3;
        const qint32* row = above + qsizetype(columns) * 3;
        const qint32* below = row + qsizetype(columns) * 3;
        for (qint32 x = shot.x1 + 1; x <= shot.x2 - 1; ++x) {
            const qsizetype at = qsizetype(x - shot.x1 - 1) * 3;
            qint32 c[3];
            for (int k = 0; k < 3; ++k) {
                const qsizetype i = at + k;
                const qint32 sum = above[i] + above[i + 3] + above[i + 6] + row[i] + row[i + 3] + row[i + 6] + below[i]
                                   + below[i + 3] + below[i + 6];
                // Nine values are divided by 10, so blurring also darkens: an even 100 becomes 90.
                c[k] = RoundEven(std::fabs(sum / 10.0));
            }
            surface.PSet(x, y, PixelSurface::RGB(c[0], c[1], c[2]));
        }
    }
}

} // namespace

void mdlFilter::GetRGBColor(qint32 colour, qint32& r, qint32& g, qint32& b)
{
    r = red(colour);
    g = green(colour);
    b = blue(colour);
}

// Stores the region row by row, as one number per point for whole colours or three for separate
// channels. Points outside the picture are stored as the invalid colour, so every row keeps its
// full length. A region with its corners reversed leaves the values empty.
void mdlFilter::RetrieveColorInformation(const QImage& picture, Snapshot& snapshot, qint32 x1, qint32 y1, qint32 x2,
                                         qint32 y2, bool bWholeColour)
{
    snapshot.x1 = x1;
    snapshot.y1 = y1;
    snapshot.x2 = x2;
    snapshot.y2 = y2;
    snapshot.bWholeColour = bWholeColour;
    snapshot.values.clear();
    if (x2 < x1 || y2 < y1)
        return;
    const qsizetype points = qsizetype(x2 - x1 + 1) * (y2 - y1 + 1);
    snapshot.values.resize(bWholeColour ? points : points * 3);
    const QImage source =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const qint32 width = source.width(), height = source.height();
    qint32* out = snapshot.values.data();
    for (qint32 y = y1; y <= y2; ++y) {
        const bool rowInside = y >= 0 && y < height;
        const QRgb* line = rowInside ? reinterpret_cast<const QRgb*>(source.constScanLine(y)) : nullptr;
        for (qint32 x = x1; x <= x2; ++x) {
            const qint32 c = (rowInside && x >= 0 && x < width) ? PixelSurface::FromRgb(line[x])
                                                                : PixelSurface::kInvalidColor;
            if (bWholeColour) {
                *out++ = c;
            } else {
                *out++ = red(c);
                *out++ = green(c);
                *out++ = blue(c);
            }
        }
    }
}

void mdlFilter::ApplyFilter(qint32 nFilter, QImage& picture, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    PixelSurface surface(picture);
    // Four times -1 means the whole picture. The far corner is then one past the last column and
    // row; those extra points read as invalid and their writes are dropped.
    if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) {
        x1 = 0;
        y1 = 0;
        x2 = surface.ScaleWidth();
        y2 = surface.ScaleHeight();
    }
    // Measured between the corners: 0 to 15 each way gives 225 and counts as small. A whole
    // picture of fewer than 256 points does too.
    const bool small = qint64(x2 - x1) * qint64(y2 - y1) < kSmallRegion;

    // A brush square reaching past the left or top edge: the snapshot starts
    // at the picture, so no filter reads or writes before it.
    const auto snapshotOf = [&](bool bWhole) {
        Snapshot shot;
        RetrieveColorInformation(picture, shot, qMax(x1, 0), qMax(y1, 0), x2, y2, bWhole);
        return shot;
    };

    switch (nFilter) {
    case flt_BlancoNegro:
        // One channel of 192 or more is enough for white: (200, 0, 0) turns white, (191, 191, 191)
        // black.
        liveFilter(surface, x1, y1, x2, y2, [](qint32 r, qint32 g, qint32 b) {
            return (r < 192 && g < 192 && b < 192) ? PixelSurface::RGB(0, 0, 0) : PixelSurface::RGB(255, 255, 255);
        });
        break;
    case flt_Blur:
        blur(surface, snapshotOf(false));
        break;
    case flt_Brillo:
    case flt_Oscurecimiento: {
        const qint32 step = (small ? 2 : 32) * (nFilter == flt_Brillo ? 1 : -1);
        liveFilter(surface, x1, y1, x2, y2, [step](qint32 r, qint32 g, qint32 b) {
            // Brightening stops at 255, while darkening folds at 0: 10 - 32 gives 22.
            return PixelSurface::RGB(std::abs(r + step), std::abs(g + step), std::abs(b + step));
        });
        break;
    }
    case flt_Lluvioso:
        displace(surface, snapshotOf(true), 512.0);
        break;
    case flt_Ondas:
        displace(surface, snapshotOf(true), 4.0);
        break;
    case flt_Difuso: {
        const Snapshot shot = snapshotOf(true);
        // Whole numbers from -2 to 2, since Next stays below 1.
        const auto offset = [this] { return qint32(std::floor(m_random.Next() * 5.0)) - 2; };
        // The margins keep shifted reads inside the snapshot. For a whole picture x2 is the width,
        // so the furthest read, x2 - 3 + 2, is its last column.
        eachPointByColumns(shot.x1 + 2, shot.y1 + 2, shot.x2 - 3, shot.y2 - 3, [&](qint32 x, qint32 y) {
            // Drawn in separate declarations to fix their order, which function arguments would
            // not, so that a fixed seed repeats the same picture.
            const qint32 a = offset(), b = offset(), c = offset(), d = offset();
            const qint32 r = std::abs(red(shot.Colour(x, y + a)));
            const qint32 g = std::abs(green(shot.Colour(x + b, y)));
            const qint32 bl = std::abs(blue(shot.Colour(x + c, y + d)));
            surface.PSet(x, y, PixelSurface::RGB(r, g, bl));
        });
        break;
    }
    case flt_Empotrado: {
        const Snapshot shot = snapshotOf(false);
        // Each point is compared with the one below-right. Even areas become 128; 200 against 50
        // gives 22, and 50 against 200 gives 278, bounded to 255.
        eachPointByRows(shot.x1, shot.y1, shot.x2 - 1, shot.y2 - 1, [&](qint32 x, qint32 y) {
            qint32 c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = std::abs(shot.Channel(k, x, y) - shot.Channel(k, x + 1, y + 1) - 128);
            surface.PSet(x, y, PixelSurface::RGB(c[0], c[1], c[2]));
        });
        break;
    }
    case flt_BlancoNegroClaro:
        liveFilter(surface, x1, y1, x2, y2, greyOfMix);
        break;
    case flt_EscalaGrises:
        liveFilter(surface, x1, y1, x2, y2, [](qint32 r, qint32 g, qint32 b) {
            constexpr float kShare = 0.32f;
            // The shares add up to 0.96, so white comes out as 245.
            const float sum = kShare * float(g) + kShare * float(r) + kShare * float(b);
            const qint32 grey = RoundEven(std::fabs(sum));
            return PixelSurface::RGB(grey, grey, grey);
        });
        break;
    case flt_ReemplazarColor:
        eachPointByRows(x1, y1, x2, y2, [&](qint32 x, qint32 y) {
            // Only an exact match is replaced; a colour one step away in a channel stays.
            if (surface.Contains(x, y) && surface.Point(x, y) == nColorToReplace)
                surface.PSet(x, y, nReplacementColor);
        });
        break;
    case flt_ResaltarBordes:
        sharpen(surface, snapshotOf(false), 0.5);
        break;
    case flt_Nieve:
        sharpen(surface, snapshotOf(false), 24.0);
        break;
    // An unknown number changes no colour, though the surface has already turned the picture into
    // 32-bit RGB.
    default:
        break;
    }
}
