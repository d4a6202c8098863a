/*
 * Draws the editor's shapes with the painter's current pen and brush, and fills boxes and areas
 * directly on an image. Line is the base of Arrow, Polyline and the outline of Polygon, so they
 * share its inclusive ends. PatternBit decides the pattern pixels both for the brush tile of Fill
 * and for FloodFill. The two line up only on a painter that went through Prepare, which puts the
 * brush origin at (0, 0).
 */
#include "RasterDraw.h"

#include "PixelSurface.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RasterDraw {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kPatternCell = 8;

// The corners may come in either order. The QRectF measures the distance between them: (2, 3) and
// (5, 7) give width 3 and height 4, and the pen's own pixel adds the last column and row.
QRectF boxBetween(QPoint a, QPoint b)
{
    const QPoint topLeft(qMin(a.x(), b.x()), qMin(a.y(), b.y()));
    const QPoint bottomRight(qMax(a.x(), b.x()), qMax(a.y(), b.y()));
    // A one-pixel pen on the edge of this rectangle covers both corners.
    return QRectF(topLeft, bottomRight);
}

// One full period of the pattern, so the tile repeats without a seam. Points off the pattern are
// transparent and let the picture show through, which is why the format needs an alpha channel.
QImage patternTile(qint16 fillStyle, qint32 colour)
{
    QImage tile(kPatternCell, kPatternCell, QImage::Format_ARGB32);
    const QRgb ink = PixelSurface::ToRgb(colour);
    for (int y = 0; y < kPatternCell; ++y)
        for (int x = 0; x < kPatternCell; ++x)
            tile.setPixel(x, y, PatternBit(fillStyle, x, y) ? ink : qRgba(0, 0, 0, 0));
    return tile;
}

} // namespace

