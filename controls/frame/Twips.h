#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

// Sizes and places of the screens' layout rules are in twips (1440 to the
// inch); they become pixels here, once, by the dpi of the screen the widget
// is on.
namespace Twips {

inline double perPixelX(const QWidget* widget) { return 1440.0 / (widget ? widget->logicalDpiX() : 96); }
inline double perPixelY(const QWidget* widget) { return 1440.0 / (widget ? widget->logicalDpiY() : 96); }

inline int toPixelsX(const QWidget* widget, double twips) { return qRound(twips / perPixelX(widget)); }
inline int toPixelsY(const QWidget* widget, double twips) { return qRound(twips / perPixelY(widget)); }
inline double fromPixelsX(const QWidget* widget, int pixels) { return pixels * perPixelX(widget); }
inline double fromPixelsY(const QWidget* widget, int pixels) { return pixels * perPixelY(widget); }

inline QRect toPixels(const QWidget* widget, double left, double top, double width, double height)
{
    return QRect(toPixelsX(widget, left), toPixelsY(widget, top), toPixelsX(widget, width),
                 toPixelsY(widget, height));
}

} // namespace Twips
