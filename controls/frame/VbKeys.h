#pragma once

#include <QKeyEvent>
#include <QtGlobal>

// Key codes and shift states as the suite's screens test them: letters and
// digits are their upper-case character codes, F1 is 112, Return 13 and so
// on; the shift state adds 1 for Shift, 2 for Ctrl and 4 for Alt.
namespace VbKeys {

enum : qint16 {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyC = 67,
    vbKeyM = 77,
    vbKeyF1 = 112,
    vbKeyF12 = 123,
};

enum : qint16 { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a Qt key; 0 for keys without one.
qint16 fromQtKey(int key);
// The Qt key of a key code; 0 when there is none.
int toQtKey(qint16 keyCode);
qint16 shiftFromQt(Qt::KeyboardModifiers modifiers);
// The character code a key event types: 13 for Return and Enter (and for
// Ctrl+M), 27 for Escape, 8 for Backspace, else the first character of its
// text; 0 when it types none.
qint16 keyAsciiOf(const QKeyEvent* event);

} // namespace VbKeys