QPen Pen(qint32 colour, int width, qint16 drawStyle)
{
    QPen pen(PixelSurface::ToQColor(colour), qMax(1, width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (drawStyle == ds_Invisible) {
        pen.setStyle(Qt::NoPen);
    } else if (width <= 1) {
        // Indexed by the draw style, so the order must follow eDrawStyle. The bound keeps unknown
        // numbers inside the table: -3 gives a solid line, 9 gives dash-dot-dot.
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
        pen.setStyle(styles[qBound(0, int(drawStyle), int(ds_DashDotDot))]);
        // Round caps would lengthen each dash at both ends and eat into the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

bool PatternBit(qint16 fillStyle, qint32 x, qint32 y)
{
    // The remainder of a negative number is negative in C++, so 8 is added and the remainder taken
    // again: -1 gives -1, then 7. The pattern thus continues unbroken left of and above the
    // origin.
    const int px = ((x % kPatternCell) + kPatternCell) % kPatternCell;
    const int py = ((y % kPatternCell) + kPatternCell) % kPatternCell;
    const bool horizontal = py == 0;
    const bool vertical = px == 0;
    // Within a cell the sum runs from 0 to 14, so only 7 matches: the line from (0, 7) up to (7,
    // 0), as y grows downwards.
    const bool upward = (px + py) % kPatternCell == kPatternCell - 1;
    const bool downward = px == py;
    switch (fillStyle) {
    case fs_Solid:
        return true;
    case fs_HorizontalLine:
        return horizontal;
    case fs_VerticalLine:
        return vertical;
    case fs_UpwardDiagonal:
        return upward;
    case fs_DownwardDiagonal:
        return downward;
    case fs_Cross:
        return horizontal || vertical;
    case fs_DiagonalCross:
        return upward || downward;
    default:
        return false;
    }
}

QBrush Fill(qint16 fillStyle, qint32 colour)
{
    if (fillStyle == fs_Transparent)
        return Qt::NoBrush;
    if (fillStyle == fs_Solid)
        return QBrush(PixelSurface::ToQColor(colour));
    return QBrush(patternTile(fillStyle, colour));
}

void Prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setBrushOrigin(0, 0);
}

// Both ends belong to the line: the painter leaves out one end of an
// aliased line, depending on its direction.
void Line(QPainter& painter, QPoint from, QPoint to)
{
    if (from != to)
        painter.drawLine(from, to);
    // The end points must stay unmarked too when the pen is invisible.
    if (painter.pen().style() == Qt::NoPen)
        return;
    painter.drawPoint(from);
    painter.drawPoint(to);
}

void Box(QPainter& painter, QPoint a, QPoint b)
{
    painter.drawRect(boxBetween(a, b));
}

void FilledBox(QImage& image, QPoint a, QPoint b, qint32 colour)
{
    QPainter painter(&image);
    Prepare(painter);
    // Unlike the QRectF of boxBetween, a QRect built from two points contains both: (2, 3) and (5,
    // 7) cover 4 by 5 pixels, with no pen needed for the last ones.
    const QRect box(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
    painter.fillRect(box, PixelSurface::ToQColor(colour));
}

void Ellipse(QPainter& painter, QPointF centre, double rx, double ry)
{
    painter.drawEllipse(centre, rx, ry);
}

void RoundRect(QPainter& painter, QPoint a, QPoint b)
{
    painter.drawRoundedRect(boxBetween(a, b), 5.0, 5.0, Qt::AbsoluteSize);
}

std::array<QPoint, 2> ArrowHead(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    // The arctangent gives the slope but not the direction, which f restores as a sign: 1 for
    // rightwards, -1 for leftwards, and by y for a vertical arrow. From (0, 0) to (100, 0) the
    // angle is 0 and f is 1, so the ends are (93, -7) and (93, 7). With equal points f is 0 and
    // both ends fall on the tip.
    const double angle = x2 != x1 ? std::atan(double(y2 - y1) / double(x2 - x1)) * 180.0 / kPi : 90.0;
    double f = 0.0;
    if (x1 < x2)
        f = 1.0;
    else if (x1 > x2)
        f = -1.0;
    else
        f = y1 < y2 ? 1.0 : (y1 > y2 ? -1.0 : 0.0);
    const auto rad = [](double degrees) { return degrees * kPi / 180.0; };
    const QPoint p(RoundEven(x2 - f * 10.0 * std::cos(rad(angle + 45.0))),
                   RoundEven(y2 - f * 10.0 * std::sin(rad(angle + 45.0))));
    const QPoint q(RoundEven(x2 - f * 10.0 * std::cos(rad(45.0 - angle))),
                   RoundEven(y2 + f * 10.0 * std::sin(rad(45.0 - angle))));
    return {p, q};
}

void Arrow(QPainter& painter, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const QPoint tip(x2, y2);
    Line(painter, QPoint(x1, y1), tip);
    for (const QPoint& end : ArrowHead(x1, y1, x2, y2))
        Line(painter, tip, end);
}

void Polyline(QPainter& painter, const QVector<QPoint>& points)
{
    // A single point never enters the loop, so it is drawn here as a dot.
    if (points.size() == 1)
        Line(painter, points.first(), points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        Line(painter, points[i - 1], points[i]);
}

// The inside with the brush, then the outline through every vertex and back
// to the first.
void Polygon(QPainter& painter, const QVector<QPoint>& points)
{
    const QPen pen = painter.pen();
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(points.constData(), int(points.size()));
    painter.setPen(pen);
    QVector<QPoint> closed = points;
    if (!closed.isEmpty())
        closed.append(closed.first());
    Polyline(painter, closed);
}

void Bezier(QPainter& painter, const std::array<QPoint, 4>& points)
{
    QPainterPath path(points[0]);
    path.cubicTo(points[1], points[2], points[3]);
    const QBrush brush = painter.brush();
    // drawPath would otherwise fill the area between the curve and the straight line joining its
    // ends.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setBrush(brush);
}

void FloodFill(QImage& image, QPoint seed, qint16 fillStyle, qint32 colour)
{
    // The surface turns the image into 32-bit RGB in place, even when the next test then leaves.
    PixelSurface surface(image);
    if (!surface.Contains(seed.x(), seed.y()) || fillStyle == fs_Transparent)
        return;
    const qint32 target = surface.Point(seed.x(), seed.y());
    const int width = surface.ScaleWidth();
    const int height = surface.ScaleHeight();
    // The area is found first and coloured after, so that a pattern that
    // leaves points of the old colour does not let the walk return to them.
    QVector<quint8> inArea(qsizetype(width) * height, 0);
    const auto matches = [&](int x, int y) {
        return !inArea[qsizetype(y) * width + x] && surface.Point(x, y) == target;
    };
    QVector<QPoint> pending{seed};
    while (!pending.isEmpty()) {
        const QPoint p = pending.takeLast();
        // Another span may have covered this point since it was put on the list.
        if (!matches(p.x(), p.y()))
            continue;
        int left = p.x();
        while (left > 0 && matches(left - 1, p.y()))
            --left;
        int right = p.x();
        while (right < width - 1 && matches(right + 1, p.y()))
            ++right;
        for (int x = left; x <= right; ++x)
            inArea[qsizetype(p.y()) * width + x] = 1;
        // Only the pixels straight above and below the span are tried, which keeps the area
        // four-connected.
        for (const int y : {p.y() - 1, p.y() + 1}) {
            if (y < 0 || y >= height)
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool open = matches(x, y);
                // One seed per run is enough, since its span grows both ways when taken: with
                // columns 0, 1, 4 and 5 open, only 0 and 4 are added.
                if (open && !inRun)
                    pending.append(QPoint(x, y));
                inRun = open;
            }
        }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (inArea[qsizetype(y) * width + x] && PatternBit(fillStyle, x, y))
                surface.PSet(x, y, colour);
}

} // namespace RasterDraw
