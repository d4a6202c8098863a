/*
 * Puts up and takes down Qt's wait cursor, with one flag that ignores repeated calls and pairs
 * each override with one restore.
 */
#include "BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace BusyCursor {

namespace {
bool shown = false;
}

void set(bool busy)
{
    if (busy == shown || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    shown = busy;
}

bool isShown()
{
    return shown;
}

} // namespace BusyCursor
