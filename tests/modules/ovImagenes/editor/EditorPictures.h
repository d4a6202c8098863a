#pragma once

#include "PixelSurface.h"

#include <QImage>
#include <QRect>

// Small pictures for the editor's tests, and what a test reads back.
namespace EditorPictures {

inline QImage filled(int w, int h, qint32 colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(PixelSurface::ToRgb(colour));
    return image;
}

inline qint32 at(const QImage& image, int x, int y)
{
    QImage copy = image;
    return PixelSurface(copy).Point(x, y);
}

inline qint32 grey(int v)
{
    return PixelSurface::RGB(v, v, v);
}

// The smallest rectangle holding every pixel that differs from the colour.
inline QRect boundsOfOther(const QImage& image, qint32 background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline int countOf(const QImage& image, qint32 colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += at(image, x, y) == colour;
    return n;
}

} // namespace EditorPictures
