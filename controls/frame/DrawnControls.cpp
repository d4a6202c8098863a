#include "DrawnControls.h"

#include "PictureBox.h"
#include "Twips.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace DrawnControls {

namespace {

// The last point of the freehand stroke, shared by every drawing box;
// (0, 0) while no stroke is on its way.
QPoint& lastStrokePoint()
{
    static QPoint point;
    return point;
}

QPointF toPixels(const QWidget* box, double x, double y)
{
    return QPointF(x / Twips::perPixelX(box), y / Twips::perPixelY(box));
}

int twipsWide(const QWidget* box, int pixels) { return qRound(Twips::fromPixelsX(box, pixels)); }
int twipsHigh(const QWidget* box, int pixels) { return qRound(Twips::fromPixelsY(box, pixels)); }

} // namespace

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }
QColor ButtonShadow() { return QApplication::palette().color(QPalette::Dark); }

QVector<TwipLine> ButtonLines(int W, int H, bool hasPicture, bool pressed, bool focused)
{
    const int c = hasPicture ? 300 : 0;
    const QColor white(Qt::white);
    const QColor light = pressed ? ButtonShadow() : white;
    const QColor dark = pressed ? white : ButtonShadow();
    QVector<TwipLine> lines = {
        {c, 0, W - 40, 0, light},
        {c, 0, c, H - 40, light},
        {c + 10, 10, W - 40, 10, light},
        {c + 10, 10, c + 10, H - 40, light},
        {W - 40, H - 40, W - 40, 0, dark},
        {W - 40, H - 40, c, H - 40, dark},
        {W - 50, H - 50, W - 50, 0, dark},
        {W - 50, H - 50, c, H - 50, dark},
    };
    if (focused && !pressed) {
        const QColor black(Qt::black);
        lines += {
            {W - 50, 30, W - 50, H - 50, black},
            {c + 10, H - 40, W - 40, H - 40, black},
            {W - 40, 10, W - 40, H - 30, black},
            {c + 10, H - 30, W - 40, H - 30, black},
        };
    }
    return lines;
}

QPoint ButtonCaptionPlace(int scaleWidth, int scaleHeight, int textWidth, int textHeight, bool hasPicture,
                          bool pressed, const QString& caption)
{
    int x = 0;
    if (hasPicture)
        x = 350;
    else if (caption.startsWith(QLatin1Char(' ')))
        x = 50;
    else
        x = qRound(scaleWidth / 2.0 - textWidth / 2.0);
    int y = qRound(scaleHeight / 2.0 - textHeight / 2.0);
    if (pressed) {
        x += qRound(2.0 * x / 100);
        y += qRound(2.0 * y / 100);
    }
    return QPoint(x, y);
}

void ButtonDraw(PictureBox* box, bool pressed, bool focused)
{
    const QColor back = box->parentWidget() ? box->parentWidget()->palette().color(QPalette::Window) : ButtonFace();
    box->setBackColor(back);
    box->Cls();
    const bool hasPicture = !box->Picture().isNull();
    const int W = twipsWide(box, box->width());
    const int H = twipsHigh(box, box->height());
    QPainter painter(&box->image());
    for (const TwipLine& line : ButtonLines(W, H, hasPicture, pressed, focused)) {
        painter.setPen(QPen(line.color, 1));
        painter.drawLine(toPixels(box, line.x1, line.y1), toPixels(box, line.x2, line.y2));
    }
    const QString caption = box->property("Tag").toString();
    const QFontMetrics metrics(box->font());
    const QPoint place = ButtonCaptionPlace(W, H, twipsWide(box, metrics.horizontalAdvance(caption)),
                                            twipsHigh(box, metrics.height()), hasPicture, pressed, caption);
    painter.setFont(box->font());
    painter.setPen(box->palette().color(QPalette::WindowText));
    const QPointF at = toPixels(box, place.x(), place.y());
    painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), caption);
    painter.end();
    box->update();
}

void DrawFreehand(PictureBox* box, int x, int y, int lineWidth, const QColor& color, bool endOfStroke)
{
    QPoint& last = lastStrokePoint();
    if (endOfStroke) {
        last = QPoint();
        return;
    }
    QPainter painter(&box->image());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, qMax(1, lineWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (last.x() > 0)
        painter.drawLine(toPixels(box, last.x(), last.y()), toPixels(box, x, y));
    else
        painter.drawPoint(toPixels(box, x, y));
    painter.end();
    last = QPoint(x, y);
    box->update();
}

float ProgressDraw(PictureBox* box, float percent)
{
    QImage& image = box->image();
    image.fill(ButtonFace());
    QPainter painter(&image);
    const int shown = int(percent + 0.5f);
    if (shown > 0) {
        const QString text = QString::number(shown) + QLatin1Char('%');
        const QFontMetrics metrics(box->font());
        painter.setFont(box->font());
        painter.setPen(Qt::black);
        const int x = box->width() / 2 - metrics.horizontalAdvance(text) / 2;
        const int y = box->height() / 2 - metrics.height() / 2;
        painter.drawText(QPoint(x, y + metrics.ascent()), text);
    }
    if (percent > 0) {
        // The bar inverts what lies under it, the covered digits included.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(QRectF(0, 0, qMin(1.0f, percent / 100.0f) * box->width(), box->height()), Qt::white);
    }
    painter.end();
    box->update();
    return percent;
}

void PictureStretchPaint(QPainter& painter, const QRect& area, const QPixmap& picture)
{
    painter.drawPixmap(area, picture);
}

void PictureTilePaint(QPainter& painter, const QRect& area, const QPixmap& picture)
{
    // A tile is as many twips long as the picture is hundredths of a
    // millimetre: at any dpi that is the picture enlarged by 2540/1440.
    const QSize tile = (QSizeF(picture.deviceIndependentSize()) * (2540.0 / 1440.0)).toSize();
    if (tile.isEmpty())
        return;
    painter.drawTiledPixmap(area, picture.scaled(tile * picture.devicePixelRatio(), Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation));
}

QRegion RegionFromPicture(const QImage& picture)
{
    QRegion region;
    if (picture.isNull())
        return region;
    const QRgb transparent = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y) {
        int runStart = -1;
        for (int x = 0; x < picture.width(); ++x) {
            const bool opaque = picture.pixel(x, y) != transparent;
            if (opaque && runStart < 0)
                runStart = x;
            else if (!opaque && runStart >= 0) {
                region += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
        if (runStart >= 0)
            region += QRect(runStart, y, picture.width() - runStart, 1);
    }
    return region;
}

void ShapeFromPicture(QWidget* form, const QPixmap& picture)
{
    if (!form || picture.isNull())
        return;
    QPalette palette = form->palette();
    palette.setBrush(QPalette::Window, picture);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    form->resize(picture.deviceIndependentSize().toSize());
    const QRegion region = RegionFromPicture(picture.toImage());
    if (!region.isEmpty())
        form->setMask(region);
}

} // namespace DrawnControls
