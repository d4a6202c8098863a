/*
 * Turns pointer input and commands into changes of one canvas image and records undo snapshots of
 * it. Press, move and release share nX1 to nY2 and branch on nTool: freehand tools paint straight
 * into the canvas, while shapes, polygon, curve and selection stay previews in PaintOverlay until
 * finished. FinishPending also branches on nTool, so it must run before the tool changes. While
 * sngZoom is not 1 the canvas holds a scaled copy, and m_zoom keeps the picture that ImageZoom
 * puts back. Signals tell the window when to repaint, resize or refresh its buttons.
 */
#include "ImagenModel.h"

#include "PixelSurface.h"
#include "RasterDraw.h"
#include "mdlGeneral.h"

#include "PicFormat32.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace {

// A zoom step multiplies or divides the scale by this.
constexpr float kZoomStep = 1.25f;
// Zooming in stops before the doubled next scale passes this many twips.
constexpr double kZoomLimitTwips = 100000.0;
// An effect does not make the picture wider or higher than this (twips).
constexpr double kResizeLimitTwips = 50000.0;
// A curve starts with its handles this far from the press point.
constexpr int kBezierSpread = 50;

// A new QImage has undefined pixels, so the fill is what makes the canvas, a grown border or a
// selection start out in the background colour.
QImage blankCanvas(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(PixelSurface::ToRgb(ImagenModel::kBackColor));
    return image;
}

// These tools have a start and an end point and are previewed by drawShape while the button is
// down. Polygon and curve are not among them because they stay pending after the release.
bool isShapeTool(qint16 tool)
{
    switch (tool) {
    case ImagenModel::tl_Linea:
    case ImagenModel::tl_Rectangulo:
    case ImagenModel::tl_Elipse:
    case ImagenModel::tl_Flecha:
    case ImagenModel::tl_RectanguloRedondeado:
        return true;
    default:
        return false;
    }
}

bool usesAxes(qint16 tool)
{
    return tool == ImagenModel::tl_Linea || tool == ImagenModel::tl_Flecha;
}

} // namespace

// The canvas gets its design size before NewImage runs, because NewImage reuses the size of the
// current canvas.
ImagenModel::ImagenModel(QObject* parent) : QObject(parent)
{
    font = QFont(QStringLiteral("Sans Serif"), 10);
    m_canvas = blankCanvas(QSize(kDesignWidth, kDesignHeight));
    NewImage();
}

// Replaces the whole picture. The conversion keeps the canvas in one pixel format whatever the
// source had, and evtCanvasResized follows the repaint signal only when the size differs. Code
// that alters m_canvas in place bypasses this and has to emit its own signals.
void ImagenModel::setCanvas(const QImage& image)
{
    const QSize before = m_canvas.size();
    m_canvas = image.convertToFormat(QImage::Format_RGB32);
    changed();
    if (m_canvas.size() != before)
        emit evtCanvasResized();
}

// ---------------------------------------------------------------- the picture file

void ImagenModel::NewImage()
{
    const QSize size = m_canvas.size();
    // The old picture is being thrown away, so the zoom state is reset directly instead of through
    // ImageZoom, which would first put the old picture back.
    m_zoom = QImage();
    sngZoom = 1.0f;
    bChanged = false;
    sImagePath.clear();
    bPolygonOpen = false;
    // One placeholder point; PaintOverlay does not look at it until bPolygonOpen is set and a
    // second point exists.
    aPolygon = {QPoint()};
    m_bezierShown = false;
    hideSelection();
    setCanvas(blankCanvas(size));
    ClearImageBuffer();
}

ImagenModel::eLoad ImagenModel::LoadImage(const QString& path)
{
    // The picture is read before anything is changed, so a failed load returns with the canvas and
    // the undo ring untouched.
    const QImage picture = PicFormat32::ReadByContent(path);
    if (picture.isNull())
        return mdlGeneral::bFileExist(path) ? ld_NotPicture : ld_Missing;
    LoadImageFrom(picture);
    return ld_Loaded;
}

void ImagenModel::LoadImageFrom(const QImage& picture)
{
    // The zoom must end before the new picture goes in: with sngZoom still different from 1,
    // ApplyTool could later restore m_zoom and overwrite the loaded picture with the old one.
    ImageZoom(QPoint(), true);
    hideSelection();
    setCanvas(picture);
    ClearImageBuffer();
    ApplyTool();
}

