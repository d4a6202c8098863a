#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The application's style with the dearest of its pieces made once.
// - The frame of a line edit is an antialiased rounded outline, and stroking
//   it costs far more than the rest of the field's paint; a screen shows
//   dozens of fields of a few sizes, so each frame is drawn once per size,
//   state and colours into a pixmap and copied from there. Only plain copies
//   onto a raster surface use the cache; everything else draws as the base
//   style does.
// - The title-bar icons, read from image files each time they are asked for
//   (every window of the host reads them for its menu), are read once.
class CachingStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit CachingStyle(QStyle* base = nullptr);

    // Wraps the application's current style, once; later calls do nothing.
    static void Install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    static bool copiesExactly(const QStyleOption* option, const QPainter* painter);

    mutable QHash<quint64, QIcon> m_titleBarIcons;
};
