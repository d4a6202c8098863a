#include "ImageBox.h"

#include "ToolIcons.h"

#include <QResizeEvent>

ImageBox::ImageBox(QWidget* parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    // The name usually arrives after construction (setupUi, setObjectName).
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (m_picture.isNull())
            showPicture();
    });
}

void ImageBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    showPicture();
}

QPixmap ImageBox::shownPicture() const
{
    if (!m_picture.isNull())
        return m_picture;
    return ToolIcons::pixmap(objectName(), size().isEmpty() ? QSize(16, 16) : size(), devicePixelRatioF());
}

void ImageBox::showPicture()
{
    setPixmap(shownPicture());
}

void ImageBox::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_picture.isNull())
        showPicture();
}