// QSaveFile collects the data in a temporary file and replaces the target at commit, so an earlier
// file survives when encoding or writing fails. bChanged is cleared only after the commit
// succeeds.
bool ImagenModel::WriteImage(const QString& path, QString& sError)
{
    PlaceSelection();
    ImageZoom(QPoint(), true);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        sError = file.errorString();
        return false;
    }
    if (!m_canvas.save(&file, "BMP")) {
        sError = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        sError = file.errorString();
        return false;
    }
    bChanged = false;
    return true;
}

// ---------------------------------------------------------------- undo ring

void ImagenModel::ClearImageBuffer()
{
    m_buffers.ClearImageBuffer(m_canvas);
    emit evtButtons();
}

void ImagenModel::SetImageBuffer()
{
    m_buffers.SetImageBuffer(m_canvas);
    bChanged = true;
    emit evtButtons();
}

// Pending work is put into the picture first, so undo starts from what the user sees. A moved or
// pasted selection takes a snapshot when it is placed, and this undo then steps back from that
// snapshot.
void ImagenModel::Undo()
{
    ImageZoom(QPoint(), true);
    if (m_selectionShown)
        PlaceSelection();
    else
        FinishPending();
    if (!m_buffers.CanUndo())
        return;
    setCanvas(m_buffers.Undo());
    emit evtButtons();
}

void ImagenModel::Redo()
{
    ImageZoom(QPoint(), true);
    // The floating selection is dropped here, not placed, since placing it could record a new
    // snapshot ahead of the redo.
    if (m_selectionShown)
        hideSelection();
    if (m_buffers.CanRedo())
        setCanvas(m_buffers.Redo());
    FinishPending();
    emit evtButtons();
}

// ---------------------------------------------------------------- tools

void ImagenModel::ChooseTool(qint16 tool)
{
    // Must come before nTool changes: FinishPending looks at nTool to know whether a polygon, a
    // curve or a selection is waiting.
    FinishPending();
    // Numbers outside the tool list are clamped to its ends, so 25 becomes 17 and -1 becomes 0.
    nTool = qint16(qBound(0, int(tool), kTools - 1));
    ApplyTool();
}

// Any tool but the selection tool places a floating selection. The colour picker and the hand keep
// a zoomed view; the others, the zoom tool included, go back to scale 1.
void ImagenModel::ApplyTool()
{
    if (nTool == tl_Zoom && sngZoom == 1.0f)
        m_zoom = m_canvas;
    if (nTool != tl_Seleccion)
        PlaceSelection();
    if (nTool != tl_SeleccionColor && nTool != tl_Mano)
        ImageZoom(QPoint(), true);
    changed();
}

// Starts a stroke or a pending figure at p. Only the left button sets bMouseDown, so the moves and
// the release of a right press alone are ignored and leave no snapshot.
void ImagenModel::MouseDown(QPoint p, Qt::MouseButton button, qint16 shift)
{
    Q_UNUSED(shift);
    if (button == Qt::RightButton) {
        const qint32 colour = PixelSurface(m_canvas).Point(p.x(), p.y());
        // The right button sets the fill colour and the left one, further down, the fore colour.
        // kInvalidColor is skipped in both, so the swatch keeps its value.
        if (nTool == tl_SeleccionColor && colour != PixelSurface::kInvalidColor)
            nFillColor = colour;
        return;
    }
    if (button != Qt::LeftButton)
        return;
    bMouseDown = true;
    nX1 = p.x();
    nY1 = p.y();
    switch (nTool) {
    case tl_Seleccion:
        PlaceSelection();
        nX2 = nX1;
        nY2 = nY1;
        break;
    case tl_Linea:
    case tl_Flecha:
    case tl_Rectangulo:
    case tl_Elipse:
    case tl_RectanguloRedondeado:
        // The end point starts on the press point; otherwise the preview would stretch to where
        // the previous drag ended until the first move.
        nX2 = nX1;
        nY2 = nY1;
        break;
    case tl_SeleccionColor: {
        const qint32 colour = PixelSurface(m_canvas).Point(p.x(), p.y());
        if (colour != PixelSurface::kInvalidColor)
            nForeColor = colour;
        break;
    }
    case tl_Borrador:
        drawEraser(p.x(), p.y());
        break;
    case tl_Relleno:
        RasterDraw::FloodFill(m_canvas, p, nInsideFillStyle, nForeColor);
        break;
    case tl_Lapiz:
        drawPencilSegment(p, p);
        break;
    case tl_Aerosol:
        drawAirBrush(p.x(), p.y(), 4 * PenWidth());
        break;
    case tl_Poligono:
        // The first press opens the polygon with one point and later presses add one each. For
        // example, press at (10,10), drag to (50,10), then press at (50,40) gives three points,
        // and a further drag moves just the last.
        if (bPolygonOpen) {
            aPolygon.append(p);
        } else {
            bPolygonOpen = true;
            aPolygon = {p};
        }
        break;
    case tl_Curva:
        // Only the first press creates the handles. Later presses merely set nX1 and nY1, from
        // which MouseMove shifts the whole curve.
        if (!m_bezierShown)
            placeBezierHandles(p);
        break;
    case tl_PincelFiltro:
        ImageFilter(nBrushFilter, p.x(), p.y());
        break;
    case tl_Pincel:
        drawBrush(nBrushShape, p.x(), p.y());
        break;
    case tl_Mano:
        bDragging = true;
        break;
    default:
        break;
    }
    changed();
}

