#include "G.h"

#include "Mainform.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace {

constexpr int kSavedNoticeTicks = 200;

Mainform* hostWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* host = qobject_cast<Mainform*>(window))
            return host;
    }
    return nullptr;
}

} // namespace

namespace G {

void ShowSavedNotice(const QString& sText)
{
    Mainform* host = hostWindow();
    if (!host)
        return;
    host->statusBar()->showMessage(sText, kSavedNoticeTicks * 10);
}

} // namespace G
