#pragma once

#include "FormEvents.h"
#include "Frm.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWidget>


// The base of every screen of the suite: a QWidget screen (ScreenWidget), a
// pop-up dialog (ScreenDialog) or the MDI host window (ScreenMainWindow).
// It carries the frame control "Frm" and runs the form's events in the
// order the screens rely on: the screen's own handler (FormEvents), then the
// frame's. Event filters installed on the form run before both, as Qt has
// them. Keys reach the screen's Form_KeyDown and Form_KeyPress through the
// frame's key preview, before the focused control.
//
// A screen derives from one of the three, declares Q_OBJECT as usual and
// overrides the handlers it needs:
//
//     class Cliente : public ScreenWidget
//     {
//         Q_OBJECT
//     public:
//         explicit Cliente(QWidget* parent = nullptr);
//     protected:
//         void Form_Activate() override;  // one-time set-up on fcs_Loaded
//     };
//
// and connects to frm()'s events (evtToolClick, evtKeyEscape, ...) directly.
template <class Base>
class ScreenForm : public Base, public FormEvents
{
public:
    explicit ScreenForm(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : Base(parent, flags)
        , m_frm(new Frm(this))
    {
    }
    ScreenForm(const ScreenForm&) = delete;
    ScreenForm& operator=(const ScreenForm&) = delete;

    Frm* frm() const override { return m_frm; }
    bool isLoaded() const override { return m_loaded; }

    void Load() override
    {
        if (m_loaded)
            return;
        m_loaded = true;
        m_frm->Setup();
        m_frm->formLoading();
        Form_Load();
        m_frm->FormCurrent_Load();
        followSubWindowActivation();
    }

    void setVisible(bool visible) override
    {
        if (visible && !m_loaded)
            Load();
        Base::setVisible(visible);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate && !subWindow())
            activate();
        return Base::event(e);
    }

    void closeEvent(QCloseEvent* e) override
    {
        qint16 cancel = 0;
        const qint16 mode = m_frm->pendingUnloadMode();
        Form_QueryUnload(cancel, mode);
        m_frm->FormCurrent_QueryUnload(cancel, mode);
        if (cancel != 0) {
            e->ignore();
            return;
        }
        Base::closeEvent(e);
        if (e->isAccepted()) {
            m_loaded = false;
            m_frm->formClosed();
        }
    }

    void resizeEvent(QResizeEvent* e) override
    {
        Base::resizeEvent(e);
        Form_Resize();
        m_frm->FormCurrent_Resize();
    }

    void paintEvent(QPaintEvent* e) override
    {
        Base::paintEvent(e);
        Form_Paint();
        m_frm->FormCurrent_Paint();
    }

private:
    QMdiSubWindow* subWindow() const { return qobject_cast<QMdiSubWindow*>(this->parentWidget()); }

    void activate()
    {
        Form_Activate();
        m_frm->FormCurrent_Activate();
    }

    // Inside the MDI host the screen is active when its sub-window is.
    void followSubWindowActivation()
    {
        QMdiSubWindow* window = subWindow();
        if (!window || m_followedWindow == window)
            return;
        m_followedWindow = window;
        QObject::connect(window, &QMdiSubWindow::windowStateChanged, m_frm,
                         [this](Qt::WindowStates before, Qt::WindowStates now) {
                             if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                                 activate();
                         });
    }

    Frm* m_frm;
    bool m_loaded = false;
    QMdiSubWindow* m_followedWindow = nullptr;
};

using ScreenWidget = ScreenForm<QWidget>;
using ScreenDialog = ScreenForm<QDialog>;
using ScreenMainWindow = ScreenForm<QMainWindow>;