void ImagenModel::MouseMove(QPoint p, qint16 shift)
{
    if (!bMouseDown)
        return;
    switch (nTool) {
    case tl_Seleccion:
        AdjustP2(p.x(), p.y(), shift, false);
        break;
    case tl_Borrador:
        drawEraser(p.x(), p.y());
        break;
    case tl_Lapiz: {
        // nX1 and nY1 follow the pointer, so each segment begins where the last one ended and a
        // fast stroke has no gaps.
        const QPoint from(nX1, nY1);
        nX2 = nX1;
        nY2 = nY1;
        nX1 = p.x();
        nY1 = p.y();
        drawPencilSegment(from, p);
        break;
    }
    case tl_Linea:
    case tl_Flecha:
    case tl_Rectangulo:
    case tl_Elipse:
    case tl_RectanguloRedondeado:
        AdjustP2(p.x(), p.y(), shift, usesAxes(nTool));
        break;
    case tl_Aerosol:
        drawAirBrush(p.x(), p.y(), 4 * PenWidth());
        break;
    case tl_Poligono:
        // With a single point the drag adds the second one, so the first corner stays where it was
        // pressed. From then on the drag moves the last corner.
        if (aPolygon.size() > 1)
            aPolygon.last() = p;
        else
            aPolygon.append(p);
        break;
    case tl_Curva: {
        // The step is measured from the previous move, not from the press, because nX1 and nY1 are
        // updated below. All four handles shift alike and the curve keeps its form.
        const QPoint delta(p.x() - nX1, p.y() - nY1);
        for (QPoint& handle : m_bezier)
            handle += delta;
        nX1 = p.x();
        nY1 = p.y();
        break;
    }
    case tl_PincelFiltro:
        ImageFilter(nBrushFilter, p.x(), p.y());
        break;
    case tl_Pincel:
        drawBrush(nBrushShape, p.x(), p.y());
        break;
    default:
        // The remaining tools do nothing during a drag, so no repaint is asked for.
        return;
    }
    changed();
}

