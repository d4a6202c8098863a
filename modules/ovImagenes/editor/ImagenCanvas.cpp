/*
 * Shows the model's canvas picture in a widget of the same size and repaints just the exposed
 * rectangle, with the model's previews drawn last.
 */
#include "ImagenCanvas.h"

#include "ImagenModel.h"

#include <QPainter>
#include <QPaintEvent>

ImagenCanvas::ImagenCanvas(const ImagenModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("picPaint_NN"));
    // The picture covers the exposed area, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    followPicture();
}

void ImagenCanvas::followPicture()
{
    if (size() != m_model.CanvasSize())
        resize(m_model.CanvasSize());
    update();
}

void ImagenCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), m_model.Canvas(), event->rect());
    m_model.PaintOverlay(painter);
}
