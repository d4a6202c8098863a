#pragma once

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QVector>
#include <QtGlobal>

#include <array>

class QPainter;

// The drawing primitives of the editor's tools, shared by the picture and
// the previews drawn over it: pens of a width and line style, the eight fill
// patterns, and the shapes between two corners taken inclusively. Nothing is
// antialiased: every pixel is either the pen's colour or untouched.
namespace RasterDraw {

enum eDrawStyle : qint16 { ds_Solid = 0, ds_Dash = 1, ds_Dot = 2, ds_DashDot = 3, ds_DashDotDot = 4, ds_Invisible = 5 };
enum eFillStyle : qint16 {
    fs_Solid = 0,
    fs_Transparent = 1,
    fs_HorizontalLine = 2,
    fs_VerticalLine = 3,
    fs_UpwardDiagonal = 4,
    fs_DownwardDiagonal = 5,
    fs_Cross = 6,
    fs_DiagonalCross = 7,
};

// A pen of that colour number and width; a line style other than solid
// shows only on one-pixel pens, as on the drawing surface the tools mimic.
QPen Pen(qint32 colour, int width, qint16 drawStyle = ds_Solid);
// The fill pattern in that colour; the transparent pattern fills nothing.
QBrush Fill(qint16 fillStyle, qint32 colour);
// Whether the pattern colours the point (x, y) of the picture; patterns
// repeat every 8 pixels from the picture's origin.
bool PatternBit(qint16 fillStyle, qint32 x, qint32 y);

// A painter on the picture with the drawing settings every tool relies on.
void Prepare(QPainter& painter);

void Line(QPainter& painter, QPoint from, QPoint to);
// The box between two corners, both inclusive: outline with the pen, inside
// with the brush.
void Box(QPainter& painter, QPoint a, QPoint b);
// The same box filled entirely with a colour.
void FilledBox(QImage& image, QPoint a, QPoint b, qint32 colour);
void Ellipse(QPainter& painter, QPointF centre, double rx, double ry);
// The box with rounded corners whose corner ellipse is 10 x 10 pixels.
void RoundRect(QPainter& painter, QPoint a, QPoint b);
void Arrow(QPainter& painter, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
void Polyline(QPainter& painter, const QVector<QPoint>& points);
void Polygon(QPainter& painter, const QVector<QPoint>& points);
void Bezier(QPainter& painter, const std::array<QPoint, 4>& points);

// Fills the four-connected area of the seed pixel's colour with the pattern
// in that colour, scan line by scan line. Nothing for a seed outside.
void FloodFill(QImage& image, QPoint seed, qint16 fillStyle, qint32 colour);

// The two head strokes' ends of an arrow from (x1, y1) to (x2, y2).
std::array<QPoint, 2> ArrowHead(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

} // namespace RasterDraw
