#pragma once

#include "ImageBufferRing.h"
#include "RandomSource.h"
#include "mdlEffect.h"
#include "mdlFilter.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <array>

class QPainter;

// What the image editor knows without its window: the canvas picture, the
// tools' state as the window's controls set it, the undo ring, the floating
// selection and the editor's own clipboard, the zoom, filters and effects.
// The window turns mouse and keys into these calls and paints the canvas
// with the previews of PaintOverlay over it; previews never enter the
// picture. Every point is a canvas pixel unless twips are said.
class ImagenModel : public QObject
{
    Q_OBJECT

public:
    // One pixel of the canvas is 15 twips wherever the editor's arithmetic
    // works in twips (scroll bars, zoom limits, resize limits).
    static constexpr qint32 kTwipsPerPixel = 15;
    static constexpr qint32 kBackColor = 0xFFFFFF;
    // The canvas of a new window, in pixels.
    static constexpr int kDesignWidth = 383;
    static constexpr int kDesignHeight = 290;
    // The side of a curve's handle, in pixels.
    static constexpr int kHandleSize = 7;

    enum eTool : qint16 {
        tl_Seleccion = 0,
        tl_SeleccionColor = 1,
        tl_Borrador = 2,
        tl_Relleno = 3,
        tl_Lapiz = 4,
        tl_Linea = 5,
        tl_Rectangulo = 6,
        tl_Elipse = 7,
        tl_Texto = 8,
        tl_Flecha = 9,
        tl_Aerosol = 10,
        tl_RectanguloRedondeado = 11,
        tl_Poligono = 12,
        tl_Curva = 13,
        tl_PincelFiltro = 14,
        tl_Zoom = 15,
        tl_Pincel = 16,
        tl_Mano = 17,
    };
    static constexpr qint16 kTools = 18;
    // Shift states as the mouse and key events give them.
    enum eShift : qint16 { shf_Shift = 1, shf_Ctrl = 2, shf_Alt = 4 };
    enum eLoad { ld_Loaded, ld_Missing, ld_NotPicture };

    explicit ImagenModel(QObject* parent = nullptr);

    // ---- the editor's state ----------------------------------------------------
    qint16 nTool = tl_Lapiz;
    qint16 nDotSize = 0;
    qint16 nBrushShape = 0;
    qint16 nFillMode = 0;
    qint16 nInsideFillStyle = 0;
    qint16 nDrawStyle = 0;
    quint8 nOptionsPanel = 0;
    qint32 nBrushFilter = 2;
    bool bMouseDown = false;
    bool bDragging = false;
    qint32 nGrabX = 0, nGrabY = 0;
    qint32 nX1 = 0, nY1 = 0, nX2 = 0, nY2 = 0;
    QVector<QPoint> aPolygon{QPoint()};
    bool bPolygonOpen = false;
    bool bSelectionLifted = false;
    bool bSelectionMoving = false;
    bool bChanged = false;
    bool bCanvasResized = false;
    float sngZoom = 1.0f;
    QString sImagePath;
    // The swatches' colours (colour numbers, red in the low byte).
    qint32 nForeColor = 0x000000;
    qint32 nFillColor = 0xFFFFFF;
    // The font of the text tool.
    QFont font;

    const QImage& Canvas() const { return m_canvas; }
    QSize CanvasSize() const { return m_canvas.size(); }
    const ImageBufferRing& Buffers() const { return m_buffers; }
    mdlFilter& Filters() { return m_filter; }
    mdlEffect& Effects() { return m_effect; }
    RandomSource& AirbrushRandom() { return m_airbrush; }

    // ---- the picture file -------------------------------------------------------
    void NewImage();
    // Reads a picture by its content into the canvas. A missing file or one
    // that holds no picture leaves the canvas as it was.
    eLoad LoadImage(const QString& path);
    // The canvas takes the picture as a load does.
    void LoadImageFrom(const QImage& picture);
    // Writes the picture as a bitmap through a file saved whole or not at
    // all: a floating selection is placed first, the view returns to scale 1.
    // False with the reason when the file could not be written.
    bool WriteImage(const QString& path, QString& sError);

    // ---- undo ring --------------------------------------------------------------
    void ClearImageBuffer();
    void SetImageBuffer();
    bool CanUndo() const { return m_buffers.CanUndo(); }
    bool CanRedo() const { return m_buffers.CanRedo(); }
    void Undo();
    void Redo();