// Ends the drag: selection and shapes take their final end point, the zoom tool changes the scale,
// and most finished strokes are recorded for undo.
void ImagenModel::MouseUp(QPoint p, qint16 shift)
{
    if (!bMouseDown)
        return;
    nX2 = p.x();
    nY2 = p.y();
    switch (nTool) {
    case tl_Seleccion: {
        // A marquee less than 2 pixels wide or high has no inside, so it counts as a plain click
        // and leaves no selection.
        if (std::abs(nX2 - nX1) < 2 || std::abs(nY2 - nY1) < 2) {
            hideSelection();
            bSelectionLifted = false;
            break;
        }
        AdjustP2(p.x(), p.y(), shift, false);
        // The marquee's line is not part of the selection. Dragging from x 10 to x 20 gives a left
        // edge of 11 and a width of 9, so pixels 11 to 19 are taken.
        const QRect inside(QPoint(qMin(nX1, nX2) + 1, qMin(nY1, nY2) + 1),
                           QSize(std::abs(nX2 - nX1) - 1, std::abs(nY2 - nY1) - 1));
        m_selection = blankCanvas(inside.size());
        {
            QPainter painter(&m_selection);
            painter.drawImage(QPoint(0, 0), m_canvas, inside);
        }
        m_selectionPos = inside.topLeft();
        m_selectionShown = true;
        // The pixels are so far only copied and the canvas still shows them. The flag tells
        // SelectionMouseDown and Delete to clear that area, and PlaceSelection that putting them
        // back changes nothing.
        bSelectionLifted = true;
        emit evtButtons();
        break;
    }
    case tl_Linea:
    case tl_Flecha:
    case tl_Rectangulo:
    case tl_Elipse:
    case tl_RectanguloRedondeado:
        AdjustP2(p.x(), p.y(), shift, usesAxes(nTool));
        drawFinalShape();
        break;
    case tl_Zoom: {
        // At scale 1 the canvas is the real picture, so it is copied anew before scaling. At other
        // scales m_zoom already holds it and must not be replaced by the scaled view.
        if (sngZoom == 1.0f)
            m_zoom = m_canvas;
        QPoint focus;
        if (shift == shf_Ctrl) {
            const float zoom = sngZoom / kZoomStep;
            // Zooming out stops before the picture shrinks below a pixel.
            if (mdlEffect::ResizedSize(m_zoom.size(), zoom, zoom).isEmpty())
                break;
            sngZoom = zoom;
            focus = QPoint(RoundEven(kTwipsPerPixel * p.x() / double(kZoomStep)),
                           RoundEven(kTwipsPerPixel * p.y() / double(kZoomStep)));
        } else {
            // The next scale is doubled and turned into twips. A picture 383 pixels wide reaches
            // about 7.45 after nine steps; the tenth, about 9.31, would give some 107000 twips and
            // is refused.
            const double grown = double(sngZoom) * kZoomStep * 2.0 * kTwipsPerPixel;
            if (m_zoom.width() * grown > kZoomLimitTwips || m_zoom.height() * grown > kZoomLimitTwips)
                break;
            sngZoom *= kZoomStep;
            // The clicked point is carried over to the new scale: x 100 becomes 100 * 15 * 1.25 =
            // 1875 twips when zooming in, and 1200 when zooming out.
            focus = QPoint(RoundEven(kTwipsPerPixel * p.x() * double(kZoomStep)),
                           RoundEven(kTwipsPerPixel * p.y() * double(kZoomStep)));
        }
        ImageZoom(focus, false);
        break;
    }
    case tl_Mano:
        bDragging = false;
        break;
    default:
        break;
    }
    // Cleared before the closing repaint, so PaintOverlay no longer draws the preview over the
    // finished shape.
    bMouseDown = false;
    // The tools listed here take no snapshot on release: text, polygon and curve record one when
    // they are committed, a selection when it is placed after a change, and zooming alters only
    // the view.
    switch (nTool) {
    case tl_Seleccion:
    case tl_Texto:
    case tl_Poligono:
    case tl_Curva:
    case tl_Zoom:
        break;
    default:
        SetImageBuffer();
    }
    changed();
}

// Sets the end point of a drag from the start point nX1, nY1. The shift state is compared as a
// whole, so Shift and Ctrl held together count as neither and the point stays free.
void ImagenModel::AdjustP2(qint32 x, qint32 y, qint16 shift, bool bAxes)
{
    const qint32 dx = std::abs(x - nX1);
    const qint32 dy = std::abs(y - nY1);
    if (shift == shf_Shift) {
        // Shift makes both sides equal to the shorter distance and keeps the direction of the
        // drag. From (10,10), a pointer at (30,50) gives (30,30).
        if (dy >= dx) {
            nX2 = x;
            nY2 = y > nY1 ? nY1 + dx : nY1 - dx;
        } else {
            nY2 = y;
            nX2 = x > nX1 ? nX1 + dy : nX1 - dy;
        }
    } else if (shift == shf_Ctrl && bAxes) {
        // Ctrl locks lines and arrows to the axis with the longer distance. From (10,10), a
        // pointer at (30,50) gives (10,50), a vertical line.
        if (dy >= dx) {
            nX2 = nX1;
            nY2 = y;
        } else {
            nX2 = x;
            nY2 = nY1;
        }
    } else {
        nX2 = x;
        nY2 = y;
    }
}

void ImagenModel::FinishPending()
{
    switch (nTool) {
    case tl_Seleccion:
        PlaceSelection();
        break;
    case tl_Poligono:
        if (bPolygonOpen)
            closePolygon();
        break;
    case tl_Curva:
        if (m_bezierShown)
            finishCurve();
        break;
    default:
        break;
    }
}

void ImagenModel::CommitText(QPoint topLeft, const QString& text)
{
    if (!text.isEmpty()) {
        QPainter painter(&m_canvas);
        RasterDraw::Prepare(painter);
        painter.setFont(font);
        painter.setPen(PixelSurface::ToQColor(nForeColor));
        // drawText expects the baseline, so the font's ascent is added to make topLeft the upper
        // corner of the text.
        const QFontMetrics metrics(font);
        painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    }
    SetImageBuffer();
    changed();
}

// The pen and brush of a shape by the fill mode: the outline alone, the
// outline with the inside in the fill colour, or everything in the fill
// colour; the inside in the chosen pattern.
void ImagenModel::shapePenAndFill(QPainter& painter) const
{
    const qint32 outline = nFillMode == 2 ? nFillColor : nForeColor;
    painter.setPen(RasterDraw::Pen(outline, PenWidth(), nDrawStyle));
    painter.setBrush(nFillMode == 0 ? QBrush(Qt::NoBrush) : RasterDraw::Fill(nInsideFillStyle, nFillColor));
}

