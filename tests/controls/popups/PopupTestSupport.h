#pragma once

#include "Frm.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs `open`, which shows a modal window of type W and returns when it has
// closed, and `act` on that window once it is up and activated. A window that is still
// open after a few seconds is closed, failing the test.
template <class W>
bool whileModal(const std::function<void(W*)>& act, const std::function<void()>& open)
{
    bool acted = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (acted || !window || !window->isVisible() || window->frm()->FormCurrentState() != fcs_Activated)
            return;
        acted = true;
        act(window);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the window did not close";
            window->close();
        }
    });
    poll.start();
    guard.start(5000);
    open();
    EXPECT_TRUE(acted) << "the window never showed";
    return acted;
}
