/*
 * Finds tool images by name among the SVG files in the resources and turns them into icons or
 * pixmaps. The other lookups build on resourcePath(), and has() lets icon() and pixmap() answer an
 * unknown name with a null result. Finished pixmaps go into the application-wide QPixmapCache,
 * under a key made of name, size and pixel ratio.
 */
#include "ToolIcons.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace ToolIcons {

QString resourcePath(const QString& name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

bool has(const QString& name)
{
    return !name.isEmpty() && QFile::exists(resourcePath(name));
}

QIcon icon(const QString& name)
{
    return has(name) ? QIcon(resourcePath(name)) : QIcon();
}

QPixmap pixmap(const QString& name, const QSize& size, qreal devicePixelRatio)
{
    // A screen draws the same icons each time it opens, and again on each
    // resize of their images: each is rendered once per size.
    const QString key = QStringLiteral("ToolIcons/%1/%2x%3@%4")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    if (!has(name) || size.isEmpty())
        return QPixmap();
    QSvgRenderer renderer(resourcePath(name));
    // 16x16 at ratio 2 gives 32x32 real pixels, while the painter still works in 16x16 coordinates
    // once the ratio is set.
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Keep the drawing's proportions inside the size asked for.
    QSizeF drawn = renderer.defaultSize();
    // A 48x24 drawing asked for at 16x16 becomes 16x8 and starts at (0, 4), centred.
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QPointF origin((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2);
    renderer.render(&painter, QRectF(origin, drawn));
    painter.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

QStringList names()
{
    QStringList out;
    const QStringList files = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}, QDir::Files,
                                                                        QDir::Name);
    // Drops the four characters of ".svg".
    for (const QString& file : files)
        out.append(file.chopped(4));
    return out;
}

} // namespace ToolIcons