// Draws from nX1, nY1 to nX2, nY2 for both the preview and the final shape, so what is dragged is
// what ends up in the picture.
void ImagenModel::drawShape(QPainter& painter, qint16 tool) const
{
    RasterDraw::Prepare(painter);
    const QPoint a(nX1, nY1), b(nX2, nY2);
    if (tool == tl_Linea || tool == tl_Flecha) {
        painter.setPen(RasterDraw::Pen(nForeColor, PenWidth(), nDrawStyle));
        painter.setBrush(Qt::NoBrush);
        if (tool == tl_Linea)
            RasterDraw::Line(painter, a, b);
        else
            RasterDraw::Arrow(painter, nX1, nY1, nX2, nY2);
        return;
    }
    shapePenAndFill(painter);
    switch (tool) {
    case tl_Rectangulo:
        if (a != b)
            RasterDraw::Box(painter, a, b);
        break;
    case tl_Elipse:
        // Dividing by 2.0 keeps half pixels: x from 10 to 15 gives centre 12.5 and radius 2.5. A
        // drag without width draws nothing.
        if (nX2 != nX1)
            RasterDraw::Ellipse(painter, QPointF((nX1 + nX2) / 2.0, (nY1 + nY2) / 2.0), std::abs(nX2 - nX1) / 2.0,
                                std::abs(nY2 - nY1) / 2.0);
        break;
    case tl_RectanguloRedondeado:
        RasterDraw::RoundRect(painter, a, b);
        break;
    default:
        break;
    }
}

// Uses the end point as it stands, so AdjustP2 has to run first for Shift and Ctrl to count.
void ImagenModel::drawFinalShape()
{
    QPainter painter(&m_canvas);
    drawShape(painter, nTool);
}

void ImagenModel::drawEraser(qint32 x, qint32 y)
{
    const int w = PenWidth();
    QPainter painter(&m_canvas);
    RasterDraw::Prepare(painter);
    painter.setPen(RasterDraw::Pen(kBackColor, w));
    painter.setBrush(Qt::NoBrush);
    // The box lies to the right of and above the pointer: at pen width 4 it runs from (x, y) to (x
    // + 4, y - 4).
    RasterDraw::Box(painter, QPoint(x, y), QPoint(x + w, y - w));
}

void ImagenModel::drawPencilSegment(QPoint from, QPoint to)
{
    QPainter painter(&m_canvas);
    RasterDraw::Prepare(painter);
    painter.setPen(RasterDraw::Pen(nForeColor, PenWidth()));
    RasterDraw::Line(painter, from, to);
}

// Scatters dots over a square of the given size centred on the pointer, one for every four pixels
// of its area. Pen width 3 gives size 12 and 36 dots per event.
void ImagenModel::drawAirBrush(qint32 x, qint32 y, qint32 size)
{
    m_airbrush.ReseedFromClock();
    PixelSurface surface(m_canvas);
    const qint32 count = RoundEven(double(size) * size * 0.25);
    for (qint32 n = 0; n < count; ++n) {
        // The two numbers are drawn in separate statements because C++ does not fix the order in
        // which call arguments are evaluated; this way x gets the first and y the second.
        const double r1 = m_airbrush.Next();
        const double r2 = m_airbrush.Next();
        surface.PSet(RoundEven(x - size / 2.0 + size * r1), RoundEven(y - size / 2.0 + size * r2), nForeColor);
    }
}

