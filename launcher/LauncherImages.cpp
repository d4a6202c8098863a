#include "LauncherImages.h"

#include <QPainter>
#include <QSvgRenderer>

namespace LauncherImages {

// Drawn straight by the renderer: the sign-in dialog is the first thing the
// user waits for, and this spares it loading the icon engine.
QPixmap picture(const QString& name, QSize size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/launcher/") + name + QStringLiteral(".svg"));
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace LauncherImages
