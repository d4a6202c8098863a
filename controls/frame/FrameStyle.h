#pragma once

#include <QProxyStyle>

// The application's style with the frames of line edits drawn from a cache.
// The frame of a line edit is an antialiased rounded outline, and stroking it
// costs far more than the rest of the field's paint; a screen shows dozens of
// fields of a few sizes, so each frame is drawn once per size, state and
// palette into a pixmap and copied from there. Only plain copies onto a
// raster surface use the cache; everything else draws as the base style does.
class FrameStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit FrameStyle(QStyle* base = nullptr);

    // Wraps the application's current style, once; later calls do nothing.
    static void Install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    static bool copiesExactly(const QStyleOption* option, const QPainter* painter);
};