    // ---- tools ------------------------------------------------------------------
    // A press on a tool's button: finishes what the old tool left pending,
    // then applies the new one (ApplyTool).
    void ChooseTool(qint16 tool);
    // What choosing the current tool does to the picture and the view.
    void ApplyTool();
    void MouseDown(QPoint p, Qt::MouseButton button, qint16 shift);
    void MouseMove(QPoint p, qint16 shift);
    void MouseUp(QPoint p, qint16 shift);
    // A double click or Enter on the canvas: closes the pending polygon, ends
    // the pending curve, places the floating selection.
    void FinishPending();
    void AdjustP2(qint32 x, qint32 y, qint16 shift, bool bAxes);
    // The text tool's box committed at its top-left corner.
    void CommitText(QPoint topLeft, const QString& text);
    void setDotSize(qint16 size) { nDotSize = qint16(qBound(0, int(size), 7)); }
    int PenWidth() const { return nDotSize + 1; }

    // The curve's handles: their top-left corners, shown or not.
    bool BezierShown() const { return m_bezierShown; }
    const std::array<QPoint, 4>& BezierHandles() const { return m_bezier; }
    // The handle under a point, -1 for none.
    int BezierHandleAt(QPoint p) const;
    void MoveBezierHandle(int index, QPoint delta);

    // ---- the floating selection and the clipboard ------------------------------
    bool SelectionShown() const { return m_selectionShown; }
    QRect SelectionRect() const { return QRect(m_selectionPos, m_selection.size()); }
    const QImage& Selection() const { return m_selection; }
    const QImage& Clipboard() const { return m_clipboard; }
    void PlaceSelection();
    void SelectionMouseDown(QPoint canvasPoint, qint16 shift);
    void SelectionMouseMove(QPoint canvasPoint);
    void SelectionMouseUp();
    void Copy();
    void Cut();
    void Paste();
    void Delete();
    void Crop();
    void Clean();

    // ---- zoom, effects, filters, canvas size -----------------------------------
    // The point in twips of the zoomed picture the view should centre on.
    void ImageZoom(QPoint twips, bool bRestore);
    void ImageEffect(qint32 nEffect, float sngResizeFactor = 0.0f, float sngRotateAngle = 0.0f);
    void ImageFilter(qint32 nFilter, qint32 X = -1, qint32 Y = -1);
    // A drag of the canvas's resize handles by (dx, dy) pixels; a side that
    // would reach zero keeps its size. New area shows the background.
    void ResizeCanvasBy(qint32 dx, qint32 dy);
    // The end of such a drag: a snapshot when the size changed.
    void EndCanvasResize();

    // The previews over the canvas: the shape being drawn, the pending polygon
    // and curve with its handles, the floating selection and its dotted frame.
    void PaintOverlay(QPainter& painter) const;

signals:
    // The canvas picture changed; repaint.
    void evtChanged();
    // The canvas changed size; place the handles and the scroll bars.
    void evtCanvasResized();
    // The view zoomed; the view should centre on that point (twips).
    void evtZoomed(QPoint twips);
    // Undo, redo and the selection's buttons may have changed.
    void evtButtons();
    // The tool changed without a press on its button (a paste).
    void evtToolChanged();

private:
    void setCanvas(const QImage& image);
    void drawFinalShape();
    void drawShape(QPainter& painter, qint16 tool) const;
    void shapePenAndFill(QPainter& painter) const;
    void drawAirBrush(qint32 x, qint32 y, qint32 size);
    void drawBrush(qint16 shape, qint32 x, qint32 y);
    void drawEraser(qint32 x, qint32 y);
    void drawPencilSegment(QPoint from, QPoint to);
    void closePolygon();
    void finishCurve();
    void placeBezierHandles(QPoint p);
    std::array<QPoint, 4> bezierPoints() const;
    void hideSelection();
    void changed() { emit evtChanged(); }

    QImage m_canvas;
    QImage m_zoom;
    QImage m_effectWork;
    ImageBufferRing m_buffers;
    mdlFilter m_filter;
    mdlEffect m_effect;
    RandomSource m_airbrush;

    QImage m_selection;
    QPoint m_selectionPos;
    bool m_selectionShown = false;
    QImage m_clipboard;

    std::array<QPoint, 4> m_bezier{};
    bool m_bezierShown = false;
};