void ImagenModel::drawBrush(qint16 shape, qint32 x, qint32 y)
{
    // The brush reaches b pixels to each side of the pointer, 3 at the smallest dot size. The dot
    // size changes this reach, not the line, which stays 1 pixel wide.
    const qint32 b = 3 * PenWidth();
    const QPoint c(x, y);
    QPainter painter(&m_canvas);
    RasterDraw::Prepare(painter);
    painter.setPen(RasterDraw::Pen(nForeColor, 1));
    painter.setBrush(Qt::NoBrush);
    switch (shape) {
    case 0:
        // FilledBox works on the image itself, and Qt allows one active painter per device, so
        // this one is ended first.
        painter.end();
        RasterDraw::FilledBox(m_canvas, QPoint(x - b, y - b), QPoint(x + b, y + b), nForeColor);
        break;
    case 1:
        painter.setBrush(RasterDraw::Fill(nInsideFillStyle, nForeColor));
        RasterDraw::Ellipse(painter, c, b, b);
        break;
    case 2:
        RasterDraw::Box(painter, QPoint(x - b, y - b), QPoint(x + b, y + b));
        break;
    case 3:
        RasterDraw::Ellipse(painter, c, b, b);
        break;
    case 4:
        RasterDraw::Line(painter, QPoint(x - b, y), QPoint(x + b, y));
        RasterDraw::Line(painter, QPoint(x, y - b), QPoint(x, y + b));
        break;
    case 5:
        RasterDraw::Line(painter, QPoint(x - b, y + b), QPoint(x + b, y - b));
        RasterDraw::Line(painter, QPoint(x - b, y - b), QPoint(x + b, y + b));
        break;
    case 6:
        RasterDraw::Line(painter, QPoint(x - b, y + b), QPoint(x + b, y - b));
        break;
    case 7:
        RasterDraw::Line(painter, QPoint(x - b, y - b), QPoint(x + b, y + b));
        break;
    case 8:
        RasterDraw::Line(painter, QPoint(x - b, y), QPoint(x + b, y));
        break;
    case 9:
        RasterDraw::Line(painter, QPoint(x, y - b), QPoint(x, y + b));
        break;
    default:
        break;
    }
}

// Draws the collected points as a filled shape, where the preview shows just an open line. The
// inner block ends the painter before the snapshot is taken.
void ImagenModel::closePolygon()
{
    {
        QPainter painter(&m_canvas);
        RasterDraw::Prepare(painter);
        shapePenAndFill(painter);
        RasterDraw::Polygon(painter, aPolygon);
    }
    bPolygonOpen = false;
    aPolygon = {QPoint()};
    SetImageBuffer();
    changed();
}

void ImagenModel::placeBezierHandles(QPoint p)
{
    m_bezier = {QPoint(p.x() - kBezierSpread, p.y() - kBezierSpread), QPoint(p.x() + kBezierSpread, p.y() - kBezierSpread),
                QPoint(p.x() - kBezierSpread, p.y() + kBezierSpread),
                QPoint(p.x() + kBezierSpread, p.y() + kBezierSpread)};
    m_bezierShown = true;
}

// Handles are stored by their top-left corners, while the curve runs through their centres: a
// handle at (47,47) stands for the point (50,50).
std::array<QPoint, 4> ImagenModel::bezierPoints() const
{
    std::array<QPoint, 4> points;
    const QPoint half(kHandleSize / 2, kHandleSize / 2);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = m_bezier[i] + half;
    return points;
}

int ImagenModel::BezierHandleAt(QPoint p) const
{
    if (!m_bezierShown)
        return -1;
    // Where handles overlap, the one with the lowest index is taken.
    for (int i = 0; i < int(m_bezier.size()); ++i)
        if (QRect(m_bezier[std::size_t(i)], QSize(kHandleSize, kHandleSize)).contains(p))
            return i;
    return -1;
}

void ImagenModel::MoveBezierHandle(int index, QPoint delta)
{
    // BezierHandleAt returns -1 when it finds no handle, and that value is ignored here.
    if (index < 0 || index >= int(m_bezier.size()))
        return;
    m_bezier[std::size_t(index)] += delta;
    changed();
}

void ImagenModel::finishCurve()
{
    {
        QPainter painter(&m_canvas);
        RasterDraw::Prepare(painter);
        painter.setPen(RasterDraw::Pen(nForeColor, PenWidth(), nDrawStyle));
        RasterDraw::Bezier(painter, bezierPoints());
    }
    m_bezierShown = false;
    SetImageBuffer();
    changed();
}

// ---------------------------------------------------------------- selection

void ImagenModel::hideSelection()
{
    if (!m_selectionShown)
        return;
    m_selectionShown = false;
    emit evtButtons();
    changed();
}

// Merges the floating selection into the canvas and does nothing when there is none, so callers
// need not check.
void ImagenModel::PlaceSelection()
{
    if (!m_selectionShown)
        return;
    m_selectionShown = false;
    {
        QPainter painter(&m_canvas);
        painter.drawImage(m_selectionPos, m_selection);
    }
    // A selection still marked as lifted was never moved or altered, so placing it leaves the
    // picture as it was and needs no undo step.
    if (!bSelectionLifted)
        SetImageBuffer();
    emit evtButtons();
    changed();
}

