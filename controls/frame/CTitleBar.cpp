#include "CTitleBar.h"

#include "ImageBox.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/Forms.h"
#include "Q4Controls/MTasks.h"
#include "Twips.h"

#include "Notice.h"

#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWindow>

namespace {

constexpr double buttonZoneHeight = 330;

struct ButtonZone
{
    double from; // the zone starts after this x, in twips
    qint16 button;
};
// From the right end of the picture to its left.
constexpr ButtonZone zones[] = {{1635, 1}, {1355, 2}, {1075, 3}, {795, 4}, {515, 5}, {235, 6}};

ImageBox* imageOn(QWidget* form, const char* name, const QPixmap& picture)
{
    auto* image = new ImageBox(form);
    image->setObjectName(QString::fromLatin1(name));
    image->setPicture(picture);
    image->resize(picture.deviceIndependentSize().toSize());
    image->setStretch(true);
    return image;
}

bool isMdiChild(const QWidget* form)
{
    return form && qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

// The window's own caption bar and buttons are still there.
bool hasControlBox(const QWidget* form)
{
    const QWidget* window = isMdiChild(form) ? form->parentWidget() : form;
    return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

} // namespace

CTitleBar::CTitleBar(QObject* parent)
    : QObject(parent)
{
}

CTitleBar::~CTitleBar()
{
    // The five controls go with the title bar.
    for (QWidget* w : {static_cast<QWidget*>(m_caption.data()), static_cast<QWidget*>(m_left.data()),
                       static_cast<QWidget*>(m_center.data()), static_cast<QWidget*>(m_right.data()),
                       static_cast<QWidget*>(m_icon.data())})
        delete w;
}

void CTitleBar::Setup(QWidget* form, const QPixmap& PictureLeft, const QPixmap& PictureCenter,
                      const QPixmap& PictureRight)
{
    try {
        m_form = form;
        const QString caption = Q4Controls::CEntry::Translate(form->windowTitle());
        form->setWindowTitle(QString());
        if (hasControlBox(form)) {
            Notice::show(QMessageBox::Warning, QStringLiteral("CTitleBar::Setup"),
                         QStringLiteral("La prop Controlbox del form debe ser false."));
            return;
        }
        m_caption = new QLabel(caption, form);
        m_caption->setObjectName(QStringLiteral("TitlebarLabel_NN"));
        QFont font(QStringLiteral("Liberation Sans"), 9);
        font.setBold(true);
        m_caption->setFont(font);
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        m_caption->setPalette(palette);
        m_caption->setAttribute(Qt::WA_TranslucentBackground);
        m_caption->setGeometry(Twips::toPixels(form, 1200, 160, 6200, 300));
        m_left = imageOn(form, "Titlebar1_NN", PictureLeft);
        m_center = imageOn(form, "Titlebar2_NN", PictureCenter);
        m_right = imageOn(form, "Titlebar3_NN", PictureRight);
        m_right->setMouseTracking(true);
        m_icon = imageOn(form, "TitlebarIcon_NN", form->windowIcon().pixmap(16, 16));
        m_icon->move(Twips::toPixelsX(form, 150), Twips::toPixelsY(form, 100));
        for (QWidget* w : {static_cast<QWidget*>(m_caption.data()), static_cast<QWidget*>(m_left.data()),
                           static_cast<QWidget*>(m_center.data()), static_cast<QWidget*>(m_right.data()),
                           static_cast<QWidget*>(m_icon.data())}) {
            w->installEventFilter(this);
            w->show();
        }
        m_center->lower();
        m_caption->raise();
        m_icon->raise();
        form->installEventFilter(this);
        Layout();
    } catch (const Q4Error& e) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("CTitlebar::Setup"), QString(), e);
    }
}

ImageBox* CTitleBar::picture(int n) const
{
    switch (n) {
    case 1: return m_left;
    case 2: return m_center;
    case 3: return m_right;
    default: return m_icon;
    }
}

QWidget* CTitleBar::toolButton(int n) const
{
    return n >= 0 && n < int(m_toolButtons.size()) ? m_toolButtons[size_t(n)].data() : nullptr;
}

int CTitleBar::heightTwips() const
{
    return m_left ? qRound(Twips::fromPixelsY(m_left, m_left->height())) : 0;
}

void CTitleBar::reserveRoomInLayout()
{
    QLayout* layout = m_form ? m_form->layout() : nullptr;
    if (!layout || !m_left)
        return;
    const int room = m_left->height();
    if (room == m_reservedRoom)
        return;
    QMargins margins = layout->contentsMargins();
    margins.setTop(margins.top() - m_reservedRoom + room);
    layout->setContentsMargins(margins);
    m_reservedRoom = room;
}

void CTitleBar::Layout()
{
    if (!m_form || !m_left)
        return;
    reserveRoomInLayout();
    const int formWidth = m_form->width();
    m_center->setGeometry(0, 0, formWidth, m_center->height());
    const int inset = isMdiChild(m_form) ? 0 : Twips::toPixelsX(m_form, 100);
    m_right->move(formWidth - m_right->width() - inset, 0);
    m_left->raise();
    m_right->raise();
    m_caption->raise();
    m_icon->raise();
}

