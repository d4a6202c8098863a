/*
 * Enlarges a frame while the focus is inside it and shrinks it back when the focus leaves. Setup
 * must run first, as it creates the two labels and starts following the focus. Clicking the open
 * label pins the frame open, and the close label unpins it. Both paths meet in open() and close(),
 * which share the resting size and the expanded flag.
 */
#include "CFrame.h"

#include "Twips.h"

#include "FormControl.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <cmath>

namespace {

// The screen a control lives on: its top-level window, or the screen an MDI
// sub-window holds.
QWidget* formOf(QWidget* control)
{
    QWidget* w = control;
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

int grown(int size, qint32 percent)
{
    // Dividing by 100.0 keeps the fraction: 25 pixels grown by 50 percent give 37.5, rounded to
    // 38.
    return int(std::lround(size * (1.0 + percent / 100.0)));
}

} // namespace

CFrame::CFrame(QObject* parent)
    : QObject(parent)
{
}

void CFrame::Setup(QWidget* vbFrame)
{
    m_frame = vbFrame;
    m_name = vbFrame->objectName();
    m_form = formOf(vbFrame);
    m_openLabel = makeLabel(QStringLiteral("Lbl1_"));
    m_closeLabel = makeLabel(QStringLiteral("Lbl2_"));
    m_closeLabel->setStyleSheet(QStringLiteral("background-color: #6a6a6a;"));
    m_closeLabel->setAutoFillBackground(true);
    keepRestingSize();
    if (m_form)
        m_form->installEventFilter(this);
    // The focus is followed as it moves, where a poll would look every few
    // milliseconds.
    connect(qApp, &QApplication::focusChanged, this, &CFrame::followFocus);
}

QLabel* CFrame::makeLabel(const QString& prefix)
{
    auto* label = new QLabel(m_frame);
    label->setObjectName(prefix + m_name);
    label->setGeometry(0, Twips::toPixelsY(label, 40), Twips::toPixelsX(label, 100), Twips::toPixelsY(label, 100));
    label->setFrameShape(QFrame::Box);
    label->setText(QString());
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    label->hide();
    return label;
}

void CFrame::setExtensibleWidth(qint32 value)
{
    // Above 1000 percent the growth in this direction is switched off; 1000 itself still counts
    // and makes the frame eleven times as wide.
    m_extensibleWidth = value > 1000 ? 0 : value;
    showLabels();
}

void CFrame::setExtensibleHeight(qint32 value)
{
    m_extensibleHeight = value > 1000 ? 0 : value;
    showLabels();
}

void CFrame::keepRestingSize()
{
    m_restingWidth = m_frame->width();
    m_restingHeight = m_frame->height();
}

void CFrame::showLabels()
{
    if (!m_openLabel || !m_closeLabel)
        return;
    const bool none = m_extensibleWidth <= 0 && m_extensibleHeight <= 0;
    m_openLabel->setVisible(!none && !m_expanded);
    m_closeLabel->setVisible(!none && m_expanded);
    if (m_openLabel->isVisible())
        m_openLabel->raise();
    if (m_closeLabel->isVisible())
        m_closeLabel->raise();
}

void CFrame::open()
{
    // Read again at each opening, because a form resize may have changed the frame. It must
    // precede the resize below, or close() would return to the enlarged size.
    keepRestingSize();
    m_frame->resize(grown(m_restingWidth, m_extensibleWidth), grown(m_restingHeight, m_extensibleHeight));
    m_expanded = true;
    showLabels();
}

void CFrame::close()
{
    m_frame->resize(m_restingWidth, m_restingHeight);
    m_expanded = false;
    showLabels();
}

void CFrame::followFocus()
{
    if (!m_frame || !m_form || m_pinned)
        return;
    // The form remembers its focused child while another window is active, so switching windows
    // does not by itself close the frame.
    QWidget* active = m_form->focusWidget();
    if (!active)
        return;
    if (FormControl::containerName(active, m_form) == m_name) {
        if (!m_expanded)
            open();
    } else if (m_expanded) {
        close();
    }
}

bool CFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_openLabel) {
            m_pinned = true;
            open();
            return true;
        }
        if (watched == m_closeLabel) {
            // Unpinning lets followFocus() act again, so a later focus change inside the frame
            // reopens it.
            m_pinned = false;
            close();
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == m_form && m_openLabel && m_closeLabel) {
        // The resizer gives the frame its share of the new size; it counts as
        // closed, pinned or not.
        m_expanded = false;
        m_openLabel->show();
        m_closeLabel->hide();
    }
    return QObject::eventFilter(watched, event);
}