void ImagenModel::SelectionMouseDown(QPoint canvasPoint, qint16 shift)
{
    bSelectionMoving = true;
    // The first press clears the area the pixels came from, which makes the drag a move. With Ctrl
    // the area stays and the drag makes a copy.
    if (bSelectionLifted && shift != shf_Ctrl) {
        const QRect box = SelectionRect();
        RasterDraw::FilledBox(m_canvas, box.topLeft(), box.bottomRight(), kBackColor);
    }
    bSelectionLifted = false;
    // During a selection drag nX1 and nY1 hold the grip point relative to the selection's corner,
    // not a canvas point.
    nX1 = canvasPoint.x() - m_selectionPos.x();
    nY1 = canvasPoint.y() - m_selectionPos.y();
    changed();
}

void ImagenModel::SelectionMouseMove(QPoint canvasPoint)
{
    if (!bSelectionMoving)
        return;
    nX2 = canvasPoint.x() - m_selectionPos.x();
    nY2 = canvasPoint.y() - m_selectionPos.y();
    // Moves the corner until the grip point is under the pointer again. With the corner at (20,20)
    // and a press at (25,30) the grip is (5,10); a move to (40,30) shifts the corner to (35,20).
    m_selectionPos += QPoint(nX2 - nX1, nY2 - nY1);
    changed();
}

void ImagenModel::SelectionMouseUp()
{
    bSelectionLifted = false;
    bSelectionMoving = false;
    changed();
}

void ImagenModel::Copy()
{
    if (!m_selection.isNull())
        m_clipboard = m_selection;
    emit evtButtons();
}

void ImagenModel::Delete()
{
    if (!m_selectionShown)
        return;
    m_selectionShown = false;
    // Only an untouched selection still has its pixels in the canvas. After a move or a paste,
    // hiding the floating image is enough.
    if (bSelectionLifted) {
        const QRect box = SelectionRect();
        RasterDraw::FilledBox(m_canvas, box.topLeft(), box.bottomRight(), kBackColor);
    }
    SetImageBuffer();
    changed();
}

void ImagenModel::Cut()
{
    if (!m_selectionShown)
        return;
    // Delete hides the selection but keeps its image in m_selection, so Copy can still take it
    // afterwards.
    Delete();
    Copy();
}

void ImagenModel::Paste()
{
    if (m_clipboard.isNull())
        return;
    FinishPending();
    PlaceSelection();
    m_selection = m_clipboard;
    // Pasted pixels did not come from the canvas below, so a drag must not clear anything there
    // and placing them must record a snapshot.
    bSelectionLifted = false;
    m_selectionPos = QPoint(0, 0);
    m_selectionShown = true;
    if (nTool != tl_Seleccion) {
        // The tool is set before ApplyTool, which would otherwise place the new selection at once.
        nTool = tl_Seleccion;
        ApplyTool();
        emit evtToolChanged();
    }
    emit evtButtons();
    changed();
}

void ImagenModel::Crop()
{
    if (!m_selectionShown)
        return;
    // Hidden before the canvas is replaced, so the repaint does not draw the selection over its
    // own picture.
    m_selectionShown = false;
    setCanvas(m_selection);
    SetImageBuffer();
}

void ImagenModel::Clean()
{
    // Finishing pending work first lets it enter the undo ring before the empty canvas does.
    FinishPending();
    m_canvas.fill(PixelSurface::ToRgb(kBackColor));
    SetImageBuffer();
    changed();
}

// ---------------------------------------------------------------- zoom, effects, filters

void ImagenModel::ImageZoom(QPoint twips, bool bRestore)
{
    if (bRestore) {
        if (sngZoom == 1.0f)
            return;
        sngZoom = 1.0f;
        setCanvas(m_zoom);
        return;
    }
    m_effect.sngResizeFactorX = sngZoom;
    m_effect.sngResizeFactorY = sngZoom;
    // Each scale is computed from m_zoom, not from the canvas on show, so repeated zooming does
    // not add up losses.
    QImage scaled = m_zoom;
    m_effect.ApplyEffect(mdlEffect::eff_Resize, scaled, m_effectWork);
    setCanvas(scaled);
    emit evtZoomed(twips);
}