void CTitleBar::SetCaption(const QString& sFormCaption, bool bAppend)
{
    if (!m_caption)
        return;
    if (!bAppend) {
        m_caption->setText(sFormCaption);
        return;
    }
    // An addition replaces the one made before it (a screen adds the pet it
    // shows at every change of pet); a caption set since then is the new base.
    const QString current = m_caption->text();
    if (m_composedCaption.isNull() || current != m_composedCaption)
        m_baseCaption = current;
    m_composedCaption = sFormCaption + QStringLiteral(" - ") + m_baseCaption;
    m_caption->setText(m_composedCaption);
}

void CTitleBar::Evt_Set(const QString& sEventName, const QVariantList& vParam)
{
    EventSlot::Evt_Set(QStringLiteral("TitleBar"), sEventName, vParam);
}

void CTitleBar::Setup_ToolButton(QWidget* cImageButton, quint8 nOrdenDerIzq)
{
    try {
        if (!cImageButton)
            throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        if (nOrdenDerIzq >= m_toolButtons.size())
            return;
        m_toolButtons[nOrdenDerIzq] = cImageButton;
        cImageButton->installEventFilter(this);
    } catch (const Q4Error& e) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("CTitlebar::Setup_ToolButton"), QString(), e);
    }
}

// The pressed (1) or raised (2) edge of a tool button; each ten more make
// the edge one pixel wider. A picture inside a frame gets none.
void CTitleBar::Efecto3DN(qint32 nEfecto, QWidget* cImage)
{
    auto* image = qobject_cast<QFrame*>(cImage);
    if (!image || image->parentWidget() != m_form)
        return;
    int width = 1;
    while (nEfecto > 10) {
        nEfecto -= 10;
        ++width;
    }
    image->setFrameStyle(QFrame::Panel | (nEfecto == 2 ? QFrame::Raised : QFrame::Sunken));
    image->setLineWidth(width);
}

qint16 CTitleBar::buttonAt(double xTwips, double yTwips)
{
    if (yTwips >= buttonZoneHeight)
        return 0;
    for (const ButtonZone& zone : zones)
        if (xTwips > zone.from)
            return zone.button;
    return 0;
}

QWidget* CTitleBar::movedWindow() const
{
    if (isMdiChild(m_form))
        return Q4Controls::CEntry::MdiHostForm();
    return m_form;
}

void CTitleBar::maximizeOrRestore()
{
    QWidget* window = movedWindow();
    if (!window)
        return;
    if (window->windowState() == Qt::WindowNoState)
        window->showMaximized();
    else
        window->showNormal();
}

void CTitleBar::buttonReleased()
{
    Evt_Set(QStringLiteral("TitlebarButtons"), {m_button});
    switch (m_button) {
    case 1: {
        bool lastScreen = false;
        if (isMdiChild(m_form)) {
            Q4Controls::Forms* forms = Q4Controls::CEntry::FormsCollection();
            if (!forms)
                throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
            lastScreen = forms->Count() == 2;
        }
        Evt_Set(lastScreen ? QStringLiteral("MdiUnload") : QStringLiteral("Unload"));
        break;
    }
    case 2:
        maximizeOrRestore();
        break;
    case 3:
        if (QWidget* window = movedWindow())
            window->showMinimized();
        break;
    default:
        break;
    }
}

bool CTitleBar::handleToolButton(QWidget* image, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        Efecto3DN(1, image);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* frame = qobject_cast<QFrame*>(image))
            frame->setFrameStyle(QFrame::NoFrame);
        if (m_center)
            m_center->update();
        Evt_Set(QStringLiteral("ToolClick"), {image->objectName()});
    }
    return false;
}

bool CTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form) {
        if (event->type() == QEvent::Resize)
            Layout();
        return false;
    }
    for (const QPointer<QWidget>& tool : m_toolButtons)
        if (tool && watched == tool)
            return handleToolButton(tool, event);

    const QEvent::Type type = event->type();
    if (watched == m_right) {
        if (type == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const qint16 button = buttonAt(Twips::fromPixelsX(m_right, at.x()), Twips::fromPixelsY(m_right, at.y()));
            if (button != 0)
                m_button = button;
        } else if (type == QEvent::MouseButtonRelease) {
            buttonReleased();
        }
        return false;
    }
    const bool dragsWindow = watched == m_left || watched == m_center || watched == m_caption;
    if (dragsWindow && type == QEvent::MouseButtonPress) {
        if (QWidget* window = movedWindow())
            if (QWindow* handle = window->window()->windowHandle())
                handle->startSystemMove();
    } else if ((watched == m_caption || watched == m_center) && type == QEvent::MouseButtonDblClick) {
        maximizeOrRestore();
    }
    return false;
}
