#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

// The hourglass pointer for as long as an operation works, when there is a
// screen to show it on (a program without one, such as a console tool or a
// test without a GUI application, shows nothing). Header only: its users link
// Qt Gui themselves.
class WaitCursor
{
public:
    enum eStart { ws_Now, ws_Later };

    explicit WaitCursor(eStart start = ws_Now)
    {
        if (start == ws_Now)
            show();
    }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void show()
    {
        if (!m_shown && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_shown = true;
        }
    }
    // Gives the pointer back before the operation ends, for a message box.
    void restore()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
        m_shown = false;
    }

private:
    bool m_shown = false;
};
