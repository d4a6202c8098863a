/*
 * Draws a widget in fixed layers: back colour, picture, the persistent image the program drew,
 * then the border. Setters change one layer and schedule a repaint where needed. The image is kept
 * at least as large as the box by every resize and by each access to it.
 */
#include "PictureBox.h"

#include <QPainter>
#include <qdrawutil.h>
#include <QResizeEvent>

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
    , m_backColor(palette().color(QPalette::Window))
{
    followBackColorOpacity();
}

// Every paint fills the whole box with its back colour: with an opaque one,
// a change inside the box (a status notice) repaints the box and what it
// holds, not the screen and the window frame beneath it as well.
void PictureBox::followBackColorOpacity()
{
    setAttribute(Qt::WA_OpaquePaintEvent, m_backColor.alpha() == 255);
}

void PictureBox::setPicture(const QPixmap& picture)
{
    // The picture is kept even when null, which removes it; the box then keeps its size, with
    // automatic sizing on as well.
    m_picture = picture;
    if (m_autoSize && !picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
    update();
}

QImage& PictureBox::image()
{
    // Qt holds back the resize event of a hidden widget until it is shown, so the size is checked
    // here too. Drawing through the returned reference schedules no repaint; the caller needs
    // update() for that.
    growImage();
    return m_image;
}

void PictureBox::Cls()
{
    growImage();
    m_image.fill(Qt::transparent);
    update();
}

void PictureBox::setBackColor(const QColor& color)
{
    m_backColor = color;
    followBackColorOpacity();
    update();
}

void PictureBox::setAutoSize(bool value)
{
    m_autoSize = value;
    if (value && !m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
}

void PictureBox::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

QRect PictureBox::innerRect() const
{
    return m_borderStyle ? rect().adjusted(1, 1, -1, -1) : rect();
}

// Takes the larger of box and image in each direction and never shrinks: an image of 100 x 40 in a
// box of 80 x 60 becomes 100 x 60, so drawing hidden by a smaller box comes back later. The
// minimum of 1 x 1 keeps the image from being null.
void PictureBox::growImage()
{
    const QSize wanted = size().expandedTo(m_image.size()).expandedTo(QSize(1, 1));
    if (m_image.size() == wanted)
        return;
    QImage grown(wanted, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before the old drawing is copied
    // in.
    grown.fill(Qt::transparent);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    m_image = grown;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backColor);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
    if (!m_image.isNull())
        painter.drawImage(0, 0, m_image);
    // Drawn last, so that neither picture nor image covers the edge.
    if (m_borderStyle)
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    growImage();
}
