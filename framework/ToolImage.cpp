/*
 * Makes clickable tool images and runs an action on a left press, through an event filter that
 * works on any widget.
 */
#include "ToolImage.h"

#include "ImageBox.h"

#include <QEvent>
#include <QMouseEvent>

namespace {

class ClickFilter : public QObject
{
public:
    ClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Other events return false and go on to the widget; a left press is consumed once the
        // action has run.
        if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace

namespace ToolImage {

ImageBox* Make(QWidget* parent, const QString& sName, const QString& sToolTip)
{
    auto* image = new ImageBox(parent);
    image->setObjectName(sName);
    image->setToolTip(sToolTip);
    image->setFixedSize(kSize, kSize);
    image->setStretch(true);
    image->setCursor(Qt::PointingHandCursor);
    return image;
}

void OnClick(QWidget* image, std::function<void()> action)
{
    // The filter is the image's child, so it is deleted with it.
    image->installEventFilter(new ClickFilter(image, std::move(action)));
}

} // namespace ToolImage
