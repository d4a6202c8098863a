/*
 * Gives small modal dialogs their frame: a title that drags, a close image and Escape. Presses and
 * releases on the two bound widgets reach eventFilter, which starts the drag or calls Cancelar;
 * Escape reaches Cancelar through the frame's signal.
 */
#include "SmallDialog.h"

#include "Frm.h"
#include "Twips.h"

#include <QLabel>
#include <QMouseEvent>

SmallDialog::SmallDialog(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    frm()->setStatusBar(false);
    frm()->setF12Windows(false);
    connect(frm(), &Frm::evtKeyEscape, this, [this] { Cancelar(); });
}

void SmallDialog::setupSmallFrame(QLabel* title, QWidget* closeImage, std::initializer_list<QWidget*> buttons)
{
    m_title = title;
    m_close = closeImage;
    // The class name of the dialog itself: a border for it alone, not for its children.
    setStyleSheet(QStringLiteral("%1 { border: 1px solid #404040; }"
                                 "#%2 { background: #808080; color: #ffffff; }")
                      .arg(QLatin1String(metaObject()->className()), title->objectName()));
    // Sizes are in twips, 1440 to the inch: at 96 dpi, 255 twips are 17 pixels and 240 are 16.
    title->setMinimumHeight(Twips::toPixelsY(this, 255));
    title->installEventFilter(this);
    closeImage->setFixedSize(Twips::toPixelsX(this, 240), Twips::toPixelsY(this, 240));
    closeImage->installEventFilter(this);
    for (QWidget* button : buttons)
        button->setFixedSize(Twips::toPixelsX(this, 1300), Twips::toPixelsY(this, 390));
}

void SmallDialog::Cancelar()
{
    frm()->FormUnload();
}

bool SmallDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, since only mouse events may be read as
    // QMouseEvent.
    const bool left = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
                      && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (left && event->type() == QEvent::MouseButtonPress && watched == m_title) {
        frm()->FormDrag();
        return true;
    }
    // Closing waits for the release, while the drag starts on the press.
    if (left && event->type() == QEvent::MouseButtonRelease && watched == m_close) {
        Cancelar();
        return true;
    }
    return ScreenDialog::eventFilter(watched, event);
}