// Works on the floating selection if there is one, otherwise on the canvas. A changed selection
// stays floating and takes its snapshot later, when it is placed.
void ImagenModel::ImageEffect(qint32 nEffect, float sngResizeFactor, float sngRotateAngle)
{
    const bool onSelection = m_selectionShown;
    if (!onSelection)
        FinishPending();
    QImage& target = onSelection ? m_selection : m_canvas;
    if (nEffect == mdlEffect::eff_Resize) {
        m_effect.sngResizeFactorX = sngResizeFactor;
        m_effect.sngResizeFactorY = sngResizeFactor;
    } else if (nEffect == mdlEffect::eff_Rotate) {
        m_effect.bReverseRotation = true;
        m_effect.sngRotateAngle = sngRotateAngle;
    }
    const double pixelsToTwips = double(kTwipsPerPixel) * sngResizeFactor;
    // At 15 twips a pixel, a 383 pixel wide picture may grow by factor 8 (45960 twips), but factor
    // 9 (51705) is refused.
    const bool tooLarge = nEffect == mdlEffect::eff_Resize
                          && (target.width() * pixelsToTwips > kResizeLimitTwips
                              || target.height() * pixelsToTwips > kResizeLimitTwips);
    const QSize before = m_canvas.size();
    if (!tooLarge)
        m_effect.ApplyEffect(nEffect, target, m_effectWork);
    bSelectionLifted = false;
    if (!onSelection) {
        SetImageBuffer();
        // The effect writes into m_canvas without going through setCanvas, so the size change has
        // to be announced here.
        if (m_canvas.size() != before)
            emit evtCanvasResized();
    }
    changed();
}

void ImagenModel::ImageFilter(qint32 nFilter, qint32 X, qint32 Y)
{
    if (nFilter == mdlFilter::flt_ReemplazarColor) {
        m_filter.nColorToReplace = nForeColor;
        m_filter.nReplacementColor = nFillColor;
    }
    // Without a point, or with another tool than the filter brush, the filter covers the whole
    // selection or canvas. Otherwise it covers a square around the pointer, and MouseUp records
    // the stroke as one undo step.
    if ((X == -1 && Y == -1) || nTool != tl_PincelFiltro) {
        const bool onSelection = m_selectionShown;
        if (!onSelection)
            FinishPending();
        m_filter.ApplyFilter(nFilter, onSelection ? m_selection : m_canvas);
        bSelectionLifted = false;
        if (!onSelection)
            SetImageBuffer();
    } else {
        const qint32 s = nDotSize;
        if (X + s >= 0 && Y + s >= 0)
            m_filter.ApplyFilter(nFilter, m_canvas, X - s, Y - s, X + s, Y + s);
    }
    changed();
}

// Each side is changed on its own, with the picture kept at the top left. No snapshot is taken
// during the drag; bCanvasResized makes EndCanvasResize record one for all its steps.
void ImagenModel::ResizeCanvasBy(qint32 dx, qint32 dy)
{
    QSize size = m_canvas.size();
    if (dx != 0 && size.width() + dx > 0)
        size.setWidth(size.width() + dx);
    if (dy != 0 && size.height() + dy > 0)
        size.setHeight(size.height() + dy);
    if (size == m_canvas.size())
        return;
    QImage grown = blankCanvas(size);
    {
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), m_canvas);
    }
    bCanvasResized = true;
    setCanvas(grown);
}

void ImagenModel::EndCanvasResize()
{
    bDragging = false;
    if (bCanvasResized)
        SetImageBuffer();
    bCanvasResized = false;
}

// ---------------------------------------------------------------- previews

void ImagenModel::PaintOverlay(QPainter& painter) const
{
    painter.save();
    RasterDraw::Prepare(painter);
    if (bMouseDown && isShapeTool(nTool))
        drawShape(painter, nTool);
    if (bPolygonOpen && aPolygon.size() > 1) {
        painter.setPen(RasterDraw::Pen(nForeColor, PenWidth(), nDrawStyle));
        RasterDraw::Polyline(painter, aPolygon);
    }
    if (m_bezierShown) {
        painter.setPen(RasterDraw::Pen(nForeColor, PenWidth(), nDrawStyle));
        RasterDraw::Bezier(painter, bezierPoints());
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(Qt::white));
        // drawRect with a 1 pixel pen covers one pixel more than the given size, so 6 here fills
        // the same 7 pixels that BezierHandleAt tests.
        for (const QPoint& handle : m_bezier)
            painter.drawRect(QRect(handle, QSize(kHandleSize - 1, kHandleSize - 1)));
    }
    // The dotted frame inverts what lies under it, so it shows on any colour.
    const auto frame = [&painter](QPoint a, QPoint b) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        RasterDraw::Box(painter, a, b);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    };
    if (m_selectionShown) {
        painter.drawImage(m_selectionPos, m_selection);
        const QRect box = SelectionRect();
        // The frame runs one pixel outside the selection, where the marquee was dragged: a left
        // edge of 11 and a width of 9 put its sides at 10 and 20.
        frame(box.topLeft() - QPoint(1, 1), QPoint(box.left() + box.width(), box.top() + box.height()));
    }
    if (bMouseDown && nTool == tl_Seleccion)
        frame(QPoint(nX1, nY1), QPoint(nX2, nY2));
    painter.restore();
}
