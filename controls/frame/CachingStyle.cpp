#include "CachingStyle.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

const char* const installedMark = "CachingStyleInstalled";

// Larger frames are rare and would fill the cache with mostly empty pixels.
constexpr int kMaxCachedPixels = 64 * 1024;

// Screens give their fields palettes of their own with the same colours:
// the colours, not the palette's identity, pick the frame.
size_t paletteColours(const QPalette& palette)
{
    size_t seed = 0;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush& brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            seed = qHashMulti(seed, brush.color().rgba(), int(brush.style()));
        }
    return seed;
}

QString frameKey(const QStyleOptionFrame& frame, const QWidget* widget, const QPainter* painter, qreal dpr)
{
    return QStringLiteral("CachingStyle-le-%1x%2-%3-%4-%5-%6-%7-%8-%9-%10")
        .arg(frame.rect.width())
        .arg(frame.rect.height())
        .arg(uint(frame.state))
        .arg(paletteColours(frame.palette))
        .arg(frame.lineWidth)
        .arg(frame.midLineWidth)
        .arg(int(frame.direction))
        .arg(dpr)
        .arg(QLatin1String(widget ? widget->metaObject()->className() : "-"))
        .arg(int(painter->renderHints()));
}

// The icons of a window's title bar and menu: image files, the same for
// every window.
bool isTitleBarIcon(QStyle::StandardPixmap icon)
{
    switch (icon) {
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton: return true;
    default: return false;
    }
}

} // namespace

CachingStyle::CachingStyle(QStyle* base) : QProxyStyle(base) {}

void CachingStyle::Install()
{
    QStyle* current = QApplication::style();
    // A style sheet on the application wraps the style in use, so the
    // application keeps a mark of the installation as well.
    if (qobject_cast<CachingStyle*>(current) || qApp->property(installedMark).toBool())
        return;
    qApp->setProperty(installedMark, true);
    // A new instance of the same style: the current one stays the
    // application's until the new one replaces it, and goes with it.
    QStyle* base = QStyleFactory::create(current->name());
    QApplication::setStyle(new CachingStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion"))));
}

// A pixmap copied at a whole pixel onto a raster surface gives the pixels
// the base style would have drawn there.
bool CachingStyle::copiesExactly(const QStyleOption* option, const QPainter* painter)
{
    if (!painter || !painter->isActive() || !painter->paintEngine()
        || painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0
        || painter->brush().style() != Qt::NoBrush)
        return false;
    const QTransform& transform = painter->transform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()))
        return false;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    if (dpr != std::floor(dpr))
        return false;
    const QSize size = option->rect.size();
    return !size.isEmpty() && qint64(size.width()) * size.height() * dpr * dpr <= kMaxCachedPixels;
}

void CachingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_FrameLineEdit || !frame || !copiesExactly(option, painter)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal dpr = painter->device()->devicePixelRatio();
    const QString key = frameKey(*frame, widget, painter, dpr);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(frame->rect.size() * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QStyleOptionFrame atOrigin(*frame);
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QPainter drawing(&pixmap);
        drawing.setRenderHints(painter->renderHints());
        QProxyStyle::drawPrimitive(element, &atOrigin, &drawing, widget);
        drawing.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(frame->rect.topLeft(), pixmap);
}

QIcon CachingStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (option || !isTitleBarIcon(standardIcon))
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const Qt::LayoutDirection direction = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    const quint64 key = (quint64(standardIcon) << 8) | quint64(direction);
    auto it = m_titleBarIcons.constFind(key);
    if (it == m_titleBarIcons.constEnd())
        it = m_titleBarIcons.insert(key, QProxyStyle::standardIcon(standardIcon, option, widget));
    return *it;
}
