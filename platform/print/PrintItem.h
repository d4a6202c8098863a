#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

// One laid-out mark on a page, in twips from the paper's top-left corner.
// A page is nothing but a list of these, painted in order, so what a page
// shows can be checked without painting it.
struct PrintItem
{
    enum Kind { Text, Line, Rect, Image };

    Kind kind = Text;
    // Text: the box of one line of text (never wrapped again when painted);
    // Rect and Image: the area covered.
    QRectF rect;
    // Line: its two ends.
    QLineF line;
    QString text;
    QFont font;
    // Text: horizontal placement of the line in its box.
    Qt::Alignment alignment = Qt::AlignLeft;
    // Text colour, or the pen of a line or an outline.
    QColor color = Qt::black;
    // Line and Rect outline, in twips; a Rect with 0 has no outline.
    qreal penWidth = 0;
    // Rect: the fill; invalid means none.
    QColor fill;
    QImage image;
};
